#pragma once
// Distributor boards' EEPROM images, as far as the parameter layer mirrors
// changes into them. Stands in until the distributor subsystem is built.

#include "Application/Regler/Def.h"

// Mirror one changed distributor parameter into the image of board 1 or 2
// and queue it for writing to the board.
void Schreibe_EEPROM_WV1(T_INTEGER16 ParameterIndex, T_INTEGER16 iZone);
void Schreibe_EEPROM_WV2(T_INTEGER16 ParameterIndex, T_INTEGER16 iZone);

// Fill the images of both boards from the unit's parameters (the start-up
// load, with distributor 1 configured).
void LadeWv1Wv2Array();
