#pragma once
// The guided diagnosis and the reference run: one screen that leads the
// service technician through a fixed sequence of checks of the whole unit,
// step by step, and writes every message it shows into a log file.
//
// Mode (diagn_mode, set by the screen factory before StarteDiagnose): 0 the
// diagnosis in the field, 1 the reference run at the factory, which stores
// the reference values later diagnoses compare against; the diagnosis may
// only start once a reference run has set REF_OK to 0.
//
// The run is a state machine (eDiagnoseStep, 158 states) on a 500 ms tick.
// Each tick runs, by DiagnoseStatus,
//
//   | Status | The tick                                                   |
//   |--------|------------------------------------------------------------|
//   | 0      | the step handler of the state's range (once), then         |
//   | 1      | halted: no step handler; only Cancel (or a timer handler)  |
//   | 2      | waiting for Next / No, a timer handler or the automatic    |
//   |        | Next; no step handler                                      |
//   | 3      | the message becomes empty, Next shows "Weiter", status 2   |
//
// and then, whatever the status, the timer handler of the state's range;
// last TSFZeit and WarteZeit count one up (two per second). A handler moves
// the run by assigning DiagnoseStep, showing a message (SetzeMeldung) and
// going on at the next tick without a key (OnButton_weiter_clicked).
//
// Handlers by state range, one file per step group under DiagnoseSteps/:
//
//   | States   | Step handler / timer handler                     | File            |
//   |----------|--------------------------------------------------|-----------------|
//   | 0..33    | BearbeiteDiagnoseSchritt_1_2 / TimerDiagnose_1_2 | DiagnoseStep1_2 |
//   | 34..73   | BearbeiteDiagnoseSchritt_3 / TimerDiagnose_3     | DiagnoseStep3   |
//   | 74..102  | BearbeiteDiagnoseSchritt_4 / TimerDiagnose_4     | DiagnoseStep4   |
//   | 103..112 | BearbeiteDiagnoseSchritt_5 / TimerDiagnose_5     | DiagnoseStep5   |
//   | 113..136 | BearbeiteDiagnoseSchritt_6 / TimerDiagnose_6     | DiagnoseStep6   |
//   | 137..148 | BearbeiteDiagnoseSchritt_7 / TimerDiagnose_7     | DiagnoseStep7   |
//   | 149..156 | BearbeiteDiagnoseSchritt_8 / TimerDiagnose_8     | DiagnoseStep8   |
//   |          | (the timer handler of step 8 also at 157)        |                 |
//   | 157      | D_ENDE: the next tick with status 0 ends the run |                 |
//
// Every way into the cool-down of step 7 (a fault of the heating's
// supervision, a spent heating budget, the leak check, the film limit, the
// skipped heating to the maximum) leaves the heating off.
//
// The navigation bar is locked (diagnose_aktiv of Drproto.h, defined here)
// from the construction to Cancel, the end or the destructor, also while a
// refusal shows: Cancel is the only way out.
//
// Outputs: while the run owns them (bDiagnoseAusgaenge of Drproto.h; from
// the accepted start to Cancel, the end or the destructor) the controller
// leaves heating, cooling, pump and valves to this screen; every bit change
// goes through vAendereAusgangsWort (the one output-word lock). Cancel, the
// end and a destructor without either switch filling valve, system closure,
// pump and DavOzer valve off, put the pump and cooling analog outputs to
// their live zero and give the units switched at D_EINHEITEN_UMSTELLEN
// back; after a refused start there is nothing to give back.
//
// Log file "logbuch/DiagnoseLog<unit %06d>_<yyyyMMdd_hhmmss>.txt" (mode 0)
// or "ReferenzLog..." (mode 1) in the application directory, UTF-8, each
// line ended by CR LF, handed to the file system as it is written:
//
//   | Line            | Content                                              |
//   |-----------------|------------------------------------------------------|
//   | 1 (at D_START)  | device-nr.:%06d;SW-version:<v>;operating hours:<h>;  |
//   |                 | dd.MM.yyyy hh:mm                                     |
//   | then            | every message as shown (line breaks kept inside)     |
//   | after states 2  | the caption of the key pressed (Next or No)          |
//   | and 79          |                                                      |
//   | after Cancel    | the text of T115_DIALOG_ABBRUCH                      |
//
// A refused start has no header: the refusal, and after Cancel the cancel
// line. Before a run starts, all but the newest four diagnosis logs (mode 0)
// or all but the newest reference log (mode 1) are deleted.
//
// Geometry (800x380 content screen; DejaVu Sans, 20 px unless said):
//
//   | Widget                        | x              | y                  | Content             |
//   |-------------------------------|----------------|--------------------|---------------------|
//   | DiagnoseTitelText (30 px)     | 20..619        | 20..54             | T469                |
//   | DiagnoseLevel (grey)          | 700..749       | 25..49             | state number        |
//   | DiagnosePara[i], i = 0..6     | 450..679       | 100+25i..124+25i   | caption, right      |
//   | DiagnoseValue[i]              | 680..779       | as its caption     | value, right        |
//   | DiagnoseText, wide / narrow   | 20..779/20..379| 50..309            | message, wrapped    |
//   | Button_Abbruch, _Nein, _Weiter| 15, 399, 591   | 310..359           | 190 wide            |
//
// The labels are transparent: the text window lies over the title's last
// pixels and, wide, over the rows, which stay visible.
//
// Everything runs in the GUI thread, on the screen's own clock
// (DiagnoseUhr.h); nothing blocks or waits: durations are counted in ticks.

