#include "Application/Regler/SioProtokolle.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Grenzpruefung.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/ModbusRtu.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ProzessAlarme.h"
#include "Application/Regler/SpiProtokoll.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/Verweigerung.h"

#include <algorithm>
#include <cstdint>

sSioBuf SioStd{};
std::atomic<bool> rx_enable{false};
std::atomic<T_INTEGER8> rx_timeout{0};
std::atomic<bool> siorx_adr_korrekt{false};
std::atomic<bool> b_PinTxdIntern{true};
std::atomic<T_UNSIGNED8> storemode{0};
std::atomic<T_INTEGER16> i16ErrHiLoSollwertSchnittstelle{0};
std::atomic<T_UNSIGNED8> ucSioTaktFlag{0};
std::atomic<bool> sio_remote{false};

std::atomic<T_UNSIGNED8> arburg_change_start{0};
std::atomic<T_UNSIGNED8> arburg_change_stop{0};
std::atomic<T_UNSIGNED8> arburg_off_60_start{0};
std::atomic<T_UNSIGNED8> arburg_st_allgemein{0};
std::atomic<T_UNSIGNED8> arburg_st_al1[ARBURG_ST_AL1_EINTRAEGE];
std::atomic<T_UNSIGNED8> arburg_st_al2{0};
std::atomic<T_UNSIGNED8> arburg_st_regler{0};

namespace {

std::atomic<tSioSender> sioSender{nullptr};

bool aktiv(eAlarmIndex a) { return AlVar[a].AlarmGesetzt.load(std::memory_order_relaxed) != 0; }

// General parameters live in zone 0, whatever zone the request names.
T_INTEGER16 zoneFuer(T_INTEGER16 index, T_INTEGER16 zone) { return istParameterAllg(index) ? 0 : zone; }

T_UNSIGNED8 Ergebnis() { return err8 ? PUT_SPEICHERFEHLER : PUT_OK; }

// Limit check, write with storemode and the follow-ups of the parameter
// layer (a unit parameter with its conversion as one step). A store the
// write-behind queue cannot take refuses the write whole.
T_UNSIGNED8 AllgemeinSchreiben(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER16 wert)
{
    if (check_scan_grenzen(index, static_cast<T_UNSIGNED8>(zone), wert) != 0)
        return PUT_WERT;
    if (!bFkt_PutParameterStandard(index, zone, wert, u8Fkt_Ablehnbar(storemode)))
        return PUT_SPEICHERFEHLER;
    return Ergebnis();
}

T_UNSIGNED8 Optimierung(T_INTEGER16 zone, T_INTEGER16 z, T_INTEGER16 wert)
{
    regel_zone &r = rz[zone];
    switch (wert) {
    case 0:
        r.optphase = 0;
        put_parameter(OPTIMIERUNG, z, 0, storemode, FALSE);
        return Ergebnis();
    case 1:
        if ((rz[0].status_regler & 0x40) || !OptErlaubt(static_cast<T_INTEGER8>(zone)))
            return PUT_ZUSTAND;
        put_parameter(OPTIMIERUNG, z, 0, storemode, FALSE);
        put_parameter(OPTIMIERUNG, z, 1, NUR_RAM, FALSE);
        r.optphase = 1;
        return Ergebnis();
    default:
        return PUT_WERT;
    }
}

// The remote control word (STATUSWORT2); zone 0's records whatever the
// zone. Bit 0 remote, bit 1 must be clear, bit 2 self-optimisation, bit 3
// on, bits 5..7 set-point source 0, 1, 2.
T_UNSIGNED8 Steuerwort(T_UNSIGNED16 v, T_INTEGER16 expo)
{
    // A bit word cannot be scaled: an exponent is refused, not applied.
    if (expo != 0 || storemode != 0)
        return PUT_ZUSTAND;
    regel_zone &r0 = rz[0];
    const bool remote = (v & 0x01) != 0;
    const bool laeuft = r0.optphase != 0;
    T_INTEGER16 quelle = 0;
    if (remote) {
        switch (v & 0xE0) {
        case 0x20: quelle = 0; break;
        case 0x40: quelle = 1; break;
        case 0x80: quelle = 2; break;
        default: return PUT_ZUSTAND;
        }
        if (laeuft && quelle != para(SET_STATUS))
            return PUT_ZUSTAND;
    }
    if (v & 0x02)
        return PUT_ZUSTAND;
    const bool optBit = (v & 0x04) != 0;
    bool start = false;
    bool stopp = false;
    if (optBit && !laeuft) {
        if (!remote || (r0.status_regler & 0x40) || (r0.status_betriebsart & KONF_ZWEIPUNKT) || !OptErlaubt(0))
            return PUT_ZUSTAND;
        start = true;
    } else if (!optBit && laeuft) {
        if (!remote)
            return PUT_ZUSTAND;
        stopp = true;
    }
    // Every check of the word is made; a switch-on the unit refuses (a
    // lock-out, a missing release) is asked before any bit is taken, so
    // that a word answered as refused leaves everything as it was.
    const auto fernbedienung = [&] {
        sio_remote = remote;
        if (remote)
            put_parameter(SET_STATUS, 0, quelle, NUR_RAM, FALSE);
    };
    if (v & 0x08) {
        if (bFkt_EinschaltenMit(QUELLE_SCHNITTSTELLE, SPEICHERN, fernbedienung))
            return PUT_ZUSTAND;
    } else {
        fernbedienung();
        put_parameter(CONTROL_ON, 0, 0, NUR_RAM, FALSE); // the sequence control switches off
    }
    if (start) {
        put_parameter(OPTIMIERUNG, 0, 1, NUR_RAM, FALSE);
        r0.optphase = 1;
    }
    if (stopp) {
        put_parameter(OPTIMIERUNG, 0, 0, NUR_RAM, FALSE);
        r0.optphase = 0;
    }
    return PUT_OK;
}

} // namespace

