// Side effects of requested writes: clock commands with the live value
// following, network settings refused or applied as exact argument lists,
// deleting the operator's data, switching on against the limiter, interface
// releases, resets, the distributor configuration, questions and the small
// effects on controller globals.

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/PC/AlarmLogDatei.h"
#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Regler/WasserVerteilerRegelung.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/NodeProcess.h"
#include "Application/Tools/Treiber_HW.h"
#include "platform/Clock.h"
#include "platform/CommandRunner.h"
#include "platform/DevicePath.h"
#include "support/Bediener.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/SprachDatei.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

// Each test writes one parameter through put_parameter_pre and then reads what that write caused:
// the commands logged by the HostRoot, the parameter value in RAM or EEPROM, the messages a
// Bediener saw, or a controller global. The parameters and globals outlive a test, so they are
// reset before and after each one. The HostRoot and driver are members, so they exist before SetUp
// runs and are destroyed after TearDown.
class Nebenwirkungen : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        vAnfragenAufStartZustand();
        InitAlLogFile();
        HW_Device = &hw;
    }
    // Undoes what the tests set in globals. HW_Device has to be cleared here because hw dies with
    // the fixture and the global pointer would dangle. A flag left set, such as ses_ein_flag,
    // would make a later test's write be refused.
    void TearDown() override
    {
        HW_Device = nullptr;
        ses_ein_flag = false;
        u16ExtKontakte = 0;
        stb_flag = 0;
        verriegelt_flag = 0;
        ExtEEPROM_NichtVorhanden = false;
        vAnfragenAufStartZustand();
        SetzeParameterZurueck();
    }
    // An operator's edit on a screen, and a remote interface's write.
    static bool amSchirm(T_INTEGER16 index, T_INTEGER32 wert)
    {
        // The last argument is what separates the two writers: false for the operator at the
        // screen, true for the remote side. Some effects depend on it, for example the flow
        // alarm's question, which only the screen gets.
        return put_parameter_pre(index, 0, wert, SPEICHERN, true, false);
    }
    static bool fern(T_INTEGER16 index, T_INTEGER32 wert, T_INTEGER16 zone = 0)
    {
        return put_parameter_pre(index, zone, wert, SPEICHERN, true, true);
    }
    // Splits a 32-bit value over two neighbouring 16-bit parameters, low word first. 0xC0A80114
    // puts 0x0114 at lo and 0xC0A8 at lo + 1; the latter is negative as a signed word, so
    // comparisons need the same cast. It uses put_parameter, not the put_parameter_pre under test,
    // to lay down starting values.
    static void setzePaar(T_INTEGER16 lo, T_UNSIGNED32 wert)
    {
        put_parameter(lo, 0, T_INTEGER16(wert & 0xFFFF), SPEICHERN, FALSE);
        put_parameter(T_INTEGER16(lo + 1), 0, T_INTEGER16(wert >> 16), SPEICHERN, FALSE);
    }
    HostRoot root;
    Treiber_HW hw;
};

