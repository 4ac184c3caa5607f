// Feeds arbitrary text to the entry parsers (the first byte picks the
// decimal count): no conversion may overflow, and every date or address
// that is taken must give the same value again when written back as text.
#include "Application/Regler/WertEingabe.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int exp = int(data[0] % 6) - 1; // -1 .. 4: the rounding cases and both sides of them
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));

    iErstelleWertAusAnzeige(text, exp);
    iErstelleWertAusAnzeigeDoppelPunkt(text);

    const int tag = iErstelleWertAusAnzeigeDate(text);
    if (tag < 0 || tag > 81 * 372 + 11 * 31 + 30)
        std::abort();
    if (tag != 0) {
        const int imJahr = tag % 372;
        const QString zurueck = QString::asprintf("%d.%d.%d", imJahr % 31 + 1, imJahr / 31 + 1, tag / 372 + 2018);
        if (iErstelleWertAusAnzeigeDate(zurueck) != tag)
            std::abort();
    }

    const T_UNSIGNED32 adresse = iErstelleWertAusAnzeigeIPAdresse(text);
    if (adresse != 0) {
        const QString zurueck = QString::asprintf("%u.%u.%u.%u", adresse >> 24, (adresse >> 16) & 0xFFu,
                                                  (adresse >> 8) & 0xFFu, adresse & 0xFFu);
        if (iErstelleWertAusAnzeigeIPAdresse(zurueck) != adresse)
            std::abort();
    }
    return 0;
}
