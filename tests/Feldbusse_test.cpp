// Selection and life cycle of the remote interface: stop and start by
// SIO_PROTOKOLL with the CAN service commands, the interface status, the
// own address, the choice rule, the Profibus and netX branches through
// their hooks, interface threads that never run two at a time, and a
// protocol change applied to the machine port.
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Profibus/Profibus.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Tools/SerielleSchnittstellen.h"
#include "Application/Tools/TimingWindow.h"
#include "global.h"
#include "platform/CommandRunner.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/SeriellePorts.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QThread>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

namespace {

// Calls of the pause hook that SetUp installs in place of a real wait. The tests read it as the
// mark of a stop: 1 after a change from one interface to another, 0 when only the link was set up
// anew. It is atomic because vInitFeldbusse is also called from several threads at once below.
std::atomic<int> pausen{0};


// Reduces each line of the command log to the program and its arguments, so a test can compare the
// whole sequence. Dropping the first two space-separated fields removes date and time, and the cut
// at four spaces and "#" removes the remark. A log that cannot be opened gives an empty list, the
// same result as no command issued.
QStringList Kommandos()
{
    QFile f(platform::commandLogPath());
    QStringList zeilen;
    if (!f.open(QIODevice::ReadOnly))
        return zeilen;
    for (const QByteArray &z : f.readAll().split('\n')) {
        if (z.isEmpty())
            continue;
        // "date time program args    # what"
        QString s = QString::fromUtf8(z).section(QLatin1Char(' '), 2);
        zeilen << s.section(QStringLiteral("    #"), 0, 0);
    }
    return zeilen;
}

class Feldbusse : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        vSioZuruecksetzen();
        vFeldbusseZuruecksetzen();
        // The hook returns at once, so no test really waits; a pause of any length other than 500
        // ms fails the running test.
        vFeldbusPauseSetzen([](int ms) {
            EXPECT_EQ(ms, 500);
            ++pausen;
        });
        pausen = 0;
        ucDpFatalErrorFile = 0;
        vAlarmeAufStartZustand();
    }
    void TearDown() override
    {
        // The reset comes before the hooks are emptied, so that whatever it calls still reaches
        // the test's own hooks and the counting pause.
        vFeldbusseZuruecksetzen();
        vProfibusHooksSetzen({});
        for (int a = 0; a < THREAD_ANZAHL; ++a)
            vThreadHooksSetzen(static_cast<eSchnittstellenThread>(a), {});
        vFeldbusPauseSetzen(nullptr);
    }
    // Sets the selection in RAM only. Nothing starts or stops until vInitFeldbusse is called,
    // unlike a write through put_parameter_pre, which carries out the change by itself.
    static void Waehle(T_INTEGER16 P) { put_parameter(SIO_PROTOKOLL, 0, P, NUR_RAM, FALSE); }
    HostRoot root;
};

TEST_F(Feldbusse, SelectingNoInterfaceStopsEverythingAndStartsNothing)
{
    Waehle(0);
    // Set beforehand so that the 0 expected below proves that the stop cleared it.
    fRunning = 1;
    vInitFeldbusse();
    EXPECT_EQ(Kommandos(), QStringList{"systemctl stop can0.service"});
    EXPECT_EQ(pausen, 1);
    EXPECT_EQ(fRunning, 0);
    EXPECT_EQ(u8FeldbusInitFlag, 0);
    EXPECT_FALSE(bInitSerialPort);

    put_parameter(SIO_REMOTE_STATUS, 0, 1, NUR_RAM, FALSE);
    CreateFeldbusStatus();
    EXPECT_EQ(para(FELDBUS_STATUS), 0);
    EXPECT_TRUE(sio_remote) << "follows the release whatever is selected";
}

