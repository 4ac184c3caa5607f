// Distributor measurement: sensor kinds and scaling, range check and
// filter, sensor, range and 4 mA alarms, flow-low flags, board sums, fault
// masks, running averages, and channels of absent circuits and boards.

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Regler/WasserVerteilerRegelung.h"
#include "support/VerteilerUmgebung.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

class WasserVerteilerMessungTest : public VerteilerTest {
protected:
    void SetUp() override
    {
        VerteilerTest::SetUp();
        KonfiguriereVerteiler(2);
    }

    static void roh(int kanal, float wert, T_UNSIGNED16 status = 0)
    {
        stIoDatenWVZoneIn[kanal].f32IstwertVonIo = wert;
        stIoDatenWVZoneIn[kanal].u16StatusVonIo = status;
    }

    // N conversions of KANAL (the first two fill the mean of two readings).
    static void messe(int kanal, int n = 2)
    {
        for (int i = 0; i < n; ++i)
            get_istwert_verteiler(T_INTEGER16(kanal));
    }
};

TEST_F(WasserVerteilerMessungTest, Pt100CircuitSpansTheRangeStartTo200Degrees)
{
    struct Fall {
        T_INTEGER16 einheit; // GRAD_C_F
        float roh;
        T_INTEGER16 erwartet;
    };
    const Fall faelle[] = {
        {0, 0.501706f, -30}, {0, 1.0f, 200}, {1, 0.501706f, -22}, {1, 1.0f, 392}, {2, 0.501706f, -300}, {2, 1.0f, 2000},
    };
    GeraetEin(true); // a Pt100 circuit raises no range alarm even while on
    SetzePara(TEMP_CIR, 2);
    for (const Fall &f : faelle) {
        SetzePara(GRAD_C_F, f.einheit);
        load_mb_konstanten(0);
        roh(5, f.roh);
        messe(5);
        EXPECT_EQ(Para(IST_TEMP_CIR_X, 5), f.erwartet) << f.einheit << " " << f.roh;
        EXPECT_EQ(stIoDatenWVZoneIn[5].u16StatusMB & 0x03, 0);
        EXPECT_EQ(WVZaehler(AL_WV_MIN_TEMP_UNTER_ZONE_X, 5) + WVZaehler(AL_WV_MAX_TEMP_UEBER_ZONE_X, 5), 0);
    }
}

TEST_F(WasserVerteilerMessungTest, VoltageCircuitAtItsEndsRaisesRangeAlarmsOnlyWhileOn)
{
    // TEMP_CIR 0 with the scaling points 0.80 V and 4.10 V for TEMP_MIN 10
    // and TEMP_MAX 120: 0.08 reads TEMP_MIN, 0.41 TEMP_MAX.
    struct Fall {
        float roh;
        bool ein, unterdrueckt;
        bool min, max;
    };
    const Fall faelle[] = {
        {0.08f, true, false, true, false}, {0.08f, false, false, false, false}, {0.08f, true, true, false, false},
        {0.41f, true, false, false, true}, {0.245f, true, false, false, false},
    };
    SetzePara(TEMP_CIR, 0);
    SetzePara(KONF_TEMP_V_LOW_CIR, 80);
    SetzePara(KONF_TEMP_V_HIGH_CIR, 410);
    SetzePara(TEMP_MIN, 10);
    SetzePara(TEMP_MAX, 120);
    for (const Fall &f : faelle) {
        vAlarmeAufStartZustand();
        GeraetEin(f.ein);
        bUnterdrueckeAlarme = f.unterdrueckt;
        roh(2, f.roh);
        messe(2, 20); // past the delay of 16
        EXPECT_EQ(WVAktiv(AL_WV_MIN_TEMP_UNTER_ZONE_X, 2), f.min) << f.roh << " on " << f.ein;
        EXPECT_EQ(WVAktiv(AL_WV_MAX_TEMP_UEBER_ZONE_X, 2), f.max) << f.roh << " on " << f.ein;
    }
    EXPECT_EQ(Para(IST_TEMP_CIR_X, 2), 65) << "2.45 V lies half-way between the points";
}

