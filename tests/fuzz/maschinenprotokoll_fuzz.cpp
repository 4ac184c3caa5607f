// Feeds arbitrary bytes to the machine makers' ASCII protocol as the
// machine port would: byte receiver, character time-out and the idle loop's
// evaluation, on the real parameter table. Nothing from the wire may take
// it outside its buffers; every reply must be a well-formed block of one of
// the five sizes, and every path must leave the receiver ready again.
//
// Input: byte 0 chooses the remote release (bit 0), the distributors
// (bits 1-2), the address window of the distributor (bit 3) and the
// protocol variant (bits 4-6: SIO_PROTOKOLL 1 + value mod 5); then each byte
// goes to the receiver, except 0xF0 followed by K: K 0xF0 is the byte 0xF0
// itself, any other K runs (K & 7) + 1 ticks and one idle step.
#include "SioNachbarn.h"

#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/MaschinenProtokoll.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The other serial protocols never run here.
void vFkt_MB_InitSio() {}
void vFkt_MB_Zuruecksetzen() {}
void MB_BlockAuswertenTemperiergeraet(sSioBuf *, TimingWindow *) {}
void sio_st(TimingWindow *) {}
void SPI_ResetCommunication() {}
void SioSPI(TimingWindow *) {}

const sSioProtokoll &SioProtokoll(T_INTEGER32)
{
    static const sSioProtokoll arburg{SioGetChar_ArburgProtokoll, vFkt_ArburgMSInterrupt, sio_feldbus1, nullptr,
                                      vFkt_ArburgReset};
    return arburg;
}

// The port: a reply is the NAK or one of the four reply layouts, with its
// own length in its length field and a valid checksum.
void SioFensterSenden(TimingWindow *, T_UNSIGNED32 n, const sSioBuf *pBuf)
{
    if (n != 7 && n != 19 && n != 23 && n != 27)
        std::abort();
    const T_UNSIGNED8 *b = pBuf->sio_sndbuf;
    if ((((b[1] & 15u) << 8) | ((b[2] & 15u) << 4) | (b[3] & 15u)) != n)
        std::abort();
    unsigned summe = 0;
    for (T_UNSIGNED32 i = 0; i + 2 < n; ++i)
        summe += b[i];
    summe &= 0xFF;
    if (b[n - 2] != 0x30 + (summe >> 4) || b[n - 1] != 0x30 + (summe & 15))
        std::abort();
    vFkt_SioGesendet();
}

namespace {

void Takte(int n)
{
    for (int i = 0; i < n; ++i)
        vFkt_ArburgMSInterrupt();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t k = data[0];
    SioAnfang(k, T_INTEGER16(1 + ((k >> 4) & 7) % 5), 1);
    vArburgZuruecksetzen();
    // The window as the life cycle sets it: the unit alone, or with one
    // address per distributor circuit.
    int_geraete_adr[0] = 0xB1;
    int_geraete_adr[1] = k & 0x08 ? 0xC2 : 0xB2;
    init_sio();
    sio_remote = (k & 0x01) != 0;

    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0xF0 && i + 1 < size) {
            const uint8_t t = data[++i];
            if (t != 0xF0) {
                Takte((t & 7) + 1);
                sio_feldbus1(nullptr);
                continue;
            }
        }
        u8_ArburgCharTimeout = 5;
        SioGetChar_ArburgProtokoll(data[i]);
        if (u8_RxIndex > 167)
            std::abort();
    }
    // The line falls quiet: whatever was pending is answered or dropped,
    // and the receiver waits for the next block.
    sio_feldbus1(nullptr);
    Takte(6);
    sio_feldbus1(nullptr);
    if (u8_ArburgReceiveState != ARBURG_RECEIVE_DEVICE_ADR || u8_ArburgBlockStatus != 0)
        std::abort();
    return 0;
}
