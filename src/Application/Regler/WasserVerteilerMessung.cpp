// Distributor measurement (see WasserVerteilerMessung.h).

#include "Application/Regler/WasserVerteilerMessung.h"

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/ParameterVorhanden.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/WasserVerteilerRegelung.h"

#include <cmath>

sIoDatenZoneIn stIoDatenWVZoneIn[WV_KANAELE];

std::atomic<T_INTEGER32> Ist_Press_In_1_C{0};
std::atomic<T_INTEGER32> Ist_Press_In_2_C{0};
std::atomic<T_INTEGER32> Ist_Press_Out_1_C{0};
std::atomic<T_INTEGER32> Ist_Press_Out_2_C{0};
std::atomic<bool> wv_df_blink_flag[16];
std::atomic<T_UNSIGNED16> FuehlerfehlerWV_Durchfluss{0};
std::atomic<T_UNSIGNED16> FuehlerfehlerWV_Temperatur{0};

namespace {

// Measuring ranges of sSensorInfo the distributor uses.
enum : int { MB_LINEAR = 0, MB_4_20MA = 2, MB_PT100_200 = 7 };

// Below 3.5 mA of 20 mA a 4-20 mA transmitter is broken or missing.
constexpr T_FLOAT32 GRENZE_4MA = 0.175f;

// Idle-thread state of the measurement.
struct sKanalZustand {
    bool altGueltig = false;   // f32IstwertVonIoAlt holds a reading of this channel
    bool rohUngueltig = false; // the latest raw value was not a finite number
};
sKanalZustand kanalZustand[WV_KANAELE];

// The fault masks as they are assembled (board 1 after channel 23, board 2
// after channel 31).
T_UNSIGNED16 SammelFlowSensorfehler = 0;
T_UNSIGNED16 SammelTempSensorfehler = 0;

// Running averages: call counters (every 4th call acts), the reset of the
// mean circuit temperature, and the sums (ten times their average).
T_INTEGER16 i16Zaehler1200msIn = 4;
T_INTEGER16 i16Zaehler1200msOut = 4;
bool bResetFlag = true;
T_INTEGER32 SummeTempIn1 = 0;
T_INTEGER32 SummeTempIn2 = 0;
T_INTEGER32 SummeTempOut = 0;

T_INTEGER16 Sat16(int64_t v)
{
    return T_INTEGER16(v > INT16_MAX ? INT16_MAX : v < INT16_MIN ? INT16_MIN : v);
}

T_INTEGER32 kreis(T_INTEGER16 index, int k) { return get_parameter(index, T_INTEGER16(k), LESE_RAM); }

// While on: the unit is on and the distributor alarms are not held off.
bool Ein()
{
    return ses_ein_flag.load() && !bUnterdrueckeAlarme.load();
}

// (a - b) / (c - b); 0 for an empty span.
T_FLOAT32 Verhaeltnis(T_INTEGER32 a, T_INTEGER32 b, T_INTEGER32 c)
{
    return f32Fkt_MbToNorm(Sat16(a), Sat16(b), Sat16(c));
}

// An electrical value on two scaling points (hundredths of a volt or
// milliampere): (m x s - low) / (high - low), the divisor 1 when equal.
T_FLOAT32 Skalierung(T_FLOAT32 m, T_FLOAT32 s, T_INTEGER16 tief, T_INTEGER16 hoch)
{
    const T_INTEGER32 lo = para(tief);
    const T_INTEGER32 d = para(hoch) - lo;
    return (m * s - T_FLOAT32(lo)) / (d == 0 ? 1.0f : T_FLOAT32(d));
}

// Offset of a temperature in tenths of a kelvin over the span -30..200 degC.
T_FLOAT32 TemperaturOffset(T_INTEGER32 offset) { return Verhaeltnis(offset - 300, -300, 2000); }

void SensorAlarme(sIoDatenZoneIn &k, eAlarmWVIndex kurz, eAlarmWVIndex bruch, int zone)
{
    const T_UNSIGNED16 st = k.u16StatusMB;
    vWVAlarm(kurz, zone, st & STATUS_UNTERLAUF);
    vWVAlarm(bruch, zone, st & STATUS_UEBERLAUF);
}

void KreisTemperatur(int k, sIoDatenZoneIn &c, T_FLOAT32 m)
{
    if (para(EN_TEMP_CIR) == 0) {
        c.i16AnzeigeWert = 0;
        return;
    }
    if (!ist_zone_vorhanden(T_INTEGER16(k)))
        return;
    const T_FLOAT32 o = TemperaturOffset(kreis(OFFSET_TEMP_X, k));
    const T_INTEGER32 art = para(TEMP_CIR);
    if (art == 0 || art == 1) {
        const T_FLOAT32 x = Skalierung(m, art == 0 ? 1000.0f : 2000.0f, KONF_TEMP_V_LOW_CIR, KONF_TEMP_V_HIGH_CIR);
        const T_FLOAT32 v = PruefeUnterUeberLauf(MB_LINEAR, c, x, k, o, false);
        SensorAlarme(c, AL_WV_FUEHLER_KURZSCHLUSS_ZONE_X, AL_WV_FUHLER_BRUCH_ZONE_X, k);
        const T_INTEGER16 tmin = Sat16(para(TEMP_MIN)), tmax = Sat16(para(TEMP_MAX));
        const T_INTEGER16 t = i16Fkt_NormToMbOhneBeGrenzung(v, tmin, tmax);
        vWVAlarm(AL_WV_MIN_TEMP_UNTER_ZONE_X, k, Ein() && t <= tmin);
        vWVAlarm(AL_WV_MAX_TEMP_UEBER_ZONE_X, k, Ein() && t >= tmax);
        c.i16AnzeigeWert = t;
    } else if (art == 2) {
        const T_FLOAT32 v = PruefeUnterUeberLauf(MB_PT100_200, c, m, k, o, true);
        SensorAlarme(c, AL_WV_FUEHLER_KURZSCHLUSS_ZONE_X, AL_WV_FUHLER_BRUCH_ZONE_X, k);
        // A Pt100 reading is held inside its range: no range alarms (a
        // change of the sensor kind must not leave one standing).
        vWVAlarm(AL_WV_MIN_TEMP_UNTER_ZONE_X, k, false);
        vWVAlarm(AL_WV_MAX_TEMP_UEBER_ZONE_X, k, false);
        c.i16AnzeigeWert = i16Fkt_NormToMb(v, rz[0].mb_anfang, rz[0].mb_200);
    } else {
        c.i16AnzeigeWert = 0;
    }
}

// Tenths of l/min of a flow setting, from the exact value behind it.
T_INTEGER32 lmin(T_INTEGER16 index, int zone)
{
    return Sat16(std::llround(f64Fkt_DurchflussLminExakt(index, T_INTEGER16(zone))));
}

// Each circuit's flow in tenths of l/min as last measured, and the value it
// was published with (idle thread): the sums add the litres, not the
// rounded tenths of m3/h or gal/min.
T_INTEGER32 kreisLmin[16];
T_INTEGER16 kreisAnzeige[16];

// The flow scale is taken in tenths of l/min from the exact values of
// KONF_DF_FLOW_LOW, KONF_DF_FLOW_HIGH and OFFSET_FLOW_X, whatever flow
// unit is in force: a scale of 1.0 to 18.0 l/min would be 0.1 to 1.1 m3/h
// in the stored tenths. The result goes into the unit in force as the
// unit's own flow does (LadeDurchflussIstwert).
void KreisDurchfluss(int k, sIoDatenZoneIn &c, T_FLOAT32 m)
{
    if (!ist_zone_vorhanden(T_INTEGER16(k)))
        return;
    const T_INTEGER32 tief = lmin(KONF_DF_FLOW_LOW, 0), hoch = lmin(KONF_DF_FLOW_HIGH, 0);
    const T_FLOAT32 o = Verhaeltnis(lmin(OFFSET_FLOW_X, k) + tief, tief, hoch);
    const T_INTEGER32 schwelle = para(SCHWELLE_FLOW);
    wv_df_blink_flag[k] = schwelle != 9 && m < schwelle / 10000.0f;
    const T_INTEGER32 eingang = para(FLOW_INPUT);
    // The 4 mA supervision only for 4-20 mA transmitters; on other inputs an
    // alarm left from that kind goes.
    vWVAlarm(AL_WV_STROM_KLEINER_4MA_X, k, eingang == 1 && m < GRENZE_4MA);
    const T_FLOAT32 x = Skalierung(m, eingang == 0 || eingang == 1 ? 2000.0f : 1000.0f, KONF_DF_V_LOW, KONF_DF_V_HIGH);
    const T_FLOAT32 v = PruefeUnterUeberLauf(MB_LINEAR, c, x, 16 + k, o, false);
    const T_INTEGER16 f = i16Fkt_NormToMbOhneBeGrenzung(v, Sat16(tief), Sat16(hoch));
    vWVAlarm(AL_WV_MIN_FLOW_UNTER_ZONE_X, k, Ein() && f <= tief);
    vWVAlarm(AL_WV_MAX_FLOW_UEBER_ZONE_X, k, Ein() && f >= hoch);
    const T_INTEGER16 ende = rz[0].durchfluss_mb_ende;
    const T_INTEGER16 anzeige = LadeDurchflussIstwert(f < 0 ? T_INTEGER16(0) : f);
    c.i16AnzeigeWert = anzeige > ende ? ende : anzeige;
    kreisLmin[k] = anzeige > ende ? akt_to_l_min(ende) : f < 0 ? 0 : f;
    kreisAnzeige[k] = c.i16AnzeigeWert;
}

struct sDruckKanal {
    T_INTEGER16 freigabe, offset;
    eAlarmWVIndex alarm4mA;
    std::atomic<T_INTEGER32> *fein;
};

const sDruckKanal &DruckKanal(int kanal)
{
    static const sDruckKanal kanaele[4] = {
        {EN_PRESS_IN, OFFSET_PRESS_IN_1, AL_WV_STROM_DRUCK_VL_KLEINER_4MA_Y, &Ist_Press_In_1_C},
        {EN_PRESS_IN, OFFSET_PRESS_IN_2, AL_WV_STROM_DRUCK_VL_KLEINER_4MA_Y, &Ist_Press_In_2_C},
        {EN_PRESS_OUT, OFFSET_PRESS_OUT_1, AL_WV_STROM_DRUCK_RL_KLEINER_4MA_Y, &Ist_Press_Out_1_C},
        {EN_PRESS_OUT, OFFSET_PRESS_OUT_2, AL_WV_STROM_DRUCK_RL_KLEINER_4MA_Y, &Ist_Press_Out_2_C},
    };
    return kanaele[kanal - 32];
}

void Druck(int kanal, sIoDatenZoneIn &c, T_FLOAT32 m)
{
    const sDruckKanal &d = DruckKanal(kanal);
    const int board = kanal & 1;
    const bool strom = para(PRESS_COM_INPUT) == 1;
    if (para(d.freigabe) == 0) {
        // A disabled sensor shows 0 and raises nothing; its fine value stays.
        vWVAlarm(d.alarm4mA, board, false);
        c.i16AnzeigeWert = 0;
        return;
    }
    const T_INTEGER32 cal = para(CAL_PRESS_MAX);
    const T_FLOAT32 o = Verhaeltnis(para(d.offset), 0, cal);
    vWVAlarm(d.alarm4mA, board, strom && m < GRENZE_4MA);
    T_FLOAT32 v;
    if (strom)
        v = PruefeUnterUeberLauf(MB_4_20MA, c, m, kanal, o, true);
    else
        v = PruefeUnterUeberLauf(MB_LINEAR, c, Skalierung(m, 1000.0f, KONF_PRESS_V_MIN, KONF_PRESS_V_MAX), kanal, o,
                                 true);
    const T_INTEGER16 p = i16Fkt_NormToMb(v, 0, Sat16(10 * cal));
    d.fein->store(p);
    c.i16AnzeigeWert = T_INTEGER16((p + 5) / 10);
}

void ZulaufTemperatur(int board, sIoDatenZoneIn &c, T_FLOAT32 m)
{
    if (para(EN_TEMP_IN) == 0) {
        c.i16AnzeigeWert = 0;
        return;
    }
    const T_FLOAT32 o = TemperaturOffset(para(board == 0 ? OFFSET_TEMP_IN_1 : OFFSET_TEMP_IN_2));
    const T_INTEGER32 art = para(TEMP_IN);
    if (art == 0 || art == 1) {
        const T_FLOAT32 x = Skalierung(m, art == 0 ? 1000.0f : 2000.0f, KONF_TEMP_V_LOW_IN, KONF_TEMP_V_HIGH_IN);
        const T_FLOAT32 v = PruefeUnterUeberLauf(MB_LINEAR, c, x, 36 + board, o, true);
        c.i16AnzeigeWert = i16Fkt_NormToMb(v, Sat16(para(TEMP_MIN)), Sat16(para(TEMP_MAX)));
    } else if (art == 2) {
        const T_FLOAT32 v = PruefeUnterUeberLauf(MB_PT100_200, c, m, 36 + board, o, true);
        c.i16AnzeigeWert = i16Fkt_NormToMb(v, rz[0].mb_anfang, rz[0].mb_200);
    } else {
        c.i16AnzeigeWert = 0;
        return;
    }
    SensorAlarme(c, AL_WV_KURZSCHLUSS_WV_Y, AL_WV_BRUCH_WV_Y, board);
}

// Result parameter (zone 0) of channels 32..37.
const T_INTEGER16 boardParameter[6] = {IST_PRESS_IN_1, IST_PRESS_IN_2, IST_PRESS_OUT_1,
                                       IST_PRESS_OUT_2, IST_TEMP_IN_1,  IST_TEMP_IN_2};

// STAND: the unit changes' count before the channel was computed (a value
// of units that changed meanwhile is not written).
void Veroeffentliche(int kanal, T_UNSIGNED32 stand)
{
    const T_INTEGER16 wert = stIoDatenWVZoneIn[kanal].i16AnzeigeWert;
    if (kanal < 16)
        bFkt_IstwertSchreiben(stand, IST_TEMP_CIR_X, T_INTEGER16(kanal), wert);
    else if (kanal < 32)
        bFkt_IstwertSchreiben(stand, IST_FLOW_X, T_INTEGER16(kanal - 16), wert);
    else
        bFkt_IstwertSchreiben(stand, boardParameter[kanal - 32], 0, wert);
}

// Flow sum and fault bits of one board's existing circuits: the litres of
// each circuit as measured (or of what its flow holds when that was set
// otherwise), in the unit in force once summed. The sum saturates at the
// 16-bit range instead of wrapping.
void BoardSumme(int board, T_UNSIGNED32 stand)
{
    int64_t summe = 0;
    for (int k = 8 * board; k < 8 * board + 8; ++k) {
        if (!ist_zone_vorhanden(T_INTEGER16(k)))
            continue;
        const T_INTEGER32 q = kreis(IST_FLOW_X, k);
        summe += q == kreisAnzeige[k] ? kreisLmin[k] : akt_to_l_min(Sat16(q));
        if (bWVAlarmAktiv(AL_WV_STROM_KLEINER_4MA_X, k))
            SammelFlowSensorfehler = T_UNSIGNED16(SammelFlowSensorfehler | (1u << k));
        if (bWVFuehlerfehler(k))
            SammelTempSensorfehler = T_UNSIGNED16(SammelTempSensorfehler | (1u << k));
    }
    bFkt_IstwertSchreiben(stand, board == 0 ? IST_FLOW_COM_1 : IST_FLOW_COM_2, 0, LadeDurchflussIstwert(Sat16(summe)));
}

void VeroeffentlicheMasken()
{
    FuehlerfehlerWV_Durchfluss = SammelFlowSensorfehler;
    FuehlerfehlerWV_Temperatur = SammelTempSensorfehler;
}

// The running mean of the averages: restarted from the input while RESET,
// else one tenth of the way per step. Returns the new average, the sum
// divided by 10 rounded half away from zero (so that a steady -20 averages
// to -20, not -19).
T_INTEGER16 Mittel(T_INTEGER32 &summe, T_INTEGER32 eingang, T_INTEGER32 mittel, bool reset)
{
    if (reset)
        summe = 10 * eingang;
    else
        summe += eingang - mittel;
    const int64_t s = summe;
    return Sat16((s + (s < 0 ? -5 : 5)) / 10);
}

// Every 4th call: true when the average is due.
bool Faellig(T_INTEGER16 &zaehler)
{
    if (--zaehler > 0)
        return false;
    zaehler = 4;
    return true;
}

} // namespace

