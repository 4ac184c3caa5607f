// The Profibus DP slave against the chip model in process: start and
// buffers, parameter and configuration handshakes, the cyclic exchange,
// start failures and values from the chip that do not fit.
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Profibus/Profibus.h"
#include "Application/Regler/Profibus/Prozessabbild.h"
#include "Application/Regler/SioProtokolle.h"
#include "platform/Spi.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/ProfibusChip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the slave code through a simulated chip: a test plays the DP master with pb->dp(), lets
// the slave react through pb->serve() or dp_user_main(), then checks the chip model's memory and
// the slave's globals. Those globals (dp_sys, user_sys, the ucDpFatalError values) outlive a test,
// so the fixture resets parameters and process image first, and a test calls start() before it
// relies on the slave's state. Parameters such as SIO_ADRESSE must be set before start(), which is
// when they take effect.
class ProfibusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        vProzessabbildZuruecksetzen();
        pb = std::make_unique<ProfibusChip>();
    }
    void TearDown() override { pb.reset(); }

    // Clears the recorded failure first, so that what a test reads afterwards stems from this
    // start. Shutdown runs twice, so each start also covers shutting down a slave that is already
    // down.
    void start()
    {
        ucDpFatalErrorFile = 0;
        ucDpFatalErrorNr = 0;
        shutdown_vpc();
        shutdown_vpc();
        startup_vpc();
    }

    // Declared before pb, so the host root exists before the chip is created and outlives it.
    HostRoot root;
    std::unique_ptr<ProfibusChip> pb;
};

// Reads the model's memory directly instead of through the SPI link, so a check adds no transfers
// and works independently of the slave's own read functions.
std::vector<uint8_t> chipBytes(const ProfibusChip &p, int address, int n)
{
    std::vector<uint8_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(p.chip.memory(address + i));
    return v;
}

std::vector<uint8_t> hex(const std::string &h)
{
    std::vector<uint8_t> v;
    sim::parseHex(h, &v);
    return v;
}

} // namespace

TEST_F(ProfibusTest, StartLaysOutTheBuffersForModuleTwo)
{
    start();
    ASSERT_EQ(ucDpFatalErrorFile.load(), 0);
    // The ptr values count segments of 8 bytes. The three output buffers at 8, 25 and 42 are 17
    // segments (136 bytes) apart, the three input buffers at 59, 74 and 89 are 15 segments (120
    // bytes) apart.
    EXPECT_EQ(pb->dp("status"), "state=wait_prm prm=none cfg=none din=17 dout=3 sel=5 "
                                "ptr=8,25,42,59,74,89,104,108,112,123,134,139,150\nok\n");
    // 1176 bytes are 147 segments: from segment 8 up to 155. The last buffer, at 150, therefore
    // takes 5 segments, the 40 bytes found in register 41; the one at 139 takes 11, the 88 bytes
    // in register 40.
    EXPECT_EQ(dp_sys.vpc3_used_dp_buf_mem, 1176);
    EXPECT_EQ(pb->chip.memory(40), 88); // auxiliary buffers
    EXPECT_EQ(pb->chip.memory(41), 40);
    EXPECT_EQ(pb->chip.memory(22), 1);  // station address SIO_ADRESSE
    // High and low byte of the ident number 0x06A6, the same two bytes that a parameter telegram
    // carries at offsets 4 and 5.
    EXPECT_EQ(pb->chip.memory(59), 0x06);
    EXPECT_EQ(pb->chip.memory(58), 0xA6);
    EXPECT_EQ(pb->chip.memory(51), 13);
    EXPECT_EQ(chipBytes(*pb, 123 * 8, 13), hex(kModul2));
    EXPECT_EQ(pb->chip.memory(2032), 0xFF);
    EXPECT_TRUE(pb->chip.online());
}

