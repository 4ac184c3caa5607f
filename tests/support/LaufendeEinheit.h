#pragma once
// The unit as it runs on the device, on a host root of its own: unit-sim
// on the IO-bus ports, the machine port "ttymxc4" one end of a socat
// pseudo-terminal pair whose other end <root>/dev/maschine a master opens,
// and the unit build/bin/ZRP2 headless (its log in <root>/unit.log).
// Parameters are stored before a start through the unit's own store, in
// this process, on the same root. Every process started is stopped by the
// destructor.

#include "Application/Regler/Def.h"
#include "support/EinheitProzess.h"
#include "support/HostRoot.h"

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <array>
#include <initializer_list>
#include <utility>

// The stored triple (value, copy, complement) of parameter INDEX of zone 0
// in the board EEPROM file under ROOT.
std::array<T_UNSIGNED16, 3> EepromTripel(const HostRoot &root, T_INTEGER16 index);

// One reply line of the ASCII-hex protocol from ascii_master.py's
// "TEXT:ok" token (without LF and CR); empty unless it is one well-framed
// line.
QString AsciiHexLinie(const QString &zeile);

class LaufendeEinheit {
public:
    // BUILDDIR holds bin/ZRP2 and bin/unit-sim.
    explicit LaufendeEinheit(const QString &buildDir);
    ~LaufendeEinheit();
    LaufendeEinheit(const LaufendeEinheit &) = delete;
    LaufendeEinheit &operator=(const LaufendeEinheit &) = delete;

    // Stores the values (index, value of zone 0) in the EEPROM files; call
    // while the unit is stopped.
    void Speichern(std::initializer_list<std::pair<T_INTEGER16, T_INTEGER16>> werte);

    // Starts what is not running yet (socat, unit-sim, the unit); false with
    // a reason when a process or its links do not come up in time.
    bool Starten(QString *fehler);
    // False: Starten() leaves the machine port unlinked, as a unit whose
    // master is connected later (MaschinenPortVerbinden()).
    void MaschinenPortBeimStart(bool ja) { portBeimStart_ = ja; }
    // Starts socat, which links the machine port and the master's end;
    // false with a reason when the links do not come.
    bool MaschinenPortVerbinden(QString *fehler);
    // Ends socat: both links go, as when the master's line is unplugged.
    void MaschinenPortTrennen();
    // Programs that start the unit, its path appended (for example
    // {"prlimit", "--rtprio=0", "--"}); empty: the unit is started itself.
    void Vorsatz(const QStringList &programme) { vorsatz_ = programme; }
    // Further options of unit-sim (for example {"--profibus"}), taken at its
    // next start.
    void SimulatorOptionen(const QStringList &optionen) { simOptionen_ = optionen; }
    // A variable of the unit's environment from its next start on (an
    // empty WERT: none), for the host build's test settings
    // (ZRP2_EEPROM_WORT_US).
    void Umgebung(const QString &name, const QString &wert);
    // The unit's process id, 0 while it does not run.
    qint64 EinheitPid() const { return unit_.processId(); }
    // Stops the unit only (the simulator and the line stay): SIGTERM, and
    // SIGKILL when it has not ended 5 s later. True when it ended by itself
    // with exit code 0.
    bool EinheitStoppen();
    // Kills the unit at once with every process it started (SIGKILL to its
    // process group, as a power cut leaves its files) and waits for its end;
    // the simulator and the line stay.
    void EinheitToeten();
    bool EinheitLaeuft() const { return unit_.state() == QProcess::Running; }

    // The master's end of the machine port.
    QString MasterPort() const;
    // The process id of socat, which relays the machine port's line
    // between the two pseudo-terminals; 0 while it does not run.
    qint64 LeitungPid() const { return socat_.processId(); }
    // The stored triple (value, copy, complement) of a parameter of zone 0,
    // read from the EEPROM file as the unit left it.
    std::array<T_UNSIGNED16, 3> Tripel(T_INTEGER16 index) const { return EepromTripel(root_, index); }
    QString Log() const;
    // A line command to unit-sim (SimKonsole.h).
    QByteArray Simulator(const QByteArray &befehl) const;
    // The lines of tests/support/ascii_master.py, run with SCHRITTE on the
    // master's end of the machine port at BAUD (one line per step, within
    // MS).
    QStringList AsciiMaster(const QString &baud, const QStringList &schritte, int ms = 120000) const;
    const HostRoot &root() const { return root_; }

private:
    bool WarteAufLinks(const QStringList &pfade, int ms) const;

    QString build_;
    QStringList vorsatz_;
    QStringList simOptionen_;
    QMap<QString, QString> umgebung_;
    bool portBeimStart_ = true;
    HostRoot root_;
    QProcess socat_, sim_;
    GruppenProzess unit_;
};
