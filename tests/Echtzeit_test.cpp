// Real-time timing of the periodic loops: slot accounting of a wake-up,
// the rate-limited log line of lost slots, the real-time scheduling where
// the process may, and the logged fallback where it may not, with the tick
// timer running at ordinary priority.

#include "Application/Tools/Echtzeit.h"
#include "Application/Tools/TaktGeber.h"
#include "platform/RealTime.h"
#include "support/LaufendeEinheit.h"
#include "support/LogMitschnitt.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

class EchtzeitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vEchtzeitZuruecksetzen();
        getrlimit(RLIMIT_RTPRIO, &rtprio_);
    }
    void TearDown() override
    {
        setrlimit(RLIMIT_RTPRIO, &rtprio_);
        vEchtzeitZuruecksetzen();
    }

    // Sets the soft RLIMIT_RTPRIO of the process, raising the hard one
    // where it must and may (both restored after the test).
    bool rtprioGrenze(rlim_t wert)
    {
        rlimit r = rtprio_;
        r.rlim_cur = wert;
        if (r.rlim_max != RLIM_INFINITY && r.rlim_max < wert)
            r.rlim_max = wert;
        return setrlimit(RLIMIT_RTPRIO, &r) == 0;
    }

    LogMitschnitt log_;
    rlimit rtprio_{};
};

// Takes CAP_SYS_NICE out of the calling thread's effective set, so that
// only RLIMIT_RTPRIO decides for it (a process without the capability).
bool OhneSysNice()
{
    __user_cap_header_struct kopf{};
    kopf.version = _LINUX_CAPABILITY_VERSION_3;
    __user_cap_data_struct daten[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &kopf, daten) != 0)
        return false;
    daten[CAP_SYS_NICE / 32].effective &= ~(1u << (CAP_SYS_NICE % 32));
    return syscall(SYS_capset, &kopf, daten) == 0;
}

// Runs WORK in a thread of its own (its scheduling changes die with it).
template <typename F>
void ImThread(F work)
{
    std::thread t(work);
    t.join();
}

// Whether the system grants a thread SCHED_FIFO at all (a container may
// refuse it even to root); with OHNE_SYS_NICE as a process without the
// capability would ask, under the current RLIMIT_RTPRIO.
bool FifoMoeglich(bool ohneSysNice)
{
    bool ok = false;
    ImThread([&] {
        if (ohneSysNice && !OhneSysNice())
            return;
        ok = platform::setRealTimePriority(1, nullptr);
    });
    return ok;
}

TEST(TaktAufwachen, RunsThePassedSlotsUpToTheBoundAndCountsTheRestLost)
{
    struct Fall {
        uint64_t abgelaufen;
        int64_t verspaetungNs;
        uint32_t laufen;
        uint64_t verspaetet, verloren;
        uint32_t maxUs;
    };
    const Fall faelle[] = {
        {0, 0, 0, 0, 0, 0},                                  // a wake-up without deadline
        {1, 180000, 1, 0, 0, 180},                           // on time
        {3, 24000000, 3, 2, 0, 24000},                       // two slots made up
        {TAKT_NACHHOLEN_MAX, 45000000, TAKT_NACHHOLEN_MAX, TAKT_NACHHOLEN_MAX - 1, 0, 45000},
        {12, 115000000, TAKT_NACHHOLEN_MAX, TAKT_NACHHOLEN_MAX - 1, 12 - TAKT_NACHHOLEN_MAX, 115000},
        {1, -5000, 1, 0, 0, 0},                              // a clock step never counts as late
    };
    for (const Fall &f : faelle) {
        sTaktDiagnose d;
        EXPECT_EQ(u32Fkt_TaktAufwachen(d, f.abgelaufen, f.verspaetungNs), f.laufen) << f.abgelaufen;
        EXPECT_EQ(d.u64Schlitze, f.abgelaufen);
        EXPECT_EQ(d.u64Verspaetet, f.verspaetet);
        EXPECT_EQ(d.u64Verloren, f.verloren);
        EXPECT_EQ(d.u32MaxVerspaetungUs, f.maxUs);
    }
    // The latest lateness is kept; counts add up.
    sTaktDiagnose d;
    u32Fkt_TaktAufwachen(d, 8, 70000000);
    u32Fkt_TaktAufwachen(d, 2, 11000000);
    EXPECT_EQ(d.u64Schlitze, 10u);
    EXPECT_EQ(d.u64Verspaetet, TAKT_NACHHOLEN_MAX - 1 + 1);
    EXPECT_EQ(d.u64Verloren, 8 - TAKT_NACHHOLEN_MAX);
    EXPECT_EQ(d.u32MaxVerspaetungUs, 70000u);
}

