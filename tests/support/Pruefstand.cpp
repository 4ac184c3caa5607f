#include "support/Pruefstand.h"

#include <QTest>

SeriellerPruefstand::SeriellerPruefstand(const QString &root, const QStringList &optionen)
{
    p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p_.start(QStringLiteral("/usr/bin/python3"),
             QStringList{qEnvironmentVariable("ZRP2_SOURCE_DIR") + QStringLiteral("/tests/support/pruefstand_seriell.py"),
                         root} + optionen);
    bereit_ = p_.waitForStarted(5000)
        && QTest::qWaitFor([&] { return Zeilen().contains(QStringLiteral("bereit")); }, 10000);
}

SeriellerPruefstand::~SeriellerPruefstand()
{
    p_.terminate();
    p_.waitForFinished(5000);
}

QStringList SeriellerPruefstand::Zeilen()
{
    // Without an event loop in the caller the pipe is read here. The bytes
    // as they are: a string may hold NULs (a binary frame).
    auto lies = [this] {
        const QByteArray b = p_.readAllStandardOutput();
        ausgabe_ += QString::fromLatin1(b.constData(), b.size());
    };
    while (p_.waitForReadyRead(20))
        lies();
    lies();
    return ausgabe_.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList SeriellerPruefstand::Empfangen()
{
    QStringList z = Zeilen();
    z.removeAll(QStringLiteral("bereit"));
    return z;
}
