// Distributor board images, image file, write stacks and the copies both
// ways (see WasserVerteiler.h).

#include "Application/Regler/WasserVerteiler.h"

#include "Application/PC/EaStack.h"

#include "Application/Regler/Crc16.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Grenzpruefung.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/Systemdienste.h"
#include "platform/DevicePath.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

WV1_WV2_EEPROM *WV_ParameterSatz = nullptr;

std::atomic<T_INTEGER16> WV1_EEPROM_Stack[WV_EEPROM_STACK_PLAETZE];
std::atomic<T_INTEGER16> WV2_EEPROM_Stack[WV_EEPROM_STACK_PLAETZE];
std::atomic<T_INTEGER16> i16SchreibAdresseWV1{0};
std::atomic<T_INTEGER16> i16SchreibAdresseWV2{0};

std::atomic<bool> bLeseStatusWV1{false};
std::atomic<bool> bLeseStatusWV2{false};
std::atomic<T_UNSIGNED8> u8LeseAdresseWV1{0};
std::atomic<T_UNSIGNED8> u8LeseAdresseWV2{0};
std::atomic<T_INTEGER16> rec_buffer_wv1[WV_EEPROM_WORTE];
std::atomic<T_INTEGER16> rec_buffer_wv2[WV_EEPROM_WORTE];

std::atomic<bool> bDisableWritingWV1{false};
std::atomic<bool> bDisableWritingWV2{false};

platform::PiMutex &WV_EEPROM_StackLock(int board)
{
    static platform::PiMutex locks[2];
    return locks[board == 1 ? 1 : 0];
}

namespace {

void LogText(const QString &text) { Log(text.toUtf8().constData()); }

// Everything that differs between the two boards.
struct sBoard {
    int nummer; // 1 or 2
    std::atomic<T_INTEGER16> *stack;
    std::atomic<T_INTEGER16> &fuellstand;
    const sWV_EEPROM_Parameter *tabelle;
    std::atomic<T_INTEGER16> *gelesen;
    std::atomic<bool> &lesen;
    std::atomic<bool> &sperre;
    T_INTEGER32 marke; // added to DEVICE_NR_HI in word 1
    T_INTEGER16 zonenVon, zonenBis;
    int adoptionBis;   // last word a copy into the unit takes

