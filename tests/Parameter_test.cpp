// The parameter table and its access layer: rows, storage layout, limits,
// decimals, storage modes and the write-behind decision.

#include "Application/PC/Earom.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Sprachen.h"
#include "support/ParameterUmgebung.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The tests share the global table, the zone RAM, both EEPROM devices and the write queue, so each
// starts from the reset state, in which the stored words hold the initial values.
class ParameterTest : public ::testing::Test {
protected:
    void SetUp() override { SetzeParameterZurueck(); }
};

// Rows typed by hand, with their limits, decimals and fallback values as
// they resolve in the reset state (degC, pressure off, l/min, every other
// parameter at its initial value, no IO board answering).
struct ErwarteteZeile {
    T_INTEGER16 index;
    // -1 means the row is not stored. Up to 1000 it counts triples in the main EEPROM, above that
    // in the external one.
    T_INTEGER16 adresse;
    // Raw integers without a decimal point: 20000 with one decimal is 2000.0 l/min. They are 32
    // bits wide because limits such as 999999 do not fit a 16-bit value.
    T_INTEGER32 unten, oben;
    int dezimalen;
    // These two may differ. The initial value is what the row starts with, the fallback is what
    // i16Fkt_GetKorrekturWert returns: ALARM_VL starts at 98 but falls back to 0. An initial value
    // may also lie below the lower limit, as -1 does for ALARM_TEMP_MIN_1.
    T_INTEGER16 initial, ersatz;
    T_UNSIGNED16 einheit;
    T_UNSIGNED16 ersteAuswahl; // first entry of the choice list, 0 = none
    // Display kind and scope in one word. In these rows 0x18 goes with a choice list, and the
    // stored per-zone rows carry 0x1 or 0x2.
    T_UNSIGNED16 art;
    // Configuration mask of the row, compared with status_betriebsart.
    T_UNSIGNED32 konfig;
    T_UNSIGNED16 speicher;
    T_UNSIGNED16 hilfe;
};

