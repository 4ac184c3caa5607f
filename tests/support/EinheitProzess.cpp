/*
 * Starts the unit's program with an environment that selects its display and host root, and ends a
 * process together with what it started. GruppenProzess puts the child into a group of its own
 * before the program runs, notes the group's number once the process is running, and kills that
 * group at the next start or on destruction.
 */
#include "support/EinheitProzess.h"

#include <QProcessEnvironment>

#include <signal.h>
#include <unistd.h>

bool StarteEinheit(QProcess &unit, const QString &wurzel, const QString &anzeige)
{
    const QString bauOrdner = qEnvironmentVariable("ZRP2_BUILD_DIR");
    if (bauOrdner.isEmpty())
        return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (anzeige.isEmpty()) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QT_XCB_GL_INTEGRATION", "none");
        env.insert("DISPLAY", anzeige);
    }
    env.insert("ZRP2_ROOT", wurzel);
    unit.setProcessEnvironment(env);
    unit.setProcessChannelMode(QProcess::SeparateChannels);
    unit.start(bauOrdner + "/bin/ZRP2", {});
    return unit.waitForStarted(10000);
}

GruppenProzess::GruppenProzess()
{
    connect(this, &QProcess::stateChanged, this, [this](QProcess::ProcessState s) {
        if (s == QProcess::Starting)
            ToeteGruppe(); // what an earlier start left behind
        else if (s == QProcess::Running)
            gruppe_ = processId();
    });
}

GruppenProzess::~GruppenProzess()
{
    ToeteGruppe();
    if (state() != QProcess::NotRunning)
        waitForFinished(5000);
}

void GruppenProzess::ToeteGruppe()
{
    // Before the running state is reported gruppe_ is still 0, so the process id stands in for it.
    // The result must be above 0, because kill with 0 would hit the caller's own group.
    const qint64 g = gruppe_ > 0 ? gruppe_ : (state() != QProcess::NotRunning ? processId() : 0);
    if (g > 0)
        ::kill(-pid_t(g), SIGKILL);
    gruppe_ = 0;
}

void GruppenProzess::setupChildProcess()
{
    ::setpgid(0, 0);
}
