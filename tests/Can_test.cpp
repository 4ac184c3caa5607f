// The CAN port: the host's SLCAN adapter as a line protocol, and the host
// interface "can0" on a real pseudo-terminal as a peer sees it.
#include "platform/Can.h"
#include "platform/CommandRunner.h"
#include "platform/SlcanAdapter.h"
#include "support/HostRoot.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using platform::CanFrame;
using platform::SlcanAdapter;

// Tests the SLCAN line protocol twice. First the adapter alone: fuettere() gives it the peer's
// bytes and returns the answers for the peer and the frames for the unit. Then the whole path,
// where the test opens the pseudo-terminal as the peer and the CAN port as the unit. In both,
// frames pass only when the link is up, the peer has opened its channel and the two bit rates
// agree, so the set-up comes before the traffic.
struct Ergebnis {
    std::string antwort;
    std::vector<CanFrame> rahmen;
};

// Each call returns only what its own bytes caused, while bit rate, open state and an unfinished
// line stay in the adapter for the next call.
Ergebnis fuettere(SlcanAdapter &a, const std::string &zeilen)
{
    Ergebnis e;
    a.fromPeer(reinterpret_cast<const uint8_t *>(zeilen.data()), zeilen.size(), e.antwort, e.rahmen);
    return e;
}

// Both sides have to agree: setLink() gives the unit's bit rate, S6 the peer's 500 kbit/s. S6
// comes before O, because opening without a bit rate is refused.
SlcanAdapter offenBei500k()
{
    SlcanAdapter a;
    a.setLink(true, 500000);
    fuettere(a, "S6\rO\r");
    return a;
}

TEST(SlcanAdapter, AnswersCommandsWithCrAndRefusesWhatDoesNotFit)
{
    struct Fall {
        const char *zeilen;
        const char *antwort;
    };
    // Each case starts with a closed adapter without a bit rate. CR accepts and BEL refuses, one
    // for each command, so "S4\rO\rO\r" gives two CRs and a BEL. Empty lines get no answer.
    const Fall faelle[] = {
        {"S6\r", "\r"},
        {"S9\r", "\a"},
        {"S\r", "\a"},
        {"O\r", "\a"},             // no bit rate yet
        {"S4\rO\rO\r", "\r\r\a"},  // open twice
        {"S4\rO\rS5\r", "\r\r\a"}, // bit rate while open
        {"C\r", "\r"},
        {"V\r", "V0101\r"},
        {"F\r", "F00\r"},
        {"X\r", "\a"},
        {"t1231AA\r", "\a"},       // frame while closed
        {"\r\n\r", ""},
        {"!4\r", "\a"},
        {"!4G\r", "\a"},
    };
    for (const Fall &f : faelle) {
        SlcanAdapter a;
        EXPECT_EQ(fuettere(a, f.zeilen).antwort, f.antwort) << f.zeilen;
    }
}

TEST(SlcanAdapter, TurnsFrameLinesIntoFramesAndRefusesMalformedOnes)
{
    struct Fall {
        const char *zeile;
        bool gueltig;
        uint32_t id;
        uint8_t dlc;
        uint8_t erstes;
    };
    // A line is the type letter, the identifier (three hex digits for t and r, eight for T and R),
    // one length digit and two hex digits per data byte. "T1FFFFFFF1ab" is thus identifier
    // 1FFFFFFF, length 1, byte 0xAB. Remote frames name a length but carry no data, so "r1238" is
    // complete.
    const Fall faelle[] = {
        {"t601840001000000000000", false, 0, 0, 0}, // 9 data bytes
        {"t60184000100000000000", true, 0x601, 8, 0x40},
        {"t7FF0\r", true, 0x7FF, 0, 0},
        {"t8000\r", false, 0, 0, 0},               // identifier above 7FF
        {"t12391122334455667788\r", false, 0, 0, 0}, // length 9
        {"t1232AA\r", false, 0, 0, 0},             // one byte short
        {"t1231ZZ\r", false, 0, 0, 0},             // not hex
        {"T1FFFFFFF1ab\r", true, 0x1FFFFFFF | platform::CAN_FRAME_EFF, 1, 0xAB},
        {"T200000001ab\r", false, 0, 0, 0},
        {"r1238\r", true, 0x123 | platform::CAN_FRAME_RTR, 8, 0},
        {"R000001230\r", true, 0x123 | platform::CAN_FRAME_EFF | platform::CAN_FRAME_RTR, 0, 0},
    };
    for (const Fall &f : faelle) {
        SlcanAdapter a = offenBei500k();
        std::string z = f.zeile;
        // The adapter acts on a line only at its CR; rows written without one get it here.
        if (z.back() != '\r')
            z += '\r';
        const Ergebnis e = fuettere(a, z);
        if (!f.gueltig) {
            EXPECT_TRUE(e.rahmen.empty()) << f.zeile;
            EXPECT_EQ(e.antwort, "\a") << f.zeile;
            continue;
        }
        ASSERT_EQ(e.rahmen.size(), 1u) << f.zeile;
        // An accepted frame line is not answered; only a refused one gets a BEL.
        EXPECT_EQ(e.antwort, "") << f.zeile;
        EXPECT_EQ(e.rahmen[0].id, f.id) << f.zeile;
        EXPECT_EQ(e.rahmen[0].dlc, f.dlc) << f.zeile;
        EXPECT_EQ(e.rahmen[0].data[0], f.erstes) << f.zeile;
    }
}