// Several limits are results and not constants. The upper limit of ALARM_VL is
// OBERE_GRENZE_SOLLWERT plus 5, so 100 gives 105; ALARM_TEMP_MIN_1 starts at TEMP_MIN minus 1, so
// 10 gives 9. Changing the initial value of a referenced parameter therefore changes other rows
// here as well.
const ErwarteteZeile erwarteteZeilen[] = {
    {SOLLWERT1, 10, -30, 95, 0, 0, -30, T1110_GRAD_CELSIUS, 0, 0x11, 0x3, 0x12, 1018},
    {ALARM_LIMIT, 12, 0, 100, 0, 0, 0, T1110_GRAD_CELSIUS, 0, 0x12, 0x800000, 0x10, 985},
    {ALARM_VL, 144, -30, 105, 0, 98, 0, T1110_GRAD_CELSIUS, 0, 0x12, 0x8000, 0x10, 988},
    {ALARM_RUECK, 118, -30, 400, 0, -30, -30, T1110_GRAD_CELSIUS, 0, 0x12, 0x2000, 0x10, 990},
    {ALARM_FLOW, 16, 0, 20000, 1, 0, 0, T1105_LiterProMinute, 0, 0x12, 0x8, 0x10, 993},
    {DEAD_BAND, 26, 0, 100, 1, 0, 0, T1113_KELVIN, 0, 0x12, 0x3, 0x10, 1028},
    {CYK_H, 27, 1, 240, 0, 10, 10, T1116_Sekunde, 0, 0x10, 0x3, 0x10, 1029},
    {SP_MAX, 29, -30, 100, 0, 95, 100, T1110_GRAD_CELSIUS, 0, 0x10, 0x800000, 0x10, 986},
    {SYSTEM_CLOSED, 31, 34, 95, 0, 90, 90, T1110_GRAD_CELSIUS, 0, 0x12, 0x800000, 0x10, 992},
    {RAMPE_STEIGEND, 33, 0, 999, 1, 0, 0, T1114_KELVIN_PRO_MINUTE, 0, 0x12, 0x3, 0x10, 1031},
    {HYST_HI, 35, 5, 100, 1, 5, 5, T1113_KELVIN, 0, 0x10, 0x2, 0x10, 1033},
    {SYSTEM_DATE, -1, 31, 30503, 0, 0, 0, T001_Leertext, 0, 0x110, 0x3, 0x0, T001_Leertext},
    {TIMER_LOW, 37, -32768, 32767, 0, 0, 0, T1118_Stunden, 0, 0xb0, 0x3, 0xc, T001_Leertext},
    {FLOW_INPUT, 179, 0, 2, 0, 2, 2, T001_Leertext, T275_Scan_0_20mA, 0x18, 0x400, 0x41, T001_Leertext},
    {KONF_DF_0_10V_LOW, 47, 0, 350, 2, 50, 0, T1119_Volt, 0, 0x10, 0x400, 0x41, T001_Leertext},
    {PARA_FREI_92, -1, 0, 0, 0, 0, 0, T001_Leertext, 0, 0x0, 0x0, 0x0, T001_Leertext},
    {EN_INTERFACE_EIP, 473, 0, 1, 0, 0, 0, T001_Leertext, T154_VerriegelungGesperrt, 0x18, 0x3, 0x81,
     T001_Leertext},
    {DEVICE_NR_LO, 60, 0, 999999, 0, 0, 0, T001_Leertext, 0, 0x10, 0x3, 0x1, T001_Leertext},
    {SIO_REMOTE_STATUS, 64, 0, 1, 0, 0, 0, T001_Leertext, T130_AUS_LANG, 0x18, 0x2180010, 0x0, T001_Leertext},
    {SET_STATUS, 71, 0, 2, 0, 0, 0, T001_Leertext, T139_ScanSollwert1, 0x18, 0x3, 0x10, 1005},
    {ISTWERT_DRUCK_VL, -1, 0, 250, 1, 0, 0, T1103_bar, 0, 0x10, 0x80, 0x0, T001_Leertext},
    {DAYS_SAFTYVALVE, 296, 0, 2000, 0, 0, 365, T1148_Tage, 0, 0x12, 0x3, 0x8, T001_Leertext},
    {DURCHFLUSS_EINHEITEN, 90, 0, 3, 0, 1, 0, T001_Leertext, T1109_OFF, 0x18, 0x400, 0x10, 1078},
    {GRAPH_RES, 156, 0, 4, 0, 1, 1, T1117_Minuten, T574_Scan_1Min, 0x18, 0x3, 0x0, 1013},
    {PUMPE_DRUCK_WERT, 129, 5, 250, 1, 200, 250, T1103_bar, 0, 0x10, 0x80, 0x10, 1255},
    {TIMER_ON_MON, 130, -1, 1439, 0, -1, -1, T1118_Stunden, 0, 0x16, 0x3, 0x0, T001_Leertext},
    {OBERE_GRENZE_SOLLWERT, 104, -30, 400, 0, 100, 100, T1110_GRAD_CELSIUS, 0, 0x10, 0x3, 0x21, T001_Leertext},
    {SIO_ADRESSE, 78, 1, 255, 0, 1, 1, T001_Leertext, 0, 0x11, 0x180010, 0x0, 1067},
    {SIO_PROTOKOLL, 77, 0, 13, 0, 0, 0, T001_Leertext, T199_SIO_AUS, 0x18, 0x3, 0x0, 1068},
    {IP_ADR_HIGH, 285, -32768, 32767, 3, -16216, 0, T001_Leertext, 0, 0x91, 0x3, 0x0, T001_Leertext},
    {VNC_PASSWD, 466, 1000, 9999, 0, 5739, 5739, T001_Leertext, 0, 0x11, 0x3, 0x0, T001_Leertext},
    {EN_TEMP_IN, 1001, 0, 1, 0, 1, 0, T001_Leertext, T154_VerriegelungGesperrt, 0x18, 0x200000, 0x681,
     T001_Leertext},
    {PRESS_VL_100_1, -1, 0, 4000, 2, 0, 0, T1103_bar, 0, 0x10, 0x200000, 0x0, T001_Leertext},
    {OFFSET_FLOW_X, 1001, -990, 990, 1, 0, 0, T1105_LiterProMinute, 0, 0x1, 0x200000, 0x610, T001_Leertext},
    {ALARM_TEMP_MIN_1, 1014, 9, 120, 0, -1, 9, T1110_GRAD_CELSIUS, 0, 0x12, 0x200000, 0x210, T001_Leertext},
    {ALARM_TEMP_MAX_2, 1017, 9, 120, 0, -1, 9, T1110_GRAD_CELSIUS, 0, 0x12, 0x400000, 0x410, T001_Leertext},
    {ALARM_FLOW_CIR_MIN_X, 1005, 19, 170, 1, 20, 19, T1105_LiterProMinute, 0, 0x2, 0x200000, 0x610,
     T001_Leertext},
    {TEMP_MAX, 1028, 10, 200, 0, 120, 100, T1110_GRAD_CELSIUS, 0, 0x10, 0x200000, 0x600, T001_Leertext},
    {VALVE_DT_COM, 1044, 1, 10, 0, 3, 3, T1113_KELVIN, 0, 0x12, 0x200000, 0x10, T001_Leertext},
    {VALVE_DT_X, 1008, 2, 10, 0, 3, 3, T1113_KELVIN, 0, 0x1, 0x200000, 0x10, T001_Leertext},
    {FL_ECO, 472, 0, 1, 0, 0, 0, T001_Leertext, T1476_DIAscan_DFbeiECO, 0x18, 0x3, 0x101, T001_Leertext},
    {INTERVALL_CV, 476, 0, 600, 0, 0, 0, T1116_Sekunde, 0, 0x12, 0x3, 0x0, T001_Leertext},
    {PARAMETER_MAX_2, -1, 0, 0, 0, 0, 0, T001_Leertext, 0, 0x0, 0x0, 0x0, T001_Leertext},
    {PR_DAUER, -1, 0, 500, 0, 0, 0, T1117_Minuten, 0, 0x12, 0x3, 0x1, T001_Leertext},
};

