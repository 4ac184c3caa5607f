#pragma once
// What exists in this configuration: whether a zone (distributor circuit),
// a parameter, a status-word LED or a sub-menu is offered by the screens,
// lists and exports. Reads only the configuration word of zone 0, the
// parameter table and the RAM values of configuration parameters.
// Any thread; changes nothing.

#include "Application/Regler/Def.h"

// Zones 0 and 1 always; 2..7 below QUANT_CIRCUITS_1; 8 and 9 with
// distributor 2; 10..15 with distributor 2 and enough of its circuits.
bool ist_zone_vorhanden(T_INTEGER16 zone);

// Whether parameter INDEX is offered. ZONE 0..15: for that circuit (the
// configuration mask of the row is not consulted); -1: for the unit as a
// whole. For the unit a row whose configuration mask does not match the
// configuration word is absent with MASKE 0, and otherwise present exactly
// when its mask shares no bit with MASKE (menus pass 0x80000000).
// Marker indices (below 0) are always present.
bool ist_parameter_vorhanden(T_INTEGER16 index, T_INTEGER16 zone, T_UNSIGNED32 maske);

// Whether the LED of bit BIT of a status word is shown in a process list.
// ZEILENART: 0x10 digital inputs, 0x20 outputs (0x200 added: compressor
// row), 0x60 extended outputs, 0x50 and 0x110 diagnosis-board inputs.
bool ist_LED_vorhanden(T_INTEGER16 zeilenArt, T_UNSIGNED16 bit);

// The sub-menu part of the menu entry rule: whether a sub-menu with status
// mask U32STATUSMENU and header text id U16UEBERSCHRIFT is shown. (A
// parameter entry is shown by ist_parameter_vorhanden(index, zone,
// 0x80000000).)
bool bFkt_IstUntermenueVorhanden(T_UNSIGNED32 u32StatusMenu, T_UNSIGNED16 u16Ueberschrift);
