/*
 * Directs one command to the simulator's socket below the given root, through KonsolenBefehl.
 */
#include "support/SimKonsole.h"

#include "support/Konsole.h"

QByteArray SimKonsolenBefehl(const QString &root, const QByteArray &befehl, qint64 sim)
{
    return KonsolenBefehl(root + QStringLiteral("/run/unit-sim.sock"), befehl, 5000, false, ProzessVon(sim));
}