    std::atomic<T_INTEGER16> *bild() const
    {
        return nummer == 1 ? WV_ParameterSatz->InternWV1EEPROMcopy : WV_ParameterSatz->InternWV2EEPROMcopy;
    }
    platform::PiMutex &lock() const { return WV_EEPROM_StackLock(nummer - 1); }
};

sBoard &Board1()
{
    static sBoard b{1,  WV1_EEPROM_Stack, i16SchreibAdresseWV1, EEPROM_ParaWV1, rec_buffer_wv1, bLeseStatusWV1,
                    bDisableWritingWV1, 0x2000, 0, 7, WV_EA_SERVICE_LETZTES};
    return b;
}

sBoard &Board2()
{
    static sBoard b{2,  WV2_EEPROM_Stack, i16SchreibAdresseWV2, EEPROM_ParaWV2, rec_buffer_wv2, bLeseStatusWV2,
                    bDisableWritingWV2, 0x4000, 8, 15, WV_EA_BOARD_LETZTES};
    return b;
}

// While an adoption or a batch runs, the write-throughs leave the file to
// the write at its end; dateiAusstehend says one was held back.
std::atomic<int> dateiAufschub{0};
std::atomic<bool> dateiAusstehend{false};
std::mutex dateiLock;

QString BildDatei() { return platform::applicationDir() + QStringLiteral("/public/WV1_WV2_EEPROM.dat"); }

// ---- conversions ----

enum class eArt { Keine, T, D, P, F };

eArt ArtVon(T_INTEGER16 index)
{
    if (index < 0 || index >= ANZ_PARAMETER_ZEILEN)
        return eArt::Keine;
    switch (dr_parameter[index].u16_TextIndexEinheit) {
    case T1110_GRAD_CELSIUS: return eArt::T;
    case T1113_KELVIN: return eArt::D;
    case T1103_bar: return eArt::P;
    case T1105_LiterProMinute: return eArt::F;
    default: return eArt::Keine;
    }
}

T_INTEGER16 Sat16(int64_t v)
{
    if (v > std::numeric_limits<T_INTEGER16>::max())
        return std::numeric_limits<T_INTEGER16>::max();
    if (v < std::numeric_limits<T_INTEGER16>::min())
        return std::numeric_limits<T_INTEGER16>::min();
    return static_cast<T_INTEGER16>(v);
}

// The unit of the quantity a word of kind ART holds, as its unit
// parameter would name it: tenths of degC (GRAD_C_F 2), bar (tenths),
// l/min (tenths).
T_INTEGER16 BoardEinheit(eArt art) { return art == eArt::T || art == eArt::D ? 2 : 1; }

// The quantity of a word of kind ART, converted as the unit changes
// convert it (TqbEinh.h).
eEinheitGroesse GroesseVon(eArt art)
{
    switch (art) {
    case eArt::T: return eEinheitGroesse::Temperatur;
    case eArt::D: return eEinheitGroesse::TemperaturRelativ;
    case eArt::P: return eEinheitGroesse::Druck;
    case eArt::F: return eEinheitGroesse::Fluss;
    case eArt::Keine: break;
    }
    return eEinheitGroesse::Keine;
}

// A board's word W taken over as V of INDEX in ZONE: V stands for the
// word's exact value in the word's fixed unit (not for an OFF word).
void MerkeWortHerkunft(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 v, T_INTEGER16 w)
{
    const eArt art = ArtVon(index);
    if (art != eArt::Keine && !bFkt_IstAus(index, zone, v))
        vFkt_HerkunftMerken(index, zone, v, w, BoardEinheit(art));
}

// The word of V (INDEX in ZONE, in the units in force). An OFF value is
// the OFF word (T: -1; P, F: the lower limit as it stands). Otherwise from
// the exact value a unit change converted V from (or a board's word it was
// taken over as), where V still holds that conversion, in that value's
// unit: so a unit change leaves the board's scaling and limits as they
// were. Else from V itself.
T_INTEGER16 ParameterZuWort(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 v)
{
    const eArt art = ArtVon(index);
    if (art == eArt::Keine)
        return v;
    const T_INTEGER16 einheit = i16Fkt_EinheitDer(GroesseVon(art));
    if (bFkt_IstAus(index, zone, v))
        return art == eArt::T && einheit != 2 ? T_INTEGER16(-1) : v;
    T_INTEGER16 wert = v, von = einheit;
    if (!bFkt_ExakterWert(index, zone, v, wert, von)) {
        wert = v;
        von = einheit;
    }
    return i16Fkt_GroesseUmrechnen(GroesseVon(art), wert, von, BoardEinheit(art));
}

T_INTEGER16 WortZuParameter(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 w)
{
    const eArt art = ArtVon(index);
    if (art == eArt::Keine)
        return w;
    const T_INTEGER16 einheit = i16Fkt_EinheitDer(GroesseVon(art));
    const bool off = iHatParameterScanOff(index);
    const T_INTEGER32 unten = get_scan_grenze(index, T_UNSIGNED8(zone), false);
    if (off && art == eArt::T && einheit != 2 && w == -1)
        return Sat16(unten);
    if (off && (art == eArt::P || art == eArt::F) && w == unten)
        return w;
    return i16Fkt_GroesseUmrechnen(GroesseVon(art), w, BoardEinheit(art), einheit);
}

// Word 55: one bit per enable that is not 0.
constexpr T_INTEGER16 FREIGABEN[] = {EN_TEMP_IN,  EN_PRESS_IN,       EN_PRESS_OUT,
                                     EN_TEMP_CIR, EN_MAGNETIC_VALVE, EN_MOTOR_VALVE};

T_INTEGER16 FreigabeBits()
{
    T_INTEGER16 bits = 0;
    for (size_t i = 0; i < sizeof FREIGABEN / sizeof FREIGABEN[0]; ++i)
        if (para(FREIGABEN[i]) != 0)
            bits = T_INTEGER16(bits | (1 << i));
    return bits;
}

bool IstFreigabe(T_INTEGER16 index)
{
    for (T_INTEGER16 f : FREIGABEN)
        if (f == index)
            return true;
    return false;
}

bool IstBoardWort(T_INTEGER16 n) { return n >= WV_EA_BOARD_ERSTES && n <= WV_EA_SERVICE_LETZTES; }

T_INTEGER16 BerechneWort(const sBoard &b, T_INTEGER16 n)
{
    if (!IstBoardWort(n))
        return 0;
    T_INTEGER16 w;
    if (n == WV_1_EA_EN_WV_PARAMETER) {
        w = FreigabeBits();
    } else {
        const sWV_EEPROM_Parameter &p = b.tabelle[n];
        w = ParameterZuWort(p.ParaIndex, p.u8Zone, T_INTEGER16(get_parameter(p.ParaIndex, p.u8Zone, LESE_RAM)));
    }
    LogText(QStringLiteral("BerechneWertFuerWV%1 Index %2 Wert %3").arg(b.nummer).arg(n).arg(w));
    return w;
}

T_INTEGER16 BerechneParameter(const sBoard &b, T_INTEGER16 w, T_INTEGER16 n)
{
    if (!IstBoardWort(n) || n == WV_1_EA_EN_WV_PARAMETER)
        return w;
    const sWV_EEPROM_Parameter &p = b.tabelle[n];
    const T_INTEGER16 v = WortZuParameter(p.ParaIndex, p.u8Zone, w);
    LogText(QStringLiteral("BerechneWertFuerQVM%1 Index %2 Wort %3 Wert %4").arg(b.nummer).arg(n).arg(w).arg(v));
    return v;
}

T_INTEGER16 EAIndex(const sBoard &b, T_INTEGER16 index, T_INTEGER16 zone)
{
    if (IstFreigabe(index))
        return zone == 0 ? T_INTEGER16(WV_1_EA_EN_WV_PARAMETER) : T_INTEGER16(WV_1_NO_PARAMETER);
    for (T_INTEGER16 n = 0; n < WV_1_ENDE; ++n)
        if (b.tabelle[n].ParaIndex == index && b.tabelle[n].u8Zone == zone && index >= 0)
            return n;
    return WV_1_NO_PARAMETER;
}

// Whether W, read from board B as its word N, is the OFF word N's
// parameter has in some unit of its quantity (any temperature, pressure or
// flow unit), the limit's reference (TEMP_MIN, FLOW_MIN) taken as the board
// holds it. An OFF word follows the unit (a temperature's is -1, or its
// lower limit in tenths of degC; a circuit's flow minimum's is FLOW_MIN - 1
// in the unit's own tenths), so one that the unit change's rewrite did not
// bring to the board reads in the new unit as a live limit: the l/min OFF
// 22 as 0.1 m3/h. Such a word is never taken as a live value.
bool IstAusWortEinerEinheit(const sBoard &b, T_INTEGER16 n, T_INTEGER16 w)
{
    if (!IstBoardWort(n) || n == WV_1_EA_EN_WV_PARAMETER)
        return false;
    const sWV_EEPROM_Parameter &p = b.tabelle[n];
    const eArt art = ArtVon(p.ParaIndex);
    if (art == eArt::Keine || art == eArt::D || !iHatParameterScanOff(p.ParaIndex))
        return false;
    const parameter_satz &zeile = dr_parameter[p.ParaIndex];
    T_INTEGER16 bezugWort = -1;
    if (zeile.pv_Min) {
        const std::atomic<T_INTEGER16> *erster = &rz[0].anz_parameter[0];
        if (zeile.pv_Min < erster || zeile.pv_Min >= erster + ANZ_PARAMETER_ZEILEN)
            return false;
        const auto bezug = T_INTEGER16(zeile.pv_Min - erster);
        bezugWort = EAIndex(b, bezug, 0);
        if (bezugWort < WV_EA_BOARD_ERSTES || ArtVon(bezug) != art)
            return false;
    }
    const T_INTEGER16 einheiten = art == eArt::F ? 4 : 3; // 0 (display off) counts as bar, l/min
    for (T_INTEGER16 e = 0; e < einheiten; ++e) {
        T_INTEGER32 unten = zeile.i16_Min;
        if (bezugWort >= 0)
            unten += i16Fkt_GroesseUmrechnen(GroesseVon(art), b.gelesen[bezugWort].load(), BoardEinheit(art), e);
        const T_INTEGER32 aus = art == eArt::T && e != 2 ? -1 : unten;
        if (w == aus)
            return true;
    }
    return false;
}

// ---- stacks ----

// Pushes word N; the caller holds the board's lock. False when full.
bool Push(const sBoard &b, T_INTEGER16 n)
{
    const T_INTEGER16 f = b.fuellstand.load();
    if (f >= WV_EEPROM_STACK_VOLL)
        return false;
    b.stack[f + 1] = n;
    b.fuellstand = T_INTEGER16(f + 1);
    return true;
}

// While a unit change is being made (u32Fkt_EinheitenStand odd) a stored
// change of a board parameter only marks its word: the change converts the
// values, their limits and the ranges they refer to one after the other,
// and a word computed in between would take a value in one unit against a
// limit in the other (a circuit minimum in m3/h read as OFF under the
// l/min FLOW_MIN - 1). The end of the change computes each marked word
// once, from the values and limits in the new units. So does a thread
// making a set (cEaSatz): its words reach the image file, the board's
// stack and the file of pending words only once the set's journal is
// written, so that a stop before leaves the board as the store is.
std::mutex aufschubLock;
uint64_t aufgeschoben[2] = {0, 0}; // under aufschubLock: bit n for word n, by board

bool Aufschieben(const sBoard &b, T_INTEGER16 n)
{
    std::lock_guard<std::mutex> lock(aufschubLock);
    if (!(u32Fkt_EinheitenStand() & 1u) && !bFkt_ImEaSatz())
        return false;
    aufgeschoben[b.nummer - 1] |= uint64_t(1) << n;
    return true;
}

// Word N of board B computed from its parameter as it stands, into the
// image and onto the board's stack; then the file (once the images are
// loaded, and not while a batch holds it back).
void SchreibeWort(const sBoard &b, T_INTEGER16 n)
{
    const T_INTEGER16 w = BerechneWort(b, n);
    {
        std::lock_guard<platform::PiMutex> lock(b.lock());
        if (b.fuellstand >= WV_EEPROM_STACK_VOLL) {
            LogText(QStringLiteral("WV%1 Schreibstapel voll: Index %2 (Parameter %3 Zone %4) verworfen")
                        .arg(b.nummer)
                        .arg(n)
                        .arg(b.tabelle[n].ParaIndex)
                        .arg(b.tabelle[n].u8Zone));
            return;
        }
        b.bild()[n] = w;
        Push(b, n);
    }
    if (!WV_ParameterSatz->bGeladen)
        return;
    if (dateiAufschub == 0)
        WV_ParameterSatz->SchreibeWv1Wv2ArrayToFlash();
    else
        dateiAusstehend = true;
}

void SchreibeDurch(const sBoard &b, T_INTEGER16 index, T_INTEGER16 zone)
{
    if (!WV_ParameterSatz || b.sperre)
        return;
    if (b.nummer == 1 && zone > 7)
        return;
    const T_INTEGER16 n = EAIndex(b, index, zone);
    if (n < 0 || Aufschieben(b, n))
        return;
    SchreibeWort(b, n);
}

// ---- words on their way to a board ----
//
// The board takes two words every 0.6 s: a stop after a change leaves
// words the image file already holds to the board. Whenever the image file
// is written (and when the whole image is sent), the file of pending words
// is written first: one line per board word waiting on a stack, with the
// image's value for it, "%1d:%02d:%06d:" (board, word, value), its check
// field (Crc16.h), CR LF. A start writes such a word again, without
// asking, where the board still holds another value and the image still
// the listed one (vFkt_VerteilerAusstehendeNachholen). Entries of words
// sent since are harmless: the board holds the listed value then.
//
// The lines the file holds when the unit starts stay in every rewrite
// until that board's start-up comparison has taken them: a value written
// between a start and its comparison must not drop the words a stop left.
constexpr int AUSSTEHEND_SATZ = 12;

QString AusstehendDatei() { return platform::applicationDir() + QStringLiteral("/WV_Ausstehend.dat"); }

// All under dateiLock.
QByteArray ausstehendZuletzt; // what the file holds
struct Ausstehend {
    T_INTEGER16 wort, wert;
    QByteArray zeile;
};
std::vector<Ausstehend> ausstehendAlt[2]; // the start's lines by board, not yet taken
bool ausstehendEingelesen = false;

// Reads the file as the start finds it, once. A line of another form (or
// whose check field disagrees) makes the whole file nobody's word.
void AusstehendeEinlesen()
{
    if (ausstehendEingelesen)
        return;
    ausstehendEingelesen = true;
    QFile datei(AusstehendDatei());
    if (!datei.open(QIODevice::ReadOnly))
        return;
    // At most one line per word of both boards; anything far beyond is not
    // ours to read.
    const QList<QByteArray> zeilen = datei.read(4096).split('\n');
    datei.close();
    std::vector<Ausstehend> gelesen[2];
    for (int i = 0; i < zeilen.size(); ++i) {
        QByteArray z = zeilen[i];
        if (z.isEmpty() && i == zeilen.size() - 1)
            break;
        if (z.endsWith('\r'))
            z.chop(1);
        const QList<QByteArray> f = z.split(':');
        bool ok[3] = {false, false, false};
        const int b = f.size() == 4 ? f[0].toInt(&ok[0]) : 0;
        const int n = f.size() == 4 ? f[1].toInt(&ok[1]) : 0;
        const int w = f.size() == 4 ? f[2].toInt(&ok[2]) : 0;
        if (z.size() != AUSSTEHEND_SATZ + 4 || !ok[0] || !ok[1] || !ok[2] || (b != 1 && b != 2)
            || !IstBoardWort(T_INTEGER16(n)) || w < INT16_MIN || w > INT16_MAX || !bFkt_PruefFeldOk(z, AUSSTEHEND_SATZ)) {
            LogS(QStringLiteral("WV_Ausstehend.dat Zeile %1 unbrauchbar, nichts nachgeschrieben").arg(i + 1));
            return;
        }
        gelesen[b - 1].push_back({T_INTEGER16(n), T_INTEGER16(w), z});
    }
    ausstehendAlt[0] = std::move(gelesen[0]);
    ausstehendAlt[1] = std::move(gelesen[1]);
}

// Whether word N waits on board B's stack; the caller holds its lock.
bool AufDemStapel(const sBoard &b, T_INTEGER16 n)
{
    for (int i = 1; i <= b.fuellstand.load(); ++i)
        if (b.stack[i].load() == n)
            return true;
    return false;
}

// Writes the file of pending words as the stacks stand; under dateiLock.
// False, logged, when it could not be written (or, empty, removed): a stop
// then leaves the words on their way to nobody. PROBE writes it even where
// it holds what was last written, and an empty one is written and removed,
// so that the folder is tried too.
bool AusstehendeSichern(bool probe = false)
{
    if (!WV_ParameterSatz)
        return true;
    AusstehendeEinlesen();
    QByteArray inhalt;
    for (const sBoard *b : {&Board1(), &Board2()}) {
        uint64_t worte = 0;
        {
            std::lock_guard<platform::PiMutex> lock(b->lock());
            for (int i = 1; i <= b->fuellstand.load(); ++i)
                if (IstBoardWort(b->stack[i].load()))
                    worte |= uint64_t(1) << b->stack[i].load();
        }
        std::map<T_INTEGER16, QByteArray> zeilen;
        for (const Ausstehend &a : ausstehendAlt[b->nummer - 1])
            zeilen[a.wort] = a.zeile + "\r\n";
        // A word on the stack with the image's value as it stands now.
        for (T_INTEGER16 n = WV_EA_BOARD_ERSTES; n <= WV_EA_SERVICE_LETZTES; ++n) {
            if (!(worte & (uint64_t(1) << n)))
                continue;
            const QByteArray satz = QString::asprintf("%1d:%02d:%06d:", b->nummer, n, int(b->bild()[n].load())).toLatin1();
            zeilen[n] = satz + sFkt_PruefFeld(satz).toLatin1() + "\r\n";
        }
        for (const auto &[n, zeile] : zeilen)
            inhalt += zeile;
    }
    const QString datei = AusstehendDatei();
    if (!probe && inhalt == ausstehendZuletzt && QFile::exists(datei) == !inhalt.isEmpty())
        return true;
    bool ok;
    if (!inhalt.isEmpty())
        ok = bFkt_DateiErsetzen(datei, inhalt);
    else if (probe)
        ok = bFkt_DateiErsetzen(datei, inhalt) && QFile::remove(datei);
    else
        ok = QFile::remove(datei) || !QFile::exists(datei);
    if (!ok) {
        LogS(QStringLiteral("WV_Ausstehend.dat nicht geschrieben"));
        ausstehendZuletzt.clear();
        return false;
    }
    ausstehendZuletzt = inhalt;
    return true;
}

void KopiereBildZumBoard(const sBoard &b)
{
    {
        std::lock_guard<platform::PiMutex> lock(b.lock());
        if (b.fuellstand > 4) {
            LogText(QStringLiteral("CopyQVMtoWV%1: %2 Worte stehen noch aus, nicht kopiert").arg(b.nummer).arg(b.fuellstand.load()));
            return;
        }
        Push(b, WV_1_EA_DEVICE_NR_LO);
        Push(b, WV_1_EA_DEVICE_NR_HI);
        for (T_INTEGER16 n = WV_EA_BOARD_ERSTES; n <= WV_EA_SERVICE_LETZTES; ++n)
            Push(b, n);
    }
    std::lock_guard<std::mutex> lock(dateiLock);
    AusstehendeSichern();
    SyncFlash();
}

// ---- comparisons ----

bool Bekannt(const sBoard &b)
{
    return b.gelesen[0] == T_INTEGER16(para(DEVICE_NR_LO)) && b.gelesen[1] == T_INTEGER16(para(DEVICE_NR_HI) + b.marke);
}

int ErsterUnterschied(const std::atomic<T_INTEGER16> *a, const std::atomic<T_INTEGER16> *b, int von, int bis)
{
    for (int n = von; n <= bis; ++n)
        if (a[n].load() != b[n].load())
            return n;
    return -1;
}

// RAM value of the parameter of board 1's word N (word 55: the enables).
T_INTEGER32 RamWert(T_INTEGER16 n)
{
    if (n == WV_1_EA_EN_WV_PARAMETER)
        return FreigabeBits();
    const sWV_EEPROM_Parameter &p = EEPROM_ParaWV1[n];
    return get_parameter(p.ParaIndex, p.u8Zone, LESE_RAM);
}

// The read words 4..56 of board B equal its image; else the first
// differing word in INDEXEE (board 1 logs it with the parameter's value).
bool InhaltGleich(const sBoard &b, int &IndexEE)
{
    if (!WV_ParameterSatz)
        return true;
    // A word waiting on the stack goes to the board as the image holds it.
    int n = -1;
    {
        std::lock_guard<platform::PiMutex> lock(b.lock());
        for (T_INTEGER16 w = WV_EA_BOARD_ERSTES; w <= WV_EA_SERVICE_LETZTES && n < 0; ++w)
            if (b.gelesen[w].load() != b.bild()[w].load() && !AufDemStapel(b, w))
                n = w;
    }
    if (n < 0)
        return true;
    IndexEE = n;
    if (b.nummer == 1) {
        LogText(QStringLiteral("Erster Ungleich WV1-QVM Index %1").arg(n));
        LogText(QStringLiteral("Erster Ungleich WV1-QVM Parameter %1").arg(RamWert(T_INTEGER16(n))));
        LogText(QStringLiteral("Erster Ungleich WV1-QVM WV1 %1").arg(b.gelesen[n].load()));
        LogText(QStringLiteral("Erster Ungleich WV1-QVM QVM %1").arg(b.bild()[n].load()));
    }
    return false;
}

// ---- adoption ----

void UebernimmBoard(const sBoard &b)
{
    if (!WV_ParameterSatz)
        return;
    b.sperre = true;
    ++dateiAufschub;
    // The ranges other limits refer to, as they were: the limits that are
    // not the board's own words follow a change of them at the end.
    const T_INTEGER16 bereiche[] = {TEMP_MIN, TEMP_MAX, FLOW_MIN, FLOW_MAX};
    T_INTEGER16 bereicheVorher[4];
    for (int i = 0; i < 4; ++i)
        bereicheVorher[i] = T_INTEGER16(get_parameter(bereiche[i], 0, LESE_RAM));
    // The limits of some words follow others (FLOW_MAX bounds the circuit
    // flow alarms and is bounded by KONF_DF_FLOW_HIGH; TEMP_MIN and
    // TEMP_MAX bound each other), so the board's values are first brought
    // into RAM, each within the limits in force, until nothing moves any
    // more; the last pass checks each word against the limits the board's
    // own values give and stores it.
    // A word that is the OFF of some unit is taken as OFF, whatever it
    // would read as in the unit in force: it can be read two ways, and a
    // guess must not make a live limit of it.
    auto wert = [&](T_INTEGER16 n, T_INTEGER16 &v) {
        const sWV_EEPROM_Parameter &p = b.tabelle[n];
        v = IstAusWortEinerEinheit(b, n, b.gelesen[n])
                ? Sat16(get_scan_grenze(p.ParaIndex, p.u8Zone, false))
                : BerechneParameter(b, b.gelesen[n], n);
        return BegrenzeParameter(p.ParaIndex, p.u8Zone, v);
    };
    for (int durchgang = 0; durchgang < 4; ++durchgang) {
        bool bewegt = false;
        for (T_INTEGER16 n = WV_EA_BOARD_ERSTES; n <= b.adoptionBis; ++n) {
            if (n == WV_1_EA_EN_WV_PARAMETER)
                continue;
            const sWV_EEPROM_Parameter &p = b.tabelle[n];
            T_INTEGER16 v;
            const T_INTEGER16 g = wert(n, v);
            if (g != get_parameter(p.ParaIndex, p.u8Zone, LESE_RAM)) {
                put_parameter(p.ParaIndex, p.u8Zone, g, NUR_RAM, FALSE);
                bewegt = true;
            }
        }
        if (!bewegt)
            break;
    }
    std::vector<T_INTEGER16> korrigiert;
    for (T_INTEGER16 n = WV_EA_BOARD_ERSTES; n <= b.adoptionBis; ++n) {
        if (n == WV_1_EA_EN_WV_PARAMETER)
            continue;
        const sWV_EEPROM_Parameter &p = b.tabelle[n];
        T_INTEGER16 v;
        const T_INTEGER16 g = wert(n, v);
        put_parameter(p.ParaIndex, p.u8Zone, g, SPEICHERN, FALSE);
        if (g == v && IstAusWortEinerEinheit(b, n, b.gelesen[n])
            && ParameterZuWort(p.ParaIndex, p.u8Zone, g) != b.gelesen[n]) {
            // OFF, in this unit's form on the board and in the image.
            LogText(QStringLiteral("WV%1 Wort %2 = %3 ist AUS einer anderen Einheit, uebernommen als AUS")
                        .arg(b.nummer)
                        .arg(n)
                        .arg(b.gelesen[n].load()));
            b.bild()[n] = BerechneWort(b, n);
            korrigiert.push_back(n);
            continue;
        }
        if (g == v) {
            b.bild()[n] = b.gelesen[n].load();
            MerkeWortHerkunft(p.ParaIndex, p.u8Zone, g, b.gelesen[n].load());
            continue;
        }
        LogText(QStringLiteral("WV%1 Wort %2 = %3 (Wert %4) ausserhalb der Grenzen, uebernommen als %5")
                    .arg(b.nummer)
                    .arg(n)
                    .arg(b.gelesen[n].load())
                    .arg(v)
                    .arg(g));
        b.bild()[n] = BerechneWort(b, n);
        korrigiert.push_back(n);
    }
    // The circuits' temperature limits are kept by no board, and the other
    // board's words wait for its own adoption: a limit that was OFF under
    // the unit's TEMP_MIN stays OFF under the board's, and none is left
    // outside the board's ranges.
    auto vomBoard = [&](T_INTEGER16 index, T_INTEGER16 zone) {
        const T_INTEGER16 n = EAIndex(b, index, zone);
        return n >= WV_EA_BOARD_ERSTES && n <= b.adoptionBis;
    };
    for (int i = 0; i < 4; ++i)
        vFkt_VerteilerGrenzenNachfuehren(bereiche[i], bereicheVorher[i], SPEICHERN, vomBoard);
    if (b.nummer == 1) {
        const T_INTEGER16 w = b.gelesen[WV_1_EA_EN_WV_PARAMETER];
        for (size_t i = 0; i < sizeof FREIGABEN / sizeof FREIGABEN[0]; ++i)
            put_parameter(FREIGABEN[i], 0, T_INTEGER16((w >> i) & 1), SPEICHERN, FALSE);
        b.bild()[WV_1_EA_EN_WV_PARAMETER] = w;
    }
    b.sperre = false;
    --dateiAufschub;
    dateiAusstehend = false;
    WV_ParameterSatz->SchreibeWv1Wv2ArrayToFlash();

    // The corrected words go after the pairing words: word 1 first, then 0.
    std::vector<T_INTEGER16> folge = korrigiert;
    folge.push_back(WV_1_EA_DEVICE_NR_LO);
    folge.push_back(WV_1_EA_DEVICE_NR_HI);
    std::lock_guard<platform::PiMutex> lock(b.lock());
    const T_INTEGER16 wartend = b.fuellstand;
    if (wartend <= 4) {
        for (T_INTEGER16 n : folge)
            Push(b, n);
        return;
    }
    // Words still wait (the service part the other board's adoption passed
    // on): the pairing goes under them, so the board is marked as this
    // unit's once they are out, and the question does not come back at
    // every start.
    const int platz = WV_EEPROM_STACK_VOLL - wartend;
    if (platz < int(folge.size())) {
        LogText(QStringLiteral("CopyWV%1toQVM: %2 Worte stehen noch aus, Kennung nicht geschrieben")
                    .arg(b.nummer)
                    .arg(wartend));
        return;
    }
    const int k = int(folge.size());
    for (int i = wartend; i >= 1; --i)
        b.stack[i + k] = b.stack[i].load();
    for (int i = 0; i < k; ++i)
        b.stack[i + 1] = folge[size_t(i)];
    b.fuellstand = T_INTEGER16(wartend + k);
    LogText(QStringLiteral("CopyWV%1toQVM: %2 Worte stehen noch aus, Kennung folgt danach").arg(b.nummer).arg(wartend));
}

} // namespace

