// The EtherNet/IP indications: explicit requests to the CIP Parameter
// object through the parameter channel with their general status, the
// running request number, reset with and without deletion, the other
// indications and their answers.
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drproto.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/EthernetIP/EipIndikationen.h"
#include "Application/Regler/EthernetIP/NetxPakete.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Profibus/Prozessabbild.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Timing.h"
#include "support/HostRoot.h"
#include "support/NetxKanalAttrappe.h"
#include "support/ParameterUmgebung.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Lowest byte first, the order of the numbers in a packet: 0x1234 becomes 34 12 00 00.
std::vector<uint8_t> Le32(uint32_t v)
{
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// What cl3() takes out of an answer. state is the status in the packet header, grc the general
// status inside the data; a refused request sets both.
struct Antwort {
    uint32_t cmd, len, state, grc;
    std::vector<uint8_t> daten;
};

// Outside the fixture because the pause hook is a lambda without captures and can only reach names
// that need none.
std::vector<uint32_t> pausen;

class EipIndikationen : public ::testing::Test {
protected:
    // The globals are set before the handler is registered, and Pkt_Init() comes before the
    // registration. The hook only records the milliseconds, so a reset costs the test no real
    // second.
    void SetUp() override
    {
        SetzeParameterZurueck();
        vProzessabbildZuruecksetzen();
        sio_remote = true;
        blink_flag = false;
        err8 = 0;
        fRunning = 1;
        pausen.clear();
        AppEIS_PauseSetzen([](uint32_t ms) { pausen.push_back(ms); });
        ASSERT_TRUE(Pkt_Init(0, 1));
        ASSERT_TRUE(Pkt_RegisterIndicationHandler(0, AppEIS_PacketHandler, &k.app));
    }
    // The hook and the flags are globals and outlive the fixture; left as they are, they would
    // carry over into the next test.
    void TearDown() override
    {
        AppEIS_PauseSetzen(nullptr);
        sio_remote = false;
        fRunning = 0;
    }

    // Hands one indication to the handler as the packet layer does, in
    // channel 0's buffer; the answer put.
    CIFX_PACKET indikation(uint32_t cmd, std::vector<uint8_t> daten, uint32_t status = 0)
    {
        // The packet has to lie in k.kanal.tPacket: the handler declines one that lies elsewhere.
        // The id 77 is fixed so that callers can check that the answer carries it back.
        k.kanal.tPacket = NetxKanalAttrappe::paket(cmd, 77, daten, status);
        // Emptied first, so that the last packet sent is the answer to this indication and not to
        // an earlier one.
        k.gesendet.clear();
        EXPECT_TRUE(AppEIS_PacketHandler(&k.kanal.tPacket, &k.app));
        EXPECT_FALSE(k.gesendet.empty());
        // EXPECT_FALSE does not leave the function, and back() on an empty vector is undefined; a
        // zeroed packet lets the caller's checks fail instead.
        return k.gesendet.empty() ? CIFX_PACKET{} : k.gesendet.back();
    }

    // Sends one explicit request and takes its answer apart. Request layout: 0x1234 at 0, service
    // at 4 with three zero bytes, class at 8, instance at 12, attribute at 16, member at 20,
    // values from 24. The answer has the general status at 24, so its values begin at 28.
    Antwort cl3(uint8_t service, uint32_t klasse, uint32_t instanz, uint32_t attribut,
                std::vector<uint8_t> werte = {})
    {
        std::vector<uint8_t> d = Le32(0x1234);
        d.push_back(service);
        d.insert(d.end(), 3, 0);
        // The member is 9 and not 0, so that the check of offset 20 below shows the handler
        // clearing it; a mere echo would fail.
        for (uint32_t w : {klasse, instanz, attribut, 9u}) {
            const std::vector<uint8_t> b = Le32(w);
            d.insert(d.end(), b.begin(), b.end());
        }
        d.insert(d.end(), werte.begin(), werte.end());
        const CIFX_PACKET p = indikation(0x1A3E, d);
        Antwort a{p.tHeader.ulCmd, p.tHeader.ulLen, p.tHeader.ulState, EipLies32(p.abData + 24), {}};
        // These hold for refused requests as well, since every case of the tests that use cl3()
        // passes through here.
        EXPECT_EQ(EipLies32(p.abData), 0x1234u);
        EXPECT_EQ(p.abData[4], service);
        EXPECT_EQ(EipLies32(p.abData + 8), klasse);
        EXPECT_EQ(EipLies32(p.abData + 12), instanz);
        EXPECT_EQ(EipLies32(p.abData + 20), 0u); // ulMember
        EXPECT_EQ(p.tHeader.ulId, 77u);
        // Without the comparison a length below 28 would put the end before the beginning. The end
        // is capped at offset 40, so daten holds at most 12 bytes.
        if (p.tHeader.ulLen > 28)
            a.daten.assign(p.abData + 28, p.abData + std::min<uint32_t>(p.tHeader.ulLen, 40));
        return a;
    }

    HostRoot root;
    NetxKanalAttrappe k;
};

} // namespace

