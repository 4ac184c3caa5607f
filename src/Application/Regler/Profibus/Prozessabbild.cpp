/*
 * Translates between the byte images exchanged with the PLC and the unit's parameters, alarm flags
 * and remote command flags. Incoming bytes pass a limit check where they are set points or limits,
 * then go to the parameter layer; outgoing bytes are assembled from parameters, measured values
 * and alarms. The PROFINET and EtherNet/IP cycles evaluate first and build the answer afterwards,
 * so byte 0 reports on the set point that came in the same cycle. Profibus has separate calls for
 * the two directions, steered by the module number. The blocks sit at fixed offsets that differ by
 * bus, and both directions must agree with the PLC's layout.
 */
#include "Application/Regler/Profibus/Prozessabbild.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Profibus/Parameterkanal.h"
#include "Application/Regler/Profibus/Profibus.h"
#include "Application/Regler/ProzessAlarme.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/WasserVerteilerMessung.h"

#include <QMutexLocker>

#include <cstring>

std::atomic<T_UNSIGNED16> uiDpVorgabestatus{0};
std::atomic<T_UNSIGNED8> ucDpOptSio{0};
std::atomic<T_UNSIGNED8> ucDpModul{0};
std::atomic<T_INTEGER16> i16_IstwertVonDP{5000};
std::atomic<T_INTEGER16> i16_IstwertVonPN{5000};
PN_USER_STRUC PN_user_sys;
EIP_USER_STRUC EIP_user_sys;