// ---- conversions and tables ----

T_INTEGER16 get_WV1_EA_Index(T_INTEGER16 ParameterIndex, T_INTEGER16 iZone)
{
    return EAIndex(Board1(), ParameterIndex, iZone);
}

T_INTEGER16 get_WV2_EA_Index(T_INTEGER16 ParameterIndex, T_INTEGER16 iZone)
{
    return EAIndex(Board2(), ParameterIndex, iZone);
}

T_INTEGER16 BerechneWertFuerWV1(T_INTEGER16 IndexEEPROM) { return BerechneWort(Board1(), IndexEEPROM); }
T_INTEGER16 BerechneWertFuerWV2(T_INTEGER16 IndexEEPROM) { return BerechneWort(Board2(), IndexEEPROM); }

T_INTEGER16 BerechneWertFuerQVM1(T_INTEGER16 Wort, T_INTEGER16 IndexEEPROM)
{
    return BerechneParameter(Board1(), Wort, IndexEEPROM);
}

T_INTEGER16 BerechneWertFuerQVM2(T_INTEGER16 Wort, T_INTEGER16 IndexEEPROM)
{
    return BerechneParameter(Board2(), Wort, IndexEEPROM);
}

void ErzeugeInternesWV1EEPROM()
{
    if (!WV_ParameterSatz)
        return;
    for (T_INTEGER16 n = WV_EA_BOARD_ERSTES; n <= WV_EA_SERVICE_LETZTES; ++n)
        WV_ParameterSatz->InternWV1EEPROMcopy[n] = BerechneWertFuerWV1(n);
}

