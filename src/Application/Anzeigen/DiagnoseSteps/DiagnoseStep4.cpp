// Guided diagnosis, step 4 (states D_SCHRITT_4 to D_STEP4_BEENDEN_3,
// 74..102): the filled unit with the pump circulating through the
// short-circuit hose. The temperature sensors against their mean after a
// minute of circulation (and, on request, control and return sensor aligned
// to each other), the flow-line pressure, vessel pressure and flow with the
// hose's shut-off valve open, the pump's head and the flow with it closed,
// and the DavOzer valve (flow and pressure with its bypass). No finding
// halts the run: each is a message with Next. Hands over to step 5 at
// D_SCHRITT_5 (103).
//
// BearbeiteDiagnoseSchritt_4: the step handler (status 0, states 74..102).
// TimerDiagnose_4: the timer handler (every tick, states 74..102): the
// count-downs of 75, 94, 96 and 101, the values of 77, and on every tick
// the level: minimum switch closed, filling valve off; open, filling valve
// on with automatic filling, else T927 (status 3, Next on the next tick).
// Outputs (u16_OutWord through vAendereAusgangsWort): 0x10 pump, 0x20
// filling valve, 0x100 system closure; u16_OutWord_Erw 0x04 DavOzer valve;
// the pump speed i16PumpeStellwertAnalog (per mille).
//
// Results (zone 0, stored, clamped; bar and l/min with one decimal):
//
//   | Parameter                  | State | Value                             |
//   |----------------------------|-------|-----------------------------------|
//   | OFFSET_1_REGEL, OFFSET_RL  | 79    | half the return/control gap each  |
//   | PVLS, PVES, FLS            | 80-83 | shut-off valve open               |
//   | PVLC, PVEC, FLC            | 86-90 | shut-off valve closed             |
//   | PVLE, FLE                  | 97-98 | DavOzer valve energised           |
//   | PR_VL_OPEN, FLOW_OPEN,     | 81-99 | reference run only                |
//   | PR_VL_CLOSE,               |       |                                   |
//   | FLOW_ECO_ON_OFF            |       | 10 x FLE / FLS, tenths            |

#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/Anzeigen/DiagnoseSteps/DiagnoseHilfen.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Pumpenausgang.h"

#include <QLabel>

#include <algorithm>

namespace {

using namespace diagnose;

constexpr int SENSOREN_STEP4 = 4; // control, flow line, return, film
constexpr int ZIRKULATION_TICKS = 120;
constexpr int HAHN_TICKS = 20;

T_INTEGER32 Speichere(T_INTEGER16 index, T_INTEGER32 wert)
{
    put_parameterChecked(index, 0, wert, SPEICHERN, FALSE);
    return para(index);
}

void DavOzer(bool ein) { vSetzeAusgang(u16_OutWord_Erw, AnzeigeDiagnose::AUSGANG_DAVOZER, ein); }

} // namespace

void AnzeigeDiagnose::FangeMittelwerteStep4() { MittelwertDerSensoren(SENSOREN_STEP4); }

void AnzeigeDiagnose::CheckeAbweichungenDerTemperaturSensorenStep4()
{
    AbweichungenVomMittelwert(SENSOREN_STEP4, true);
}

