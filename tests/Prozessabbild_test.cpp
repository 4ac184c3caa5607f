// The fieldbus process image: the blocks to the PLC, the evaluation of set
// point, control byte and limits, the per-bus differences (Profibus
// modules, PROFINET and EtherNet/IP cycles on their buffers) and the
// external actual value.
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Profibus/Parameterkanal.h"
#include "Application/Regler/Profibus/Profibus.h"
#include "Application/Regler/Profibus/Prozessabbild.h"
#include "Application/Regler/ProzessAlarme.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/ProfibusChip.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Exercises the process image in both directions, mostly on a plain byte buffer without a bus.
// Values for the PLC are placed in parameters and globals, assembled into bild and checked byte by
// byte; data from the PLC goes through vorgabe and auswerten into the evaluation, and the tests
// read the resulting parameters and flags. The last tests run the same paths through the PROFINET,
// EtherNet/IP and Profibus cycles with their own buffers. The evaluation remembers earlier control
// bytes and the globals outlive a test, so SetUp resets them and the order of the calls within a
// test matters.
class Prozessabbild : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        vAlarmeAufStartZustand();
        vProzessabbildZuruecksetzen();
        // Without remote mode the evaluation takes nothing from the image, so nearly all tests
        // depend on this flag.
        sio_remote = true;
        ses_ein_flag = false;
        off_60_flag = false;
        fo_60_flag = false;
        change_flag = false;
        OnlyOneChange = 0;
        set_status = 0;
        // A value other than zero would keep the self-optimisation from starting.
        reset_verz = 0;
        err0 = 0;
        err8 = 0;
        arburg_change_start = arburg_change_stop = arburg_off_60_start = 0;
        // The unit can be switched on: external release closed, mains fine.
        u16ExtKontakte = 0x0001;
        status_power_good = true;
        std::memset(bild, 0, sizeof bild);
    }
    void TearDown() override { sio_remote = false; }

    // The set point and control byte into the image from the PLC.
    void vorgabe(T_INTEGER16 sollwert, T_UNSIGNED8 steuer)
    {
        // High byte first. The cast to unsigned keeps the bit pattern of negative values: -12 is
        // 0xFFF4 and goes out as 0xFF, 0xF4.
        bild[0] = T_UNSIGNED8(T_UNSIGNED16(sollwert) >> 8);
        bild[1] = T_UNSIGNED8(sollwert & 0xFF);
        bild[2] = steuer;
    }
    void auswerten(T_UNSIGNED8 steuer, eFeldbus bus = FELDBUS_PROFIBUS)
    {
        // Sends the present set point back, so only the control byte can change anything.
        vorgabe(T_INTEGER16(para(SOLLWERT1)), steuer);
        vFkt_WerteSollwertUndStatusAus(bus, bild);
    }

    HostRoot root;
    T_UNSIGNED8 bild[132];
};

// Joins two bytes, high byte first, and reads them as signed: 0xFF, 0xF4 gives -12.
T_INTEGER16 wort(const T_UNSIGNED8 *p) { return T_INTEGER16(T_UNSIGNED16((p[0] << 8) | p[1])); }

} // namespace

TEST_F(Prozessabbild, StandardBlockCarriesValuesOutputAndStateHighByteFirst)
{
    IstWertFuerProfibus = 456;
    put_parameter(ISTWERT_RUECKLAUF, 0, -12, NUR_RAM, FALSE);
    put_parameter(ISTWERT_DURCHFLUSS, 0, 300, NUR_RAM, FALSE);
    put_parameter(ISTWERT_FILM, 0, 0x1234, NUR_RAM, FALSE);
    vFkt_StelleStandardDatenZusammen(FELDBUS_PROFIBUS, bild);
    // Byte 0 holds the status of the last set point, so the values start at offset 1.
    EXPECT_EQ(wort(bild + 1), 456);
    EXPECT_EQ(wort(bild + 3), -12);
    EXPECT_EQ(wort(bild + 5), 300);
    EXPECT_EQ(bild[11], 0x12);
    EXPECT_EQ(bild[12], 0x34);

    const struct {
        T_INTEGER16 y;
        T_UNSIGNED8 prozent;
    } stell[] = {{4095, 100}, {-4095, 0x9C}, {0, 0}, {2048, 50}, {-1, 0}};
    for (const auto &s : stell) {
        // Full scale 4095 stands for 100 percent. -4095 gives -100, which as a byte is 256 - 100 =
        // 0x9C; 2048 gives 50.01 and -1 gives -0.02, and both lose their fraction.
        rz[0].y = s.y;
        vFkt_StelleStandardDatenZusammen(FELDBUS_PROFIBUS, bild);
        EXPECT_EQ(bild[13], s.prozent) << s.y;
    }
}

