// Feeds arbitrary bytes to the Modbus RTU slave as the machine port would:
// byte receiver, 10 ms steps and the idle loop's evaluation, on the real
// parameter table. No length, count or address from the wire may take it
// outside its buffers, and every path must leave the link ready again.
//
// Input: byte 0 chooses the remote release (bit 0) and the distributors
// (bits 1-2); then each byte goes to the receiver, except 0xF0 followed by
// K: K 0xF0 is the byte 0xF0 itself, any other K runs (K & 3) + 1 steps of
// 10 ms and one evaluation.
#include "SioNachbarn.h"

#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/ModbusRtu.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The neighbours come from SioNachbarn.cpp; the other serial protocols
// never run here.
void vFkt_InitSioArburg() {}
void sio_arburg(TimingWindow *) {}
void sio_st(TimingWindow *) {}
void SPI_ResetCommunication() {}
void SioSPI(TimingWindow *) {}

// The row of P 11 of the life cycle's dispatch.
void MbNachDemSenden() { ResetBuffer(&SioStd); }
const sSioProtokoll &SioProtokoll(T_INTEGER32)
{
    static const sSioProtokoll modbus{vFkt_MBIsrGetChar, vFkt_MB_SioMsInterrupt, sio_feldbus1, MB_SioIdle,
                                      MbNachDemSenden};
    return modbus;
}

void SioFensterSenden(TimingWindow *, T_UNSIGNED32 n, const sSioBuf *)
{
    if (n > SIO_PUFFER_GROESSE)
        std::abort();
    vFkt_SioGesendet();
}

namespace {

void Schritte(int n)
{
    for (int i = 0; i < n; ++i)
        vFkt_MB_SioMsInterrupt();
}

void Auswerten()
{
    sio_feldbus1(nullptr);
    // A frame taken is evaluated and the link reset, whatever it held.
    if (SioStd.u8Blockready != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    SioAnfang(data[0], 11, 17);
    init_sio();
    sio_remote = (data[0] & 0x01) != 0;
    Schritte(3);

    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0xF0 && i + 1 < size) {
            const uint8_t k = data[++i];
            if (k != 0xF0) {
                Schritte((k & 3) + 1);
                Auswerten();
                continue;
            }
        }
        vFkt_MBIsrGetChar(data[i]);
        if (SioStd.recptr > SIO_PUFFER_GROESSE)
            std::abort();
    }
    Schritte(3);
    Auswerten();
    return 0;
}