TEST_F(ParameterTest, RowsMatchTheTableTypedByHand)
{
    for (const auto &e : erwarteteZeilen) {
        // Adds the parameter index to each failure message, since the checks below look alike for
        // every row.
        SCOPED_TRACE(e.index);
        const parameter_satz &z = dr_parameter[e.index];
        EXPECT_EQ(z.earom_adr, e.adresse);
        // Limits, decimals and the fallback are asked through the access functions because they
        // can depend on other parameters; the remaining columns are compared directly with the
        // table.
        EXPECT_EQ(get_scan_grenze(e.index, 0, false), e.unten);
        EXPECT_EQ(get_scan_grenze(e.index, 0, true), e.oben);
        EXPECT_EQ(i8Fkt_GetScanExp(e.index), e.dezimalen);
        EXPECT_EQ(z.initial_wert, e.initial);
        EXPECT_EQ(i16Fkt_GetKorrekturWert(e.index), e.ersatz);
        EXPECT_EQ(z.u16_TextIndexEinheit, e.einheit);
        if (e.ersteAuswahl) {
            // An ASSERT and not an EXPECT: the next line reads through the pointer, so the test
            // has to stop here if it is null.
            ASSERT_NE(z.p16_TextIndexSonderTxt, nullptr);
            EXPECT_EQ(z.p16_TextIndexSonderTxt[0], e.ersteAuswahl);
        } else {
            EXPECT_EQ(z.p16_TextIndexSonderTxt, nullptr);
        }
        EXPECT_EQ(z.StatusAnzeige, e.art);
        EXPECT_EQ(z.status_betriebsart, e.konfig);
        EXPECT_EQ(z.status_parameter, e.speicher);
        EXPECT_EQ(z.u16_TextIndexHilfe, e.hilfe);
    }
}

// Words of the stored triple of row I in zone Z: device (0 main, 1
// external) and first word; -1 when the row is not stored there.
std::pair<int, int> gespeichertesWort(int i, int z)
{
    const int a = dr_parameter[i].earom_adr;
    if (a < 0)
        return {0, -1};
    if (dr_parameter[i].StatusAnzeige & ANZEIGE_ALLGEMEIN)
        return a <= 1000 ? std::make_pair(0, 3 * a) : std::make_pair(1, 3 * (a - 1000));
    // The zone blocks begin behind the general area of the external device. A per-zone row with an
    // address of 1000 or less has no place in this layout and is reported as -1.
    return a > 1000 ? std::make_pair(1, 1200 + 375 * z + 3 * (a - 1000)) : std::make_pair(0, -1);
}

// Walks through all stored rows and claims their words one by one, so a new row with a clashing or
// overlong address shows up here before it can overwrite another parameter.
TEST_F(ParameterTest, StoredRowsFitTheirDevicesWithoutSharingAWord)
{
    std::map<std::pair<int, int>, int> belegt; // (device, word) -> parameter
    for (int i = 0; i < PARAMETER_MAX_2; ++i) {
        SCOPED_TRACE(i);
        const int a = dr_parameter[i].earom_adr;
        if (a < 0)
            continue;
        const bool allgemein = dr_parameter[i].StatusAnzeige & ANZEIGE_ALLGEMEIN;
        // The addresses from 300 to 400 are kept for the backup set, so no regular row may use
        // them.
        EXPECT_FALSE(a >= 300 && a <= 400) << "backup set addresses";
        EXPECT_NE(a, 88);
        if (!allgemein) {
            EXPECT_GT(a, 1000) << "a per-zone row is stored only in the external EEPROM";
            // The last word of the triple has to fit as well: address 1124 ends at word 374 and is
            // the highest possible, while 1125 would end at 377 and run into the next zone.
            EXPECT_LT(3 * (a - 1000) + 2, 375) << "inside its zone block";
        }
        // A general row has one triple whatever the zone, so it is claimed once; claiming it for
        // each zone would report a clash with itself.
        for (int z = 0; z < (allgemein ? 1 : ANZ_ZONEN); ++z) {
            const auto [geraet, wort] = gespeichertesWort(i, z);
            ASSERT_GE(wort, 0);
            // The external size follows from the layout: 1200 general words and 16 zone blocks of
            // 375 make 7200.
            EXPECT_LT(wort + 2, geraet == 0 ? 2048 : 7200);
            for (int k = 0; k < 3; ++k) {
                // emplace leaves an existing entry alone and returns it, so on a clash the message
                // names the parameter that claimed the word first.
                const auto [it, neu] = belegt.emplace(std::make_pair(geraet, wort + k), i);
                EXPECT_TRUE(neu) << "word " << wort + k << " also used by " << it->second;
            }
        }
    }
    // The external word 0 keeps the distributor marker.
    EXPECT_EQ(belegt.count({1, 0}), 0u);
}

