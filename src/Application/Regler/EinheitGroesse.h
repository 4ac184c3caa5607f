#pragma once
// The quantity a parameter holds, for a screen that takes a value in the
// unit it showed and must convert it as a unit change would (TqbEinh.h).

#include "Application/Regler/TqbEinh.h"

// The quantity INDEX holds (Keine for one the units do not change), as a
// unit change converts it. Any thread.
eEinheitGroesse eFkt_GroesseVon(T_INTEGER16 index);
