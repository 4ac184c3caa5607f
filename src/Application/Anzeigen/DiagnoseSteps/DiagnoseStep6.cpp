// Guided diagnosis, step 6 (states D_SCHRITT_6 to D_UNDICHTIGKEITEN,
// 113..136): the filled unit heats. Heating from 50 to 70 and 85 degC is
// timed (TimerTDH, ticks from 50 degC), on the way the closed system must
// build up pressure from the filling line (system closure test at 70 degC),
// the film overtemperature is recorded, the heat performance computed; on
// request the unit then heats to its maximum set point and holds there for
// THO minutes, watching level and vessel pressure for a leak. Temperatures
// are raw values of the live parameters: 500, 700, 849 are 50, 70, 85 degC
// in tenths.
//
// The heating has a budget of TMAXH minutes, set at 116 and spent in 117,
// 119, 123, 130 and 131. Every fault of the supervision, a spent budget, the
// film limit and the end of the hold lead to the cool-down of step 7 (137),
// with the heating off at once; only the missing pressure build-up (122)
// halts the run, with heating and filling off.
//
// BearbeiteDiagnoseSchritt_6: the step handler (status 0, states 113..136).
// TimerDiagnose_6: the timer handler (every tick, states 113..136): the
// states' own work, then the supervision in this order: the control
// temperature in row 1; from 117 on the control sensor's range, the pump's
// motor protection and (manual filling) the minimum level, each a halt and
// the cool-down; the automatic top-up (filling valve from the 2nd tick of
// low level, given up after 40); the filling valve; the film temperature
// against its alarm limit.
// Outputs (u16_OutWord): 0x02 main contactor, 0x10 pump, 0x20 filling
// valve, 0x40 heating 2, 0x80 heating 1, 0x100 system closure; the pump
// speed. At the maximum only heating 1 holds the temperature: heating 2
// goes off with it when the maximum - 5 K is reached, so that a unit with
// two stages cannot overshoot towards its safety limiter during the hold.
//
// Results (zone 0, stored, clamped unless said): FILM_OT (kelvin, one
// decimal; 0 at 118, raised in RAM while it grows, stored at 70 and 85 degC
// or a spent budget), TDH (seconds 50 to 85 degC), diagnosis
// PERFORMANCE_HEAT := DURATION_HEAT_DIAGN x 100 / TDH; reference run
// DURATION_HEAT_DIAGN := TimerTDH / 2 and FILM_OVERTEMP := FILM_OT / 10.

#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/Anzeigen/DiagnoseSteps/DiagnoseHilfen.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Formentleerung.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Pumpenausgang.h"

#include <QLabel>

namespace {

using namespace diagnose;

constexpr T_INTEGER32 GRAD_50 = 500;
constexpr T_INTEGER32 GRAD_70 = 700;
constexpr T_INTEGER32 GRAD_85 = 849; // above it
constexpr int ANLAUF_TICKS = 4;
constexpr int DRUCKAUFBAU_TICKS = 30;  // system closure test: 15 s
constexpr int NACHSPEISEN_TICKS = 40;  // automatic top-up: 20 s
constexpr int VOR_HALTEN_TICKS = 60;   // settling at the maximum: 30 s

} // namespace

