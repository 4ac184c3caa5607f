// Engineering units: conversion of stored values when a unit changes, and
// the point conversions.

#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Anzeigen/AnzeigeInfo.h"
#include "Application/Regler/Crc16.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/USB_Parametersatz.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Regler/WasserVerteilerAbgleich.h"
#include "support/HostRoot.h"
#include "support/LogMitschnitt.h"
#include "support/ParameterUmgebung.h"
#include "support/RundeWerte.h"
#include "support/UnitHarness.h"
#include "support/UsbStick.h"
#include "support/VerteilerUmgebung.h"
#include "support/EinheitenHaken.h"
#include "support/Warte.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <iterator>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

enum : T_INTEGER16 { C = 0, F = 1, Z = 2 };

class TqbEinhTest : public ::testing::Test {
protected:
    void SetUp() override { SetzeParameterZurueck(); }

    static void setze(T_INTEGER16 index, T_INTEGER16 wert, T_INTEGER16 zone = 0)
    {
        put_parameter(index, zone, wert, NUR_RAM, FALSE);
    }
    // Stored at once as well: a change stores what the store holds,
    // converted, and converts a value held in RAM alone in RAM.
    static void speichere(T_INTEGER16 index, T_INTEGER16 wert, T_INTEGER16 zone = 0)
    {
        put_parameter(index, zone, wert, SPEICHERN_SOFORT, FALSE);
    }
    static T_INTEGER32 ram(T_INTEGER16 index, T_INTEGER16 zone = 0) { return get_parameter(index, zone, LESE_RAM); }
    // What a start loads: the devices read anew, every parameter loaded in
    // the units they store, nothing of RAM kept.
    static void neuGeladen()
    {
        LeseEaromToRAM();
        LeseExtEaromToRAM();
        const auto vorher = ReglerInitState.load();
        ReglerInitState = 1;
        init_ram();
        ReglerInitState = vorher;
    }
    // Puts the unit ALT in force, then changes to NEU as the unit parameter's
    // write does: new unit first, then the conversion.
    static void wechsleTemperatur(T_INTEGER16 alt, T_INTEGER16 neu)
    {
        setze(GRAD_C_F, alt);
        load_mb_konstanten(0);
        setze(GRAD_C_F, neu);
        berechne_einheiten(alt, neu, SPEICHERN);
        CheckStackCountDelay(); // what the conversion queued reaches the EEPROM
    }
};

TEST_F(TqbEinhTest, TemperaturesConvertWithHalfAwayFromZeroRounding)
{
    struct Fall {
        T_INTEGER16 alt, neu, index, vorher, nachher;
    } faelle[] = {
        {C, F, ISTWERT, 20, 68},   {C, F, ISTWERT, -30, -22}, {C, F, ISTWERT, 0, 32},
        {C, F, DELTA_T, 10, 18},   {F, C, ISTWERT, 212, 100}, {F, C, ISTWERT, 50, 10},
        {F, C, ISTWERT, -22, -30}, {F, C, ISTWERT, 20, -7},   {F, C, DELTA_T, 18, 10},
        {F, Z, ISTWERT, 212, 1000}, {Z, F, ISTWERT, 955, 204}, {C, Z, ISTWERT, 95, 950},
        {Z, C, ISTWERT, 955, 96},  {Z, C, ISTWERT, -955, -96}, {Z, C, DEAD_BAND, 15, 2},
        {C, Z, RAMPE_STEIGEND, 10, 100},
    };
    for (const auto &f : faelle) {
        SetzeParameterZurueck();
        speichere(f.index, f.vorher);
        wechsleTemperatur(f.alt, f.neu);
        EXPECT_EQ(ram(f.index), f.nachher) << f.alt << "->" << f.neu << " " << f.index << "=" << f.vorher;
        if (dr_parameter[f.index].earom_adr >= 0) {
            EXPECT_EQ(get_parameter(f.index, 0, LESE_EAROM_WERT), f.nachher) << "stored with the caller's mode";
        }
    }
}

TEST_F(TqbEinhTest, PerZoneTemperaturesConvertInEveryZone)
{
    for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z)
        setze(VALVE_DT_X, static_cast<T_INTEGER16>(z % 2 ? 3 : 5), z);
    wechsleTemperatur(C, F);
    for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z)
        EXPECT_EQ(ram(VALVE_DT_X, z), z % 2 ? 5 : 9) << z;
}

TEST_F(TqbEinhTest, DistributorAlarmsAtOffStayOff)
{
    // TEMP_MIN 10 degC: the alarms are OFF at 9.
    setze(ALARM_TEMP_MIN_1, 9);
    setze(ALARM_TEMP_MAX_1, 60);
    setze(ALARM_TEMP_CIR_MAX_X, 9, 7);
    setze(ALARM_TEMP_CIR_MAX_X, 30, 8);
    wechsleTemperatur(C, F);
    EXPECT_EQ(ram(TEMP_MIN), 50);
    EXPECT_EQ(ram(ALARM_TEMP_MIN_1), 49) << "OFF in degF";
    EXPECT_EQ(ram(ALARM_TEMP_MAX_1), 140);
    EXPECT_EQ(ram(ALARM_TEMP_CIR_MAX_X, 7), 49);
    EXPECT_EQ(ram(ALARM_TEMP_CIR_MAX_X, 8), 86);

    wechsleTemperatur(F, Z);
    EXPECT_EQ(ram(TEMP_MIN), 100);
    EXPECT_EQ(ram(ALARM_TEMP_MIN_1), 99);
    EXPECT_EQ(ram(ALARM_TEMP_CIR_MAX_X, 7), 99);
    EXPECT_EQ(ram(ALARM_TEMP_MAX_1), 600);

    wechsleTemperatur(Z, C);
    EXPECT_EQ(ram(ALARM_TEMP_MIN_1), 9);
    EXPECT_EQ(ram(ALARM_TEMP_CIR_MAX_X, 7), 9);
}

TEST_F(TqbEinhTest, CommonTemperatureDifferenceAndAlarmLimit)
{
    struct Fall {
        T_INTEGER16 alt, neu, dt, dtNachher;
    } faelle[] = {{C, F, 3, 5}, {F, C, 5, 3}, {C, F, 1, 3}, {F, Z, 3, 19}, {Z, C, 19, 1}, {C, Z, 4, 40}};
    for (const auto &f : faelle) {
        SetzeParameterZurueck();
        setze(VALVE_DT_COM, f.dt);
        wechsleTemperatur(f.alt, f.neu);
        EXPECT_EQ(ram(VALVE_DT_COM), f.dtNachher) << f.alt << "->" << f.neu << " " << f.dt;
    }

    // An absolute alarm limit at OFF stays OFF; a deviation band converts as a difference.
    SetzeParameterZurueck();
    setze(ALARM_LIMIT_KONF, 1);
    setze(ALARM_LIMIT, -31);
    wechsleTemperatur(C, F);
    EXPECT_EQ(ram(ALARM_LIMIT), -23);
    setze(ALARM_LIMIT, 212);
    wechsleTemperatur(F, Z);
    EXPECT_EQ(ram(ALARM_LIMIT), 1000);
    SetzeParameterZurueck();
    setze(ALARM_LIMIT_KONF, 3);
    setze(ALARM_LIMIT, 10);
    wechsleTemperatur(C, F);
    EXPECT_EQ(ram(ALARM_LIMIT), 18);
}

TEST_F(TqbEinhTest, HysteresisStaysInTenthsOnTheCelsiusSide)
{
    setze(HYST_HI, 5);
    setze(HYST_LO, 40);
    wechsleTemperatur(C, Z);
    EXPECT_EQ(ram(HYST_HI), 5);
    EXPECT_EQ(ram(HYST_LO), 40);
    wechsleTemperatur(Z, F);
    EXPECT_EQ(ram(HYST_HI), 1);
    EXPECT_EQ(ram(HYST_LO), 7);
    // Back on the Celsius side from the tenths they were converted from,
    // not from the rounded whole degF (6 and 39).
    wechsleTemperatur(F, C);
    EXPECT_EQ(ram(HYST_HI), 5);
    EXPECT_EQ(ram(HYST_LO), 40);
}

TEST_F(TqbEinhTest, ValuesOutsideTheNewLimitsAreClamped)
{
    // 34 degC is the lowest closure temperature; in tenths the lowest is 34.9.
    speichere(SYSTEM_CLOSED, 34);
    wechsleTemperatur(C, Z);
    EXPECT_EQ(ram(SYSTEM_CLOSED), 349);
    EXPECT_EQ(get_parameter(SYSTEM_CLOSED, 0, LESE_EAROM_WERT), 349);
}

TEST_F(TqbEinhTest, EqualOrUnknownUnitsChangeNothing)
{
    setze(ISTWERT, 20);
    berechne_einheiten(C, C, SPEICHERN);
    berechne_einheiten(C, 5, SPEICHERN);
    berechne_einheiten(-1, F, SPEICHERN);
    EXPECT_EQ(ram(ISTWERT), 20);
}

// The live values of distributor circuits and boards the unit is not
// configured with are never measured: a unit change leaves them as a start
// gives them (0 stays 0, not -17.8 degC after degF), while those of a
// configured board convert.
TEST_F(TqbEinhTest, LiveValuesOfAbsentCircuitsAndBoardsAreNotConverted)
{
    const struct {
        int konfig; // GER_KONF_QVM_WQX: 0 no distributor, 1 the first board, 2 both
        bool brett1, brett2;
    } faelle[] = {{0, false, false}, {1, true, false}, {2, true, true}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.konfig);
        SetzeParameterZurueck();
        setze(GER_KONF_QVM_WQX, T_INTEGER16(f.konfig));
        load_mb_konstanten(0);
        load_mb_konstanten(0);
        ASSERT_EQ((rz[0].status_betriebsart.load() & KONF_VERTEILER_2) != 0, f.brett2);
        for (T_INTEGER16 z : {0, 9})
            setze(IST_TEMP_CIR_X, 122, z);
        setze(IST_TEMP_IN_1, 122);
        setze(IST_TEMP_IN_2, 0);
        setze(IST_PRESS_IN_1, 50);
        setze(IST_PRESS_IN_2, 50);
        wechsleTemperatur(F, Z);
        EXPECT_EQ(ram(IST_TEMP_CIR_X, 0), f.brett1 ? 500 : 122);
        EXPECT_EQ(ram(IST_TEMP_CIR_X, 9), f.brett2 ? 500 : 122);
        EXPECT_EQ(ram(IST_TEMP_IN_1), f.brett1 ? 500 : 122);
        EXPECT_EQ(ram(IST_TEMP_IN_2), f.brett2 ? -178 : 0) << "0 degF, or nothing measured";
        setze(DRUCK_EINHEITEN, 2);
        berechne_druck_einheiten(1, 2, SPEICHERN);
        EXPECT_EQ(ram(IST_PRESS_IN_1), f.brett1 ? 73 : 50);
        EXPECT_EQ(ram(IST_PRESS_IN_2), f.brett2 ? 73 : 50);
    }
}

TEST_F(TqbEinhTest, PressuresConvertAndOffStays)
{
    struct Fall {
        T_INTEGER16 index, bar, psi;
    } faelle[] = {{HOCHDRUCK, 60, 87}, {OFFSET_PRESS_IN_1, -100, -145}, {ALARM_PRESS_MAX_1, 100, 145}};
    for (const auto &f : faelle)
        setze(f.index, f.bar);
    setze(ALARM_PRESS_MIN_1, -1); // OFF
    setze(DRUCK_EINHEITEN, 2);
    berechne_druck_einheiten(1, 2, SPEICHERN);
    for (const auto &f : faelle)
        EXPECT_EQ(ram(f.index), f.psi) << f.index;
    EXPECT_EQ(ram(ALARM_PRESS_MIN_1), -1);

    setze(DRUCK_EINHEITEN, 1);
    berechne_druck_einheiten(2, 1, SPEICHERN);
    for (const auto &f : faelle)
        EXPECT_EQ(ram(f.index), f.bar) << f.index;

    // From off to bar and other pairs: nothing.
    berechne_druck_einheiten(0, 1, SPEICHERN);
    berechne_druck_einheiten(-1, 2, SPEICHERN);
    EXPECT_EQ(ram(HOCHDRUCK), 60);
}

TEST_F(TqbEinhTest, FlowsConvertThroughSixtyLitres)
{
    struct Fall {
        T_INTEGER16 alt, neu, vorher, nachher;
    } faelle[] = {{1, 2, 600, 36},   {1, 3, 600, 158}, {2, 1, 36, 600},  {3, 1, 158, 600},
                  {0, 2, 600, 36},   {1, 2, 0, 0},     {1, 2, -600, -36}, {3, 2, 158, 36},
                  {1, 3, 20000, 5267}, {1, 1, 600, 600}};
    for (const auto &f : faelle) {
        SetzeParameterZurueck();
        setze(ALARM_FLOW, f.vorher);
        setze(VALVE_FLOW_SET_X, f.vorher, 12);
        berechne_durchfluss_einheiten(f.alt, f.neu, SPEICHERN);
        // A flow limit below 0 is OFF: OFF (0) in the new unit.
        EXPECT_EQ(ram(ALARM_FLOW), f.vorher < 0 ? 0 : f.nachher) << f.alt << "->" << f.neu << " " << f.vorher;
        EXPECT_EQ(ram(VALVE_FLOW_SET_X, 12), f.nachher) << "per zone";
    }
}

