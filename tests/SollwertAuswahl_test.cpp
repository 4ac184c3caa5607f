// Set-point and control-sensor selection, heating and cooling release,
// the actual-value analog output and the external-controller output.

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Festkomma.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/NiveauPumpe.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ProgrammeRezepte.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Tools/NodeProcess.h"
#include "support/HostRoot.h"
#include "support/UnitHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Writes zone 0's RAM image only, so a test can change parameters without queuing a store. The
// value is narrowed to 16 bits.
void setze(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, T_INTEGER16(wert), NUR_RAM, FALSE); }
T_INTEGER32 ram(T_INTEGER16 index) { return get_parameter(index, 0, LESE_RAM); }
bool aktiv(eAlarmIndex a) { return bFkt_AlarmAktiv(a); }
// Converts a display value with zone 0's current measuring range, so the expected set points
// follow that range instead of being fixed numbers.
T_INTEGER16 bits(T_INTEGER16 anzeige) { return anz_to_bit(anzeige, rz[0].mb_anfang, rz[0].mb_ende); }

// Status 0 is a good reading. The tests use channel 0 for the internal sensor, 1 for the flow
// line, 2 for the return, 4 for the external sensor and 9 for the external set point.
void KanalStatus(int kanal, T_UNSIGNED16 status) { stIoDatenZoneIn[kanal].u16StatusMB = status; }

// The mask may hold several bits. The atomic or/and changes just these and leaves the rest of the
// configuration word as it was; a mask of 0 changes nothing.
void KonfigBit(T_UNSIGNED32 bit, bool ein)
{
    if (ein)
        rz[0].status_betriebsart.fetch_or(bit);
    else
        rz[0].status_betriebsart.fetch_and(~bit);
}

// Gives each set-point source its own value (50, 70, 60 and 65 for the program), so the resulting
// set point alone tells which source was chosen.
class SollwertTest : public ::testing::Test {
protected:
    HostRoot root;
    UnitHarness h; // every controller global at its start state
    ProgrammRegler programm;

    void SetUp() override
    {
        Programme = &programm;
        setze(SOLLWERT1, 50);
        setze(SOLLWERT2, 70);
        setze(SOLLWERT_EXT, 60);
        programm.Sollwert = 65;
    }
    // The global pointer refers to a fixture member. It is cleared here because TearDown runs
    // before the members are destroyed.
    void TearDown() override { Programme = nullptr; }
};

// Goes through the started unit instead of calling the selection directly, so it covers the whole
// way from a stored parameter write through the sequence control to the controller's set point.
TEST(SollwertStrecke, OperatorSetPointReachesSollwertAktWithin50ms)
{
    HostRoot root;
    UnitHarness h;
    h.start();
    h.run(1.0);
    put_parameter_pre(SOLLWERT1, 0, 55, SPEICHERN, false, false);
    h.step(5); // one pass of the sequence control
    EXPECT_EQ(ram(SOLLWERT_AKT), 55);
    EXPECT_EQ(ram(SOLLWERT_SIO), 55);
    EXPECT_EQ(rz[0].w, bits(55));
    EXPECT_EQ(set_status, 0);
}