TEST_F(EipIndikationen, GetAttributeAnswersValueAndDecimals)
{
    // 456 is 0x01C8. The value goes out high byte first, 01 C8, unlike the numbers of the head,
    // and the decimals follow as a third byte: 28 + 3 = 31 bytes.
    put_parameter(SOLLWERT1, 0, 456, NUR_RAM, FALSE);
    const Antwort a = cl3(0x0E, 0x0F, 33, 5);
    EXPECT_EQ(a.cmd, 0x1A3Fu);
    EXPECT_EQ(a.state, 0u);
    EXPECT_EQ(a.grc, 0u);
    EXPECT_EQ(a.len, 31u);
    EXPECT_EQ(a.daten, (std::vector<uint8_t>{0x01, 0xC8, uint8_t(i8Fkt_GetScanExp(SOLLWERT1))}));
    // Code 4 like any other.
    put_parameter(TIMER_LOW, 0, 7, NUR_RAM, FALSE);
    // Instance 4 reads TIMER_LOW. The expected byte comes from para() and not from the 7 written
    // above, so the check compares with what is really stored.
    const Antwort b = cl3(0x0E, 0x0F, 4, 5);
    EXPECT_EQ(b.grc, 0u);
    EXPECT_EQ(b.daten, (std::vector<uint8_t>{0, T_UNSIGNED8(para(TIMER_LOW)), uint8_t(i8Fkt_GetScanExp(TIMER_LOW))}));
}

TEST_F(EipIndikationen, SetAttributeWritesRamOnly)
{
    // The queue may already hold entries, so its count is compared before and after instead of
    // with zero.
    const int wartend = i16Fkt_EAStackAnzahl();
    // Ten above the lower limit, which the last argument 0 selects; a value inside the range is
    // needed for the write to be accepted.
    const T_INTEGER32 wert = get_scan_grenze(SOLLWERT1, 0, 0) + 10;
    // The same three bytes a read returns: high byte, low byte, decimals. A successful write
    // answers with the 28 bytes of the head alone.
    const Antwort a = cl3(0x10, 0x0F, 33, 5, {uint8_t(wert >> 8), uint8_t(wert), uint8_t(i8Fkt_GetScanExp(SOLLWERT1))});
    EXPECT_EQ(a.grc, 0u);
    EXPECT_EQ(a.state, 0u);
    EXPECT_EQ(a.len, 28u);
    EXPECT_EQ(para(SOLLWERT1), wert);
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), wartend); // nothing queued for the EEPROM
}

