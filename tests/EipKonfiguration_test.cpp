// The EtherNet/IP configuration: the parameter set as sent, the request
// sequence and how its steps are judged, the mailbox step and a start after
// a stop.
#include "Application/Regler/EthernetIP/EipKonfiguration.h"
#include "Application/Regler/EthernetIP/NetxPakete.h"
#include "Application/Regler/Feldbusse.h"
#include "support/NetxKanalAttrappe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The version-3 parameter set, field by field in its order: size in bytes
// and value (little-endian); the arrays as their bytes.
struct Feld {
    // Only for the failure message when an array does not have its stated size.
    const char *name;
    int groesse;
    std::vector<uint8_t> wert; // for arrays; empty: the number below
    // Used when wert is empty; groesse decides how many of its low bytes are written.
    uint32_t zahl;
};

// Builds the expected set from the table alone, without AppEIS_ParameterSatz(), so that the two
// can be compared. Positions follow from the order and sizes: nine fields of four bytes put
// usVendId at offset 36.
std::vector<uint8_t> Erwartet()
{
    // The name begins with its length, 3, followed by the letters without a terminator; zeros fill
    // the field up to 32 bytes.
    std::vector<uint8_t> name(32, 0);
    name[0] = 3;
    std::memcpy(name.data() + 1, "QVM", 3);
    const std::vector<Feld> felder = {
        {"ulParameterVersion", 4, {}, 3},  {"ulSystemFlags", 4, {}, 0},
        {"ulWdgTime", 4, {}, 100},         {"ulInputLen", 4, {}, 124},
        {"ulOutputLen", 4, {}, 119},       {"ulTcpFlag", 4, {}, 0x410},
        {"ulIpAddr", 4, {}, 0},            {"ulNetMask", 4, {}, 0},
        {"ulGateway", 4, {}, 0},           {"usVendId", 2, {}, 283},
        {"usProductType", 2, {}, 12},      {"usProductCode", 2, {}, 291},
        {"ulSerialNumber", 4, {}, 0},      {"bMajorRev", 1, {}, 1},
        {"bMinorRev", 1, {}, 1},           {"abDeviceName", 32, name, 0},
        {"ulInputAssInstance", 4, {}, 100}, {"ulInputAssFlags", 4, {}, 1},
        {"ulOutputAssInstance", 4, {}, 101}, {"ulOutputAssFlags", 4, {}, 8},
        {"ulQoSFlags", 4, {}, 0},          {"bTag802Enable", 1, {}, 0},
        {"bDSCP_PTP_Event", 1, {}, 59},    {"bDSCP_PTP_General", 1, {}, 47},
        {"bDSCP_Urgent", 1, {}, 55},       {"bDSCP_Scheduled", 1, {}, 47},
        {"bDSCP_High", 1, {}, 43},         {"bDSCP_Low", 1, {}, 31},
        {"bDSCP_Explicit", 1, {}, 27},     {"ulNameServer", 4, {}, 0},
        {"ulNameServer_2", 4, {}, 0},      {"abDomainName", 50, std::vector<uint8_t>(50, 0), 0},
        {"abHostName", 66, std::vector<uint8_t>(66, 0), 0},
        {"bSelectAcd", 1, {}, 1},          {"tLastConflictDetected", 35, std::vector<uint8_t>(35, 0), 0},
        {"bQuickConnectFlags", 1, {}, 0},  {"abAdminState", 2, {1, 1}, 0},
        {"bTTLValue", 1, {}, 1},           {"bAllocControl", 1, {}, 0},
        {"bReserved", 1, {}, 0},           {"usNumMCast", 2, {}, 0},
        {"ulMcastStartAddr", 4, {}, 0},    {"usEncapInactivityTimer", 2, {}, 120},
    };
    std::vector<uint8_t> r;
    for (const Feld &f : felder) {
        if (!f.wert.empty()) {
            // A wrong array size would shift every field after it, so the failure names the field.
            EXPECT_EQ(int(f.wert.size()), f.groesse) << f.name;
            r.insert(r.end(), f.wert.begin(), f.wert.end());
        } else {
            // Low byte first: 283 is 0x011B and becomes 1B 01 in two bytes.
            for (int i = 0; i < f.groesse; ++i)
                r.push_back(uint8_t(f.zahl >> (8 * i)));
        }
    }
    return r;
}

class EipKonfiguration : public ::testing::Test {
protected:
    // Each test of this fixture runs with fRunning set; it is a global and is cleared again
    // afterwards.
    void SetUp() override { fRunning = 1; }
    void TearDown() override { fRunning = 0; }
    NetxKanalAttrappe k;
};

// The order of a full start. The tests below pick packets by their index in it: 1 is the parameter
// set, 5 the request 0x1AF8, 7 the final 0x2F30.
const std::vector<uint32_t> FOLGE = {0x2F10, 0x3612, 0x2F80, 0x1AF2, 0x1A02, 0x1AF8, 0x3614, 0x2F30};

} // namespace

TEST(EipParameterSatz, HoldsEveryFieldAtItsPlace)
{
    const std::vector<uint8_t> erwartet = Erwartet();
    // Checks the table itself first; the buffer below has the same fixed size.
    ASSERT_EQ(erwartet.size(), 282u);
    // Filled with 0xAA, so that a byte the function leaves unwritten shows up, even where zero is
    // expected.
    std::vector<uint8_t> satz(282, 0xAA);
    AppEIS_ParameterSatz(satz.data());
    EXPECT_EQ(satz, erwartet);
    // The places the firmware's documentation names.
    EXPECT_EQ(satz[36] | satz[37] << 8, 283);
    // The low byte is enough here, as 100 fits into it. Offset 80 follows from 48, where the
    // 32-byte name begins.
    EXPECT_EQ(satz[80], 100);
    EXPECT_EQ(satz[101], 59);
    EXPECT_EQ(satz[107], 27);
    EXPECT_EQ(satz[280], 120);
}

