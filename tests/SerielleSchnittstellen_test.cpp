// The start-up thread's serial ports: byte input (batches of every length,
// the machine port read in pieces) and the dispatch by protocol, the
// machine-port settings, and the hand-over of sending and set-up from other
// threads, end to end on a pseudo-terminal.
#include "Application/Regler/Drproto.h"
#include "Application/Regler/ModbusRtu.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SpiProtokoll.h"
#include "Application/Tools/InitThread.h"
#include "Application/Tools/SerielleSchnittstellen.h"
#include "Application/Tools/TimingWindow.h"
#include "global.h"
#include "platform/RealTime.h"
#include "support/HostRoot.h"
#include "support/LaufendeEinheit.h"
#include "support/SeriellePorts.h"
#include "support/Warte.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <chrono>
#include <ctime>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QMutex beobachtungMutex;
QByteArray beobachtet;
QThread *beobachtetIn = nullptr;
int beobachteteBatches = 0;
int busBatches = 0; // accepted batches of the IO-bus ports

void Beobachter(eSerialPort port, const QByteArray &daten)
{
    QMutexLocker lock(&beobachtungMutex);
    if (port != eSerialPort::Uart5) {
        ++busBatches;
        return;
    }
    beobachtet += daten;
    beobachtetIn = QThread::currentThread();
    ++beobachteteBatches;
}

void BeobachtungLeeren()
{
    QMutexLocker lock(&beobachtungMutex);
    beobachtet.clear();
    beobachtetIn = nullptr;
    beobachteteBatches = 0;
    busBatches = 0;
}

} // namespace

TEST(SerialEingang, EveryPortTakesBatchesOfEveryLength)
{
    SetzeSerialBeobachter(Beobachter);
    BeobachtungLeeren();
    put_parameter(SIO_PROTOKOLL, 0, 6, 0, FALSE);
    SerialEingang(eSerialPort::Uart5, QByteArray(79, 'a'));
    SerialEingang(eSerialPort::Uart5, QByteArray(80, 'b'));
    SerialEingang(eSerialPort::Uart5, QByteArray(200, 'c'));
    for (eSerialPort bus : {eSerialPort::Uart2, eSerialPort::Uart6}) {
        SerialEingang(bus, QByteArray(80, '\0'));
        SerialEingang(bus, QByteArray(79, '\0'));
    }
    SetzeSerialBeobachter(nullptr);
    EXPECT_EQ(beobachtet, QByteArray(79, 'a') + QByteArray(80, 'b') + QByteArray(200, 'c'));
    EXPECT_EQ(beobachteteBatches, 3);
    EXPECT_EQ(busBatches, 4) << "the IO-bus ports' batches of 80 bytes too (replies read together after a hold)";
}

TEST(SerialEingang, MachinePortReceiverFollowsProtocol)
{
    EXPECT_EQ(Uart5Empfaenger(0), nullptr);
    for (int p : {1, 2, 3, 4, 5})
        EXPECT_EQ(Uart5Empfaenger(p), &SioGetChar_ArburgProtokoll) << p;
    EXPECT_EQ(Uart5Empfaenger(6), &SioGetChar_StandardProtokoll);
    EXPECT_EQ(Uart5Empfaenger(9), &SioGetChar_SpiProtokoll);
    EXPECT_EQ(Uart5Empfaenger(11), &vFkt_MBIsrGetChar);
    for (int p : {7, 8, 10, 12, 13, 14, -1, 255})
        EXPECT_EQ(Uart5Empfaenger(p), nullptr) << p;
}