// Checks which source wins. With an interface selected and in remote control, SET_STATUS decides
// and neither the contacts nor a running program count; without remote control the contacts still
// apply.
TEST_F(SollwertTest, SourceBySioRemoteContactsProgramAndSetStatus)
{
    struct Fall {
        const char *name;
        T_INTEGER16 sio, setStatus;
        bool remote;
        T_UNSIGNED16 kontakte;
        bool programmLaeuft;
        T_INTEGER16 sollwert, status, status2;
    };
    // Remote SET_STATUS 2 still yields set point 1 (50), not the external 60. set_status follows
    // SET_STATUS there, while set_status2 shows the interface: 4 for Profibus and PROFINET, 5 for
    // the serial protocol.
    const Fall faelle[] = {
        {"set point 1", 0, 0, false, 0, false, 50, 0, 0},
        {"set point 2", 0, 1, false, 0, false, 70, 1, 1},
        {"contact set point 2", 0, 0, false, 0x2000, false, 70, 1, 1},
        {"contact external", 0, 0, false, 0x0400, false, 60, 2, 2},
        {"program", 0, 0, false, 0, true, 65, 3, 3},
        {"Profibus with SET_STATUS 1", 7, 1, true, 0x0400, true, 70, 1, 1},
        {"Profibus", 7, 0, true, 0, false, 50, 0, 4},
        {"PROFINET", 12, 2, true, 0, false, 50, 2, 4},
        {"CANopen", 10, 0, true, 0, false, 50, 0, 0},
        {"serial protocol", 1, 2, true, 0, false, 50, 2, 5},
        {"OPC UA: contacts not read", 8, 0, true, 0x2000, false, 50, 0, 0},
        {"interface selected, no remote control", 7, 0, false, 0x0400, false, 60, 2, 2},
        {"unknown SET_STATUS: unchanged", 0, 7, false, 0, false, 33, 9, 7},
    };
    for (const Fall &f : faelle) {
        setze(SIO_PROTOKOLL, f.sio);
        setze(SET_STATUS, f.setStatus);
        sio_remote = f.remote;
        u16ExtKontakte = f.kontakte;
        programm.Running = f.programmLaeuft;
        // 33 and 9 match no source, so the last row can show that an unknown SET_STATUS leaves
        // both alone. rz[0].w is still derived from the 33.
        setze(SOLLWERT_AKT, 33);
        set_status = 9;
        sollwert_auswahl(f.programmLaeuft);
        EXPECT_EQ(ram(SOLLWERT_AKT), f.sollwert) << f.name;
        EXPECT_EQ(set_status, f.status) << f.name;
        EXPECT_EQ(set_status2, f.status2) << f.name;
        EXPECT_EQ(rz[0].w, bits(f.sollwert)) << f.name;
    }
}

TEST_F(SollwertTest, SetPointsOutsideTheirLimitsAreLimitedWithAnAlarm)
{
    setze(SP_MIN, 20);
    setze(SP_MAX, 80);
    setze(KONF_IST_OUT_GRENZE_LOW, 0);
    setze(KONF_IST_OUT_GRENZE_HIGH, 100);
    struct Fall {
        const char *name;
        std::function<void()> quelle;
        T_INTEGER16 sollwert;
        bool zuKlein, zuGross;
    };
    // Returns a closure that the loop runs only after it has reset the previous row's state. It
    // captures by value because the parameters are gone by then.
    auto extern_ = [](T_INTEGER16 wert, T_UNSIGNED16 status) {
        return [=] {
            u16ExtKontakte = 0x0400;
            setze(SOLLWERT_EXT, wert);
            KanalStatus(9, status);
        };
    };
    // A remote set point out of limits is refused when written, so only the recorded check
    // remains: -1 below, 1 above, 0 inside. SOLLWERT1 stays at 50, yet the selection must go to
    // the limit, 20 or 80.
    auto fern = [](T_INTEGER16 grenze) {
        return [=] {
            setze(SIO_PROTOKOLL, 1);
            sio_remote = true;
            i16ErrHiLoSollwertSchnittstelle = grenze;
        };
    };
    // The input's status outranks its value: 50 lies within 20..80, but an under-range input gives
    // SP_MIN and an over-range one SP_MAX, each with the matching alarm.
    const Fall faelle[] = {
        {"external in range", extern_(50, 0), 50, false, false},
        {"external below", extern_(10, 0), 20, true, false},
        {"external above", extern_(90, 0), 80, false, true},
        {"external input under range", extern_(50, STATUS_UNTERLAUF), 20, true, false},
        {"external input over range", extern_(50, STATUS_UEBERLAUF), 80, false, true},
        {"program above", [this] { programm.Running = true; programm.Sollwert = 95; }, 80, false, true},
        {"remote below", fern(-1), 20, true, false},
        {"remote above", fern(1), 80, false, true},
        {"remote inside", fern(0), 50, false, false},
    };
    for (const Fall &f : faelle) {
        // Acknowledged before each row, so that an alarm raised by an earlier row is not taken for
        // this one's.
        QuittiereAlarmLogbuchEintrag(AL_EXT_SOLLWERT_ERR_MIN, 1);
        QuittiereAlarmLogbuchEintrag(AL_SOLLWERTBEGRENZUNG, 1);
        u16ExtKontakte = 0;
        sio_remote = false;
        setze(SIO_PROTOKOLL, 0);
        programm.Running = false;
        f.quelle();
        // Runs 201 passes, one more than the delay, so an alarm that is due has become active.
        for (int i = 0; i <= 200; ++i) // the alarms' delay of 200 passes
            sollwert_auswahl(programm.Running);
        EXPECT_EQ(ram(SOLLWERT_AKT), f.sollwert) << f.name;
        EXPECT_EQ(aktiv(AL_EXT_SOLLWERT_ERR_MIN), f.zuKlein) << f.name;
        EXPECT_EQ(aktiv(AL_SOLLWERTBEGRENZUNG), f.zuGross) << f.name;
    }
}

