// Guided diagnosis, steps 1 and 2 (states D_START to D_CHECK_DRUCKLUFTVENTIL,
// 0..33): the empty unit. After the start and the switch to the diagnosis
// units (0.1 degC, bar, l/min, RAM only) the technician says whether the
// unit is filled (on at D_EINSPRUNG_VOM_START, step 3) or empty; on the
// empty unit these states check the level switches, the temperature sensors
// against their mean, the control-cabinet monitor, the zero signals of the
// pressure, flow and cooling-water differential-pressure sensors (stored as
// their new offsets), the strainer monitor, the cooling-water differential
// pressure and the filling-line pressure, and watch for 120 s each whether
// the closed filling valve or compressed-air valve lets water or air in.
// These states switch no output. Step 3 takes over at D_SCHRITT_3.
//
// BearbeiteDiagnoseSchritt_1_2: the step handler (status 0, states 0..33).
// TimerDiagnose_1_2: the timer handler (every tick, states 0..33; work in
// 10, 13, 28 and 32).
//
// Results (zone 0, stored, clamped to their limits): the offsets
// OFFSET_PRESS_VL, OFFSET_PRESS_VESSEL, OFFSET_PRESS_FILL (hundredths of the
// signal's unit), OFFSET_FLOW, OFFSET_DIFPRESS_CW, and DIFFPR_COOL_OFF,
// PR_FILL_OFF; DIAGN_MODE at the start.

#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/Anzeigen/DiagnoseSteps/DiagnoseHilfen.h"
#include "Application/PC/LogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/QZMLIB/Messbereich.h"
#include "Application/Regler/TqbEinh.h"

#include <QLabel>

#include <cstdlib>

