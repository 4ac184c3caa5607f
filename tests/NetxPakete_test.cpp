// The mailbox packet layer against a stand-in channel mailbox: packet
// numbers, sequences, parked confirmations, indications while waiting,
// refused indications, time-outs and repeated receive errors.
#include "Application/Regler/EthernetIP/NetxPakete.h"
#include "Application/Regler/Feldbusse.h"
#include "support/NetxKanalAttrappe.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class NetxPakete : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pkt_Init refuses a channel that is already set up, so each test has to begin with
        // channel 0 released.
        fRunning = 1;
        ASSERT_TRUE(Pkt_Init(0, 1));
    }
    void TearDown() override { fRunning = 0; }

    // Builds the request in the channel's own packet buffer. The confirmation overwrites it there,
    // which is why the tests read k.kanal.tPacket after the call. The 500 is the time limit that
    // reaches the mailbox read.
    uint32_t anfrage(uint32_t cmd, uint32_t ext = 0)
    {
        CIFX_PACKET &p = k.kanal.tPacket;
        p = NetxKanalAttrappe::paket(cmd);
        p.tHeader.ulExt = ext;
        return Pkt_SendReceivePacket(&k.app, 0, &p, 500);
    }

    NetxKanalAttrappe k;
};

// Outlives the single test, so a test that counts entries has to clear it first.
std::vector<CIFX_PACKET> erhalten;
// Keeps a copy before it turns the packet into its own answer, so erhalten holds the command as it
// came in, 0x1A2E and not 0x1A2F.
bool Merken(CIFX_PACKET *p, void *)
{
    erhalten.push_back(*p);
    p->tHeader.ulCmd += 1;
    p->tHeader.ulLen = 0;
    return true;
}

} // namespace

TEST_F(NetxPakete, NumbersRequestsInARowAndKeepsTheNumberInASequence)
{
    ASSERT_EQ(anfrage(0x2F10), 0u);
    const uint32_t n = k.gesendet.back().tHeader.ulId;
    ASSERT_EQ(anfrage(0x2F80), 0u);
    EXPECT_EQ(k.gesendet.back().tHeader.ulId, n + 1);
    // With 0x40 or 0x80 in ulExt the request stays in the sequence and keeps n + 1; the next one
    // with ulExt 0 moves on to n + 2.
    ASSERT_EQ(anfrage(0x2F80, 0x40), 0u);
    EXPECT_EQ(k.gesendet.back().tHeader.ulId, n + 1);
    ASSERT_EQ(anfrage(0x2F80, 0x80), 0u);
    EXPECT_EQ(k.gesendet.back().tHeader.ulId, n + 1);
    ASSERT_EQ(anfrage(0x2F80), 0u);
    EXPECT_EQ(k.gesendet.back().tHeader.ulId, n + 2);
    // The confirmation is left in the buffer, its status to the caller.
    k.status[0x2F14] = 0xC0000001u;
    EXPECT_EQ(anfrage(0x2F14), 0u);
    EXPECT_EQ(k.kanal.tPacket.tHeader.ulCmd, 0x2F15u);
    EXPECT_EQ(k.kanal.tPacket.tHeader.ulState, 0xC0000001u);
}

TEST_F(NetxPakete, ParksAConfirmationWithAnotherNumberAndWaitsOn)
{
    // The number is given out while sending, so it has to be worked out beforehand. Adding 7 makes
    // sure that the packet already waiting does not match the request.
    const uint32_t naechste = Pkt_LetzteNummer() + 1;
    k.eingang.push_back(NetxKanalAttrappe::paket(0x2F11, naechste + 7));
    ASSERT_EQ(anfrage(0x2F10), 0u);
    EXPECT_EQ(k.kanal.tPacket.tHeader.ulId, naechste);
    EXPECT_TRUE(k.debug.contains(QStringLiteral(
        "Warning: Unexpected confirmation packet queued! Are you recursively issuing commands in your "
        "indication handler!?!")));
    // The next mailbox step takes the parked packet, not the mailbox, and
    // drops it: nobody waits for it, and it is not answered.
    const size_t gesendet = k.gesendet.size();
    ASSERT_EQ(Pkt_CheckReceiveMailbox(&k.app, 0, &k.kanal.tPacket), 0u);
    EXPECT_EQ(k.kanal.tPacket.tHeader.ulId, naechste + 7);
    EXPECT_EQ(k.gesendet.size(), gesendet);
    // Both reads belong to the request: one for the stray packet, one for the real confirmation.
    // The mailbox step added none, so its packet came from the queue.
    EXPECT_EQ(k.getZeitlimits.size(), 2u);
}

