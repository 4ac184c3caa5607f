// Arbitrary requests into the parameter channel, new by their bytes or by
// the half-second phase. The answer must always echo the request held, a
// refusal must leave bytes 3, 5, 6, 7 at 0, and no write may leave a
// parameter outside its limits.
//
// Input: byte 0 chooses the configuration (FeldbusUmgebung.h); then
// requests of 8 bytes, each preceded by one byte whose bit 0 turns the
// blink phase.
#include "FeldbusUmgebung.h"

#include "Application/Regler/Profibus/Parameterkanal.h"
#include "Application/Regler/Timing.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    FeldbusAnfang(data[0]);
    for (size_t i = 1; i + 9 <= size; i += 9) {
        if (data[i] & 1)
            blink_flag = !blink_flag;
        const uint8_t *anfrage = data + i + 1;
        DpBlockAuswerten(anfrage);
        const uint8_t *a = ucDpKonfigKanalAntwort;
        if (std::memcmp(a, anfrage, 3) != 0)
            std::abort();
        const bool gelesen = anfrage[2] == 0x10 && a[3] == anfrage[3] && a[4] == anfrage[4];
        if (!gelesen && (a[3] | a[5] | a[6] | a[7]) != 0)
            std::abort();
        if (!FeldbusParameterInGrenzen())
            std::abort();
    }
    return 0;
}
