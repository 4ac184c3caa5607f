// Configuration word, status words and measuring-range constants.

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "support/ParameterUmgebung.h"

#include <gtest/gtest.h>

namespace {

// Writes parameters into RAM, runs load_mb_konstanten and compares what it derives for a zone:
// configuration word, measuring-range constants, key lock state and set point limit. The last two
// tests fill flags and error fields instead, run update_status and read the status words back. The
// results live in globals such as rz, so SetUp restores parameters and start state before each
// test. A changed parameter is checked after the next pass, and a rule that reads the word left by
// the previous pass needs two.
class KonfigurationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        ReglerInitState = 0;
    }
    // The start state is global and SetUp puts it to 0, so it goes back to 3 for whatever runs
    // next in the same process.
    void TearDown() override { ReglerInitState = 3; }

    static void setze(T_INTEGER16 index, T_INTEGER16 wert) { put_parameter(index, 0, wert, NUR_RAM, FALSE); }
    static T_UNSIGNED32 wort() { return rz[0].status_betriebsart; }
};

TEST_F(KonfigurationTest, ResetStateIsAPlainUnit)
{
    // CONF 0, pump speed control and DavOzer always, the unit itself, the
    // sensors released by default (return, film, external).
    EXPECT_EQ(wort(), KONF_DREIPUNKT | KONF_PUMPE_DREHZAHL | KONF_DAVOZER | KONF_TEMPERIERGERAET | KONF_RUECKLAUF
                  | KONF_FILM | KONF_EXT_FUEHLER);
}

TEST_F(KonfigurationTest, EachRuleSetsAndClearsItsBit)
{
    // CONF 1 appears twice because one value must set its own bit and clear the other.
    // EN_SENSOR_EXT 2 clears the bit just as 0 does, so a rule that merely tests for nonzero would
    // fail here. EN_INTERFACE_PB sets KONF_PROFIBUS but must leave KONF_SCHNITTSTELLE clear.
    struct Fall {
        T_INTEGER16 index, wert;
        T_UNSIGNED32 bit;
        bool gesetzt;
    } faelle[] = {
        {CONF, 1, KONF_ZWEIPUNKT, true},
        {CONF, 1, KONF_DREIPUNKT, false},
        {KONF_OEL_WASSER_KAELTE, 2, KONF_KAELTEGERAET, true},
        {KONF_OEL_WASSER_KAELTE, 1, KONF_KAELTEGERAET, false},
        {EN_INTERFACE_EIP, 1, KONF_SCHNITTSTELLE, true},
        {EN_INTERFACE_TTY, 1, KONF_SCHNITTSTELLE, true},
        {EN_INTERFACE_PB, 1, KONF_SCHNITTSTELLE, false},
        {EN_SENSOR_EXT, 0, KONF_EXT_FUEHLER, false},
        {EN_SENSOR_EXT, 2, KONF_EXT_FUEHLER, false},
        {EN_DRAINING, 1, KONF_ENTLEERUNG, true},
        {EN_WW, 1, KONF_WASSERWECHSEL, true},
        {EN_SENSOR_RL, 0, KONF_RUECKLAUF, false},
        {EN_SENSOR_VL, 1, KONF_VORLAUF, true},
        {EN_DIA_BOARD, 1, KONF_DIAGNOSE_KARTE, true},
        {EN_INTERFACE_PB, 1, KONF_PROFIBUS, true},
        {EN_INTERFACE_CAN, 1, KONF_CAN, true},
        {SIO_PROTOKOLL, 8, KONF_OPC_UA, true},
        {EN_INTERFACE_PN, 1, KONF_PROFINET, true},
    };
    for (const auto &f : faelle) {
        // Without a reset for each row, a bit set by one row could satisfy or spoil the next.
        SetzeParameterZurueck();
        setze(f.index, f.wert);
        load_mb_konstanten(0);
        EXPECT_EQ((wort() & f.bit) != 0, f.gesetzt) << f.index << "=" << f.wert;
    }
    // The return bit also follows the flow temperature sensor.
    SetzeParameterZurueck();
    // The return sensor is on after a reset and would hold the bit by itself; with it at 0, only
    // the flow temperature sensor can set the bit.
    setze(EN_SENSOR_RL, 0);
    setze(EN_SENSOR_T_FLOW, 1);
    load_mb_konstanten(0);
    EXPECT_TRUE(wort() & KONF_RUECKLAUF);
}