TEST_F(ProfibusTest, TakesOnlyStandardParameters)
{
    const struct {
        const char *telegramm;
        const char *ergebnis;
        T_UNSIGNED8 fehler; // dp_sys.error after it
    } faelle[] = {
        {"88010B0B06A600", "prm=ok", 0},
        {"88010B0B06A600000000", "prm=refused", 0x10}, // DP-V1 status bytes: refused by the unit
        {"88010B0B06A700", "prm=refused", 0},          // foreign ident: refused by the chip
    };
    for (const auto &f : faelle) {
        // A fresh start for each case must also clear dp_sys.error: the third case expects 0 right
        // after the second has left 0x10.
        start();
        EXPECT_EQ(pb->dp(std::string("prm ") + f.telegramm), "ok\n");
        pb->serve();
        EXPECT_NE(pb->dp("status").find(f.ergebnis), std::string::npos) << f.telegramm << pb->dp("status");
        EXPECT_EQ(dp_sys.error, f.fehler) << f.telegramm;
        // The events stay set until a user pass consumes them, for a refused telegram as well as
        // for an accepted one.
        dp_user_main();
        EXPECT_EQ(dp_sys.event & (VPC3_EV_NEW_PRM | VPC3_EV_REFUSED), 0) << f.telegramm;
    }
}

TEST_F(ProfibusTest, ConfigurationMustBeAModuleOfTheTable)
{
    start();
    ASSERT_TRUE(pb->configure(kModul6));
    EXPECT_EQ(ucDpModul.load(), 6);
    EXPECT_EQ(dp_sys.inp_data_len, 107);
    EXPECT_EQ(dp_sys.outp_data_len, 122);
    EXPECT_EQ(pb->chip.memory(30), 107);
    EXPECT_EQ(pb->chip.memory(26), 122);
    // Register 52 holds a segment number, hence the factor 8 to get the address of the 15
    // configuration bytes.
    EXPECT_EQ(chipBytes(*pb, pb->chip.memory(52) * 8, 15), hex(kModul6));

    std::string changed = kModul2;
    changed[3] = '1'; // 0x50 -> 0x51
    // 24 hex digits are 12 bytes: module 2 without its last identifier. A matching beginning must
    // not be enough.
    const std::string missing = std::string(kModul2).substr(0, 24);
    for (const std::string &cfg : {changed, missing}) {
        dp_sys.error_ext = 0;
        // Every configuration attempt needs its own accepted parameters first, so the refusal can
        // only come from the configuration.
        pb->dp(std::string("prm ") + kDpPrm);
        pb->serve();
        EXPECT_EQ(pb->dp("cfg " + cfg), "ok\n");
        pb->serve();
        EXPECT_NE(pb->dp("status").find("cfg=refused"), std::string::npos) << cfg;
        EXPECT_EQ(dp_sys.error_ext, DP_CFG_UPDATE_ERROR) << cfg;
        // A refused configuration leaves the module chosen before it in place.
        EXPECT_EQ(ucDpModul.load(), 6) << cfg;
    }

    // The refusals do not block a later valid configuration. Module 7 has 8 bytes more than module
    // 6 in each direction: 107 + 8 = 115 and 122 + 8 = 130.
    ASSERT_TRUE(pb->configure(kModul7));
    EXPECT_EQ(ucDpModul.load(), 7);
    EXPECT_EQ(pb->chip.memory(30), 115);
    EXPECT_EQ(pb->chip.memory(26), 130);
}

TEST_F(ProfibusTest, ConfirmAnswerOneTakesTheWaitingTelegramToo)
{
    start();
    // A second parameter telegram arrives before the unit has confirmed the
    // first: the confirm answers 1 and the service reads the newer one.
    pb->dp(std::string("prm ") + kDpPrm);
    // Nine bytes long, so the length checked below shows which of the two telegrams the unit read
    // last. No serve() may come between the two, or the first would be confirmed before the second
    // arrives.
    pb->dp("prm 88010B0B06A6000000");
    pb->serve();
    EXPECT_NE(pb->dp("status").find("prm=refused"), std::string::npos);
    EXPECT_EQ(user_sys.prm_data_len, 9);
}