TEST_F(TqbEinhTest, AFlowInsideItsLimitsStaysInsideAndOnAcrossAChange)
{
    // FLOW_MIN 2.0 l/min is 0.1 m3/h with its exact value behind it; a
    // valve set point and a circuit minimum set at 0.1 m3/h have none and
    // come back 1.7 l/min: under FLOW_MIN (a start would repair it and
    // report a memory error), and the circuit minimum at or below its OFF.
    // The unit parameter stored with the values, as a change stores it.
    speichere(DURCHFLUSS_EINHEITEN, 2);
    berechne_durchfluss_einheiten(1, 2, SPEICHERN);
    ASSERT_EQ(ram(FLOW_MIN), 1);
    speichere(VALVE_FLOW_SET_X, 1, 3);
    speichere(ALARM_FLOW_CIR_MIN_X, 1, 4);
    speichere(VALVE_FLOW_SET_X, 0, 5); // outside before: left to the start's check
    for (T_INTEGER16 nach : {T_INTEGER16(1), T_INTEGER16(0)}) {
        SCOPED_TRACE(nach);
        speichere(DURCHFLUSS_EINHEITEN, nach);
        berechne_durchfluss_einheiten(2, nach, SPEICHERN);
        CheckStackCountDelay();
        ASSERT_EQ(ram(FLOW_MIN), 20);
        for (auto [index, zone] : {std::pair{VALVE_FLOW_SET_X, 3}, std::pair{ALARM_FLOW_CIR_MIN_X, 4}}) {
            EXPECT_EQ(ram(index, T_INTEGER16(zone)), 20) << index;
            EXPECT_EQ(get_parameter(index, T_INTEGER16(zone), LESE_EAROM_WERT), 20) << index;
            EXPECT_FALSE(bFkt_IstAus(index, T_INTEGER16(zone), 20)) << index;
        }
        EXPECT_EQ(ram(VALVE_FLOW_SET_X, 5), 0);
        speichere(DURCHFLUSS_EINHEITEN, 2);
        berechne_durchfluss_einheiten(nach, 2, SPEICHERN);
        EXPECT_EQ(ram(VALVE_FLOW_SET_X, 3), 1);
        speichere(VALVE_FLOW_SET_X, 1, 3);
        speichere(ALARM_FLOW_CIR_MIN_X, 1, 4);
        speichere(VALVE_FLOW_SET_X, 0, 5);
    }
}

// Units switched in RAM alone (a peer's write with storage mode 0), then a
// value stored by another writer: it is stored in the unit the store
// holds, OFF as its OFF, so that a restart, which loads the stored unit,
// brings the value the writer meant; never a number of one unit beside
// the unit parameter of another.
TEST_F(TqbEinhTest, AValueStoredWhileUnitsWereSwitchedInRamAloneComesBackAsTheWriterMeantIt)
{
    constexpr T_INTEGER16 AUS = -32768; // the OFF of the unit in force
    const struct {
        const char *wer;
        std::function<void(T_INTEGER16, T_INTEGER16, T_INTEGER16)> schreibe;
    } schreiber[] = {
        {"the companion", [](T_INTEGER16 i, T_INTEGER16 z, T_INTEGER16 w) {
             EXPECT_TRUE(put_parameter_pre(i, z, w, SPEICHERN_ODER_ABLEHNEN, true, true));
         }},
        {"the screens", [](T_INTEGER16 i, T_INTEGER16 z, T_INTEGER16 w) {
             EXPECT_TRUE(put_parameter_pre(i, z, w, SPEICHERN, true, false));
         }},
        {"a serial protocol's store",
         [](T_INTEGER16 i, T_INTEGER16 z, T_INTEGER16 w) { EXPECT_FALSE(bFkt_SchreibeVonAussen({i, z, w})); }},
        {"a store at once", [](T_INTEGER16 i, T_INTEGER16 z, T_INTEGER16 w) {
             put_parameter(i, z, w, SPEICHERN_SOFORT, FALSE);
         }},
    };
    const struct {
        const char *fall;
        T_INTEGER16 einheit, imRam; // the unit parameter, its value in RAM alone
        T_INTEGER16 index, zone, wert;
        T_INTEGER32 nachStart; // the value after the restart, in the stored unit
    } faelle[] = {
        {"degF in RAM, 80 degF", GRAD_C_F, F, SOLLWERT2, 0, 80, 27},
        {"degF in RAM, 140 degF", GRAD_C_F, F, SOLLWERT2, 0, 140, 60},
        {"0.1 degC in RAM, 55.5 degC", GRAD_C_F, Z, SOLLWERT2, 0, 555, 56},
        {"m3/h in RAM, 1.2 m3/h", DURCHFLUSS_EINHEITEN, 2, ALARM_FLOW_HIGH, 0, 12, 200},
        {"m3/h in RAM, a circuit's minimum OFF", DURCHFLUSS_EINHEITEN, 2, ALARM_FLOW_CIR_MIN_X, 3, AUS, AUS},
    };
    for (const auto &s : schreiber) {
        for (const auto &f : faelle) {
            SCOPED_TRACE(std::string(s.wer) + ", " + f.fall);
            SetzeParameterZurueck();
            vFkt_EinheitenMerken();
            const T_INTEGER16 gespeichert = T_INTEGER16(get_parameter(f.einheit, 0, LESE_EAROM_WERT));
            ASSERT_TRUE(put_parameter_pre(f.einheit, 0, f.imRam, NUR_RAM, false, true));
            ASSERT_EQ(ram(f.einheit), f.imRam);
            const T_INTEGER16 wert =
                f.wert == AUS ? T_INTEGER16(get_scan_grenze(f.index, T_UNSIGNED8(f.zone), false)) : f.wert;
            s.schreibe(f.index, f.zone, wert);
            EXPECT_EQ(ram(f.index, f.zone), wert) << "RAM takes it in its unit";
            CheckStackCountDelay();
            neuGeladen();
            EXPECT_EQ(ram(f.einheit), gespeichert);
            if (f.nachStart == AUS)
                EXPECT_TRUE(bFkt_IstAus(f.index, f.zone, ram(f.index, f.zone))) << ram(f.index, f.zone);
            else
                EXPECT_EQ(ram(f.index, f.zone), f.nachStart);
            EXPECT_EQ(int(err8), 0);
        }
    }
}

// The unit parameter itself stored while units were switched in RAM alone:
// the store is converted from the unit it holds (RAM taken back to it in
// RAM first), a value RAM held alone stays in RAM, converted; a restart
// finds every stored value in the stored unit.
TEST_F(TqbEinhTest, AUnitStoredAfterASwitchInRamAloneConvertsTheStoreFromItsOwnUnit)
{
    vFkt_EinheitenMerken();
    speichere(SOLLWERT1, 30);
    speichere(SP_MAX, 95);
    ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, F, NUR_RAM, false, true));
    ASSERT_EQ(ram(SOLLWERT1), 86);
    setze(SOLLWERT2, 100); // in RAM alone, degF
    ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, F, SPEICHERN, true, false));
    CheckStackCountDelay();
    EXPECT_EQ(ram(SOLLWERT1), 86);
    EXPECT_EQ(ram(SOLLWERT2), 100) << "held in RAM alone, kept";
    EXPECT_EQ(get_parameter(GRAD_C_F, 0, LESE_EAROM_WERT), F);
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_EAROM_WERT), 86);
    EXPECT_EQ(get_parameter(SP_MAX, 0, LESE_EAROM_WERT), 203);
    neuGeladen();
    EXPECT_EQ(ram(GRAD_C_F), F);
    EXPECT_EQ(ram(SOLLWERT1), 86);
    EXPECT_EQ(ram(SP_MAX), 203);
    EXPECT_EQ(int(err8), 0);
}

TEST_F(TqbEinhTest, PointConversions)
{
    struct Fall {
        const char *was;
        T_INTEGER16 grad, druck, fluss;
        T_INTEGER16 (*fn)(T_INTEGER16);
        T_INTEGER16 ein, aus;
    } faelle[] = {
        {"degC abs to degF", F, 0, 1, [](T_INTEGER16 v) { return celsius_to_akt(v, 0, 0, 0); }, 20, 68},
        {"degC abs to degF, negative", F, 0, 1, [](T_INTEGER16 v) { return celsius_to_akt(v, 0, 0, 0); }, -30, -22},
        {"tenths to degF", F, 0, 1, [](T_INTEGER16 v) { return celsius_to_akt(v, 1, 0, 0); }, 955, 204},
        {"degC rel to degF", F, 0, 1, [](T_INTEGER16 v) { return celsius_to_akt(v, 0, 0, 1); }, 10, 18},
        {"degF to degC", F, 0, 1, [](T_INTEGER16 v) { return akt_to_celsius(v, 0, 0, 0); }, -22, -30},
        {"degF to tenths", F, 0, 1, [](T_INTEGER16 v) { return akt_to_celsius(v, 0, 1, 0); }, 212, 1000},
        {"tenths unit to degC", Z, 0, 1, [](T_INTEGER16 v) { return akt_to_celsius(v, 1, 0, 0); }, -955, -96},
        {"degC to tenths unit", Z, 0, 1, [](T_INTEGER16 v) { return celsius_to_akt(v, 0, 1, 0); }, 95, 950},
        {"fixed degF to degC unit", C, 0, 1, [](T_INTEGER16 v) { return fahrenheit_to_akt(v, 0); }, 212, 100},
        {"fixed degF to tenths unit", Z, 0, 1, [](T_INTEGER16 v) { return fahrenheit_to_akt(v, 0); }, 50, 100},
        {"fixed degF rel", C, 0, 1, [](T_INTEGER16 v) { return fahrenheit_to_akt(v, 1); }, -18, -10},
        {"degC unit to fixed degF", C, 0, 1, [](T_INTEGER16 v) { return akt_to_fahrenheit(v, 0); }, -30, -22},
        {"degF unit stays", F, 0, 1, [](T_INTEGER16 v) { return akt_to_fahrenheit(v, 0); }, 77, 77},
        {"psi to bar", C, 2, 1, akt_to_bar, 87, 60},
        {"bar to psi", C, 2, 1, bar_to_akt, 60, 87},
        {"bar unit stays", C, 1, 1, bar_to_akt, 60, 60},
        {"l/min to m3/h", C, 0, 2, l_min_to_akt, 600, 36},
        {"l/min to gal/min", C, 0, 3, l_min_to_akt, 600, 158},
        {"flow actual value", C, 0, 3, LadeDurchflussIstwert, 600, 158},
        {"m3/h to l/min", C, 0, 2, akt_to_l_min, 36, 600},
        {"gal/min to l/min", C, 0, 3, akt_to_l_min, 158, 598},
        {"saturates", Z, 0, 1, [](T_INTEGER16 v) { return celsius_to_akt(v, 0, 1, 0); }, 5000, 32767},
    };
    for (const auto &f : faelle) {
        setze(GRAD_C_F, f.grad);
        setze(DRUCK_EINHEITEN, f.druck);
        setze(DURCHFLUSS_EINHEITEN, f.fluss);
        EXPECT_EQ(f.fn(f.ein), f.aus) << f.was;
    }
}

// Factory values written under units other than the factory's (a new
// external EEPROM, the distributor rows of a reset, the backup entries), by
// hand: hysteresis 4.0 K = 7.2 -> 7 degF and 0.5 K = 0.9 -> 1 degF, tenths
// stay tenths; 16.0 bar = 232.06 -> 232 psi; 10 degC = 50 degF; 18.0 l/min
// = 4.76 -> 4.7 gal/min. A limit that is OFF at the factory (-1 at or below
// its lower limit) stays OFF in every unit: -1 where its lower limit reads
// as at the factory, else that unit's own OFF, its lower limit (TEMP_MIN
// 50 degF or 100 tenths, less one: 49, 99).
TEST_F(TqbEinhTest, FactoryValuesInTheUnitsInForce)
{
    struct Fall {
        const char *was;
        T_INTEGER16 grad, druck, fluss;
        T_INTEGER16 index, wert;
    } faelle[] = {
        {"hysteresis in degF", F, 1, 1, HYST_LO, 7},
        {"half a kelvin of hysteresis in degF", F, 1, 1, HYST_HI, 1},
        {"hysteresis in tenths", Z, 1, 1, HYST_LO, 40},
        {"hysteresis in degC", C, 1, 1, HYST_2_LO, 30},
        {"pressure in psi", C, 2, 1, CAL_PRESS_MAX, 232},
        {"pressure in bar", F, 1, 1, CAL_PRESS_MAX, 160},
        {"pressure limit OFF in psi", C, 2, 1, ALARM_PRESS_MIN_1, -1},
        {"temperature limit OFF in degF", F, 2, 1, ALARM_TEMP_MIN_1, 49},
        {"temperature limit OFF in tenths", Z, 1, 1, ALARM_TEMP_MAX_2, 99},
        {"temperature limit OFF in degC", C, 2, 3, ALARM_TEMP_MIN_1, -1},
        {"temperature in degF", F, 2, 3, TEMP_MIN, 50},
        {"flow in gal/min", C, 2, 3, KONF_DF_FLOW_HIGH, 47},
    };
    for (const Fall &f : faelle) {
        setze(GRAD_C_F, f.grad);
        setze(DRUCK_EINHEITEN, f.druck);
        setze(DURCHFLUSS_EINHEITEN, f.fluss);
        EXPECT_EQ(i16Fkt_InitialwertInEinheit(f.index), f.wert) << f.was;
    }
}

