#pragma once
// The home screen of a unit with temperature control (screen type
// ISTWERTE_UEBERSICHT, menu MenuIstwerte): actual value and active set point
// with plus and minus keys, the unit's status icons, three bar gauges, four
// dial gauges, a blinking message window, two status texts and the page
// carousel's arrows and dots.
//
//   element                x, y        size      content
//   valve key              35, 20      68x68     Cockpit/valve_open/closed, system closure output
//   remote icon            103, 20     68x68     Cockpit/comm_*, state of the remote interface
//   pump key               35, 88      68x68     Cockpit/pump_l/r_*, opens the pump control
//   gateway key            103, 88     68x68     Cockpit/wifi_*, enabled while the gateway answers
//   DavOzer icon           35, 156     68x68     Cockpit/eco_*, always disabled
//   set key                103, 156    68x68     Cockpit/set_*, keypad of SOLLWERT1
//   "actual value"         320, 6      200x24    20 px, right-aligned above the digits
//   actual value           220, 30     300x100   100 px, decimal comma (set point alike)
//   unit                   520, 95     30x20
//   minus, set point, plus 270/320/470, 150      50x50, 120x50 (bold 38 px), 50x50
//   unit                   440, 175    30x20
//   status text 1          190, 165    80x25     ramp or the control sensor
//   status text 2          190, 200    370x25    cool-down, emptying, switch-on delay
//   message window         190, 150    370x50    red, over the set-point row, blinking
//   bars                   575/645/715, 20  60x200  temperature, controller output, pump
//   dials                  10/205/400/595, 239  198x91  flow, return, pressure, external/film
//   arrows, dots           SeitenKarussell
//
// The screen refreshes every 500 ms and draws only what changed since the
// last tick (the ...Alt members); a tick never blocks: it reads no file
// (the texts it may show are fetched at construction) and the only dialog
// work is CheckForDialogBox. Keys that change a parameter ask the edit lock
// first; plus and minus write SOLLWERT1 one degree at a time.
// GUI thread only.

#include "Application/Anzeigen/StatusMeldung.h"
#include "Application/Regler/Def.h"
#include "eDFTexte.h"

#include <QDialog>
#include <QHash>
#include <QString>

class AnzeigeKachelEingabe;
class AnzeigeNumbKeyboard;
class BarSlider;
class ButtonSimple;
class ClickButton;
class ClickableLabel;
class LocationDots;
class QLabel;
class QTimer;
class TachoMeter;
struct sMenuItem;

class AnzeigeGrundbild : public QDialog {
    Q_OBJECT
public:
    explicit AnzeigeGrundbild(QWidget *parent = nullptr);
    void reject() override {} // no key or gesture closes the screen

    // Scale of the temperature bar for set point SOLLWERT: iValueMin and
    // iValueMax (raw, iExp decimals). The limit's own range when the alarm
    // limit is on, else (and whenever that range would have no width) the
    // set point +-10 degrees.
    void GetSkalaMinMax(int Sollwert);

    // Drawing steps of the refresh (also run by the dial keys after an edit).
    void StatusSetzen();
    void GenerateDurchflussTacho();
    void GenerateRuecklaufTacho();
    void GenerateDruckVorlaufTacho();
    void GenerateDruckBehaelterTacho();
    void GenerateExternTacho();
    void GenerateFilmTacho();
    void SetzeSonderLabel();
    void SetzeSonderLabel2();
    void SetzePumpenStatus();
    void SetzeDavozerStatus();

    // Entry of item GRUNDBILDPARAINDEX of MenuIstwerte, modal; true when an
    // entry was shown (and has been closed).
    bool ParameterAusgewaehlt(int GrundbildParaIndex);
    // Opens the submenu of item MENUINDEX of MenuIstwerte.
    void MenueAusgewaehlt(int MenuIndex);