namespace {

// Marks "no external value". It is an ordinary 16-bit number, so a PLC that sends 5000 itself is
// read as sending none.
constexpr T_INTEGER16 KEIN_ISTWERT = 5000;

int wvStart(eFeldbus bus) { return bus == FELDBUS_PROFIBUS ? 17 : 23; }
// The limit block is 116 bytes long, so what follows it starts at 6 + 116 = 122 on Profibus
// (module 7's channel) and at 8 + 116 = 124 on PROFINET.
constexpr int L_PROFIBUS = 6;
constexpr int L_NETX = 8;

// Keeps the low 16 bits of V, high byte first: -2 becomes 0xFF, 0xFE. Higher bits of a wider
// parameter value are dropped.
void setze16(T_UNSIGNED8 *p, T_INTEGER32 v)
{
    p[0] = T_UNSIGNED8((v >> 8) & 0xFF);
    p[1] = T_UNSIGNED8(v & 0xFF);
}

// The cast to 16 bits brings the sign back: 0xFF, 0x38 is 65336 unsigned and comes out as -200.
T_INTEGER16 lies16(const T_UNSIGNED8 *p) { return T_INTEGER16(T_UNSIGNED16((p[0] << 8) | p[1])); }

// Flags are read one by one without ordering, so one alarm byte may mix states from slightly
// different moments.
bool aktiv(eAlarmIndex a) { return AlVar[a].AlarmGesetzt.load(std::memory_order_relaxed) != 0; }

// Bit 2 is not assigned and stays 0.
T_UNSIGNED8 AlarmByteA()
{
    T_UNSIGNED8 b = 0;
    if (SammelAlarmFilterFlag)
        b |= 0x01;
    if (aktiv(AL_LIMIT_LOW) || aktiv(AL_LIMIT_HIGH))
        b |= 0x02;
    if (aktiv(AL_PHASE_FEHLT) || aktiv(AL_FALSCHE_DREHR) || aktiv(AL_MOTORSCHUTZ))
        b |= 0x08;
    if (aktiv(AL_NIVEAU_MIN) || aktiv(AL_NIVEAU_MAX))
        b |= 0x10;
    if (aktiv(AL_DURCHFLUSS_MIN) || aktiv(AL_FLOW_STROEMUNGSWAECHTER) || aktiv(AL_DURCHFLUSS_MAX)
        || aktiv(AL_DURCHFLUSS_WARNUNG) || aktiv(AL_DURCHFLUSS_DEFEKT))
        b |= 0x20;
    if (err0 || err8)
        b |= 0x40;
    // The same error bit is cleared in vFkt_WerteSollwertUndStatusAus as soon as the PLC drops
    // control bit 6, which is how the PLC acknowledges it.
    if (rz[0].status_err & 0x08)
        b |= 0x80;
    return b;
}

T_UNSIGNED8 AlarmByteB()
{
    T_UNSIGNED8 b = 0;
    if (aktiv(AL_VORLAUF_MAX))
        b |= 0x01;
    if (aktiv(AL_RUECK))
        b |= 0x02;
    if (aktiv(AL_FILM))
        b |= 0x04;
    // Bit 3 reports the sensor in use: the external sensor's alarms count while it is fitted,
    // selected and not flagged by err1_2_ext_sen_flag, otherwise those of the control sensor.
    const bool extern_ = konf(KONF_EXT_FUEHLER) && para(SENSOR_STATUS) == 1 && err1_2_ext_sen_flag == 0;
    if (extern_ ? (aktiv(AL_EXTERNER_SENSOR_DEFEKT_MIN) || aktiv(AL_EXTERNER_SENSOR_DEFEKT_MAX))
                : (aktiv(AL_REGEL_SENSOR_DEFEKT_MIN) || aktiv(AL_REGEL_SENSOR_DEFEKT_MAX)))
        b |= 0x08;
    if (aktiv(AL_DRUCK_LOW) || aktiv(AL_DRUCK_HIGH))
        b |= 0x10;
    if (aktiv(AL_DELTAT))
        b |= 0x20;
    if (aktiv(AL_BEINAHE_LEER))
        b |= 0x40;
    return b;
}

T_UNSIGNED8 ZustandsByte(eFeldbus bus)
{
    T_UNSIGNED8 b = 0;
    // Cooling down sets both bits, so bit 0 alone still tells the PLC that the unit is on.
    if (ses_ein_flag)
        b |= (off_60_flag || fo_60_flag) ? 0x03 : 0x01;
    const T_INTEGER32 sensor = para(SENSOR_STATUS);
    // The bus sensor is 3 on Profibus and 5 on the other buses, hence the two thresholds. A status
    // of 3 therefore sets the bit on Profibus but not on PROFINET.
    if (sensor == 1 || (bus == FELDBUS_PROFIBUS ? sensor > 2 : sensor > 4))
        b |= 0x04;
    if (para(LECKSTOP_BETRIEB) != 0)
        b |= 0x08;
    if (change_flag && ses_ein_flag)
        b |= 0x10;
    if (set_status == 1)
        b |= 0x20;
    if (rz[0].optphase != 0)
        b |= 0x40;
    if (!sio_remote)
        b |= 0x80;
    return b;
}

// Writes VALUE to INDEX in ZONE (RAM, EEPROM queued) when it differs.
void schreibeWennAnders(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert)
{
    // The PLC repeats its values cyclically; without this comparison an unchanged value would
    // queue an EEPROM write in every cycle.
    if (get_parameter(index, zone, LESE_RAM) != wert)
        put_parameter(index, zone, wert, SPEICHERN, FALSE);
}

// The PLC's limit value at P for INDEX in ZONE: taken when inside the
// parameter's limits, silently ignored otherwise.
void nimmGrenzwert(T_INTEGER16 index, T_INTEGER16 zone, const T_UNSIGNED8 *p)
{
    // Checked and written in the unit in force, after a unit change another
    // thread is making.
    const cEinheitenWarten warten(index);
    const T_INTEGER16 wert = lies16(p);
    if (check_scan_grenzen(index, T_UNSIGNED8(zone), wert) == 0)
        schreibeWennAnders(index, zone, wert);
}

void KanalAntwort(T_UNSIGNED8 *ziel) { std::memcpy(ziel, ucDpKonfigKanalAntwort, 8); }

} // namespace

// BILD needs 17 bytes, 23 for PROFINET. The controller output in byte 13 is scaled by 1600 /
// 65536, and adding 32768 rounds to the nearest percent: 4095 gives 6552000 + 32768, shifted right
// by 16, which is 100, where plain truncation would give 99.
void vFkt_StelleStandardDatenZusammen(eFeldbus bus, T_UNSIGNED8 *bild)
{
    bild[0] = T_UNSIGNED8(uiDpVorgabestatus & 0xFF);
    setze16(bild + 1, IstWertFuerProfibus);
    setze16(bild + 3, para(ISTWERT_RUECKLAUF));
    setze16(bild + 5, para(ISTWERT_DURCHFLUSS));
    setze16(bild + 7, para(ISTWERT_DRUCK_VL));
    setze16(bild + 9, para(LEISTUNG_ISTWERT));
    setze16(bild + 11, para(ISTWERT_FILM));
    // Percent of the controller output, -4095..4095 -> -100..100.
    bild[13] = T_UNSIGNED8(T_INTEGER8((T_INTEGER32(rz[0].y) * 1600 + 32768) >> 16));
    bild[14] = AlarmByteA();
    bild[15] = AlarmByteB();
    bild[16] = ZustandsByte(bus);
    if (bus == FELDBUS_PROFINET)
        std::memset(bild + 17, 0, 6);
}

