/*
 * Runs the master side of the board bus: it builds one request per tick from the schedule, gathers
 * arriving bytes per port, checks each frame and spreads its contents over the channel and card
 * images. vFkt_MBIO_TransmitIoCardBus moves u32ComListCounter on, has the value builder of the
 * addressed card fill bytes 12 to 14 and empties the list of replies already stored. Empfange
 * collects a frame and hands it to vFkt_MBIO_IoEmpfangKomunikation, which counts and drops it or
 * stores it by card and command. Sender and receivers meet in that reply list, in the per-card
 * watchdog and in the EEPROM read address, which a stored reply advances and the next read request
 * sends.
 */
#include "Application/Regler/IoBus.h"

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Pumpenausgang.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Tools/Echtzeit.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/TimingWindow.h"

#include <algorithm>
#include <cstring>
#include <mutex>

// Slot n is sent at the n-th tick of the 600 ms pass.
const sIoKommunikation stIoComList[IO_COM_LIST_LAENGE] = {
    {0, 0x10, 0, 0x01, 1},  {1, 0x10, 0, 0x00, 0},  {8, 0x50, 0, 0x08, 11}, {9, 0x50, 0, 0x00, 19},
    {4, 0x30, 0, 0x00, 1},  {5, 0x30, 3, 0x02, 0},  {0, 0x11, 1, 0x01, 5},  {1, 0x11, 0, 0x08, 0},
    {8, 0x51, 1, 0x02, 12}, {9, 0x51, 0, 0x00, 20}, {4, 0x31, 0, 0x00, 0},  {5, 0x31, 0, 0x00, 0},
    {0, 0x12, 2, 0x09, 2},  {1, 0x12, 0, 0x00, 0},  {8, 0x52, 0, 0x00, 13}, {9, 0x52, 0, 0x00, 21},
    {4, 0x32, 0, 0x00, 0},  {5, 0x32, 0, 0x08, 0},  {0, 0x13, 3, 0x01, 6},  {1, 0x13, 0, 0x00, 0},
    {8, 0x53, 0, 0x00, 14}, {9, 0x53, 0, 0x00, 22}, {8, 0x5A, 0, 0x08, 29}, {9, 0x5A, 0, 0x00, 30},
    {0, 0x14, 4, 0x01, 3},  {1, 0x14, 0, 0x00, 0},  {8, 0x58, 0, 0x00, 27}, {9, 0x58, 0, 0x08, 28},
    {8, 0x5B, 0, 0x00, 31}, {9, 0x5B, 0, 0x00, 32},
    {0, 0x20, 0, 0x01, 7},  {1, 0x20, 0, 0x00, 0},  {8, 0x54, 0, 0x08, 15}, {9, 0x54, 0, 0x00, 23},
    {4, 0x40, 0, 0x00, 0},  {5, 0x40, 0, 0x00, 0},  {0, 0x21, 1, 0x01, 0},  {1, 0x21, 0, 0x08, 0},
    {8, 0x55, 0, 0x00, 16}, {9, 0x55, 0, 0x00, 24}, {4, 0x41, 1, 0x02, 8},  {5, 0x41, 0, 0x00, 0},
    {0, 0x22, 2, 0x09, 0},  {1, 0x22, 0, 0x00, 0},  {8, 0x56, 0, 0x00, 17}, {9, 0x56, 0, 0x00, 25},
    {4, 0x42, 0, 0x00, 0},  {5, 0x42, 0, 0x08, 0},  {0, 0x23, 3, 0x03, 8},  {1, 0x23, 0, 0x00, 0},
    {8, 0x57, 0, 0x00, 18}, {9, 0x57, 0, 0x00, 26}, {8, 0x5A, 0, 0x08, 29}, {9, 0x5A, 0, 0x00, 30},
    {0, 0x24, 4, 0x05, 4},  {1, 0x24, 0, 0x00, 0},  {8, 0x59, 0, 0x00, 8},  {9, 0x59, 0, 0x08, 8},
    {8, 0x5B, 0, 0x00, 31}, {9, 0x5B, 0, 0x00, 32},
};

s_mb_io_SioBuf SioMBIO{};
s_mb_io_SioBuf SioMBIO_WV{};

std::atomic<T_UNSIGNED8> u8RegelZone{0};
std::atomic<T_UNSIGNED8> u8AktionsFlags{0};

std::atomic<T_UNSIGNED32> u32ComListCounter{0};
std::atomic<T_INTEGER16> i16SensorZaehler{0x1000};
std::atomic<T_UNSIGNED8> u8ZyklusByte{0};

std::atomic<T_UNSIGNED8> OutputIndexWV{0};
std::atomic<T_INTEGER16> OutputValueWV{0};
std::atomic<T_UNSIGNED8> OutputIndexWV_Ventil{0};

std::atomic<T_UNSIGNED16> u16ExtStatusDia{0};
std::atomic<T_UNSIGNED16> u16ExtStatusWV_1{0};
std::atomic<T_UNSIGNED16> u16ExtStatusWV_2{0};
std::atomic<T_UNSIGNED32> u32_anz_ZaehlerRelais1{0};

sIoBusZaehler stIoBusZaehler;