TEST_F(TqbEinhTest, FiftyThousandScale)
{
    EXPECT_EQ(l_anz_to_50t(600, 0, 600), 50000);
    EXPECT_EQ(l_anz_to_50t(5, 7, 7), 0) << "empty range";
    EXPECT_EQ(l_anz_to_50t(32767, -32768, 32767), 50000) << "needs more than 32 bits";
    EXPECT_EQ(l_anz_to_50t(2, 0, -1), -100000);
    EXPECT_EQ(_50t_to_anz(25000, 0, 600), 300);
    EXPECT_EQ(_50t_to_anz(50000, -32768, 32767), 32767);
    EXPECT_EQ(_50t_to_anz(0, -300, 4000), -300);
}

TEST_F(TqbEinhTest, UnitsAreReloadedFromTheStore)
{
    setze(GRAD_C_F, F);
    setze(SOLLWERT1, 70);
    setze(HOCHDRUCK, 87);
    setze(ALARM_FLOW, 36);
    setze(AK_ABKUEHLBEGR_KUEHLEN, 50);
    AlleEinheitenZurueck();
    for (T_INTEGER16 p : {GRAD_C_F, SOLLWERT1, HOCHDRUCK, ALARM_FLOW, AK_ABKUEHLBEGR_KUEHLEN}) {
        EXPECT_EQ(ram(p), dr_parameter[p].initial_wert) << p;
        EXPECT_EQ(rz[0].speicher_status[p], 0) << p;
    }
}

// A factory value at OFF is the unit's own OFF where its limit reads in
// other units than the factory's: the distributor temperature alarms at
// TEMP_MIN - 1 of the factory TEMP_MIN as 50 degF or 100 tenths, not the
// table's -1 below that limit, which a list would show as a number under
// its own lower limit. In degC the table's -1, as stored files hold it.
TEST_F(TqbEinhTest, FactoryOffIsTheUnitsOwnOff)
{
    const struct {
        T_INTEGER16 grad, aus;
    } faelle[] = {{C, -1}, {F, 49}, {Z, 99}};
    for (const auto &f : faelle) {
        setze(GRAD_C_F, f.grad);
        load_mb_konstanten(0);
        setze(TEMP_MIN, i16Fkt_InitialwertInEinheit(TEMP_MIN));
        for (T_INTEGER16 index : {ALARM_TEMP_MIN_1, ALARM_TEMP_MAX_2, ALARM_TEMP_CIR_MIN_X}) {
            EXPECT_EQ(i16Fkt_InitialwertInEinheit(index), f.aus) << f.grad << " " << index;
            EXPECT_LE(i16Fkt_InitialwertInEinheit(index), get_scan_grenze(index, 0, false)) << "OFF";
        }
        // A fixed lower limit is the same in every unit.
        EXPECT_EQ(i16Fkt_InitialwertInEinheit(ALARM_PRESS_MIN_1), -1);
    }
}

// A unit switched to 0.1 degC in RAM (as the guided diagnosis does) and
// reloaded: the measuring range is back in whole degrees, not left in
// tenths under parameters in degrees.
TEST_F(TqbEinhTest, ReloadedUnitsTakeTheirMeasuringRangeBack)
{
    const T_INTEGER16 anfang = rz[0].mb_anfang.load(), ende = rz[0].mb_ende.load();
    setze(GRAD_C_F, Z);
    berechne_einheiten(C, Z, 0);
    ASSERT_EQ(rz[0].mb_anfang.load(), anfang * 10);
    AlleEinheitenZurueck();
    EXPECT_EQ(rz[0].mb_anfang.load(), anfang);
    EXPECT_EQ(rz[0].mb_ende.load(), ende);
}

} // namespace

namespace {

// ---- Round trips through the unit parameters' writes ----

struct Wert {
    T_INTEGER32 ram, earom;
    bool aus;
};
using Abbild = std::map<std::pair<int, int>, Wert>;

Abbild abbild(eGroesse g)
{
    Abbild a;
    for (T_INTEGER16 index : werteDer(g)) {
        const int zonen = istParameterAllg(index) ? 1 : ANZ_ZONEN;
        for (T_INTEGER16 z = 0; z < zonen; ++z) {
            const T_INTEGER32 v = get_parameter(index, z, LESE_RAM);
            const bool aus = iHatParameterScanOff(index) && v <= get_scan_grenze(index, T_UNSIGNED8(z), false);
            const T_INTEGER32 e = dr_parameter[index].earom_adr >= 0 ? get_parameter(index, z, LESE_EAROM_WERT) : v;
            a[{index, z}] = {v, e, aus};
        }
    }
    return a;
}

class EinheitenRundreise : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        BelegeRundeWerte();
        vFkt_EinheitenMerken();
    }
    void TearDown() override { SetzeParameterZurueck(); }

    static void setze(T_INTEGER16 index, T_INTEGER32 wert, T_INTEGER16 zone = 0)
    {
        put_parameter(index, zone, T_INTEGER16(wert), SPEICHERN_SOFORT, FALSE);
    }

    // The unit parameter written as a peer writes it, then what it queued
    // stored.
    static void wechsle(eGroesse g, T_INTEGER16 einheit)
    {
        ASSERT_TRUE(put_parameter_pre(einheitParameter[g], 0, einheit, SPEICHERN, true, true));
        ASSERT_EQ(get_parameter(einheitParameter[g], 0, LESE_RAM), einheit);
        CheckStackCountDelay();
    }

    // OFF as it was before, and every other value not OFF.
    static void pruefeAus(const Abbild &vorher, const std::string &weg)
    {
        for (const auto &[schluessel, w] : vorher) {
            const auto [index, zone] = schluessel;
            const T_INTEGER32 v = get_parameter(T_INTEGER16(index), T_INTEGER16(zone), LESE_RAM);
            const bool aus = iHatParameterScanOff(T_INTEGER16(index))
                             && v <= get_scan_grenze(T_INTEGER16(index), T_UNSIGNED8(zone), false);
            EXPECT_EQ(aus, w.aus) << weg << ": parameter " << index << " zone " << zone << " = " << v;
        }
    }

    static void pruefeGleich(const Abbild &vorher, const Abbild &nachher, const std::string &weg)
    {
        for (const auto &[schluessel, w] : vorher) {
            const Wert &n = nachher.at(schluessel);
            EXPECT_EQ(n.ram, w.ram) << weg << ": parameter " << schluessel.first << " zone " << schluessel.second;
            EXPECT_EQ(n.earom, w.earom) << weg << ": stored, parameter " << schluessel.first << " zone "
                                         << schluessel.second;
        }
    }
};

std::string weg(eGroesse g, std::initializer_list<T_INTEGER16> einheiten)
{
    std::string s = std::to_string(einheitParameter[g]) + ":";
    for (T_INTEGER16 e : einheiten)
        s += " " + std::to_string(e);
    return s;
}

// Each unit parameter alone: from each of its units to each other (and on
// to a third) and back, every stored value of its quantity, every zone,
// the distributor's scale and limits, reads as before, and what was OFF is
// OFF in every unit on the way (a circuit's flow minimum at OFF does not
// become a limit of 0.5 gal/min).
TEST_F(EinheitenRundreise, EachUnitToEachOtherAndBackLeavesEveryValue)
{
    for (eGroesse g : {TEMPERATUR, DRUCK, FLUSS}) {
        const std::vector<T_INTEGER16> &einheiten = einheitenVon[g];
        for (T_INTEGER16 u : einheiten) {
            SetUp();
            wechsle(g, u);
            // As entered in U: nothing of the way there kept.
            vFkt_HerkunftVergessen();
            const Abbild start = abbild(g);
            for (T_INTEGER16 v : einheiten) {
                if (v == u)
                    continue;
                wechsle(g, v);
                pruefeAus(start, weg(g, {u, v}));
                wechsle(g, u);
                pruefeGleich(start, abbild(g), weg(g, {u, v, u}));
                for (T_INTEGER16 w : einheiten) {
                    if (w == u || w == v)
                        continue;
                    wechsle(g, v);
                    wechsle(g, w);
                    pruefeAus(start, weg(g, {u, v, w}));
                    wechsle(g, u);
                    pruefeGleich(start, abbild(g), weg(g, {u, v, w, u}));
                }
            }
        }
    }
}

// All three together: each changed, in one order there and another back,
// and as a parameter set's units change them (one step for the three).
TEST_F(EinheitenRundreise, AllThreeUnitsTogetherAndBackLeaveEveryValue)
{
    auto alle = [] {
        Abbild a;
        for (eGroesse g : {TEMPERATUR, DRUCK, FLUSS}) {
            const Abbild b = abbild(g);
            a.insert(b.begin(), b.end());
        }
        return a;
    };
    const Abbild start = alle();
    wechsle(TEMPERATUR, 1);
    wechsle(FLUSS, 3);
    wechsle(DRUCK, 2);
    wechsle(FLUSS, 2);
    wechsle(TEMPERATUR, 2);
    pruefeAus(start, "degF, gal/min, psi, m3/h, 0.1 degC");
    wechsle(DRUCK, 1);
    wechsle(FLUSS, 1);
    wechsle(TEMPERATUR, 0);
    pruefeGleich(start, alle(), "back in another order");

    vFkt_EinheitenDesSatzes(1, 2, 3);
    pruefeAus(start, "a set's units");
    vFkt_EinheitenDesSatzes(0, 1, 1);
    const Abbild zurueck = alle();
    for (const auto &[schluessel, w] : start)
        EXPECT_EQ(zurueck.at(schluessel).ram, w.ram)
            << "a set's units and back: parameter " << schluessel.first << " zone " << schluessel.second;
}

} // namespace

namespace {

// ---- Round trips across restarts, an import and a factory reset ----

// What must come back: every stored value of the quantity in RAM and in
// the EEPROM, the board's words (its EEPROM as the simulated board holds
// it) and the unit's image of them.
struct Stand {
    std::map<std::pair<int, int>, std::pair<T_INTEGER32, T_INTEGER32>> werte;
    std::vector<int> board, bild;
};

// A unit with distributor 1, the board fresh from the factory adopted with
// yes, on a host root of its own; starts as the unit starts (the
// parameters from their stored words, the image from its file, the board
// read anew) on the same root and boards.
class EinheitenNeustart : public ::testing::Test {
protected:
    HostRoot root;
    UnitHarness h;
    UsbStick stick{root};

    void SetUp() override
    {
        ReglerInitState = 0;
        StarteParameterSpeicher();
        put_parameter(GER_KONF_QVM_WQX, 0, 1, SPEICHERN_SOFORT, FALSE);
        const std::vector<eDFTexte> gefragt = starte(true);
        ASSERT_EQ(gefragt, std::vector<eDFTexte>{T1420_WV1NichtErkanntTransferWV1ToQVM});
        // Values that round, each written through to the board; the
        // circuits as the operator set them: circuit 1's flow minimum 2.5
        // l/min, circuit 2's OFF, circuit 3's 3.3.
        {
            // One image file for all of them, as the circuits' page writes
            // its limits.
            WVBildDateiSammler einmal;
            BelegeRundeWerte([this] { abfliessen(40); });
            for (const auto &[zone, wert] : {std::pair<T_INTEGER16, T_INTEGER16>{0, 25}, {1, 19}, {2, 33}})
                put_parameter(ALARM_FLOW_CIR_MIN_X, zone, wert, SPEICHERN, FALSE);
        }
        ASSERT_TRUE(bFkt_IstAus(ALARM_FLOW_CIR_MIN_X, 1, Para(ALARM_FLOW_CIR_MIN_X, 1)));
        abfliessen(0);
        // The set-point limit no higher than the board's highest
        // temperature, or every start would say so.
        ASSERT_TRUE(put_parameter_pre(OBERE_GRENZE_SOLLWERT, 0, Para(TEMP_MAX), SPEICHERN, true, true));
        CheckStackCountDelay();
        vFkt_EinheitenMerken();
    }
    void TearDown() override { vWasserVerteilerBilderZuruecksetzen(); }

