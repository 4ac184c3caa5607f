// Write-behind queue (see EaStack.h).

#include "Application/PC/EaStack.h"

#include "Application/PC/Earom.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Crc16.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/EinheitGroesse.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/Systemdienste.h"
#include "platform/DevicePath.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

platform::PiMutex mutexPusPopStack;

namespace {

// All under mutexPusPopStack.
StEAStore EAStack[EA_STACK_SLOTS + 1];
int pSt_WrEA = 0;
int pSt_RdEA = 0;
T_INTEGER16 iEaStackCount = 0;
// The entry a write step has taken and not yet finished: still "waiting"
// for the target-value lookup, since its words are not in the mirror yet.
bool bInArbeit = false;
StEAStore stInArbeit{};

// Stores that failed on the device file, kept out of the ring until their
// word can be written again, at most one per word (a newer value of the word
// takes the kept one's place). A word with a kept store is known not
// writable: peers' writes to it are refused, the writer takes nothing of
// it, and only the storage thread's trials make the kept store again
// (vFkt_SchreibbarkeitPruefen), for as long as it takes. Slots 0 to
// anzahlNachholen - 1 are in use; the order among them does not matter,
// since each holds another word.
StEAStore nachholen[EA_STACK_SLOTS];
int anzahlNachholen = 0;

QMutex schreiberSperre;

// The collected step: entries taken out of the ring as one set, to be
// stored together (at most one per word, in no particular order, each
// older than any entry of its word in the ring). Written to the journal
// first (gesammeltGesichert); the next write step stores them all. Under
// mutexPusPopStack.
std::vector<StEAStore> gesammelt;
bool gesammeltGesichert = false;

// Held while the journal is written and while a collected step is stored,
// so that no store of a word of the set comes between its journal and its
// store. Order: the writer lock, then this, then mutexPusPopStack.
std::mutex sammelSperre;

// The stores of a set being made (cEaSatz) that the ring did not take:
// stores at once, and queued ones beyond the ring's room. A word waits in
// at most one place (here, the ring, or kept failed): a later store of a
// word that waits here takes this value. Collected with the ring at the
// set's end. Under mutexPusPopStack.
std::vector<StEAStore> satzWerte;
// Sets being made (at most one thread at a time, EinheitenSperre): the
// writer takes nothing while one is. The thread's own nesting depth.
std::atomic<int> offeneSaetze{0};
thread_local int satzTiefe = 0;

StEAStore *imSatz(T_INTEGER16 index)
{
    for (StEAStore &e : satzWerte)
        if (e.iIndex == index)
            return &e;
    return nullptr;
}

int naechster(int slot) { return slot >= EA_STACK_SLOTS - 1 ? 0 : slot + 1; }
int vorheriger(int slot) { return slot <= 0 ? EA_STACK_SLOTS - 1 : slot - 1; }

int geraet(T_INTEGER16 index) { return index > EXT_EAROM_INDEX ? 1 : 0; }

// Removes the ring entry in SLOT; the older ones move on to close the gap.
// mutexPusPopStack held.
void entferne(int slot)
{
    for (int s = slot; s != naechster(pSt_RdEA); s = vorheriger(s))
        EAStack[s] = EAStack[vorheriger(s)];
    pSt_RdEA = naechster(pSt_RdEA);
    --iEaStackCount;
}

// Takes the oldest ring entry whose device is not known to be unwritable.
// The entries of a device that cannot be written stay where they are
// (there is at most one entry per word, so taking a later one of another
// device reorders no word). Kept failed stores are not taken: their trials
// make them. mutexPusPopStack held.
bool nehmen(StEAStore &eintrag)
{
    // While a unit change is being made its values wait together: the
    // change's end takes them as one set (vFkt_EAStackSammeln). The count is
    // made odd before the change queues anything, under this mutex, so a
    // value of the change is never taken here. A collected set goes first.
    if ((u32Fkt_EinheitenStand() & 1u) || offeneSaetze.load() > 0 || !gesammelt.empty())
        return false;
    int slot = pSt_RdEA;
    for (int n = 0; n < iEaStackCount; ++n) {
        slot = naechster(slot);
        if (!bFkt_EaromGeraetSchreibbar(EAStack[slot].iIndex))
            continue;
        eintrag = EAStack[slot];
        entferne(slot);
        return true;
    }
    return false;
}

// The waiting entry of word index INDEX, null when none waits (there is at
// most one); SLOT (may be null) its ring slot. mutexPusPopStack held.
StEAStore *wartend(T_INTEGER16 index, int *slotAus = nullptr)
{
    int slot = pSt_RdEA;
    for (int n = 0; n < iEaStackCount; ++n) {
        slot = naechster(slot);
        if (EAStack[slot].iIndex == index) {
            if (slotAus)
                *slotAus = slot;
            return &EAStack[slot];
        }
    }
    return nullptr;
}

// The kept failed store of word index INDEX, null when there is none;
// mutexPusPopStack held.
StEAStore *nachzuholen(T_INTEGER16 index)
{
    for (int i = 0; i < anzahlNachholen; ++i)
        if (nachholen[i].iIndex == index)
            return &nachholen[i];
    return nullptr;
}

// The one place a store of word index INDEX waits, if any: the ring, the
// kept failed stores or the set being made (a word waits in at most one).
// mutexPusPopStack held.
StEAStore *wartendIrgendwo(T_INTEGER16 index)
{
    StEAStore *e = wartend(index);
    if (!e)
        e = nachzuholen(index);
    return e ? e : imSatz(index);
}

void nichtMehrNachholen(StEAStore *e)
{
    *e = nachholen[--anzahlNachholen];
}

// The refusal is logged once until the queue takes a store again: a master
// repeating its write against a full queue must not flood the log.
bool vollGemeldet = false;

// Keeps the store of WERT at INDEX, which failed on the device file, to be
// made again once the word can be written. RING_NEUER: a value of the word
// waiting in the ring came after WERT (the writer took WERT out of the
// ring, so whatever waits came while it was being stored) and is kept
// instead; otherwise (a direct store) WERT is the newest, and a value
// waiting in the ring takes it. A kept store of the word takes the value.
// With no room to keep it, a value waiting in the ring stays there: only
// WERT itself is lost to the device. mutexPusPopStack held.
eEANachholen behalten(T_INTEGER16 index, T_INTEGER16 wert, bool ringNeuer)
{
    int slot = 0;
    StEAStore *w = wartend(index, &slot);
    if (w && !ringNeuer)
        w->iWert = wert;
    if (StEAStore *s = imSatz(index); s && !ringNeuer)
        s->iWert = wert;
    StEAStore *e = nachzuholen(index);
    if (!e && anzahlNachholen >= EA_STACK_SLOTS)
        return EA_NACHHOLEN_KEIN_PLATZ;
    if (w) {
        wert = w->iWert;
        entferne(slot);
    }
    if (e) {
        e->iWert = wert;
        return EA_NACHHOLEN_BEKANNT;
    }
    nachholen[anzahlNachholen++] = {index, wert};
    return EA_NACHHOLEN_NEU;
}

// What one write step did.
enum class Schritt { NICHTS, GESPEICHERT, FEHLER };

// Stores entry E (taken out of the ring or the collected set) on the
// device. A word the device file refused is kept to be tried again, with
// its value, until it can be written; a store that can never be made (no
// external EEPROM) is dropped. MELDUNGEN gets the reports due, made by
// melde() outside the locks. The writer lock held.
struct Meldung {
    StEAStore e;
    bool zeile;
};
bool speichereEintrag(const StEAStore &e, std::vector<Meldung> &meldungen)
{
    bool nachholbar = false;
    const T_BOOL fehler = earom_store_tripel(e.iIndex, e.iWert, &nachholbar);
    eEANachholen verbleib = EA_NACHHOLEN_KEIN_PLATZ;
    {
        std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
        bInArbeit = false;
        if (nachholbar)
            verbleib = behalten(e.iIndex, e.iWert, true);
    }
    if (!fehler)
        return true;
    // A word already known not writable was reported when it failed first.
    // The store's own line has told the failure of a word now kept; a value
    // that is lost to the device gets the queue's line as well.
    if (!(nachholbar && verbleib == EA_NACHHOLEN_BEKANNT))
        meldungen.push_back({e, !nachholbar || verbleib == EA_NACHHOLEN_KEIN_PLATZ});
    return false;
}

void melde(const std::vector<Meldung> &meldungen)
{
    for (const Meldung &m : meldungen) {
        if (m.zeile)
            LogS(QString::asprintf("iIndex:%3d  FalscherWert=%6d", m.e.iIndex, m.e.iWert));
        // Outside the writer lock: the alarm stores the log index at once.
        SetzeAlarmLogbuchEintrag(AL_EAROM, static_cast<T_INTEGER16>(m.e.iIndex + 10000));
    }
}

// ---- The journal of a collected set ----
//
// File EaSammel.dat in the application folder (see EaStack.h): written
// whole (a temporary file renamed over it, the folder flushed) before the
// first value of the set is stored, and kept until every word of it has
// reached its file. The set's mark goes to the EEPROM before the journal
// and is cleared once the journal is removed: a start stores a journal
// only over the mark it was made with, so one that outlived its set (its
// removal failed) or was put back is refused, whatever its words hold.

QString journalDatei() { return platform::applicationDir() + QStringLiteral("/EaSammel.dat"); }

QByteArray zeile(const QByteArray &satz) { return satz + sFkt_PruefFeld(satz).toLatin1() + "\r\n"; }

constexpr int KOPF_LAENGE = 27;      // "EaSammel3:%04d:%05d:%1d:%1d:%1d:"
constexpr int KOPF2_LAENGE = 15;     // "EaSammel2:%04d:", the earlier build's, without a mark
constexpr int ALT_KOPF_LAENGE = 14;  // "EaSammel:%04d:", the first build's, without former values
constexpr int WORT_LAENGE = 20;      // "%05d:%06d:%06d:"
constexpr int HERKUNFT_LAENGE = 26;
constexpr int ENDE_LAENGE = 16;      // "Ende:%04d:%05d:"

struct JournalWort {
    T_INTEGER16 index, wert, vorher;
};

// The triple at word index INDEX as a start decides it; where nothing of
// it can be trusted, its value word (compared as it stands, never replaced
// by a fallback) with the finding TRIPEL_ERSATZ.
sTripelEntscheid gespeichertesTripel(T_INTEGER16 index)
{
    const auto lies = [&](int n) {
        return index <= EXT_EAROM_INDEX ? earom_read(T_INTEGER16(index + n))
                                        : ext_earom_read(T_INTEGER16(index - EXT_EAROM_INDEX + n));
    };
    const T_INTEGER16 v = lies(0);
    return stFkt_EntscheideTripel(v, lies(1), lies(2), v);
}

T_INTEGER16 gespeichertesWort(T_INTEGER16 index) { return gespeichertesTripel(index).wert; }

// The mark the EEPROM holds: 0 where none is (or its words are erased).
T_INTEGER16 gespeicherteMarke()
{
    const sTripelEntscheid m = gespeichertesTripel(SATZ_MARKE_WORT);
    return m.befund == TRIPEL_ERSATZ ? T_INTEGER16(0) : m.wert;
}

// The units the store holds once the words WERTE are stored over it:
// GRAD_C_F, DRUCK_EINHEITEN and DURCHFLUSS_EINHEITEN.
std::array<T_INTEGER16, 3> einheitenNach(const std::vector<JournalWort> &werte)
{
    std::array<T_INTEGER16, 3> e{};
    const T_INTEGER16 parameter[3] = {GRAD_C_F, DRUCK_EINHEITEN, DURCHFLUSS_EINHEITEN};
    for (int q = 0; q < 3; ++q) {
        const auto wort = T_INTEGER16(i32Fkt_ParameterWort(parameter[q], 0));
        e[q] = gespeichertesWort(wort);
        for (const JournalWort &w : werte)
            if (w.index == wort)
                e[q] = w.wert;
    }
    return e;
}

struct Journal {
    int format = 3;          // 2: the earlier build's, without a mark
    T_INTEGER16 marke = 0;
    // Board words of the set are held back for its end: the journal stays
    // until they are in the image file and the file of words on their way
    // (a start that finds it writes them from the stored values).
    bool bilderOffen = false;
    std::array<T_INTEGER16, 3> einheiten{};
    std::vector<JournalWort> werte;
    QByteArray herkunft;
};

QByteArray journalInhalt(const Journal &j)
{
    QByteArray inhalt = zeile(QString::asprintf("EaSammel3:%04d:%05d:%1d:%1d:%1d:", int(j.werte.size()), int(j.marke),
                                                int(j.einheiten[0]), int(j.einheiten[1]), int(j.einheiten[2]))
                                  .toLatin1());
    for (const JournalWort &e : j.werte)
        inhalt += zeile(QString::asprintf("%05d:%06d:%06d:", e.index, e.wert, e.vorher).toLatin1());
    inhalt += j.herkunft;
    const int herkunftZeilen = int(j.herkunft.count('\n'));
    const T_UNSIGNED16 crc = u16Fkt_Crc16Lang(inhalt.constData(), T_UNSIGNED32(inhalt.size()));
    return inhalt + zeile(QString::asprintf("Ende:%04d:%05u:", herkunftZeilen, unsigned(crc)).toLatin1());
}

// Reads the journal file's content; what does not fit its format is
// refused whole (GRUND says why): a set of words is stored all or not at
// all, never in part.
std::optional<Journal> journalLesen(const QByteArray &inhalt, QString &grund)
{
    const QList<QByteArray> zeilen = inhalt.split('\n');
    int n = 0;
    auto naechste = [&](int laenge, const char *muster, QRegularExpressionMatch &m) {
        if (n >= zeilen.size())
            return false;
        const QByteArray &z = zeilen[n++];
        if (z.size() != laenge + 5 || !z.endsWith('\r') || !bFkt_PruefFeldOk(z, laenge))
            return false;
        m = QRegularExpression(QString::fromLatin1(muster)).match(QString::fromLatin1(z.left(laenge)));
        return m.hasMatch();
    };
    QRegularExpressionMatch m;
    Journal j;
    int anzahl = 0;
    if (naechste(KOPF_LAENGE, "^EaSammel3:(\\d{4}):(\\d{5}):([0-9]):([0-9]):([0-9]):$", m)) {
        anzahl = m.captured(1).toInt();
        const int marke = m.captured(2).toInt();
        if (marke < 1 || marke > INT16_MAX) {
            grund = QStringLiteral("Kopfzeile");
            return std::nullopt;
        }
        j.marke = T_INTEGER16(marke);
        for (int q = 0; q < 3; ++q)
            j.einheiten[q] = T_INTEGER16(m.captured(3 + q).toInt());
    } else {
        n = 0;
        if (naechste(KOPF2_LAENGE, "^EaSammel2:(\\d{4}):$", m)) {
            // The earlier build's journal, written before a software update
            // by a stop in the middle of its set: stored only over the state
            // it was made over (its former values), as that build did.
            j.format = 2;
            anzahl = m.captured(1).toInt();
        } else {
            // The first build's journal tells not what its words stood at: a
            // set of it that survived its store could not be told from one
            // a stop cut off, and storing it could put back older values.
            n = 0;
            grund = naechste(ALT_KOPF_LAENGE, "^EaSammel:(\\d{4}):$", m) ? QStringLiteral("altes Format ohne Vorwerte")
                                                                        : QStringLiteral("Kopfzeile");
            return std::nullopt;
        }
    }
    std::map<int, int> gesehen;
    const QString zahl = QStringLiteral("(-\\d{5}|\\d{6})");
    const QByteArray wortMuster = QStringLiteral("^(\\d{5}):%1:%1:$").arg(zahl).toLatin1();
    for (int i = 0; i < anzahl; ++i) {
        if (!naechste(WORT_LAENGE, wortMuster.constData(), m)) {
            grund = QStringLiteral("Zeile %1").arg(n);
            return std::nullopt;
        }
        const int index = m.captured(1).toInt(), wert = m.captured(2).toInt(), vorher = m.captured(3).toInt();
        const bool imGeraet = index <= EXT_EAROM_INDEX ? index < EAROM_WORTE - 2
                                                       : index - EXT_EAROM_INDEX < EXT_EAROM_WORTE - 2;
        const auto ist16 = [](int w) { return w >= INT16_MIN && w <= INT16_MAX; };
        if (!imGeraet || index == SATZ_MARKE_WORT || !ist16(wert) || !ist16(vorher) || gesehen[index]++ > 0) {
            grund = QStringLiteral("Zeile %1: Wort %2").arg(n).arg(index);
            return std::nullopt;
        }
        j.werte.push_back({T_INTEGER16(index), T_INTEGER16(wert), T_INTEGER16(vorher)});
    }
    int anfang = 0;
    for (int i = 0; i < n; ++i)
        anfang += zeilen[i].size() + 1;
    const int herkunftAnfang = anfang;
    while (n < zeilen.size() && zeilen[n].size() == HERKUNFT_LAENGE + 5 && !zeilen[n].startsWith("Ende:"))
        anfang += zeilen[n++].size() + 1;
    j.herkunft = inhalt.mid(herkunftAnfang, anfang - herkunftAnfang);
    if (!naechste(ENDE_LAENGE, "^Ende:(\\d{4}):(\\d{5}):$", m) || n != zeilen.size() - 1 || !zeilen[n].isEmpty()) {
        grund = QStringLiteral("Endzeile");
        return std::nullopt;
    }
    // The earlier build took the length modulo 65536.
    const T_UNSIGNED16 crc = u16Fkt_Crc16Lang(inhalt.constData(),
                                              j.format == 3 ? T_UNSIGNED32(anfang) : T_UNSIGNED32(T_UNSIGNED16(anfang)));
    if (m.captured(1).toInt() != j.herkunft.count('\n') || m.captured(2).toUInt() != crc) {
        grund = QStringLiteral("Pruefsumme");
        return std::nullopt;
    }
    return j;
}

// Why the set of journal J may not be stored over the EEPROM as it stands,
// empty when it may.
//
// A journal of this build belongs to the set its mark names: stored only
// while the EEPROM holds that mark (the set was begun and has not ended),
// then whole, whatever its words hold (a stop in the middle leaves each at
// its former value, at the set's or cut inside its triple). Its units must
// be those the store holds once it is stored, and a unit it changes must
// bring converted values along: values without their unit, or a unit
// without its values, would be read in another unit than they were made
// in.
//
// The earlier build's journal has no mark: stored only while every word
// stands at the value it stood at or at the set's, and every value lies
// within its parameter's limits as the set and the stored values give
// them.
QString journalPasstNicht(const Journal &j)
{
    if (j.format == 3) {
        const T_INTEGER16 marke = gespeicherteMarke();
        if (marke != j.marke)
            return QStringLiteral("Marke %1, gespeichert %2: gehoert zu keinem offenen Satz").arg(j.marke).arg(marke);
        const std::array<T_INTEGER16, 3> einheiten = einheitenNach(j.werte);
        const T_INTEGER16 parameter[3] = {GRAD_C_F, DRUCK_EINHEITEN, DURCHFLUSS_EINHEITEN};
        const eEinheitGroesse groessen[3] = {eEinheitGroesse::Temperatur, eEinheitGroesse::Druck,
                                             eEinheitGroesse::Fluss};
        for (int q = 0; q < 3; ++q) {
            if (einheiten[q] != j.einheiten[q])
                return QStringLiteral("Werte in Einheit %1, gespeichert bliebe %2 (Parameter %3)")
                    .arg(j.einheiten[q])
                    .arg(einheiten[q])
                    .arg(parameter[q]);
            const auto wort = T_INTEGER16(i32Fkt_ParameterWort(parameter[q], 0));
            const auto e = std::find_if(j.werte.begin(), j.werte.end(), [&](const JournalWort &w) { return w.index == wort; });
            if (e == j.werte.end() || e->vorher == e->wert
                || i16Fkt_GroesseUmrechnen(groessen[q], 100, e->vorher, e->wert) == 100)
                continue;
            const bool mitWerten = std::any_of(j.werte.begin(), j.werte.end(), [&](const JournalWort &w) {
                T_INTEGER16 index = 0, zone = 0;
                return bFkt_ParameterDesWortes(w.index, index, zone)
                       && i16Fkt_EinheitParameterDer(eFkt_GroesseVon(index)) == parameter[q];
            });
            if (!mitWerten)
                return QStringLiteral("Parameter %1 wechselt ohne umgerechnete Werte").arg(parameter[q]);
        }
        return QString();
    }
    std::map<T_INTEGER16, T_INTEGER16> satz;
    for (const JournalWort &e : j.werte)
        satz[e.index] = e.wert;
    const auto wort = [&](T_INTEGER16 index) {
        const auto i = satz.find(index);
        return i != satz.end() ? i->second : gespeichertesWort(index);
    };
    for (const JournalWort &e : j.werte) {
        const T_INTEGER16 jetzt = gespeichertesWort(e.index);
        if (jetzt != e.vorher && jetzt != e.wert)
            return QStringLiteral("Wort %1 seither geschrieben: %2, vorher %3, im Satz %4")
                .arg(e.index)
                .arg(jetzt)
                .arg(e.vorher)
                .arg(e.wert);
    }
    for (const JournalWort &e : j.werte) {
        if (!bFkt_WortImBereich(e.index, e.wert, wort))
            return QStringLiteral("Wort %1: %2 ausserhalb der Grenzen").arg(e.index).arg(e.wert);
    }
    return QString();
}

// Keeps a journal that is not stored for the service, as
// EaSammel.dat.verworfen, and reports it as a store error: which of its
// values were stored, or whether it belongs to the stored state at all, is
// not known, and nothing is guessed.
void journalVerwerfen(const QString &grund)
{
    LogS(QStringLiteral("EaSammel.dat verworfen (%1): nichts davon gespeichert").arg(grund));
    const QString verworfen = journalDatei() + QStringLiteral(".verworfen");
    QFile::remove(verworfen);
    if (!QFile::rename(journalDatei(), verworfen))
        LogS(QStringLiteral("EaSammel.dat nicht umbenannt"));
    err8.fetch_or(1);
}

// ---- The journal as the unit keeps it while it runs ----
//
// All under sammelSperre. JOURNAL holds what the file on the medium holds:
// the words of the collected set and of every earlier one not stored yet
// (a word whose file refused it waits, kept, until a trial makes it); its
// mark is 0 while there is none. A value of a journal word that a later
// write gives the word (a kept store taking a newer value) reaches the
// journal before the EEPROM (journalAbgleichen), so that a start never
// stores an older value over a newer one.
Journal journal;
// The journal's removal failed: tried again at every trial, meanwhile the
// store reports an error (the journal cannot be stored: its mark is
// cleared).
bool entfernenOffen = false;
// The record of exact values the journal holds: written once the set is
// stored.
QByteArray sammelHerkunft;
// The start has stored a set from its journal (bFkt_EAStackJournalNachgeholt).
std::atomic<bool> journalNachgeholt{false};

// Writes the mark WERT (0: none) as a triple at once. The writer lock held.
bool markeSchreiben(T_INTEGER16 wert)
{
    if (earom_store_tripel(SATZ_MARKE_WORT, wert, nullptr) == FALSE)
        return true;
    LogS(QStringLiteral("EaSammel: Marke %1 nicht geschrieben").arg(wert));
    err8.fetch_or(1);
    return false;
}

// Writes the journal file as JOURNAL holds it; false, logged, when it
// could not be written (the old file, if any, stays as it was).
bool journalSchreiben()
{
    journal.herkunft = sammelHerkunft;
    if (bFkt_DateiErsetzen(journalDatei(), journalInhalt(journal)))
        return true;
    LogS(QStringLiteral("EaSammel.dat nicht geschrieben (%1 Worte)").arg(journal.werte.size()));
    return false;
}

// Every word of the journal has reached its file: the journal removed,
// then its mark cleared. A journal that cannot be removed loses its mark
// all the same (a start then refuses it), is reported as a store error and
// is tried again. The writer lock held.
void journalSchliessen()
{
    if (!bFkt_DateiEntfernen(journalDatei())) {
        if (!entfernenOffen)
            LogS(QStringLiteral("EaSammel.dat nicht entfernt, wird wieder versucht"));
        entfernenOffen = true;
        err8.fetch_or(1);
    } else {
        entfernenOffen = false;
    }
    if (journal.marke != 0)
        markeSchreiben(0);
    journal = Journal{};
}

// Drops the words of the journal that have reached their file (stored just
// now, GESPEICHERT, or by a trial since: the word holds the journal's
// value) and have no store waiting for them any more; then closes the journal, or writes
// it anew with what is left. The writer lock held.
void journalNachSpeichern(const std::vector<T_INTEGER16> &gespeichert)
{
    if (journal.marke == 0)
        return;
    const size_t vorher = journal.werte.size();
    {
        std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
        journal.werte.erase(std::remove_if(journal.werte.begin(), journal.werte.end(),
                                           [&](const JournalWort &w) {
                                               const bool gespeichertJetzt =
                                                   std::find(gespeichert.begin(), gespeichert.end(), w.index)
                                                   != gespeichert.end();
                                               const bool wartet =
                                                   nachzuholen(w.index)
                                                   || std::any_of(gesammelt.begin(), gesammelt.end(),
                                                                  [&](const StEAStore &g) { return g.iIndex == w.index; });
                                               return !wartet
                                                      && (gespeichertJetzt || gespeichertesWort(w.index) == w.wert);
                                           }),
                            journal.werte.end());
    }
    if (journal.werte.empty() && !journal.bilderOffen) {
        journalSchliessen();
        return;
    }
    // Words stored since must not be stored again by a start over a value
    // written after them: the journal holds only what still waits (with
    // the set's board words still to come, nothing but its mark).
    if (journal.werte.size() != vorher && !journalSchreiben())
        err8.fetch_or(1);
}

// Takes into the journal the value a kept store of one of its words holds
// now (a later write gave it), before the trial makes that store. The
// writer lock held.
void journalAbgleichen()
{
    if (journal.marke == 0)
        return;
    bool geaendert = false;
    {
        std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
        for (JournalWort &w : journal.werte) {
            if (const StEAStore *e = nachzuholen(w.index); e && e->iWert != w.wert) {
                w.wert = e->iWert;
                geaendert = true;
            }
        }
    }
    if (geaendert && !journalSchreiben())
        err8.fetch_or(1);
}

// Stores the collected set, if its journal is written: every value, then
// the record of exact values that goes with them; then the journal keeps
// only the words that wait (their file refused them) or is removed. The
// writer lock and sammelSperre held.
Schritt sammelSchreiben(std::vector<Meldung> &meldungen)
{
    std::vector<StEAStore> werte;
    {
        std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
        if (gesammelt.empty() || !gesammeltGesichert)
            return Schritt::NICHTS;
        werte = gesammelt;
    }
    bool gut = true;
    std::vector<T_INTEGER16> gespeichert;
    for (const StEAStore &e : werte) {
        {
            std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
            stInArbeit = e;
            bInArbeit = true;
            gesammelt.erase(std::find_if(gesammelt.begin(), gesammelt.end(),
                                         [&](const StEAStore &g) { return g.iIndex == e.iIndex; }));
        }
        if (speichereEintrag(e, meldungen))
            gespeichert.push_back(e.iIndex);
        else
            gut = false;
    }
    vFkt_HerkunftAusSammel(sammelHerkunft);
    {
        std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
        gesammeltGesichert = false;
    }
    journalNachSpeichern(gespeichert);
    return gut ? Schritt::GESPEICHERT : Schritt::FEHLER;
}

Schritt schreibschritt()
{
    StEAStore e{};
    std::vector<Meldung> meldungen;
    Schritt s = Schritt::NICHTS;
    {
        // Held from the take to the end of the store: a bulk drain, the
        // periodic writer and a direct store never overtake one another.
        QMutexLocker schreiber(&schreiberSperre);
        std::lock_guard<std::mutex> sammeln(sammelSperre);
        s = sammelSchreiben(meldungen);
        if (s == Schritt::NICHTS) {
            {
                std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
                if (nehmen(e)) {
                    stInArbeit = e;
                    bInArbeit = true;
                    s = Schritt::GESPEICHERT;
                }
            }
            // The record of exact values first: a line its value is about
            // to leave goes before the value reaches the EEPROM; one that
            // the stores made true comes at the next step.
            if (s == Schritt::NICHTS)
                vFkt_HerkunftSichern();
            else
                vFkt_HerkunftSichern(e.iIndex, e.iWert);
            if (s != Schritt::NICHTS && !speichereEintrag(e, meldungen))
                s = Schritt::FEHLER;
        }
    }
    melde(meldungen);
    return s;
}

// The words a thread making a set has given the store (cEaSatz): they are
// the set's, taken back whole where its journal cannot be written.
thread_local std::vector<T_INTEGER16> satzWorte;
// Whether the last set the thread made was refused at its end.
thread_local bool satzAbgewiesen = false;

void satzWortMerken(T_INTEGER16 index)
{
    if (satzTiefe > 0 && std::find(satzWorte.begin(), satzWorte.end(), index) == satzWorte.end())
        satzWorte.push_back(index);
}

} // namespace

