// Distributor board images: word tables against the parameter table, the
// conversions, the image file (checked with a CRC of the test's own), the
// write stacks and copies as the simulated boards receive them, and the
// adoption of a board's contents.

#include "Application/PC/EaStack.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/WasserVerteiler.h"
#include "support/ParameterUmgebung.h"
#include "support/VerteilerUmgebung.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// CRC-16/MODBUS bit by bit, apart from the unit's table code.
uint16_t Crc16(const QByteArray &b)
{
    uint16_t crc = 0xFFFF;
    for (char c : b) {
        crc ^= uint8_t(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

QString BildDatei(const HostRoot &root) { return root.file("/home/root/public/WV1_WV2_EEPROM.dat"); }

QList<QByteArray> Zeilen(const HostRoot &root)
{
    QFile f(BildDatei(root));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> z = f.readAll().split('\n');
    if (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    return z;
}

void LeereBilder()
{
    if (!WV_ParameterSatz)
        WV_ParameterSatz = new WV1_WV2_EEPROM();
    for (int n = 0; n < WV_EEPROM_WORTE; ++n) {
        WV_ParameterSatz->InternWV1EEPROMcopy[n] = 0;
        WV_ParameterSatz->InternWV2EEPROMcopy[n] = 0;
    }
}

void Fuellstand(int board, int n)
{
    std::lock_guard<platform::PiMutex> lock(WV_EEPROM_StackLock(board));
    (board == 0 ? i16SchreibAdresseWV1 : i16SchreibAdresseWV2) = T_INTEGER16(n);
}

TEST(WasserVerteilerTabellen, BoardWordsAreExactlyTheParametersFlaggedForTheBoard)
{
    struct Board {
        T_UNSIGNED16 bit;
        T_INTEGER16 (*index)(T_INTEGER16, T_INTEGER16);
        const sWV_EEPROM_Parameter *tabelle;
        int zonenVon;
    } boards[] = {{SPEICHER_VERTEILER_1, get_WV1_EA_Index, EEPROM_ParaWV1, 0},
                  {SPEICHER_VERTEILER_2, get_WV2_EA_Index, EEPROM_ParaWV2, 8}};
    for (const Board &b : boards) {
        for (T_INTEGER16 n = 4; n <= 56; ++n) {
            if (n == 55)
                continue;
            const sWV_EEPROM_Parameter &p = b.tabelle[n];
            EXPECT_TRUE(dr_parameter[p.ParaIndex].status_parameter & b.bit) << "word " << n;
            EXPECT_EQ(b.index(p.ParaIndex, p.u8Zone), n);
        }
        // Every flagged parameter has its word, per circuit only on its own
        // board. The circuits' low temperature alarm is flagged but held by
        // no board: its write-through finds no word.
        for (T_INTEGER16 i = 0; i < ANZ_PARAMETER_ZEILEN; ++i) {
            if (!(dr_parameter[i].status_parameter & b.bit) || i == ALARM_TEMP_CIR_MIN_X) {
                EXPECT_LT(b.index(i, 0), 4) << "parameter " << i;
                continue;
            }
            if (istParameterAllg(i)) {
                EXPECT_GE(b.index(i, 0), 4) << "parameter " << i;
                continue;
            }
            for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z) {
                const bool eigen = z >= b.zonenVon && z < b.zonenVon + 8;
                EXPECT_EQ(b.index(i, z) >= 4, eigen) << "parameter " << i << " zone " << z;
            }
        }
        EXPECT_EQ(b.index(EN_MOTOR_VALVE, 0), 55);
        EXPECT_EQ(b.index(SOLLWERT1, 0), -1);
    }
}

class WasserVerteilerUmrechnung : public ::testing::Test {
protected:
    void SetUp() override { SetzeParameterZurueck(); }
};

TEST_F(WasserVerteilerUmrechnung, EachKindBothWaysInEveryUnit)
{
    enum Richtung { BEIDE, ZUM_WORT, ZUM_PARAMETER };
    struct Fall {
        const char *was;
        T_INTEGER16 grad, druck, fluss; // GRAD_C_F, DRUCK_EINHEITEN, DURCHFLUSS_EINHEITEN
        T_INTEGER16 wort;               // board word index (board 1)
        T_INTEGER16 wert, bord;         // parameter value, board word
        Richtung richtung;
    } faelle[] = {
        {"degC", 0, 1, 1, 4, 30, 300, BEIDE},
        {"degC alarm OFF at its lower limit", 0, 1, 1, 4, 9, -1, BEIDE},
        {"tenths of degC", 2, 1, 1, 39, 1200, 1200, BEIDE},
        {"degF", 1, 1, 1, 39, 212, 1000, BEIDE},
        {"degF difference", 1, 1, 1, 9, 18, 100, BEIDE},
        {"degC difference", 0, 1, 1, 28, -15, -150, ZUM_WORT},
        {"psi", 0, 2, 1, 51, 232, 160, BEIDE},
        {"psi alarm OFF keeps its limit", 0, 2, 1, 6, -1, -1, BEIDE},
        {"bar", 0, 1, 1, 51, 160, 160, BEIDE},
        {"m3/h", 0, 1, 2, 37, 30, 500, BEIDE},
        {"m3/h circuit alarm OFF keeps its limit", 0, 1, 2, 15, 19, 19, BEIDE},
        {"l/min", 0, 1, 1, 37, 170, 170, BEIDE},
        {"gal/min", 0, 1, 3, 37, 100, 380, BEIDE},
        {"largest m3/h without overflow", 0, 1, 2, 37, 2578, 32767, ZUM_WORT},
        {"largest gal/min without overflow", 0, 1, 3, 37, 11310, 32767, ZUM_WORT},
        {"largest word to m3/h", 0, 1, 2, 37, 1966, 32767, ZUM_PARAMETER},
        {"largest word to gal/min", 0, 1, 3, 37, 8629, 32767, ZUM_PARAMETER},
        {"largest degF", 1, 1, 1, 39, 32767, 32767, ZUM_WORT},
        {"circuit count unchanged", 0, 1, 1, 36, 6, 6, BEIDE},
    };
    for (const Fall &f : faelle) {
        SetzePara(GRAD_C_F, f.grad);
        SetzePara(DRUCK_EINHEITEN, f.druck);
        SetzePara(DURCHFLUSS_EINHEITEN, f.fluss);
        const sWV_EEPROM_Parameter &p = EEPROM_ParaWV1[f.wort];
        if (f.richtung != ZUM_PARAMETER) {
            SetzePara(p.ParaIndex, f.wert, p.u8Zone);
            EXPECT_EQ(BerechneWertFuerWV1(f.wort), f.bord) << f.was;
        }
        if (f.richtung != ZUM_WORT) {
            EXPECT_EQ(BerechneWertFuerQVM1(f.bord, f.wort), f.wert) << f.was;
        }
    }
    // Board 2 converts its own parameters: circuit 12 in word 15.
    SetzePara(DURCHFLUSS_EINHEITEN, 2);
    SetzePara(ALARM_FLOW_CIR_MIN_X, 30, 11);
    EXPECT_EQ(BerechneWertFuerWV2(15), 500);
    // Word 55 packs the enables.
    for (T_INTEGER16 e : {EN_TEMP_IN, EN_PRESS_IN, EN_PRESS_OUT, EN_TEMP_CIR, EN_MAGNETIC_VALVE, EN_MOTOR_VALVE})
        SetzePara(e, 0);
    SetzePara(EN_PRESS_OUT, 1);
    SetzePara(EN_MOTOR_VALVE, 7);
    EXPECT_EQ(BerechneWertFuerWV1(55), 0x24);
}

// ---- image file ----

class WasserVerteilerDatei : public ::testing::Test {
protected:
    HostRoot root;
    void SetUp() override
    {
        SetzeParameterZurueck();
        vWasserVerteilerBilderZuruecksetzen();
        LeereBilder();
    }
};

TEST_F(WasserVerteilerDatei, FirstStartWithDistributorOneWritesTheImageOfTheParameters)
{
    StarteParameterSpeicher();
    ASSERT_FALSE(QFile::exists(BildDatei(root))) << "no distributor, no file";
    for (auto e : {std::pair<T_INTEGER16, T_INTEGER16>{GER_KONF_QVM_WQX, 1}, {ALARM_TEMP_MIN_1, 80},
                   {ALARM_TEMP_MIN_2, 80}})
        put_parameter(e.first, 0, e.second, SPEICHERN_SOFORT, FALSE);
    StarteParameterSpeicher();

    const QList<QByteArray> zeilen = Zeilen(root);
    ASSERT_EQ(zeilen.size(), 57);
    for (int n = 0; n < 57; ++n) {
        const QByteArray &z = zeilen[n];
        ASSERT_EQ(z.size(), 24) << n; // 25 with the LF split off
        EXPECT_TRUE(z.endsWith('\r')) << n;
        EXPECT_TRUE(z.startsWith(QByteArray::number(n).rightJustified(4, '0') + ':')) << n;
        const int feld = z.mid(19, 4).toInt();
        EXPECT_EQ(feld, int(int8_t(Crc16(z.left(19)) & 0xFF))) << z.toStdString();
    }
    EXPECT_EQ(zeilen[4], "0004:000800:000800:0003\r");
    EXPECT_TRUE(zeilen[36].startsWith("0036:000008:000008:"));
    EXPECT_TRUE(zeilen[38].startsWith("0038:000100:000100:"));
    EXPECT_TRUE(zeilen[39].startsWith("0039:001200:001200:"));
    EXPECT_TRUE(zeilen[5].startsWith("0005:-00001:-00001:")) << "alarm OFF";
}

TEST_F(WasserVerteilerDatei, LoaderKeepsWhatItCannotReadAndRebuildsAMissingFile)
{
    // A whole file of 11 and 22, then damaged lines.
    QList<QByteArray> zeilen;
    for (int n = 0; n < 57; ++n) {
        const QByteArray satz = QString::asprintf("%04d:%06d:%06d:", n, 11, 22).toLatin1();
        zeilen << satz + QString::asprintf("%04d", int(int8_t(Crc16(satz) & 0xFF))).toLatin1() + "\r\n";
    }
    zeilen[7] = "0007:abc:000300:0012\r\n";       // the check field is not compared
    zeilen[8] = "0008:000044:000055\r\n";         // three fields
    zeilen[9] = "0009:000044:000055:0001:0\r\n";  // five fields
    zeilen[10] = "0010:099999:-00033:-999\r\n";   // beyond 16 bits
    zeilen[11] = "\r\n";
    root.write("/home/root/public/WV1_WV2_EEPROM.dat", zeilen.mid(0, 40).join());
    for (int n = 0; n < WV_EEPROM_WORTE; ++n) {
        WV_ParameterSatz->InternWV1EEPROMcopy[n] = 5;
        WV_ParameterSatz->InternWV2EEPROMcopy[n] = 5;
    }
    WV_ParameterSatz->LadeWv1Wv2Array();
    const auto &b1 = WV_ParameterSatz->InternWV1EEPROMcopy;
    const auto &b2 = WV_ParameterSatz->InternWV2EEPROMcopy;
    EXPECT_EQ(b1[7], 5);
    EXPECT_EQ(b2[7], 300);
    for (int n : {8, 9, 11, 40, 56})
        EXPECT_EQ(std::make_pair(int(b1[n]), int(b2[n])), std::make_pair(5, 5)) << "line " << n;
    EXPECT_EQ(std::make_pair(int(b1[10]), int(b2[10])), std::make_pair(5, -33));
    EXPECT_EQ(std::make_pair(int(b1[39]), int(b2[39])), std::make_pair(11, 22));

    // Without the file both images come from the parameters and it is written.
    QFile::remove(BildDatei(root));
    WV_ParameterSatz->LadeWv1Wv2Array();
    EXPECT_EQ(b1[39], 1200);
    EXPECT_EQ(b2[36], 8);
    EXPECT_EQ(Zeilen(root).size(), 57);
}

TEST_F(WasserVerteilerDatei, FailedWriteIsReportedAndLeavesNoFileBehind)
{
    QDir().mkpath(BildDatei(root)); // a folder where the file belongs
    EXPECT_FALSE(WV_ParameterSatz->SchreibeWv1Wv2ArrayToFlash());
    EXPECT_TRUE(QDir(root.file("/home/root/public")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Writers killed at random moments: the file is always the old or a new
// one whole.
TEST_F(WasserVerteilerDatei, KilledWriterLeavesTheOldOrTheNewFile)
{
    auto fuelle = [](int wert) {
        for (int n = 0; n < WV_EEPROM_WORTE; ++n) {
            WV_ParameterSatz->InternWV1EEPROMcopy[n] = T_INTEGER16(wert);
            WV_ParameterSatz->InternWV2EEPROMcopy[n] = T_INTEGER16(-wert);
        }
    };
    QList<QByteArray> erlaubt;
    for (int wert : {3333, 1111, 2222}) {
        fuelle(wert);
        ASSERT_TRUE(WV_ParameterSatz->SchreibeWv1Wv2ArrayToFlash());
        erlaubt << root.read("/home/root/public/WV1_WV2_EEPROM.dat");
    }
    std::mt19937 zufall(17);
    int abgebrochen = 0;
    for (int lauf = 0; lauf < 30; ++lauf) {
        fuelle(3333);
        ASSERT_TRUE(WV_ParameterSatz->SchreibeWv1Wv2ArrayToFlash());
        const pid_t kind = fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            for (int k = 0; k < 100000; ++k) {
                fuelle(k % 2 ? 1111 : 2222);
                WV_ParameterSatz->SchreibeWv1Wv2ArrayToFlash();
            }
            _exit(0);
        }
        usleep(std::uniform_int_distribution<useconds_t>(500, 20000)(zufall));
        kill(kind, SIGKILL);
        int status = 0;
        waitpid(kind, &status, 0);
        abgebrochen += WIFSIGNALED(status) ? 1 : 0;
        EXPECT_TRUE(erlaubt.contains(root.read("/home/root/public/WV1_WV2_EEPROM.dat"))) << "run " << lauf;
    }
    EXPECT_GT(abgebrochen, 0) << "no writer was cut off";
}

// ---- stacks, copies and adoption against the simulated boards ----

class WasserVerteilerBilder : public VerteilerTest {
protected:
    void SetUp() override
    {
        VerteilerTest::SetUp();
        h.start(false);
        KonfiguriereVerteiler(2);
        LeereBilder();
        WV_ParameterSatz->LadeWv1Wv2Array(); // no file yet: both images from the parameters
    }
    void TearDown() override { vWasserVerteilerBilderZuruecksetzen(); }

    // Reads both boards' EEPROMs as the start-up does.
    void LeseBoards()
    {
        Lese_EEPROM_WV1();
        Lese_EEPROM_WV2();
        h.run(4.0);
        ASSERT_FALSE(bLeseStatusWV1 || bLeseStatusWV2);
    }
    std::vector<std::pair<int, int>> Empfangen(int board) const
    {
        std::vector<std::pair<int, int>> w;
        for (const auto &e : const_cast<UnitHarness &>(h).sim().eepromWrites(board))
            w.emplace_back(e.first, int16_t(e.second));
        return w;
    }
};

TEST_F(WasserVerteilerBilder, CopyToBoardSendsTheWholeImageTopFirstOneWordPerWriteSlot)
{
    WV_ParameterSatz->InternWV1EEPROMcopy[20] = -7;
    put_parameter(DEVICE_NR_LO, 0, 4711, NUR_RAM, FALSE);
    put_parameter(DEVICE_NR_HI, 0, 3, NUR_RAM, FALSE);
    CopyQVMtoWV1();
    EXPECT_EQ(i16SchreibAdresseWV1, 55);
    h.clearFrames();
    h.run(16.5);

    std::vector<std::pair<int, int>> erwartet;
    for (int n = 56; n >= 4; --n)
        erwartet.emplace_back(n, WV_ParameterSatz->InternWV1EEPROMcopy[n]);
    erwartet.emplace_back(1, 3 + 0x2000);
    erwartet.emplace_back(0, 4711);
    EXPECT_EQ(Empfangen(0), erwartet);
    EXPECT_EQ(Empfangen(0)[36].second, -7);
    EXPECT_TRUE(Empfangen(1).empty());
    std::vector<long> schreibTakte;
    for (const auto &f : h.frames())
        if (f.port == 0 && f.bytes[10] == 8 && f.bytes[11] == 0x5B)
            schreibTakte.push_back(f.tick);
    ASSERT_EQ(schreibTakte.size(), 55u);
    for (size_t i = 1; i < schreibTakte.size(); ++i)
        EXPECT_EQ(schreibTakte[i] - schreibTakte[i - 1], 30) << "one word every 300 ms";

    // Refused while more than 4 words wait; 4 waiting leave the stack full.
    Fuellstand(0, 5);
    CopyQVMtoWV1();
    EXPECT_EQ(i16SchreibAdresseWV1, 5);
    Fuellstand(0, 4);
    CopyQVMtoWV1();
    EXPECT_EQ(i16SchreibAdresseWV1, 59);
}

TEST_F(WasserVerteilerBilder, FullStackDropsTheChangeForThatBoardOnly)
{
    const QList<QByteArray> vorher = Zeilen(root);
    Fuellstand(0, 59);
    put_parameter(FLOW_MAX, 0, 150, SPEICHERN, FALSE);
    EXPECT_EQ(i16SchreibAdresseWV1, 59);
    EXPECT_EQ(WV_ParameterSatz->InternWV1EEPROMcopy[37], 170);
    EXPECT_EQ(i16SchreibAdresseWV2, 1) << "board 2 still takes it";
    EXPECT_EQ(WV_ParameterSatz->InternWV2EEPROMcopy[37], 150);
    EXPECT_EQ(Zeilen(root)[37], "0037:000170:000150:0063\r");
    EXPECT_EQ(Zeilen(root).mid(0, 37), vorher.mid(0, 37));
}

TEST_F(WasserVerteilerBilder, StoredChangeReachesTheBoardConvertedWithinOneCycle)
{
    SetzePara(DURCHFLUSS_EINHEITEN, 2);
    h.run(0.6);
    put_parameter(ALARM_FLOW_CIR_MIN_X, 3, 30, SPEICHERN, FALSE);
    h.run(0.6);
    EXPECT_EQ(Empfangen(0), (std::vector<std::pair<int, int>>{{15, 500}}));
    EXPECT_TRUE(Empfangen(1).empty());
    EXPECT_TRUE(Zeilen(root).value(15).startsWith("0015:000500:"));

    // The service part goes to both boards.
    put_parameter(TEMP_MAX, 0, 110, SPEICHERN, FALSE);
    h.run(0.6);
    EXPECT_EQ(Empfangen(0).back(), std::make_pair(39, 1100));
    EXPECT_EQ(Empfangen(1), (std::vector<std::pair<int, int>>{{39, 1100}}));
}

TEST_F(WasserVerteilerBilder, AdoptingBoardOneTakesItsWordsAndPassesItsServicePartToBoardTwo)
{
    // Board 1 comes from another unit: six circuits, 150 degC, inlet and
    // circuit temperatures enabled (word 55's high byte is not ours).
    const std::pair<int, int> woerter[] = {{0, 99}, {1, 0x2007}, {36, 6}, {39, 1500}, {5, 1400}, {15, 150}, {55, 0x0109}};
    for (const auto &w : woerter)
        h.sim().setEepromWord(0, w.first, uint16_t(w.second));
    LeseBoards();
    ASSERT_FALSE(IstWV1Bekannt());
    CopyWV1toQVM();

    EXPECT_EQ(Para(QUANT_CIRCUITS_1), 6);
    EXPECT_EQ(Para(TEMP_MAX), 150);
    EXPECT_EQ(Para(ALARM_TEMP_MAX_1), 140) << "checked against the board's own TEMP_MAX";
    EXPECT_EQ(Para(ALARM_FLOW_CIR_MIN_X, 3), 150);
    const std::pair<T_INTEGER16, int> freigaben[] = {{EN_TEMP_IN, 1},  {EN_PRESS_IN, 0},       {EN_PRESS_OUT, 0},
                                                     {EN_TEMP_CIR, 1}, {EN_MAGNETIC_VALVE, 0}, {EN_MOTOR_VALVE, 0}};
    for (const auto &f : freigaben)
        EXPECT_EQ(Para(f.first), f.second) << f.first;
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(QUANT_CIRCUITS_1, 0, LESE_EAROM_WERT), 6) << "stored";
    EXPECT_EQ(get_parameter(EN_TEMP_CIR, 0, LESE_EAROM_WERT), 1);
    for (int n = 4; n <= 56; ++n)
        EXPECT_EQ(WV_ParameterSatz->InternWV1EEPROMcopy[n], rec_buffer_wv1[n]) << n;
    EXPECT_TRUE(Zeilen(root).value(55).startsWith("0055:000265:"));

    // Board 1 is marked as paired, word 1 first; board 2 gets the service part.
    h.run(10.0);
    EXPECT_EQ(Empfangen(0), (std::vector<std::pair<int, int>>{{1, 0x2000}, {0, 0}}));
    for (int n = 37; n <= 56; ++n)
        EXPECT_EQ(h.sim().eepromWord(1, n), h.sim().eepromWord(0, n) & (n == 55 ? 0xFF : 0xFFFF)) << n;
    EXPECT_EQ(h.sim().eepromWord(1, 36), 8) << "board 2's own part stays";
    EXPECT_FALSE(bDisableWritingWV1);

    // Adopting board 2 takes only its own part; nothing goes to board 1.
    const size_t zuBoard1 = Empfangen(0).size();
    SetzePara(QUANT_CIRCUITS_1, 5);
    h.sim().setEepromWord(1, 36, 4);
    h.sim().setEepromWord(1, 39, 900);
    LeseBoards();
    CopyWV2toQVM();
    EXPECT_EQ(Para(QUANT_CIRCUITS_2), 4);
    EXPECT_EQ(Para(TEMP_MAX), 150);
    EXPECT_EQ(WV_ParameterSatz->InternWV2EEPROMcopy[39], 1500);
    h.run(1.0);
    EXPECT_EQ(Empfangen(0).size(), zuBoard1);
    EXPECT_EQ(Empfangen(1).back(), std::make_pair(0, 0));
}

// A board's word taken over is the exact value behind the parameter: 65.5
// degC reads 66 degC, its word stays 655 (not 660), and in tenths of degC
// the limit is 655 again.
TEST_F(WasserVerteilerBilder, AdoptedWordsStayExactThroughAUnitChange)
{
    h.sim().setEepromWord(0, WV_1_EA_ALARM_TEMP_MAX_1, 655);
    LeseBoards();
    CopyWV1toQVM();
    ASSERT_EQ(Para(ALARM_TEMP_MAX_1), 66);
    EXPECT_EQ(BerechneWertFuerWV1(WV_1_EA_ALARM_TEMP_MAX_1), 655);
    vFkt_EinheitenMerken();
    ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, 2, SPEICHERN, true, true));
    EXPECT_EQ(Para(ALARM_TEMP_MAX_1), 655);
    EXPECT_EQ(BerechneWertFuerWV1(WV_1_EA_ALARM_TEMP_MAX_1), 655);
}

TEST_F(WasserVerteilerBilder, OutOfRangeBoardWordsAreTakenAsTheNearestLimitAndCorrectedOnTheBoard)
{
    struct Fall {
        int wort36;
        T_INTEGER16 kreise;
    } faelle[] = {{0, 2}, {200, 8}, {-32768, 2}};
    for (const Fall &f : faelle) {
        vWasserVerteilerBilderZuruecksetzen();
        h.sim().setEepromWord(0, 36, uint16_t(f.wort36));
        LeseBoards();
        CopyWV1toQVM();
        EXPECT_EQ(Para(QUANT_CIRCUITS_1), f.kreise) << f.wort36;
        EXPECT_EQ(WV_ParameterSatz->InternWV1EEPROMcopy[36], f.kreise);
        h.run(1.0);
        EXPECT_EQ(h.sim().eepromWord(0, 36), f.kreise) << "the board is put right after the pairing words";
    }
}

TEST_F(WasserVerteilerBilder, PairingAndContentComparisons)
{
    put_parameter(DEVICE_NR_LO, 0, -2, NUR_RAM, FALSE);
    put_parameter(DEVICE_NR_HI, 0, 15, NUR_RAM, FALSE);
    rec_buffer_wv1[0] = -2;
    rec_buffer_wv1[1] = 15 + 0x2000;
    rec_buffer_wv2[0] = -2;
    rec_buffer_wv2[1] = 15 + 0x2000;
    EXPECT_TRUE(IstWV1Bekannt());
    EXPECT_FALSE(IstWV2Bekannt()) << "board 2 carries 0x4000";
    rec_buffer_wv2[1] = 15 + 0x4000;
    EXPECT_TRUE(IstWV2Bekannt());

    for (int n = 0; n < WV_EEPROM_WORTE; ++n) {
        rec_buffer_wv1[n] = WV_ParameterSatz->InternWV1EEPROMcopy[n].load();
        rec_buffer_wv2[n] = rec_buffer_wv1[n].load();
    }
    int index = -1;
    EXPECT_TRUE(IstInhaltWV1IdentischMitQVM(index));
    EXPECT_TRUE(IstServicInhaltWV2IdentischMitWV1(index));
    rec_buffer_wv1[0] = 1; // the pairing words are not compared
    rec_buffer_wv1[57] = 1; // nor the words beyond 56
    EXPECT_TRUE(IstInhaltWV1IdentischMitQVM(index));
    rec_buffer_wv1[56] = 1;
    rec_buffer_wv1[12] = 1;
    EXPECT_FALSE(IstInhaltWV1IdentischMitQVM(index));
    EXPECT_EQ(index, 12);
    EXPECT_FALSE(IstServicInhaltWV2IdentischMitWV1(index));
    EXPECT_EQ(index, 56);
    EXPECT_TRUE(IstInhaltWV2IdentischMitQVM(index));
    rec_buffer_wv2[20] = 1;
    EXPECT_FALSE(IstInhaltWV2IdentischMitQVM(index)) << "board 2 against its own image";
    EXPECT_EQ(index, 20);
}

} // namespace

// ---- the board's words in their fixed units through unit changes ----

// The distributor's conversion of a parameter value V into its board word,
// written out from its table (kinds by unit text: T degC, D K, P bar, F
// l/min; every other word holds V): V in unit EINHEIT of its quantity
// (GRAD_C_F, DRUCK_EINHEITEN or DURCHFLUSS_EINHEITEN value), AUS when V is
// an OFF value at its lower limit. Non-negative values.
int TabellenWort(T_INTEGER16 index, int v, int einheit, bool aus)
{
    switch (dr_parameter[index].u16_TextIndexEinheit) {
    case T1110_GRAD_CELSIUS:
        if (einheit == 2)
            return v;
        if (aus)
            return -1;
        return einheit == 1 ? ((v - 32) * 100 + 9) / 18 : v * 10;
    case T1113_KELVIN:
        return einheit == 2 ? v : einheit == 1 ? (v * 100 + 9) / 18 : v * 10;
    case T1103_bar:
        return einheit == 2 && !aus ? (v * 100 + 62) / 145 : v;
    case T1105_LiterProMinute: {
        if (einheit == 1 || aus)
            return v;
        const int k = einheit == 2 ? 36 : einheit == 3 ? 158 : 600;
        const int64_t c = (int64_t(v) * 50000 + k / 2) / k;
        return int((c * 600 + 25000) / 50000);
    }
    default:
        return v;
    }
}

// The table's way back: the parameter value of board word W in unit EINHEIT.
int TabellenWert(T_INTEGER16 index, int w, int einheit)
{
    switch (dr_parameter[index].u16_TextIndexEinheit) {
    case T1110_GRAD_CELSIUS:
        return einheit == 2 ? w : einheit == 1 ? (w * 18 + 50) / 100 + 32 : (w + 5) / 10;
    case T1113_KELVIN:
        return einheit == 2 ? w : einheit == 1 ? (w * 18 + 50) / 100 : (w + 5) / 10;
    case T1103_bar:
        return einheit == 2 ? (w * 145 + 50) / 100 : w;
    case T1105_LiterProMinute: {
        if (einheit == 1)
            return w;
        const int k = einheit == 2 ? 36 : einheit == 3 ? 158 : 600;
        const int64_t c = (int64_t(w) * 50000 + 300) / 600;
        return int((c * k + 25000) / 50000);
    }
    default:
        return w;
    }
}

int EinheitDesWorts(T_INTEGER16 index)
{
    switch (dr_parameter[index].u16_TextIndexEinheit) {
    case T1110_GRAD_CELSIUS:
    case T1113_KELVIN: return int(Para(GRAD_C_F));
    case T1103_bar: return int(Para(DRUCK_EINHEITEN));
    case T1105_LiterProMinute: return int(Para(DURCHFLUSS_EINHEITEN));
    default: return 0;
    }
}

// Board 1 fresh from the factory, adopted with yes; circuit 1's flow
// minimum 2.5 l/min, circuit 2's OFF, circuit 3's 3.3 l/min, written
// through to the board.
class WasserVerteilerEinheiten : public VerteilerTest {
protected:
    void SetUp() override
    {
        VerteilerTest::SetUp();
        h.start(false);
        KonfiguriereVerteiler(1);
        LeereBilder();
        WV_ParameterSatz->LadeWv1Wv2Array();
        Lese_EEPROM_WV1();
        h.run(4.0);
        ASSERT_FALSE(bLeseStatusWV1);
        CopyWV1toQVM();
        h.run(2.0);
        ASSERT_EQ(Para(FLOW_MIN), 20);
        for (const auto &[zone, wert] : {std::pair<T_INTEGER16, T_INTEGER16>{0, 25}, {1, 19}, {2, 33}})
            put_parameter(ALARM_FLOW_CIR_MIN_X, zone, wert, SPEICHERN, FALSE);
        h.run(2.0);
        ASSERT_EQ(i16SchreibAdresseWV1, 0);
        vFkt_EinheitenMerken();
    }
    void TearDown() override { vWasserVerteilerBilderZuruecksetzen(); }

    // Board 1's words 4..56 and its stack as the unit holds them.
    static std::vector<int> Bild()
    {
        std::vector<int> b;
        for (int n = WV_EA_BOARD_ERSTES; n <= WV_EA_SERVICE_LETZTES; ++n)
            b.push_back(WV_ParameterSatz->InternWV1EEPROMcopy[n]);
        return b;
    }
    struct Wort {
        int n, wert, einheit;
        bool aus;
    };
    // Each word's parameter as it stands: value, unit, OFF.
    static std::vector<Wort> Werte()
    {
        std::vector<Wort> w;
        for (int n = WV_EA_BOARD_ERSTES; n <= WV_EA_SERVICE_LETZTES; ++n) {
            const sWV_EEPROM_Parameter &p = EEPROM_ParaWV1[n];
            if (n == WV_1_EA_EN_WV_PARAMETER)
                continue;
            const int v = int(Para(p.ParaIndex, p.u8Zone));
            w.push_back({n, v, EinheitDesWorts(p.ParaIndex), bFkt_IstAus(p.ParaIndex, p.u8Zone, v)});
        }
        return w;
    }
};

// The flow and the temperature unit changed as a peer writes them, one
// after the other: each word of the board is then the table's word of the
// value as it was
// entered, in l/min and degC (the exact value behind the converted one),
// an OFF value the table's OFF of the units in force, a value no change
// converts (the temperature offsets) the table's word of it as it stands;
// and each reads back through the table as the value the unit shows.
// Circuit 1's and 3's minima stay 25 and 33, the sensor span 10 and 180.
TEST_F(WasserVerteilerEinheiten, EveryWordStaysInItsBoardUnitThroughFlowAndTemperatureChanges)
{
    const struct {
        T_INTEGER16 parameter, einheit;
    } wechsel[] = {{DURCHFLUSS_EINHEITEN, 2}, {GRAD_C_F, 1}, {DURCHFLUSS_EINHEITEN, 3}, {GRAD_C_F, 2},
                   {DURCHFLUSS_EINHEITEN, 1}, {GRAD_C_F, 0}};
    const std::vector<Wort> anfang = Werte();
    for (const auto &w : wechsel) {
        const std::string was = std::to_string(w.parameter) + " := " + std::to_string(w.einheit);
        ASSERT_TRUE(put_parameter_pre(w.parameter, 0, w.einheit, SPEICHERN, true, true));
        h.run(20.0);
        ASSERT_EQ(i16SchreibAdresseWV1, 0) << was;
        const std::vector<Wort> nachher = Werte();
        for (size_t i = 0; i < nachher.size(); ++i) {
            const Wort &a = anfang[i], &n = nachher[i];
            const sWV_EEPROM_Parameter &p = EEPROM_ParaWV1[n.n];
            const int soll = n.aus ? TabellenWort(p.ParaIndex, n.wert, n.einheit, true)
                             : dr_parameter[p.ParaIndex].u16_TextIndexEinheit == T1113_KELVIN
                                 ? TabellenWort(p.ParaIndex, n.wert, n.einheit, false) // not converted
                                 : TabellenWort(p.ParaIndex, a.wert, a.einheit, a.aus);
            EXPECT_EQ(int16_t(h.sim().eepromWord(0, n.n)), soll) << was << ": word " << n.n;
            EXPECT_EQ(WV_ParameterSatz->InternWV1EEPROMcopy[n.n], soll) << was << ": image word " << n.n;
            if (!n.aus) {
                EXPECT_EQ(TabellenWert(p.ParaIndex, soll, n.einheit), n.wert) << was << ": word " << n.n << " read back";
            }
        }
    }
    // The round ends where it began.
    const std::vector<Wort> ende = Werte();
    for (size_t i = 0; i < ende.size(); ++i)
        EXPECT_EQ(ende[i].wert, anfang[i].wert) << "word " << ende[i].n;
    for (const auto &[n, w] : {std::pair<int, int>{12, 25}, {13, 19}, {14, 33}, {42, 10}, {43, 180}})
        EXPECT_EQ(int16_t(h.sim().eepromWord(0, n)), w) << "word " << n;
}

// Minima, OFF minima and FLOW_MIN converted into m3/h and gal/min in every
// order inside one change: until the change ends nothing reaches the image
// or the board; then every word is the table's word of the value in the
// new unit, a minimum OFF only where it is OFF in that unit (1 and 2 in
// m3/h are no OFF minima under FLOW_MIN 1).
TEST_F(WasserVerteilerEinheiten, WordsOfAChangeInAnyOrderAreComputedInTheNewUnitAtItsEnd)
{
    const std::vector<T_INTEGER16> minima = {0, 2}, aus = {1};
    for (T_INTEGER16 einheit : {2, 3}) {
        std::vector<int> reihe = {0, 1, 2}; // FLOW_MIN, the minima, the OFF minima
        do {
            std::string was = "unit " + std::to_string(einheit) + ", order";
            for (int r : reihe)
                was += " " + std::to_string(r);
            // Back in l/min as the fixture left it, the words on the board.
            SetzePara(DURCHFLUSS_EINHEITEN, 1);
            load_mb_konstanten(0);
            put_parameter(FLOW_MIN, 0, 20, SPEICHERN, FALSE);
            for (const auto &[zone, wert] : {std::pair<T_INTEGER16, T_INTEGER16>{0, 25}, {1, 19}, {2, 33}})
                put_parameter(ALARM_FLOW_CIR_MIN_X, zone, wert, SPEICHERN, FALSE);
            h.run(6.0);
            ASSERT_EQ(i16SchreibAdresseWV1, 0) << was;
            const std::vector<int> bildVorher = Bild();
            const T_INTEGER16 flowMin = i16Fkt_DurchflussUmrechnen(20, 1, einheit);
            {
                cEinheitenWechsel wechsel;
                put_parameter(DURCHFLUSS_EINHEITEN, 0, einheit, SPEICHERN, FALSE);
                load_mb_konstanten(0);
                for (int r : reihe) {
                    if (r == 0)
                        put_parameter(FLOW_MIN, 0, flowMin, SPEICHERN, FALSE);
                    for (T_INTEGER16 z : r == 1 ? minima : r == 2 ? aus : std::vector<T_INTEGER16>{})
                        put_parameter(ALARM_FLOW_CIR_MIN_X, z,
                                      r == 2 ? T_INTEGER16(flowMin - 1)
                                             : i16Fkt_DurchflussUmrechnen(T_INTEGER16(Para(ALARM_FLOW_CIR_MIN_X, z)),
                                                                          1, einheit),
                                      SPEICHERN, FALSE);
                    EXPECT_EQ(Bild(), bildVorher) << was << ": an image word before the end of the change";
                    EXPECT_EQ(i16SchreibAdresseWV1, 0) << was << ": a word pushed before the end of the change";
                }
            }
            EXPECT_EQ(i16SchreibAdresseWV1, 4) << was << ": FLOW_MIN and each circuit's word once";
            // The words written, the table's word of each value in the new
            // unit; no other word moved (nothing else was converted here).
            const std::vector<int> bild = Bild();
            for (const Wort &n : Werte()) {
                const sWV_EEPROM_Parameter &p = EEPROM_ParaWV1[n.n];
                const bool geschrieben = n.n == WV_1_EA_FLOW_MIN || (n.n >= 12 && n.n <= 14);
                EXPECT_EQ(bild[size_t(n.n - WV_EA_BOARD_ERSTES)],
                          geschrieben ? TabellenWort(p.ParaIndex, n.wert, n.einheit, n.aus)
                                      : bildVorher[size_t(n.n - WV_EA_BOARD_ERSTES)])
                    << was << ": word " << n.n;
            }
            EXPECT_FALSE(bFkt_IstAus(ALARM_FLOW_CIR_MIN_X, 0, Para(ALARM_FLOW_CIR_MIN_X, 0))) << was;
            EXPECT_TRUE(bFkt_IstAus(ALARM_FLOW_CIR_MIN_X, 1, Para(ALARM_FLOW_CIR_MIN_X, 1))) << was;
            h.run(3.0);
        } while (std::next_permutation(reihe.begin(), reihe.end()));
    }
}

// In m3/h circuit 1's minimum of 2.5 l/min reads 0.1 m3/h and its word stays
// 25. Entered again as 0.1 m3/h it is 0.1 m3/h, 1.7 l/min on the board, as
// a fresh 0.1 m3/h would be; circuit 3 left alone keeps its 33.
TEST_F(WasserVerteilerEinheiten, ABoardValueEnteredAgainInTheNewUnitGoesToTheBoardAsEntered)
{
    ASSERT_TRUE(put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 2, SPEICHERN, true, true));
    h.run(20.0);
    ASSERT_EQ(Para(ALARM_FLOW_CIR_MIN_X, 0), 1);
    ASSERT_EQ(int16_t(h.sim().eepromWord(0, 12)), 25);
    ASSERT_TRUE(put_parameter_pre(ALARM_FLOW_CIR_MIN_X, 0, 1, SPEICHERN, true, true));
    h.run(2.0);
    EXPECT_EQ(int16_t(h.sim().eepromWord(0, 12)), TabellenWort(ALARM_FLOW_CIR_MIN_X, 1, 2, false));
    EXPECT_EQ(int16_t(h.sim().eepromWord(0, 12)), 17);
    EXPECT_EQ(int16_t(h.sim().eepromWord(0, 14)), 33);
}
