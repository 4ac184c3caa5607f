// Alarm states, the alarm log ring and its file alog.dat.
#include "Application/PC/AlarmLogDatei.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/NodeProcess.h"
#include "support/HostRoot.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

const QString kAlog = QStringLiteral("/home/root/alog.dat");

// Day and month are both 3, so a date word of 0x0303 does not show which half holds which. The
// time does: 14 is the low byte and 5 the high byte of 0x050E.
QDateTime festeZeit() { return QDateTime(QDate(2026, 3, 3), QTime(14, 5)); }

// The companion bridge of the test, with empty queues from neueBruecke() on;
// the alarm indexes queued for it, raised or reset, oldest first.
std::unique_ptr<NodeProcess> node;
// node owns the bridge and proc only borrows it for the alarm code, so proc has to be set again
// whenever node is replaced. A second call within a test drops everything queued so far.
void neueBruecke()
{
    node = std::make_unique<NodeProcess>();
    proc = node.get();
}
std::vector<int> gesetzt() { return node->WartendeAlarme(); }
std::vector<int> rueckgesetzt() { return node->WartendeAlarmResets(); }

// The lookup has to leave a terminated text in the buffer, because fromUtf16 gets no length and
// reads up to the first zero word.
QString textVon(int id, int modus)
{
    T_UNSIGNED16 puffer[701];
    vFkt_GetDfString16(puffer, id, modus);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(puffer));
}

// One file record as five words in file order (time, date, index, extra, zone).
std::vector<int> dateiRecord(const QByteArray &datei, int slot)
{
    // Words are stored low byte first: the bytes 0E 05 give 0x050E. Going through unsigned char
    // keeps a byte such as 0xFF from being sign-extended into the other half, and the final
    // int16_t brings negative words back, so FF FF reads as -1.
    std::vector<int> w;
    for (int i = 0; i < 5; ++i) {
        const int lo = static_cast<unsigned char>(datei[10 * slot + 2 * i]);
        const int hi = static_cast<unsigned char>(datei[10 * slot + 2 * i + 1]);
        w.push_back(int(int16_t(lo | (hi << 8))));
    }
    return w;
}

// The ring as five words per slot, in file order, for comparing with the file.
QByteArray ringAlsDatei()
{
    QByteArray b;
    // Has to write the same word order and byte order as the file, or every comparison with
    // alog.dat fails. A negative extra value comes out in two's complement: -3 becomes FD FF.
    for (const _sLogBuch &e : sLogBuch) {
        for (int w : {int(e.h_min.u16.load()), int(e.M_d.u16.load()), int(e.Al_Index.load()), int(e.Zusatz.load()),
                      int(e.Zone.load())}) {
            b.append(char(w & 0xFF));
            b.append(char((w >> 8) & 0xFF));
        }
    }
    return b;
}

// Alarm states, ring, write index and the special flags are global and outlive a test, so SetUp
// puts them all back before it loads an empty log. root is a member and thus exists before SetUp
// and until after TearDown, which covers all file access of a test.
class AlarmLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        vAlarmeAufStartZustand();
        vSetzeAlarmZeitquelle(&festeZeit);
        // The stored write index has to be 0 before the load below. An index pointing at an empty
        // slot is taken as stored, so a leftover 40 would put the first entry of the next test in
        // slot 40.
        put_parameter(LOGBUCH_ZEIGER, 0, 0, 4, FALSE);
        err8 = 0;
        // These flags start at the opposite of what clearing the log sets, so that
        // ClearingTheLogReleasesActiveAlarmsAndRequestsResets sees real changes.
        bResetSTB = false;
        status_lock_stb = true;
        u16SonderBefehl[0] = 0;
        u16SonderBefehlWV[0] = 0;
        u16SonderBefehlWV[1] = 0;
        neueBruecke();
        // The same two steps as at a program start, in this order: first the file is made ready,
        // then its records go into the ring.
        InitAlLogFile();
        vKopiereLogEintraegeAusFlashInsRam();
    }
    void TearDown() override
    {
        // proc is cleared before the bridge is destroyed, otherwise the alarm code would be left
        // with a pointer to a deleted object.
        proc = nullptr;
        node.reset();
        vAlarmeAufStartZustand();
        vSetzeAlarmZeitquelle(nullptr);
    }
    // A restart: states and ring back to process start, then the start-up load.
    void neustart()
    {
        // Only the memory is reset. The file and LOGBUCH_ZEIGER stay as they are, since these two
        // are what carries the log across a restart.
        vAlarmeAufStartZustand();
        InitAlLogFile();
        vKopiereLogEintraegeAusFlashInsRam();
    }
    // Raises and clears each alarm once, so that each gets one entry.
    void eintraege(const std::vector<eAlarmIndex> &alarme)
    {
        // An alarm becomes active on call AlarmDelay + 1, hence the <= in the loop: a delay of 0
        // needs one call, a delay of 60 needs 61. The clearing call passes 1 so that latching
        // alarms such as AL_FILM go too; an alarm still active would get no new entry the next
        // time.
        for (eAlarmIndex a : alarme) {
            for (int i = 0; i <= AlarmListe[a].AlarmDelay; ++i)
                SetzeAlarmLogbuchEintrag(a, 0);
            QuittiereAlarmLogbuchEintrag(a, 1);
        }
    }

    HostRoot root;
};

