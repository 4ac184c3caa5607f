// What exists in this configuration: zones, parameters, LEDs, sub-menus.

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/ParameterVorhanden.h"
#include "Application/Regler/Sprachen.h"
#include "support/ParameterUmgebung.h"

#include <gtest/gtest.h>

namespace {

// Passed as the zone, -1 asks about the unit itself instead of a circuit. Zones above 15 are
// answered the same way, while -2 is refused.
constexpr T_INTEGER16 EINHEIT = -1;
// Bit 31 of the mask argument. In ist_parameter_vorhanden it lets a row appear that its
// configuration mask alone would hide; in bFkt_IstUntermenueVorhanden it has the opposite effect
// and hides a menu whose mask does not match.
constexpr T_UNSIGNED32 MENUE = 0x80000000u;

// Each test starts from the reset parameter table, sets the few switches that a rule reads and
// then asks whether a parameter, zone, LED or menu is present. The rules depend on each other's
// parameters, so a value left over from another test could change the answer.
class VorhandenTest : public ::testing::Test {
protected:
    void SetUp() override { SetzeParameterZurueck(); }
    // Writes RAM only, under zone 0, so nothing is queued for the EEPROM and a test can change
    // switches freely.
    static void setze(T_INTEGER16 index, T_INTEGER16 wert) { put_parameter(index, 0, wert, NUR_RAM, FALSE); }
    // Run after changing the distributor count or releasing flow or pressure, and before asking
    // for rows whose configuration mask depends on them. Rules that read a parameter directly,
    // such as those in CircuitRules, need no such call.
    static void konfiguriere()
    {
        load_mb_konstanten(0);
        load_mb_konstanten(0);
    }
};

TEST_F(VorhandenTest, Zones)
{
    // Both distributors get three circuits, but without a second distributor in the configuration
    // the count of the second one must have no effect.
    setze(QUANT_CIRCUITS_1, 3);
    setze(QUANT_CIRCUITS_2, 3);
    const bool einVerteiler[] = {true, true, true, false, false, false, false, false,
                                 false, false, false, false, false, false, false, false};
    for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z)
        EXPECT_EQ(ist_zone_vorhanden(z), einVerteiler[z]) << z;

    // The circuits of the second distributor start at zone 8, so three of them are zones 8, 9 and
    // 10; zones 3 to 7 stay absent.
    setze(GER_KONF_QVM_WQX, 2);
    konfiguriere();
    const bool zweiVerteiler[] = {true, true, true, false, false, false, false, false,
                                  true, true, true, false, false, false, false, false};
    for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z)
        EXPECT_EQ(ist_zone_vorhanden(z), zweiVerteiler[z]) << z;
    // A zone must lie between 0 and 15 here. The values -1 and 16, which ist_parameter_vorhanden
    // accepts as the unit, are not zones.
    EXPECT_FALSE(ist_zone_vorhanden(16));
    EXPECT_FALSE(ist_zone_vorhanden(-1));
}

TEST_F(VorhandenTest, ConfigurationMaskDecidesForTheUnitOnly)
{
    // PRESS_LIMIT belongs to no configuration; PUMPE_DURCHFLUSS_WERT needs flow.
    EXPECT_FALSE(ist_parameter_vorhanden(PRESS_LIMIT, EINHEIT, 0));
    EXPECT_TRUE(ist_parameter_vorhanden(PRESS_LIMIT, EINHEIT, MENUE));
    EXPECT_TRUE(ist_parameter_vorhanden(PRESS_LIMIT, 0, 0)) << "a circuit does not consult the mask";
    EXPECT_FALSE(ist_parameter_vorhanden(OFFSET_FLOW, EINHEIT, 0));
    EXPECT_FALSE(ist_parameter_vorhanden(OFFSET_FLOW, EINHEIT, 0x400)) << "shares a bit with the mask argument";
    EXPECT_TRUE(ist_parameter_vorhanden(INV_PARA_INDEX, EINHEIT, 0));
    EXPECT_TRUE(ist_parameter_vorhanden(KEIN_PARA_INDEX, 7, 0));
    // Bit 31 brings back PRESS_LIMIT but not this row: PR_DAUER lies behind the regular parameters
    // and stays absent whatever mask is passed.
    EXPECT_FALSE(ist_parameter_vorhanden(PR_DAUER, EINHEIT, MENUE));
    EXPECT_FALSE(ist_parameter_vorhanden(SOLLWERT1, -2, 0));
    EXPECT_FALSE(ist_parameter_vorhanden(SOLLWERT1, 9, 0)) << "zone 9 needs the second distributor";
    EXPECT_TRUE(ist_parameter_vorhanden(SOLLWERT1, 16, 0)) << "above 15: the unit";
}