TEST_F(Feldbusse, CanLinkCommandsFollowTheBitRate)
{
    // Indices outside the table fall back to 500000, shown by 8 above its end and -1 below its
    // start.
    const struct {
        T_INTEGER16 baud;
        const char *rate;
    } raten[] = {{0, "20000"}, {3, "125000"}, {5, "500000"}, {7, "1000000"}, {8, "500000"}, {-1, "500000"}};
    for (const auto &r : raten)
        EXPECT_STREQ(CanBitrateText(r.baud), r.rate) << r.baud;

    // A change to CANopen stops, brings the link up at the rate, starts.
    Waehle(11);
    // This first start after the reset neither pauses nor runs a command, so the one pause and the
    // three commands checked below all belong to the change to CANopen.
    vInitFeldbusse();
    put_parameter(CAN_BAUDRATE, 0, 4, NUR_RAM, FALSE);
    Waehle(10);
    vInitFeldbusse();
    EXPECT_EQ(Kommandos(), (QStringList{"systemctl stop can0.service", "ip link set can0 up type can bitrate 250000",
                                        "systemctl start can0.service"}));
    EXPECT_EQ(pausen, 1);
}

TEST_F(Feldbusse, AReplyMeansDataExchangeForFiftyUpdates)
{
    Waehle(11);
    vInitFeldbusse();
    CreateFeldbusStatus();
    EXPECT_EQ(para(FELDBUS_STATUS), 0);
    // The flag stands for one reply received. Updates 1 to 50 after it report 2; update 51 reports
    // 0 again and finds the flag cleared.
    ucSioTaktFlag = 1;
    for (int update = 0; update < 50; ++update) {
        CreateFeldbusStatus();
        ASSERT_EQ(para(FELDBUS_STATUS), 2) << "update " << update;
    }
    CreateFeldbusStatus();
    EXPECT_EQ(para(FELDBUS_STATUS), 0);
    EXPECT_EQ(ucSioTaktFlag, 0);
}

TEST_F(Feldbusse, OwnAddressOfTheSerialProtocols)
{
    struct Fall {
        T_INTEGER16 P, adresse, wvOn, geraet;
        T_UNSIGNED8 erstes, zweites;
    };
    // For the protocols other than 6 the first byte is 0xB0 plus the address: 1 gives 0xB1, 32
    // gives 0xD0. With INTERFACE_WV_ON at 0 the second byte is the next one up, whatever the
    // device type; the rows with it at 1 expect a byte of their own. Protocol 6 sends the address
    // as two hex characters, so 0x1F becomes '1' and 'F'.
    const Fall faelle[] = {
        {1, 1, 0, 0, 0xB1, 0xB2}, {2, 32, 0, 1, 0xD0, 0xD1}, {1, 1, 1, 1, 0xB1, 0xBA}, {5, 1, 1, 2, 0xB1, 0xC2},
        {3, 1, 1, 3, 0xB1, 0xB9}, {4, 1, 1, 4, 0xB1, 0xC1}, {6, 0x1F, 0, 0, '1', 'F'}, {6, 255, 0, 0, 'F', 'F'},
    };
    for (const Fall &f : faelle) {
        Waehle(f.P);
        put_parameter(SIO_ADRESSE, 0, f.adresse, NUR_RAM, FALSE);
        put_parameter(INTERFACE_WV_ON, 0, f.wvOn, NUR_RAM, FALSE);
        put_parameter(GER_KONF_QVM_WQX, 0, f.geraet, NUR_RAM, FALSE);
        vInitFeldbusse();
        EXPECT_EQ(int_geraete_adr[0], f.erstes) << f.P << " " << f.adresse;
        EXPECT_EQ(int_geraete_adr[1], f.zweites) << f.P << " " << f.adresse;
    }
}

TEST_F(Feldbusse, AddressChangeReinitialisesTheLinkWithoutAStop)
{
    Waehle(1);
    vInitFeldbusse();
    ASSERT_EQ(pausen, 0);
    // Both flags are cleared first, so finding them true afterwards shows that the address write
    // itself asked for the link to be set up again.
    bInitSerialPort = false;
    sio_Resbit = false;
    put_parameter_pre(SIO_ADRESSE, 0, 7, SPEICHERN, false, false);
    EXPECT_EQ(int_geraete_adr[0], 0xB7);
    EXPECT_EQ(pausen, 0);
    EXPECT_TRUE(Kommandos().isEmpty());
    EXPECT_TRUE(bInitSerialPort);
    EXPECT_TRUE(sio_Resbit);
    EXPECT_EQ(SioStd.u8HwKennung, 1);
}