// 72 records of 10 bytes make 720. In an empty record only the third word, the alarm index,
// differs from zero: it is FFFF, that is -1, because 0 would pass for a real table index.
TEST_F(AlarmLog, FreshFileHoldsSeventyTwoEmptyRecords)
{
    const QByteArray datei = root.read(kAlog);
    ASSERT_EQ(datei.size(), 720);
    for (int slot = 0; slot < 72; ++slot)
        EXPECT_EQ(datei.mid(10 * slot, 10), QByteArray::fromHex("00000000ffff00000000")) << slot;
    EXPECT_EQ(GetZaehlerAlarmLogIndex(), 0);
}

// With a delay of 10, calls 1 to 10 leave the alarm inactive and call 11 activates and logs it.
// Further calls while it is active change nothing.
TEST_F(AlarmLog, AlarmBecomesActiveAfterItsDelayAndIsLoggedOnce)
{
    struct Fall {
        eAlarmIndex alarm;
        int delay;
    };
    const Fall faelle[] = {{AL_DURCHFLUSS_WARNUNG, 10}, {AL_PRESSOSTAT, 1}, {AL_DRUCK_LOW, 0}, {AL_RUECK, 200}};
    int slot = 0;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.alarm);
        // Pins the delay in the alarm table itself, so a changed table entry fails here and not in
        // the counting below.
        ASSERT_EQ(AlarmListe[f.alarm].AlarmDelay, f.delay);
        for (int i = 0; i < f.delay; ++i)
            SetzeAlarmLogbuchEintrag(f.alarm, 77);
        EXPECT_EQ(AlVar[f.alarm].AlarmGesetzt, 0);
        EXPECT_EQ(GetZaehlerAlarmLogIndex(), slot);
        SetzeAlarmLogbuchEintrag(f.alarm, 77);
        EXPECT_EQ(AlVar[f.alarm].AlarmGesetzt, 1);
        ++slot;
        for (int i = 0; i < 5; ++i)
            SetzeAlarmLogbuchEintrag(f.alarm, 77);
        EXPECT_EQ(GetZaehlerAlarmLogIndex(), slot);
        EXPECT_EQ(get_parameter(LOGBUCH_ZEIGER, 0, 0), slot);
        // 3 March 14:05: time word 0x050E, date word 0x0303.
        EXPECT_EQ(dateiRecord(root.read(kAlog), slot - 1),
                  (std::vector<int>{0x050E, 0x0303, int(f.alarm), 77, 0}));
    }
    EXPECT_EQ(gesetzt(), (std::vector<int>{AL_DURCHFLUSS_WARNUNG, AL_PRESSOSTAT, AL_DRUCK_LOW, AL_RUECK}));
    EXPECT_EQ(root.read(kAlog), ringAlsDatei());
}

// Ten calls, a clearing call and ten more make 20 raises, yet none activates the alarm: the delay
// of 10 needs eleven calls without a clearing call between them. The single raise after that is
// the eleventh.
TEST_F(AlarmLog, ClearingCallBetweenRaisesRestartsTheCount)
{
    for (int i = 0; i < 10; ++i)
        SetzeAlarmLogbuchEintrag(AL_DURCHFLUSS_WARNUNG, 0);
    QuittiereAlarmLogbuchEintrag(AL_DURCHFLUSS_WARNUNG, 0);
    for (int i = 0; i < 10; ++i)
        SetzeAlarmLogbuchEintrag(AL_DURCHFLUSS_WARNUNG, 0);
    EXPECT_EQ(AlVar[AL_DURCHFLUSS_WARNUNG].AlarmGesetzt, 0);
    EXPECT_EQ(GetAlarmIndex(0), AL_NO_ALARM);
    SetzeAlarmLogbuchEintrag(AL_DURCHFLUSS_WARNUNG, 0);
    EXPECT_EQ(AlVar[AL_DURCHFLUSS_WARNUNG].AlarmGesetzt, 1);
    EXPECT_EQ(GetAlarmIndex(0), AL_DURCHFLUSS_WARNUNG);
}