// Plants words straight into the devices and reads them back through get_parameter, which checks
// the address calculation of the access layer without using its write path.
TEST_F(ParameterTest, StoredWordsAreReadFromTheLayoutPositions)
{
    // Each stored row and zone finds its value, copy and complement word at
    // 3A (main), 3(A-1000) (external) or the zone block.
    for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i) {
        // The first, a middle and the last zone; an error in the block size grows with the zone
        // number and would show at 15. For general rows all three lead to the same words.
        for (T_INTEGER16 z : {0, 7, 15}) {
            const auto [geraet, wort] = gespeichertesWort(i, z);
            if (wort < 0)
                continue;
            SCOPED_TRACE(testing::Message() << i << " zone " << z);
            auto schreibe = geraet == 0 ? earom_write : ext_earom_write;
            // Three different values, so that a swapped value, copy or complement word cannot go
            // unnoticed. The third is not a real complement: each read mode returns its word as
            // stored, without checking it against the others.
            schreibe(static_cast<T_INTEGER16>(wort), static_cast<T_INTEGER16>(i));
            schreibe(static_cast<T_INTEGER16>(wort + 1), static_cast<T_INTEGER16>(i + 1000));
            schreibe(static_cast<T_INTEGER16>(wort + 2), static_cast<T_INTEGER16>(i + 2000));
            EXPECT_EQ(get_parameter(i, z, LESE_EAROM_WERT), i);
            EXPECT_EQ(get_parameter(i, z, LESE_EAROM_KOPIE), i + 1000);
            EXPECT_EQ(get_parameter(i, z, LESE_EAROM_KOMPL), i + 2000);
        }
    }
}

TEST_F(ParameterTest, TableHasTheDocumentedShape)
{
    // Counts the rows for each configuration mask over the whole table, including the program step
    // rows at its end. Adding a row or moving it to another configuration means adjusting the
    // totals below.
    std::map<T_UNSIGNED32, int> masken;
    for (int i = 0; i < ANZ_PARAMETER_ZEILEN; ++i)
        ++masken[dr_parameter[i].status_betriebsart];
    EXPECT_EQ(masken[0x3], 255);
    EXPECT_EQ(masken[0x200000], 71);
    EXPECT_EQ(masken[0x400000], 17);
    EXPECT_EQ(masken[0x800000], 11);

    // Each regular row points to its own element in zone 0, in the same order as the parameter
    // index, so an inserted row must move both together.
    for (int i = 0; i < PARAMETER_MAX_2; ++i)
        EXPECT_EQ(dr_parameter[i].ram_adresse, &rz[0].anz_parameter[i]) << i;
    // This row separates the regular parameters from the program step rows and has no RAM, so
    // access through it must be stopped before the pointer is used.
    EXPECT_EQ(dr_parameter[PARAMETER_MAX_2].ram_adresse, nullptr);
    for (int i = PR_START_TEMPERATUR; i <= PR_DAUER; ++i)
        EXPECT_EQ(dr_parameter[i].ram_adresse, &DummyParameter) << i;
    // Every choice parameter names its texts.
    for (int i = 0; i < ANZ_PARAMETER_ZEILEN; ++i) {
        // A choice row without a list would leave its values without texts. Only this direction is
        // checked, from the flag to the list.
        if (dr_parameter[i].StatusAnzeige & ANZEIGE_AUSWAHL) {
            EXPECT_NE(dr_parameter[i].p16_TextIndexSonderTxt, nullptr) << i;
        }
    }
}

// A parameter's value is the position in its list, so the order of the texts must match the
// numbers used in the rules. SIO_PROTOKOLL runs to 13, and position 13 is its last name.
TEST_F(ParameterTest, ChoiceListsNameEveryValue)
{
    const T_UNSIGNED16 *protokolle = dr_parameter[SIO_PROTOKOLL].p16_TextIndexSonderTxt;
    EXPECT_EQ(protokolle[7], T106_ProfibusDP);
    EXPECT_EQ(protokolle[13], T1480_EIP);
    const T_UNSIGNED16 *einheiten = dr_parameter[GRAD_C_F].p16_TextIndexSonderTxt;
    EXPECT_EQ(einheiten[2], T1112_ZEHNTEL_CELSIUS);
    EXPECT_EQ(dr_parameter[GRAD_C_F].u16_TextIndexEinheit, T1110_GRAD_CELSIUS);
    // Positions count from 0, so 19 holds the twentieth contact name.
    EXPECT_EQ(dr_parameter[AUSWAHL_KONTAKT].p16_TextIndexSonderTxt[19], T323_KontaktNameFett20);
}

TEST_F(ParameterTest, ModeOneStoresOnlyAChangedValue)
{
    // SOLLWERT1: general, main EEPROM address 10, queued.
    put_parameter(SOLLWERT1, 0, 50, NUR_RAM, FALSE);
    // The flag marks a RAM value that has not been handed over for storage.
    EXPECT_EQ(rz[0].speicher_status[SOLLWERT1], 1);
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_EAROM_WERT), 0) << "RAM only";

    // RAM already holds 50, yet this call must store it: an unsaved value counts as changed even
    // if it equals the one in RAM.
    put_parameter(SOLLWERT1, 0, 50, SPEICHERN, FALSE);
    // The flag is cleared when the value enters the queue, not when it reaches the EEPROM, where
    // word 30 still holds 0.
    EXPECT_EQ(rz[0].speicher_status[SOLLWERT1], 0);
    EXPECT_EQ(earom_read(30), 0) << "queued";
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 1);
    // Works off the queue. Address 10 starts at word 30, which then holds the value, followed by
    // its copy and its bitwise complement.
    CheckStackCountDelay();
    EXPECT_EQ(earom_read(30), 50);
    EXPECT_EQ(earom_read(31), 50);
    EXPECT_EQ(earom_read(32), ~50);

    // The same value again: nothing is written (a planted copy word stays).
    earom_write(31, 7);
    put_parameter(SOLLWERT1, 0, 50, SPEICHERN, FALSE);
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0);
    EXPECT_EQ(earom_read(31), 7);
    EXPECT_EQ(rz[0].speicher_status[SOLLWERT1], 0);
    // Modes 2 and 4 store even an equal value, 4 without the queue.
    put_parameter(SOLLWERT1, 0, 50, SPEICHERN_IMMER, FALSE);
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 1);
    CheckStackCountDelay();
    EXPECT_EQ(earom_read(31), 50);
    earom_write(31, 7);
    // This mode writes during the call, so the copy word is repaired without working off the queue
    // first.
    put_parameter(SOLLWERT1, 0, 50, SPEICHERN_SOFORT, FALSE);
    EXPECT_EQ(earom_read(31), 50);
    EXPECT_EQ(err8, 0);
}