#include "Application/Regler/Def.h"
#include "Application/Regler/Sprachen.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>

class ButtonSimple;
class DiagnoseZeitgeber;
class QFile;
class QLabel;

// The states of the run.
enum eDiagnoseStep : int {
    // 0..33: steps 1 and 2, empty unit: DiagnoseSteps/DiagnoseStep1_2.cpp
    D_START = 0,
    D_EINHEITEN_UMSTELLEN = 1,
    D_ABFRAGE_WO_STARTEN = 2,
    D_SCHLAEUCHE_ENTF = 3,
    D_CHECK_NIVEAU_MIN = 4,
    D_DEMONTAGE_SCHWIMMER = 5,
    D_KUGELN_REINIGEN = 6,
    D_KUGELN_VERSCHIEBEN = 7,
    D_CHECK_NIVEAU_MAX = 8,
    D_CHECK_THERMO_SENSOREN = 9,
    D_CHECK_THERMO_SENSOREN_2 = 10,
    D_CHECK_SCHALTKASTEN_SENSOR = 11,
    D_CHECK_DRUCK_SENSOREN = 12,
    D_CHECK_DRUCK_SENSOREN_2 = 13,
    D_DRUCK_SEN_FINISH = 14,
    D_SAVE_DRUCK_OFFSET = 15,
    D_CHECK_DURCHFLUSS = 16,
    D_SAVE_DURCHFL_OFFSET = 17,
    D_CHECK_DIFF_DRUCK_KW = 18,
    D_SAVE_OFFSET_DIFF_DRUCK_KW = 19,
    D_CHECK_ED_SCHMUTZFAENGER = 20,
    D_KURZSCH_VENTIL_AUF = 21,
    D_KEUHLW_ANSCHLIESSEN = 22,
    D_SAVE_DIFFPR_COOL_OFF = 23,
    D_CHECK_COOL_MAX = 24,
    D_CHECK_PRESS_FILL = 25,
    D_CHECK_PR_FILL_MIN = 26,
    D_CHECK_UNGEWOLLTE_BEFUELLUNG = 27,
    D_BEOBACHTE_FUELLENVENTIL = 28,
    D_CHECK_FUELLEN_VENTIL = 29,
    D_CHECK_DRAINING = 30,
    D_CHECK_DRAINING_2 = 31,
    D_BEOBACHTE_DRUCKLUFTVENTIL = 32,
    D_CHECK_DRUCKLUFTVENTIL = 33,
    // 34..73: step 3, level switches, filling, pump, water change: DiagnoseStep3.cpp
    D_SCHRITT_3 = 34,
    D_SCHRITT_3_NIV_MANU = 35,
    D_CHECK_MANU_NIV_MIN = 36,
    D_CHECK_MANU_NIV_MAX = 37,
    D_CHECK_MANU_NIV_MAX_2 = 38,
    D_CHECK_MANU_NIV_MAX_25 = 39,
    D_CHECK_MANU_NIV_MAX_3 = 40,
    D_SCHRITT_3_NIV_AUTO = 41,
    D_SCHRITT_3_NIV_AUTO_2 = 42,
    D_SCHRITT_3_NIV_AUTO_3 = 43,
    D_SCHRITT_3_NIV_AUTO_4 = 44,
    D_BERECHNE_TEF_MIN_MAX = 45,
    D_BERECHNE_TEF_MIN_MAX_2 = 46,
    D_ERMITTLE_REF_NIV_MIN = 47,
    D_ERMITTLE_REF_NIV_MAX = 48,
    D_ERMITTLE_DIA_NIV_MIN = 49,
    D_ERMITTLE_DIA_NIV_MIN_2 = 50,
    D_ERMITTLE_DIA_NIV_MAX = 51,
    D_ERMITTLE_DIA_NIV_MAX_2 = 52,
    D_SCHRITT_3_2 = 53,
    D_CHECK_PUMPE = 54,
    D_CHECK_PUMPE_2 = 55,
    D_CHECK_PUMPE_3 = 56,
    D_RESTLICHE_BEFUELLUNG = 57,
    D_CHECK_FUELLUNG_MANU = 58,
    D_CHECK_FUELLUNG_MANU_2 = 59,
    D_CHECK_FUELLUNG_MANU_3 = 60,
    D_EINSPRUNG_VOM_START = 61,
    D_BEFUELLUNG_ERFOLGREICH = 62,
    D_CHECK_FUELLUNG_AUTO = 63,
    D_CHECK_FUELLUNG_AUTO_2 = 64,
    D_CHECK_FUELLUNG_AUTO_3 = 65,
    D_PRUEFE_DURCHFLUSSMESSUNG = 66,
    D_CHECK_D322 = 67,
    D_CHECK_WASSERWECHSEL_VENTIL = 68,
    D_CHECK_WASSERWECHSEL_UNTERSCHREITUNG = 69,
    D_CHECK_WASSERWECHSEL_UNTERSCHREITUNG_2 = 70,
    D_CHECK_WASSERWECHSEL_UNTERSCHREITUNG_3 = 71,
    D_CHECK_WASSERWECHSEL_ABSCHLUSS = 72,
    D_CHECK_WASSERWECHSEL_ABSCHLUSS_2 = 73,
    // 74..102: step 4, filled unit: sensors, pressures, flows, DavOzer valve
    D_SCHRITT_4 = 74,
    D_CHECK_TEMPERATUREN_STEP4_60s = 75,
    D_CHECK_TEMPERATUREN_STEP4_MITTELWERT = 76,
    D_CHECK_TEMPERATUREN_STEP4__VERGL_MITTELWERTE = 77,
    D_ABGLEICH_VL_RL = 78,
    D_ABGLEICH_VL_RL_JA = 79,
    D_ABGLEICH_VL_RL_NEIN = 80,
    D_CHECK_DRUCK_VL = 81,
    D_CHECK_DRUCK_BEHAELTER = 82,
    D_CHECK_FLOW = 83,
    D_CHECK_FLOW_2 = 84,
    D_STEP_4_2 = 85,
    D_CHECK_PERFORMANCE_PUMPE = 86,
    D_CHECK_PERFORMANCE_PUMPE_2 = 87,
    D_CHECK_PERFORMANCE_PUMPE_3 = 88,
    D_WRITE_PVEC = 89,
    D_WRITE_FLC = 90,
    D_WRITE_FLC_2 = 91,
    D_OEFFNE_ABSPERRHAHN = 92,
    D_OEFFNE_ABSPERRHAHN_2 = 93,
    D_OEFFNE_ABSPERRHAHN_3 = 94,
    D_PREFE_DAVOZER_VENTIL = 95,
    D_PREFE_DAVOZER_VENTIL_2 = 96,
    D_PREFE_DAVOZER_VENTIL_3 = 97,
    D_WRITE_FLE = 98,
    D_WERTE_AUS_ECO_VENTIL = 99,
    D_STEP4_BEENDEN = 100,
    D_STEP4_BEENDEN_2 = 101,
    D_STEP4_BEENDEN_3 = 102,
    // 103..112: step 5, cooling-water differential pressure
    D_SCHRITT_5 = 103,
    D_SCHALTE_MV_KUEHLEN = 104,
    D_SCHALTE_MV_KUEHLEN_2 = 105,
    D_SCHALTE_MV_KUEHLEN_3 = 106,
    D_SCHALTE_MV_KUEHLEN_4 = 107,
    D_SCHALTE_MV_KUEHLEN_5 = 108,
    D_CHECK_STEP5_DRUCKABFALL = 109,
    D_STEP5_BEENDEN = 110,
    D_STEP5_BEENDEN_2 = 111,
    D_STEP5_BEENDEN_3 = 112,
    // 113..136: step 6, heating, system closure, heat performance, leak check
    D_SCHRITT_6 = 113,
    D_STARTE_AUFHEIZEN_AUF_50GRAD = 114,
    D_STARTE_AUFHEIZEN_AUF_50GRAD_2 = 115,
    D_STARTE_AUFHEIZEN_AUF_50GRAD_3 = 116,
    D_UEBERWACHE_50_GRAD = 117,
    D_STARTE_TDH = 118,
    D_STARTE_AUFHEIZEN_AUF_70_GRAD = 119,
    D_CHECK_SYSTEMVERSCHLUSS = 120,
    D_CHECK_SYSTEMVERSCHLUSS_2 = 121,
    D_CHECK_SYSTEMVERSCHLUSS_3 = 122,
    D_STARTE_AUFHEIZEN_AUF_85_GRAD = 123,
    D_AUSGABE_ZEIT_AUFHEIZEN_VON_50_85C = 124,
    D_CHECK_PERFORMANCE_HEAT = 125,
    D_CHECK_PERFORMANCE_HEAT_2 = 126,
    D_CHECK_PERFORMANCE_HEAT_3 = 127,
    D_MELDUNG_604 = 128,
    D_AUFHEIZEN_BIS_MAX_SOLLWERT = 129,
    D_AUFHEIZEN_BIS_MAX_SOLLWERT_2 = 130,
    D_AUFHEIZEN_BIS_MAX_SOLLWERT_3 = 131,
    D_AUFHEIZEN_BIS_MAX_SOLLWERT_4 = 132,
    D_ANZEIGE_DER_RESTDAUER = 133,
    D_ANZEIGE_DER_RESTDAUER_2 = 134,
    D_GERAET_DICHT = 135,
    D_UNDICHTIGKEITEN = 136,
    // 137..157: steps 7 and 8, cooling, cooling performance, draining, completion
    D_SCHRITT_7_PRE = 137,
    D_SCHRITT_7 = 138,
    D_KUEHLEN_AUF_150_GRAD = 139,
    D_TEMPERATUR_UNTER_150_GRAD = 140,
    D_CHECK_KUEHLEN_AUF_SP_MAXMINUS_5 = 141,
    D_CHECK_COOLING_VALVE = 142,
    D_KUEHLEN_AUF_80C = 143,
    D_KUEHLEN_AUF_50_GRAD = 144,
    D_AUSGABE_ZEIT_ABKUEHLEN_VON_85_50C = 145,
    D_BERECHNE_PARAMETER = 146,
    D_ABKUEHLEN_DURCH_WARTEN = 147,
    D_ABKUEHLEN_DURCH_WARTEN_2 = 148,
    D_SCHRITT_8 = 149,
    D_ENTLEEREN_PUMPE = 150,
    D_ENTLEEREN_PUMPE_FERTIG = 151,
    D_ENTLEEREN_LUFT_1 = 152,
    D_ENTLEEREN_LUFT_2 = 153,
    D_ENTLEEREN_LUFT_3 = 154,
    D_ENTLEEREN_LUFT_FERTIG = 155,
    D_DIAGNOSE_FERTIG = 156,
    D_ENDE = 157,
};