TEST_F(EipIndikationen, ExplicitRequestWritesOneLineUnlessThePacketTraceIsOn)
{
    // As the loop's mailbox step receives it.
    auto ueberDasPostfach = [&] {
        // Built by hand and put into k.eingang because cl3() calls the handler directly. Here the
        // mailbox check fetches the packet and passes it to the handler registered in SetUp().
        std::vector<uint8_t> d = Le32(0x1234);
        d.push_back(0x0E);
        d.insert(d.end(), 3, 0);
        for (uint32_t w : {0x0Fu, 33u, 5u, 0u}) {
            const std::vector<uint8_t> b = Le32(w);
            d.insert(d.end(), b.begin(), b.end());
        }
        k.eingang.push_back(NetxKanalAttrappe::paket(0x1A3E, 5, d));
        // Cleared just before the step, so that the returned lines belong to this one request.
        k.debug.clear();
        EXPECT_EQ(Pkt_CheckReceiveMailbox(&k.app, 0, &k.kanal.tPacket), 0u);
        EXPECT_EQ(k.gesendet.back().tHeader.ulCmd, 0x1A3Fu);
        return k.debug;
    };
    const QStringList zeilen = ueberDasPostfach();
    ASSERT_EQ(zeilen.size(), 1) << zeilen.join('\n').toStdString();
    EXPECT_EQ(zeilen[0], QStringLiteral("EIP explicit request: service 0x0e class 0x0f instance 33 attribute 5: GRC 0x00, 3 bytes"));

    // Filter rules apply to the whole process, so the trace is on for this one request only.
    QLoggingCategory::setFilterRules(QStringLiteral("zrp2.netx.packets.debug=true"));
    const QStringList spur = ueberDasPostfach();
    QLoggingCategory::setFilterRules(QString());
    EXPECT_GT(spur.size(), 20) << "both packets dumped";
    EXPECT_TRUE(spur.contains(QStringLiteral("Explicit Message Received")));
    EXPECT_TRUE(spur.contains(QStringLiteral("GRC: 0")));
}

TEST_F(EipIndikationen, RefusalsCarryTheirGeneralStatus)
{
    // One above the upper limit, the smallest value that must be refused for its size.
    const T_INTEGER32 ueber = get_scan_grenze(SOLLWERT1, 0, 1) + 1;
    const uint8_t dez = uint8_t(i8Fkt_GetScanExp(SOLLWERT1));
    // One request that must be refused. remote is the value of sio_remote during the case, grc the
    // general status expected. The last two rows enclose the valid length of three bytes: two give
    // 0x13, four give 0x15.
    struct Fall {
        const char *was;
        uint8_t service;
        uint32_t klasse, instanz, attribut;
        std::vector<uint8_t> werte;
        bool remote;
        uint32_t grc;
    } faelle[] = {
        {"above the limit", 0x10, 0x0F, 33, 5, {uint8_t(ueber >> 8), uint8_t(ueber), dez}, true, 0x03},
        {"remote mode off", 0x10, 0x0F, 33, 5, {0, 50, 0}, false, 0x1F},
        {"code not in the list", 0x0E, 0x0F, 3, 5, {}, true, 0x05},
        {"read-only code", 0x10, 0x0F, 4, 5, {0, 1, 0}, true, 0x0E},
        {"exponent out of range", 0x10, 0x0F, 33, 5, {0, 50, 9}, true, 0x03},
        {"optimisation", 0x10, 0x0F, 136, 5, {0, 1, 0}, true, 0x05},
        {"attribute 1", 0x0E, 0x0F, 33, 1, {}, true, 0x09},
        {"get all attributes", 0x01, 0x0F, 33, 5, {}, true, 0x08},
        {"another class", 0x0E, 0x01, 33, 5, {}, true, 0x05},
        {"instance 289", 0x0E, 0x0F, 289, 5, {}, true, 0x05},
        {"instance 289 set", 0x10, 0x0F, 289, 5, {0, 50, 0}, true, 0x05},
        {"set with two bytes", 0x10, 0x0F, 33, 5, {0, 50}, true, 0x13},
        {"set with four bytes", 0x10, 0x0F, 33, 5, {0, 50, 0, 0}, true, 0x15},
    };
    for (const Fall &f : faelle) {
        // Set in every round, otherwise the row with remote mode off would also decide the rows
        // after it.
        sio_remote = f.remote;
        const T_INTEGER32 vorher = para(SOLLWERT1);
        const Antwort a = cl3(f.service, f.klasse, f.instanz, f.attribut, f.werte);
        EXPECT_EQ(a.grc, f.grc) << f.was;
        // The header state is the same for every refusal; only the general status tells the
        // reason.
        EXPECT_EQ(a.state, 0xC0000001u) << f.was;
        EXPECT_EQ(a.len, 28u) << f.was;
        EXPECT_EQ(para(SOLLWERT1), vorher) << f.was;
    }
}