    // Runs the unit until at most REST words wait for board 1; then what
    // waits for the EEPROM stored.
    void abfliessen(int rest)
    {
        // Two words a board write cycle (0.6 s).
        for (int i = 0; i < 200 && i16SchreibAdresseWV1 > rest; ++i)
            h.run(0.6);
        ASSERT_LE(i16SchreibAdresseWV1, rest);
        CheckStackCountDelay();
    }

    // One start: what the start-up check of the boards showed (answered
    // with JA); VORHER runs between the board's read and the check.
    std::vector<eDFTexte> starte(bool ja = false, const std::function<void()> &vorher = {})
    {
        vWasserVerteilerBilderZuruecksetzen();
        StarteParameterSpeicher();
        h.start();
        h.run(4.0); // the board's EEPROM is read
        EXPECT_FALSE(bLeseStatusWV1);
        if (vorher)
            vorher();
        std::vector<eDFTexte> gezeigt;
        PruefeVerteilerBoards([&](eDFTexte text, eDFTexte, eDFTexte, const QString &) {
            gezeigt.push_back(text);
            return ja;
        });
        abfliessen(0);
        return gezeigt;
    }

    // A restart: nothing to ask about the board, no word of it moved, the
    // flow scale the measurement takes (in l/min, from the exact values)
    // the board's.
    void neustart(eGroesse g, const std::string &wo)
    {
        const Stand vorher = stand(g);
        LogMitschnitt log;
        EXPECT_EQ(starte(), std::vector<eDFTexte>{}) << wo << ": a question at the restart";
        EXPECT_FALSE(log.enthaelt(QStringLiteral("EinheitenHerkunft.dat")))
            << wo << ": the record refused: "
            << log.zeilen().filter(QStringLiteral("EinheitenHerkunft")).join(QLatin1Char('\n')).toStdString();
        const Stand nachher = stand(g);
        EXPECT_EQ(nachher.board, vorher.board) << wo << ": the board's words moved at the restart";
        EXPECT_EQ(nachher.bild, vorher.bild) << wo << ": the image moved at the restart";
        for (const auto &[index, wort] : {std::pair<T_INTEGER16, int>{KONF_DF_FLOW_LOW, WV_1_EA_KONF_DF_FLOW_LOW},
                                          {KONF_DF_FLOW_HIGH, WV_1_EA_KONF_DF_FLOW_HIGH}})
            EXPECT_EQ(std::llround(f64Fkt_DurchflussLminExakt(index, 0)), int16_t(h.sim().eepromWord(0, wort)))
                << wo << ": the flow scale after the restart, parameter " << index;
        ausAmLimit(g, wo + ", restarted");
    }

    void wechsle(eGroesse g, T_INTEGER16 einheit)
    {
        ASSERT_TRUE(put_parameter_pre(einheitParameter[g], 0, einheit, SPEICHERN, true, true));
        abfliessen(0);
        ausAmLimit(g, "in unit " + std::to_string(einheit));
    }

    // Stored in degF: the distributor's highest circuit temperature
    // TEMP_MAX 191, below the set-point limit 212, SP_MAX 203, ALARM_VL 208
    // and WEITERE: every start lowers the limit to TEMP_MAX.
    void grenzeUeberVerteiler(std::initializer_list<std::pair<T_INTEGER16, T_INTEGER16>> weitere = {})
    {
        wechsle(TEMPERATUR, F);
        for (const auto &[index, wert] : {std::pair<T_INTEGER16, T_INTEGER16>{TEMP_MAX, 191},
                                          {OBERE_GRENZE_SOLLWERT, 212}, {SP_MAX, 203}, {ALARM_VL, 208}})
            ASSERT_TRUE(put_parameter_pre(index, 0, wert, SPEICHERN, true, true)) << index;
        for (const auto &[index, wert] : weitere)
            ASSERT_TRUE(put_parameter_pre(index, 0, wert, SPEICHERN, true, true)) << index;
        abfliessen(0);
    }

    // Every value of the quantity that is OFF is stored at its lower limit,
    // not below it (as OFF reads on a board, -1 for a temperature): every
    // OFF of the start lies at its limit, and so it stays in every unit.
    static void ausAmLimit(eGroesse g, const std::string &wo)
    {
        for (T_INTEGER16 index : werteDer(g)) {
            for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z) {
                const T_INTEGER32 v = Para(index, z), unten = get_scan_grenze(index, T_UNSIGNED8(z), false);
                if (gespeichert(index, z) && bFkt_IstAus(index, z, v)) {
                    EXPECT_EQ(v, unten) << wo << ": OFF below its limit, parameter " << index << " zone " << z;
                }
            }
        }
    }

    Stand stand(eGroesse g)
    {
        Stand s;
        for (T_INTEGER16 index : werteDer(g))
            for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z)
                if (gespeichert(index, z))
                    s.werte[{index, z}] = {Para(index, z), get_parameter(index, z, LESE_EAROM_WERT)};
        for (int n = WV_EA_BOARD_ERSTES; n <= WV_EA_SERVICE_LETZTES; ++n) {
            s.board.push_back(int16_t(h.sim().eepromWord(0, n)));
            s.bild.push_back(WV_ParameterSatz->InternWV1EEPROMcopy[n]);
        }
        return s;
    }

    static void vergleicheWerte(const Stand &soll, const Stand &ist, const std::string &wo)
    {
        for (const auto &[schluessel, w] : soll.werte) {
            const auto &n = ist.werte.at(schluessel);
            EXPECT_EQ(n.first, w.first) << wo << ": parameter " << schluessel.first << " zone " << schluessel.second;
            EXPECT_EQ(n.second, w.second) << wo << ": stored, parameter " << schluessel.first << " zone "
                                          << schluessel.second;
        }
    }

    static void vergleiche(const Stand &soll, const Stand &ist, const std::string &wo)
    {
        vergleicheWerte(soll, ist, wo);
        for (size_t i = 0; i < soll.board.size(); ++i) {
            EXPECT_EQ(ist.board[i], soll.board[i]) << wo << ": board word " << WV_EA_BOARD_ERSTES + i;
            EXPECT_EQ(ist.bild[i], soll.bild[i]) << wo << ": image word " << WV_EA_BOARD_ERSTES + i;
        }
    }

    // Each unit U of the quantity to each other V and back, across one
    // restart in V and across two; and from U across a restart in another
    // unit and the import of a set exported in U, and across a restart and
    // the factory reset to the backup set saved in U (both bring U back
    // themselves; then once more there and back). Each time every stored
    // value of the quantity, every zone, and every word of the board reads
    // as it did in U, and no start asks about the board.
    void rundreisen(eGroesse g)
    {
        const std::vector<T_INTEGER16> &einheiten = einheitenVon[g];
        for (T_INTEGER16 u : einheiten) {
            wechsle(g, u);
            // As entered in U: nothing of the way there kept but what the
            // board's words hold.
            vFkt_HerkunftVergessen();
            // A pressure entered in psi that no tenth of a bar gives (89 psi
            // is 6.1 bar, and 6.1 bar 88 psi): only the record of exact
            // values brings it back from bar across a restart.
            if (g == DRUCK && para(DRUCK_EINHEITEN) == 2) {
                T_INTEGER16 v = T_INTEGER16(Para(HOCHDRUCK));
                while (i16Fkt_DruckUmrechnen(i16Fkt_DruckUmrechnen(v, 2, 1), 1, 2) == v)
                    --v;
                ASSERT_EQ(check_scan_grenzen(HOCHDRUCK, 0, v), 0) << v;
                put_parameter(HOCHDRUCK, 0, v, SPEICHERN, FALSE);
                abfliessen(0);
            }
            const QByteArray satz = baFkt_ParametersatzDatei();
            SchreibeZweitenParameterSatz();
            CheckStackCountDelay();
            const Stand start = stand(g);
            std::vector<T_INTEGER16> andere;
            for (T_INTEGER16 v : einheiten)
                if (v != u)
                    andere.push_back(v);
            auto weg = [&](T_INTEGER16 v, const std::string &was) {
                return "parameter " + std::to_string(einheitParameter[g]) + " " + std::to_string(u) + "->"
                       + std::to_string(v) + was;
            };
            for (T_INTEGER16 v : andere) {
                wechsle(g, v);
                neustart(g, weg(v, ""));
                wechsle(g, u);
                vergleiche(start, stand(g), weg(v, ", a restart, back"));

                wechsle(g, v);
                neustart(g, weg(v, ""));
                neustart(g, weg(v, ", the second"));
                wechsle(g, u);
                vergleiche(start, stand(g), weg(v, ", two restarts, back"));
            }
            // There and back once more after each, from the new image.
            auto nochmal = [&](T_INTEGER16 v, const std::string &was) {
                wechsle(g, v);
                neustart(g, weg(v, was));
                wechsle(g, u);
                vergleiche(start, stand(g), weg(v, was + ", there and back again"));
            };
            const T_INTEGER16 v1 = andere.front(), v2 = andere.back();
            wechsle(g, v1);
            neustart(g, weg(v1, ""));
            stick.Schreibe(QStringLiteral("LogPara.bin"), satz);
            ASSERT_EQ(LeseParametersatz2(), 0) << weg(v1, "");
            abfliessen(0);
            vergleiche(start, stand(g), weg(v1, ", a restart, the import"));
            nochmal(v1, ", after the import");

            wechsle(g, v2);
            neustart(g, weg(v2, ""));
            ASSERT_TRUE(bFkt_WerksReset()) << weg(v2, "");
            abfliessen(0);
            vergleiche(start, stand(g), weg(v2, ", a restart, the factory reset"));
            nochmal(v2, ", after the factory reset");
        }
    }
};

TEST_F(EinheitenNeustart, TemperatureUnitsComeBackAcrossRestartsAnImportAndAFactoryReset) { rundreisen(TEMPERATUR); }

// ---- A unit change cut off at any moment ----

// Every file of the host root (the EEPROMs, the record, the journal, the
// distributor image), as a power cut leaves them, and the words of the
// simulated board (its own EEPROM, key "board").
using Dateien = std::map<QString, QByteArray>;

Dateien Sichere(const HostRoot &root, UnitHarness &h)
{
    Dateien d;
    for (int n = 0; n <= WV_EA_SERVICE_LETZTES; ++n) {
        const uint16_t w = h.sim().eepromWord(0, n);
        d["board"] += char(w & 0xFF);
        d["board"] += char(w >> 8);
    }
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            d[it.filePath()] = f.readAll();
    }
    return d;
}

void Stelle(const HostRoot &root, UnitHarness &h, const Dateien &d)
{
    for (const auto &[pfad, inhalt] : Sichere(root, h))
        if (!d.count(pfad))
            QFile::remove(pfad);
    const QByteArray &board = d.at("board");
    for (int n = 0; n * 2 + 1 < board.size(); ++n)
        h.sim().setEepromWord(0, n, uint16_t(uint8_t(board[2 * n]) | uint8_t(board[2 * n + 1]) << 8));
    for (const auto &[pfad, inhalt] : d) {
        if (pfad == "board")
            continue;
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << pfad.toStdString();
        f.write(inhalt);
    }
}

// The unit parameter written as a peer writes it; at each kill point the
// files are taken as a stop there would leave them, the change then ends,
// and the unit starts on the files of the kill: the unit and every stored
// value of the quantity, every zone and OFF limit, as before the change (a
// stop before it was answered) or as the clean change left them (a stop
// after), no memory error, no record line refused.
class EinheitenAbbruch : public EinheitenNeustart {
protected:
    enum Punkt { PARAMETER_GESCHRIEBEN, MITTEN, GEMELDET, HALB_GESPEICHERT, GESPEICHERT, GEORDNETES_ENDE };

    // The files at the kill point P of the change to EINHEIT; none where
    // the change has no such point (bar and no pressure unit: nothing to
    // convert).
    std::optional<Dateien> abbruch(eGroesse g, T_INTEGER16 einheit, Punkt p)
    {
        std::optional<Dateien> d;
        {
            EinheitenHaken haken([&](int schritt) {
                if ((p == PARAMETER_GESCHRIEBEN && schritt == EINHEITEN_SCHRITT_PARAMETER)
                    || (p == MITTEN && schritt == 2)) {
                    // The storage thread's steps meanwhile.
                    for (int i = 0; i < 5; ++i)
                        main_EAStack();
                    d = Sichere(root, h);
                }
            });
            EXPECT_TRUE(put_parameter_pre(einheitParameter[g], 0, einheit, SPEICHERN, true, true));
        }
        switch (p) {
        case PARAMETER_GESCHRIEBEN:
        case MITTEN:
            break;
        case GEMELDET:
            d = Sichere(root, h);
            break;
        case HALB_GESPEICHERT: {
            // The journal's first half of words stored, as a stop in the
            // middle of the set's step leaves the EEPROM.
            const QList<QByteArray> zeilen = root.read("/home/root/EaSammel.dat").split('\n');
            EXPECT_GT(zeilen.size(), 3);
            const int n = zeilen.value(0).mid(10, 4).toInt();
            for (int i = 1; i <= n / 2; ++i)
                earom_store_tripel(T_INTEGER16(zeilen[i].left(5).toInt()), T_INTEGER16(zeilen[i].mid(6, 6).toInt()),
                                   nullptr);
            d = Sichere(root, h);
            break;
        }
        case GESPEICHERT:
            main_EAStack();
            d = Sichere(root, h);
            break;
        case GEORDNETES_ENDE:
            CheckStackCountDelay();
            d = Sichere(root, h);
            break;
        }
        return d;
    }