TEST_F(NetxPakete, HandsAnIndicationToTheHandlerWhileWaiting)
{
    erhalten.clear();
    ASSERT_TRUE(Pkt_RegisterIndicationHandler(0, Merken, nullptr));
    // Lies in the mailbox before the request is sent, so the wait meets it ahead of the
    // confirmation.
    k.eingang.push_back(NetxKanalAttrappe::paket(0x1A2E, 99, {1, 2}));
    ASSERT_EQ(anfrage(0x3614), 0u);
    ASSERT_EQ(erhalten.size(), 1u);
    EXPECT_EQ(erhalten[0].tHeader.ulCmd, 0x1A2Eu);
    EXPECT_EQ(k.kanal.tPacket.tHeader.ulCmd, 0x3615u);
}

TEST_F(NetxPakete, NestedRequestParksTheOuterConfirmationForTheOuterWait)
{
    // Without automatic confirmations the lambda below alone decides what arrives and in which
    // order.
    k.bestaetigen = false;
    static NetxKanalAttrappe *kk;
    kk = &k;
    static uint32_t aussen, innen;
    // Sending 0x2F10 brings an indication, whose handler sends 0x2F14. That brings the outer
    // confirmation 0x2F11 first and the inner 0x2F15 after it. The inner wait therefore has to
    // park 0x2F11 and go on to 0x2F15; once the handler has returned, the outer wait finds its
    // confirmation in the queue.
    k.beimSenden = [](const CIFX_PACKET &p) {
        if (p.tHeader.ulCmd == 0x2F10) {
            aussen = p.tHeader.ulId;
            kk->eingang.push_back(NetxKanalAttrappe::paket(0x1A24, 5));
        } else if (p.tHeader.ulCmd == 0x2F14) {
            innen = p.tHeader.ulId;
            kk->eingang.push_back(NetxKanalAttrappe::paket(0x2F11, aussen));
            kk->eingang.push_back(NetxKanalAttrappe::paket(0x2F15, innen));
        }
    };
    // Reuses the packet it was given: the nested request overwrites the indication, the
    // confirmation overwrites the request, and last the answer 0x1A25 is built with the
    // indication's number 5 and sent from here.
    auto handler = [](CIFX_PACKET *p, void *user) {
        auto *a = static_cast<APP_DATA_T *>(user);
        *p = NetxKanalAttrappe::paket(0x2F14);
        EXPECT_EQ(Pkt_SendReceivePacket(a, 0, p, 500), 0u);
        EXPECT_EQ(p->tHeader.ulCmd, 0x2F15u);
        *p = NetxKanalAttrappe::paket(0x1A25, 5);
        Pkt_SendPacket(a, 0, p, 500);
        return true;
    };
    ASSERT_TRUE(Pkt_RegisterIndicationHandler(0, handler, &k.app));
    ASSERT_EQ(anfrage(0x2F10), 0u);
    EXPECT_EQ(k.kanal.tPacket.tHeader.ulCmd, 0x2F11u);
    EXPECT_EQ(k.kanal.tPacket.tHeader.ulId, aussen);
    // Only three packets went out, so an indication the handler has answered itself is not
    // answered a second time.
    EXPECT_EQ(k.befehle(), (std::vector<uint32_t>{0x2F10, 0x2F14, 0x1A25}));
    EXPECT_TRUE(k.debug.contains(QStringLiteral("A queued-up confirmation packet was processed!\n")));
}

TEST_F(NetxPakete, EndsTheWaitWhenNothingComesWithinTheTimeOut)
{
    k.bestaetigen = false;
    EXPECT_EQ(anfrage(0x3612), 0x800C0019u);
    EXPECT_EQ(k.getZeitlimits, (std::vector<uint32_t>{500}));
    EXPECT_TRUE(k.debug.contains(QStringLiteral("[!!] SEND/RECV of packet failed with Status: 800c0019")));
    // A failed put is not waited for.
    k.putFehler = 0x800C0013u;
    EXPECT_EQ(anfrage(0x3612), 0x800C0013u);
    // Still the one read of the first request: the error of the put came back without the mailbox
    // being read.
    EXPECT_EQ(k.getZeitlimits.size(), 1u);
}

TEST_F(NetxPakete, RefusesAnIndicationNobodyHandles)
{
    k.eingang.push_back(NetxKanalAttrappe::paket(0x1A50, 12, {1, 2, 3}));
    EXPECT_EQ(Pkt_CheckReceiveMailbox(&k.app, 0, &k.kanal.tPacket), 0u);
    ASSERT_EQ(k.gesendet.size(), 1u);
    const CIFX_PACKET_HEADER &h = k.gesendet[0].tHeader;
    // The refusal is the indication sent back with its command raised by one, 0x1A50 to 0x1A51,
    // its number kept, its three data bytes dropped and an error in the status.
    EXPECT_EQ(h.ulCmd, 0x1A51u);
    EXPECT_EQ(h.ulLen, 0u);
    EXPECT_EQ(h.ulState, 0x800A0006u);
    EXPECT_EQ(h.ulId, 12u);
    // The mailbox step waits with a limit of 10, not the 500 of a request. When nothing comes, the
    // caller gets the time-out code, as the next check shows.
    EXPECT_EQ(k.getZeitlimits, (std::vector<uint32_t>{10}));
    EXPECT_EQ(Pkt_CheckReceiveMailbox(&k.app, 0, &k.kanal.tPacket), 0x800C0019u);
}

