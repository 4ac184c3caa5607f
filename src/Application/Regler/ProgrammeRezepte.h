#pragma once
// Set-point program runner and mould recipe list, as far as the start-up
// creates and loads them. Stand in until their subsystem is built.

#include <QStringList>

#include <atomic>

class ProgrammRegler {
public:
    ProgrammRegler();
    // Loads (or reloads) the programs from the folder "programm".
    void LadeProgramme();
    // Advances the running program by one second (sequence control, once
    // a second while Running).
    void ProgrammReglerIdle();
    // Stops the running set-point program.
    void StoppeProgramm();
    std::atomic<bool> Running{false};
    std::atomic<int> Sollwert{0};
    // File names of the loaded programs: the first ten "*.prog" of the
    // folder (letter case ignored), by name.
    QStringList ProgrammFileListe;
};
extern ProgrammRegler *Programme;

class WerkzeugRezepte {
public:
    WerkzeugRezepte();
    // Loads (or reloads) the recipes from the folder "werkzeug".
    void LadeRezepte();
    // The recipe file names ("*.wzg"), newest first.
    QStringList RezeptFileListe;
};
extern WerkzeugRezepte *Werkzeuge;