TEST_F(WasserVerteilerMessungTest, PressureScalesToTheCalibratedEndWithAFineValue)
{
    // A normalised 0.5 with CAL_PRESS_MAX 16.0 bar: fine value 800, display 80.
    struct Fall {
        T_INTEGER16 eingang; // PRESS_COM_INPUT
        int kanal;
        float roh;
        std::atomic<T_INTEGER32> *fein;
        T_INTEGER16 parameter;
    };
    const Fall faelle[] = {
        {0, 32, 0.2f, &Ist_Press_In_1_C, IST_PRESS_IN_1},   // (2.00 V - 0.50 V) / 3.00 V
        {1, 32, 0.6f, &Ist_Press_In_1_C, IST_PRESS_IN_1},   // 12 mA
        {1, 35, 0.6f, &Ist_Press_Out_2_C, IST_PRESS_OUT_2},
    };
    SetzePara(CAL_PRESS_MAX, 160);
    SetzePara(KONF_PRESS_V_MIN, 50);
    SetzePara(KONF_PRESS_V_MAX, 350);
    SetzePara(EN_PRESS_IN, 1);
    SetzePara(EN_PRESS_OUT, 1);
    for (const Fall &f : faelle) {
        SetzePara(PRESS_COM_INPUT, f.eingang);
        f.fein->store(0);
        roh(f.kanal, f.roh);
        messe(f.kanal);
        EXPECT_EQ(f.fein->load(), 800) << f.kanal;
        EXPECT_EQ(Para(f.parameter), 80) << f.kanal;
    }
    // A disabled sensor shows 0 and keeps its last fine value.
    SetzePara(EN_PRESS_OUT, 0);
    messe(35);
    EXPECT_EQ(Para(IST_PRESS_OUT_2), 0);
    EXPECT_EQ(Ist_Press_Out_2_C, 800);
}

TEST_F(WasserVerteilerMessungTest, FourMilliampereAlarmsBelow3Point5MilliampereAlsoWithTheUnitOff)
{
    struct Fall {
        int kanal;
        T_INTEGER16 auswahl; // FLOW_INPUT or PRESS_COM_INPUT
        eAlarmWVIndex alarm;
        int zone;
    };
    const Fall faelle[] = {
        {19, FLOW_INPUT, AL_WV_STROM_KLEINER_4MA_X, 3},
        {32, PRESS_COM_INPUT, AL_WV_STROM_DRUCK_VL_KLEINER_4MA_Y, 0},
        {35, PRESS_COM_INPUT, AL_WV_STROM_DRUCK_RL_KLEINER_4MA_Y, 1},
    };
    GeraetEin(false);
    SetzePara(EN_PRESS_IN, 1);
    SetzePara(EN_PRESS_OUT, 1);
    for (const Fall &f : faelle) {
        SetzePara(f.auswahl, 1);
        roh(f.kanal, 0.17f);
        messe(f.kanal, 12);
        EXPECT_FALSE(WVAktiv(f.alarm, f.zone)) << "delay of 12 calls " << f.kanal;
        messe(f.kanal, 1);
        EXPECT_TRUE(WVAktiv(f.alarm, f.zone)) << f.kanal;
        roh(f.kanal, 0.175f);
        messe(f.kanal);
        EXPECT_FALSE(WVAktiv(f.alarm, f.zone)) << "3.5 mA exactly is no fault " << f.kanal;
        // Another input kind has no 4 mA supervision.
        roh(f.kanal, 0.0f);
        SetzePara(f.auswahl, 0);
        messe(f.kanal, 14);
        EXPECT_FALSE(WVAktiv(f.alarm, f.zone)) << f.kanal;
    }
}

TEST_F(WasserVerteilerMessungTest, FlowLowFlagFollowsTheThresholdInMillivolts)
{
    struct Fall {
        T_INTEGER16 schwelle;
        float roh;
        bool blinkt;
    };
    const Fall faelle[] = {{9, 0.0019f, false}, {20, 0.0019f, true}, {20, 0.0021f, false}, {9, 0.0f, false}};
    for (const Fall &f : faelle) {
        SetzePara(SCHWELLE_FLOW, f.schwelle);
        roh(16 + 4, f.roh);
        messe(16 + 4);
        EXPECT_EQ(wv_df_blink_flag[4].load(), f.blinkt) << f.schwelle << " " << f.roh;
    }
}

