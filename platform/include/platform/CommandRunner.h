#pragma once
// External commands.
//
// Every external command of the unit (sync, date, hwclock, ip, ifconfig,
// route, systemctl, x11vnc, killall, shutdown, mount, umount, mkdir, mv,
// chmod, chpasswd, nice) goes through runCommand(): the program and its
// arguments are a list, never a shell line, and every call has a time limit.
//
// Device: the program is started as a process; after the time limit it is
// killed.
// Host: every call is appended to <root>/var/log/commands.log. Only what is
// harmless inside the host root is really run: "sync", and "mkdir", "mv",
// "chmod" whose path arguments are device paths, mapped under the root;
// "mount" and "umount" act on the host root's stand-in media (Mount.h).
// Everything else (clock, network, users, services, power) is only
// recorded (the commands that set up the CAN interface "can0" also set the
// state of the host's CAN stand-in, see Can.h; "date -s" sets the unit's
// stand-in clock, see Clock.h); a responder installed by a test or a
// stand-in may answer it (mount and umount too) with the output the device
// would give, otherwise it counts as done with no output.
//
// Thread: any thread. The call blocks its caller for at most the time limit.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QProcess;

namespace platform {

struct CommandResult {
    bool started = false;   // the program ran (or, on the host, was taken as run)
    bool timedOut = false;  // killed at the time limit
    bool refused = false;   // host: not allowed inside the host root
    int exitCode = -1;      // exit code when it finished normally
    QByteArray output;      // standard output

    bool ok() const { return started && !timedOut && !refused && exitCode == 0; }
};

// Runs PROGRAM with ARGS and waits at most TIMEOUTMS for it to finish.
CommandResult runCommand(const QString &program, const QStringList &args, int timeoutMs);

// The same, with STANDARDINPUT written to the program's standard input,
// which is then closed ("chpasswd -e" takes its "user:hash" line so). The
// input may be a secret: it is never recorded, logged or passed as an
// argument; commands.log shows the call and the number of bytes only.
CommandResult runCommand(const QString &program, const QStringList &args, int timeoutMs,
                         const QByteArray &standardInput);

// Starts PROGRAM detached (a server that keeps running, such as the remote
// view). Host: recorded only. Returns whether it was started.
bool startDetached(const QString &program, const QStringList &args);

// Starts PROGRAM with ARGS as a long-running child in PROCESS, which the
// caller keeps: it talks to the child over its standard input and output
// and learns of its end from PROCESS (the companion program). Device
// paths among ARGS are mapped by the caller. Host: the child really runs,
// and the start is recorded like every command. Returns at once; the
// caller waits for the start itself.
void startChild(QProcess &process, const QString &program, const QStringList &args);

// Host only: answers commands that are recorded but not run. Returning
// std::nullopt leaves the default (done, no output).
using CommandResponder =
    std::function<std::optional<CommandResult>(const QString &program, const QStringList &args)>;
void setCommandResponder(CommandResponder responder);

// Host only: sees the standard input of every command that is given one,
// before it is answered (tests check what a command would have read).
using CommandInputObserver =
    std::function<void(const QString &program, const QStringList &args, const QByteArray &standardInput)>;
void setCommandInputObserver(CommandInputObserver observer);

// The record file of the host ("<root>/var/log/commands.log").
QString commandLogPath();

} // namespace platform
