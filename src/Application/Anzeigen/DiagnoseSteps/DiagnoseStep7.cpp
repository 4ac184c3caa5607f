// Guided diagnosis, step 7 (states D_SCHRITT_7_PRE to
// D_ABKUEHLEN_DURCH_WARTEN_2, 137..148): the hot unit cools down. Above
// 150 degC the controller cools towards set point 0 with its cooling
// gradient limited to 5 K/min (bDiagnose_AK_Abkuehlen); below it the
// cooling valve opens fully, the cooling water must warm by more than
// 0.4 K, and the cooling from 80 to 50 degC is timed (TimerTDC) and judged
// against the reference, corrected for the cooling-water inlet
// temperature. A unit without cooling, or one whose cooling budget of TMAXC
// minutes runs out, waits with pump and valve off until it is below 45 degC.
// Entered at 137 from step 6 (every fault exit leads here) or at 138 when
// the heating to the maximum was skipped; hands over to step 8 at 149.
// Temperatures are raw values of the live parameters: 1500, 800, 500, 449
// are 150, 80, 50, 45 degC in tenths.
//
// BearbeiteDiagnoseSchritt_7: the step handler (status 0, states 137..148).
// TimerDiagnose_7: the timer handler (every tick, states 137..148): the
// states' own work, then the start of the time measurement below 80 degC
// (141..143), TimerTDC in 141 and 142, the control temperature in row 1,
// and the cooling budget.
// Outputs (u16_OutWord): 0x01 cooling valve, 0x02 main contactor, 0x10
// pump, 0x40/0x80 heating (off), 0x100 system closure; the analog cooling
// output Y_AKT_KUEHLEN (RAM, 0..1000 = 0..10 V).
//
// Results: AK_ABKUEHLBEGR_KUEHLEN := 50 in RAM only (given back at the
// end); reference run DURATION_COOL_DIAGN := TimerTDC / 2 and CW_INLET_REF
// := the inlet in whole degrees; diagnosis PERFORMANCE_COOL (stored).

#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/Anzeigen/DiagnoseSteps/DiagnoseHilfen.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Pumpenausgang.h"

#include <QLabel>

#include <algorithm>

namespace {

using namespace diagnose;

constexpr T_INTEGER32 GRAD_150 = 1500;
constexpr T_INTEGER32 GRAD_80 = 800;
constexpr T_INTEGER32 GRAD_50 = 500;
constexpr T_INTEGER32 GRAD_45 = 449; // at or below it
constexpr int KUEHLWASSER_TICKS = 40; // 20 s of full cooling before the water is judged
constexpr T_INTEGER32 AK_DIAGNOSE = 50; // 5.0 K/min

void Kuehlung(bool ein)
{
    vSetzeAusgang(u16_OutWord, AnzeigeDiagnose::AUSGANG_KUEHLEN, ein);
    put_parameter(Y_AKT_KUEHLEN, 0, ein ? 1000 : AnzeigeDiagnose::KuehlungRuhe(), NUR_RAM, FALSE);
}

} // namespace

void AnzeigeDiagnose::BearbeiteDiagnoseSchritt_7()
{
    const T_INTEGER32 ist = para(ISTWERT_INTERN);
    switch (DiagnoseStep) {
    case D_SCHRITT_7_PRE:
        Heizung(false);
        WeiterZu(D_SCHRITT_7);
        break;

    case D_SCHRITT_7:
        Heizung(false);
        Zeige(T940_D606_GeraetWirdAbgekuehlt);
        if (!an(EN_COOL)) {
            WeiterZu(D_ABKUEHLEN_DURCH_WARTEN);
        } else if (ist <= GRAD_150) {
            WeiterZu(D_TEMPERATUR_UNTER_150_GRAD);
        } else {
            // RAM only, unclamped: one aligned 16-bit store the controller
            // thread reads.
            put_parameter(AK_ABKUEHLBEGR_KUEHLEN, 0, AK_DIAGNOSE, NUR_RAM, FALSE);
            bDiagnose_AK_Abkuehlen = true;
            DiagnoseStep = D_KUEHLEN_AUF_150_GRAD;
        }
        break;

    case D_TEMPERATUR_UNTER_150_GRAD:
        Kuehlung(true);
        WarteZeit = 0;
        bEinmalFlag = true;
        TimerCounterDiagnose = para(TMAXC) * 120;
        DiagnoseStep = D_CHECK_KUEHLEN_AUF_SP_MAXMINUS_5;
        break;

    case D_CHECK_COOLING_VALVE:
        Frage(para(COOLING_VALVE) != 0 ? T946_D612_GeraetKuehltWaermetauscherueberpruefen
                                       : T945_D611_GeraetKuehltWaermetOderStetigVwentil);
        DiagnoseStep = D_KUEHLEN_AUF_80C;
        break;

    case D_AUSGABE_ZEIT_ABKUEHLEN_VON_85_50C:
        qTempString = Sekunden(TimerTDC);
        Frage(T1457_Abkuehlzeit85Cauf50Csind, qTempString, 4);
        DiagnoseStep = D_BERECHNE_PARAMETER;
        break;

    case D_BERECHNE_PARAMETER: {
        DiagnoseStep = D_SCHRITT_8; // Next of every message below leads to step 8
        Para(2)->clear();
        Wert(2)->clear();
        const bool zulauf = an(EN_CW_INLET);
        if (Referenzlauf()) {
            put_parameterChecked(DURATION_COOL_DIAGN, 0, TimerTDC / 2, SPEICHERN, FALSE);
            if (zulauf)
                put_parameterChecked(CW_INLET_REF, 0, (cw_inlet + 5) / 10, SPEICHERN, FALSE);
            OnButton_weiter_clicked();
            break;
        }
        if (!heat_up_ok) {
            // Without a completed heating the unit was not at 85 degC.
            Frage(T951_D617_KeineLeistungAusgerechnetWerden);
            break;
        }
        const T_INTEGER32 t = std::max(1, TimerTDC / 2);
        const T_INTEGER32 dauer = para(DURATION_COOL_DIAGN);
        T_INTEGER32 leistung;
        if (!zulauf) {
            leistung = dauer * 100 / t;
        } else {
            // The reference's cooling water against today's, both in whole
            // degrees below 65 degC.
            const T_INTEGER32 heute = 65 - (cw_inlet + 5) / 10;
            const T_INTEGER32 zaehler = (65 - para(CW_INLET_REF)) * dauer * 100;
            leistung = heute == 0 ? 0 : zaehler / heute / t;
        }
        put_parameterChecked(PERFORMANCE_COOL, 0, leistung, SPEICHERN, FALSE);
        Frage(zulauf ? T949_D615_DieLeistungKuehlungPerformanceCool : T948_D614_DieLeistungBetraegt,
              MitEinheit(para(PERFORMANCE_COOL), 0, PERFORMANCE_COOL));
        break;
    }

    case D_ABKUEHLEN_DURCH_WARTEN:
        Kuehlung(false);
        Pumpe(false);
        Zeige(T973_WartenKuehlenAuf45Grad);
        DiagnoseStep = D_ABKUEHLEN_DURCH_WARTEN_2;
        break;

    default: // the timer handler's states
        break;
    }
}