class AnzeigeDiagnose : public QDialog {
    Q_OBJECT
public:
    explicit AnzeigeDiagnose(QWidget *parent = nullptr);
    ~AnzeigeDiagnose() override;

    // Prunes the old logs, opens the new one and decides whether the run
    // may start: mode 0 without a completed reference run (REF_OK 1) is
    // refused with T851, a unit that is on with T841 (both halted until
    // Cancel, the bar locked, the outputs the controller's); otherwise the
    // run owns the outputs from here and starts at D_START on the next
    // tick. Called once by the screen factory after it has set diagn_mode.
    void StarteDiagnose();

    // Shows PMELDUNG with ZUSATZTEXT inserted (every "#" of the text is
    // replaced by it, or it is appended; an extra text "A#B" puts A at the
    // "#"s and appends B, or appends "A B"), writes it as a log line, sets
    // DiagnoseStatus to STATUS, shows Next with PBUTTONTEXT (hidden for
    // T001_Leertext or status 1) and No with PBUTTONNEINTEXT (hidden for
    // T001_Leertext; 25 px for a caption longer than 10 characters), and
    // presses Next by itself after DELAYTIME seconds (0: a pending
    // automatic Next is stopped).
    void SetzeMeldung(eDFTexte pMeldung, int Status, eDFTexte pButtonText, int DelayTime, eDFTexte pButtonNeinText,
                      const QString &ZusatzText);
    // TEXT with ZUSATZ inserted by the rules of SetzeMeldung.
    static QString sFkt_MitZusatzText(QString text, const QString &zusatz);
    void SetzeLogKopf();
    void DiagnoseParaClear();
    void SetzeTextFensterSchmal();
    void SetzeTextFensterBreit();

