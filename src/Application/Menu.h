#pragma once
// Menu records of the operator interface, the menu history and the current
// selection.
//
// Every screen is described by one constant menu record (sMenu): a header
// text, its items, the screen type that shows it and a configuration mask.
// AktMenu names the menu on screen; a screen switch sets AktMenu and then
// asks the screen factory (qt_menu.h) for AktMenu->MenuAnzeigeTyp. A ring of
// ten entries remembers the menus from which submenus were opened, so that
// the back keys return along the path taken. The tables are in Daten.cpp.
//
// Configuration mask u32StatusMenu, tested against the configuration word
// status_betriebsart of zone 0:
//
//   Value        Meaning
//   0x00000003   every configuration
//   0x80200000   only with distributor board 1
//   0x80800000   only when the temperature control unit itself is present
//   0x00000000   always listed as a submenu entry
//
// Bit 31: hide when no other bit matches. A menu whose mask shares no bit
// with the configuration word is present exactly when its bit 31 is clear.
//
// GUI thread only.

#include "Application/Regler/Def.h"
#include "Application/Regler/Drpara.h"
#include "eDFTexte.h"

// Screen kinds; the screen factory maps each to its class.
enum eAnzeigeTyp : T_INTEGER32 {
    STANDARD_MENU = 0,
    STANDARD_MENU_OHNE_ZONENSCAN = 1,
    LISTEN_MENU = 2,
    ISTWERTE_UEBERSICHT = 3,
    INFORMATION_MENU = 4,
    DIAGNOSE_MENU = 5,
    KONTAKT_MENU = 6,
    WASSER_VERTEILER_KREISLAUF_MENU = 7,
    WASSER_VERTEILER_ZONEN_MENU = 8,
    UP_DOWN_MENU = 9,
    RESET_MENU = 10,
    GERAETEFU_MENU = 11,
    ENHANCED_PARAMETER_HAUPT_MENU = 12,
    ANZEIGE_PROZESSLISTE = 13,
    ANZEIGE_PROZESSLISTE2 = 14,
    ANZEIGE_ALARMLOGBUCH = 15,
    ANZEIGE_LOGBUCH = 16,
    ANZEIGE_ERSATZTEILE = 17,
    ANZEIGE_GRAPH = 18,
    ANZEIGE_GRAPH_2 = 19,
    ANZEIGE_OPT = 20,
    ANZEIGE_PROGRAMMREGLER = 21,
    ANZEIGE_WERKZEUG = 22,
    ANZEIGE_SERVICE = 23,
    ANZWEIGE_WV_SERVICE = 24,
};
constexpr int ANZAHL_ANZEIGE_TYPEN = 25;

// Zone of a menu item's parameter.
enum eZone : T_INTEGER16 {
    ALLG = -1, // general parameter (zone 0 of the store)
    ZONE_1 = 0, ZONE_2, ZONE_3, ZONE_4, ZONE_5, ZONE_6, ZONE_7, ZONE_8,
    ZONE_9, ZONE_10, ZONE_11, ZONE_12, ZONE_13, ZONE_14, ZONE_15, ZONE_16,
    BOARD1 = 16, // label of distributor board 1
    BOARD2 = 17, // label of distributor board 2
    ZONE_X = 18, // items of the distributor zone overview
};

// StatusBit of an item that is not an indicator row.
constexpr T_INTEGER16 KEIN_STATUS_BIT = -1;

struct sMenu;

// One item of a menu.
struct sMenuItem {
    eDFTexte DataFlash_ParaTextIndex; // tile or row name
    T_INTEGER16 ParaEigenschaft;      // property bits, read by the screen kind (0x1 plain)
    eZone Zone;
    eParameterTabelle ParamIndex;     // INV_PARA_INDEX: submenu or text row; KEIN_PARA_INDEX: indicator row
    T_INTEGER16 StatusBit;            // bit mask of an indicator row, else KEIN_STATUS_BIT
    const sMenu *UnterMenu;           // target of a submenu entry, else &MenuKeinMenu
};

// One menu.
struct sMenu {
    eDFTexte DataFlash_HeaderTextIndex; // title, T001_Leertext when none is shown
    const sMenuItem *pMenuItems;
    T_INTEGER32 i32CountOfMenuItems;
    eAnzeigeTyp MenuAnzeigeTyp;
    T_UNSIGNED32 u32StatusMenu;         // configuration mask (above)
};

