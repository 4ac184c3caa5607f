// Parameter store in the two EEPROMs (see Earom.h).

#include "Application/PC/Earom.h"

#include "Application/PC/EaStack.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Tools/Log.h"
#include "platform/DevicePath.h"

#include <QByteArray>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <cerrno>
#include <memory>
#include <optional>
#include <fcntl.h>
#include <unistd.h>

QMutex MutexEEPROM;
QMutex MutexExtEEPROM;
std::atomic<bool> ExtEEPROM_NichtVorhanden{false};
std::atomic<bool> IgnoriereFehler{false};

namespace {

constexpr auto rlx = std::memory_order_relaxed;

constexpr char PFAD_EAROM[] = "/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom";
constexpr char PFAD_EXT_EAROM[] = "/sys/class/i2c-dev/i2c-0/device/0-0050/eeprom";
constexpr int EAROM_BYTES = 2 * EAROM_WORTE;
constexpr int EXT_EAROM_BYTES = 2 * EXT_EAROM_WORTE;
constexpr T_INTEGER16 EXT_ADRESSE = 1000; // storage addresses above this are external

std::atomic<T_INTEGER16> earom_word[EAROM_WORTE];
std::atomic<T_INTEGER16> earom_word_ext[EXT_EAROM_SPIEGEL];

// One device: its file (the file object of the start-up, never freed), its
// lock and its mirror. The name is set once per start-up load and read
// under the lock.
struct Geraet {
    QMutex &mutex;
    std::atomic<T_INTEGER16> *spiegel;
    int worte;
    int bytes;
    T_INTEGER16 neuMeldung;   // AL_EAROM extra number of a device found new
    T_INTEGER16 sperrMeldung; // AL_EAROM extra number of a device that cannot be written
    QString datei;
    // Found new by the last start (empty or erased) and not yet reported.
    std::atomic<bool> neu{false};
    // The store knows it cannot write the device: its last word write
    // failed, or the file could not be written at the start. Cleared by
    // the next word write that succeeds, or by a trial that finds the
    // device writable (pruefeSchreibbar).
    std::atomic<bool> gesperrt{false};
    std::atomic<bool> sperreMelden{false}; // became so and not yet reported
    // The file's name for the writability asked before a peer's write,
    // read without the device's mutex: a peer's thread (the real-time
    // CANopen one among them) must not wait for a word write in progress.
    std::shared_ptr<const QByteArray> dateiFuerFrage{};
};

Geraet EEPROM_Phytec{MutexEEPROM, earom_word, EAROM_WORTE, EAROM_BYTES, 30000, 30002, {}};
Geraet EEPROM_Ext{MutexExtEEPROM, earom_word_ext, EXT_EAROM_WORTE, EXT_EAROM_BYTES, 30001, 30003, {}};

bool imGeraet(int adresse, int worte) { return adresse >= 0 && adresse < worte; }

// Takes the outcome of a write access to the device file (FEHLER_NR: the
// errno of a failure): the device becomes known as not writable with the
// first failure (logged once, reported by vFkt_SchreibsperreMelden) and
// writable again with the next success.
void vermerkeSchreiben(Geraet &g, const QString &datei, bool ok, int fehlerNr)
{
    if (ok) {
        if (g.gesperrt.exchange(false))
            LogS(QStringLiteral("EEPROM %1 wieder beschreibbar").arg(datei));
        return;
    }
    if (g.gesperrt.exchange(true))
        return;
    LogS(QStringLiteral("EEPROM %1 nicht beschreibbar: %2").arg(datei, qt_error_string(fehlerNr)));
    g.sperreMelden = true;
}

// Opens DATEI for writing, runs TRANSFER (bool(int fd)) on it and closes
// it: true when all three succeeded, else FEHLERNR holds the errno of the
// failure. The device's mutex held.
template <typename Transfer> bool schreibZugriff(const QString &datei, Transfer transfer, int &fehlerNr)
{
    const int fd = ::open(QFile::encodeName(datei).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        fehlerNr = errno;
        return false;
    }
    errno = EIO; // a short transfer sets none
    bool ok = transfer(fd);
    if (!ok)
        fehlerNr = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        fehlerNr = errno;
    }
    return ok;
}

