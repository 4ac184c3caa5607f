// Feeds arbitrary bytes to the unit's ASCII-hex protocol as the machine
// port would: byte receiver, 100 ms receive time-out and the idle loop's
// evaluation, on the real parameter table and the real remote read and
// write. Nothing from the wire may take it outside the 261-byte buffer;
// every reply must be a framed line whose checksum holds, and every path
// must leave the link ready again.
//
// Input: byte 0 chooses the remote release (bit 0) and the distributors
// (bits 1-2); then each byte goes to the receiver, except 0xF0 followed by
// K: K 0xF0 is the byte 0xF0 itself, any other K runs K & 15 ticks and one
// idle step.
#include "SioNachbarn.h"

#include "Application/Regler/AsciiHexProtokoll.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The other serial protocols never run here.
void vFkt_MB_InitSio() {}
void vFkt_MB_Zuruecksetzen() {}
void MB_BlockAuswertenTemperiergeraet(sSioBuf *, TimingWindow *) {}
void vFkt_InitSioArburg() {}
void sio_arburg(TimingWindow *) {}
void SPI_ResetCommunication() {}
void SioSPI(TimingWindow *) {}

void StdNachDemSenden() { ResetBuffer(&SioStd); }
const sSioProtokoll &SioProtokoll(T_INTEGER32)
{
    static const sSioProtokoll standard{SioGetChar_StandardProtokoll, vFkt_SioRxTimeout, sio_feldbus1, nullptr,
                                        StdNachDemSenden};
    return standard;
}

namespace {

int Wert(T_UNSIGNED8 c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    std::abort();
}

} // namespace

// The port: LF, an even number of upper-case hex digits whose pairs sum to
// 0 modulo 256, CR; 12 characters for a result, 18 or more for a read.
void SioFensterSenden(TimingWindow *, T_UNSIGNED32 n, const sSioBuf *pBuf)
{
    const T_UNSIGNED8 *b = pBuf->sio_sndbuf;
    if (n < 12 || n > SIO_PUFFER_GROESSE || n % 2 != 0 || b[0] != '\n' || b[n - 1] != '\r')
        std::abort();
    unsigned summe = 0;
    for (T_UNSIGNED32 i = 1; i + 1 < n; i += 2)
        summe += unsigned(Wert(b[i]) << 4 | Wert(b[i + 1]));
    if ((summe & 0xFF) != 0)
        std::abort();
    vFkt_SioGesendet();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    SioAnfang(data[0], 6, 1);
    init_sio();
    sio_remote = (data[0] & 0x01) != 0;
    sio_st(nullptr); // the address characters

    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0xF0 && i + 1 < size) {
            const uint8_t k = data[++i];
            if (k != 0xF0) {
                for (int t = 0; t < (k & 15); ++t)
                    vFkt_SioRxTimeout();
                sio_feldbus1(nullptr);
                // A block taken is answered or dropped at once.
                if (SioStd.u8Blockready == 2)
                    std::abort();
                continue;
            }
        }
        SioGetChar_StandardProtokoll(data[i]);
        if (SioStd.recptr > SIO_PUFFER_GROESSE)
            std::abort();
    }
    sio_feldbus1(nullptr);
    if (SioStd.u8Blockready != 0)
        std::abort();
    return 0;
}
