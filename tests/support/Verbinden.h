#pragma once
// Connecting a test to a peer that starts beside it: unit-sim's and the
// companion stand-in's consoles, a relay's socket, a pseudo-terminal's
// link. On a loaded machine such a peer may make its socket file before it
// listens (or not yet be there at all) when the test first looks, so every
// connection is tried again until a deadline stretched by the build's time
// factor (Frist), and a failure says what the last try met.

#include "support/Warte.h" // Frist

#include <QString>

class QLocalSocket;

// Connects S to the local socket PFAD, trying again until the peer takes
// the connection or Frist(MS) milliseconds have passed. False with the
// last error, naming PFAD, in *FEHLER (on stderr without one).
// EREIGNISSE: the calling thread's events run between the tries (a peer
// that needs this thread to come up, a bridge of the unit's living here).
bool VerbindeLokal(QLocalSocket &s, const QString &pfad, int ms, QString *fehler = nullptr,
                   bool ereignisse = false);

// The same for a plain socket of TYP (SOCK_STREAM, SOCK_SEQPACKET): the
// connected descriptor (close-on-exec), or -1 with the last error.
int VerbindeSockel(const QString &pfad, int typ, int ms, QString *fehler = nullptr);

// Opens the device file PFAD (a pseudo-terminal's link a peer makes) with
// FLAGS, trying again until it opens or Frist(MS) milliseconds have
// passed: the descriptor, or -1 with the last error.
int OeffneGeraet(const QString &pfad, int flags, int ms, QString *fehler = nullptr);