void AnzeigeDiagnose::BearbeiteDiagnoseSchritt_6()
{
    const T_INTEGER32 maximum = para(OBERE_GRENZE_SOLLWERT);
    switch (DiagnoseStep) {
    case D_SCHRITT_6:
        Verzoegerung = 0;
        Para(1)->setText(sFkt_DfText(T167_ProzesswRegelung, DF_ERSTE_ZEILE));
        Zeige(T933_D600_AufheizenStartetZielTempSind85C);
        WeiterZu(D_STARTE_AUFHEIZEN_AUF_50GRAD);
        break;

    case D_STARTE_AUFHEIZEN_AUF_50GRAD:
        Pumpe(true);
        i16PumpeStellwertAnalog = VOLLE_DREHZAHL;
        Heizung(true);
        TimerCounterDiagnose = ANLAUF_TICKS;
        DiagnoseStep = D_STARTE_AUFHEIZEN_AUF_50GRAD_2;
        break;

    case D_STARTE_AUFHEIZEN_AUF_50GRAD_3:
        TimerCounterDiagnose = para(TMAXH) * 120;
        DiagnoseStep = D_UEBERWACHE_50_GRAD;
        break;

    case D_STARTE_TDH:
        TimerTDH = 0;
        Para(2)->setText(QStringLiteral("TDH"));
        if (an(EN_SENSOR_FILM))
            put_parameterChecked(FILM_OT, 0, 0, SPEICHERN, FALSE);
        DiagnoseStep = D_STARTE_AUFHEIZEN_AUF_70_GRAD;
        break;

    case D_CHECK_SYSTEMVERSCHLUSS:
        // Closed, the filling line must raise the vessel pressure.
        Ausgang(AUSGANG_SYSTEMVERSCHLUSS, false);
        if (para(NIVEAU_STATUS) == 1 && an(EN_PRESSURE_VESSEL)) {
            OutFuellenDiagnoseStep = true;
            WarteZeit = 0;
            DiagnoseStep = D_CHECK_SYSTEMVERSCHLUSS_2;
        } else {
            DiagnoseStep = D_STARTE_AUFHEIZEN_AUF_85_GRAD;
        }
        break;

    case D_CHECK_SYSTEMVERSCHLUSS_3:
        // Halted at 137 until Cancel: nothing may heat or fill meanwhile,
        // since no supervision runs while the run stands there.
        Halt(T954_D620_KeinDruckaufbauSystemverschlussventilDefekt);
        ZumAbkuehlen(false);
        break;

    case D_AUSGABE_ZEIT_AUFHEIZEN_VON_50_85C:
        qTempString = Sekunden(TimerTDH);
        Frage(T1456_Aufheizzeit50Cauf85Csind, qTempString, 4);
        DiagnoseStep = D_CHECK_PERFORMANCE_HEAT;
        break;

    case D_CHECK_PERFORMANCE_HEAT:
        Para(2)->clear();
        Wert(2)->clear();
        if (Referenzlauf()) {
            put_parameterChecked(DURATION_HEAT_DIAGN, 0, TimerTDH / 2, SPEICHERN, FALSE);
            put_parameterChecked(FILM_OVERTEMP, 0, para(FILM_OT) / 10, SPEICHERN, FALSE);
            WeiterZu(D_MELDUNG_604);
        } else {
            Frage(T935_D602_MaxTemperaturErreichtFilmOvertemp,
                  Wert1(para(FILM_OT), FILM_OT, true) + QLatin1Char('#')
                      + MitEinheit(para(FILM_OVERTEMP), 0, FILM_OVERTEMP));
            DiagnoseStep = D_CHECK_PERFORMANCE_HEAT_2;
        }
        break;

    case D_CHECK_PERFORMANCE_HEAT_2:
        DiagnoseStep = D_CHECK_PERFORMANCE_HEAT_3;
        if (an(EN_SENSOR_FILM) && para(FILM_OT) > para(FILM_OVERTEMP) * 10 + 50)
            Frage(T934_D601_FilmTempZuHochKontrollieren);
        else
            OnButton_weiter_clicked();
        break;

    case D_CHECK_PERFORMANCE_HEAT_3: {
        T_INTEGER32 tdh = TimerTDH / 2;
        if (TimerTDH <= 1) {
            tdh = 1;
            TimerTDH = 2;
        }
        put_parameterChecked(TDH, 0, tdh, SPEICHERN, FALSE);
        const T_INTEGER32 gespeichert = para(TDH);
        put_parameterChecked(PERFORMANCE_HEAT, 0, para(DURATION_HEAT_DIAGN) * 100 / (gespeichert > 0 ? gespeichert : 1),
                             SPEICHERN, FALSE);
        Frage(T936_D603_LeistungHeizungDiagnTdg, MitEinheit(para(PERFORMANCE_HEAT), 0, PERFORMANCE_HEAT));
        DiagnoseStep = D_MELDUNG_604;
        break;
    }

    case D_MELDUNG_604:
        SetzeMeldung(T937_D604_NaechsterSchrittHeizenMaxTemperatur, 2, T960_Ja, 0, T959_UeberSpringen, QString());
        heat_up_ok = true;
        DiagnoseStep = D_AUFHEIZEN_BIS_MAX_SOLLWERT; // No: D_SCHRITT_7
        break;

    case D_AUFHEIZEN_BIS_MAX_SOLLWERT:
        Heizung(true);
        Frage(T938_D604_GeraetHeiztAufMaxTemp, Wert1(maximum, OBERE_GRENZE_SOLLWERT, true));
        DiagnoseStep = D_AUFHEIZEN_BIS_MAX_SOLLWERT_2;
        break;

    case D_AUFHEIZEN_BIS_MAX_SOLLWERT_2:
        Zeige(T939_D605_BitteGeraetAufUndichtigkeitenUntersuchen);
        DiagnoseStep = D_AUFHEIZEN_BIS_MAX_SOLLWERT_3;
        break;

    case D_ANZEIGE_DER_RESTDAUER:
        TimerCounterDiagnose = para(THO) * 120;
        Para(2)->setText(QStringLiteral("THO"));
        DiagnoseStep = D_ANZEIGE_DER_RESTDAUER_2;
        break;

    case D_GERAET_DICHT:
    case D_UNDICHTIGKEITEN:
        Para(2)->clear();
        Wert(2)->clear();
        if (DiagnoseStep == D_GERAET_DICHT)
            Frage(T941_D607_GeraetZeigtUndichtHoherTemperatur);
        else
            Frage(an(EN_WW) ? T943_D609_WWVentilUndichtKontrollieren : T942_D608_GeraetUndichtGeraetKontrollieren);
        ZumAbkuehlen();
        break;

    default: // the timer handler's states
        break;
    }
}