TEST_F(Prozessabbild, AlarmBytesFollowTheActiveAlarms)
{
    const struct {
        eAlarmIndex alarm;
        int byte, bit;
    } faelle[] = {
        {AL_LIMIT_HIGH, 14, 0x02}, {AL_MOTORSCHUTZ, 14, 0x08}, {AL_NIVEAU_MIN, 14, 0x10},
        {AL_FLOW_STROEMUNGSWAECHTER, 14, 0x20}, {AL_VORLAUF_MAX, 15, 0x01}, {AL_RUECK, 15, 0x02},
        {AL_FILM, 15, 0x04}, {AL_REGEL_SENSOR_DEFEKT_MAX, 15, 0x08}, {AL_DRUCK_LOW, 15, 0x10},
        {AL_DELTAT, 15, 0x20}, {AL_BEINAHE_LEER, 15, 0x40},
        {AL_EXTERNER_SENSOR_DEFEKT_MIN, 15, 0}, // not the control sensor here
    };
    for (const auto &f : faelle) {
        // The flag is set directly, which needs neither a cause nor a delay.
        AlVar[f.alarm].AlarmGesetzt = 1;
        vFkt_StelleStandardDatenZusammen(FELDBUS_PROFIBUS, bild);
        // Both bytes are compared as one word, 14 low and 15 high, so a stray bit in the other
        // byte fails too: bit 0x01 of byte 15 is expected as 0x0100.
        EXPECT_EQ(bild[14] | (bild[15] << 8), f.byte == 14 ? f.bit : f.bit << 8) << f.alarm;
        AlVar[f.alarm].AlarmGesetzt = 0;
    }
    // With the external sensor in control its own fault counts instead.
    rz[0].status_betriebsart |= KONF_EXT_FUEHLER;
    put_parameter(SENSOR_STATUS, 0, 1, NUR_RAM, FALSE);
    AlVar[AL_EXTERNER_SENSOR_DEFEKT_MIN].AlarmGesetzt = 1;
    vFkt_StelleStandardDatenZusammen(FELDBUS_PROFIBUS, bild);
    // The alarm that gave 0 in the table now sets 0x08, the same bit the control sensor's own
    // fault uses.
    EXPECT_EQ(bild[15], 0x08);
    AlVar[AL_EXTERNER_SENSOR_DEFEKT_MIN].AlarmGesetzt = 0;

    err8 = 1;
    rz[0].status_err = 0x08;
    SammelAlarmFilterFlag = true;
    vFkt_StelleStandardDatenZusammen(FELDBUS_PROFIBUS, bild);
    // 0xC1 is 0x80 + 0x40 + 0x01. The three conditions are set together, so this check does not
    // tell which one drives which bit.
    EXPECT_EQ(bild[14], 0xC1);
    SammelAlarmFilterFlag = false;
}