TEST_F(Feldbusse, ProtocolChangeAppliesTheInterfaceDefaults)
{
    Waehle(11);
    put_parameter(SIO_ADRESSE, 0, 100, NUR_RAM, FALSE);
    vInitFeldbusse();
    // No call of vInitFeldbusse follows: this one write stops Modbus with a single pause, replaces
    // address, baud rate and format, and requests the new port settings.
    put_parameter_pre(SIO_PROTOKOLL, 0, 1, SPEICHERN, false, false);
    EXPECT_EQ(para(SIO_ADRESSE), 2) << "100 is beyond the machine-maker protocol's 32";
    EXPECT_EQ(para(SIO_BAUDRATE), 2);
    EXPECT_EQ(para(SIO_FORMAT), 5);
    EXPECT_EQ(pausen, 1);
    EXPECT_TRUE(bInitSerialPort);
}

// ---- Profibus through its hooks ----

struct ProfibusChip {
    // fehlstarts is a countdown of the starts that are still to fail; the other three counters
    // record what the code under test did. endeInterrupt counts writes of 0x02 to
    // VPC3_MODE_REG1_S.
    T_UNSIGNED8 statusL = 0, statusH = 0;
    int shutdowns = 0, startups = 0, fehlstarts = 0, endeInterrupt = 0;
};
// Shared by the hooks and the tests and not reset by the fixture. A test that counts calls assigns
// a fresh object first, and one that leaves fehlstarts above 0 would make the next test's start
// fail.
ProfibusChip chip;

void ProfibusHooks()
{
    sProfibusHooks h;
    h.shutdown_vpc = [] {
        ++chip.shutdowns;
        // A successful start leaves the error variable alone, so the shutdown has to clear it;
        // otherwise the mark of a failed first start would still be there after a good second one.
        ucDpFatalErrorFile = 0;
    };
    h.startup_vpc = [] {
        ++chip.startups;
        if (chip.fehlstarts > 0) {
            --chip.fehlstarts;
            ucDpFatalErrorFile = 16;
            ucDpFatalErrorNr = 244;
        }
    };
    h.u8fkt_BusRdBuf = [](T_UNSIGNED16 a) -> T_UNSIGNED8 {
        return a == VPC3_STATUS_L ? chip.statusL : a == VPC3_STATUS_H ? chip.statusH : 0;
    };
    h.vFkt_BusWrBuf = [](T_UNSIGNED16 a, T_UNSIGNED8 w) {
        if (a == VPC3_MODE_REG1_S && w == 0x02)
            ++chip.endeInterrupt;
    };
    vProfibusHooksSetzen(h);
}

TEST_F(Feldbusse, ProfibusStartIsRetriedOnceThenReportedAsHardwareError)
{
    ProfibusHooks();
    Waehle(7);
    // No failure means one start; one failure means a second start that succeeds; with two
    // failures there is no third start, and the alarm and the init flag are set. Two shutdowns
    // belong to each start, so the last two passes expect four. The failing case runs last because
    // the fixture resets the alarms only once per test.
    for (int fehlstarts : {0, 1, 2}) {
        chip = ProfibusChip{};
        chip.fehlstarts = fehlstarts;
        vInitFeldbusse();
        const bool gescheitert = fehlstarts == 2;
        EXPECT_EQ(chip.startups, fehlstarts == 0 ? 1 : 2) << fehlstarts;
        EXPECT_EQ(chip.shutdowns, 2 * chip.startups) << fehlstarts;
        EXPECT_EQ(chip.endeInterrupt, 1) << fehlstarts;
        EXPECT_EQ(u8FeldbusInitFlag, gescheitert ? 1 : 0) << fehlstarts;
        EXPECT_EQ(AlVar[AL_PROFIBUS].AlarmGesetzt != 0, gescheitert) << fehlstarts;
        CreateFeldbusStatus();
        if (gescheitert) {
            EXPECT_EQ(para(FELDBUS_STATUS), 1);
        }
    }
}

