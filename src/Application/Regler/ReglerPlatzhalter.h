#pragma once
// The guided diagnosis's flags as far as the tick, the zone control and the
// sequence control use them; the definitions in ReglerPlatzhalter.cpp
// stand in until the guided diagnosis is built.
//
// The process functions of the sequence control that stood here have their
// own modules; this header still brings them in for the modules that
// reached them through it.

#include "Application/Regler/Betriebsstunden.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Def.h"
#include "Application/Regler/Formentleerung.h"
#include "Application/Regler/ProzessAlarme.h"

#include <atomic>

// Guided diagnosis.
extern std::atomic<bool> diagnose_aktiv;         // the diagnosis drives the outputs
extern std::atomic<bool> bDiagnose_AK_Abkuehlen; // its cool-down step
