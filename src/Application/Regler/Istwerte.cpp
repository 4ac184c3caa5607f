/*
 * Turns the raw input of each I/O channel into a normalised value, a display value, status bits
 * and alarms, and picks the one that serves as the controller's actual value. For a single
 * channel, get_istwert runs vKalkIstwert, which scales, linearises and limit-checks the reading
 * and ends in the channel's own finishing step; then the result parameter is written and the
 * control value refreshed. The channel records, the sensor status word and the flow flags are
 * shared state, mostly atomic because other threads read them. Separate watchdog checks mark
 * silent boards' channels as having no data, which the next calculation turns into an over range.
 */
#include "Application/Regler/Istwerte.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Festkomma.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Tools/NodeProcess.h"

#include <cmath>

sIoDatenZoneIn stIoDatenZoneIn[IO_KANAELE];

// Two bits per sensor: the lower one for over range, the upper one for under range. Both set
// together is how a sensor that is not fitted or not monitored is reported.
std::atomic<T_UNSIGNED32> SensorStatusSH{0};
std::atomic<T_INTEGER16> RuecklaufBitWert{0};
// Both pressures are kept with one more decimal digit than the displayed value, which KanalDruck
// rounds from them.
std::atomic<T_INTEGER32> Istwert_Druck_Vl_C{0};
std::atomic<T_INTEGER32> Istwert_Druck_Behaelter_C{0};
std::atomic<T_UNSIGNED8> film_error_alarm{0};
std::atomic<bool> df_blink_flag{false};
std::atomic<bool> df_unter_messbereich{false};
std::atomic<T_INTEGER16> druck_offsetDPS{0};
std::atomic<T_UNSIGNED16> u16SenorStatusRegelFuehler{0};

namespace {

// ---- linearisation tables ----

const STR_LinTabelleFloat st_LinTab_Linear = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 999.9f};

// Read as slope and intercept, neighbouring pairs meet at multiples of 1/16: at 0.0625 the first
// gives 0.9403578 * 0.0625 = 0.05877 and the second 0.9475656 * 0.0625 - 0.00045 = 0.05877. An
// edited entry must keep these joints, or the measured value jumps there.
const STR_LinTabelleFloat st_LinTab_PT100M30_400 = {
    {0.9403578f, 0.9475656f, 0.9547981f, 0.9621982f, 0.9697731f, 0.9775296f, 0.9854754f, 0.993618f, 1.001966f,
     1.010527f, 1.019313f, 1.028331f, 1.037592f, 1.047109f, 1.056892f, 1.066955f},
    {0.0f, -0.0004504904f, -0.001354547f, -0.002742072f, -0.004635789f, -0.007059721f, -0.01003935f,
     -0.01360174f, -0.01777564f, -0.02259162f, -0.02808223f, -0.03428219f, -0.04122849f, -0.04896067f,
     -0.05752099f, -0.06695469f},
    999.9f};

const STR_LinTabelleFloat st_LinTab_PT100_M30_200 = {
    {0.968071f, 0.97224f, 0.976307f, 0.980389f, 0.984522f, 0.988708f, 0.992948f, 0.997243f, 1.001594f, 1.006002f,
     1.01047f, 1.014997f, 1.019585f, 1.024237f, 1.028952f, 1.033734f},
    {0.0f, -0.000261f, -0.000769f, -0.001534f, -0.002568f, -0.003876f, -0.005466f, -0.007345f, -0.00952f, -0.012f,
     -0.014792f, -0.017904f, -0.021346f, -0.025125f, -0.029251f, -0.033734f},
    999.9f};

// The last number is a real correction factor here, so vKalkIstwert adds the terminal temperature
// before it linearises. The resistance sensors and the linear inputs carry 999.9 and skip that
// step.
const STR_LinTabelleFloat st_LinTab_TC_L_M30_400 = {
    {1.080586f, 1.048108f, 1.029304f, 1.019048f, 1.001954f, 0.9912088f, 0.984127f, 0.984127f, 0.984127f,
     0.984127f, 0.9787546f, 0.9826618f, 0.984127f, 0.984127f, 0.984127f, 0.984127f},
    {0.0f, 0.002029914f, 0.004380342f, 0.006318681f, 0.01057692f, 0.01391941f, 0.01660562f, 0.01660562f,
     0.01660562f, 0.01660562f, 0.01990232f, 0.01723138f, 0.01619353f, 0.01619353f, 0.01619353f, 0.01619353f},
    0.17659f};

const STR_LinTabelleFloat st_LinTab_TC_J_M30_400 = {
    {1.098974f, 1.060631f, 1.033394f, 1.013832f, 0.9998387f, 0.990037f, 0.9834692f, 0.9794321f, 0.977377f,
     0.9768476f, 0.9774389f, 0.9787695f, 0.9804642f, 0.9821442f, 0.9834255f, 0.9839257f},
    {0.0f, 0.002396416f, 0.005801002f, 0.009468991f, 0.01296721f, 0.01603026f, 0.01849317f, 0.02025941f,
     0.02128694f, 0.02158472f, 0.02121518f, 0.02030038f, 0.01902936f, 0.01766438f, 0.01654323f, 0.01607432f},
    0.1755783f};

const STR_LinTabelleFloat st_LinTab_TC_K_M30_400 = {
    {1.060704f, 1.0206f, 0.9969686f, 0.9845648f, 0.9847589f, 0.9958958f, 1.011327f, 1.021593f, 1.021066f,
     1.01193f, 1.000187f, 0.9900205f, 0.9824679f, 0.9768911f, 0.9724331f, 0.9685927f},
    {0.0f, 0.002506479f, 0.005460393f, 0.0077861f, 0.007737579f, 0.004257309f, -0.001529249f, -0.006020813f,
     -0.005757476f, -0.0006184061f, 0.006721274f, 0.0137106f, 0.01937497f, 0.02390615f, 0.0278069f,
     0.03140729f},
    0.1827253f};

// A correction factor of this value means: no cold-junction compensation.
constexpr T_FLOAT32 KEINE_KALTSTELLE = 999.9f;

} // namespace

// The position of a row is its meaning: KanalWahl selects rows by index, so rows must not be
// reordered without changing the TYP_ constants and its list of external sensor types. The last
// two numbers are gain and offset, applied as (raw - offset) * gain. For 4-20 mA, 4 mA arrives as
// 0.2 and gives 0, while 20 mA arrives as 1.0 and gives 0.8 * 1.25 = 1.
const sMessbereich sSensorInfo[8] = {
    {42, 0, 0, 1000, 1, &st_LinTab_Linear, 1.0f, 0.0f},                       // 0-10 V
    {52, 1, 0, 1000, 1, &st_LinTab_Linear, 1.0f, 0.0f},                       // 0-20 mA
    {51, 1, 0, 1000, 1, &st_LinTab_Linear, 1.25f, 0.2f},                      // 4-20 mA
    {30, 3, -300, 4000, 1, &st_LinTab_PT100M30_400, 1.5554717f, 0.35710815f}, // Pt100 -30..400
    {3, 2, -300, 4000, 1, &st_LinTab_TC_L_M30_400, 1.392405f, -0.046363637f}, // Fe-CuNi L
    {1, 2, -300, 4000, 1, &st_LinTab_TC_J_M30_400, 1.4147303f, -0.044848483f}, // Fe-CuNi J
    {2, 2, -300, 4000, 1, &st_LinTab_TC_K_M30_400, 1.8802347f, -0.035030302f}, // NiCr-Ni K
    {30, 3, -300, 2000, 1, &st_LinTab_PT100_M30_200, 2.0068479f, 0.501706f},  // Pt100 -30..200
};