TEST_F(Nebenwirkungen, DateAndTimeAreSetByCommandsAndTheLiveValueFollows)
{
    // The real clock is noted before the host clock is replaced, so that the end of the test can
    // show that the commands were only logged and did not change the machine running the test.
    const QDateTime maschine = QDateTime::currentDateTime();
    platform::setHostClock(QDateTime(QDate(2024, 5, 1), QTime(13, 45, 30)));
    const T_INTEGER32 ramDatum = para(SYSTEM_DATE);

    const T_INTEGER32 code = u16Fkt_TagCode(QDate(2025, 2, 3));
    EXPECT_TRUE(amSchirm(SYSTEM_DATE, code));
    const QStringList datum = root.commands();
    // Setting only a date with date -s puts the time to midnight, so the time of day has to be set
    // again by a second command before hwclock -w saves both.
    ASSERT_EQ(datum.size(), 3);
    EXPECT_EQ(datum[0], "date -s 2025-02-03");
    // The pattern leaves the last digit of the seconds open: the clock was set to 13:45:30 and
    // runs on, so anything up to 13:45:39 passes.
    EXPECT_TRUE(QRegularExpression("^date -s 13:45:3\\d$").match(datum[1]).hasMatch()) << datum[1].toStdString();
    EXPECT_EQ(datum[2], "hwclock -w");
    EXPECT_EQ(get_parameter_pre(SYSTEM_DATE, 0, LESE_RAM, true), code);
    // The time parameter counts minutes since midnight, here 13 * 60 + 45 = 825. It must still be
    // the old time after a change of date.
    EXPECT_EQ(get_parameter_pre(SYSTEM_TIME, 0, LESE_RAM, true), 13 * 60 + 45);

    EXPECT_TRUE(amSchirm(SYSTEM_TIME, 22 * 60 + 5));
    // mid(3) skips the three commands of the date change. A time of day needs no date command, so
    // two are left.
    EXPECT_EQ(root.commands().mid(3), (QStringList{"date -s 22:05:00", "hwclock -w"}));
    EXPECT_EQ(get_parameter_pre(SYSTEM_TIME, 0, LESE_RAM, true), 22 * 60 + 5);
    EXPECT_EQ(get_parameter_pre(SYSTEM_DATE, 0, LESE_RAM, true), code);

    // Outside the limits (a remote writer): nothing runs.
    EXPECT_TRUE(fern(SYSTEM_TIME, 1440));
    // 1440 is one past the last minute of a day, 23 * 60 + 59 = 1439. Both writes return true
    // although they are dropped, so only the command count, still 3 + 2 = 5, shows that nothing
    // ran.
    EXPECT_TRUE(fern(SYSTEM_DATE, 0));
    EXPECT_EQ(root.commands().size(), 5);
    // Nothing stored; this machine's clock untouched.
    EXPECT_EQ(para(SYSTEM_DATE), ramDatum);
    EXPECT_LT(std::abs(maschine.secsTo(QDateTime::currentDateTime())), 60);
}

TEST_F(Nebenwirkungen, SummerTimeMovesTheClockOnceAnHourEachWay)
{
    // Half an hour before midnight, so the added hour also changes the day. This is why the
    // command has to carry date and time together: 23:30 on 31 March becomes 00:30 on 1 April.
    platform::setHostClock(QDateTime(QDate(2024, 3, 31), QTime(23, 30, 0)));
    EXPECT_TRUE(amSchirm(SUMMERTIME, 1));
    EXPECT_TRUE(amSchirm(SUMMERTIME, 1));
    // Neither the repeated 1 nor the 2 may move the clock again. Only the first write leaves
    // commands, and the stored value stays 1.
    EXPECT_TRUE(amSchirm(SUMMERTIME, 2));
    const QStringList vor = root.commands();
    ASSERT_EQ(vor.size(), 2);
    EXPECT_TRUE(QRegularExpression("^date -s \"2024-04-01 00:30:\\d\\d\"$").match(vor[0]).hasMatch())
        << vor[0].toStdString();
    EXPECT_EQ(vor[1], "hwclock -w");
    EXPECT_EQ(para(SUMMERTIME), 1);
    EXPECT_EQ(platform::localNow().date(), QDate(2024, 4, 1));

    // The way back takes the hour off again and crosses midnight the other way, from 00:30 to
    // 23:30 the day before.
    EXPECT_TRUE(amSchirm(SUMMERTIME, 0));
    EXPECT_EQ(para(SUMMERTIME), 0);
    EXPECT_EQ(platform::localNow().date(), QDate(2024, 3, 31));
    EXPECT_EQ(platform::localNow().time().hour(), 23);
}