TEST(EchtzeitPrioritaet, TickAboveCanopenCappedByWhatTheProcessMay)
{
    struct Fall {
        int decke, takt, canopen;
    };
    const Fall faelle[] = {{99, ECHTZEIT_PRIO_TAKT, ECHTZEIT_PRIO_CANOPEN},
                           {ECHTZEIT_PRIO_TAKT, ECHTZEIT_PRIO_TAKT, ECHTZEIT_PRIO_CANOPEN},
                           {36, 36, ECHTZEIT_PRIO_CANOPEN},
                           {20, 20, 19},
                           {1, 1, 0},
                           {0, 0, 0}};
    for (const Fall &f : faelle) {
        EXPECT_EQ(i16Fkt_EchtzeitPrioritaet(eEchtzeitRolle::Takt10ms, f.decke), f.takt) << f.decke;
        EXPECT_EQ(i16Fkt_EchtzeitPrioritaet(eEchtzeitRolle::Canopen, f.decke), f.canopen) << f.decke;
    }
}

TEST_F(EchtzeitTest, LostSlotsAreLoggedAtMostOncePerLoopEveryTenSeconds)
{
    EXPECT_EQ(i16Fkt_TaktVerlusteMelden(1000), 0); // nothing lost
    u32Fkt_TaktAufwachen(stTaktDiagnose10ms, 3, 25000000); // made up, not lost
    EXPECT_EQ(i16Fkt_TaktVerlusteMelden(1050), 0);

    u32Fkt_TaktAufwachen(stTaktDiagnose10ms, 12, 112000000);
    EXPECT_EQ(i16Fkt_TaktVerlusteMelden(2000), 1);
    ASSERT_EQ(log_.zeilen("10-ms-Takt").size(), 1);
    EXPECT_TRUE(log_.zeilen("10-ms-Takt")[0].contains(
        QStringLiteral("10-ms-Takt: 7 Schlitze verloren, 6 nachgeholt (seit der letzten Meldung; insgesamt 7 "
                       "verloren), laengste Verspaetung 112.0 ms")))
        << log_.zeilen("10-ms-Takt")[0].toStdString();

    // Within 10 s of that line: counted, not logged; the CANopen loop has its own line.
    u32Fkt_TaktAufwachen(stTaktDiagnose10ms, 7, 60000000);
    u32Fkt_TaktAufwachen(stTaktDiagnoseCanopen, 9, 8500000);
    EXPECT_EQ(i16Fkt_TaktVerlusteMelden(11999), 1);
    EXPECT_EQ(log_.zeilen("10-ms-Takt").size(), 1);
    ASSERT_EQ(log_.zeilen("CANopen:").size(), 1);
    EXPECT_TRUE(log_.zeilen("CANopen:")[0].contains(QStringLiteral("CANopen: 4 Schlitze verloren, 4 nachgeholt")));

    // Then the sum since the last line.
    EXPECT_EQ(i16Fkt_TaktVerlusteMelden(12000), 1);
    ASSERT_EQ(log_.zeilen("10-ms-Takt").size(), 2);
    EXPECT_TRUE(log_.zeilen("10-ms-Takt")[1].contains(QStringLiteral("2 Schlitze verloren, 4 nachgeholt")))
        << log_.zeilen("10-ms-Takt")[1].toStdString();
    EXPECT_TRUE(log_.zeilen("10-ms-Takt")[1].contains(QStringLiteral("insgesamt 9 verloren")));
    EXPECT_EQ(i16Fkt_TaktVerlusteMelden(30000), 0); // nothing new
}