TEST_F(Feldbusse, ProfibusStatusAndBaudRateFromTheChip)
{
    ProfibusHooks();
    Waehle(7);
    vInitFeldbusse();
    // Bits 4 and 5 of the low byte hold the DP state: 0x60 gives 2, data exchange. The low nibble
    // of the high byte is the baud-rate code. The last row shows that DP state 2 alone is not
    // enough: with code 0x0C the status is 4 and the baud rate 10.
    const struct {
        T_UNSIGNED8 l, h;
        T_INTEGER16 status, baud;
    } faelle[] = {
        {0x00, 0x05, 4, 10}, // no baud-rate search result: 10 even with a code in the nibble
        {0x40, 0x03, 3, 3},  // waiting for parameters
        {0x50, 0x03, 3, 3},  // waiting for configuration
        {0x60, 0x00, 2, 0},  // data exchange at 12 Mbit/s
        {0xF0, 0x09, 4, 9},  // DP state 3
        {0x60, 0x0C, 4, 10}, // baud-rate code beyond the table
    };
    for (const auto &f : faelle) {
        chip.statusL = f.l;
        chip.statusH = f.h;
        CreateFeldbusStatus();
        EXPECT_EQ(para(FELDBUS_STATUS), f.status) << int(f.l) << " " << int(f.h);
        EXPECT_EQ(para(DP_BAUDRATE), f.baud) << int(f.l) << " " << int(f.h);
    }
}

TEST_F(Feldbusse, NetxStatusFromTheBusStateAndTheRunFlag)
{
    // The same bus state can mean different things: 0x800C0021 gives 3 while the application runs
    // but 1 once it has ended, whereas 0x800C0012 gives 4 either way. A running application with
    // an unlisted state such as 7 reports 0. No interface is started here; both inputs are set
    // directly.
    const struct {
        T_UNSIGNED8 laeuft;
        T_UNSIGNED32 zustand;
        T_INTEGER16 status;
    } faelle[] = {{1, 0, 2}, {1, 0x800C0021u, 3}, {1, 0x800C0012u, 4}, {1, 7, 0},
                  {0, 0x800C0012u, 4}, {0, 0x800C0021u, 1}, {0, 0, 0}};
    for (T_INTEGER16 P : {12, 13}) {
        Waehle(P);
        for (const auto &f : faelle) {
            fRunning = f.laeuft;
            NetX_BusState = f.zustand;
            CreateFeldbusStatus();
            EXPECT_EQ(para(FELDBUS_STATUS), f.status) << P << " " << int(f.laeuft) << " " << f.zustand;
        }
    }
}