// The second argument tells the two kinds of clearing apart: with 0 a latching alarm stays active
// and no reset is queued for the companion, with 1 it is released and exactly one reset is queued.
TEST_F(AlarmLog, LatchingAlarmStaysUntilAcknowledged)
{
    for (int i = 0; i <= 60; ++i)
        SetzeAlarmLogbuchEintrag(AL_FILM, 0);
    ASSERT_EQ(AlVar[AL_FILM].AlarmGesetzt, 1);
    for (int i = 0; i < 3; ++i)
        QuittiereAlarmLogbuchEintrag(AL_FILM, 0);
    EXPECT_EQ(AlVar[AL_FILM].AlarmGesetzt, 1);
    EXPECT_TRUE(rueckgesetzt().empty());
    QuittiereAlarmLogbuchEintrag(AL_FILM, 1);
    EXPECT_EQ(AlVar[AL_FILM].AlarmGesetzt, 0);
    EXPECT_EQ(rueckgesetzt(), std::vector<int>{AL_FILM});
    // The entry stays; the next occurrence after its delay writes a new one.
    EXPECT_EQ(GetAlarmIndex(0), AL_FILM);
    EXPECT_EQ(GetZaehlerAlarmLogIndex(), 1);
}

TEST_F(AlarmLog, RestartAndFirmwareEntriesAreNotSentToTheCompanion)
{
    SetzeAlarmLogbuchEintrag(AL_ZRP2_RESET, 0);
    SetzeAlarmLogbuchEintrag(AL_NEUE_FIRMWARE, 2423);
    SetzeAlarmLogbuchEintrag(AL_EAROM, 1353);
    EXPECT_EQ(GetAlarmIndex(2), AL_ZRP2_RESET);
    EXPECT_EQ(GetAlarmIndex(1), AL_NEUE_FIRMWARE);
    EXPECT_EQ(gesetzt(), std::vector<int>{AL_EAROM});
    // The exception covers raising only: the reset of AL_ZRP2_RESET is queued although its raise
    // was not.
    QuittiereAlarmLogbuchEintrag(AL_ZRP2_RESET, 0);
    EXPECT_EQ(rueckgesetzt(), std::vector<int>{AL_ZRP2_RESET});
    // Without a companion bridge nothing is queued, the log still fills.
    proc = nullptr;
    SetzeAlarmLogbuchEintrag(AL_LECKAGE, 0);
    QuittiereAlarmLogbuchEintrag(AL_LECKAGE, 0);
    EXPECT_EQ(GetAlarmIndex(0), AL_LECKAGE);
    // node still exists while proc is null, so its queues can be read and must hold just the one
    // raise and one reset from before.
    EXPECT_EQ(gesetzt().size(), 1u);
    EXPECT_EQ(rueckgesetzt().size(), 1u);
}

// Zones run from 0 to 15 and use column zone + 1 of AlVarWV, so zone 15 is found in column 16 and
// its record carries 16 as zone word. That keeps zone word 0 free for alarms of the unit.
// Distributor alarms are not queued for the companion, neither raised nor reset.
TEST_F(AlarmLog, DistributorAlarmUsesColumnZonePlusOne)
{
    // delay 12
    for (int i = 0; i <= 12; ++i)
        SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_DF_LOW_X, 15, 9);
    EXPECT_EQ(AlVarWV[AL_WV_DF_LOW_X][16].AlarmGesetzt, 1);
    EXPECT_EQ(GetAlarmIndex(0), AL_WV_DF_LOW_X);
    EXPECT_EQ(GetAlarmEintragZone(0), 16);
    EXPECT_EQ(dateiRecord(root.read(kAlog), 0), (std::vector<int>{0x050E, 0x0303, AL_WV_DF_LOW_X, 9, 16}));
    // Zones outside 0 to 15 have to be ignored. Without the check, -1 would land in column 0 and
    // 16 or 100 beyond the last zone's column.
    for (int zone : {16, -1, 100}) {
        for (int i = 0; i <= 12; ++i)
            SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_DF_LOW_X, zone, 0);
        QuittiereAlarmLogbuchEintragWasserVerteiler(AL_WV_DF_LOW_X, zone, 1);
    }
    EXPECT_EQ(AlVarWV[AL_WV_DF_LOW_X][0].AlarmGesetzt, 0);
    EXPECT_EQ(GetZaehlerAlarmLogIndex(), 1);
    QuittiereAlarmLogbuchEintragWasserVerteiler(AL_WV_DF_LOW_X, 15, 0);
    EXPECT_EQ(AlVarWV[AL_WV_DF_LOW_X][16].AlarmGesetzt, 0);
    EXPECT_TRUE(gesetzt().empty());
    EXPECT_TRUE(rueckgesetzt().empty());
}

// The result is a bit mask over the active alarms: 1 for a warning, 2 for an alarm, 3 for both,
// while a note adds nothing. Clearing the warning takes 3 back to 2.
TEST_F(AlarmLog, CheckAlarmeCombinesPriorities)
{
    EXPECT_EQ(CheckAlarme(), 0);
    SetzeAlarmLogbuchEintrag(AL_SENSOR_REGEL_FUER_EXT, 0);
    EXPECT_EQ(CheckAlarme(), 0);
    SetzeAlarmLogbuchEintrag(AL_DRUCK_LOW, 0); // warning
    EXPECT_EQ(CheckAlarme(), 1);
    SetzeAlarmLogbuchEintrag(AL_LECKAGE, 0); // alarm
    EXPECT_EQ(CheckAlarme(), 3);
    QuittiereAlarmLogbuchEintrag(AL_DRUCK_LOW, 0);
    EXPECT_EQ(CheckAlarme(), 2);

    EXPECT_EQ(CheckAlarmeWasserVerteiler(), 0);
    SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_ABBRUCH_REGELUNG_WG_TEMP_SCHWANKUNGEN, 3, 0); // warning
    EXPECT_EQ(CheckAlarmeWasserVerteiler(), 1);
    for (int i = 0; i <= 6; ++i)
        SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_BOARD, 0, 0); // alarm
    EXPECT_EQ(CheckAlarmeWasserVerteiler(), 3);
    // The two sums are kept apart: active distributor alarms do not change the unit's result.
    EXPECT_EQ(CheckAlarme(), 2);
}

