#pragma once
// Set-point program runner (ProgrammRegler.h) and mould recipe list
// (WerkzeugRezepte.h), as the start-up, DELETE_ALL and the stick copies
// reach them.

#include "Application/Regler/ProgrammRegler.h"
#include "Application/Regler/WerkzeugRezepte.h"