    void tabelle(eGroesse g)
    {
        // From the first unit with units (degC, bar, l/min) to each other
        // that converts and back.
        const T_INTEGER16 u = 1 - (g == TEMPERATUR);
        wechsle(g, u);
        const Dateien anfang = Sichere(root, h);
        const Stand vorher = stand(g);
        const char *punkte[] = {"unit parameter written", "in the middle", "answered", "half stored", "stored",
                                "orderly end"};
        const eEinheitGroesse groesse = g == TEMPERATUR ? eEinheitGroesse::Temperatur
                                        : g == DRUCK    ? eEinheitGroesse::Druck
                                                        : eEinheitGroesse::Fluss;
        for (T_INTEGER16 v : einheitenVon[g]) {
            if (v == u || i16Fkt_GroesseUmrechnen(groesse, 100, u, v) == 100)
                continue;
            for (const auto &[von, nach] : {std::pair<T_INTEGER16, T_INTEGER16>{u, v}, {v, u}}) {
                // From VON, the clean change to NACH.
                Stelle(root, h, anfang);
                starte();
                if (von != u)
                    wechsle(g, von);
                const Dateien start = Sichere(root, h);
                const Stand alt = von == u ? vorher : stand(g);
                wechsle(g, nach);
                const Stand neu = stand(g);
                for (int p = PARAMETER_GESCHRIEBEN; p <= GEORDNETES_ENDE; ++p) {
                    const std::string wo = "parameter " + std::to_string(einheitParameter[g]) + " "
                                           + std::to_string(von) + "->" + std::to_string(nach) + ", stopped "
                                           + punkte[p];
                    Stelle(root, h, start);
                    starte();
                    vergleiche(alt, stand(g), wo + ": before");
                    const std::optional<Dateien> beimAbbruch = abbruch(g, nach, Punkt(p));
                    if (!beimAbbruch)
                        continue;
                    Stelle(root, h, *beimAbbruch);
                    LogMitschnitt log;
                    err8 = 0;
                    // The board's words the change rewrote (an OFF word is
                    // the unit's own) reach the board seconds after it; a
                    // stop before leaves them to the start, which writes
                    // them without asking.
                    EXPECT_EQ(starte(), std::vector<eDFTexte>{}) << wo << ": a question at the restart";
                    EXPECT_EQ(int(err8), 0) << wo << ": a memory error at the restart";
                    EXPECT_FALSE(log.enthaelt(QStringLiteral("verworfen"))) << wo << ": "
                                                                          << log.zeilen().join('\n').toStdString();
                    const bool gemacht = p >= GEMELDET;
                    EXPECT_EQ(para(einheitParameter[g]), gemacht ? nach : von) << wo;
                    vergleiche(gemacht ? neu : alt, stand(g), wo);
                    ausAmLimit(g, wo);
                }
            }
        }
        Stelle(root, h, anfang);
    }
};

TEST_F(EinheitenAbbruch, ATemperatureUnitChangeStoppedAtAnyMomentComesBackWholeOrNotAtAll) { tabelle(TEMPERATUR); }

// A change to 0.1 degC stopped at its answer, before the board took the
// words it rewrote; at the next start a circuit's limit is written (as a
// peer or the circuits' page may) before the start compares the board,
// which rewrites the file of pending words. The comparison still finds the
// stop's words, asks nothing and writes them; and so does a start after a
// stop between that write and the comparison.
TEST_F(EinheitenAbbruch, AValueWrittenBeforeTheStartComparesTheBoardLeavesTheWordsAStopLeftToIt)
{
    const auto grenze = [] { put_parameter(ALARM_FLOW_CIR_MIN_X, 0, 30, SPEICHERN, FALSE); };
    wechsle(TEMPERATUR, 0);
    const Dateien start = Sichere(root, h);
    wechsle(TEMPERATUR, 2);
    grenze();
    abfliessen(0);
    const Stand soll = stand(TEMPERATUR);

    for (const bool nochEinStopp : {false, true}) {
        const std::string wo = nochEinStopp ? "a stop before the comparison too" : "one stop";
        Stelle(root, h, start);
        starte();
        const std::optional<Dateien> beimAbbruch = abbruch(TEMPERATUR, 2, GEMELDET);
        ASSERT_TRUE(beimAbbruch);
        Stelle(root, h, *beimAbbruch);
        LogMitschnitt log;
        if (nochEinStopp) {
            vWasserVerteilerBilderZuruecksetzen();
            StarteParameterSpeicher();
            h.start();
            h.run(4.0);
            grenze();
            // Stopped here: the next start finds the files as they stand.
            EXPECT_EQ(starte(), std::vector<eDFTexte>{}) << wo << ": a question at the start";
        } else {
            EXPECT_EQ(starte(false, grenze), std::vector<eDFTexte>{}) << wo << ": a question at the start";
        }
        EXPECT_TRUE(log.enthaelt(QStringLiteral("nachgeschrieben"))) << wo;
        EXPECT_EQ(para(GRAD_C_F), 2) << wo;
        vergleiche(soll, stand(TEMPERATUR), wo);
    }
    Stelle(root, h, start);
}
// The same stop, the file of pending words not as the unit writes it: one
// line of another form and no word of the file is written; the words the
// stop left are OFF words (OFF follows the unit), which the start writes
// as such without asking.
TEST_F(EinheitenAbbruch, AFileOfPendingWordsWithALineOfAnotherFormWritesNothing)
{
    wechsle(TEMPERATUR, 0);
    const Dateien start = Sichere(root, h);
    const std::optional<Dateien> beimAbbruch = abbruch(TEMPERATUR, 2, GEMELDET);
    ASSERT_TRUE(beimAbbruch);
    const QString datei = QStringLiteral("/home/root/WV_Ausstehend.dat");
    const QByteArray heil = beimAbbruch->at(root.file(datei));
    const QList<QByteArray> zeilen = heil.split('\n');
    ASSERT_GE(zeilen.size(), 2) << heil.toStdString();
    const QByteArray erste = zeilen[0];
    const std::pair<const char *, QByteArray> faelle[] = {
        {"check field", erste.left(12) + (erste.mid(12, 1) == "0" ? "1" : "0") + erste.mid(13)},
        {"a byte short", erste.left(11) + erste.mid(12)},
        {"board 3", "3" + erste.mid(1)},
        {"word 99", erste.left(2) + "99" + erste.mid(4)},
        {"its value changed to a negative one", erste.left(5) + "-" + erste.mid(6)},
        {"five fields", erste.left(11) + ":" + erste.mid(11)},
    };
    for (const auto &[was, zeile] : faelle) {
        Stelle(root, h, *beimAbbruch);
        QByteArray kaputt = heil;
        kaputt.replace(0, erste.size(), zeile);
        root.write(datei, kaputt);
        LogMitschnitt log;
        EXPECT_EQ(starte(), std::vector<eDFTexte>{}) << was;
        EXPECT_TRUE(log.enthaelt(QStringLiteral("WV_Ausstehend.dat Zeile 1 unbrauchbar"))) << was;
        EXPECT_FALSE(log.enthaelt(QStringLiteral("stand noch aus"))) << was;
    }
    Stelle(root, h, start);
}

TEST_F(EinheitenAbbruch, APressureUnitChangeStoppedAtAnyMomentComesBackWholeOrNotAtAll) { tabelle(DRUCK); }
TEST_F(EinheitenAbbruch, AFlowUnitChangeStoppedAtAnyMomentComesBackWholeOrNotAtAll) { tabelle(FLUSS); }
TEST_F(EinheitenNeustart, PressureUnitsComeBackAcrossRestartsAnImportAndAFactoryReset) { rundreisen(DRUCK); }
TEST_F(EinheitenNeustart, FlowUnitsComeBackAcrossRestartsAnImportAndAFactoryReset) { rundreisen(FLUSS); }

} // namespace

namespace {

// ---- Exact values: written otherwise, a new image, the record ----

class ExakteWerte : public ::testing::Test {
protected:
    HostRoot root;

    void SetUp() override
    {
        SetzeParameterZurueck();
        StarteParameterSpeicher();
        BelegeRundeWerte();
        vFkt_EinheitenMerken();
    }
    void TearDown() override { SetzeParameterZurueck(); }