TEST(SerialEingang, ArburgCharacterTimeoutFromBaudRate)
{
    put_parameter(SIO_PROTOKOLL, 0, 1, 0, FALSE);
    const struct {
        T_INTEGER16 baud;
        int timeout;
    } faelle[] = {{0, 20}, {3, 5}, {5, 3}, {-1, 20}, {-7, 20}};
    for (const auto &f : faelle) {
        put_parameter(SIO_BAUDRATE, 0, f.baud, 0, FALSE);
        u8_ArburgCharTimeout = 0;
        SerialEingang(eSerialPort::Uart5, QByteArray("x"));
        EXPECT_EQ(u8_ArburgCharTimeout, f.timeout) << f.baud;
    }
    put_parameter(SIO_PROTOKOLL, 0, 0, 0, FALSE);
    put_parameter(SIO_BAUDRATE, 0, 0, 0, FALSE);
}

TEST(SioEinstellung, FormatAndBaudTables)
{
    const struct {
        T_INTEGER16 format, baud;
        QSerialPort::DataBits daten;
        QSerialPort::Parity paritaet;
        QSerialPort::StopBits stopp;
        qint32 rate;
    } faelle[] = {
        {7, 3, QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::OneStop, 9600},
        {0, 0, QSerialPort::Data7, QSerialPort::EvenParity, QSerialPort::OneStop, 1200},
        {3, 5, QSerialPort::Data7, QSerialPort::OddParity, QSerialPort::TwoStop, 38400},
        {4, 4, QSerialPort::Data7, QSerialPort::NoParity, QSerialPort::TwoStop, 19200},
        {6, 1, QSerialPort::Data8, QSerialPort::OddParity, QSerialPort::OneStop, 2400},
        {8, 2, QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::TwoStop, 4800},
    };
    for (const auto &f : faelle) {
        QSerialPort port;
        put_parameter(SIO_FORMAT, 0, f.format, 0, FALSE);
        put_parameter(SIO_BAUDRATE, 0, f.baud, 0, FALSE);
        SioEinstellungAnwenden(port);
        EXPECT_EQ(port.dataBits(), f.daten) << f.format;
        EXPECT_EQ(port.parity(), f.paritaet) << f.format;
        EXPECT_EQ(port.stopBits(), f.stopp) << f.format;
        EXPECT_EQ(port.baudRate(), f.rate) << f.baud;
        EXPECT_EQ(port.flowControl(), QSerialPort::NoFlowControl);
    }

    // Outside the tables: the format stays, the baud rate still applies,
    // and the other way round.
    QSerialPort port;
    put_parameter(SIO_FORMAT, 0, 5, 0, FALSE);
    put_parameter(SIO_BAUDRATE, 0, 3, 0, FALSE);
    SioEinstellungAnwenden(port);
    put_parameter(SIO_FORMAT, 0, 9, 0, FALSE);
    put_parameter(SIO_BAUDRATE, 0, 4, 0, FALSE);
    SioEinstellungAnwenden(port);
    EXPECT_EQ(port.dataBits(), QSerialPort::Data8);
    EXPECT_EQ(port.parity(), QSerialPort::EvenParity);
    EXPECT_EQ(port.stopBits(), QSerialPort::OneStop);
    EXPECT_EQ(port.baudRate(), 19200);
    put_parameter(SIO_FORMAT, 0, 7, 0, FALSE);
    put_parameter(SIO_BAUDRATE, 0, 6, 0, FALSE);
    SioEinstellungAnwenden(port);
    EXPECT_EQ(port.parity(), QSerialPort::NoParity);
    EXPECT_EQ(port.baudRate(), 19200);
}

// The real start-up thread on a host root whose "ttymxc4" is the slave side
// of a pseudo-terminal; the test holds the master side, as the moulding
// machine would.
class StartThreadPty : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        root = new HostRoot();
        leitung = new Leitung();
        master = leitung->master;
        ASSERT_GE(master, 0);
        ASSERT_TRUE(leitung->Verbinden(root->file("/dev/ttymxc4")));

        TimeWindow = new TimingWindow();
        start = new InitThread();
        start->start(QThread::HighestPriority);
        ASSERT_TRUE(Warte([] { return SerielleSchnittstellenBereit(); }));
    }
    static void TearDownTestSuite()
    {
        start->quit();
        start->wait();
        delete leitung;
        delete root;
    }

    // Reads from the master until N bytes came or the time ran out.
    static QByteArray LiesMaster(int n) { return leitung->Lies(n); }

    static HostRoot *root;
    static Leitung *leitung;
    static int master;
    static InitThread *start;
};
HostRoot *StartThreadPty::root = nullptr;
Leitung *StartThreadPty::leitung = nullptr;
int StartThreadPty::master = -1;
InitThread *StartThreadPty::start = nullptr;