namespace {

// These are row indices into sSensorInfo, not parameter values. The thermocouple rows are
// addressed by plain numbers in KanalWahl.
enum : int { TYP_0_10V = 0, TYP_0_20MA = 1, TYP_4_20MA = 2, TYP_PT100 = 3 };

// Pair of SensorStatusSH bits (over range = base, under range = base + 1).
enum : int {
    // Bases are even and two apart, so that the pairs never overlap in the status word.
    SH_INTERN = 0, SH_FILM = 2, SH_EXT = 4, SH_VORLAUF = 6, SH_RUECKLAUF = 8, SH_DURCHFLUSS = 10,
    SH_DRUCK_VL = 12, SH_DRUCK_BEHAELTER = 14, SH_MOTOR = 16, SH_KW_INLET = 18, SH_KW_OUTLET = 20,
    SH_DRUCK_DIFF = 22, SH_DRUCK_FUELL = 24, SH_RESERVE = 26,
};

// Below 3.5 mA of 20 mA a 4-20 mA transmitter is broken or missing.
constexpr T_FLOAT32 GRENZE_4MA = 0.175f;

void SetzeSH(int paar, bool ueber, bool unter)
{
    // For SH_VORLAUF = 6 the mask is 0xC0, and an under range alone gives 0x80.
    const T_UNSIGNED32 maske = 3u << paar;
    const T_UNSIGNED32 neu = (ueber ? 1u << paar : 0u) | (unter ? 2u << paar : 0u);
    T_UNSIGNED32 alt = SensorStatusSH.load();
    // Channels share this word, so the pair is replaced by compare and exchange. A failed attempt
    // reloads the current word into alt, which keeps bits of other sensors that changed in
    // between, and no reader sees a half-written pair.
    while (!SensorStatusSH.compare_exchange_weak(alt, (alt & ~maske) | neu)) {
    }
}

// Status bits of a sensor from its computed status.
void StatusBits(int paar, T_UNSIGNED16 status)
{
    // vKalkIstwert clears one range bit whenever it sets the other, so a status passed through
    // here does not look like the "not fitted" code, where both bits are set.
    SetzeSH(paar, status & STATUS_UEBERLAUF, status & STATUS_UNTERLAUF);
}

// Status bits and the under and over alarms of a sensor.
void AlarmPaar(int paar, T_UNSIGNED16 status, eAlarmIndex unter, eAlarmIndex ueber)
{
    StatusBits(paar, status);
    vFkt_AlarmWenn(unter, status & STATUS_UNTERLAUF);
    vFkt_AlarmWenn(ueber, status & STATUS_UEBERLAUF);
}

// A sensor that is not fitted or not monitored.
void NichtVorhanden(int paar, eAlarmIndex unter, eAlarmIndex ueber)
{
    // Acknowledging both alarms first keeps a sensor that was just switched off from leaving an
    // old alarm standing.
    QuittiereAlarmLogbuchEintrag(unter, 0);
    QuittiereAlarmLogbuchEintrag(ueber, 0);
    SetzeSH(paar, true, true);
}

T_INTEGER16 TemperaturAnzeige(T_FLOAT32 v)
{
    // Temperature channels that use this share zone 0's display range, so they follow its unit and
    // limits.
    return i16Fkt_NormToMb(v, rz[0].mb_anfang, rz[0].mb_ende);
}

T_INTEGER16 Sat16(T_INTEGER32 v)
{
    return T_INTEGER16(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

// Divisor of a span given by two parameters; 1 for an empty span.
T_FLOAT32 Spanne(T_INTEGER16 hoch, T_INTEGER16 tief)
{
    const T_INTEGER32 d = para(hoch) - para(tief);
    return d == 0 ? 1.0f : T_FLOAT32(d);
}

// ---- sensor type, user offset and filter by channel ----

struct sKanalWahl {
    int typ;
    T_FLOAT32 offset;
    bool filter;
};

// Type entry and offset divisor of an input chosen by a 0-20 mA / 4-20 mA /
// 0-10 V / 0.5-3.5 V selector.
sKanalWahl AnalogEingang(T_INTEGER16 wahl, T_INTEGER16 offsetPara)
{
    // The offset is divided by the span of the input, so the same parameter value shifts the
    // result differently: 20 gives 0.01 on 0-20 mA, 0.0125 on 4-20 mA and 0.02 on 0-10 V.
    // Selection 3 is read as a 0-10 V input here; KanalDruck stretches its 0.5-3.5 V afterwards.
    switch (para(wahl)) {
    case 0: return {TYP_0_20MA, para(offsetPara) / 2000.0f, false};
    case 1: return {TYP_4_20MA, para(offsetPara) / 1600.0f, false};
    case 2:
    case 3: return {TYP_0_10V, para(offsetPara) / 1000.0f, false};
    default: return {TYP_0_10V, 0.0f, false};
    }
}

int StromTyp(T_INTEGER16 wahl)
{
    const T_INTEGER32 w = para(wahl);
    return w == 0 ? TYP_0_20MA : w == 1 ? TYP_4_20MA : TYP_0_10V;
}

sKanalWahl KanalWahl(int k)
{
    // Evaluated anew on each calculation, so a changed parameter takes effect with the channel's
    // next value. Temperature offsets are in tenths of a degree over the 430 degree span: 43 means
    // 4.3 degrees and becomes 43 / 4300 = 0.01.
    switch (k) {
    case 0: return {TYP_PT100, para(OFFSET_1_REGEL) / 4300.0f, true};
    case 1: return {TYP_PT100, para(OFFSET_VL) / 4300.0f, true};
    case 2: return {TYP_PT100, para(OFFSET_RL) / 4300.0f, true};
    case 3: return {TYP_PT100, para(OFFSET_5_FILM) / 4300.0f, true};
    case 4: {
        // Maps the parameter to a row of sSensorInfo. Values 4 to 6 are electrical inputs, which
        // KanalExtern and RegelFuehler must scale by the configured limits instead of the
        // temperature range. Anything outside 1 to 6 falls back to Pt100.
        static const int typen[7] = {TYP_PT100, 5, 4, 6, TYP_0_10V, TYP_0_20MA, TYP_4_20MA};
        const T_INTEGER32 t = para(TYPE_EXT_SENSOR);
        return {typen[t >= 1 && t <= 6 ? t : 0], para(OFFSET_EXT) / 4300.0f, true};
    }
    case 5: return {StromTyp(FLOW_INPUT), 0.0f, false};
    case 6: return {TYP_0_10V, 0.0f, true};
    case 7: return AnalogEingang(IN_PRESS, OFFSET_PRESS_VL);
    case 8: return AnalogEingang(IN_PRESS, OFFSET_PRESS_VESSEL);
    case 9: return {StromTyp(ANALOG_IN_04_20MA_02_10V), 0.0f, true};
    case 10: return {TYP_PT100, para(OFFSET_TEMP_CW_INLET) / 4300.0f, true};
    case 11: return {TYP_PT100, para(OFFSET_TEMP_CW_OUTLET) / 4300.0f, true};
    case 12: return {TYP_PT100, 0.0f, true};
    case 13: return {TYP_0_10V, para(OFFSET_DIFPRESS_CW) / 1000.0f, false};
    case 14: return AnalogEingang(FUELLDRUCK_INPUT, OFFSET_PRESS_FILL);
    default: return {TYP_0_10V, 0.0f, true};
    }
}

// ---- flow ----

// Learned zeros of the two differential-pressure modes: they follow the
// input until the pump first runs and are then fixed for the process's life.
struct sNullpunkt {
    T_FLOAT32 wert = 0.0f;
    bool beendet = false;
};
sNullpunkt nullDruckdifferenz;
// The learned zero of this mode lives in druck_offsetDPS; this object supplies the flag that ends
// the learning.
sNullpunkt nullDPS;

bool PumpeEin()
{
    return (u16_OutWord.load() & 0x0010) != 0;
}

// Whether the zero may still be learned now (ends for good once the pump ran).
bool NullLernen(sNullpunkt &n)
{
    // The pump is noticed only when this is called while it runs. The check comes before the init
    // state test, so a pump start during initialisation ends the learning as well.
    if (PumpeEin())
        n.beendet = true;
    return !n.beendet && ReglerInitState == 0;
}

bool UeberSchwelle(T_FLOAT32 r)
{
    const T_INTEGER32 schwelle = para(SCHWELLE_FLOW);
    // The threshold is in ten-thousandths of the range, so 50 means 0.005. The value 9 is special:
    // it switches the check off, and the flow then counts even with the pump off.
    return schwelle == 9 || (r >= schwelle / 10000.0f && PumpeEin());
}

// Oil correction of the flow by the temperature, x 100.
T_FLOAT32 OelKorrektur()
{
    // Uses the control value left by the last RegelFuehler run, not a temperature measured in this
    // pass.
    const T_INTEGER16 x = rz[0].x;
    const T_INTEGER32 faktor = para(DF_OEL_KOR_FAKTOR);
    if (x > 3143)
        return std::sqrt(T_FLOAT32(faktor * 100));
    if (x <= 285)
        return 100.0f;
    // A factor of 100 or less gives no correction in this range. With a factor of 120, k is 2000,
    // and at 215 degrees the result is sqrt(10000 + 1000) = 104.9, so a caller turns a flow of
    // 1000 into 1000 * 100 / 104.9 = 953.
    const T_INTEGER32 k = faktor > 100 ? (faktor - 100) * 100 : 0;
    const T_INTEGER16 t = bit_to_anz(x, -30, 400);
    return std::sqrt(10000.0f + T_FLOAT32(k) * t / 430.0f);
}

T_INTEGER32 WurzelDurchfluss(T_FLOAT32 r)
{
    // The flow follows the square root of the differential pressure. The input must not be
    // negative; both callers see to that. With CAL_FLOW = 100 and r = 1 the inner value is 63992,
    // and the integer division cuts it to 639.
    return T_INTEGER32(T_INTEGER32(para(CAL_FLOW) * std::sqrt(r * 4095.0f) * 10.0f) / 100);
}

// UNTER: set when a linear transmitter reads below its lower voltage.
T_INTEGER32 Durchfluss(T_FLOAT32 v, bool &unter)
{
    const bool oel = para(KONF_OEL_WASSER_KAELTE) == 1;
    switch (para(FLOW)) {
    case 0: {
        const T_INTEGER32 schwelle = para(SCHWELLE_FLOW);
        // In this mode the threshold only drives the blink flag; the flow value itself is still
        // calculated and shown.
        df_blink_flag = schwelle != 9 && (v < schwelle / 10000.0f || !PumpeEin());
        const T_FLOAT32 d = Spanne(KONF_DF_0_10V_HIGH, KONF_DF_0_10V_LOW);
        // With limits of 200 and 1000, no offset and v = 0.6, this gives (600 - 200) / 800 = 0.5,
        // the middle of the configured flow range.
        const T_FLOAT32 g = (v * 1000.0f - para(KONF_DF_0_10V_LOW) + para(OFFSET_FLOW)) / d;
        // Below the transmitter's lower voltage the value stays at the
        // range's lower end, which is no flow that was measured.
        unter = g < 0.0f;
        return i16Fkt_NormToMb(g, T_INTEGER16(para(KONF_DF_GRENZE_LOW)), T_INTEGER16(para(KONF_DF_GRENZE_HIGH)));
    }
    case 1: {
        // Returns zero or a positive number, which the square root relies on, and also updates the
        // learned zero and the blink flag.
        const T_FLOAT32 r = i16FktOffsetAbziehen(v);
        T_INTEGER32 q = WurzelDurchfluss(r);
        if (oel)
            q = T_INTEGER32(q * 100 / OelKorrektur());
        return q;
    }
    case 2: {
        // This call must come before the next line because it may still be learning
        // druck_offsetDPS, which is subtracted there. It returns the value with its zero still
        // included, or 0 below the threshold. If the lower limit is 50 and the zero was learned at
        // 0.055, the offset is 5, and a later 0.255 becomes 0.255 - 0.055 = 0.2.
        T_FLOAT32 r = i16FktOffsetLadenDPS(v);
        r -= (para(KONF_DF_0_10V_LOW) + druck_offsetDPS) / 1000.0f;
        if (r < 0)
            r = 0;
        // An empty span gives no flow rather than a division by zero.
        const T_INTEGER32 spanne = para(KONF_DF_0_10V_HIGH) - para(KONF_DF_0_10V_LOW);
        r = spanne == 0 ? 0.0f : r / (spanne / 1000.0f) * 0.6f;
        // Oil leaves here, so the pressure deduction below applies to the other media only.
        if (oel)
            return T_INTEGER32(WurzelDurchfluss(r) * 100 / OelKorrektur());
        // Pressure to be deducted from the signal: the vessel's measured pressure if that sensor
        // is enabled, otherwise an estimate from the internal temperature. If the internal sensor
        // is out of range, nothing is deducted. The factor 0.0006 matches the 0.6 scale above, so
        // a pressure value of 1000 would cancel a full span.
        T_FLOAT32 s = 0.0f;
        if (para(EN_PRESSURE_VESSEL) != 0) {
            s = para(ISTWERT_DRUCK_BEHAELTER) * 0.0006f;
        } else if ((u16GetSensorStatus(ISTWERT_INTERN) & (STATUS_UEBERLAUF | STATUS_UNTERLAUF)) == 0) {
            const T_FLOAT32 t = i16Fkt_NormToMb(stIoDatenZoneIn[0].f32IstwertMB, -30, 400);
            // The cubic goes negative at low temperatures, about -2.4 at 20 degrees, and the clamp
            // below then stops it from adding flow. At 100 degrees it yields about 5.7.
            s = (0.0000475f * t * t * t - 0.0076623f * t * t + 0.4309793f * t - 8.315349f) * 0.0006f;
        }
        if (s < 0)
            s = 0;
        r -= s;
        if (r <= 0)
            return 0;
        // Adding 5 before the division by 10 rounds the result, unlike WurzelDurchfluss, which
        // truncates: CAL_FLOW = 100 and r = 1 give 640 here.
        return T_INTEGER32((std::sqrt(r * 4095.0f) * para(CAL_FLOW) + 5.0f) / 10.0f);
    }
    default:
        return 0;
    }
}

void KanalDurchfluss(sIoDatenZoneIn &k, T_FLOAT32 v)
{
    // Leaving early also skips Durchfluss, so this path neither learns a zero nor changes the
    // blink flag.
    if (para(LECKSTOP_BETRIEB) != 0 || !konf(KONF_DURCHFLUSS_ANZEIGE)) {
        df_unter_messbereich = false;
        k.i16AnzeigeWert = 0;
        QuittiereAlarmLogbuchEintrag(AL_VOLUMEN_UNTER_4MA, 0);
        SetzeSH(SH_DURCHFLUSS, true, true);
        return;
    }
    StatusBits(SH_DURCHFLUSS, k.u16StatusMB);
    // Tests the raw current as delivered by the I/O, before averaging, offset and scaling.
    if (para(FLOW_INPUT) == 1)
        vFkt_AlarmWenn(AL_VOLUMEN_UNTER_4MA, k.f32IstwertVonIo < GRENZE_4MA);
    bool unter = false;
    const T_INTEGER32 q = Durchfluss(v, unter);
    // Stored once: the screens and the trend read it from other threads.
    df_unter_messbereich = unter || (k.u16StatusMB & STATUS_UNTERLAUF) != 0;
    // The limit to 0..9999 must come before the narrowing, since the calculated flow can exceed 16
    // bits.
    k.i16AnzeigeWert = T_INTEGER16(q < 0 ? 0 : q > 9999 ? 9999 : q);
}

// ---- pressures ----

void KanalDruck(sIoDatenZoneIn &k, T_FLOAT32 v, bool behaelter)
{
    const int paar = behaelter ? SH_DRUCK_BEHAELTER : SH_DRUCK_VL;
    // Presence decides only the status bits and the 4 mA alarm. The pressure itself is calculated
    // and stored in either case.
    const bool vorhanden = konf(KONF_DRUCK_ANZEIGE) && para(behaelter ? EN_PRESSURE_VESSEL : EN_PRESSURE_VL) != 0;
    const T_INTEGER32 eingang = para(IN_PRESS);
    if (vorhanden) {
        const T_UNSIGNED16 st = k.u16StatusMB;
        bool unter = st & STATUS_UNTERLAUF;
        if (eingang == 1) {
            // The raw current replaces the calculated under range because it reacts earlier: 0.17
            // scales to (0.17 - 0.2) * 1.25 = -0.0375, still above the -0.05 limit of
            // vKalkIstwert, yet it is already below the broken-wire limit of 0.175.
            unter = k.f32IstwertVonIo < GRENZE_4MA;
            vFkt_AlarmWenn(behaelter ? AL_DRUCK_AUSDEHN_UNTER_4MA : AL_DRUCK_VL_UNTER_4MA, unter);
        }
        SetzeSH(paar, st & STATUS_UEBERLAUF, unter);
    } else {
        SetzeSH(paar, true, true);
    }
    // Stretches 0.5-3.5 V, which arrives as 0.05 to 0.35 of the 0-10 V range, to 0..1. The range
    // status was already decided on the unstretched value.
    if (eingang == 3)
        v = v * 3.333333f - 0.166667f;
    const T_INTEGER32 cal = para(behaelter ? CAL_PRESS_VESSEL : CAL_PRESS_VL);
    // Scaling to ten times the calibration value gives the extra digit. Sat16 keeps the upper end
    // within 16 bits: a calibration of 4000 would need 40000 and is held at 32767.
    const T_INTEGER16 p = i16Fkt_NormToMb(v, 0, Sat16(cal * 10));
    (behaelter ? Istwert_Druck_Behaelter_C : Istwert_Druck_Vl_C) = p;
    k.i16AnzeigeWert = T_INTEGER16((p + 5) / 10);
}

// ---- channel-specific finishing ----

void KanalRuecklaufSpannung(sIoDatenZoneIn &k, T_FLOAT32 v)
{
    // This voltage input is a substitute for the return sensor of channel 2. If that sensor is
    // enabled, the shared status pair and alarms are left alone here, because channel 2 maintains
    // them.
    const bool rl = para(EN_SENSOR_RL) != 0;
    const bool tFlow = para(EN_SENSOR_T_FLOW) == 1;
    const T_INTEGER16 a = rz[0].mb_anfang, e = rz[0].mb_ende;
    if (!rl && tFlow) {
        AlarmPaar(SH_RUECKLAUF, k.u16StatusMB, AL_RUECKLAUF_SENSOR_DEFEKT_MIN, AL_RUECKLAUF_SENSOR_DEFEKT_MAX);
        const T_FLOAT32 d = Spanne(KONF_TEMP_0_10V_HIGH, KONF_TEMP_0_10V_LOW);
        const T_FLOAT32 g = (v * 1000.0f - para(KONF_TEMP_0_10V_LOW)) / d + para(OFFSET_RL) / 1000.0f;
        // Converts to the scale of the Pt100 channels so that RegelFuehler can use either source
        // alike: g = 0.5 means 50 degrees and gives (50 + 30) / 430 = 0.186.
        RuecklaufBitWert = norm_to_bit((g * 100.0f + 30.0f) / 430.0f); // 0..100 degC within -30..400
        const T_INTEGER16 m0 = rz[0].mb_0, m100 = rz[0].mb_100;
        // Interpolates between the display values for 0 and 100 degrees, which covers the unit as
        // well: with 32 and 212, g = 0.5 gives 32 + 90 = 122.
        const T_INTEGER32 anz = m0 + T_INTEGER32((m100 - m0) * g + 0.5f);
        k.i16AnzeigeWert = T_INTEGER16(anz < a ? a : anz > e ? e : anz);
        // Stored in channel 2's record, where that channel puts its own tenths when its sensor is
        // enabled. The range 0..1000 stands for 0 to 100.0 degrees.
        stIoDatenZoneIn[2].i16AnzeigeWert_10tel = i16Fkt_NormToMb(g, 0, 1000);
        return;
    }
    if (!rl) {
        NichtVorhanden(SH_RUECKLAUF, AL_RUECKLAUF_SENSOR_DEFEKT_MIN, AL_RUECKLAUF_SENSOR_DEFEKT_MAX);
    }
    k.i16AnzeigeWert = T_INTEGER16(0 < a ? a : 0 > e ? e : 0);
}

void KanalFilm(sIoDatenZoneIn &k, T_FLOAT32 v)
{
    if (konf(KONF_FILM)) {
        const T_UNSIGNED16 st = k.u16StatusMB;
        // While the controller is still initialising, a range error is treated like a good
        // reading: alarms are acknowledged, and the error flags and status bits are cleared.
        if ((st & (STATUS_UEBERLAUF | STATUS_UNTERLAUF)) && ReglerInitState == 0) {
            film_error_alarm.fetch_or(0x01);
            AlarmPaar(SH_FILM, st, AL_FILM_SENSOR_DEFEKT_MIN, AL_FILM_SENSOR_DEFEKT_MAX);
        } else {
            QuittiereAlarmLogbuchEintrag(AL_FILM_SENSOR_DEFEKT_MIN, 0);
            QuittiereAlarmLogbuchEintrag(AL_FILM_SENSOR_DEFEKT_MAX, 0);
            film_error_alarm.fetch_and(T_UNSIGNED8(~0x03));
            SetzeSH(SH_FILM, false, false);
        }
    } else {
        film_error_alarm.fetch_and(T_UNSIGNED8(~0x03));
        NichtVorhanden(SH_FILM, AL_FILM_SENSOR_DEFEKT_MIN, AL_FILM_SENSOR_DEFEKT_MAX);
    }
    k.i16AnzeigeWert = TemperaturAnzeige(v);
}

void KanalExtern(sIoDatenZoneIn &k, T_FLOAT32 v)
{
    if (konf(KONF_EXT_FUEHLER)) {
        const T_UNSIGNED16 st = k.u16StatusMB;
        const bool unter = st & STATUS_UNTERLAUF;
        // A break of the external sensor matters only while it controls.
        const bool ueber = para(SENSOR_STATUS) == 1 && (st & STATUS_UEBERLAUF);
        vFkt_AlarmWenn(AL_EXTERNER_SENSOR_DEFEKT_MIN, unter);
        vFkt_AlarmWenn(AL_EXTERNER_SENSOR_DEFEKT_MAX, ueber);
        SetzeSH(SH_EXT, ueber, unter);
    } else {
        NichtVorhanden(SH_EXT, AL_EXTERNER_SENSOR_DEFEKT_MIN, AL_EXTERNER_SENSOR_DEFEKT_MAX);
    }
    const T_INTEGER32 typ = para(TYPE_EXT_SENSOR);
    if (typ >= 4 && typ <= 6)
        k.i16AnzeigeWert = i16Fkt_NormToMb(v, T_INTEGER16(para(KONF_IST_OUT_GRENZE_LOW)),
                                           T_INTEGER16(para(KONF_IST_OUT_GRENZE_HIGH)));
    else
        k.i16AnzeigeWert = TemperaturAnzeige(v);
}

void KanalKuehlwasserAus(sIoDatenZoneIn &k, T_FLOAT32 v)
{
    const T_UNSIGNED16 st = k.u16StatusMB;
    // One input serves two roles, coolant outlet or tank temperature, with the outlet taking
    // precedence. Each branch acknowledges the alarms of the role not in use, so that a change of
    // configuration leaves no alarm from the former role.
    if (para(EN_CW_OUTLET) != 0) {
        QuittiereAlarmLogbuchEintrag(AL_TANK_SENSOR_DEFEKT_MIN, 0);
        QuittiereAlarmLogbuchEintrag(AL_TANK_SENSOR_DEFEKT_MAX, 0);
        AlarmPaar(SH_KW_OUTLET, st, AL_KW_ABFL_SENSOR_DEFEKT_MIN, AL_KW_ABFL_SENSOR_DEFEKT_MAX);
    } else if (para(TANK_TEMP_CTR) == 1) {
        QuittiereAlarmLogbuchEintrag(AL_KW_ABFL_SENSOR_DEFEKT_MIN, 0);
        QuittiereAlarmLogbuchEintrag(AL_KW_ABFL_SENSOR_DEFEKT_MAX, 0);
        AlarmPaar(SH_KW_OUTLET, st, AL_TANK_SENSOR_DEFEKT_MIN, AL_TANK_SENSOR_DEFEKT_MAX);
    } else {
        QuittiereAlarmLogbuchEintrag(AL_TANK_SENSOR_DEFEKT_MIN, 0);
        QuittiereAlarmLogbuchEintrag(AL_TANK_SENSOR_DEFEKT_MAX, 0);
        NichtVorhanden(SH_KW_OUTLET, AL_KW_ABFL_SENSOR_DEFEKT_MIN, AL_KW_ABFL_SENSOR_DEFEKT_MAX);
    }
    k.i16AnzeigeWert = TemperaturAnzeige(v);
}

// Temperature channel with an optional presence condition.
void KanalTemperatur(sIoDatenZoneIn &k, T_FLOAT32 v, bool vorhanden, int paar, eAlarmIndex unter, eAlarmIndex ueber)
{
    if (vorhanden)
        AlarmPaar(paar, k.u16StatusMB, unter, ueber);
    else
        NichtVorhanden(paar, unter, ueber);
    k.i16AnzeigeWert = TemperaturAnzeige(v);
}

void StatusOderNichtVorhanden(int paar, bool vorhanden, T_UNSIGNED16 st)
{
    if (vorhanden)
        StatusBits(paar, st);
    else
        SetzeSH(paar, true, true);
}

void KanalAbschluss(int kanal, sIoDatenZoneIn &k, T_FLOAT32 v)
{
    switch (kanal) {
    case 0:
        KanalTemperatur(k, v, true, SH_INTERN, AL_REGEL_SENSOR_DEFEKT_MIN, AL_REGEL_SENSOR_DEFEKT_MAX);
        k.i16AnzeigeWert_10tel = i16Fkt_NormToMb(v, -300, 4000);
        break;
    case 1:
        KanalTemperatur(k, v, konf(KONF_VORLAUF), SH_VORLAUF, AL_VL_SENSOR_DEFEKT_MIN, AL_VL_SENSOR_DEFEKT_MAX);
        break;
    case 2:
        // Without this sensor the status pair and alarms are not touched, because channel 6 then
        // decides about them.
        if (para(EN_SENSOR_RL) == 1) {
            AlarmPaar(SH_RUECKLAUF, k.u16StatusMB, AL_RUECKLAUF_SENSOR_DEFEKT_MIN, AL_RUECKLAUF_SENSOR_DEFEKT_MAX);
            k.i16AnzeigeWert_10tel = i16Fkt_NormToMb(v, -300, 4000);
        }
        k.i16AnzeigeWert = TemperaturAnzeige(v);
        break;
    case 3: KanalFilm(k, v); break;
    case 4: KanalExtern(k, v); break;
    case 5: KanalDurchfluss(k, v); break;
    case 6: KanalRuecklaufSpannung(k, v); break;
    case 7: KanalDruck(k, v, false); break;
    case 8: KanalDruck(k, v, true); break;
    case 9:
        k.i16AnzeigeWert = i16Fkt_NormToMb(v, T_INTEGER16(para(KONF_IST_OUT_GRENZE_LOW)),
                                           T_INTEGER16(para(KONF_IST_OUT_GRENZE_HIGH)));
        break;
    case 10:
        KanalTemperatur(k, v, para(EN_CW_INLET) != 0, SH_KW_INLET, AL_KW_ZUL_SENSOR_DEFEKT_MIN,
                        AL_KW_ZUL_SENSOR_DEFEKT_MAX);
        break;
    case 11: KanalKuehlwasserAus(k, v); break;
    case 12:
        KanalTemperatur(k, v, para(EN_MONITOR_MOTOR) != 0, SH_MOTOR, AL_MOTORTEMP_SENSOR_DEFEKT_MIN,
                        AL_MOTORTEMP_SENSOR_DEFEKT_MAX);
        break;
    case 13: {
        StatusOderNichtVorhanden(SH_DRUCK_DIFF, para(EN_DIFFPRESS_CW) != 0, k.u16StatusMB);
        const T_FLOAT32 d = Spanne(KF_DIFFPR_HIGH, KF_DIFFPR_0);
        k.i16AnzeigeWert = i16Fkt_NormToMb((v * 1000.0f - para(KF_DIFFPR_0)) / d, 0, T_INTEGER16(para(DIFFPR_MAX)));
        break;
    }
    case 14: {
        StatusOderNichtVorhanden(SH_DRUCK_FUELL, para(EN_PRESS_FILL) != 0, k.u16StatusMB);
        const T_FLOAT32 d = Spanne(DRUCK_FUELL_HIGH, DRUCK_FUELL_LOW);
        const T_FLOAT32 tief = T_FLOAT32(para(DRUCK_FUELL_LOW));
        T_FLOAT32 p = v;
        // The limits are in hundredths of a mA or V. With 4-20 mA the scaling has already removed
        // the 4 mA, so no lower limit is subtracted. For limits of 400 and 2000, 4 mA gives 0 both
        // ways: (0.2 * 2000 - 400) / 1600 on the 0-20 mA input and 0 * 1600 / 1600 on the 4-20 mA
        // input.
        switch (para(FUELLDRUCK_INPUT)) {
        case 0: p = (v * 2000.0f - tief) / d; break;
        case 1: p = v * 1600.0f / d; break;
        case 2: p = (v * 1000.0f - tief) / d; break;
        default: break;
        }
        k.i16AnzeigeWert = i16Fkt_NormToMb(p, 0, T_INTEGER16(para(CAL_PR_FILL)));
        break;
    }
    default:
        SetzeSH(SH_RESERVE, true, true);
        k.i16AnzeigeWert = i16Fkt_NormToMb(v, 0, 1000);
        break;
    }
}

// Result parameter of each channel (channels 2 and 6 conditionally).
const T_INTEGER16 ergebnisParameter[IO_KANAELE] = {
    ISTWERT_INTERN, ISTWERT_VORLAUF, ISTWERT_RUECKLAUF, ISTWERT_FILM, ISTWERT_EXT, ISTWERT_DURCHFLUSS,
    ISTWERT_RUECKLAUF, ISTWERT_DRUCK_VL, ISTWERT_DRUCK_BEHAELTER, SOLLWERT_EXT, ISTWERT_KW_INLET,
    ISTWERT_KW_OUTLET, ISTWERT_MOTOR_TEMP, ISTWERT_DRUCK_DIFF_COOLW, ISTWERT_DRUCK_FUELLLEITUNG,
    ISTWERT_DIA_RESERVE,
};

// STAND: the unit changes' count before the channel was computed; a value
// computed in units that changed meanwhile is not written.
void SpeichereErgebnis(int kanal, T_UNSIGNED32 stand)
{
    sIoDatenZoneIn &k = stIoDatenZoneIn[kanal];
    T_INTEGER16 wert = k.i16AnzeigeWert;
    // Channels 2 and 6 write the same parameter. Their conditions exclude each other, so just one
    // of them supplies the return temperature; without an enabled source neither writes it.
    if (kanal == 2) {
        if (para(EN_SENSOR_RL) != 1)
            return;
        RuecklaufBitWert = norm_to_bit(k.f32IstwertMB);
    } else if (kanal == 6) {
        if (para(EN_SENSOR_RL) != 0 || para(EN_SENSOR_T_FLOW) != 1)
            return;
    } else if (kanal == 5) {
        wert = LadeDurchflussIstwert(wert);
    }
    bFkt_IstwertSchreiben(stand, ergebnisParameter[kanal], 0, wert);
}

void RegelFuehler()
{
    const T_INTEGER16 a = rz[0].mb_anfang, e = rz[0].mb_ende;
    T_INTEGER16 i = 0;
    // Sets the display value, the internal bit value and the sensor status of the controlled
    // quantity together. Bus sources (2, 6, 7) provide a display value that is converted to bits,
    // whereas sensor sources use the normalised value, which is finer than the rounded display.
    // Unknown selections fall back to the internal sensor.
    switch (AktuellerIstwert.load()) {
    case 2:
        i = i16Fkt_GetIstwertVonDP();
        rz[0].x = anz_to_bit(i, a, e);
        break;
    case 3: {
        const sIoDatenZoneIn &k = stIoDatenZoneIn[4];
        i = k.i16AnzeigeWert;
        const T_INTEGER32 typ = para(TYPE_EXT_SENSOR);
        if (typ >= 4 && typ <= 6) {
            const T_INTEGER32 tief = para(KONF_IST_OUT_GRENZE_LOW), hoch = para(KONF_IST_OUT_GRENZE_HIGH);
            // An electrical input is normalised to its own limits, so it is first converted to
            // degrees and then to the -30..400 scale: limits of 0 and 100 with 0.5 give (50 + 30)
            // / 430 = 0.186.
            rz[0].x = norm_to_bit(((hoch - tief) * k.f32IstwertMB + 30 + tief) / 430.0f);
        } else {
            rz[0].x = norm_to_bit(k.f32IstwertMB);
        }
        u16SenorStatusRegelFuehler = k.u16StatusMB.load();
        break;
    }
    case 4:
        i = T_INTEGER16(para(ISTWERT_RUECKLAUF));
        rz[0].x = RuecklaufBitWert.load();
        u16SenorStatusRegelFuehler = u16GetSensorStatus(ISTWERT_RUECKLAUF);
        break;
    case 5:
        i = stIoDatenZoneIn[1].i16AnzeigeWert;
        rz[0].x = norm_to_bit(stIoDatenZoneIn[1].f32IstwertMB);
        u16SenorStatusRegelFuehler = stIoDatenZoneIn[1].u16StatusMB.load();
        break;
    case 6:
        i = NodeProcess::i16Fkt_GetIstwertVonOPCUA();
        rz[0].x = anz_to_bit(i, a, e);
        break;
    case 7:
        i = i16Fkt_GetIstwertVonPN();
        rz[0].x = anz_to_bit(i, a, e);
        break;
    default:
        i = stIoDatenZoneIn[0].i16AnzeigeWert;
        rz[0].x = norm_to_bit(stIoDatenZoneIn[0].f32IstwertMB);
        u16SenorStatusRegelFuehler = stIoDatenZoneIn[0].u16StatusMB.load();
        break;
    }
    put_parameter(ISTWERT, 0, i, NUR_RAM, FALSE);
}

// Base board's reset budget of its error latch.
int i32ResetBudget = 15;

// Marks a silent board's channels as missing data.
void KanaeleOhneDaten(sIoDatenZoneIn *kanaele, std::initializer_list<int> liste)
{
    for (int n : liste) {
        // The raw status makes the next vKalkIstwert take its fault branch, and the second flag
        // shows the missing data at once, before that calculation runs.
        kanaele[n].u16StatusVonIo.fetch_or(STATUS_UEBERLAUF | STATUS_KEINE_DATEN);
        kanaele[n].u16StatusMB.fetch_or(STATUS_KEINE_DATEN);
    }
}

// True when the card's watchdog exceeded LIMIT (it is then held there).
bool Stumm(int karte, T_UNSIGNED16 limit)
{
    std::atomic<T_UNSIGNED16> &w = stIoDatenKarteIn[karte].u16Watchdog;
    if (w.load() <= limit)
        return false;
    // The counter is not raised here. After being held at the limit it must rise again before the
    // next check, or the card counts as answering.
    w = limit;
    return true;
}

void WatchdogVerteiler(int board)
{
    const int karte = 8 + board;
    if (Stumm(karte, 50)) {
        const int j = board * 8;
        // The two boards' channels are interleaved in one array: board 0 owns 0-7, 16-23, 32, 34
        // and 36, and board 1 owns 8-15, 24-31, 33, 35 and 37.
        KanaeleOhneDaten(stIoDatenWVZoneIn, {j, j + 1, j + 2, j + 3, j + 4, j + 5, j + 6, j + 7, 16 + j, 17 + j,
                                             18 + j, 19 + j, 20 + j, 21 + j, 22 + j, 23 + j, 32 + board, 34 + board,
                                             36 + board});
        stIoDatenKarteIn[karte].i16SwVersion = 0;
        SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_BOARD, board, 0);
    } else {
        QuittiereAlarmLogbuchEintragWasserVerteiler(AL_WV_BOARD, board, 0);
    }
}

} // namespace

T_FLOAT32 x_filter(T_FLOAT32 WertNeu, T_INTEGER16 FilterZeit, T_UNSIGNED8 MessKanal, T_BOOL ResetAktiv)
{
    if (MessKanal >= IO_KANAELE)
        return WertNeu;
    return f32Fkt_FilterKanal(stIoDatenZoneIn[MessKanal], WertNeu, FilterZeit, ResetAktiv);
}

T_FLOAT32 f32Fkt_FilterKanal(sIoDatenZoneIn &k, T_FLOAT32 WertNeu, T_INTEGER16 FilterZeit, T_BOOL ResetAktiv)
{
    const T_INTEGER16 t = FilterZeit;
    // Below 0.3 s the weight 3 / T exceeds 1 and the filter would overshoot
    // or never settle: such times pass the value through.
    if (t >= 3 && !ResetAktiv && t == k.i16FilterZeitAlt) {
        // The sum settles at T / 3 times the input, so the output is the old value weighted (T -
        // 3) / T plus the new one weighted 3 / T. With T = 30, an old value of 0.5 and a new one
        // of 0.8, the sum becomes 0.8 + 5 * 0.9 = 5.3 and the output 0.53.
        const T_FLOAT32 s = WertNeu + k.f32SummeAltWert * (t - 3) / t;
        k.f32SummeAltWert = s;
        return s * 3 / t;
    }
    k.i16FilterZeitAlt = t;
    // Starts with the sum of a settled filter, so the next output continues from this value
    // instead of climbing from zero.
    k.f32SummeAltWert = t * WertNeu * 0.3333f;
    return WertNeu;
}

T_FLOAT32 i16FktOffsetAbziehen(T_FLOAT32 wert)
{
    // While learning, the zero equals the input and the difference is 0, so no flow is returned
    // before the pump has run.
    if (NullLernen(nullDruckdifferenz))
        nullDruckdifferenz.wert = wert;
    const T_FLOAT32 r = wert - nullDruckdifferenz.wert;
    if (UeberSchwelle(r)) {
        df_blink_flag = false;
        return r > 0 && !change_flag ? r : 0.0f;
    }
    df_blink_flag = true;
    return 0.0f;
}

T_FLOAT32 i16FktOffsetLadenDPS(T_FLOAT32 wert)
{
    if (NullLernen(nullDPS)) {
        // The deviation from the configured lower limit is in thousandths of the range. Beyond 20
        // either way, that is 2 percent, the sensor is reported as defective, but the deviation is
        // still stored and used.
        const T_INTEGER32 o = i16Fkt_NormToMb(wert, 0, 1000) - para(KONF_DF_0_10V_LOW);
        druck_offsetDPS = Sat16(o);
        if (o < -20 || o > 20)
            SetzeAlarmLogbuchEintrag(AL_DURCHFLUSS_DEFEKT, 0);
    }
    if (UeberSchwelle(wert)) {
        df_blink_flag = false;
        return wert;
    }
    df_blink_flag = true;
    return 0.0f;
}

void vKalkIstwert(T_UNSIGNED8 u8SensorKanal)
{
    if (u8SensorKanal >= IO_KANAELE)
        return;
    const int kanal = u8SensorKanal;
    sIoDatenZoneIn &k = stIoDatenZoneIn[kanal];
    const sKanalWahl wahl = KanalWahl(kanal);
    const sMessbereich &typ = sSensorInfo[wahl.typ];

    const T_FLOAT32 roh = k.f32IstwertVonIo;
    // Averages the last two raw readings to damp noise. During initialisation the previous one may
    // not be meaningful yet, so the new reading is used alone.
    const T_FLOAT32 a = ReglerInitState != 0 ? roh : (roh + k.f32IstwertVonIoAlt) * 0.5f;
    k.f32IstwertVonIoAlt = roh;

    T_FLOAT32 f = (a - typ.f32Offset) * typ.f32Verstaerkung;
    const T_FLOAT32 korrektur = typ.pLinTabelle->f32_KorrekturFaktor;
    if (korrektur != KEINE_KALTSTELLE) {
        // Cold junction: the terminal block's temperature over 80 degC.
        const T_FLOAT32 c = stIoDatenKarteIn[0].i16Klemme / 8000.0f;
        if (c > 0.96f)
            f = 1.02f;
        else if (c < -0.29f)
            f = -0.06f;
        else
            f += korrektur * c;
    }
    f = f32Fkt_fLinearisierung(f, *typ.pLinTabelle);

    const T_UNSIGNED16 vonIo = k.u16StatusVonIo;
    const T_UNSIGNED16 ohne = T_UNSIGNED16(k.u16StatusMB & ~(STATUS_UEBERLAUF | STATUS_UNTERLAUF | STATUS_KEINE_DATEN));
    T_FLOAT32 v;
    // A fault reported by the I/O overrides the calculated value, and missing data counts as an
    // over range. The no-data mark in u16StatusMB survives these branches and is removed only once
    // a reading lies within the limits.
    if (vonIo & (STATUS_UEBERLAUF | STATUS_KEINE_DATEN)) {
        k.f32IstwertMBohneOffset = 1.02f;
        v = 1.01f;
        k.u16StatusMB = T_UNSIGNED16((k.u16StatusMB & ~STATUS_UNTERLAUF) | STATUS_UEBERLAUF);
    } else if (vonIo & STATUS_UNTERLAUF) {
        k.f32IstwertMBohneOffset = -0.06f;
        v = -0.05f;
        k.u16StatusMB = T_UNSIGNED16((k.u16StatusMB & ~STATUS_UEBERLAUF) | STATUS_UNTERLAUF);
    } else {
        k.f32IstwertMBohneOffset = f;
        v = wahl.offset + f;
        // The value may leave 0..1 slightly before it counts as a fault. On a -30..400 degree
        // range the limits are 404.3 and -51.5 degrees.
        if (v > 1.01f) {
            v = 1.01f;
            k.u16StatusMB = T_UNSIGNED16((k.u16StatusMB & ~STATUS_UNTERLAUF) | STATUS_UEBERLAUF);
        } else if (v < -0.05f) {
            v = -0.05f;
            k.u16StatusMB = T_UNSIGNED16((k.u16StatusMB & ~STATUS_UEBERLAUF) | STATUS_UNTERLAUF);
        } else {
            k.u16StatusMB = ohne;
        }
    }
    // Stored before filtering, so control through RegelFuehler works on the unfiltered value,
    // while the finishing step below derives the display value from the filtered one.
    k.f32IstwertMB = v;
    if (wahl.filter)
        v = x_filter(v, T_INTEGER16(para(FILTER_PROCESS)), u8SensorKanal, reset_verz != 0);
    KanalAbschluss(kanal, k, v);
}

void get_istwert(T_INTEGER16 i16MessKanal)
{
    if (i16MessKanal < 0 || i16MessKanal >= IO_KANAELE)
        return;
    // Must be read before the calculation. Taken afterwards, it would match even if the units had
    // changed halfway, and a value in the old unit would be written.
    const T_UNSIGNED32 stand = u32Fkt_EinheitenStand();
    vKalkIstwert(T_UNSIGNED8(i16MessKanal));
    SpeichereErgebnis(i16MessKanal, stand);
    RegelFuehler();
}

void vFkt_BerechneAlleMesswerte()
{
    // Refreshes the channel records only; result parameters and the control value are written by
    // get_istwert.
    for (T_UNSIGNED8 k = 0; k <= IO_KANAELE; ++k)
        vKalkIstwert(k);
}

T_INTEGER32 i32Fkt_DurchflussAnzeige(T_INTEGER32 wert)
{
    // Only the displayed number is replaced; the stored flow keeps the lower end of the
    // transmitter's range.
    return df_unter_messbereich.load() ? 0 : wert;
}

T_UNSIGNED16 u16GetSensorStatus(T_UNSIGNED16 u16Index)
{
    int kanal = -1;
    switch (u16Index) {
    case ISTWERT_INTERN: kanal = 0; break;
    case ISTWERT_RUECKLAUF:
        // Follows the same choice between channels 2 and 6 as SpeichereErgebnis, so that status
        // and value come from the same input. The two conditions must be changed together.
        if (para(EN_SENSOR_RL) == 1)
            kanal = 2;
        else if (para(EN_SENSOR_RL) == 0 && para(EN_SENSOR_T_FLOW) == 1)
            kanal = 6;
        break;
    case ISTWERT_EXT: kanal = 4; break;
    case ISTWERT_FILM: kanal = 3; break;
    case ISTWERT_VORLAUF: kanal = 1; break;
    case ISTWERT_KW_INLET: kanal = 10; break;
    case ISTWERT_KW_OUTLET: kanal = 11; break;
    case ISTWERT_MOTOR_TEMP: kanal = 12; break;
    case ISTWERT: return u16SenorStatusRegelFuehler;
    default: break;
    }
    // Indices without a channel here, such as the pressures and the flow, return 0, which a caller
    // cannot tell from a sensor without faults.
    return kanal < 0 ? 0 : stIoDatenZoneIn[kanal].u16StatusMB.load();
}

void vCheckWatchdog(T_UNSIGNED8)
{
    if (u16ExtStatus.load() & 0x0080) {
        // Each call that finds the error latch set spends one reset command. Only when all 15 are
        // used up is the alarm raised, and the budget is refilled once the alarm is actually set.
        // A good status does not refill it.
        if (i32ResetBudget > 0) {
            --i32ResetBudget;
            u16SonderBefehl[0] = 1;
        } else {
            SetzeAlarmLogbuchEintrag(AL_IO_ERR_CONNECTION, 0);
            if (AlVar[AL_IO_ERR_CONNECTION].AlarmGesetzt)
                i32ResetBudget = 15;
        }
    } else {
        QuittiereAlarmLogbuchEintrag(AL_IO_ERR_CONNECTION, 0);
    }

    if (Stumm(0, 30)) {
        SetzeAlarmLogbuchEintrag(AL_IO_BOARD, 0);
        err0.fetch_or(0x02);
    } else {
        QuittiereAlarmLogbuchEintrag(AL_IO_BOARD, 0);
        err0.fetch_and(T_UNSIGNED8(~0x02));
    }
}

void vCheckWatchdogDiagnose()
{
    if (Stumm(4, 50)) {
        // Marks the channels of the diagnosis board, then clears its contacts and version so that
        // old readings do not look current.
        KanaeleOhneDaten(stIoDatenZoneIn, {10, 11, 12, 13, 14, 15});
        stIoDatenKarteIn[4].i16ExtKontakte = 0;
        stIoDatenKarteIn[4].i16SwVersion = 0;
        SetzeAlarmLogbuchEintrag(AL_DIAGNOSE_BOARD, 0);
    } else {
        QuittiereAlarmLogbuchEintrag(AL_DIAGNOSE_BOARD, 0);
    }
}

void vCheckWatchdogWasserVerteiler_1()
{
    WatchdogVerteiler(0);
}

void vCheckWatchdogWasserVerteiler_2()
{
    if (konf(KONF_VERTEILER_2))
        WatchdogVerteiler(1);
}

void vFkt_KartenVersionenEintragen()
{
    put_parameter(SW_VERSION_IO_BOARD, 0, stIoDatenKarteIn[0].i16SwVersion, NUR_RAM, FALSE);
    put_parameter(SW_VERSION_DIAGNOSE_BOARD, 0, stIoDatenKarteIn[4].i16SwVersion, NUR_RAM, FALSE);
    put_parameter(SW_VERSION_WV_1, 0, stIoDatenKarteIn[8].i16SwVersion, NUR_RAM, FALSE);
    put_parameter(SW_VERSION_WV_2, 0, stIoDatenKarteIn[9].i16SwVersion, NUR_RAM, FALSE);
}

T_BOOL CheckIO_Karten()
{
    vFkt_KartenVersionenEintragen();
    const bool basis = u16ExtStatus.load() & 0x0002;
    const bool diagnose = u16ExtStatusDia.load() & 0x0002;
    if (!basis && !diagnose)
        return FALSE;
    // The alarm's value tells which board reported the error: 1 for the base board, 2 for the
    // diagnosis board, 3 for both.
    SetzeAlarmLogbuchEintrag(AL_ERR0_IO, T_INTEGER16(basis && diagnose ? 3 : basis ? 1 : 2));
    return TRUE;
}

T_BOOL CheckIO_KartenWV()
{
    vFkt_KartenVersionenEintragen();
    T_BOOL gesetzt = FALSE;
    for (int board = 0; board < 2; ++board) {
        if ((board == 0 ? u16ExtStatusWV_1 : u16ExtStatusWV_2).load() & 0x0002) {
            SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_ERR0_IO, board, 0);
            gesetzt = TRUE;
        }
    }
    return gesetzt;
}