// Writes word ADRESSE (inside the device) of G to its file and to its
// mirror, and tells whether the file took it; what the store knows of the
// device stays. DATEI: the file (empty before Init: nothing written);
// FEHLERNR: the errno of a failure.
bool wortInDatei(Geraet &g, T_INTEGER16 adresse, T_INTEGER16 wert, QString &datei, int &fehlerNr)
{
    bool ok = false;
    {
        QMutexLocker lock(&g.mutex);
        datei = g.datei;
        if (!datei.isEmpty()) {
            const auto u = static_cast<T_UNSIGNED16>(wert);
            const char bytes[2] = {char(u & 0xFF), char(u >> 8)};
            ok = schreibZugriff(datei, [&](int fd) {
                return ::lseek(fd, off_t(2) * adresse, SEEK_SET) == off_t(2) * adresse && ::write(fd, bytes, 2) == 2;
            }, fehlerNr);
        }
    }
    // Later reads and triple checks see the new word even when the device
    // refused it; the next start reads the device again.
    g.spiegel[adresse].store(wert, rlx);
    return ok;
}

// One word write of the store. DATEIFEHLER (may be null): set when the
// device file refused the word, cleared otherwise; FEHLERNR (may be null)
// the errno then. A word the file takes makes the device writable again;
// one it refuses says nothing of the device yet (geraetNachFehler).
std::atomic<void (*)()> wortKosten{nullptr};

T_BOOL schreibeWort(Geraet &g, T_INTEGER16 adresse, T_INTEGER16 wert, bool *dateiFehler = nullptr,
                    int *fehlerNrAus = nullptr)
{
    if (dateiFehler)
        *dateiFehler = false;
    if (!imGeraet(adresse, g.worte))
        return TRUE;
    QString datei;
    int fehlerNr = 0;
    const bool ok = wortInDatei(g, adresse, wert, datei, fehlerNr);
    if (datei.isEmpty())
        return TRUE;
    if (ok)
        vermerkeSchreiben(g, datei, true, 0);
    if (void (*kosten)() = wortKosten.load(std::memory_order_relaxed))
        kosten();
    if (dateiFehler)
        *dateiFehler = !ok;
    if (fehlerNrAus && !ok)
        *fehlerNrAus = fehlerNr;
    return ok ? FALSE : TRUE;
}

// The three words of WERT from word W on, in the order value, complement,
// copy (see the decision table in Earom.h); all three are written even when
// one fails. SCHREIBE(adresse, wert) writes one word, true when it failed.
// True when any failed.
template <typename Schreibe> bool tripelSchreiben(T_INTEGER16 w, T_INTEGER16 wert, Schreibe schreibe)
{
    bool fehler = schreibe(w, wert);
    fehler |= schreibe(static_cast<T_INTEGER16>(w + 2), static_cast<T_INTEGER16>(~wert));
    fehler |= schreibe(static_cast<T_INTEGER16>(w + 1), wert);
    return fehler;
}

// Whether the device takes a write at all: word 0 is read from the file
// and written back in place, which changes nothing on the device (a cut
// inside it leaves the same bytes). DATEI: the file (empty before Init: not
// tried, false); FEHLERNR: the errno of a failure.
bool wortNullZurueckschreiben(Geraet &g, QString &datei, int &fehlerNr)
{
    QMutexLocker lock(&g.mutex);
    datei = g.datei;
    if (datei.isEmpty())
        return false;
    return schreibZugriff(datei, [](int fd) {
        char wort[2];
        return ::pread(fd, wort, 2, 0) == 2 && ::pwrite(fd, wort, 2, 0) == 2;
    }, fehlerNr);
}

// Tries whether the device can be written (word 0 written back). A file
// that cannot be written (write-protected, immutable, gone) is so known
// from the start, not only from the first write a peer was promised; one
// that can again is writable again (vermerkeSchreiben).
void pruefeSchreibbar(Geraet &g)
{
    int fehlerNr = 0;
    QString datei;
    const bool ok = wortNullZurueckschreiben(g, datei, fehlerNr);
    if (!datei.isEmpty())
        vermerkeSchreiben(g, datei, ok, fehlerNr);
}

// After the device file refused a word: whether the device takes a write
// at all (word 0 written back). When it does not, it is known not writable
// (logged once); when it does, only the word fails, and the device's
// other words go on being written.
void geraetNachFehler(Geraet &g) { pruefeSchreibbar(g); }

