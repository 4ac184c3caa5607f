// Limit re-check after a requested write: the set-point range, the circuit
// limits under new range limits, configuration resets, the machine port's
// defaults for a new protocol, unit changes down to the EEPROM file, and
// nothing for another zone.

#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Grenzpruefung.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"

#include <QFile>
#include <gtest/gtest.h>

#include <vector>

namespace {

// One parameter value with its address. The same triple serves as a value to set and as a value to
// expect, which lets a test list both in the same form.
struct Wert {
    T_INTEGER16 index, zone, wert;
};

// Each test starts from the initial parameter values. vFkt_EinheitenMerken() comes after the
// reset, so that it sees those values and not what an earlier test left behind.
class Grenzpruefung : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        vFkt_EinheitenMerken();
    }
    // The parameter table is shared by the whole process, so it is reset again for tests outside
    // this fixture.
    void TearDown() override { SetzeParameterZurueck(); }

    // Values set as an operator's earlier changes: in RAM, their stores
    // still waiting in the queue.
    static void setze(const std::vector<Wert> &werte)
    {
        // Goes through put_parameter, whereas the write under test goes through put_parameter_pre.
        // The starting values can thus be listed in any order.
        for (const Wert &w : werte)
            put_parameter(w.index, w.zone, w.wert, SPEICHERN, FALSE);
    }
    static void pruefe(const std::vector<Wert> &werte)
    {
        // Reads RAM, not the store. A mismatch does not stop the loop, so one run reports every
        // deviating parameter with its zone.
        for (const Wert &w : werte)
            EXPECT_EQ(get_parameter(w.index, w.zone, LESE_RAM), w.wert)
                << "parameter " << w.index << " zone " << w.zone;
    }
    // The operator's request, as a keypad makes it.
    static void schreibe(T_INTEGER16 index, T_INTEGER32 wert)
    {
        EXPECT_TRUE(put_parameter_pre(index, 0, wert, SPEICHERN, true, false));
    }
    // One write and what follows from it, each case from the initial values.
    struct Folge {
        // The name labels failures, vorher is set first, index and wert form the single write to
        // zone 0, and nachher lists what must hold afterwards. Parameters not listed in nachher
        // are not checked.
        const char *name;
        std::vector<Wert> vorher;
        T_INTEGER16 index, wert;
        std::vector<Wert> nachher;
    };
    static void pruefeFolgen(const std::vector<Folge> &folgen)
    {
        for (const Folge &f : folgen) {
            SCOPED_TRACE(f.name);
            // SetUp runs once per test and not once per case, so each case needs a reset of its
            // own.
            SetzeParameterZurueck();
            setze(f.vorher);
            // As an interface writes: no question for the flow alarm.
            EXPECT_TRUE(put_parameter_pre(f.index, 0, f.wert, SPEICHERN, true, true));
            pruefe(f.nachher);
        }
    }
    // As a member it is built before SetUp and outlives TearDown, so both resets run with the host
    // root in place.
    HostRoot root;
};

TEST_F(Grenzpruefung, LoweringTheUpperSetPointLimitPullsTheSetPointRangeDown)
{
    setze({{SP_MIN, 0, 20}, {SP_MAX, 0, 95}, {SOLLWERT1, 0, 90}, {SOLLWERT2, 0, 25}, {ALARM_VL, 0, 98}});
    // The new limit 80 cuts SP_MAX from 95, ALARM_VL from 98 and SOLLWERT1 from 90 down to 80.
    // SOLLWERT2 at 25 is still within 20 to 80 and stays.
    schreibe(OBERE_GRENZE_SOLLWERT, 80);
    pruefe({{SP_MAX, 0, 80}, {SP_MIN, 0, 20}, {ALARM_VL, 0, 80}, {SOLLWERT1, 0, 80}, {SOLLWERT2, 0, 25}});

    // Below SP_MIN: SP_MIN goes to the lower set-point limit, SOLLWERT2 now
    // outside goes to SP_MIN.
    schreibe(OBERE_GRENZE_SOLLWERT, 10);
    pruefe({{SP_MAX, 0, 10}, {SP_MIN, 0, -30}, {ALARM_VL, 0, 10}, {SOLLWERT1, 0, 10}, {SOLLWERT2, 0, -30}});

    // Stored as well, once the queue has drained.
    CheckStackCountDelay();
    for (T_INTEGER16 i : {SP_MAX, SP_MIN, ALARM_VL, SOLLWERT1, SOLLWERT2, OBERE_GRENZE_SOLLWERT})
        EXPECT_EQ(get_parameter(i, 0, LESE_EAROM_WERT), get_parameter(i, 0, LESE_RAM)) << i;

    // Raising the lower limit above SP_MIN pulls it up.
    schreibe(OBERE_GRENZE_SOLLWERT, 100);
    // The upper limit went back to 100 first, and SP_MAX stays at 10 because raising a limit pulls
    // nothing up. Now the lower limit 5 lifts SP_MIN from -30 to 5, and SOLLWERT1 at 10 still
    // fits.
    schreibe(UNTERE_GRENZE_SOLLWERT, 5);
    pruefe({{SP_MIN, 0, 5}, {SP_MAX, 0, 10}, {SOLLWERT1, 0, 10}});
}

