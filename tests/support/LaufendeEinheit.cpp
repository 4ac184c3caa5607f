/*
 * Runs the unit as a process of its own against the simulator process, both on one temporary host
 * root, with socat as an optional cable to the machine port. Starten brings them up in the order
 * of their dependence: port pair, simulator, then the unit, each awaited before the next. Stored
 * parameters, environment entries and the command prefix take effect at a start. The unit can be
 * stopped or killed and started again while simulator and root stay as they are.
 */
#include "support/LaufendeEinheit.h"

#include "support/SimKonsole.h"

#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "support/ParameterUmgebung.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>

namespace {

// SIGTERM, and SIGKILL after 5 s; true when P ended by itself with exit
// code 0 (or did not run).
bool Beenden(QProcess &p)
{
    // A process that does not run counts as ended well, so stopping twice, or before a start, does
    // no harm.
    if (p.state() == QProcess::NotRunning)
        return true;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

LaufendeEinheit::LaufendeEinheit(const QString &buildDir) : build_(buildDir) {}

LaufendeEinheit::~LaufendeEinheit()
{
    // The unit goes first, so that its bus and machine ports still have a far end while it shuts
    // down.
    Beenden(unit_);
    Beenden(sim_);
    Beenden(socat_);
}

void LaufendeEinheit::Speichern(std::initializer_list<std::pair<T_INTEGER16, T_INTEGER16>> werte)
{
    // Opens (or creates) the files on this root and loads them, as a start would.
    StarteParameterSpeicher();
    for (const auto &w : werte)
        put_parameter(w.first, 0, w.second, SPEICHERN_SOFORT, FALSE);
}

bool LaufendeEinheit::WarteAufLinks(const QStringList &pfade, int ms) const
{
    // One clock serves the whole list: with 10000 ms, a first link that takes 7 s leaves about 3 s
    // for the second.
    QElapsedTimer t;
    t.start();
    for (const QString &p : pfade) {
        // A new QFileInfo in each round, since an object kept over the loop could answer from its
        // cache.
        while (!QFileInfo(p).isSymLink()) {
            if (t.elapsed() > ms)
                return false;
            QThread::msleep(10);
        }
    }
    return true;
}

bool LaufendeEinheit::Starten(QString *fehler)
{
    const QString dev = root_.file(QStringLiteral("/dev"));
    QDir().mkpath(dev);
    if (portBeimStart_ && !MaschinenPortVerbinden(fehler))
        return false;
    // A simulator that still runs is kept with its state, so a restarted unit meets the same
    // plant; simOptionen_ count only when it is started here.
    if (sim_.state() == QProcess::NotRunning) {
        sim_.setStandardOutputFile(QProcess::nullDevice());
        sim_.setStandardErrorFile(root_.path() + QStringLiteral("/unit-sim.log"));
        sim_.start(build_ + QStringLiteral("/bin/unit-sim"),
                   QStringList{QStringLiteral("--root"), root_.path()} + simOptionen_);
        if (!sim_.waitForStarted(5000) || !WarteAufLinks({dev + "/ttymxc1", dev + "/ttymxc5"}, 10000)) {
            *fehler = QStringLiteral("unit-sim did not link the IO-bus ports");
            return false;
        }
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZRP2_ROOT"), root_.path());
    // Entered last, so that a test's entry wins over the ones above, for example another
    // QT_QPA_PLATFORM.
    for (auto it = umgebung_.cbegin(); it != umgebung_.cend(); ++it)
        env.insert(it.key(), it.value());
    unit_.setProcessEnvironment(env);
    unit_.setStandardOutputFile(QProcess::nullDevice());
    // Appending keeps the output of earlier starts on this root, so Log() shows all of them in
    // sequence.
    unit_.setStandardErrorFile(root_.path() + QStringLiteral("/unit.log"), QIODevice::Append);
    const QString programm = build_ + QStringLiteral("/bin/ZRP2");
    // The prefix is a program with its arguments, and the unit's path is added at the end:
    // {"nice", "-n", "5"} runs nice -n 5 <build>/bin/ZRP2.
    if (vorsatz_.isEmpty())
        unit_.start(programm, {});
    else
        unit_.start(vorsatz_.first(), vorsatz_.mid(1) << programm);
    if (!unit_.waitForStarted(10000)) {
        *fehler = QStringLiteral("the unit did not start");
        return false;
    }
    return true;
}

void LaufendeEinheit::Umgebung(const QString &name, const QString &wert)
{
    // An empty WERT drops the entry, and the next start inherits the test process's own value
    // again; it does not set the variable to empty.
    if (wert.isEmpty())
        umgebung_.remove(name);
    else
        umgebung_.insert(name, wert);
}

bool LaufendeEinheit::MaschinenPortVerbinden(QString *fehler)
{
    if (socat_.state() != QProcess::NotRunning)
        return true;
    const QString dev = root_.file(QStringLiteral("/dev"));
    QDir().mkpath(dev);
    socat_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Two pseudo-terminals joined back to back: what the unit writes to ttymxc4 can be read at
    // maschine, the end that MasterPort() names, and the other way round.
    socat_.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + dev + QStringLiteral("/ttymxc4"),
                                           QStringLiteral("pty,raw,echo=0,link=") + dev + QStringLiteral("/maschine")});
    if (!socat_.waitForStarted(5000) || !WarteAufLinks({dev + "/ttymxc4", dev + "/maschine"}, 10000)) {
        *fehler = QStringLiteral("socat did not link the machine port");
        return false;
    }
    return true;
}

void LaufendeEinheit::MaschinenPortTrennen()
{
    Beenden(socat_);
}

bool LaufendeEinheit::EinheitStoppen()
{
    return Beenden(unit_);
}

QByteArray LaufendeEinheit::Simulator(const QByteArray &befehl) const
{
    return SimKonsolenBefehl(root_.path(), befehl, sim_.processId());
}

QStringList LaufendeEinheit::AsciiMaster(const QString &baud, const QStringList &schritte, int ms) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{qEnvironmentVariable("ZRP2_SOURCE_DIR") + QStringLiteral("/tests/support/ascii_master.py"),
                        MasterPort(), baud}
                + schritte);
    // When the script is not done after MS, the lines it has printed so far are returned, and the
    // QProcess kills it on leaving the method.
    p.waitForFinished(ms);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString AsciiHexLinie(const QString &zeile)
{
    const QStringList t = zeile.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Exactly one word ending in ":ok" is accepted: "0A1B:ok" gives "0A1B", while two words or
    // another ending give an empty string.
    if (t.size() != 1 || !t[0].endsWith(QLatin1String(":ok")))
        return {};
    return t[0].chopped(3);
}