TEST_F(Nebenwirkungen, NetworkSettingsAreCheckedThenAppliedAsArgumentLists)
{
    put_parameter(DHCP_STATUS, 0, 0, SPEICHERN, FALSE);
    setzePaar(IP_ADR_LO, 0xC0A80114);          // 192.168.1.20
    setzePaar(SUBNET_MASK_LO, 0xFFFFFF00);     // /24
    setzePaar(STANDARD_GATEWAY_LO, 0xC0A80101); // 192.168.1.1
    struct Fall {
        const char *name;
        T_INTEGER16 index;
        T_UNSIGNED32 wert;
        bool angenommen;
        QStringList befehle;
    };
    // The order matters, since each accepted case changes the settings the next one is checked
    // against. The gateway 0xC0A80201 is refused while the mask is /24, because its third byte is
    // 2 and the address has 1. After the mask has become /16 only the first two bytes count and
    // the same value is accepted.
    const Fall faelle[] = {
        {"mask with a hole", SUBNET_MASK_LO, 0xFF00FF00, false, {}},
        {"gateway in another subnet", STANDARD_GATEWAY_LO, 0xC0A80201, false, {}},
        {"mask", SUBNET_MASK_LO, 0xFFFF0000, true,
         {"ip -4 -o addr show dev eth0", "ip addr replace 192.168.1.20/16 dev eth0",
          "ip route replace default via 192.168.1.1 dev eth0"}},
        {"gateway now in the wider subnet", STANDARD_GATEWAY_LO, 0xC0A80201, true,
         {"ip route replace default via 192.168.2.1 dev eth0"}},
        {"address", IP_ADR_LO, 0xC0A80A05, true,
         {"ip -4 -o addr show dev eth0", "ip addr replace 192.168.10.5/16 dev eth0",
          "ip route replace default via 192.168.2.1 dev eth0"}},
    };
    Bediener bediener(Bediener::Rechts);
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // Log and messages are emptied for each case, so that the comparison sees only this case's
        // commands. A refused case must leave no command at all, not even the query of the present
        // address.
        QFile::remove(platform::commandLogPath());
        bediener.gesehen.clear();
        // Read before the write, because a refusal must leave both words of the pair as they were.
        const T_UNSIGNED32 vorher = u32Fkt_GetParameterPaar(f.index, 0);
        EXPECT_EQ(put_parameter_pre(f.index, 0, T_INTEGER32(f.wert), SPEICHERN, true, false), f.angenommen);
        EXPECT_EQ(root.commands(), f.befehle);
        EXPECT_EQ(u32Fkt_GetParameterPaar(f.index, 0), f.angenommen ? f.wert : vorher);
        EXPECT_EQ(bediener.gesehen.size(), f.angenommen ? 0u : 1u); // the refusal's message
    }
    // The writes are given time to reach the EEPROM before the stored words are read back.
    // 0xC0A80A05 must be there as 0xC0A8 and 0x0A05.
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(IP_ADR_HIGH, 0, LESE_EAROM_WERT), T_INTEGER16(0xC0A8));
    EXPECT_EQ(get_parameter(IP_ADR_LO, 0, LESE_EAROM_WERT), T_INTEGER16(0x0A05));

    // Under DHCP the settings are only kept: nothing is checked or applied.
    put_parameter(DHCP_STATUS, 0, 1, SPEICHERN, FALSE);
    QFile::remove(platform::commandLogPath());
    // This gateway lies outside the /16 subnet and would be refused with DHCP off. Here it is kept
    // and no command is logged.
    EXPECT_TRUE(fern(STANDARD_GATEWAY_LO, T_INTEGER32(0x08080808)));
    EXPECT_TRUE(fern(IP_ADR_LO, T_INTEGER32(0x0A000001)));
    EXPECT_EQ(root.commands(), QStringList());
    EXPECT_EQ(u32Fkt_GetParameterPaar(STANDARD_GATEWAY_LO, 0), 0x08080808u);
}

TEST_F(Nebenwirkungen, RefusedNetworkSettingFromAnotherThreadWaitsForTheScreen)
{
    put_parameter(DHCP_STATUS, 0, 0, SPEICHERN, FALSE);
    // Starts as true, so the false checked below can only come from the write. The join makes it
    // valid to read the result in this thread.
    bool ergebnis = true;
    std::thread companion([&] { ergebnis = fern(SUBNET_MASK_LO, T_INTEGER32(0xFF00FF00u)); });
    companion.join();
    EXPECT_FALSE(ergebnis);
    // The operator is created only after the other thread has ended. The message must therefore
    // have been kept, and CheckForDialogBox shows it in this thread.
    Bediener bediener(Bediener::Rechts);
    CheckForDialogBox();
    EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(T1228_FormatNetMaskFehlerhaft)});
}

// Relative paths of every file and link under DIR.
std::set<QString> liste(const QString &dir)
{
    std::set<QString> s;
    // Folders are listed too, so an emptied folder left behind counts as a difference. Hidden is
    // needed for .hidden.log. Links to folders are listed but not entered, as FollowSymlinks is
    // not given.
    QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        s.insert(QDir(dir).relativeFilePath(it.filePath()));
    }
    return s;
}