TEST_F(ProfibusTest, WatchdogTimeoutClearsTheOutputImageOnTheNextPass)
{
    start();
    ASSERT_TRUE(pb->configure(kModul2));
    pb->dp("out 01F401");
    pb->cycle();
    dp_user_main();
    EXPECT_EQ(std::vector<uint8_t>(user_sys.output_data, user_sys.output_data + 3), hex("01F401"));
    pb->dp("wdtimeout");
    pb->serve();
    // This pass still leaves the old set point in place; the image is cleared one pass later. Both
    // calls are needed, and the check between them pins down that delay.
    dp_user_main(); // consumes the event
    EXPECT_EQ(user_sys.output_data[1], 0xF4);
    dp_user_main();
    EXPECT_EQ(std::vector<uint8_t>(user_sys.output_data, user_sys.output_data + 3), hex("000000"));
    EXPECT_NE(pb->dp("status").find("state=wait_prm"), std::string::npos);
}

TEST_F(ProfibusTest, StationAddressOutsideOneTo125FailsTheStart)
{
    for (T_INTEGER16 adresse : {0, 126}) {
        put_parameter(SIO_ADRESSE, 0, adresse, NUR_RAM, FALSE);
        start();
        EXPECT_EQ(ucDpFatalErrorFile.load(), 16) << adresse;
        EXPECT_EQ(ucDpFatalErrorNr.load(), DP_ADDRESS_ERROR) << adresse;
        EXPECT_NE(uiDpFatalErrorLine.load(), 0) << adresse;
        EXPECT_FALSE(pb->chip.online()) << adresse;
    }
    // The upper limit itself is valid, and starting with it also shows that a failed start does
    // not prevent the next one.
    put_parameter(SIO_ADRESSE, 0, 125, NUR_RAM, FALSE);
    start();
    EXPECT_EQ(ucDpFatalErrorFile.load(), 0);
    EXPECT_EQ(pb->chip.memory(22), 125);
}

namespace {
// A link whose transfers fail from the Nth on; until then the model answers.
struct BrechenderLink : platform::SpiLink {
    BrechenderLink(sim::Vpc3Model &m, long ab) : m_(m), ab_(ab) {}
    bool transfer(const uint8_t *tx, uint8_t *rx, size_t len) override
    {
        // Counts from zero, so exactly ab transfers succeed: with ab = 2 the third call is the
        // first to fail. A failing call leaves rx untouched, so zeros seen by a reader have to
        // come from the slave's code.
        if (n_++ >= ab_)
            return false;
        m_.transfer(tx, rx, len);
        return true;
    }
    platform::SpiSettings settings() const override { return {3, 8, 5000000}; }
    // A reference to the fixture's model, not a copy: what passes through this link changes the
    // same memory that pb->chip shows. The model must outlive the link's use.
    sim::Vpc3Model &m_;
    long ab_, n_ = 0;
};
} // namespace

TEST_F(ProfibusTest, FailedTransferFailsTheStartAndReadsZeros)
{
    // Without a device, and with a link that breaks after the memory test.
    for (long ab : {0L, 30L}) {
        if (ab == 0)
            vFkt_Vpc3LinkSetzen(nullptr);
        else
            vFkt_Vpc3LinkSetzen(std::make_unique<BrechenderLink>(pb->chip, ab));
        start();
        EXPECT_EQ(ucDpFatalErrorNr.load(), DP_VPC3_ERROR) << ab;
        EXPECT_EQ(ucDpFatalErrorFile.load(), 16) << ab;
    }
    // A read after a good one never returns the good one's bytes.
    vFkt_Vpc3LinkSetzen(std::make_unique<BrechenderLink>(pb->chip, 2));
    // This write and the first read use up the two good transfers. The second read is the third
    // transfer: it must give 0 instead of the 0x5A just read, and raise the error counter by one.
    vFkt_BusWrBuf(100, 0x5A);
    EXPECT_EQ(u8fkt_BusRdBuf(100), 0x5A);
    const T_UNSIGNED32 fehler = u32Vpc3Fehler;
    EXPECT_EQ(u8fkt_BusRdBuf(100), 0);
    EXPECT_EQ(u32Vpc3Fehler.load(), fehler + 1);
}

