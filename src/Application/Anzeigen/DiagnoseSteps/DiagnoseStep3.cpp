// Guided diagnosis, step 3 (states D_SCHRITT_3 to
// D_CHECK_WASSERWECHSEL_ABSCHLUSS_2, 34..73): the water in the tank. The
// level switches by hand-filling or by the filling valve (with the filling
// pressure and the filling times), the venting of the pump, the pump and its
// motor protection, the top-up of the circuit (at most 50 refills), the flow
// measurement, the flow-line pressure with the bypass open and the
// water-change valve. Entered at 34 from step 1-2 or at 61 with a filled
// unit; hands over to step 4 at D_SCHRITT_4 (74).
//
// BearbeiteDiagnoseSchritt_3: the step handler (status 0, states 34..73).
// TimerDiagnose_3: the timer handler (every tick, states 34..73).
// Outputs (u16_OutWord, each change through vAendereAusgangsWort): 0x08
// water-change valve, 0x10 pump, 0x20 filling valve, 0x100 system closure;
// the pump speed i16PumpeStellwertAnalog (per mille).
//
// Results (zone 0, stored, clamped): diagnosis PR_FILL_ON; reference run
// PR_REF_FILL, DURATION_FILL_MIN and DURATION_FILL_MAX (seconds, TSFZeit / 2
// when the switch closes), PR_VL_OPEN.

#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/Anzeigen/DiagnoseSteps/DiagnoseHilfen.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Pumpenausgang.h"
#include "Application/Regler/Timing.h"

#include <QDebug>
#include <QLabel>

namespace {

using namespace diagnose;

constexpr int NACHFUELLEN_MAX = 50; // refills of the top-up
// 120 ticks for 60 s: the timer handler runs twice a second, which is why tick counts are halved
// wherever this step shows or stores seconds.
constexpr int PEGEL_TICKS = 120;    // the level must hold 60 s

} // namespace

