// The backup parameter set (save, restore, per-zone distributor entries)
// and the maintenance dates as day codes.

#include "Application/PC/Earom.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/ParameterSatz2.h"
#include "support/ParameterUmgebung.h"

#include <gtest/gtest.h>

namespace {

// Kept at namespace scope because the date source is a plain function pointer and cannot capture a
// fixture member; a test moves the day simply by assigning here.
QDate festerTag;
QDate festesDatum() { return festerTag; }

class ParameterSatz2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        vSetzeDatumQuelle(&festesDatum);
        festerTag = QDate(2024, 12, 30);
    }
    void TearDown() override
    {
        // The date source and the mode bits of all zones are globals, so a fixed day or a
        // distributor bit left behind would reach the tests that run afterwards.
        vSetzeDatumQuelle(nullptr);
        for (auto &z : rz)
            z.status_betriebsart = 0;
    }
    // Reads the zone's RAM array directly, so a restored value is seen without get_parameter in
    // between.
    static T_INTEGER16 ram(T_INTEGER16 i, T_INTEGER16 z = 0) { return rz[z].anz_parameter[i]; }
};

} // namespace

TEST(TagCode, DatesAndDayCodesBothWays)
{
    // A code is (year - 2018) * 372 + (month - 1) * 31 + (day - 1), each month taking 31 places.
    // 31 December 2024 gives 6 * 372 + 11 * 31 + 30 = 2603, and 1 January 2025 follows directly
    // with 2604.
    const struct {
        QDate datum;
        T_UNSIGNED16 code;
    } faelle[] = {
        {QDate(2018, 1, 1), 0},
        {QDate(2024, 12, 31), 2603},
        {QDate(2025, 1, 2), 2605},
        {QDate(2020, 2, 29), 2 * 372 + 31 + 28},
    };
    for (const auto &f : faelle) {
        EXPECT_EQ(u16Fkt_TagCode(f.datum), f.code) << f.datum.toString().toStdString();
        EXPECT_EQ(Fkt_DatumAusTagCode(f.code), f.datum) << f.code;
    }
    // 30 February does not exist: it counts on into March.
    EXPECT_EQ(Fkt_DatumAusTagCode(T_UNSIGNED16(31 + 29)), QDate(2018, 3, 2));
}

TEST_F(ParameterSatz2Test, SafetyValveDueDateAndElapsedDays)
{
    // 30 December 2024 has code 2602; three days on is 2 January 2025, code 2605. December fills
    // all its 31 places, so the codes have no gap at the turn of the year.
    put_parameter(NEXT_SERVICE_SAFETYVALVE, 0, T_INTEGER16(u16Fkt_TagCode(QDate(2024, 12, 30))), NUR_RAM, FALSE);
    put_parameter(DAYS_SAFTYVALVE, 0, 3, NUR_RAM, FALSE);
    GetDateSiVentOver();
    EXPECT_EQ(u16AktDatumSafetyVentil, 2605);

    // The reset takes the fixed day as its start, so moving that day on by one must count as one
    // elapsed day.
    WartungZaehlerSicherheitsventilZuruecksetzen();
    festerTag = festerTag.addDays(1);
    EXPECT_EQ(GetVerbrauchteTage(), 1);
    GetCurrentDate();
    EXPECT_EQ(u16AktuellesDatum, 2603);
}

TEST_F(ParameterSatz2Test, ServiceIntervalResetStoresDueDateAndOperatingTime)
{
    put_parameter(DAYS_SERVICE_INTERVALL, 0, 3, NUR_RAM, FALSE);
    put_parameter(TIMER_LOW, 0, 1234, NUR_RAM, FALSE);
    put_parameter(TIMER_HIGH, 0, 2, NUR_RAM, FALSE);
    // The due date comes from the fixed day plus the interval, again 2605, and both words of the
    // operating time are copied as they stand at the reset.
    WartungIntervallZaehlerZuruecksetzen();
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(NEXT_SERVICE_DATE, 0, LESE_EAROM_WERT), 2605);
    EXPECT_EQ(get_parameter(AL_SERVICE_TIMER_LOW, 0, LESE_EAROM_WERT), 1234);
    EXPECT_EQ(get_parameter(AL_SERVICE_TIMER_HIGH, 0, LESE_EAROM_WERT), 2);
}

