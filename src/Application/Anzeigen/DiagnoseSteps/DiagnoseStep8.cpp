// Guided diagnosis, step 8 (states D_SCHRITT_8 to D_DIAGNOSE_FERTIG,
// 149..156): draining and completion. With EN_DRAINING the unit is drained
// for 11 ticks by the pump through the emptying valve (CHANGELOGIK_KONF
// non-zero) or by compressed air (11 ticks with the system closed, then,
// for a pressurised water unit, a check that the air valve built up
// pressure, and 11 ticks more); then a reference run marks itself done
// (REF_OK := 0, stored), the completion names the log file, and the log
// book gets ME_DIAGNOSE_OK. OK at D_ENDE (157) ends the run in the frame.
//
// BearbeiteDiagnoseSchritt_8: the step handler (status 0, states 149..156).
// TimerDiagnose_8: the timer handler (every tick from 149 on): the control
// temperature in row 1 and the draining phases of 150, 152 and 154.
// Outputs (u16_OutWord): 0x10 pump, 0x100 system closure, 0x2000 emptying
// valve; the pump speed.

#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/Anzeigen/DiagnoseSteps/DiagnoseHilfen.h"
#include "Application/PC/LogBuch.h"
#include "Application/Regler/Pumpenausgang.h"

#include <QLabel>

namespace {

using namespace diagnose;

constexpr int ENTLEEREN_TICKS = 10; // each phase lasts until WarteZeit exceeds it

} // namespace

void AnzeigeDiagnose::BearbeiteDiagnoseSchritt_8()
{
    switch (DiagnoseStep) {
    case D_SCHRITT_8:
        if (!an(EN_DRAINING)) {
            WeiterZu(D_DIAGNOSE_FERTIG);
            break;
        }
        Zeige(T974_GeraetWirdEntleert);
        WarteZeit = 0;
        if (an(CHANGELOGIK_KONF)) {
            i16PumpeStellwertAnalog = VOLLE_DREHZAHL;
            Ausgang(AUSGANG_ENTLEEREN | AUSGANG_SYSTEMVERSCHLUSS | AUSGANG_PUMPE, true);
            DiagnoseStep = D_ENTLEEREN_PUMPE;
        } else {
            Ausgang(AUSGANG_ENTLEEREN, true);
            Ausgang(AUSGANG_SYSTEMVERSCHLUSS, false);
            DiagnoseStep = D_ENTLEEREN_LUFT_1;
        }
        break;

    case D_ENTLEEREN_PUMPE_FERTIG:
        Ausgang(AUSGANG_ENTLEEREN | AUSGANG_SYSTEMVERSCHLUSS | AUSGANG_PUMPE, false);
        i16PumpeStellwertAnalog = PumpeRuhe();
        WeiterZu(D_DIAGNOSE_FERTIG);
        break;

    case D_ENTLEEREN_LUFT_2:
        // A pressurised water unit must have built up air pressure by now.
        if (para(KONF_OEL_WASSER_KAELTE) == WASSERGERAET && an(EN_PRESSURE_VESSEL)
            && para(OBERE_GRENZE_SOLLWERT) > 1000 && para(ISTWERT_DRUCK_BEHAELTER) <= 9)
            Zeige(T953_D619_DruckVentilOeffnetNichtOdewrKeinDruckAngeschl);
        WarteZeit = 0;
        DiagnoseStep = D_ENTLEEREN_LUFT_3;
        break;

    case D_ENTLEEREN_LUFT_FERTIG:
        Ausgang(AUSGANG_ENTLEEREN, false);
        Ausgang(AUSGANG_SYSTEMVERSCHLUSS, true);
        WeiterZu(D_DIAGNOSE_FERTIG);
        break;

    case D_DIAGNOSE_FERTIG:
        if (diagn_mode == 1)
            put_parameterChecked(REF_OK, 0, 0, SPEICHERN, FALSE); // the diagnosis may now run
        SetzeMeldung(T952_D618_DiagnosKomplett, 2, T114_DIALOG_OK, 0, T001_Leertext, DateiName);
        SetzeLogbuchEintragAusListe(ME_DIAGNOSE_OK);
        DiagnoseStep = D_ENDE;
        break;

    default: // the timer handler's states
        break;
    }
}

void AnzeigeDiagnose::TimerDiagnose_8()
{
    Wert(1)->setText(Wert1(para(ISTWERT_INTERN), ISTWERT_INTERN, true));
    eDiagnoseStep nach;
    switch (DiagnoseStep) {
    case D_ENTLEEREN_PUMPE: nach = D_ENTLEEREN_PUMPE_FERTIG; break;
    case D_ENTLEEREN_LUFT_1: nach = D_ENTLEEREN_LUFT_2; break;
    case D_ENTLEEREN_LUFT_3: nach = D_ENTLEEREN_LUFT_FERTIG; break;
    default: return;
    }
    if (WarteZeit > ENTLEEREN_TICKS) {
        DiagnoseStep = nach;
        SchrittJetzt();
    }
}
