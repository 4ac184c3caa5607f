#pragma once
// Set-point program runner (ProgrammRegler.h) and mould recipe list, as far
// as the start-up creates and loads them. The recipe list stands in until
// its subsystem is built.

#include "Application/Regler/ProgrammRegler.h"

#include <QStringList>

class WerkzeugRezepte {
public:
    WerkzeugRezepte();
    // Loads (or reloads) the recipes from the folder "werkzeug".
    void LadeRezepte();
    // The recipe file names ("*.wzg"), newest first.
    QStringList RezeptFileListe;
};
extern WerkzeugRezepte *Werkzeuge;