TEST_F(EchtzeitTest, WithoutRealTimeRightsTheTickRunsAtOrdinaryPriorityAndItIsLoggedOnce)
{
    ASSERT_TRUE(rtprioGrenze(0));
    bool takt = true, canopen = true;
    platform::ThreadScheduling sched{};
    int schlitze = 0;
    sTaktDiagnose diagnose;
    ImThread([&] {
        ASSERT_TRUE(OhneSysNice());
        takt = bFkt_EchtzeitEinrichten(eEchtzeitRolle::Takt10ms);
        canopen = bFkt_EchtzeitEinrichten(eEchtzeitRolle::Canopen);
        sched = platform::threadScheduling();

        // The tick's timer in this thread's event loop, as in the start-up thread.
        QEventLoop schleife;
        TaktGeber geber(1000000, diagnose, [&] {
            if (++schlitze >= 5)
                schleife.quit();
        });
        EXPECT_TRUE(geber.start());
        QTimer::singleShot(10000, &schleife, &QEventLoop::quit);
        schleife.exec();
    });
    EXPECT_FALSE(takt);
    EXPECT_FALSE(canopen);
    EXPECT_EQ(sched.policy, SCHED_OTHER);
    EXPECT_GE(schlitze, 5);
    EXPECT_EQ(diagnose.u64Schlitze, uint64_t(schlitze) + diagnose.u64Verloren);

    const QStringList zeilen = log_.zeilen("Echtzeit nicht moeglich");
    ASSERT_EQ(zeilen.size(), 1) << log_.zeilen().join('\n').toStdString();
    EXPECT_TRUE(zeilen[0].contains(
        QStringLiteral("Echtzeit nicht moeglich (weder CAP_SYS_NICE noch RLIMIT_RTPRIO): 10-ms-Takt laeuft mit "
                       "normaler Prioritaet")))
        << zeilen[0].toStdString();
    EXPECT_TRUE(log_.zeilen("SCHED_FIFO").isEmpty());
}

TEST_F(EchtzeitTest, RtprioLimitCapsBothLoopsAndKeepsTheTickAbove)
{
    struct Fall {
        rlim_t grenze;
        int takt, canopen; // 0: refused
    };
    const Fall faelle[] = {{99, ECHTZEIT_PRIO_TAKT, ECHTZEIT_PRIO_CANOPEN}, {20, 20, 19}, {1, 1, 0}};
    if (!rtprioGrenze(99) || !FifoMoeglich(true))
        GTEST_SKIP() << "RLIMIT_RTPRIO cannot be raised or the system refuses SCHED_FIFO here";
    for (const Fall &f : faelle) {
        ASSERT_TRUE(rtprioGrenze(f.grenze));
        int prio[2] = {-1, -1};
        for (int i = 0; i < 2; ++i) {
            ImThread([&] {
                ASSERT_TRUE(OhneSysNice());
                const bool ok = bFkt_EchtzeitEinrichten(i == 0 ? eEchtzeitRolle::Takt10ms : eEchtzeitRolle::Canopen);
                const platform::ThreadScheduling s = platform::threadScheduling();
                EXPECT_EQ(ok, s.policy == SCHED_FIFO);
                prio[i] = ok ? s.priority : 0;
            });
        }
        EXPECT_EQ(prio[0], f.takt) << f.grenze;
        EXPECT_EQ(prio[1], f.canopen) << f.grenze;
    }
    EXPECT_EQ(log_.zeilen("Echtzeit nicht moeglich (RLIMIT_RTPRIO 1): CANopen laeuft mit normaler Prioritaet").size(), 1);
}

