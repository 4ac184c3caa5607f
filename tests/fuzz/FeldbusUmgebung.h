#pragma once
// Fuzz targets of the fieldbus image and channel: a known start per input
// and the invariant every input must keep.
#include "Application/Regler/Def.h"

// Parameters at their initial values, images and channel cleared; AUSWAHL
// bit 0 remote mode, bits 1-2 distributors 1 and 2, bit 3 external sensor,
// bits 4-5 GER_KONF_QVM_WQX, bit 6 a language that cannot be loaded, bit 7
// a switch-on refused.
void FeldbusAnfang(T_UNSIGNED8 auswahl);
// No parameter changed by the bus stands outside its limits.
bool FeldbusParameterInGrenzen();
