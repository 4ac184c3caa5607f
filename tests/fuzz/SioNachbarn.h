#pragma once
// The serial protocols' fuzz targets: a known start per input.
#include "Application/Regler/Def.h"

// Parameters at their initial values, a three-point temperature-control
// unit with distributor 1 and 2 by bits 1 and 2 of AUSWAHL, protocol
// PROTOKOLL at address ADRESSE, SP_MAX 95, a language that cannot be
// loaded by bit 6, a switch-on refused by bit 7, and the shared link reset. The
// target then sets its protocol's start and the remote release.
void SioAnfang(T_UNSIGNED8 auswahl, T_INTEGER16 protokoll, T_INTEGER16 adresse);