    static void einstellen(T_INTEGER16 index, T_INTEGER16 wert, T_INTEGER16 zone = 0)
    {
        ASSERT_TRUE(put_parameter_pre(index, zone, wert, SPEICHERN, true, true));
        CheckStackCountDelay();
    }
    static T_INTEGER32 ram(T_INTEGER16 index, T_INTEGER16 zone = 0) { return get_parameter(index, zone, LESE_RAM); }
    QByteArray aufzeichnung() const { return root.read("/home/root/EinheitenHerkunft.dat"); }
};

QByteArray Zeile(const char *satz) { return QByteArray(satz) + sFkt_PruefFeld(satz).toLatin1() + "\r\n"; }

// 18.0 l/min reads 1.1 m3/h. Written again in m3/h, whatever the number
// (1.2 and then 1.1 again, or 1.1 at once), it is 1.1 m3/h, 18.3 l/min back
// in l/min; left alone it is 18.0 again. The same for a circuit's value.
TEST_F(ExakteWerte, AValueWrittenAgainIsItsOwnExactValueWhateverTheNumber)
{
    const struct {
        T_INTEGER16 index, zone, lmin;
    } werte[] = {{KONF_DF_FLOW_HIGH, 0, 180}, {ALARM_FLOW_CIR_MIN_X, 5, 155}};
    const std::vector<std::vector<int>> schreiben = {{}, {1, 0}, {0}}; // added to the m3/h value
    for (const auto &w : werte) {
        for (const std::vector<int> &folge : schreiben) {
            einstellen(w.index, w.lmin, w.zone);
            einstellen(DURCHFLUSS_EINHEITEN, 2);
            const auto m3h = T_INTEGER16(ram(w.index, w.zone));
            for (int d : folge)
                einstellen(w.index, T_INTEGER16(m3h + d), w.zone);
            einstellen(DURCHFLUSS_EINHEITEN, 1);
            EXPECT_EQ(ram(w.index, w.zone), folge.empty() ? w.lmin : i16Fkt_DurchflussUmrechnen(m3h, 2, 1))
                << "parameter " << w.index << " zone " << w.zone << ", " << folge.size() << " writes in m3/h";
        }
    }
}

// A set brought in (an import, the backup set) is a new parameter image:
// the hysteresis entered as 0.5 K reads 1 degF; the set brings 1 degF for
// it, and back in degC it is what 1 degF is, 0.6 K, not the 0.5 K the unit
// change came from. Without a set, 0.5 K again.
TEST_F(ExakteWerte, ANewParameterImageForgetsTheExactValuesBehindItsValues)
{
    UsbStick stick{root};
    const std::function<void()> bilder[] = {
        [] {},
        [&] {
            stick.Schreibe(QStringLiteral("LogPara.bin"), baFkt_ParametersatzDatei());
            ASSERT_EQ(LeseParametersatz2(), 0);
        },
        [] {
            SchreibeZweitenParameterSatz();
            CheckStackCountDelay();
            LadeZweitenParameterSatz();
        },
    };
    const char *was[] = {"no new image", "an import", "the backup set"};
    for (size_t i = 0; i < std::size(bilder); ++i) {
        einstellen(HYST_HI, 5);
        einstellen(GRAD_C_F, F);
        ASSERT_EQ(ram(HYST_HI), 1);
        bilder[i]();
        CheckStackCountDelay();
        ASSERT_EQ(ram(HYST_HI), 1) << was[i];
        einstellen(GRAD_C_F, C);
        EXPECT_EQ(ram(HYST_HI), i == 0 ? 5 : 6) << was[i];
    }
}

// The record after a change to m3/h holds each converted stored value with
// the exact one behind it (not the values that are their own), one checked
// line each; a start takes back the lines that fit the stored values and
// refuses the others, and the record then holds what was taken.
TEST_F(ExakteWerte, TheRecordKeepsTheExactValuesOfStoredValuesAndAStartTakesBackOnlyWhatFits)
{
    einstellen(DURCHFLUSS_EINHEITEN, 2);
    const QByteArray satz = aufzeichnung();
    EXPECT_TRUE(satz.contains(Zeile("0436:00:000010:1:000001:2:"))) << "KONF_DF_FLOW_LOW 0.1 m3/h is 1.0 l/min";
    EXPECT_TRUE(satz.contains(Zeile("0437:00:000180:1:000011:2:")));
    EXPECT_FALSE(satz.contains("0045:")) << "ISTWERT_DURCHFLUSS is not stored";
    EXPECT_EQ(satz.size() % 32, 0);

    const QByteArray gut = Zeile("0436:00:000010:1:000001:2:");
    QByteArray pruefFeldFalsch = Zeile("0437:00:000180:1:000011:2:");
    pruefFeldFalsch[26] = pruefFeldFalsch[26] == '0' ? '1' : '0';
    const QByteArray zeilen[] = {
        gut,
        pruefFeldFalsch,
        Zeile("0430:00:000021:1:000002:2:"),                              // FLOW_MIN stored as 1
        Zeile("0431:00:000170:1:000010:1:"),                              // FLOW_MAX in l/min: not in force
        Zeile("0211:00:000047:1:000003:2:"), Zeile("0211:00:000048:1:000003:2:"), // named twice
        Zeile("0003:00:000010:1:000001:2:"),                              // a parameter without units
        Zeile("0011:00:000500:1:000001:2:"),                              // ALARM_FLOW: 50.0 l/min is no 0.1 m3/h
        "0436:00:10:1:1:2:0000\r\n",                                      // unreadable
    };
    QByteArray datei;
    for (const QByteArray &z : zeilen)
        datei += z;
    root.write("/home/root/EinheitenHerkunft.dat", datei);
    LogMitschnitt log;
    StarteParameterSpeicher();
    T_INTEGER16 wert = 0, einheit = 0;
    EXPECT_TRUE(bFkt_ExakterWert(KONF_DF_FLOW_LOW, 0, 1, wert, einheit));
    EXPECT_EQ(std::make_pair(wert, einheit), std::make_pair(T_INTEGER16(10), T_INTEGER16(1)));
    for (T_INTEGER16 index : {KONF_DF_FLOW_HIGH, FLOW_MIN, FLOW_MAX, PUMPE_DURCHFLUSS_WERT, ALARM_FLOW})
        EXPECT_FALSE(bFkt_ExakterWert(index, 0, T_INTEGER16(ram(index)), wert, einheit)) << index;
    EXPECT_TRUE(log.enthaelt(QStringLiteral("EinheitenHerkunft.dat: 8 Eintraege verworfen"))) << log.zeilen().join('\n').toStdString();
    CheckStackCountDelay();
    EXPECT_EQ(aufzeichnung(), gut);
}

// The record follows what is stored, not RAM: ALARM_FLOW 17.0 l/min stored
// as 1.0 m3/h keeps its line through a write to RAM alone and the store
// steps after it, and after a restart back in l/min it is 17.0 again, not
// 16.7.
TEST_F(ExakteWerte, AWriteToRamAloneLeavesTheExactValueOfTheStoredOne)
{
    einstellen(ALARM_FLOW, 170);
    einstellen(DURCHFLUSS_EINHEITEN, 2);
    const QByteArray zeile = Zeile("0011:00:000170:1:000010:2:");
    ASSERT_TRUE(aufzeichnung().contains(zeile));
    put_parameter(ALARM_FLOW, 0, 12, NUR_RAM, FALSE);
    for (int i = 0; i < 3; ++i)
        main_EAStack();
    EXPECT_TRUE(aufzeichnung().contains(zeile)) << "a write to RAM alone took the stored value's exact value";
    StarteParameterSpeicher();
    EXPECT_EQ(ram(ALARM_FLOW), 10);
    einstellen(DURCHFLUSS_EINHEITEN, 1);
    EXPECT_EQ(ram(ALARM_FLOW), 170);

    // Stored again with the same number, 1.0 m3/h is its own exact value,
    // across a restart too: 16.7 l/min.
    einstellen(DURCHFLUSS_EINHEITEN, 2);
    einstellen(ALARM_FLOW, 10);
    EXPECT_FALSE(aufzeichnung().startsWith("0011:") || aufzeichnung().contains("\n0011:"));
    StarteParameterSpeicher();
    einstellen(DURCHFLUSS_EINHEITEN, 1);
    EXPECT_EQ(ram(ALARM_FLOW), 167);
}

// The diagnosis switches the units in RAM alone and back: every zone as
// stored (a second distributor's circuits too), the record as it was, and
// the exact values behind the stored values still there for the next
// change.
TEST_F(ExakteWerte, UnitsSwitchedInRamAloneAndBackKeepEveryZoneAndEveryExactValue)
{
    for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z)
        einstellen(ALARM_FLOW_CIR_MIN_X, T_INTEGER16(25 + z), z);
    einstellen(ALARM_FLOW, 170);
    einstellen(DURCHFLUSS_EINHEITEN, 2);
    // The second distributor's circuits entered in m3/h, just above OFF.
    for (T_INTEGER16 z = 8; z < ANZ_ZONEN; ++z) {
        const T_INTEGER32 aus = get_scan_grenze(ALARM_FLOW_CIR_MIN_X, T_UNSIGNED8(z), false);
        einstellen(ALARM_FLOW_CIR_MIN_X, T_INTEGER16(aus + 1), z);
    }
    std::vector<T_INTEGER32> vorher;
    for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z)
        vorher.push_back(ram(ALARM_FLOW_CIR_MIN_X, z));
    const QByteArray satz = aufzeichnung();
    ASSERT_TRUE(satz.contains(Zeile("0011:00:000170:1:000010:2:")));

    ASSERT_TRUE(put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 1, NUR_RAM, false, false));
    ASSERT_EQ(ram(ALARM_FLOW), 170);
    for (int i = 0; i < 3; ++i)
        main_EAStack();
    AlleEinheitenZurueck();
    CheckStackCountDelay();
    EXPECT_EQ(ram(DURCHFLUSS_EINHEITEN), 2);
    for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z)
        EXPECT_EQ(ram(ALARM_FLOW_CIR_MIN_X, z), vorher[size_t(z)]) << "zone " << z;
    EXPECT_EQ(aufzeichnung(), satz);
    einstellen(DURCHFLUSS_EINHEITEN, 1);
    EXPECT_EQ(ram(ALARM_FLOW), 170);
    for (T_INTEGER16 z = 0; z < 8; ++z)
        EXPECT_EQ(ram(ALARM_FLOW_CIR_MIN_X, z), 25 + z) << "zone " << z;
}

// A value written otherwise leaves the record at the next store step,
// before the value it was written with reaches the EEPROM: looked at while
// that step is held at the device (its file's lock taken here), so that a
// stop at the word's write finds no line the stored value contradicts.
// Written as a parameter, and its word queued alone: a step of the storage
// thread may take the word between the write's queuing and the bookkeeping
// of the exact value behind it.
TEST_F(ExakteWerte, AValueWrittenOtherwiseLeavesTheRecordBeforeItsValueIsStored)
{
    const struct {
        const char *name;
        std::function<void()> schreibe;
    } faelle[] = {
        {"as a parameter", [] { put_parameter(KONF_DF_FLOW_HIGH, 0, 12, SPEICHERN, FALSE); }},
        {"its word queued alone",
         [] { ASSERT_EQ(push_EAStack(T_INTEGER16(i32Fkt_ParameterWort(KONF_DF_FLOW_HIGH, 0)), 12), FALSE); }},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        einstellen(DURCHFLUSS_EINHEITEN, 1);
        einstellen(KONF_DF_FLOW_HIGH, 180);
        einstellen(DURCHFLUSS_EINHEITEN, 2);
        ASSERT_TRUE(aufzeichnung().contains(Zeile("0437:00:000180:1:000011:2:")));
        ASSERT_NO_FATAL_FAILURE(f.schreibe());
        ASSERT_EQ(i16Fkt_EAStackAnzahl(), 1);
        std::future<T_BOOL> schritt; // its end waited for once the device is free again
        {
            const T_INTEGER32 wort = i32Fkt_ParameterWort(KONF_DF_FLOW_HIGH, 0);
            QMutexLocker geraet(wort > EXT_EAROM_INDEX ? &MutexExtEEPROM : &MutexEEPROM);
            schritt = std::async(std::launch::async, main_EAStack);
            EXPECT_TRUE(Warte([&] { return !aufzeichnung().contains("0437:"); }, Frist(5000)))
                << "the record still names the old value as its word is being stored";
            EXPECT_EQ(schritt.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
                << "the step ended without writing to the device";
        }
        EXPECT_EQ(schritt.get(), FALSE);
        EXPECT_EQ(get_parameter(KONF_DF_FLOW_HIGH, 0, LESE_EAROM_WERT), 12);
        EXPECT_FALSE(aufzeichnung().contains("0437:")) << "the record names the old value after the step";
        EXPECT_TRUE(aufzeichnung().contains(Zeile("0436:00:000010:1:000001:2:")));
    }
}

} // namespace

namespace {

// ---- The record across a stop, a start and the start's set-point check ----

// The files of the host root (the record among them) and every stored word
// of every parameter, as a start finds them.
using Worte = std::map<std::pair<int, int>, T_INTEGER32>;

Worte GespeicherteWorte()
{
    Worte w;
    for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i)
        for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z)
            if (i32Fkt_ParameterWort(i, z) >= 0)
                w[{i, z}] = get_parameter(i, z, LESE_EAROM_WERT);
    return w;
}

class HerkunftBeimStart : public ExakteWerte {
protected:
    static constexpr const char *DATEI = "/home/root/EinheitenHerkunft.dat";

    // Each line of the record as (index, zone) and what it names.
    struct Satz {
        T_INTEGER16 index, zone, wert, einheit;
    };
    static std::vector<Satz> saetze(const QByteArray &datei)
    {
        std::vector<Satz> s;
        for (const QByteArray &z : datei.split('\n'))
            if (z.size() >= 26)
                s.push_back({T_INTEGER16(z.left(4).toInt()), T_INTEGER16(z.mid(5, 2).toInt()),
                             T_INTEGER16(z.mid(8, 6).toInt()), T_INTEGER16(z.mid(15, 1).toInt())});
        return s;
    }
    // Line N of DATEI with its first 26 bytes replaced by SATZ and its check
    // field made for them.
    static QByteArray ersetzt(const QByteArray &datei, int n, const QByteArray &satz)
    {
        QList<QByteArray> zeilen = datei.split('\n');
        zeilen[n] = satz + sFkt_PruefFeld(satz).toLatin1() + '\r';
        return zeilen.join('\n');
    }
};