TEST_F(Nebenwirkungen, DeleteAllRemovesExactlyTheListedData)
{
    // Many of these lie right beside something that is deleted. DiagnoseLog1.txt shares its folder
    // with LogFile.log, and assets/sub/old.log shows that .log files go only from assets itself,
    // not from its subfolders.
    const QStringList bleiben = {
        "home/root/DataFlash.bin",
        "home/root/public/UserTexte.bin",
        "home/root/public/WV1_WV2_EEPROM.dat",
        "home/root/logbuch/DiagnoseLog1.txt",
        "home/root/zid_node/zid.server.js",
        "home/root/zid_node/assets/config.json",
        "home/root/zid_node/assets/sub/old.log",
        "home/root/bsp.txt",
        "elsewhere/handbook.pdf",
    };
    const QStringList weg = {
        "home/root/logbuch/LogFile.log",
        "home/root/logbuch/log_para_items.txt",
        "home/root/programm/1.prog",
        "home/root/werkzeug/a/b.wzg",
        "home/root/zid_node/assets/alarms.txt",
        "home/root/spare/de_spareparts.bom",
        "home/root/zid_node/assets/server.log",
        "home/root/zid_node/assets/.hidden.log",
        "home/root/zid_node/assets/processdata/2024/day.csv",
        "home/root/zid_node/assets/changelog/c.txt",
    };
    for (const QString &p : bleiben + weg)
        root.write("/" + p, "x");
    // This file is in neither list: its path stays while its content is replaced. The comparison
    // of paths cannot see that, so the content is checked on its own below.
    root.write("/home/root/alog.dat", QByteArray(720, 'a'));
    // The manual folder is a link to a folder elsewhere: the link goes,
    // what it points to stays.
    ASSERT_TRUE(QFile::link(root.file("/elsewhere"), root.file("/home/root/manual")));
    const std::set<QString> vorher = liste(root.path());

    // The write returns false although the deletion is done, and the parameter reads 0 afterwards:
    // it works as a command, not as a value to keep.
    EXPECT_FALSE(amSchirm(DELETE_ALL, 1));

    // The expected tree is the earlier one less the listed entries, so a file deleted too many,
    // one left over and one newly made all fail the comparison.
    std::set<QString> erwartet = vorher;
    for (const QString &p : weg)
        erwartet.erase(p);
    for (const char *ordner : {"home/root/programm", "home/root/werkzeug", "home/root/werkzeug/a", "home/root/spare",
                               "home/root/manual", "home/root/zid_node/assets/processdata",
                               "home/root/zid_node/assets/processdata/2024", "home/root/zid_node/assets/changelog"})
        erwartet.erase(ordner);
    erwartet.erase("home/root/manual/handbook.pdf");
    EXPECT_EQ(liste(root.path()), erwartet);
    // The alarm log is there again, empty in its format.
    EXPECT_EQ(root.read("/home/root/alog.dat"), AlogLeererInhalt());
    EXPECT_EQ(para(DELETE_ALL), 0);

    // Any other value deletes nothing; on an empty device nothing fails.
    EXPECT_FALSE(amSchirm(DELETE_ALL, 2));
    EXPECT_EQ(liste(root.path()), erwartet);
    HostRoot leer;
    InitAlLogFile();
    EXPECT_FALSE(amSchirm(DELETE_ALL, 1));
}

