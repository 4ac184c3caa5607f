// Requested reads and writes: the live values, the network read-back only
// outside the cyclic refresh, the plain write of 16 bits with the recipe
// check, the results, and the toggle of the function keys.

#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Tools/Treiber_HW.h"
#include "platform/Clock.h"
#include "support/Bediener.h"
#include "support/HostRoot.h"
#include "support/NetzwerkWerkzeuge.h"
#include "support/ParameterUmgebung.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class ParameterPre : public ::testing::Test {
protected:
    void SetUp() override { SetzeParameterZurueck(); }
    void TearDown() override
    {
        u32_anz_betriebsstd = 0;
        u32_anz_ZaehlerZyklusKuehlen = 0;
        SensorStatusSH = 0;
        u16ExtKontakte = 0;
        u16_OutWord_Diagnose = 0;
        u32_anz_ZaehlerRelais1 = 0;
        OutputIndexWV_Ventil = 0;
        DummyParameter = 0;
        HW_Device = nullptr;
        SetzeParameterZurueck();
    }
    HostRoot root;
};

TEST_F(ParameterPre, LiveParametersComeFromTheirSources)
{
    struct Fall {
        const char *name;
        std::function<void()> setze;
        T_INTEGER16 index;
        T_INTEGER32 erwartet;
    };
    const auto tag = [](int j, int m, int d) {
        return [=] { platform::setHostClock(QDateTime(QDate(j, m, d), QTime(13, 45, 20))); };
    };
    const Fall faelle[] = {
        {"first day code", tag(2018, 1, 1), SYSTEM_DATE, 0},
        {"last day of 2024", tag(2024, 12, 31), SYSTEM_DATE, 2603},
        {"time of day in minutes", tag(2024, 12, 31), SYSTEM_TIME, 13 * 60 + 45},
        {"device number, low half unsigned",
         [] {
             put_parameter(DEVICE_NR_LO, 0, -1, NUR_RAM, FALSE);
             put_parameter(DEVICE_NR_HI, 0, 2, NUR_RAM, FALSE);
         },
         DEVICE_NR_LO, 2 * 65536 + 65535},
        {"operating minutes", [] { u32_anz_betriebsstd = 123456; }, TIMER_LOW, 123456},
        {"cooling valve count", [] { u32_anz_ZaehlerZyklusKuehlen = 99999900; }, COUNTER_VALVECOOLING_LOW, 99999900},
        {"sensor condition", [] { SensorStatusSH = 0x00012345; }, SENSOR_CONDITION, 0x12345},
        {"input word unsigned", [] { u16ExtKontakte = 0xFFFF; }, EXT_KONTAKTE, 65535},
        {"diagnosis output word", [] { u16_OutWord_Diagnose = 0x8001; }, AUSGAENGE_3, 0x8001},
        {"relay count", [] { u32_anz_ZaehlerRelais1 = 70000; }, ZAEHLER_RELAIS_HYBRID, 70000},
        {"distributor valve under test", [] { OutputIndexWV_Ventil = 17; }, AUSGAENGE_4, 17},
        {"program step field", [] { DummyParameter = -40; }, PR_END_TEMPERATUR, -40},
        {"ordinary parameter", [] { put_parameter(SOLLWERT1, 0, 55, NUR_RAM, FALSE); }, SOLLWERT1, 55},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        f.setze();
        EXPECT_EQ(get_parameter_pre(f.index, 0, LESE_RAM, true), f.erwartet);
    }
    // The read mode reaches the ordinary parameters; general ones are read
    // in zone 0 whatever zone is asked.
    EXPECT_EQ(get_parameter_pre(SOLLWERT1, 7, LESE_EAROM_WERT, true), dr_parameter[SOLLWERT1].initial_wert);
    EXPECT_EQ(get_parameter_pre(SOLLWERT1, 7, LESE_RAM, true), 55);
}

TEST_F(ParameterPre, NetworkValuesAreReadBackOnlyOutsideTheCyclicRefresh)
{
    Treiber_HW hw;
    HW_Device = &hw;
    NetzwerkWerkzeuge netz;
    netz.ipAddr = IpAddrListe({"    inet 10.1.2.3/16 brd 10.1.255.255 scope global dynamic eth0"});
    netz.ipRoute = "default via 10.1.0.1 proto dhcp metric 1024\n";
    ASSERT_EQ(para(DHCP_STATUS), 1);

    const T_INTEGER32 gespeichert = get_parameter_pre(IP_ADR_LO, 0, LESE_RAM, true);
    EXPECT_TRUE(netz.aufrufe.isEmpty());
    EXPECT_EQ(get_parameter_pre(IP_ADR_LO, 0, LESE_RAM, false), 0x0A010203);
    EXPECT_EQ(get_parameter_pre(SUBNET_MASK_LO, 0, LESE_RAM, false), T_INTEGER32(0xFFFF0000u));
    EXPECT_EQ(get_parameter_pre(STANDARD_GATEWAY_LO, 0, LESE_RAM, false), 0x0A010001);
    EXPECT_EQ(netz.aufrufe.size(), 3);
    EXPECT_NE(gespeichert, 0x0A010203);
    // Both halves came into RAM, the stored words stayed.
    EXPECT_EQ(get_parameter(IP_ADR_HIGH, 0, LESE_RAM), 0x0A01);
    EXPECT_EQ(get_parameter(IP_ADR_HIGH, 0, LESE_EAROM_WERT), dr_parameter[IP_ADR_HIGH].initial_wert);

    // Without DHCP the stored settings stand; nothing is asked.
    put_parameter(DHCP_STATUS, 0, 0, NUR_RAM, FALSE);
    netz.aufrufe.clear();
    get_parameter_pre(IP_ADR_LO, 0, LESE_RAM, false);
    EXPECT_TRUE(netz.aufrufe.isEmpty());
}

