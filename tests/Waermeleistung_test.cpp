// Thermal power: specific heat, the power from flow and temperature
// difference, its average, and the power value with unusable sensors.

#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Waermeleistung.h"
#include "support/HostRoot.h"
#include "support/UnitHarness.h"

#include <gtest/gtest.h>

namespace {

// Checks the thermal power calculation from the bottom up: the specific heat and the power formula
// as plain calls, then the running average, then the complete power value built from sensor
// channels and parameters. Settings are written to RAM only, through one small helper. The
// calculation reads them as global state, so each test sets the ones it depends on before its
// first call.
void setze(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, T_INTEGER16(wert), NUR_RAM, FALSE); }

class LeistungTest : public ::testing::Test {
protected:
    // Members are constructed in this order and destroyed in reverse, so the root exists before
    // the harness and outlives it.
    HostRoot root;
    UnitHarness h;
};

TEST_F(LeistungTest, WaterAt50And40DegreesAnd20LitresAMinuteGive13_9kW)
{
    // 761 and 666 controller units: 50 and 40 degC.
    EXPECT_EQ(berechne_c(761 - 286), 417);
    // 286 is the 0 degC offset and a degree is 9.5 units: 380 / 9.5 = 40.
    EXPECT_EQ(berechne_c(666 - 286), 418);
    // The rounding half is added whatever the sign, so a negative power
    // (return warmer than the flow line) comes out one tenth smaller.
    struct Fall {
        T_INTEGER16 flow, oel;
        T_INTEGER16 leistung, umgekehrt;
    };
    // With FLOW 0 the 200 counts as 20.0 l/min: 20 / 60 x 4.175 x 10 K = 13.9 kW, hence 139
    // tenths. FLOW 1 makes the same number worth ten times as much.
    for (const Fall &f : {Fall{0, 0, 139, -138}, Fall{1, 0, 1390, -1389}, Fall{2, 0, 0, 0}, Fall{0, 1, 56, -55}}) {
        setze(FLOW, f.flow);
        setze(KONF_OEL_WASSER_KAELTE, f.oel);
        EXPECT_EQ(berechne_df_leistung(761, 666, 200), f.leistung) << f.flow << " " << f.oel;
        EXPECT_EQ(berechne_df_leistung(666, 761, 200), f.umgekehrt) << f.flow << " " << f.oel;
    }
}

TEST_F(LeistungTest, LargeProductsSaturateInsteadOfWrapping)
{
    setze(FLOW, 0);
    // 20000 x 3809 x c exceeds 32 bits.
    EXPECT_EQ(berechne_df_leistung(4095, 286, 20000), 32767);
    EXPECT_EQ(berechne_df_leistung(286, 4095, 20000), -32768);
}

TEST_F(LeistungTest, AverageTakesEverySeventhValueOver30TPlus1Updates)
{
    // A running restart delay would hand the values straight through.
    reset_verz = 0;
    EXPECT_EQ(mittelwert_durchfluss_leistung(100, 1), 100) << "a new time restarts the average";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mittelwert_durchfluss_leistung(400, 1), 100);
    // The fifth call after the restart updates: 3415 / 31 = 110, where 15 is the rounding half of
    // 31.
    EXPECT_EQ(mittelwert_durchfluss_leistung(400, 1), (31 * 100 - 100 + 400 + 15) / 31);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(mittelwert_durchfluss_leistung(400, 1), 110);
    // The sum carries on unrounded as 3400, not 31 x 110 = 3410, so the result is 119.
    EXPECT_EQ(mittelwert_durchfluss_leistung(400, 1), (3400 - 110 + 400 + 15) / 31);

    EXPECT_EQ(mittelwert_durchfluss_leistung(-50, 0), -50) << "time 0: no average";
    EXPECT_EQ(mittelwert_durchfluss_leistung(-60, 0), -60);
    reset_verz = 3;
    EXPECT_EQ(mittelwert_durchfluss_leistung(70, 5), 70) << "the restart delay passes values through";
}

TEST_F(LeistungTest, PowerValueIsZeroWithAnUnusableSensorAndShownAsItsMagnitude)
{
    setze(FLOW, 0);
    // The expected jump from 139 to -138 in one call needs the average off.
    setze(FILTER_FLOW, 0);
    ASSERT_TRUE(konf(KONF_RUECKLAUF));
    const auto setzeKanaele = [](T_INTEGER16 vorlauf, T_INTEGER16 ruecklauf) {
        stIoDatenZoneIn[0].f32IstwertMB = vorlauf / 4096.0f; // exactly VORLAUF controller units
        stIoDatenZoneIn[2].u16StatusMB = 0;
        RuecklaufBitWert = ruecklauf;
    };
    setze(ISTWERT_DURCHFLUSS, 200);
    setzeKanaele(761, 666);
    EXPECT_EQ(GetIstwertLeistung(), 139);
    EXPECT_EQ(get_parameter(LEISTUNG_ISTWERT, 0, LESE_RAM), 139);
    setzeKanaele(666, 761);
    EXPECT_EQ(GetIstwertLeistung(), -138);
    EXPECT_EQ(get_parameter(LEISTUNG_ISTWERT, 0, LESE_RAM), 138);

    struct Fall {
        int kanal;
        T_UNSIGNED16 status;
    };
    for (const Fall &f : {Fall{0, STATUS_UEBERLAUF}, Fall{2, STATUS_UNTERLAUF}, Fall{5, STATUS_UEBERLAUF}}) {
        setzeKanaele(761, 666);
        stIoDatenZoneIn[f.kanal].u16StatusMB = f.status;
        EXPECT_EQ(GetIstwertLeistung(), 0) << f.kanal;
        EXPECT_EQ(get_parameter(LEISTUNG_ISTWERT, 0, LESE_RAM), 0);
        // Cleared again so that the next case has a single faulty channel.
        stIoDatenZoneIn[f.kanal].u16StatusMB = 0;
    }
    // The channels still hold 761 and 666 with clear status, so the zero comes from this setting
    // alone.
    setze(EN_SENSOR_RL, 0);
    load_mb_konstanten(0);
    EXPECT_EQ(GetIstwertLeistung(), 0) << "no return sensor fitted";
}

} // namespace