TEST_F(EipIndikationen, RequestNumbersRunFromOneTo254)
{
    // Starting from 0, the first request gets number 1. The loop adds 252 more and reaches 253,
    // the next request gets 254, and the one after it returns to 1, so 0 and 255 are not given
    // out.
    laufNr = 0;
    cl3(0x0E, 0x0F, 33, 5);
    EXPECT_EQ(EIP_user_sys.input_data[0], 1);
    for (int i = 2; i <= 253; ++i)
        cl3(0x0E, 0x01, 33, 5); // any explicit request counts
    cl3(0x0E, 0x0F, 33, 5);
    EXPECT_EQ(EIP_user_sys.input_data[0], 254);
    cl3(0x0E, 0x0F, 33, 5);
    EXPECT_EQ(EIP_user_sys.input_data[0], 1);
    EXPECT_EQ(cl3(0x0E, 0x0F, 33, 5).grc, 0u); // each one new for the channel
}

TEST_F(EipIndikationen, ResetAnswersPausesAndConfiguresAgain)
{
    for (uint32_t typ : {0u, 1u}) {
        // Eight data bytes: the number 3, then the reset type at offset 4.
        std::vector<uint8_t> d = Le32(3);
        const std::vector<uint8_t> t = Le32(typ);
        d.insert(d.end(), t.begin(), t.end());
        k.kanal.tPacket = NetxKanalAttrappe::paket(0x1A24, 41, d);
        k.gesendet.clear();
        pausen.clear();
        std::vector<uint32_t> befehleBeiPause;
        // A lambda without captures can still use static locals. The pointers are set anew in each
        // round because befehleBeiPause is a new vector each time.
        static std::vector<uint32_t> *bp;
        static NetxKanalAttrappe *kk;
        bp = &befehleBeiPause;
        kk = &k;
        // Copies the commands sent up to the moment of the pause. That proves the order: the
        // answer is out before the wait, and the configuration begins after it.
        AppEIS_PauseSetzen([](uint32_t ms) {
            pausen.push_back(ms);
            *bp = kk->befehle();
        });
        ASSERT_TRUE(AppEIS_PacketHandler(&k.kanal.tPacket, &k.app));
        // Type 1 puts the deletion 0x2F14 ahead of the answer 0x1A25; type 0 sends the answer at
        // once.
        std::vector<uint32_t> erwartet;
        if (typ == 1)
            erwartet.push_back(0x2F14);
        erwartet.push_back(0x1A25);
        EXPECT_EQ(befehleBeiPause, erwartet) << typ;
        EXPECT_EQ(pausen, (std::vector<uint32_t>{1000}));
        // The configuration after a reset leaves out 0x2F10, which a normal start sends first.
        erwartet.insert(erwartet.end(), {0x3612, 0x2F80, 0x1AF2, 0x1A02, 0x1AF8, 0x3614, 0x2F30});
        EXPECT_EQ(k.befehle(), erwartet) << typ;
        // With type 1 the deletion request is at index 0, so the answer moves to index 1.
        const CIFX_PACKET &antwort = k.gesendet[typ == 1 ? 1 : 0];
        EXPECT_EQ(antwort.tHeader.ulLen, 0u);
        EXPECT_EQ(antwort.tHeader.ulState, 0u);
        EXPECT_EQ(antwort.tHeader.ulId, 41u);
    }
}