QMutex &EaSchreiberSperre() { return schreiberSperre; }

void init_EAStack()
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    pSt_WrEA = 0;
    pSt_RdEA = 0;
    iEaStackCount = 0;
    anzahlNachholen = 0;
    vollGemeldet = false;
    gesammelt.clear();
    gesammeltGesichert = false;
    satzWerte.clear();
    // What a journal on the medium holds is taken by the start-up load
    // (vFkt_EAStackJournalNachholen).
    journal = Journal{};
    entfernenOffen = false;
}

namespace {
eEASammeln sammeln(bool satz);
}

eEASammeln vFkt_EAStackSammeln()
{
    // A unit change or a drain inside a set takes nothing of it: the set's
    // end collects it whole.
    if (satzTiefe > 0)
        return eEASammeln::LEER;
    return sammeln(false);
}

namespace {

// SATZ: the end of a set (cEaSatz), whose words are all taken, also those
// of a device that does not take writes (they wait, kept, with the journal).
eEASammeln sammeln(bool satz)
{
    // The writer lock too: the mark is written at once, before the journal.
    QMutexLocker schreiber(&schreiberSperre);
    std::lock_guard<std::mutex> sperre(sammelSperre);
    std::vector<StEAStore> kopie, bisher;
    {
        std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
        bisher = gesammelt;
        // The stores of the set the ring did not take (no word of them
        // waits in the ring as well).
        bool neu = !satzWerte.empty();
        for (const StEAStore &e : satzWerte) {
            auto g = std::find_if(gesammelt.begin(), gesammelt.end(),
                                  [&](const StEAStore &x) { return x.iIndex == e.iIndex; });
            if (g != gesammelt.end())
                g->iWert = e.iWert;
            else
                gesammelt.push_back(e);
        }
        satzWerte.clear();
        // Every ring entry whose device takes writes (a set's: every one);
        // those of a device that does not wait in the ring for it, as before.
        int slot = pSt_RdEA;
        for (int n = iEaStackCount; n > 0; --n) {
            slot = naechster(slot);
            const StEAStore e = EAStack[slot];
            if (!satz && !bFkt_EaromGeraetSchreibbar(e.iIndex))
                continue;
            // The older entries move on into SLOT; the next newer one
            // stays where it is.
            entferne(slot);
            auto g = std::find_if(gesammelt.begin(), gesammelt.end(),
                                  [&](const StEAStore &x) { return x.iIndex == e.iIndex; });
            if (g != gesammelt.end())
                g->iWert = e.iWert; // the ring's is the newer value
            else
                gesammelt.push_back(e);
            neu = true;
        }
        if (!neu)
            return gesammelt.empty() ? eEASammeln::LEER
                   : gesammeltGesichert ? eEASammeln::GESICHERT
                                        : eEASammeln::OHNE_JOURNAL;
        gesammeltGesichert = false;
        kopie = gesammelt;
    }
    // The journal: the words of an earlier set still waiting, with this
    // one's; each word with the value it stands at now (no store runs while
    // the writer lock is held).
    Journal neu = journal;
    for (const StEAStore &e : kopie) {
        auto w = std::find_if(neu.werte.begin(), neu.werte.end(), [&](const JournalWort &x) { return x.index == e.iIndex; });
        if (w != neu.werte.end())
            w->wert = e.iWert;
        else
            neu.werte.push_back({e.iIndex, e.iWert, gespeichertesWort(e.iIndex)});
    }
    std::map<T_INTEGER16, T_INTEGER16> satzWerteNach;
    for (const JournalWort &w : neu.werte)
        satzWerteNach[w.index] = w.wert;
    // The record of exact values as it will be true once the set is
    // stored.
    const QByteArray herkunft = baFkt_HerkunftZeilen([&](T_INTEGER16 wort) {
        const auto i = satzWerteNach.find(wort);
        if (i != satzWerteNach.end())
            return i->second;
        return wort <= EXT_EAROM_INDEX ? earom_read(wort) : ext_earom_read(T_INTEGER16(wort - EXT_EAROM_INDEX));
    });
    neu.einheiten = einheitenNach(neu.werte);
    // A new journal gets a mark of its own, stored before the journal is
    // written: a stop between the two leaves a mark without a journal,
    // which the next start clears. A journal that grows keeps its mark.
    bool gesichert = true;
    const bool neueMarke = journal.marke == 0;
    if (neueMarke) {
        const T_INTEGER16 alt = gespeicherteMarke();
        do {
            neu.marke = T_INTEGER16(QRandomGenerator::global()->bounded(1, INT16_MAX + 1));
        } while (neu.marke == alt);
        gesichert = markeSchreiben(neu.marke);
    }
    neu.bilderOffen = neu.bilderOffen || bFkt_VerteilerWorteAufgeschoben();
    const QByteArray vorigeHerkunft = sammelHerkunft;
    sammelHerkunft = herkunft;
    std::swap(journal, neu);
    if (gesichert && !journalSchreiben())
        gesichert = false;
    if (gesichert) {
        vFkt_EinheitenWechselSchritt(EINHEITEN_SCHRITT_JOURNAL);
        std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
        gesammeltGesichert = true;
        return eEASammeln::GESICHERT;
    }
    // Learnt only now (the checks before the set said yes): the journal as
    // it was, and its mark (the new one cleared first, so that a file the
    // rename did bring cannot be stored by a start).
    std::swap(journal, neu);
    sammelHerkunft = vorigeHerkunft;
    if (neueMarke) {
        markeSchreiben(0);
        bFkt_DateiEntfernen(journalDatei());
    } else if (!journalSchreiben()) {
        err8.fetch_or(1);
    }
    LogS(QStringLiteral("EaSammel.dat nicht geschrieben: %1 Werte ohne Journal").arg(kopie.size()));
    err8.fetch_or(1);
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    if (satz) {
        // The set is refused: its words leave the collected step (the set's
        // thread puts RAM back as the store holds it); what other writers
        // queued meanwhile is stored as it came, one value after the other.
        // A word an earlier set collected gets that set's value back.
        std::vector<StEAStore> bleibt;
        for (const StEAStore &e : gesammelt) {
            if (std::find(satzWorte.begin(), satzWorte.end(), e.iIndex) == satzWorte.end()) {
                bleibt.push_back(e);
                continue;
            }
            const auto b = std::find_if(bisher.begin(), bisher.end(), [&](const StEAStore &x) { return x.iIndex == e.iIndex; });
            if (b != bisher.end())
                bleibt.push_back(*b);
        }
        gesammelt = bleibt;
    }
    // The values taken without a set are stored all the same, one after
    // the other, rather than lost; a stop in the middle may leave them in
    // part, which the store error tells. No older journal stays to be
    // stored over them: the journal of an earlier set still waiting stays
    // as it was, and its words with it.
    gesammeltGesichert = true;
    return eEASammeln::OHNE_JOURNAL;
}
} // namespace

