// The EUROMAP 66 alarm blocks: evaluation by type, the start flag, the
// initial levels and types, linking to the unit's limit alarms, resets.
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Alarmbloecke.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Objekte.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "support/ParameterUmgebung.h"

#include <gtest/gtest.h>

namespace {

class E66AlarmbloeckeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vFkt_E66ObjekteZuruecksetzen();
        SetzeParameterZurueck();
        vAlarmeAufStartZustand();
        vFkt_E66AlarmbloeckeZuruecksetzen();
    }
    static void setze(T_INTEGER16 index, T_INTEGER16 wert) { put_parameter(index, 0, wert, NUR_RAM, FALSE); }
    static void alarm(eAlarmIndex a, bool aktiv) { AlVar[a].AlarmGesetzt = aktiv ? 1 : 0; }
    static void alleNeuVerknuepfen()
    {
        for (T_INTEGER16 b = 0; b < 16; ++b) {
            sync_alarm_type(b);
            check_alarm_configuration(b);
        }
    }
    static int verknuepfte()
    {
        int n = 0;
        for (const auto &a : st_al_data)
            n += a.intern_alarm_flag;
        return n;
    }
};

// Block 1 unlinked: its input is the actual value (slot 4), its alternate
// input the effective set point (slot 3).
TEST_F(E66AlarmbloeckeTest, UnlinkedBlockStatesByType)
{
    struct Schritt {
        T_INTEGER16 v, w;
        T_INTEGER16 zustand;
    };
    struct Fall {
        T_UNSIGNED16 typ;
        T_INTEGER16 L, H;
        std::vector<Schritt> schritte;
    } faelle[] = {
        {3, 20, 2, {{17, 0, 1}, {20, 0, 1}, {22, 0, 0}, {20, 0, 0}, {17, 0, 1}}},
        {2, 50, 5, {{55, 0, 1}, {50, 0, 1}, {44, 0, 0}, {45, 0, 0}}},
        {4, 10, 2, {{113, 100, 1}, {110, 100, 1}, {108, 100, 0}}},
        {5, 10, 2, {{107, 100, 1}, {110, 100, 1}, {112, 100, 0}}},
        {6, 10, 5, {{10, 0, 1}, {15, 0, 1}, {16, 0, 0}, {9, 0, 0}}},
        {7, 10, 5, {{9, 0, 1}, {12, 0, 0}, {16, 0, 1}}},
        // Start flag: no alarm until the value has once been in its good range.
        {18, 50, 5, {{60, 0, 0}, {47, 0, 0}, {60, 0, 0}, {44, 0, 0}, {60, 0, 1}, {50, 0, 1}, {40, 0, 0}}},
        {19, 50, 5, {{40, 0, 0}, {56, 0, 0}, {40, 0, 1}}},
        {20, 10, 0, {{120, 100, 0}, {100, 100, 0}, {120, 100, 1}}},
        {21, 10, 0, {{100, 100, 0}, {120, 100, 0}, {100, 100, 1}}},
        {22, 10, 5, {{12, 0, 0}, {20, 0, 0}, {12, 0, 1}}},
        {23, 10, 5, {{20, 0, 0}, {12, 0, 0}, {20, 0, 1}}},
        {0, 0, 0, {{5, 0, 0}}},
        {9, 0, 0, {{5, 0, 1}}}, // unknown types keep the state (1 from the set-up)
        // The difference is taken in 16 bits.
        {4, 0, 0, {{-32768, 1, 1}}},
    };
    al_block_data &a = st_al_data[0];
    for (const Fall &f : faelle) {
        vFkt_E66AlarmbloeckeZuruecksetzen();
        a.intern_alarm_flag = 0;
        a.type = f.typ;
        a.level = f.L;
        a.hyst = f.H;
        a.state = f.typ == 9 ? 1 : 0;
        int k = 0;
        for (const Schritt &s : f.schritte) {
            E66Schreiben(CO_OD_RAM_QZM.anz_parameter[E66_SLOT_ISTWERT], s.v);
            E66Schreiben(CO_OD_RAM_QZM.anz_parameter[E66_SLOT_SOLLWERT_AKT], s.w);
            alarm_block(0);
            EXPECT_EQ(a.state, s.zustand) << "type " << f.typ << " step " << k;
            ++k;
        }
    }
}

TEST_F(E66AlarmbloeckeTest, BlockWithoutInputReadsZero)
{
    al_block_data &a = st_al_data[1];
    a.type = 2;
    a.level = 0;
    alarm_block(1);
    EXPECT_EQ(a.state, 1) << "0 >= 0";
    a.level = 1;
    alarm_block(1);
    EXPECT_EQ(a.state, 0);
}