void ErzeugeInternesWV2EEPROM()
{
    if (!WV_ParameterSatz)
        return;
    for (T_INTEGER16 n = WV_EA_BOARD_ERSTES; n <= WV_EA_SERVICE_LETZTES; ++n)
        WV_ParameterSatz->InternWV2EEPROMcopy[n] = BerechneWertFuerWV2(n);
}

// ---- image file ----

bool WV1_WV2_EEPROM::SchreibeWv1Wv2ArrayToFlash()
{
    bool gesichert = true;
    {
        std::lock_guard<std::mutex> lock(dateiLock);
        const QString ordner = platform::applicationDir() + QStringLiteral("/public");
        if (!QDir().mkpath(ordner)) {
            LogS(QStringLiteral("WV1_WV2_EEPROM.dat: Ordner %1 nicht angelegt").arg(ordner));
            return false;
        }
        // The pending words first: a stop between the two files finds the
        // board as the old image has it. Where they cannot be written the
        // image is written all the same (the unit's words are the ones the
        // board must get), and the caller is told.
        gesichert = AusstehendeSichern();
        QByteArray inhalt;
        inhalt.reserve(WV_1_ENDE * 25);
        for (int n = 0; n < WV_1_ENDE; ++n) {
            const QByteArray satz = QString::asprintf("%04d:%06d:%06d:", n, int(InternWV1EEPROMcopy[n].load()),
                                                      int(InternWV2EEPROMcopy[n].load()))
                                        .toLatin1();
            inhalt += satz + sFkt_PruefFeld(satz).toLatin1() + "\r\n";
        }
        if (!bFkt_DateiErsetzen(BildDatei(), inhalt)) {
            LogS(QStringLiteral("WV1_WV2_EEPROM.dat nicht geschrieben, die alte Datei bleibt"));
            return false;
        }
    }
    SyncFlash();
    return gesichert;
}

