// The fieldbus parameter channel: reads, writes with rescaling, the result
// codes, the half-second repetition of a standing request, and the
// controller status word.
#include "Application/PC/EaStack.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Profibus/Parameterkanal.h"
#include "Application/Regler/Profibus/Prozessabbild.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Timing.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Antwort = std::array<T_UNSIGNED8, 8>;

// A request block carries a number echoed in the answer (byte 0), the zone counted from 1 (byte
// 1), the command (byte 2), the code (bytes 3 and 4), the value with its high byte first (bytes 5
// and 6) and the decimal exponent (byte 7). A refusal returns its result code in byte 4.
class Parameterkanal : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        vProzessabbildZuruecksetzen();
        // With sio_remote false a write gets result 7, and a nonzero err8 turns an accepted write
        // into 254, so both need a known value before each test.
        sio_remote = true;
        blink_flag = false;
        err8 = 0;
    }
    void TearDown() override { sio_remote = false; }

    Antwort anfrage(std::array<T_UNSIGNED8, 8> a)
    {
        DpBlockAuswerten(a.data());
        Antwort r;
        // The answer sits in one global buffer. It is copied out so that a later request cannot
        // change a result still being compared, and a request that is ignored as already handled
        // shows the previous answer here.
        std::copy(ucDpKonfigKanalAntwort, ucDpKonfigKanalAntwort + 8, r.begin());
        return r;
    }
    // The same request again half a second later.
    Antwort halbeSekunde(std::array<T_UNSIGNED8, 8> a)
    {
        // A block equal to the last one is carried out again only after blink_flag has changed, so
        // toggling the flag stands for the half second passing.
        blink_flag = !blink_flag;
        return anfrage(a);
    }

    HostRoot root;
};

constexpr T_UNSIGNED8 CODE_SOLLWERT1 = 33;
constexpr T_UNSIGNED8 CODE_XP_H = 64;        // one decimal, 0..99.9
constexpr T_UNSIGNED8 CODE_CHANGE_TIME = 161; // no decimals, 9..3600
constexpr T_UNSIGNED8 CODE_STATUS = 120;      // CONTROLLER_STATUS over the fieldbus

} // namespace

TEST_F(Parameterkanal, ReadAnswersValueAndDecimalsAndRefreshesTwiceASecond)
{
    // 456 is 0x01C8, which gives answer bytes 5 and 6. The later 300 is 0x012C, so a low byte of
    // 0x2C proves that the value was read anew.
    put_parameter(SOLLWERT1, 0, 456, NUR_RAM, FALSE);
    const std::array<T_UNSIGNED8, 8> lesen{1, 1, 0x10, 0, CODE_SOLLWERT1, 0, 0, 0};
    EXPECT_EQ(anfrage(lesen), (Antwort{1, 1, 0x10, 0, CODE_SOLLWERT1, 0x01, 0xC8,
                                       T_UNSIGNED8(i8Fkt_GetScanExp(SOLLWERT1))}));
    put_parameter(SOLLWERT1, 0, 300, NUR_RAM, FALSE);
    EXPECT_EQ(anfrage(lesen)[6], 0xC8); // the same request in the same phase
    EXPECT_EQ(halbeSekunde(lesen)[6], 0x2C);

    // Zone 2 and zone 0 are both refused with 5. Each block differs from the one before it and is
    // therefore handled at once, without a phase change.
    EXPECT_EQ(anfrage({1, 2, 0x10, 0, CODE_SOLLWERT1, 0, 0, 0}), (Antwort{1, 2, 0x10, 0, 5, 0, 0, 0}));
    EXPECT_EQ(anfrage({0, 0, 0, 0, 0, 0, 0, 0}), (Antwort{0, 0, 0, 0, 5, 0, 0, 0}));
}

// After the reset an all-zero block must still count as a new request. Taken for a repetition, it
// would leave byte 4 without the 5 for zone 0.
TEST(ParameterkanalStart, AllZeroRequestBeforeAnyIsRefusedForItsZone)
{
    vDpKanalZuruecksetzen();
    const T_UNSIGNED8 null[8] = {};
    DpBlockAuswerten(null);
    EXPECT_EQ(ucDpKonfigKanalAntwort[4], 5);
}

