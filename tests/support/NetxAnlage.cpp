/*
 * Runs unit-sim and the unit as child processes on one host root and talks to the simulator over a
 * local socket. The start has a fixed order: simulator, its SPI device file, console connection,
 * preparatory commands, unit. A failed step returns false with a reason and leaves what already
 * runs to the destructor. The unit's standard error goes to a file in the root, which is where its
 * log is read from.
 */
#include "support/NetxAnlage.h"

#include "Application/Regler/Drproto.h"
#include "support/EinheitProzess.h"
#include "support/ParameterUmgebung.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

NetxAnlage::NetxAnlage(QString firmware, QString wort)
    : firmware_(std::move(firmware))
    , wort_(std::move(wort))
{
}

NetxAnlage::~NetxAnlage()
{
    // The unit goes first, so that it does not lose its simulated chip while still running; each
    // process gets 5 s to end by itself before it is killed.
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

bool NetxAnlage::starten(QString *fehler, const QStringList &vorher)
{
    sim.setStandardOutputFile(QProcess::nullDevice());
    sim.setStandardErrorFile(root.path() + "/unit-sim.log");
    sim.start(qEnvironmentVariable("ZRP2_BUILD_DIR") + "/bin/unit-sim", {"--root", root.path(), "--netx51", firmware_});
    if (!sim.waitForStarted(5000) || !warte([&] { return QFileInfo::exists(root.path() + "/dev/spidev0.0"); }, 10000)) {
        *fehler = "unit-sim did not come up";
        return false;
    }
    konsole.connectToServer(root.path() + "/run/unit-sim.sock");
    if (!konsole.waitForConnected(5000)) {
        *fehler = "no console";
        return false;
    }
    for (const QString &b : vorher)
        befehl(b);
    unit.setStandardOutputFile(QProcess::nullDevice());
    unit.setStandardErrorFile(root.path() + "/unit.log");
    if (!StarteEinheit(unit, root.path())) {
        *fehler = "the unit did not start";
        return false;
    }
    return true;
}

QString NetxAnlage::befehl(const QString &zeile)
{
    konsole.write((wort_ + " " + zeile + "\n").toLatin1());
    konsole.flush();
    QByteArray antwort;
    QElapsedTimer t;
    t.start();
    // An answer may come in pieces, so reading goes on until the closing "ok" line, an "error"
    // anywhere in it, or 6 s; an error text or a partial answer is returned as it stands.
    while (!antwort.endsWith("ok\n") && !antwort.contains("error") && t.elapsed() < 6000) {
        konsole.waitForReadyRead(100);
        antwort += konsole.readAll();
    }
    // Drops the three bytes of "ok\n": "a\nok\n" becomes "a\n", and trimming leaves "a".
    antwort.chop(antwort.endsWith("ok\n") ? 3 : 0);
    return QString::fromLatin1(antwort).trimmed();
}

QString NetxAnlage::log() const
{
    QFile f(root.path() + "/unit.log");
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

void NetxAnlage::einheitStoppen()
{
    if (unit.state() == QProcess::NotRunning)
        return;
    unit.terminate();
    if (!unit.waitForFinished(5000)) {
        unit.kill();
        unit.waitForFinished(5000);
    }
}

bool NetxAnlage::warte(const std::function<bool()> &bedingung, int ms)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so it is evaluated at least once even with MS 0.
    while (!bedingung()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

void NetxAnlage::Speichere(std::initializer_list<std::pair<T_INTEGER16, T_INTEGER16>> werte)
{
    StarteParameterSpeicher();
    for (const auto &w : werte)
        put_parameter(w.first, 0, w.second, SPEICHERN_SOFORT, FALSE);
}