// The unit in degF with the exact values of its temperatures from degC in
// the record; the record then as a stop, a damaged medium or an old backup
// leaves it. At the start no stored word moves, a refusal is logged, and a
// value comes back with its exact value exactly where its line fits: all
// of an intact record, all but the line that does not fit, none of an
// empty or missing one; a record that cannot be rewritten (a folder in its
// place, the folder not writable) is said so and changes nothing stored.
TEST_F(HerkunftBeimStart, NoStoredWordMovesAndAValueIsExactOnlyWhereItsLineFits)
{
    einstellen(GRAD_C_F, F);
    const QByteArray heil = aufzeichnung();
    const std::vector<Satz> alle = saetze(heil);
    ASSERT_GE(alle.size(), 4u) << heil.toStdString();
    const int k = 1; // the line a damage hits
    const Satz &betroffen = alle[size_t(k)];
    const QByteArray satzK = heil.split('\n')[k].left(26);
    // Another stored temperature without a line of its own.
    T_INTEGER16 ohneZeile = -1;
    for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2 && ohneZeile < 0; ++i)
        if (bFkt_FolgtEinheiten(i) && istParameterAllg(i) && gespeichert(i, 0)
            && std::none_of(alle.begin(), alle.end(), [&](const Satz &s) { return s.index == i; })
            && ram(i) != ram(betroffen.index, betroffen.zone))
            ohneZeile = i;
    ASSERT_GE(ohneZeile, 0) << heil.toStdString();

    const QString ordner = root.file(QStringLiteral("/home/root"));
    const auto chattr = [&](const char *was) {
        return QProcess::execute(QStringLiteral("chattr"), {QString::fromLatin1(was), ordner}) == 0;
    };
    // Immutable folders need root and ext4 or the like; elsewhere that row
    // is left out.
    const bool unveraenderlich = chattr("+i") && chattr("-i");
    struct Fall {
        const char *name;
        std::function<void()> stelle; // the record as the start finds it
        std::vector<int> nicht;       // lines that do not fit; -1: none fits
        bool gemeldet;                // a log line about the record
    };
    const Fall faelle[] = {
        {"intact", [&] { root.write(DATEI, heil); }, {}, false},
        {"truncated in its last line", [&] { root.write(DATEI, heil.left(heil.size() - 9)); },
         {int(alle.size()) - 1}, true},
        {"a bad check field",
         [&] {
             QByteArray d = heil;
             d[32 * k + 26] = d[32 * k + 26] == '0' ? '1' : '0';
             root.write(DATEI, d);
         },
         {k}, true},
        {"a line of another parameter",
         [&] { root.write(DATEI, ersetzt(heil, k, QByteArray::number(ohneZeile).rightJustified(4, '0') + satzK.mid(4))); },
         {k}, true},
        {"an exact value that does not convert to the stored one",
         [&] {
             root.write(DATEI, ersetzt(heil, k,
                                       satzK.left(8) + QByteArray::number(betroffen.wert + 500).rightJustified(6, '0')
                                           + satzK.mid(14)));
         },
         {k}, true},
        {"a unit its quantity has not", [&] { root.write(DATEI, ersetzt(heil, k, satzK.left(15) + "3" + satzK.mid(16))); },
         {k}, true},
        {"empty", [&] { root.write(DATEI, QByteArray()); }, {-1}, false},
        {"missing", [&] { QFile::remove(root.file(DATEI)); }, {-1}, false},
        {"a folder in its place",
         [&] {
             QFile::remove(root.file(DATEI));
             ASSERT_TRUE(QDir().mkpath(root.file(DATEI)));
         },
         {-1}, true},
        {"the folder not writable",
         [&] {
             root.write(DATEI, heil);
             ASSERT_TRUE(chattr("+i"));
         },
         {}, false},
    };
    for (const Fall &f : faelle) {
        if (!unveraenderlich && std::string(f.name) == "the folder not writable")
            continue;
        QDir(root.file(DATEI)).removeRecursively();
        f.stelle();
        const Worte vorher = GespeicherteWorte();
        LogMitschnitt log;
        StarteParameterSpeicher();
        // The write steps after the start (the record rewritten from what
        // was taken).
        for (int i = 0; i < 3; ++i)
            main_EAStack();
        chattr("-i");
        EXPECT_EQ(GespeicherteWorte(), vorher) << f.name << ": a stored word moved";
        EXPECT_EQ(int(err8), 0) << f.name;
        const bool gemeldet = log.enthaelt(QStringLiteral("EinheitenHerkunft.dat"));
        EXPECT_EQ(gemeldet, f.gemeldet)
            << f.name << ": " << log.zeilen().join('\n').toStdString();
        for (size_t n = 0; n < alle.size(); ++n) {
            const Satz &s = alle[n];
            const bool passt = !(f.nicht == std::vector<int>{-1})
                               && std::find(f.nicht.begin(), f.nicht.end(), int(n)) == f.nicht.end();
            T_INTEGER16 wert = 0, einheit = 0;
            const bool exakt = bFkt_ExakterWert(s.index, s.zone, T_INTEGER16(ram(s.index, s.zone)), wert, einheit);
            EXPECT_EQ(exakt, passt) << f.name << ": line " << n << ", parameter " << s.index << " zone " << s.zone;
            if (exakt && passt) {
                EXPECT_EQ(std::make_pair(wert, einheit), std::make_pair(s.wert, s.einheit))
                    << f.name << ": parameter " << s.index;
            }
        }
        T_INTEGER16 wert = 0, einheit = 0;
        EXPECT_FALSE(bFkt_ExakterWert(ohneZeile, 0, T_INTEGER16(ram(ohneZeile)), wert, einheit)) << f.name;
    }
    QDir(root.file(DATEI)).removeRecursively();

    // Stale: the record of the stored values before one of them was
    // written again. That line no longer fits; the others do.
    root.write(DATEI, heil);
    StarteParameterSpeicher();
    const T_INTEGER16 neu = T_INTEGER16(ram(betroffen.index, betroffen.zone) - 1);
    ASSERT_EQ(check_scan_grenzen(betroffen.index, T_UNSIGNED8(betroffen.zone), neu), 0);
    put_parameter(betroffen.index, betroffen.zone, neu, SPEICHERN, FALSE);
    CheckStackCountDelay();
    root.write(DATEI, heil);
    const Worte vorher = GespeicherteWorte();
    LogMitschnitt log;
    StarteParameterSpeicher();
    CheckStackCountDelay();
    EXPECT_EQ(GespeicherteWorte(), vorher) << "stale: a stored word moved";
    EXPECT_TRUE(log.enthaelt(QStringLiteral("EinheitenHerkunft.dat: 1 Eintraege verworfen")))
        << log.zeilen().join('\n').toStdString();
    for (size_t n = 0; n < alle.size(); ++n) {
        T_INTEGER16 wert = 0, einheit = 0;
        const Satz &s = alle[n];
        EXPECT_EQ(bFkt_ExakterWert(s.index, s.zone, T_INTEGER16(ram(s.index, s.zone)), wert, einheit), int(n) != k)
            << "stale: line " << n;
    }
}

} // namespace

namespace {

// The distributor's highest circuit temperature TEMP_MAX entered as 191
// degF, below the set-point limit: each start lowers the limit to it, in
// RAM alone (so the stored limit stays and the check runs again at the next
// start), and the set-point limits and the flow alarm below it follow, in
// RAM alone. degC, a start, degF, a start, twice: a unit change between
// the starts stores only what was stored, converted; the RAM-only values
// are converted in RAM. Each start says so, and each round gives the same
// values, in RAM and stored.
TEST_F(EinheitenNeustart, TheSameRoundTripGivesTheSameValuesAcrossTheStartsSetPointCheck)
{
    ASSERT_NO_FATAL_FAILURE(grenzeUeberVerteiler());
    const std::vector<eDFTexte> gesenkt{T1433_DIALOG_IntSPzuGrossReduziertAufWV1_SP};
    std::optional<Stand> erste[2];
    for (int runde = 0; runde < 2; ++runde) {
        for (const T_INTEGER16 einheit : {C, F}) {
            const std::string wo = "round " + std::to_string(runde) + ", unit " + std::to_string(einheit);
            wechsle(TEMPERATUR, einheit);
            EXPECT_EQ(starte(), gesenkt) << wo;
            EXPECT_EQ(Para(OBERE_GRENZE_SOLLWERT), Para(TEMP_MAX)) << wo;
            EXPECT_EQ(get_parameter(OBERE_GRENZE_SOLLWERT, 0, LESE_EAROM_WERT), einheit == C ? 100 : 212) << wo;
            EXPECT_EQ(get_parameter(SP_MAX, 0, LESE_EAROM_WERT), einheit == C ? 95 : 203) << wo;
            EXPECT_EQ(get_parameter(ALARM_VL, 0, LESE_EAROM_WERT), einheit == C ? 98 : 208) << wo;
            const Stand s = stand(TEMPERATUR);
            if (runde == 0)
                erste[einheit] = s;
            else
                vergleicheWerte(*erste[einheit], s, wo);
        }
    }
}

// The same limits (TEMP_MAX entered as 191 degF, below the set-point
// limit; set point 1 above it), a start in one temperature unit, then a
// change into another: the set-point limits and the values the start pulled
// down with them read in RAM as a start in the new unit gives them (191
// degF, 88.3 degC, not 190 degF converted from the 88 degC RAM held), and
// the stored ones as they were stored. Every pair of degC, degF and 0.1 degC.
TEST_F(EinheitenNeustart, AChangeAfterTheStartsSetPointCheckGivesTheLimitsAStartGives)
{
    ASSERT_NO_FATAL_FAILURE(grenzeUeberVerteiler({{SOLLWERT1, 200}}));
    const T_INTEGER16 grenzen[] = {OBERE_GRENZE_SOLLWERT, SP_MAX, SP_MIN, ALARM_VL, SOLLWERT1, SOLLWERT2, TEMP_MAX};
    auto lies = [&](T_UNSIGNED8 wie) {
        std::vector<T_INTEGER32> w;
        for (T_INTEGER16 i : grenzen)
            w.push_back(get_parameter(i, 0, wie));
        return w;
    };
    const std::vector<eDFTexte> gesenkt{T1433_DIALOG_IntSPzuGrossReduziertAufWV1_SP};
    const struct {
        T_INTEGER16 von, nach;
    } faelle[] = {{C, F}, {F, C}, {C, Z}, {Z, C}, {F, Z}, {Z, F}};
    for (const auto &f : faelle) {
        const std::string wo = "from " + std::to_string(f.von) + " to " + std::to_string(f.nach);
        wechsle(TEMPERATUR, f.von);
        ASSERT_EQ(starte(), gesenkt) << wo;
        wechsle(TEMPERATUR, f.nach);
        const std::vector<T_INTEGER32> ram = lies(LESE_RAM), gespeichert = lies(LESE_EAROM_WERT);
        EXPECT_EQ(starte(), gesenkt) << wo;
        EXPECT_EQ(ram, lies(LESE_RAM)) << wo << ": RAM, in the order " << ::testing::PrintToString(grenzen);
        EXPECT_EQ(gespeichert, lies(LESE_EAROM_WERT)) << wo << ": stored";
        EXPECT_EQ(Para(OBERE_GRENZE_SOLLWERT), Para(TEMP_MAX)) << wo;
    }

    // A set point a peer wrote to RAM alone after the start is its own:
    // converted, not taken back to the stored one.
    wechsle(TEMPERATUR, C);
    ASSERT_EQ(starte(), gesenkt);
    ASSERT_TRUE(put_parameter_pre(SOLLWERT1, 0, 50, NUR_RAM, true, true));
    wechsle(TEMPERATUR, F);
    EXPECT_EQ(Para(SOLLWERT1), 122);
    EXPECT_EQ(Para(OBERE_GRENZE_SOLLWERT), 191);
    EXPECT_EQ(Para(SP_MAX), 191);
}

// A temperature change from degF, its exact values from degC in the record
// (the hysteresis 0.7 K is 1 degF, 0.6 K back without it), stopped at each
// moment, started again, then the change made again (stopped before its
// answer) or back (stopped after): the values are the clean change's, or
// the ones before it. A record rewritten while the change's values wait
// in the queue keeps the lines the EEPROM still holds.
class EinheitenAbbruchUndWeiter : public EinheitenAbbruch {};

TEST_F(EinheitenAbbruchUndWeiter, AChangeStoppedAtAnyMomentLeavesTheExactValuesForTheNextOne)
{
    const char *punkte[] = {"unit parameter written", "in the middle", "answered", "half stored", "stored",
                            "orderly end"};
    // From degC to degF (values entered in degC are their own exact
    // values); from here on the exact values from the record alone.
    wechsle(TEMPERATUR, C);
    wechsle(TEMPERATUR, F);
    starte();
    const Dateien start = Sichere(root, h);
    const Stand alt = stand(TEMPERATUR);
    wechsle(TEMPERATUR, C);
    const Stand neu = stand(TEMPERATUR);
    // Besides the stops of the table above: every value converted and
    // checked, the storage thread's steps meanwhile, not yet answered.
    const auto umgerechnet = [&] {
        std::optional<Dateien> d;
        EinheitenHaken haken([&](int schritt) {
            if (schritt == 4) {
                for (int i = 0; i < 5; ++i)
                    main_EAStack();
                d = Sichere(root, h);
            }
        });
        EXPECT_TRUE(put_parameter_pre(GRAD_C_F, 0, C, SPEICHERN, true, true));
        return d;
    };
    for (int p = PARAMETER_GESCHRIEBEN - 1; p <= GEORDNETES_ENDE; ++p) {
        const std::string wo = std::string("degF->degC, stopped ") + (p < 0 ? "all converted" : punkte[p]);
        Stelle(root, h, start);
        starte();
        const std::optional<Dateien> beimAbbruch = p < 0 ? umgerechnet() : abbruch(TEMPERATUR, C, Punkt(p));
        ASSERT_TRUE(beimAbbruch) << wo;
        Stelle(root, h, *beimAbbruch);
        LogMitschnitt log;
        EXPECT_EQ(starte(), std::vector<eDFTexte>{}) << wo << ": a question at the restart";
        EXPECT_FALSE(log.enthaelt(QStringLiteral("verworfen"))) << wo << ": " << log.zeilen().join('\n').toStdString();
        const bool gemacht = p >= GEMELDET;
        wechsle(TEMPERATUR, gemacht ? F : C);
        vergleicheWerte(gemacht ? alt : neu, stand(TEMPERATUR), wo + ", then changed again");
    }
    Stelle(root, h, start);
}

} // namespace

namespace {

// ---- The file of words on their way to a board, in any state ----

// A unit change stopped once it was answered, before the board took the
// OFF words it rewrote, and started again over the file of pending words
// as a stop, a damaged medium or a hand may leave it.
class VerteilerAusstehend : public EinheitenAbbruch {
protected:
    const QString datei = QStringLiteral("/home/root/WV_Ausstehend.dat");

    // The application folder made unchangeable (as root on ext4 and the
    // like); false where it cannot be.
    bool sperreOrdner(bool an)
    {
        return QProcess::execute(QStringLiteral("chattr"), {QString::fromLatin1(an ? "+i" : "-i"),
                                                            root.file(QStringLiteral("/home/root"))})
               == 0;
    }

    // What each row does to the file before the start; true where the
    // start finds the words in it.
    enum class Fall { HEIL, FEHLT, GEKUERZT, LEER, PRUEFFELD, ANDERES_WORT, AUSSERHALB, VERALTET, ORDNER,
                      ORDNER_GESPERRT };
    struct Zeile {
        const char *was;
        Fall fall;
    };

