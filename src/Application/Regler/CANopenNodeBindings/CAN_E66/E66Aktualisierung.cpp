// The mirror of parameter changes and the cyclic refresh of the EUROMAP 66
// objects, with the alarm blocks, emergencies and periodic TPDOs.
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Aktualisierung.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/AlarmRelais.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Alarmbloecke.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Objekte.h"
#include "Application/Regler/CANopenNodeBindings/CANopen.h"
#include "Application/Regler/CANopenNodeBindings/CO_OD.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/TqbEinh.h"

#include <algorithm>
#include <cstdlib>

// Feeds the dictionary objects from two sides: canopen_ram_store converts one parameter when it is
// written, while sio_idle_9 polls flags, sensors and alarm blocks. The poll spreads its work over
// several calls by means of counters that persist between them. Results pass on through the
// objects themselves: blockObjekte copies the block states into the status objects, and notrufe
// builds the emergencies from those on a later call. vFkt_E66ObjektAuffrischen renews a single
// object with the same helpers, so both ways give the same value.
T_UNSIGNED8 uc_zaehler = 0;
T_UNSIGNED8 alarm_block_zaehler = 0;
T_UNSIGNED8 reset_flag = 0;
T_INTEGER16 pdo_zaehler1 = 0;
T_INTEGER16 pdo_zaehler2 = 0;
T_INTEGER8 last_error = -1;
std::atomic<T_INTEGER16> pdo_zaehler1_wert{5};
std::atomic<T_INTEGER16> pdo_zaehler2_wert{5};