// Circuit 1 is asked while the switches are written under zone 0, so these rules depend on
// unit-wide settings. The steps build on each other: the result of a line depends on the switches
// set above it.
TEST_F(VorhandenTest, CircuitRules)
{
    setze(EN_TEMP_CIR, 0);
    EXPECT_FALSE(ist_parameter_vorhanden(OFFSET_TEMP_X, 1, 0));
    EXPECT_FALSE(ist_parameter_vorhanden(VALVE_DT_X, 1, 0));
    setze(EN_TEMP_CIR, 1);
    EXPECT_TRUE(ist_parameter_vorhanden(ALARM_TEMP_CIR_MAX_X, 1, 0));
    // Temperature sensing in the circuits is enough for the temperature alarm, but the valve rows
    // also wait for EN_MOTOR_VALVE.
    EXPECT_FALSE(ist_parameter_vorhanden(VALVE_STELLWERT_X, 1, 0));
    setze(EN_MOTOR_VALVE, 1);
    EXPECT_TRUE(ist_parameter_vorhanden(VALVE_FLOW_SET_X, 1, 0));

    // VALVE_DT_X: an inlet temperature, and the common difference OFF.
    setze(EN_TEMP_IN, 1);
    // A common difference of 3 K is in force, so a separate one for each circuit is not offered.
    setze(VALVE_DT_COM, 3);
    EXPECT_FALSE(ist_parameter_vorhanden(VALVE_DT_X, 1, 0));
    setze(VALVE_DT_COM, 1); // OFF: its lower limit
    EXPECT_TRUE(ist_parameter_vorhanden(VALVE_DT_X, 1, 0));
    setze(EN_TEMP_IN, 0);
    EXPECT_FALSE(ist_parameter_vorhanden(VALVE_DT_X, 1, 0));
    setze(EN_SENSOR_VL, 1); // the unit's flow-line sensor serves
    EXPECT_TRUE(ist_parameter_vorhanden(VALVE_DT_X, 1, 0));
    EXPECT_TRUE(bFkt_IstUntermenueVorhanden(0x3, T1317_AbweichungDT_WV));
}

// The pump mode selects which one of four set points is visible; the other three must be hidden in
// the same mode.
TEST_F(VorhandenTest, PumpSetPointFollowsThePumpMode)
{
    const T_INTEGER16 sollwerte[] = {PUMPE_STELLWERT, PUMPE_DURCHFLUSS_WERT, PUMPE_ABWEICHUNG_DT, PUMPE_DRUCK_WERT};
    // Flow and pressure are released first, because otherwise the configuration would hide those
    // set points and the mode rule could not be seen.
    setze(EN_FLOW, 1);
    setze(EN_PRESSURE_VL, 1);
    setze(DRUCK_EINHEITEN, 1);
    konfiguriere();
    // Position is the mode, value is the place in sollwerte. Modes 3 and 4 both give 3, so both
    // show PUMPE_DRUCK_WERT, while mode 2 gives PUMPE_ABWEICHUNG_DT.
    const int erwartet[] = {0, 1, 2, 3, 3};
    for (T_INTEGER16 modus = 0; modus <= 4; ++modus) {
        setze(MODUS_PUMPE, modus);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(ist_parameter_vorhanden(sollwerte[k], EINHEIT, 0), k == erwartet[modus])
                << "mode " << modus << " parameter " << sollwerte[k];
        EXPECT_EQ(ist_parameter_vorhanden(XP_DF, EINHEIT, 0), modus == 1 || modus == 3 || modus == 4) << modus;
    }
}

