// The production test in process, stepped by hand, against the bench's
// peers: the serial bench (support/pruefstand_seriell.py) on the
// pseudo-terminals of ttymxc4 and ttymxc5, python-can over the host's
// SLCAN adapter reading object 0x7400 from the CANopen thread, the DP
// master of the Profibus chip model, sticks, SD card and external EEPROM
// in the host root. PRUEFUNG_STATUS is recorded after every step (a value
// that stays is recorded once).
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/CANopenNodeBindings/CANopen.h"
#include "Application/Regler/CANopenNodeBindings/socket_main_thread.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Profibus/Profibus.h"
#include "Application/Tools/Fertigungstest.h"
#include "Application/Tools/HW_USB.h"
#include "Application/Tools/InitThread.h"
#include "Application/Tools/SerielleSchnittstellen.h"
#include "Application/Tools/Treiber_HW.h"
#include "Application/Tools/nodenet.h"
#include "Application/Regler/ModbusRtu.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/drnodepara_fix_index.h"
#include "platform/CommandRunner.h"
#include "support/Bediener.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/ProfibusChip.h"
#include "support/Pruefstand.h"
#include "support/UnitHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QString quelle() { return qEnvironmentVariable("ZRP2_SOURCE_DIR"); }

// The host's SLCAN adapter makes its pseudo-terminal once per process and
// links it under the root of that moment; later roots get the same link.
void VerlinkeCan0(const HostRoot &root)
{
    static QString ziel;
    const QString link = root.file("/dev/can0");
    if (QFileInfo(link).isSymLink())
        ziel = QFileInfo(link).symLinkTarget();
    else if (!ziel.isEmpty())
        QFile::link(ziel, link);
}

class Fertigung : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        StarteParameterSpeicher();
        vFeldbusseZuruecksetzen();
        vFeldbusPauseSetzen([](int) {});
        put_parameter(CAN_BAUDRATE, 0, 5, NUR_RAM, FALSE);
        HW_Device = new Treiber_HW();
        HW_Device->gpio_init();
        serialPort_uart5 = new QSerialPort();
        serialPort_uart6 = new QSerialPort();
        QDir().mkpath(root.file("/media/usb-drive"));
        Stick("sda1", "test1");
        Stick("sdb1", "test2");
        root.write("/home/root/bsp.txt", "K6240.03\n"); // the newer board
        put_parameter(SD_CARD_STATUS, 0, 1, NUR_RAM, FALSE);
        WiederholeTest = 0;
        error_index = 0;
        can_ok = false;
        can_bereit_flag = FALSE;
        fertigungstest_art = 2;
        fertigungstest_aktiv = true;
    }
    void TearDown() override
    {
        VerlinkeCan0(root);
        t.reset();
        vFeldbusseZuruecksetzen();
        vThreadHooksSetzen(THREAD_CANOPEN, {});
        vProfibusHooksSetzen({});
        delete serialPort_uart5;
        delete serialPort_uart6;
        serialPort_uart5 = serialPort_uart6 = nullptr;
        delete HW_Device;
        HW_Device = nullptr;
        fertigungstest_aktiv = false;
    }

    void Stick(const char *geraet, const QByteArray &inhalt)
    {
        root.write(QStringLiteral("/sticks/%1/usbtest").arg(geraet), inhalt);
        root.write(QStringLiteral("/dev/%1").arg(geraet), QByteArray());
    }

    void Starte()
    {
        t = std::make_unique<fertigungstest>();
        t->SchritteVonHand();
        t->fertigungstest_init();
    }

    // One step; then the peers get their time: a job of the test runs to
    // its end, a loopback string comes back (or 300 ms of silence), the
    // CANopen thread comes up, the CAN master reads.
    void Schritt()
    {
        if (vorSchritt)
            vorSchritt();
        t->feldbus_fertigungstest();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !t->WartetAufAuftrag(); }, 20000)) << "state " << t->Zustand();
        const int z = t->Zustand();
        // Silence is a legitimate answer: the waits end without failing.
        // The bench answers on both ports; the second copy comes in before
        // the next step, as it does 200 ms apart.
        if ((z == 4 || z == 7 || z == 10 || z == 14) && QTest::qWaitFor([&] { return t->feldbus_ok != 0; }, 300))
            QTest::qWait(80);
        if (z == 20 && canMeister)
            (void)QTest::qWaitFor([&] { return can_bereit_flag.load() != 0; }, 10000);
        if (z == 21 && canMeister)
            (void)QTest::qWaitFor([&] { return can_ok.load(); }, 20000);
        const int c = para(PRUEFUNG_STATUS);
        if (codes.empty() || codes.back() != c)
            codes.push_back(c);
    }
    // Steps until the test has ended (or N steps); the number of steps.
    int Lauf(int n = 400)
    {
        int i = 0;
        while (i < n && !t->Beendet()) {
            Schritt();
            ++i;
        }
        return i;
    }

    // The CAN bench: the CANopen thread of the unit as the life cycle
    // starts it, and python-can reading 0x7400 of node 1 once the link is
    // there.
    void CanMeister()
    {
        vFkt_CanopenAnmelden();
        canMeister = std::make_unique<QProcess>();
        canMeister->setProcessChannelMode(QProcess::MergedChannels);
        vorSchritt = [this, gestartet = false]() mutable {
            if (gestartet || t->Zustand() != 20)
                return;
            VerlinkeCan0(root);
            canMeister->start("/usr/bin/python3",
                              {quelle() + "/tests/support/can_7400.py", root.file("/dev/can0"), "1", "20"});
            gestartet = true;
        };
    }

    HostRoot root;
    std::unique_ptr<fertigungstest> t;
    std::vector<int> codes;
    std::function<void()> vorSchritt;
    std::unique_ptr<QProcess> canMeister;
};

