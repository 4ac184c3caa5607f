// Stand in until the recipe subsystem is built.
#include "Application/Regler/ProgrammeRezepte.h"

WerkzeugRezepte *Werkzeuge = nullptr;

WerkzeugRezepte::WerkzeugRezepte() = default;
void WerkzeugRezepte::LadeRezepte() {}