bool bFkt_EAStackJournalSchreibbar()
{
    // The same steps as the journal's own write: a file created in the
    // folder and flushed, the folder flushed, and nothing in the way of
    // the rename (a folder of the journal's name).
    const QString probe = platform::applicationDir() + QStringLiteral("/.EaSammel.dat.probe");
    const QByteArray name = QFile::encodeName(probe);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, "\r\n", 2) == 2 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = bFkt_DateiEntfernen(probe) && ok;
    return ok && !QFileInfo(journalDatei()).isDir();
}

bool bFkt_EAStackSatzMoeglich(QString *grund)
{
    QString g;
    if (!bFkt_EAStackJournalSchreibbar()) {
        g = QStringLiteral("EaSammel.dat nicht schreibbar");
    } else if (!bFkt_EaromSchreibbarGeprueft(SATZ_MARKE_WORT)) {
        g = QStringLiteral("EEPROM nicht beschreibbar");
    } else if (IstExtEEPROM_Vorhanden() && !bFkt_EaromSchreibbarGeprueft(EXT_EAROM_INDEX + 3)) {
        g = QStringLiteral("externes EEPROM nicht beschreibbar");
    } else if (i16Fkt_EAStackNachzuholen() > 0) {
        g = QStringLiteral("%1 Worte warten auf ihr EEPROM").arg(i16Fkt_EAStackNachzuholen());
    } else {
        // (A set collected and not stored yet is stored with the next one.)
        std::lock_guard<std::mutex> sperre(sammelSperre);
        if (entfernenOffen)
            g = QStringLiteral("EaSammel.dat nicht entfernt");
    }
    if (grund)
        *grund = g;
    return g.isEmpty();
}

