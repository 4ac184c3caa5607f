#include "Application/Regler/ReglerPlatzhalter.h"

std::atomic<bool> diagnose_aktiv{false};         // stands in until the guided diagnosis is built
std::atomic<bool> bDiagnose_AK_Abkuehlen{false}; // stands in until the guided diagnosis is built