TEST_F(WasserVerteilerMessungTest, AbsentCircuitsKeepTheirValuesAndStayOutOfTheSums)
{
    // 4-20 mA flows of 0..40.0 l/min: 0.2 + 0.8 x (flow / 40).
    PasseVerteilerAnSimulatorAn();
    SetzePara(QUANT_CIRCUITS_1, 8);
    auto messeBoard1 = [&](float flussLpm, float rohTemperatur) {
        for (int k = 0; k < 8; ++k) {
            roh(k, rohTemperatur);
            roh(16 + k, 0.2f + 0.8f * flussLpm / 40.0f);
        }
        for (int k = 0; k < 24; ++k)
            messe(k);
    };
    messeBoard1(10.0f, 0.7f);
    const T_INTEGER32 tempVorher = Para(IST_TEMP_CIR_X, 6);
    EXPECT_EQ(Para(IST_FLOW_X, 6), 100);
    EXPECT_EQ(Para(IST_FLOW_COM_1), 800);

    SetzePara(QUANT_CIRCUITS_1, 4);
    messeBoard1(15.0f, 0.8f);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Para(IST_FLOW_X, T_INTEGER16(k)), 150) << k;
    for (int k = 4; k < 8; ++k) {
        EXPECT_EQ(Para(IST_FLOW_X, T_INTEGER16(k)), 100) << k;
        EXPECT_EQ(Para(IST_TEMP_CIR_X, T_INTEGER16(k)), tempVorher) << k;
    }
    EXPECT_EQ(Para(IST_FLOW_COM_1), 600) << "four circuits of 15.0 l/min";

    // The mean circuit temperature leaves them out too: give them a flow
    // and a temperature that would pull the mean.
    for (int k = 4; k < 8; ++k) {
        SetzePara(IST_FLOW_X, 1000, T_INTEGER16(k));
        SetzePara(IST_TEMP_CIR_X, 190, T_INTEGER16(k));
    }
    rz[0].anz_parameter[WV_REG] = 1;
    for (int i = 0; i < 4; ++i)
        MittleIstwertAV_TEMP_OUT();
    EXPECT_EQ(Para(IST_TEMP_OUT), Para(IST_TEMP_CIR_X, 0));
}

TEST_F(WasserVerteilerMessungTest, DistributorOneAloneNeverConvertsBoardTwosChannels)
{
    h.start();
    ReglerInitState = 0;
    KonfiguriereVerteiler(1);
    SetzePara(IST_FLOW_COM_2, 1234);
    h.run(3.0);
    for (int k : {8, 15, 24, 31, 33, 35, 37}) {
        EXPECT_NE(stIoDatenWVZoneIn[k].f32IstwertVonIo, 0.0f) << "board 2 answers " << k;
        EXPECT_EQ(stIoDatenWVZoneIn[k].f32IstwertMB, 0.0f) << k;
        EXPECT_EQ(stIoDatenWVZoneIn[k].i16AnzeigeWert, 0) << k;
    }
    EXPECT_NE(stIoDatenWVZoneIn[0].f32IstwertMB, 0.0f) << "board 1 is measured";
    EXPECT_EQ(Para(IST_FLOW_COM_2), 1234);
}

TEST_F(WasserVerteilerMessungTest, FaultMasksArePublishedAlsoWithOneDistributor)
{
    // Active faults whose conditions still hold: circuit 2's flow below
    // 4 mA, circuit 5's sensor broken, circuit 9's shorted.
    AlVarWV[AL_WV_STROM_KLEINER_4MA_X][3].AlarmGesetzt = 1;
    AlVarWV[AL_WV_FUHLER_BRUCH_ZONE_X][6].AlarmGesetzt = 1;
    AlVarWV[AL_WV_FUEHLER_KURZSCHLUSS_ZONE_X][10].AlarmGesetzt = 1;
    SetzePara(FLOW_INPUT, 1);
    for (int k = 16; k < 32; ++k)
        roh(k, 0.5f);
    roh(16 + 2, 0.0f);
    roh(5, 0.5f, 0x01);
    roh(9, 0.5f, 0x02);
    for (int geraet : {1, 2}) {
        KonfiguriereVerteiler(T_INTEGER16(geraet));
        FuehlerfehlerWV_Durchfluss = 0;
        FuehlerfehlerWV_Temperatur = 0;
        for (int k = 0; k < 32; ++k)
            get_istwert_verteiler(T_INTEGER16(k));
        EXPECT_EQ(FuehlerfehlerWV_Durchfluss, 0x0004) << geraet;
        EXPECT_EQ(FuehlerfehlerWV_Temperatur, geraet == 2 ? 0x0220 : 0x0020) << geraet;
    }
}