cEaSatz::cEaSatz() : lock_(EinheitenSperre())
{
    if (satzTiefe++ == 0) {
        satzWorte.clear();
        satzAbgewiesen = false;
        offeneSaetze.fetch_add(1);
    }
}

cEaSatz::~cEaSatz()
{
    if (--satzTiefe == 0) {
        // Collected before the writer may take anything again: no word of
        // the set reaches the EEPROM before its journal.
        const bool abgewiesen = sammeln(true) == eEASammeln::OHNE_JOURNAL && !satzWorte.empty();
        offeneSaetze.fetch_sub(1);
        if (abgewiesen) {
            // Nothing of the set reached the EEPROM: RAM as the store holds
            // it, the values before the set, under the set's lock still.
            LogS(QStringLiteral("Satz abgewiesen: %1 Werte zurueckgenommen").arg(satzWorte.size()));
            vFkt_GespeicherteWerteZurueck(satzWorte);
        }
        satzAbgewiesen = abgewiesen;
        satzWorte.clear();
        // The boards' words the set held back, now that its journal is
        // written (a unit change around the set writes them at its end).
        if (!bFkt_ImEinheitenWechsel())
            vFkt_VerteilerNachEinheitenWechsel();
    }
}

bool bFkt_ImEaSatz() { return satzTiefe > 0; }