TEST_F(StartThreadPty, MachinePortBytesReachTheInputHandlerInTheStartThread)
{
    ASSERT_TRUE(serialPort_uart5->isOpen());
    put_parameter(SIO_PROTOKOLL, 0, 6, 0, FALSE);
    SetzeSerialBeobachter(Beobachter);
    BeobachtungLeeren();
    ASSERT_EQ(::write(master, "\x02" "01RD\x03", 6), 6);
    EXPECT_TRUE(Warte([] {
        QMutexLocker lock(&beobachtungMutex);
        return beobachtet.size() >= 6;
    }));
    SetzeSerialBeobachter(nullptr);
    QMutexLocker lock(&beobachtungMutex);
    EXPECT_EQ(beobachtet, QByteArray("\x02" "01RD\x03"));
    EXPECT_EQ(beobachtetIn, start);
}

TEST_F(StartThreadPty, MachinePortFrameLongerThanOnePieceArrivesWhole)
{
    // A Modbus write of 123 registers, written at once as masters do.
    put_parameter(SIO_PROTOKOLL, 0, 11, 0, FALSE);
    SetzeSerialBeobachter(Beobachter);
    BeobachtungLeeren();
    QByteArray rahmen(255, '\0');
    for (int i = 0; i < rahmen.size(); ++i)
        rahmen[i] = char(i);
    ASSERT_EQ(::write(master, rahmen.constData(), size_t(rahmen.size())), rahmen.size());
    EXPECT_TRUE(Warte([] {
        QMutexLocker lock(&beobachtungMutex);
        return beobachtet.size() >= 255;
    }));
    SetzeSerialBeobachter(nullptr);
    put_parameter(SIO_PROTOKOLL, 0, 0, 0, FALSE);
    QMutexLocker lock(&beobachtungMutex);
    EXPECT_EQ(beobachtet, rahmen);
    EXPECT_GE(beobachteteBatches, 4) << "in pieces of at most 80 bytes";
}

TEST_F(StartThreadPty, FrameFromAnotherThreadGoesOutThroughTheStartThread)
{
    put_parameter(SIO_PROTOKOLL, 0, 6, 0, FALSE);
    ucSioTaktFlag = 0;
    SioStd.u8HwKennung = 1;
    SioStd.recptr = 17;
    static sSioBuf antwort{};
    std::memcpy(antwort.sio_sndbuf, "\x06" "ANTWORT", 8);
    std::thread idle([] { TimeWindow->vFkt_UART5_SendString(8, &antwort); });
    idle.join();
    // Overwriting the buffer right after the call does not change the frame.
    std::memcpy(antwort.sio_sndbuf, "XXXXXXXX", 8);
    EXPECT_EQ(LiesMaster(8), QByteArray("\x06" "ANTWORT"));
    EXPECT_TRUE(Warte([] { return ucSioTaktFlag == 1; }));
    EXPECT_EQ(SioStd.recptr, 0); // receiver reset after the frame (protocol 6)
}

TEST_F(StartThreadPty, PortSetUpFromTheStorageThreadIsCarriedOutInTheStartThread)
{
    put_parameter(SIO_FORMAT, 0, 7, 0, FALSE);
    put_parameter(SIO_BAUDRATE, 0, 3, 0, FALSE);
    bInitSerialPort = true;
    std::thread speicher([] { TimeWindow->InitSerialFeldbus(); });
    speicher.join();
    EXPECT_TRUE(Warte([] { return !bInitSerialPort; }));

    std::atomic<int> rate{0}, daten{0}, paritaet{-1};
    ASSERT_TRUE(ImPortThreadAusfuehren([&] {
        daten = serialPort_uart5->dataBits();
        paritaet = serialPort_uart5->parity();
        rate = serialPort_uart5->baudRate();
    }));
    EXPECT_TRUE(Warte([&] { return rate != 0; }));
    EXPECT_EQ(rate, 9600);
    EXPECT_EQ(daten, QSerialPort::Data8);
    EXPECT_EQ(paritaet, QSerialPort::NoParity);

}

