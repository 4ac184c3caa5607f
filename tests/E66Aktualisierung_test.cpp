// The EUROMAP 66 mirror and cyclic refresh: the objects follow the unit,
// the blocks are evaluated, emergencies and periodic TPDOs go out (stepped
// CANopen bench), and the whole profile against the running unit with a
// python-can master.
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/AlarmRelais.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Aktualisierung.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Alarmbloecke.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Objekte.h"
#include "Application/Regler/CANopenNodeBindings/CO_OD.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "platform/DevicePath.h"
#include "support/E66Pruefstand.h"
#include "support/EinheitProzess.h"
#include "support/ParameterUmgebung.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace {

// Points into the live object dictionary, so each look at an element sees what the mirror last
// wrote there.
const T_INTEGER16 *const slot = CO_OD_RAM_QZM.anz_parameter;

// The value is cut to 16 bits and goes to RAM alone; tests that need it in the EEPROM file use
// speichere() further down.
void setze(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, T_INTEGER16(wert), NUR_RAM, FALSE); }

// Takes just the dlc bytes in use, so comparing the result with an expected vector checks the
// frame's length too.
std::vector<uint8_t> bytes(const platform::CanFrame &f) { return std::vector<uint8_t>(f.data, f.data + f.dlc); }

// No refresh is called here: the mirror has to act within put_parameter itself. Y_AKT 4000 shows
// the overflow: times ten it is 40000, which as a signed 16-bit value reads 40000 - 65536 =
// -25536.
TEST(E66Spiegel, ParametersReachTheirObjectsInTheProfilesUnits)
{
    E66Pruefstand p;
    struct Fall {
        // 0 stands for whole degC, 1 for degF, 2 for tenths of a degC. Thus 60, 605 and 212 become
        // 600, 605 and (212 - 32) x 5 / 9 x 10 = 1000.
        T_INTEGER16 gradCF;
        T_INTEGER16 parameter;
        T_INTEGER32 wert;
        int slot;
        T_INTEGER16 erwartet;
    } faelle[] = {
        {0, SOLLWERT1, 60, E66_SLOT_SOLLWERT1, 600},
        {2, SOLLWERT1, 605, E66_SLOT_SOLLWERT1, 605},
        {1, SOLLWERT1, 212, E66_SLOT_SOLLWERT1, 1000},
        {1, SOLLWERT2, 32, E66_SLOT_SOLLWERT2, 0},
        {0, SOLLWERT_AKT, 45, E66_SLOT_SOLLWERT_AKT, 450},
        {0, ISTWERT, -5, E66_SLOT_ISTWERT, -50},
        {0, ISTWERT_VORLAUF, 70, E66_SLOT_VORLAUF, 700},
        {0, ISTWERT_RUECKLAUF, 65, E66_SLOT_RUECKLAUF, 650},
        {1, PUMPE_ABWEICHUNG_DT, 50, E66_SLOT_PUMPE_ABWEICHUNG_DT, 100}, // absolute: 50 degF is 10 degC
        {0, Y_AKT, -37, E66_SLOT_Y_AKT, -370},
        {0, Y_AKT, 4000, E66_SLOT_Y_AKT, -25536}, // beyond 16 bits: the low 16 bits
        {0, STELL_MAX_HEIZEN, 80, E66_SLOT_STELL_MAX_HEIZEN, 800},
        {0, STELL_MAX_KUEHLEN, 80, E66_SLOT_STELL_MAX_KUEHLEN, -800},
        {0, ISTWERT_DURCHFLUSS, 123, E66_SLOT_DURCHFLUSS, 123},
        {0, PUMPE_DURCHFLUSS_WERT, 40, E66_SLOT_PUMPE_DURCHFLUSS, 40},
        {0, RAMPE_STEIGEND, 55, E66_SLOT_RAMPE_STEIGEND, 55},
        {0, RAMPE_FALLEND, 33, E66_SLOT_RAMPE_FALLEND, 33},
        {0, PUMPE_STELLWERT, 70, E66_SLOT_PUMPE_STELLWERT, 70},
        {0, Y_PUMPE, 64, E66_SLOT_Y_PUMPE, 64},
        {0, MODUS_PUMPE, 3, E66_SLOT_MODUS_PUMPE, 4},
    };
    for (const Fall &f : faelle) {
        // The unit must be set before the value, because the value is converted when it is
        // written. It carries over into the next row, so every row sets its own.
        setze(GRAD_C_F, f.gradCF);
        setze(f.parameter, f.wert);
        EXPECT_EQ(slot[f.slot], f.erwartet) << f.parameter << " in unit " << f.gradCF;
    }
    // Pressures in 0.1 bar from psi.
    setze(DRUCK_EINHEITEN, 2);
    // 145 psi is 9.997 bar and 29 psi is 1.9995 bar: the expected 100 and 20 need rounding, since
    // cutting off would give 99 and 19.
    setze(ISTWERT_DRUCK_VL, 145);
    EXPECT_EQ(slot[E66_SLOT_DRUCK_VL], 100);
    setze(PUMPE_DRUCK_WERT, 29);
    EXPECT_EQ(slot[E66_SLOT_PUMPE_DRUCK], 20);
    EXPECT_EQ(p.lesen(0x7415, 1), 20) << "the pump objects show the slot's low byte";
}