TEST_F(Prozessabbild, StateByteShowsOnCoolDownSensorAndLocalMode)
{
    ses_ein_flag = true;
    vFkt_StelleStandardDatenZusammen(FELDBUS_PROFIBUS, bild);
    EXPECT_EQ(bild[16], 0x01);
    off_60_flag = true;
    vFkt_StelleStandardDatenZusammen(FELDBUS_PROFIBUS, bild);
    EXPECT_EQ(bild[16] & 0x03, 3);
    // The cool-down bit shows only while the unit is on: with off_60_flag still set, both lower
    // bits drop to 0.
    ses_ein_flag = false;
    vFkt_StelleStandardDatenZusammen(FELDBUS_PROFIBUS, bild);
    EXPECT_EQ(bild[16] & 0x03, 0);
    // Bit 2 by sensor and bus.
    const struct {
        T_INTEGER16 sensor;
        bool profibus, netx;
    } sensoren[] = {{0, false, false}, {1, true, true}, {2, false, false}, {3, true, false}, {4, true, false}, {5, true, true}};
    // Sensors 1 and 5 set the bit on both buses, 3 and 4 on Profibus only, 0 and 2 on neither.
    for (const auto &s : sensoren) {
        put_parameter(SENSOR_STATUS, 0, s.sensor, NUR_RAM, FALSE);
        vFkt_StelleStandardDatenZusammen(FELDBUS_PROFIBUS, bild);
        EXPECT_EQ((bild[16] & 0x04) != 0, s.profibus) << s.sensor;
        vFkt_StelleStandardDatenZusammen(FELDBUS_PROFINET, bild);
        EXPECT_EQ((bild[16] & 0x04) != 0, s.netx) << s.sensor;
    }
    sio_remote = false;
    vFkt_StelleStandardDatenZusammen(FELDBUS_ETHERNETIP, bild);
    EXPECT_EQ(bild[16] & 0x80, 0x80);
}

TEST_F(Prozessabbild, SetPointOutsideItsLimitsIsReportedAndNotWritten)
{
    const T_INTEGER16 oben = T_INTEGER16(get_scan_grenze(SOLLWERT1, 0, true));
    const T_INTEGER16 vorher = T_INTEGER16(para(SOLLWERT1));
    // The second pass shows that repeating the same bad value neither gets it accepted nor clears
    // the report.
    for (int i = 0; i < 2; ++i) {
        vorgabe(T_INTEGER16(oben + 1), 0);
        vFkt_WerteSollwertUndStatusAus(FELDBUS_PROFIBUS, bild);
        EXPECT_EQ(para(SOLLWERT1), vorher);
        EXPECT_EQ(uiDpVorgabestatus.load(), 1);
        EXPECT_EQ(i16ErrHiLoSollwertSchnittstelle.load(), 1);
    }
    vFkt_StelleStandardDatenZusammen(FELDBUS_PROFIBUS, bild);
    EXPECT_EQ(bild[0], 1);
    // The upper limit itself is still valid, and accepting it takes both error marks back.
    vorgabe(oben, 0);
    vFkt_WerteSollwertUndStatusAus(FELDBUS_PROFIBUS, bild);
    EXPECT_EQ(para(SOLLWERT1), oben);
    EXPECT_EQ(uiDpVorgabestatus.load(), 0);
    EXPECT_EQ(i16ErrHiLoSollwertSchnittstelle.load(), 0);

    // Local mode: nothing is taken.
    sio_remote = false;
    // A valid set point together with the on bit, so either one would show if local mode let it
    // through.
    vorgabe(T_INTEGER16(oben - 1), 0x01);
    vFkt_WerteSollwertUndStatusAus(FELDBUS_PROFIBUS, bild);
    EXPECT_EQ(para(SOLLWERT1), oben);
    EXPECT_EQ(para(CONTROL_ON), 0);
}

TEST_F(Prozessabbild, AfterAMouldEmptyingOnlyAnEvaluationWithoutIt)
{
    OnlyOneChange = 1;
    // 0x11 is the on bit together with the mould-emptying bit 0x10. However often it comes, the
    // unit stays off while OnlyOneChange is set.
    auswerten(0x11);
    auswerten(0x11);
    EXPECT_EQ(para(CONTROL_ON), 0);
    EXPECT_EQ(arburg_change_start.load(), 1);
    auswerten(0x01); // clears OnlyOneChange (mould emptying bit clear), stays off
    EXPECT_EQ(para(CONTROL_ON), 0);
    EXPECT_EQ(OnlyOneChange.load(), 0);
    EXPECT_EQ(arburg_change_stop.load(), 1);
    // The evaluation before this one only cleared the lock; the on bit takes effect one evaluation
    // later.
    auswerten(0x01);
    EXPECT_EQ(para(CONTROL_ON), 1);
    // Bit 0 clear switches off.
    auswerten(0x00);
    EXPECT_EQ(para(CONTROL_ON), 0);
}