TEST_F(EipIndikationen, OtherIndicationsAreAnsweredAsTheirTableSays)
{
    const std::vector<uint8_t> daten = {1, 2, 3, 4, 5, 6, 7, 8};
    // Status received, then status and length expected in the answer. Eight bytes go in, so length
    // 8 means the length is kept and 0 that the answer carries no data.
    struct Fall {
        uint32_t cmd, status;
        uint32_t antwortStatus, antwortLaenge;
    } faelle[] = {
        {0x1A2E, 0, 0, 0},                 // connection
        {0x1A4C, 0xC0000007u, 0xC0000007u, 8}, // forward open completion: as received
        {0x1A4E, 5, 0, 8},                 // forward close
        {0x1A60, 5, 0, 8},                 // forward open
        {0x1AFA, 5, 0, 8},                 // object change
        {0x2F8A, 5, 0, 0},                 // link status
        {0x1A50, 0, 0xC0000004u, 0},       // unknown indication
    };
    for (const Fall &f : faelle) {
        const CIFX_PACKET a = indikation(f.cmd, daten, f.status);
        // An answer has the command of its indication plus one, for example 0x1A2F for 0x1A2E.
        EXPECT_EQ(a.tHeader.ulCmd, f.cmd + 1) << std::hex << f.cmd;
        EXPECT_EQ(a.tHeader.ulState, f.antwortStatus) << std::hex << f.cmd;
        EXPECT_EQ(a.tHeader.ulLen, f.antwortLaenge) << std::hex << f.cmd;
        EXPECT_EQ(a.tHeader.ulId, 77u);
    }
    // A confirmation is not for this handler; nor is a packet from elsewhere.
    k.kanal.tPacket = NetxKanalAttrappe::paket(0x2F31, 1);
    EXPECT_FALSE(AppEIS_PacketHandler(&k.kanal.tPacket, &k.app));
    // The same command is answered above when it lies in the channel's buffer; here it lies in a
    // local variable.
    CIFX_PACKET fremd = NetxKanalAttrappe::paket(0x1A2E, 1);
    EXPECT_FALSE(AppEIS_PacketHandler(&fremd, &k.app));
}

TEST_F(EipIndikationen, LengthBeyondThePacketIsBounded)
{
    k.kanal.tPacket = NetxKanalAttrappe::paket(0x1AFA, 3);
    // Set after the packet is built, so that the length in the header no longer fits its data.
    // 0x1AFA is used because its answer keeps the received length, which makes the bound of 1556
    // visible.
    k.kanal.tPacket.tHeader.ulLen = 0xFFFFFFF0u;
    k.gesendet.clear();
    ASSERT_TRUE(AppEIS_PacketHandler(&k.kanal.tPacket, &k.app));
    EXPECT_EQ(k.gesendet.back().tHeader.ulLen, 1556u);
    // An explicit request claiming more data than the packet holds: too much.
    k.kanal.tPacket = NetxKanalAttrappe::paket(0x1A3E, 3);
    // A write to class 0x0F, instance 33, attribute 5. One byte per field is enough, because the
    // numbers are below 256 and stored low byte first.
    k.kanal.tPacket.abData[4] = 0x10;
    k.kanal.tPacket.abData[8] = 0x0F;
    k.kanal.tPacket.abData[12] = 33;
    k.kanal.tPacket.abData[16] = 5;
    k.kanal.tPacket.tHeader.ulLen = 0xFFFFFFF0u;
    k.gesendet.clear();
    ASSERT_TRUE(AppEIS_PacketHandler(&k.kanal.tPacket, &k.app));
    // The value part is still longer than three bytes after the bound, so the result is the same
    // 0x15 as for four bytes.
    EXPECT_EQ(EipLies32(k.gesendet.back().abData + 24), 0x15u);
}