void AnzeigeDiagnose::BearbeiteDiagnoseSchritt_4()
{
    // A stored result in its message: one decimal and its unit.
    auto frageWert = [this](eDFTexte text, T_INTEGER16 index, T_INTEGER32 wert) {
        Frage(text, Wert1(Speichere(index, wert), index, true));
    };

    switch (DiagnoseStep) {
    case D_SCHRITT_4:
        Pumpe(true);
        i16PumpeStellwertAnalog = VOLLE_DREHZAHL;
        Ausgang(AUSGANG_SYSTEMVERSCHLUSS, true);
        TimerCounterDiagnose = ZIRKULATION_TICKS;
        Para(1)->setText(sFkt_DfText(T956_Restzeit, DF_ERSTE_ZEILE));
        DiagnoseStep = D_CHECK_TEMPERATUREN_STEP4_60s;
        break;

    // ---- Temperature sensors ----
    case D_CHECK_TEMPERATUREN_STEP4_MITTELWERT:
        DiagnoseParaClear();
        FangeMittelwerteStep4();
        Frage(T903_D401_MessungTemperaturSensorenGefuelltemGeraet);
        SetzeTextFensterSchmal();
        SensorTitel(SENSOREN_STEP4);
        DiagnoseStep = D_CHECK_TEMPERATUREN_STEP4__VERGL_MITTELWERTE;
        break;

    case D_CHECK_TEMPERATUREN_STEP4__VERGL_MITTELWERTE:
        CheckeAbweichungenDerTemperaturSensorenStep4();
        if (!qTempString.isEmpty()) {
            Frage(T955_Dxxx_HabenAbweichungenVomMittelwert, qTempString);
        } else {
            Frage(T904_D402_TemperaturSensorenGefuelltOk);
            SetzeTextFensterBreit();
            DiagnoseParaClear();
        }
        DiagnoseStep = D_ABGLEICH_VL_RL;
        break;

    case D_ABGLEICH_VL_RL:
        SetzeTextFensterBreit();
        DiagnoseParaClear();
        SetzeMeldung(T971_AbglVorRueckLaufVornehmen, 2, T960_Ja, 0, T959_UeberSpringen, QString());
        DiagnoseStep = D_ABGLEICH_VL_RL_JA; // No: D_ABGLEICH_VL_RL_NEIN
        break;

    case D_ABGLEICH_VL_RL_JA: {
        // Each sensor moves half the gap towards the other (integer
        // division, rounding toward zero).
        const T_INTEGER32 regel = para(ISTWERT_INTERN), ruecklauf = para(ISTWERT_RUECKLAUF);
        Speichere(OFFSET_1_REGEL, (ruecklauf - regel + 1) / 2);
        Speichere(OFFSET_RL, (regel - ruecklauf + 1) / 2);
    }
        [[fallthrough]];
    case D_ABGLEICH_VL_RL_NEIN:
        if (an(EN_PRESSURE_VL)) {
            frageWert(T905_D403_VorlaufDruckKurzschLussBetraegt, PVLS, para(ISTWERT_DRUCK_VL));
            DiagnoseStep = D_CHECK_DRUCK_VL;
        } else {
            WeiterZu(D_CHECK_DRUCK_BEHAELTER);
        }
        break;

    // ---- Shut-off valve open ----
    case D_CHECK_DRUCK_VL:
        DiagnoseStep = D_CHECK_DRUCK_BEHAELTER;
        if (Referenzlauf()) {
            Speichere(PR_VL_OPEN, para(ISTWERT_DRUCK_VL));
            OnButton_weiter_clicked();
        } else if (para(PVLS) <= 4 && an(EN_FLOW) && para(ISTWERT_DURCHFLUSS) > 20) {
            // Flow without pressure.
            Frage(T906_D404_DrucksensorVorlaufDefekt);
        } else {
            OnButton_weiter_clicked();
        }
        break;

    case D_CHECK_DRUCK_BEHAELTER:
        DiagnoseStep = D_CHECK_FLOW;
        if (an(EN_PRESSURE_VESSEL))
            frageWert(T908_D406_BehaelterDruckBetraegtPves, PVES, para(ISTWERT_DRUCK_BEHAELTER));
        else
            OnButton_weiter_clicked();
        break;

    case D_CHECK_FLOW:
        if (an(EN_FLOW)) {
            frageWert(T909_D407_DurchFlussBetraegtFls, FLS, para(ISTWERT_DURCHFLUSS));
            DiagnoseStep = D_CHECK_FLOW_2;
        } else {
            WeiterZu(D_STEP_4_2);
        }
        break;

    case D_CHECK_FLOW_2: {
        DiagnoseStep = D_STEP_4_2;
        const T_INTEGER32 fls = para(FLS);
        if (Referenzlauf()) {
            Speichere(FLOW_OPEN, fls);
            OnButton_weiter_clicked();
            break;
        }
        const T_INTEGER32 offen = para(FLOW_OPEN);
        if (fls < (offen * 8 + 5) / 10) {
            // Below 80 % of the reference: a weak pump gives less pressure
            // too, a blockage on the medium side more.
            if (!an(EN_PRESSURE_VL))
                Frage(T910_D408_DurchFlGeringImMediumseitigVerstopft);
            else if (para(PVLS) <= (para(PR_VL_OPEN) * 12 + 5) / 10)
                Frage(T961_D426_DurchflImKurzSchlGeringPumpeSchwach);
            else
                Frage(T912_D410_DurchFlussMediumseitigVerstopft);
        } else if (fls <= (offen * 11 + 5) / 10) {
            OnButton_weiter_clicked();
        } else {
            Frage(DavOzerVorhanden() ? T914_D412_DurchflussSensorDefektOder
                                     : T913_D411_DurchFlussSensorHoherWertBauteilDefekt);
        }
        break;
    }

    // ---- Shut-off valve closed: the pump's head ----
    case D_STEP_4_2:
        Frage(T915_D413_SchliessenAbSperrHahnAmKurzschussSchlauch);
        DiagnoseStep = D_CHECK_PERFORMANCE_PUMPE;
        break;

    case D_CHECK_PERFORMANCE_PUMPE:
        if (an(EN_PRESSURE_VL)) {
            frageWert(T916_D414_VorlaufdruckBetraegtPvlc, PVLC, para(ISTWERT_DRUCK_VL));
            DiagnoseStep = D_CHECK_PERFORMANCE_PUMPE_2;
        } else {
            WeiterZu(D_WRITE_PVEC);
        }
        break;

    case D_CHECK_PERFORMANCE_PUMPE_2:
        if (Referenzlauf()) {
            Speichere(PR_VL_CLOSE, para(ISTWERT_DRUCK_VL));
            WeiterZu(D_WRITE_PVEC);
        } else {
            const T_INTEGER32 referenz = para(PR_VL_CLOSE);
            const T_INTEGER32 leistung = para(PVLC) * 100 / (referenz == 0 ? 1 : referenz);
            Frage(T917_D415_LeistungPumpeVlClose, MitEinheit(leistung, 0, Y_AKT));
            DiagnoseStep = D_CHECK_PERFORMANCE_PUMPE_3;
        }
        break;

    case D_CHECK_PERFORMANCE_PUMPE_3:
        DiagnoseStep = D_WRITE_PVEC;
        if (para(PVLC) <= (para(PR_VL_CLOSE) * 11 + 5) / 10)
            OnButton_weiter_clicked();
        else
            Frage(T918_D416_DruckSensorZuHoherWertDefekt);
        break;

    case D_WRITE_PVEC:
        DiagnoseStep = D_WRITE_FLC;
        if (an(EN_PRESSURE_VESSEL))
            frageWert(T919_D417_BehDruckBeiSystemVOffenBetraegtPvec, PVEC, para(ISTWERT_DRUCK_BEHAELTER));
        else
            OnButton_weiter_clicked();
        break;

    case D_WRITE_FLC:
        if (an(EN_FLOW)) {
            frageWert(T920_D418_DurchFlussGegenSchieberBetraegtFlc, FLC, para(ISTWERT_DURCHFLUSS));
            DiagnoseStep = D_WRITE_FLC_2;
        } else {
            WeiterZu(D_OEFFNE_ABSPERRHAHN);
        }
        break;

    case D_WRITE_FLC_2:
        DiagnoseStep = D_OEFFNE_ABSPERRHAHN;
        if (para(FLC) <= 20) // 2.0 l/min against the closed valve
            OnButton_weiter_clicked();
        else
            Frage(T921_D419_DurchflusssensorDefekt);
        break;

    case D_OEFFNE_ABSPERRHAHN:
        Pumpe(false);
        Frage(T922_D420_OeffnenAbsperrhahnAmKurzschussSchlauch);
        DiagnoseStep = D_OEFFNE_ABSPERRHAHN_2;
        break;

    case D_OEFFNE_ABSPERRHAHN_2:
        TimerCounterDiagnose = HAHN_TICKS;
        Zeige(T001_Leertext);
        Para(1)->setText(sFkt_DfText(T956_Restzeit, DF_ERSTE_ZEILE));
        DiagnoseStep = D_OEFFNE_ABSPERRHAHN_3;
        break;

    // ---- DavOzer valve ----
    case D_PREFE_DAVOZER_VENTIL:
        if (an(EN_FLOW) && DavOzerVorhanden()) {
            Pumpe(true);
            TimerCounterDiagnose = HAHN_TICKS;
            DavOzer(true);
            DiagnoseStep = D_PREFE_DAVOZER_VENTIL_2;
        } else {
            i16PumpeStellwertAnalog = PumpeRuhe();
            WeiterZu(D_SCHRITT_5);
        }
        break;

    case D_PREFE_DAVOZER_VENTIL_3:
        frageWert(T923_D421_DerDruckBetraegtPvle, PVLE, para(ISTWERT_DRUCK_VL));
        DiagnoseStep = D_WRITE_FLE;
        break;

    case D_WRITE_FLE:
        frageWert(T924_D422_DerDurchflussBetraegtFle, FLE, para(ISTWERT_DURCHFLUSS));
        DiagnoseStep = D_WERTE_AUS_ECO_VENTIL;
        break;

    case D_WERTE_AUS_ECO_VENTIL: {
        DiagnoseStep = D_STEP4_BEENDEN;
        // The flow through the bypass against the open flow, in tenths.
        const T_INTEGER32 fls = para(FLS), fle = para(FLE);
        const T_INTEGER32 r = std::min<T_INTEGER32>(fls == 0 ? 10 * fle : 10 * fle / fls, 32000);
        if (Referenzlauf()) {
            Speichere(FLOW_ECO_ON_OFF, r);
            OnButton_weiter_clicked();
        } else if (para(FLOW_ECO_ON_OFF) + 1 < r) {
            Frage(T925_D423_DAVOZERUmlaufventilNichtZu);
        } else if (para(FL_ECO) == 1) {
            // The flow sensor lies outside the bypass: nothing may flow.
            if (fle <= 20)
                OnButton_weiter_clicked();
            else
                Frage(T925_D423_DAVOZERUmlaufventilNichtZu);
        } else if (fle > 19) {
            OnButton_weiter_clicked();
        } else {
            Frage(T926_D424_DAVOZERBypassventiloeffnetNicht);
        }
        break;
    }

    case D_STEP4_BEENDEN:
        TimerCounterDiagnose = 2;
        DiagnoseStep = D_STEP4_BEENDEN_2;
        break;

    case D_STEP4_BEENDEN_3:
        Pumpe(false);
        i16PumpeStellwertAnalog = PumpeRuhe();
        DavOzer(false);
        WeiterZu(D_SCHRITT_5);
        break;

    default: // the timer handler's states
        break;
    }
}