TEST_F(VorhandenTest, UnitRules)
{
    // Each case: the hardware release its row needs, then the parameter the rule reads.
    struct Fall {
        const char *was;
        // The release is written before the rule's parameter, so where both name the same index
        // the second value wins: EN_INTERFACE_OPC_UA is set to 1 and then to 0, which leaves no
        // interface and hides SIO_PROTOKOLL.
        T_INTEGER16 freigabe, freigabeWert, setzIndex, setzWert, index;
        bool vorhanden;
    } faelle[] = {
        {"0-10 V flow sensor, linear", EN_FLOW, 1, FLOW, 0, KONF_DF_0_10V_LOW, true},
        {"0-10 V flow sensor, DP", EN_FLOW, 1, FLOW, 1, KONF_DF_0_10V_LOW, false},
        {"0-10 V flow sensor, DPS", EN_FLOW, 1, FLOW, 2, KONF_DF_0_10V_HIGH, true},
        {"flow limits only linear", EN_FLOW, 1, FLOW, 2, KONF_DF_GRENZE_LOW, false},
        {"no protocol: no address", EN_INTERFACE_RS485, 1, SIO_PROTOKOLL, 0, SIO_ADRESSE, false},
        {"Modbus address", EN_INTERFACE_RS485, 1, SIO_PROTOKOLL, 11, SIO_ADRESSE, true},
        {"PROFINET has no address", EN_INTERFACE_RS485, 1, SIO_PROTOKOLL, 12, SIO_ADRESSE, false},
        {"SPI serial settings", EN_INTERFACE_RS485, 1, SIO_PROTOKOLL, 9, SIO_BAUDRATE, true},
        {"Profibus no serial settings", EN_INTERFACE_RS485, 1, SIO_PROTOKOLL, 7, SIO_FORMAT, false},
        {"Profibus baud rate", EN_INTERFACE_PB, 1, SIO_PROTOKOLL, 7, DP_BAUDRATE, true},
        {"Profibus baud rate with CANopen", EN_INTERFACE_PB, 1, SIO_PROTOKOLL, 10, DP_BAUDRATE, false},
        {"CAN baud rate", EN_INTERFACE_CAN, 1, SIO_PROTOKOLL, 10, CAN_BAUDRATE, true},
        {"Arburg refill", EN_INTERFACE_RS232, 1, SIO_PROTOKOLL, 5, EN_ARBURG_NACHFUELLEN, true},
        {"fieldbus status needs a protocol", EN_INTERFACE_PB, 1, SIO_PROTOKOLL, 0, FELDBUS_STATUS, false},
        {"protocol choice needs hardware", EN_INTERFACE_OPC_UA, 1, EN_INTERFACE_OPC_UA, 1, SIO_PROTOKOLL, true},
        {"no interface hardware", EN_INTERFACE_OPC_UA, 1, EN_INTERFACE_OPC_UA, 0, SIO_PROTOKOLL, false},
        {"vessel pressure", EN_PRESSURE_VESSEL, 1, EN_PRESSURE_VESSEL, 1, PVEC, true},
        {"continuous cooling valve", EN_COOL, 1, COOLING_VALVE, 1, INTERVALL_CV, true},
        {"on/off cooling valve", EN_COOL, 1, COOLING_VALVE, 0, IMPULS_CV, false},
        {"chiller tank control needs the diagnosis board", KONF_OEL_WASSER_KAELTE, 2, EN_CW_OUTLET, 0, TANK_TEMP_CTR,
         false},
        {"chiller tank control with the diagnosis board", KONF_OEL_WASSER_KAELTE, 2, EN_DIA_BOARD, 1, TANK_TEMP_CTR,
         true},
        {"direct cooling aid", EN_COOL, 1, DIRECT_STATUS, 1, VENT_AID_TIME, true},
        {"oil unit has no safety valve", EN_COOL, 1, KONF_OEL_WASSER_KAELTE, 1, DAYS_SAFTYVALVE, false},
        {"water unit up to 100 degC has none either", EN_COOL, 1, KONF_OEL_WASSER_KAELTE, 0, DAYS_SAFTYVALVE, false},
        {"water unit above 100 degC", EN_COOL, 1, OBERE_GRENZE_SOLLWERT, 140, DAYS_SAFTYVALVE, true},
        {"parameters without rule", EN_COOL, 1, SIO_PROTOKOLL, 0, SOLLWERT1, true},
    };
    // The reset inside the loop keeps a protocol or valve type of one case from reaching the next.
    // The configuration is then rebuilt before the query, since the release decides whether the
    // row's mask matches.
    for (const auto &f : faelle) {
        SetzeParameterZurueck();
        setze(f.freigabe, f.freigabeWert);
        setze(f.setzIndex, f.setzWert);
        konfiguriere();
        EXPECT_EQ(ist_parameter_vorhanden(f.index, EINHEIT, 0), f.vorhanden) << f.was;
    }
}