void WV1_WV2_EEPROM::LadeWv1Wv2Array()
{
    bGeladen = true;
    QFile datei(BildDatei());
    if (!datei.open(QIODevice::ReadOnly)) {
        LogS(QStringLiteral("WV1_WV2_EEPROM.dat nicht lesbar, Abbilder aus den Parametern erzeugt"));
        ErzeugeInternesWV1EEPROM();
        ErzeugeInternesWV2EEPROM();
        SchreibeWv1Wv2ArrayToFlash();
        return;
    }
    // The file is 57 x 25 bytes; anything far beyond is not ours to read.
    const QList<QByteArray> zeilen = datei.read(64 * 1024).split('\n');
    datei.close();
    for (int n = 0; n < WV_1_ENDE; ++n) {
        if (n >= zeilen.size() || (n == zeilen.size() - 1 && zeilen[n].isEmpty())) {
            LogS(QStringLiteral("WV1_WV2_EEPROM.dat endet nach %1 Zeilen").arg(n));
            break;
        }
        QByteArray zeile = zeilen[n];
        if (zeile.endsWith('\r'))
            zeile.chop(1);
        const QList<QByteArray> felder = zeile.split(':');
        if (felder.size() != 4) {
            LogS(QStringLiteral("WV1_WV2_EEPROM.dat Zeile %1 unbrauchbar, Wort %1 bleibt").arg(n));
            continue;
        }
        if (!bFkt_PruefFeldOk(zeile, 19))
            LogS(QStringLiteral("WV1_WV2_EEPROM.dat Zeile %1: Pruefsumme stimmt nicht").arg(n));
        std::atomic<T_INTEGER16> *bilder[2] = {InternWV1EEPROMcopy, InternWV2EEPROMcopy};
        for (int b = 0; b < 2; ++b) {
            bool ok = false;
            const T_INTEGER16 wert = felder[1 + b].trimmed().toShort(&ok, 10);
            if (ok)
                bilder[b][n] = wert;
            else
                LogS(QStringLiteral("WV1_WV2_EEPROM.dat Zeile %1: Wert WV%2 unbrauchbar, bleibt").arg(n).arg(b + 1));
        }
    }
}