TEST_F(ParameterPre, PlainWriteTakesTheLowSixteenBitsIntoZoneZeroOfAGeneralParameter)
{
    EXPECT_TRUE(put_parameter_pre(SOLLWERT1, 9, 0x10000 + 42, SPEICHERN, false, true));
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_RAM), 42);
    EXPECT_EQ(get_parameter(SOLLWERT1, 9, LESE_RAM), dr_parameter[SOLLWERT1].initial_wert);
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_EAROM_WERT), 42);
    // A per-zone parameter stays in its zone.
    EXPECT_TRUE(put_parameter_pre(VALVE_FLOW_SET_X, 9, 77, NUR_RAM, false, true));
    EXPECT_EQ(get_parameter(VALVE_FLOW_SET_X, 9, LESE_RAM), 77);
    EXPECT_EQ(get_parameter(VALVE_FLOW_SET_X, 0, LESE_RAM), dr_parameter[VALVE_FLOW_SET_X].initial_wert);
}

// No writer stores a value outside the limits in force at the write,
// whatever it checked before (a keypad opened in another unit, a protocol's
// check before a unit change): the plain write refuses it in every storing
// mode, RAM and store unchanged. The limits themselves are taken.
TEST_F(ParameterPre, AValueOutsideTheLimitsInForceIsNeverStored)
{
    const T_INTEGER32 unten = get_scan_grenze(SOLLWERT1, 0, false);
    const T_INTEGER32 oben = get_scan_grenze(SOLLWERT1, 0, true);
    const T_INTEGER32 alt = para(SOLLWERT1);
    ASSERT_LT(unten, alt);
    ASSERT_LT(alt, oben);
    for (T_UNSIGNED8 modus : {T_UNSIGNED8(SPEICHERN), T_UNSIGNED8(SPEICHERN_SOFORT), T_UNSIGNED8(SPEICHERN_ODER_ABLEHNEN)})
        for (T_INTEGER32 wert : {oben + 1, unten - 1, T_INTEGER32(INT16_MAX)}) {
            EXPECT_FALSE(put_parameter_pre(SOLLWERT1, 0, wert, modus, true, false)) << int(modus) << " " << wert;
            EXPECT_FALSE(bFkt_PutParameterStandard(SOLLWERT1, 0, wert, modus)) << int(modus) << " " << wert;
        }
    CheckStackCountDelay();
    EXPECT_EQ(para(SOLLWERT1), alt);
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_EAROM_WERT), alt);
    for (T_INTEGER32 wert : {oben, unten}) {
        EXPECT_TRUE(put_parameter_pre(SOLLWERT1, 0, wert, SPEICHERN, true, false));
        EXPECT_EQ(para(SOLLWERT1), wert);
    }
}

TEST_F(ParameterPre, RecipeIsUnloadedByAChangedRecipeParameterEvenWhenRefused)
{
    const T_INTEGER16 inZone5 = T_INTEGER16(get_parameter(VALVE_FLOW_SET_X, 5, LESE_RAM));
    put_parameter(WERKZEUG_NR_AKTIV, 0, 3, SPEICHERN, FALSE);

    put_parameter_pre(VALVE_FLOW_SET_X, 5, inZone5, SPEICHERN, true, false); // same value
    EXPECT_EQ(para(WERKZEUG_NR_AKTIV), 3);
    put_parameter_pre(VALVE_FLOW_SET_X, 5, inZone5 + 1, SPEICHERN, false, false); // no recipe check
    EXPECT_EQ(para(WERKZEUG_NR_AKTIV), 3);

    // The operator declines the lowered flow alarm: not changed, recipe gone.
    Bediener bediener(Bediener::Links);
    const T_INTEGER32 alarm = para(ALARM_FLOW);
    EXPECT_TRUE(put_parameter_pre(ALARM_FLOW, 0, alarm + 5, SPEICHERN, true, false));
    EXPECT_EQ(bediener.gesehen.size(), 1u);
    EXPECT_EQ(para(ALARM_FLOW), alarm);
    EXPECT_EQ(para(WERKZEUG_NR_AKTIV), -1);
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(WERKZEUG_NR_AKTIV, 0, LESE_EAROM_WERT), -1);
}