TEST_F(Prozessabbild, RunningCoolDownKeepsTheSensorUntilBitZeroDrops)
{
    off_60_flag = true;
    // 0x07 is 0x01 + 0x02 + 0x04. While the cool-down runs, neither the sensor change nor a new
    // cool-down request is taken.
    auswerten(0x07); // on, cool down, external sensor
    EXPECT_EQ(para(SENSOR_STATUS), 0);
    EXPECT_EQ(arburg_off_60_start.load(), 0);
    auswerten(0x06); // off: the cool-down flag goes first, then the request and the sensor step
    EXPECT_FALSE(off_60_flag.load());
    EXPECT_EQ(arburg_off_60_start.load(), 1);
    EXPECT_EQ(para(SENSOR_STATUS), 1);
    // With bit 1 gone the cool-down request is withdrawn.
    auswerten(0x04);
    EXPECT_EQ(arburg_off_60_start.load(), 0);
}

TEST_F(Prozessabbild, HeldBitSixStartsOneSelfOptimisation)
{
    auswerten(0x41);
    EXPECT_EQ(rz[0].optphase.load(), 1);
    EXPECT_EQ(rz[0].anz_parameter[OPTIMIERUNG].load(), 1);
    rz[0].optphase = 0; // the optimisation has ended
    // Bit 6 acts on its rising edge. Held since the first evaluation it starts nothing new; only
    // the 0x01 below, then 0x41 again, makes a second start.
    auswerten(0x41);
    EXPECT_EQ(rz[0].optphase.load(), 0);
    auswerten(0x01);
    auswerten(0x41);
    EXPECT_EQ(rz[0].optphase.load(), 1);
    // Bit 6 at 0 ends a running one, whoever started it.
    rz[0].status_err = 0x08;
    auswerten(0x01);
    EXPECT_EQ(rz[0].optphase.load(), 0);
    EXPECT_EQ(rz[0].anz_parameter[OPTIMIERUNG].load(), 0);
    EXPECT_EQ(rz[0].status_err.load(), 0);
    // While the filters start up no optimisation starts.
    reset_verz = 3;
    // The evaluation before had bit 6 clear, so this is a fresh edge and only reset_verz holds the
    // start back.
    auswerten(0x41);
    EXPECT_EQ(rz[0].optphase.load(), 0);
}

TEST_F(Prozessabbild, ControlBitsRenewLeakStopSetPointTwoAndSensor)
{
    put_parameter(EN_LEAKSTOP, 0, 1, NUR_RAM, FALSE);
    // 0x2C carries three requests at once: leak stop, second set point and external sensor. The
    // leak stop is enabled in the line above beforehand.
    auswerten(0x28 | 0x04);
    EXPECT_EQ(para(LECKSTOP_BETRIEB), 1);
    EXPECT_EQ(para(SET_STATUS), 1);
    EXPECT_EQ(para(SENSOR_STATUS), 1);
    // No control cycle runs in this test, so the state that goes with the second set point is set
    // by hand before the bits are taken back.
    set_status = 1;
    auswerten(0x00);
    EXPECT_EQ(para(LECKSTOP_BETRIEB), 0);
    EXPECT_EQ(para(SET_STATUS), 0);
    EXPECT_EQ(para(SENSOR_STATUS), 0);
    // No sensor change while the mould is emptied.
    change_flag = true;
    auswerten(0x04);
    EXPECT_EQ(para(SENSOR_STATUS), 0);
}

TEST_F(Prozessabbild, ProfibusModulesTakeBitSevenOnlyWithAnExternalValue)
{
    // The modules are evaluated from the Profibus output buffer, not from bild.
    T_UNSIGNED8 *aus = user_sys.output_data;
    const struct {
        T_UNSIGNED8 modul;
        T_INTEGER16 sensor;
        T_INTEGER16 istwert;
    } faelle[] = {{2, 0, 5000}, {6, 0, 5000}, {4, 3, 432}, {5, 3, 432}};
    for (const auto &f : faelle) {
        // A row may leave sensor 3 behind; without this reset the next one could pass on the old
        // value.
        put_parameter(SENSOR_STATUS, 0, 0, NUR_RAM, FALSE);
        std::memset(aus, 0, DP_OUTPUT_MAX);
        aus[0] = T_UNSIGNED8(para(SOLLWERT1) >> 8);
        aus[1] = T_UNSIGNED8(para(SOLLWERT1) & 0xFF);
        aus[2] = 0x80;
        // The external value: 0x01B0 = 256 + 176 = 432. Modules 4 and 5 take it and select sensor
        // 3; modules 2 and 6 keep sensor 0 and read 5000, the value that stands for no external
        // value.
        aus[3] = 0x01;
        aus[4] = 0xB0;
        vFkt_DpModulAuswerten(f.modul);
        EXPECT_EQ(para(SENSOR_STATUS), f.sensor) << int(f.modul);
        EXPECT_EQ(i16_IstwertVonDP.load(), f.istwert) << int(f.modul);
    }
}