TEST(E66Spiegel, LimitsReachEveryBlockLinkedToThem)
{
    E66Pruefstand p;
    setze(GRAD_C_F, 1);
    // Decides how ALARM_LIMIT is converted. As a difference (0) the 32 degF offset stays out: 9 x
    // 5 / 9 = 5 K. As an absolute limit (1) it is subtracted first: (50 - 32) x 5 / 9 = 10 degC.
    setze(ALARM_LIMIT_KONF, 0);
    setze(ALARM_LIMIT, 9);
    EXPECT_EQ(st_al_data[0].level, 50) << "a difference: 9 degF is 5 degC";
    EXPECT_EQ(st_AlarmBlockData[0].level, 50);
    setze(ALARM_LIMIT_KONF, 1);
    setze(ALARM_LIMIT, 50);
    EXPECT_EQ(st_al_data[0].level, 100) << "absolute: 50 degF is 10 degC";
    // DELTA_T is a difference whatever ALARM_LIMIT_KONF says, which is still 1 here: 18 degF gives
    // 10 K, while an absolute conversion would give a negative level.
    setze(DELTA_T, 18);
    EXPECT_EQ(st_al_data[4].level, 100);
    setze(ALARM_VL, 212);
    EXPECT_EQ(st_al_data[2].level, 1000);

    // Clearing the flag unlinks the block from the unit's own limit. 32 degF would set the level
    // to 0, so the 1000 left from the write before proves that nothing was copied.
    st_al_data[2].intern_alarm_flag = 0;
    setze(ALARM_VL, 32);
    EXPECT_EQ(st_al_data[2].level, 1000) << "an unlinked block keeps its own level";
}