TEST_F(WasserVerteilerMessungTest, FlowSumSaturatesInsteadOfWrapping)
{
    KonfiguriereVerteiler(1);
    SetzePara(KONF_DF_FLOW_LOW, 0);
    SetzePara(KONF_DF_FLOW_HIGH, 20000);
    SetzePara(KONF_DF_V_LOW, 0);
    SetzePara(KONF_DF_V_HIGH, 1000);
    SetzePara(FLOW_INPUT, 2);
    for (int k = 0; k < 8; ++k) {
        roh(16 + k, 1.0f); // 20000 each
        messe(16 + k);
    }
    EXPECT_EQ(Para(IST_FLOW_X, 7), 20000);
    EXPECT_EQ(Para(IST_FLOW_COM_1), 32767);
}

TEST_F(WasserVerteilerMessungTest, RangeCheckByBoardStatusAndLimit)
{
    struct Fall {
        T_UNSIGNED16 board;
        bool begrenzt;
        float x;
        float v;
        T_UNSIGNED16 status;
    };
    // Linear range, offset 0.1.
    const Fall faelle[] = {
        {0x00, true, 0.5f, 0.6f, 0x00},   {0x00, true, 1.2f, 1.01f, 0x01}, {0x00, true, -0.3f, -0.05f, 0x02},
        {0x00, false, 1.2f, 1.3f, 0x00},  {0x01, true, 0.5f, 1.01f, 0x01}, {0x01, false, 0.5f, 0.5f, 0x01},
        {0x02, true, 0.5f, -0.05f, 0x02}, {0x02, false, 0.5f, 0.5f, 0x02}, {0x09, true, 0.5f, 1.01f, 0x09},
    };
    SetzePara(FILTER_PROCESS, 0);
    for (const Fall &f : faelle) {
        sIoDatenZoneIn &k = stIoDatenWVZoneIn[20];
        k.u16StatusVonIo = f.board;
        k.u16StatusMB = f.board & 0x08; // the watchdog's bit 3
        EXPECT_FLOAT_EQ(PruefeUnterUeberLauf(0, k, f.x, 20, 0.1f, f.begrenzt), f.v) << f.board << " " << f.x;
        EXPECT_EQ(k.u16StatusMB, f.status) << f.board << " " << f.x;
    }
}

TEST_F(WasserVerteilerMessungTest, FilterPassesAtZeroAndShortTimesAndRestartsWithoutAJump)
{
    // 0, 0.1 s and 0.2 s pass every value (below 0.3 s the filter would
    // oscillate).
    for (T_INTEGER16 t : {0, 1, 2}) {
        x_filterWV(0.0f, t, 3, false);
        for (float v : {1.0f, 0.0f, 0.5f})
            EXPECT_FLOAT_EQ(x_filterWV(v, t, 3, false), v) << t;
    }
    // 3.0 s: a step moves a tenth of the way per call.
    x_filterWV(0.0f, 30, 3, false);
    const float erster = x_filterWV(1.0f, 30, 3, false);
    EXPECT_NEAR(erster, 0.1f, 1e-3);
    float y = erster;
    for (int i = 0; i < 200; ++i)
        y = x_filterWV(1.0f, 30, 3, false);
    EXPECT_NEAR(y, 1.0f, 1e-3);
    // A new filter time restarts at the present value and goes on from it.
    EXPECT_FLOAT_EQ(x_filterWV(1.0f, 60, 3, false), 1.0f);
    EXPECT_NEAR(x_filterWV(1.0f, 60, 3, false), 1.0f, 1e-3);
    EXPECT_NEAR(x_filterWV(0.0f, 60, 3, false), 0.95f, 1e-3);
    // While the restart delay runs the value passes.
    EXPECT_FLOAT_EQ(x_filterWV(0.2f, 60, 3, true), 0.2f);
}

