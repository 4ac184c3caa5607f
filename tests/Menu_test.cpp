// The menu tree, the menu history and the presence rules of menu items.

#include "Application/Menu.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "support/ParameterUmgebung.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// One item as written in the tree: parameter or submenu, text, zone,
// property, bit.
struct Eintrag {
    int para;
    // Compared by address and never null: a parameter row expects &MenuKeinMenu here, a submenu
    // row the address of its target.
    const sMenu *unter;
    eDFTexte text;
    int zone = ALLG;
    int eigenschaft = 0x1;
    // The -1 stands in rows that name no bit. It is compared like any other value, so a table row
    // with a stray bit fails.
    int bit = -1;
};

// Fills in &MenuKeinMenu as the target, so a row made here also checks that a parameter item leads
// to no real submenu.
Eintrag P(int para, eDFTexte text, int zone = ALLG, int eigenschaft = 0x1, int bit = -1)
{
    return {para, &MenuKeinMenu, text, zone, eigenschaft, bit};
}
// INV_PARA_INDEX in place of a parameter marks the row as a submenu entry. Property and bit stay
// at the defaults 0x1 and -1, so a submenu row with other values needs an Eintrag written out in
// full.
Eintrag U(const sMenu &unter, eDFTexte text, int zone = ALLG) { return {INV_PARA_INDEX, &unter, text, zone}; }

// Expected state of one menu. The number of items is not written separately: the length of the
// list is the expected count, so a row left out here shows as a count mismatch.
struct Soll {
    const char *name;
    const sMenu *menu;
    eDFTexte header;
    eAnzeigeTyp typ;
    T_UNSIGNED32 maske;
    std::vector<Eintrag> items;
};

// Checks the menu's head first, then its rows by position, so two swapped rows fail even if both
// are present.
void Vergleiche(const Soll &s)
{
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.menu->DataFlash_HeaderTextIndex, s.header);
    EXPECT_EQ(s.menu->MenuAnzeigeTyp, s.typ);
    EXPECT_EQ(s.menu->u32StatusMenu, s.maske);
    // Must be an ASSERT: the loop below indexes pMenuItems by the expected length and would read
    // past a shorter table. It leaves only this function, so the caller still compares the
    // remaining menus.
    ASSERT_EQ(s.menu->i32CountOfMenuItems, int(s.items.size()));
    for (size_t i = 0; i < s.items.size(); ++i) {
        // Failure messages count rows from 1, while pMenuItems counts from 0: "3" in the trace is
        // pMenuItems[2].
        SCOPED_TRACE(i + 1);
        const sMenuItem &ist = s.menu->pMenuItems[i];
        const Eintrag &e = s.items[i];
        EXPECT_EQ(ist.ParamIndex, e.para);
        EXPECT_EQ(ist.UnterMenu, e.unter);
        EXPECT_EQ(ist.DataFlash_ParaTextIndex, e.text);
        EXPECT_EQ(ist.Zone, e.zone);
        EXPECT_EQ(ist.ParaEigenschaft, e.eigenschaft);
        EXPECT_EQ(ist.StatusBit, e.bit);
    }
}

