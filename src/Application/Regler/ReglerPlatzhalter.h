#pragma once
// Brings in the process functions of the sequence control and the shared
// controller globals for the modules that reached them through this header
// while those had their stand-ins here.

#include "Application/Regler/Betriebsstunden.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Def.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Formentleerung.h"
#include "Application/Regler/ProzessAlarme.h"
