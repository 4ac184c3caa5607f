// The CANopen thread: CAN link commands, start and end, node id faults,
// bus-off restart through the interface life cycle (in process, on the
// loopback bus), and the unit as a python-can master sees it on the host's
// SLCAN pseudo-terminal, running against the simulator.
#include "Application/Regler/CANopenNodeBindings/CANopen.h"
#include "Application/Regler/CANopenNodeBindings/CO_OD.h"
#include "Application/Regler/CANopenNodeBindings/socket_main_thread.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "platform/Can.h"
#include "platform/CommandRunner.h"
#include "platform/DevicePath.h"
#include "support/HostRoot.h"
#include "support/LogMitschnitt.h"
#include "support/ParameterUmgebung.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <thread>

namespace {

// The CAN commands of commands.log, without time stamps and remarks.
QStringList canKommandos()
{
    QFile f(platform::commandLogPath());
    QStringList r;
    // With no log to read the list is empty, so a comparison against expected commands fails
    // instead of passing unnoticed.
    if (!f.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray &zeile : f.readAll().split('\n')) {
        // The first 24 characters hold the time stamp. A shorter line, such as the empty one after
        // the last line break, becomes empty here and drops out at the can0 check.
        QString z = QString::fromUtf8(zeile).mid(24);
        // Without a remark indexOf gives -1, and left(-1) returns the whole string, so such a
        // command is kept uncut.
        z = z.left(z.indexOf(QStringLiteral("    #")));
        if (z.contains(QStringLiteral("can0")))
            r << z;
    }
    return r;
}

// Joined into one text, two lists compare in content, order and number at once, and a failed check
// prints them one command per line.
std::string zeilen(const QStringList &l) { return l.join('\n').toStdString(); }

const QStringList LINK_AUF_500K = {"systemctl stop can0.service", "ip link set can0 up type can bitrate 500000",
                                   "systemctl start can0.service"};

// Threads of process PID named NAME.
int threadsNamens(qint64 pid, const QString &name)
{
    // Counts by reading /proc/PID/task/TID/comm, where the kernel puts a line break after the
    // name, hence trimmed(). A thread that ends between the listing and the open just isn't
    // counted.
    int n = 0;
    const QString task = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &t : QDir(task).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(task + "/" + t + "/comm");
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == name.toUtf8())
            ++n;
    }
    return n;
}

// The number of such threads once it is N, or at the deadline: a finished
// thread leaves the task list a moment after its work has returned.
int threadsNamens(qint64 pid, const QString &name, int n)
{
    (void)QTest::qWaitFor([&] { return threadsNamens(pid, name) == n; }, 5000);
    // Counted afresh instead of returning N, so after a time-out the caller's check shows the
    // number really found.
    return threadsNamens(pid, name);
}

// Sets the bit rate directly, without a CANopen thread, and compares the complete command list for
// each selection.
TEST(CanBitrate, LinkCommandsFollowTheBitRateAndTheSelectedInterface)
{
    HostRoot root;
    SetzeParameterZurueck();
    const struct {
        int wahl;
        // Selections 8 and -1 must fall back to 500000, the rate that selection 5 asks for.
        const char *rate;
    } faelle[] = {{0, "20000"}, {3, "125000"}, {4, "250000"}, {5, "500000"}, {7, "1000000"}, {8, "500000"}, {-1, "500000"}};
    put_parameter(SIO_PROTOKOLL, 0, 10, NUR_RAM, FALSE);
    for (const auto &f : faelle) {
        // The log is removed before each call so that the comparison sees the commands of that
        // call alone.
        QFile::remove(platform::commandLogPath());
        put_parameter(CAN_BAUDRATE, 0, T_INTEGER16(f.wahl), NUR_RAM, FALSE);
        socket_main_thread::CO_set_bitrate("can0");
        EXPECT_EQ(zeilen(canKommandos()), zeilen({"systemctl stop can0.service",
                                                   QStringLiteral("ip link set can0 up type can bitrate %1").arg(f.rate),
                                                   "systemctl start can0.service"}))
            << f.wahl;
    }
    QFile::remove(platform::commandLogPath());
    // With protocol 11 instead of 10 the link is only stopped: no bit rate is set and the service
    // isn't started again.
    put_parameter(SIO_PROTOKOLL, 0, 11, NUR_RAM, FALSE);
    socket_main_thread::CO_set_bitrate("can0");
    EXPECT_EQ(zeilen(canKommandos()), "systemctl stop can0.service");
}

// ---- The thread in process, on the loopback bus ----