TEST_F(Grenzpruefung, CircuitLimitsFollowNewRangeLimitsAndOffStaysOff)
{
    // OFF is one below the lower limit and moves with it. With TEMP_MIN going from 10 to 20, 9
    // becomes 19 (still OFF), 12 is a real limit and is raised to 20, and 25 stays. Going from 10
    // to 0 turns 9 into -1. Writing the same TEMP_MIN again changes nothing, so even 5, which lies
    // below OFF, is left alone. FLOW_MIN follows the same pattern: from 20 to 30 it turns 19 into
    // 29 and 25 into 30.
    pruefeFolgen({
        // The factory value -1 lies below OFF (9): it is OFF and stays so.
        {"TEMP_MIN raised",
         {{TEMP_MIN, 0, 10}, {ALARM_TEMP_CIR_MIN_X, 3, 9}, {ALARM_TEMP_CIR_MAX_X, 4, 12}, {ALARM_TEMP_CIR_MIN_X, 5, 25},
          {ALARM_TEMP_MIN_1, 0, 9}, {ALARM_TEMP_CIR_MAX_X, 6, -1}},
         TEMP_MIN,
         20,
         {{ALARM_TEMP_CIR_MIN_X, 3, 19}, {ALARM_TEMP_CIR_MAX_X, 4, 20}, {ALARM_TEMP_CIR_MIN_X, 5, 25},
          {ALARM_TEMP_MIN_1, 0, 19}, {ALARM_TEMP_CIR_MAX_X, 6, 19}}},
        {"TEMP_MIN lowered",
         {{TEMP_MIN, 0, 10}, {ALARM_TEMP_CIR_MIN_X, 3, 9}, {ALARM_TEMP_CIR_MAX_X, 4, 12}, {ALARM_TEMP_CIR_MAX_X, 6, -1}},
         TEMP_MIN,
         0,
         {{ALARM_TEMP_CIR_MIN_X, 3, -1}, {ALARM_TEMP_CIR_MAX_X, 4, 12}, {ALARM_TEMP_CIR_MAX_X, 6, -1}}},
        {"TEMP_MIN written unchanged",
         {{TEMP_MIN, 0, 10}, {ALARM_TEMP_CIR_MIN_X, 3, 5}},
         TEMP_MIN,
         10,
         {{ALARM_TEMP_CIR_MIN_X, 3, 5}}},
        {"TEMP_MAX lowered",
         {{ALARM_TEMP_CIR_MAX_X, 15, 100}, {ALARM_TEMP_MAX_2, 0, 90}, {ALARM_TEMP_CIR_MIN_X, 1, 30}},
         TEMP_MAX,
         60,
         {{ALARM_TEMP_CIR_MAX_X, 15, 60}, {ALARM_TEMP_MAX_2, 0, 60}, {ALARM_TEMP_CIR_MIN_X, 1, 30}}},
        {"FLOW_MIN raised",
         {{FLOW_MIN, 0, 20}, {ALARM_FLOW_CIR_MIN_X, 1, 19}, {ALARM_FLOW_CIR_MIN_X, 2, 25}, {VALVE_FLOW_SET_X, 2, 25},
          {VALVE_FLOW_SET_X, 3, 60}},
         FLOW_MIN,
         30,
         {{ALARM_FLOW_CIR_MIN_X, 1, 29}, {ALARM_FLOW_CIR_MIN_X, 2, 30}, {VALVE_FLOW_SET_X, 2, 30},
          {VALVE_FLOW_SET_X, 3, 60}}},
        {"FLOW_MAX lowered",
         {{ALARM_FLOW_CIR_MIN_X, 6, 60}, {VALVE_FLOW_SET_X, 6, 50}, {VALVE_FLOW_SET_X, 7, 30}},
         FLOW_MAX,
         40,
         {{ALARM_FLOW_CIR_MIN_X, 6, 40}, {VALVE_FLOW_SET_X, 6, 40}, {VALVE_FLOW_SET_X, 7, 30}}},
        {"common temperature difference to every circuit",
         {{VALVE_DT_X, 9, 3}},
         VALVE_DT_COM,
         6,
         {{VALVE_DT_X, 0, 6}, {VALVE_DT_X, 9, 6}, {VALVE_DT_X, 15, 6}}},
    });
}