TEST_F(EchtzeitTest, WithTheRightTheLoopsRunUnderFifoAndWhatTheyStartDoesNot)
{
    if (platform::realTimePriorityCeiling() < ECHTZEIT_PRIO_TAKT || !FifoMoeglich(false))
        GTEST_SKIP() << "no real-time rights here";
    platform::ThreadScheduling takt{}, kind{}, canopen{};
    ImThread([&] {
        ASSERT_TRUE(bFkt_EchtzeitEinrichten(eEchtzeitRolle::Takt10ms));
        takt = platform::threadScheduling();
        std::thread([&] { kind = platform::threadScheduling(); }).join();
    });
    ImThread([&] {
        ASSERT_TRUE(bFkt_EchtzeitEinrichten(eEchtzeitRolle::Canopen));
        canopen = platform::threadScheduling();
    });
    EXPECT_EQ(takt.policy, SCHED_FIFO);
    EXPECT_EQ(takt.priority, ECHTZEIT_PRIO_TAKT);
    EXPECT_TRUE(takt.resetOnFork);
    EXPECT_EQ(kind.policy, SCHED_OTHER);
    EXPECT_EQ(canopen.policy, SCHED_FIFO);
    EXPECT_EQ(canopen.priority, ECHTZEIT_PRIO_CANOPEN);
    EXPECT_EQ(log_.zeilen("10-ms-Takt unter SCHED_FIFO 40").size(), 1);
    EXPECT_EQ(log_.zeilen("CANopen unter SCHED_FIFO 35").size(), 1);
    EXPECT_TRUE(log_.zeilen("Echtzeit nicht moeglich").isEmpty());
}

TEST(TaktGeber, LateWakeUpMakesUpTheSlotsThatPassedAndCountsTheRestLost)
{
    sTaktDiagnose diagnose;
    // The counters as the first slot of the first wake-up sees them.
    uint64_t abgelaufen = 0, verspaetet = 0, verloren = 0;
    uint32_t spaetUs = 0;
    int schlitze = 0;
    ImThread([&] {
        QEventLoop schleife;
        TaktGeber geber(1000000, diagnose, [&] {
            if (schlitze++ == 0) {
                abgelaufen = diagnose.u64Schlitze;
                verspaetet = diagnose.u64Verspaetet;
                verloren = diagnose.u64Verloren;
                spaetUs = diagnose.u32MaxVerspaetungUs;
            }
            if (schlitze == int(TAKT_NACHHOLEN_MAX))
                schleife.quit();
        });
        ASSERT_TRUE(geber.start());
        // The thread is busy for 30 deadlines before its loop first runs.
        QThread::msleep(30);
        QTimer::singleShot(10000, &schleife, &QEventLoop::quit);
        schleife.exec();
    });
    EXPECT_EQ(schlitze, int(TAKT_NACHHOLEN_MAX));
    EXPECT_GE(abgelaufen, 29u);
    EXPECT_EQ(verspaetet, TAKT_NACHHOLEN_MAX - 1);
    EXPECT_EQ(verloren, abgelaufen - TAKT_NACHHOLEN_MAX);
    EXPECT_GE(spaetUs, 28000u); // the first of them came at 1 ms
}

// The tick's picture of a line in stepped time: deadlines every 10 ms from
// 10 ms on, bytes arriving at given times, the thread held from HALT_VON
// to HALT_BIS. Outside the hold the thread runs at each deadline and reads
// each byte as it comes; at the end of the hold it wakes once with every
// deadline passed and every byte that came meanwhile. Returns what the
// receiver sees, in order: "S" a slot, "B" a byte.
struct Leitungsbild {
    int64_t zeichenNs;
    std::vector<int64_t> bytes; // arrival, ns
    std::vector<int64_t> sendungen; // our sends on the line, ns
    int64_t haltVon, haltBis;
    std::vector<std::pair<int64_t, int64_t>> weitereHalte = {};
};
constexpr int64_t MS = 1000000;
constexpr int64_t PERIODE = 10 * MS;

