// The CAN module: error frames and bus-off, modes, filters, busy interface.
#include "Application/Regler/CANopen/CO_driver.h"
#include "support/CanopenPruefstand.h"

#include <QtGlobal>
#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the CAN module on the bench's bus and judges it by the frames sent, its global state and
// its log text. The log is caught by a Qt message handler that the fixture installs for the length
// of one test; it appends to this file-wide list. A test that counts lines clears the list first,
// so that only its own step is measured.
std::vector<std::string> logZeilen;
void merkeLog(QtMsgType, const QMessageLogContext &, const QString &msg) { logZeilen.push_back(msg.toStdString()); }

class CanModul : public ::testing::Test {
protected:
    void SetUp() override
    {
        logZeilen.clear();
        // The handler is process-wide; the former one is kept so that TearDown can put it back.
        alt_ = qInstallMessageHandler(merkeLog);
    }
    void TearDown() override { qInstallMessageHandler(alt_); }
    QtMessageHandler alt_ = nullptr;
};

// Bus-off is the bus-off class of an error frame, whatever else it reports.
TEST_F(CanModul, ErrorFramesAreLoggedAndTheBusOffClassSetsTheFlag)
{
    struct Fall {
        uint32_t klassen;
        bool busOff;
        bool geliefert; // passes the error filter 0x41
        const char *zeile;
    };
    // A frame passes when its class shares a bit with 0x41. 0x04 shares none, so its line must not
    // appear.
    const Fall faelle[] = {
        {0x40, true, true, "CAN Error: error frame, class 0x40 (bus-off)"},
        {0x41, true, true, "CAN Error: error frame, class 0x41 (transmit time-out, bus-off)"},
        {0x01, false, true, "CAN Error: error frame, class 0x1 (transmit time-out)"},
        {0x04, false, false, "CAN Error: error frame, class 0x4"},
    };
    for (const Fall &f : faelle) {
        CanopenPruefstand p;
        // Lines logged while the bench was built do not count.
        logZeilen.clear();
        platform::CanFrame e;
        e.id = platform::CAN_FRAME_ERR | f.klassen;
        e.dlc = 8;
        p.bus()->inject(e);
        p.schritt(1);
        EXPECT_EQ(CAN_BUS_OFF_flag.load(), f.busOff) << f.klassen;
        EXPECT_EQ(std::count(logZeilen.begin(), logZeilen.end(), f.zeile), f.geliefert ? 1 : 0) << f.klassen;
    }
}

TEST_F(CanModul, FramesMoveOnlyInNormalModeAndUnmatchedOnesAreLogged)
{
    CanopenPruefstand p;
    p.schritt(1);
    CO_CANsetConfigurationMode(CO->CANmodule[0]);
    p.gesendet();
    p.nmt(1);
    // Long enough for a heartbeat, which the next test sees after about 500 steps.
    p.schritt(600);
    EXPECT_TRUE(p.gesendet().empty()) << "no heartbeat leaves in configuration mode";
    CO_CANsetNormalMode(CO->CANmodule[0]);
    p.schritt(1000);
    EXPECT_EQ(CO_NMT_state, CO_NMT_PRE_OPERATIONAL) << "the start came in configuration mode";
    EXPECT_FALSE(p.gesendet().empty());

    // The filters keep foreign frames out; one that slips past is logged.
    logZeilen.clear();
    p.senden(0x123, {1});
    p.schritt(1);
    EXPECT_TRUE(logZeilen.empty());
    // Handed straight to the module, past the bus filters; 0x123 is 291 in the log.
    CO_CANrxFrame(CO->CANmodule[0], platform::CanFrame{0x123, 1, {1}});
    EXPECT_EQ(logZeilen, (std::vector<std::string>{"CAN Error: 291"}));
}

TEST_F(CanModul, BusyInterfaceKeepsTheFrameAndSendsItLater)
{
    CanopenPruefstand p;
    p.schritt(1);
    p.gesendet();
    p.bus()->setBusy(true);
    p.schritt(499);
    p.schritt(1); // first heartbeat waits
    EXPECT_TRUE(p.gesendet().empty());
    // The refused frame stays with the module, which tries again in a later step.
    EXPECT_EQ(CO->CANmodule[0]->txPending, 1);
    p.bus()->setBusy(false);
    p.schritt(1);
    const auto h = CanopenPruefstand::mitId(p.gesendet(), 0x701);
    ASSERT_EQ(h.size(), 1u);
    // 0x7F is the heartbeat's code for pre-operational.
    EXPECT_EQ(h[0].data[0], 0x7F);
    EXPECT_EQ(CO->CANmodule[0]->txPending, 0);
}

} // namespace