void vFkt_StelleWV_DatenZusammen(eFeldbus bus, T_UNSIGNED8 *bild)
{
    T_UNSIGNED8 *w = bild + wvStart(bus);
    // Bytes 1, 6, 7, 20 and 21 of the block are not written below and get their 0 here.
    std::memset(w, 0, 86);
    w[0] = T_UNSIGNED8((konf(KONF_VERTEILER_1) ? 0x01 : 0) | (konf(KONF_VERTEILER_2) ? 0x02 : 0));
    setze16(w + 2, FuehlerfehlerWV_Durchfluss);
    setze16(w + 4, FuehlerfehlerWV_Temperatur);
    const T_INTEGER16 werte[] = {IST_TEMP_IN_1, IST_PRESS_IN_1, IST_PRESS_OUT_1,
                                 IST_TEMP_IN_2, IST_PRESS_IN_2, IST_PRESS_OUT_2};
    for (int i = 0; i < 6; ++i)
        setze16(w + 8 + 2 * i, para(werte[i]));
    // Flow and temperature areas are 32 bytes apart, which is room for 16 circuits of two bytes. A
    // larger ANZ_ZONEN would run the flows into the temperatures.
    for (int k = 0; k < ANZ_ZONEN; ++k) {
        setze16(w + 22 + 2 * k, get_parameter(IST_FLOW_X, T_INTEGER16(k), LESE_RAM));
        setze16(w + 54 + 2 * k, get_parameter(IST_TEMP_CIR_X, T_INTEGER16(k), LESE_RAM));
    }
    // Fills the gap up to module 7's channel answer: 17 + 86 = 103, so bytes 103 to 106 are
    // cleared and the answer starts at 107.
    if (bus == FELDBUS_PROFIBUS)
        std::memset(w + 86, 0, 4);
}

