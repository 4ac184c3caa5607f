#pragma once
// The bridge to the companion process, as far as the main window starts and
// stops it and the alarms notify it. The message exchange with the
// companion program stands in until the companion subsystem is built: the
// alarm notices are queued here and wait for it.

#include <QMutex>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <vector>

class NodeProcess : public QObject {
    Q_OBJECT
public:
    // Actual value set over OPC UA, display units; 5000 when there is none.
    static int16_t i16Fkt_GetIstwertVonOPCUA();

    // One alarm notice: "alarm" (aktiv) or "disableAlarm" with the alarm index.
    struct AlarmMeldung {
        bool aktiv;
        int AlarmIndex;
        bool operator==(const AlarmMeldung &o) const { return aktiv == o.aktiv && AlarmIndex == o.AlarmIndex; }
    };

    // Queue an alarm notice for the companion (any thread; called inside
    // the alarm lock).
    void SetAlarm(int AlarmIndex);
    void ReSetAlarm(int AlarmIndex);

    // Opens the gateway's 30-minute adoption window: sets the request that
    // the bridge sends as "resetAndAllowAdoption" (any thread).
    void StartResetAndAllowAdoption();
    std::atomic<bool> DoResetAndAllowAdoption{false};

    // The notices queued so far, oldest first; Abholen also empties the
    // queue (the companion thread sends them).
    std::vector<AlarmMeldung> AusstehendeAlarmMeldungen() const;
    std::vector<AlarmMeldung> AlarmMeldungenAbholen();

public slots:
    // Starts the companion program (its own thread, on the thread's start).
    void process();
    // Marks the bridge as stopped (the main window's destruction).
    void Stop();

private:
    mutable QMutex mutexAlarme;
    std::vector<AlarmMeldung> alarmWarteschlange;
    std::atomic<bool> gestoppt{false};
};

// Null until the main window's load creates it.
extern std::atomic<NodeProcess *> proc;

// Age of the last actual value received over OPC UA: reset to 0 by every
// write of ISTWERT_OPC_UA, counted up by the control-sensor selection.
extern std::atomic<int> WatchdogCounterIstwertOpcUa;