// Typed from the menu tree, independently of the tables.
TEST(MenuBaum, SampleMenusMatchTheTreeItemByItem)
{
    // The samples cover different display types, the status masks 0x3, 0x80200000 and 0, rows with
    // a zone of their own and rows with a property other than 0x1. A deliberate change to one of
    // these menus has to be repeated here by hand.
    const Soll menues[] = {
        {"MenuIstwerte", &MenuIstwerte, T039_Sollwert1_SP1, ISTWERTE_UEBERSICHT, 0x3,
         {P(SOLLWERT1, T039_Sollwert1_SP1), P(ALARM_FLOW2, T394_AlarmDurchflussWarn),
          U(MenuPumpenSteuerung, T221_Pumpensteuerung), U(MenuKommunikation, T008_MenuKommunikation),
          U(MenuAlarm, T009_MenuAlarme), U(MenuDavOzer, T563_ParameterDavOzer), P(ALARM_RUECK, T392_AlarmRuecklauf),
          P(HOCHDRUCK, T145_AlarmDruckZuHoch), P(SENSOR_STATUS, T033_AuswahlIstwert_altExtFuehler),
          P(ALARM_FILM, T074_FilmtemperaturBegrenzung_APi)}},
        {"MenuHauptmenu", &MenuHauptmenu, T004_UeberschriftEnhancedParameter, ENHANCED_PARAMETER_HAUPT_MENU, 0x3,
         {U(MenuBasic, T005_MenuBasic), U(MenuGeraet, T006_MenuGeraet),
          U(MenuRegelung, T007_MenuRegelungAnalogOffset), U(MenuAlarm, T009_MenuAlarme),
          U(MenuKommunikation, T008_MenuKommunikation), U(MenuPumpenSteuerung, T221_Pumpensteuerung),
          U(MenuProgramm, T622_MenueErwProgramm), U(MenuWerkzeug, T623_MenueErwWerkzeug),
          U(MenuZeitschaltung, T562_Zeitschaltuhr), U(MenuOffset, T007_MenuRegelungAnalogOffset),
          U(MenuDavOzer, T563_ParameterDavOzer)}},
        {"MenuGeraetefunktion", &MenuGeraetefunktion, T347_GeraeteFunktionen, GERAETEFU_MENU, 0x3,
         {P(ALARM_LIMIT, T073_Alarmwert_AL), P(LECKSTOP_BETRIEB, T029_Leckstopp_LS, ALLG, 0x2),
          P(SIO_REMOTE_STATUS, T068_Automatikbetrieb_rEMo, ALLG, 0x2),
          P(CHANGE_STATUS, T020_Werkzeugentleerung_CHG, ALLG, 0x2), U(MenuHauptmenu, T001_Leertext),
          P(OFF_KONFIG, T023_AbkuehlenAus_COFF, ALLG, 0x2),
          P(PUMPE_STEUERUNG_AKTIV, T088_PumpensteuerungAktiv, ALLG, 0x2), U(MenuOptimierung, T061_Optimierung_OPt),
          P(WW_AKTIV, T415_Wasserwechsel, ALLG, 0x80), P(DAVOZER_AKTIV, T416_Davozer, ALLG, 0x2)}},
        {"MenuDavOzer", &MenuDavOzer, T626_MenueErwDAVOZER, LISTEN_MENU, 0x3,
         {P(DAVOZER_START, T445_BeginnNichtKuehlZeit), P(DAVOZER_DURATION, T446_DauerNichtKuehlZeit),
          P(DAVOZER_STANDBY, T447_TimerStandbyModus)}},
        {"MenuAlarmWV_Kreis_7", &MenuAlarmWV_Kreis_7, T1274_TemperaturwarnEinzelKreislMinTemp, LISTEN_MENU,
         0x80200000u,
         {P(ALARM_TEMP_CIR_MIN_X, T1274_TemperaturwarnEinzelKreislMinTemp, ZONE_7),
          P(ALARM_TEMP_CIR_MAX_X, T1275_TemperaturwarnEinzelKreislMaxTemp, ZONE_7),
          P(ALARM_FLOW_CIR_MIN_X, T1276_DurchflusswarnEinzelKreisl, ZONE_7)}},
        {"MenuWerksFreigabeParameterVerteiler", &MenuWerksFreigabeParameterVerteiler, T1309_VerteilerWerkFreigaben,
         LISTEN_MENU, 0x80200000u,
         {P(EN_TEMP_IN, T1260_FreigabeGemTemperaturVorlauf), P(EN_PRESS_IN, T1261_FreigabeGemDruckVorlauf),
          P(EN_PRESS_OUT, T1262_FreigabeGemDruckRuecklauf), P(EN_TEMP_CIR, T1263_FreigabeTemperaturmInDenEinzKreisen),
          P(EN_MAGNETIC_VALVE, T1264_FreigabeMagnetventil), P(EN_MOTOR_VALVE, T1265_FreigabeMotorventil)}},
        {"MenuKontakt", &MenuKontakt, T001_Leertext, KONTAKT_MENU, 0x3, {P(AUSWAHL_KONTAKT, T284_KontaktIntro)}},
        {"MenuProgramm", &MenuProgramm, T622_MenueErwProgramm, ANZEIGE_PROGRAMMREGLER, 0x0,
         {P(LOC, T2011_ExistiertNochNicht)}},
        {"MenuKeinMenu", &MenuKeinMenu, T001_Leertext, ANZEIGE_ALARMLOGBUCH, 0x0, {P(LOC, T2011_ExistiertNochNicht)}},
    };
    for (const Soll &s : menues)
        Vergleiche(s);

    // Rows of the process list with indicator properties and bits.
    const sMenuItem &leer = MenuProzessListe.pMenuItems[12];
    // The blank row carries KEIN_PARA_INDEX, not the INV_PARA_INDEX that submenu rows use.
    EXPECT_EQ(leer.ParamIndex, KEIN_PARA_INDEX);
    EXPECT_EQ(leer.DataFlash_ParaTextIndex, T175_ProzesswLeer);
    EXPECT_EQ(leer.ParaEigenschaft, 0x19);
    EXPECT_EQ(leer.StatusBit, 0x2);
    const sMenuItem &pumpe = MenuProzessListe.pMenuItems[31];
    EXPECT_EQ(pumpe.DataFlash_ParaTextIndex, T183_ProzesswPumpe);
    EXPECT_EQ(pumpe.ParaEigenschaft, 0x2C);
    EXPECT_EQ(pumpe.StatusBit, 0x10);
    // The circuit menus list one parameter per circuit, zones in order.
    for (int k = 0; k < 16; ++k) {
        // Two ways to reach a circuit: here the row's zone selects it, with the same parameter in
        // all 16 rows. In MenuWasserVerteilerZonen the zone is ZONE_X throughout and the submenu
        // selects the circuit.
        EXPECT_EQ(MenuValveFlowSet_x.pMenuItems[k].Zone, k);
        EXPECT_EQ(MenuValveFlowSet_x.pMenuItems[k].ParamIndex, VALVE_FLOW_SET_X);
        EXPECT_EQ(MenuWasserVerteilerZonen.pMenuItems[k].Zone, ZONE_X);
    }
    // Menu names count circuits from 1 and rows from 0, so row 15 leads to circuit 16.
    EXPECT_EQ(MenuWasserVerteilerZonen.pMenuItems[15].UnterMenu, &MenuAlarmWV_Kreis_16);
    EXPECT_EQ(MenuKommunikation.pMenuItems[4].ParamIndex, CAN_BAUDRATE);
    EXPECT_EQ(MenuKommunikation.pMenuItems[4].DataFlash_ParaTextIndex, T071_Baudrate_b);
    EXPECT_EQ(MenuWerksGeraeteGrundParameter.pMenuItems[17].DataFlash_ParaTextIndex, T581AbschaltungKuehlPumpe);
}