void vFkt_VerteilerAusstehendeNachholen(int board)
{
    if (!WV_ParameterSatz)
        return;
    // Held throughout: no rewrite of the file comes between taking the
    // start's lines and their words reaching the stack.
    std::lock_guard<std::mutex> datei(dateiLock);
    AusstehendeEinlesen();
    const std::vector<Ausstehend> eintraege = std::move(ausstehendAlt[board == 1 ? 1 : 0]);
    ausstehendAlt[board == 1 ? 1 : 0].clear();
    const sBoard &b = board == 1 ? Board2() : Board1();
    // A board the unit does not know is adopted or left as it is, never
    // written from the file.
    if (!Bekannt(b))
        return;
    for (const Ausstehend &e : eintraege) {
        if (b.bild()[e.wort].load() != e.wert || b.gelesen[e.wort].load() == e.wert)
            continue;
        bool unterwegs = false;
        {
            // The board's write cycle takes this lock every tick: the log
            // line is written after it.
            std::lock_guard<platform::PiMutex> lock(b.lock());
            unterwegs = AufDemStapel(b, e.wort) || Push(b, e.wort);
        }
        if (unterwegs)
            LogS(QStringLiteral("WV%1 Wort %2: %3 stand noch aus, nachgeschrieben (auf dem Board %4)")
                     .arg(b.nummer)
                     .arg(e.wort)
                     .arg(e.wert)
                     .arg(b.gelesen[e.wort].load()));
    }
    // Whatever the file says (damaged, missing, stale): a word the board
    // holds as the OFF of another unit, where the unit's value is OFF and
    // the image holds its OFF word, is the same OFF, the rewrite of a unit
    // change that did not reach the board. The image's word goes to the
    // board without asking: no value moves, and no question is left whose
    // yes would read the board's word as a live limit.
    for (T_INTEGER16 n = WV_EA_BOARD_ERSTES; n <= WV_EA_SERVICE_LETZTES; ++n) {
        const T_INTEGER16 bild = b.bild()[n], board = b.gelesen[n];
        if (bild == board || !IstAusWortEinerEinheit(b, n, board))
            continue;
        const sWV_EEPROM_Parameter &p = b.tabelle[n];
        const auto v = T_INTEGER16(get_parameter(p.ParaIndex, p.u8Zone, LESE_RAM));
        if (!bFkt_IstAus(p.ParaIndex, p.u8Zone, v) || ParameterZuWort(p.ParaIndex, p.u8Zone, v) != bild)
            continue;
        bool geschoben = false;
        {
            std::lock_guard<platform::PiMutex> lock(b.lock());
            geschoben = !AufDemStapel(b, n) && Push(b, n);
        }
        if (geschoben)
            LogS(QStringLiteral("WV%1 Wort %2: %3 ist AUS einer anderen Einheit, AUS als %4 nachgeschrieben")
                     .arg(b.nummer)
                     .arg(n)
                     .arg(board)
                     .arg(bild));
    }
}

