#pragma once
// Texts: every user-visible text has an id of eDFTexte.
#include "eDFTexte.h"