TEST(MenuBaum, SeventyMenusWithAllTheirItems)
{
    // The set drops duplicates, so its size equals ANZAHL_MENUES only if no menu is listed twice.
    // It then serves as the lookup for submenu targets.
    std::set<const sMenu *> menues(AlleMenues, AlleMenues + ANZAHL_MENUES);
    EXPECT_EQ(menues.size(), size_t(ANZAHL_MENUES));
    int items = 0, platzhalter = 0, laengstes = 0;
    for (const sMenu *m : AlleMenues) {
        items += m->i32CountOfMenuItems;
        laengstes = std::max(laengstes, m->i32CountOfMenuItems);
        // Counts menus that share MenuKeinMenu's item table, by pointer; a menu with its own copy
        // of that row would not count. MenuKeinMenu itself is among the 8.
        if (m->pMenuItems == MenuKeinMenu.pMenuItems)
            ++platzhalter;
        for (int i = 0; i < m->i32CountOfMenuItems; ++i) {
            const sMenuItem &it = m->pMenuItems[i];
            // Every submenu target is one of the 70; every other item points to MenuKeinMenu.
            EXPECT_TRUE(menues.count(it.UnterMenu)) << i;
            if (it.ParamIndex != INV_PARA_INDEX) {
                EXPECT_EQ(it.UnterMenu, &MenuKeinMenu);
            }
        }
    }
    // Totals over the whole tree: adding or removing one row anywhere changes this sum, and a row
    // added to the longest menu also changes the 54 below.
    EXPECT_EQ(items, 763);
    EXPECT_EQ(platzhalter, 8);
    EXPECT_EQ(laengstes, MenuWerksDiagnoseParameter.i32CountOfMenuItems);
    EXPECT_EQ(laengstes, 54);
    EXPECT_EQ(MenuListe[10], &MenuWerksGeraeteGrundParameter);
    EXPECT_EQ(MenuListeWV[14], &MenuWerksFreigabeParameterVerteiler);
}