TEST_F(ParameterPre, CommandsAndRefusedRequestsReturnFalse)
{
    struct Fall {
        T_INTEGER16 index, zone;
        T_INTEGER32 wert;
        bool ergebnis;
    };
    put_parameter(DHCP_STATUS, 0, 0, NUR_RAM, FALSE);
    Bediener bediener(Bediener::Rechts);
    const Fall faelle[] = {
        {DELETE_ALL, 0, 0, false},
        {PARAMETER_STORE, 0, 0, false},
        {PARAMETER_STORE, 0, 7, false},
        {IEA, 0, 0, false},
        {SUBNET_MASK_LO, 0, T_INTEGER32(0xFF00FF00u), false},
        {STANDARD_GATEWAY_LO, 0, 0x08080808, false},
        {-1, 0, 1, false},
        {ANZ_PARAMETER_ZEILEN, 0, 1, false},
        {VALVE_FLOW_SET_X, 16, 1, false},
        {VALVE_FLOW_SET_X, -1, 1, false},
        {SOLLWERT1, 99, 1, true}, // general: the zone does not matter
        {CHANGE_STATUS, 0, 1, true},
        {SUMMERTIME, 0, 5, true}, // ignored, but no refusal
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(put_parameter_pre(f.index, f.zone, f.wert, SPEICHERN, true, true), f.ergebnis)
            << f.index << " zone " << f.zone;
    }
    EXPECT_EQ(para(DELETE_ALL), 0);
    EXPECT_EQ(para(PARAMETER_STORE), 0);
    EXPECT_EQ(bediener.gesehen.size(), 2u); // mask and gateway refused
}

// A request of several values whose second is refused after the joint
// check passed (another writer takes the queue's last room in between):
// the first is put back, in RAM and in the store, and the recipe it
// unloaded is loaded again.
TEST_F(ParameterPre, JointWriteRefusedHalfwayPutsTheFirstValueBack)
{
    put_parameter(WERKZEUG_NR_AKTIV, 0, 4, SPEICHERN_SOFORT, FALSE); // recipe 4 loaded
    const T_INTEGER32 modus = para(MODUS_PUMPE);
    const T_INTEGER32 stellwert = para(PUMPE_STELLWERT);
    ASSERT_NE(modus, 2);
    int geschrieben = 0;
    const bool abgelehnt = bFkt_SchreibeGemeinsam({{MODUS_PUMPE, 0, 2}, {PUMPE_STELLWERT, 0, 55}},
                                                  [&](const sParameterWert &w) {
                                                      if (++geschrieben == 2)
                                                          FuelleEAStackMitFremdenWorten();
                                                      return bFkt_SchreibeVonAussen(w);
                                                  });
    EXPECT_TRUE(abgelehnt);
    EXPECT_EQ(geschrieben, 2);
    EXPECT_EQ(para(MODUS_PUMPE), modus);
    EXPECT_EQ(para(PUMPE_STELLWERT), stellwert);
    EXPECT_EQ(para(WERKZEUG_NR_AKTIV), 4);

    CheckStackCountDelay(); // everything queued, written
    LeseEaromToRAM();       // the mirror from the file
    for (const T_INTEGER16 p : {MODUS_PUMPE, PUMPE_STELLWERT, WERKZEUG_NR_AKTIV}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(get_parameter(p, 0, LESE_EAROM_WERT), para(p));
        EXPECT_EQ(get_parameter(p, 0, LESE_EAROM_KOMPL), T_INTEGER16(~para(p)));
    }

    // Checked first, nothing written: a value outside its limits, or a
    // store that cannot keep them all.
    geschrieben = 0;
    const auto zaehle = [&](const sParameterWert &w) { return ++geschrieben, bFkt_SchreibeVonAussen(w); };
    EXPECT_TRUE(bFkt_SchreibeGemeinsam({{MODUS_PUMPE, 0, 2}, {PUMPE_STELLWERT, 0, 1000}}, zaehle));
    FuelleEAStackMitFremdenWorten();
    main_EAStack();
    EXPECT_TRUE(bFkt_SchreibeGemeinsam({{MODUS_PUMPE, 0, 2}, {PUMPE_STELLWERT, 0, 55}}, zaehle)) << "room for one";
    EXPECT_EQ(geschrieben, 0);
    EXPECT_EQ(para(WERKZEUG_NR_AKTIV), 4);
}

TEST_F(ParameterPre, ToggleSwitchesBetweenZeroAndOneAndStores)
{
    put_parameter(CHANGE_STATUS, 0, 0, NUR_RAM, FALSE);
    ToggleParameter(CHANGE_STATUS);
    EXPECT_EQ(para(CHANGE_STATUS), 1);
    put_parameter(CHANGE_STATUS, 0, 5, NUR_RAM, FALSE);
    ToggleParameter(CHANGE_STATUS);
    EXPECT_EQ(para(CHANGE_STATUS), 0);
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(CHANGE_STATUS, 0, LESE_EAROM_WERT), 0);
}

} // namespace