TEST_F(ParameterTest, ValueChangedAndChangedBackEndsStored)
{
    put_parameter(SOLLWERT1, 0, 40, SPEICHERN, FALSE);
    CheckStackCountDelay();
    // 41 is still queued when 40 comes back, and the EEPROM also still holds 40. Comparing the new
    // value with the EEPROM alone would find no change and leave 41 to be written, so the second
    // call has to take effect as well.
    put_parameter(SOLLWERT1, 0, 41, SPEICHERN, FALSE);
    put_parameter(SOLLWERT1, 0, 40, SPEICHERN, FALSE);
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_EAROM_WERT), 40);
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_RAM), 40);
}

TEST_F(ParameterTest, PerZoneValueIsStoredInItsZoneBlock)
{
    // ALARM_FLOW_CIR_MIN_X: per zone, address 1005 -> external 1200 + 375z + 15.
    put_parameter(ALARM_FLOW_CIR_MIN_X, 3, 77, SPEICHERN, FALSE);
    CheckStackCountDelay();
    EXPECT_EQ(ext_earom_read(1200 + 375 * 3 + 15), 77);
    EXPECT_EQ(ext_earom_read(1200 + 375 * 3 + 17), ~77);
    EXPECT_EQ(get_parameter(ALARM_FLOW_CIR_MIN_X, 3, LESE_EAROM_WERT), 77);
    // The neighbouring zone keeps its initial 20 in RAM and in the EEPROM, so the write reached
    // neither another zone's array nor its block.
    EXPECT_EQ(get_parameter(ALARM_FLOW_CIR_MIN_X, 2, LESE_EAROM_WERT), 20);
    EXPECT_EQ(get_parameter(ALARM_FLOW_CIR_MIN_X, 2, LESE_RAM), 20);

    // All zones: every zone's RAM and block.
    put_parameter(ALARM_FLOW_CIR_MIN_X, 0, 33, SPEICHERN, TRUE);
    CheckStackCountDelay();
    for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z) {
        EXPECT_EQ(get_parameter(ALARM_FLOW_CIR_MIN_X, z, LESE_RAM), 33) << z;
        EXPECT_EQ(get_parameter(ALARM_FLOW_CIR_MIN_X, z, LESE_EAROM_WERT), 33) << z;
        EXPECT_EQ(rz[z].speicher_status[ALARM_FLOW_CIR_MIN_X], 0) << z;
    }
}

TEST_F(ParameterTest, GeneralParameterWrittenForAllZonesIsStoredOnce)
{
    // The value goes to the RAM of every zone, but a general row has a single triple: address 29
    // starts at word 87.
    put_parameter(SP_MAX, 0, 80, SPEICHERN, TRUE);
    CheckStackCountDelay();
    for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z)
        EXPECT_EQ(get_parameter(SP_MAX, z, LESE_RAM), 80);
    EXPECT_EQ(earom_read(3 * 29), 80);
}

TEST_F(ParameterTest, UnstoredParameterReportsItsInitialValueAsStoredWords)
{
    // The row has no EEPROM address, so the initial value stands in for the stored words. The
    // third read returns the complement of 8500, which is -8501, so the three words agree just as
    // a properly stored triple would.
    EXPECT_EQ(get_parameter(GERAETEKENNUNG, 0, LESE_EAROM_WERT), 8500);
    EXPECT_EQ(get_parameter(GERAETEKENNUNG, 0, LESE_EAROM_KOPIE), 8500);
    EXPECT_EQ(get_parameter(GERAETEKENNUNG, 0, LESE_EAROM_KOMPL), ~8500);
    // A write with a storage mode keeps the unsaved flag: there is nowhere to store.
    put_parameter(RELAIS_NR, 0, 5, SPEICHERN, FALSE);
    EXPECT_EQ(rz[0].speicher_status[RELAIS_NR], 1);
}