TEST_F(Grenzpruefung, SettingsTheConfigurationCannotServeAreReset)
{
    // A pump mode falls back to 0 only when the write removes what that mode needs: switching the
    // flow display off resets mode 1 but leaves mode 2. A flow alarm of 30 lifts the pump's flow
    // value from 10 to 30, since it may not lie below the alarm.
    pruefeFolgen({
        {"no flow-line pressure: pressure pump mode", {{MODUS_PUMPE, 0, 3}}, EN_PRESSURE_VL, 0, {{MODUS_PUMPE, 0, 0}}},
        {"pressure display off", {{MODUS_PUMPE, 0, 4}}, DRUCK_EINHEITEN, 0, {{MODUS_PUMPE, 0, 0}}},
        {"flow display off", {{MODUS_PUMPE, 0, 1}}, DURCHFLUSS_EINHEITEN, 0, {{MODUS_PUMPE, 0, 0}}},
        {"flow display off, other pump mode", {{MODUS_PUMPE, 0, 2}}, DURCHFLUSS_EINHEITEN, 0, {{MODUS_PUMPE, 0, 2}}},
        {"no distributor: flow-line pressure mode", {{MODUS_PUMPE, 0, 4}}, GER_KONF_QVM_WQX, 0, {{MODUS_PUMPE, 0, 0}}},
        {"no diagnosis board",
         {{EN_MONITOR_LEAK, 0, 1}, {EN_MONITOR_MOTOR, 0, 1}, {EN_CW_INLET, 0, 1}, {EN_CW_OUTLET, 0, 1},
          {EN_PRESS_FILL, 0, 1}, {EN_DIFFPRESS_CW, 0, 1}, {EN_MONITOR_TRAP, 0, 1}},
         EN_DIA_BOARD,
         0,
         {{EN_MONITOR_LEAK, 0, 0}, {EN_MONITOR_MOTOR, 0, 0}, {EN_CW_INLET, 0, 0}, {EN_CW_OUTLET, 0, 0},
          {EN_PRESS_FILL, 0, 0}, {EN_DIFFPRESS_CW, 0, 0}, {EN_MONITOR_TRAP, 0, 0}}},
        {"no draining: no water change", {{CHANGE_STATUS, 0, 1}}, EN_DRAINING, 0, {{CHANGE_STATUS, 0, 0}}},
        {"water change time OFF", {{CHANGE_STATUS, 0, 1}}, CHANGE_TIME, 9, {{CHANGE_STATUS, 0, 0}}},
        {"water change time on", {{CHANGE_STATUS, 0, 1}}, CHANGE_TIME, 60, {{CHANGE_STATUS, 0, 1}}},
        {"no cooling valve: no interval", {{INTERVALL_CV, 0, 30}}, COOLING_VALVE, 0, {{INTERVALL_CV, 0, 0}}},
        {"no pump valve", {{PUMP_VALVE_MODE, 0, 1}}, EN_PUMP_VALVE, 0, {{PUMP_VALVE_MODE, 0, 0}}},
        {"flow alarm above the pump's flow", {{PUMPE_DURCHFLUSS_WERT, 0, 10}}, ALARM_FLOW, 30,
         {{PUMPE_DURCHFLUSS_WERT, 0, 30}}},
        {"pressure calibration", {}, CAL_PRESS_VL, 230, {{PUMPE_DRUCK_WERT, 0, 230}}},
    });
}