// A Modbus write of 123 registers (255 bytes) arriving at the line's own
// pace, 9600 baud, while the start-up thread is held for 45 ms in the middle
// of it, as a busy machine holds it: several 10 ms deadlines pass with
// bytes waiting. The bytes kept coming, so the frame is collected whole and
// answered (exception 2: registers 3 to 123 do not exist).
TEST_F(StartThreadPty, ModbusFrameAtLinePaceIsTakenWholeThoughTheThreadStallsInItsMiddle)
{
    put_parameter(SIO_FORMAT, 0, 7, 0, FALSE);   // 8N1
    put_parameter(SIO_BAUDRATE, 0, 3, 0, FALSE); // 9600
    put_parameter(SIO_ADRESSE, 0, 17, 0, FALSE);
    put_parameter(SIO_PROTOKOLL, 0, 11, 0, FALSE);
    bInitSerialPort = true;
    TimeWindow->InitSerialFeldbus();
    ASSERT_TRUE(ImPortThreadAusfuehren([] { init_sio(); }));
    ASSERT_TRUE(Warte([] { return !bInitSerialPort && rx_enable; }));

    std::vector<T_UNSIGNED8> rahmen{17, 16, 0, 1, 0, 123, 246};
    for (int i = 0; i < 123; ++i) {
        rahmen.push_back(T_UNSIGNED8(i >> 8));
        rahmen.push_back(T_UNSIGNED8(i));
    }
    const T_UNSIGNED16 crc = u16Fkt_MB_Crc16(rahmen.data(), T_UNSIGNED16(rahmen.size()));
    rahmen.push_back(T_UNSIGNED8(crc & 0xFF));
    rahmen.push_back(T_UNSIGNED8(crc >> 8));
    ASSERT_EQ(rahmen.size(), 255u);

    // One byte every 1.04 ms from absolute deadlines, by a thread that runs
    // before ordinary ones where the test may; the hold is handed to the
    // start-up thread after byte 100. The line is the test's own: it times
    // each write, and only a frame in which it left a gap of 3.5 character
    // times (3.65 ms, a Modbus frame's end) may go unanswered, and is then
    // sent again, as a master does. Without the hold's bytes between the
    // slots every one is lost.
    constexpr int64_t STILLE_NS = 3645833;
    auto sende = [&](int64_t *luecke) {
        *luecke = 0;
        std::thread leitung([&] {
            sched_param p{};
            p.sched_priority = 20;
            sched_setscheduler(0, SCHED_FIFO, &p); // this thread only; as it is when refused
            timespec t;
            clock_gettime(CLOCK_MONOTONIC, &t);
            int64_t vorher = 0;
            for (size_t i = 0; i < rahmen.size(); ++i) {
                if (i == 100)
                    ImPortThreadAusfuehren([] { std::this_thread::sleep_for(std::chrono::milliseconds(45)); });
                ASSERT_EQ(::write(master, &rahmen[i], 1), 1);
                const int64_t jetzt = platform::monotonicNs();
                if (i > 0)
                    *luecke = std::max(*luecke, jetzt - vorher);
                vorher = jetzt;
                t.tv_nsec += 1041667;
                if (t.tv_nsec >= 1000000000) {
                    t.tv_nsec -= 1000000000;
                    ++t.tv_sec;
                }
                clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr);
            }
        });
        leitung.join();
        return Warte([] { return SioStd.u8Blockready == 1; }, 1000);
    };
    int64_t luecke = 0;
    bool ganz = sende(&luecke);
    for (int versuch = 1; versuch < 3 && !ganz && luecke >= STILLE_NS; ++versuch) {
        ASSERT_TRUE(Warte([] { return rx_enable.load(); }));
        ganz = sende(&luecke);
    }
    EXPECT_TRUE(ganz) << "the test's own line: largest gap " << luecke / 1000 << " us";
    EXPECT_EQ(SioStd.recptr, 255);

    // The idle loop's evaluation answers it.
    sio_feldbus1(TimeWindow);
    const std::vector<T_UNSIGNED8> ausnahme{17, 0x90, 2};
    const T_UNSIGNED16 c = u16Fkt_MB_Crc16(ausnahme.data(), 3);
    EXPECT_EQ(LiesMaster(5), QByteArray("\x11\x90\x02", 3) + char(c & 0xFF) + char(c >> 8));
    put_parameter(SIO_PROTOKOLL, 0, 0, 0, FALSE);
}