TEST_F(KonfigurationTest, DeviceConfigurationSelectsUnitAndDistributors)
{
    // Distributor 1 belongs to 1 to 4, distributor 2 to 2 and 4, and the unit to 0 to 2. Value 3
    // is therefore a single distributor without a unit, which the pressure test below relies on.
    struct Fall {
        T_INTEGER16 geraet;
        bool v1, v2, einheit;
    } faelle[] = {{0, false, false, true}, {1, true, false, true}, {2, true, true, true},
                  {3, true, false, false}, {4, true, true, false}};
    for (const auto &f : faelle) {
        SetzeParameterZurueck();
        setze(GER_KONF_QVM_WQX, f.geraet);
        load_mb_konstanten(0);
        EXPECT_EQ((wort() & KONF_VERTEILER_1) != 0, f.v1) << f.geraet;
        EXPECT_EQ((wort() & KONF_VERTEILER_2) != 0, f.v2) << f.geraet;
        EXPECT_EQ((wort() & KONF_TEMPERIERGERAET) != 0, f.einheit) << f.geraet;
    }
    // Outside 0..4: the unit bit goes, the distributor bits stay.
    setze(GER_KONF_QVM_WQX, 9);
    // No reset comes before this pass: the row with 4 left both distributor bits in the word, and
    // 9 must not clear them.
    load_mb_konstanten(0);
    EXPECT_EQ(wort() & (KONF_VERTEILER_1 | KONF_VERTEILER_2 | KONF_TEMPERIERGERAET),
              KONF_VERTEILER_1 | KONF_VERTEILER_2);
}

TEST_F(KonfigurationTest, PressureAndFlowBitsFollowTheDistributorOnePassLater)
{
    // A distributor alone with inlet pressure sensors.
    setze(GER_KONF_QVM_WQX, 3);
    setze(EN_PRESS_IN, 1);
    setze(DRUCK_EINHEITEN, 1);
    // This pass sets the distributor bit, but the pressure and flow rules still look at the word
    // as it was before, so their bits stay off.
    load_mb_konstanten(0);
    EXPECT_FALSE(wort() & KONF_DRUCK_MESSUNG) << "tested against the word from before";
    EXPECT_FALSE(wort() & KONF_DURCHFLUSS);
    // Same parameters again; now the distributor bit is already in the word and the dependent bits
    // follow.
    load_mb_konstanten(0);
    EXPECT_TRUE(wort() & KONF_DRUCK_MESSUNG);
    EXPECT_TRUE(wort() & KONF_DRUCK_ANZEIGE);
    EXPECT_TRUE(wort() & KONF_DURCHFLUSS) << "distributor flow";
    EXPECT_FALSE(wort() & KONF_DURCHFLUSS_ANZEIGE) << "the unit measures no flow";

    // Pressure measured but not shown with the pressure unit off.
    setze(DRUCK_EINHEITEN, 0);
    // One pass is enough here, because the distributor bit is present from the passes above.
    load_mb_konstanten(0);
    EXPECT_TRUE(wort() & KONF_DRUCK_MESSUNG);
    EXPECT_FALSE(wort() & KONF_DRUCK_ANZEIGE);
}

TEST_F(KonfigurationTest, UnitFlowBitsNeedTheFlowUnit)
{
    setze(EN_FLOW, 1);
    // The reset already left the unit bit in the word, so the flow bits appear on the first pass,
    // unlike those of a distributor.
    load_mb_konstanten(0);
    EXPECT_TRUE(wort() & KONF_DURCHFLUSS_ANZEIGE);
    EXPECT_TRUE(wort() & KONF_DURCHFLUSS);
    setze(DURCHFLUSS_EINHEITEN, 0);
    load_mb_konstanten(0);
    EXPECT_FALSE(wort() & KONF_DURCHFLUSS_ANZEIGE);
    EXPECT_TRUE(wort() & KONF_DURCHFLUSS);
}

TEST_F(KonfigurationTest, BitsNotDerivedHereAreKept)
{
    // These bits are put into the word by hand. The pass has to merge its results into the old
    // word; building it from zero would lose them.
    rz[0].status_betriebsart = wort() | KONF_MODUL_5_7 | 0x100u | 0x40000000u;
    load_mb_konstanten(0);
    EXPECT_EQ(wort() & (KONF_MODUL_5_7 | 0x100u | 0x40000000u), KONF_MODUL_5_7 | 0x100u | 0x40000000u);
    // The start state is 0 here, which by itself gives 1, so the 2 comes from the module bit.
    EXPECT_EQ(rz[0].SollwertAuswahlEnde, 2) << "the board with module 5 or 7 offers the external set point";
}