// Applies the control byte as levels, not edges: it is evaluated in full in every cycle, so a
// command holds while its bit is set and is withdrawn when the bit drops. The latches
// OnlyOneChange and ucDpOptSio keep a held bit from starting something again.
void vFkt_WerteSollwertUndStatusAus(eFeldbus bus, const T_UNSIGNED8 *bild)
{
    if (!sio_remote)
        return;
    const T_UNSIGNED8 c = bild[2];

    const cEinheitenWarten warten(SOLLWERT1);
    const T_INTEGER16 sollwert = lies16(bild);
    const T_INTEGER16 grenze = check_scan_grenzen(SOLLWERT1, 0, sollwert);
    // A refused set point leaves the old one in force and sets the status for byte 0, but the
    // control byte is still evaluated.
    if (grenze != 0) {
        uiDpVorgabestatus = 1;
    } else {
        schreibeWennAnders(SOLLWERT1, 0, sollwert);
        uiDpVorgabestatus = 0;
    }
    i16ErrHiLoSollwertSchnittstelle = grenze;

    // Dropping bit 0 switches off, ends a cool-down and releases both latches. With bit 0 set, the
    // unit is switched on unless a cool-down runs, OnlyOneChange is set, it is already on or
    // AL_EXT_GER_FREIGABE_FEHLT is active.
    if (!(c & 0x01)) {
        if (para(CONTROL_ON) == 1)
            put_parameter(CONTROL_ON, 0, 0, SPEICHERN, FALSE);
        off_60_flag = false;
        OnlyOneChange = 0;
        ucDpOptSio = 0;
    } else if (!off_60_flag && OnlyOneChange == 0 && para(CONTROL_ON) == 0 && !aktiv(AL_EXT_GER_FREIGABE_FEHLT)) {
        InternSwitchON(4);
    }

    // Once a cool-down is running, the control sensor is left as it is; in the cycle that merely
    // requests the cool-down it may still change.
    bool sensorSchritt = true;
    if (c & 0x02) {
        if (off_60_flag)
            sensorSchritt = false;
        else
            arburg_off_60_start = 1;
    } else {
        off_60_flag = false;
        arburg_off_60_start = 0;
    }

    // The sensor is not switched during mould emptying or self-optimisation. Bit 7 wins over bit
    // 2: 0x84 selects 5 on PROFINET, not 1, and with neither bit the selection returns to 0.
    if (sensorSchritt && !change_flag && rz[0].optphase == 0) {
        T_INTEGER16 sensor = 0;
        if (c & 0x80)
            sensor = bus == FELDBUS_PROFIBUS ? 3 : 5;
        else if (c & 0x04)
            sensor = 1;
        schreibeWennAnders(SENSOR_STATUS, 0, sensor);
    }

    // Starting needs EN_LEAKSTOP and an idle LECKSTOP_BETRIEB. Clearing the bit resets the value 1
    // alone; other nonzero states are left untouched.
    if (c & 0x08) {
        if (para(EN_LEAKSTOP) != 0 && para(LECKSTOP_BETRIEB) == 0)
            put_parameter(LECKSTOP_BETRIEB, 0, 1, SPEICHERN, FALSE);
    } else if (para(LECKSTOP_BETRIEB) == 1) {
        put_parameter(LECKSTOP_BETRIEB, 0, 0, SPEICHERN, FALSE);
    }

    // The start and stop requests are kept opposite. Dropping the bit also clears OnlyOneChange,
    // so a held bit 0 can switch the unit on again from the next cycle.
    if (c & 0x10) {
        arburg_change_start = 1;
        arburg_change_stop = 0;
    } else {
        arburg_change_start = 0;
        arburg_change_stop = 1;
        OnlyOneChange = 0;
    }

    if (c & 0x20) {
        if (set_status != 1)
            put_parameter(SET_STATUS, 0, 1, SPEICHERN, FALSE);
    } else if (set_status != 0) {
        put_parameter(SET_STATUS, 0, 0, SPEICHERN, FALSE);
    }

    // Dropping bit 6 aborts a running optimisation and clears its error. While the bit is held,
    // ucDpOptSio stays 1 after the optimisation has ended and prevents a second run. If reset_verz
    // is nonzero the latch is not set, so a later cycle tries again.
    if (!(c & 0x40)) {
        rz[0].status_err &= T_UNSIGNED8(~0x08);
        ucDpOptSio = 0;
        rz[0].optphase = 0;
        rz[0].anz_parameter[OPTIMIERUNG] = 0;
    } else if (rz[0].optphase == 0 && ucDpOptSio == 0 && reset_verz == 0) {
        rz[0].optphase = 1;
        ucDpOptSio = 1;
        rz[0].anz_parameter[OPTIMIERUNG] = 1;
    }
}

void vFkt_WerteWVGrenzwerteAus(const T_UNSIGNED8 *g)
{
    if (!sio_remote)
        return;
    const T_INTEGER16 allgemein1[] = {ALARM_FLOW_COM_1, ALARM_TEMP_MIN_1, ALARM_TEMP_MAX_1, ALARM_PRESS_MIN_1,
                                      ALARM_PRESS_MAX_1};
    const T_INTEGER16 allgemein2[] = {ALARM_FLOW_COM_2, ALARM_TEMP_MIN_2, ALARM_TEMP_MAX_2, ALARM_PRESS_MIN_2,
                                      ALARM_PRESS_MAX_2};
    for (int i = 0; i < 5; ++i)
        nimmGrenzwert(allgemein1[i], 0, g + 2 * i);
    // Offsets stay the same for one or two distributors; with one, the places of circuits 8 to 15
    // are skipped. The minimum temperature of circuit 3 is at 52 + 2 * 3 = 58 of the block.
    int kreise = 8;
    if (konf(KONF_VERTEILER_2)) {
        for (int i = 0; i < 5; ++i)
            nimmGrenzwert(allgemein2[i], 0, g + 10 + 2 * i);
        kreise = 16;
    }
    for (int k = 0; k < kreise; ++k)
        nimmGrenzwert(ALARM_FLOW_CIR_MIN_X, T_INTEGER16(k), g + 20 + 2 * k);
    for (int k = 0; k < kreise; ++k)
        nimmGrenzwert(ALARM_TEMP_CIR_MIN_X, T_INTEGER16(k), g + 52 + 2 * k);
    for (int k = 0; k < kreise; ++k)
        nimmGrenzwert(ALARM_TEMP_CIR_MAX_X, T_INTEGER16(k), g + 84 + 2 * k);
}