    // Run for the change of G from VON to NACH: every row starts with no
    // question, no memory error, every stored value and every word of the
    // board and the image as the clean change leaves them.
    void tabelle(eGroesse g, T_INTEGER16 von, T_INTEGER16 nach)
    {
        wechsle(g, von);
        const Dateien start = Sichere(root, h);
        // A file an earlier stop left: the stop of another change.
        const T_INTEGER16 andere = g == FLUSS ? 3 : 1;
        const std::optional<Dateien> frueher = abbruch(g, andere, GEMELDET);
        ASSERT_TRUE(frueher);
        const QByteArray veraltet = frueher->at(root.file(datei));
        Stelle(root, h, start);
        starte();
        const std::optional<Dateien> beimAbbruch = abbruch(g, nach, GEMELDET);
        ASSERT_TRUE(beimAbbruch);
        abfliessen(0);
        const Stand neu = stand(g);
        const QByteArray heil = beimAbbruch->at(root.file(datei));
        const QList<QByteArray> zeilen = heil.split('\n');
        ASSERT_GE(zeilen.size(), 3) << heil.toStdString();
        auto mitPruefFeld = [](const QByteArray &satz) { return satz + sFkt_PruefFeld(satz).toLatin1() + "\r\n"; };
        // A sound line of a word the image holds another value for, and one
        // of a word no board has.
        const QByteArray anderesWort =
            mitPruefFeld(QString::asprintf("1:%02d:%06d:", WV_1_EA_FLOW_MAX, 1234).toLatin1());
        const QByteArray ausserhalb = mitPruefFeld("1:57:000001:");

        const Zeile faelle[] = {
            {"intact", Fall::HEIL},
            {"missing", Fall::FEHLT},
            {"cut off in its second line", Fall::GEKUERZT},
            {"empty", Fall::LEER},
            {"a check field changed", Fall::PRUEFFELD},
            {"a line of another word", Fall::ANDERES_WORT},
            {"a sound line of a word out of range", Fall::AUSSERHALB},
            {"left by an earlier stop", Fall::VERALTET},
            {"a folder in its place", Fall::ORDNER},
            {"the folder not writable", Fall::ORDNER_GESPERRT},
        };
        for (const auto &[was, fall] : faelle) {
            const std::string wo = "parameter " + std::to_string(einheitParameter[g]) + " " + std::to_string(von)
                                   + "->" + std::to_string(nach) + ", the file " + was;
            Stelle(root, h, *beimAbbruch);
            const QString pfad = root.file(datei);
            switch (fall) {
            case Fall::HEIL:
            case Fall::ORDNER_GESPERRT:
                break;
            case Fall::FEHLT:
                QFile::remove(pfad);
                break;
            case Fall::GEKUERZT:
                root.write(datei, heil.left(zeilen[0].size() + 1 + 7));
                break;
            case Fall::LEER:
                root.write(datei, {});
                break;
            case Fall::PRUEFFELD: {
                QByteArray k = heil;
                k[zeilen[0].size() - 2] = k[zeilen[0].size() - 2] == '0' ? '1' : '0';
                root.write(datei, k);
                break;
            }
            case Fall::ANDERES_WORT:
                root.write(datei, anderesWort + heil);
                break;
            case Fall::AUSSERHALB:
                root.write(datei, heil + ausserhalb);
                break;
            case Fall::VERALTET:
                root.write(datei, veraltet);
                break;
            case Fall::ORDNER:
                QFile::remove(pfad);
                ASSERT_TRUE(QDir().mkpath(pfad + QStringLiteral("/x")));
                break;
            }
            if (fall == Fall::ORDNER_GESPERRT && !sperreOrdner(true)) {
                ADD_FAILURE() << wo << ": no unchangeable folders here: the case cannot run, and must not pass unseen";
                continue;
            }
            LogMitschnitt log;
            err8 = 0;
            EXPECT_EQ(starte(), std::vector<eDFTexte>{}) << wo << ": a question at the start\n"
                                                         << log.zeilen(QStringLiteral("Ungleich")).join('\n').toStdString();
            if (fall == Fall::ORDNER_GESPERRT) {
                EXPECT_TRUE(sperreOrdner(false)) << wo;
            }
            // With the folder not writable the start stores the set's
            // journal but cannot remove it: that, and only that, is a store
            // error to report.
            const bool journalBleibt =
                fall == Fall::ORDNER_GESPERRT && log.enthaelt(QStringLiteral("EaSammel.dat nicht entfernt"));
            EXPECT_EQ(int(err8), journalBleibt ? 1 : 0) << wo << ": a memory error at the start\n"
                                                       << log.zeilen(QStringLiteral("nicht")).join('\n').toStdString();
            EXPECT_EQ(para(einheitParameter[g]), nach) << wo;
            vergleiche(neu, stand(g), wo);
            ausAmLimit(g, wo);
            // The OFF words came back by the file where it holds them, else
            // as the OFF of the other unit.
            // (From 0.1 degC every other unit's OFF is -1: the earlier stop's
            // lines are this one's.)
            const bool ausDerDatei = fall == Fall::HEIL || fall == Fall::ORDNER_GESPERRT || fall == Fall::ANDERES_WORT
                                     || (fall == Fall::VERALTET && g == TEMPERATUR);
            EXPECT_EQ(log.enthaelt(QStringLiteral("stand noch aus")), ausDerDatei) << wo;
            EXPECT_EQ(log.enthaelt(QStringLiteral("ist AUS einer anderen Einheit")), !ausDerDatei) << wo;
            if (fall == Fall::ORDNER)
                QDir(pfad).removeRecursively();
        }
        Stelle(root, h, start);
        starte();
    }
};

// Flow l/min -> m3/h: the circuits' OFF minimum is FLOW_MIN - 1 in the
// unit's own tenths, 22 in l/min and 0 in m3/h; 22 read in m3/h is 0.1.
// Temperature 0.1 degC -> degC: OFF is TEMP_MIN - 0.1 in tenths, -1 in
// degC; the tenths' OFF read in degC is a live limit at TEMP_MIN.
TEST_F(VerteilerAusstehend, AStartOverTheFileOfPendingWordsInAnyStateMovesNoValueAndAsksNothing)
{
    tabelle(FLUSS, 1, 2);
    tabelle(TEMPERATUR, 2, 0);
}

// The same stop, the file gone, and the board's limit of circuit 1 set on
// the board to 3.0 l/min: the start asks, and yes takes the board's live
// value, while each circuit OFF on the board in the l/min form stays OFF.
TEST_F(VerteilerAusstehend, AnAdoptionTakesTheOffWordOfAnotherUnitAsOffNeverAsALiveLimit)
{
    wechsle(FLUSS, 1);
    const Dateien start = Sichere(root, h);
    const std::optional<Dateien> beimAbbruch = abbruch(FLUSS, 2, GEMELDET);
    ASSERT_TRUE(beimAbbruch);
    abfliessen(0);
    const Stand neu = stand(FLUSS);
    Stelle(root, h, *beimAbbruch);
    QFile::remove(root.file(datei));
    h.sim().setEepromWord(0, WV_1_EA_ALARM_FLOW_CIR_MIN_X_1, 30);
    int aus = 0;

    EXPECT_EQ(starte(true), std::vector<eDFTexte>{T1423_SollDerInhaltWV1toQVMkopiertWerden});
    EXPECT_EQ(para(DURCHFLUSS_EINHEITEN), 2);
    EXPECT_EQ(Para(ALARM_FLOW_CIR_MIN_X, 0), i16Fkt_DurchflussUmrechnen(30, 1, 2));
    for (T_INTEGER16 z = 1; z < 8; ++z) {
        const T_INTEGER32 v = Para(ALARM_FLOW_CIR_MIN_X, z);
        EXPECT_EQ(v, neu.werte.at({ALARM_FLOW_CIR_MIN_X, z}).first) << "circuit " << z + 1;
        EXPECT_EQ(get_parameter(ALARM_FLOW_CIR_MIN_X, z, LESE_EAROM_WERT), v) << "circuit " << z + 1;
        if (!bFkt_IstAus(ALARM_FLOW_CIR_MIN_X, z, v))
            continue;
        ++aus;
        // The board and the image in the unit's own OFF form.
        EXPECT_EQ(int16_t(h.sim().eepromWord(0, WV_1_EA_ALARM_FLOW_CIR_MIN_X_1 + z)), v) << "circuit " << z + 1;
        EXPECT_EQ(WV_ParameterSatz->InternWV1EEPROMcopy[WV_1_EA_ALARM_FLOW_CIR_MIN_X_1 + z], v) << "circuit " << z + 1;
    }
    EXPECT_GT(aus, 0) << "no circuit OFF: nothing shown";
    Stelle(root, h, start);
}

// A peer's unit change whose board words could not be kept on their way
// is refused before anything of it happens, and taken once they can be.
TEST_F(VerteilerAusstehend, AUnitChangeWhoseBoardWordsCannotBeKeptOnTheirWayIsRefusedWhole)
{
    wechsle(FLUSS, 1);
    enum Weise { ORDNER_STATT_DATEI, ORDNER_GESPERRT, DATEI_GESPERRT };
    const auto chattr = [](const char *was, const QString &pfad) {
        return QProcess::execute(QStringLiteral("chattr"), {QString::fromLatin1(was), pfad}) == 0;
    };
    for (const Weise weise : {ORDNER_STATT_DATEI, ORDNER_GESPERRT, DATEI_GESPERRT}) {
        const std::string wo = weise == ORDNER_GESPERRT  ? "the folder not writable"
                               : weise == DATEI_GESPERRT ? "the file, holding a word on its way, unchangeable"
                                                         : "a folder in the file's place";
        const QString pfad = root.file(datei);
        switch (weise) {
        case ORDNER_GESPERRT:
            if (!sperreOrdner(true)) {
                ADD_FAILURE() << wo << ": no unchangeable folders here: the case cannot run, and must not pass unseen";
                continue;
            }
            break;
        case DATEI_GESPERRT:
            // A circuit's limit on its way to the board: the file holds it.
            put_parameter(ALARM_FLOW_CIR_MIN_X, 0, T_INTEGER16(Para(ALARM_FLOW_CIR_MIN_X, 0) + 1), SPEICHERN, FALSE);
            ASSERT_TRUE(QFile::exists(pfad)) << wo;
            if (!chattr("+i", pfad)) {
                ADD_FAILURE() << wo << ": no unchangeable files here: the case cannot run, and must not pass unseen";
                continue;
            }
            break;
        case ORDNER_STATT_DATEI:
            QFile::remove(pfad);
            ASSERT_TRUE(QDir().mkpath(pfad + QStringLiteral("/x")));
            // The image is written, and its caller told that the words on
            // their way were not.
            EXPECT_FALSE(WV_ParameterSatz->SchreibeWv1Wv2ArrayToFlash()) << wo;
            break;
        }
        const Stand vorher = stand(FLUSS);
        const T_INTEGER16 unterwegs = i16SchreibAdresseWV1;
        LogMitschnitt log;
        err8 = 0;
        EXPECT_FALSE(put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 2, SPEICHERN_ODER_ABLEHNEN, true, true)) << wo;
        EXPECT_EQ(int(err8), 0) << wo << ": a peer hears it in its answer";
        // The same change made on the screens: refused, the operator told.
        EXPECT_FALSE(put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 2, SPEICHERN, true, false)) << wo;
        EXPECT_EQ(int(err8), 1) << wo << ": the parameter memory message";
        err8 = 0;
        // With the folder not writable the store's journal refuses it
        // first; otherwise only the board words' file.
        if (weise == ORDNER_GESPERRT)
            EXPECT_TRUE(log.enthaelt(QStringLiteral("Einheitenwechsel abgewiesen"))) << wo;
        else
            EXPECT_TRUE(log.enthaelt(QStringLiteral("WV_Ausstehend.dat nicht geschrieben"))) << wo;
        EXPECT_EQ(para(DURCHFLUSS_EINHEITEN), 1) << wo;
        EXPECT_EQ(get_parameter(DURCHFLUSS_EINHEITEN, 0, LESE_EAROM_WERT), 1) << wo;
        EXPECT_EQ(i16SchreibAdresseWV1, unterwegs) << wo << ": board words on their way";
        vergleiche(vorher, stand(FLUSS), wo);
        switch (weise) {
        case ORDNER_GESPERRT:
            ASSERT_TRUE(sperreOrdner(false));
            break;
        case DATEI_GESPERRT:
            ASSERT_TRUE(chattr("-i", pfad));
            break;
        case ORDNER_STATT_DATEI:
            QDir(pfad).removeRecursively();
            break;
        }
        EXPECT_TRUE(put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 2, SPEICHERN_ODER_ABLEHNEN, true, true)) << wo;
        EXPECT_TRUE(QFile::exists(pfad)) << wo << ": the words on their way";
        abfliessen(0);
        EXPECT_EQ(para(DURCHFLUSS_EINHEITEN), 2) << wo;
        wechsle(FLUSS, 1);
    }
}

} // namespace