// The CAN step as the CANopen layer reports it, for runs about what comes
// after it: the stack is up and a master has read 0x7400.
void CanOhneBus()
{
    can_bereit_flag = TRUE;
    can_ok = true;
}

QByteArray Datei(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(Fertigung, RepairTestOnTheNewerBoardPassesAndLeavesTheStoredConfigurationAlone)
{
    put_parameter(SIO_PROTOKOLL, 0, 11, SPEICHERN_SOFORT, FALSE);
    put_parameter(SIO_ADRESSE, 0, 17, SPEICHERN_SOFORT, FALSE);
    CheckStackCountDelay();
    const QByteArray eeprom = Datei(EaromDateiName()), extEeprom = Datei(ExtEaromDateiName());
    const T_INTEGER16 fuenf[] = {FELDBUS_HARDWARE, EN_INTERFACE_CAN, EN_INTERFACE_PB, SIO_ADRESSE, SIO_PROTOKOLL};
    SetzeAlarmLogbuchEintrag(AL_ZRP2_RESET, 0);

    SeriellerPruefstand bank(root.path(), {});
    ASSERT_TRUE(bank.bereit());
    CanMeister();
    Starte();
    Lauf();
    EXPECT_EQ(codes, (std::vector<int>{2, 4, 5, 7, 5, 7, 8, 10, 11, 13, 17, 18, 20, 21, 23, 24, 29, 31, 34, 35}));
    EXPECT_EQ(t->Zustand(), 33);
    ASSERT_TRUE(canMeister->state() == QProcess::NotRunning || canMeister->waitForFinished(5000));
    EXPECT_TRUE(canMeister->readAll().startsWith("OK 7400")) << "the master read the object";

    // The peers saw the strings on the right ports, the routing line set.
    EXPECT_EQ(bank.Empfangen(), (QStringList{"ttymxc5 gpio8=0 RS485UU", "ttymxc4 gpio8=0 RS485UU",
                                             "ttymxc4 gpio8=0 RS232UU", "ttymxc4 gpio8=1 TTYUU"}));
    for (T_INTEGER16 p : fuenf)
        EXPECT_EQ(get_parameter(p, 0, LESE_RAM), get_parameter(p, 0, LESE_EAROM_WERT)) << p;
    EXPECT_EQ(para(SIO_PROTOKOLL), 11);
    CheckStackCountDelay();
    EXPECT_EQ(Datei(EaromDateiName()), eeprom);
    EXPECT_EQ(Datei(ExtEaromDateiName()), extEeprom);
    EXPECT_FALSE(bFkt_CanopenLaeuft()) << "the interface went back to the stored one";
    EXPECT_EQ(QDir(root.file("/var/lib/host-mounts")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
    EXPECT_EQ(AlVar[AL_ZRP2_RESET].AlarmGesetzt.load(), 0) << "alarm log cleared";
}

TEST_F(Fertigung, OlderBoardTestsProfibusWithTheMasterAndSkipsTheSdCard)
{
    root.write("/home/root/bsp.txt", "K6240.02\n");
    put_parameter(SD_CARD_STATUS, 0, 0, NUR_RAM, FALSE); // no card: the test must not look
    vProfibusAnmelden();
    ProfibusChip pb;
    SeriellerPruefstand bank(root.path(), {});
    ASSERT_TRUE(bank.bereit());
    CanMeister();
    const auto canStart = vorSchritt;
    // The master parameterises and configures the slave once the unit has
    // started it; the storage thread's status update runs between steps.
    vorSchritt = [&, konfiguriert = false]() mutable {
        canStart();
        if (t->Zustand() == 17 && !konfiguriert) {
            pb.dp(std::string("prm ") + kDpPrm);
            pb.serve();
            pb.dp(std::string("cfg ") + kModul2);
            pb.serve();
            konfiguriert = true;
        }
        QMutexLocker lock(&ProfibusMutex);
        CreateFeldbusStatus();
    };
    Starte();
    Lauf();
    EXPECT_EQ(codes, (std::vector<int>{2, 4, 5, 7, 5, 7, 8, 10, 11, 13, 14, 15, 17, 18, 20, 21, 23, 24, 31, 34, 35}));
}

TEST_F(Fertigung, FirstTestEndsWithTheFactoryResetAndAnEmptyAlarmLog)
{
    fertigungstest_art = 1;
    put_parameter(SOLLWERT1, 0, 77, SPEICHERN_SOFORT, FALSE);
    put_parameter(SIO_PROTOKOLL, 0, 11, SPEICHERN_SOFORT, FALSE);
    SeriellerPruefstand bank(root.path(), {});
    ASSERT_TRUE(bank.bereit());
    CanMeister();
    Starte();
    Lauf();
    EXPECT_EQ(codes, (std::vector<int>{2, 4, 5, 7, 5, 7, 8, 10, 11, 13, 17, 18, 20, 21, 23, 24, 29, 31, 33, 34, 35}));

    // The EEPROM as init_earom(10) leaves it.
    CheckStackCountDelay();
    const QByteArray nachTest = Datei(EaromDateiName());
    init_earom(10);
    CheckStackCountDelay();
    EXPECT_EQ(nachTest, Datei(EaromDateiName()));
    EXPECT_EQ(get_parameter(SIO_PROTOKOLL, 0, LESE_EAROM_WERT), dr_parameter[SIO_PROTOKOLL].initial_wert);
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_EAROM_WERT), dr_parameter[SOLLWERT1].initial_wert);
}

// The serial failures, each against its bench; codes after the IO board.
TEST_F(Fertigung, LoopbackFailuresAndASplitAnswer)
{
    const struct Fall {
        const char *name;
        QStringList optionen;
        std::vector<int> codes;
        int gesendetTty; // how often the 20 mA loop got "TTYUU"
    } faelle[] = {
        {"silent RS-485", {"--stumm"}, {2, 4, 5, 6}, 0},
        {"silent RS-232", {"--stumm-bei", "RS232UU"}, {2, 4, 5, 7, 5, 7, 8, 9}, 0},
        {"silent 20 mA", {"--stumm-bei", "TTYUU"}, {2, 4, 5, 7, 5, 7, 8, 10, 11, 12}, 2},
        {"split answers", {"--geteilt"}, {2, 4, 5, 7, 5, 7, 8, 10, 11, 13, 17}, 1},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        codes.clear();
        WiederholeTest = 0;
        SeriellerPruefstand bank(root.path(), f.optionen);
        ASSERT_TRUE(bank.bereit());
        Starte();
        Lauf(25); // the split run stops waiting for CAN
        EXPECT_EQ(codes, f.codes);
        EXPECT_EQ(bank.Empfangen().filter("TTYUU").size(), f.gesendetTty);
        t.reset();
    }
}

TEST_F(Fertigung, SilentIoBoardFailsAtOnce)
{
    UnitHarness unit;
    unit.setResponder([](int, const uint8_t *, size_t) { return std::vector<uint8_t>(); });
    unit.start();
    unit.run(10);
    ASSERT_TRUE(bFkt_AlarmAktiv(AL_IO_BOARD));
    Starte();
    EXPECT_EQ(Lauf(), 3);
    EXPECT_EQ(codes, (std::vector<int>{2, 3}));
    Schritt();
    EXPECT_EQ(codes, (std::vector<int>{2, 3})) << "a failure stays";
}

// The USB ports with the CAN step already passed.
TEST_F(Fertigung, UsbPortsCountTheirAttemptsAndLeaveNothingMounted)
{
    SeriellerPruefstand bank(root.path(), {});
    ASSERT_TRUE(bank.bereit());
    auto anzahl = [&](const char *muster) { return root.commands().filter(QRegularExpression(muster)).size(); };
    struct Fall {
        const char *name;
        QByteArray port1;  // the file in port 1 ("": none)
        int falsch1;       // failed port-1 attempts before "test1" is there
        QByteArray port2;
        int mit24;         // port-1 attempts that end with code 24
        std::vector<int> ende;
        int versuche2;     // attempts on port 2
    } const faelle[] = {
        {"swapped sticks", "test2", 99, "test2", 11, {20, 24, 22}, 0},
        {"port 1 passes after five failures, port 2 gets seven", "", 5, "kaputt", 0, {20, 21, 23, 25}, 7},
        {"port 1 without a file", "", 99, "test2", 0, {20, 26}, 0},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        codes.clear();
        WiederholeTest = 0;
        error_index = 0;
        Stick("sda1", f.port1);
        Stick("sdb1", f.port2);
        if (f.port1.isEmpty())
            QFile::remove(root.file("/sticks/sda1/usbtest"));
        QFile::remove(root.file("/var/log/commands.log"));
        bool richtig = false;
        vorSchritt = [&] {
            if (t->Zustand() == 20 || t->Zustand() == 21)
                CanOhneBus();
            // Between two attempts, while nothing is mounted.
            if (t->Zustand() == 23 && !richtig && anzahl("^umount /dev/sda1") == f.falsch1) {
                root.write("/sticks/sda1/usbtest", "test1");
                richtig = true;
            }
        };
        Starte();
        Lauf();
        ASSERT_GE(codes.size(), f.ende.size());
        EXPECT_EQ(std::vector<int>(codes.end() - f.ende.size(), codes.end()), f.ende);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 24), f.mit24);
        EXPECT_EQ(anzahl("^mount .*/dev/sdb1"), f.versuche2);
        EXPECT_EQ(anzahl("^umount"), anzahl("^mount ") + 1) << "each mount unmounted, and the mount point before";
        EXPECT_EQ(QDir(root.file("/var/lib/host-mounts")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
        t.reset();
        vorSchritt = nullptr;
    }
}

TEST_F(Fertigung, MissingExternalEepromAsksUntilTheOperatorGoesOn)
{
    QFile::remove(ExtEaromDateiName());
    SeriellerPruefstand bank(root.path(), {});
    ASSERT_TRUE(bank.bereit());
    vorSchritt = [&] {
        if (t->Zustand() == 20 || t->Zustand() == 21)
            CanOhneBus();
    };
    Starte();
    while (t->Zustand() != 30)
        Schritt();
    {
        // In this thread the question opens at once; No repeats it.
        Bediener nein(Bediener::Links);
        Schritt();
        EXPECT_EQ(codes.back(), 32);
        EXPECT_EQ(t->Zustand(), 30);
        Schritt();
        const QString frage = "Kein ext. EEPROM vorhanden!\n Trotzdem weiter testen?";
        EXPECT_EQ(nein.gesehen, (std::vector<QString>{frage, frage}));
    }
    Bediener ja(Bediener::Rechts);
    Schritt();
    EXPECT_EQ(ja.gesehen.size(), 1u);
    EXPECT_EQ(t->Zustand(), 31);
    EXPECT_EQ(codes.back(), 30) << "the code stays until the end phase";
    Lauf();
    EXPECT_EQ(std::vector<int>(codes.end() - 4, codes.end()), (std::vector<int>{32, 30, 34, 35}));
    EXPECT_FALSE(QFileInfo::exists(ExtEaromDateiName())) << "the test makes no device file";
}

TEST_F(Fertigung, RootPasswordGoesToChpasswdAsAHashOnItsInputOnly)
{
    const QByteArray hash = "$6$Ab3.salz$" + QByteArray(86, 'x');
    QByteArray eingabe;
    platform::setCommandInputObserver([&](const QString &, const QStringList &, const QByteArray &e) { eingabe = e; });
    const struct Fall {
        QByteArray hash;
        bool gesetzt;
    } faelle[] = {{hash, true}, {"", false}, {hash + "\nbenutzer:" + hash, false}, {"klartext", false}};
    for (const Fall &f : faelle) {
        QFile::remove(root.file("/var/log/commands.log"));
        eingabe.clear();
        vSetzeRootPasswortHash(f.hash);
        { fertigungstest test; } // the job ends with the object
        EXPECT_EQ(root.commands(), f.gesetzt ? QStringList{"chpasswd -e"} : QStringList{}) << f.hash.constData();
        EXPECT_EQ(eingabe, f.gesetzt ? "root:" + hash + "\n" : QByteArray());
        EXPECT_FALSE(root.read("/var/log/commands.log").contains("$6$"));
    }
    platform::setCommandInputObserver({});
    vSetzeRootPasswortHash(QByteArray());
}

// The start from the service level's parameter, on the timers of the
// start-up thread (here the test's thread).
TEST_F(Fertigung, ASecondStartIsRefusedWhileATestRunsAndReplacesAnEndedOne)
{
    AlVar[AL_IO_BOARD].AlarmGesetzt = 1; // the run ends at state 2
    put_parameter(FERTIGUNGSTEST_START, 0, 2, NUR_RAM, FALSE);
    ASSERT_TRUE(On_500ms_Timer());
    fertigungstest *erster = FertigungsTestWindow;
    EXPECT_EQ(erster->thread(), QThread::currentThread());
    EXPECT_EQ(para(FERTIGUNGSTEST_START), 0);
    put_parameter(FERTIGUNGSTEST_START, 0, 1, NUR_RAM, FALSE);
    EXPECT_FALSE(On_500ms_Timer()) << "refused while the first runs";
    EXPECT_EQ(FertigungsTestWindow, erster);
    EXPECT_EQ(fertigungstest_art.load(), 2);

    ASSERT_TRUE(QTest::qWaitFor([&] { return erster->Beendet(); }, 5000));
    EXPECT_EQ(para(PRUEFUNG_STATUS), 3);
    WiederholeTest = 1;
    error_index = 7;
    put_parameter(FERTIGUNGSTEST_START, 0, 1, NUR_RAM, FALSE);
    ASSERT_TRUE(On_500ms_Timer());
    EXPECT_EQ(fertigungstest_art.load(), 1);
    EXPECT_EQ(WiederholeTest, 0);
    EXPECT_EQ(error_index, 0);
    EXPECT_FALSE(FertigungsTestWindow->Beendet());
    put_parameter(FERTIGUNGSTEST_START, 0, 7, NUR_RAM, FALSE);
    EXPECT_FALSE(On_500ms_Timer()) << "no such kind";
    delete FertigungsTestWindow;
    FertigungsTestWindow = nullptr;
}

// Only the service level starts a test: no remote interface and no
// companion list can name the start parameter.
TEST(FertigungStart, NoRemoteInterfaceOrCompanionListCarriesTheStartParameter)
{
    for (int id = 1000; id <= 1394; ++id)
        EXPECT_NE(get_ParaIndexFromFixIndex(id), FERTIGUNGSTEST_START) << "fieldbus parameter channel, " << id;
    for (const sSioParaCodeZuordnung &z : SioParaCodeListe)
        EXPECT_NE(z.i16ParaIndex, FERTIGUNGSTEST_START) << "serial protocols, code " << int(z.u8ParaCode);
    for (const MBParameterObd &m : stMBParameterObd)
        EXPECT_NE(m.PMIndex, FERTIGUNGSTEST_START) << "Modbus register " << m.ModbusAddr;
    const std::pair<const node_parameter_satz *, int> listen[] = {
        {dr_node_parameter_process, LengthNodeParameterListProcess},
        {dr_node_parameter_fix, LengthNodeParameterListFix},
        {dr_node_parameter_wqx_process, LengthNodeParameterList_wqx_Process},
        {dr_node_parameter_wqx_fix, LengthNodeParameterList_wqx_Fix},
    };
    for (const auto &l : listen)
        for (int i = 0; i < l.second; ++i)
            EXPECT_NE(l.first[i].ParamIndex, FERTIGUNGSTEST_START) << "companion id " << l.first[i].id;
}

} // namespace
