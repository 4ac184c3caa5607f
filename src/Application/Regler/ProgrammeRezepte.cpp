// Stand in until the recipe subsystem is built.
#include "Application/Regler/ProgrammeRezepte.h"

#include "platform/DevicePath.h"

#include <QDir>

WerkzeugRezepte *Werkzeuge = nullptr;

WerkzeugRezepte::WerkzeugRezepte() = default;
void WerkzeugRezepte::LadeRezepte()
{
    const QDir ordner(platform::applicationDir() + QStringLiteral("/werkzeug/"));
    RezeptFileListe = ordner.entryList({QStringLiteral("*.wzg")}, QDir::Files, QDir::Time);
}
