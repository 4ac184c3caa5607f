#include "Application/Regler/ReglerPlatzhalter.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/AlarmRelais.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/NiveauPumpe.h"

std::atomic<bool> diagnose_aktiv{false};         // stands in until the guided diagnosis is built
std::atomic<bool> bDiagnose_AK_Abkuehlen{false}; // stands in until the guided diagnosis is built

// Stand in until the mould emptying, cool-down, system closure and
// pressure functions are built: no emptying, no cool-down of their own, the
// system as it is.
std::atomic<T_UNSIGNED8> steuer_flag{0};
std::atomic<bool> EntleerenGestartet{false};
std::atomic<bool> closed_flag{false};
std::atomic<bool> status_abpumpen_KuehlungDirektInDirekt{false};
std::atomic<T_INTEGER16> pr_soll{-100};
std::atomic<T_UNSIGNED8> direct_status{0};
std::atomic<bool> wasser_wechsel_systemverschluss_flag{false};
void arburg_formentleerung() {}
void SteuerungFormentleerung() {}
void off_60() {}
void system_verschluss() {}
void DruckKontrolle() {}
T_INTEGER16 PrSollBerechnen() { return pr_soll; }
void UmschaltungDirektAufIndirekteKuehlung() {}

// Stand in until DavOzer, water change, venting aid and chiller are built:
// none of them acts.
std::atomic<T_UNSIGNED8> m_DavOzerAktiv{0};
std::atomic<bool> m_DAVOZER_Absenkung{false};
std::atomic<bool> m_OutHeatDavozer{false};
std::atomic<bool> bOutHeatDavozerDelayed{false};
std::atomic<bool> wasser_entlueften_kuehlen_flag{false};
std::atomic<bool> bStatus_hys_pump_on{false};
std::atomic<bool> bPumpeAusFromChiller{false};
std::atomic<bool> Kuehlen_1_AktivChiller{false}, Kuehlen_2_AktivChiller{false};
std::atomic<bool> bStatusTankTemp_hys_pump_off{false};
std::atomic<T_UNSIGNED8> start_wasserwechsel{0};
void SteuerungDavozer() {}
void WasserWechselFunktion() {}
void WasserEntlueftenFunktion() {}
void KaelteTanktemperaturV4b() {}
void ChillerSteuerung() {}

// Stand in until the process alarms are built: no process alarm is raised.
std::atomic<bool> vorschuetz_flag{false};
std::atomic<bool> asammel_flag{false};
std::atomic<bool> status_lock_heat_kaskade{false};
std::atomic<bool> status_lock_cool_kaskade{false};
std::atomic<bool> film_temp_err_flag{false};
std::atomic<T_INTEGER16> anz_w_akt{0};
std::atomic<T_INTEGER16> anz_x_akt{0};
std::atomic<bool> SammelAlarmFilterFlag{false};
void film_alarm() {}
void ruecklauf_alarm() {}
void kaskaden_alarm() {}
void Alarm_STB_SicherheitsTemperaturBegrenzer() {}

// Stands in until the collective alarm is built: the main contactor is
// released while the unit runs with its pump, past the restart delay, and
// neither the heating lock nor the limiter nor the minimum-flow alarm
// holds it; the collective condition itself is not evaluated.
void sammel_alarm()
{
    vorschuetz_flag = ses_ein_flag && !(StatusPumpeLR & 0x01) && reset_verz == 0 && !status_lock_heat
                      && !status_lock_stb && !AlVar[AL_DURCHFLUSS_MIN].AlarmGesetzt;
}

// Stands in until the phase supervision is built: the mains count as good.
void PhaseDrehrichtungCheck() { status_power_good = true; }

void VorlaufAlarm() {}
void stroemungswaechter() {}
void durchfluss_alarm() {}
void durchfluss_alarm2() {}
void Durchfluss_alarmToArburg() {}
void druck_alarm() {}
void MotorschutzSchalter2() {}
void DiagnoseAlarme() {}
void limit_deltat_alarm() {}
void DruckUeberwachung() {}
void OPCUA_MinMaxToleranzAlarm() {}
void AlarmAbweichungVL_Film() {}

// Stand in until the hour counters are built.
void BetriebsstdRelais_zaehler() {}
T_INTEGER16 GetVerbrauchteStunden() { return 0; }
T_INTEGER16 GetPumpenStunden() { return 0; }