TEST_F(Prozessabbild, LimitBlockSkipsDistributorTwoAndValuesOutsideTheLimits)
{
    T_UNSIGNED8 g[116] = {};
    auto setze = [&](int off, T_INTEGER16 v) {
        g[off] = T_UNSIGNED8(T_UNSIGNED16(v) >> 8);
        g[off + 1] = T_UNSIGNED8(v & 0xFF);
    };
    // One above the lower limit, so it is inside the range and a write can be told from the values
    // read below.
    const T_INTEGER16 temp = T_INTEGER16(get_scan_grenze(ALARM_TEMP_MIN_1, 0, false) + 1);
    setze(2, temp);
    setze(12, temp);          // ALARM_TEMP_MIN_2: no distributor 2
    // The circuits follow from offset 52 in steps of two bytes: circuit 3 lies at 58, circuit 9 at
    // 70.
    setze(52 + 2 * 3, temp);  // ALARM_TEMP_CIR_MIN_X circuit 3
    setze(52 + 2 * 9, temp);  // circuit 9: no distributor 2
    setze(4, T_INTEGER16(get_scan_grenze(ALARM_TEMP_MAX_1, 0, true) + 1)); // outside: ignored
    // Read before the evaluation, since the skipped and the rejected values must be unchanged
    // after it.
    const T_INTEGER32 max1 = para(ALARM_TEMP_MAX_1);
    const T_INTEGER32 min2 = para(ALARM_TEMP_MIN_2);
    const T_INTEGER32 kreis9 = get_parameter(ALARM_TEMP_CIR_MIN_X, 9, LESE_RAM);
    vFkt_WerteWVGrenzwerteAus(g);
    EXPECT_EQ(para(ALARM_TEMP_MIN_1), temp);
    EXPECT_EQ(get_parameter(ALARM_TEMP_CIR_MIN_X, 3, LESE_RAM), temp);
    EXPECT_EQ(para(ALARM_TEMP_MAX_1), max1);
    EXPECT_EQ(para(ALARM_TEMP_MIN_2), min2);
    EXPECT_EQ(get_parameter(ALARM_TEMP_CIR_MIN_X, 9, LESE_RAM), kreis9);

    rz[0].status_betriebsart |= KONF_VERTEILER_2;
    // The same bytes again: now that distributor 2 is configured, the values skipped before are
    // taken.
    vFkt_WerteWVGrenzwerteAus(g);
    EXPECT_EQ(para(ALARM_TEMP_MIN_2), temp);
    EXPECT_EQ(get_parameter(ALARM_TEMP_CIR_MIN_X, 9, LESE_RAM), temp);
}