namespace {

// Relaxed is enough where each value is used on its own; nothing here may conclude from one flag
// that another has already been updated.
constexpr auto rel = std::memory_order_relaxed;

// Emergency numbers, codes and kinds of the profile.
constexpr T_UNSIGNED8 EM_NR_SENSOR = 10;
// Also the base of the block numbers: block k reports as 11 + k, so block 1 has number 12.
constexpr T_UNSIGNED8 EM_NR_SPEICHER = 11;
constexpr T_UNSIGNED16 EM_CODE_SENSOR = 0xF001;
constexpr T_UNSIGNED16 EM_CODE_SPEICHER = 0x6320;
constexpr T_UNSIGNED16 EM_CODE_BLOCK = 0xFF0F; // + block number 1 to 16

constexpr T_UNSIGNED16 STATUS_REGELFUEHLER_FEHLER = 0x40;

sCO_OD_RAM_QZM &q = CO_OD_RAM_QZM;

bool zehntelGrad() { return para(GRAD_C_F) == 2; }

// The value is narrowed to 16 bits before the conversion, so a caller whose result may be larger
// has to limit it first, as step 0 does. RELATIV is true for a difference between two
// temperatures, false for a reading.
T_INTEGER16 temperatur(T_INTEGER32 wert, bool relativ)
{
    return akt_to_celsius(T_INTEGER16(wert), zehntelGrad(), TRUE, relativ);
}

bool aktiv(eAlarmIndex a) { return AlVar[a].AlarmGesetzt.load(rel) != 0; }

void slot(int s, T_INTEGER32 wert) { E66Schreiben(q.anz_parameter[s], T_INTEGER16(wert)); }

// Working level and level object of every block linked to INDEX.
void blockGrenzen(T_INTEGER16 index, T_INTEGER32 wert)
{
    // The level is worked out at the first linked block and reused for the others, so a parameter
    // without linked blocks costs no conversion. A block flagged as linked must already have its
    // p_level set, since it is written through directly.
    bool erster = true;
    T_INTEGER16 level = 0;
    for (al_block_data &a : st_al_data) {
        if (!a.intern_alarm_flag.load(rel) || a.parameter_index.load(rel) != index)
            continue;
        if (erster) {
            level = i16Fkt_E66Grenzwert(index, T_INTEGER16(wert));
            erster = false;
        }
        a.level.store(level, rel);
        E66Schreiben(*a.p_level, level);
    }
}

void tpdoAnfordern(T_INTEGER16 &zaehler, const std::atomic<T_INTEGER16> &wert, int tpdo)
{
    const T_INTEGER16 n = wert.load(rel);
    if (n == 0)
        return;
    // Reloading below 2 rather than at 0 makes the period exactly N calls: with N = 5 the counter
    // goes 0 to 5 with a request, then 4, 3, 2, 1, and the sixth call requests again. A reload
    // value of 0 leaves the counter where it stands.
    if (zaehler < 2) {
        zaehler = n;
        CO_PDO_TriggerFlag[tpdo] = 1;
    } else {
        --zaehler;
    }
}

void notrufe()
{
    // Leaving here keeps last_error, so when the conditions vanish while the node is not
    // operational, the reset emergency still goes out on the first pass after it returns.
    if (!can_bereit_flag || CO_NMT_state != CO_NMT_OPERATIONAL)
        return;
    // Not through CO, which the CANopen thread's communication reset
    // rewrites meanwhile.
    CO_EM_t *em = CO_Notrufobjekt();
    // The order of this table matters: entry i carries emergency number i + 10, and the reset
    // below recovers the number from the index in that way. Block k sits at index k + 1, so block
    // 1 is entry 2 with number 12 and code 0xFF10.
    struct sBedingung {
        T_UNSIGNED8 nr;
        T_UNSIGNED16 code;
        T_UNSIGNED8 art;
        bool da;
    } bedingungen[2 + E66_BLOECKE];
    bedingungen[0] = {EM_NR_SENSOR, EM_CODE_SENSOR, CO_EM_KIND_SENSOR,
                      (rz[0].status_regler.load(rel) & STATUS_REGELFUEHLER_FEHLER) != 0};
    bedingungen[1] = {EM_NR_SPEICHER, EM_CODE_SPEICHER, CO_EM_KIND_STORE, err8.load(rel) != 0};
    for (int k = 1; k <= E66_BLOECKE; ++k) {
        const AlarmBlockData &b = st_AlarmBlockData[k - 1];
        bedingungen[1 + k] = {T_UNSIGNED8(EM_NR_SPEICHER + k), T_UNSIGNED16(EM_CODE_BLOCK + k), CO_EM_KIND_ALARM_BLOCK,
                              E66Lesen(b.status) != 0 && (E66Lesen(b.action) & 0x01) != 0};
    }
    int niedrigste = -1;
    for (int i = 0; i < 2 + E66_BLOECKE; ++i) {
        if (bedingungen[i].da) {
            niedrigste = i;
            break;
        }
    }
    // Only the change from some condition to none sends the reset; setting last_error to -1 keeps
    // later passes silent. It names the lowest condition of the last pass that had one.
    if (niedrigste < 0) {
        if (last_error >= 0) {
            CO_errorReset_qzm(em, T_UNSIGNED8(last_error + 10), CO_EM_KIND_RESET);
            last_error = -1;
        }
        return;
    }
    for (const sBedingung &b : bedingungen) {
        if (b.da)
            CO_errorReport_qzm(em, b.nr, b.code, b.art);
        else
            CO_errorClear_qzm(em, b.nr); // reported anew when it returns
    }
    last_error = T_INTEGER8(niedrigste);
}

// The control byte as the unit stands: bit 0 on, 1 self-optimisation,
// 2 not under remote control, 3 second set point.
T_UNSIGNED8 steuerbyte()
{
    T_UNSIGNED8 b = 0;
    if (ses_ein_flag.load(rel))
        b |= 0x01;
    if (rz[0].optphase.load(rel) != 0)
        b |= 0x02;
    if (!sio_remote.load(rel))
        b |= 0x04;
    if (para(SET_STATUS) != 0)
        b |= 0x08;
    return b;
}

void steuerbytes()
{
    // Both objects come from one reading of the flags, so their low bytes agree. Bit 4 of the
    // error register appears as bit 10: control byte 0x01 becomes 0x0401 while that bit is set.
    const T_UNSIGNED8 b = steuerbyte();
    E66Schreiben(q.co_control_byte, b);
    const bool kommunikationsfehler = (E66Lesen(CO_OD_RAM.errorRegister) & 0x10) != 0;
    E66Schreiben(q.co_control16_byte, T_UNSIGNED16(b + (kommunikationsfehler ? 1024 : 0)));
}

T_UNSIGNED8 leckstopp() { return para(LECKSTOP_BETRIEB) != 0 ? 1 : 0; }

// The control sensor in use: 1 internal, 2 return, 3 external, 0 unknown.
T_UNSIGNED8 regelfuehler()
{
    // Indexed by SENSOR_STATUS: 0 gives 1, 2 gives 2, and 1, 3, 4 and 5 all give 3. The range test
    // below must stay in step with the table's length.
    static const T_UNSIGNED8 anzeige[6] = {1, 3, 2, 3, 3, 3};
    const T_INTEGER32 s = para(SENSOR_STATUS);
    return (s >= 0 && s <= 5) ? anzeige[s] : 0;
}

void blockObjekte()
{
    T_UNSIGNED8 zustand[2] = {0, 0};
    for (int b = 0; b < E66_BLOECKE; ++b) {
        const al_block_data &a = st_al_data[b];
        // A block without an input pointer shows 0 instead of being skipped, so no earlier link
        // remains visible.
        E66Schreiben(q.alX_input[b], a.p_input ? E66Lesen(*a.p_input) : T_INTEGER16(0));
        E66Schreiben(q.alX_alternate_input[b], a.p_alternate_input ? E66Lesen(*a.p_alternate_input) : T_INTEGER16(0));
        const T_INTEGER16 s = a.state.load(rel);
        E66Schreiben(st_AlarmBlockData[b].status, s);
        if (s)
            zustand[b / 8] = T_UNSIGNED8(zustand[b / 8] | 1u << (b % 8));
    }
    E66Schreiben(q.alarm1_8_state, zustand[0]);
    E66Schreiben(q.alarm9_16_state, zustand[1]);
    E66Schreiben(q.AL_General_Reset, 0);
}

void schritt(T_UNSIGNED8 n)
{
    switch (n) {
    case 0: {
        notrufe();
        E66Schreiben(CO_OD_ROM.u8FlowValueDecimalDigitsField, rz[0].durchfluss_mb_exp.load(rel));
        E66Schreiben(CO_OD_ROM.u8RampValueDecimalDigitsField, rz[0].mb_exp.load(rel) + 1);
        T_INTEGER16 diff = 0;
        // Without both sensors enabled the object shows 0, not the difference to a reading that
        // does not exist.
        if ((para(EN_SENSOR_VL) & para(EN_SENSOR_RL)) != 0) {
            // An invalid temperature (-32768) must not wrap the amount.
            const T_INTEGER32 betrag = std::abs(para(ISTWERT_RUECKLAUF) - para(ISTWERT_VORLAUF));
            // With 250 against -32768 the amount is 33018; capped it stays 32767, uncapped it
            // would turn into -32518.
            diff = temperatur(std::min<T_INTEGER32>(betrag, INT16_MAX), true);
        }
        E66Schreiben(q.DiffRV_3030, diff);
        break;
    }
    case 1:
        E66Schreiben(q.ExtSensor_3040, temperatur(i16Fkt_GetExtIstwert(), false));
        E66Schreiben(q.error_status, u8Fkt_E66ErrorStatus());
        break;
    case 2:
        E66Schreiben(q.controller_mode_display, regelfuehler());
        E66Schreiben(q.control_errors, 0);
        break;
    case 3:
        vFkt_E66ObjektAuffrischen(0x6420);
        vFkt_E66ObjektAuffrischen(0x6422);
        E66Schreiben(q.co_controller_mode, 1);
        vFkt_E66ObjektAuffrischen(0x6424);
        break;
    default:
        blockObjekte();
        break;
    }
}

} // namespace