TEST(E66Refresh, StateBytesAndStepsFollowTheUnit)
{
    E66Pruefstand p;
    const sCO_OD_RAM_QZM &q = CO_OD_RAM_QZM;
    setze(LECKSTOP_BETRIEB, 1);
    change_flag = true;
    ses_ein_flag = true;
    setze(SET_STATUS, 1);
    sio_remote = false;
    p.refresh(1);
    EXPECT_EQ(q.NPDI_Control_Word, 1);
    EXPECT_EQ(q.NPDI_Status_Information, 1);
    EXPECT_EQ(q.switch_off_status, 1);
    EXPECT_EQ(q.co_control_byte, 0x0D);
    EXPECT_EQ(q.co_control16_byte, 0x0D);
    // These two assignments together move switch_off_status from 1 to 2 and add bit 1 to the
    // control byte, 0x0D becoming 0x0F.
    off_60_flag = true;
    rz[0].optphase = 3;
    p.refresh(1);
    EXPECT_EQ(q.switch_off_status, 2);
    EXPECT_EQ(q.co_control_byte, 0x0F);

    // Step 2 (the third call): the control sensor in use.
    for (auto [status, anzeige] : {std::pair{0, 1}, {1, 3}, {2, 2}, {5, 3}, {6, 0}}) {
        setze(SENSOR_STATUS, status);
        // uc_zaehler names the step the next call will do. The loop runs up to step 2 and the call
        // after it does that step, which leaves the counter at 3 for the part below.
        while (uc_zaehler != 2)
            p.refresh(1);
        p.refresh(1);
        EXPECT_EQ(q.controller_mode_display, anzeige) << status;
    }
    // Step 3: the state objects; a written 0x6423 lasts until then.
    E66Schreiben(CO_OD_RAM_QZM.co_controller_mode, 9);
    EXPECT_EQ(uc_zaehler, 3);
    p.refresh(1);
    EXPECT_EQ(q.co_setpoint_switch, 1);
    EXPECT_EQ(q.co_controller, 1);
    EXPECT_EQ(q.co_controller_mode, 1);
    EXPECT_EQ(q.co_self_optimization, 1);

    // Step 0: decimals and the return-supply difference (both sensors on).
    setze(ISTWERT_VORLAUF, 70);
    setze(ISTWERT_RUECKLAUF, 62);
    setze(EN_SENSOR_VL, 1);
    setze(EN_SENSOR_RL, 1);
    p.refresh(2);
    // Supply minus return in 0.1 K: (70 - 62) x 10 = 80.
    EXPECT_EQ(q.DiffRV_3030, 80);
    EXPECT_EQ(CO_OD_ROM.u8RampValueDecimalDigitsField, rz[0].mb_exp + 1);
    // The lowest 16-bit value puts the subtraction at its limit. Just the sign of the result is
    // pinned, not its size; five calls let step 0 come round again.
    setze(ISTWERT_RUECKLAUF, -32768); // no valid temperature
    p.refresh(5);
    EXPECT_GT(q.DiffRV_3030, 0);
    setze(EN_SENSOR_RL, 0);
    p.refresh(5);
    EXPECT_EQ(q.DiffRV_3030, 0);

    // Step 1: the external sensor only when fitted.
    setze(ISTWERT_EXT, 40);
    // Changes the one configuration bit and keeps the others. ISTWERT_EXT stays at 40 throughout,
    // so the later 0 comes from the missing sensor and not from a missing value.
    rz[0].status_betriebsart = rz[0].status_betriebsart | KONF_EXT_FUEHLER;
    p.refresh(5);
    EXPECT_EQ(q.ExtSensor_3040, 400);
    rz[0].status_betriebsart = rz[0].status_betriebsart & ~KONF_EXT_FUEHLER;
    p.refresh(5);
    EXPECT_EQ(q.ExtSensor_3040, 0);
}

// Alarms are set one at a time and cleared again, so that no bit carries over to the next row. An
// alarm already followed by a linked block adds nothing to the summary, which is why
// AL_VORLAUF_MAX gives 0 until its block is unlinked.
TEST(E66Refresh, ErrorSummaryBits)
{
    E66Pruefstand p;
    struct Fall {
        eAlarmIndex alarm;
        T_UNSIGNED8 bit;
    } faelle[] = {
        {AL_NIVEAU_MIN, 0x01},      {AL_FUELLDAUER_UEBERSCHR, 0x01}, {AL_FILM, 0x02},
        {AL_LIMIT_HIGH, 0x02},      {AL_EXTERNER_SENSOR_DEFEKT_MIN, 0x04}, {AL_EAROM, 0x80},
        {AL_REGEL_SENSOR_DEFEKT_MAX, 0x80}, {AL_VORLAUF_MAX, 0x00}, // followed by block 3
        {AL_DURCHFLUSS_MIN, 0x00},
    };
    for (const Fall &f : faelle) {
        AlVar[f.alarm].AlarmGesetzt = 1;
        EXPECT_EQ(u8Fkt_E66ErrorStatus(), f.bit) << f.alarm;
        AlVar[f.alarm].AlarmGesetzt = 0;
    }
    ati_alarm_flag = true;
    bSammelAlarm = true;
    EXPECT_EQ(u8Fkt_E66ErrorStatus(), 0x81);
    // Once the block no longer follows the supply maximum, the alarm itself counts as a
    // temperature error: 0x02 joins the 0x81 of the two flags above, giving 0x83.
    st_al_data[2].intern_alarm_flag = 0;
    AlVar[AL_VORLAUF_MAX].AlarmGesetzt = 1;
    EXPECT_EQ(u8Fkt_E66ErrorStatus(), 0x83) << "no block follows the supply maximum";
    // Up to here the function was called directly; the refresh has to carry the same byte into the
    // object, where a master reads it.
    p.refresh(2);
    EXPECT_EQ(CO_OD_RAM_QZM.error_status, 0x83);
    EXPECT_EQ(p.lesen(0x2008, 1), 0x83);
}

