/*
 * Brings up the simulator and then the unit as separate processes on a shared root, and talks to
 * the simulator over its console socket. starten() must succeed before befehl() is of use, since
 * it makes the connection.
 */
#include "support/ChipAnlage.h"

#include "support/EinheitProzess.h"
#include "support/Konsole.h"
#include "support/Verbinden.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

ChipAnlage::ChipAnlage(QStringList simArgs, QString spiDevice, QString word)
    : simArgs_(std::move(simArgs))
    , spiDevice_(std::move(spiDevice))
    , word_(std::move(word))
{
}

ChipAnlage::~ChipAnlage()
{
    // The unit stops first, so it does not lose its simulator while running. A process that
    // ignores terminate() for 5 s is killed.
    for (QProcess *p : {&unit, &sim}) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }
}

bool ChipAnlage::starten(QString *fehler, const QStringList &vorher)
{
    // Output goes to files, not pipes: nobody reads it here, and a full pipe would stall the
    // child.
    sim.setStandardOutputFile(QProcess::nullDevice());
    sim.setStandardErrorFile(root.path() + "/unit-sim.log");
    sim.start(qEnvironmentVariable("ZRP2_BUILD_DIR") + "/bin/unit-sim", QStringList{"--root", root.path()} + simArgs_);
    if (!sim.waitForStarted(5000) || !warte([&] { return QFileInfo::exists(root.file(spiDevice_)); }, 10000)) {
        *fehler = "unit-sim did not come up";
        return false;
    }
    if (!VerbindeLokal(konsole_, root.path() + "/run/unit-sim.sock", 5000, fehler, false, ProzessVon(sim.processId())))
        return false;
    // Sent before the unit starts, so that it meets the chip already set up this way.
    for (const QString &zeile : vorher)
        befehl(zeile);
    unit.setStandardOutputFile(QProcess::nullDevice());
    unit.setStandardErrorFile(root.path() + "/unit.log");
    if (!StarteEinheit(unit, root.path())) {
        *fehler = "the unit did not start";
        return false;
    }
    return true;
}

QString ChipAnlage::befehl(const QString &zeile)
{
    konsole_.write((word_ + " " + zeile + "\n").toLatin1());
    konsole_.flush();
    QByteArray antwort = KonsolenAntwort(konsole_, 5000);
    // Only a closing "ok" is cut off; any other answer is returned with its text whole.
    antwort.chop(antwort.endsWith("ok\n") ? 3 : 0);
    return QString::fromLatin1(antwort).trimmed();
}

QString ChipAnlage::log() const
{
    QFile f(root.path() + "/unit.log");
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

// Sleeps without running an event loop, so BEDINGUNG must not depend on queued signals or timers
// of this thread.
bool ChipAnlage::warte(const std::function<bool()> &bedingung, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!bedingung()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}
