#include "Application/Tools/NodeProcess.h"

#include <QMutexLocker>

std::atomic<NodeProcess *> proc{nullptr};
std::atomic<int> WatchdogCounterIstwertOpcUa{0}; // stands in until the companion bridge is built

// Stands in until the companion bridge is built: the request waits for it.
void NodeProcess::StartResetAndAllowAdoption() { DoResetAndAllowAdoption = true; }

void NodeProcess::SetAlarm(int AlarmIndex)
{
    QMutexLocker lock(&mutexAlarme);
    alarmWarteschlange.push_back({true, AlarmIndex});
}

void NodeProcess::ReSetAlarm(int AlarmIndex)
{
    QMutexLocker lock(&mutexAlarme);
    alarmWarteschlange.push_back({false, AlarmIndex});
}

std::vector<NodeProcess::AlarmMeldung> NodeProcess::AusstehendeAlarmMeldungen() const
{
    QMutexLocker lock(&mutexAlarme);
    return alarmWarteschlange;
}

std::vector<NodeProcess::AlarmMeldung> NodeProcess::AlarmMeldungenAbholen()
{
    QMutexLocker lock(&mutexAlarme);
    std::vector<AlarmMeldung> r;
    r.swap(alarmWarteschlange);
    return r;
}

void NodeProcess::process() {}
void NodeProcess::Stop() { gestoppt = true; }

int16_t NodeProcess::i16Fkt_GetIstwertVonOPCUA()
{
    return 5000;
}