// ---- Buffer and link ----

void ResetBuffer(sSioBuf *pBuf)
{
    if (!pBuf || pBuf->u8HwKennung != 1)
        return;
    pBuf->recptr = 0;
    pBuf->sndptr = 0;
    pBuf->sndNumChars = 0;
    rx_enable = false;
    rx_timeout = 0;
    siorx_adr_korrekt = false;
    b_PinTxdIntern = true;
    // Last: the receiver takes bytes again once it sees this.
    pBuf->u8Blockready = 0;
}

void init_sio()
{
    sio_Resbit = true;
    const T_INTEGER32 P = para(SIO_PROTOKOLL);
    switch (P) {
    case 1: case 2: case 3: case 4: case 5:
        vFkt_InitSioArburg();
        break;
    case 9:
        SPI_ResetCommunication();
        break;
    case 11:
        vFkt_MB_InitSio();
        break;
    default:
        break;
    }
    if ((P >= 1 && P <= 6) || P == 9 || P == 11) {
        SioStd.u8HwKennung = 1;
        // Every start begins with an empty buffer, whatever the protocol
        // before left in it.
        ResetBuffer(&SioStd);
    }
}

void sio_feldbus1(TimingWindow *AktWindow)
{
    switch (para(SIO_PROTOKOLL)) {
    case 1: case 2: case 3: case 4: case 5:
        sio_arburg(AktWindow);
        break;
    case 6:
        sio_st(AktWindow);
        break;
    case 9:
        SioSPI(AktWindow);
        break;
    case 11: {
        // 1 -> 2: the receiver leaves the buffer alone until the link is
        // reset after the reply (or without one).
        T_UNSIGNED8 wartet = 1;
        if (SioStd.u8Blockready.compare_exchange_strong(wartet, 2))
            MB_BlockAuswertenTemperiergeraet(&SioStd, AktWindow);
        break;
    }
    default:
        break;
    }
}

void vFkt_SioRxTimeout()
{
    const T_INTEGER8 t = rx_timeout;
    if (t <= 0)
        return;
    if (t == 1)
        ResetBuffer(&SioStd);
    rx_timeout = static_cast<T_INTEGER8>(t - 1);
}

void vFkt_SioSenden(TimingWindow *AktWindow, T_UNSIGNED32 n, sSioBuf *pBuf)
{
    n = std::min<T_UNSIGNED32>(n, SIO_PUFFER_GROESSE);
    if (tSioSender sender = sioSender) {
        sender(pBuf->sio_sndbuf, n);
        vFkt_SioGesendet();
        return;
    }
    SioFensterSenden(AktWindow, n, pBuf);
}

void vFkt_SioGesendet()
{
    if (void (*bereit)() = SioProtokoll(para(SIO_PROTOKOLL)).NachDemSenden)
        bereit();
    // Last: whoever sees the flag sees the receiver ready for the next block.
    ucSioTaktFlag = 1;
}