TEST_F(E66AlarmbloeckeTest, FirstRefreshTakesLevelsAndTypesFromTheUnit)
{
    setze(GRAD_C_F, 2);
    setze(ALARM_LIMIT, 55);
    setze(ALARM_VL, 985);
    setze(DELTA_T, 30);
    setze(ALARM_FLOW, 40);
    setze(PRESSURE_LOW, 15);
    struct Fall {
        T_INTEGER16 konf;
        T_UNSIGNED32 bits;
        T_UNSIGNED16 typ1;
        T_INTEGER16 level6, level7;
        T_UNSIGNED16 typ6, typ7;
    } faelle[] = {
        {0, 0, 4, 0, 0, 0, 0},
        {1, KONF_DURCHFLUSS_ANZEIGE, 2, 0, 40, 0, 3},
        {2, KONF_DRUCK_ANZEIGE, 170, 15, 0, 3, 0},
    };
    for (const Fall &f : faelle) {
        setze(ALARM_LIMIT_KONF, f.konf);
        rz[0].status_betriebsart = KONF_TEMPERIERGERAET | f.bits;
        st_AlarmBlockData[9].level = 77;
        vFkt_E66BloeckeInitialisieren();
        EXPECT_EQ(st_al_data[0].type, f.typ1) << f.konf;
        EXPECT_EQ(st_AlarmBlockData[0].type, f.typ1 & 0xFF) << f.konf;
        EXPECT_EQ(st_al_data[0].level, 55) << "0.1 degC, in either scale";
        EXPECT_EQ(st_al_data[2].level, 985);
        EXPECT_EQ(st_al_data[4].level, 30);
        EXPECT_EQ(st_AlarmBlockData[4].level, 30);
        EXPECT_EQ(st_al_data[5].level, f.level6) << f.konf;
        EXPECT_EQ(st_al_data[5].type, f.typ6) << f.konf;
        EXPECT_EQ(st_al_data[6].level, f.level7) << f.konf;
        EXPECT_EQ(st_al_data[6].type, f.typ7) << f.konf;
        EXPECT_EQ(st_AlarmBlockData[9].level, 0);
    }
}

TEST_F(E66AlarmbloeckeTest, LinkedBlockFollowsItsAlarmAndHidesItFromTheSummary)
{
    rz[0].status_betriebsart = KONF_TEMPERIERGERAET | KONF_DURCHFLUSS_ANZEIGE;
    vFkt_E66BloeckeInitialisieren();
    alarm_block(6);
    EXPECT_EQ(st_al_data[6].state, 0);
    alarm(AL_DURCHFLUSS_MIN, true);
    alarm_block(6);
    EXPECT_EQ(st_al_data[6].state, 1);
    EXPECT_EQ(Test_IfAlarmExtern(AL_DURCHFLUSS_MIN), 0);
    EXPECT_EQ(Test_IfAlarmExternAndSet(AL_DURCHFLUSS_MIN), 0);
    alarm(AL_FILM, true);
    EXPECT_EQ(Test_IfAlarmExtern(AL_FILM), 1);
    EXPECT_EQ(Test_IfAlarmExternAndSet(AL_FILM), 1);
    alarm(AL_DURCHFLUSS_MIN, false);
    alarm_block(6);
    EXPECT_EQ(st_al_data[6].state, 0);

    // Without flow measurement the block is off whatever its alarm does.
    rz[0].status_betriebsart = KONF_TEMPERIERGERAET;
    vFkt_E66BloeckeInitialisieren();
    alarm(AL_DURCHFLUSS_MIN, true);
    alarm_block(6);
    EXPECT_EQ(st_al_data[6].state, 0);
}

TEST_F(E66AlarmbloeckeTest, LinkingByTypeAndInputLinks)
{
    setze(ALARM_LIMIT_KONF, 0);
    setze(ALARM_LIMIT, 7);
    setze(ALARM_FLOW, 25);
    setze(ALARM_VL, 98);
    struct Fall {
        int block;
        T_UNSIGNED16 typ;
        bool verknuepft;
        T_INTEGER16 parameter;
        T_INTEGER16 level; // level object when linked
    } faelle[] = {
        {0, 4, true, ALARM_LIMIT, 70},
        {0, 20, false, 0, 0},  // no row of type 20
        {0, 2, false, 0, 0},   // row 1 is type 4 with ALARM_LIMIT_KONF 0
        {2, 2, true, ALARM_VL, 980},
        {2, 3, false, 0, 0},   // type 3 rows watch other values
        {6, 3, true, ALARM_FLOW, 25},
        {6, 8, false, 0, 0},   // types 8 to 17 never link
        {7, 3, false, 0, 0},   // block 8 watches nothing, whatever its link object says
        {1, 2, false, 0, 0},   // no input
    };
    for (const Fall &f : faelle) {
        st_al_data[f.block].type = f.typ;
        E66Schreiben(st_AlarmBlockData[f.block].level, T_INTEGER16(-1));
        check_alarm_configuration(T_INTEGER16(f.block));
        EXPECT_EQ(st_al_data[f.block].intern_alarm_flag, f.verknuepft ? 1 : 0) << f.block << " " << f.typ;
        if (f.verknuepft) {
            EXPECT_EQ(st_al_data[f.block].parameter_index, f.parameter) << f.block;
            EXPECT_EQ(st_AlarmBlockData[f.block].level, f.level) << f.block;
        } else {
            EXPECT_EQ(st_al_data[f.block].alarm_index, AL_EM66_ALARMBLOCK1 + f.block) << f.block;
        }
    }
    check_alarm_configuration(16);
    sync_alarm_type(-1);
}