bool bFkt_VerteilerAusstehendeSchreibbar()
{
    const T_UNSIGNED32 konf = rz[0].status_betriebsart.load(std::memory_order_relaxed);
    if (!WV_ParameterSatz || !WV_ParameterSatz->bGeladen || !(konf & (KONF_VERTEILER_1 | KONF_VERTEILER_2)))
        return true;
    std::lock_guard<std::mutex> lock(dateiLock);
    return AusstehendeSichern(true);
}

// ---- reading ----

void Lese_EEPROM_WV1()
{
    u8LeseAdresseWV1 = 0;
    bLeseStatusWV1 = true;
}

void Lese_EEPROM_WV2()
{
    u8LeseAdresseWV2 = 0;
    bLeseStatusWV2 = true;
}

// ---- write-through and copies ----

void Schreibe_EEPROM_WV1(T_INTEGER16 ParameterIndex, T_INTEGER16 iZone)
{
    SchreibeDurch(Board1(), ParameterIndex, iZone);
}

void Schreibe_EEPROM_WV2(T_INTEGER16 ParameterIndex, T_INTEGER16 iZone)
{
    SchreibeDurch(Board2(), ParameterIndex, iZone);
}

void vFkt_VerteilerNachEinheitenWechsel()
{
    uint64_t worte[2];
    {
        std::lock_guard<std::mutex> lock(aufschubLock);
        for (int b = 0; b < 2; ++b) {
            worte[b] = aufgeschoben[b];
            aufgeschoben[b] = 0;
        }
    }
    // The batch's end writes the image file once and, the words on their
    // way on the medium, lets a set's journal kept for them go (an outer
    // batch's end, where one holds the file back).
    WVBildDateiSammler sammler;
    if (!WV_ParameterSatz || (worte[0] | worte[1]) == 0)
        return;
    for (const sBoard *b : {&Board1(), &Board2()}) {
        if (b->sperre)
            continue;
        for (T_INTEGER16 n = WV_EA_BOARD_ERSTES; n <= WV_EA_SERVICE_LETZTES; ++n)
            if (worte[b->nummer - 1] & (uint64_t(1) << n))
                SchreibeWort(*b, n);
    }
}