// Runs one state per call and leaves the follow-up state in DiagnoseStep. States that wait on time
// or level fall through to the default here and are moved on by TimerDiagnose_3;
// D_CHECK_MANU_NIV_MAX and D_CHECK_MANU_NIV_MAX_25 have a case in both handlers, a pause there and
// the decision here.
void AnzeigeDiagnose::BearbeiteDiagnoseSchritt_3()
{
    switch (DiagnoseStep) {
    case D_SCHRITT_3: {
        const bool automatisch = para(NIVEAU_STATUS) == 1;
        SetzeMeldung(automatisch ? T958_MoechtenSieDiaSchwSchAutoDurchfuehren
                                 : T957_MoechtenSieDiaSchwSchManuDurchfuehren,
                     2, T960_Ja, 0, T959_UeberSpringen, QString());
        // Set for the answer Yes. The same parameter decides again at the top-up and at the water
        // change, so the value 1 stands for filling by valve throughout the step.
        DiagnoseStep = automatisch ? D_SCHRITT_3_NIV_AUTO : D_SCHRITT_3_NIV_MANU;
        break;
    }

    // ---- The level switches by hand ----
    case D_SCHRITT_3_NIV_MANU:
        Frage(T878_D300_FuellenSieManuell, Wert1(para(FILL_VOLUME_MIN), FILL_VOLUME_MIN, false));
        DiagnoseStep = D_CHECK_MANU_NIV_MIN;
        break;

    case D_CHECK_MANU_NIV_MIN:
        // The state changes only when the helper reports true. Otherwise it stays, and the next
        // call checks the same switch again.
        if (SchwimmerGeschlossen(NIVEAU_MIN, T879_D301_SchwimmerSchalterMinimumArbeitetKorrekt,
                                 T880_D302_SchwimmerSchMinimumIstDefekt)) {
            // Keeps the confirmation readable: the timer handler counts 2, 1, 0 and triggers Next
            // on the third tick, while the state is already the following one.
            TimerCounterDiagnose = 2;
            DiagnoseStep = D_CHECK_MANU_NIV_MAX;
        }
        break;

    case D_CHECK_MANU_NIV_MAX:
        // With fewer than two float switches there is no maximum to test, and the run goes
        // straight to the pump.
        if (para(FLOATSW_QUANT) < 2) {
            WeiterZu(D_SCHRITT_3_2);
        } else {
            Frage(T878_D300_FuellenSieManuell, Wert1(para(FILL_VOLUME_MAX), FILL_VOLUME_MAX, false));
            DiagnoseStep = D_CHECK_MANU_NIV_MAX_2;
        }
        break;

    case D_CHECK_MANU_NIV_MAX_2:
        if (SchwimmerGeschlossen(NIVEAU_MAX, T881_D303_SchwimmerSchMaximumArbeitetKorrekt,
                                 T882_D304_SchwimmerSchMaximumIstDefekt)) {
            TimerCounterDiagnose = 2;
            DiagnoseStep = D_CHECK_MANU_NIV_MAX_25;
        }
        break;

    case D_CHECK_MANU_NIV_MAX_25:
        // The third switch is tested only for a count of exactly 3.
        WeiterZu(para(FLOATSW_QUANT) == 3 ? D_CHECK_MANU_NIV_MAX_3 : D_SCHRITT_3_2);
        break;

    case D_CHECK_MANU_NIV_MAX_3:
        if (SchwimmerGeschlossen(NIVEAU_DRITTER, T884_D306_SchwimmerSchBeinaheArbeitetKorrekt,
                                 T885_D307_SchwimmerSchBeinaheIstDefekt))
            DiagnoseStep = D_SCHRITT_3_2;
        break;

    // ---- The level switches by the filling valve ----
    case D_SCHRITT_3_NIV_AUTO:
        // The filling time starts here, before the valve opens. The durations of the reference run
        // and the limits of the diagnosis build on it, so the reset must not move behind the
        // pressure check.
        TSFZeit = 0;
        FuellenUndVerschluss(true);
        if (an(EN_PRESS_FILL)) {
            // Gives the pressure about two seconds with the valve open before
            // D_SCHRITT_3_NIV_AUTO_3 reads it.
            TimerCounterDiagnose = 4;
            DiagnoseStep = D_SCHRITT_3_NIV_AUTO_2;
        } else {
            WeiterZu(D_BERECHNE_TEF_MIN_MAX);
        }
        break;

    case D_SCHRITT_3_NIV_AUTO_3: {
        if (!an(EN_PRESS_FILL)) {
            WeiterZu(D_BERECHNE_TEF_MIN_MAX);
            break;
        }
        // Read once, so that the message and the stored value show the same pressure.
        const T_INTEGER32 p = para(ISTWERT_DRUCK_FUELLLEITUNG);
        Frage(T886_D308_BefuellDruckBeiVentilAufIst, Wert1(p, ISTWERT_DRUCK_FUELLLEITUNG, true), 3);
        // The next state must pick its parameter by the same rule, since it reads back what is
        // stored here.
        const T_INTEGER16 ziel = Referenzlauf() ? PR_REF_FILL : PR_FILL_ON;
        put_parameterChecked(ziel, 0, p, SPEICHERN, FALSE);
        // Set before the drop is examined, so both outcomes continue with the half-pressure check.
        DiagnoseStep = D_SCHRITT_3_NIV_AUTO_4;
        // No pressure drop: the filling valve did not open.
        if (para(PR_FILL_OFF) - para(ziel) <= 1) {
            // Reached when the stored pressure lies at most 1 below PR_FILL_OFF: 40 against 39
            // counts as no drop, 40 against 38 as a drop. The valve does not stay off for good;
            // D_BERECHNE_TEF_MIN_MAX switches it on again.
            FuellenUndVerschluss(false);
            if (an(EN_PFILL))
                Frage(T887_D309_MagnetBefuellenNichtDefekt); // stops the automatic Next
        }
        break;
    }

    case D_SCHRITT_3_NIV_AUTO_4: {
        const T_INTEGER32 q = para(Referenzlauf() ? PR_REF_FILL : PR_FILL_ON);
        // The filling pressure must keep at least half of PR_FILL_OFF, rounded up: with 41 the
        // limit is 42 / 2 = 21, so 21 passes and 20 brings the strainer message.
        if (q >= (para(PR_FILL_OFF) + 1) / 2) {
            DiagnoseStep = D_BERECHNE_TEF_MIN_MAX;
            if (!Referenzlauf())
                OnButton_weiter_clicked();
        } else {
            FuellenUndVerschluss(false);
            Frage(T888_D310_MeldungBefuelldruckSchmutzfaengerUeberpruefen);
            DiagnoseStep = D_BERECHNE_TEF_MIN_MAX;
        }
        break;
    }

    case D_BERECHNE_TEF_MIN_MAX:
        // Needed again because both pressure states can have switched the filling off before
        // coming here.
        FuellenUndVerschluss(true);
        if (Referenzlauf()) {
            // The reference run has no limits yet to compare with, so it stays in this state until
            // the minimum switch closes.
            if (Eingang(NIVEAU_MIN)) {
                WeiterZu(D_ERMITTLE_REF_NIV_MIN);
            }
            break;
        }
        // Without a filling pressure there is no ratio to scale by, and the plain limits of
        // D_BERECHNE_TEF_MIN_MAX_2 apply.
        if (!an(EN_PRESS_FILL)) {
            WeiterZu(D_BERECHNE_TEF_MIN_MAX_2);
        } else if (para(PR_FILL_ON) > 4) {
            // Integer ratio: a filling pressure below the stored one gives
            // R = 0 and limits of TSFZeit + 5 ticks.
            const T_INTEGER32 r = para(ISTWERT_DRUCK_FUELLLEITUNG) / para(PR_FILL_ON);
            const double f = static_cast<double>(r) * static_cast<double>(r);
            TEF_MIN_Zeit = static_cast<int>(TSFZeit + 5 + para(DURATION_FILL_MIN) * f);
            TEF_MAX_Zeit = static_cast<int>(TSFZeit + 5 + para(DURATION_FILL_MAX) * f);
            // Zeroed together with the new limits, because the timer handler compares them with
            // the wait that begins here.
            WarteZeit = 0;
            DiagnoseStep = D_ERMITTLE_DIA_NIV_MIN;
        } else {
            // A stored pressure of 4 or less, zero included, never becomes the divisor above.
            // After the message the unscaled limits are used.
            Frage(T972_D325_FuellDruckZuNiedrig1_5barMin);
            DiagnoseStep = D_BERECHNE_TEF_MIN_MAX_2;
        }
        break;

    case D_BERECHNE_TEF_MIN_MAX_2:
        // Example: DURATION_FILL_MIN 60 and TSFZeit 10 give 130. The timer handler reports the
        // switch once WarteZeit / 2 exceeds that, from WarteZeit 262 on.
        TEF_MIN_Zeit = para(DURATION_FILL_MIN) * 2 + TSFZeit;
        TEF_MAX_Zeit = para(DURATION_FILL_MAX) * 2 + TSFZeit;
        WarteZeit = 0;
        DiagnoseStep = D_ERMITTLE_DIA_NIV_MIN;
        break;

    case D_ERMITTLE_REF_NIV_MIN:
        // Stored once, as the state is left (the filling time at that tick).
        if (para(FLOATSW_QUANT) < 2) {
            put_parameterChecked(DURATION_FILL_MIN, 0, TSFZeit / 2, SPEICHERN, FALSE);
            WeiterZu(D_SCHRITT_3_2);
        } else if (Eingang(NIVEAU_MAX)) {
            put_parameterChecked(DURATION_FILL_MIN, 0, TSFZeit / 2, SPEICHERN, FALSE);
            WeiterZu(D_ERMITTLE_REF_NIV_MAX);
        }
        break;

    case D_ERMITTLE_REF_NIV_MAX:
        // This step does not restart TSFZeit in between, so the value counts from the opening of
        // the valve and not from the minimum switch. 241 ticks are stored as 120 s.
        put_parameterChecked(DURATION_FILL_MAX, 0, TSFZeit / 2, SPEICHERN, FALSE);
        WeiterZu(D_SCHRITT_3_2);
        break;

    case D_ERMITTLE_DIA_NIV_MIN_2:
        // Restarts the wait, so the limit for the maximum switch runs from the closing of the
        // minimum switch. The filling stays on meanwhile.
        WarteZeit = 0;
        if (para(FLOATSW_QUANT) < 2) {
            WeiterZu(D_SCHRITT_3_2);
        } else {
            DiagnoseStep = D_ERMITTLE_DIA_NIV_MAX;
        }
        break;

    case D_ERMITTLE_DIA_NIV_MAX_2:
        if (para(FLOATSW_QUANT) != 3) {
            WeiterZu(D_SCHRITT_3_2);
            break;
        }
        // Filling stops before the third switch is judged. With another switch count it runs on
        // until D_SCHRITT_3_2 switches it off.
        FuellenUndVerschluss(false);
        if (SchwimmerGeschlossen(NIVEAU_DRITTER, T884_D306_SchwimmerSchBeinaheArbeitetKorrekt,
                                 T885_D307_SchwimmerSchBeinaheIstDefekt))
            DiagnoseStep = D_SCHRITT_3_2;
        break;

    // ---- Pump ----
    case D_SCHRITT_3_2:
        // Manual and automatic checks meet here. The automatic ones can arrive with the filling
        // still on.
        FuellenUndVerschluss(false);
        // Set ahead of the branch, because the automatic Next must already find the pump check as
        // the current state.
        DiagnoseStep = D_CHECK_PUMPE;
        if (an(MODE_DEGASING_DIAGN))
            OnButton_weiter_clicked();
        else
            Frage(T889_D311_EntlueftenSiePumpeUndBestaetigen);
        break;

    case D_CHECK_PUMPE:
        Pumpe(true);
        i16PumpeStellwertAnalog = VOLLE_DREHZAHL;
        // Five seconds at full speed before D_CHECK_PUMPE_3 judges motor protection, pressure and
        // level.
        TimerCounterDiagnose = 10;
        Zeige(T1453_D327_UeberpruefungPumpeFU);
        DiagnoseStep = D_CHECK_PUMPE_2;
        break;

    case D_CHECK_PUMPE_3: {
        // Every halt of the pump check switches the pump off.
        auto halt = [this](eDFTexte text) {
            Pumpe(false);
            Halt(text);
        };
        const bool davozer = DavOzerVorhanden();
        // Motor protection comes first: with the motor tripped, pressure and level would say
        // nothing about the valves.
        if (!Eingang(MOTORSCHUTZ_OK)) {
            halt(T890_D312_MotorschutzFUIstDefekt);
        } else if (an(EN_PRESSURE_VL)) {
            // Two limits apply. Up to 9 with the minimum switch still closed, the pump has built
            // no pressure and drawn no water. Otherwise up to 70 % of PR_VL_CLOSE, rounded, is
            // accepted: 25 gives (175 + 5) / 10 = 18, so 18 goes on and 19 halts. The message for
            // a higher pressure depends on the equipment fitted.
            const T_INTEGER32 druck = para(ISTWERT_DRUCK_VL);
            if (druck <= 9 && Eingang(NIVEAU_MIN))
                halt(T967_PumpeDefekt);
            else if (druck <= (para(PR_VL_CLOSE) * 7 + 5) / 10) {
                WeiterZu(D_RESTLICHE_BEFUELLUNG);
            } else if (davozer)
                halt(T891_D313_DavozerVentiulUmlaufGeschlossenZustandFest);
            else if (an(EN_RLS))
                halt(T892_D314_MagnetVentilRuecklaufSicherSitztFest);
            else
                halt(T893_D315_DruckZuHochAbsperrHahn_SchmutzFaenger);
        } else if (!Eingang(NIVEAU_MIN)) {
            // The pump has drawn the tank down.
            WeiterZu(D_RESTLICHE_BEFUELLUNG);
        } else if (davozer) {
            // Without the flow-line pressure the level alone decides: a minimum switch still
            // closed after the run means the pump has not drawn the tank down. The equipment again
            // selects the message.
            halt(T894_D316_DavozerVentilUmlaufFest);
        } else if (an(EN_RLS)) {
            halt(T895_D317_MagnetVentilRLSicheungGeschlossenFest);
        } else {
            halt(T896_D318_DruckZuHochPumpeDefekt);
        }
        break;
    }

    // ---- Top-up of the circuit ----
    case D_RESTLICHE_BEFUELLUNG:
        // Zeroed only on entry. The refill loop returns to the waiting states and not to this one,
        // so the limit covers the whole top-up.
        anzahl_cyc_fill = 0;
        Pumpe(true);
        WeiterZu(para(NIVEAU_STATUS) == 1 ? D_CHECK_FUELLUNG_AUTO : D_CHECK_FUELLUNG_MANU);
        break;

    case D_CHECK_FUELLUNG_MANU:
        TimerCounterDiagnose = PEGEL_TICKS;
        DiagnoseStep = D_CHECK_FUELLUNG_MANU_2;
        break;

    case D_EINSPRUNG_VOM_START:
        Pumpe(true);
        // This entry bypasses D_CHECK_PUMPE, which otherwise starts the pump and sets its speed.
        i16PumpeStellwertAnalog = VOLLE_DREHZAHL;
        TimerCounterDiagnose = 20;
        Halt(T462_DiagnosestartMitBefuelltemGeraet); // the timer handler lifts it
        // Joins the end of the manual top-up: ten seconds of count-down, then the flow check.
        DiagnoseStep = D_BEFUELLUNG_ERFOLGREICH;
        break;

    case D_CHECK_FUELLUNG_AUTO:
        TimerCounterDiagnose = PEGEL_TICKS;
        Zeige(T1454_D328_UeberprueAutoFuellen);
        DiagnoseStep = D_CHECK_FUELLUNG_AUTO_2;
        break;

    // ---- Flow and flow-line pressure ----
    case D_PRUEFE_DURCHFLUSSMESSUNG:
        // Below 20, that is 2.0 l/min, the run halts; exactly 20 passes.
        if (konf(KONF_DURCHFLUSS_ANZEIGE) && para(ISTWERT_DURCHFLUSS) < 20) {
            Halt(T970_DurchflMessungDefekt);
        } else if (!an(EN_PRESSURE_VL)) {
            WeiterZu(D_CHECK_WASSERWECHSEL_VENTIL);
        } else if (Referenzlauf()) {
            put_parameterChecked(PR_VL_OPEN, 0, para(ISTWERT_DRUCK_VL), SPEICHERN, FALSE);
            WeiterZu(D_CHECK_WASSERWECHSEL_VENTIL);
        } else {
            Frage(T899_D321_VorlaufDruckImKurzSchlussBetraegt, Wert1(para(ISTWERT_DRUCK_VL), ISTWERT_DRUCK_VL, true));
            DiagnoseStep = D_CHECK_D322;
        }
        break;

    case D_CHECK_D322:
        DiagnoseStep = D_CHECK_WASSERWECHSEL_VENTIL;
        // Allows 0.5 bar above the reference: with PR_VL_OPEN at 12, 17 goes on by itself and 18
        // brings the message.
        if (para(ISTWERT_DRUCK_VL) <= para(PR_VL_OPEN) + 5)
            OnButton_weiter_clicked();
        else
            Frage(T900_D322_WaermetauscherMedienseitigVerstopft);
        break;

    // ---- Water change ----
    case D_CHECK_WASSERWECHSEL_VENTIL:
        Pumpe(false);
        // Set here because the switch-on below changes output bits and leaves the speed alone.
        i16PumpeStellwertAnalog = VOLLE_DREHZAHL;
        // Tested only with automatic filling, since the test lowers the level and the filling
        // valve has to restore it.
        if (konf(KONF_WASSERWECHSEL) && para(NIVEAU_STATUS) == 1) {
            TimerCounterDiagnose = 60;
            vSetzeAusgang(u16_OutWord, AUSGANG_WASSERWECHSEL | AUSGANG_PUMPE, true);
            Frage(T1450_D326_WW_wirdGeprueft);
            Para(1)->setText(sFkt_DfText(T956_Restzeit, DF_ERSTE_ZEILE));
            DiagnoseStep = D_CHECK_WASSERWECHSEL_UNTERSCHREITUNG;
        } else {
            DiagnoseStep = D_CHECK_WASSERWECHSEL_ABSCHLUSS;
        }
        break;

    case D_CHECK_WASSERWECHSEL_UNTERSCHREITUNG_2:
        // Closed before the filling valve opens, otherwise the fresh water would run out again.
        Ausgang(AUSGANG_WASSERWECHSEL, false);
        Frage(T901_D323_WasservechselventilOeffnet);
        Ausgang(AUSGANG_FUELLEN, true);
        DiagnoseStep = D_CHECK_WASSERWECHSEL_ABSCHLUSS;
        break;

    case D_CHECK_WASSERWECHSEL_UNTERSCHREITUNG_3:
        // The level has not fallen within 30 s, so there is nothing to refill and step 4 follows
        // directly.
        Ausgang(AUSGANG_WASSERWECHSEL, false);
        Frage(T902_D324_WasserwechsleventilOeffnetNicht);
        DiagnoseStep = D_SCHRITT_4;
        break;

    case D_CHECK_WASSERWECHSEL_ABSCHLUSS_2:
        Ausgang(AUSGANG_FUELLEN, false);
        WeiterZu(D_SCHRITT_4);
        break;

    default: // the timer handler's states
        break;
    }
}