TEST_F(NetxPakete, RepeatedReceiveErrorsEndTheWaitAfterTheEleventh)
{
    for (int i = 0; i < 10; ++i)
        k.getFehler.push_back(0x800C0011u);
    EXPECT_EQ(anfrage(0x2F10), 0u); // ten are taken, the confirmation comes
    for (int i = 0; i < 11; ++i)
        k.getFehler.push_back(0x800C0011u);
    // The caller gets the receive error itself, not the time-out code 0x800C0019.
    EXPECT_EQ(anfrage(0x2F10), 0x800C0011u);
}

TEST_F(NetxPakete, DropsAStrayConfirmationWhenTheQueueIsFull)
{
    // The queue set up by the fixture has room for one packet: 1000 takes it and 1001 finds it
    // full.
    k.eingang.push_back(NetxKanalAttrappe::paket(0x2F31, 1000));
    k.eingang.push_back(NetxKanalAttrappe::paket(0x2F31, 1001));
    EXPECT_EQ(anfrage(0x2F10), 0u); // the second is dropped, the wait goes on
    EXPECT_TRUE(k.debug.contains(QStringLiteral(
        "FATAL: Confirmation queue overrun. Stopping. Don't issue commands in indication handlers.")));
    // With the interface stopped the dropped packet ends the wait.
    fRunning = 0;
    // Packet 1000 still fills the queue, so this one is dropped as well. It goes to the front to
    // be read before anything else in the mailbox.
    k.eingang.push_front(NetxKanalAttrappe::paket(0x2F31, 1002));
    EXPECT_EQ(anfrage(0x2F10), 0x800C0019u);
}

TEST_F(NetxPakete, SetUpAgainAfterRelease)
{
    // Channel 0 is already set up by the fixture, and there is no channel 3 to set up.
    EXPECT_FALSE(Pkt_Init(0, 1));
    EXPECT_FALSE(Pkt_Init(3, 1));
    EXPECT_TRUE(Pkt_RegisterIndicationHandler(0, Merken, nullptr));
    // A handler is not replaced by a later one; the second registration is refused until
    // Pkt_Deinit has released the first.
    EXPECT_FALSE(Pkt_RegisterIndicationHandler(0, Merken, nullptr));
    EXPECT_FALSE(Pkt_RegisterIndicationHandler(3, Merken, nullptr));
    const uint32_t n = Pkt_LetzteNummer();
    Pkt_Deinit();
    EXPECT_TRUE(Pkt_Init(0, 1));
    EXPECT_TRUE(Pkt_RegisterIndicationHandler(0, Merken, nullptr));
    EXPECT_EQ(Pkt_LetzteNummer(), n); // the numbers run on
}

TEST(NetxPaketDump, WritesTheHeaderAndSixteenBytesALine)
{
    NetxKanalAttrappe k;
    std::vector<uint8_t> daten(20);
    for (size_t i = 0; i < daten.size(); ++i)
        daten[i] = uint8_t(i);
    CIFX_PACKET p = NetxKanalAttrappe::paket(0x3612, 7, daten, 0xC0000001u);
    p.tHeader.ulLen = 0xFFFFFFFFu; // a length beyond the buffer is bounded
    Pkt_DumpPacket(&p);
    ASSERT_GE(k.debug.size(), 8);
    EXPECT_EQ(k.debug[0], QStringLiteral("Dest   :  32     ID   : 7"));
    EXPECT_EQ(k.debug[1], QStringLiteral("Src    :  0      Sta  : c0000001"));
    EXPECT_EQ(k.debug[2], QStringLiteral("DestID :  0      Cmd  : 3612"));
    EXPECT_EQ(k.debug[5], QStringLiteral("Data:"));
    EXPECT_EQ(k.debug[6], QString());
    EXPECT_EQ(k.debug[7], QStringLiteral("0 1 2 3 4 5 6 7 8 9 a b c d e f "));
    // Six lines up to "Data:", one empty line, then the 1556 bytes the dump is bounded to: 1556 /
    // 16 gives 97 full lines, and the last line holds the remaining four bytes, 105 lines in all.
    EXPECT_EQ(k.debug.size(), 6 + 1 + 1556 / 16 + 1);
}
