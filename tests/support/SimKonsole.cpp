#include "support/SimKonsole.h"

#include "support/Konsole.h"

QByteArray SimKonsolenBefehl(const QString &root, const QByteArray &befehl)
{
    return KonsolenBefehl(root + QStringLiteral("/run/unit-sim.sock"), befehl, 5000);
}