// Form 0 is date and time on two lines, 1 the message number, 2 the text with its extra value, 3
// everything on one line ending in CR LF, 4 the help text. The extra value is filled up to four
// digits, so 7 becomes 0007, and the number in form 3 is padded to width four, so 995 gets a
// leading blank.
TEST_F(AlarmLog, EntryTextForms)
{
    SetzeAlarmLogbuchEintrag(AL_EAROM, 1353);
    // Without this clearing call AL_EAROM would still be active, and the raise with 7 would write
    // no second entry.
    QuittiereAlarmLogbuchEintrag(AL_EAROM, 0);
    SetzeAlarmLogbuchEintrag(AL_EAROM, 7);
    for (int i = 0; i <= 6; ++i)
        SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_BOARD, 1, 0);
    SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_ABBRUCH_REGELUNG_WG_TEMP_SCHWANKUNGEN, 4, 0);
    // entries: 0 general distributor alarm, 1 board 1, 2 EAROM/7, 3 EAROM/1353
    const QString earom = textVon(T249_H2210_FehlerEAROM, 1);
    const QString board = textVon(T1396_H995_WasserverteilerBoardMissing, 1);
    const QString allg = textVon(T1366_H5060_RegTempSchwNichtErfolgreich, 1);
    struct Fall {
        int eintrag, art;
        QString erwartet;
    };
    // The board alarm was raised for zone 1 and shows 2, the zone counted from one. A blank
    // separates it from the text in form 2 but not in form 3. Entry 0 was raised for zone 4, yet
    // its text names no zone.
    const Fall faelle[] = {
        {3, 0, QStringLiteral("  3.03.\n 14:05 ")},
        {3, 1, QStringLiteral("2210")},
        {3, 2, earom + QStringLiteral(" 1353")},
        {2, 2, earom + QStringLiteral(" 0007")},
        {1, 2, board + QStringLiteral(" 2")},
        {0, 2, allg},
        {3, 3, QStringLiteral("  3.03. 14:05  Code: 2210,  ") + earom + QStringLiteral(" 1353\r\n")},
        {1, 3, QStringLiteral("  3.03. 14:05  Code:  995,  ") + board + QStringLiteral("2\r\n")},
        {3, 4, textVon(T001_Leertext, 0)},
        {1, 4, textVon(T1397_H995_HILFE_WVBoardFehlt, 0)},
    };
    for (const Fall &f : faelle) {
        QString s;
        EXPECT_EQ(CreateAlarmEintragString(s, f.eintrag, f.art), TRUE);
        EXPECT_EQ(s.toStdString(), f.erwartet.toStdString()) << f.eintrag << " form " << f.art;
    }
    // An unknown form on a filled entry still returns TRUE and leaves the string as it was. An
    // empty entry returns FALSE and clears the string, even for form 5, which has no text of its
    // own here.
    QString unveraendert = QStringLiteral("x");
    EXPECT_EQ(CreateAlarmEintragString(unveraendert, 0, 9), TRUE);
    EXPECT_EQ(unveraendert, QStringLiteral("x"));
    for (int art = 0; art <= 5; ++art) {
        QString s = QStringLiteral("alt");
        EXPECT_EQ(CreateAlarmEintragString(s, 4, art), FALSE);
        EXPECT_TRUE(s.isEmpty());
    }
}

// Classes by entry: 1 and 2 are an alarm active and over, 3 and 4 a warning active and over, 5 an
// active note, 0 an empty entry. The class is worked out from the present alarm state, so clearing
// an alarm changes its old entry's class without touching the log.
TEST_F(AlarmLog, ColourClassFollowsPriorityAndActivity)
{
    SetzeAlarmLogbuchEintrag(AL_LECKAGE, 0);              // alarm
    SetzeAlarmLogbuchEintrag(AL_DRUCK_LOW, 0);            // warning
    SetzeAlarmLogbuchEintrag(AL_SENSOR_REGEL_FUER_EXT, 0); // note
    SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_ERR0_IO, 0, 0);
    // newest first: WV alarm, note, warning, alarm
    EXPECT_EQ(GetEintragFarbe(0), 1);
    EXPECT_EQ(GetEintragFarbe(1), 5);
    EXPECT_EQ(GetEintragFarbe(2), 3);
    EXPECT_EQ(GetEintragFarbe(3), 1);
    EXPECT_EQ(GetEintragFarbe(4), 0);
    QuittiereAlarmLogbuchEintrag(AL_LECKAGE, 0);
    QuittiereAlarmLogbuchEintrag(AL_DRUCK_LOW, 0);
    QuittiereAlarmLogbuchEintragWasserVerteiler(AL_WV_ERR0_IO, 0, 0);
    EXPECT_EQ(GetEintragFarbe(0), 2);
    EXPECT_EQ(GetEintragFarbe(2), 4);
    EXPECT_EQ(GetEintragFarbe(3), 2);
}