void canopen_ram_store(T_INTEGER16 index, T_INTEGER32 value)
{
    // Each case must apply the unit its object expects, since slot only narrows and stores: a
    // cooling limit of 60 is kept as -600. Parameters without an object fall through to the
    // default, so callers may pass any index.
    switch (index) {
    case SOLLWERT1: slot(E66_SLOT_SOLLWERT1, temperatur(value, false)); break;
    case SOLLWERT2: slot(E66_SLOT_SOLLWERT2, temperatur(value, false)); break;
    case SOLLWERT_AKT: slot(E66_SLOT_SOLLWERT_AKT, temperatur(value, false)); break;
    case ISTWERT: slot(E66_SLOT_ISTWERT, temperatur(value, false)); break;
    case ISTWERT_VORLAUF: slot(E66_SLOT_VORLAUF, temperatur(value, false)); break;
    case ISTWERT_RUECKLAUF: slot(E66_SLOT_RUECKLAUF, temperatur(value, false)); break;
    case PUMPE_ABWEICHUNG_DT: slot(E66_SLOT_PUMPE_ABWEICHUNG_DT, temperatur(value, false)); break;
    case Y_AKT: slot(E66_SLOT_Y_AKT, value * 10); break;
    case STELL_MAX_HEIZEN: slot(E66_SLOT_STELL_MAX_HEIZEN, value * 10); break;
    case STELL_MAX_KUEHLEN: slot(E66_SLOT_STELL_MAX_KUEHLEN, value * -10); break;
    case ISTWERT_DURCHFLUSS: slot(E66_SLOT_DURCHFLUSS, akt_to_l_min(T_INTEGER16(value))); break;
    case PUMPE_DURCHFLUSS_WERT: slot(E66_SLOT_PUMPE_DURCHFLUSS, akt_to_l_min(T_INTEGER16(value))); break;
    case ISTWERT_DRUCK_VL: slot(E66_SLOT_DRUCK_VL, akt_to_bar(T_INTEGER16(value))); break;
    case PUMPE_DRUCK_WERT: slot(E66_SLOT_PUMPE_DRUCK, akt_to_bar(T_INTEGER16(value))); break;
    case RAMPE_STEIGEND: slot(E66_SLOT_RAMPE_STEIGEND, value); break;
    case RAMPE_FALLEND: slot(E66_SLOT_RAMPE_FALLEND, value); break;
    case PUMPE_STELLWERT: slot(E66_SLOT_PUMPE_STELLWERT, value); break;
    case Y_PUMPE: slot(E66_SLOT_Y_PUMPE, value); break;
    case MODUS_PUMPE: slot(E66_SLOT_MODUS_PUMPE, value + 1); break;
    case ALARM_LIMIT:
    case ALARM_VL:
    case DELTA_T:
    case ALARM_FLOW:
    case PRESSURE_LOW:
        blockGrenzen(index, value);
        break;
    default:
        break;
    }
}