bool bFkt_EAStackSatzAbgewiesen() { return satzAbgewiesen; }

bool bFkt_EAStackSatzWert(T_INTEGER16 index, T_INTEGER16 &wert)
{
    if (satzTiefe == 0)
        return false;
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    const StEAStore *e = imSatz(index);
    if (!e)
        e = wartend(index);
    if (!e)
        return false;
    wert = e->iWert;
    return true;
}

bool bFkt_EAStackSatzNimmt(T_INTEGER16 index, T_INTEGER16 wert)
{
    if (satzTiefe == 0)
        return false;
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    satzWortMerken(index);
    StEAStore *e = wartendIrgendwo(index);
    if (e)
        e->iWert = wert;
    else
        satzWerte.push_back({index, wert});
    return true;
}

void vFkt_EAStackJournalNachholen()
{
    const QFileInfo info(journalDatei());
    if (!info.exists() && !info.isSymLink()) {
        // A stop between a set's mark and its journal: the set never began.
        if (gespeicherteMarke() != 0) {
            QMutexLocker schreiber(&schreiberSperre);
            markeSchreiben(0);
        }
        return;
    }
    QByteArray inhalt;
    QFile datei(journalDatei());
    if (info.isFile() && datei.open(QIODevice::ReadOnly)) {
        // A set holds at most one line per word of both devices.
        inhalt = datei.read(qint64(EAROM_WORTE + EXT_EAROM_WORTE) * 40);
        datei.close();
    }
    QString grund = QStringLiteral("nicht lesbar");
    std::optional<Journal> j = inhalt.isEmpty() ? std::nullopt : journalLesen(inhalt, grund);
    if (j)
        grund = journalPasstNicht(*j);
    if (!j || !grund.isEmpty()) {
        journalVerwerfen(grund);
        // A mark without its journal belongs to no set any more.
        if (gespeicherteMarke() != 0) {
            QMutexLocker schreiber(&schreiberSperre);
            markeSchreiben(0);
        }
        return;
    }
    // Words that hold the set's value already (the stop came after them,
    // or the journal outlived its set) are not written again.
    int geschrieben = 0;
    std::vector<JournalWort> offen;
    for (const JournalWort &e : j->werte) {
        const T_INTEGER16 i = e.index;
        const auto lies = [&](int n) {
            return i <= EXT_EAROM_INDEX ? earom_read(T_INTEGER16(i + n))
                                        : ext_earom_read(T_INTEGER16(i - EXT_EAROM_INDEX + n));
        };
        if (lies(0) == e.wert && lies(1) == e.wert && lies(2) == T_INTEGER16(~e.wert))
            continue;
        ++geschrieben;
        if (earom_store(e.index, e.wert))
            offen.push_back(e);
    }
    vFkt_HerkunftAusSammel(j->herkunft);
    LogS(QStringLiteral("EaSammel.dat: %1 Werte nachgeholt (%2 im Satz)").arg(geschrieben).arg(j->werte.size()));
    journalNachgeholt = true;
    QMutexLocker schreiber(&schreiberSperre);
    std::lock_guard<std::mutex> sperre(sammelSperre);
    if (j->format == 2) {
        // The earlier build's journal has no mark to clear; one that cannot
        // be removed is refused once any of its words is written again.
        if (!bFkt_DateiEntfernen(journalDatei())) {
            LogS(QStringLiteral("EaSammel.dat nicht entfernt"));
            err8.fetch_or(1);
        }
        return;
    }
    journal = *j;
    sammelHerkunft = j->herkunft;
    if (offen.empty()) {
        journalSchliessen();
        return;
    }
    // Words whose file refuses them now wait, kept, with the journal: a
    // later start stores them from it, a trial while the unit runs.
    err8.fetch_or(1);
    journal.werte = offen;
    if (!journalSchreiben())
        err8.fetch_or(1);
}