TEST_F(Parameterkanal, ResultCodes)
{
    rz[0].status_regler = 0;
    // Every row has its own number in byte 0, so each request is new although blink_flag stays the
    // same. Values are rescaled to the parameter's decimals: 125 with exponent 1 is 12.5 and
    // becomes 12 without decimals, 5 becomes 50 at one decimal, and 3277 would become 32770,
    // beyond the 16-bit limit of 32767.
    const struct {
        const char *name;
        std::array<T_UNSIGNED8, 8> anfrage;
        T_UNSIGNED8 ergebnis;
        T_INTEGER16 index;   // parameter written, or -1
        T_INTEGER16 wert;
    } faelle[] = {
        {"exponent 1 truncates", {1, 1, 0x20, 0, CODE_CHANGE_TIME, 0, 125, 1}, 0, CHANGE_TIME, 12},
        {"exponent 1 truncates 139", {2, 1, 0x20, 0, CODE_CHANGE_TIME, 0, 139, 1}, 0, CHANGE_TIME, 13},
        {"scaled up to the decimal", {3, 1, 0x20, 0, CODE_XP_H, 0, 5, 0}, 0, XP_H, 50},
        {"3277 at one decimal overflows", {4, 1, 0x20, 0, CODE_XP_H, 0x0C, 0xCD, 0}, 4, -1, 0},
        {"exponent 6", {5, 1, 0x20, 0, CODE_CHANGE_TIME, 0, 20, 6}, 4, -1, 0},
        {"exponent byte 0x80", {6, 1, 0x20, 0, CODE_CHANGE_TIME, 0, 20, 0x80}, 4, -1, 0},
        {"exponent byte 0xFF", {7, 1, 0x20, 0, CODE_CHANGE_TIME, 0, 20, 0xFF}, 4, -1, 0},
        {"outside the limits", {8, 1, 0x20, 0, CODE_CHANGE_TIME, 0, 5, 0}, 4, -1, 0},
        {"read only", {9, 1, 0x20, 0, 16, 0, 5, 0}, 6, -1, 0},
        {"not in the list", {10, 1, 0x20, 0, 200, 0, 5, 0}, 8, -1, 0},
        {"high byte of the code", {11, 1, 0x20, 1, CODE_CHANGE_TIME, 0, 20, 0}, 8, -1, 0},
        {"OPTIMIERUNG", {12, 1, 0x20, 0, 136, 0, 1, 0}, 8, -1, 0},
        {"unknown command", {13, 1, 0x30, 0, CODE_CHANGE_TIME, 0, 20, 0}, 3, -1, 0},
        {"status with an exponent", {14, 1, 0x20, 0, CODE_STATUS, 0, 0, 1}, 4, -1, 0},
        {"read of a write-only code", {15, 1, 0x10, 0, 200, 0, 0, 0}, 8, -1, 0},
    };
    for (const auto &f : faelle) {
        // The old value is kept to show that the write really changed something; a parameter
        // already holding the target would pass without any write.
        const T_INTEGER32 vorher = f.index >= 0 ? para(f.index) : 0;
        const Antwort a = anfrage(f.anfrage);
        EXPECT_EQ(a[4], f.ergebnis) << f.name;
        EXPECT_EQ(a[0], f.anfrage[0]) << f.name;
        if (f.ergebnis != 0 && f.anfrage[2] != 0x10) {
            // Bytes 0 to 2 are taken from the answer itself, so this checks bytes 3 to 7. The high
            // byte of the code comes back as 0 even in the row that sent 1.
            EXPECT_EQ((Antwort{a[0], a[1], a[2], 0, f.ergebnis, 0, 0, 0}), a) << f.name;
        }
        if (f.index >= 0) {
            EXPECT_NE(vorher, f.wert) << f.name;
            EXPECT_EQ(para(f.index), f.wert) << f.name;
        }
    }
    // 13 comes from the last accepted write to this parameter, so none of the refused rows after
    // it got through.
    EXPECT_EQ(para(CHANGE_TIME), 13);

    // Taken, but the store reports an error.
    err8 = 1;
    // Result 254 does not mean that the value was rejected: the RAM copy already holds 30.
    EXPECT_EQ(anfrage({20, 1, 0x20, 0, CODE_CHANGE_TIME, 0, 30, 0})[4], 254);
    EXPECT_EQ(para(CHANGE_TIME), 30);
}

// Command 0x21 with the store's queue full of other words: error result,
// nothing written; command 0x20 (RAM only) needs no store.
TEST_F(Parameterkanal, StoreThatCannotTakeTheWriteGivesTheErrorResult)
{
    FuelleEAStackMitFremdenWorten();
    const T_INTEGER32 vorher = para(CHANGE_TIME);
    EXPECT_EQ(anfrage({1, 1, 0x21, 0, CODE_CHANGE_TIME, 0, 45, 0})[4], 254);
    EXPECT_EQ(para(CHANGE_TIME), vorher);
    // err8 is still 0, so this 254 comes from the full queue and not from an earlier store error
    // as in ResultCodes.
    EXPECT_EQ(err8, 0);
    EXPECT_EQ(anfrage({2, 1, 0x20, 0, CODE_CHANGE_TIME, 0, 45, 0})[4], 0);
    EXPECT_EQ(para(CHANGE_TIME), 45);
}