TEST_F(Nebenwirkungen, SwitchingOnIsRefusedWhileTheLimiterTrippedExceptOnAChiller)
{
    struct Fall {
        T_INTEGER16 art; // KONF_OEL_WASSER_KAELTE
        T_UNSIGNED16 eingaenge;
        T_INTEGER32 wert;
        T_INTEGER16 ein;
        bool stb;
    };
    // Input bit 0x10 stands for the tripped limiter. With it set, kinds 0 and 1 stay off and raise
    // stb_flag, while kind 2 switches on. Without it kind 0 switches on too. The last case writes
    // 0 with the limiter tripped: switching off is no refusal and raises no flag.
    const Fall faelle[] = {
        {0, 0x10, 1, 0, true}, {1, 0x10, 1, 0, true}, {2, 0x10, 1, 1, false},
        {0, 0x00, 1, 1, false}, {0, 0x10, 0, 0, false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(testing::Message() << "unit " << f.art << " inputs " << f.eingaenge << " value " << f.wert);
        put_parameter(KONF_OEL_WASSER_KAELTE, 0, f.art, NUR_RAM, FALSE);
        put_parameter(CONTROL_ON, 0, 0, NUR_RAM, FALSE);
        u16ExtKontakte = f.eingaenge;
        stb_flag = 0;
        // The return value is true even when switching on is refused. The refusal shows only in
        // CONTROL_ON staying 0 and in stb_flag.
        EXPECT_TRUE(fern(CONTROL_ON, f.wert));
        EXPECT_EQ(para(CONTROL_ON), f.ein);
        EXPECT_EQ(stb_flag != 0, f.stb);
    }
}

TEST_F(Nebenwirkungen, ReleasesOfInterfacesAndSensors)
{
    put_parameter(SIO_PROTOKOLL, 0, 7, SPEICHERN, FALSE);
    fern(EN_INTERFACE_CAN, 1);
    EXPECT_EQ(para(SIO_PROTOKOLL), 7);
    // Whatever interface was selected, the selection goes off.
    fern(EN_INTERFACE_CAN, 0);
    EXPECT_EQ(para(SIO_PROTOKOLL), 0);
    EXPECT_EQ(para(EN_INTERFACE_CAN), 0);

    // Flow-line and return sensor exclude each other.
    put_parameter(EN_SENSOR_RL, 0, 1, NUR_RAM, FALSE);
    fern(EN_SENSOR_T_FLOW, 1);
    EXPECT_EQ(para(EN_SENSOR_T_FLOW), 0);
    EXPECT_EQ(verriegelt_flag, 1);
    put_parameter(EN_SENSOR_RL, 0, 0, NUR_RAM, FALSE);
    // Cleared by hand, so that the check after the second write proves that an allowed release
    // does not set the flag.
    verriegelt_flag = 0;
    fern(EN_SENSOR_T_FLOW, 1);
    EXPECT_EQ(para(EN_SENSOR_T_FLOW), 1);
    EXPECT_EQ(verriegelt_flag, 0);
}

TEST_F(Nebenwirkungen, DeviceNumberIsSplitAndStored)
{
    // 70000 does not fit a 16-bit parameter and is split as 1 * 65536 + 4464. The write asks for
    // RAM only, yet both words must be found in the EEPROM below.
    EXPECT_TRUE(put_parameter_pre(DEVICE_NR_LO, 0, 70000, NUR_RAM, false, true));
    EXPECT_EQ(para(DEVICE_NR_LO), 4464);
    EXPECT_EQ(para(DEVICE_NR_HI), 1);
    EXPECT_EQ(get_parameter_pre(DEVICE_NR_LO, 0, LESE_RAM, true), 70000);
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(DEVICE_NR_LO, 0, LESE_EAROM_WERT), 4464);
    EXPECT_EQ(get_parameter(DEVICE_NR_HI, 0, LESE_EAROM_WERT), 1);
}

TEST_F(Nebenwirkungen, ParameterStoreSavesTheBackupSetOrClearsTheHours)
{
    put_parameter(SP_MAX, 0, 77, SPEICHERN, FALSE);
    EXPECT_FALSE(amSchirm(PARAMETER_STORE, 1));
    // Checked without CheckStackCountDelay before it: saving the backup set has to empty the queue
    // of EEPROM writes itself.
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0); // drained at once
    EXPECT_EQ(GetParameterSatz2(3 * 310, LESE_EAROM_WERT), 77);

    for (T_INTEGER16 i : {TIMER_LOW, TIMER_HIGH, AL_SERVICE_TIMER_LOW, AL_SERVICE_TIMER_HIGH, PUMPE_TIMER_LOW,
                          PUMPE_TIMER_HIGH})
        put_parameter(i, 0, 9, SPEICHERN, FALSE);
    // The running counter gets the same value as the stored pair, high word 9 and low word 9. Were
    // only the stored words cleared, the displayed time read below would still come from this
    // counter.
    u32_anz_betriebsstd = 9 * 65536 + 9;
    EXPECT_FALSE(amSchirm(PARAMETER_STORE, 2));
    CheckStackCountDelay();
    for (T_INTEGER16 i : {TIMER_LOW, TIMER_HIGH, AL_SERVICE_TIMER_LOW, AL_SERVICE_TIMER_HIGH, PUMPE_TIMER_LOW,
                          PUMPE_TIMER_HIGH})
        EXPECT_EQ(get_parameter(i, 0, LESE_EAROM_WERT), 0) << i;
    // The operating time shown follows at once, also with the unit off.
    EXPECT_EQ(get_parameter_pre(TIMER_LOW, 0, LESE_RAM, true), 0);
    EXPECT_EQ(para(PARAMETER_STORE), 0);
}

