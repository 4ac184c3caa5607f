#pragma once
// The unit and unit-sim with a fieldbus chip model on one host root of
// their own, as on the device: the simulator started with ARGS (e.g.
// "--profibus"), the unit once the chip's SPI socket is there, the bus
// side driven through the simulator's console with the command word WORD
// ("dp", "pn"). Both processes are stopped by the destructor.
#include "support/HostRoot.h"

#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

class ChipAnlage {
public:
    ChipAnlage(QStringList simArgs, QString spiDevice, QString word);
    ~ChipAnlage();
    ChipAnlage(const ChipAnlage &) = delete;
    ChipAnlage &operator=(const ChipAnlage &) = delete;

    // Starts the simulator, sends the console lines VORHER (without the
    // word), then starts the unit; false with a reason when one does not
    // come up.
    bool starten(QString *fehler, const QStringList &vorher = {});
    // One console line behind the word; the answer without its closing "ok".
    QString befehl(const QString &zeile);
    // The unit's log so far.
    QString log() const;
    // Polls BEDINGUNG every 20 ms for at most MS.
    static bool warte(const std::function<bool()> &bedingung, int ms);

    HostRoot root;
    QProcess sim, unit;

private:
    QStringList simArgs_;
    QString spiDevice_, word_;
    QLocalSocket konsole_;
};