TEST_F(Grenzpruefung, NewProtocolGetsItsPortDefaultsAndRestartsTheInterface)
{
    // The first two columns are the protocol to write and the address before it. The last four are
    // the settings expected afterwards.
    struct Fall {
        T_INTEGER16 protokoll, adresseVorher;
        T_INTEGER16 baud, format, nachfuellen, adresse;
    };
    // Before: 19200 baud (4), 8O1 (6), refill on.
    const Fall faelle[] = {
        {1, 5, 2, 5, 1, 5},    {3, 5, 2, 7, 1, 5},    {6, 200, 3, 0, 0, 200}, {9, 5, 1, 7, 0, 5},
        {11, 250, 3, 7, 0, 2}, {7, 200, 4, 6, 0, 2},  {0, 5, 4, 6, 0, 5},     {13, 5, 4, 6, 0, 5},
    };
    // Addresses depend on the protocol: 200 survives protocol 6 but becomes 2 under protocol 7, as
    // 250 does under 11. Protocols 0 and 13 keep baud rate and format and only switch the refill
    // off.
    for (const Fall &f : faelle) {
        SCOPED_TRACE(testing::Message() << "protocol " << f.protokoll);
        SetzeParameterZurueck();
        setze({{SIO_BAUDRATE, 0, 4},
               {SIO_FORMAT, 0, 6},
               {EN_ARBURG_NACHFUELLEN, 0, 1},
               {SIO_ADRESSE, 0, f.adresseVorher}});
        // Cleared for each case, so that a set flag can only come from the write below.
        bInitSerialPort = false;
        // The command log grows through all cases because they share one host root, so only the
        // increase over this count says anything.
        const int stoppsVorher = root.commandCount(QStringLiteral("systemctl"));
        // A protocol write stores whatever the writer asked.
        EXPECT_TRUE(put_parameter_pre(SIO_PROTOKOLL, 0, f.protokoll, NUR_RAM, true, true));
        pruefe({{SIO_BAUDRATE, 0, f.baud}, {SIO_FORMAT, 0, f.format}, {EN_ARBURG_NACHFUELLEN, 0, f.nachfuellen},
                {SIO_ADRESSE, 0, f.adresse}});
        CheckStackCountDelay();
        // Read from the store and not from RAM, since the write asked for RAM only. The queue has
        // to be drained first.
        EXPECT_EQ(get_parameter(SIO_PROTOKOLL, 0, LESE_EAROM_WERT), f.protokoll);
        // The remote interface was restarted: every stop takes the CAN link
        // down, and a serial protocol sets the machine port up anew.
        EXPECT_GT(root.commandCount(QStringLiteral("systemctl")), stoppsVorher);
        // Of the protocols in the table, 7, 0 and 13 are not serial and must leave the flag
        // untouched.
        const bool seriell = (f.protokoll >= 1 && f.protokoll <= 6) || f.protokoll == 9 || f.protokoll == 11;
        EXPECT_EQ(bInitSerialPort, seriell);
    }
}

TEST_F(Grenzpruefung, ClearErrorClearsTheFlagsAndItselfOnlyForZoneZero)
{
    err8 = 1;
    // 0x09 has bits 0 and 3 set. Clearing takes bit 3 away and leaves bit 0, hence 0x01 below.
    rz[0].status_err = 0x09;
    check_mb_grenzen(CLEAR_ERROR, 5, 3, SPEICHERN); // another zone: nothing
    EXPECT_EQ(err8, 1);
    schreibe(CLEAR_ERROR, 3);
    EXPECT_EQ(err8, 0);
    EXPECT_EQ(rz[0].status_err, 0x01);
    // The parameter acts as a command: it returns to 0 once carried out, so the next request is a
    // change again.
    EXPECT_EQ(para(CLEAR_ERROR), 0);
}

TEST_F(Grenzpruefung, TemperatureUnitChangeConvertsTheStoredValuesInTheFile)
{
    setze({{SOLLWERT1, 0, 20}, {SP_MAX, 0, 95}});
    // Drained before the unit change, so the store holds 20 and 95 in the old unit. The second
    // drain writes the converted values out before the file is read.
    CheckStackCountDelay();
    schreibe(GRAD_C_F, 1);
    CheckStackCountDelay();

    QFile datei(EaromDateiName());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QByteArray inhalt = datei.readAll();
    // An entry takes three 16-bit words and its value is the first of them, low byte first.
    // Address 10, for example, is word 30 and therefore bytes 60 and 61.
    auto wort = [&](T_INTEGER16 index) {
        const int w = 3 * dr_parameter[index].earom_adr;
        return T_INTEGER16(T_UNSIGNED8(inhalt[2 * w]) | (T_UNSIGNED8(inhalt[2 * w + 1]) << 8));
    };
    EXPECT_EQ(wort(GRAD_C_F), 1);
    // 20 degC times 9/5 plus 32 is 68, and 95 degC gives 203.
    EXPECT_EQ(wort(SOLLWERT1), 68);
    EXPECT_EQ(wort(SP_MAX), 203);
    EXPECT_EQ(anz_para_grad_c_f_alt, 1);

    // The same unit again converts nothing.
    schreibe(GRAD_C_F, 1);
    // A second conversion would have turned 68 into 154.
    EXPECT_EQ(para(SOLLWERT1), 68);
}

} // namespace
