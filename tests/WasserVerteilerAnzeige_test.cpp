// What the distributor pages share: the state colours of circuits and
// boards, the view changes of the refresh, and "save the current values as
// alarm limits" with its refusals and the readings it does not take.

#include "Application/Anzeigen/WasserVerteilerAnzeige.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/VerteilerUmgebung.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the display functions. Alarm state, key lock and remote flag are globals, so they
// are reset both before and after a test; a leftover lock or remote flag would make saving refuse.
class WVAnzeige : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoescheWVAlarme();
        LOC_Status = 0;
        sio_remote = false;
        KonfiguriereVerteiler(4); // both boards, eight circuits each
    }
    void TearDown() override
    {
        LoescheWVAlarme();
        LOC_Status = 0;
        sio_remote = false;
    }
    // Every circuit at TEMP degrees and FLOW tenths of l/min, every limit off.
    static void Kreise(int temp, int flow)
    {
        for (int k = 0; k < 16; ++k) {
            SetzePara(IST_TEMP_CIR_X, temp, k);
            SetzePara(IST_FLOW_X, flow, k);
            // Starting from limits that are off lets a test tell a saved limit from one that was
            // left alone.
            for (T_INTEGER16 g : {ALARM_TEMP_CIR_MIN_X, ALARM_TEMP_CIR_MAX_X, ALARM_FLOW_CIR_MIN_X})
                SetzePara(g, get_scan_grenze(g, T_UNSIGNED8(k), false), k);
        }
    }
    // True while the limit still stands at the lower end of its range, where Kreise() puts it.
    static bool Aus(T_INTEGER16 g, int k) { return Para(g, T_INTEGER16(k)) == get_scan_grenze(g, T_UNSIGNED8(k), false); }
    Bildschirm b;
};

TEST_F(WVAnzeige, CircuitAndBoardStatesFollowTheirAlarms)
{
    // Sensor faults turn their circuit or board red, violated limits turn it yellow.
    // AL_WV_MIN_FLOW_UNTER_ZONE_X colours neither.
    const struct {
        eAlarmWVIndex al;
        eKreisStatus kreis, board; // state of circuit 5 / board 1 with this alarm
    } faelle[] = {
        {AL_WV_FUEHLER_KURZSCHLUSS_ZONE_X, KREIS_ROT, KREIS_GRUEN},
        {AL_WV_FUHLER_BRUCH_ZONE_X, KREIS_ROT, KREIS_GRUEN},
        {AL_WV_STROM_KLEINER_4MA_X, KREIS_ROT, KREIS_GRUEN},
        {AL_WV_TEMP_UNTER_MIN_KREIS_X, KREIS_GELB, KREIS_GRUEN},
        {AL_WV_TEMP_UEBER_MAX_KREIS_X, KREIS_GELB, KREIS_GRUEN},
        {AL_WV_DF_LOW_X, KREIS_GELB, KREIS_GRUEN},
        {AL_WV_MIN_FLOW_UNTER_ZONE_X, KREIS_GRUEN, KREIS_GRUEN},
        {AL_WV_KURZSCHLUSS_WV_Y, KREIS_GRUEN, KREIS_ROT},
        {AL_WV_BRUCH_WV_Y, KREIS_GRUEN, KREIS_ROT},
        {AL_WV_TEMP_ZULAUF_UNTER_MIN_WV_Y, KREIS_GRUEN, KREIS_GELB},
        {AL_WV_TEMP_ZULAUF_UEBER_MAX_WV_Y, KREIS_GRUEN, KREIS_GELB},
        {AL_WV_DF_LOW_Y, KREIS_GRUEN, KREIS_GELB},
        {AL_WV_MIN_DRUCK_LOW_Y, KREIS_GRUEN, KREIS_GELB},
        {AL_WV_MAX_DRUCK_HIGH_Y, KREIS_GRUEN, KREIS_GELB},
    };
    for (const auto &f : faelle) {
        LoescheWVAlarme();
        // Setting both indices lets one loop body serve both kinds of alarm: a circuit alarm must
        // show at circuit 5, a board alarm at board 1, and index 5 must not be mistaken for a
        // board.
        SetzeWVAlarm(f.al, 5); // circuit 5, or as a board alarm: column 6 (no board)
        SetzeWVAlarm(f.al, 0); // circuit 0, or board 1
        EXPECT_EQ(eFkt_KreisStatus(5), f.kreis) << f.al;
        EXPECT_EQ(eFkt_BoardStatus(0), f.board) << f.al;
        EXPECT_EQ(eFkt_KreisStatus(4), KREIS_GRUEN) << "another circuit " << f.al;
        EXPECT_EQ(eFkt_BoardStatus(1), KREIS_GRUEN) << "the other board " << f.al;
    }
    // Red wins over yellow; circuits outside 0..15 are green.
    LoescheWVAlarme();
    // The yellow alarm is set first and stays set, so red has to come from its rank and not from
    // being the only alarm.
    SetzeWVAlarm(AL_WV_DF_LOW_X, 3);
    SetzeWVAlarm(AL_WV_FUHLER_BRUCH_ZONE_X, 3);
    EXPECT_EQ(eFkt_KreisStatus(3), KREIS_ROT);
    EXPECT_EQ(eFkt_KreisStatus(-1), KREIS_GRUEN);
    EXPECT_EQ(eFkt_KreisStatus(16), KREIS_GRUEN);
}

