// The home screen's keys: set point one degree up or down, the set-point
// and closure keypads, the entries behind the dials, the pump-control menu
// and the page carousel's arrows. Every key that changes a parameter asks
// the edit lock first; the set-point keys are refused while another source
// supplies the set point.

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/AnzeigeGrundbild.h"
#include "Application/Anzeigen/AnzeigeKachelEingabe.h"
#include "Application/Anzeigen/AnzeigeNumbKeyboard.h"
#include "Application/Anzeigen/ParameterSperre.h"
#include "Application/Anzeigen/SeitenKarussell.h"
#include "Application/Menu.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Tools/TachoMeter.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <algorithm>

namespace {

// Items of MenuIstwerte behind the keys.
enum : int {
    ITEM_SOLLWERT = 0,
    ITEM_DURCHFLUSS = 1,
    ITEM_PUMPE = 2,
    ITEM_RUECKLAUF = 6,
    ITEM_DRUCK_VORLAUF = 7,
    ITEM_EXTERN = 8,
    ITEM_FILM = 9,
};

// Set point 2, the external set point, a program or an interface supplies
// the set point: the operator's keys must not change SOLLWERT1 meanwhile.
bool AndereSollwertQuelle()
{
    if (set_status.load() == 0)
        return false;
    CreateFrage(T125_DIALOG_Sollwert2ExtAktiv, T001_Leertext, T114_DIALOG_OK, false, QString());
    return true;
}

} // namespace

void AnzeigeGrundbild::SollwertSchritt(bool plus)
{
    if (AndereSollwertQuelle())
        return;
    if (ParameterGesperrt(SOLLWERT1, true))
        return;
    // The step, its limit and the write in one unit: a change another
    // writer makes meanwhile would otherwise take a number of the old unit
    // into the new one.
    const cEinheitenWarten warten(SOLLWERT1);
    // In 32 bits and clamped to the limit before it is narrowed to the
    // parameter's 16 bits.
    const T_INTEGER32 wert = get_parameter(SOLLWERT1, 0, LESE_RAM);
    const T_INTEGER32 grenze = T_INTEGER16(get_scan_grenze(SOLLWERT1, 0, plus));
    const T_INTEGER32 schritt = iExp == 1 ? 10 : 1;
    T_INTEGER32 neu;
    if (plus) {
        if (wert >= grenze)
            return;
        neu = std::min(wert + schritt, grenze);
    } else {
        if (wert <= grenze)
            return;
        neu = std::max(wert - schritt, grenze);
    }
    // Not logged: the change log keeps the keypad's entries.
    put_parameter_pre(SOLLWERT1, 0, neu, SPEICHERN, true, false);
}

void AnzeigeGrundbild::OnButtonPlus_clicked() { SollwertSchritt(true); }
void AnzeigeGrundbild::OnButtonMinus_clicked() { SollwertSchritt(false); }

void AnzeigeGrundbild::OnButton_Sollwert_clicked()
{
    AktMenu = &MenuIstwerte;
    tmpMenuEntry = &MenuIstwerte.pMenuItems[ITEM_SOLLWERT];
    if (AndereSollwertQuelle())
        return;
    if (ParameterGesperrt(SOLLWERT1, true))
        return;
    SetAktParameter(SOLLWERT1, tmpMenuEntry->DataFlash_ParaTextIndex);
    delete numerickeyboard;
    // Shown without waiting: the screen goes on refreshing under it.
    numerickeyboard = new AnzeigeNumbKeyboard(true, this);
    numerickeyboard->show();
}

bool AnzeigeGrundbild::ParameterAusgewaehlt(int GrundbildParaIndex)
{
    AktMenu = &MenuIstwerte;
    tmpMenuEntry = &MenuIstwerte.pMenuItems[GrundbildParaIndex];
    const eParameterTabelle p = tmpMenuEntry->ParamIndex;
    if (p < 0)
        return false;
    if (ParameterGesperrt(p, true))
        return false;
    SetAktParameter(p, tmpMenuEntry->DataFlash_ParaTextIndex);
    if (dr_parameter[p].StatusAnzeige & ANZEIGE_AUSWAHL) {
        delete KachelKeyboard;
        KachelKeyboard = new AnzeigeKachelEingabe(this);
        KachelKeyboard->exec();
    } else {
        delete numerickeyboard;
        numerickeyboard = new AnzeigeNumbKeyboard(true, this);
        numerickeyboard->exec();
    }
    return true;
}

void AnzeigeGrundbild::OnTachoDurchfluss_clicked()
{
    if (ParameterAusgewaehlt(ITEM_DURCHFLUSS))
        GenerateDurchflussTacho();
}

void AnzeigeGrundbild::OnTachoRL_clicked()
{
    if (ParameterAusgewaehlt(ITEM_RUECKLAUF))
        GenerateRuecklaufTacho();
}

void AnzeigeGrundbild::OnTachoDruckVorlauf_clicked()
{
    if (ParameterAusgewaehlt(ITEM_DRUCK_VORLAUF))
        GenerateDruckVorlaufTacho();
}

void AnzeigeGrundbild::OnTachoExtSen_clicked()
{
    if (ParameterAusgewaehlt(ITEM_EXTERN))
        GenerateExternTacho();
}

void AnzeigeGrundbild::OnTachoFilm_clicked()
{
    if (ParameterAusgewaehlt(ITEM_FILM))
        GenerateFilmTacho();
}

void AnzeigeGrundbild::MenueAusgewaehlt(int MenuIndex)
{
    AktMenu = &MenuIstwerte;
    if (!IstMenuErlaubt(&MenuIstwerte, MenuIndex)) {
        CreateFrage(T222_DialogMeldungParameterAus, T001_Leertext, T114_DIALOG_OK, false, QString());
        return;
    }
    AktMenu = GetNewMenu(&MenuIstwerte, MenuIndex);
    if (AktMenu->MenuAnzeigeTyp != ENHANCED_PARAMETER_HAUPT_MENU && MenuWorker)
        MenuWorker->CreateWindowNewMenu(AktMenu->MenuAnzeigeTyp, this, 0);
}

void AnzeigeGrundbild::OnButton_Pumpe_clicked() { MenueAusgewaehlt(ITEM_PUMPE); }

void AnzeigeGrundbild::OnButton_Systemverschluss_clicked()
{
    if (ParameterGesperrt(SYSTEM_CLOSED, true))
        return;
    SetAktParameter(SYSTEM_CLOSED, T055_SystemClosed_SCL);
    delete numerickeyboard;
    // No off key: the key is only enabled while the closure is on, and it
    // sets the closure temperature, not whether the closure is used.
    numerickeyboard = new AnzeigeNumbKeyboard(false, this);
    numerickeyboard->show();
}

void AnzeigeGrundbild::OnButton_Links_clicked() { SeitenKarussell::Links(KARUSSELL_GRUNDBILD, this); }
void AnzeigeGrundbild::OnButton_Rechts_clicked() { SeitenKarussell::Rechts(KARUSSELL_GRUNDBILD, this); }
