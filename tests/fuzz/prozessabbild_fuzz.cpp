// Arbitrary PLC images into the three evaluations (Profibus modules 1..7,
// PROFINET, EtherNet/IP) and the builds after them. No image may take the
// unit outside a buffer or write a parameter outside its limits.
//
// Input: byte 0 chooses the configuration (FeldbusUmgebung.h); then blocks
// of one byte K and up to 132 image bytes: K % 9 < 7 is Profibus module
// K % 9 + 1, 7 a PROFINET cycle, 8 an EtherNet/IP cycle; bit 7 of K turns
// the blink phase first.
#include "FeldbusUmgebung.h"

#include "Application/Regler/Profibus/Profibus.h"
#include "Application/Regler/Profibus/Prozessabbild.h"
#include "Application/Regler/Timing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    FeldbusAnfang(data[0]);
    size_t i = 1;
    while (i < size) {
        const uint8_t k = data[i++];
        const size_t n = std::min<size_t>(132, size - i);
        if (k & 0x80)
            blink_flag = !blink_flag;
        const int art = k % 9;
        if (art < 7) {
            std::memset(user_sys.output_data, 0, sizeof user_sys.output_data);
            std::memcpy(user_sys.output_data, data + i, n);
            vFkt_DpModulAuswerten(T_UNSIGNED8(art + 1));
            vFkt_DpModulZusammenstellen(T_UNSIGNED8(art + 1));
        } else if (art == 7) {
            sPnBuf pn{};
            std::memcpy(pn.pn_recbuf, data + i, n);
            pn_user_data(&pn);
        } else {
            sEIPBuf eip{};
            std::memcpy(eip.EIP_recbuf, data + i, std::min<size_t>(n, sizeof eip.EIP_recbuf));
            EIP_user_data(&eip);
            if (eip.EIP_sndbuf[118] != 0)
                std::abort();
        }
        i += n;
        if (!FeldbusParameterInGrenzen())
            std::abort();
    }
    return 0;
}