// A line of the store about the word of word index INDEX and its value
// WERT, the word named on its device as the store's failure line names it
// ("earom_store Ext. EAIndex:  3 Wert=5 WAS" for external word 3).
QString wortZeile(T_INTEGER16 index, T_INTEGER16 wert, const char *was)
{
    const bool extern_ = index > EXT_EAROM_INDEX;
    return QString::asprintf("earom_store %sEAIndex:%3d Wert=%d %s", extern_ ? "Ext. " : "",
                             extern_ ? index - EXT_EAROM_INDEX : index, wert, was);
}

// The trial of the device G (EXTERN_: the external one), under the store's
// writer lock: a device known not writable is tried first (word 0 written
// back); once it takes writes, each store kept for one of its words is made
// again. One that succeeds is kept no longer and its word can be written
// again (logged); one that fails stays kept, without a further report: its
// failure was reported when it happened.
void versucheGeraet(Geraet &g, bool extern_)
{
    if (g.gesperrt) {
        pruefeSchreibbar(g);
        if (g.gesperrt)
            return;
    }
    for (const StEAStore &e : stFkt_EAStackNachzuholenDes(extern_)) {
        QString datei;
        int fehlerNr = 0;
        const T_INTEGER16 w = extern_ ? static_cast<T_INTEGER16>(e.iIndex - EXT_EAROM_INDEX) : e.iIndex;
        const bool fehler = tripelSchreiben(w, e.iWert, [&](T_INTEGER16 a, T_INTEGER16 v) {
            return !imGeraet(a, g.worte) || !wortInDatei(g, a, v, datei, fehlerNr);
        });
        if (fehler)
            continue;
        vFkt_EAStackNachgeholt(e);
        LogS(wortZeile(e.iIndex, e.iWert, "nachgeholt: Wort wieder beschreibbar"));
    }
}

void leseGeraet(Geraet &g)
{
    QByteArray daten;
    {
        QMutexLocker lock(&g.mutex);
        if (g.datei.isEmpty())
            return;
        const int fd = ::open(QFile::encodeName(g.datei).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        daten.resize(g.bytes);
        int gelesen = 0;
        while (gelesen < g.bytes) {
            const ssize_t n = ::read(fd, daten.data() + gelesen, size_t(g.bytes - gelesen));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            gelesen += int(n);
        }
        ::close(fd);
        daten.truncate(gelesen);
    }
    for (int w = 0; 2 * w + 1 < daten.size(); ++w) {
        const auto lo = static_cast<T_UNSIGNED8>(daten[2 * w]);
        const auto hi = static_cast<T_UNSIGNED8>(daten[2 * w + 1]);
        g.spiegel[w].store(static_cast<T_INTEGER16>(lo | (hi << 8)), rlx);
    }
}

// What an existing device file holds.
struct Inhalt {
    // Why it holds no parameter set: empty, or erased (every byte 0xFF, as
    // a new chip leaves the factory); empty text when it holds one. Its
    // words would otherwise be "repaired" one by one to fallback values.
    QString neu;
    // Bytes in the file when it is shorter than the device, else -1.
    qint64 kurz = -1;
};

Inhalt pruefeInhalt(Geraet &g, const QString &pfad)
{
    QByteArray daten;
    {
        QMutexLocker lock(&g.mutex);
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly))
            return {}; // unreadable: the read of the mirror reports nothing either
        daten = f.read(g.bytes);
    }
    Inhalt i;
    if (daten.isEmpty())
        i.neu = QStringLiteral("leer");
    else if (daten.count(char(0xFF)) == daten.size())
        i.neu = QStringLiteral("geloescht (alle Bytes 0xFF)");
    else if (daten.size() < g.bytes)
        i.kurz = daten.size();
    return i;
}

// Fills a short device file up to its size with erased bytes, so that the
// triples it holds load as they are and the missing ones are found erased
// by the triple check (repaired to their fallback values and reported). A
// file cut inside a word keeps its low byte. False when it cannot be
// written.
bool ergaenzeGeraet(Geraet &g, const QString &pfad, qint64 vorhanden)
{
    QMutexLocker lock(&g.mutex);
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray geloescht(int(g.bytes - vorhanden), char(0xFF));
    const bool ok = ::pwrite(fd, geloescht.constData(), size_t(geloescht.size()), off_t(vorhanden)) == geloescht.size();
    return ::close(fd) == 0 && ok;
}