TEST_F(ParameterSatz2Test, SavedSetPointComesBackAndIsStored)
{
    put_parameter(SOLLWERT1, 0, 60, SPEICHERN, FALSE);
    SchreibeZweitenParameterSatz();
    // The backup goes through the write queue; the words can be read from the store once the queue
    // is worked off.
    CheckStackCountDelay();
    EXPECT_EQ(earom_read(3 * 341), 60);
    // Mode 3 reads the complement kept with the value: for 60 that is -61.
    EXPECT_EQ(GetParameterSatz2(3 * 341, 3), ~60);
    EXPECT_EQ(GetParameterSatz2(3 * 341, 0), -1) << "mode 0 reads nothing";

    // RAM and store both get a different value first, otherwise the 60 found afterwards would
    // prove nothing about the restore.
    put_parameter(SOLLWERT1, 0, 20, SPEICHERN, FALSE);
    CheckStackCountDelay();
    LadeZweitenParameterSatz();
    // The restore queues its values as well, so the store shows them after this second pass.
    CheckStackCountDelay();
    EXPECT_EQ(ram(SOLLWERT1), 60);
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_EAROM_WERT), 60);
}

TEST_F(ParameterSatz2Test, DistributorEntriesOnlyWithDistributorOneZoneByZone)
{
    // VALVE_DT_X: per zone, backup address 1032 -> external 1200 + 375z + 96.
    for (T_INTEGER16 z = 0; z < 16; ++z)
        put_parameter(VALVE_DT_X, z, T_INTEGER16(10 + z), NUR_RAM, FALSE);
    // The zones were written to RAM alone, so what is saved here is the RAM value and not the
    // stored one.
    SchreibeZweitenParameterSatz();
    CheckStackCountDelay();
    // 14 is what zone 4 would have saved (10 + 4), at word 1200 + 1500 + 96 = 2796.
    EXPECT_NE(ext_earom_read(1200 + 375 * 4 + 96), 14) << "without distributor 1 left alone";

    // The bit in zone 0 is enough for the entries of all 16 zones.
    rz[0].status_betriebsart = KONF_VERTEILER_1;
    SchreibeZweitenParameterSatz();
    CheckStackCountDelay();
    for (T_INTEGER16 z = 0; z < 16; ++z) {
        EXPECT_EQ(ext_earom_read(T_INTEGER16(1200 + 375 * z + 96)), 10 + z) << z;
        // Cleared in RAM and store, so that the values checked below can come from the backup
        // alone.
        put_parameter(VALVE_DT_X, z, 0, SPEICHERN, FALSE);
    }
    CheckStackCountDelay();
    LadeZweitenParameterSatz();
    CheckStackCountDelay();
    for (T_INTEGER16 z = 0; z < 16; ++z) {
        EXPECT_EQ(ram(VALVE_DT_X, z), 10 + z) << z;
        EXPECT_EQ(get_parameter(VALVE_DT_X, z, LESE_EAROM_WERT), 10 + z) << z;
    }
}

TEST_F(ParameterSatz2Test, QueuingIgnoresBadWordIndexesAndReportsAFullQueue)
{
    PutParameterSatz2(SOLLWERT1, -3, 5);
    PutParameterSatz2(PARAMETER_MAX_2, 903, 5);
    // Neither the negative second argument nor PARAMETER_MAX_2 as the first may leave a word in
    // the queue.
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0);
    FuelleEAStackMitFremdenWorten();
    PutParameterSatz2(TV_H, 903, 5);
    EXPECT_EQ(err8, 1);
    // The queue is shared by all tests and was left full, so it is set up afresh here.
    init_EAStack();
}
