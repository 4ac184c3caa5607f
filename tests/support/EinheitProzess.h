#pragma once
// The unit as a process: build/bin/ZRP2 of the build under test, headless
// (offscreen) or on an X display, on a host root of the test's.
#include <QProcess>
#include <QString>

// Starts the unit on host root WURZEL with separate output channels, on
// the X display ANZEIGE (":N") when one is given; true when it started
// within 10 s.
bool StarteEinheit(QProcess &unit, const QString &wurzel, const QString &anzeige = QString());

// A process that leads a process group of its own, so that a kill ends it
// with every process it started, as a power cut ends them all. Among them
// may be a child forked to start a program (the companion) that has not
// yet run it: under ThreadSanitizer such a child can hang for good on a
// lock the runtime's other threads held at the fork and, holding the
// unit's serial ports, keep the next start off its IO boards. What is left
// of a start's group is killed when the process starts again and when the
// object goes.
class GruppenProzess : public QProcess {
public:
    GruppenProzess();
    ~GruppenProzess() override;
    // SIGKILL to the group of the last start (the process itself and what
    // it started and left behind), once.
    void ToeteGruppe();

protected:
    void setupChildProcess() override;

private:
    qint64 gruppe_ = 0; // the last start's process group while one may be left
};