void vFkt_SioSetzeSender(tSioSender sender)
{
    sioSender = sender;
}

// ---- Code list ----

T_INTEGER16 SearchParaCodeListenIndex(T_INTEGER16 i16Zone, T_UNSIGNED16 u16Paracode, T_UNSIGNED8 u8StatusCheck)
{
    for (T_INTEGER16 i = 0; i < SIO_PARA_CODE_ENDE; ++i) {
        const sSioParaCodeZuordnung &zeile = SioParaCodeListe[i];
        if (zeile.u8ParaCode != u16Paracode || !(zeile.u8SioStatus & (SIO_LESEN_FELDBUS | SIO_SCHREIBEN_FELDBUS)))
            continue;
        if (u8StatusCheck == 1) {
            const regel_zone *r = get_rzp(i16Zone);
            if (!r || !(dr_parameter[zeile.i16ParaIndex].status_betriebsart & r->status_betriebsart))
                continue;
        }
        return i;
    }
    return SIO_PARA_CODE_ENDE;
}

// ---- Remote read and write ----

T_INTEGER16 GetData(T_INTEGER16 index, T_INTEGER8 zone)
{
    const regel_zone *r = get_rzp(zone);
    switch (index) {
    case STATUSWORT1: {
        T_UNSIGNED16 w = 0;
        if (err8)
            w |= 0x01;
        if (rz[0].status_regler & 0x40)
            w |= 0x02;
        if (sio_Resbit)
            w |= 0x08;
        if (asammel_flag)
            w |= 0x10;
        if (aktiv(AL_LIMIT_LOW) || aktiv(AL_LIMIT_HIGH))
            w |= 0x20;
        if (aktiv(AL_FILM))
            w |= 0x40;
        if (r && (r->status_regler & (0x20 | 0x200)))
            w |= 0x80;
        // Reported once.
        sio_Resbit = false;
        err8 = 0;
        rz[0].status_err.fetch_and(static_cast<T_UNSIGNED8>(~0x08));
        return static_cast<T_INTEGER16>(w);
    }
    case STATUSWORT2: {
        T_UNSIGNED16 w = 0;
        if (sio_remote)
            w |= 0x01;
        if (r && r->optphase != 0)
            w |= 0x04;
        if (ses_ein_flag)
            w |= 0x08;
        switch (para(SET_STATUS)) {
        case 2: w |= 0x80; break;
        case 1: w |= 0x40; break;
        default: w |= 0x20; break;
        }
        return static_cast<T_INTEGER16>(w);
    }
    case TIMER_LOW: {
        // Minutes to hours; from 65536 hours on the -1 marker.
        const T_UNSIGNED32 minuten = u32_anz_betriebsstd;
        if (minuten >= 65536u * 60u)
            return -1;
        return static_cast<T_INTEGER16>(static_cast<T_UNSIGNED16>(minuten / 60));
    }
    default:
        return static_cast<T_INTEGER16>(get_parameter(index, zoneFuer(index, zone), LESE_RAM));
    }
}

eEigeneRegel eFkt_NachEigenerRegel(T_INTEGER16 index, T_INTEGER16 wert, T_UNSIGNED8 modus)
{
    const bool einschalten = index == CONTROL_ON && wert == 1;
    if (!einschalten && index != SPRACHE_WAHL)
        return eEigeneRegel::SCHREIBEN;
    // Asked before the switch-on or the language acts: a write the store
    // cannot keep changes nothing.
    if (modus != NUR_RAM && !bFkt_SpeicherNimmt({{index, 0, wert}}))
        return eEigeneRegel::NICHT_GESPEICHERT;
    if (einschalten) {
        const cVerweigerungen verweigerungen;
        InternSwitchON(QUELLE_SCHNITTSTELLE, modus);
        return verweigerungen.bVerweigert() ? eEigeneRegel::ABGELEHNT : eEigeneRegel::GETAN;
    }
    // The language is switched as every other writer switches it; one that
    // cannot be loaded leaves the running one and the parameter. Should
    // the store refuse all the same, the running language is loaded again.
    const T_INTEGER32 alt = para(SPRACHE_WAHL);
    if (i32Fkt_SpracheWechseln(wert, alt) != wert)
        return eEigeneRegel::ABGELEHNT;
    if (bFkt_PutParameterStandard(SPRACHE_WAHL, 0, wert, modus))
        return eEigeneRegel::GETAN;
    i32Fkt_SpracheWechseln(alt, wert);
    return eEigeneRegel::NICHT_GESPEICHERT;
}

