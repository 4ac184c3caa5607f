// Stand in until the program and recipe subsystem is built.
#include "Application/Regler/ProgrammeRezepte.h"

#include "platform/DevicePath.h"

#include <QDir>

ProgrammRegler *Programme = nullptr;
WerkzeugRezepte *Werkzeuge = nullptr;

ProgrammRegler::ProgrammRegler() = default;
void ProgrammRegler::LadeProgramme()
{
    const QDir ordner(platform::applicationDir() + QStringLiteral("/programm/"));
    ProgrammFileListe = ordner.entryList({QStringLiteral("*.prog")}, QDir::Files, QDir::Name | QDir::IgnoreCase).mid(0, 10);
}
void ProgrammRegler::ProgrammReglerIdle() {}
void ProgrammRegler::StoppeProgramm() { Running = false; }

WerkzeugRezepte::WerkzeugRezepte() = default;
void WerkzeugRezepte::LadeRezepte()
{
    const QDir ordner(platform::applicationDir() + QStringLiteral("/werkzeug/"));
    RezeptFileListe = ordner.entryList({QStringLiteral("*.wzg")}, QDir::Files, QDir::Time);
}
