#pragma once
// The circuits page of a distributor (screen type
// WASSER_VERTEILER_KREISLAUF_MENU, menu MenuWasserVerteilerKreislauf): the
// eight circuits of one board as a row of pipe pieces on the board's
// header, each with its temperature, its flow (or, with motor valves every
// other 5 s, its valve opening) and the colour of its alarm state; the
// inlet and return values and the board's total flow. The second page of
// the page carousel, and the home page of a unit that is a distributor
// only. With two boards the page shows them in turn, 10 s each, unless the
// operator freezes the view.
//
//   element                  x, y          size      content
//   "Service" key            5, 5          100x30    the distributor service screen
//   heading                  200, 10       400x30    the label of the board shown
//   inlet, return pressure   85, 38 / 75   75x20     badge on the header, hidden without a value
//   total flow               160, 38       120x20    "----" while the unit is off
//   inlet, return temp.      5, 50 / 85    60x20
//   inlet piece              65, 50        58x56
//   circuit n                123 + 79 n - 40, 57   159x210   pipe piece at x 40 of the key
//   row captions             70, 150 / 175           "°C", "l/min" ("%" for valve openings)
//   control message          15, 255       600x75    the automatic control's state
//   status message           200, 270      400x50    red, blinking
//   save, eco, freeze        625/682/739, 280  47x48
//   arrows, dots             SeitenKarussell
//
// The refresh (500 ms) draws only what changed since the last tick and
// reads no file: the texts it may show are fetched at construction.
// GUI thread only.

#include "Application/Anzeigen/StatusMeldung.h"
#include "Application/Anzeigen/WasserVerteilerAnzeige.h"
#include "Application/Regler/Def.h"
#include "eDFTexte.h"

#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <QPushButton>
#include <QString>

class ButtonSimple;
class ClickButton;
class LocationDots;
class QLabel;
class QTimer;
struct sMenuItem;

// One circuit: its pipe piece (coloured by StatusKreis, the end piece for
// the board's last circuit) at x 40, its temperature and flow or valve
// opening under it and its label below them, 25 px lower on every other
// circuit so that neighbouring labels do not meet. Paints itself; its text
// is the circuit's label.
class KreislaufButton : public QPushButton {
    Q_OBJECT
public:
    KreislaufButton(int x, int y, QWidget *parent);

    // Shows VALUE with DECIMALS decimals as the temperature; only a changed
    // value is formatted and painted.
    void SetTemperature(int value, int decimals);
    // FLOW true: VALUE is the flow of circuit KREIS (0..15): "----" while
    // the unit is off, blinking between "----" and nothing while its flow
    // is below the flow threshold, else the value. FLOW false: VALUE is the
    // valve opening in per mille (DECIMALS 1 shows it as percent).
    void SetFlowStellgrad(int value, int kreis, int decimals, bool flow);
    // The circuit label as painted: the key's text, cut at its end with
    // "…" where it is wider than the key.
    QString Beschriftung() const;

    QPixmap Released_Picture;
    bool isSecond = false;
    bool bLetzteKreis = false;
    int StatusKreis = KREIS_GRUEN;
    QString TemperatureValue;
    QString FlowValue;
    int ValueAlt = -7777;
    int ValueFlowAlt = -7777;
    int ses_ein_flag_alt = -1;
    int blink_flag_alt = -1;
    int DurchflussAktivAlt = -1; // 1 flow, 0 valve opening, -1 nothing shown yet

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int DecimalsAlt = -1;
    int FlowDecimalsAlt = -1;
};

class AnzeigeWasserVerteilerKreislauf : public QDialog {
    Q_OBJECT
public:
    explicit AnzeigeWasserVerteilerKreislauf(QWidget *parent = nullptr);
    void reject() override {} // no key or gesture closes the screen

    // Refresh steps; circuit n of the view is circuit n + 8 while board 2
    // is shown.
    void SetzeWerte();
    void SetzeTemperaturen();
    void SetzeDruecke();
    void SetzeDurchflussStellgradWerte();
    void SetzeKreisStatus();
    void SetzeKreiseAktiv();
    void SetzeTextfeld();
    // State of circuit N (0..7) of the board shown.
    int CheckStatus(int n) const;

    // The view: the board shown, flows or valve openings, frozen; and the
    // ticks since the last change of board.
    sWVAnsicht Ansicht;
    int TextAlt = T003_aus; // automatic-control message last shown
    int iExp = 0;
    int iExpDruck = 0;
    const sMenuItem *tmpMenuEntry = nullptr;
    eDFTexte IndexDF = T001_Leertext;
    int StatusKreisAlt[8] = {-1, -1, -1, -1, -1, -1, -1, -1};

    QLabel *LUeberschrift, *LVorlaufTemp, *LRuecklaufTemp, *LVorlaufDruck, *LRuecklaufDruck, *LGesamtDurchfluss;
    QLabel *LGradCelsius, *LLiterProMin, *Textfeld;
    ClickButton *ButKreislauf;
    KreislaufButton *ButKreis[8];
    ClickButton *ButtonSave, *ButtonEco, *ButtonFreeze;
    ButtonSimple *ButtonService;
    ClickButton *ButtonLinks = nullptr, *ButtonRechts = nullptr;
    LocationDots *ActDots = nullptr;
    StatusMeldung Meldung; // 400x50 at 200, 270
    QTimer *timer;

public slots:
    void OnButton_IstwerteSpeichern_clicked();
    void OnButton_Eco_clicked();
    void OnButton_Freeze_clicked();
    void OnButton_ServiceWV_clicked();
    void OnButton_links_clicked();
    void OnButton_Rechts_clicked();
    void on_timer();

private:
    int Board() const { return Ansicht.ToggleBoard2Aktiv ? 1 : 0; }
    int Kreis(int n) const { return n + 8 * Board(); }
    void SetzeUeberschrift();
    void ZeigeDruck(QLabel *label, T_INTEGER32 wert, int parameter);
    QHash<int, QString> Texte; // the control messages, fetched once
};