// Entry n is at slot (write index - 1 - n), wrapped at 72. With write index 2, entries 0, 1 and 2
// are at slots 1, 0 and 71. After 70 more entries the index has wrapped to 0, so the newest is at
// slot 71 and entry 71 is the first one written, in slot 0.
TEST_F(AlarmLog, EntryZeroIsTheSlotBeforeTheWriteIndex)
{
    eintraege({AL_LECKAGE, AL_DRUCK_LOW});
    EXPECT_EQ(i16Fkt_AlarmLogSlot(0), 1);
    EXPECT_EQ(i16Fkt_AlarmLogSlot(1), 0);
    EXPECT_EQ(i16Fkt_AlarmLogSlot(2), 71);
    for (int i = 0; i < 70; ++i)
        eintraege({AL_DRUCK_HIGH});
    EXPECT_EQ(GetZaehlerAlarmLogIndex(), 0);
    EXPECT_EQ(i16Fkt_AlarmLogSlot(0), 71);
    EXPECT_EQ(GetAlarmIndex(71), AL_LECKAGE);
    EXPECT_EQ(GetAlarmIndex(-1), AL_NO_ALARM);
    EXPECT_EQ(GetAlarmIndex(72), AL_NO_ALARM);
}

// The distributor entry has a zone word above 0 and a negative extra value, so the comparison also
// covers the sign and the zone + 1 form on the way through the file.
TEST_F(AlarmLog, RestartRestoresLogAndWriteIndexExactly)
{
    eintraege({AL_LECKAGE, AL_DRUCK_LOW, AL_EAROM});
    SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_ERR0_IO, 7, -3);
    const QByteArray vorher = ringAlsDatei();
    ASSERT_EQ(GetZaehlerAlarmLogIndex(), 4);
    neustart();
    EXPECT_EQ(ringAlsDatei(), vorher);
    EXPECT_EQ(GetZaehlerAlarmLogIndex(), 4);
    EXPECT_EQ(root.read(kAlog), vorher);
    // The next entry continues after the newest one.
    eintraege({AL_FILM});
    EXPECT_EQ(GetAlarmIndex(0), AL_FILM);
    EXPECT_EQ(GetAlarmIndex(1), AL_WV_ERR0_IO);
    EXPECT_EQ(GetAlarmEintragZone(1), 8);
}

// A write index outside the ring restarts at 0; one that then stands at a
// filled slot while the ring has room (lost, as with a new EEPROM) goes on
// after the newest entry, so that no entry of the history is overwritten.
TEST_F(AlarmLog, LostWriteIndexGoesOnAfterTheNewestEntry)
{
    eintraege({AL_LECKAGE, AL_USB, AL_STB});
    for (int zeiger : {72, -1, 1000, 0, 1}) {
        // The stored index is set again for each case because the restart before it may have
        // stored the corrected one. The three entries fill slots 0 to 2 and all carry the same
        // fixed time, so their times cannot tell which is newest; the expected index is 3 in each
        // case.
        put_parameter(LOGBUCH_ZEIGER, 0, T_INTEGER16(zeiger), 4, FALSE);
        neustart();
        EXPECT_EQ(GetZaehlerAlarmLogIndex(), 3) << zeiger;
        EXPECT_EQ(GetAlarmIndex(0), AL_STB) << zeiger;
        EXPECT_EQ(GetAlarmIndex(2), AL_LECKAGE) << zeiger;
    }
    // An index at an empty slot is taken as stored.
    put_parameter(LOGBUCH_ZEIGER, 0, 40, 4, FALSE);
    neustart();
    EXPECT_EQ(GetZaehlerAlarmLogIndex(), 40);
    // A full ring has no room: the index stays where it was stored.
    std::vector<eAlarmIndex> voll(ALARM_LOG_EINTRAEGE, AL_USB);
    // Slots 0 to 2 are still filled, so this restart moves the index to 3. The 72 new entries then
    // go once round the ring and leave no slot empty. The stored 1000 falls back to 0 and, with no
    // room to look for, stays there.
    put_parameter(LOGBUCH_ZEIGER, 0, 0, 4, FALSE);
    neustart();
    eintraege(voll);
    put_parameter(LOGBUCH_ZEIGER, 0, 1000, 4, FALSE);
    neustart();
    EXPECT_EQ(GetZaehlerAlarmLogIndex(), 0);
}