void vWVAlarm(eAlarmWVIndex al, int iZone, bool bedingung)
{
    if (bedingung)
        SetzeAlarmLogbuchEintragWasserVerteiler(al, iZone, 0);
    else
        QuittiereAlarmLogbuchEintragWasserVerteiler(al, iZone, 0);
}

bool bWVAlarmAktiv(eAlarmWVIndex al, int iZone)
{
    if (al < 0 || al >= AL_WV_MAX || iZone < 0 || iZone + 1 >= AL_WV_SPALTEN)
        return false;
    return AlVarWV[al][iZone + 1].AlarmGesetzt.load() != 0;
}

bool bWVFuehlerfehler(int k)
{
    return bWVAlarmAktiv(AL_WV_FUEHLER_KURZSCHLUSS_ZONE_X, k) || bWVAlarmAktiv(AL_WV_FUHLER_BRUCH_ZONE_X, k);
}

bool istMesskalalVonBoard2(int iKanal)
{
    return (iKanal >= 8 && iKanal <= 15) || (iKanal >= 24 && iKanal <= 31) || iKanal == 33 || iKanal == 35
        || iKanal == 37;
}

T_FLOAT32 x_filterWV(T_FLOAT32 WertNeu, T_INTEGER16 FilterZeit, int iKanal, T_BOOL ResetAktiv)
{
    if (iKanal < 0 || iKanal >= WV_KANAELE)
        return WertNeu;
    return f32Fkt_FilterKanal(stIoDatenWVZoneIn[iKanal], WertNeu, FilterZeit, ResetAktiv);
}