bool bFkt_EAStackJournalNachgeholt() { return journalNachgeholt.exchange(false); }

void vFkt_EAStackJournalPflegen()
{
    QMutexLocker schreiber(&schreiberSperre);
    std::lock_guard<std::mutex> sperre(sammelSperre);
    if (entfernenOffen && journal.marke == 0 && bFkt_DateiEntfernen(journalDatei())) {
        LogS(QStringLiteral("EaSammel.dat entfernt"));
        entfernenOffen = false;
    }
    journalNachSpeichern({});
}

void vFkt_EAStackBilderGeschrieben()
{
    QMutexLocker schreiber(&schreiberSperre);
    std::lock_guard<std::mutex> sperre(sammelSperre);
    if (!journal.bilderOffen)
        return;
    journal.bilderOffen = false;
    journalNachSpeichern({});
}

void vFkt_EAStackJournalAbgleichen()
{
    std::lock_guard<std::mutex> sperre(sammelSperre);
    journalAbgleichen();
}

cEaDirektSpeichern::cEaDirektSpeichern() : sperre_(sammelSperre)
{
    std::vector<Meldung> meldungen;
    sammelSchreiben(meldungen);
    for (const Meldung &m : meldungen)
        fehler_.push_back({m.e.iIndex, m.e.iWert, m.zeile});
}