// What the process writes on standard error meanwhile.
class StderrMitschnitt {
public:
    // Redirects descriptor 2 itself, so output from C code and from other threads is caught too.
    // The copy in alt_ is what ende() needs to put the old target back.
    StderrMitschnitt()
    {
        alt_ = ::dup(2);
        datei_ = ::open(pfad_.toUtf8().constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        ::dup2(datei_, 2);
    }
    // Restores standard error before it reads the file, and closes both descriptors, so it is to
    // be called once per object.
    QString ende()
    {
        ::dup2(alt_, 2);
        ::close(alt_);
        ::close(datei_);
        QFile f(pfad_);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

private:
    // Must stay declared before pfad_, whose initializer asks it for the path. The directory and
    // the captured file go when the object does.
    QTemporaryDir dir_;
    QString pfad_ = dir_.path() + "/stderr";
    int alt_ = -1;
    int datei_ = -1;
};

// Runs the CANopen thread inside the test process. The tests play the other bus nodes by injecting
// frames into bus_, and watch what the thread sends, logs and writes to the command log.
class CanopenThread : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        put_parameter(SIO_PROTOKOLL, 0, 10, NUR_RAM, FALSE);
        put_parameter(SIO_ADRESSE, 0, 7, NUR_RAM, FALSE);
        // The lambda holds its own shared_ptr to the bus, so the bus lives at least as long as the
        // factory. Each call opens another port on the same bus, which lets a restarted thread
        // join it again.
        platform::setCanPortFactory([b = bus_](unsigned) { return b->open(); });
        // As at process start: a bus-off restart goes through the life cycle.
        vFkt_CanopenAnmelden();
    }
    // The thread is ended first, since it may still use a port or ask for a new one; only then is
    // the factory taken away.
    void TearDown() override
    {
        vFkt_CanopenBeenden();
        platform::setCanPortFactory(nullptr);
    }
    // Waits for the boot-up message while the main thread's event loop runs:
    // a bus-off restart is handed to the main thread.
    bool bootUp(uint32_t id = 0x707)
    {
        // A CANopen boot-up message has the id 0x700 plus the node id and a single zero byte, so
        // node 7 sends 0x707. Each look at the bus blocks for 10 ms at most, and between the looks
        // qWaitFor lets the event loop run.
        return QTest::qWaitFor(
            [&] {
                return bus_->waitSent(
                    [id](const platform::CanFrame &f) { return f.id == id && f.dlc == 1 && f.data[0] == 0; }, 10);
            },
            30000);
    }

    HostRoot root_;
    std::shared_ptr<platform::CanLoopbackBus> bus_ = std::make_shared<platform::CanLoopbackBus>();
    LogMitschnitt log_;
};

// Read atomically because the CANopen thread may be writing the counter at the same time.
uint32_t einschaltungen() { return __atomic_load_n(&CO_OD_EEPROM.powerOnCounter, __ATOMIC_RELAXED); }

TEST_F(CanopenThread, StartsBootsRestartsCommunicationInPlaceAndEndsOnRequest)
{
    // Taken before the start, because the tests rely on the increase and not on an absolute count.
    const uint32_t zaehler = einschaltungen();
    vFkt_CanopenStarten();
    ASSERT_TRUE(bootUp());
    EXPECT_EQ(zeilen(canKommandos()), zeilen(LINK_AUF_500K));
    EXPECT_EQ(threadsNamens(QCoreApplication::applicationPid(), "canopend", 1), 1);
    EXPECT_EQ(einschaltungen(), zaehler + 1);
    EXPECT_TRUE(log_.enthaelt("canopend - starting CANopen device with Node ID 7(0x07)"));
    EXPECT_TRUE(log_.enthaelt(QStringLiteral(", count=%1").arg(zaehler + 1)));

    // An NMT command has id 0 and two bytes: the command, here 129 for reset node, and the node
    // addressed, here 7, the address set in SetUp.
    platform::CanFrame nmt;
    nmt.id = 0;
    nmt.dlc = 2;
    nmt.data[0] = 129;
    nmt.data[1] = 7;
    bus_->inject(nmt);
    ASSERT_TRUE(bootUp()) << "reset node: a new boot-up";
    EXPECT_EQ(threadsNamens(QCoreApplication::applicationPid(), "canopend", 1), 1);
    // The counter rises once per thread start. A reset that had ended the thread and started
    // another would give zaehler + 2.
    EXPECT_EQ(einschaltungen(), zaehler + 1) << "the same thread";

    vFkt_CanopenBeenden();
    EXPECT_FALSE(bFkt_CanopenLaeuft());
    EXPECT_TRUE(log_.enthaelt("canopend on can0 (nodeId=0x07) - finished."));
    EXPECT_EQ(threadsNamens(QCoreApplication::applicationPid(), "canopend", 0), 0);

    // Started again, it works again.
    vFkt_CanopenStarten();
    EXPECT_TRUE(bootUp());
}