// Menu history and parameters are global, so each test starts from reset parameters, an empty
// history and MenuIstwerte as home.
class MenuVerlauf : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        vFkt_MenuAufStartZustand();
    }
};

TEST_F(MenuVerlauf, TenNestedOpeningsReturnThroughTheNineNewestThenHome)
{
    // A chain of eleven menus opened one from the other.
    const sMenu *kette[11] = {&MenuHauptmenu, &MenuBasic, &MenuGeraet, &MenuRegelung, &MenuAlarm,
                              &MenuKommunikation, &MenuOffset, &MenuDavOzer, &MenuZeitschaltung,
                              &MenuPumpenSteuerung, &MenuWVDurchflussRegelung};
    // Each call records the menu being left. kette[10] is the one left open at the end, so it is
    // never passed. The history holds nine, so the tenth call pushes out the oldest, kette[0].
    for (int i = 0; i < 10; ++i)
        SetzeMenuListe(kette[i]);
    EXPECT_EQ(i32Fkt_MenuVerlaufTiefe(), 9);
    for (int i = 9; i >= 1; --i)
        EXPECT_EQ(GetLastMenu(), kette[i]) << i;
    EXPECT_EQ(i32Fkt_MenuVerlaufTiefe(), 0);
    // With the history empty, going back leads home, however often it is repeated, and the depth
    // stays at 0 instead of turning negative.
    EXPECT_EQ(GetLastMenu(), &MenuIstwerte);
    EXPECT_EQ(GetLastMenu(), &MenuIstwerte);
    EXPECT_EQ(i32Fkt_MenuVerlaufTiefe(), 0);
}

TEST_F(MenuVerlauf, SubmenuEntryIsRecordedParameterItemIsNot)
{
    EXPECT_EQ(GetNewMenu(&MenuIstwerte, 0), &MenuIstwerte) << "a parameter item";
    EXPECT_EQ(i32Fkt_MenuVerlaufTiefe(), 0);
    // Row 3 of MenuHauptmenu is the MenuAlarm entry. The menu recorded is the one left, not the
    // one entered, so the way back below is MenuAlarm, then MenuHauptmenu.
    EXPECT_EQ(GetNewMenu(&MenuHauptmenu, 3), &MenuAlarm);
    EXPECT_EQ(GetNewMenu(&MenuAlarm, 25), &MenuAlarmTempCirMin_x);
    EXPECT_EQ(i32Fkt_MenuVerlaufTiefe(), 2);
    EXPECT_EQ(GetLastMenu(), &MenuAlarm);
    EXPECT_EQ(GetLastMenu(), &MenuHauptmenu);
    EXPECT_EQ(GetLastMenu(), &MenuIstwerte);
}

