// Feeds arbitrary bytes to the set-point program reader as a file from a
// stick (the length picks the temperature unit): the program it makes
// always has 0 to 10 steps with values inside their limits, and writing
// that program and reading it back gives a sound file with the same
// description and steps.
#include "Application/Regler/ProgrammDatei.h"
#include "Application/Tools/Systemdienste.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The writer's neighbours on the file system; the target never writes.
bool bFkt_DateiErsetzen(const QString &, const QByteArray &) { return false; }
void SyncFlash() {}

namespace {

// Values whose conversions into every unit keep the four printed places.
const sProgrammGrenzen GRENZEN{-99, 999};

void Pruefe(bool bedingung)
{
    if (!bedingung)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const T_INTEGER32 einheit = T_INTEGER32(size % 3);
    const QByteArray inhalt(reinterpret_cast<const char *>(data), int(size));
    Programm p;
    bFkt_ProgrammDateiLesen(inhalt, einheit, GRENZEN, p);
    const int n = p.StepCount;
    Pruefe(n >= 0 && n <= MAX_SCHRITTE);
    for (int i = 0; i < n; ++i) {
        const sProgramm &s = p.Step[size_t(i)];
        Pruefe(s.StartTemp >= GRENZEN.TempMin && s.StartTemp <= GRENZEN.TempMax);
        Pruefe(s.EndTemp >= GRENZEN.TempMin && s.EndTemp <= GRENZEN.TempMax);
        Pruefe(s.Dauer >= 0 && s.Dauer <= MAX_DAUER_MINUTEN);
    }

    Programm zurueck;
    Pruefe(bFkt_ProgrammDateiLesen(baFkt_ProgrammDateiText(p.PrgName, p, einheit), einheit, GRENZEN, zurueck));
    Pruefe(zurueck.PrgName == p.PrgName);
    Pruefe(zurueck.StepCount == n);
    for (int i = 0; i < n; ++i) {
        Pruefe(zurueck.Step[size_t(i)].StartTemp == p.Step[size_t(i)].StartTemp);
        Pruefe(zurueck.Step[size_t(i)].EndTemp == p.Step[size_t(i)].EndTemp);
        Pruefe(zurueck.Step[size_t(i)].Dauer == p.Step[size_t(i)].Dauer);
    }
    return 0;
}
