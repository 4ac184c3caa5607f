#pragma once
// The line consoles of the test peers on their local sockets (the companion
// stand-in's <root>/run/zid-node.sock, unit-sim's <root>/run/unit-sim.sock):
// a command is one line; its answer ends with "ok" or is one line
// "error: ...".

#include "support/Verbinden.h"

#include <QByteArray>
#include <QString>

class QLocalSocket;

// Connects S to the console socket PFAD: VerbindeLokal under the consoles'
// name.
inline bool KonsoleVerbinden(QLocalSocket &s, const QString &pfad, int ms) { return VerbindeLokal(s, pfad, ms); }

// The answer on S to the command sent last, with its closing "ok" or its
// error line; empty when none came whole within MS milliseconds or the
// console closed. EREIGNISSE: the calling thread's events run meanwhile,
// for an answer that waits for something this thread does (a bridge of
// the unit's living here).
QByteArray KonsolenAntwort(QLocalSocket &s, int ms, bool ereignisse = false);

// One whole command: connected to PFAD (VerbindeLokal), ZEILE sent, the
// answer read, all within Frist(MS) milliseconds together; empty when the
// console could not be reached or gave no whole answer in that time (the
// reason in *FEHLER, on stderr without one). PEER: the process that serves
// PFAD or starts what does (VerbindeLokal).
//
// The process that answered on PFAD is remembered: a later command that
// finds it ended while the process that started it still runs, or that
// reaches another process that the same one started (the unit restarted
// its companion stand-in), is not sent and fails naming both. Whatever the
// caller had set up on that peer is gone with it. A peer started by another
// process (a new unit on the same root) or by this test process itself is
// taken as a new one.
QByteArray KonsolenBefehl(const QString &pfad, const QByteArray &zeile, int ms, bool ereignisse = false,
                          const Prozess &peer = {}, QString *fehler = nullptr);