namespace {

constexpr T_UNSIGNED16 SCHMUTZFAENGER_OK = 0x0002; // u16ExtKonDia

constexpr int KANAL_DURCHFLUSS = 5;
constexpr int KANAL_DRUCK_VL = 7;
constexpr int KANAL_DRUCK_BEHAELTER = 8;
constexpr int KANAL_DIFFDRUCK_KW = 13;
constexpr int KANAL_DRUCK_FUELLLEITUNG = 14;

constexpr int DICHTHEIT_TICKS = 240;    // 120 s

using diagnose::an;
using diagnose::WASSERGERAET;

// The normalised signal of channel K (before its zero offset) on A..E.
T_INTEGER16 Signal(int k, T_INTEGER16 a, T_INTEGER16 e)
{
    return i16Fkt_NormToMb(stIoDatenZoneIn[k].f32IstwertMBohneOffset.load(), a, e);
}

// The temperature sensors of the check, in row order (rows 1 to 6): the
// actual value, its caption, and whether the unit has the sensor.
struct sSensor {
    T_INTEGER16 istwert;
    eDFTexte titel;
};
const sSensor SENSOREN[6] = {
    {ISTWERT_INTERN, T167_ProzesswRegelung},
    {ISTWERT_VORLAUF, T169_ProzesswVorlaufTemperatur},
    {ISTWERT_RUECKLAUF, T395_ProzessRuecklauf},
    {ISTWERT_FILM, T168_ProzesswFilmtemperatur},
    {ISTWERT_KW_INLET, T732_ProzesswKuehlwasserzufluss},
    {ISTWERT_KW_OUTLET, T733_ProzesswKuehlwasserabfluss},
};
bool SensorVorhanden(int i)
{
    switch (i) {
    case 0: return true;
    case 1: return an(EN_SENSOR_VL);
    case 2: return an(EN_SENSOR_RL) || an(EN_SENSOR_T_FLOW);
    case 3: return an(EN_SENSOR_FILM);
    case 4: return an(EN_CW_INLET);
    default: return an(EN_CW_OUTLET);
    }
}

// The pressure sensors of the zero check: enable, channel, caption, offset.
struct sDrucksensor {
    T_INTEGER16 freigabe;
    int kanal;
    eDFTexte titel;
    T_INTEGER16 offset;
};
const sDrucksensor DRUCKSENSOREN[3] = {
    {EN_PRESSURE_VL, KANAL_DRUCK_VL, T724_Prozesswert_Druck_Vorlauf, OFFSET_PRESS_VL},
    {EN_PRESSURE_VESSEL, KANAL_DRUCK_BEHAELTER, T725_Prozesswert_Druck_Behaelter, OFFSET_PRESS_VESSEL},
    {EN_PRESS_FILL, KANAL_DRUCK_FUELLLEITUNG, T726_Prozesswert_Druck_an_Befuellleitung, OFFSET_PRESS_FILL},
};

// The zero signal R of pressure sensor I on the scale of its signal (mA or
// V x 100), the span factor K (R above MAX_OFFSET x K exceeds MAX_OFFSET
// percent) and the unit. The flow-line and vessel sensors follow IN_PRESS
// and read 0 bar at no signal. The filling-line sensor reads 0 bar at
// DRUCK_FUELL_LOW (0.50 V on a unit as built): R is what lies above that,
// on the scale its measurement and its offset use (FUELLDRUCK_INPUT 0:
// 0..2000, 1: 0..1600 above 4 mA, else 0..1000), so that the stored offset
// moves the sensor's zero signal onto DRUCK_FUELL_LOW.
struct sNullSignal {
    T_INTEGER16 r;
    int k;
    const char *einheit;
};
sNullSignal NullSignal(int i)
{
    const int kanal = DRUCKSENSOREN[i].kanal;
    if (kanal == KANAL_DRUCK_FUELLLEITUNG) {
        const auto ueber = [&](int ende) { return T_INTEGER16(Signal(kanal, 0, ende) - para(DRUCK_FUELL_LOW)); };
        switch (para(FUELLDRUCK_INPUT)) {
        case 0: return {ueber(2000), 20, "mA"};
        case 1: return {Signal(kanal, 0, 1600), 16, "mA"};
        default: return {ueber(1000), 10, "V"};
        }
    }
    switch (para(IN_PRESS)) {
    case 0: return {Signal(kanal, 0, 2000), 20, "mA"};
    case 1: return {Signal(kanal, 0, 1600), 16, "mA"};
    default: return {Signal(kanal, 0, 1000), 10, "V"};
    }
}

// The displayed signal of pressure sensor I: by IN_PRESS 0 to 20 mA, 4 to
// 20 mA or volts; the filling line in volts.
QString SignalText(int i)
{
    const int kanal = DRUCKSENSOREN[i].kanal;
    if (kanal != KANAL_DRUCK_FUELLLEITUNG) {
        switch (para(IN_PRESS)) {
        case 0: return QString::asprintf("%0.2f mA", Signal(kanal, 0, 2000) / 100.0);
        case 1: return QString::asprintf("%0.2f mA", Signal(kanal, 400, 2000) / 100.0);
        default: break;
        }
    }
    return QString::asprintf("%0.2f V", Signal(kanal, 0, 1000) / 100.0);
}

// The flow signal on the scale of FLOW_INPUT (0..2000, 0..1600, 0..1000).
T_INTEGER16 DurchflussSignal()
{
    switch (para(FLOW_INPUT)) {
    case 0: return Signal(KANAL_DURCHFLUSS, 0, 2000);
    case 1: return Signal(KANAL_DURCHFLUSS, 0, 1600);
    default: return Signal(KANAL_DURCHFLUSS, 0, 1000);
    }
}

// Water unit (not oil, not chiller) with a vessel pressure sensor.
bool WasserMitBehaelterdruck() { return para(KONF_OEL_WASSER_KAELTE) == WASSERGERAET && an(EN_PRESSURE_VESSEL); }

// Switches a unit parameter to NEU in RAM and converts its dependants in
// RAM, as one unit change.
void Umstellen(T_INTEGER16 einheit, T_INTEGER16 neu) { bFkt_PutParameterStandard(einheit, 0, neu, NUR_RAM); }

} // namespace