void cEaDirektSpeichern::vorDemSpeichern(T_INTEGER16 index, T_INTEGER16 wert)
{
    // A word of a journal still open gets its newer value in the journal
    // before it reaches the EEPROM.
    if (!sperre_.owns_lock() || journal.marke == 0)
        return;
    for (JournalWort &w : journal.werte) {
        if (w.index == index && w.wert != wert) {
            w.wert = wert;
            if (!journalSchreiben())
                err8.fetch_or(1);
        }
    }
}

void cEaDirektSpeichern::nachDemSpeichern(T_INTEGER16 index, bool gespeichert)
{
    if (sperre_.owns_lock() && gespeichert)
        journalNachSpeichern({index});
}

void cEaDirektSpeichern::freigeben()
{
    if (sperre_.owns_lock())
        sperre_.unlock();
}

void cEaDirektSpeichern::melden()
{
    std::vector<Meldung> meldungen;
    for (const Fehler &f : fehler_)
        meldungen.push_back({{f.index, f.wert}, f.zeile});
    fehler_.clear();
    melde(meldungen);
}

T_BOOL push_EAStack(T_INTEGER16 iIndex, T_INTEGER16 iWert)
{
    bool melden = false;
    {
        std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
        StEAStore *e = wartendIrgendwo(iIndex);
        if (e) {
            satzWortMerken(iIndex);
            e->iWert = iWert;
            vollGemeldet = false;
            return FALSE;
        }
        if (iEaStackCount < EA_STACK_SLOTS) {
            satzWortMerken(iIndex);
            pSt_WrEA = naechster(pSt_WrEA);
            EAStack[pSt_WrEA] = {iIndex, iWert};
            ++iEaStackCount;
            vollGemeldet = false;
            return FALSE;
        }
        // A set larger than the ring's room waits whole with it.
        if (satzTiefe > 0) {
            satzWortMerken(iIndex);
            satzWerte.push_back({iIndex, iWert});
            return FALSE;
        }
        melden = !vollGemeldet;
        vollGemeldet = true;
    }
    if (melden)
        LogS(QString::asprintf("EAStack voll: %d Worte warten, iIndex:%3d abgewiesen", EA_STACK_SLOTS, iIndex));
    return TRUE;
}

