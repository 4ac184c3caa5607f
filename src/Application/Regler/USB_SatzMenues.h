#pragma once
// The walk over the menus whose parameters make up the unit's parameter set,
// shared by the readable parameter list "LogPara.txt" and the parameter-set
// file "LogPara.bin", so that both list the same parameters in the same
// order:
//
//   1. the unit pass: the 15 menus of MenuListe in table order, each item
//      in order; parameter items (ParamIndex 0 or more, submenus are not
//      entered) that are no distributor parameter, all in zone 0;
//   2. only with distributor 1 configured (bit 0x200000 of the
//      configuration word of zone 0): the distributor pass over the 15
//      menus of MenuListeWV with only distributor parameters (bit 0x200000
//      or 0x400000 of the row's status_betriebsart); the zone follows the
//      item: ALLG zone 0, ZONE_1..ZONE_16 zones 0..15 (number " 1".." 16"),
//      BOARD1 and BOARD2 zones 0 and 1 (" 1", " 2").
//
// A parameter listed in two menus is visited twice. The callers leave out
// the parameters their file does not carry. GUI thread.

#include "Application/Menu.h"

#include <QString>

#include <functional>

struct sSatzEintrag {
    const sMenu *Menu;      // the menu passed over
    const sMenuItem *Item;  // null for the visit that opens a menu
    eParameterTabelle Index;
    int MenuZone;           // the item's zone (eZone) in the unit pass ALLG
    int Zone;               // the value's zone, 0 to 15
    QString Nummer;         // " n" behind the name of a circuit or board item, else empty
};

// Calls BESUCHE once at the start of each menu (Item null) and once for each
// parameter item of the pass as above.
void vFkt_DurchlaufeSatzMenues(const std::function<void(const sSatzEintrag &)> &Besuche);
