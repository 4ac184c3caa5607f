// Feeds arbitrary bytes to the SPI plastics-industry protocol as the
// machine port would: byte receiver, both tick steps and the idle step, on
// the real parameter table. No byte stream may take it outside its
// buffers, write a set point outside its limits, or leave an exchange
// open once the line has been quiet for longer than the inactivity timer.
//
// Input: byte 0 chooses the remote release (bit 0), the temperature unit
// (bits 1-2, 0..2) and a switch-on an interlock refuses (bit 3); then each
// byte goes to the receiver, except 0xF0 followed by K: K 0xF0 is the byte
// 0xF0 itself, any other K runs (K & 0x7F) + 1 steps of 10 ms (tick, then
// idle pass).
#include "ParameterNachbarn.h"

#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SpiProtokoll.h"
#include "Application/Regler/Verweigerung.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// ---- Neighbours of the protocol, reduced to what it relies on: the
// machine port's buffer and send routine, a parameter layer that stores
// nothing, no sequence control.

sSioBuf SioStd{};
std::atomic<bool> sio_remote{false};
std::atomic<T_INTEGER16> i16ErrHiLoSollwertSchnittstelle{0};

void vFkt_SioSenden(TimingWindow *, T_UNSIGNED32 n, sSioBuf *pBuf)
{
    if (pBuf != &SioStd || n == 0 || n > SIO_PUFFER_GROESSE)
        std::abort();
}

void canopen_ram_store(T_INTEGER16, T_INTEGER32) {}
bool put_parameter_pre(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, T_UNSIGNED8 modus, bool, bool)
{
    if (index == SOLLWERT1 && check_scan_grenzen(SOLLWERT1, 0, wert) != 0)
        std::abort(); // the protocol checks the limits before it writes
    put_parameter(index, zone, static_cast<T_INTEGER16>(wert), modus, FALSE);
    return true;
}
// No side effects here that refuse: taken as put_parameter_pre says.
bool bFkt_VonAussenGenommen(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, bool)
{
    return put_parameter_pre(index, zone, wert, SPEICHERN_ODER_ABLEHNEN, true, true);
}

// A switch-on as the protocols take it: the unit's switch-on (the stand-in,
// which refuses where the input says so); any other write as written.
eEigeneRegel eFkt_NachEigenerRegel(T_INTEGER16 index, T_INTEGER16 wert, T_UNSIGNED8 modus)
{
    if (index != CONTROL_ON || wert != 1)
        return eEigeneRegel::SCHREIBEN;
    const cVerweigerungen verweigerungen;
    InternSwitchON(QUELLE_SCHNITTSTELLE, modus);
    return verweigerungen.bVerweigert() ? eEigeneRegel::ABGELEHNT : eEigeneRegel::GETAN;
}

namespace {

void Schritte(int n)
{
    for (int i = 0; i < n; ++i) {
        SPI_Timing();
        SPI_Timing2();
        SioSPI(nullptr);
        if (SioStd.recptr > SIO_PUFFER_GROESSE || SioStd.sndptr > SIO_PUFFER_GROESSE ||
            u8SPI_State > SPI_REPEAT_LAST_BLOCK || u8SPI_Error < 0x20)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    ParameterAufAnfangswerte();
    rz[0].status_betriebsart = KONF_TEMPERIERGERAET | KONF_DREIPUNKT;
    put_parameter(SIO_PROTOKOLL, 0, 9, NUR_RAM, FALSE);
    put_parameter(SIO_ADRESSE, 0, 1, NUR_RAM, FALSE);
    put_parameter(GRAD_C_F, 0, (data[0] >> 1) % 3, NUR_RAM, FALSE);
    put_parameter(SP_MAX, 0, 95, NUR_RAM, FALSE);
    SioStd.u8HwKennung = 1;
    SioStd.recptr = 0;
    SioStd.sndptr = 0;
    vSpiZuruecksetzen();
    sio_remote = (data[0] & 0x01) != 0;
    bFuzzEinschaltenVerweigert = (data[0] & 0x08) != 0;

    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0xF0 && i + 1 < size) {
            const uint8_t k = data[++i];
            if (k != 0xF0) {
                Schritte((k & 0x7F) + 1);
                continue;
            }
        }
        SioGetChar_SpiProtokoll(data[i]);
        if (SioStd.recptr > SIO_PUFFER_GROESSE)
            std::abort();
    }
    // A quiet line ends every exchange.
    Schritte(130);
    if (u8SPI_State != SPI_WAIT_FOR_MESSAGE_1)
        std::abort();
    return 0;
}