// One bad word or a wrong length discards the whole log, not just the record concerned, and also
// resets the write index and rewrites the file with 720 bytes of empty records.
TEST_F(AlarmLog, InvalidOrDamagedFileEmptiesTheLog)
{
    struct Fall {
        const char *name;
        int slot, wort, wert; // one word of the file changed, or
        int laenge;           // the file cut to (or grown to) this length
    };
    // The zone word decides which table limits the index: 0 means the unit table, 1 to 16 the
    // distributor table. So 23 is refused in slot 6, whose zone word is 5, though it would be a
    // valid unit index.
    const Fall faelle[] = {
        {"unit index 85", 3, 2, 85, 720},
        {"distributor index 23", 6, 2, 23, 720},
        {"zone word 17", 5, 4, 17, 720},
        {"zone word -2", 0, 4, -2, 720},
        {"unit index -5", 2, 2, -5, 720},
        {"short file", -1, 0, 0, 719},
        {"half a file", -1, 0, 0, 360},
        {"empty file", -1, 0, 0, 0},
        {"long file", -1, 0, 0, 1000},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        vAlarmeAufStartZustand();
        // Each case starts from an empty file and index 0, otherwise the slots named in the table
        // would not be the ones filled.
        put_parameter(LOGBUCH_ZEIGER, 0, 0, 4, FALSE);
        root.write(kAlog, AlogLeererInhalt());
        InitAlLogFile();
        vKopiereLogEintraegeAusFlashInsRam();
        eintraege({AL_LECKAGE, AL_DRUCK_LOW, AL_DRUCK_HIGH, AL_EAROM, AL_FILM, AL_STB});
        SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_ERR0_IO, 4, 0); // zone word 5 in slot 6
        QByteArray datei = root.read(kAlog);
        ASSERT_EQ(datei.size(), 720);
        if (f.slot >= 0) {
            datei[10 * f.slot + 2 * f.wort] = char(f.wert & 0xFF);
            datei[10 * f.slot + 2 * f.wort + 1] = char((f.wert >> 8) & 0xFF);
        }
        // When the array grows to 1000 bytes Qt leaves the added ones undefined, so the refusal
        // must come from the length alone.
        datei.resize(f.laenge);
        root.write(kAlog, datei);
        neustart();
        EXPECT_EQ(GetZaehlerAlarmLogIndex(), 0);
        for (int n = 0; n < 72; ++n)
            EXPECT_EQ(GetAlarmIndex(n), AL_NO_ALARM) << n;
        EXPECT_EQ(root.read(kAlog), AlogLeererInhalt());
    }
}

TEST_F(AlarmLog, ValidEdgeValuesAreKept)
{
    // Index 84 of the unit table and 22 of the distributor table with zone 16.
    eintraege({AL_ISTWERT_OPCUA_MB});
    SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_MAX_TEMP_UEBER_ZONE_X, 15, -32768);
    // Together with the call above these are 17 raises, enough to pass the alarm's delay. The
    // extra value -32768 is the lowest a 16-bit word can hold.
    for (int i = 0; i < 16; ++i)
        SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_MAX_TEMP_UEBER_ZONE_X, 15, -32768);
    const QByteArray vorher = ringAlsDatei();
    neustart();
    EXPECT_EQ(ringAlsDatei(), vorher);
    EXPECT_EQ(GetAlarmIndex(0), AL_WV_MAX_TEMP_UEBER_ZONE_X);
}

// The raises are kept back until the load: the file stays unchanged, then they follow the three
// stored entries, which makes the index 5. Written at once, they would have overwritten the
// history from slot 0 on.
TEST_F(AlarmLog, RaisesBeforeTheLoadAreEnteredAfterTheStoredHistory)
{
    eintraege({AL_LECKAGE, AL_DRUCK_LOW, AL_DRUCK_HIGH});
    const QByteArray historie = root.read(kAlog);
    // Next start: the parameter load raises alarms before the log is loaded.
    vAlarmeAufStartZustand();
    // neustart() cannot be used here, because the raises have to fall between its two steps.
    InitAlLogFile();
    SetzeAlarmLogbuchEintrag(AL_NEUE_FIRMWARE, 2423);
    SetzeAlarmLogbuchEintrag(AL_EAROM, 1000 + 12);
    EXPECT_EQ(root.read(kAlog), historie);
    vKopiereLogEintraegeAusFlashInsRam();
    EXPECT_EQ(GetZaehlerAlarmLogIndex(), 5);
    EXPECT_EQ(get_parameter(LOGBUCH_ZEIGER, 0, 0), 5);
    const int erwartet[] = {AL_EAROM, AL_NEUE_FIRMWARE, AL_DRUCK_HIGH, AL_DRUCK_LOW, AL_LECKAGE};
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(GetAlarmIndex(n), erwartet[n]) << n;
    // The load fills the ring but must not reset the states, or an alarm raised before it would be
    // logged a second time.
    EXPECT_EQ(AlVar[AL_EAROM].AlarmGesetzt, 1);
    EXPECT_EQ(root.read(kAlog), ringAlsDatei());
}

