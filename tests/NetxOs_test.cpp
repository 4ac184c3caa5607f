// What the chip's toolkit gets of this board: alias, trace lines, the one
// file object, the monotonic counter and the host abstraction layer.
#include "Application/Regler/netX51/Hostal.h"
#include "Application/Regler/netX51/NetxToolkit.h"
#include "support/HostRoot.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstring>

namespace {

QStringList zeilen;
// Collects each message text in zeilen, so a test can check what USER_Trace logged.
void fange(QtMsgType, const QMessageLogContext &, const QString &text)
{
    zeilen << text;
}

TEST(NetxOs, AliasFillsTheZeroedBuffer)
{
    char alias[16] = {};
    USER_GetAliasName(nullptr, sizeof alias, alias);
    EXPECT_STREQ(alias, "KV3300");
    // The size 3 leaves the fourth byte out of the call's reach, so the zero from the initialiser
    // ends the string and all three bytes can be text.
    char kurz[4] = {};
    USER_GetAliasName(nullptr, 3, kurz);
    EXPECT_STREQ(kurz, "KV3");
}

TEST(NetxOs, TraceLogsUpToFiveValuesAndNothingBeyond)
{
    zeilen.clear();
    // The handler holds for the whole process, so the old one is put back before the checks.
    QtMessageHandler alt = qInstallMessageHandler(fange);
    USER_Trace(nullptr, TRACE_LEVEL_ERROR, "a=%ld b=%ld", 2, 1L, 2L);
    USER_Trace(nullptr, TRACE_LEVEL_ERROR, "%ld %ld %ld %ld %ld %ld %ld", 7, 1L, 2L, 3L, 4L, 5L, 6L, 7L);
    std::string lang(300, 'x');
    USER_Trace(nullptr, TRACE_LEVEL_DEBUG, lang.c_str(), 0);
    qInstallMessageHandler(alt);
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_TRUE(zeilen[0].endsWith("a=1 b=2")) << zeilen[0].toStdString();
    EXPECT_TRUE(zeilen[1].trimmed().endsWith('"')) << zeilen[1].toStdString(); // time stamp only
    // Together the two checks pin the cut: of the 300 characters exactly 159 are left at the end
    // of the line.
    EXPECT_TRUE(zeilen[2].endsWith(QString(159, 'x'))) << zeilen[2].toStdString();
    EXPECT_FALSE(zeilen[2].endsWith(QString(160, 'x')));
}

TEST(NetxOs, OneFileObject)
{
    uint8_t puffer[8] = {};
    EXPECT_EQ(OS_FileRead(nullptr, 0, sizeof puffer, puffer), 0u);
    HostRoot root;
    root.write("/home/root/fw.bin", "abcdef");
    uint32_t laenge = 99;
    char fehlt[] = "/nowhere/none.nxf";
    EXPECT_EQ(OS_FileOpen(fehlt, &laenge), nullptr);
    // A failed open leaves the preset length as it was.
    EXPECT_EQ(laenge, 99u);
    EXPECT_EQ(OS_FileRead(nullptr, 0, sizeof puffer, puffer), 0u);
    QByteArray name = root.file("/home/root/fw.bin").toLocal8Bit();
    void *f = OS_FileOpen(name.data(), &laenge);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(laenge, 6u);
    // The read goes to the one open file even with a null handle. From offset 2 of six bytes only
    // four are left, although eight are asked for.
    EXPECT_EQ(OS_FileRead(nullptr, 2, sizeof puffer, puffer), 4u);
    EXPECT_EQ(std::memcmp(puffer, "cdef", 4), 0);
    OS_FileClose(f);
    EXPECT_EQ(OS_FileRead(f, 0, sizeof puffer, puffer), 0u);
}

TEST(NetxOs, HostAbstractionKeepsOnlyATimerCallback)
{
    int arg = 0;
    auto fn = [](void *) {};
    EXPECT_EQ(HOSTAL_Callback_Register(HOSTAL_CB_INPUT, fn, &arg), HOSTAL_UNKNOWN_CALLBACK_TYPE);
    EXPECT_EQ(g_pfTimerCallback, nullptr);
    EXPECT_EQ(HOSTAL_Callback_Register(HOSTAL_CB_TIMER, fn, &arg), HOSTAL_OK);
    EXPECT_EQ(g_pTimerPrm, &arg);
    // The preset 7 shows that the call reports success without writing a status.
    uint16_t s = 7;
    EXPECT_EQ(HOSTAL_Device_GetStatus(&s), HOSTAL_OK);
    EXPECT_EQ(s, 7);
}

TEST(NetxOs, MillisecondCounterIsMonotonic)
{
    const uint32_t a = OS_GetMilliSecCounter();
    OS_Sleep(20);
    const uint32_t b = OS_GetMilliSecCounter();
    // The unsigned difference stays right if the counter wraps between the readings. A step
    // backwards would give a huge value, which the upper bound catches.
    EXPECT_GE(b - a, 20u);
    EXPECT_LT(b - a, 60000u);
}

} // namespace
