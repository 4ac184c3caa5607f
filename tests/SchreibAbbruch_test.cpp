// A few kill-and-restart runs of the running unit under Modbus and
// companion writes (support/SchreibAbbruch; bench/kill_restart makes 200):
// nothing acknowledged more than a second before the kill is lost, nothing
// stored that nobody wrote, and the restart loads what the EEPROM holds.
#include "support/SchreibAbbruch.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(SchreibAbbruch, KilledUnitKeepsEveryWriteAcknowledgedASecondBefore)
{
    const sAbbruchBilanz b = FuehreAbbruchLaeufeAus(qEnvironmentVariable("ZRP2_BUILD_DIR"), 3, 4601);
    ASSERT_TRUE(b.fehler.isEmpty()) << b.fehler.toStdString();
    for (size_t i = 0; i < b.verlustfensterMs.size(); ++i)
        std::printf("run %zu: loss window %.0f ms\n", i + 1, b.verlustfensterMs[i]);
    std::printf("acknowledged: Modbus %d, companion %d; unsound after the kills %d\n", b.quittiertModbus,
                b.quittiertBegleiter, b.ungesundNachKill);
    EXPECT_EQ(b.laeufe, 3);
    EXPECT_GT(b.quittiertModbus, 0);
    EXPECT_GT(b.quittiertBegleiter, 0);
    EXPECT_EQ(b.abgelehnt, 0) << "thirteen parameters never fill the queue";
    EXPECT_LE(b.ungesundNachKill, b.laeufe) << "only the store the kill cut";
    EXPECT_EQ(b.ungesundNachStart, 0);
    EXPECT_EQ(b.nieGeschrieben, 0);
    EXPECT_EQ(b.ramAbweichend, 0);
    EXPECT_EQ(b.aelterAlsEineSekunde, 0);
}