void AnzeigeDiagnose::MittelwertDerSensoren(int anzahl)
{
    // The control sensor is always there, so the divisor is at least 1.
    MittelWert = 0;
    DivisorZaehler = 0;
    for (int i = 0; i < anzahl; ++i) {
        if (!SensorVorhanden(i))
            continue;
        MittelWert += para(SENSOREN[i].istwert);
        ++DivisorZaehler;
    }
    MittelWert = (MittelWert + DivisorZaehler / 2) / DivisorZaehler;
}

void AnzeigeDiagnose::AbweichungenVomMittelwert(int anzahl, bool vorn)
{
    ToleranceSensor = para(TOLERANCE_SENSOR);
    qTempString.clear();
    const QString umbruch = QStringLiteral("\r\n");
    for (int i = 0; i < anzahl; ++i) {
        if (!SensorVorhanden(i) || std::abs(MittelWert - para(SENSOREN[i].istwert)) <= ToleranceSensor)
            continue;
        const QString titel = sFkt_DfText(SENSOREN[i].titel, DF_ERSTE_ZEILE);
        qTempString += vorn ? umbruch + titel : titel + umbruch;
    }
}

void AnzeigeDiagnose::SensorTitel(int anzahl)
{
    for (int i = 0; i < anzahl; ++i)
        if (SensorVorhanden(i))
            Para(i + 1)->setText(sFkt_DfText(SENSOREN[i].titel, DF_ERSTE_ZEILE));
}

void AnzeigeDiagnose::SensorWerte(int anzahl)
{
    for (int i = 0; i < anzahl; ++i) {
        if (!SensorVorhanden(i))
            continue;
        // The cooling-water rows are formatted as the control sensor.
        const T_INTEGER16 format = i >= 4 ? static_cast<T_INTEGER16>(ISTWERT_INTERN) : SENSOREN[i].istwert;
        Wert(i + 1)->setText(Wert1(para(SENSOREN[i].istwert), format, true));
    }
}

void AnzeigeDiagnose::FangeMittelwerte() { MittelwertDerSensoren(6); }

void AnzeigeDiagnose::CheckeAbweichungenDerTemperaturSensoren() { AbweichungenVomMittelwert(6, false); }

