// The timing window's watchdog: opened and kicked once at construction,
// then by its 2 s timer and on demand.
#include "Application/Tools/TimingWindow.h"
#include "platform/Watchdog.h"
#include "support/HostRoot.h"

#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

TEST(TimingWindow, KicksTheWatchdogAtStartEveryTwoSecondsAndOnDemand)
{
    HostRoot root;
    platform::prepareDeviceRoot();
    TimingWindow fenster;
    const QString watchdog = root.file("/dev/watchdog");
    // Each kick writes one "1".
    EXPECT_EQ(root.read("/dev/watchdog"), QByteArray("1"));
    ASSERT_NE(fenster.TimerWatchDog, nullptr);
    EXPECT_TRUE(fenster.TimerWatchDog->isActive());
    EXPECT_EQ(fenster.TimerWatchDog->interval(), 2000);
    EXPECT_FALSE(fenster.TimerWatchDog->isSingleShot());

    fenster.watchdog();
    fenster.ReTriggerWatchDog();
    EXPECT_EQ(QFileInfo(watchdog).size(), 3);
}