TEST_F(WVAnzeige, ViewChangesFlowsEveryFiveAndBoardsEveryTenSeconds)
{
    // A tick is half a second: 10 ticks make the five seconds of the flow view, 20 ticks the ten
    // seconds of the boards. In 60 ticks that gives 6 toggles and 3 board changes. Freezing stops
    // the boards but not the flow/valve view, and a single board has nothing to change to.
    struct Fall {
        const char *name;
        int geraet;      // GER_KONF_QVM_WQX
        bool motor, frozen;
        int boardTakte;  // ticks at which the board changes within 60
        int stellTakte;  // ticks at which the flow/valve view toggles within 60
    } faelle[] = {
        {"two boards", 4, false, false, 3, 0},
        {"two boards, motor valves", 4, true, false, 3, 6},
        {"two boards, frozen", 4, true, true, 0, 6},
        {"one board, motor valves", 3, true, false, 0, 6},
    };
    for (const auto &f : faelle) {
        KonfiguriereVerteiler(T_INTEGER16(f.geraet));
        SetzePara(EN_MOTOR_VALVE, f.motor ? 1 : 0);
        // A new object per case, so the tick count and the board shown start afresh.
        sWVAnsicht a;
        a.bFreezeActive = f.frozen;
        int boards = 0, stell = 0, ersterBoardTakt = 0;
        for (int t = 1; t <= 60; ++t) {
            const auto w = a.Takt();
            // The increment runs only when the board changes, because && stops at a false left
            // side; the first change records its tick.
            if (w.board && ++boards == 1)
                ersterBoardTakt = t;
            stell += w.stellgrad;
            if (w.stellgrad) {
                EXPECT_EQ(t % 10, 0) << f.name << " tick " << t;
            }
        }
        EXPECT_EQ(boards, f.boardTakte) << f.name;
        EXPECT_EQ(stell, f.stellTakte) << f.name;
        if (f.boardTakte) {
            EXPECT_EQ(ersterBoardTakt, 20) << f.name;
        }
        // An odd number of changes ends on board 2: three changes leave the flag true, none leaves
        // it false.
        EXPECT_EQ(a.ToggleBoard2Aktiv, f.boardTakte % 2 == 1) << f.name;
    }
}

