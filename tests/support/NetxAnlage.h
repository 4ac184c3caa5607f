#pragma once
// The unit against unit-sim with the netX51 chip model (`--netx51
// FIRMWARE`), as on the device: both processes on one host root, the chip
// behind dev/spidev0.0, the network side driven through the simulator's
// console with the firmware's command word. Parameters are stored before
// the start through the unit's own store (Speichere). The destructor stops
// both processes.
#include "Application/Regler/Def.h"
#include "support/HostRoot.h"

#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>

class NetxAnlage {
public:
    // FIRMWARE "profinet" or "ethernetip"; WORT its console word.
    NetxAnlage(QString firmware, QString wort);
    ~NetxAnlage();

    // Starts unit-sim, runs the console lines VORHER, then starts the unit.
    bool starten(QString *fehler, const QStringList &vorher = {});
    // One console line of the firmware; the answer without its closing "ok".
    QString befehl(const QString &zeile);
    QString log() const;
    // Stops the unit (the simulator stays).
    void einheitStoppen();

    static bool warte(const std::function<bool()> &bedingung, int ms);
    // Stores the values (index, value of zone 0) in the EEPROM files of
    // this process's store.
    static void Speichere(std::initializer_list<std::pair<T_INTEGER16, T_INTEGER16>> werte);

    HostRoot root;
    QProcess sim, unit;
    QLocalSocket konsole;

private:
    QString firmware_, wort_;
};