TEST(EipBefehlsnamen, NamesEveryCommandOfTheTable)
{
    EXPECT_STREQ(LookupCommandCode(0x3612), "EIP_APS_SET_CONFIGURATION_PARAMETERS_REQ");
    EXPECT_STREQ(LookupCommandCode(0x1A3F), "EIP_OBJECT_CL3_SERVICE_RES");
    // The start sequence sends this command, yet the table has no name for it; the lookup then
    // returns the fallback text and not a null pointer.
    EXPECT_STREQ(LookupCommandCode(0x1AF2), "Unknown command");
    EXPECT_STREQ(LookupCommandCode(0xFFFFFFFFu), "Unknown command");
    int benannt = 0;
    for (const COMMAND_NAME_T &z : s_atCommandNameLookupTable) {
        benannt += std::string(z.szName) != "Unknown command";
        // Looking up each entry's own code must give its own name, so two entries with one code
        // and different names would fail.
        EXPECT_STREQ(LookupCommandCode(z.ulCommand), z.szName);
    }
    // Entries that carry the fallback text themselves are not counted.
    EXPECT_EQ(benannt, 34);
}

TEST_F(EipKonfiguration, StartSendsTheSequenceWithItsData)
{
    ASSERT_EQ(Protocol_StartConfiguration(&k.app), 0u);
    EXPECT_EQ(k.befehle(), FOLGE);
    // Every request goes to the same destination and leaves with state 0.
    for (const CIFX_PACKET &p : k.gesendet) {
        EXPECT_EQ(p.tHeader.ulDest, 0x20u);
        EXPECT_EQ(p.tHeader.ulState, 0u);
    }
    const CIFX_PACKET &satz = k.gesendet[1];
    EXPECT_EQ(satz.tHeader.ulLen, 282u);
    EXPECT_EQ(std::vector<uint8_t>(satz.abData, satz.abData + 282), Erwartet());
    EXPECT_EQ(k.gesendet[3].tHeader.ulLen, 4u);
    EXPECT_EQ(k.gesendet[3].abData[0], 1);
    EXPECT_EQ(k.gesendet[4].abData[4], 0x0F);
    const CIFX_PACKET &dienst = k.gesendet[5];
    EXPECT_EQ(dienst.tHeader.ulLen, 20u);
    // Five numbers of four bytes, low byte first: 0x0E, 0x0F, 5, 5 and 0.
    const uint8_t erwartet[20] = {0x0E, 0, 0, 0, 0x0F, 0, 0, 0, 5, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(dienst.abData, erwartet, 20), 0);
    EXPECT_EQ(k.gesendet[7].tHeader.ulLen, 4u);
    EXPECT_EQ(k.gesendet[7].abData[0], 1);
}

TEST(EipKonfigurationSchritte, StepsJudgedByStatusStopTheSequence)
{
    fRunning = 1;
    // One step is answered with an error. ergebnis is what the start returns, gesendet how many
    // requests went out, the failing one included: 0x3612 is second in the sequence, 0x1AF8 sixth.
    struct Fall {
        uint32_t cmd;
        uint32_t ergebnis;  // of the start
        size_t gesendet;    // requests put
    } faelle[] = {
        {0x3612, 0xC0000001u, 2}, // judged by status: nothing after it
        {0x2F80, 0, 8},           // judged by the exchange: goes on
        {0x1AF8, 0xC0000002u, 6},
        {0x2F30, 0, 8},
    };
    for (const Fall &f : faelle) {
        // A new one per round, so the packet count begins at zero and no status of the previous
        // case remains.
        NetxKanalAttrappe kk;
        // Where the start should return 0, the step is still answered with an error, 0xC0000005.
        // Only so does the result 0 prove that the status of this step is not judged.
        kk.status[f.cmd] = f.ergebnis ? f.ergebnis : 0xC0000005u;
        EXPECT_EQ(Protocol_StartConfiguration(&kk.app), f.ergebnis) << std::hex << f.cmd;
        EXPECT_EQ(kk.gesendet.size(), f.gesendet) << std::hex << f.cmd;
    }
    fRunning = 0;
}

TEST_F(EipKonfiguration, MailboxStepWithoutPacketIsNoError)
{
    ASSERT_EQ(Protocol_StartConfiguration(&k.app), 0u);
    EXPECT_EQ(Protocol_PacketHandler(&k.app), 0u);
    // This error from fetching a packet counts as an empty mailbox and becomes 0, whereas
    // 0x800C0013 below is handed on to the caller.
    k.getFehler.push_back(0x800C0011u);
    EXPECT_EQ(Protocol_PacketHandler(&k.app), 0u);
    k.getFehler.push_back(0x800C0013u);
    EXPECT_EQ(Protocol_PacketHandler(&k.app), 0x800C0013u);
}

TEST_F(EipKonfiguration, StartsAgainAfterTheReleaseOfAStop)
{
    ASSERT_EQ(Protocol_StartConfiguration(&k.app), 0u);
    // A second start without a release is refused with this code.
    EXPECT_EQ(Protocol_StartConfiguration(&k.app), 0x800B0031u); // still set up
    Pkt_Deinit();
    // Otherwise the packets of the first start would stand in front of the sequence compared
    // below.
    k.gesendet.clear();
    EXPECT_EQ(Protocol_StartConfiguration(&k.app), 0u);
    EXPECT_EQ(k.befehle(), FOLGE);
}