TEST_F(Feldbusse, ChoicesOfferedInThisConfiguration)
{
    struct Fall {
        const char *was;
        T_INTEGER16 index, wert;
        T_UNSIGNED32 konf;
        std::vector<std::pair<T_INTEGER16, T_INTEGER16>> parameter;
        bool erlaubt;
    };
    // Most choices appear in pairs, once with the condition met and once with it missing. Value 14
    // is refused even with every configuration bit set, and CYK_H shows that an index without a
    // rule accepts whatever it is given.
    const Fall faelle[] = {
        {"Engel with flow set point needs pump speed control", SIO_PROTOKOLL, 4, KONF_SCHNITTSTELLE, {}, false},
        {"Engel with flow set point", SIO_PROTOKOLL, 4, KONF_SCHNITTSTELLE, {{PUMPE_STEUERUNG_AKTIV, 1}}, true},
        {"Arburg needs a serial port", SIO_PROTOKOLL, 1, 0, {}, false},
        {"Arburg", SIO_PROTOKOLL, 1, KONF_SCHNITTSTELLE, {}, true},
        {"Modbus over RS-485", SIO_PROTOKOLL, 11, 0, {{EN_INTERFACE_RS485, 1}}, true},
        {"Modbus without its drivers", SIO_PROTOKOLL, 11, 0, {}, false},
        {"beyond the table", SIO_PROTOKOLL, 14, 0xFFFFFFFFu, {}, false},
        {"no interface", SIO_PROTOKOLL, 0, 0, {}, true},
        {"external analog set point", SET_STATUS, 2, KONF_MODUL_5_7, {}, true},
        {"external analog set point without the board", SET_STATUS, 2, 0, {}, false},
        {"Profibus sensor", SENSOR_STATUS, 3, 0, {{EN_INTERFACE_PB, 1}, {SIO_PROTOKOLL, 7}}, true},
        {"Profibus sensor with another interface", SENSOR_STATUS, 3, 0, {{EN_INTERFACE_PB, 1}}, false},
        {"return sensor", SENSOR_STATUS, 2, KONF_RUECKLAUF, {}, true},
        {"pressure pump mode with distributor", MODUS_PUMPE, 4, KONF_VERTEILER_1,
         {{EN_PRESSURE_VL, 1}, {DRUCK_EINHEITEN, 1}}, true},
        {"pressure pump mode without pressure unit", MODUS_PUMPE, 3, 0, {{EN_PRESSURE_VL, 1}}, false},
        {"external sensor output without the sensor", OUTPUT_TYPE_SENSOR, 1, 0, {{EN_SENSOR_EXT, 0}}, false},
        {"any other parameter", CYK_H, 999, 0, {}, true},
    };
    for (const Fall &f : faelle) {
        // Parameters of the row before must not carry over, or a refusal could turn into a
        // permission.
        SetzeParameterZurueck();
        for (const auto &p : f.parameter)
            put_parameter(p.first, 0, p.second, NUR_RAM, FALSE);
        rz[0].status_betriebsart = f.konf;
        EXPECT_EQ(IstWertErlaubt(f.index, f.wert), f.erlaubt) << f.was;
    }
}

// ---- Interface threads ----

// A stand-in interface thread, its object kept by its "module" as the
// CANopen module keeps its own: runs until asked to end; optionally calls
// for a restart from inside, as CANopen does after a bus-off.
std::atomic<int> laufende{0}, hoechstens{0}, erzeugt{0};
// A one-shot request: the CANopen thread takes it with an exchange, so the thread started by the
// restart does not go off the bus again.
std::atomic<bool> busOffAusloesen{false};

// Each N has its own flags, lock and thread object, so the interfaces can be stopped separately.
// The counters above are common to them all, which is how hoechstens notices two threads of
// different kinds running together.
template <int N>
struct TestThread {
    static std::atomic<bool> stopp;
    static std::atomic<bool> taub; // ignores the end request
    // Guards the pointer, not the thread's run.
    static QMutex sperre;
    static QThread *thread;