std::string Empfangen(const Leitungsbild &l, int64_t bis, uint32_t *meisteSchlitze = nullptr)
{
    EingangsPlan plan(PERIODE);
    plan.Beginn(0);
    sTaktDiagnose diagnose;
    uint64_t genommen = 0; // deadlines counted so far
    size_t gelesen = 0;
    std::string folge;
    auto lauf = [&](int64_t t) {
        const uint64_t fristen = t >= PERIODE ? uint64_t(t / PERIODE) - genommen : 0;
        const int64_t spaet = t - int64_t(genommen + 1) * PERIODE;
        genommen += fristen;
        size_t neu = gelesen;
        while (neu < l.bytes.size() && l.bytes[neu] <= t)
            ++neu;
        const auto sendungen = uint32_t(std::count_if(l.sendungen.begin(), l.sendungen.end(),
                                                      [t](int64_t s) { return s <= t; }));
        const uint32_t n = u32Fkt_TaktAufwachen(diagnose, fristen, spaet);
        if (meisteSchlitze)
            *meisteSchlitze = std::max(*meisteSchlitze, n);
        std::vector<int> vor;
        plan.Verteilen(t, fristen, spaet, n, int(neu - gelesen), l.zeichenNs, sendungen, vor);
        for (uint32_t k = 0; k <= n; ++k) {
            folge += std::string(size_t(vor[k]), 'B');
            if (k < n)
                folge += 'S';
        }
        gelesen = neu;
    };
    // The moments the thread runs: each deadline and each byte outside the
    // hold, and the end of the hold.
    std::vector<std::pair<int64_t, int64_t>> halte = l.weitereHalte;
    halte.emplace_back(l.haltVon, l.haltBis);
    std::vector<int64_t> laeufe;
    for (const auto &h : halte)
        laeufe.push_back(h.second);
    for (int64_t f = PERIODE; f <= bis; f += PERIODE)
        laeufe.push_back(f);
    laeufe.insert(laeufe.end(), l.bytes.begin(), l.bytes.end());
    std::sort(laeufe.begin(), laeufe.end());
    for (int64_t t : laeufe) {
        const bool gehalten =
            std::any_of(halte.begin(), halte.end(), [t](const auto &h) { return t >= h.first && t < h.second; });
        if (t <= bis && !gehalten)
            lauf(t);
    }
    return folge;
}

// What the line had: deadlines and bytes in the order they came.
std::string Wahrheit(const Leitungsbild &l, int64_t bis)
{
    std::string folge;
    size_t b = 0;
    for (int64_t f = PERIODE; f <= bis; f += PERIODE) {
        for (; b < l.bytes.size() && l.bytes[b] <= f; ++b)
            folge += 'B';
        folge += 'S';
    }
    return folge + std::string(l.bytes.size() - b, 'B');
}

// A frame ends when two slots pass inside it without a byte (the Modbus
// receiver's rule): true when none does.
bool Ganz(const std::string &folge)
{
    const size_t von = folge.find('B'), bis = folge.rfind('B');
    return von == std::string::npos || folge.substr(von, bis - von).find("SS") == std::string::npos;
}

// Frames at the line's pace (1 ms and 9600 baud 8N1 a character) whose
// tail of 1 to 10 bytes, or whose middle, came while the tick's thread was
// held for 15, 35 or 45 ms, from several phases against the deadlines; and
// frames that began in the hold (after a quiet line or after our reply) and
// whose last byte came as it ended. The receiver sees slots and bytes in
// exactly the order the line had them, and every frame is taken whole.
TEST(EingangsPlan, BytesOfAHoldReachTheReceiverWithExactlyTheGapsTheLineHad)
{
    int faelle = 0;
    for (int64_t zeichen : {1 * MS, int64_t(10) * 1000000000 / 9600}) {
        for (int64_t halt : {15 * MS, 35 * MS, 45 * MS}) {
            for (int64_t phase : {300000, 3100000, 6200000, 9700000}) {
                // 5 bytes before the hold, which begins right after the
                // last of them was read or shortly before the next was due.
                for (int64_t danach : {int64_t(50000), zeichen * 9 / 10}) {
                    for (int schwanz = 1; schwanz <= 11; ++schwanz) {
                        Leitungsbild l{zeichen, {}, {}, 0, 0};
                        const int gesamt = 5 + (schwanz <= 10 ? schwanz : 60); // 11: busy beyond the hold
                        for (int i = 0; i < gesamt; ++i)
                            l.bytes.push_back(2 * PERIODE + phase + i * zeichen);
                        l.haltVon = l.bytes[4] + danach;
                        l.haltBis = l.haltVon + halt;
                        const int64_t bis = std::max(l.bytes.back(), l.haltBis) + 4 * PERIODE;
                        const std::string folge = Empfangen(l, bis);
                        SCOPED_TRACE(testing::Message() << "character " << zeichen << " ns, hold " << halt / MS
                                                        << " ms, phase " << phase << ", after " << danach
                                                        << ", bytes " << gesamt);
                        EXPECT_EQ(folge, Wahrheit(l, bis));
                        EXPECT_TRUE(Ganz(folge)) << folge;
                        ++faelle;
                    }
                }
                // A frame of 1 to 10 bytes began in the hold, its last byte
                // as the hold ended; before it the line was quiet, or the
                // request before it was answered.
                for (bool antwort : {false, true}) {
                    for (int laenge = 1; laenge <= 10; ++laenge) {
                        Leitungsbild l{zeichen, {}, {}, 2 * PERIODE + phase, 2 * PERIODE + phase + halt};
                        if (antwort) {
                            for (int i = 0; i < 8; ++i)
                                l.bytes.push_back(PERIODE + phase + i * zeichen);
                            l.sendungen.push_back(l.haltVon - 100000);
                        }
                        for (int i = 0; i < laenge; ++i)
                            l.bytes.push_back(l.haltBis - (laenge - 1 - i) * zeichen);
                        const int64_t bis = l.haltBis + 4 * PERIODE;
                        const std::string folge = Empfangen(l, bis);
                        SCOPED_TRACE(testing::Message() << "character " << zeichen << " ns, hold " << halt / MS
                                                        << " ms, phase " << phase << ", new frame of " << laenge
                                                        << (antwort ? " after a reply" : " after a quiet line"));
                        EXPECT_EQ(folge, Wahrheit(l, bis));
                        ++faelle;
                    }
                }
            }
        }
    }
    EXPECT_EQ(faelle, 2 * 3 * 4 * (2 * 11 + 2 * 10));
}