// Clearing drops both the raise still waiting and the history in the file, so the load that
// follows has nothing to bring back.
TEST_F(AlarmLog, ClearBeforeTheLoadDiscardsTheStoredLog)
{
    eintraege({AL_LECKAGE, AL_DRUCK_LOW});
    vAlarmeAufStartZustand();
    InitAlLogFile();
    SetzeAlarmLogbuchEintrag(AL_NEUE_FIRMWARE, 2020);
    LoescheAlarmLogBuch(); // software change from an old release
    vKopiereLogEintraegeAusFlashInsRam();
    EXPECT_EQ(GetAlarmIndex(0), AL_NO_ALARM);
    EXPECT_EQ(GetZaehlerAlarmLogIndex(), 0);
    EXPECT_EQ(root.read(kAlog), AlogLeererInhalt());
}

// Neighbouring entries differ, so a shift by one place too many or too few shows up in the
// comparison.
TEST_F(AlarmLog, DeletingAnEntryClosesTheGap)
{
    std::vector<eAlarmIndex> alle;
    for (int i = 0; i < 72; ++i)
        alle.push_back(i % 2 ? AL_DRUCK_LOW : AL_LECKAGE);
    alle[0] = AL_STB; // oldest
    eintraege(alle);
    neueBruecke(); // the fill overflowed the companion's queue
    SetzeAlarmLogbuchEintrag(AL_FILM, 0); // not active yet (delay 60)
    ASSERT_EQ(GetZaehlerAlarmLogIndex(), 0);
    SetzeAlarmLogbuchEintrag(AL_IO_BOARD, 0);
    SetzeAlarmLogbuchEintrag(AL_IO_BOARD, 0);
    SetzeAlarmLogbuchEintrag(AL_IO_BOARD, 0); // newest, overwrote the STB entry, active
    ASSERT_EQ(GetAlarmIndex(0), AL_IO_BOARD);
    std::vector<int> vorher;
    for (int n = 0; n < 72; ++n)
        vorher.push_back(GetAlarmIndex(n));

    // The write index stays at 1 and the older entries each move one slot towards it: the former
    // entry 1 goes from slot 71 to slot 0. The gap ends up at slot 1, which is the next to be
    // written. Deleting an active alarm's entry also ends the alarm and queues its reset.
    LoescheAlarmLogbuchEintrag(0);
    EXPECT_EQ(AlVar[AL_IO_BOARD].AlarmGesetzt, 0);
    EXPECT_EQ(rueckgesetzt().back(), AL_IO_BOARD);
    EXPECT_EQ(GetZaehlerAlarmLogIndex(), 1);
    for (int n = 0; n < 71; ++n)
        EXPECT_EQ(GetAlarmIndex(n), vorher[n + 1]) << n;
    EXPECT_EQ(GetAlarmIndex(71), AL_NO_ALARM);
    EXPECT_EQ(root.read(kAlog), ringAlsDatei());

    // Entry 70 is now the oldest one: deleting it only empties its slot.
    const int neuester = GetAlarmIndex(0);
    LoescheAlarmLogbuchEintrag(70);
    EXPECT_EQ(GetAlarmIndex(70), AL_NO_ALARM);
    EXPECT_EQ(GetAlarmIndex(0), neuester);
    // Deleting in the middle stops at the empty place.
    LoescheAlarmLogbuchEintrag(10);
    EXPECT_EQ(GetAlarmIndex(69), AL_NO_ALARM);
    EXPECT_EQ(root.read(kAlog), ringAlsDatei());
    LoescheAlarmLogbuchEintrag(72); // ignored
    LoescheAlarmLogbuchEintrag(-1);
    EXPECT_EQ(root.read(kAlog), ringAlsDatei());
}

// The oldest entry is in slot 0, right after the newest one in slot 71 when going round the ring.
// The shift has to stop there and not carry the newest entry into the freed slot.
TEST_F(AlarmLog, DeletingTheOldestOfAFullLogOnlyEmptiesItsSlot)
{
    for (int i = 0; i < 72; ++i)
        eintraege({i == 0 ? AL_LECKAGE : AL_DRUCK_LOW});
    LoescheAlarmLogbuchEintrag(71);
    EXPECT_EQ(GetAlarmIndex(71), AL_NO_ALARM);
    for (int n = 0; n < 71; ++n)
        EXPECT_EQ(GetAlarmIndex(n), AL_DRUCK_LOW);
}

