// Guided diagnosis, step 5 (states D_SCHRITT_5 to D_STEP5_BEENDEN_3,
// 103..112): the cooling valve and the cooling-water side of the heat
// exchanger. The cooling-water differential pressure with the cooling valve
// closed and, after it has settled for three ticks, open; the drop between
// them judged against the reference. Skipped without cooling. Only a
// missing drop halts the run (at 109, the valve left open until Cancel).
// Hands over to step 6 at D_SCHRITT_6 (113).
//
// BearbeiteDiagnoseSchritt_5: the step handler (status 0, states 103..112).
// TimerDiagnose_5: the timer handler (every tick, states 103..112): the
// settling waits of 105, 107 and 111.
// Output: u16_OutWord 0x01 cooling valve (open from 106 to 112).
//
// Results (zone 0, stored, clamped): DPCW_OFF, DPCW_ON (bar, one decimal);
// reference run DIFFPRDIFF_COOL_ONOFF := DPCW_ON x 100 / DPCW_OFF (per cent).

#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/Anzeigen/DiagnoseSteps/DiagnoseHilfen.h"

namespace {

using namespace diagnose;

constexpr int SETZEN_TICKS = 2; // the counter runs 2, 1, 0: three ticks

// ON in per cent of OFF; 0 for a divisor of 0.
T_INTEGER32 Anteil(T_INTEGER32 ein, T_INTEGER32 aus) { return aus == 0 ? 0 : ein * 100 / aus; }

} // namespace

void AnzeigeDiagnose::BearbeiteDiagnoseSchritt_5()
{
    // The pressure is measured, stored and shown; the run goes on at once
    // and the message stays while the valve settles.
    auto messen = [this](T_INTEGER16 index, eDFTexte text) {
        put_parameterChecked(index, 0, para(ISTWERT_DRUCK_DIFF_COOLW), SPEICHERN, FALSE);
        Frage(text, Wert1(para(index), index, true));
        OnButton_weiter_clicked();
    };

    switch (DiagnoseStep) {
    case D_SCHRITT_5:
        if (!an(EN_COOL)) {
            WeiterZu(D_SCHRITT_6);
            break;
        }
        messen(DPCW_OFF, T928_D500_DruckDiffImKWDpcwOff);
        DiagnoseStep = D_SCHALTE_MV_KUEHLEN;
        break;

    case D_SCHALTE_MV_KUEHLEN:
        TimerCounterDiagnose = SETZEN_TICKS;
        DiagnoseStep = D_SCHALTE_MV_KUEHLEN_2;
        break;

    case D_SCHALTE_MV_KUEHLEN_3:
        TimerCounterDiagnose = SETZEN_TICKS;
        Ausgang(AUSGANG_KUEHLEN, true);
        DiagnoseStep = D_SCHALTE_MV_KUEHLEN_4;
        break;

    case D_SCHALTE_MV_KUEHLEN_5:
        messen(DPCW_ON, T929_D501_DruckDiffImKWDpcwOn);
        DiagnoseStep = D_CHECK_STEP5_DRUCKABFALL;
        break;

    case D_CHECK_STEP5_DRUCKABFALL: {
        const T_INTEGER32 aus = para(DPCW_OFF), ein = para(DPCW_ON);
        if (Referenzlauf()) {
            put_parameterChecked(DIFFPRDIFF_COOL_ONOFF, 0, Anteil(ein, aus), SPEICHERN, FALSE);
            const QString p = MitEinheit(para(DIFFPRDIFF_COOL_ONOFF), 0, DIFFPRDIFF_COOL_ONOFF);
            SetzeMeldung(T1451_D505_DerErmittelteDiffDruckIst, 2, T116_DIALOG_WEITER, 5, T001_Leertext, p);
            DiagnoseStep = D_STEP5_BEENDEN;
            break;
        }
        if (aus - ein <= 2) {
            Halt(T930_D502_KeinDruckabfallVentilueberpruefen); // 0.2 bar: the valve did not open
            break;
        }
        DiagnoseStep = D_STEP5_BEENDEN;
        const T_INTEGER32 p = Anteil(ein, aus);
        if (p <= 49)
            Frage(T931_D503_DruckAbfallKuehlwasserversorgungueberpruefen);
        else if (p <= para(DIFFPRDIFF_COOL_ONOFF) + 5)
            OnButton_weiter_clicked();
        else
            Frage(T932_D504_WaermetauscherKuehlwasserseitigVerstopft);
        break;
    }

    case D_STEP5_BEENDEN:
        TimerCounterDiagnose = SETZEN_TICKS;
        DiagnoseStep = D_STEP5_BEENDEN_2;
        break;

    case D_STEP5_BEENDEN_3:
        Ausgang(AUSGANG_KUEHLEN, false);
        WeiterZu(D_SCHRITT_6);
        break;

    default: // the timer handler's states
        break;
    }
}

void AnzeigeDiagnose::TimerDiagnose_5()
{
    eDiagnoseStep nach;
    switch (DiagnoseStep) {
    case D_SCHALTE_MV_KUEHLEN_2: nach = D_SCHALTE_MV_KUEHLEN_3; break;
    case D_SCHALTE_MV_KUEHLEN_4: nach = D_SCHALTE_MV_KUEHLEN_5; break;
    case D_STEP5_BEENDEN_2: nach = D_STEP5_BEENDEN_3; break;
    default: return;
    }
    if (Warte(nach))
        SchrittJetzt();
}