void AnzeigeDiagnose::TimerDiagnose_4()
{
    switch (DiagnoseStep) {
    case D_CHECK_TEMPERATUREN_STEP4_60s:
        if (Warte(D_CHECK_TEMPERATUREN_STEP4_MITTELWERT, true))
            SchrittJetzt();
        break;

    case D_CHECK_TEMPERATUREN_STEP4__VERGL_MITTELWERTE: SensorWerte(SENSOREN_STEP4); break;

    case D_OEFFNE_ABSPERRHAHN_3:
        if (Warte(D_PREFE_DAVOZER_VENTIL, true))
            SchrittJetzt();
        break;

    case D_PREFE_DAVOZER_VENTIL_2:
        if (Warte(D_PREFE_DAVOZER_VENTIL_3, true)) {
            DiagnoseParaClear();
            SchrittJetzt();
        }
        break;

    case D_STEP4_BEENDEN_2:
        if (Warte(D_STEP4_BEENDEN_3))
            SchrittJetzt();
        break;

    default:
        break;
    }

    // The level, on every tick of the step.
    if (Eingang(NIVEAU_MIN)) {
        Ausgang(AUSGANG_FUELLEN, false);
    } else if (para(NIVEAU_STATUS) == 1) {
        Ausgang(AUSGANG_FUELLEN, true);
    } else {
        SetzeMeldung(T927_D425_BeffuellenMinMediumNachfuellen, 3, T116_DIALOG_WEITER, 0, T001_Leertext, QString());
    }
}