TEST_F(WasserVerteilerMessungTest, MeanCircuitTemperatureOfNoFlowIsZero)
{
    KonfiguriereVerteiler(2);
    for (T_INTEGER16 k = 0; k < 16; ++k) {
        SetzePara(IST_FLOW_X, 0, k);
        SetzePara(IST_TEMP_CIR_X, 50, k);
    }
    rz[0].anz_parameter[WV_REG] = 2;
    for (int i = 0; i < 4; ++i)
        MittleIstwertAV_TEMP_OUT();
    EXPECT_EQ(Para(IST_TEMP_OUT), 0);

    // Flow-weighted: 3 parts at 40, 1 part at 80.
    SetzePara(IST_FLOW_X, 300, 0);
    SetzePara(IST_TEMP_CIR_X, 40, 0);
    SetzePara(IST_FLOW_X, 100, 1);
    SetzePara(IST_TEMP_CIR_X, 80, 1);
    for (int i = 0; i < 4; ++i)
        MittleIstwertAV_TEMP_OUT();
    EXPECT_EQ(Para(IST_TEMP_OUT), 50);
}

TEST_F(WasserVerteilerMessungTest, InletAveragesStepATenthEvery1Point2Seconds)
{
    SetzePara(EN_TEMP_IN, 1);
    SetzePara(IST_TEMP_IN_1, 50);
    SetzePara(IST_TEMP_IN_2, -20);
    reset_verz = 5;
    for (int i = 0; i < 4; ++i)
        MittleIstwertAV_TEMP_IN();
    EXPECT_EQ(Para(AV_IST_TEMP_IN_1), 50) << "restarts at the input";
    EXPECT_EQ(Para(AV_IST_TEMP_IN_2), -20) << "rounded half away from zero";

    reset_verz = 0;
    SetzePara(IST_TEMP_IN_1, 60);
    for (int i = 0; i < 3; ++i)
        MittleIstwertAV_TEMP_IN();
    EXPECT_EQ(Para(AV_IST_TEMP_IN_1), 50) << "acts on every 4th call";
    MittleIstwertAV_TEMP_IN();
    EXPECT_EQ(Para(AV_IST_TEMP_IN_1), 51);

    // Without inlet sensors: the unit's own actual value.
    SetzePara(EN_TEMP_IN, 0);
    SetzePara(ISTWERT_INTERN, 70);
    reset_verz = 1;
    for (int i = 0; i < 4; ++i)
        MittleIstwertAV_TEMP_IN();
    EXPECT_EQ(Para(AV_IST_TEMP_IN_2), 70);
}

TEST_F(WasserVerteilerMessungTest, InvalidRawValueReadsAsOverRangeAndTheFirstReadingIsTakenAlone)
{
    SetzePara(TEMP_CIR, 2);
    // The first reading after start is not halved by a missing predecessor.
    roh(1, 0.6f);
    messe(1, 1);
    EXPECT_FLOAT_EQ(stIoDatenWVZoneIn[1].f32IstwertMB, 0.6f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float wert : {nan, inf, -inf}) {
        vAlarmeAufStartZustand();
        roh(1, wert);
        roh(17, wert);
        messe(1, 34);
        messe(17, 2);
        EXPECT_EQ(stIoDatenWVZoneIn[1].u16StatusMB & 0x03, 0x01) << wert;
        EXPECT_TRUE(WVAktiv(AL_WV_FUHLER_BRUCH_ZONE_X, 1)) << wert;
        EXPECT_EQ(Para(IST_TEMP_CIR_X, 1), 200) << "held at the range end " << wert;
        EXPECT_EQ(stIoDatenWVZoneIn[17].u16StatusMB & 0x03, 0x01) << wert;
        EXPECT_TRUE(std::isfinite(stIoDatenWVZoneIn[17].f32IstwertMB.load())) << wert;
        const T_INTEGER32 fluss = Para(IST_FLOW_X, 1);
        EXPECT_TRUE(fluss >= 0 && fluss <= rz[0].durchfluss_mb_ende) << wert;
        // The next good reading is taken alone, not averaged with the bad one.
        roh(1, 0.7f);
        messe(1, 1);
        EXPECT_FLOAT_EQ(stIoDatenWVZoneIn[1].f32IstwertMB, 0.7f) << wert;
        EXPECT_EQ(stIoDatenWVZoneIn[1].u16StatusMB & 0x03, 0) << wert;
    }
    // Channel numbers outside 0..37 do nothing.
    get_istwert_verteiler(-1);
    get_istwert_verteiler(38);
    vKalkIstwerteWV(1000);
}