TEST(E66Refresh, TpdosEveryFiveCallsWhileOperational)
{
    E66Pruefstand p;
    put_parameter(SP_MAX, 0, 200, NUR_RAM, FALSE);
    setze(SOLLWERT1, 65);
    p.refresh(12);
    EXPECT_TRUE(CanopenPruefstand::mitId(p.gesendet(), 0x181).empty()) << "pre-operational";
    EXPECT_EQ(ucSioTaktFlag, 0);

    p.operational();
    // Fetches and drops the frames of the start-up, so that the counts below begin with the first
    // refresh.
    p.gesendet();
    std::vector<int> tpdo1, tpdo2;
    for (int aufruf = 1; aufruf <= 12; ++aufruf) {
        p.refresh(1);
        // The frames are fetched after every single call, so the lists hold the number of the call
        // in which each TPDO went out.
        p.schritt(1);
        const auto f = p.gesendet();
        for (const auto &t : CanopenPruefstand::mitId(f, 0x181)) {
            tpdo1.push_back(aufruf);
            ASSERT_EQ(t.dlc, 8);
            // The low byte comes first: 65 degC is 650 = 0x028A, so byte 6 holds 0x8A and byte 7
            // holds 0x02.
            EXPECT_EQ(t.data[6] | t.data[7] << 8, 650) << "the set point in bytes 6-7";
        }
        for (size_t i = 0; i < CanopenPruefstand::mitId(f, 0x281).size(); ++i)
            tpdo2.push_back(aufruf);
    }
    EXPECT_EQ(tpdo1, (std::vector<int>{1, 6, 11})) << "at once, then every 500 ms";
    EXPECT_EQ(tpdo2, (std::vector<int>{1, 6, 11}));
    EXPECT_EQ(ucSioTaktFlag, 1);

    // 999 stops TPDO 1; 1000 sends TPDO 2 with every call.
    ASSERT_EQ(p.schreiben(0x6F00, 1, 999, 4), 0u);
    ASSERT_EQ(p.schreiben(0x6F00, 2, 1000, 4), 0u);
    p.refresh(5); // TPDO 2 counts down what is left of its old period
    p.schritt(1);
    p.gesendet();
    // Ten calls span two of the former five-call periods, so a TPDO 1 still running would show up
    // here.
    p.refresh(10);
    p.schritt(1);
    const auto f = p.gesendet();
    EXPECT_TRUE(CanopenPruefstand::mitId(f, 0x181).empty());
    EXPECT_EQ(CanopenPruefstand::mitId(f, 0x281).size(), 10u);
}

// The emergencies of the conditions, as sent.
std::vector<std::vector<uint8_t>> notrufe(E66Pruefstand &p, int aufrufe)
{
    std::vector<std::vector<uint8_t>> r;
    for (int i = 0; i < aufrufe; ++i) {
        p.refresh(1);
        // 0x81 is the emergency identifier of node 1 (0x80 plus the node number). Fetching after
        // each call keeps the emergencies in the order they were raised.
        for (const auto &f : CanopenPruefstand::mitId(p.gesendet(), 0x81))
            r.push_back(bytes(f));
    }
    return r;
}