T_UNSIGNED16 get_ext_kontakte()
{
    // Besides returning the base board's contacts, each call refreshes u16ExtKonDia from the
    // diagnosis board.
    u16ExtKonDia = T_UNSIGNED16(stIoDatenKarteIn[4].i16ExtKontakte.load());
    return T_UNSIGNED16(stIoDatenKarteIn[0].i16ExtKontakte.load());
}

void vIstwerteZuruecksetzen()
{
    for (sIoDatenZoneIn *feld : {stIoDatenZoneIn, stIoDatenWVZoneIn}) {
        const int n = feld == stIoDatenZoneIn ? IO_KANAELE : WV_KANAELE;
        for (int i = 0; i < n; ++i) {
            sIoDatenZoneIn &k = feld[i];
            k.f32IstwertVonIo = 0;
            k.f32IstwertVonIoAlt = 0;
            k.f32IstwertMBohneOffset = 0;
            k.f32IstwertMB = 0;
            k.i16AnzeigeWert = 0;
            k.i16AnzeigeWert_10tel = 0;
            k.u16StatusVonIo = 0;
            k.u16StatusMB = 0;
            k.i16ZweitWert = 0;
            k.f32SummeAltWert = 0;
            // A stored time of 0 differs from any time of 3 or more, so the next filter call
            // starts afresh from its new value.
            k.i16FilterZeitAlt = 0;
        }
    }
    SensorStatusSH = 0;
    RuecklaufBitWert = 0;
    Istwert_Druck_Vl_C = 0;
    Istwert_Druck_Behaelter_C = 0;
    film_error_alarm = 0;
    df_blink_flag = false;
    df_unter_messbereich = false;
    druck_offsetDPS = 0;
    u16SenorStatusRegelFuehler = 0;
    // Opens the learning of both flow zeros again; they then follow the input until the pump is
    // next seen running.
    nullDruckdifferenz = sNullpunkt{};
    nullDPS = sNullpunkt{};
    i32ResetBudget = 15;
}