void AnzeigeDiagnose::TimerDiagnose_7()
{
    const T_INTEGER32 ist = para(ISTWERT_INTERN);
    auto messungStarten = [this] {
        TimerTDC = 0;
        bEinmalFlag = false;
        Para(2)->setText(QStringLiteral("TDC"));
    };
    auto zeitAbgelaufen = [this] {
        Frage(T947_D613_ZeitFuerKuehlungAbgelaufenWarten);
        DiagnoseStep = D_ABKUEHLEN_DURCH_WARTEN;
    };

    switch (DiagnoseStep) {
    case D_KUEHLEN_AUF_150_GRAD:
        if (ist < GRAD_150) {
            bDiagnose_AK_Abkuehlen = false;
            WeiterZu(D_TEMPERATUR_UNTER_150_GRAD);
        }
        break;

    case D_CHECK_KUEHLEN_AUF_SP_MAXMINUS_5:
        if (!an(EN_CW_INLET) || !an(EN_CW_OUTLET)) {
            DiagnoseStep = D_KUEHLEN_AUF_80C;
        } else if (WarteZeit > KUEHLWASSER_TICKS) {
            cw_inlet = para(ISTWERT_KW_INLET);
            const T_INTEGER32 ablauf = para(ISTWERT_KW_OUTLET);
            Frage(T944_D610_KuehlwasserzuflussAbflusstemperatur,
                  Wert1(cw_inlet, ISTWERT_KW_INLET, true) + QLatin1Char('#') + Wert1(ablauf, ISTWERT_KW_OUTLET, true));
            // The cooling water must warm by more than 0.4 K.
            DiagnoseStep = cw_inlet + 4 < ablauf ? D_KUEHLEN_AUF_80C : D_CHECK_COOLING_VALVE;
        }
        break;

    case D_KUEHLEN_AUF_80C:
        if (ist <= GRAD_80) {
            if (bEinmalFlag)
                messungStarten();
            DiagnoseStep = D_KUEHLEN_AUF_50_GRAD;
        } else if (TimerCounterDiagnose == 0) {
            zeitAbgelaufen();
            bEinmalFlag = false;
        }
        break;

    case D_KUEHLEN_AUF_50_GRAD:
        Wert(2)->setText(Sekunden(TimerTDC));
        ++TimerTDC;
        if (ist <= GRAD_50) {
            Kuehlung(false);
            Pumpe(false);
            Ausgang(AUSGANG_SYSTEMVERSCHLUSS, true);
            DiagnoseStep = D_AUSGABE_ZEIT_ABKUEHLEN_VON_85_50C;
            SchrittJetzt();
        } else if (TimerCounterDiagnose == 0) {
            zeitAbgelaufen();
        }
        break;

    case D_ABKUEHLEN_DURCH_WARTEN_2:
        if (ist <= GRAD_45) {
            Ausgang(AUSGANG_SYSTEMVERSCHLUSS, false);
            WeiterZu(D_SCHRITT_8);
        }
        break;

    default:
        break;
    }

    // The cooling time counts from the first tick below 80 degC.
    const bool messung = DiagnoseStep >= D_CHECK_KUEHLEN_AUF_SP_MAXMINUS_5 && DiagnoseStep <= D_KUEHLEN_AUF_80C;
    if (messung && bEinmalFlag && ist < GRAD_80)
        messungStarten();
    if ((DiagnoseStep == D_CHECK_KUEHLEN_AUF_SP_MAXMINUS_5 || DiagnoseStep == D_CHECK_COOLING_VALVE) && !bEinmalFlag)
        ++TimerTDC;
    if (DiagnoseStep >= D_SCHRITT_7 && DiagnoseStep <= D_ABKUEHLEN_DURCH_WARTEN_2)
        Wert(1)->setText(Wert1(ist, ISTWERT_INTERN, true));
    if (TimerCounterDiagnose > 0)
        --TimerCounterDiagnose;
}