void AnzeigeDiagnose::TimerDiagnose_3()
{
    // Counts TimerCounterDiagnose down to 0, then goes on to NACH.
    auto warte = [this](eDiagnoseStep nach) {
        // A count of 4 is used up over four ticks; the change of state comes on the fifth.
        if (TimerCounterDiagnose > 0) {
            --TimerCounterDiagnose;
        } else {
            WeiterZu(nach);
        }
    };
    // The top-up of states 59 and 64: the level must hold 60 s; each loss
    // of it stops the pump and refills, the 51st ends the run.
    auto nachfuellen = [this](bool automatisch) {
        // The elapsed time is tested before the level. Automatic filling goes straight to the flow
        // check, manual filling first shows its success for ten seconds.
        if (TimerCounterDiagnose <= 0) {
            if (automatisch) {
                WeiterZu(D_PRUEFE_DURCHFLUSSMESSUNG);
            } else {
                Frage(T898_D320_BefuellungWarErfolgreich);
                TimerCounterDiagnose = 20;
                DiagnoseStep = D_BEFUELLUNG_ERFOLGREICH;
            }
            return;
        }
        --TimerCounterDiagnose;
        if (Eingang(NIVEAU_MIN))
            return;
        // The pump stops as soon as the minimum switch opens, so it does not run dry during the
        // refill. The rest of the count is dropped; after the refill the full 60 s start again.
        Pumpe(false);
        if (anzahl_cyc_fill >= NACHFUELLEN_MAX) {
            Halt(T897_D319_GeraetKannNichtBefuellenServiceF);
            DiagnoseStep = D_ENDE;
        } else if (automatisch) {
            FuellenUndVerschluss(true);
            Frage(T969_EsWirdNachgefuellt);
            DiagnoseStep = D_CHECK_FUELLUNG_AUTO_3;
        } else {
            Frage(T968_MediumNachfuellen);
            DiagnoseStep = D_CHECK_FUELLUNG_MANU_3;
        }
    };

    switch (DiagnoseStep) {
    case D_CHECK_MANU_NIV_MAX:
    case D_CHECK_MANU_NIV_MAX_25:
        // The confirmation stays for a second, then the step handler goes on.
        if (TimerCounterDiagnose > 0)
            --TimerCounterDiagnose;
        else
            OnButton_weiter_clicked();
        break;

    case D_SCHRITT_3_NIV_AUTO_2: warte(D_SCHRITT_3_NIV_AUTO_3); break;

    case D_ERMITTLE_DIA_NIV_MIN:
        if (Eingang(NIVEAU_MIN)) {
            Frage(T879_D301_SchwimmerSchalterMinimumArbeitetKorrekt);
            WeiterZu(D_ERMITTLE_DIA_NIV_MIN_2);
        } else if (TEF_MIN_Zeit < WarteZeit / 2) {
            // Filling must end before the halt, because a switch that does not close would
            // otherwise let the water rise unchecked.
            FuellenUndVerschluss(false);
            Halt(T880_D302_SchwimmerSchMinimumIstDefekt);
        }
        qDebug().noquote() << WarteZeit << " TEF_MIN:  " << TEF_MIN_Zeit;
        break;

    case D_ERMITTLE_DIA_NIV_MAX:
        if (Eingang(NIVEAU_MAX)) {
            Frage(T881_D303_SchwimmerSchMaximumArbeitetKorrekt);
            WeiterZu(D_ERMITTLE_DIA_NIV_MAX_2);
        } else if (TEF_MAX_Zeit < WarteZeit / 2) {
            // As with the minimum, the time limit is what stops the filling when this switch fails
            // to report.
            FuellenUndVerschluss(false);
            Halt(T882_D304_SchwimmerSchMaximumIstDefekt);
        }
        break;

    case D_CHECK_PUMPE_2: warte(D_CHECK_PUMPE_3); break;

    case D_CHECK_FUELLUNG_MANU_2: nachfuellen(false); break;

    case D_CHECK_FUELLUNG_MANU_3:
        if (Eingang(NIVEAU_MIN)) {
            // Counted when the level is back, so the counter holds completed refills. The pump
            // restarts only then.
            ++anzahl_cyc_fill;
            TimerCounterDiagnose = PEGEL_TICKS;
            Pumpe(true);
            SetzeMeldung(T001_Leertext, 2, T116_DIALOG_WEITER, 0, T001_Leertext, QString());
            DiagnoseStep = D_CHECK_FUELLUNG_MANU_2;
        }
        break;

    case D_BEFUELLUNG_ERFOLGREICH:
        if (TimerCounterDiagnose > 0) {
            // Rounded up: 20 and 19 ticks both show 10, and the last tick shows 1.
            Wert(1)->setText(QString::number((TimerCounterDiagnose + 1) / 2)); // seconds left
            --TimerCounterDiagnose;
        } else {
            // Removes the last number, which would otherwise remain beside the next message.
            Wert(1)->clear();
            WeiterZu(D_PRUEFE_DURCHFLUSSMESSUNG);
        }
        break;

    case D_CHECK_FUELLUNG_AUTO_2: nachfuellen(true); break;

    case D_CHECK_FUELLUNG_AUTO_3:
        if (Eingang(NIVEAU_MIN)) {
            TimerCounterDiagnose = PEGEL_TICKS;
            ++anzahl_cyc_fill;
            // The valve closes before the pump restarts, then the hold time runs anew in
            // D_CHECK_FUELLUNG_AUTO_2.
            FuellenUndVerschluss(false);
            Pumpe(true);
            Frage(T1455_PumpeLaeuft);
            DiagnoseStep = D_CHECK_FUELLUNG_AUTO_2;
        }
        break;

    case D_CHECK_WASSERWECHSEL_UNTERSCHREITUNG:
        // An open minimum switch proves that the water-change valve let water out. It is tested
        // before the time, so a drop on the last tick still counts.
        if (!Eingang(NIVEAU_MIN)) {
            WeiterZu(D_CHECK_WASSERWECHSEL_UNTERSCHREITUNG_2);
        } else if (TimerCounterDiagnose > 0) {
            Wert(1)->setText(QString::number(TimerCounterDiagnose / 2));
            --TimerCounterDiagnose;
        } else {
            WeiterZu(D_CHECK_WASSERWECHSEL_UNTERSCHREITUNG_3);
        }
        break;

    case D_CHECK_WASSERWECHSEL_ABSCHLUSS:
        // Waits for the refill to reach the minimum switch. When the valve test was left out, a
        // sufficient level passes on the first tick.
        if (Eingang(NIVEAU_MIN)) {
            WeiterZu(D_CHECK_WASSERWECHSEL_ABSCHLUSS_2);
        }
        break;

    default:
        break;
    }
}