void vFkt_E66ObjektAuffrischen(T_UNSIGNED16 index)
{
    switch (index) {
    case 0x2001: E66Schreiben(q.NPDI_Control_Word, leckstopp()); break;
    case 0x2003: E66Schreiben(q.controller_mode, regelfuehler()); break;
    case 0x6420: E66Schreiben(q.co_setpoint_switch, para(SET_STATUS) != 0 ? 1 : 0); break;
    case 0x6422: E66Schreiben(q.co_controller, ses_ein_flag.load(rel) ? 1 : 0); break;
    case 0x6424: E66Schreiben(q.co_self_optimization, rz[0].optphase.load(rel) != 0 ? 1 : 0); break;
    case 0x6425: steuerbytes(); break;
    case 0x6611: E66Schreiben(q.AL_1_8_Reset[0], E66Lesen(q.alarm1_8_state)); break;
    case 0x6612: E66Schreiben(q.AL_9_16_Reset[0], E66Lesen(q.alarm9_16_state)); break;
    default:
        // An object tied to a parameter is renewed by replaying the mirror with the current value,
        // which keeps the conversion in one place. A negative u16ParaIndex means that no parameter
        // belongs to the entry.
        if (const CO_OD_entry_t *e = CO_OD_findEntry(CO_OD, CO_OD_NoOfElements, index)) {
            if (e->u16ParaIndex >= 0)
                canopen_ram_store(e->u16ParaIndex, para(e->u16ParaIndex));
        }
        break;
    }
}

