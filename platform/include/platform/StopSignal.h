#pragma once
// An orderly stop on SIGTERM and SIGINT (a service manager's stop, Ctrl-C):
// the signal handler only writes the signal's number into a pipe (all it
// may do in a handler); the thread that installed it reads the pipe through
// a QSocketNotifier of its event loop and runs STOP there with the number,
// so the stop itself runs as ordinary code: STOP decides what an orderly
// end is (the unit's stores what the write-behind queue still holds and
// ends the process there, without returning to the event loop). A second
// such signal while the first is being handled ends the process at once,
// as without a handler.
//
// Thread: the GUI thread, once, after QApplication exists.

#include <QObject>

#include <functional>

namespace platform {

// Installs the handlers; PARENT owns the notifier. False (logged by the
// caller) when the pipe or a handler could not be set up: the signals then
// end the process as before.
bool onStopSignal(QObject *parent, std::function<void(int signal)> stop);

} // namespace platform
