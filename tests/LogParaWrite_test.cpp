// The parameter change log: what is logged, how a line looks, and the
// size limit.
#include "Application/Menu.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/drnodepara_fix_index.h"
#include "Application/Tools/LogParaWrite.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QByteArray KOPF = "TIME_STAMP_EPOCH;PARA_INDEX;PARA_NAME_INDEX;OLD_VALUE;NEW_VALUE;EXPONENT;ZONE\r\n";

class LogParaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        SetAktZone(0);
    }
    void TearDown() override { SetAktZone(0); }
    QByteArray inhalt() const { return root.read("/home/root/logbuch/log_para_items.txt"); }
    void schreibe(const QByteArray &b) const { root.write("/home/root/logbuch/log_para_items.txt", b); }
    // The change lines (without the header), split into fields.
    QList<QList<QByteArray>> aenderungen() const
    {
        QList<QList<QByteArray>> out;
        const QList<QByteArray> zeilen = inhalt().split('\n');
        for (int i = 1; i < zeilen.size(); ++i) {
            if (!zeilen[i].isEmpty())
                out << zeilen[i].chopped(1).split(';');
        }
        return out;
    }
    HostRoot root;
};

// A parameter with one decimal and an external number.
T_INTEGER16 mitEinerStelle()
{
    for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i) {
        if (i8Fkt_GetScanExp(i) == 1 && get_FixIndexFromParaIndex(eParameterTabelle(i)) != 0)
            return i;
    }
    return -1;
}

// A parameter without external number.
T_INTEGER16 ohneNummer()
{
    for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i) {
        if (get_FixIndexFromParaIndex(eParameterTabelle(i)) == 0)
            return i;
    }
    return -1;
}

// A change line of N bytes including its CR LF.
QByteArray zeileMitLaenge(int nr, int n)
{
    QByteArray z = "1;" + QByteArray::number(nr) + ";";
    z += QByteArray(n - z.size() - 2, '9');
    return z + "\r\n";
}

} // namespace

TEST_F(LogParaTest, StartUpCreatesTheFileWithItsHeaderAndKeepsAnExistingOne)
{
    LogParaFileInit();
    EXPECT_EQ(inhalt(), KOPF);
    schreibe(KOPF + "1;1000;5;1;2;0;1\r\n");
    LogParaFileInit();
    EXPECT_EQ(inhalt(), KOPF + "1;1000;5;1;2;0;1\r\n");
}

TEST_F(LogParaTest, LineHoldsTimeNumberNameValuesDecimalsAndZonePlusOne)
{
    const T_INTEGER16 index = mitEinerStelle();
    ASSERT_GE(index, 0);
    LogParaFileInit();
    struct Fall {
        int zone;
        QByteArray zoneFeld;
    };
    const Fall faelle[] = {{-1, "1"}, {0, "1"}, {15, "16"}};
    const qint64 vorher = QDateTime::currentMSecsSinceEpoch();
    for (const Fall &f : faelle) {
        SetAktZone(f.zone);
        LogSaveParameter(index, T1152_ResetWerkseinstellungen, 200, 250); // 20.0 -> 25.0
    }
    const qint64 nachher = QDateTime::currentMSecsSinceEpoch();
    const auto zeilen = aenderungen();
    ASSERT_EQ(zeilen.size(), 3) << inhalt().constData();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(zeilen[i].size(), 7);
        EXPECT_GE(zeilen[i][0].toLongLong(), vorher);
        EXPECT_LE(zeilen[i][0].toLongLong(), nachher);
        EXPECT_EQ(zeilen[i][1].toInt(), get_FixIndexFromParaIndex(eParameterTabelle(index)));
        EXPECT_EQ(zeilen.at(i).mid(2), (QList<QByteArray>{"1152", "200", "250", "1", faelle[i].zoneFeld}));
    }
    EXPECT_TRUE(inhalt().startsWith(KOPF));
    EXPECT_TRUE(inhalt().endsWith(";16\r\n"));
}

