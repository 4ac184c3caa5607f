#include "support/ZidKonsole.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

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
    const QString pfad = root + QStringLiteral("/run/zid-node.sock");
    QElapsedTimer t;
    t.start();
    QLocalSocket s;
    while (t.elapsed() < timeoutMs) {
        s.connectToServer(pfad);
        if (s.waitForConnected(500))
            break;
        s.abort();
        QThread::msleep(50);
    }
    if (s.state() != QLocalSocket::ConnectedState)
        return QByteArray();
    s.write(zeile + '\n');
    s.flush();
    QByteArray antwort;
    while (t.elapsed() < timeoutMs) {
        if (antwort.endsWith("ok\n") || (antwort.contains("error:") && antwort.endsWith('\n')))
            return antwort;
        if (s.waitForReadyRead(100))
            antwort += s.readAll();
        else if (s.state() != QLocalSocket::ConnectedState)
            break;
    }
    return antwort.endsWith('\n') ? antwort : QByteArray();
}