TEST_F(Prozessabbild, DistributorBlockSendsAllSixteenCircuits)
{
    rz[0].status_betriebsart |= KONF_VERTEILER_1;
    // Highest and lowest bit set, so swapped bytes or a lost sign bit would show.
    FuehlerfehlerWV_Temperatur = 0x8001;
    put_parameter(IST_PRESS_OUT_2, 0, 77, NUR_RAM, FALSE);
    for (int k = 0; k < 16; ++k) {
        put_parameter(IST_FLOW_X, T_INTEGER16(k), T_INTEGER16(100 + k), NUR_RAM, FALSE);
        put_parameter(IST_TEMP_CIR_X, T_INTEGER16(k), T_INTEGER16(-k), NUR_RAM, FALSE);
    }
    // The fill value marks what the function leaves alone: 106 is written as 0 while 107 still
    // reads 0xEE, so the block ends at 106.
    std::memset(bild, 0xEE, sizeof bild);
    vFkt_StelleWV_DatenZusammen(FELDBUS_PROFIBUS, bild);
    // The distributor data follows the standard block, which takes bytes 0 to 16.
    const T_UNSIGNED8 *w = bild + 17;
    EXPECT_EQ(w[0], 0x01);
    EXPECT_EQ(w[1], 0);
    EXPECT_EQ(wort(w + 4), T_INTEGER16(0x8001));
    EXPECT_EQ(wort(w + 18), 77);
    // The last circuit, index 15: the flow at 22 + 30 = 52 reads 100 + 15 = 115, the temperature
    // at 54 + 30 = 84 reads -15.
    EXPECT_EQ(wort(w + 22 + 2 * 15), 115);
    EXPECT_EQ(wort(w + 54 + 2 * 15), -15);
    EXPECT_EQ(bild[103], 0);
    EXPECT_EQ(bild[106], 0);
    EXPECT_EQ(bild[107], 0xEE);
    FuehlerfehlerWV_Temperatur = 0;
}

TEST_F(Prozessabbild, ProfinetCycleOnItsBuffers)
{
    put_parameter(SIO_PROTOKOLL, 0, 12, NUR_RAM, FALSE);
    sPnBuf pn{};
    // Each cycle repeats the present set point, so only the control byte and the external value
    // vary.
    auto zyklus = [&](T_UNSIGNED8 steuer, T_INTEGER16 extern_) {
        pn.pn_recbuf[0] = T_UNSIGNED8(para(SOLLWERT1) >> 8);
        pn.pn_recbuf[1] = T_UNSIGNED8(para(SOLLWERT1) & 0xFF);
        pn.pn_recbuf[2] = steuer;
        pn.pn_recbuf[3] = T_UNSIGNED8(T_UNSIGNED16(extern_) >> 8);
        pn.pn_recbuf[4] = T_UNSIGNED8(extern_ & 0xFF);
        pn_user_data(&pn);
    };
    zyklus(0x01, 321);
    EXPECT_EQ(ucDpModul.load(), 7);
    EXPECT_EQ(i16Fkt_GetIstwertVonPN(), 5000); // SENSOR_STATUS is not 5 (yet)
    EXPECT_EQ(para(SENSOR_STATUS), 0);
    zyklus(0x81, 321);                         // bit 7: the bus value is the sensor
    EXPECT_EQ(para(SENSOR_STATUS), 5);
    EXPECT_EQ(i16Fkt_GetIstwertVonPN(), 321);
    sio_remote = false;
    // The last value received does not survive the loss of remote mode; the reader gets 5000 at
    // once, without another cycle.
    EXPECT_EQ(i16Fkt_GetIstwertVonPN(), 5000);
    sio_remote = true;

    // The channel: request in 124..131, answer in 119..126.
    const T_UNSIGNED8 lesen[8] = {1, 1, 0x10, 0, 33, 0, 0, 0}; // SOLLWERT1
    std::memcpy(pn.pn_recbuf + 124, lesen, 8);
    zyklus(0x81, 321);
    EXPECT_EQ(pn.pn_sndbuf[119], 1);
    // The answer repeats the index 33 at the same place within its eight bytes, 119 + 4, and the
    // value follows high byte first from 124.
    EXPECT_EQ(pn.pn_sndbuf[123], 33);
    EXPECT_EQ(wort(pn.pn_sndbuf + 124), para(SOLLWERT1));
    EXPECT_EQ(pn.pn_sndbuf[16] & 0x04, 0x04);

    // With two distributors nothing is evaluated and the block keeps its
    // last content.
    pn.pn_sndbuf[30] = 0x5A;
    // The mark goes into both the assembled block and the send buffer, so a rebuilt block would
    // overwrite it.
    PN_user_sys.output_data[30] = 0x5A;
    put_parameter(GER_KONF_QVM_WQX, 0, 2, NUR_RAM, FALSE);
    // A control byte of 0 would normally set the sensor back to 0; that it stays 5 shows the image
    // was not evaluated.
    zyklus(0x00, 0);
    EXPECT_EQ(para(SENSOR_STATUS), 5);
    EXPECT_EQ(pn.pn_sndbuf[30], 0x5A);
    // The gap between the data block and the parameter channel, which begins at 119.
    for (int i = 109; i < 119; ++i)
        EXPECT_EQ(pn.pn_sndbuf[i], 0) << i;
}