    // Range label of a flow or pressure dial (limit 0: empty; at one decimal
    // a limit of 100 or more in whole units) and of a temperature dial
    // (at one decimal, beyond +-99 in whole units).
    static QString sFkt_GrenzeDurchflussDruck(T_INTEGER32 grenze, int decimals, int parameter);
    static QString sFkt_GrenzeTemperatur(T_INTEGER32 grenze, int decimals, int parameter);

    // State kept between ticks.
    int iExp = 0;
    int iExpDurchfl = 0;
    int iExpDruck = 0;
    int iValueMin = 0, iValueMax = 0;
    int iValue = 0;
    int SollwertAlt = 0;
    QString StrTemperaturEinheit, StrDurchflussEinheit, StrDruckEinheit;
    int time5s = 10;
    bool TachosAaktiv = true;
    int SonderAusgabe = 0, SonderAusgabeAlt = 0;
    int SonderAusgabe2 = 0, SonderAusgabe2Alt = 0;
    int ses_ein_flagAlt = -1; // -1: not drawn yet, else 0 or 1
    bool TachoErlaubt[6] = {}; // flow, return, supply pressure, vessel pressure, external, film
    int StatusKommunikation = 0, StatusKommunikationAlt = -1;
    T_UNSIGNED32 OutSystemverschlussAlt = 0xFFFFFFFFu; // not drawn yet
    T_UNSIGNED16 OutPumpeAlt = 77;
    T_UNSIGNED16 DavOzerStatus = 0, DavOzerStatusAlt = 0xFFFF;
    bool DoRepaintToggle = false;
    const sMenuItem *tmpMenuEntry = nullptr;
    AnzeigeNumbKeyboard *numerickeyboard = nullptr;
    AnzeigeKachelEingabe *KachelKeyboard = nullptr;

    // The form.
    ClickButton *ButtonSysVerschluss, *ButtonKommunikation, *ButtonPumpe, *ButtonReserve, *ButtonDavOzer, *ButtonSet;
    QLabel *LabelIst, *LabelCelsius1, *LabelCelsius2, *LabelSonderText, *LabelSonderText2;
    ClickableLabel *LabelIstwert, *LabelSollwert;
    ClickButton *ButtonMinus, *ButtonPlus;
    StatusMeldung Meldung; // 370x50 at 190, 150, over the set-point row
    ButtonSimple *MeldungFenster;
    BarSlider *BarTemperatur, *BarStellgrad, *BarPumpe;
    TachoMeter *Tacho1a, *Tacho2a, *Tacho3a, *Tacho3b = nullptr, *Tacho4a, *Tacho4b = nullptr;
    ClickButton *ButtonLinks = nullptr, *ButtonRechts = nullptr;
    LocationDots *ActDots = nullptr;
    QTimer *timer;

public slots:
    void on_load();
    void on_timer();
    void OnButton_Systemverschluss_clicked();
    void OnButton_Pumpe_clicked();
    void OnButton_Links_clicked();
    void OnButton_Rechts_clicked();
    void OnButton_Sollwert_clicked();
    void OnButtonPlus_clicked();
    void OnButtonMinus_clicked();
    void OnTachoDurchfluss_clicked();
    void OnTachoDruckVorlauf_clicked();
    void OnTachoRL_clicked();
    void OnTachoExtSen_clicked();
    void OnTachoFilm_clicked();

private:
    // First line of text TEXT, fetched from the language file once: the
    // refresh shows only texts fetched at construction.
    const QString &Text(int text);
    QHash<int, QString> Texte;
    QString StrTemperaturText; // the unit text, "°C" or "°F"

    void SetzeTemperaturSkala();
    void SetzeVentil();
    void SetzeKommunikation();
    void SetzeWertFarben(bool ein);
    void ErneuereTachos();
    void TachoWechsel();
    void SollwertSchritt(bool plus);
    // The units in force: decimals and unit texts of the values and the
    // dials' captions.
    void EinheitenLaden();
    // After a unit change another writer made: units, set point, scale and
    // dials drawn anew, labels and numbers together. False while a change
    // is being made (the tick draws nothing of that moment).
    bool EinheitenGefolgt();
    T_UNSIGNED32 einheitenStand_ = 0;
};
