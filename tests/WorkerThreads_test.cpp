// The storage thread's tick driven stepwise, and the fieldbus interrupt
// thread woken by a change of its line.
#include "Application/Regler/Drproto.h"
#include "Application/Tools/WorkerThreads.h"
#include "platform/Gpio.h"
#include "support/HostRoot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <vector>

namespace {

class Speichertakt : public ::testing::Test {
protected:
    void SetUp() override
    {
        SpeicherZyklusZuruecksetzen();
        bBlockEEPROMwrite = false;
        bInitSerialPort = false;
        ReglerInitState = 0;
    }
    void TearDown() override
    {
        bBlockEEPROMwrite = false;
        ReglerInitState = 3;
    }
};

} // namespace

TEST_F(Speichertakt, OnlyTheQueueRunsBeforeTheControllerIsReleased)
{
    for (T_UNSIGNED8 zustand : {3, 2, 1}) {
        ReglerInitState = zustand;
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ(SpeicherTakt(), SPEICHER_EA_STACK);
    }
}

TEST_F(Speichertakt, OneSecondCycleRunsEachSlotOnceInCounterOrder)
{
    // The first released tick restarts the cycle; then counters 19 .. 1,
    // then the next restart: 20 ticks of 50 ms.
    EXPECT_EQ(SpeicherTakt(), SPEICHER_EA_STACK | SPEICHER_ZYKLUS_NEU);
    std::vector<int> arbeit;
    for (int i = 0; i < 19; ++i)
        arbeit.push_back(SpeicherTakt() & ~SPEICHER_EA_STACK);
    const std::vector<int> erwartet = {
        0, 0, 0, 0, 0, 0,               // 19 .. 14
        SPEICHER_FELDBUS_STATUS,        // 13
        0, 0,                           // 12, 11
        SPEICHER_KONFIGURATION,         // 10
        0, 0, 0,                        // 9 .. 7
        SPEICHER_BEREICHSPRUEFUNG,      // 6
        SPEICHER_USB,                   // 5
        0,                              // 4
        SPEICHER_FELDBUS_STATUS,        // 3
        0,                              // 2: no port set-up requested
        SPEICHER_TREND,                 // 1
    };
    EXPECT_EQ(arbeit, erwartet);
    EXPECT_EQ(SpeicherTakt(), SPEICHER_EA_STACK | SPEICHER_ZYKLUS_NEU);
}

TEST_F(Speichertakt, BlockedQueueStopsOnlyTheQueue)
{
    bBlockEEPROMwrite = true;
    int summe = 0;
    for (int i = 0; i < 20; ++i) {
        const int a = SpeicherTakt();
        EXPECT_FALSE(a & SPEICHER_EA_STACK);
        summe |= a;
    }
    EXPECT_EQ(summe, SPEICHER_ZYKLUS_NEU | SPEICHER_FELDBUS_STATUS | SPEICHER_KONFIGURATION
                         | SPEICHER_BEREICHSPRUEFUNG | SPEICHER_USB | SPEICHER_TREND);
}

TEST_F(Speichertakt, LateWakeUpsCountTheTicksTheyMissed)
{
    // (wake-up in ms, ticks due): on time, a little late, more than a tick
    // late, early (a tick of its own that leaves the schedule as it is),
    // then held for more than a second: a new schedule.
    const struct {
        qint64 jetztMs;
        int faellig;
    } faelle[] = {
        {1000, 1}, {1050, 1}, {1103, 1}, {1160, 1}, {1249, 1}, {1250, 1}, {1300, 1}, {1420, 2},
        {1421, 1}, {1451, 1}, {1600, 3}, {1610, 1}, {2800, 1}, {2850, 1}, {2951, 2},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(SpeicherTakteFaellig(f.jetztMs), f.faellig) << "at " << f.jetztMs;
}

TEST(FeldbusInterrupt, DroppedWhileTheInterfaceIsBeingRestarted)
{
    u8FeldbusInitFlag = 1;
    EXPECT_FALSE(ProfibusInterrupt());
    u8FeldbusInitFlag = 0;
    EXPECT_TRUE(ProfibusInterrupt());
}

TEST(FeldbusInterrupt, LineChangeWakesTheInterruptThread)
{
    HostRoot root;
    ASSERT_TRUE(platform::gpioExport(1)); // no release file: GPIO 1
    QThread thread;
    auto *worker = new InterruptThread();
    worker->moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, worker, &InterruptThread::process);
    QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
    thread.start();

    // A chip model raises and lowers the line until the watcher is armed
    // and has served a change.
    QElapsedTimer t;
    t.start();
    int pegel = 0;
    while (worker->BedienteInterrupts() == 0 && t.elapsed() < 10000) {
        platform::gpioSetValue(1, pegel ^= 1);
        QThread::msleep(20);
    }
    EXPECT_GT(worker->BedienteInterrupts(), 0);
    EXPECT_EQ(platform::gpioRead(1, "value"), pegel ? QByteArray("1") : QByteArray("0"));
    thread.quit();
    thread.wait();
}