TEST_F(ProfibusTest, LengthsAndPointersFromTheChipAreBounded)
{
    start();
    ASSERT_TRUE(pb->configure(kModul2));
    const T_UNSIGNED8 modul = ucDpModul;
    struct Fall {
        const char *name;
        T_UNSIGNED16 laengeReg, zeigerReg;
        T_UNSIGNED8 laenge, zeiger;
        T_UNSIGNED8 ereignis; // high byte of the interrupt request
    };
    // The parameter buffer starts at segment 134 and the next buffer at 139, which leaves 40 bytes
    // for the claimed 200.
    const Fall faelle[] = {
        {"parameters longer than their buffer", 47, 48, 200, 134, 0x08},
        {"configuration longer than its buffer", 49, 50, 84, 112, 0x04},
    };
    for (const Fall &f : faelle) {
        dp_sys.error = 0;
        dp_sys.error_ext = 0;
        vFkt_BusWrBuf(f.laengeReg, f.laenge);
        vFkt_BusWrBuf(f.zeigerReg, f.zeiger);
        vFkt_BusWrBuf(1, f.ereignis); // the event as the chip would raise it
        vpc3_isr();
        // Event 0x08 (parameters) must set error bit 0x10, event 0x04 (configuration) bit 0x20.
        // Only that bit is tested, as others may be set too.
        EXPECT_NE(dp_sys.error & (f.ereignis == 0x08 ? 0x10 : 0x20), 0) << f.name;
        EXPECT_EQ(ucDpModul.load(), modul) << f.name;
    }
    // An output buffer pointer at the chip's end: nothing is copied.
    std::memset(user_sys.output_data, 0xAB, sizeof user_sys.output_data);
    user_sys.state = 2;
    // All three output buffer pointers are changed, so it does not matter which buffer the chip
    // hands over. Segment 255 is address 2040, and 122 bytes from there would reach up to 2161.
    vFkt_BusWrBuf(27, 255);
    vFkt_BusWrBuf(28, 255);
    vFkt_BusWrBuf(29, 255);
    dp_sys.outp_data_len = 122;
    vFkt_BusWrBuf(1, 0x20);
    dp_user_main();
    EXPECT_EQ(user_sys.output_data[0], 0xAB);
}

TEST(ProfibusIdentifier, LengthsFollowTheDpRulesAndNeverReadPastTheEnd)
{
    // Without the fixture no start sets these limits, so the test does. Module 6 fits with 107 and
    // 122 bytes; eight times 0x5F is 8 * 32 = 256 input bytes, above the limit and more than an
    // 8-bit length can hold.
    dp_ldb.din_buf_len = 116;
    dp_ldb.dout_buf_len = 132;
    const struct {
        std::vector<uint8_t> cfg;
        bool ok;
        int ein, aus;
    } faelle[] = {
        {hex(kModul2), true, 17, 3},
        {hex(kModul6), true, 107, 122},
        {{0xB7}, true, 8, 8},
        {{0x00}, true, 0, 0},
        {{0xC0, 0x47, 0x03}, true, 4, 16},  // special: output 8 words, input 4 bytes
        {{0x42, 0x05, 0x11, 0x22}, true, 6, 0}, // input length then 2 maker bytes
        {{0x0F}, false, 0, 0},              // 15 maker bytes are invalid
        {{0x81}, false, 0, 0},              // output length byte missing
        {{0x82, 0x01, 0xAA}, false, 0, 0},  // maker bytes beyond the end
        {std::vector<uint8_t>(8, 0x5F), false, 0, 0}, // 256 input bytes
    };
    for (const auto &f : faelle) {
        // Starting from 0 proves that the 255 expected for an invalid configuration is written by
        // the function itself.
        T_UNSIGNED8 ein = 0, aus = 0;
        EXPECT_EQ(vpc3_calculate_inp_outp_len(f.cfg.data(), int(f.cfg.size()), &ein, &aus), f.ok);
        EXPECT_EQ(ein, f.ok ? f.ein : 255);
        EXPECT_EQ(aus, f.ok ? f.aus : 255);
    }
}