TEST_F(AlarmLog, ClearingTheLogReleasesActiveAlarmsAndRequestsResets)
{
    for (int i = 0; i <= 4; ++i)
        SetzeAlarmLogbuchEintrag(AL_STB, 0);
    for (int i = 0; i <= 16; ++i)
        SetzeAlarmLogbuchEintrag(AL_IO_ERR_CONNECTION, 0);
    for (int i = 0; i <= 6; ++i)
        SetzeAlarmLogbuchEintragWasserVerteiler(AL_WV_BOARD, 1, 0);
    eintraege({AL_LECKAGE});
    ASSERT_EQ(AlVar[AL_STB].AlarmGesetzt, 1);
    LoescheAlarmLogBuch();
    EXPECT_EQ(AlVar[AL_STB].AlarmGesetzt, 0);
    EXPECT_EQ(AlVar[AL_IO_ERR_CONNECTION].AlarmGesetzt, 0);
    EXPECT_EQ(AlVarWV[AL_WV_BOARD][2].AlarmGesetzt, 0);
    EXPECT_TRUE(bResetSTB);
    EXPECT_FALSE(status_lock_stb);
    EXPECT_EQ(u16SonderBefehl[0], 1);
    // The command is indexed by the zone as raised, 1, while the alarm state above is in column 2.
    // Zone 0 had no alarm and gets no command.
    EXPECT_EQ(u16SonderBefehlWV[1], 1);
    EXPECT_EQ(u16SonderBefehlWV[0], 0);
    // AL_LECKAGE comes first because eintraege() had already cleared it. The board alarm is
    // missing, as distributor alarms queue no resets.
    EXPECT_EQ(rueckgesetzt(), (std::vector<int>{AL_LECKAGE, AL_STB, AL_IO_ERR_CONNECTION}));
    EXPECT_EQ(GetZaehlerAlarmLogIndex(), 0);
    EXPECT_EQ(GetAlarmIndex(0), AL_NO_ALARM);
    EXPECT_EQ(root.read(kAlog), AlogLeererInhalt());
}

// Clearing has to write all 720 bytes; emptying records in place would leave the 100-byte file too
// short to be accepted at the next load.
TEST_F(AlarmLog, ClearingRewritesAFullFileOverADamagedOne)
{
    eintraege({AL_LECKAGE});
    root.write(kAlog, QByteArray(100, 'x'));
    LoescheAlarmLogBuch();
    EXPECT_EQ(root.read(kAlog), AlogLeererInhalt());
}

// The entry stays in the ring although it could not be written, and AL_EAROM follows it with extra
// value 20000, which has five digits and is not cut to four.
TEST_F(AlarmLog, FailedFileWriteRaisesStorageAlarmInTheNextSlot)
{
    // The file has to go first, since mkpath cannot create a folder where a file of that name
    // exists.
    QFile::remove(root.file(kAlog));
    ASSERT_TRUE(QDir().mkpath(root.file(kAlog))); // a folder where the file should be
    SetzeAlarmLogbuchEintrag(AL_LECKAGE, 0);
    EXPECT_EQ(err8, 1);
    EXPECT_EQ(GetAlarmIndex(1), AL_LECKAGE);
    EXPECT_EQ(GetAlarmIndex(0), AL_EAROM);
    QString s;
    CreateAlarmEintragString(s, 0, 2);
    EXPECT_TRUE(s.endsWith(QStringLiteral(" 20000")));
    SetzeAlarmLogbuchEintrag(AL_DRUCK_LOW, 0); // AL_EAROM already active
    // The second write fails as well, but an active AL_EAROM is not logged again: two alarms and
    // one storage alarm make 3, not 4.
    EXPECT_EQ(GetZaehlerAlarmLogIndex(), 3);
    CreateAlarmEintragString(s, 0, 2);
    EXPECT_FALSE(s.contains(QStringLiteral(" 2")));
}

// Each thread has its own alarm, so the threads compete only for the write index, the ring and the
// file.
TEST_F(AlarmLog, ConcurrentRaisesNeverShareASlot)
{
    // Four threads, 18 entries each: exactly the 72 slots.
    const eAlarmIndex alarme[] = {AL_DRUCK_LOW, AL_DRUCK_HIGH, AL_DURCHFLUSS_DEFEKT, AL_LECKAGE};
    std::vector<std::thread> threads;
    for (eAlarmIndex a : alarme) {
        threads.emplace_back([a] {
            for (int i = 0; i < 18; ++i) {
                SetzeAlarmLogbuchEintrag(a, T_INTEGER16(i));
                QuittiereAlarmLogbuchEintrag(a, 0);
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(GetZaehlerAlarmLogIndex(), 0);
    for (eAlarmIndex a : alarme) {
        std::vector<int> zusaetze;
        for (const _sLogBuch &e : sLogBuch) {
            if (e.Al_Index == a)
                zusaetze.push_back(e.Zusatz);
        }
        // The extra value serves as a serial number. If two threads took the same slot, one entry
        // would be overwritten and a number from 0 to 17 would be missing here, even though the
        // write index might still come out as 0.
        std::sort(zusaetze.begin(), zusaetze.end());
        std::vector<int> alle(18);
        for (int i = 0; i < 18; ++i)
            alle[i] = i;
        EXPECT_EQ(zusaetze, alle) << a;
    }
    // Holds only if the file writes are ordered like the ring writes; an older record written late
    // would differ from its slot.
    EXPECT_EQ(root.read(kAlog), ringAlsDatei());
}

} // namespace
