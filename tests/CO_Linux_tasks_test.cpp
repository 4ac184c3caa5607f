// The CANopen thread's receive and timer task on its absolute 1 ms timer:
// a late wake-up runs every tick that passed, up to the bound, so the SYNC
// producer sends one SYNC per tick, and counts the rest lost.
#include "Application/Regler/CANopen/CO_Linux_tasks.h"
#include "Application/Tools/Echtzeit.h"
#include "support/CanopenPruefstand.h"

#include <gtest/gtest.h>

#include <sys/epoll.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

TEST(CanRxTaskTmr, LateWakeUpSendsTheSyncOfEveryTickItMakesUp)
{
    for (int verzugMs : {3, 30}) {
        vEchtzeitZuruecksetzen();
        CanopenPruefstand p;
        // SYNC producer every 1 ms.
        ASSERT_EQ(p.schreibenU32(0x1006, 0, 1000), 0u);
        ASSERT_EQ(p.schreibenU32(0x1005, 0, 0x40000080), 0u);
        p.gesendet();

        const int epoll = epoll_create1(EPOLL_CLOEXEC);
        uint16_t laengsterUs = 0;
        ASSERT_TRUE(CANrx_taskTmr_init(epoll, 1000000, &laengsterUs));
        std::this_thread::sleep_for(std::chrono::milliseconds(verzugMs));
        uint32_t ticks = 0;
        for (int i = 0; i < 100 && ticks == 0; ++i) {
            epoll_event ev{};
            if (epoll_wait(epoll, &ev, 1, 100) == 1)
                CANrx_taskTmr_process(ev.data.fd, &ticks);
        }
        CANrx_taskTmr_close();
        ::close(epoll);

        ASSERT_GE(ticks, uint32_t(verzugMs - 1)) << verzugMs;
        const uint32_t gelaufen = std::min(ticks, TAKT_NACHHOLEN_MAX);
        EXPECT_EQ(CanopenPruefstand::mitId(p.gesendet(), 0x80).size(), gelaufen) << verzugMs;
        EXPECT_EQ(stTaktDiagnoseCanopen.u64Schlitze, ticks);
        EXPECT_EQ(stTaktDiagnoseCanopen.u64Verspaetet, gelaufen - 1);
        EXPECT_EQ(stTaktDiagnoseCanopen.u64Verloren, ticks - gelaufen);
        EXPECT_GE(laengsterUs, (verzugMs - 1) * 1000);
    }
    vEchtzeitZuruecksetzen();
}

} // namespace