void vFkt_WerteIstwertVonDPAus(const T_UNSIGNED8 *bild)
{
    // Without remote mode the value stays at the 5000 the caller has just stored.
    if (sio_remote)
        i16_IstwertVonDP = lies16(bild + 3);
}

void vFkt_WerteIstwertVonPNAus(const T_UNSIGNED8 *bild)
{
    if (sio_remote)
        i16_IstwertVonPN = lies16(bild + 3);
}

// ---- Profibus ----

void vFkt_DpModulAuswerten(T_UNSIGNED8 modul)
{
    if (modul < 1 || modul > 7)
        return;
    T_UNSIGNED8 *d = user_sys.output_data;
    i16_IstwertVonDP = KEIN_ISTWERT;
    // Module 1 carries the parameter channel alone, with no set point or control byte in front of
    // it.
    if (modul == 1) {
        DpBlockAuswerten(d);
        return;
    }
    // Only modules 4 and 5 carry an external value; elsewhere bit 7 would
    // select a bus value that never comes.
    if (modul != 4 && modul != 5)
        d[2] &= 0x7F;
    vFkt_WerteSollwertUndStatusAus(FELDBUS_PROFIBUS, d);
    // The channel follows whatever process data the module has, at byte 3, 7 or 122. Module 2 ends
    // with the set point and control byte.
    switch (modul) {
    case 3: DpBlockAuswerten(d + 3); break;
    case 4: vFkt_WerteIstwertVonDPAus(d); break;
    case 5:
        vFkt_WerteIstwertVonDPAus(d);
        DpBlockAuswerten(d + 7);
        break;
    case 6: vFkt_WerteWVGrenzwerteAus(d + L_PROFIBUS); break;
    case 7:
        vFkt_WerteWVGrenzwerteAus(d + L_PROFIBUS);
        DpBlockAuswerten(d + 122);
        break;
    default: break;
    }
}

void vFkt_DpModulZusammenstellen(T_UNSIGNED8 modul)
{
    T_UNSIGNED8 *e = user_sys.input_data;
    if (modul < 1 || modul > 7)
        return;
    if (modul == 1) {
        KanalAntwort(e);
        return;
    }
    vFkt_StelleStandardDatenZusammen(FELDBUS_PROFIBUS, e);
    // The 8-byte channel answer goes behind the module's data: at 17 after the standard block, at
    // 23 after six cleared bytes, at 107 after the distributor block.
    switch (modul) {
    case 3: KanalAntwort(e + 17); break;
    case 4: std::memset(e + 17, 0, 6); break;
    case 5:
        std::memset(e + 17, 0, 6);
        KanalAntwort(e + 23);
        break;
    case 6: vFkt_StelleWV_DatenZusammen(FELDBUS_PROFIBUS, e); break;
    case 7:
        vFkt_StelleWV_DatenZusammen(FELDBUS_PROFIBUS, e);
        KanalAntwort(e + 107);
        break;
    default: break;
    }
}

// The parameters are tested first, so the chip is not accessed while another protocol or local
// mode is active. A caller must not hold ProfibusMutex, which is not recursive. A low byte of 0x60
// passes (state 2, watchdog bits 0x40); a failed read gives 0 and counts as inactive.
bool bFkt_IstProfibusAktiv()
{
    if (para(SIO_PROTOKOLL) != 7 || !sio_remote)
        return false;
    QMutexLocker lock(&ProfibusMutex);
    const T_UNSIGNED8 l = u8fkt_BusRdBuf(4);
    const T_UNSIGNED8 h = u8fkt_BusRdBuf(5);
    return ((l >> 4) & 0x03) == 2 && (l & 0xC0) != 0 && (h & 0x0F) <= 9;
}

T_INTEGER16 i16Fkt_GetIstwertVonDP()
{
    // Each call in remote Profibus mode costs two SPI transfers for the status bytes.
    return bFkt_IstProfibusAktiv() ? i16_IstwertVonDP.load() : KEIN_ISTWERT;
}