// CANopen node ids run from 1 to 127, so 0 and 128 are the nearest wrong values on either side.
TEST_F(CanopenThread, WrongNodeIdIsReportedAndTheThreadRunsOn)
{
    const QString fehler = QStringLiteral("Communication reset - CANopen initialization failed, err=-2");
    const QString laufend = QStringLiteral("canopend - running ...");
    for (int id : {0, 128}) {
        put_parameter(SIO_ADRESSE, 0, T_INTEGER16(id), NUR_RAM, FALSE);
        // Counted from what this start adds: the first start's lines are
        // already there, and a loaded machine may start the thread late.
        const int fehlerVorher = log_.zeilen(fehler).size();
        const int laufendVorher = log_.zeilen(laufend).size();
        StderrMitschnitt stderrText;
        vFkt_CanopenStarten();
        // The node id is checked on standard error before the stack is set
        // up; the thread goes on into its loop after the failure.
        const bool gemeldet = log_.warte(fehler, 60000, fehlerVorher + 1);
        const bool weiter = log_.warte(laufend, 60000, laufendVorher + 1);
        // Asked before the thread is ended. The checks follow only after the shutdown and ende(),
        // so a failed one leaves neither a running thread nor a redirected standard error to the
        // next id.
        const bool laeuft = bFkt_CanopenLaeuft();
        vFkt_CanopenBeenden();
        const QString err = stderrText.ende();
        EXPECT_TRUE(gemeldet) << id;
        EXPECT_TRUE(weiter) << id;
        EXPECT_TRUE(laeuft) << id;
        EXPECT_TRUE(err.contains(QStringLiteral("Wrong node ID (%1)\n").arg(id))) << err.toStdString();
        // Without a valid node id not even a boot-up message may appear on the bus.
        EXPECT_TRUE(bus_->takeSent().empty());
    }
}

TEST_F(CanopenThread, BusOffRestartsThroughTheLifeCycleOnceAndTimeOutOnlyLogs)
{
    vFkt_CanopenStarten();
    ASSERT_TRUE(bootUp());

    platform::CanFrame fehler;
    fehler.dlc = 8;
    fehler.id = platform::CAN_FRAME_ERR | platform::CAN_ERROR_TX_TIMEOUT;
    bus_->inject(fehler);
    EXPECT_TRUE(log_.warte(QStringLiteral("CAN Error: error frame, class 0x1 (transmit time-out)"), 60000));
    // The log still holds the three commands of the first start, so any restart would show as
    // extra lines.
    EXPECT_EQ(zeilen(canKommandos()), zeilen(LINK_AUF_500K)) << "a transmit time-out only logs";

    // 0x40 is bus-off alone, 0x41 is bus-off together with the transmit time-out 0x1. The added
    // class must neither prevent the restart nor cause a second one.
    for (uint32_t klassen : {0x40u, 0x41u}) {
        QFile::remove(platform::commandLogPath());
        fehler.id = platform::CAN_FRAME_ERR | klassen;
        bus_->inject(fehler);
        ASSERT_TRUE(bootUp()) << klassen;
        // One restart leaves exactly 1 + 3 + 3 = 7 commands; a second would make the list longer.
        EXPECT_EQ(zeilen(canKommandos()), zeilen(QStringList{"systemctl stop can0.service"} + LINK_AUF_500K + LINK_AUF_500K))
            << klassen;
        EXPECT_FALSE(CAN_BUS_OFF_flag);
        EXPECT_EQ(threadsNamens(QCoreApplication::applicationPid(), "canopend", 1), 1);
    }
    EXPECT_TRUE(bFkt_CanopenLaeuft());
}

// can_main waits for a request, so it runs on a thread of its own while this one plays the master.
TEST_F(CanopenThread, RawTestResponderAnswersOneUploadRequest)
{
    for (int fehlerCode : {0, 0x22}) {
        // Starts at a value other than the expected 0, so that a pass proves can_main returned it.
        // It is read only after join(), when the other thread can no longer write it.
        int ergebnis = -2;
        std::thread t([&] { ergebnis = can_main(fehlerCode); });
        platform::CanFrame fremd;
        // Upload requests go to 0x600 plus the node id and answers come from 0x580 plus it. The
        // frame for node 2 comes first and must be passed over; only 0x601 may bring the answer
        // 0x581.
        fremd.id = 0x602;
        fremd.dlc = 8;
        bus_->inject(fremd);
        platform::CanFrame anfrage = fremd;
        anfrage.id = 0x601;
        bus_->inject(anfrage);
        platform::CanFrame antwort;
        ASSERT_TRUE(bus_->waitSent([](const platform::CanFrame &f) { return f.id == 0x581; }, 5000, &antwort));
        t.join();
        EXPECT_EQ(ergebnis, 0);
        // The last two bytes depend on the code: 0 gives 0xE7 0x03, while 0x22 gives 0x22 0x00.
        const uint8_t erwartet[6] = {0x4B, 0x00, 0x74, 0x01, uint8_t(fehlerCode ? fehlerCode : 0xE7),
                                     uint8_t(fehlerCode ? 0 : 0x03)};
        EXPECT_EQ(antwort.dlc, 6);
        EXPECT_EQ(std::vector<uint8_t>(antwort.data, antwort.data + 6), std::vector<uint8_t>(erwartet, erwartet + 6));
    }
}

