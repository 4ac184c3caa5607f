#pragma once
// One line command to a running unit-sim on its console socket
// <ROOT>/run/unit-sim.sock: the answer up to its "ok" line or an error,
// empty when the simulator does not answer within 5 s, at once when its
// process SIM (its id, 0: not watched) has ended.

#include <QByteArray>
#include <QString>

QByteArray SimKonsolenBefehl(const QString &root, const QByteArray &befehl, qint64 sim = 0);