TEST_F(WVAnzeige, SavingTakesTheCurrentValuesAsLimits)
{
    // The margin put around the current temperature: 50 degrees gives limits of 47 and 53.
    rz[0].mb_3K = 3; // degC, whole degrees
    Kreise(50, 105);
    // Board 2 starts at circuit 8, so six circuits end at 13.
    SetzePara(QUANT_CIRCUITS_2, 6); // circuits 14 and 15 do not exist
    // Answers the dialogs with the right button, which means yes here, and keeps the texts shown
    // in gesehen.
    Bediener bediener(Bediener::Rechts);
    ASSERT_TRUE(bFkt_IstwerteAlsGrenzwerte());
    // An assertion, since the indexed accesses below need both boxes: first the question, then the
    // confirmation.
    ASSERT_EQ(bediener.gesehen.size(), 2u);
    EXPECT_EQ(bediener.gesehen[0], TextVon(T1360_DIALOG_AktAlarmeAlsLimits));
    EXPECT_EQ(bediener.gesehen[1], TextVon(T1361_DIALOG_AlarmLimitGesetzt));
    for (int k = 0; k < 14; ++k) {
        EXPECT_EQ(Para(ALARM_TEMP_CIR_MIN_X, T_INTEGER16(k)), 47) << k;
        EXPECT_EQ(Para(ALARM_TEMP_CIR_MAX_X, T_INTEGER16(k)), 53) << k;
        // The flow limit is the reading less a tenth in whole numbers: 105 / 10 = 10, and 105 - 10
        // = 95.
        EXPECT_EQ(Para(ALARM_FLOW_CIR_MIN_X, T_INTEGER16(k)), 95) << k;
    }
    for (int k : {14, 15}) {
        EXPECT_TRUE(Aus(ALARM_TEMP_CIR_MIN_X, k)) << "no such circuit " << k;
        EXPECT_TRUE(Aus(ALARM_FLOW_CIR_MIN_X, k)) << k;
    }
    // Stored once the write-behind queue has run.
    CheckStackCountDelay();
    // Circuits 0 and 13 are the first and last that exist. LESE_EAROM_WERT reads the stored value,
    // whereas Para() above gave the current one.
    for (int k : {0, 13}) {
        EXPECT_EQ(get_parameter(ALARM_TEMP_CIR_MIN_X, T_INTEGER16(k), LESE_EAROM_WERT), 47) << k;
        EXPECT_EQ(get_parameter(ALARM_TEMP_CIR_MAX_X, T_INTEGER16(k), LESE_EAROM_WERT), 53) << k;
        EXPECT_EQ(get_parameter(ALARM_FLOW_CIR_MIN_X, T_INTEGER16(k), LESE_EAROM_WERT), 95) << k;
    }
}

TEST_F(WVAnzeige, SavedLimitsStayWithinTheirRanges)
{
    rz[0].mb_3K = 3;
    Kreise(50, 105);
    // The last argument true gives the upper end of the range, false the lower one.
    const T_INTEGER32 tOben = get_scan_grenze(ALARM_TEMP_CIR_MIN_X, 0, true);
    const T_INTEGER32 tUnten = get_scan_grenze(ALARM_TEMP_CIR_MIN_X, 0, false);
    const T_INTEGER32 fOben = get_scan_grenze(ALARM_FLOW_CIR_MIN_X, 0, true);
    const T_INTEGER32 fUnten = get_scan_grenze(ALARM_FLOW_CIR_MIN_X, 0, false);
    SetzePara(IST_TEMP_CIR_X, tOben, 0);   // max would lie 3 K above the range
    SetzePara(IST_TEMP_CIR_X, tUnten, 1);  // min 3 K below: at the lower limit, that is off
    SetzePara(IST_FLOW_X, fOben + 100, 2); // far above
    SetzePara(IST_FLOW_X, 0, 3);           // nothing flows: the limit goes off
    SetzePara(IST_FLOW_X, 19, 4);          // 19 - 1 = 18
    Bediener bediener(Bediener::Rechts);
    ASSERT_TRUE(bFkt_IstwerteAlsGrenzwerte());
    // Only the side that leaves the range is cut: the maximum stops at tOben, while the minimum
    // keeps its full distance of 3.
    EXPECT_EQ(Para(ALARM_TEMP_CIR_MAX_X, 0), tOben);
    EXPECT_EQ(Para(ALARM_TEMP_CIR_MIN_X, 0), tOben - 3);
    // Here the cut falls on the minimum, and landing on the lower end also switches it off. The
    // maximum stays in force.
    EXPECT_EQ(Para(ALARM_TEMP_CIR_MIN_X, 1), tUnten);
    EXPECT_EQ(Para(ALARM_TEMP_CIR_MAX_X, 1), tUnten + 3);
    EXPECT_EQ(Para(ALARM_FLOW_CIR_MIN_X, 2), fOben);
    EXPECT_EQ(Para(ALARM_FLOW_CIR_MIN_X, 3), fUnten);
    // 19 / 10 is 1 in whole numbers, hence 18. std::max covers a range that begins above 18.
    EXPECT_EQ(Para(ALARM_FLOW_CIR_MIN_X, 4), std::max<T_INTEGER32>(18, fUnten));
}