// The 70 menus.
extern const sMenu MenuIstwerte;
extern const sMenu MenuProzessListe;
extern const sMenu MenuProzessListe2;
extern const sMenu MenuGraph;
extern const sMenu MenuGraphZoom;
extern const sMenu MenuWasserVerteilerKreislauf;
extern const sMenu MenuWasserVerteilerZonen;
extern const sMenu MenuAlarmWV_Kreis_1;
extern const sMenu MenuAlarmWV_Kreis_2;
extern const sMenu MenuAlarmWV_Kreis_3;
extern const sMenu MenuAlarmWV_Kreis_4;
extern const sMenu MenuAlarmWV_Kreis_5;
extern const sMenu MenuAlarmWV_Kreis_6;
extern const sMenu MenuAlarmWV_Kreis_7;
extern const sMenu MenuAlarmWV_Kreis_8;
extern const sMenu MenuAlarmWV_Kreis_9;
extern const sMenu MenuAlarmWV_Kreis_10;
extern const sMenu MenuAlarmWV_Kreis_11;
extern const sMenu MenuAlarmWV_Kreis_12;
extern const sMenu MenuAlarmWV_Kreis_13;
extern const sMenu MenuAlarmWV_Kreis_14;
extern const sMenu MenuAlarmWV_Kreis_15;
extern const sMenu MenuAlarmWV_Kreis_16;
extern const sMenu MenuAlarmWV_Board_1;
extern const sMenu MenuAlarmWV_Board_2;
extern const sMenu MenuAlarmLogbuch;
extern const sMenu MenuOptimierung;
extern const sMenu MenuInfo;
extern const sMenu MenuDiagnose;
extern const sMenu MenuKontakt;
extern const sMenu MenuUpDown;
extern const sMenu MenuLogbuch;
extern const sMenu MenuErsatzteile;
extern const sMenu MenuReset;
extern const sMenu MenuGeraetefunktion;
extern const sMenu MenuHauptmenu;
extern const sMenu MenuBasic;
extern const sMenu MenuTexteEinstellen;
extern const sMenu MenuGeraet;
extern const sMenu MenuRegelung;
extern const sMenu MenuAlarm;
extern const sMenu MenuAlarmTempCirMin_x;
extern const sMenu MenuAlarmTempCirMax_x;
extern const sMenu MenuAlarmFlowCirMin_x;
extern const sMenu MenuKommunikation;
extern const sMenu MenuPumpenSteuerung;
extern const sMenu MenuWVDurchflussRegelung;
extern const sMenu MenuValveStellwert_x;
extern const sMenu MenuValveFlowSet_x;
extern const sMenu MenuAbweichungDT_x;
extern const sMenu MenuProgramm;
extern const sMenu MenuWerkzeug;
extern const sMenu MenuZeitschaltung;
extern const sMenu MenuOffset;
extern const sMenu MenuOffsetDurchflusswertX;
extern const sMenu MenuOffsetTemperaturfuehlerX;
extern const sMenu MenuDavOzer;
extern const sMenu MenuServiceEbeneQzm;
extern const sMenu MenuAnzeigeService;
extern const sMenu MenuAnzeigeWVService;
extern const sMenu MenuWerksparameter;
extern const sMenu MenuWerksGeraeteGrundParameter;
extern const sMenu MenuWerksEingangsParameter;
extern const sMenu MenuWerksEingangsParameterVerteiler;
extern const sMenu MenuWerksFreigabeParameter;
extern const sMenu MenuWerksFreigabeParameterVerteiler;
extern const sMenu MenuWerksServiceParameter;
extern const sMenu MenuWerksDiagnoseParameter;
extern const sMenu MenuIO_TestHarlow;
extern const sMenu MenuKeinMenu; // target of every item that is not a submenu entry

// Every menu once, in table order (for checks over the whole tree).
constexpr int ANZAHL_MENUES = 70;
extern const sMenu *const AlleMenues[ANZAHL_MENUES];


// The menus whose parameters make up the parameter-set file: the unit's
// and the distributor's.
constexpr int LaengeMenuListe = 15;
constexpr int LaengeMenuListeWV = 15;
extern const sMenu *const MenuListe[LaengeMenuListe];
extern const sMenu *const MenuListeWV[LaengeMenuListeWV];

// The menu on screen; null until the navigation bar opens the start page.
extern const sMenu *AktMenu;

// ---- History ----

// The menu to show after item EINTRAG of LOKALAKTMENU was chosen: for a
// submenu entry LOKALAKTMENU is recorded in the history and the submenu
// returned; any other item records nothing and returns LOKALAKTMENU.
const sMenu *GetNewMenu(const sMenu *lokalAktMenu, int Eintrag);
// Records LOKALAKTMENU in the history without choosing an item.
void SetzeMenuListe(const sMenu *lokalAktMenu);
// The menu to go back to, removed from the history; MenuIstwerte when the
// history is empty.
const sMenu *GetLastMenu();
// Whether item EINTRAG of LOKALAKTMENU may be opened as a submenu: false for
// items that are not submenu entries; the pump-control entry needs pump
// speed control or distributor board 1, the DavOzer entry bit 0x40000 and
// KONF_EA26 1.
bool IstMenuErlaubt(const sMenu *lokalAktMenu, int Eintrag);
// History depth (0..9). For tests and diagnostics.
T_INTEGER32 i32Fkt_MenuVerlaufTiefe();
// Empties the history and clears AktMenu and the selection (process start).
void vFkt_MenuAufStartZustand();

// ---- Presence of items ----

// Whether ITEM is listed in ZONE: a parameter item when
// ist_parameter_vorhanden(index, zone, 0x80000000) says so; a submenu entry
// by its target's mask and header (bFkt_IstUntermenueVorhanden); any other
// item is listed.
bool ist_eintrag_vorhanden(const sMenuItem *item, T_UNSIGNED8 zone);

// ---- Current selection ----
// The parameter, its name text and the zone that a screen hands to a keypad
// or choice dialog; the opener sets them before it creates the dialog.
void SetAktZone(int zone);
int GetAktZone();
void SetParameterIndex(int index);
int GetAktParameterIndex();
void SetAktParameterName(eDFTexte name);
eDFTexte GetAktParameterNameIndex();
void SetAktParameter(int Index, eDFTexte ParameterDFIndex);
