// Stand in until the program and recipe subsystem is built.
#include "Application/Regler/ProgrammeRezepte.h"

ProgrammRegler *Programme = nullptr;
WerkzeugRezepte *Werkzeuge = nullptr;

ProgrammRegler::ProgrammRegler() = default;
void ProgrammRegler::LadeProgramme() {}
void ProgrammRegler::StoppeProgramm() { Running = false; }

WerkzeugRezepte::WerkzeugRezepte() = default;
void WerkzeugRezepte::LadeRezepte() {}