    // The text id of the message shown last (T001_Leertext before the
    // first) and the number of messages shown so far.
    eDFTexte AktuelleMeldung() const { return aktuelleMeldung_; }
    int Meldungen() const { return meldungen_; }
    // The host path of the log file.
    QString LogPfad() const;

    // Inputs (u16ExtKontakte) and outputs (u16_OutWord) of the steps.
    static constexpr T_UNSIGNED16 NIVEAU_MIN = 0x0002;     // minimum level switch
    static constexpr T_UNSIGNED16 NIVEAU_MAX = 0x0004;     // maximum level switch
    static constexpr T_UNSIGNED16 NIVEAU_DRITTER = 0x4000; // third level switch (nearly empty)
    static constexpr T_UNSIGNED16 SCHALTKASTEN_OK = 0x0008; // control-cabinet monitor
    static constexpr T_UNSIGNED16 MOTORSCHUTZ_OK = 0x0020; // motor protection of the pump
    static constexpr T_UNSIGNED16 AUSGANG_KUEHLEN = 0x0001;
    static constexpr T_UNSIGNED16 AUSGANG_HAUPTSCHUETZ = 0x0002;
    static constexpr T_UNSIGNED16 AUSGANG_WASSERWECHSEL = 0x0008;
    static constexpr T_UNSIGNED16 AUSGANG_PUMPE = 0x0010;
    static constexpr T_UNSIGNED16 AUSGANG_FUELLEN = 0x0020;
    static constexpr T_UNSIGNED16 AUSGANG_HEIZEN2 = 0x0040;
    static constexpr T_UNSIGNED16 AUSGANG_HEIZEN1 = 0x0080;
    static constexpr T_UNSIGNED16 AUSGANG_SYSTEMVERSCHLUSS = 0x0100;
    static constexpr T_UNSIGNED16 AUSGANG_ENTLEEREN = 0x2000;
    static constexpr T_UNSIGNED16 AUSGANG_DAVOZER = 0x0004; // u16_OutWord_Erw
    // The pump speed output at rest: its live zero (200) or 0.
    static T_INTEGER16 PumpeRuhe();
    // The analog cooling output at rest: its live zero (200) or 0.
    static T_INTEGER16 KuehlungRuhe();