// Held so long that slots are lost (150 ms: five slots stand for fifteen
// deadlines): a frame that kept coming and one whose three-byte tail came
// as the hold began are both taken whole; so is a frame slower than the
// line's pace through two holds in a row; a pseudo-terminal's frame handed
// over at once in a hold comes whole, after the quiet the line had before.
TEST(EingangsPlan, FramesSurviveAHoldThatLosesSlots)
{
    const int64_t zeichen = int64_t(10) * 1000000000 / 9600;
    for (int gesamt : {8, 255}) {
        Leitungsbild l{zeichen, {}, {}, 0, 0};
        for (int i = 0; i < gesamt; ++i)
            l.bytes.push_back(2 * PERIODE + 4 * MS + i * zeichen);
        l.haltVon = l.bytes[4] + 100000;
        l.haltBis = l.haltVon + 150 * MS;
        uint32_t schlitze = 0;
        const std::string folge = Empfangen(l, std::max(l.bytes.back(), l.haltBis) + 4 * PERIODE, &schlitze);
        EXPECT_EQ(schlitze, TAKT_NACHHOLEN_MAX) << gesamt;
        EXPECT_TRUE(Ganz(folge)) << gesamt << ": " << folge;
        EXPECT_EQ(std::count(folge.begin(), folge.end(), 'B'), gesamt);
    }
    // A master a little slower than the line's pace (a byte every 1.35
    // character times), the thread held for 39 ms and, after one run, for
    // 32 ms more: the first hold brought fewer bytes than the pace allows,
    // yet the bytes of the second still continue the frame.
    {
        Leitungsbild langsam{zeichen, {}, {}, 0, 0};
        for (int i = 0; i < 255; ++i)
            langsam.bytes.push_back(2 * PERIODE + 4 * MS + i * zeichen * 135 / 100);
        langsam.weitereHalte.emplace_back(langsam.bytes[40] + 100000, langsam.bytes[40] + 39 * MS);
        langsam.haltVon = langsam.bytes[40] + 39 * MS + 100000;
        langsam.haltBis = langsam.haltVon + 32 * MS;
        const std::string folge = Empfangen(langsam, langsam.bytes.back() + 4 * PERIODE);
        EXPECT_TRUE(Ganz(folge)) << folge;
        EXPECT_EQ(std::count(folge.begin(), folge.end(), 'B'), 255);
    }
    // The request before it answered just before the hold: the first slot
    // after the reply still comes before the frame.
    Leitungsbild l{zeichen, {}, {30 * MS + 200000}, 30 * MS + 500000, 110 * MS};
    for (int i = 0; i < 8; ++i)
        l.bytes.push_back(10 * MS + 300000 + i * zeichen);
    l.bytes.insert(l.bytes.end(), 255, 60 * MS);
    const std::string folge = Empfangen(l, 160 * MS);
    const size_t anfrage = folge.find(std::string(8, 'B'));
    ASSERT_NE(anfrage, std::string::npos) << folge;
    const size_t rahmen = folge.find('B', anfrage + 8);
    EXPECT_NE(folge.substr(anfrage + 8, rahmen - anfrage - 8).find('S'), std::string::npos) << folge;
    EXPECT_EQ(folge.substr(rahmen, 255), std::string(255, 'B')) << folge;
}