    class T : public QThread {
    protected:
        void run() override
        {
            const int n = ++laufende;
            // Raises the maximum without a lock. When another thread changed it in between, the
            // exchange fails and reloads h, and the loop ends once h is at least n. Even a brief
            // overlap therefore leaves a lasting 2.
            int h = hoechstens;
            while (n > h && !hoechstens.compare_exchange_weak(h, n)) {
            }
            while (!stopp || taub) {
                if (N == THREAD_CANOPEN && busOffAusloesen.exchange(false)) {
                    CAN_BUS_OFF_flag = true;
                    vInitFeldbusse(); // returns at once, the restart is handed over
                    break;            // and this thread ends
                }
                msleep(1);
            }
            --laufende;
        }
    };
    static void Setzen()
    {
        sThreadHooks h;
        // The old thread must be finished before stopp is cleared; cleared earlier, its loop could
        // miss the request and the wait would never return. The caller must therefore have ended
        // it beforehand.
        h.Starten = [] {
            QMutexLocker lock(&sperre);
            if (thread) {
                thread->wait();
                delete thread;
            }
            stopp = false;
            ++erzeugt;
            thread = new T();
            thread->start();
        };
        // The pointer is copied under the lock but the wait happens outside it, because the ending
        // thread may itself need the lock in ImThread. The wait is limited to 200 ms, so a deaf
        // thread is still running when this returns.
        h.Beenden = [] {
            QThread *t;
            {
                QMutexLocker lock(&sperre);
                t = thread;
            }
            stopp = true;
            if (t)
                t->wait(200);
        };
        h.Laeuft = [] {
            QMutexLocker lock(&sperre);
            return thread && thread->isRunning();
        };
        // True only when called from inside the thread itself, which cannot wait for its own end.
        h.ImThread = [] {
            QMutexLocker lock(&sperre);
            return thread && QThread::currentThread() == thread;
        };
        vThreadHooksSetzen(static_cast<eSchnittstellenThread>(N), h);
    }
    // Gives nullptr once the thread has ended, although the object is kept until the next start.
    static QThread *Aktuell()
    {
        QMutexLocker lock(&sperre);
        return thread && thread->isRunning() ? thread : nullptr;
    }
};
template <int N>
std::atomic<bool> TestThread<N>::stopp{false};
template <int N>
std::atomic<bool> TestThread<N>::taub{false};
template <int N>
QMutex TestThread<N>::sperre;
template <int N>
QThread *TestThread<N>::thread = nullptr;

class FeldbusThreads : public Feldbusse {
protected:
    void SetUp() override
    {
        Feldbusse::SetUp();
        laufende = 0;
        hoechstens = 0;
        erzeugt = 0;
        TestThread<THREAD_CANOPEN>::Setzen();
        TestThread<THREAD_PROFINET>::Setzen();
        TestThread<THREAD_ETHERNETIP>::Setzen();
    }
};

TEST_F(FeldbusThreads, AStopEndsTheThreadBeforeAnotherStarts)
{
    Waehle(10);
    vInitFeldbusse();
    // Starting returns before run() has begun, so the count needs a moment to reach 1.
    ASSERT_TRUE(QTest::qWaitFor([] { return laufende == 1; }, 10000));
    ASSERT_NE(TestThread<THREAD_CANOPEN>::Aktuell(), nullptr);

    Waehle(12);
    vInitFeldbusse();
    EXPECT_EQ(TestThread<THREAD_CANOPEN>::Aktuell(), nullptr);
    ASSERT_NE(TestThread<THREAD_PROFINET>::Aktuell(), nullptr);
    EXPECT_EQ(fRunning, 1);
    ASSERT_TRUE(QTest::qWaitFor([] { return laufende == 1; }, 10000));

    // PROFINET again with its thread running: left alone.
    vInitFeldbusse();
    // One CANopen and one PROFINET thread; the repeated call created no third.
    EXPECT_EQ(erzeugt, 2);

    Waehle(0);
    vInitFeldbusse();
    EXPECT_TRUE(QTest::qWaitFor([] { return laufende == 0; }, 10000));
    EXPECT_EQ(hoechstens, 1);
}

TEST_F(FeldbusThreads, TwoCallersAtOnceLeaveOneInterface)
{
    Waehle(10);
    vInitFeldbusse();
    // Unchanged value: each call restarts CANopen (as after a bit-rate change).
    std::thread a([] { vInitFeldbusse(); });
    std::thread b([] { vInitFeldbusse(); });
    a.join();
    b.join();
    // One from the first start and one for each caller: neither call is dropped, and hoechstens
    // shows that they ran one after the other.
    EXPECT_EQ(erzeugt, 3);
    EXPECT_TRUE(QTest::qWaitFor([] { return laufende == 1; }, 10000));
    EXPECT_EQ(hoechstens, 1);
}