TEST_F(E66AlarmbloeckeTest, AbsoluteLimitOffUnlinksEveryBlock)
{
    rz[0].status_betriebsart = KONF_TEMPERIERGERAET | KONF_DURCHFLUSS_ANZEIGE | KONF_DRUCK_ANZEIGE;
    setze(ALARM_LIMIT_KONF, 0);
    vFkt_E66BloeckeInitialisieren();
    alleNeuVerknuepfen();
    EXPECT_EQ(verknuepfte(), 5);
    EXPECT_EQ(st_al_data[0].type, 4);

    // ALARM_LIMIT_KONF 2 leaves the limit alarm without a block type; the
    // linking stops there for every block. The parameter layer's follow-up
    // resets the limit and re-links every block.
    setze(ALARM_LIMIT, 10);
    ASSERT_TRUE(put_parameter_pre(ALARM_LIMIT_KONF, 0, 2, SPEICHERN, false, true));
    EXPECT_EQ(verknuepfte(), 0);
    EXPECT_EQ(get_parameter(ALARM_LIMIT, 0, LESE_RAM), get_scan_grenze(ALARM_LIMIT, 0, false));
    // Each is now evaluated by its own type on its working level: block 3
    // (supply maximum, 0.1 degC) on the supply temperature.
    alarm(AL_VORLAUF_MAX, true);
    st_al_data[2].level = 500;
    E66Schreiben(CO_OD_RAM_QZM.anz_parameter[E66_SLOT_VORLAUF], T_INTEGER16(400));
    alarm_block(2);
    EXPECT_EQ(st_al_data[2].state, 0);
    E66Schreiben(CO_OD_RAM_QZM.anz_parameter[E66_SLOT_VORLAUF], T_INTEGER16(600));
    alarm_block(2);
    EXPECT_EQ(st_al_data[2].state, 1);
    EXPECT_EQ(Test_IfAlarmExternAndSet(AL_VORLAUF_MAX), 1);

    // Back to 1: the blocks link again by their rows' types.
    setze(ALARM_LIMIT_KONF, 1);
    st_al_data[0].type = 2;
    for (T_INTEGER16 b = 0; b < 16; ++b)
        check_alarm_configuration(b);
    EXPECT_EQ(verknuepfte(), 5);
    alleNeuVerknuepfen();
    EXPECT_EQ(st_al_data[0].type, 2);
    EXPECT_EQ(st_AlarmBlockData[0].type, 2);
}

TEST_F(E66AlarmbloeckeTest, ResetsClearStatesStartFlagsAndLatchedAlarms)
{
    for (auto &a : st_al_data) {
        a.state = 1;
        a.start_flag = 1;
    }
    usr_fkt_65XE_flag[0] = 1;
    usr_fkt_65XE_flag[2] = 1;
    vFkt_E66BloeckeZuruecksetzen();
    for (int b = 0; b < 16; ++b) {
        EXPECT_EQ(st_al_data[b].state, (b == 0 || b == 2) ? 0 : 1) << b;
        EXPECT_EQ(st_al_data[b].start_flag, (b == 0 || b == 2) ? 0 : 1) << b;
        EXPECT_EQ(usr_fkt_65XE_flag[b], 0) << b;
    }

    alarm(AL_FILM, true);
    alarm(AL_NIVEAU_MAX, true);
    alarm(AL_LIMIT_HIGH, true);
    CO_OD_RAM_QZM.AL_General_Reset = 1;
    usr_fkt_6610_flag = 1;
    vFkt_E66BloeckeZuruecksetzen();
    EXPECT_EQ(usr_fkt_6610_flag, 0);
    EXPECT_EQ(AlVar[AL_FILM].AlarmGesetzt, 0);
    EXPECT_EQ(AlVar[AL_NIVEAU_MAX].AlarmGesetzt, 0);
    EXPECT_EQ(AlVar[AL_LIMIT_HIGH].AlarmGesetzt, 1) << "not one of the general reset's alarms";
    EXPECT_EQ(CO_OD_RAM_QZM.AL_General_Reset, 0);
    for (const auto &a : st_al_data) {
        EXPECT_EQ(a.state, 0);
        EXPECT_EQ(a.start_flag, 0);
    }
}

} // namespace
