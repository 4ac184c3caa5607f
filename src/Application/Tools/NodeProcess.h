#pragma once
// The bridge to the companion process, as far as the main window starts and
// stops it and the alarms notify it. Stands in until the companion
// subsystem is built.

#include <QObject>

#include <atomic>

class NodeProcess : public QObject {
    Q_OBJECT
public:
    // Alarm notices for the companion (any thread).
    void SetAlarm(int AlarmIndex);
    void ReSetAlarm(int AlarmIndex);

public slots:
    // Starts the companion program (its own thread, on the thread's start).
    void process();
    // Marks the bridge as stopped (the main window's destruction).
    void Stop();

private:
    std::atomic<bool> gestoppt{false};
};

// Null until the main window's load creates it.
extern std::atomic<NodeProcess *> proc;