// The cases cover the separator row, a program step row, zones on either side of 0 to 15, and
// indices outside the table.
TEST_F(ParameterTest, OutOfRangeAccessChangesNothing)
{
    struct {
        T_INTEGER16 index, zone;
    } faelle[] = {{PARAMETER_MAX_2, 0}, {PR_DAUER, 0}, {SOLLWERT1, 16}, {SOLLWERT1, -1}, {-1, 0}, {500, 0}};
    for (const auto &f : faelle) {
        // The immediate mode is used so that a write slipping through would reach the EEPROM at
        // once. ram_store is a second way into RAM and has to refuse the same cases.
        put_parameter(f.index, f.zone, 1234, SPEICHERN_SOFORT, FALSE);
        ram_store(f.index, f.zone, 1234);
        EXPECT_EQ(get_parameter(f.index, f.zone, LESE_RAM), 0) << f.index << " zone " << f.zone;
    }
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_RAM), 0);
    // PR_DAUER points to this shared variable, so a write that was let through would show here
    // even though the read above returns 0.
    EXPECT_EQ(DummyParameter, 0);
    EXPECT_EQ(get_parameter(SOLLWERT1, 99, LESE_EAROM_KOMPL), 0);
    EXPECT_EQ(get_parameter(TRANSMISSIONRATE, 0, LESE_RAM), 0);
    EXPECT_EQ(get_scan_grenze(TRANSMISSIONRATE, 0, true), 0);
    EXPECT_EQ(i8Fkt_GetScanExp(-2), 0);
    EXPECT_FALSE(istParameterAllg(-2));
    EXPECT_EQ(err8, 0);
}

TEST_F(ParameterTest, ProgramStepFieldsReadTheSharedDummy)
{
    // The program step rows have no values of their own: different rows and zones all read this
    // one variable. Reading is allowed, although put_parameter refuses to write them.
    DummyParameter = 123;
    EXPECT_EQ(get_parameter(PR_START_TEMPERATUR, 0, LESE_RAM), 123);
    EXPECT_EQ(get_parameter(PR_DAUER, 5, LESE_RAM), 123);
    // The variable is global, and OutOfRangeAccessChangesNothing expects it to be 0.
    DummyParameter = 0;
}

TEST_F(ParameterTest, ReferencedLimitsFollowTheOtherParameter)
{
    // The distributor temperature alarms run from TEMP_MIN - 1 (OFF) to TEMP_MAX.
    EXPECT_EQ(get_scan_grenze(ALARM_TEMP_CIR_MIN_X, 4, false), 9);
    // Written to RAM only, which is enough: the limits are worked out from the current RAM values
    // at each call and not kept from start-up. TEMP_MIN 25 gives a lower limit of 24.
    put_parameter(TEMP_MIN, 0, 25, NUR_RAM, FALSE);
    put_parameter(TEMP_MAX, 0, 90, NUR_RAM, FALSE);
    for (T_INTEGER16 p : {ALARM_TEMP_MIN_1, ALARM_TEMP_MAX_1, ALARM_TEMP_CIR_MIN_X, ALARM_TEMP_CIR_MAX_X}) {
        EXPECT_EQ(get_scan_grenze(p, 0, false), 24) << p;
        EXPECT_EQ(get_scan_grenze(p, 0, true), 90) << p;
        // The fallback of these alarms is their lower limit, so it moves along with TEMP_MIN.
        EXPECT_EQ(i16Fkt_GetKorrekturWert(p), 24) << p;
    }
    // The set point follows SP_MIN / SP_MAX, and they follow each other.
    put_parameter(SP_MIN, 0, 20, NUR_RAM, FALSE);
    EXPECT_EQ(get_scan_grenze(SOLLWERT1, 0, false), 20);
    EXPECT_EQ(get_scan_grenze(SP_MAX, 0, false), 20);
    // -1 means below, 0 inside and 1 above. The limits themselves are allowed, so 20 passes, while
    // 96 exceeds the SP_MAX of 95.
    EXPECT_EQ(check_scan_grenzen(SOLLWERT1, 0, 19), -1);
    EXPECT_EQ(check_scan_grenzen(SOLLWERT1, 0, 20), 0);
    EXPECT_EQ(check_scan_grenzen(SOLLWERT1, 0, 96), 1);
}