// Makes the device file full size and erased; it is created when missing.
// False when it could not be opened or written.
bool legeGeraetAn(Geraet &g, const QString &pfad)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QMutexLocker lock(&g.mutex);
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray geloescht(g.bytes, char(0xFF));
    const bool ok = ::write(fd, geloescht.constData(), size_t(g.bytes)) == g.bytes;
    return ::close(fd) == 0 && ok;
}

// The parameters that decide the units the others are stored in; all of
// them lie in the main EEPROM.
constexpr T_INTEGER16 EINHEITEN_PARAMETER[] = {GRAD_C_F, DRUCK_EINHEITEN, DURCHFLUSS_EINHEITEN, ALARM_LIMIT_KONF};

// Initial values of every parameter stored on the one device, at once,
// per-zone rows in every zone (the new device must load without a single
// repair). Which device holds a row follows from its address, not from its
// index: rows 465 to 470 of the distributor range lie in the main EEPROM.
// The values are stored in the units in force: a new main EEPROM gets the
// factory units with them; a new external EEPROM (a distributor EEPROM
// replaced on a unit in degF, say) is written in the units the main EEPROM
// holds, so that its TEMP_MIN 10 degC is stored as 50, not as 10 degF.
void speichereInitialwerte(bool extern_)
{
    for (T_INTEGER16 p : EINHEITEN_PARAMETER) {
        if (extern_)
            earom_to_ram(p, 0);
        else
            put_parameter(p, 0, dr_parameter[p].initial_wert, SPEICHERN_SOFORT, FALSE);
    }
    for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i) {
        if (i % 64 == 0)
            vFkt_WatchdogNachtriggern();
        const parameter_satz &zeile = dr_parameter[i];
        if (zeile.earom_adr < 0 || (zeile.earom_adr > EXT_ADRESSE) != extern_)
            continue;
        const T_INTEGER16 zonen = istParameterAllg(i) ? 1 : ANZ_ZONEN;
        for (T_INTEGER16 z = 0; z < zonen; ++z)
            put_parameter(i, z, i16Fkt_InitialwertInEinheit(i), SPEICHERN_SOFORT, FALSE);
    }
}

void speichereSatz2Initialwerte(bool verteiler)
{
    if (!verteiler) {
        for (const ParameterSatz2 &e : ZweiterParametesatz) {
            if (e.earom_adr >= 0)
                earom_store(static_cast<T_INTEGER16>(3 * e.earom_adr), i16Fkt_InitialwertInEinheit(e.IndexParameter));
        }
        return;
    }
    for (const ParameterSatz2 &e : WV_WerkzeugParameterTabelle) {
        const T_INTEGER16 zonen = istParameterAllg(e.IndexParameter) ? 1 : ANZ_ZONEN;
        for (T_INTEGER16 z = 0; z < zonen; ++z)
            earom_store(i16Fkt_Satz2WortIndex(e, z), i16Fkt_InitialwertInEinheit(e.IndexParameter));
    }
}

void oeffneGeraet(Geraet &g, const char *devicePfad, bool extern_)
{
    const QString pfad = platform::devicePath(QString::fromLatin1(devicePfad));
    if (extern_)
        ExtEEPROM_NichtVorhanden = false;
    g.neu = false;
    g.gesperrt = false;
    g.sperreMelden = false;
    const bool vorhanden = QFileInfo::exists(pfad);
    // A file that exists but holds no parameter set is a new EEPROM: it
    // gets the initial values whole, like a missing one, and is reported
    // once (vFkt_NeueEepromsMelden). A missing file is a development
    // system's first start and is only logged. A short file keeps what it
    // holds.
    const Inhalt inhalt = vorhanden ? pruefeInhalt(g, pfad) : Inhalt{};
    const QString &grund = inhalt.neu;
    const bool neuBeschreiben = !vorhanden || !grund.isEmpty();
    if (inhalt.kurz >= 0) {
        const bool ergaenzt = ergaenzeGeraet(g, pfad, inhalt.kurz);
        LogS(QStringLiteral("EEPROM %1 zu kurz (%2 von %3 Bytes): %4")
                 .arg(QString::fromLatin1(devicePfad))
                 .arg(inhalt.kurz)
                 .arg(g.bytes)
                 .arg(ergaenzt ? QStringLiteral("fehlende Worte geloescht ergaenzt")
                               : QStringLiteral("nicht ergaenzbar")));
    }
    if (neuBeschreiben && !legeGeraetAn(g, pfad)) {
        if (extern_ && !vorhanden) {
            ExtEEPROM_NichtVorhanden = true;
            Log("Externes EEPROM nicht vorhanden");
            return;
        }
        // Without even a created file every store fails (err8, one log
        // line each) and the unit runs on the values in the mirror.
        Log("EEPROM-Datei nicht anlegbar");
    }
    {
        QMutexLocker lock(&g.mutex);
        g.datei = pfad;
    }
    std::atomic_store(&g.dateiFuerFrage, std::make_shared<const QByteArray>(QFile::encodeName(pfad)));
    if (neuBeschreiben) {
        if (vorhanden) {
            LogS(QStringLiteral("EEPROM %1 %2: mit Initialwerten neu beschrieben")
                     .arg(QString::fromLatin1(devicePfad), grund));
            g.neu = true;
        } else {
            qDebug() << "EEPROM-Datei neu angelegt" << pfad;
        }
        speichereInitialwerte(extern_);
        speichereSatz2Initialwerte(extern_);
    }
    if (!g.gesperrt)
        pruefeSchreibbar(g);
    leseGeraet(g);
}