void LaufendeEinheit::EinheitToeten()
{
    // The group first, so that children of the unit go too; kill() then covers the process itself,
    // and the wait collects it so that Starten can be called again.
    unit_.ToeteGruppe();
    unit_.kill();
    unit_.waitForFinished(5000);
}

QString LaufendeEinheit::MasterPort() const
{
    return root_.file(QStringLiteral("/dev/maschine"));
}

std::array<T_UNSIGNED16, 3> EepromTripel(const HostRoot &root, T_INTEGER16 index)
{
    // Parameters up to address 1000 lie in the board's EEPROM, three
    // little-endian words at word 3 x address.
    const T_INTEGER16 a = dr_parameter[index].earom_adr;
    const QByteArray bild = root.read(QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom"));
    std::array<T_UNSIGNED16, 3> t{};
    for (int k = 0; k < 3; ++k) {
        // Byte position of word k: address 10 with k = 1 gives 2 * (30 + 1) = 62, so bytes 62 and
        // 63, low byte first.
        const int i = 2 * (3 * a + k);
        // A negative address or an image that is absent or too short leaves the word at 0. The
        // cast to T_UNSIGNED8 keeps a byte from 0x80 up from spreading its sign into the high
        // byte.
        if (a >= 0 && i + 1 < bild.size())
            t[k] = static_cast<T_UNSIGNED16>(T_UNSIGNED8(bild[i]) | T_UNSIGNED8(bild[i + 1]) << 8);
    }
    return t;
}

QString LaufendeEinheit::Log() const
{
    return QString::fromLocal8Bit(root_.read(QStringLiteral("/unit.log")));
}