TEST_F(Nebenwirkungen, DistributorConfigurationOnlyWhileOffAndWithItsEeprom)
{
    ladeTestTexte({{T480_DIALOG_QVM_WV_ErstGeraetAus, "aus"},
                   {T1405_KeinWasserVerteilerMoeglich, "kein"},
                   {T1406_WV_HW_WirdInitialisiert, "init"}});
    Bediener bediener(Bediener::Rechts);

    // Two refusals with different causes, first the unit being on, then the missing EEPROM. Each
    // flag is taken back before the next write, so that each message has a single cause.
    ses_ein_flag = true;
    amSchirm(GER_KONF_QVM_WQX, 1);
    ses_ein_flag = false;
    ExtEEPROM_NichtVorhanden = true;
    amSchirm(GER_KONF_QVM_WQX, 1);
    ExtEEPROM_NichtVorhanden = false;
    EXPECT_EQ(para(GER_KONF_QVM_WQX), 0);

    // Not initialised yet: the distributor area is set up, then the value
    // taken.
    ext_earom_write(0, 0);
    ASSERT_FALSE(IstVerteilerInitialisiert());
    amSchirm(GER_KONF_QVM_WQX, 1);
    EXPECT_TRUE(IstVerteilerInitialisiert());
    EXPECT_EQ(para(GER_KONF_QVM_WQX), 1);
    EXPECT_EQ(bediener.gesehen, (std::vector<QString>{"aus", "kein", "init"}));
}

// A peer's write that a side effect refuses with a message is answered as
// refused; the operator sees the message all the same. One that only
// informs the operator is taken.
TEST_F(Nebenwirkungen, APeersWriteRefusedWithAMessageIsAnsweredRefused)
{
    ladeTestTexte({{T480_DIALOG_QVM_WV_ErstGeraetAus, "aus"}, {T1406_WV_HW_WirdInitialisiert, "init"}});
    Bediener bediener(Bediener::Rechts);

    ses_ein_flag = true;
    // The meaning is the reverse of put_parameter_pre in the network tests: here true means
    // refused and false means taken.
    EXPECT_TRUE(bFkt_SchreibeVonAussen({GER_KONF_QVM_WQX, 0, 1})) << "answered as taken while the unit is on";
    ses_ein_flag = false;
    EXPECT_EQ(para(GER_KONF_QVM_WQX), 0);

    ext_earom_write(0, 0);
    ASSERT_FALSE(IstVerteilerInitialisiert());
    // Setting up the distributor area shows a message as well, but the value is taken. A message
    // alone must not turn the answer into a refusal.
    EXPECT_FALSE(bFkt_SchreibeVonAussen({GER_KONF_QVM_WQX, 0, 1}));
    EXPECT_EQ(para(GER_KONF_QVM_WQX), 1);
    EXPECT_EQ(bediener.gesehen, (std::vector<QString>{"aus", "init"}));
}