// An emergency starts with its error code, low byte first, followed by the error register: here
// code 0xF001 and register 0x89.
const std::vector<uint8_t> SENSOR = {0x01, 0xF0, 0x89, 0x01, 0, 0, 0, 0};
const std::vector<uint8_t> SPEICHER = {0x20, 0x63, 0x81, 0x00, 0, 0, 0, 0};
// Error code 0 with an empty register is CANopen's message that no error is left.
const std::vector<uint8_t> RUECKSETZEN = {0, 0, 0, 0, 0, 0, 0, 0};

TEST(E66Notrufe, ControlSensorFaultOnceAndOneResetWhenGone)
{
    E66Pruefstand p;
    // Set before the device is operational: the fault must not be sent yet, nor be lost, since it
    // is expected once after the change of state. Fifteen calls show that a lasting fault is not
    // repeated.
    rz[0].status_regler = 0x40;
    EXPECT_TRUE(notrufe(p, 10).empty()) << "pre-operational: none";
    p.operational();
    p.gesendet();
    EXPECT_EQ(notrufe(p, 15), (std::vector<std::vector<uint8_t>>{SENSOR}));
    rz[0].status_regler = 0;
    EXPECT_EQ(notrufe(p, 15), (std::vector<std::vector<uint8_t>>{RUECKSETZEN}));
    EXPECT_EQ(p.lesen(0x1001, 0), 0) << "error register clear";
}

TEST(E66Notrufe, ConditionThatReturnsWhileAnotherPersistsIsReportedAgain)
{
    E66Pruefstand p;
    p.operational();
    p.gesendet();
    rz[0].status_regler = 0x40;
    err8 = 1;
    EXPECT_EQ(notrufe(p, 5), (std::vector<std::vector<uint8_t>>{SENSOR, SPEICHER}));
    // One condition goes while the other stays, so no reset frame may be sent. The sensor's report
    // must still be forgotten inside, or its return two lines on would pass unnoticed.
    rz[0].status_regler = 0;
    EXPECT_TRUE(notrufe(p, 5).empty()) << "the sensor fault went quietly; the store error persists";
    rz[0].status_regler = 0x40;
    EXPECT_EQ(notrufe(p, 5), (std::vector<std::vector<uint8_t>>{SENSOR}));
    rz[0].status_regler = 0;
    err8 = 0;
    EXPECT_EQ(notrufe(p, 10), (std::vector<std::vector<uint8_t>>{RUECKSETZEN}));
}

// The idle thread reports the profile's emergencies while the CANopen
// thread makes a communication reset (a master's command, a bus-off): both
// reach the one emergency object the stack keeps across its resets, and a
// condition still there is reported anew once the reset has cleared it.
TEST(E66Notrufe, ReportsOfTheIdleThreadDuringCommunicationResetsAreSentAnewAfterThem)
{
    E66Pruefstand p;
    p.operational();
    p.gesendet();
    rz[0].status_regler = 0x40;
    // The fault has to be reported before the resets start; otherwise they would have nothing to
    // clear and the later report would prove nothing.
    ASSERT_EQ(notrufe(p, 5), (std::vector<std::vector<uint8_t>>{SENSOR}));

    std::atomic<bool> ende{false};
    // Calls the idle function without a pause so that its reports fall into as many phases of the
    // resets as possible. The main thread makes no refresh of its own until this one has ended.
    std::thread leerlauf([&] {
        while (!ende.load())
            sio_idle_9(nullptr);
    });
    // Failures are counted and judged after the join: an ASSERT inside the loop would return with
    // the thread still joinable, and its destructor would then end the whole test program.
    int fehler = 0;
    for (int i = 0; i < 200; ++i) {
        // As the CANopen thread makes it.
        CO_CANsetConfigurationMode(CO->CANmodule[0]);
        fehler += CO_KommunikationsReset(1, p.nodeId()) != CO_ERROR_NO;
        CO_CANsetNormalMode(CO->CANmodule[0]);
    }
    ende = true;
    // From here on a single thread works on the stack again, which the bench calls below rely on.
    leerlauf.join();
    EXPECT_EQ(fehler, 0);

    // Once: reported by the idle thread after the last reset or by one of
    // the next calls, and sent once the device is operational again (after
    // its boot-up, as the bench starts).
    p.schritt(1);
    p.operational();
    // Exactly one frame in ten calls: the condition was neither lost in the resets nor reported
    // twice.
    EXPECT_EQ(notrufe(p, 10), (std::vector<std::vector<uint8_t>>{SENSOR}));
    rz[0].status_regler = 0;
}