QString dateiName(Geraet &g)
{
    QMutexLocker lock(&g.mutex);
    return g.datei;
}

T_INTEGER16 einsMehr(T_INTEGER16 w, int n) { return static_cast<T_INTEGER16>(w + n); }

// A repaired triple (ART: which one) of INDEX in ZONE (words V, C, K, now
// WERT): named in the log book, err8, AL_EAROM with ZUSATZ (collected
// during the start-up load) and the repair count; nothing while
// IgnoriereFehler is set.
void meldeReparatur(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 zusatz, const QString &art,
                    const T_INTEGER16 (&vck)[3], T_INTEGER16 wert)
{
    if (IgnoriereFehler)
        return;
    const QString was =
        QStringLiteral("%1 %2 | %3 | %4 -> %5").arg(art).arg(vck[0]).arg(vck[1]).arg(vck[2]).arg(wert);
    vFkt_ParameterAenderungMelden(index, zone, zusatz, was);
    const auto zaehler = static_cast<T_INTEGER16>(get_parameter(EA_ERR, 0, LESE_EAROM_WERT) + 1);
    put_parameter(EA_ERR, 0, zaehler, SPEICHERN_SOFORT, FALSE);
}

bool istVerteilerZeile(T_INTEGER16 index)
{
    return dr_parameter[index].status_betriebsart & (KONF_VERTEILER_1 | KONF_VERTEILER_2);
}

std::atomic<T_INTEGER16> kontrollPosition{0}; // storage thread only

} // namespace

void InitEaromFile() { oeffneGeraet(EEPROM_Phytec, PFAD_EAROM, false); }
void InitExtEaromFile() { oeffneGeraet(EEPROM_Ext, PFAD_EXT_EAROM, true); }

namespace {

// Reports each device whose flag MELDEN is set (and clears it): err8 and
// AL_EAROM with its number NUMMER.
void melde(std::atomic<bool> Geraet::*melden, T_INTEGER16 Geraet::*nummer)
{
    for (Geraet *g : {&EEPROM_Phytec, &EEPROM_Ext}) {
        if (!(g->*melden).exchange(false))
            continue;
        err8 = 1;
        SetzeAlarmLogbuchEintrag(AL_EAROM, g->*nummer);
    }
}

} // namespace

void vFkt_NeueEepromsMelden() { melde(&Geraet::neu, &Geraet::neuMeldung); }
void vFkt_SchreibsperreMelden() { melde(&Geraet::sperreMelden, &Geraet::sperrMeldung); }

void vFkt_SchreibbarkeitPruefen()
{
    // Not between a failed store and its decision to keep the value for
    // later: a trial in between would not know the value yet.
    QMutexLocker schreiber(&EaSchreiberSperre());
    // A kept store of a set's word may hold a newer value than the set's
    // journal: the journal first, so that a start never puts the older
    // one back over it.
    vFkt_EAStackJournalAbgleichen();
    for (Geraet *g : {&EEPROM_Phytec, &EEPROM_Ext})
        versucheGeraet(*g, g == &EEPROM_Ext);
}

