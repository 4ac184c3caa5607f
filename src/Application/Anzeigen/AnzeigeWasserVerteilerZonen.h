#pragma once
// The overview page of the distributors (screen type
// WASSER_VERTEILER_ZONEN_MENU, menu MenuWasserVerteilerZonen): every
// circuit of both boards as a tile with its flow (or valve opening), its
// temperature, its alarm limits, its number and the colour of its alarm
// state, and one common tile with the inlet temperature, total flow and
// inlet pressure of one board and their limits. A circuit tile opens the
// circuit's alarm limits, the common tile those of the board it shows. The
// first page of the page carousel.
//
//   element            x, y                        size      content
//   circuit tile k     5 + 198 (k mod 4),          198x68    hidden when the circuit does not exist
//                      6 + 68 (k div 4)
//   common tile        5, 285                      244x91    board 1 or 2, 10 s each unless frozen
//   status message     200, 270                    400x50    red, blinking
//   save, eco, freeze  625/682/739, 280            47x48
//   arrow, dots        SeitenKarussell
//
// Circuit tile (texts centred in their boxes, x1..x2, y1..y2):
//
//   flow limit 6..45, 15..34 (14 px)   flow 46..125, 5..34 (28 px)   unit 126..156 (14 px)   number badge 161..190
//   min 6..50, 37..56 (16 px)          temperature 51..138, 35..56 (18 px)                   max 139..183
//
// The refresh (500 ms) compares every text of a tile, its values as its
// limits and their unit, with what the tile last drew and repaints a tile
// only when one of them changed; a unit change made meanwhile shows on the
// next tick, however far the conversion of the limits had got when the page
// was made. It reads no file. GUI thread only.

#include "Application/Anzeigen/StatusMeldung.h"
#include "Application/Anzeigen/WasserVerteilerAnzeige.h"
#include "Application/Regler/Def.h"

#include <QDialog>
#include <QPushButton>
#include <QString>

class ClickButton;
class LocationDots;
class QPainter;
class QTimer;
struct sMenuItem;

// The board the common tile shows when the overview is built (false
// distributor 1, true distributor 2): the eco key and the common tile set
// it to the board shown, the right arrow to distributor 1, so that coming
// back from a board's limits shows the same board. Outlives the screens;
// GUI thread only.
extern bool GlobalToggle;

// What the circuit tiles and the common tile share: the state colour, the
// value texts (formatted and painted only when a value changed), the tile
// picture, and clicked on every release of the mouse.
class WVKachel : public QPushButton {
    Q_OBJECT
public:
    WVKachel(int x, int y, int w, int h, QWidget *parent);

    // Show VALUE with DECIMALS decimals; a temperature (and the common
    // tile's pressure) with its unit, the flow beside the unit box.
    // SetFlow: -77 shows "----", -78 nothing.
    void SetTemperature(int value, int decimals);
    void SetFlow(int value, int decimals);
    // FELD (one of the texts below) := TEXT; the tile repaints when that
    // changed what it shows.
    void SetzeText(QString &feld, const QString &text);

    eKreisStatus KreisStatus = KREIS_GRUEN;
    eKreisStatus KreisStatusAlt = KREIS_NIX;
    QString StrDurchfluss, StrDurchflussMin, StrEinheit, StrTemperatur, StrMin, StrMax;
    int ValueAlt = -777;
    int ValueFlowAlt = -777;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Starts the painting: the picture of FAMILIE ("kreis", "gesamt") by
    // state (white while pressed) and the pen of the texts.
    void MaleKarte(QPainter &p, const char *familie);

private:
    int DecimalsAlt = -1;
    int FlowDecimalsAlt = -1;
    int TemperaturEinheitAlt = -1;
};

// The tile of circuit MeineZone (0..15), 198x68; it opens the circuit's
// alarm limits.
class VerteilerKreis : public WVKachel {
    Q_OBJECT
public:
    VerteilerKreis(int x, int y, int zone, QWidget *parent);
    int MeineZone;

public slots:
    void OnButton_Alarmwerte_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The common tile of the board shown, 244x91: inlet temperature, total
// flow and inlet pressure with their limits.
class GesamtKreis : public WVKachel {
    Q_OBJECT
public:
    GesamtKreis(int x, int y, QWidget *parent);
    void SetPressure(int value, int decimals);

    QString StrDruck, StrDruckMin, StrDruckMax;
    int ValueDruckAlt = -777;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int DruckDecimalsAlt = -1;
    int DruckEinheitAlt = -1;
};

class AnzeigeWasserVerteilerZonen : public QDialog {
    Q_OBJECT
public:
    explicit AnzeigeWasserVerteilerZonen(QWidget *parent = nullptr);
    void reject() override {} // no key or gesture closes the screen

    // Refresh steps.
    void SetzeTemperaturen();
    void SetzeDurchflusswerte();
    void SetzeGesKreisGrenzwerte();
    void SetzeGesKreis();
    void SetzeKreisStatus();
    void SetzeGesamtStatus();
    eKreisStatus CheckStatus(int kreis) const;
    eKreisStatus CheckGesamtStatus() const;

    sWVAnsicht Ansicht;
    bool ToggleStellgrAnstattFlowAktivAlt = false;
    QString DurchflussEinheit;
    int iExp = 0;
    const sMenuItem *tmpMenuEntry = nullptr;
    eDFTexte IndexDF = T001_Leertext;

    VerteilerKreis *Kreis[16];
    GesamtKreis *GesKreis;
    ClickButton *ButtonSave, *ButtonEco, *ButtonFreeze;
    ClickButton *ButtonRechts = nullptr;
    LocationDots *ActDots = nullptr;
    StatusMeldung Meldung; // 400x50 at 200, 270
    QTimer *timerVerteilerKreislauf;

public slots:
    void OnButton_IstwerteSpeichern_clicked();
    void OnButton_Eco_clicked();
    void OnButton_Freeze_clicked();
    void OnButton_Rechts_clicked();
    void OnButton_Common_clicked();
    void on_timer();

private:
    int Board() const { return Ansicht.ToggleBoard2Aktiv ? 1 : 0; }
    bool KreisDa[16] = {}; // the circuit exists: its tile is shown
    // The circuit limits of the tile of circuit K and their unit, read from
    // the parameters (none in the valve view).
    void SetzeKreisGrenzwerte(int k);
};
