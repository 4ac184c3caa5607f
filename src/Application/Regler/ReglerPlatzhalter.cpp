#include "Application/Regler/ReglerPlatzhalter.h"

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Timing.h"

std::atomic<T_INTEGER16> i16PumpeStellwertAnalog{0}; // stands in until the pump output is built
std::atomic<T_INTEGER16> i16VentilStellwertAnalog{0}; // stands in until the pump output is built
std::atomic<bool> diagnose_aktiv{false};         // stands in until the guided diagnosis is built
std::atomic<bool> bDiagnose_AK_Abkuehlen{false}; // stands in until the guided diagnosis is built
std::atomic<bool> HeizenGesperrt{false};         // stands in until the heating release is built
std::atomic<bool> vorschuetz_flag{false};        // stands in until the process alarms are built
std::atomic<T_UNSIGNED8> direct_status{0};       // stands in until the cooling sequence is built
std::atomic<bool> Kuehlen_1_Aktiv{false}, Kuehlen_2_Aktiv{false}; // stand in until the PID is built
std::atomic<bool> Kuehlen_1_AktivChiller{false}, Kuehlen_2_AktivChiller{false}; // stand in until the chiller is built
std::atomic<T_INTEGER16> AktuellerIstwert{0};    // stands in until the sensor selection is built
std::atomic<T_INTEGER16> uiKey{0};               // stands in until the sequence control is built

sReglerAufrufe stReglerAufrufe;

// Stands in until the zone control is built.
void zone_runTQB(T_INTEGER16) { stReglerAufrufe.zone_run.fetch_add(1); }
// Stands in until the pump output is built.
void FrequenzumrichterOutput() { stReglerAufrufe.frequenzumrichter.fetch_add(1); }
// Stands in until the sequence control is built: the least of switching on
// and off that lets the navigation bar's key work. The on key (32) switches
// on; the off key (16) switches off when it is released. When CONTROL_ON
// changes, the unit state, the main contactor and the pump follow it. The
// key-lock level follows LOC and SPERRE_EIN.
void steuerungTQB(T_INTEGER16 key)
{
    static T_INTEGER16 tasteAlt = 0;
    static T_INTEGER32 controlAlt = 0; // the unit starts off
    stReglerAufrufe.steuerung.fetch_add(1);
    if (key == 32 && para(CONTROL_ON) == 0)
        put_parameter_pre(CONTROL_ON, 0, 1, SPEICHERN, false, true);
    else if (key == 0 && tasteAlt == 16)
        put_parameter_pre(CONTROL_ON, 0, 0, SPEICHERN, false, true);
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
}

// Stands in until the thermal power is built.
void GetIstwertLeistung() { stReglerAufrufe.leistung.fetch_add(1); }
// Stands in until the set-point selection is built.
void sollwert_auswahl(bool) {}
// Stands in until the zone control is built.
void calc_parameter(T_INTEGER16) {}
// Stands in until the hour counters are built.
void BetriebsstdRelais_zaehler() {}

// Stands in until the zone control is built.
T_INTEGER16 bit_to_anz(T_INTEGER16 wert, T_INTEGER16 a, T_INTEGER16 e)
{
    const T_INTEGER32 p = T_INTEGER32(wert) * (e - a) * 16 + 32768;
    return T_INTEGER16(a + T_INTEGER16(p >> 16));
}

// Stands in until the zone control is built.
T_INTEGER16 anz_to_bit(T_INTEGER16 wert, T_INTEGER16 a, T_INTEGER16 e)
{
    const T_INTEGER16 d = T_INTEGER16(e - a);
    if (d == 0)
        return 0;
    return T_INTEGER16((d + (T_INTEGER32(wert) - a) * 8192) / (2 * d));
}

std::atomic<bool> change_flag{false}; // stands in until the mould emptying is built

// Unit state flags of the sequence control.
std::atomic<bool> off_60_flag{false};
std::atomic<bool> change_aktiv{false};
std::atomic<bool> ls_flag{false};
std::atomic<bool> wasser_wechsel_systemverschluss_flag{false};

// Stand in until the sequence control is built.
std::atomic<T_INTEGER16> LOC_Status{0};
std::atomic<bool> fo_60_flag{false};
std::atomic<bool> bStatusTankTemp_hys_pump_off{false};
std::atomic<bool> beinahe_leer_flag{false};
std::atomic<bool> closed_flag{false};
std::atomic<T_UNSIGNED8> start_wasserwechsel{0};