void AnzeigeDiagnose::BearbeiteDiagnoseSchritt_1_2()
{
    switch (DiagnoseStep) {
    case D_START:
        DiagnoseGestartet = true;
        put_parameter(DIAGN_MODE, 0, static_cast<T_INTEGER16>(diagn_mode), SPEICHERN, FALSE);
        SetzeLogKopf();
        Frage(T839_D100_DiagnoseWurdeGestartet, QString(), 4);
        SetzeLogbuchEintragAusListe(ME_DIAGNOSE_STARTED);
        DiagnoseStep = D_EINHEITEN_UMSTELLEN;
        break;

    case D_EINHEITEN_UMSTELLEN:
        // Logged only: the question replaces it at once and stops its
        // automatic Next.
        Frage(T1448_D113_DiagnoseEinheitenUmstellen, QString(), 4);
        Umstellen(GRAD_C_F, 2);
        Umstellen(DRUCK_EINHEITEN, 1);
        Umstellen(DURCHFLUSS_EINHEITEN, 1);
        SetzeMeldung(T1135_MoechtenSieMitBefuelltemGeraetStarten, 2, T112_DIALOG_JA, 0, T113_DIALOG_NEIN, QString());
        DiagnoseStep = D_ABFRAGE_WO_STARTEN;
        break;

    case D_SCHLAEUCHE_ENTF:
        Frage(T842_D103_EntfSieDieSchlaeucheUnd);
        DiagnoseStep = D_CHECK_NIVEAU_MIN;
        break;

    case D_CHECK_NIVEAU_MIN:
        // Empty unit: every level switch must be open.
        if (Eingang(NIVEAU_MIN))
            Halt(T847_D108_NiveauMinIstDefekt);
        else if (Eingang(NIVEAU_MAX))
            Halt(T849_D110_NiveauMaxIstDefekt);
        else if (para(FLOATSW_QUANT) == 3 && Eingang(NIVEAU_DRITTER))
            Halt(T848_D109_NiveauBeinaheLeerIstDefekt);
        else {
            SetzeMeldung(T843_D104_KontrDesSchwimmerImAusgebautenZust, 2, T960_Ja, 0, T959_UeberSpringen, QString());
            DiagnoseStep = D_DEMONTAGE_SCHWIMMER;
        }
        break;

    case D_DEMONTAGE_SCHWIMMER:
        Frage(T844_D105_DemontSchwimmerSchAusBehaelter);
        DiagnoseStep = D_KUGELN_REINIGEN;
        break;

    case D_KUGELN_REINIGEN:
        Frage(T845_D106_ReinigenKugelUnten);
        DiagnoseStep = D_KUGELN_VERSCHIEBEN;
        break;

    case D_KUGELN_VERSCHIEBEN:
        Frage(T846_D107_KugelVerschiebenUndBestaetigung);
        DiagnoseStep = D_CHECK_NIVEAU_MAX;
        break;

    case D_CHECK_NIVEAU_MAX: {
        // Floats lifted: the switches must be closed.
        const T_INTEGER32 anzahl = para(FLOATSW_QUANT);
        if (!Eingang(NIVEAU_MIN))
            Halt(T847_D108_NiveauMinIstDefekt);
        else if (anzahl == 3 && !Eingang(NIVEAU_DRITTER))
            Halt(T848_D109_NiveauBeinaheLeerIstDefekt);
        else if (anzahl == 2 && !Eingang(NIVEAU_MAX))
            Halt(T849_D110_NiveauMaxIstDefekt);
        else {
            Frage(T850_D111_SchwimmerschalterArbeitetKorrekt);
            DiagnoseStep = D_CHECK_THERMO_SENSOREN;
        }
        break;
    }

    case D_CHECK_THERMO_SENSOREN:
        FangeMittelwerte();
        Frage(T852_D201_UeberpruefenSensorenImLeerzustand);
        SetzeTextFensterSchmal();
        SensorTitel(6);
        DiagnoseStep = D_CHECK_THERMO_SENSOREN_2;
        break;

    case D_CHECK_THERMO_SENSOREN_2:
        CheckeAbweichungenDerTemperaturSensoren();
        if (qTempString.isEmpty()) {
            Frage(T854_D203_EingebSensorenOkImLeerzustand);
            SetzeTextFensterBreit();
            DiagnoseParaClear();
            DiagnoseStep = D_CHECK_SCHALTKASTEN_SENSOR;
        } else {
            Halt(T955_Dxxx_HabenAbweichungenVomMittelwert, qTempString);
        }
        break;

    case D_CHECK_SCHALTKASTEN_SENSOR:
        if (!an(EN_MONITOR_CAB))
            OnButton_weiter_clicked();
        else if (Eingang(SCHALTKASTEN_OK))
            Frage(T862_D211_SensorSchaltkastenOk);
        else
            Frage(T861_D210_SchaltkastenSensorDefektUebertemp); // a warning: Next goes on
        DiagnoseStep = D_CHECK_DRUCK_SENSOREN;
        break;

    case D_CHECK_DRUCK_SENSOREN:
        if (!an(EN_PRESSURE_VL) && !an(EN_PRESSURE_VESSEL) && !an(EN_PRESS_FILL)) {
            OnButton_weiter_clicked();
            DiagnoseStep = D_CHECK_DURCHFLUSS;
            break;
        }
        Frage(T853_D202_TempSensorenMessenFolgendeWerte);
        SetzeTextFensterSchmal();
        for (int i = 0; i < 3; ++i)
            if (an(DRUCKSENSOREN[i].freigabe))
                Para(i + 1)->setText(sFkt_DfText(DRUCKSENSOREN[i].titel, DF_ERSTE_ZEILE));
        DiagnoseStep = D_CHECK_DRUCK_SENSOREN_2;
        break;

    case D_CHECK_DRUCK_SENSOREN_2: {
        QString *hilfe[3] = {&HelpString1, &HelpString2, &HelpString3};
        ErrorOccured = false;
        for (int i = 0; i < 3; ++i) {
            hilfe[i]->clear();
            if (!an(DRUCKSENSOREN[i].freigabe))
                continue;
            const sNullSignal n = NullSignal(i);
            if (n.r > para(MAX_OFFSET) * n.k) {
                *hilfe[i] = sFkt_DfText(DRUCKSENSOREN[i].titel, DF_ERSTE_ZEILE)
                    + QString::asprintf(": %0.2f %s, %d %%\r\n", n.r / 100.0, n.einheit, n.r / n.k);
                ErrorOccured = true;
            }
        }
        if (ErrorOccured)
            Frage(T855_D204_DruckSensorHatAbweichung, QStringLiteral("\r\n") + HelpString1 + HelpString2 + HelpString3);
        else
            Frage(T856_D205_DruckSensorOkBeimOffset, QString(), 4);
        DiagnoseStep = D_DRUCK_SEN_FINISH; // a warning: Next goes on
        break;
    }

    case D_DRUCK_SEN_FINISH:
        SetzeTextFensterBreit();
        DiagnoseParaClear();
        OnButton_weiter_clicked();
        DiagnoseStep = D_SAVE_DRUCK_OFFSET;
        break;

    case D_SAVE_DRUCK_OFFSET:
        // Stored whatever the check found.
        for (int i = 0; i < 3; ++i)
            if (an(DRUCKSENSOREN[i].freigabe))
                put_parameterChecked(DRUCKSENSOREN[i].offset, 0, -NullSignal(i).r, SPEICHERN, FALSE);
        DiagnoseStep = D_CHECK_DURCHFLUSS;
        break;

    case D_CHECK_DURCHFLUSS: {
        if (!an(EN_FLOW)) {
            OnButton_weiter_clicked();
            DiagnoseStep = D_CHECK_DIFF_DRUCK_KW;
            break;
        }
        const T_INTEGER32 tief = para(KONF_DF_0_10V_LOW);
        DiagnoseStep = D_SAVE_DURCHFL_OFFSET; // Next stores the offset, also after a warning
        NullpunktMelden(Signal(KANAL_DURCHFLUSS, 0, 1000) - tief, (DurchflussSignal() - tief) / 100.0,
                        para(FLOW_INPUT) <= 1 ? "mA" : "V", T857_D206_DurchFlussSensorHatAbweichung,
                        T858_D207_DurchFlussSensorOkBeimOffset);
        break;
    }

    case D_SAVE_DURCHFL_OFFSET:
        put_parameterChecked(OFFSET_FLOW, 0, para(KONF_DF_0_10V_LOW) - DurchflussSignal(), SPEICHERN, FALSE);
        DiagnoseStep = D_CHECK_DIFF_DRUCK_KW;
        break;

    case D_CHECK_DIFF_DRUCK_KW: {
        if (!an(EN_DIFFPRESS_CW)) {
            OnButton_weiter_clicked();
            DiagnoseStep = D_CHECK_ED_SCHMUTZFAENGER;
            break;
        }
        const T_INTEGER32 ueber = Signal(KANAL_DIFFDRUCK_KW, 0, 1000) - para(KF_DIFFPR_0);
        DiagnoseStep = D_SAVE_OFFSET_DIFF_DRUCK_KW;
        NullpunktMelden(ueber, ueber / 100.0, "V", T859_D208_DiffDruckSensorKuehlwasserAbweichung,
                        T860_D209_DiffDruckSensorKuehlwasserOkBeimOffset);
        break;
    }

    case D_SAVE_OFFSET_DIFF_DRUCK_KW:
        put_parameterChecked(OFFSET_DIFPRESS_CW, 0, para(KF_DIFFPR_0) - Signal(KANAL_DIFFDRUCK_KW, 0, 1000),
                             SPEICHERN, FALSE);
        OnButton_weiter_clicked();
        DiagnoseStep = D_CHECK_ED_SCHMUTZFAENGER;
        break;

    case D_CHECK_ED_SCHMUTZFAENGER:
        if (!an(EN_MONITOR_TRAP))
            OnButton_weiter_clicked();
        else if (u16ExtKonDia.load() & SCHMUTZFAENGER_OK)
            Frage(T864_D213_SensorSchmutzfaengerOK);
        else
            Frage(T863_D212_SensorSchmutzfaengerDefekt); // a warning: Next goes on
        DiagnoseStep = D_KURZSCH_VENTIL_AUF;
        break;

    case D_KURZSCH_VENTIL_AUF:
        Frage(T865_D220_KurzschlussschlauchUndVentilAuf);
        DiagnoseStep = D_KEUHLW_ANSCHLIESSEN;
        break;

    case D_KEUHLW_ANSCHLIESSEN:
        if (an(EN_COOL) && an(EN_DIFFPRESS_CW)) {
            Frage(T866_D221_KuehlWasserAnschliessenUndFreigeben);
            DiagnoseStep = D_SAVE_DIFFPR_COOL_OFF;
        } else {
            OnButton_weiter_clicked();
            DiagnoseStep = D_CHECK_PRESS_FILL;
        }
        break;

    case D_SAVE_DIFFPR_COOL_OFF:
        put_parameterChecked(DIFFPR_COOL_OFF, 0, para(ISTWERT_DRUCK_DIFF_COOLW), SPEICHERN, FALSE);
        Frage(T867_D222_DifferenzDruckKaltWBetraegt, Wert1(para(DIFFPR_COOL_OFF), DIFFPR_COOL_OFF, true));
        DiagnoseStep = D_CHECK_COOL_MAX;
        break;

    case D_CHECK_COOL_MAX: {
        const T_INTEGER32 d = para(DIFFPR_COOL_OFF);
        if (para(DIFFPR_COOL_MAX) <= d) {
            Halt(T868_D223_DiffDruckKWSchaltetNichtBeiHohemDruck);
            break;
        }
        DiagnoseStep = D_CHECK_PRESS_FILL;
        if (para(DIFFPR_COOL_MIN) <= d)
            OnButton_weiter_clicked();
        else
            Frage(T869_D224_DiffDruckKuehlwNiedrig);
        break;
    }

    case D_CHECK_PRESS_FILL:
        if (an(EN_PRESS_FILL) && para(NIVEAU_STATUS) == 1) {
            put_parameterChecked(PR_FILL_OFF, 0, para(ISTWERT_DRUCK_FUELLLEITUNG), SPEICHERN, FALSE);
            Frage(T870_D225_DruckAnBefuellungBetraegt, Wert1(para(PR_FILL_OFF), PR_FILL_OFF, true));
            DiagnoseStep = D_CHECK_PR_FILL_MIN;
        } else {
            OnButton_weiter_clicked();
            DiagnoseStep = D_CHECK_DRAINING;
        }
        break;

    case D_CHECK_PR_FILL_MIN:
        if (para(PR_FILL_OFF) >= para(PR_FILL_MIN))
            OnButton_weiter_clicked();
        else
            Frage(T871_D226_BeffuellDruckNiedrig); // a warning: Next goes on
        DiagnoseStep = D_CHECK_UNGEWOLLTE_BEFUELLUNG;
        break;

    case D_CHECK_UNGEWOLLTE_BEFUELLUNG:
        if (para(DIRECT_STATUS) == 1) {
            OnButton_weiter_clicked();
            DiagnoseStep = D_CHECK_DRAINING;
            break;
        }
        DichtheitBeobachten(D_BEOBACHTE_FUELLENVENTIL, T872_D227_GeraetueberprueftObFuellenStattfindetZeit);
        break;

    case D_CHECK_FUELLEN_VENTIL: {
        DiagnoseParaClear();
        const T_INTEGER32 druck = para(ISTWERT_DRUCK_BEHAELTER);
        if (Eingang(NIVEAU_MIN) || (WasserMitBehaelterdruck() && druck > 2)) {
            Halt(T873_D228_EsKommtZuUngewollterBefuellungDruckVessel,
                 Wert1(druck, ISTWERT_DRUCK_BEHAELTER, true));
        } else {
            Frage(T874_D230_BefuellventilIstDicht);
            DiagnoseStep = D_CHECK_DRAINING;
        }
        break;
    }

    case D_CHECK_DRAINING:
        if (konf(KONF_ENTLEERUNG) && para(CHANGELOGIK_KONF) == 0) {
            Frage(T876_D229_SchliessenSieDruckluftAn);
            DiagnoseStep = D_CHECK_DRAINING_2;
        } else {
            OnButton_weiter_clicked();
            DiagnoseStep = D_SCHRITT_3;
        }
        break;

    case D_CHECK_DRAINING_2:
        if (WasserMitBehaelterdruck()) {
            DichtheitBeobachten(D_BEOBACHTE_DRUCKLUFTVENTIL, T875_D232_GeraetueberprDruckVentil);
        } else {
            DiagnoseStep = D_SCHRITT_3; // the status is 0: step 3 starts at the next tick
        }
        break;

    case D_CHECK_DRUCKLUFTVENTIL: {
        DiagnoseParaClear();
        const T_INTEGER32 druck = para(ISTWERT_DRUCK_BEHAELTER);
        DiagnoseStep = D_SCHRITT_3;
        if (druck > 2)
            Halt(T1449_D233_DruckluftVentilDefekt, Wert1(druck, ISTWERT_DRUCK_BEHAELTER, true));
        else
            Frage(T877_D231_DruckluftventilIstDicht);
        break;
    }

    default: // D_ABFRAGE_WO_STARTEN and the count-downs: the keys and the timer handler move on
        break;
    }
}

