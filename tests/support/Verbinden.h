#pragma once
// Connecting a test to a peer that starts beside it: unit-sim's and the
// companion stand-in's consoles, a relay's socket, a pseudo-terminal's
// link. On a loaded machine such a peer may make its socket file before it
// listens (or not yet be there at all) when the test first looks, so every
// connection is tried again until a deadline stretched by the build's time
// factor (Frist), and a failure says what the last try met. A peer that has
// ended never comes: given its process, the tries stop as soon as it has
// ended, and the failure names it.

#include "support/Warte.h" // Frist

#include <QString>

class QLocalSocket;

// One process as the helpers watch it: its id, when it started (clock
// ticks after boot) and its parent. Id and start together name that one
// process even after the id has gone to another.
struct Prozess {
    qint64 pid = 0;
    quint64 start = 0; // 0: no process had that id when it was looked up
    qint64 eltern = 0;
    QString name; // its command name, for messages

    bool bekannt() const { return pid > 0; }
    // "unit-sim (pid 4711)"
    QString Text() const;
    friend bool operator==(const Prozess &a, const Prozess &b) { return a.pid == b.pid && a.start == b.start; }
    friend bool operator!=(const Prozess &a, const Prozess &b) { return !(a == b); }
};

// The process PID as it is now; unknown (pid 0) for PID 0.
Prozess ProzessVon(qint64 pid);
// Whether P still runs: the same process, not ended (one that ended and
// was not yet waited for has ended all the same).
bool Laeuft(const Prozess &p);
// The process that listens at the other end of the connected local socket
// FD; unknown when the system does not say.
Prozess GegenstelleVon(int fd);

// Connects S to the local socket PFAD, trying again until the peer takes
// the connection or Frist(MS) milliseconds have passed. False with the
// last error, naming PFAD, in *FEHLER (on stderr without one).
// EREIGNISSE: the calling thread's events run between the tries (a peer
// that needs this thread to come up, a bridge of the unit's living here).
// PEER: the process that serves PFAD, or starts what does; once it has
// ended, no further try is made.
bool VerbindeLokal(QLocalSocket &s, const QString &pfad, int ms, QString *fehler = nullptr,
                   bool ereignisse = false, const Prozess &peer = {});

// The same for a plain socket of TYP (SOCK_STREAM, SOCK_SEQPACKET): the
// connected descriptor (close-on-exec), or -1 with the last error.
int VerbindeSockel(const QString &pfad, int typ, int ms, QString *fehler = nullptr, const Prozess &peer = {});

// Opens the device file PFAD (a pseudo-terminal's link a peer makes) with
// FLAGS, trying again until it opens or Frist(MS) milliseconds have
// passed: the descriptor, or -1 with the last error.
int OeffneGeraet(const QString &pfad, int flags, int ms, QString *fehler = nullptr, const Prozess &peer = {});