bool bFkt_EaromGeraetSchreibbar(T_INTEGER16 index)
{
    return !(index > EXT_EAROM_INDEX ? EEPROM_Ext : EEPROM_Phytec).gesperrt.load();
}

bool bFkt_EaromSchreibbar(T_INTEGER16 index)
{
    return bFkt_EaromGeraetSchreibbar(index) && !bFkt_EAStackWortNachzuholen(index);
}

bool bFkt_EaromSchreibbarGeprueft(T_INTEGER16 index)
{
    const bool extern_ = index > EXT_EAROM_INDEX;
    Geraet &g = extern_ ? EEPROM_Ext : EEPROM_Phytec;
    // Without the external EEPROM its stores are skipped, not refused.
    if (!g.gesperrt.load() && !(extern_ && ExtEEPROM_NichtVorhanden)) {
        const std::shared_ptr<const QByteArray> datei = std::atomic_load(&g.dateiFuerFrage);
        if (datei && !datei->isEmpty() && ::access(datei->constData(), W_OK) != 0)
            vermerkeSchreiben(g, QFile::decodeName(*datei), false, errno);
    }
    return bFkt_EaromSchreibbar(index);
}

QString EaromDateiName() { return dateiName(EEPROM_Phytec); }
QString ExtEaromDateiName() { return dateiName(EEPROM_Ext); }

bool IstExtEEPROM_Vorhanden() { return !ExtEEPROM_NichtVorhanden; }

void LeseEaromToRAM() { leseGeraet(EEPROM_Phytec); }
void LeseExtEaromToRAM() { leseGeraet(EEPROM_Ext); }

T_INTEGER16 earom_read(T_INTEGER16 Adresse)
{
    return imGeraet(Adresse, EAROM_WORTE) ? earom_word[Adresse].load(rlx) : 0;
}

T_INTEGER16 ext_earom_read(T_INTEGER16 Adresse)
{
    return imGeraet(Adresse, EXT_EAROM_WORTE) ? earom_word_ext[Adresse].load(rlx) : 0;
}

namespace {

T_BOOL einzelnesWort(Geraet &g, T_INTEGER16 adresse, T_INTEGER16 wert)
{
    bool dateiFehler = false;
    const T_BOOL fehler = schreibeWort(g, adresse, wert, &dateiFehler);
    if (dateiFehler)
        geraetNachFehler(g);
    return fehler;
}

} // namespace

void vFkt_EaromWortKostenSetzen(void (*kosten)()) { wortKosten.store(kosten); }

T_BOOL earom_write(T_INTEGER16 adresse, T_INTEGER16 wert) { return einzelnesWort(EEPROM_Phytec, adresse, wert); }
T_BOOL ext_earom_write(T_INTEGER16 adresse, T_INTEGER16 wert) { return einzelnesWort(EEPROM_Ext, adresse, wert); }

T_BOOL earom_store_tripel(T_INTEGER16 index, T_INTEGER16 wert, bool *nachholbar)
{
    if (nachholbar)
        *nachholbar = false;
    const bool extern_ = index > EXT_EAROM_INDEX;
    if (extern_ && ExtEEPROM_NichtVorhanden) // fails only when a distributor needs it
        return (rz[0].status_betriebsart.load(rlx) & KONF_VERTEILER_1) ? TRUE : FALSE;

    Geraet &g = extern_ ? EEPROM_Ext : EEPROM_Phytec;
    auto lies = extern_ ? ext_earom_read : earom_read;
    const T_INTEGER16 w = extern_ ? static_cast<T_INTEGER16>(index - EXT_EAROM_INDEX) : index;
    // A word whose store failed before was reported then.
    const bool bekannt = bFkt_EAStackWortNachzuholen(index);
    // Told by the failure itself, not by what the store knows of the device
    // afterwards: another thread's word write that succeeds on the device
    // meanwhile makes it writable again, and the value would be dropped.
    bool dateiFehler = false;
    int fehlerNr = 0;
    const T_BOOL fehler = tripelSchreiben(w, wert, [&](T_INTEGER16 a, T_INTEGER16 v) {
        bool f = false;
        const T_BOOL r = schreibeWort(g, a, v, &f, &fehlerNr);
        dateiFehler |= f;
        return r != FALSE;
    }) ? TRUE : FALSE;
    if (nachholbar)
        *nachholbar = dateiFehler;
    if (dateiFehler)
        geraetNachFehler(g);
    if (fehler && !(dateiFehler && bekannt)) {
        QString zeile = QString::asprintf(extern_ ? "earom_store Ext. EAIndex:%3d Wert=%d  Werte= %d | %d | %d"
                                                  : "earom_store EAIndex:%3d Wert=%d  Werte= %d | %d | %d",
                                          w, wert, lies(w), lies(einsMehr(w, 1)), lies(einsMehr(w, 2)));
        if (dateiFehler)
            zeile += QStringLiteral(": nicht beschreibbar (%1), wartet").arg(qt_error_string(fehlerNr));
        Log((zeile + QLatin1Char('\n')).toUtf8().constData());
    }
    return fehler;
}