TEST_F(LogParaTest, ActionsTheRemoteViewPasswordAndUnchangedValuesAddNothing)
{
    LogParaFileInit();
    for (int index : {int(DELETE_ALL), int(IEA), int(LINKDOCK_ZULASSEN), int(VNC_PASSWD), -1, ANZ_PARAMETER_ZEILEN})
        LogSaveParameter(index, T001_Leertext, 0, 1);
    LogSaveParameter(SOLLWERT1, T001_Leertext, 40, 40);
    EXPECT_EQ(inhalt(), KOPF);

    // The lock code is a secret: only that it was changed is kept.
    LogSaveParameter(SPERR_CODE, T369_ReglerSperren, 1234, 4711);
    // No external number: 0.
    ASSERT_GE(ohneNummer(), 0);
    LogSaveParameter(ohneNummer(), T001_Leertext, 5, 6);
    const auto zeilen = aenderungen();
    ASSERT_EQ(zeilen.size(), 2);
    EXPECT_EQ(zeilen[0][3] + ";" + zeilen[0][4], "0;0");
    EXPECT_EQ(zeilen[1][1], "0");
    EXPECT_FALSE(inhalt().contains("4711"));
}

TEST_F(LogParaTest, OverNinetyNineThousandBytesTheOldestThousandChangesGo)
{
    // 99000 bytes: the header plus 999 lines of 99 bytes less the header's
    // excess, filled up by the first line.
    auto datei = [&](int zeilen, int gesamt) {
        QByteArray b = KOPF;
        for (int i = 0; i < zeilen; ++i)
            b += zeileMitLaenge(i, 60);
        b += zeileMitLaenge(zeilen, gesamt - b.size());
        return b;
    };
    struct Fall {
        int zeilen;   // change lines besides the one that fills up
        int gesamt;   // bytes
        int bleiben;  // change lines from the end that stay
    };
    const Fall faelle[] = {
        {1600, 99000, 1601}, // exactly at the limit: untouched
        {1600, 99001, 601},
        {1000, 99001, 1},    // 1001 changes: the newest stays
        {10, 99001, 0},      // fewer than 1000: only the header
    };
    for (const Fall &f : faelle) {
        const QByteArray vorher = datei(f.zeilen, f.gesamt);
        ASSERT_EQ(vorher.size(), f.gesamt);
        schreibe(vorher);
        LogSaveParameter(SOLLWERT1, T001_Leertext, 1, 2);
        const QByteArray b = inhalt();
        const QList<QByteArray> alt = vorher.split('\n');
        QByteArray erwartet = KOPF;
        for (int i = alt.size() - 1 - f.bleiben; i < alt.size() - 1; ++i)
            erwartet += alt[i] + '\n';
        EXPECT_TRUE(b.startsWith(erwartet)) << f.gesamt << " bytes, " << f.zeilen;
        EXPECT_EQ(b.count('\n'), f.bleiben + 2) << f.gesamt << " bytes, " << f.zeilen;
        EXPECT_TRUE(b.endsWith(";1;2;0;1\r\n"));
    }
}

TEST_F(LogParaTest, TrimWritesTheHeaderEvenOverADamagedOne)
{
    schreibe(QByteArray(120000, 'x')); // one long line, no header
    ReduziereFile();
    EXPECT_EQ(inhalt(), KOPF);
}

TEST_F(LogParaTest, ChangeAfterTheFileWasDeletedStartsANewOneWithHeader)
{
    LogParaFileInit();
    QDir(root.file("/home/root/logbuch")).removeRecursively();
    LogSaveParameter(SOLLWERT1, T001_Leertext, 1, 2);
    const QByteArray b = inhalt();
    EXPECT_TRUE(b.startsWith(KOPF));
    EXPECT_EQ(b.count('\n'), 2);
}
