#pragma once
// Set-point program runner and mould recipe list, as far as the start-up
// creates and loads them. Stand in until their subsystem is built.

#include <atomic>

class ProgrammRegler {
public:
    ProgrammRegler();
    // Loads (or reloads) the programs from the folder "programm".
    void LadeProgramme();
    // Stops the running set-point program.
    void StoppeProgramm();
    std::atomic<bool> Running{false};
    std::atomic<int> Sollwert{0};
};
extern ProgrammRegler *Programme;

class WerkzeugRezepte {
public:
    WerkzeugRezepte();
    // Loads (or reloads) the recipes from the folder "werkzeug".
    void LadeRezepte();
};
extern WerkzeugRezepte *Werkzeuge;