// The running unit with the machine port as a Modbus RTU slave at the
// factory address 1 (9600 baud; data format 8N1): the master (mbpoll) is
// linked only after the unit has started its interface, and later its line
// is unplugged and linked again.
class MaschinenPortEinheit : public ::testing::Test {
protected:
    MaschinenPortEinheit() : unit(qEnvironmentVariable("ZRP2_BUILD_DIR")) {}

    // The first two registers (set point, status character) as mbpoll
    // prints them; empty without an answer.
    QString Register()
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("mbpoll"), {"-m", "rtu", "-a", "1", "-b", "9600", "-P", "none", "-0", "-1", "-o", "1",
                                           "-r", "1", "-c", "2", unit.MasterPort()});
        p.waitForFinished(10000);
        const QString text = QString::fromLocal8Bit(p.readAll());
        return QRegularExpression(QStringLiteral(R"(\[1\]:\s+\d+)")).match(text).hasMatch() ? text : QString();
    }
    bool WirdBeantwortet(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (!Register().isEmpty())
                return true;
            QThread::msleep(200);
        }
        return false;
    }

    LaufendeEinheit unit;
};

TEST_F(MaschinenPortEinheit, MasterLinkedAfterTheStartIsAnsweredAndAgainAfterItsLineCameBack)
{
    unit.Speichern({{SIO_PROTOKOLL, 11}, {SIO_FORMAT, 7}, {SOLLWERT1, 40}});
    unit.MaschinenPortBeimStart(false);
    QString fehler;
    ASSERT_TRUE(unit.Starten(&fehler)) << fehler.toStdString();
    // The interface starts with the completion of the start, about 2 s after
    // the ports were opened; the machine port was missing then.
    ASSERT_TRUE(Warte([&] { return unit.Log().contains(QStringLiteral("ttymxc4")); }, 30000))
        << unit.Log().toStdString();
    QThread::sleep(4);
    ASSERT_TRUE(unit.EinheitLaeuft());

    ASSERT_TRUE(unit.MaschinenPortVerbinden(&fehler)) << fehler.toStdString();
    ASSERT_TRUE(WirdBeantwortet(10000)) << unit.Log().toStdString();
    EXPECT_TRUE(Register().contains(QRegularExpression(QStringLiteral(R"(\[1\]:\s+400\b)"))));

    // Unplugged: the port is given up; linked again: answered again.
    unit.MaschinenPortTrennen();
    // In the unit's log, with its time.
    const QRegularExpression verloren(QStringLiteral(R"(Log "[0-9:.]+" "Port verloren \S*ttymxc4: )"));
    EXPECT_TRUE(Warte([&] { return unit.Log().contains(verloren); }, 5000)) << unit.Log().toStdString();
    ASSERT_TRUE(unit.MaschinenPortVerbinden(&fehler)) << fehler.toStdString();
    EXPECT_TRUE(WirdBeantwortet(10000)) << unit.Log().toStdString();
    EXPECT_TRUE(unit.EinheitLaeuft());
}