// The real tick after a late wake-up (here 1 ms a character), its input a
// pipe read by its own notifier, as a serial port is: the thread is held
// right after a run, the bytes of the hold waiting in the pipe. A tail of
// two or three bytes of a frame that was coming in goes on before any slot
// made up (the Modbus CRC stays with its frame); a few bytes after a quiet
// line, and a frame handed over at once, come after the slots made up, so
// the silence before them stays one. The thread runs before ordinary ones
// where the test may, so that the hold begins just after a deadline.
TEST(TaktGeber, BytesWaitingAfterALateWakeUpGoBetweenTheSlotsByWhenTheyCame)
{
    const struct {
        const char *name;
        int vorher;   // bytes read just before the hold
        int waehrend; // bytes waiting after it
        int haltMs;
    } faelle[] = {
        {"a tail of two as the hold began", 5, 2, 45},
        {"a tail of three as the hold began", 5, 3, 45},
        {"a few after a quiet line", 0, 3, 35},
        {"a frame handed over at once", 0, 200, 35},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        // A few bytes after a quiet line came as late as the line allows, the
        // last at the wake-up; a wake-up within their span after a deadline
        // (a loaded machine's late one) rightly puts that deadline's slot
        // between them. That is not the case shown here: it is made again.
        for (int versuch = 1;; ++versuch) {
            sTaktDiagnose diagnose;
            std::string folge; // from the hold on: "S" a slot, "B" a byte
            bool aufzeichnen = false;
            int schlitze = 0, gegeben = 0;
            int64_t beginnNs = 0, ersteBNs = 0; // the tick's start, the first byte after the hold handed on
            int rohr[2];
            ASSERT_EQ(::pipe2(rohr, O_NONBLOCK), 0);
            auto schreiben = [&](int n) { return ::write(rohr[1], std::string(size_t(n), 'x').data(), size_t(n)) == n; };
            auto halten = [&] {
                EXPECT_TRUE(schreiben(f.waehrend));
                QThread::msleep(f.haltMs);
                aufzeichnen = true;
            };
            ImThread([&] {
                platform::setRealTimePriority(1, nullptr); // as it is when refused
                // First: it gives the plain thread its event dispatcher.
                QEventLoop schleife;
                TaktGeber geber(10000000, diagnose, [&] {
                    if (aufzeichnen)
                        folge += 'S';
                    // The third deadline: the thread has settled in its loop.
                    if (++schlitze == 3) {
                        if (f.vorher > 0)
                            EXPECT_TRUE(schreiben(f.vorher));
                        else
                            halten();
                    }
                    if (schlitze == 20)
                        schleife.quit();
                });
                geber.SetzeEingang({[&] {
                                        pollfd p{rohr[0], POLLIN, 0};
                                        return ::poll(&p, 1, 0) > 0;
                                    },
                                    [&](const QByteArray &b) {
                                        if (aufzeichnen && ersteBNs == 0)
                                            ersteBNs = platform::monotonicNs();
                                        if (aufzeichnen)
                                            folge += std::string(size_t(b.size()), 'B');
                                        gegeben += b.size();
                                        if (!aufzeichnen && gegeben == f.vorher)
                                            halten();
                                    },
                                    [] { return int64_t(1000000); },
                                    {}});
                QSocketNotifier lesen(rohr[0], QSocketNotifier::Read);
                QObject::connect(&lesen, &QSocketNotifier::activated, [&] {
                    char puffer[512];
                    const ssize_t n = ::read(rohr[0], puffer, sizeof puffer);
                    if (n > 0)
                        geber.NimmEingang(QByteArray(puffer, int(n)));
                });
                beginnNs = platform::monotonicNs();
                ASSERT_TRUE(geber.start());
                QTimer::singleShot(10000, &schleife, &QEventLoop::quit);
                schleife.exec();
            });
            ::close(rohr[0]);
            ::close(rohr[1]);
            ASSERT_EQ(gegeben, f.vorher + f.waehrend) << folge;
            // The first deadline one period after the start.
            const int64_t nachFristNs = (ersteBNs - beginnNs) % 10000000;
            if (f.vorher == 0 && f.waehrend < 10 && nachFristNs < (f.waehrend - 1) * 1000000 + 300000) {
                ASSERT_LT(versuch, 5) << "every wake-up within the bytes' span after a deadline";
                std::printf("%s: woken %.2f ms after a deadline, within the bytes' span (%s); again\n", f.name,
                            double(nachFristNs) / 1e6, folge.c_str());
                continue;
            }
            const std::string bytes(size_t(f.waehrend), 'B');
            if (f.vorher > 0) {
                // All at once, then only slots: the made-up ones and those after.
                EXPECT_EQ(folge.substr(0, bytes.size() + 4), bytes + "SSSS") << folge;
                EXPECT_EQ(folge.find('B', bytes.size()), std::string::npos) << folge;
            } else {
                // The slots made up for the hold's three deadlines or more, then
                // the bytes at once.
                const size_t erstes = folge.find('B');
                ASSERT_NE(erstes, std::string::npos) << folge;
                EXPECT_GE(erstes, 3u) << folge;
                EXPECT_EQ(folge.find_first_not_of('S'), erstes) << folge;
                EXPECT_EQ(folge.substr(erstes, bytes.size()), bytes) << folge;
                EXPECT_EQ(folge.find('B', erstes + bytes.size()), std::string::npos) << folge;
            }
            break;
        }
    }
}