TEST(E66Notrufe, ActiveBlockWithEmergencyActionAndItsStates)
{
    E66Pruefstand p;
    rz[0].status_betriebsart = rz[0].status_betriebsart | KONF_DURCHFLUSS_ANZEIGE;
    p.operational();
    p.gesendet();
    AlVar[AL_DURCHFLUSS_MIN].AlarmGesetzt = 1;
    EXPECT_TRUE(notrufe(p, 15).empty()) << "no emergency without the action bit";
    EXPECT_EQ(p.lesen(0x656D, 1), 1);
    // Bit n stands for st_al_data[n], so 0x40 is the block with index 6.
    EXPECT_EQ(p.lesen(0x6600, 1), 0x40);
    // The first read still gives the old content and itself brings in the block states; the second
    // read then shows them. The order of these two lines is the point of the check.
    EXPECT_EQ(p.lesen(0x6611, 1), 0x00);
    EXPECT_EQ(p.lesen(0x6611, 1), 0x40) << "the block states after a read";
    // The action bit is set while the alarm is already active, and the emergency must follow
    // without the alarm going away and coming back.
    ASSERT_EQ(p.schreiben(0x6569, 1, 1, 1), 0u);
    EXPECT_EQ(notrufe(p, 5), (std::vector<std::vector<uint8_t>>{{0x16, 0xFF, 0xA1, 0x01, 0, 0, 0, 0}}));
    AlVar[AL_DURCHFLUSS_MIN].AlarmGesetzt = 0;
    EXPECT_EQ(notrufe(p, 15), (std::vector<std::vector<uint8_t>>{RUECKSETZEN}));
    EXPECT_EQ(p.lesen(0x656D, 1), 0);
}

TEST(E66Refresh, MachineResetsActAtTheEndOfTheNextCall)
{
    E66Pruefstand p;
    // Must come before the loop: the first call initialises the blocks and would overwrite the
    // values set there.
    p.refresh(1); // the blocks' initialisation
    for (auto &a : st_al_data) {
        a.type = 0x09; // keeps its state
        // Unlinked, so that the unit's own alarms do not change the states while the test watches
        // them.
        a.intern_alarm_flag = 0;
        a.state = 1;
    }
    // 0x05 has bits 0 and 2 set and so asks for a reset of the blocks with index 0 and 2.
    ASSERT_EQ(p.schreiben(0x6611, 1, 0x05, 1), 0u);
    EXPECT_EQ(st_al_data[0].state, 1) << "requested, not yet done";
    p.refresh(1);
    for (int b = 0; b < 16; ++b)
        EXPECT_EQ(st_al_data[b].state, (b == 0 || b == 2) ? 0 : 1) << b;
    p.refresh(5);
    // 0xFA is 1111 1010: bits 0 and 2 are cleared and the other six still set. 0x6601 holds the
    // blocks 8 to 15, none of which was reset.
    EXPECT_EQ(p.lesen(0x6600, 1), 0xFA);
    EXPECT_EQ(p.lesen(0x6601, 1), 0xFF);
}

TEST(E66Refresh, EachBlockIsEvaluatedEvery800ms)
{
    E66Pruefstand p;
    p.refresh(1);
    for (auto &a : st_al_data) {
        a.intern_alarm_flag = 0;
        a.type = 2;
        // With the lowest possible level an evaluation sets the block's state to 1 whatever its
        // input is, so the state shows that the block has had its turn.
        a.level = INT16_MIN; // every input is above
    }
    std::set<int> bewertet;
    for (int aufruf = 0; aufruf < 8; ++aufruf) {
        p.refresh(1);
        int neu = 0;
        for (int b = 0; b < 16; ++b) {
            // insert().second is true just the first time a block is seen, so neu counts the
            // blocks that are new in this call. Two per call over eight calls of 100 ms make the
            // 16 blocks in 800 ms.
            if (st_al_data[b].state == 1 && bewertet.insert(b).second)
                ++neu;
        }
        EXPECT_EQ(neu, 2) << aufruf;
    }
    EXPECT_EQ(bewertet.size(), 16u);
}

