#pragma once
// The companion stand-in (data/zid_node/zid.server.js) in tests: installed
// into a host root where the unit starts it, and its line-command socket
// <root>/run/zid-node.sock.
#include "Application/Regler/Def.h"

#include <QByteArray>
#include <QString>

#include <map>

// The stand-in script of the source tree.
QString zidStandInQuelle();
// Copies the stand-in to <ROOT>/home/root/zid_node/zid.server.js.
void installiereZidStandIn(const QString &root);
// Sends one command line to the stand-in's console under ROOT and returns
// its answer up to the closing "ok" or "error: ..." line; empty when the
// console cannot be reached or does not answer within TIMEOUTMS. Waits for
// the socket to appear first.
QByteArray zidBefehl(const QString &root, const QByteArray &zeile, int timeoutMs = 30000);

// The companion's id of parameter P; empty when it has none.
QByteArray BegleiterId(T_INTEGER16 p);
// The values of the companion's value list LISTE (get_param_data, lines
// "...;ID;VALUE;..."), by id.
std::map<QByteArray, T_INTEGER32> BegleiterWerte(const QByteArray &liste);