TEST_F(KonfigurationTest, OtherZonesGetTheirOwnWord)
{
    setze(EN_WW, 1);
    // Only zone 5 gets a pass, so zone 0 must not show the new parameter yet.
    load_mb_konstanten(5);
    EXPECT_TRUE(rz[5].status_betriebsart & KONF_WASSERWECHSEL);
    EXPECT_FALSE(rz[0].status_betriebsart & KONF_WASSERWECHSEL);
    const T_UNSIGNED32 vorher = rz[0].status_betriebsart;
    // Zone numbers 16 and -1 must leave zone 0 untouched, although EN_WW is still set and a real
    // pass for zone 0 would change its word.
    load_mb_konstanten(16);
    load_mb_konstanten(-1);
    EXPECT_EQ(rz[0].status_betriebsart, vorher);
}

TEST_F(KonfigurationTest, ConstantsFollowTheUnits)
{
    // The rows are one range in three forms: -30 to 400 °C becomes -22 to 752 °F (400 * 9 / 5 +
    // 32), and with exponent 1 the same range counts in tenths, -300 to 4000.
    struct Fall {
        T_INTEGER16 grad;
        T_INTEGER16 anfang, ende, exp, m100, hyst05;
    } faelle[] = {{0, -30, 400, 0, 100, 5}, {1, -22, 752, 0, 212, 1}, {2, -300, 4000, 1, 1000, 5}};
    for (const auto &f : faelle) {
        setze(GRAD_C_F, f.grad);
        load_mb_konstanten(0);
        EXPECT_EQ(rz[0].mb_anfang, f.anfang) << f.grad;
        EXPECT_EQ(rz[0].mb_ende, f.ende) << f.grad;
        EXPECT_EQ(rz[0].mb_exp, f.exp) << f.grad;
        EXPECT_EQ(rz[0].mb_100, f.m100) << f.grad;
        EXPECT_EQ(rz[0].mb_0p5_hyst, f.hyst05) << f.grad;
    }
    // An unknown temperature unit leaves the constants alone.
    setze(GRAD_C_F, 7);
    load_mb_konstanten(0);
    // 4000 is left over from the last row of the table.
    EXPECT_EQ(rz[0].mb_ende, 4000);

    setze(DRUCK_EINHEITEN, 2);
    setze(DURCHFLUSS_EINHEITEN, 3);
    load_mb_konstanten(0);
    // 40 bar is about 580 psi at 14.5 psi per bar, and by the same factor -10 bar gives -145.
    EXPECT_EQ(rz[0].druck_mb_ende_40bar, 580);
    EXPECT_EQ(rz[0].druck_mb_exp, 0);
    EXPECT_EQ(rz[0].druck_mb_minus10, -145);
    EXPECT_EQ(rz[0].durchfluss_mb_ende, 5283);
    EXPECT_EQ(rz[0].durchfluss_mb_m99, -260);
    EXPECT_EQ(rz[0].durchfluss_mb_exp, 1);
    setze(DURCHFLUSS_EINHEITEN, 2);
    load_mb_konstanten(0);
    EXPECT_EQ(rz[0].durchfluss_mb_ende40, 24);
}

TEST_F(KonfigurationTest, CalibratedPressureEndsAboveFortyBarAreIgnoredInBar)
{
    EXPECT_EQ(rz[0].druck_mb_var_ende25, 250);
    // In bar the values count in tenths: 500 is 50.0 bar, above the limit, so the end stays at
    // 250, while 300 is 30.0 bar and is taken.
    setze(DRUCK_EINHEITEN, 1);
    setze(CAL_PRESS_VL, 500);
    setze(CAL_PRESS_VESSEL, 300);
    load_mb_konstanten(0);
    EXPECT_EQ(rz[0].druck_mb_var_ende25, 250);
    EXPECT_EQ(rz[0].druck_mb_var_ende40, 300);
    // The parameter still holds 500. With the other unit the forty bar limit does not apply, so
    // the same value is now accepted.
    setze(DRUCK_EINHEITEN, 2);
    load_mb_konstanten(0);
    EXPECT_EQ(rz[0].druck_mb_var_ende25, 500);
}

TEST_F(KonfigurationTest, KeyLockState)
{
    // With LOC at 0 the lock switch has no effect. LOC 2 without the switch gives 1, and either
    // LOC value with the switch gives 2. Both parameters are written in each row, so no reset is
    // needed.
    struct Fall {
        T_INTEGER16 loc, sperre, status;
    } faelle[] = {{0, 1, 0}, {2, 0, 1}, {1, 1, 2}, {2, 1, 2}};
    for (const auto &f : faelle) {
        setze(LOC, f.loc);
        setze(SPERRE_EIN, f.sperre);
        load_mb_konstanten(0);
        EXPECT_EQ(SperrStatus, f.status) << f.loc << "/" << f.sperre;
    }
}