// ---- The running unit with a python-can master ----

// The stored words (value, copy, complement) of a parameter of the board's
// EEPROM, as the unit wrote them into its file.
std::vector<uint16_t> tripel(const QString &wurzel, T_INTEGER16 index)
{
    QFile f(wurzel + "/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom");
    // earom_adr counts triples of three 16-bit words, so address 10 starts at byte 60. If the file
    // can't be opened or positioned, the empty result matches no stored value and the callers keep
    // waiting or fail.
    if (!f.open(QIODevice::ReadOnly) || !f.seek(2 * 3 * dr_parameter[index].earom_adr))
        return {};
    const QByteArray b = f.read(6);
    std::vector<uint16_t> w;
    // Puts the words together low byte first. A short read gives fewer than three words, which
    // again compares unequal.
    for (int i = 0; i + 1 < b.size(); i += 2)
        w.push_back(uint16_t(uint8_t(b[i]) | uint8_t(b[i + 1]) << 8));
    return w;
}

// For 60 this is 0x003C, 0x003C, 0xFFC3. The cast is needed because ~ works on int and would
// otherwise leave the upper bits set.
std::vector<uint16_t> gespeichert(uint16_t wert) { return {wert, wert, uint16_t(~wert)}; }

bool warteAufTripel(const QString &wurzel, T_INTEGER16 index, uint16_t wert)
{
    QElapsedTimer t;
    t.start();
    // All three words have to match, so a triple caught half written just means another round.
    // After 10 s the loop gives up and the last comparison decides.
    while (tripel(wurzel, index) != gespeichert(wert) && t.elapsed() < 10000)
        QThread::msleep(20);
    return tripel(wurzel, index) == gespeichert(wert);
}

// Writes the parameters from the test's own process into the EEPROM file under WURZEL. Call it
// while no unit runs on that root, as both would work on the same file.
void speichere(const QString &wurzel, std::initializer_list<std::pair<T_INTEGER16, T_INTEGER16>> werte)
{
    platform::setDeviceRoot(wurzel);
    // The root must be set first, since applicationDir() and the parameter store take their paths
    // from it; it is given back at the end.
    QDir().mkpath(platform::applicationDir());
    StarteParameterSpeicher();
    for (const auto &w : werte)
        put_parameter(w.first, 0, w.second, SPEICHERN_SOFORT, FALSE);
    platform::setDeviceRoot(QString());
}

// Starts the unit on WURZEL and waits for its CAN pseudo-terminal.
bool starteMitCan(QProcess &unit, const QString &wurzel)
{
    // If the old link stayed, the wait below would end at once, before the new unit has made its
    // own.
    QFile::remove(wurzel + "/dev/can0"); // a link left by the last unit
    if (!StarteEinheit(unit, wurzel))
        return false;
    QElapsedTimer t;
    t.start();
    // waitForFinished doubles as the 50 ms pause and returns early when the unit ends. A unit that
    // dies or takes over 60 s makes the function return false.
    while (!QFileInfo(wurzel + "/dev/can0").isSymLink() && unit.state() == QProcess::Running && t.elapsed() < 60000)
        unit.waitForFinished(50);
    return QFileInfo(wurzel + "/dev/can0").isSymLink();
}

void beende(QProcess &p)
{
    // The unit is killed without a chance to save anything, so whatever a test expects in the
    // EEPROM must have been waited for beforehand.
    p.kill();
    p.waitForFinished(5000);
}