TEST_F(Prozessabbild, EtherNetIpCycleClearsBitSevenAndLeavesTheTailZero)
{
    sEIPBuf eip{};
    // Filled with a mark, so the zeros checked below must have been written by the cycle.
    std::memset(eip.EIP_sndbuf, 0x77, sizeof eip.EIP_sndbuf);
    eip.EIP_recbuf[0] = T_UNSIGNED8(para(SOLLWERT1) >> 8);
    eip.EIP_recbuf[1] = T_UNSIGNED8(para(SOLLWERT1) & 0xFF);
    // Bit 7 and bit 2. If bit 7 got through, the bus value would be selected; the result 1 shows
    // that only the external sensor request counted.
    eip.EIP_recbuf[2] = 0x84;
    bDpUpdateFlag = true;
    EIP_user_data(&eip);
    EXPECT_EQ(ucDpModul.load(), 6);
    EXPECT_EQ(para(SENSOR_STATUS), 1); // bit 7 cleared, bit 2 taken
    EXPECT_FALSE(bDpUpdateFlag.load());
    for (int i = 17; i < 118; ++i)
        EXPECT_EQ(eip.EIP_sndbuf[i], 0) << i;
    // The first byte after the cycle's 118 bytes still holds the mark.
    EXPECT_EQ(eip.EIP_sndbuf[118], 0x77);
}

TEST_F(Prozessabbild, ProfibusExchangeThroughTheChip)
{
    ProfibusChip pb;
    put_parameter(SIO_PROTOKOLL, 0, 7, NUR_RAM, FALSE);
    // The protocol is chosen before the restart, and the shutdown comes first so that the chip
    // starts up anew.
    shutdown_vpc();
    startup_vpc();
    pb.dp("baud 3");
    // All that follows relies on the layout of module 4, so a failed configuration ends the test
    // here.
    ASSERT_TRUE(pb.configure(kModul4));
    ASSERT_EQ(ucDpModul.load(), 4);

    // Set point, on, bus value as sensor, external value 432.
    const T_INTEGER16 soll = T_INTEGER16(get_scan_grenze(SOLLWERT1, 0, true) - 5);
    char out[40];
    // Seven bytes as hex digits: set point, control byte 0x81 for bit 7 and on, the external value
    // 432 as 01B0, then two zero bytes. The cast to unsigned keeps a negative set point to four
    // digits.
    std::snprintf(out, sizeof out, "out %04X81%04X0000", T_UNSIGNED16(soll), 432);
    EXPECT_EQ(pb.dp(out), "ok\n");
    pb.cycle();
    // The chip's cycle alone changes no parameter here; the output data is evaluated when the main
    // routine runs after it.
    dp_user_main();
    EXPECT_EQ(para(SOLLWERT1), soll);
    EXPECT_EQ(para(CONTROL_ON), 1);
    EXPECT_EQ(para(SENSOR_STATUS), 3);
    EXPECT_EQ(i16Fkt_GetIstwertVonDP(), 432);
    EXPECT_TRUE(bFkt_IstProfibusAktiv());
    const std::string in = pb.dp("in?");
    // 23 input bytes at two digits each make 46 characters; the reply carries four more after
    // them.
    EXPECT_EQ(in.size(), 23u * 2 + 4);
    EXPECT_EQ(in.substr(17 * 2, 12), "000000000000"); // 17..22 zero in module 4

    // Without remote mode the value reads 5000.
    sio_remote = false;
    EXPECT_EQ(i16Fkt_GetIstwertVonDP(), 5000);
    sio_remote = true;
    put_parameter(SIO_PROTOKOLL, 0, 0, NUR_RAM, FALSE);
    // Remote mode is back on, so here the changed protocol alone makes the value read 5000.
    EXPECT_EQ(i16Fkt_GetIstwertVonDP(), 5000);
}