TEST_F(MenuVerlauf, PumpAndDavOzerEntriesNeedTheirConfiguration)
{
    // Replaces the whole configuration word, so no bit of an earlier step carries over into the
    // next.
    auto konfig = [](T_UNSIGNED32 wort) { rz[0].status_betriebsart = wort; };
    konfig(KONF_DREIPUNKT | KONF_TEMPERIERGERAET);
    // Rows 5 and 10 of MenuHauptmenu are pump control and DavOzer. Row 0, MenuBasic, is the
    // control case that needs neither configuration.
    EXPECT_FALSE(IstMenuErlaubt(&MenuHauptmenu, 5));
    EXPECT_FALSE(IstMenuErlaubt(&MenuHauptmenu, 10));
    EXPECT_TRUE(IstMenuErlaubt(&MenuHauptmenu, 0));
    EXPECT_FALSE(IstMenuErlaubt(&MenuIstwerte, 0)) << "not a submenu entry";
    // Either condition alone opens pump control: here the distributor without KONF_PUMPE_DREHZAHL,
    // in the next step the reverse.
    konfig(KONF_DREIPUNKT | KONF_VERTEILER_1);
    EXPECT_TRUE(IstMenuErlaubt(&MenuHauptmenu, 5));
    konfig(KONF_DREIPUNKT | KONF_PUMPE_DREHZAHL | KONF_DAVOZER);
    EXPECT_TRUE(IstMenuErlaubt(&MenuHauptmenu, 5));
    // KONF_DAVOZER is still set from the step before, so the parameter alone decides here: 0
    // refuses the entry, 1 allows it.
    put_parameter(KONF_EA26, 0, 0, NUR_RAM, FALSE);
    EXPECT_FALSE(IstMenuErlaubt(&MenuHauptmenu, 10)) << "DavOzer needs KONF_EA26 1";
    put_parameter(KONF_EA26, 0, 1, NUR_RAM, FALSE);
    EXPECT_TRUE(IstMenuErlaubt(&MenuHauptmenu, 10));
}

TEST_F(MenuVerlauf, SubmenuPresenceFollowsTheTargetsMask)
{
    // Factory list: the unit's inputs (0x80800000), the distributor's (0x80200000).
    const sMenuItem *geraet = &MenuWerksparameter.pMenuItems[1];
    // Both targets' masks contain 0x80000000, yet only one of the two entries is present in either
    // configuration. That shared bit therefore does not decide; 0x00800000 and 0x00200000 tell
    // them apart.
    const sMenuItem *verteiler = &MenuWerksparameter.pMenuItems[2];
    const sMenuItem *programm = &MenuHauptmenu.pMenuItems[6]; // mask 0
    rz[0].status_betriebsart = KONF_DREIPUNKT | KONF_TEMPERIERGERAET;
    EXPECT_TRUE(ist_eintrag_vorhanden(geraet, 0));
    EXPECT_FALSE(ist_eintrag_vorhanden(verteiler, 0));
    // A target with mask 0 is present in both configurations: an empty mask means no condition,
    // not "never shown".
    EXPECT_TRUE(ist_eintrag_vorhanden(programm, 0));
    rz[0].status_betriebsart = KONF_DREIPUNKT | KONF_VERTEILER_1; // distributor only
    EXPECT_FALSE(ist_eintrag_vorhanden(geraet, 0));
    EXPECT_TRUE(ist_eintrag_vorhanden(verteiler, 0));
    EXPECT_TRUE(ist_eintrag_vorhanden(programm, 0));
}

TEST_F(MenuVerlauf, SelectionHoldsWhatTheOpenerSet)
{
    // Parameter and text are set in one call, the zone in another; setting the zone afterwards
    // must leave the first two as they were.
    SetAktParameter(SPERR_CODE, T369_ReglerSperren);
    SetAktZone(3);
    EXPECT_EQ(GetAktParameterIndex(), SPERR_CODE);
    EXPECT_EQ(GetAktParameterNameIndex(), T369_ReglerSperren);
    EXPECT_EQ(GetAktZone(), 3);
}

} // namespace