TEST_F(WVAnzeige, FaultyReadingsAreNoLimits)
{
    rz[0].mb_3K = 3;
    Kreise(50, 105);
    // Break and short circuit spoil only the temperature reading, the 4 mA fault only the flow.
    // Both limits of a circuit are therefore decided separately.
    SetzeWVAlarm(AL_WV_FUHLER_BRUCH_ZONE_X, 1);
    SetzeWVAlarm(AL_WV_FUEHLER_KURZSCHLUSS_ZONE_X, 9);
    SetzeWVAlarm(AL_WV_STROM_KLEINER_4MA_X, 12);
    Bediener bediener(Bediener::Rechts);
    ASSERT_TRUE(bFkt_IstwerteAlsGrenzwerte());
    for (int k : {1, 9}) {
        EXPECT_TRUE(Aus(ALARM_TEMP_CIR_MIN_X, k)) << k;
        EXPECT_TRUE(Aus(ALARM_TEMP_CIR_MAX_X, k)) << k;
        EXPECT_EQ(Para(ALARM_FLOW_CIR_MIN_X, T_INTEGER16(k)), 95) << "its flow is good " << k;
    }
    // Kreise() left this limit off, so finding it off shows that the faulty flow was not taken.
    EXPECT_TRUE(Aus(ALARM_FLOW_CIR_MIN_X, 12));
    EXPECT_EQ(Para(ALARM_TEMP_CIR_MIN_X, 12), 47) << "its temperature is good";
    EXPECT_EQ(Para(ALARM_TEMP_CIR_MIN_X, 0), 47);
}

TEST_F(WVAnzeige, NothingIsWrittenUnderKeyLockRemoteOperationOrNo)
{
    rz[0].mb_3K = 3;
    // One way to end without saving. In the key lock row the answer would be yes, but the refusal
    // appears in place of the question.
    const struct {
        const char *name;
        int loc;
        Bediener::Antwort antwort;
        eDFTexte meldung; // the one box shown
    } faelle[] = {
        {"key lock", 1, Bediener::Rechts, T124_ParameterGesperrt},
        {"no", 0, Bediener::Links, T1360_DIALOG_AktAlarmeAlsLimits},
        {"box closed", 0, Bediener::Schliessen, T1360_DIALOG_AktAlarmeAlsLimits},
    };
    for (const auto &f : faelle) {
        Kreise(50, 105);
        LOC_Status = T_INTEGER16(f.loc);
        // Created inside the loop so that gesehen holds only the boxes of this case.
        Bediener bediener(f.antwort);
        EXPECT_FALSE(bFkt_IstwerteAlsGrenzwerte()) << f.name;
        // Exactly one box also means that no confirmation followed.
        ASSERT_EQ(bediener.gesehen.size(), 1u) << f.name;
        EXPECT_EQ(bediener.gesehen[0], TextVon(f.meldung)) << f.name;
        for (int k = 0; k < 16; ++k)
            EXPECT_TRUE(Aus(ALARM_TEMP_CIR_MIN_X, k) && Aus(ALARM_FLOW_CIR_MIN_X, k)) << f.name << " " << k;
    }
    // Remote operation: the machine owns the unit.
    LOC_Status = 0;
    // The key lock is off again, so the refusal can only come from the remote flag; TearDown
    // resets it.
    sio_remote = true;
    Kreise(50, 105);
    // Set to say yes, so limits would be written if the question were asked after all.
    Bediener bediener(Bediener::Rechts);
    EXPECT_FALSE(bFkt_IstwerteAlsGrenzwerte());
    EXPECT_EQ(bediener.gesehen.size(), 1u);
    // at() throws on an empty list, which fails the test cleanly even though the size check above
    // does not stop it.
    EXPECT_NE(bediener.gesehen.at(0), TextVon(T1360_DIALOG_AktAlarmeAlsLimits)) << "refused before the question";
    for (int k = 0; k < 16; ++k)
        EXPECT_TRUE(Aus(ALARM_TEMP_CIR_MIN_X, k) && Aus(ALARM_FLOW_CIR_MIN_X, k)) << k;
}

} // namespace
