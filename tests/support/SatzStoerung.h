#pragma once
// What the end-to-end tables of sets do to the running unit while it
// stores a set, and how they report it: a watcher of the set's journal
// that kills the unit at a moment of its store (or measures how long the
// journal lives), an EEPROM file made not writable for a while, and the
// table of outcomes (printed and written under the build folder).
//
// The unit stores a set's words over seconds only with the host build's
// test setting ZRP2_EEPROM_WORT_US (the device's write cycle per word);
// without it a set is stored within milliseconds and a kill lands before
// or after its words, hardly ever among them.

#include <QString>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

// The device's write cycle per EEPROM word in microseconds, as the unit's
// environment takes it (ZRP2_EEPROM_WORT_US): an I2C EEPROM's 5 ms.
constexpr int GERAETE_WORT_US = 5000;

// Watches the journal file JOURNAL (every 200 us) from construction on.
// With a process group GRUPPE (> 0) it kills that group (SIGKILL, as a
// power cut) NACH after the journal first appeared; with GRUPPE 0 it only
// notes when the journal appears and when it is gone, for as long as it
// watches. It stops at Ende(), at the kill or after FRISTMS.
class JournalWaechter {
public:
    JournalWaechter(const QString &journal, qint64 gruppe, std::chrono::microseconds nach, int fristMs);
    ~JournalWaechter() { Ende(); }
    JournalWaechter(const JournalWaechter &) = delete;
    JournalWaechter &operator=(const JournalWaechter &) = delete;

    // Stops watching (joins the thread); the figures below are final then.
    void Ende();
    // The journal appeared; the group was killed; the watch is over (killed
    // or time up).
    bool Gesehen() const { return gesehen_.load(); }
    bool Getoetet() const { return getoetet_.load(); }
    bool Vorbei() const { return vorbei_.load(); }
    // After Ende(), without a kill: the journal's lives, each from its
    // appearance to its removal in ms since the first appearance (a life
    // still open at the end runs to then).
    struct JournalLeben {
        double von, bis;
    };
    const std::vector<JournalLeben> &Leben() const { return leben_; }
    // From the first appearance to the last removal (0: never seen).
    double SpanneMs() const { return leben_.empty() ? 0 : leben_.back().bis; }

private:
    std::atomic<bool> ende_{false}, gesehen_{false}, getoetet_{false}, vorbei_{false};
    std::vector<JournalLeben> leben_;
    std::thread thread_;
};

// While it lives, the file PFAD takes no write: made immutable
// (chattr +i, as a write-protected device refuses every write while it
// can still be read), or, where the file system or the user cannot do
// that, moved aside (Weise() says which). False from Gelungen() when
// neither could be done: the case cannot run and must fail. The
// destructor makes it writable again.
class UnbeschreibbareDatei {
public:
    explicit UnbeschreibbareDatei(const QString &pfad);
    ~UnbeschreibbareDatei() { Freigeben(); }
    UnbeschreibbareDatei(const UnbeschreibbareDatei &) = delete;
    UnbeschreibbareDatei &operator=(const UnbeschreibbareDatei &) = delete;
    // Writable again (its place and attributes as before); true when so.
    bool Freigeben();
    bool Gelungen() const { return weise_ != KEINE; }
    const char *Weise() const;

private:
    enum { KEINE, IMMUTABLE, BEISEITE } weise_ = KEINE;
    QString pfad_;
};

// The text of message ID (a text id the unit logs as "Meldung ID" when it
// shows it) in language SPRACHE (0 German, 1 English) of the unit's
// language file (the build folder's data/DataFlash.bin), loaded once into
// the test process's language system under the host root in force;
// "text ID" when it cannot be read.
std::string MeldungsText(int id, int sprache);

// Makes FOLDER take no new entry (immutable; mode 0555 for a user without
// the right to that) with SPERREN, or takes entries again without; false
// when it could not be made to refuse one (the case cannot run and must
// fail).
bool OrdnerSperren(const QString &ordner, bool sperren);

// One row of the table of outcomes (the set's way, the case, what it left
// after the restart, what the operator or the peer was told): printed at
// once, and written to <build>/satztabelle/TABELLE.txt, which the first row
// of the process begins anew with a head line (one table per test).
void SatzTabellenZeile(const std::string &tabelle, const std::string &weg, const std::string &fall,
                       const std::string &ausgang, const std::string &gesagt);