TEST_F(SollwertTest, CoolDownTargetsZeroWhileSollwertAktShowsTheChoice)
{
    // The flags are atomics and cannot be copied, so the loop goes over their addresses. Either
    // flag alone must pull the controller's target to 0 while the displayed choice stays at 50.
    for (std::atomic<bool> *abkuehlen : {&off_60_flag, &fo_60_flag}) {
        *abkuehlen = true;
        sollwert_auswahl(false);
        EXPECT_EQ(ram(SOLLWERT_AKT), 50);
        EXPECT_EQ(rz[0].w, bits(0));
        *abkuehlen = false;
    }
    sollwert_auswahl(false);
    EXPECT_EQ(rz[0].w, bits(50));
}

TEST_F(SollwertTest, ControlSensorFallsBackWithItsInfoAlarms)
{
    // A broken sensor is played by the over-range status of its channel.
    constexpr T_UNSIGNED16 BRUCH = STATUS_UEBERLAUF;
    setze(EN_SENSOR_RL, 1); // the return sensor on channel 2
    struct Fall {
        const char *name;
        T_INTEGER16 sensorStatus;
        T_UNSIGNED32 konfig;
        T_UNSIGNED16 intern, vorlauf, ruecklauf, extern_;
        // Expected AktuellerIstwert: 1 internal, 3 external, 4 return, 5 flow line, 0 no sensor
        // left.
        T_INTEGER16 fuehler;
        eAlarmIndex alarm; // AL_NO_ALARM: none expected
        bool aus;
    };
    const Fall faelle[] = {
        {"internal", 0, 0, 0, 0, 0, 0, 1, AL_NO_ALARM, false},
        {"external", 1, KONF_EXT_FUEHLER, 0, 0, 0, 0, 3, AL_NO_ALARM, false},
        {"external broken", 1, KONF_EXT_FUEHLER, 0, 0, 0, BRUCH, 1, AL_SENSOR_REGEL_FUER_EXT, false},
        {"external not configured", 1, 0, 0, 0, 0, 0, 1, AL_NO_ALARM, false},
        {"return", 2, KONF_RUECKLAUF, 0, 0, 0, 0, 4, AL_NO_ALARM, false},
        {"return broken", 2, KONF_RUECKLAUF, 0, 0, BRUCH, 0, 1, AL_SENSOR_REGEL_FUER_RL, false},
        {"internal broken: flow line", 0, KONF_VORLAUF, BRUCH, 0, 0, 0, 5, AL_SENSOR_VL_FUER_REGEL, false},
        {"internal and flow line broken: return", 0, KONF_VORLAUF | KONF_RUECKLAUF, BRUCH, BRUCH, 0, 0, 4,
         AL_SENSOR_RL_FUER_REGEL, false},
        {"no sensor left", 0, KONF_VORLAUF, BRUCH, BRUCH, 0, 0, 0, AL_KEIN_TEMPERATUR_SIGNAL, true},
    };
    for (const Fall &f : faelle) {
        for (eAlarmIndex a : {AL_SENSOR_REGEL_FUER_EXT, AL_SENSOR_REGEL_FUER_RL, AL_SENSOR_VL_FUER_REGEL,
                              AL_SENSOR_RL_FUER_REGEL, AL_KEIN_TEMPERATUR_SIGNAL})
            QuittiereAlarmLogbuchEintrag(a, 1);
        // Set again for every row, because losing the last sensor switches the unit off.
        setze(CONTROL_ON, 1);
        setze(SENSOR_STATUS, f.sensorStatus);
        // All three bits are cleared first; otherwise a sensor configured by an earlier row would
        // still be there as a fallback.
        KonfigBit(KONF_EXT_FUEHLER | KONF_RUECKLAUF | KONF_VORLAUF, false);
        KonfigBit(f.konfig, true);
        KanalStatus(0, f.intern);
        KanalStatus(1, f.vorlauf);
        KanalStatus(2, f.ruecklauf);
        KanalStatus(4, f.extern_);
        err1_2_ext_sen_flag = 0;
        fuehler_auswahl();
        EXPECT_EQ(AktuellerIstwert, f.fuehler) << f.name;
        if (f.alarm != AL_NO_ALARM) {
            EXPECT_TRUE(aktiv(f.alarm)) << f.name;
        }
        EXPECT_EQ(ram(CONTROL_ON), f.aus ? 0 : 1) << f.name;
        EXPECT_EQ(bKeinRegelSensorVerfuegbar, f.aus) << f.name;
        // The bit is inverted: it is clear only while the external sensor controls.
        EXPECT_EQ(arburg_st_allgemein & 0x02, f.fuehler == 3 ? 0 : 0x02) << f.name;
    }
    setze(SENSOR_STATUS, 1);
    KonfigBit(KONF_EXT_FUEHLER, true);
    // The last row left the internal sensor broken. It must be good again for the fallback from
    // the external sensor to end on it.
    KanalStatus(0, 0);
    KanalStatus(4, BRUCH);
    fuehler_auswahl();
    EXPECT_EQ(err1_2_ext_sen_flag, 1) << "the PID weights for the internal sensor";
}