    int diagn_mode = 0; // 0 diagnosis, 1 reference run
    QString DateiName;
    QFile *DiagnoseLog = nullptr;
    std::unique_ptr<DiagnoseZeitgeber> timerDiagnose; // the 500 ms tick
    int DiagnoseStatus = 1;
    eDiagnoseStep DiagnoseStep = D_START;
    QLabel *DiagnoseTitelText = nullptr;
    QLabel *DiagnoseLevel = nullptr;
    // Rows 1 to 7 of captions and values on the right: element i-1 is row i.
    std::array<QLabel *, 7> DiagnosePara{};
    std::array<QLabel *, 7> DiagnoseValue{};
    QLabel *DiagnoseText = nullptr;
    QString qTempString;
    QString HelpString1, HelpString2, HelpString3;
    bool ErrorOccured = false;
    ButtonSimple *Button_Abbruch = nullptr;
    ButtonSimple *Button_Nein = nullptr;
    ButtonSimple *Button_Weiter = nullptr;
    int MittelWert = 0;
    int DivisorZaehler = 0;
    int ToleranceSensor = 0;
    int TimerCounterDiagnose = 0; // count-down of the timer handlers, ticks
    int TSFZeit = 0;              // ticks, counted by the frame
    int WarteZeit = 0;            // ticks, counted by the frame
    int TEF_MIN_Zeit = 0;
    int TEF_MAX_Zeit = 0;
    int anzahl_cyc_fill = 0;
    int TimerTDH = 0;
    int TimerTDC = 0;
    bool heat_up_ok = false;
    bool OutFuellen_Auto = false;
    bool OutFuellenDiagnoseStep = false;
    int Verzoegerung = 0;
    bool DiagnoseGestartet = false; // D_START has run: units to give back
    std::unique_ptr<DiagnoseZeitgeber> WeiterTimer; // the automatic Next
    int cw_inlet = 0;
    bool bEinmalFlag = false;

public slots:
    void OnButton_weiter_clicked();
    void OnButton_nein_clicked();
    void OnButton_abbruch_clicked();
    void OnStateDiagnose();
    void OntimerDiagnose();

private:
    // Steps 1 and 2 (DiagnoseStep1_2.cpp).
    void BearbeiteDiagnoseSchritt_1_2();
    void TimerDiagnose_1_2();
    void FangeMittelwerte();
    void CheckeAbweichungenDerTemperaturSensoren();
    // Step 3 (DiagnoseStep3.cpp).
    void BearbeiteDiagnoseSchritt_3();
    void TimerDiagnose_3();
    // Step 4 (DiagnoseStep4.cpp).
    void BearbeiteDiagnoseSchritt_4();
    void TimerDiagnose_4();
    void FangeMittelwerteStep4();
    void CheckeAbweichungenDerTemperaturSensorenStep4();
    // Step 5 (DiagnoseStep5.cpp).
    void BearbeiteDiagnoseSchritt_5();
    void TimerDiagnose_5();
    // Step 6 (DiagnoseStep6.cpp).
    void BearbeiteDiagnoseSchritt_6();
    void TimerDiagnose_6();
    // Step 7 (DiagnoseStep7.cpp) and step 8 (DiagnoseStep8.cpp).
    void BearbeiteDiagnoseSchritt_7();
    void TimerDiagnose_7();
    void BearbeiteDiagnoseSchritt_8();
    void TimerDiagnose_8();
    // The mean of the first ANZAHL temperature sensors of the checks
    // (control, flow line, return, film, cooling water in and out) that the
    // unit has, and the captions of those further than TOLERANCE_SENSOR from
    // it into qTempString, each after a line break (VORN) or before one.
    void MittelwertDerSensoren(int anzahl);
    void AbweichungenVomMittelwert(int anzahl, bool vorn);
    // Their captions and their current values in rows 1 to ANZAHL (the
    // rows of sensors the unit lacks stay empty).
    void SensorTitel(int anzahl);
    void SensorWerte(int anzahl);

