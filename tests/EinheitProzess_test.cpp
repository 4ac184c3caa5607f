// The unit's process in a group of its own (tests/support/EinheitProzess):
// a kill in the tests ends the unit with every process it started, as a
// power cut does, also a child that outlives the unit; what an earlier
// start left behind goes at the next start and when the object goes.
#include "support/EinheitProzess.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace {

// True once process PID has ended (gone, or a zombie its new parent has not
// reaped yet) within MS milliseconds.
bool Endet(qint64 pid, int ms)
{
    for (int i = 0; i <= ms / 10; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray zeile = stat.readAll();
        const int klammer = zeile.lastIndexOf(')');
        if (klammer < 0 || zeile.mid(klammer + 2, 1) == "Z")
            return true;
        QThread::msleep(10);
    }
    return false;
}

// Starts a shell in P that starts "sleep 600" in the background, prints
// its pid and then runs COMMAND; the sleeper's pid, 0 when none came.
qint64 StarteMitKind(GruppenProzess &p, const QString &befehl)
{
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 600 & echo $!; ") + befehl});
    if (!p.waitForStarted(10000) || !p.waitForReadyRead(10000))
        return 0;
    return p.readLine().trimmed().toLongLong();
}

} // namespace

TEST(GruppenProzess, AKillEndsTheProcessWithEveryProcessItStarted)
{
    GruppenProzess p;
    const qint64 kind = StarteMitKind(p, QStringLiteral("exec sleep 600"));
    ASSERT_GT(kind, 0);
    p.ToeteGruppe();
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(Endet(kind, 5000)) << "the child " << kind << " outlived the kill";
}

TEST(GruppenProzess, WhatAnEarlierStartLeftBehindGoesAtTheNextStartAndWithTheObject)
{
    auto p = std::make_unique<GruppenProzess>();
    // The process ends by itself; its child lives on, reparented.
    const qint64 erstes = StarteMitKind(*p, QStringLiteral("exit 0"));
    ASSERT_GT(erstes, 0);
    ASSERT_TRUE(p->waitForFinished(5000));
    ASSERT_FALSE(Endet(erstes, 0));

    const qint64 zweites = StarteMitKind(*p, QStringLiteral("exit 0"));
    ASSERT_GT(zweites, 0);
    EXPECT_TRUE(Endet(erstes, 5000)) << "the first start's child outlived the second start";
    ASSERT_TRUE(p->waitForFinished(5000));
    ASSERT_FALSE(Endet(zweites, 0));

    p.reset();
    EXPECT_TRUE(Endet(zweites, 5000)) << "the second start's child outlived the object";
}