TEST(SlcanAdapter, BoundsTheLineAndGoesOnAfterIt)
{
    SlcanAdapter a = offenBei500k();
    // The overlong line gets a single BEL, its remainder is dropped up to the CR, and the frame
    // line behind it is read as usual.
    const Ergebnis e = fuettere(a, std::string(5000, '7') + "\rt1231AA\r");
    EXPECT_EQ(e.antwort, "\a");
    ASSERT_EQ(e.rahmen.size(), 1u);
    EXPECT_EQ(e.rahmen[0].id, 0x123u);
    // A line split over several reads is one line.
    Ergebnis t;
    // The counts leave out the terminating zero; the two parts join to "t1231BB\r".
    a.fromPeer(reinterpret_cast<const uint8_t *>("t12"), 3, t.antwort, t.rahmen);
    a.fromPeer(reinterpret_cast<const uint8_t *>("31BB\r"), 5, t.antwort, t.rahmen);
    ASSERT_EQ(t.rahmen.size(), 1u);
    EXPECT_EQ(t.rahmen[0].data[0], 0xBB);
}

TEST(SlcanAdapter, FramesPassOnlyWhileUpOpenAndAtTheSameBitRate)
{
    CanFrame herzschlag;
    herzschlag.id = 0x701;
    herzschlag.dlc = 1;
    herzschlag.data[0] = 0x7F;
    SlcanAdapter a;
    EXPECT_EQ(a.toPeer(herzschlag), "");
    a.setLink(true, 500000);
    fuettere(a, "S5\rO\r"); // the peer at 250 kbit/s
    EXPECT_EQ(a.toPeer(herzschlag), "");
    EXPECT_TRUE(fuettere(a, "t6010\r").rahmen.empty());
    // The bit rate can change only while the channel is closed, hence C before S6.
    fuettere(a, "C\rS6\rO\r");
    EXPECT_EQ(a.toPeer(herzschlag), "t70117F\r");
    EXPECT_EQ(fuettere(a, "t6010\r").rahmen.size(), 1u);
    CanFrame lang;
    lang.id = 0x18FF0001 | platform::CAN_FRAME_EFF;
    lang.dlc = 2;
    lang.data[0] = 0x01;
    lang.data[1] = 0xF0;
    // The flag for extended identifiers selects the letter T and is not among the digits:
    // 18FF0001, length 2, bytes 01 and F0.
    EXPECT_EQ(a.toPeer(lang), "T18FF0001201F0\r");
    a.setLinkUp(false);
    EXPECT_EQ(a.toPeer(herzschlag), "");
    EXPECT_TRUE(fuettere(a, "!40\r").rahmen.empty()) << "no controller, no error frame";
    a.setLink(true, 500000);
    // "!" and two hex digits raise an error frame of that class. Unlike a data frame it is
    // answered with CR.
    const Ergebnis e = fuettere(a, "!41\r");
    EXPECT_EQ(e.antwort, "\r");
    ASSERT_EQ(e.rahmen.size(), 1u);
    EXPECT_EQ(e.rahmen[0].id, platform::CAN_FRAME_ERR | 0x41);
}

