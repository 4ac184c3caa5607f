// Menu history, current selection and the presence rules of menu items (see
// Menu.h). The tables themselves are in Daten.cpp.

#include "Application/Menu.h"

#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterVorhanden.h"

// Opening a submenu pushes the menu being left onto a ring, and going back pops it. GetNewMenu and
// GetLastMenu only return the menu to show; the caller has to store it in AktMenu, which this code
// itself changes only on reset. GetNewMenu does not consult IstMenuErlaubt, so a caller that needs
// the permission check must make it first.
const sMenu *AktMenu = nullptr;

namespace {

constexpr int VERLAUF_PLAETZE = 10;
constexpr int VERLAUF_TIEFE_MAX = 9;

const sMenu *VerlaufMenu[VERLAUF_PLAETZE] = {};
T_INTEGER32 MenuIndex = 0;  // depth, 0..9
T_INTEGER32 ZeigerIndex = 0; // slot of the newest entry, 0..9

T_INTEGER32 AktZone = 0;
T_INTEGER32 AktParameterIndex = 0;
eDFTexte ParameterTextIndex_1 = eDFTexte(0);

void MenuMerken(const sMenu *menu)
{
    // The depth stops at 9 while the slot keeps moving, so a full ring loses its oldest entry.
    // After a reset the first menu goes to slot 1, the ninth to slot 9, the tenth to slot 0 and
    // the eleventh over the first in slot 1.
    if (MenuIndex < VERLAUF_TIEFE_MAX)
        ++MenuIndex;
    ZeigerIndex = (ZeigerIndex + 1) % VERLAUF_PLAETZE;
    VerlaufMenu[ZeigerIndex] = menu;
}

bool IstUntermenueEintrag(const sMenu *menu, int eintrag)
{
    return menu && eintrag >= 0 && eintrag < menu->i32CountOfMenuItems &&
           menu->pMenuItems[eintrag].ParamIndex == INV_PARA_INDEX &&
           menu->pMenuItems[eintrag].UnterMenu != &MenuKeinMenu;
}

} // namespace

const sMenu *GetNewMenu(const sMenu *lokalAktMenu, int Eintrag)
{
    if (!IstUntermenueEintrag(lokalAktMenu, Eintrag))
        return lokalAktMenu;
    MenuMerken(lokalAktMenu);
    return lokalAktMenu->pMenuItems[Eintrag].UnterMenu;
}

void SetzeMenuListe(const sMenu *lokalAktMenu)
{
    MenuMerken(lokalAktMenu);
}

const sMenu *GetLastMenu()
{
    // An empty history leaves depth and slot where they are, so going back repeatedly keeps
    // yielding MenuIstwerte.
    if (MenuIndex <= 0) {
        MenuIndex = 0;
        VerlaufMenu[ZeigerIndex] = &MenuIstwerte;
        return &MenuIstwerte;
    }
    --MenuIndex;
    const sMenu *menu = VerlaufMenu[ZeigerIndex];
    ZeigerIndex = ZeigerIndex == 0 ? VERLAUF_PLAETZE - 1 : ZeigerIndex - 1;
    // SetzeMenuListe records even a null menu; such an entry uses up one step back and then shows
    // MenuIstwerte.
    return menu ? menu : &MenuIstwerte;
}

bool IstMenuErlaubt(const sMenu *lokalAktMenu, int Eintrag)
{
    if (!IstUntermenueEintrag(lokalAktMenu, Eintrag))
        return false;
    const sMenu *ziel = lokalAktMenu->pMenuItems[Eintrag].UnterMenu;
    const T_UNSIGNED32 konfig = rz[0].status_betriebsart.load();
    if (ziel == &MenuPumpenSteuerung)
        return (konfig & (KONF_PUMPE_DREHZAHL | KONF_VERTEILER_1)) != 0;
    // Both conditions must hold here, whereas one of the two bits is enough for the pump menu.
    // Targets are recognised by address, and the mask u32StatusMenu plays no part in this
    // decision.
    if (ziel == &MenuDavOzer)
        return (konfig & KONF_DAVOZER) != 0 && para(KONF_EA26) == 1;
    return true;
}

T_INTEGER32 i32Fkt_MenuVerlaufTiefe() { return MenuIndex; }

void vFkt_MenuAufStartZustand()
{
    for (auto &m : VerlaufMenu)
        m = nullptr;
    MenuIndex = 0;
    ZeigerIndex = 0;
    AktMenu = nullptr;
    AktZone = 0;
    AktParameterIndex = 0;
    ParameterTextIndex_1 = eDFTexte(0);
}

bool ist_eintrag_vorhanden(const sMenuItem *item, T_UNSIGNED8 zone)
{
    if (!item)
        return false;
    // The zone matters only for parameter items; a submenu entry is judged by its target alone.
    if (item->ParamIndex >= 0)
        return ist_parameter_vorhanden(item->ParamIndex, zone, 0x80000000u);
    if (item->ParamIndex == INV_PARA_INDEX && item->UnterMenu && item->UnterMenu != &MenuKeinMenu)
        return bFkt_IstUntermenueVorhanden(item->UnterMenu->u32StatusMenu,
                                           T_UNSIGNED16(item->UnterMenu->DataFlash_HeaderTextIndex));
    return true;
}

void SetAktZone(int zone) { AktZone = zone; }
int GetAktZone() { return AktZone; }
void SetParameterIndex(int index) { AktParameterIndex = index; }
int GetAktParameterIndex() { return AktParameterIndex; }
void SetAktParameterName(eDFTexte name) { ParameterTextIndex_1 = name; }
eDFTexte GetAktParameterNameIndex() { return ParameterTextIndex_1; }
void SetAktParameter(int Index, eDFTexte ParameterDFIndex)
{
    AktParameterIndex = Index;
    ParameterTextIndex_1 = ParameterDFIndex;
}