bool pop_EAStack(StEAStore &eintrag)
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    return nehmen(eintrag);
}

T_BOOL main_EAStack() { return schreibschritt() == Schritt::FEHLER ? TRUE : FALSE; }

void CheckStackCountDelay()
{
    bBlockEEPROMwrite = true;
    // A device that has become writable again takes its entries now, not
    // only at the storage thread's next look.
    vFkt_SchreibbarkeitPruefen();
    {
        // Not in the middle of another thread's unit change or set: its
        // values are stored with it, whole (in the changing thread itself,
        // what it has written so far is the set the caller stores). Only
        // for the collection: the words are written without the lock, so
        // that actual values and the other threads' writers go on.
        const cEinheitenWarten wechsel;
        // What waits is stored as one set: a stop in the middle leaves all
        // of it or none (its journal brings the rest at the next start).
        vFkt_EAStackSammeln();
    }
    // Up to the entries of a device that still cannot be written: they
    // wait for it.
    for (Schritt s = schreibschritt(); s != Schritt::NICHTS; s = schreibschritt()) {
        if (s == Schritt::FEHLER)
            err8 |= 1;
    }
    // A step the storage thread had already begun ends before we return.
    { QMutexLocker warte(&schreiberSperre); }
    // A journal whose last words a trial made is closed.
    vFkt_EAStackJournalPflegen();
    bBlockEEPROMwrite = false;
}

void vFkt_SpeicherZumEnde()
{
    CheckStackCountDelay();
    // Never released: the process ends holding them. A direct store of
    // another thread that holds the writer lock ends its triple first; one
    // that comes later waits for the end.
    schreiberSperre.lock();
    sammelSperre.lock();
    MutexEEPROM.lock();
    MutexExtEEPROM.lock();
}

bool bFkt_OhneSpeicherFehler(const std::function<void()> &arbeit)
{
    const T_UNSIGNED8 vorher = err8.exchange(0);
    arbeit();
    const T_UNSIGNED8 fehler = err8.fetch_or(vorher);
    if (fehler != 0)
        LogS(QStringLiteral("Parameterspeicher meldet Fehler (err8 %1)").arg(fehler));
    return fehler == 0;
}

T_INTEGER16 i16Fkt_EAStackAnzahl()
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    return iEaStackCount;
}

T_INTEGER16 i16Fkt_EAStackNachzuholen()
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    return static_cast<T_INTEGER16>(anzahlNachholen);
}

bool bFkt_EAStackWortNachzuholen(T_INTEGER16 index)
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    return nachzuholen(index) != nullptr;
}

T_INTEGER16 i16Fkt_GetEaromZielwert(T_INTEGER16 index)
{
    {
        std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
        if (const StEAStore *e = wartend(index))
            return e->iWert;
        if (const StEAStore *e = imSatz(index))
            return e->iWert;
        for (const StEAStore &e : gesammelt)
            if (e.iIndex == index)
                return e.iWert;
        if (bInArbeit && stInArbeit.iIndex == index)
            return stInArbeit.iWert;
        if (const StEAStore *e = nachzuholen(index))
            return e->iWert;
    }
    return index <= EXT_EAROM_INDEX ? earom_read(index)
                                    : ext_earom_read(static_cast<T_INTEGER16>(index - EXT_EAROM_INDEX));
}

bool bFkt_EAStackGespeichert(T_INTEGER16 index, T_INTEGER16 wert)
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    if (StEAStore *e = wartend(index))
        e->iWert = wert;
    if (StEAStore *e = imSatz(index))
        e->iWert = wert;
    StEAStore *e = nachzuholen(index);
    if (!e)
        return false;
    nichtMehrNachholen(e);
    return true;
}

eEANachholen eFkt_EAStackNachholen(T_INTEGER16 index, T_INTEGER16 wert)
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    return behalten(index, wert, false);
}

std::vector<StEAStore> stFkt_EAStackNachzuholenDes(bool extern_)
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    std::vector<StEAStore> eintraege;
    for (int i = 0; i < anzahlNachholen; ++i)
        if (geraet(nachholen[i].iIndex) == (extern_ ? 1 : 0))
            eintraege.push_back(nachholen[i]);
    return eintraege;
}

void vFkt_EAStackNachgeholt(const StEAStore &eintrag)
{
    std::lock_guard<platform::PiMutex> lock(mutexPusPopStack);
    StEAStore *e = nachzuholen(eintrag.iIndex);
    if (!e)
        return;
    // A newer value of the word that came while the trial wrote the one it
    // took is not dropped with it: it joins the queue (the word can be
    // written again), or, with no room in the ring, stays kept and is made
    // at the next trial.
    if (e->iWert != eintrag.iWert) {
        if (iEaStackCount >= EA_STACK_SLOTS)
            return;
        pSt_WrEA = naechster(pSt_WrEA);
        EAStack[pSt_WrEA] = *e;
        ++iEaStackCount;
    }
    nichtMehrNachholen(e);
}
