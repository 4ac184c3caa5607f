// What the parameter layer hands to the CANopen object mirror and the
// distributor board images (the latter as counted by their stand-in).

#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Alarmbloecke.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Objekte.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "support/ParameterUmgebung.h"

#include <gtest/gtest.h>

extern std::atomic<int> i32WV1Aufrufe;
extern std::atomic<int> i32WV2Aufrufe;
extern std::atomic<int> i32WVLetzterIndex;
extern std::atomic<int> i32WVLetzteZone;

namespace {

class ParameterSpiegelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        vFkt_E66ObjekteZuruecksetzen();
        vFkt_E66AlarmbloeckeZuruecksetzen();
        i32WV1Aufrufe = 0;
        i32WV2Aufrufe = 0;
    }
    static void distributoren(T_UNSIGNED32 bits)
    {
        rz[0].status_betriebsart = (rz[0].status_betriebsart & ~(KONF_VERTEILER_1 | KONF_VERTEILER_2)) | bits;
    }
};

TEST_F(ParameterSpiegelTest, EveryRamWriteReachesTheObjectMirror)
{
    const T_INTEGER16 *slot = CO_OD_RAM_QZM.anz_parameter;
    put_parameter(SOLLWERT1, 0, 50, NUR_RAM, FALSE);
    EXPECT_EQ(slot[E66_SLOT_SOLLWERT1], 500) << "0.1 degC";
    put_parameter(SOLLWERT2, 0, 45, SPEICHERN, FALSE);
    EXPECT_EQ(slot[E66_SLOT_SOLLWERT2], 450);
    put_parameter(RAMPE_FALLEND, 9, 33, NUR_RAM, FALSE);
    EXPECT_EQ(slot[E66_SLOT_RAMPE_FALLEND], 33) << "a write in any zone";
    put_parameter(ALARM_VL, 0, 90, NUR_RAM, TRUE);
    EXPECT_EQ(st_AlarmBlockData[2].level, 900) << "the level of the block linked to it";
    put_parameter(PARAMETER_MAX_2, 0, 1, NUR_RAM, FALSE);
    EXPECT_EQ(slot[E66_SLOT_SOLLWERT1], 500);
}

TEST_F(ParameterSpiegelTest, StoredDistributorValuesReachTheBoardImages)
{
    struct Fall {
        T_UNSIGNED32 konfig;
        T_INTEGER16 index, zone;
        T_UNSIGNED8 modus;
        int wv1, wv2;
    } faelle[] = {
        {KONF_VERTEILER_1, OFFSET_TEMP_IN_1, 0, SPEICHERN, 1, 0},         // board 1 bit
        {KONF_VERTEILER_1, OFFSET_TEMP_IN_1, 0, NUR_RAM, 0, 0},           // RAM only: no mirror
        {0, OFFSET_TEMP_IN_1, 0, SPEICHERN, 0, 0},                         // no distributor configured
        {KONF_VERTEILER_1 | KONF_VERTEILER_2, OFFSET_FLOW_X, 9, SPEICHERN, 1, 1}, // both bits
        {KONF_VERTEILER_1, OFFSET_FLOW_X, 9, SPEICHERN, 1, 0},
        {KONF_VERTEILER_1 | KONF_VERTEILER_2, OFFSET_TEMP_IN_2, 0, SPEICHERN, 0, 1},
        {KONF_VERTEILER_1 | KONF_VERTEILER_2, ALARM_TEMP_MAX_2, 0, SPEICHERN, 0, 0}, // carries no board bit
        {KONF_VERTEILER_1, SOLLWERT1, 0, SPEICHERN, 0, 0},
    };
    for (const auto &f : faelle) {
        i32WV1Aufrufe = 0;
        i32WV2Aufrufe = 0;
        distributoren(f.konfig);
        put_parameter(f.index, f.zone, 5, f.modus, FALSE);
        EXPECT_EQ(i32WV1Aufrufe, f.wv1) << f.index;
        EXPECT_EQ(i32WV2Aufrufe, f.wv2) << f.index;
        if (f.wv1 || f.wv2) {
            EXPECT_EQ(i32WVLetzterIndex, f.index);
            EXPECT_EQ(i32WVLetzteZone, f.zone);
        }
    }
}

TEST_F(ParameterSpiegelTest, MirrorRunsAlsoForAnUnchangedValue)
{
    distributoren(KONF_VERTEILER_1);
    put_parameter(OFFSET_TEMP_IN_1, 0, 0, SPEICHERN, FALSE); // equals the stored value
    EXPECT_EQ(i32WV1Aufrufe, 1);
    // All zones: one mirror per zone.
    put_parameter(OFFSET_TEMP_X, 0, 4, SPEICHERN, TRUE);
    EXPECT_EQ(i32WV1Aufrufe, 1 + ANZ_ZONEN);
    EXPECT_EQ(i32WVLetzteZone, ANZ_ZONEN - 1);
}

} // namespace
