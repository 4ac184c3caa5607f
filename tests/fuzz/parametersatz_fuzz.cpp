// Feeds arbitrary bytes as the content of a parameter-set file "LogPara.bin"
// to its check: it must stay inside the file and the table, and what it
// hands over is only ever whole: parameters of the table in zones 0 to 15,
// or nothing.
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/USB_Parametersatz.h"

#include <cstddef>
#include <cstdint>

// The parameter layer's CANopen mirror; no CANopen here.
void canopen_ram_store(T_INTEGER16, T_INTEGER32) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datei(reinterpret_cast<const char *>(data), int(size));
    for (eSatzArt art : {SATZ_BEDIENER, SATZ_SERVICE}) {
        const sSatzPruefung p = stFkt_PruefeParametersatz(datei, art);
        if (!p.Ok && !p.Werte.empty())
            __builtin_trap();
        for (const sSatzWert &w : p.Werte) {
            if (w.Index < 0 || w.Index >= PARAMETER_MAX_2 || w.Zone < 0 || w.Zone >= ANZ_ZONEN
                || bFkt_ReistNieImParametersatz(w.Index))
                __builtin_trap();
        }
    }
    return 0;
}