// ---- The unit as a user runs it, with a python-can master ----

TEST(CanopenGeraet, PythonCanMasterOnTheSlcanPseudoTerminal)
{
    const QString bau = qEnvironmentVariable("ZRP2_BUILD_DIR");
    const QString quelle = qEnvironmentVariable("ZRP2_SOURCE_DIR");
    // Both variables must be set by whoever runs the test; without them it fails and isn't
    // skipped.
    ASSERT_FALSE(bau.isEmpty());
    ASSERT_FALSE(quelle.isEmpty());
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());

    // The stored settings: CANopen, node 5, 500 kbit/s.
    platform::setDeviceRoot(root.path());
    QDir().mkpath(platform::applicationDir());
    StarteParameterSpeicher();
    // Stored at once and not just in RAM, because the unit is a separate process and can learn
    // these values only from the files under root.
    put_parameter(SIO_PROTOKOLL, 0, 10, SPEICHERN_SOFORT, FALSE);
    put_parameter(SIO_ADRESSE, 0, 5, SPEICHERN_SOFORT, FALSE);
    put_parameter(CAN_BAUDRATE, 0, 5, SPEICHERN_SOFORT, FALSE);
    platform::setDeviceRoot(QString());

    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(bau + "/bin/unit-sim", {"--root", root.path()});
    ASSERT_TRUE(sim.waitForStarted(5000));
    QElapsedTimer t;
    t.start();
    // The unit starts only after the simulator's serial link is there, or after 10 seconds.
    while (!QFileInfo(root.path() + "/dev/ttymxc1").isSymLink() && t.elapsed() < 10000)
        QThread::msleep(20);

    QProcess unit;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZRP2_ROOT", root.path());
    unit.setProcessEnvironment(env);
    unit.start(bau + "/bin/ZRP2", {});
    ASSERT_TRUE(unit.waitForStarted(10000));
    const QString can0 = root.path() + "/dev/can0";
    // waitForFinished(50) serves as the pause and also lets QProcess notice an exit, which ends
    // the loop early. The timer isn't restarted, so the 60 seconds count from the simulator's
    // start.
    while (!QFileInfo(can0).isSymLink() && unit.state() == QProcess::Running && t.elapsed() < 60000)
        unit.waitForFinished(50);
    ASSERT_TRUE(QFileInfo(can0).isSymLink()) << unit.readAllStandardError().toStdString();

    QProcess peer;
    peer.setProcessChannelMode(QProcess::MergedChannels);
    peer.start("/usr/bin/python3", {quelle + "/tests/support/canopen_gegenstelle.py", can0, "5"});
    ASSERT_TRUE(peer.waitForStarted(5000));
    ASSERT_TRUE(peer.waitForFinished(120000));
    const QString ausgabe = QString::fromUtf8(peer.readAll());
    // Must come before unit.kill(), as the task list vanishes with the process.
    const int canopend = threadsNamens(unit.processId(), "canopend", 1);
    // The command log's path follows the device root, so the root points at the unit's directory
    // just for this reading.
    const QStringList kommandos = [&] {
        platform::setDeviceRoot(root.path());
        const QStringList k = canKommandos();
        platform::setDeviceRoot(QString());
        return k;
    }();

    unit.kill();
    unit.waitForFinished(5000);
    sim.terminate();
    sim.waitForFinished(10000);
    const QString log = QString::fromLocal8Bit(unit.readAllStandardError());

    EXPECT_EQ(peer.exitCode(), 0) << ausgabe.toStdString() << log.right(20000).toStdString();
    EXPECT_EQ(canopend, 1);
    // At the start, then after each of the two bus-offs: the thread's stop,
    // the life cycle's link set-up, the new thread's link set-up.
    const QStringList nachBusOff = QStringList{"systemctl stop can0.service"} + LINK_AUF_500K + LINK_AUF_500K;
    // 3 commands at the start and 7 for each bus-off make 17 in all, so an additional restart
    // would fail here.
    EXPECT_EQ(zeilen(kommandos), zeilen(LINK_AUF_500K + nachBusOff + nachBusOff));
    EXPECT_TRUE(log.contains("CAN Error: error frame, class 0x1 (transmit time-out)"));
    EXPECT_TRUE(log.contains("CAN Error: error frame, class 0x40 (bus-off)"));
    EXPECT_TRUE(log.contains("canopend - starting CANopen device with Node ID 5(0x05)"));
}

} // namespace