T_FLOAT32 PruefeUnterUeberLauf(int range, sIoDatenZoneIn &kanal, T_FLOAT32 x, int iKanal, T_FLOAT32 offset,
                               bool begrenzt)
{
    const sMessbereich &mb = sSensorInfo[range];
    const T_FLOAT32 n = f32Fkt_fLinearisierung((x - mb.f32Offset) * mb.f32Verstaerkung, *mb.pLinTabelle);
    kanal.f32IstwertMBohneOffset = n;

    T_UNSIGNED16 board = kanal.u16StatusVonIo;
    if (iKanal >= 0 && iKanal < WV_KANAELE && kanalZustand[iKanal].rohUngueltig)
        board |= STATUS_UEBERLAUF;
    const T_UNSIGNED16 st = kanal.u16StatusMB;
    const T_UNSIGNED16 ueber = T_UNSIGNED16((st & ~STATUS_UNTERLAUF) | STATUS_UEBERLAUF);
    const T_UNSIGNED16 unter = T_UNSIGNED16((st & ~STATUS_UEBERLAUF) | STATUS_UNTERLAUF);
    T_FLOAT32 v;
    if (board & (STATUS_UEBERLAUF | STATUS_KEINE_DATEN)) {
        v = begrenzt || !std::isfinite(n) ? 1.01f : n;
        kanal.u16StatusMB = ueber;
    } else if (board & STATUS_UNTERLAUF) {
        v = begrenzt || !std::isfinite(n) ? -0.05f : n;
        kanal.u16StatusMB = unter;
    } else {
        v = n + offset;
        if (begrenzt && v > 1.01f) {
            v = 1.01f;
            kanal.u16StatusMB = ueber;
        } else if (begrenzt && v < -0.05f) {
            v = -0.05f;
            kanal.u16StatusMB = unter;
        } else {
            kanal.u16StatusMB = T_UNSIGNED16(st & ~(STATUS_UEBERLAUF | STATUS_UNTERLAUF | STATUS_KEINE_DATEN));
        }
    }
    return x_filterWV(v, T_INTEGER16(para(FILTER_PROCESS)), iKanal, reset_verz.load() != 0);
}