bool bFkt_VerteilerWorteAufgeschoben()
{
    std::lock_guard<std::mutex> lock(aufschubLock);
    return (aufgeschoben[0] | aufgeschoben[1]) != 0;
}

void vFkt_VerteilerNachJournal()
{
    if (!WV_ParameterSatz || !WV_ParameterSatz->bGeladen)
        return;
    const T_UNSIGNED32 konf = rz[0].status_betriebsart.load(std::memory_order_relaxed);
    WVBildDateiSammler sammler;
    for (const sBoard *b : {&Board1(), &Board2()}) {
        if (!(konf & (b->nummer == 1 ? KONF_VERTEILER_1 : KONF_VERTEILER_2)))
            continue;
        for (T_INTEGER16 n = WV_EA_BOARD_ERSTES; n <= WV_EA_SERVICE_LETZTES; ++n) {
            const T_INTEGER16 alt = b->bild()[n], neu = BerechneWort(*b, n);
            if (alt == neu)
                continue;
            LogS(QStringLiteral("WV%1 Wort %2: %3 nach dem Journal %4").arg(b->nummer).arg(n).arg(alt).arg(neu));
            SchreibeWort(*b, n);
        }
    }
}

void vFkt_VerteilerWorteAlsHerkunft()
{
    if (!WV_ParameterSatz || !WV_ParameterSatz->bGeladen)
        return;
    const T_UNSIGNED32 konf = rz[0].status_betriebsart.load(std::memory_order_relaxed);
    for (const sBoard *b : {&Board1(), &Board2()}) {
        if (!(konf & (b->nummer == 1 ? KONF_VERTEILER_1 : KONF_VERTEILER_2)))
            continue;
        // Board 2's service part is board 1's: its image words there are
        // not taken into the unit.
        for (T_INTEGER16 n = WV_EA_BOARD_ERSTES; n <= b->adoptionBis; ++n) {
            const sWV_EEPROM_Parameter &p = b->tabelle[n];
            if (n == WV_1_EA_EN_WV_PARAMETER || p.ParaIndex < 0)
                continue;
            const auto v = T_INTEGER16(get_parameter(p.ParaIndex, p.u8Zone, LESE_RAM));
            const T_INTEGER16 w = b->bild()[n];
            T_INTEGER16 wert, einheit;
            if (WortZuParameter(p.ParaIndex, p.u8Zone, w) == v
                && !bFkt_ExakterWert(p.ParaIndex, p.u8Zone, v, wert, einheit))
                MerkeWortHerkunft(p.ParaIndex, p.u8Zone, v, w);
        }
    }
}

WVBildDateiSammler::WVBildDateiSammler() { ++dateiAufschub; }

WVBildDateiSammler::~WVBildDateiSammler()
{
    // An adoption still running writes the file at its own end.
    if (--dateiAufschub != 0)
        return;
    if (dateiAusstehend.exchange(false) && WV_ParameterSatz)
        WV_ParameterSatz->SchreibeWv1Wv2ArrayToFlash();
    // The board words a set held back are on the medium now.
    if (!bFkt_VerteilerWorteAufgeschoben())
        vFkt_EAStackBilderGeschrieben();
}

void CopyQVMtoWV1() { KopiereBildZumBoard(Board1()); }
void CopyQVMtoWV2() { KopiereBildZumBoard(Board2()); }

void CopyWV1toQVM() { UebernimmBoard(Board1()); }
void CopyWV2toQVM() { UebernimmBoard(Board2()); }

// ---- comparisons ----

bool IstWV1Bekannt() { return Bekannt(Board1()); }
bool IstWV2Bekannt() { return Bekannt(Board2()); }

bool IstInhaltWV1IdentischMitQVM(int &IndexEE) { return InhaltGleich(Board1(), IndexEE); }
bool IstInhaltWV2IdentischMitQVM(int &IndexEE) { return InhaltGleich(Board2(), IndexEE); }

bool IstServicInhaltWV2IdentischMitWV1(int &IndexEE)
{
    const int n = ErsterUnterschied(rec_buffer_wv2, rec_buffer_wv1, WV_EA_SERVICE_ERSTES, WV_EA_SERVICE_LETZTES);
    if (n < 0)
        return true;
    IndexEE = n;
    LogText(QStringLiteral("Erster Ungleich WV2-WV1 Index %1").arg(n));
    LogText(QStringLiteral("Erster Ungleich WV2-WV1 Parameter %1").arg(RamWert(T_INTEGER16(n))));
    LogText(QStringLiteral("Erster Ungleich WV2-WV1 WV2 %1 WV1 %2").arg(rec_buffer_wv2[n].load()).arg(rec_buffer_wv1[n].load()));
    return false;
}

void vWasserVerteilerBilderZuruecksetzen()
{
    for (int b = 0; b < 2; ++b) {
        std::lock_guard<platform::PiMutex> lock(WV_EEPROM_StackLock(b));
        (b == 0 ? i16SchreibAdresseWV1 : i16SchreibAdresseWV2) = 0;
    }
    bLeseStatusWV1 = false;
    bLeseStatusWV2 = false;
    u8LeseAdresseWV1 = 0;
    u8LeseAdresseWV2 = 0;
    bDisableWritingWV1 = false;
    bDisableWritingWV2 = false;
    dateiAufschub = 0;
    dateiAusstehend = false;
    {
        std::lock_guard<std::mutex> lock(dateiLock);
        ausstehendZuletzt.clear();
        ausstehendAlt[0].clear();
        ausstehendAlt[1].clear();
        ausstehendEingelesen = false;
    }
    if (WV_ParameterSatz)
        WV_ParameterSatz->bGeladen = false;
    for (int n = 0; n < WV_EEPROM_WORTE; ++n) {
        rec_buffer_wv1[n] = 0;
        rec_buffer_wv2[n] = 0;
    }
}