void AnzeigeDiagnose::TimerDiagnose_6()
{
    const T_INTEGER32 ist = para(ISTWERT_INTERN);
    const T_INTEGER32 maximum = para(OBERE_GRENZE_SOLLWERT);
    // The film overtemperature while heating from 50 to 85 degC, in RAM.
    auto filmUebertemperatur = [ist] {
        const T_INTEGER32 d = para(ISTWERT_FILM) - ist;
        if (an(EN_SENSOR_FILM) && d > para(FILM_OT))
            put_parameter(FILM_OT, 0, d, NUR_RAM, FALSE);
    };
    auto filmSpeichern = [] { put_parameterChecked(FILM_OT, 0, para(FILM_OT), SPEICHERN, FALSE); };
    // The heating budget: false once it is spent (T950 and the cool-down).
    auto budget = [this, &filmSpeichern](bool film) {
        if (--TimerCounterDiagnose >= 0)
            return true;
        Frage(T950_D616_MaxDauerHeizungueberschritten);
        if (film)
            filmSpeichern();
        ZumAbkuehlen();
        return false;
    };
    auto tdh = [this] {
        Wert(2)->setText(Sekunden(TimerTDH));
        ++TimerTDH;
    };

    switch (DiagnoseStep) {
    case D_STARTE_AUFHEIZEN_AUF_50GRAD_2:
        if (--TimerCounterDiagnose < 0)
            WeiterZu(D_STARTE_AUFHEIZEN_AUF_50GRAD_3);
        break;

    case D_UEBERWACHE_50_GRAD:
        if (ist >= GRAD_50)
            WeiterZu(D_STARTE_TDH);
        else
            budget(false);
        break;

    case D_STARTE_AUFHEIZEN_AUF_70_GRAD:
        tdh();
        if (ist >= GRAD_70) {
            filmSpeichern();
            WeiterZu(D_CHECK_SYSTEMVERSCHLUSS);
        } else {
            filmUebertemperatur();
            budget(true);
        }
        break;

    case D_CHECK_SYSTEMVERSCHLUSS_2:
        if (para(ISTWERT_DRUCK_BEHAELTER) > 2) {
            OutFuellenDiagnoseStep = false;
            DiagnoseStep = D_STARTE_AUFHEIZEN_AUF_85_GRAD;
        } else if (WarteZeit > DRUCKAUFBAU_TICKS) {
            OutFuellenDiagnoseStep = false;
            DiagnoseStep = D_CHECK_SYSTEMVERSCHLUSS_3;
        }
        tdh();
        break;

    case D_STARTE_AUFHEIZEN_AUF_85_GRAD:
        tdh();
        if (ist > GRAD_85) {
            Heizung(false);
            filmSpeichern();
            WeiterZu(D_AUSGABE_ZEIT_AUFHEIZEN_VON_50_85C);
        } else {
            filmUebertemperatur();
            if (!budget(true))
                heat_up_ok = false;
        }
        break;

    case D_AUFHEIZEN_BIS_MAX_SOLLWERT_2:
    case D_AUFHEIZEN_BIS_MAX_SOLLWERT_3:
        if (ist >= maximum - 50) {
            TimerCounterDiagnose = VOR_HALTEN_TICKS;
            Ausgang(AUSGANG_HEIZEN1 | AUSGANG_HEIZEN2, false);
            DiagnoseStep = D_AUFHEIZEN_BIS_MAX_SOLLWERT_4;
        } else if (budget(false) && !Eingang(NIVEAU_MIN)) {
            WeiterZu(D_UNDICHTIGKEITEN);
        }
        break;

    case D_AUFHEIZEN_BIS_MAX_SOLLWERT_4:
        if (TimerCounterDiagnose > 0)
            --TimerCounterDiagnose;
        else
            WeiterZu(D_ANZEIGE_DER_RESTDAUER);
        break;

    case D_ANZEIGE_DER_RESTDAUER_2: {
        // The hold at the maximum: a falling level or a vessel pressure
        // below what the temperature requires (0.01 bar, less 0.5 bar)
        // means a leak.
        Wert(2)->setText(Sekunden(TimerCounterDiagnose));
        const T_INTEGER32 soll = PrSollBerechnen();
        if (!Eingang(NIVEAU_MIN) || (an(EN_PRESSURE_VESSEL) && soll - 50 > para(ISTWERT_DRUCK_BEHAELTER) * 10)) {
            WeiterZu(D_UNDICHTIGKEITEN);
        } else if (TimerCounterDiagnose <= 0) {
            WeiterZu(D_GERAET_DICHT);
        } else {
            --TimerCounterDiagnose;
            if (ist < maximum - 30)
                Ausgang(AUSGANG_HEIZEN1, true);
            else if (ist >= maximum - 9)
                Ausgang(AUSGANG_HEIZEN1, false);
        }
        break;
    }

    default:
        break;
    }

    // ---- Supervision ----
    if (DiagnoseStep >= D_STARTE_AUFHEIZEN_AUF_50GRAD && DiagnoseStep <= D_GERAET_DICHT)
        Wert(1)->setText(Wert1(ist, ISTWERT_INTERN, true));
    // A cool-down exit above may have left the step: nothing more to watch.
    if (DiagnoseStep < D_SCHRITT_6 || DiagnoseStep > D_UNDICHTIGKEITEN)
        return;
    const bool niveau = Eingang(NIVEAU_MIN);
    const bool automatisch = para(NIVEAU_STATUS) == 1;
    auto abbruch = [this](eDFTexte text) {
        Halt(text);
        DiagnoseParaClear();
        ZumAbkuehlen();
    };
    if (DiagnoseStep >= D_UEBERWACHE_50_GRAD) {
        if (u16GetSensorStatus(ISTWERT_INTERN) & (STATUS_UEBERLAUF | STATUS_UNTERLAUF)) {
            abbruch(T1164_D621_RegelungsfAussMB);
            return;
        }
        if (!Eingang(MOTORSCHUTZ_OK)) {
            abbruch(T1165_D622_MotorschutzFUFehlerAbbruch);
            return;
        }
        if (!niveau && !automatisch) {
            abbruch(T1166_D623_NivMinUnterschrAbbruch);
            return;
        }
    }
    if (automatisch) {
        if (niveau) {
            Verzoegerung = 0;
            OutFuellen_Auto = false;
        } else {
            ++Verzoegerung;
            if (Verzoegerung >= 2)
                OutFuellen_Auto = true;
            if (Verzoegerung > NACHSPEISEN_TICKS) {
                abbruch(T1167_D624_NivMinUntersGerKannNichtNachspeisenAbbruch);
                return;
            }
        }
    }
    Ausgang(AUSGANG_FUELLEN, OutFuellenDiagnoseStep || OutFuellen_Auto);

    if (!an(EN_SENSOR_FILM))
        return;
    // The film alarm is off when its limit lies at the start of the range.
    const T_INTEGER32 grenze =
        para(ALARM_FILM) == rz[0].mb_anfang.load() ? maximum + 300 : para(ALARM_FILM);
    if (bFkt_AlarmAktiv(AL_FILM_SENSOR_DEFEKT_MIN) || bFkt_AlarmAktiv(AL_FILM_SENSOR_DEFEKT_MAX)
        || para(ISTWERT_FILM) > grenze) {
        // The heating goes off now; Next (or its automatic press after 4 s)
        // starts the cool-down.
        Frage(T1168_D625_FilmtempUeberAlarmwertAbkuehlen, Wert1(grenze, ISTWERT_FILM, true), 4);
        DiagnoseParaClear();
        ZumAbkuehlen(false);
    }
}