TEST_F(WasserVerteilerMessungTest, MeasuresThePlantsCircuitsThroughTheBoards)
{
    h.sim().plant().parameters().noiseC = 0.0;
    h.start();
    reset_verz = 0;
    KonfiguriereVerteiler(1);
    PasseVerteilerAnSimulatorAn(&h.sim());
    h.sim().plant().setTemperatures(55.0, 55.0);
    h.sim().setDistributorChannel(16 + 2, 12.5); // l/min
    h.sim().setDistributorChannel(2, 61.0);
    h.sim().setDistributorChannel(32, 3.4); // bar
    h.run(4.0); // one round of the boards' sensor configuration (3.6 s)
    EXPECT_EQ(Para(IST_FLOW_X, 2), 125);
    EXPECT_EQ(Para(IST_TEMP_CIR_X, 2), 61);
    EXPECT_EQ(Para(IST_TEMP_IN_1), 55);
    EXPECT_EQ(Para(IST_PRESS_IN_1), 34);
    EXPECT_NEAR(Ist_Press_In_1_C, 340, 1);
}

// The same water in every flow unit, the unit changed as a peer changes it
// and back: eight circuits of 4.52 l/min on the factory scale 1.0 to 18.0
// l/min read 4.5 l/min each and 36.0 together, 0.3 and 2.2 m3/h (the
// unit's own flow for 36.0 l/min; the rounded circuits would add up to
// 2.4), 1.2 and 9.5 gal/min; the scale stays 1.0 to 18.0 l/min, also on the
// board (words 42 and 43), though 0.1 and 1.1 m3/h is all the stored tenths
// of m3/h can say.
TEST_F(WasserVerteilerMessungTest, TheSameWaterReadsTheSameInEveryFlowUnit)
{
    PasseVerteilerAnSimulatorAn();
    SetzePara(QUANT_CIRCUITS_1, 8);
    SetzePara(KONF_DF_FLOW_LOW, 10);
    SetzePara(KONF_DF_FLOW_HIGH, 180);
    vFkt_EinheitenMerken();
    const float roh45 = (float(45.2 - 10) / 170.0f * 1600.0f + 400.0f) / 2000.0f;
    const struct {
        T_INTEGER16 einheit, kreis, summe;
    } faelle[] = {{1, 45, 360}, {2, 3, 22}, {3, 12, 95}, {2, 3, 22}, {1, 45, 360}};
    for (const auto &f : faelle) {
        SCOPED_TRACE("unit " + std::to_string(f.einheit));
        ASSERT_TRUE(put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, f.einheit, SPEICHERN, true, true));
        for (int k = 0; k < 8; ++k)
            roh(16 + k, roh45);
        for (int k = 16; k < 24; ++k)
            messe(k);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(Para(IST_FLOW_X, T_INTEGER16(k)), f.kreis) << k;
        EXPECT_EQ(Para(IST_FLOW_COM_1), f.summe);
        EXPECT_EQ(Para(IST_FLOW_COM_1), LadeDurchflussIstwert(360)) << "the unit's own flow for 36.0 l/min";
        EXPECT_EQ(BerechneWertFuerWV1(WV_1_EA_KONF_DF_FLOW_LOW), 10);
        EXPECT_EQ(BerechneWertFuerWV1(WV_1_EA_KONF_DF_FLOW_HIGH), 180);
    }
    EXPECT_EQ(Para(KONF_DF_FLOW_LOW), 10);
    EXPECT_EQ(Para(KONF_DF_FLOW_HIGH), 180);
}

} // namespace
