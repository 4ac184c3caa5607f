#include "Application/Regler/ReglerPlatzhalter.h"

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Festkomma.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/WasserVerteilerAlarme.h"

std::atomic<bool> diagnose_aktiv{false};         // stands in until the guided diagnosis is built
std::atomic<bool> bDiagnose_AK_Abkuehlen{false}; // stands in until the guided diagnosis is built
std::atomic<bool> HeizenGesperrt{false};         // stands in until the heating release is built
std::atomic<bool> vorschuetz_flag{false};        // stands in until the process alarms are built
std::atomic<T_UNSIGNED8> direct_status{0};       // stands in until the cooling sequence is built
std::atomic<bool> Kuehlen_1_AktivChiller{false}, Kuehlen_2_AktivChiller{false}; // stand in until the chiller is built
std::atomic<T_INTEGER16> AktuellerIstwert{0};    // stands in until the sensor selection is built
std::atomic<T_INTEGER16> uiKey{0};               // stands in until the sequence control is built

std::atomic<bool> fo_60_flag{false};             // stands in until the mould emptying is built
std::atomic<bool> out01_flag{false};             // stands in until the heating release is built
std::atomic<bool> out02_flag{false};             // stands in until the cooling release is built
std::atomic<bool> pid_stop_flag{false};          // stands in until the heating release is built
std::atomic<bool> status_lock_heat{false};       // stands in until the alarm scheduler is built
std::atomic<bool> status_lock_cool_kaskade{false}; // stands in until the process alarms are built
std::atomic<T_UNSIGNED8> err1_2_ext_sen_flag{0}; // stands in until the sensor selection is built
std::atomic<bool> out_pumpe_flag{false};         // stands in until the pump control is built
std::atomic<bool> m_OutHeatDavozer{false};       // stands in until DavOzer is built

sReglerAufrufe stReglerAufrufe;

// Stands in until the sequence control is built: counts its calls, runs
// the set-point selection and, unless the diagnosis owns the outputs, the
// distributor limit alarms it calls every 50 ms, and does the least of
// switching on and off that lets the navigation bar's key work. The on key
// (32) switches on; the off key (16) switches off when it is released. When
// CONTROL_ON changes, the unit state, the main contactor and the pump follow
// it. The key-lock level follows LOC and SPERRE_EIN.
void steuerungTQB(T_INTEGER16 key)
{
    static T_INTEGER16 tasteAlt = 0;
    static T_INTEGER32 controlAlt = 0; // the unit starts off
    stReglerAufrufe.steuerung.fetch_add(1);
    if (key == 32 && para(CONTROL_ON) == 0)
        InternSwitchON(1);
    else if (key == 0 && tasteAlt == 16)
        InternSwitchOFF(1);
    tasteAlt = key;
    const T_INTEGER32 control = para(CONTROL_ON);
    if (control != controlAlt) {
        controlAlt = control;
        const bool ein = control != 0;
        ses_ein_flag = ein;
        vorschuetz_flag = ein;
        vSetzeAusgang(u16_OutWord, 0x0010, ein);
    }
    LOC_Status = para(SPERRE_EIN) != 0 ? T_INTEGER16(para(LOC)) : T_INTEGER16(0);
    sollwert_auswahl(false);
    if (!diagnose_aktiv)
        WV_AlarmHandling();
}

// Stands in until the set-point selection is built: only its last step,
// the controller's target from SOLLWERT_AKT (0 display units while a
// cool-down runs). Nothing chooses SOLLWERT_AKT yet.
void sollwert_auswahl(bool)
{
    const T_INTEGER16 a = rz[0].mb_anfang, e = rz[0].mb_ende;
    const T_INTEGER16 sollwert = (off_60_flag || fo_60_flag) ? T_INTEGER16(0) : T_INTEGER16(para(SOLLWERT_AKT));
    rz[0].w = anz_to_bit(sollwert, a, e);
}

// Stands in until the actual-value analog output is built.
void istwert_out() {}
// Stands in until the hour counters are built.
void BetriebsstdRelais_zaehler() {}
// Stands in until the hour counters are built.
T_INTEGER16 GetVerbrauchteStunden() { return 0; }
// Stands in until the hour counters are built.
T_INTEGER16 GetPumpenStunden() { return 0; }

std::atomic<bool> bSammelAlarm{false};   // stands in until the process alarms are built
std::atomic<bool> ati_alarm_flag{false}; // stands in until the process alarms are built
std::atomic<bool> change_flag{false}; // stands in until the mould emptying is built
std::atomic<bool> bOutHeatDavozerDelayed{false}; // stands in until the DavOzer is built

// Unit state flags of the sequence control.
std::atomic<bool> off_60_flag{false};
std::atomic<bool> change_aktiv{false};
std::atomic<bool> ls_flag{false};
std::atomic<bool> wasser_wechsel_systemverschluss_flag{false};

// Stand in until the sequence control is built.
std::atomic<T_INTEGER16> LOC_Status{0};
std::atomic<bool> bStatusTankTemp_hys_pump_off{false};
std::atomic<bool> beinahe_leer_flag{false};
std::atomic<bool> closed_flag{false};
std::atomic<T_UNSIGNED8> start_wasserwechsel{0};

// Stand in until the sequence control is built: the unit is on exactly
// while CONTROL_ON is 1, written as an interface write with storing.
void InternSwitchON(T_INTEGER16) { put_parameter_pre(CONTROL_ON, 0, 1, SPEICHERN, false, true); }
void InternSwitchOFF(T_INTEGER16) { put_parameter_pre(CONTROL_ON, 0, 0, SPEICHERN, false, true); }
std::atomic<bool> asammel_flag{false};            // stands in until the process alarms are built
std::atomic<bool> AlarmErrorIO_BoardAktiv{false}; // stands in until the process alarms are built

std::atomic<T_UNSIGNED8> OnlyOneChange{0};           // stands in until the mould emptying is built
std::atomic<bool> SammelAlarmFilterFlag{false};      // stands in until the alarm relays are built
std::atomic<T_INTEGER16> set_status{0};              // stands in until the set-point selection is built
std::atomic<T_INTEGER16> IstWertFuerProfibus{0};     // stands in until the actual-value output is built