// A word of a set is checked against the limits its stored references
// give (TEMP_MIN 10, TEMP_MAX 120 here), not against RAM; a row that shows
// its lower limit as OFF takes every value at or below it: the distributor
// alarms' factory OFF -1 lies below TEMP_MIN - 1 and is stored as it stands.
TEST_F(ParameterTest, AStoredWordIsInRangeAsTheStoredReferencesGiveItOffBelowTheLowerLimit)
{
    // RAM is no matter: its limits differ from the stored ones both ways.
    put_parameter(TEMP_MIN, 0, 25, NUR_RAM, FALSE);
    put_parameter(TEMP_MAX, 0, 90, NUR_RAM, FALSE);
    // Stands in for the set being checked: it returns the stored word for a word number. Only the
    // two referenced limits have a value, everything else reads 0.
    const auto gespeichert = [](T_INTEGER16 wort) -> T_INTEGER16 {
        return wort == i32Fkt_ParameterWort(TEMP_MIN, 0) ? 10 : wort == i32Fkt_ParameterWort(TEMP_MAX, 0) ? 120 : 0;
    };
    // The cases are chosen so that using RAM would give another answer. An alarm of 100 fits below
    // the stored 120 but not below 90, and a TEMP_MAX of 20 fits above the stored 10 but not above
    // 25. TEMP_MAX has no OFF, so 9 is refused there, while the alarms accept even -30000.
    const struct {
        T_INTEGER16 index, zone, wert;
        bool imBereich;
    } faelle[] = {
        {ALARM_TEMP_CIR_MIN_X, 1, -1, true},     {ALARM_TEMP_CIR_MIN_X, 1, 9, true},
        {ALARM_TEMP_CIR_MIN_X, 1, -30000, true}, {ALARM_TEMP_CIR_MIN_X, 15, 120, true},
        {ALARM_TEMP_CIR_MIN_X, 1, 121, false},   {ALARM_TEMP_CIR_MAX_X, 3, -1, true},
        {TEMP_MAX, 0, 10, true},                 {TEMP_MAX, 0, 9, false},
        {ALARM_TEMP_CIR_MIN_X, 1, 100, true},    {ALARM_TEMP_CIR_MAX_X, 3, 100, true},
        {TEMP_MAX, 0, 20, true},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(bFkt_WortImBereich(T_INTEGER16(i32Fkt_ParameterWort(f.index, f.zone)), f.wert, gespeichert),
                  f.imBereich)
            << "parameter " << f.index << " zone " << f.zone << " value " << f.wert;
}

TEST_F(ParameterTest, DecimalsFollowTheUnitInForce)
{
    put_parameter(GRAD_C_F, 0, 2, NUR_RAM, FALSE);
    put_parameter(DRUCK_EINHEITEN, 0, 2, NUR_RAM, FALSE);
    // The decimals follow the units only after this call. Tenths of a degree add one decimal to
    // SOLLWERT1 and DEAD_BAND, while ALARM_FLOW and TIMER_LOW do not depend on the two units and
    // stay as they were.
    load_mb_konstanten(0);
    struct {
        T_INTEGER16 index;
        int dezimalen;
    } faelle[] = {{SOLLWERT1, 1}, {DEAD_BAND, 2}, {RAMPE_FALLEND, 2}, {HYST_LO, 1}, {ALARM_FLOW, 1},
                  {HOCHDRUCK, 0}, {PRESS_RL_100_2, 1}, {XP_H, 1}, {TIMER_LOW, 0}};
    for (const auto &f : faelle)
        EXPECT_EQ(i8Fkt_GetScanExp(f.index), f.dezimalen) << f.index;
    EXPECT_EQ(get_scan_grenze(SOLLWERT1, 0, true), 95) << "values are converted by the unit change, not here";
    // A fixed limit is scaled with the unit, so 400 becomes 4000, read as 400.0. The limit of
    // SOLLWERT1 comes from SP_MAX and follows whatever raw value that parameter holds.
    EXPECT_EQ(get_scan_grenze(ALARM_RUECK, 0, true), 4000);
}

TEST_F(ParameterTest, ComputedLimits)
{
    struct Fall {
        const char *was;
        // -1 skips the write, so the limits are checked in the reset state. Protocol 40 lies
        // beyond the highest choice of 13 and has to give the general address range up to 255
        // instead of reading past the known protocols.
        T_INTEGER16 parameter, wert; // a parameter set before, or -1
        T_INTEGER16 index;
        T_INTEGER32 unten, oben;
    } faelle[] = {
        {"alarm deviation band, degC", ALARM_LIMIT_KONF, 0, ALARM_LIMIT, -100, 100},
        {"alarm signal only", ALARM_LIMIT_KONF, 1, ALARM_LIMIT, -31, 400},
        {"alarm limit band", ALARM_LIMIT_KONF, 2, ALARM_LIMIT, 0, 100},
        {"SIO address Profibus", SIO_PROTOKOLL, 7, SIO_ADRESSE, 1, 125},
        {"SIO address Modbus", SIO_PROTOKOLL, 11, SIO_ADRESSE, 1, 247},
        {"SIO address bad protocol", SIO_PROTOKOLL, 40, SIO_ADRESSE, 1, 255},
        {"oil unit closes later", KONF_OEL_WASSER_KAELTE, 1, SYSTEM_CLOSED, 34, 300},
        {"flow-line alarm follows the set-point ceiling", OBERE_GRENZE_SOLLWERT, 200, ALARM_VL, -30, 205},
        {"service access code", -1, 0, ZUGANG_HARLOW_SERVICE, 0, 999999},
        {"language", -1, 0, SPRACHE_WAHL, 0, i16Fkt_GetAnzahlSprachen() - 1},
    };
    for (const auto &f : faelle) {
        // Reset for each case, since ALARM_LIMIT_KONF or a protocol from an earlier row would
        // otherwise still be in force.
        SetzeParameterZurueck();
        if (f.parameter >= 0)
            put_parameter(f.parameter, 0, f.wert, NUR_RAM, FALSE);
        EXPECT_EQ(get_scan_grenze(f.index, 0, false), f.unten) << f.was;
        EXPECT_EQ(get_scan_grenze(f.index, 0, true), f.oben) << f.was;
    }
    // degF alarm band.
    SetzeParameterZurueck();
    put_parameter(GRAD_C_F, 0, 1, NUR_RAM, FALSE);
    put_parameter(ALARM_LIMIT_KONF, 0, 0, NUR_RAM, FALSE);
    // The band is a temperature difference, so it is converted by the factor 9/5 without the
    // offset of 32: -100 becomes -180.
    EXPECT_EQ(get_scan_grenze(ALARM_LIMIT, 0, false), -180);
    // Cycle time: 10 s at least with base boards 1 and 5.
    for (T_INTEGER16 modul : {1, 5, 7}) {
        // The board identification is written straight into the input data, as no real board
        // answers in the test. Module 7 shows that other boards keep the minimum of 1 s, and CYK_K
        // does not depend on the board.
        stIoDatenKarteIn[0].i16ModulKennung = modul;
        EXPECT_EQ(get_scan_grenze(CYK_H, 0, false), modul == 7 ? 1 : 10) << modul;
        EXPECT_EQ(get_scan_grenze(CYK_K, 0, false), 1);
    }
    // This is global data outside the parameter table. The expected row for CYK_H has a lower
    // limit of 1, which holds only while no board is reported.
    stIoDatenKarteIn[0].i16ModulKennung = 0;
}

TEST_F(ParameterTest, ClampingAndChecks)
{
    // KONF_DF_0_10V_LOW runs from 0 to KONF_DF_0_10V_HIGH (350).
    EXPECT_EQ(BegrenzeParameter(KONF_DF_0_10V_LOW, 0, -5), 0);
    EXPECT_EQ(BegrenzeParameter(KONF_DF_0_10V_LOW, 0, 500), 350);
    EXPECT_EQ(BegrenzeParameter(KONF_DF_0_10V_LOW, 0, 200), 200);
    // Crossed limits (FLOW_MAX from FLOW_MIN 10 to KONF_DF_FLOW_HIGH 8): a
    // value below the lower limit gets it, one above the upper gets that.
    put_parameter(FLOW_MIN, 0, 10, NUR_RAM, FALSE);
    put_parameter(KONF_DF_FLOW_HIGH, 0, 8, NUR_RAM, FALSE);
    EXPECT_EQ(BegrenzeParameter(FLOW_MAX, 0, 5), 10);
    EXPECT_EQ(BegrenzeParameter(FLOW_MAX, 0, 9), 10);
    EXPECT_EQ(BegrenzeParameter(FLOW_MAX, 0, 50), 8);
    EXPECT_EQ(check_scan_grenzen(FLOW_MAX, 0, 9), -1);

    // 70000 does not fit a 16-bit word, so it has to be limited before it is stored. SP_MAX gives
    // 95, and the same value reaches RAM and EEPROM.
    put_parameterChecked(SOLLWERT1, 0, 70000, SPEICHERN, FALSE);
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_RAM), 95);
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_EAROM_WERT), 95);
}