// ---- PROFINET ----

void pn_user_data(sPnBuf *ProfinetData)
{
    T_UNSIGNED8 *ein = PN_user_sys.input_data;
    T_UNSIGNED8 *aus = PN_user_sys.output_data;
    std::memcpy(ein, ProfinetData->pn_recbuf, sizeof PN_user_sys.input_data);
    ucDpModul = 7;
    i16_IstwertVonPN = KEIN_ISTWERT;
    // 0 takes the set point and control byte, 1 also the limits and the distributor block; with
    // other values just the external value and the channel are evaluated.
    const T_INTEGER32 konfig = para(GER_KONF_QVM_WQX);
    if (konfig == 0 || konfig == 1)
        vFkt_WerteSollwertUndStatusAus(FELDBUS_PROFINET, ein);
    if (konfig == 1)
        vFkt_WerteWVGrenzwerteAus(ein + L_NETX);
    // Must follow the control byte, which may have selected the bus sensor in this very cycle; its
    // value is then taken at once.
    if (para(SENSOR_STATUS) == 5)
        vFkt_WerteIstwertVonPNAus(ein);
    DpBlockAuswerten(ein + 124);

    bDpUpdateFlag = false;
    vFkt_StelleStandardDatenZusammen(FELDBUS_PROFINET, aus);
    if (konfig == 1)
        vFkt_StelleWV_DatenZusammen(FELDBUS_PROFINET, aus);
    // The distributor block ends at 23 + 86 = 109; the cleared bytes reach up to the channel
    // answer, which fills the last 8 of 127 bytes.
    std::memset(aus + 109, 0, 10);
    KanalAntwort(aus + 119);
    std::memcpy(ProfinetData->pn_sndbuf, aus, sizeof PN_user_sys.output_data);
}

T_INTEGER16 i16Fkt_GetIstwertVonPN()
{
    return para(SIO_PROTOKOLL) == 12 && sio_remote ? i16_IstwertVonPN.load() : KEIN_ISTWERT;
}

bool bFkt_IstProfinetAktiv()
{
    return para(SIO_PROTOKOLL) == 12 && sio_remote && para(FELDBUS_STATUS) == 2;
}

// ---- EtherNet/IP ----

void EIP_user_data(sEIPBuf *EIPData)
{
    T_UNSIGNED8 *ein = EIP_user_sys.input_data;
    T_UNSIGNED8 *aus = EIP_user_sys.output_data;
    std::memcpy(ein, EIPData->EIP_recbuf, sizeof EIP_user_sys.input_data);
    ucDpModul = 6;
    const T_INTEGER32 konfig = para(GER_KONF_QVM_WQX);
    if (konfig == 0 || konfig == 1) {
        ein[2] &= 0x7F; // no external value on this bus
        vFkt_WerteSollwertUndStatusAus(FELDBUS_ETHERNETIP, ein);
    }
    // Has its own condition because the limits need configuration 1, while the set point is taken
    // with 0 as well.
    if (konfig == 1)
        vFkt_WerteWVGrenzwerteAus(ein + L_NETX);

    bDpUpdateFlag = false;
    vFkt_StelleStandardDatenZusammen(FELDBUS_ETHERNETIP, aus);
    // The standard block clears this gap for PROFINET only, so it is done here.
    std::memset(aus + 17, 0, 6);
    if (konfig == 1)
        vFkt_StelleWV_DatenZusammen(FELDBUS_ETHERNETIP, aus);
    // Bytes 109..118 are never written: they stay 0.
    std::memcpy(EIPData->EIP_sndbuf, aus, 118);
}

void vProzessabbildZuruecksetzen()
{
    uiDpVorgabestatus = 0;
    ucDpOptSio = 0;
    ucDpModul = 0;
    i16_IstwertVonDP = KEIN_ISTWERT;
    i16_IstwertVonPN = KEIN_ISTWERT;
    // The images are cleared without a lock, so no bus cycle may run meanwhile.
    std::memset(&PN_user_sys, 0, sizeof PN_user_sys);
    std::memset(&EIP_user_sys, 0, sizeof EIP_user_sys);
    vDpKanalZuruecksetzen();
}
