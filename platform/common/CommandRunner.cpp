#include "platform/CommandRunner.h"

#include "platform/Can.h"
#include "platform/Clock.h"
#include "platform/DevicePath.h"
#include "platform/Mount.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <unistd.h>

namespace platform {

namespace {

QMutex responderMutex;
CommandResponder responder;
CommandInputObserver inputObserver;

CommandResult runProcess(const QString &program, const QStringList &args, int timeoutMs,
                         const QByteArray *standardInput = nullptr)
{
    CommandResult r;
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args, standardInput ? QIODevice::ReadWrite : QIODevice::ReadOnly);
    if (!p.waitForStarted(timeoutMs > 0 ? timeoutMs : 1000))
        return r;
    r.started = true;
    if (standardInput) {
        p.write(*standardInput);
        p.closeWriteChannel();
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
        r.timedOut = true;
        return r;
    }
    r.output = p.readAllStandardOutput();
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

#ifdef ZRP2_HOST
QString quoted(const QString &s)
{
    if (!s.isEmpty() && !s.contains(QRegularExpression(QStringLiteral("[\\s'\"\\\\]"))))
        return s;
    QString q = s;
    q.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

void record(const QString &program, const QStringList &args, const QString &what)
{
    static QMutex fileMutex;
    QMutexLocker lock(&fileMutex);
    const QString path = commandLogPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz "))
                   + quoted(program);
    for (const QString &a : args)
        line += QLatin1Char(' ') + quoted(a);
    if (!what.isEmpty())
        line += QStringLiteral("    # ") + what;
    line += QLatin1Char('\n');
    f.write(line.toUtf8());
}

// "sync" is the sync(2) call the program makes, called here in a thread of
// its own rather than by starting the program: forking this process (with
// a sanitizer, gigabytes of mappings) cost more than the flush, and the
// unit syncs after every rewrite of its files. The caller waits at most
// the time limit, as for the program; a flush still under way then goes
// on, as it would after the program was killed.
CommandResult syncInAThread(int timeoutMs)
{
    auto fertig = std::make_shared<std::promise<void>>();
    std::future<void> warten = fertig->get_future();
    std::thread([fertig] {
        ::sync();
        fertig->set_value();
    }).detach();
    CommandResult r;
    r.started = true;
    if (warten.wait_for(std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 1000)) != std::future_status::ready) {
        r.timedOut = true;
        return r;
    }
    r.exitCode = 0;
    return r;
}

// mkdir, mv and chmod take device paths; on the host they are mapped under
// the root. Anything that would leave the root refuses the whole command.
std::optional<QStringList> mapPathArguments(const QString &program, const QStringList &args)
{
    QStringList mapped;
    bool modeSeen = false;
    for (const QString &a : args) {
        if (a.startsWith(QLatin1Char('-'))) {
            mapped << a;
            continue;
        }
        if (program == QLatin1String("chmod") && !modeSeen) {
            modeSeen = true;  // the mode comes first
            mapped << a;
            continue;
        }
        if (!a.startsWith(QLatin1Char('/')))
            return std::nullopt;
        const QString host = devicePath(a);
        if (host.isEmpty() || !isUnderRoot(host))
            return std::nullopt;
        mapped << host;
    }
    return mapped;
}
#endif

} // namespace

QString commandLogPath()
{
    return devicePath(QStringLiteral("/var/log/commands.log"));
}

void setCommandResponder(CommandResponder r)
{
    QMutexLocker lock(&responderMutex);
    responder = std::move(r);
}

void setCommandInputObserver(CommandInputObserver o)
{
    QMutexLocker lock(&responderMutex);
    inputObserver = std::move(o);
}

CommandResult runCommand(const QString &program, const QStringList &args, int timeoutMs,
                         const QByteArray &standardInput)
{
#ifdef ZRP2_HOST
    // Nothing that reads an input of its own is run on the host: it is
    // recorded (without the input) and answered like any recorded command.
    (void)timeoutMs;
    CommandInputObserver observer;
    CommandResponder answer;
    {
        QMutexLocker lock(&responderMutex);
        observer = inputObserver;
        answer = responder;
    }
    if (observer)
        observer(program, args, standardInput);
    const QString note = QStringLiteral("standard input of %1 bytes not recorded").arg(standardInput.size());
    if (answer) {
        if (auto r = answer(program, args)) {
            record(program, args, QStringLiteral("answered by stand-in; ") + note);
            return *r;
        }
    }
    record(program, args, QStringLiteral("recorded only; ") + note);
    CommandResult r;
    r.started = true;
    r.exitCode = 0;
    return r;
#else
    return runProcess(program, args, timeoutMs, &standardInput);
#endif
}

CommandResult runCommand(const QString &program, const QStringList &args, int timeoutMs)
{
#ifdef ZRP2_HOST
    const QString name = QFileInfo(program).fileName();
    if (name == QLatin1String("sync") && args.isEmpty()) {
        record(program, args, QStringLiteral("run"));
        return syncInAThread(timeoutMs);
    }
    if (name == QLatin1String("mkdir") || name == QLatin1String("mv") || name == QLatin1String("chmod")) {
        const auto mapped = mapPathArguments(name, args);
        if (!mapped) {
            record(program, args, QStringLiteral("refused: path outside the host root"));
            CommandResult r;
            r.refused = true;
            return r;
        }
        record(program, args, QStringLiteral("run under the host root"));
        return runProcess(name, *mapped, timeoutMs);
    }
    // The host's CAN interface follows the commands that set it up.
    hostCanFollowCommand(program, args);
    // The device's clock is stood in for, never this machine's.
    if (name == QLatin1String("date") && args.size() == 2 && args.at(0) == QLatin1String("-s"))
        setHostClockFromDateArgument(args.at(1));
    CommandResponder answer;
    {
        QMutexLocker lock(&responderMutex);
        answer = responder;
    }
    if (answer) {
        if (auto r = answer(program, args)) {
            record(program, args, QStringLiteral("answered by stand-in"));
            return *r;
        }
    }
    if (name == QLatin1String("mount") || name == QLatin1String("umount")) {
        const CommandResult r = name == QLatin1String("mount") ? hostMount(args) : hostUmount(args);
        record(program, args,
               QStringLiteral("stand-in under the host root, exit %1").arg(r.exitCode));
        return r;
    }
    record(program, args, QStringLiteral("recorded only"));
    CommandResult r;
    r.started = true;
    r.exitCode = 0;
    return r;
#else
    return runProcess(program, args, timeoutMs);
#endif
}

bool startDetached(const QString &program, const QStringList &args)
{
#ifdef ZRP2_HOST
    record(program, args, QStringLiteral("detached, recorded only"));
    return true;
#else
    return QProcess::startDetached(program, args);
#endif
}

void startChild(QProcess &process, const QString &program, const QStringList &args)
{
#ifdef ZRP2_HOST
    record(program, args, QStringLiteral("child process, run"));
#endif
    process.start(program, args, QIODevice::ReadWrite);
}

} // namespace platform