void vKalkIstwerteWV(T_INTEGER16 kanal)
{
    if (kanal < 0 || kanal >= WV_KANAELE)
        return;
    sIoDatenZoneIn &c = stIoDatenWVZoneIn[kanal];
    sKanalZustand &z = kanalZustand[kanal];

    // Mean of the latest two readings; the first reading (or the first after
    // an invalid one) is taken alone rather than halved by a missing
    // predecessor. A value that is not a finite number counts as over range.
    const T_FLOAT32 neu = c.f32IstwertVonIo;
    T_FLOAT32 m;
    z.rohUngueltig = !std::isfinite(neu);
    if (z.rohUngueltig) {
        m = 1.01f;
        z.altGueltig = false;
    } else {
        m = z.altGueltig ? (neu + c.f32IstwertVonIoAlt) / 2.0f : neu;
        c.f32IstwertVonIoAlt = neu;
        z.altGueltig = true;
    }
    c.f32IstwertMB = m;

    if (kanal < 16)
        KreisTemperatur(kanal, c, m);
    else if (kanal < 32)
        KreisDurchfluss(kanal - 16, c, m);
    else if (kanal < 36)
        Druck(kanal, c, m);
    else
        ZulaufTemperatur(kanal - 36, c, m);
}

void get_istwert_verteiler(T_INTEGER16 kanal)
{
    if (kanal < 0 || kanal >= WV_KANAELE)
        return;
    const bool zwei = konf(KONF_VERTEILER_2);
    if (!zwei && istMesskalalVonBoard2(kanal))
        return;
    const T_UNSIGNED32 stand = u32Fkt_EinheitenStand();
    vKalkIstwerteWV(kanal);
    Veroeffentliche(kanal, stand);
    if (kanal == 23) {
        SammelFlowSensorfehler = 0;
        SammelTempSensorfehler = 0;
        BoardSumme(0, stand);
        // Without board 2 channel 31 never comes: the masks go out here.
        if (!zwei)
            VeroeffentlicheMasken();
    } else if (kanal == 31) {
        BoardSumme(1, stand);
        VeroeffentlicheMasken();
    }
}