// The host's "can0" as a peer sees it. The pseudo-terminal is created once
// per process, so everything about it is in this one test.
TEST(HostCan, PseudoTerminalAtDevCan0CarriesFramesAfterTheLinkIsUp)
{
    HostRoot root;
    // A stale link from an earlier run is replaced.
    root.write("/dev/.keep", "");
    ASSERT_EQ(::symlink("/nonexistent/pts", root.file("/dev/can0").toUtf8().constData()), 0);
    EXPECT_EQ(platform::canInterfaceIndex("can1"), 0u);
    // After this lookup the stale link must have given way to one that points to a
    // pseudo-terminal.
    const unsigned index = platform::canInterfaceIndex("can0");
    ASSERT_NE(index, 0u);
    const QFileInfo link(root.file("/dev/can0"));
    ASSERT_TRUE(link.isSymLink());
    EXPECT_TRUE(link.symLinkTarget().startsWith("/dev/pts/"));

    auto port = platform::openCanPort(index);
    ASSERT_NE(port, nullptr);
    // The mask compares all 11 bits, so 0x601 alone passes.
    port->setFilters({{0x601, 0x7FF}});
    port->setErrorFilter(platform::CAN_ERROR_BUS_OFF);
    // Without O_NONBLOCK the read in lies() would wait for ever when nothing is there, and the
    // port would no longer be served.
    const int peer = ::open(root.file("/dev/can0").toUtf8().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(peer, 0);

    auto schreibe = [&](const std::string &s) { ASSERT_EQ(::write(peer, s.data(), s.size()), ssize_t(s.size())); };
    // What the peer reads, up to EXPECTED bytes or until the deadline.
    auto lies = [&](size_t erwartet, int fristMs = 2000) {
        std::string r;
        const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(fristMs);
        while (r.size() < erwartet && std::chrono::steady_clock::now() < ende) {
            // A frame that arrives here is thrown away. Frames a test wants must be fetched with
            // empfange() before lies() is called.
            CanFrame f;
            port->receive(f); // the port answers while it reads
            char buf[256];
            const ssize_t n = ::read(peer, buf, sizeof buf);
            if (n > 0)
                r.append(buf, size_t(n));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return r;
    };
    // Frames for the unit, read until one comes or time is up.
    auto empfange = [&](CanFrame &f) {
        const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < ende) {
            if (port->receive(f) == 1)
                return true;
            // Waits up to 20 ms for input instead of spinning.
            pollfd p{port->descriptor(), POLLIN, 0};
            poll(&p, 1, 20);
        }
        return false;
    };

    schreibe("V\rS6\rO\r");
    // Eight bytes: six for "V0101\r" and one CR each for S6 and O.
    EXPECT_EQ(lies(8), "V0101\r\r\r");

    CanFrame herzschlag;
    herzschlag.id = 0x701;
    herzschlag.dlc = 1;
    herzschlag.data[0] = 0x7F;
    // send() returns 1 here although the peer gets nothing, so its result does not show that the
    // frame went out.
    EXPECT_EQ(port->send(herzschlag), 1);
    // Asks for one byte and gives up after 100 ms; an empty result shows the silence.
    EXPECT_EQ(lies(1, 100), "") << "the link is still down";

    // Brings the link up at the rate the peer chose with S6; only now do both sides match.
    platform::runCommand("ip", {"link", "set", "can0", "up", "type", "can", "bitrate", "500000"}, 1000);
    EXPECT_EQ(port->send(herzschlag), 1);
    EXPECT_EQ(lies(8), "t70117F\r");

    // Four lines in one write: two are filtered out, and the other two must arrive in this order.
    schreibe("t6022AABB\rt6011CC\r!01\r!40\r");
    CanFrame f;
    ASSERT_TRUE(empfange(f));
    EXPECT_EQ(f.id, 0x601u) << "0x602 is filtered out";
    EXPECT_EQ(f.data[0], 0xCC);
    ASSERT_TRUE(empfange(f));
    EXPECT_EQ(f.id, platform::CAN_FRAME_ERR | platform::CAN_ERROR_BUS_OFF) << "!01 is filtered out";

    EXPECT_EQ(lies(2), "\r\r") << "the answers to !01 and !40";

    platform::runCommand("systemctl", {"stop", "can0.service"}, 1000);
    EXPECT_EQ(port->send(herzschlag), 1);
    EXPECT_EQ(lies(1, 100), "") << "no frame while the service is stopped";
    ::close(peer);
}

} // namespace
