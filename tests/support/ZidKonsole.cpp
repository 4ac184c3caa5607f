#include "support/ZidKonsole.h"

#include "support/Konsole.h"

#include <QDir>
#include <QFile>

QString zidStandInQuelle()
{
    return qEnvironmentVariable("ZRP2_SOURCE_DIR") + QStringLiteral("/data/zid_node/zid.server.js");
}

void installiereZidStandIn(const QString &root)
{
    const QString ordner = root + QStringLiteral("/home/root/zid_node");
    QDir().mkpath(ordner);
    QFile::remove(ordner + QStringLiteral("/zid.server.js"));
    QFile::copy(zidStandInQuelle(), ordner + QStringLiteral("/zid.server.js"));
}

QByteArray zidBefehl(const QString &root, const QByteArray &zeile, int timeoutMs)
{
    return KonsolenBefehl(root + QStringLiteral("/run/zid-node.sock"), zeile, timeoutMs);
}