    // Helpers of the step handlers.
    // Row I (1..7) caption and value.
    QLabel *Para(int i) const { return DiagnosePara[static_cast<size_t>(i - 1)]; }
    QLabel *Wert(int i) const { return DiagnoseValue[static_cast<size_t>(i - 1)]; }
    // SetzeMeldung in its three common forms: waiting for Next (with an
    // automatic Next after DELAY seconds), halted until Cancel, and shown
    // with both keys hidden while a timer handler moves on.
    void Frage(eDFTexte text, const QString &zusatz = QString(), int delay = 0);
    void Halt(eDFTexte text, const QString &zusatz = QString());
    void Zeige(eDFTexte text);
    // VALUE of parameter INDEX as text, one decimal, with its unit or without.
    static QString Wert1(T_INTEGER32 wert, T_INTEGER16 index, bool mitEinheit);
    // VALUE of parameter INDEX with EXP decimals and its unit (a narrow
    // space between them).
    static QString MitEinheit(T_INTEGER32 wert, int exp, T_INTEGER16 index);
    // Output bits of u16_OutWord on or off.
    static void Ausgang(T_UNSIGNED16 bits, bool ein);
    // Filling valve and system closure together.
    static void FuellenUndVerschluss(bool ein);
    static bool Eingang(T_UNSIGNED16 bit); // bit of u16ExtKontakte
    // Heating on: heating 1 and the main contactor, heating 2 with EN_HEAT2.
    // Off: all three.
    static void Heizung(bool ein);
    // Into the cool-down of step 7 (state 137): heating off at once, the
    // filling of step 6 stopped, and (WEITER) on at the next tick; a message
    // shown just before stays.
    void ZumAbkuehlen(bool weiter = true);
    // The count-downs of the timer handlers: TimerCounterDiagnose - 1 (with
    // the seconds left in row 1 first, ANZEIGEN); when it goes below 0 the
    // run goes to NACH and the result is true (the caller then usually runs
    // the step handler at once).
    bool Warte(eDiagnoseStep nach, bool anzeigen = false);
    // Goes on to NACH as Next does: its step handler runs at the next tick,
    // or at once through SchrittJetzt.
    void WeiterZu(eDiagnoseStep nach);
    // Runs the step handler of the state's range (status 0 on a tick, or a
    // timer handler going on without waiting for the next tick).
    void SchrittJetzt();
    // Level switch BIT must be closed: true after asking OK (Next goes on),
    // false after the halt DEFEKT.
    bool SchwimmerGeschlossen(T_UNSIGNED16 bit, eDFTexte ok, eDFTexte defekt);
    // Zero check of the flow or differential-pressure sensor: UEBER is its
    // zero signal above the expected one on the 0..1000 scale; above
    // MAX_OFFSET percent of the span asks WARNUNG with the signal SIGNAL
    // (in EINHEIT) and the percentage, else OK with an automatic Next.
    void NullpunktMelden(T_INTEGER32 ueber, double signal, const char *einheit, eDFTexte warnung, eDFTexte ok);
    // Starts a 120 s tightness watch (states 28 and 32): TEXT with only
    // Cancel, the count-down in row 1, then NACH.
    void DichtheitBeobachten(eDiagnoseStep nach, eDFTexte text);

    // Writes LINE and CR LF into the log file.
    void LogZeile(const QString &zeile);
    // Output steps of Cancel and the end: valves, pump, analog outputs.
    void AusgaengeZurueck();
    // Cancel (ABBRUCH) or the normal end: gives the outputs and units back
    // and returns to the menu the run was started from.
    void Beenden(bool abbruch);
    // Clears diagnose_aktiv when this screen set it last.
    void GibSperreFrei();

    eDFTexte aktuelleMeldung_ = T001_Leertext;
    int meldungen_ = 0;
    bool besitztAusgaenge_ = false; // this screen set bDiagnoseAusgaenge
    bool beendet_ = false;          // Cancel or the end has run
};