TEST_F(KonfigurationTest, SetPointSourcesDuringStart)
{
    ReglerInitState = 2;
    load_mb_konstanten(0);
    EXPECT_EQ(rz[0].SollwertAuswahlEnde, 2);
    ReglerInitState = 0;
    load_mb_konstanten(0);
    EXPECT_EQ(rz[0].SollwertAuswahlEnde, 1);
    // The scan limit of SET_STATUS has to agree with the zone's end value, or the selection would
    // offer a different range.
    EXPECT_EQ(get_scan_grenze(SET_STATUS, 0, true), 1);
}

TEST_F(KonfigurationTest, TypeIdentifierIsWrittenOnEveryPass)
{
    // The 0 proves that the pass itself writes the identifier.
    setze(GERAETEKENNUNG, 0);
    load_mb_konstanten(0);
    EXPECT_EQ(get_parameter(GERAETEKENNUNG, 0, LESE_RAM), 8501);
    EXPECT_EQ(zone_max_display, 1);
}

TEST_F(KonfigurationTest, ControllerStatusWord)
{
    rz[0].status_regler = 0x20 | 0x100; // owned by the zone control: kept
    rz[0].optphase = 2;
    rz[0].status_err = 0x08;
    err8 = 1;
    update_status(0);
    EXPECT_EQ(rz[0].status_regler, 0x20 | 0x100 | 0x02 | 0x10 | 0x80);
    // The parameter carries the low byte as a signed number: 0xB2 is -128 + 32 + 2 + 16 = -78, and
    // 0x100 does not fit and drops out.
    EXPECT_EQ(get_parameter(CONTROLLER_STATUS, 0, LESE_RAM), -128 + 0x20 + 0x02 + 0x10);
    EXPECT_EQ(get_parameter(GERAETE_STATUS, 0, LESE_RAM), 0x008 | 0x040 | 0x080 | 0x100);

    rz[0].optphase = 0;
    rz[0].status_err = 0;
    err8 = 0;
    update_status(0);
    EXPECT_EQ(rz[0].status_regler, 0x20 | 0x100);
    EXPECT_EQ(get_parameter(CONTROLLER_STATUS, 0, LESE_RAM), 0x20);

    // Profibus: bit 0x04 while the master has no control.
    setze(SIO_PROTOKOLL, 7);
    sio_remote = false;
    update_status(0);
    EXPECT_TRUE(rz[0].status_regler & 0x04);
    sio_remote = true;
    update_status(0);
    EXPECT_FALSE(rz[0].status_regler & 0x04);
    // Other protocols leave the bit as it is.
    rz[0].status_regler = rz[0].status_regler | 0x04;
    setze(SIO_PROTOKOLL, 11);
    update_status(0);
    EXPECT_TRUE(rz[0].status_regler & 0x04);
    sio_remote = false;

    // Only zone 0 has status words.
    rz[0].status_regler = 0;
    // An active error makes a wrong write visible: if zone 3 reached zone 0's word, it would no
    // longer be 0.
    err8 = 1;
    update_status(3);
    EXPECT_EQ(rz[0].status_regler, 0);
    err8 = 0;
}

TEST_F(KonfigurationTest, DeviceStatusWordFromTheUnitFlags)
{
    // Eight conditions are switched on and eight bits are expected, so a missing or extra one
    // changes the sum.
    ses_ein_flag = true;
    change_aktiv = true;
    off_60_flag = true;
    setze(DAVOZER_AKTIV, 1);
    setze(PUMPE_STEUERUNG_AKTIV, 1);
    setze(LECKSTOP_BETRIEB, 1);
    wasser_wechsel_systemverschluss_flag = true;
    rz[0].status_betriebsart = rz[0].status_betriebsart | KONF_MODUL_5_7;
    update_status(0);
    EXPECT_EQ(get_parameter(GERAETE_STATUS, 0, LESE_RAM),
              0x001 | 0x002 | 0x004 | 0x010 | 0x020 | 0x200 | 0x400 | 0x800);

    // Emptying and cool-down count only while the unit is on.
    ses_ein_flag = false;
    setze(DAVOZER_AKTIV, 0);
    setze(PUMPE_STEUERUNG_AKTIV, 0);
    setze(LECKSTOP_BETRIEB, 0);
    wasser_wechsel_systemverschluss_flag = false;
    // The module bit is not derived from a parameter, so it has to be taken out of the word by
    // hand.
    rz[0].status_betriebsart = rz[0].status_betriebsart & ~KONF_MODUL_5_7;
    // change_aktiv and off_60_flag are still true, yet with the unit off the word shrinks to
    // 0x002.
    ls_flag = true;
    update_status(0);
    EXPECT_EQ(get_parameter(GERAETE_STATUS, 0, LESE_RAM), 0x002);
    // These flags are plain globals and are put back by hand for the tests that follow.
    ls_flag = false;
    change_aktiv = false;
    off_60_flag = false;
}

} // namespace