TEST_F(SollwertTest, RemoteActualValuesNeedAValueInRangeAndRecentOverOpcUa)
{
    // PROFINET in control without a value (5000): the internal sensor.
    setze(SENSOR_STATUS, 5);
    setze(SIO_PROTOKOLL, 12);
    setze(FELDBUS_STATUS, 2);
    sio_remote = true;
    fuehler_auswahl();
    EXPECT_EQ(AktuellerIstwert, 1);
    EXPECT_TRUE(aktiv(AL_ISTWERT_PB_MB));

    // OPC UA: a value within the internal sensor's range is taken until it
    // has not been refreshed for 100 passes.
    setze(SENSOR_STATUS, 4);
    setze(SIO_PROTOKOLL, 8);
    setze(ISTWERT_OPC_UA, 45);
    // The count starts at 0 and no new value arrives during the loop, so calls 1 to 100 still take
    // the value and call 101 finds it stale.
    WatchdogCounterIstwertOpcUa = 0;
    for (int i = 0; i < 100; ++i) {
        fuehler_auswahl();
        ASSERT_EQ(AktuellerIstwert, 6) << i;
    }
    EXPECT_FALSE(aktiv(AL_ISTWERT_OPCUA_MB));
    fuehler_auswahl();
    EXPECT_EQ(AktuellerIstwert, 1) << "stale after 100 passes";
    EXPECT_TRUE(aktiv(AL_ISTWERT_OPCUA_MB));
    // Makes the value fresh again, so that the next fallback can only come from the 5000.
    WatchdogCounterIstwertOpcUa = 0;
    setze(ISTWERT_OPC_UA, 5000);
    fuehler_auswahl();
    EXPECT_EQ(AktuellerIstwert, 1) << "5000: no value";

    // DavOzer controls on the flow-line sensor; without it the unit stops.
    setze(SENSOR_STATUS, 0);
    setze(CONTROL_ON, 1);
    setze(DAVOZER_AKTIV, 1);
    m_DavOzerAktiv = 1;
    fuehler_auswahl();
    EXPECT_EQ(AktuellerIstwert, 5);
    // The internal sensor is still good, but there is no fallback to it in this mode: the unit
    // goes off and DAVOZER_AKTIV is cleared.
    KanalStatus(1, STATUS_UNTERLAUF);
    fuehler_auswahl();
    EXPECT_EQ(AktuellerIstwert, 0);
    EXPECT_EQ(ram(CONTROL_ON), 0);
    EXPECT_EQ(ram(DAVOZER_AKTIV), 0);
    m_DavOzerAktiv = 0;
}