void MittleIstwertAV_TEMP_IN()
{
    if (!Faellig(i16Zaehler1200msIn))
        return;
    T_INTEGER32 i1, i2;
    if (para(EN_TEMP_IN) != 0) {
        i1 = para(IST_TEMP_IN_1);
        i2 = para(IST_TEMP_IN_2);
    } else if (konf(KONF_TEMPERIERGERAET)) {
        i1 = i2 = para(ISTWERT_INTERN);
    } else {
        i1 = i2 = rz[0].mb_200;
    }
    const bool reset = reset_verz.load() != 0;
    auto &p = rz[0].anz_parameter;
    p[AV_IST_TEMP_IN_1] = Mittel(SummeTempIn1, i1, p[AV_IST_TEMP_IN_1], reset);
    p[AV_IST_TEMP_IN_2] = Mittel(SummeTempIn2, i2, p[AV_IST_TEMP_IN_2], reset);
}

void MittleIstwertAV_TEMP_OUT()
{
    const T_INTEGER32 zustand = para(WV_REG);
    if (zustand != 1 && zustand != 2) {
        bResetFlag = true;
        return;
    }
    if (!Faellig(i16Zaehler1200msOut))
        return;
    int64_t f = 0, tf = 0;
    for (int k = 0; k < ANZ_ZONEN; ++k) {
        if (!ist_zone_vorhanden(T_INTEGER16(k)))
            continue;
        const T_INTEGER32 q = kreis(IST_FLOW_X, k);
        f += q;
        tf += int64_t(q) * kreis(IST_TEMP_CIR_X, k);
    }
    auto &p = rz[0].anz_parameter;
    const T_INTEGER16 aus = Sat16(tf / (f > 1 ? f : 1));
    p[IST_TEMP_OUT] = aus;
    p[AV_IST_TEMP_OUT] = Mittel(SummeTempOut, aus, p[AV_IST_TEMP_OUT], bResetFlag || reset_verz.load() != 0);
    bResetFlag = false;
}

void vWasserVerteilerMessungZuruecksetzen()
{
    // The channel records themselves: vIstwerteZuruecksetzen.
    for (auto &z : kanalZustand)
        z = sKanalZustand{};
    Ist_Press_In_1_C = 0;
    Ist_Press_In_2_C = 0;
    Ist_Press_Out_1_C = 0;
    Ist_Press_Out_2_C = 0;
    for (auto &b : wv_df_blink_flag)
        b = false;
    FuehlerfehlerWV_Durchfluss = 0;
    FuehlerfehlerWV_Temperatur = 0;
    SammelFlowSensorfehler = 0;
    SammelTempSensorfehler = 0;
    i16Zaehler1200msIn = 4;
    i16Zaehler1200msOut = 4;
    bResetFlag = true;
    SummeTempIn1 = 0;
    SummeTempIn2 = 0;
    SummeTempOut = 0;
}