// The whole unit on a host root with unit-sim, started as a process without
// the right to real-time scheduling: it polls the boards as ever, every
// thread at ordinary priority, and says so once in its log.
TEST(EchtzeitEinheit, WithoutRealTimeRightsTheUnitPollsTheBoardsAndLogsItOnce)
{
    QStringList vorsatz;
    if (geteuid() == 0) {
        if (QProcess::execute(QStringLiteral("setpriv"), {"--bounding-set=-sys_nice", "--", "true"}) != 0)
            GTEST_SKIP() << "setpriv cannot drop CAP_SYS_NICE here";
        vorsatz << QStringLiteral("setpriv") << QStringLiteral("--bounding-set=-sys_nice") << QStringLiteral("--");
    }
    vorsatz << QStringLiteral("prlimit") << QStringLiteral("--rtprio=0") << QStringLiteral("--");
    LaufendeEinheit unit(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    unit.Vorsatz(vorsatz);
    QString fehler;
    ASSERT_TRUE(unit.Starten(&fehler)) << fehler.toStdString();

    const QRegularExpression req(QStringLiteral(" req (\\d+) "));
    auto anfragen = [&] {
        const QRegularExpressionMatch m = req.match(QString::fromLatin1(unit.Simulator("status")));
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    };
    // The start-up thread enters its loop before the tick polls the boards.
    ASSERT_TRUE(QTest::qWaitFor([&] { return anfragen() >= 300; }, 60000)) << unit.Log().toStdString();

    const QString log = unit.Log();
    EXPECT_EQ(log.count(QStringLiteral("Echtzeit nicht moeglich")), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("10-ms-Takt laeuft mit normaler Prioritaet"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("SCHED_FIFO"))) << log.toStdString();

    // Every thread of the unit under the ordinary policy (field 41 of stat).
    const QString tasks = QStringLiteral("/proc/%1/task").arg(unit.EinheitPid());
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_FALSE(threads.isEmpty());
    for (const QString &t : threads) {
        QFile stat(tasks + "/" + t + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue; // ended meanwhile
        const QByteArray zeile = stat.readAll();
        const QList<QByteArray> felder = zeile.mid(zeile.lastIndexOf(')') + 2).split(' ');
        ASSERT_GT(felder.size(), 38);
        EXPECT_EQ(felder[38].toInt(), SCHED_OTHER) << zeile.constData();
    }
}

} // namespace
