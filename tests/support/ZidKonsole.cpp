#include "support/ZidKonsole.h"

#include "support/Konsole.h"

#include "Application/Tools/nodenet.h"

#include <QDir>
#include <QFile>
#include <QList>

QString zidStandInQuelle()
{
    return qEnvironmentVariable("ZRP2_SOURCE_DIR") + QStringLiteral("/data/zid_node/zid.server.js");
}

void installiereZidStandIn(const QString &root)
{
    const QString ordner = root + QStringLiteral("/home/root/zid_node");
    QDir().mkpath(ordner);
    // QFile::copy refuses to overwrite, so a script left from an earlier install must go first.
    QFile::remove(ordner + QStringLiteral("/zid.server.js"));
    QFile::copy(zidStandInQuelle(), ordner + QStringLiteral("/zid.server.js"));
}

QByteArray zidBefehl(const QString &root, const QByteArray &zeile, int timeoutMs)
{
    return KonsolenBefehl(root + QStringLiteral("/run/zid-node.sock"), zeile, timeoutMs);
}

QByteArray BegleiterId(T_INTEGER16 p)
{
    // Linear search; the first entry with this index wins.
    for (const node_parameter_satz &s : dr_node_parameter_fix)
        if (s.ParamIndex == p)
            return s.id;
    return QByteArray();
}

std::map<QByteArray, T_INTEGER32> BegleiterWerte(const QByteArray &liste)
{
    std::map<QByteArray, T_INTEGER32> w;
    for (const QByteArray &zeile : liste.split('\n')) {
        const QList<QByteArray> f = zeile.trimmed().split(';');
        bool ok = false;
        // ok stays false for lines with fewer than three fields or a non-integer value, so these
        // are skipped: "a;X;5;" stores 5 under "X", "ok" stores nothing. A repeated id keeps its
        // last value.
        const T_INTEGER32 v = f.size() >= 3 ? f[2].toInt(&ok) : 0;
        if (ok)
            w[f[1]] = v;
    }
    return w;
}