TEST_F(ProfibusTest, LifeCycleRetriesAFailedStartOnceThenRaisesTheAlarm)
{
    vFeldbusseZuruecksetzen();
    // Replaces the pause with one that returns at once, so the retry costs no waiting time.
    vFeldbusPauseSetzen([](int) {});
    // Static because the hook below is a lambda without captures and can reach the counter only
    // this way. It is set back to 0 for each case.
    static int starts;
    sProfibusHooks h;
    h.shutdown_vpc = shutdown_vpc;
    h.startup_vpc = [] {
        ++starts;
        startup_vpc();
    };
    h.u8fkt_BusRdBuf = u8fkt_BusRdBuf;
    h.vFkt_BusWrBuf = vFkt_BusWrBuf;
    vProfibusHooksSetzen(h);

    const struct {
        const char *name;
        T_INTEGER16 adresse;
        // False removes the SPI link. The loop never puts it back, so a case without the chip has
        // to come last.
        bool chip;
        T_UNSIGNED8 code;
    } faelle[] = {
        {"station address 126", 126, true, DP_ADDRESS_ERROR},
        {"no SPI device", 5, false, DP_VPC3_ERROR},
    };
    for (const auto &f : faelle) {
        StarteParameterSpeicher(); // loads the alarm log
        starts = 0;
        put_parameter(SIO_PROTOKOLL, 0, 7, NUR_RAM, FALSE);
        put_parameter(SIO_ADRESSE, 0, f.adresse, NUR_RAM, FALSE);
        if (!f.chip)
            vFkt_Vpc3LinkSetzen(nullptr);
        vInitFeldbusse();
        // The first attempt plus exactly one retry.
        EXPECT_EQ(starts, 2) << f.name;
        EXPECT_EQ(ucDpFatalErrorNr.load(), f.code) << f.name;
        EXPECT_EQ(AlVar[AL_PROFIBUS].AlarmGesetzt.load(), 1) << f.name;
        EXPECT_EQ(u8FeldbusInitFlag.load(), 1) << f.name;
        CreateFeldbusStatus();
        EXPECT_EQ(para(FELDBUS_STATUS), 1) << f.name;
        // The entry in the alarm-log file carries the code.
        const QByteArray alog = root.read("/home/root/alog.dat");
        bool eingetragen = false;
        // Walks the log in records of 10 bytes, five 16-bit words with the low byte first. Word 2
        // (bytes 4 and 5) is the alarm number, word 3 (bytes 6 and 7) the error code; both must
        // match in the same record. An incomplete record at the end is not read.
        for (int e = 0; e + 10 <= alog.size(); e += 10) {
            auto wort = [&](int w) { return T_INTEGER16(T_UNSIGNED8(alog[e + 2 * w]) | (T_UNSIGNED8(alog[e + 2 * w + 1]) << 8)); };
            eingetragen = eingetragen || (wort(2) == AL_PROFIBUS && wort(3) == f.code);
        }
        EXPECT_TRUE(eingetragen) << f.name;
    }
    // Hooks and pause are global, so they are put back here; otherwise later tests in this process
    // would still run with the counting start and the missing pause.
    vProfibusHooksSetzen({});
    vFeldbusPauseSetzen(nullptr);
    vFeldbusseZuruecksetzen();
}