TEST_F(SollwertTest, ReleasesFollowPumpLocksAndEmptying)
{
    ses_ein_flag = true;
    out_pumpe_flag = true;
    u16_OutWord = 0x0010; // pump output on
    HeizenSperren();
    EXPECT_FALSE(HeizenGesperrt);
    heizungs_freigabe();
    kuehlen_freigabe();
    EXPECT_TRUE(out01_flag);
    EXPECT_TRUE(out02_flag);
    film_error_alarm = 0x02;
    heizungs_freigabe();
    EXPECT_TRUE(pid_stop_flag) << "film-sensor error: output held at 0";
    film_error_alarm = 0;

    // Taking a release away ends a running self-optimisation with an error.
    rz[0].optphase = 3;
    out_pumpe_flag = false;
    heizungs_freigabe();
    EXPECT_FALSE(out01_flag);
    EXPECT_EQ(rz[0].optphase, 0);
    // This is the bit that STATUSWORT1 reports to a remote host as the optimisation error.
    EXPECT_EQ(rz[0].status_err & 0x08, 0x08);
    change_flag = true;
    kuehlen_freigabe();
    EXPECT_FALSE(out02_flag);
    change_flag = false;

    // While off the releases keep their values.
    ses_ein_flag = false;
    // The pump condition is met again, but with the unit off the release is not worked out anew
    // and stays false.
    out_pumpe_flag = true;
    heizungs_freigabe();
    EXPECT_FALSE(out01_flag);

    u16_OutWord = 0;
    HeizenSperren();
    EXPECT_TRUE(HeizenGesperrt) << "no heating without the pump output";
}

// Output in per mille of the 0..100 range. 50 gives 500; with live zero the span starts at 200, so
// 200 + 0.8 * 500 = 600. A defective external sensor is replaced by x, and results are held within
// 0..1000: 120 with live zero would be 1160.
TEST_F(SollwertTest, ActualValueOutputAndExternalControllerOutput)
{
    setze(KONF_IST_OUT_GRENZE_LOW, 0);
    setze(KONF_IST_OUT_GRENZE_HIGH, 100);
    struct Fall {
        T_INTEGER16 art, liveZero, istExt;
        bool extDefekt;
        T_INTEGER16 promille;
    };
    // x is 50 degC; the external sensor reads ISTWERT_EXT.
    const Fall faelle[] = {
        {0, 0, 25, false, 500}, {0, 1, 25, false, 600}, {1, 0, 25, false, 250},
        {1, 0, 25, true, 500},  {1, 0, -5, false, 0},   {1, 1, 120, false, 1000},
    };
    rz[0].x = bits(50);
    for (const Fall &f : faelle) {
        setze(OUTPUT_TYPE_SENSOR, f.art);
        setze(ANALOG_IN_04_20MA_02_10V, f.liveZero);
        setze(ISTWERT_EXT, f.istExt);
        for (int i = 0; f.extDefekt && i < 40; ++i) // past the alarm's delay
            SetzeAlarmLogbuchEintrag(AL_EXTERNER_SENSOR_DEFEKT_MAX, 0);
        istwert_out();
        EXPECT_EQ(ram(ISTWERT_OUT), f.promille) << f.art << " " << f.liveZero << " " << f.istExt;
        QuittiereAlarmLogbuchEintrag(AL_EXTERNER_SENSOR_DEFEKT_MAX, 1);
    }
    // Both limits are now 0. With the span taken as 1, the value 50 lies far above the range and
    // the output ends at its upper stop.
    setze(KONF_IST_OUT_GRENZE_HIGH, 0);
    setze(OUTPUT_TYPE_SENSOR, 0);
    setze(ANALOG_IN_04_20MA_02_10V, 0);
    istwert_out();
    EXPECT_EQ(ram(ISTWERT_OUT), 1000) << "equal limits divide by 1";

    // With EXT_CONTROL set, bit 0x0002 of the extended output word follows the unit's on state in
    // both directions.
    setze(EXT_CONTROL, 1);
    ses_ein_flag = true;
    SetzeAusgangExtRegler();
    EXPECT_EQ(u16_OutWord_Erw & 0x0002, 0x0002);
    ses_ein_flag = false;
    SetzeAusgangExtRegler();
    EXPECT_EQ(u16_OutWord_Erw & 0x0002, 0);
}

} // namespace