T_INTEGER16 i16Fkt_GetExtIstwert()
{
    return konf(KONF_EXT_FUEHLER) ? T_INTEGER16(para(ISTWERT_EXT)) : T_INTEGER16(0);
}

T_UNSIGNED8 u8Fkt_E66ErrorStatus()
{
    // The groups are independent and add up: a film alarm together with AL_EAROM gives 0x82.
    T_UNSIGNED8 s = 0;
    if (aktiv(AL_NIVEAU_MIN) || aktiv(AL_NIVEAU_MAX) || aktiv(AL_SCHWIMMERSCHALTER_DEFEKT) || aktiv(AL_BEINAHE_LEER)
        || aktiv(AL_FUELLDAUER_UEBERSCHR) || ati_alarm_flag.load(rel))
        s |= 0x01;
    if (Test_IfAlarmExternAndSet(AL_VORLAUF_MAX) || aktiv(AL_FILM) || aktiv(AL_RUECK) || aktiv(AL_LIMIT_HIGH))
        s |= 0x02;
    if (aktiv(AL_EXTERNER_SENSOR_DEFEKT_MAX) || aktiv(AL_EXTERNER_SENSOR_DEFEKT_MIN))
        s |= 0x04;
    if (bSammelAlarm.load(rel) || aktiv(AL_EAROM) || aktiv(AL_REGEL_SENSOR_DEFEKT_MAX)
        || aktiv(AL_REGEL_SENSOR_DEFEKT_MIN))
        s |= 0x80;
    return s;
}

void sio_idle_9(TimingWindow *)
{
    E66Schreiben(q.NPDI_Control_Word, leckstopp());
    E66Schreiben(q.NPDI_Status_Information, leckstopp());
    // off_60_flag takes precedence: with both flags set the object shows 2.
    E66Schreiben(q.switch_off_status, off_60_flag.load(rel) ? 2 : (change_flag.load(rel) ? 1 : 0));
    steuerbytes();

    schritt(uc_zaehler);
    uc_zaehler = T_UNSIGNED8(uc_zaehler >= 4 ? 0 : uc_zaehler + 1);

    // The blocks are not evaluated in the call that initialises them; the first pair follows in
    // the next call.
    if (!reset_flag) {
        vFkt_E66BloeckeInitialisieren();
        reset_flag = 1;
    } else {
        alarm_block(alarm_block_zaehler);
        alarm_block(T_INTEGER16(alarm_block_zaehler + 1));
        // After 14 the pair 14 and 15 has been handled and the count returns to 0, so the index
        // passed above never exceeds 15.
        alarm_block_zaehler = T_UNSIGNED8(alarm_block_zaehler >= 14 ? 0 : alarm_block_zaehler + 2);
    }

    // Outside the operational state the count-downs stand still and resume from the same value
    // afterwards.
    if (CO_NMT_state == CO_NMT_OPERATIONAL) {
        ucSioTaktFlag = 1;
        tpdoAnfordern(pdo_zaehler1, pdo_zaehler1_wert, 0);
        tpdoAnfordern(pdo_zaehler2, pdo_zaehler2_wert, 1);
    }

    vFkt_E66BloeckeZuruecksetzen();
}

void vFkt_E66AktualisierungZuruecksetzen()
{
    // These statics are plain variables of the idle thread, so sio_idle_9 must not be running
    // meanwhile. Clearing reset_flag makes its next call initialise the blocks again.
    uc_zaehler = 0;
    alarm_block_zaehler = 0;
    reset_flag = 0;
    pdo_zaehler1 = 0;
    pdo_zaehler2 = 0;
    last_error = -1;
    pdo_zaehler1_wert = 5;
    pdo_zaehler2_wert = 5;
}