TEST_F(Nebenwirkungen, QuestionsGuardTheFlowAlarmAndTheDistributorCopies)
{
    const T_INTEGER32 alarm = para(ALARM_FLOW);
    {
        // This operator answers no to both questions, so neither the alarm value nor the copy
        // position may move. The block ends his life before the next operator, who says yes, is
        // created.
        Bediener bediener(Bediener::Links);
        amSchirm(ALARM_FLOW, alarm + 3);
        amSchirm(COPY_TO_WV1, 1);
        EXPECT_EQ(bediener.gesehen.size(), 2u);
    }
    EXPECT_EQ(para(ALARM_FLOW), alarm);
    EXPECT_EQ(i16SchreibAdresseWV1, 0);
    {
        Bediener bediener(Bediener::Rechts);
        amSchirm(ALARM_FLOW, alarm + 3);
        amSchirm(COPY_TO_WV1, 1);
    }
    EXPECT_EQ(para(ALARM_FLOW), alarm + 3);
    // Two positions, 0 and 1, and the 53 from 4 to 56 make 55.
    EXPECT_EQ(i16SchreibAdresseWV1, 55); // positions 0, 1, 4 to 56
    EXPECT_EQ(para(COPY_TO_WV1), 0);

    // A remote writer's flow alarm needs no answer; its copy request waits
    // for the operator and is made only on yes, in the GUI thread.
    {
        // The position is shared between threads and is reset under its lock. The block releases
        // the lock before the other thread starts.
        std::lock_guard<platform::PiMutex> lock(WV_EEPROM_StackLock(1));
        i16SchreibAdresseWV2 = 0;
    }
    std::thread companion([&] {
        fern(ALARM_FLOW, alarm + 4);
        fern(COPY_TO_WV2, 1);
    });
    companion.join();
    EXPECT_EQ(para(ALARM_FLOW), alarm + 4);
    EXPECT_EQ(i16SchreibAdresseWV2, 0);
    Bediener bediener(Bediener::Rechts);
    CheckForDialogBox();
    // One message only, the question about the copy. The flow alarm from the same thread was taken
    // without asking.
    EXPECT_EQ(bediener.gesehen.size(), 1u);
    EXPECT_EQ(i16SchreibAdresseWV2, 55);
    vWasserVerteilerBilderZuruecksetzen();
}

TEST_F(Nebenwirkungen, SmallEffectsOnTheControllerAndTheBridge)
{
    // Self-optimisation: RAM only, the zone's phase follows.
    fern(OPTIMIERUNG, 1, 0);
    EXPECT_EQ(rz[0].optphase, 1);
    EXPECT_EQ(para(OPTIMIERUNG), 1);
    // fern asks for the value to be stored, but the EEPROM must still hold 0.
    EXPECT_EQ(get_parameter(OPTIMIERUNG, 0, LESE_EAROM_WERT), 0);
    fern(OPTIMIERUNG, 0, 0);
    EXPECT_EQ(rz[0].optphase, 0);

    WatchdogCounterIstwertOpcUa = 50;
    fern(ISTWERT_OPC_UA, 40);
    EXPECT_EQ(WatchdogCounterIstwertOpcUa, 0);

    VALVE_DT_X_Veraendert = false;
    // Writing the value already there must not count as a change; one more than it must set the
    // flag.
    fern(VALVE_DT_X, T_INTEGER32(get_parameter(VALVE_DT_X, 4, LESE_RAM)), 4);
    EXPECT_FALSE(VALVE_DT_X_Veraendert);
    fern(VALVE_DT_X, T_INTEGER32(get_parameter(VALVE_DT_X, 4, LESE_RAM)) + 1, 4);
    EXPECT_TRUE(VALVE_DT_X_Veraendert);

    fern(AUSGAENGE_4, 0x105);
    // Of 0x105 only the low byte, 5, arrives as the output index. The parameter itself goes back
    // to 0.
    EXPECT_EQ(OutputIndexWV_Ventil, 5);
    EXPECT_EQ(para(AUSGAENGE_4), 0);

    NodeProcess bruecke;
    std::vector<QByteArray> gesendet;
    bruecke.SetzeSender([&](const QByteArray &n) { gesendet.push_back(n); });
    // The write reaches the bridge through this global pointer to a local object. It is cleared
    // after the join, when the other thread can no longer use it, and before the object goes out
    // of scope.
    proc = &bruecke;
    std::thread companion([] {
        fern(LINKDOCK_ZULASSEN, 0);
        fern(LINKDOCK_ZULASSEN, 1);
    });
    companion.join();
    proc = nullptr;
    bruecke.CheckAlarmsAndOthers(); // the bridge's next send tick
    // Two writes but one message: the 0 sends nothing, and the 1 is sent when the bridge's tick
    // runs in this thread.
    EXPECT_EQ(gesendet, std::vector<QByteArray>{"resetAndAllowAdoption::%%::1800000::%EOM%::"});
    EXPECT_EQ(para(LINKDOCK_ZULASSEN), 0);
    Bediener bediener(Bediener::Rechts);
    CheckForDialogBox();
    EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(T1192_DIALOG_LinkDockZugelassen)});
}

} // namespace