TEST(E66Geraet, PythonCanMasterWithAndWithoutRelease)
{
    const QString quelle = qEnvironmentVariable("ZRP2_SOURCE_DIR");
    const QString bau = qEnvironmentVariable("ZRP2_BUILD_DIR");
    ASSERT_FALSE(quelle.isEmpty());
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString wurzel = root.path();
    // CANopen, node 5, 500 kbit/s, released for remote control, flow measured.
    speichere(wurzel,
              {{SIO_PROTOKOLL, 10}, {SIO_ADRESSE, 5}, {CAN_BAUDRATE, 5}, {SIO_REMOTE_STATUS, 1}, {EN_FLOW, 1}});

    QProcess sim;
    // Passes the simulator's error output straight through, as nothing in this test reads it.
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(bau + "/bin/unit-sim", {"--root", wurzel});
    ASSERT_TRUE(sim.waitForStarted(5000));
    QElapsedTimer t;
    t.start();
    // The simulator's serial link has to exist before the unit is started on the same root.
    while (!QFileInfo(wurzel + "/dev/ttymxc1").isSymLink() && t.elapsed() < 10000)
        QThread::msleep(20);

    const QString skript = quelle + "/tests/support/euromap66_gegenstelle.py";
    // CAN link, node number and the simulator's socket are the same for both runs; the last
    // argument, "ein" or "aus", tells the script whether the unit is released.
    const QStringList argumente = {wurzel + "/dev/can0", "5", wurzel + "/run/unit-sim.sock"};

    // Released: the peer writes the set point, waits until the test has
    // seen it stored, then runs its other steps.
    QProcess unit;
    ASSERT_TRUE(starteMitCan(unit, wurzel)) << unit.readAllStandardError().toStdString();
    QProcess peer;
    peer.setProcessChannelMode(QProcess::MergedChannels);
    peer.start("/usr/bin/python3", QStringList{skript} + argumente + QStringList{"ein"});
    ASSERT_TRUE(peer.waitForStarted(5000));
    QByteArray ausgabe;
    t.restart();
    // The output is collected because the marker may arrive split over several reads. The loop
    // also ends if the peer stops or 30 s pass, and the checks below then fail.
    while (!ausgabe.contains("sollwert-zurueck") && peer.state() == QProcess::Running && t.elapsed() < 30000) {
        peer.waitForReadyRead(100);
        ausgabe += peer.readAll();
    }
    // Has to be seen before the peer may go on: its later RPDO 2 stores 65 in the same place, and
    // the 60 would be gone.
    EXPECT_TRUE(warteAufTripel(wurzel, SOLLWERT1, 60)) << "60 degC from 600";
    peer.write("weiter\n");
    ASSERT_TRUE(peer.waitForFinished(120000));
    ausgabe += peer.readAll();
    EXPECT_EQ(peer.exitCode(), 0) << ausgabe.toStdString() << unit.readAllStandardError().right(20000).toStdString();
    EXPECT_TRUE(warteAufTripel(wurzel, SOLLWERT1, 65)) << "RPDO 2";
    EXPECT_TRUE(warteAufTripel(wurzel, CONTROL_ON, 1)) << "RPDO 2";
    // The unit must be down before speichere() changes its EEPROM file for the second run.
    beende(unit);

    // Not released: refused, and nothing changes.
    speichere(wurzel, {{SIO_REMOTE_STATUS, 0}});
    QProcess unit2;
    // Starts on the same root, so the 65 stored by the first run is the value the refused write
    // must leave unchanged.
    ASSERT_TRUE(starteMitCan(unit2, wurzel));
    QProcess peer2;
    peer2.setProcessChannelMode(QProcess::MergedChannels);
    peer2.start("/usr/bin/python3", QStringList{skript} + argumente + QStringList{"aus"});
    ASSERT_TRUE(peer2.waitForStarted(5000));
    ASSERT_TRUE(peer2.waitForFinished(60000));
    const QByteArray ausgabe2 = peer2.readAll();
    EXPECT_EQ(peer2.exitCode(), 0) << ausgabe2.toStdString();
    beende(unit2);
    // The peer's refused set point left the stored one alone. (Its other
    // refused writes are judged by their abort codes: on/off is not checked
    // here, since a loaded machine's start-up alarms may switch the unit off
    // on their own.)
    EXPECT_EQ(tripel(wurzel, SOLLWERT1), gespeichert(65));

    // Asks the simulator to end and waits for it, so that it is gone before the temporary
    // directory is removed.
    sim.terminate();
    sim.waitForFinished(10000);
}

} // namespace