T_UNSIGNED8 PutData(T_INTEGER16 index, T_INTEGER8 zone, T_INTEGER16 wert, T_INTEGER16 expo)
{
    if (expo >= 6 || expo <= -6)
        return PUT_WERT;
    if (zone < 0 || zone >= ANZ_ZONEN || index < 0 || index >= PARAMETER_MAX_2)
        return PUT_WERT;
    const T_INTEGER16 z = zoneFuer(index, zone);

    // To the parameter's decimals, in 64 bits (32767 x 10^5 does not fit
    // 32); a division by 10 rounds towards minus infinity.
    const T_INTEGER16 ziel = static_cast<T_INTEGER16>(-i8Fkt_GetScanExp(index));
    int64_t v = wert;
    T_INTEGER16 e = expo;
    if (e > ziel) {
        for (int i = 0; i < 5 && e > ziel; ++i, --e)
            v *= 10;
    } else {
        for (int i = 0; i < 5 && e < ziel; ++i, ++e)
            v = (v * 6554) >> 16;
    }
    if (v < -32767 || v > 32767)
        return PUT_WERT;
    const T_INTEGER16 w = static_cast<T_INTEGER16>(v);

    switch (index) {
    case SOLLWERT1:
        i16ErrHiLoSollwertSchnittstelle = check_scan_grenzen(SOLLWERT1, static_cast<T_UNSIGNED8>(z), w);
        return AllgemeinSchreiben(index, z, w);
    case SP_MAX:
        if (get_parameter(SOLLWERT_AKT, zoneFuer(SOLLWERT_AKT, zone), LESE_RAM) > w)
            return PUT_WERT;
        return AllgemeinSchreiben(index, z, w);
    case CONTROL_ON:
    case SPRACHE_WAHL:
        if (check_scan_grenzen(index, static_cast<T_UNSIGNED8>(z), w) != 0)
            return PUT_WERT;
        switch (eFkt_NachEigenerRegel(index, w, u8Fkt_Ablehnbar(storemode))) {
        case eEigeneRegel::GETAN: return index == CONTROL_ON ? T_UNSIGNED8(PUT_OK) : Ergebnis();
        case eEigeneRegel::ABGELEHNT: return PUT_ZUSTAND;
        case eEigeneRegel::NICHT_GESPEICHERT: return PUT_SPEICHERFEHLER;
        case eEigeneRegel::SCHREIBEN: break;
        }
        return AllgemeinSchreiben(index, z, w);
    case OPTIMIERUNG:
        return Optimierung(zone, z, w);
    case STATUSWORT2:
        return Steuerwort(static_cast<T_UNSIGNED16>(w), expo);
    default:
        return AllgemeinSchreiben(index, z, w);
    }
}

bool OptErlaubt(T_INTEGER8 zone)
{
    const regel_zone *r = get_rzp(zone);
    if (!r)
        return false;
    const T_INTEGER16 w = r->w;
    if (r->status_betriebsart & KONF_ZWEIPUNKT)
        return static_cast<T_INTEGER16>(w + 82) <= 3890;
    return static_cast<T_INTEGER16>(w - 82) > 204;
}

void vSioZuruecksetzen()
{
    for (auto &b : SioStd.sio_sndbuf)
        b = 0;
    for (auto &b : SioStd.sio_recbuf)
        b = 0;
    SioStd.recptr = 0;
    SioStd.sndptr = 0;
    SioStd.sndNumChars = 0;
    SioStd.u8Blockready = 0;
    SioStd.u8HwKennung = 0;
    rx_enable = false;
    rx_timeout = 0;
    siorx_adr_korrekt = false;
    b_PinTxdIntern = true;
    storemode = 0;
    i16ErrHiLoSollwertSchnittstelle = 0;
    ucSioTaktFlag = 0;
    sio_remote = false;
    arburg_change_start = 0;
    arburg_change_stop = 0;
    arburg_off_60_start = 0;
    arburg_st_allgemein = 0;
    for (auto &b : arburg_st_al1)
        b = 0;
    arburg_st_al2 = 0;
    arburg_st_regler = 0;
    vFkt_MB_Zuruecksetzen();
}