T_BOOL earom_store(T_INTEGER16 index, T_INTEGER16 wert)
{
    // A store at once inside a set joins the set: it reaches the EEPROM
    // with the others, after their journal, or not at all.
    if (bFkt_EAStackSatzNimmt(index, wert))
        return FALSE;
    T_BOOL fehler = FALSE;
    eEANachholen verbleib = EA_NACHHOLEN_NEU;
    std::optional<cEaDirektSpeichern> vorrang;
    {
        QMutexLocker schreiber(&EaSchreiberSperre());
        // A collected set whose journal is written goes first, and none is
        // collected until this value is stored.
        vorrang.emplace();
        // A line of the record of exact values this value leaves goes first.
        vFkt_HerkunftSichern(index, wert);
        vorrang->vorDemSpeichern(index, wert);
        bool nachholbar = false;
        fehler = earom_store_tripel(index, wert, &nachholbar);
        // A word the device file refused is tried again, and this value with it.
        if (nachholbar)
            verbleib = eFkt_EAStackNachholen(index, wert);
        else if (!fehler && bFkt_EAStackGespeichert(index, wert))
            LogS(wortZeile(index, wert, "gespeichert: Wort wieder beschreibbar"));
        vorrang->nachDemSpeichern(index, !fehler);
        vorrang->freigeben();
    }
    vorrang->melden();
    if (verbleib == EA_NACHHOLEN_KEIN_PLATZ)
        LogS(wortZeile(index, wert, "nicht nachholbar"));
    return fehler;
}

sTripelEntscheid stFkt_EntscheideTripel(T_INTEGER16 v, T_INTEGER16 c, T_INTEGER16 k, T_INTEGER16 ersatz)
{
    const auto nk = static_cast<T_INTEGER16>(~k);
    if (v == c) {
        if (v == nk)
            return {TRIPEL_GESUND, v};
        if (v == k)
            return {TRIPEL_ERSATZ, ersatz};
        return {TRIPEL_WERT, v};
    }
    if (v == nk)
        return {TRIPEL_WERT, v};
    if (c == nk)
        return {TRIPEL_KOPIE, c};
    // The complement word cut inside its write: one byte already the
    // complement of the new value word, the other still that of the old
    // copy. The value word is written first, so it holds the new value.
    const auto lo = [](T_INTEGER16 w) { return T_UNSIGNED16(w) & 0x00FF; };
    const auto hi = [](T_INTEGER16 w) { return T_UNSIGNED16(w) & 0xFF00; };
    const auto kv = static_cast<T_INTEGER16>(~v);
    const auto kc = static_cast<T_INTEGER16>(~c);
    if ((lo(k) == lo(kv) && hi(k) == hi(kc)) || (lo(k) == lo(kc) && hi(k) == hi(kv)))
        return {TRIPEL_WERT, v};
    return {TRIPEL_ERSATZ, ersatz};
}

void e2_dat_kontrolle(T_INTEGER16 index, T_INTEGER16 zone)
{
    if (index < 0 || index >= PARAMETER_MAX_2 || !get_rzp(zone) || dr_parameter[index].earom_adr < 0)
        return;
    const auto wort = [&](T_UNSIGNED8 modus) { return static_cast<T_INTEGER16>(get_parameter(index, zone, modus)); };
    const T_INTEGER16 vck[3] = {wort(LESE_EAROM_WERT), wort(LESE_EAROM_KOPIE), wort(LESE_EAROM_KOMPL)};
    const sTripelEntscheid e = stFkt_EntscheideTripel(vck[0], vck[1], vck[2], i16Fkt_GetKorrekturWert(index));
    if (e.befund == TRIPEL_GESUND)
        return;
    CheckWerkzeug(index, e.wert, zone);
    put_parameter(index, zone, e.wert, SPEICHERN_SOFORT, FALSE);
    meldeReparatur(index, zone, static_cast<T_INTEGER16>(index + 1000), QStringLiteral("Tripel"), vck, e.wert);
}