TEST_F(FeldbusThreads, BusOffRestartFromInsideTheThreadIsHandedOver)
{
    Waehle(10);
    vInitFeldbusse();
    ASSERT_TRUE(QTest::qWaitFor([] { return laufende == 1; }, 10000));
    // Removes the commands of the first start, so the list below holds the restart alone.
    QFile::remove(platform::commandLogPath());

    busOffAusloesen = true;
    // The main thread's event loop carries out the restart: the old thread
    // has ended, a second one runs.
    ASSERT_TRUE(QTest::qWaitFor([] { return erzeugt == 2 && laufende == 1 && TestThread<THREAD_CANOPEN>::Aktuell(); }, 10000));
    EXPECT_FALSE(CAN_BUS_OFF_flag);
    EXPECT_EQ(Kommandos(), (QStringList{"systemctl stop can0.service", "ip link set can0 up type can bitrate 500000",
                                        "systemctl start can0.service"}));
    EXPECT_EQ(hoechstens, 1);
}

TEST_F(FeldbusThreads, AThreadThatDoesNotEndBlocksAnyOther)
{
    TestThread<THREAD_CANOPEN>::taub = true;
    Waehle(10);
    vInitFeldbusse();
    ASSERT_TRUE(QTest::qWaitFor([] { return laufende == 1; }, 10000));
    Waehle(13);
    // The end request times out on the deaf CANopen thread, which still counts as running, so
    // EtherNet/IP is held back.
    vInitFeldbusse();
    EXPECT_EQ(TestThread<THREAD_ETHERNETIP>::Aktuell(), nullptr) << "not started beside it";
    EXPECT_NE(TestThread<THREAD_CANOPEN>::Aktuell(), nullptr);
    // The stop request is still set, so the thread ends as soon as it listens again. The flag is
    // static and has to be cleared before the next test.
    TestThread<THREAD_CANOPEN>::taub = false;
    EXPECT_TRUE(QTest::qWaitFor([] { return laufende == 0; }, 10000));
}

// ---- A protocol change applied to the machine port ----

TEST_F(Feldbusse, ModbusToArburgGivesTheirLineSettings)
{
    Leitung leitung;
    const QString port = root.file("/dev/ttymxc4");
    ASSERT_TRUE(leitung.Verbinden(port));
    TimeWindow = new TimingWindow();
    PortThread portThread;
    ASSERT_TRUE(portThread.Starten());

    // What the storage thread does when the settings are to be applied.
    auto anwenden = [] {
        ASSERT_TRUE(bInitSerialPort);
        TimeWindow->InitSerialFeldbus();
        std::atomic<bool> fertig{false};
        ImPortThreadAusfuehren([&] { fertig = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return fertig.load(); }, 10000));
    };

    // Settings unlike the later defaults, so each value checked after the change must have been
    // replaced: rate index 3 is 9600 baud and becomes index 2, 4800 baud.
    Waehle(11);
    put_parameter(SIO_BAUDRATE, 0, 3, NUR_RAM, FALSE);
    put_parameter(SIO_FORMAT, 0, 7, NUR_RAM, FALSE);
    put_parameter(SIO_ADRESSE, 0, 100, NUR_RAM, FALSE);
    vInitFeldbusse();
    anwenden();
    QString s = Stty(port);
    EXPECT_TRUE(s.contains(QStringLiteral("speed 9600 baud"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral(" cs8")) && s.contains(QStringLiteral("-parenb"))) << s.toStdString();

    put_parameter_pre(SIO_PROTOKOLL, 0, 1, SPEICHERN, false, false);
    anwenden();
    // A pseudo-terminal keeps the speed and the stop bits but refuses
    // parity and 7 data bits, so 8E1 shows here as its format parameter
    // (the format table itself is checked on a port object elsewhere).
    s = Stty(port);
    EXPECT_TRUE(s.contains(QStringLiteral("speed 4800 baud"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("-cstopb"))) << s.toStdString();
    EXPECT_EQ(para(SIO_FORMAT), 5);
    EXPECT_EQ(para(SIO_ADRESSE), 2);

    // The thread must have ended before its object leaves scope, since Qt aborts the program when
    // a running QThread is destroyed.
    portThread.quit();
    portThread.wait();
}

} // namespace