// Indexed directly by card address, so ten places are needed to reach card 9. The sender indexes
// it with the schedule's address unchecked: a schedule entry with a higher address needs a larger
// array.
sIoDatenKarteIn stIoDatenKarteIn[10];

namespace {

// Reload value of the receive time-out, ticks.
T_UNSIGNED8 u8_mb_io_RxTimeOutLadeWert = 2;

// A plain pointer without a lock, read at each send: change it only while no tick can be sending.
tMBIO_Sender aktSender = nullptr;

// The replies (card << 8 | command) stored since the last request: the same
// reply again before the next request is a doubled one. One in a tick's
// time; several when the tick made up slots after a hold and the replies of
// their requests came in together, those of both ports one after the other.
constexpr int ANTWORTEN_JE_FENSTER = 8;
T_INTEGER32 i32Antworten[ANTWORTEN_JE_FENSTER];
int iAntworten = 0;

// Looks only at the first iAntworten places; what lies behind them is left over from earlier
// requests and must not count as a match.
bool bSchonGespeichert(T_INTEGER32 kennung)
{
    return std::find(i32Antworten, i32Antworten + iAntworten, kennung) != i32Antworten + iAntworten;
}

void Gespeichert(T_INTEGER32 kennung)
{
    // More replies than requests can have been made up: the oldest go.
    if (iAntworten == ANTWORTEN_JE_FENSTER) {
        // Moves the seven younger entries down one place, so the list stays in order of arrival
        // and the new one fits at the end.
        std::copy(i32Antworten + 1, i32Antworten + iAntworten, i32Antworten);
        --iAntworten;
    }
    i32Antworten[iAntworten++] = kennung;
}

// Several inputs have two settings, 0 and 1, that lead to the same configuration word; any other
// value, negative ones included, gives the other word.
bool nullOderEins(T_INTEGER16 index)
{
    const T_INTEGER32 v = para(index);
    return v == 0 || v == 1;
}

// Base board's sensor-configuration word for step Z; one step per pass.
T_UNSIGNED16 u16SensorWortBasis(T_INTEGER16 z)
{
    // The step stays in the high byte and the setting goes into the low digit: at step 0x1200 a
    // FLOW_INPUT of 1 gives 0x1201, a FLOW_INPUT of 2 gives 0x1200.
    switch (z) {
    case 0x1000: return nullOderEins(IN_PRESS) ? 0x1001 : 0x1000;
    case 0x1100: return nullOderEins(IN_PRESS) ? 0x1101 : 0x1100;
    case 0x1200: return nullOderEins(FLOW_INPUT) ? 0x1201 : 0x1200;
    case 0x1300: return nullOderEins(FLOW_INPUT) ? 0x1301 : 0x1300;
    case 0x1400: return nullOderEins(ANALOG_IN_04_20MA_02_10V) ? 0x1401 : 0x1400;
    default: {
        // 0x1500: the external sensor's input kind.
        const T_INTEGER32 typ = para(TYPE_EXT_SENSOR);
        // The low digit does not follow the order of the types: 2 gives 0x1502, 4 gives 0x1500, 6
        // gives 0x1501, and a value outside 1..6 gives 0x1503.
        if (typ >= 1 && typ <= 3)
            return 0x1502;
        if (typ == 4)
            return 0x1500;
        if (typ == 5 || typ == 6)
            return 0x1501;
        return 0x1503;
    }
    }
}

// Goes through six steps, 0x1000 to 0x1500, and starts over. As the base board's request moves it
// once per 600 ms pass, a changed sensor setting can take up to about 3.6 s to be sent again.
T_INTEGER16 i16NaechsterSensorSchritt(T_INTEGER16 z)
{
    return z >= 0x1500 ? 0x1000 : T_INTEGER16(z + 0x100);
}

// Only steps 0x1000 to 0x1200 have a word for this board; during the other three the value field
// is 0.
T_UNSIGNED16 u16SensorWortDiagnose(T_INTEGER16 z)
{
    if (z == 0x1100)
        return nullOderEins(FUELLDRUCK_INPUT) ? 0x1101 : 0x1100;
    if (z == 0x1000 || z == 0x1200)
        return T_UNSIGNED16(z);
    return 0;
}

// A parameter value outside its known range gives 0 instead of a word with a wrong low digit, and
// so does step 0x1500. At step 0x1000 a TEMP_CIR of 2 gives 0x1002, a TEMP_CIR of 3 gives 0.
T_UNSIGNED16 u16SensorWortVerteiler(T_INTEGER16 z)
{
    switch (z) {
    case 0x1000: {
        const T_INTEGER32 t = para(TEMP_CIR);
        return t >= 0 && t <= 2 ? T_UNSIGNED16(0x1000 + t) : 0;
    }
    case 0x1100: {
        const T_INTEGER32 f = para(FLOW_INPUT);
        return f == 0 || f == 1 ? 0x1101 : f == 2 ? 0x1100 : 0;
    }
    case 0x1200: {
        const T_INTEGER32 t = para(TEMP_IN);
        return t >= 0 && t <= 2 ? T_UNSIGNED16(0x1200 + t) : 0;
    }
    case 0x1300:
    case 0x1400:
        return para(PRESS_COM_INPUT) == 1 ? T_UNSIGNED16(z + 1) : T_UNSIGNED16(z);
    default:
        return 0;
    }
}

// Circuit valve bits of a request for circuit K (0..15).
T_UNSIGNED8 u8VentilBits(int k)
{
    // The test number counts circuits from 1, K from 0. With 11 set, the requests for circuits
    // 8..15 carry bit (11 - 1) % 8 = 2, that is 0x04, and those for 0..7 carry 0. So all eight
    // requests to one board show the same bits, whichever circuit they are for.
    const int n = OutputIndexWV_Ventil.load(std::memory_order_relaxed);
    if (n == 17)
        return 0xFF;
    if (n < 1 || n > 16)
        return 0;
    const bool gleichesBoard = (n <= 8) == (k < 8);
    return gleichesBoard ? T_UNSIGNED8(1u << ((n - 1) % 8)) : 0;
}

// The next word of a board's write stack, or false when it is empty.
bool bNimmSchreibWort(int board, T_UNSIGNED8 &idx, T_UNSIGNED16 &wert)
{
    std::atomic<T_INTEGER16> *stack = board == 0 ? WV1_EEPROM_Stack : WV2_EEPROM_Stack;
    std::atomic<T_INTEGER16> &fuellstand = board == 0 ? i16SchreibAdresseWV1 : i16SchreibAdresseWV2;
    T_INTEGER16 n;
    {
        // Level, entry and new level are handled under one lock, so a word pushed by another
        // thread meanwhile is neither skipped nor overwritten.
        std::lock_guard<platform::PiMutex> lock(WV_EEPROM_StackLock(board));
        n = fuellstand;
        // Level n means the top entry is at place n; place 0 is never taken.
        if (n < 1)
            return false;
        // A fill level beyond the stack cannot be served from it; its top is
        // the last place.
        if (n >= WV_EEPROM_STACK_PLAETZE)
            n = WV_EEPROM_STACK_PLAETZE - 1;
        // The low byte of an entry is the word's index in the board's EEPROM image. The value is
        // fetched only now, so a word changed after it was put on the stack goes out with its
        // present value. Words 0 and 1 do not come from the image but from the device number, the
        // high part with a board-specific offset added.
        idx = T_UNSIGNED8(stack[n].load() & 0xFF);
        if (idx == 0)
            wert = T_UNSIGNED16(para(DEVICE_NR_LO));
        else if (idx == 1)
            wert = T_UNSIGNED16(para(DEVICE_NR_HI) + (board == 0 ? 0x2000 : 0x4000));
        else if (idx < WV_EEPROM_WORTE && WV_ParameterSatz)
            wert = T_UNSIGNED16((board == 0 ? WV_ParameterSatz->InternWV1EEPROMcopy
                                            : WV_ParameterSatz->InternWV2EEPROMcopy)[idx].load());
        else
            wert = 0; // no image word there
        // Written from the clamped n, so a level that was too high is brought back into range by
        // the first word taken.
        fuellstand = T_INTEGER16(n - 1);
    }
    // The copy read from the board follows what the unit writes into it, so
    // that a word written after the board was read (a range correction at
    // start, before the operator answers the adoption question) is not
    // taken back from the stale copy by an adoption, and board and unit
    // agree at the next start.
    if (idx < WV_EEPROM_WORTE)
        (board == 0 ? rec_buffer_wv1 : rec_buffer_wv2)[idx] = T_INTEGER16(wert);
    if (board == 0) {
        // EEPROM_ParaWV1 may only be read below WV_1_ENDE; an index beyond it is logged with
        // parameter -1 and zone 0.
        const bool bekannt = idx < WV_1_ENDE;
        LogS(QStringLiteral("Transmit WV1 . u16ParameterWert %1 ParaIndex %2 Zone %3 WriteByte %4 %5")
                 .arg(wert)
                 .arg(bekannt ? EEPROM_ParaWV1[idx].ParaIndex : -1)
                 .arg(bekannt ? EEPROM_ParaWV1[idx].u8Zone : 0)
                 .arg(idx)
                 .arg(n));
    }
    return true;
}

// What a request carries in bytes 12 to 14. The defaults are a complete answer: an identifier
// without a case of its own sends value 0 and write byte 0.
struct sWertFeld {
    T_UNSIGNED16 wert = 0;
    T_UNSIGNED8 schreibByte = 0;
    bool befehlLeer = false; // command byte 0: an idle read or write slot
};

sWertFeld BasisWert(T_UNSIGNED8 ident)
{
    sWertFeld w;
    switch (ident) {
    case 1: {
        // This is the only place that moves the sensor step on. The diagnosis and distributor
        // requests later in the pass therefore send the step after the one sent here: 0x1000 to
        // the base board, then 0x1100 to the others.
        const T_INTEGER16 z = i16SensorZaehler;
        w.wert = u16SensorWortBasis(z);
        i16SensorZaehler = i16NaechsterSensorSchritt(z);
        break;
    }
    case 2: w.wert = T_UNSIGNED16(i16PumpeStellwertAnalog.load()); break;
    case 3: w.wert = T_UNSIGNED16(para(ISTWERT_OUT)); break;
    // Fetching and clearing in one operation sends a special command exactly once and loses none
    // that another thread sets at the same moment.
    case 4: w.wert = u16SonderBefehl[0].exchange(0); break;
    case 5: w.wert = T_UNSIGNED16(para(Y_AKT_KUEHLEN)); break;
    case 6: w.wert = T_UNSIGNED16(para(Y_AKT_HEIZEN)); break;
    case 7: w.wert = T_UNSIGNED16(i16VentilStellwertAnalog.load()); break;
    // Counts 255 over to 0. The distributor requests with identifier 8 advance the same byte, so
    // it moves by three in a pass, not by one.
    case 8: w.wert = u8ZyklusByte.fetch_add(1); break;
    default: break;
    }
    return w;
}

// Reads the sensor step and the cycle byte without moving them; advancing them here as well would
// make the base board skip steps.
sWertFeld DiagnoseWert(T_UNSIGNED8 ident)
{
    sWertFeld w;
    if (ident == 1)
        w.wert = u16SensorWortDiagnose(i16SensorZaehler);
    else if (ident == 8)
        w.wert = u8ZyklusByte;
    return w;
}

sWertFeld VerteilerWert(int board, T_UNSIGNED8 ident)
{
    sWertFeld w;
    if (ident == 8) {
        w.wert = u16SonderBefehlWV[board].exchange(0);
        w.schreibByte = u8ZyklusByte.fetch_add(1);
    } else if (ident >= 11 && ident <= 26) {
        // Identifiers 11..18 are the circuits of the first board, 19..26 those of the second.
        // Identifier 19 gives k = 8, the ninth circuit, so an OutputIndexWV of 9 replaces its
        // Y_AKT_X value; 0 matches no circuit.
        const int k = ident - 11;
        w.wert = ident - 10 == OutputIndexWV ? T_UNSIGNED16(OutputValueWV.load())
                                             : T_UNSIGNED16(get_parameter(Y_AKT_X, T_INTEGER16(k), LESE_RAM));
        w.schreibByte = u8VentilBits(k);
    } else if (ident == 27 || ident == 28) {
        w.wert = u16SensorWortVerteiler(i16SensorZaehler);
    } else if (ident == 29 || ident == 30) {
        // Without a read in progress the slot goes idle. During one, the address stays the same
        // until a reply has been stored, so a lost reply just leads to the same five words being
        // asked for again.
        const bool lesen = (ident == 29 ? bLeseStatusWV1 : bLeseStatusWV2).load();
        if (lesen)
            w.schreibByte = (ident == 29 ? u8LeseAdresseWV1 : u8LeseAdresseWV2).load();
        else
            w.befehlLeer = true;
    } else if (ident == 31 || ident == 32) {
        T_UNSIGNED8 idx = 0;
        T_UNSIGNED16 wert = 0;
        // The word leaves the stack here, while the request is being built; nothing puts it back
        // if the board does not answer.
        if (bNimmSchreibWort(ident == 31 ? 0 : 1, idx, wert)) {
            w.wert = wert;
            w.schreibByte = idx;
        } else {
            w.befehlLeer = true;
        }
    }
    return w;
}

void Senden(TimingWindow *AktWindow, const s_mb_io_SioBuf *pBuf, bool SendToUart6)
{
    // A set sender takes precedence over the window. With neither, the request is built and
    // counted but goes nowhere.
    if (aktSender)
        aktSender(AktWindow, pBuf->sio_sndbuf, MBIO_ANFRAGE_LAENGE, SendToUart6);
    else if (AktWindow)
        AktWindow->vFkt_MBIO_SendString(MBIO_ANFRAGE_LAENGE, pBuf, SendToUart6);
}

// ---- reply evaluation ----

enum eWortZiel : T_UNSIGNED8 {
    WORT_KEIN,
    WORT_EXT_KONTAKTE,
    WORT_KLEMME,
    WORT_MODUL,
    WORT_SW_VERSION,
    WORT_EXT_STATUS,
    WORT_RELAIS_HOCH,
    WORT_RELAIS_TIEF,
    WORT_EXT_STATUS_DIA,
};

// A reply holds two values but one status byte. Each channel pair is therefore asked for with two
// commands, such as 0x10 and 0x20: both bring both values, and statusKanal gives the status to one
// channel the first time and to the other the second time.
struct sAntwortZiel {
    T_UNSIGNED8 karte, befehl, kanal1, kanal2, statusKanal;
    eWortZiel wort;
};

// Replies of the base board (card 0) and the diagnosis board (card 4):
// value 1, value 2 and status to these channels, the word to its place.
const sAntwortZiel antwortZiele[] = {
    {0, 0x10, 0, 2, 0, WORT_EXT_KONTAKTE},   {0, 0x20, 0, 2, 2, WORT_KLEMME},
    {0, 0x11, 3, 1, 3, WORT_KEIN},           {0, 0x21, 3, 1, 1, WORT_MODUL},
    {0, 0x12, 5, 6, 5, WORT_KEIN},           {0, 0x22, 5, 6, 6, WORT_SW_VERSION},
    {0, 0x13, 7, 8, 7, WORT_EXT_STATUS},     {0, 0x23, 7, 8, 8, WORT_RELAIS_HOCH},
    {0, 0x14, 4, 9, 4, WORT_KEIN},           {0, 0x24, 4, 9, 9, WORT_RELAIS_TIEF},
    {4, 0x30, 10, 11, 10, WORT_EXT_KONTAKTE}, {4, 0x40, 10, 11, 11, WORT_KEIN},
    {4, 0x31, 12, 15, 12, WORT_EXT_STATUS_DIA}, {4, 0x41, 12, 15, 15, WORT_KEIN},
    {4, 0x32, 14, 13, 14, WORT_KEIN},        {4, 0x42, 14, 13, 13, WORT_SW_VERSION},
};

T_FLOAT32 f32Aus(const T_UNSIGNED8 *p)
{
    // Built up by shifts, the result does not depend on the byte order of the processor, and
    // memcpy avoids an unaligned access, as the values start at frame bytes 3 and 7. The bytes 00
    // 00 80 3F give 0x3F800000, which is 1.0.
    const T_UNSIGNED32 bits = T_UNSIGNED32(p[0]) | (T_UNSIGNED32(p[1]) << 8) | (T_UNSIGNED32(p[2]) << 16)
        | (T_UNSIGNED32(p[3]) << 24);
    T_FLOAT32 f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The halves of the switching counter come with two different replies, 0x23 and 0x24. The
// compare-and-exchange loop replaces one and keeps the other: 0x00010005 with a new high half of 2
// becomes 0x00020005.
void SetzeRelaisHaelfte(bool hoch, T_UNSIGNED16 wert)
{
    T_UNSIGNED32 alt = u32_anz_ZaehlerRelais1.load();
    T_UNSIGNED32 neu;
    do {
        neu = hoch ? ((alt & 0x0000FFFFu) | (T_UNSIGNED32(wert) << 16)) : ((alt & 0xFFFF0000u) | wert);
    } while (!u32_anz_ZaehlerRelais1.compare_exchange_weak(alt, neu));
}

void SpeichereWort(T_UNSIGNED8 karte, eWortZiel ziel, T_UNSIGNED16 wort)
{
    sIoDatenKarteIn &k = stIoDatenKarteIn[karte];
    switch (ziel) {
    case WORT_EXT_KONTAKTE: k.i16ExtKontakte = T_INTEGER16(wort); break;
    case WORT_KLEMME: k.i16Klemme = T_INTEGER16(wort); break;
    case WORT_MODUL: k.i16ModulKennung = T_INTEGER16(wort); break;
    case WORT_SW_VERSION: k.i16SwVersion = T_INTEGER16(wort); break;
    case WORT_EXT_STATUS: u16ExtStatus = wort; break;
    case WORT_RELAIS_HOCH: SetzeRelaisHaelfte(true, wort); break;
    case WORT_RELAIS_TIEF: SetzeRelaisHaelfte(false, wort); break;
    case WORT_EXT_STATUS_DIA: u16ExtStatusDia = wort; break;
    case WORT_KEIN: break;
    }
}

bool bBasisOderDiagnose(T_UNSIGNED8 karte, T_UNSIGNED8 befehl, const T_UNSIGNED8 *r, T_UNSIGNED16 wort)
{
    for (const sAntwortZiel &z : antwortZiele) {
        if (z.karte != karte || z.befehl != befehl)
            continue;
        // The status byte is stored whole here, unlike for the distributor boards, whose byte
        // holds one status per value.
        stIoDatenZoneIn[z.kanal1].f32IstwertVonIo = f32Aus(r + 3);
        stIoDatenZoneIn[z.kanal2].f32IstwertVonIo = f32Aus(r + 7);
        stIoDatenZoneIn[z.statusKanal].u16StatusVonIo = r[11];
        SpeichereWort(karte, z.wort, wort);
        return true;
    }
    return false;
}

void SpeichereEepromWorte(int board, const T_UNSIGNED8 *r, T_UNSIGNED16 wort)
{
    // A reply arriving when no read is in progress changes neither buffer nor address.
    std::atomic<bool> &lesen = board == 0 ? bLeseStatusWV1 : bLeseStatusWV2;
    if (!lesen)
        return;
    std::atomic<T_UNSIGNED8> &adresse = board == 0 ? u8LeseAdresseWV1 : u8LeseAdresseWV2;
    std::atomic<T_INTEGER16> *puffer = board == 0 ? rec_buffer_wv1 : rec_buffer_wv2;
    const T_UNSIGNED8 a = adresse;
    // A read reply uses the usual frame differently: the eight bytes of the two floats are four
    // words, low byte first, and the closing word, high byte first, is the fifth.
    const T_INTEGER16 worte[5] = {
        T_INTEGER16(r[3] | (r[4] << 8)), T_INTEGER16(r[5] | (r[6] << 8)), T_INTEGER16(r[7] | (r[8] << 8)),
        T_INTEGER16(r[9] | (r[10] << 8)), T_INTEGER16(wort)};
    // Words beyond the buffer (a read address set out of step) are not kept.
    for (int i = 0; i < 5; ++i)
        if (a + i < WV_EEPROM_WORTE)
            puffer[a + i] = worte[i];
    const T_UNSIGNED8 neu = T_UNSIGNED8(a + 5);
    adresse = neu;
    // Started at 0, the address runs 5, 10 and so on; 55 is still asked for, and the reply to it
    // gives 60 and ends the read after twelve replies. The flag falls last, so a thread that sees
    // it fall finds the words already in the buffer.
    if (neu > 55)
        lesen = false;
}

bool bVerteiler(T_UNSIGNED8 karte, T_UNSIGNED8 befehl, const T_UNSIGNED8 *r, T_UNSIGNED16 wort)
{
    const int board = karte - 8;
    // Places 0..15 take value 2 of the circuits, places 16..31 value 1, and from 32 on come the
    // values that exist once per board. Command 0x52 from card 9 gives j = 8 and n = 2, so value 1
    // goes to place 26 and value 2 to place 10. A status byte of 0x21 is split into 1 for value 1
    // and 2 for value 2.
    const int j = board * 8;
    const T_UNSIGNED8 st = r[11];
    sIoDatenKarteIn &k = stIoDatenKarteIn[karte];
    if (befehl >= 0x50 && befehl <= 0x57) {
        const int n = befehl - 0x50;
        stIoDatenWVZoneIn[16 + j + n].f32IstwertVonIo = f32Aus(r + 3);
        stIoDatenWVZoneIn[16 + j + n].u16StatusVonIo = T_UNSIGNED16(st & 7);
        stIoDatenWVZoneIn[j + n].f32IstwertVonIo = f32Aus(r + 7);
        stIoDatenWVZoneIn[j + n].u16StatusVonIo = T_UNSIGNED16((st >> 4) & 7);
        if (befehl == 0x57)
            (board == 0 ? u16ExtStatusWV_1 : u16ExtStatusWV_2) = wort;
        return true;
    }
    switch (befehl) {
    case 0x58:
        stIoDatenWVZoneIn[32 + board].f32IstwertVonIo = f32Aus(r + 3);
        stIoDatenWVZoneIn[32 + board].u16StatusVonIo = T_UNSIGNED16(st & 7);
        stIoDatenWVZoneIn[36 + board].f32IstwertVonIo = f32Aus(r + 7);
        stIoDatenWVZoneIn[36 + board].u16StatusVonIo = T_UNSIGNED16((st >> 4) & 7);
        k.i16SwVersion = T_INTEGER16(wort);
        return true;
    case 0x59:
        stIoDatenWVZoneIn[34 + board].f32IstwertVonIo = f32Aus(r + 3);
        stIoDatenWVZoneIn[34 + board].u16StatusVonIo = T_UNSIGNED16(st & 7);
        k.i16ModulKennung = T_INTEGER16(wort);
        return true;
    case 0x5A:
        SpeichereEepromWorte(board, r, wort);
        return true;
    // A reply that echoes the write command 0x5B or the idle command 0 ends here: nothing is
    // stored and it is counted under UnbekannterBefehl, though it has already cleared the card's
    // watchdog.
    default:
        return false;
    }
}

// One received byte for the receiver of pBuf.
void Empfange(s_mb_io_SioBuf *pBuf, T_UNSIGNED8 u8_SsChar)
{
    // Each byte restarts the time-out, so only a pause on the line ends a frame early, not its
    // total duration.
    pBuf->mb_io_rx_timeout = u8_mb_io_RxTimeOutLadeWert;
    T_UNSIGNED8 n = pBuf->recptr;
    if (n >= MBIO_PUFFER_LAENGE)
        return;
    pBuf->sio_recbuf[n] = u8_SsChar;
    pBuf->recptr = ++n;
    // The length is not known yet; 8 is assumed so that no frame is taken as complete before the
    // sixth byte decides.
    if (n == 1) {
        pBuf->mb_io_blocklaenge = 8;
        return;
    }
    // The second byte decides: 0x70 means a full reply of 16 bytes. Anything else is cut off after
    // 8 bytes, so that a foreign frame is counted as a frame error and does not swallow the next
    // reply.
    if (n == 6) {
        pBuf->mb_io_blocklaenge = pBuf->sio_recbuf[1] == 0x70 ? MBIO_ANTWORT_LAENGE : 8;
        return;
    }
    // The receiver is emptied right after evaluation, so the next byte of the same read starts a
    // new frame.
    if (n >= pBuf->mb_io_blocklaenge) {
        vFkt_MBIO_IoEmpfangKomunikation(pBuf);
        v_MBIO_ResetBuffer(pBuf);
    }
}

} // namespace

void vFkt_MBIO_InitSio()
{
    u8_mb_io_RxTimeOutLadeWert = 2;
}

void vFktRelaisTest()
{
    struct sRelais {
        std::atomic<T_UNSIGNED16> *wort;
        T_UNSIGNED16 bit;
    };
    // Indexed by RELAIS_NR - 1.
    static const sRelais relais[22] = {
        {&u16_OutWord, 0x0080},         {&u16_OutWord, 0x0001},     {&u16_OutWord, 0x0002},
        {&u16_OutWord, 0x0020},         {&u16_OutWord, 0x0010},     {&u16_OutWord, 0x0100},
        {&u16_OutWord, 0x2000},         {&u16_OutWord, 0x0004},     {&u16_OutWord, 0x0200},
        {&u16_OutWord_Erw, 0x0002},     {&u16_OutWord, 0x0040},     {&u16_OutWord, 0x0008},
        {&u16_OutWord_Erw, 0x0010},     {&u16_OutWord_Erw, 0x0020}, {&u16_OutWord, 0x0800},
        {&u16_OutWord_Erw, 0x0001},     {&u16_OutWord_Erw, 0x0008}, {&u16_OutWord_Erw, 0x0004},
        {&u16_OutWord, 0x1000},         {&u16_OutWord, 0x0400},     {&u16_OutWord_Diagnose, 0x0001},
        {&u16_OutWord_Diagnose, 0x0002},
    };
    const T_INTEGER32 nr = get_parameter(RELAIS_NR, 0, LESE_RAM);
    // Each word is cleared completely and set in one call, so the relay tested before goes off.
    // RELAIS_NR 10 sets 0x0002 in u16_OutWord_Erw and clears the other two words; a number outside
    // 1..22 clears all three.
    for (std::atomic<T_UNSIGNED16> *w : {&u16_OutWord, &u16_OutWord_Erw, &u16_OutWord_Diagnose}) {
        T_UNSIGNED16 setzen = 0;
        if (nr >= 1 && nr <= 22 && relais[nr - 1].wort == w)
            setzen = relais[nr - 1].bit;
        vAendereAusgangsWort(*w, 0xFFFF, setzen);
    }
}

void vFkt_MBIO_TransmitIoCardBus(s_mb_io_SioBuf *pBuf, TimingWindow *AktWindow)
{
    if (ReglerInitState > 1 || !pBuf)
        return;
    T_UNSIGNED8 *b = pBuf->sio_sndbuf;
    b[0] = 0x00;
    b[1] = 0x70;
    // Must come before the output words are read below, so that this very request carries the test
    // pattern.
    if (get_parameter(RELAIS_TEST, 0, LESE_RAM) == 1)
        vFktRelaisTest();
    // Read once, so that both bytes come from the same state even if another thread changes the
    // word in between.
    const T_UNSIGNED16 aus = u16_OutWord;
    b[2] = T_UNSIGNED8(aus & 0xFF);
    b[3] = T_UNSIGNED8(aus >> 8);
    b[4] = T_UNSIGNED8(u16_OutWord_Erw & 0xFF);
    b[5] = T_UNSIGNED8(u16_OutWord_Diagnose & 0xFF);
    b[6] = b[7] = b[8] = b[9] = 0;

    // The entry sent last tick: its reply has come in meanwhile.
    T_UNSIGNED32 c = u32ComListCounter;
    if (c >= IO_COM_LIST_LAENGE)
        c = 0;
    // Published before the counter moves on, because the data of this entry have arrived while
    // those of the next are yet to be requested. After a reset the first call publishes entry 0
    // and sends entry 1.
    u8RegelZone = stIoComList[c].u8Zone;
    u8AktionsFlags = stIoComList[c].u8Aktion;

    c = c + 1 >= IO_COM_LIST_LAENGE ? 0 : c + 1;
    u32ComListCounter = c;
    const sIoKommunikation &e = stIoComList[c];
    b[10] = e.u8KAdresse;
    b[11] = e.u8Befehl;
    // Counts requests since the card's last accepted reply, which sets it back to 0. For cards 1
    // and 5 it only grows, as their replies are rejected.
    stIoDatenKarteIn[e.u8KAdresse].u16Watchdog.fetch_add(1);

    sWertFeld w;
    switch (e.u8KAdresse) {
    case 0: w = BasisWert(e.u8ParaIdent); break;
    case 4: w = DiagnoseWert(e.u8ParaIdent); break;
    case 8:
    case 9: w = VerteilerWert(e.u8KAdresse - 8, e.u8ParaIdent); break;
    default: break;
    }
    // An idle slot is still sent, with the card address and the output words in it; only the
    // command is blanked. This has to happen before the CRC is formed.
    if (w.befehlLeer)
        b[11] = 0;
    b[12] = T_UNSIGNED8(w.wert >> 8);
    b[13] = T_UNSIGNED8(w.wert & 0xFF);
    b[14] = w.schreibByte;
    const T_UNSIGNED16 crc = u16Fkt_MB_Crc16(b, 15);
    b[15] = T_UNSIGNED8(crc & 0xFF);
    b[16] = T_UNSIGNED8(crc >> 8);

    // Cleared before sending: a sender that delivers the reply within the call would otherwise
    // have its entry wiped, and the doubled reply would be stored again.
    iAntworten = 0;
    stIoBusZaehler.Anfragen.fetch_add(1, std::memory_order_relaxed);
    Senden(AktWindow, pBuf, false);
    if (e.u8KAdresse == 8 || e.u8KAdresse == 9)
        Senden(AktWindow, pBuf, true);
}

void vFkt_MBIOIsrGetChar(T_UNSIGNED8 u8_SsChar)
{
    Empfange(&SioMBIO, u8_SsChar);
}

void vFkt_MBIOIsrGetCharWV(T_UNSIGNED8 u8_SsChar)
{
    Empfange(&SioMBIO_WV, u8_SsChar);
}

void vFkt_MBIO_IoEmpfangKomunikation(s_mb_io_SioBuf *pBuf)
{
    const T_UNSIGNED8 *r = pBuf->sio_recbuf;
    // A frame cut off at 8 bytes fails here, before its CRC is looked at.
    if (pBuf->recptr < MBIO_ANTWORT_LAENGE || r[1] != 0x70) {
        stIoBusZaehler.Rahmenfehler.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    const T_UNSIGNED16 crc = u16Fkt_MB_Crc16(r, 14);
    if (r[14] != (crc & 0xFF) || r[15] != (crc >> 8)) {
        stIoBusZaehler.CrcFehler.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    const T_UNSIGNED8 karte = r[0] & 0x7F;
    if (karte != 0 && karte != 4 && karte != 8 && karte != 9) {
        stIoBusZaehler.FremdeKarte.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    const T_UNSIGNED8 befehl = r[2];
    // Card and command in one number: command 0x52 from card 9 is 0x0952, so the same command from
    // both distributor boards is not taken for a double.
    const T_INTEGER32 kennung = (T_INTEGER32(karte) << 8) | befehl;
    if (bSchonGespeichert(kennung)) {
        stIoBusZaehler.Doppelt.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    // Entered before the command is looked up, so a repeated unknown command counts as unknown
    // once and then as doubled.
    Gespeichert(kennung);
    stIoDatenKarteIn[karte].u16Watchdog = 0;
    const T_UNSIGNED16 wort = T_UNSIGNED16((r[12] << 8) | r[13]);
    // After the card check above, below 8 means card 0 or 4, and the rest are 8 and 9, which
    // bVerteiler turns into board 0 and 1.
    const bool gespeichert = karte < 8 ? bBasisOderDiagnose(karte, befehl, r, wort) : bVerteiler(karte, befehl, r, wort);
    if (gespeichert)
        stIoBusZaehler.Antworten.fetch_add(1, std::memory_order_relaxed);
    else
        stIoBusZaehler.UnbekannterBefehl.fetch_add(1, std::memory_order_relaxed);
}

void vFkt_MBIO_SioMsInterrupt()
{
    // Slots made up after a hold run back to back with no read between
    // them: a reply half read before the hold has its rest waiting unread.
    if (bTaktSchlitzFolgtSofort.load(std::memory_order_relaxed))
        return;
    for (s_mb_io_SioBuf *p : {&SioMBIO, &SioMBIO_WV}) {
        if (p->mb_io_rx_timeout == 0)
            continue;
        // With a reload value of 2, the first call after the last byte counts down to 1 and the
        // second discards the frame.
        if (p->mb_io_rx_timeout == 1) {
            if (p->recptr > 0)
                stIoBusZaehler.Zeitueberschreitung.fetch_add(1, std::memory_order_relaxed);
            v_MBIO_ResetBuffer(p);
        } else {
            --p->mb_io_rx_timeout;
        }
    }
}

void v_MBIO_ResetBuffer(s_mb_io_SioBuf *pBuf)
{
    // The bytes themselves stay in sio_recbuf; a count of 0 makes them void. The send buffer in
    // the same structure is not touched.
    pBuf->recptr = 0;
    pBuf->mb_io_rx_timeout = 0;
    pBuf->mb_io_blocklaenge = 0;
}

void vFkt_MBIO_SetzeSender(tMBIO_Sender sender)
{
    aktSender = sender;
}

void vFkt_MBIO_Zuruecksetzen()
{
    // Channel values, the EEPROM read state and a sender set by vFkt_MBIO_SetzeSender are not
    // reset here and keep their contents.
    SioMBIO = s_mb_io_SioBuf{};
    SioMBIO_WV = s_mb_io_SioBuf{};
    u8RegelZone = 0;
    u8AktionsFlags = 0;
    u32ComListCounter = 0;
    i16SensorZaehler = 0x1000;
    u8ZyklusByte = 0;
    OutputIndexWV = 0;
    OutputValueWV = 0;
    OutputIndexWV_Ventil = 0;
    u16ExtStatusDia = 0;
    u16ExtStatusWV_1 = 0;
    u16ExtStatusWV_2 = 0;
    u32_anz_ZaehlerRelais1 = 0;
    // A structure of atomics cannot be assigned as a whole, so each counter is listed; a new one
    // has to be added here too.
    for (auto *z : {&stIoBusZaehler.Anfragen, &stIoBusZaehler.Antworten, &stIoBusZaehler.CrcFehler,
                    &stIoBusZaehler.Rahmenfehler, &stIoBusZaehler.FremdeKarte, &stIoBusZaehler.UnbekannterBefehl,
                    &stIoBusZaehler.Doppelt, &stIoBusZaehler.Zeitueberschreitung})
        *z = 0;
    for (sIoDatenKarteIn &k : stIoDatenKarteIn) {
        k.i16Klemme = 0;
        k.i16SwVersion = 0;
        k.i16ModulKennung = 0;
        k.i16ExtKontakte = 0;
        k.u16Watchdog = 0;
    }
    u8_mb_io_RxTimeOutLadeWert = 2;
    iAntworten = 0;
}