TEST_F(ParameterTest, RecipeNumberIsDroppedByAChangedRecipeValue)
{
    put_parameter(WERKZEUG_NR_AKTIV, 0, 4, SPEICHERN, FALSE);
    put_parameter(ALARM_FLOW_CIR_MIN_X, 5, 30, NUR_RAM, FALSE);

    // The new value is compared with the one in RAM for that zone, so CheckWerkzeug has to be
    // called before the new value is written; afterwards the two would be equal and the change
    // would be missed.
    CheckWerkzeug(ALARM_FLOW_CIR_MIN_X, 30, 5); // same value in that zone
    EXPECT_EQ(get_parameter(WERKZEUG_NR_AKTIV, 0, LESE_RAM), 4);
    // 9 differs from the initial address of 1, so it is the parameter's kind and not an equal
    // value that keeps the recipe number.
    CheckWerkzeug(SIO_ADRESSE, 9, 0); // not recipe-relevant
    EXPECT_EQ(get_parameter(WERKZEUG_NR_AKTIV, 0, LESE_RAM), 4);
    CheckWerkzeug(ALARM_FLOW_CIR_MIN_X, 31, 5);
    // -1 means that no recipe is active any more. The number is also queued for storage, so the
    // old recipe does not return from the EEPROM.
    EXPECT_EQ(get_parameter(WERKZEUG_NR_AKTIV, 0, LESE_RAM), -1);
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(WERKZEUG_NR_AKTIV, 0, LESE_EAROM_WERT), -1);
}

TEST_F(ParameterTest, KindPredicates)
{
    EXPECT_TRUE(istParameterAllg(SOLLWERT1));
    EXPECT_FALSE(istParameterAllg(VALVE_DT_X));
    EXPECT_TRUE(HatParameterDoppelPunkt(TIMER_ON_SUN));
    EXPECT_TRUE(HatParameterDatumPunkt(NEXT_SERVICE_DATE));
    // Only the low half of an address pair is reported as having the points, so callers must ask
    // with the LO index.
    EXPECT_TRUE(HatParameterIPPunkte(STANDARD_GATEWAY_LO));
    EXPECT_FALSE(HatParameterIPPunkte(STANDARD_GATEWAY_HIGH));
    // ALARM_LIMIT shows its lower limit as OFF, whereas the lowest value of SOLLWERT1 is an
    // ordinary temperature.
    EXPECT_TRUE(iHatParameterScanOff(ALARM_LIMIT));
    EXPECT_FALSE(iHatParameterScanOff(SOLLWERT1));
    put_parameter(EN_COOL, 0, 1, NUR_RAM, FALSE);
    // Follows the current RAM value, so a switch counts as active even before it is stored.
    EXPECT_TRUE(IstParameterAktiv(EN_COOL));
    EXPECT_FALSE(IstParameterAktiv(EN_HEAT2));
}

} // namespace