TEST_F(VorhandenTest, DistributorTwoParametersNeedTheSecondBoard)
{
    // With one distributor only the first alarm row is present, although the inlet sensor is
    // enabled for both queries. Raising the count to 2 and rebuilding the configuration adds the
    // second alarm and the second circuit count.
    setze(GER_KONF_QVM_WQX, 1);
    setze(EN_TEMP_IN, 1);
    konfiguriere();
    EXPECT_TRUE(ist_parameter_vorhanden(ALARM_TEMP_MIN_1, EINHEIT, 0));
    EXPECT_FALSE(ist_parameter_vorhanden(ALARM_TEMP_MIN_2, EINHEIT, 0));
    setze(GER_KONF_QVM_WQX, 2);
    konfiguriere();
    EXPECT_TRUE(ist_parameter_vorhanden(ALARM_TEMP_MIN_2, EINHEIT, 0));
    EXPECT_TRUE(ist_parameter_vorhanden(QUANT_CIRCUITS_2, EINHEIT, 0));
}

TEST_F(VorhandenTest, Leds)
{
    struct Fall {
        const char *was;
        // Unit type and cooling switch are the two parameters written for each case, so no reset
        // is needed between cases. In kaelte, 0 is the water unit and 2 the chiller.
        T_INTEGER16 kaelte, enCool;
        // The row kind decides how the bit is read: bit 0x1 is the cooling lamp in row 0x20 but
        // the compressor lamp in row 0x220, and the unit type shows one or the other.
        T_INTEGER16 art;
        T_UNSIGNED16 bit;
        bool sichtbar;
    } faelle[] = {
        {"cooling row, water unit", 0, 1, 0x20, 0x1, true},
        {"compressor row, water unit", 0, 1, 0x220, 0x1, false},
        {"cooling row, chiller", 2, 1, 0x20, 0x1, false},
        {"compressor row, chiller", 2, 1, 0x220, 0x1, true},
        {"cooling row without cooling", 0, 0, 0x20, 0x1, false},
        {"heating output", 0, 0, 0x20, 0x2, true},
        {"chiller inputs", 2, 0, 0x10, 0x200, true},
        {"chiller inputs, water unit", 0, 0, 0x10, 0x200, false},
        {"float switch", 0, 0, 0x10, 0x4, true},
        {"extended output 0x10", 0, 0, 0x60, 0x10, true},
        {"extended output chiller", 2, 0, 0x60, 0x20, true},
        {"voltage monitor only bit 12", 0, 0, 0x50, 0x1, false},
        {"diagnosis inputs without board", 0, 0, 0x110, 0x1, false},
        {"unknown row kind", 0, 0, 0x80, 0x1, false},
        {"tank valve, water unit", 0, 0, 0x20, 0x1000, true},
        {"tank valve, chiller without tank", 2, 0, 0x20, 0x1000, false},
    };
    for (const auto &f : faelle) {
        setze(KONF_OEL_WASSER_KAELTE, f.kaelte);
        setze(EN_COOL, f.enCool);
        EXPECT_EQ(ist_LED_vorhanden(f.art, f.bit), f.sichtbar) << f.was;
    }
    setze(EN_VOLT_MONITOR, 1);
    // For this row kind the second argument is the plain number 12 and not the mask 0x1000. The
    // switch is set after the loop, so the cases above run with it as reset left it.
    EXPECT_TRUE(ist_LED_vorhanden(0x50, 12));
}

TEST_F(VorhandenTest, SubMenus)
{
    // A mask that does not match: shown unless bit 31 is set.
    EXPECT_TRUE(bFkt_IstUntermenueVorhanden(0x00200000u, T001_Leertext));
    // With bit 31 set, a mismatch hides the menu, whereas the same mask without it leaves the menu
    // visible.
    EXPECT_FALSE(bFkt_IstUntermenueVorhanden(0x80200000u, T001_Leertext));
    EXPECT_TRUE(bFkt_IstUntermenueVorhanden(0x3, T001_Leertext));
    // With a matching mask the text index decides. The temperature offset menu depends on sensors
    // in the circuits and the valve menus on a motor valve, by the same switches that govern their
    // parameters.
    setze(EN_TEMP_CIR, 0);
    EXPECT_FALSE(bFkt_IstUntermenueVorhanden(0x3, T1286_OffsetTemperaturfuehlerX));
    EXPECT_FALSE(bFkt_IstUntermenueVorhanden(0x3, T1315_FesterStellwDesKreisesX));
    setze(EN_MOTOR_VALVE, 1);
    EXPECT_TRUE(bFkt_IstUntermenueVorhanden(0x3, T1316_GewuenschterDFwertDesKreisesX));
}

} // namespace