void e2_dat_kontrolle_Parametersatz2(T_INTEGER16 index, T_INTEGER16 earom_adresse, bool WV_Parameter,
                                     T_INTEGER16 AktZone)
{
    if (index < 0 || index >= PARAMETER_MAX_2 || dr_parameter[index].earom_adr < 0)
        return;
    const ParameterSatz2 eintrag{static_cast<eParameterTabelle>(index), earom_adresse};
    const T_INTEGER16 wi = WV_Parameter ? i16Fkt_Satz2WortIndex(eintrag, AktZone)
                                        : static_cast<T_INTEGER16>(3 * earom_adresse);
    const auto wort = [&](int modus) {
        return static_cast<T_INTEGER16>(WV_Parameter ? GetParameterSatz2WV(wi, modus) : GetParameterSatz2(wi, modus));
    };
    const T_INTEGER16 vck[3] = {wort(1), wort(2), wort(3)};
    const sTripelEntscheid e = stFkt_EntscheideTripel(vck[0], vck[1], vck[2], i16Fkt_GetKorrekturWert(index));
    if (e.befund == TRIPEL_GESUND)
        return;
    PutParameterSatz2(index, wi, e.wert);
    meldeReparatur(index, AktZone, static_cast<T_INTEGER16>(index + 2000), QStringLiteral("Ersatzsatz-Tripel"), vck,
                   e.wert);
}

T_INTEGER16 daten_kontrolle()
{
    T_INTEGER16 p = static_cast<T_INTEGER16>(kontrollPosition.load(rlx) + 1);
    if (p >= PARAMETER_MAX_2)
        p = 0;
    kontrollPosition.store(p, rlx);

    switch (p) {
    case SYSTEM_DATE:
    case DEVICE_NR_LO:
    case SOLLWERT_EXT:
    case SOLLWERT_AKT:
    case SOLLWERT_DYNAMISCH:
    case SOLLWERT_SIO:
    case ISTWERT_OPC_UA:
        return -1;
    default:
        break;
    }
    // A row without address holds a live value: "reloading" it would put
    // its initial value over what the controller has just written.
    if (dr_parameter[p].earom_adr < 0)
        return -1;
    if (istVerteilerZeile(p) && !(rz[0].status_betriebsart.load(rlx) & KONF_VERTEILER_1))
        return -1;
    if (check_scan_grenzen(p, 0, get_parameter(p, 0, LESE_RAM)) != 0) {
        earom_to_ram(p, 0);
        SetzeAlarmLogbuchEintrag(AL_EAROM, static_cast<T_INTEGER16>(p + 3000));
    }
    return p;
}

T_BOOL earom_to_ram(T_INTEGER16 index, T_INTEGER16 zone)
{
    if (index < 0 || index >= PARAMETER_MAX_2 || !get_rzp(zone))
        return FALSE;
    const parameter_satz &zeile = dr_parameter[index];
    const T_INTEGER16 wert = zeile.earom_adr < 0 ? zeile.initial_wert
                                                 : static_cast<T_INTEGER16>(get_parameter(index, zone, LESE_EAROM_WERT));
    ram_store(index, zone, wert);
    rz[zone].speicher_status[index].store(0, rlx);
    return FALSE;
}

void ram_to_earom()
{
    // The values are stored as they stand: not written otherwise, the exact
    // values behind them stay (and so do the boards' words).
    cWerteWieSieStehen wieSieStehen;
    for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i) {
        const parameter_satz &zeile = dr_parameter[i];
        if (zeile.earom_adr < 0 || (zeile.status_parameter & SPEICHER_SOFORT))
            continue;
        const T_INTEGER16 zonen = istParameterAllg(i) ? 1 : ANZ_ZONEN;
        for (T_INTEGER16 z = 0; z < zonen; ++z) {
            if (rz[z].speicher_status[i].load(rlx))
                put_parameter(i, z, rz[z].anz_parameter[i].load(rlx), SPEICHERN, FALSE);
        }
    }
    vFkt_EinheitenMerken();
}