TEST_F(Parameterkanal, LocalModeRefusesUntilRemoteIsBack)
{
    sio_remote = false;
    const std::array<T_UNSIGNED8, 8> schreiben{1, 1, 0x20, 0, CODE_CHANGE_TIME, 0, 40, 0};
    EXPECT_EQ(anfrage(schreiben)[4], 7);
    EXPECT_NE(para(CHANGE_TIME), 40);
    sio_remote = true;
    // Block and phase are unchanged, so the 7 is still the old answer. The write happens only at
    // the next phase change, without the master sending a new number.
    EXPECT_EQ(anfrage(schreiben)[4], 7); // not new: nothing happens
    EXPECT_EQ(halbeSekunde(schreiben)[4], 0);
    EXPECT_EQ(para(CHANGE_TIME), 40);
}

TEST_F(Parameterkanal, CommandTwentyOneStoresTwentyKeepsRamOnly)
{
    // The queue is compared with its length at the start, because entries may already be waiting
    // in it.
    const int wartend = i16Fkt_EAStackAnzahl();
    anfrage({1, 1, 0x20, 0, CODE_CHANGE_TIME, 0, 44, 0});
    EXPECT_EQ(para(CHANGE_TIME), 44);
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), wartend);
    anfrage({2, 1, 0x21, 0, CODE_CHANGE_TIME, 0, 45, 0});
    EXPECT_EQ(para(CHANGE_TIME), 45);
    EXPECT_GT(i16Fkt_EAStackAnzahl(), wartend); // queued for the EEPROM
    EXPECT_EQ(storemode.load(), 1);
}

TEST_F(Parameterkanal, StandingWriteRepeatsButClearsTheOptimisationLatchOnlyWhenNew)
{
    const std::array<T_UNSIGNED8, 8> schreiben{1, 1, 0x20, 0, CODE_CHANGE_TIME, 0, 50, 0};
    ucDpOptSio = 1;
    EXPECT_EQ(anfrage(schreiben)[4], 0);
    EXPECT_EQ(ucDpOptSio.load(), 0);
    ucDpOptSio = 1;
    // Changing the value behind the channel's back makes the repetition visible: only a second
    // execution can bring 50 back.
    put_parameter(CHANGE_TIME, 0, 60, NUR_RAM, FALSE);
    halbeSekunde(schreiben);
    EXPECT_EQ(para(CHANGE_TIME), 50); // carried out again ...
    EXPECT_EQ(ucDpOptSio.load(), 1);  // ... without restarting an optimisation
}

TEST_F(Parameterkanal, ControllerStatusStartsAndEndsTheSelfOptimisation)
{
    // The set point matters for the start of the optimisation; with 250 the last request of this
    // test is refused. The two error values are set so that the command has something to clear.
    rz[0].w = 2000; // leaves room for the optimisation
    rz[0].status_err = 0x08;
    err8 = 1;
    // The result is 0 although err8 was 1 beforehand: this command clears the error instead of
    // reporting it as 254.
    EXPECT_EQ(anfrage({1, 1, 0x20, 0, CODE_STATUS, 0, 0x9A, 0})[4], 0); // bits 1, 3, 4, 7
    EXPECT_EQ(rz[0].optphase.load(), 1);
    EXPECT_EQ(rz[0].opt_sio.load(), 1);
    EXPECT_EQ(rz[0].anz_parameter[OPTIMIERUNG].load(), 1);
    EXPECT_EQ(rz[0].anz_parameter[SP_SWITCH].load(), 1);
    EXPECT_EQ(rz[0].status_err.load(), 0);
    EXPECT_EQ(err8.load(), 0);

    // The word gives the wanted state of its bits, so a 0 ends the running optimisation and
    // switches SP_SWITCH off again.
    EXPECT_EQ(anfrage({2, 1, 0x20, 0, CODE_STATUS, 0, 0x00, 0})[4], 0);
    EXPECT_EQ(rz[0].optphase.load(), 0);
    EXPECT_EQ(rz[0].anz_parameter[OPTIMIERUNG].load(), 0);
    EXPECT_EQ(rz[0].anz_parameter[SP_SWITCH].load(), 0);

    // Not allowed: control-sensor fault, or no room at the set point.
    rz[0].status_regler = 0x40;
    EXPECT_EQ(anfrage({3, 1, 0x20, 0, CODE_STATUS, 0, 0x0A, 0})[4], 9);
    EXPECT_EQ(rz[0].optphase.load(), 0);
    EXPECT_EQ(rz[0].anz_parameter[SP_SWITCH].load(), 0);
    rz[0].status_regler = 0;
    // The sensor fault is removed first, so the low set point is the only cause left for result 9.
    rz[0].w = 250;
    EXPECT_EQ(anfrage({4, 1, 0x20, 0, CODE_STATUS, 0, 0x02, 0})[4], 9);
}
