// Fixed parameter ids both ways.

#include "Application/Regler/drnodepara_fix_index.h"

#include <gtest/gtest.h>

namespace {

TEST(FixIndex, KnownPairs)
{
    struct Fall {
        int id, index;
    } faelle[] = {{1001, ISTWERT}, {1000, SOLLWERT_DYNAMISCH}, {1370, MIN_Y_PUMP}, {1394, INTERVALL_CV},
                  {1283, DEVICE_NR_LO}, {1142, SIO_PROTOKOLL}};
    for (const auto &f : faelle) {
        EXPECT_EQ(get_ParaIndexFromFixIndex(f.id), f.index) << f.id;
        EXPECT_EQ(get_FixIndexFromParaIndex(static_cast<eParameterTabelle>(f.index)), f.id) << f.index;
    }
    // The pairs above compare with enumerator names, so this line pins one actual number that a
    // shifted enumeration would change.
    EXPECT_EQ(ISTWERT, 352);
}

TEST(FixIndex, ExceptionsAndOutOfRange)
{
    // 999 and 1395 sit just outside the id range 1000 to 1394; the five ids from 1197 to 1284 lie
    // inside it and still give 0.
    struct Fall {
        int id, index;
    } zuIndex[] = {{999, 0}, {1395, 0}, {1197, 0}, {1203, 0}, {1223, 0}, {1315, 0}, {1284, 0}, {-5, 0}};
    for (const auto &f : zuIndex)
        EXPECT_EQ(get_ParaIndexFromFixIndex(f.id), f.index) << f.id;

    // This direction has two fallback results, 1284 and 0, so several indices share an id and only
    // the way from id to index and back can be exact.
    struct {
        int index, id;
    } zuId[] = {{TIMER_HIGH, 1284}, {KEIN_PARA_INDEX, 1284}, {INV_PARA_INDEX, 1284}, {TRANSMISSIONRATE, 1284},
                {PR_DAUER, 1284},   {TEMP_TOL, 0},           {IST_FLOW_X, 0},        {PUMPE_SET_DPRESS, 0},
                {VALVE_PRESS_SET_X, 0}, {PARAMETER_MAX_2, 0}, {VNC_PASSWD, 0},       {PARA_FREI_92, 0},
                {-3, 0},            {478, 0}};
    for (const auto &f : zuId)
        EXPECT_EQ(get_FixIndexFromParaIndex(static_cast<eParameterTabelle>(f.index)), f.id) << f.index;
}

TEST(FixIndex, EveryIdRoundTrips)
{
    int zugeordnet = 0;
    for (int id = 1000; id <= 1394; ++id) {
        const int index = get_ParaIndexFromFixIndex(id);
        if (index == 0)
            continue;
        ++zugeordnet;
        // Two ids sharing one index would fail here, as the index leads back to one id only.
        EXPECT_EQ(get_FixIndexFromParaIndex(static_cast<eParameterTabelle>(index)), id) << id;
    }
    // 395 ids less the three unassigned, TEMP_TOL and SW_VERSION (index 0).
    EXPECT_EQ(zugeordnet, 395 - 5);
}

} // namespace