void AnzeigeDiagnose::NullpunktMelden(T_INTEGER32 ueber, double signal, const char *einheit, eDFTexte warnung,
                                      eDFTexte ok)
{
    // The percentage, rounded, integer division toward zero.
    const T_INTEGER32 p = (ueber + 5) / 10;
    if (p > para(MAX_OFFSET))
        Frage(warnung, QString::asprintf(" %0.2f %s ", signal, einheit) + QString::asprintf(", %d %%", p));
    else
        Frage(ok, QString(), 4);
}

void AnzeigeDiagnose::DichtheitBeobachten(eDiagnoseStep nach, eDFTexte text)
{
    DiagnoseStep = nach;
    Halt(text); // only Cancel while the time runs
    TimerCounterDiagnose = DICHTHEIT_TICKS;
    Para(1)->setText(sFkt_DfText(T956_Restzeit, DF_ERSTE_ZEILE));
}

void AnzeigeDiagnose::TimerDiagnose_1_2()
{
    switch (DiagnoseStep) {
    case D_CHECK_THERMO_SENSOREN_2: SensorWerte(6); break;

    case D_CHECK_DRUCK_SENSOREN_2:
        for (int i = 0; i < 3; ++i)
            if (an(DRUCKSENSOREN[i].freigabe))
                Wert(i + 1)->setText(SignalText(i));
        break;

    case D_BEOBACHTE_FUELLENVENTIL:
    case D_BEOBACHTE_DRUCKLUFTVENTIL:
        // 240 ticks show 120, 120, 119 ... 1, 1, 0 s; the check follows
        // on the 241st.
        Wert(1)->setText(QString::number((TimerCounterDiagnose + 1) / 2));
        if (--TimerCounterDiagnose < 0) {
            DiagnoseStep =
                DiagnoseStep == D_BEOBACHTE_FUELLENVENTIL ? D_CHECK_FUELLEN_VENTIL : D_CHECK_DRUCKLUFTVENTIL;
            OnButton_weiter_clicked();
        }
        break;

    default:
        break;
    }
}
