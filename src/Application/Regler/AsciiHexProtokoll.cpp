/*
 * Receives, checks and answers a host's requests on the serial line. SioGetChar_StandardProtokoll
 * collects characters in SioStd.sio_recbuf and sets u8Blockready to 1 at the CR; sio_st claims the
 * block by moving the flag to 2 and calls QZM_BlockAuswerten. That checks address, frame,
 * checksum, length and zone, in this order, before it carries out a command. Replies are built in
 * sio_sndbuf behind the header from Kopf and closed by CompleteBuffer.
 */
#include "Application/Regler/AsciiHexProtokoll.h"

#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Parameter.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr T_UNSIGNED8 LF = 0x0A;
constexpr T_UNSIGNED8 CR = 0x0D;
constexpr T_INTEGER8 RX_TIMEOUT = 10;  // 100 ms without a byte ends a block
constexpr int KOPF = 7;                // LF, address, zone, command
constexpr int RAHMEN_GRENZE = 256;     // the CR must lie within these characters
// Both minimum counts leave out the checksum pair. A read request has its CR at index 11, giving
// (11 - 1) / 2 - 1 = 4 pairs; a write has it at 17, giving 7.
constexpr int MIN_PAARE = 4;           // address, zone, command, code or group
constexpr int MIN_PAARE_SCHREIBEN = 7; // with mantissa and exponent
constexpr T_UNSIGNED8 MAX_GRUPPE = 14;
constexpr int KREISE_1 = 8;
constexpr int KREISE_2 = 16;

enum : T_UNSIGNED8 { LESEN = 0x10, GRUPPE_LESEN = 0x15, SCHREIBEN = 0x20, SCHREIBEN_SPEICHERN = 0x21 };

const char HEX[] = "0123456789ABCDEF";

// 'A' gives 0x41 - 0x37 = 10 and '7' gives 0x37 - 0x30 = 7. There is no range check, so the result
// means something only for characters that pass istHex.
T_UNSIGNED8 Nibble(T_UNSIGNED8 c) { return static_cast<T_UNSIGNED8>(c > 0x40 ? c - 0x37 : c - 0x30); }

bool istHex(T_UNSIGNED8 c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// The parameter's configuration mask must share at least one bit with the unit's mask in record 0.
bool existiert(T_INTEGER16 index)
{
    return (dr_parameter[index].status_betriebsart & rz[0].status_betriebsart) != 0;
}

// The row of SioParaCodeListe for CODE: the first whose parameter exists in
// the unit's configuration; the end row answers the code 255. -1: none.
int Zeile(T_UNSIGNED8 code)
{
    for (int i = 0; i < SIO_PARA_CODES; ++i) {
        const sSioParaCodeZuordnung &z = SioParaCodeListe[i];
        if (z.u8ParaCode != code)
            continue;
        // INV_PARA_INDEX is tested first so that it is not used as an index here. Passing over a
        // missing parameter lets a later row with the same code serve another configuration.
        if (z.i16ParaIndex == INV_PARA_INDEX || existiert(z.i16ParaIndex))
            return i;
    }
    return -1;
}

// The reply's first seven characters repeat the request's; what the
// request did not carry as a hex digit (a short or malformed block) is sent
// as "0". Result: the next position.
T_UNSIGNED16 Kopf()
{
    T_UNSIGNED8 *tx = SioStd.sio_sndbuf;
    const T_UNSIGNED8 *rx = SioStd.sio_recbuf;
    const T_UNSIGNED16 n = std::min<T_UNSIGNED16>(SioStd.recptr, SIO_PUFFER_GROESSE);
    tx[0] = LF;
    for (int i = 1; i < KOPF; ++i)
        tx[i] = i < n && istHex(rx[i]) ? rx[i] : '0';
    return KOPF;
}

// Every reply first clears the receive area; the send routine then resets
// the link.
void Senden(TimingWindow *AktWindow, T_UNSIGNED16 n)
{
    // This wipes the request, so Kopf must have copied its header before.
    std::memset(SioStd.sio_recbuf, 0, sizeof SioStd.sio_recbuf);
    vFkt_SioSenden(AktWindow, n, &SioStd);
}

void Lesen(TimingWindow *AktWindow, T_UNSIGNED8 code, T_INTEGER8 zone)
{
    const int z = Zeile(code);
    if (z < 0 || !(SioParaCodeListe[z].u8SioStatus & SIO_LESEN_ASCII)) {
        SIOError(AktWindow, QZM_UNBEKANNT);
        return;
    }
    T_UNSIGNED16 n = Kopf();
    GetGroupPara(&n, code, SioParaCodeListe[z].i16ParaIndex, zone);
    CompleteBuffer(AktWindow, n);
}

// Needs seven pairs before the checksum, which QZM_BlockAuswerten ensures. Once the code is found
// and writable, the result of PutData becomes the reply code.
void Schreiben(TimingWindow *AktWindow, T_UNSIGNED8 code, T_INTEGER8 zone)
{
    const int z = Zeile(code);
    if (z < 0) {
        SIOError(AktWindow, QZM_UNBEKANNT);
        return;
    }
    if (!(SioParaCodeListe[z].u8SioStatus & SIO_SCHREIBEN_ASCII)) {
        SIOError(AktWindow, QZM_NICHT_SCHREIBBAR);
        return;
    }
    const T_UNSIGNED8 *rx = SioStd.sio_recbuf;
    // 00FB and FF give mantissa 251 and exponent -1, that is 25.1. Without the cast to T_INTEGER8
    // the exponent would be 255.
    const T_INTEGER16 mantisse = Conv4BufToDez(rx + 9);
    const T_INTEGER16 exponent = static_cast<T_INTEGER8>(Conv2BufToDez(rx + 13));
    SIOError(AktWindow, PutData(SioParaCodeListe[z].i16ParaIndex, zone, mantisse, exponent));
}

void GruppeLesen(TimingWindow *AktWindow, T_UNSIGNED8 gruppe, T_INTEGER8 zone)
{
    if (gruppe > MAX_GRUPPE) {
        SIOError(AktWindow, QZM_UNBEKANNT);
        return;
    }
    T_UNSIGNED16 n = Kopf();
    // A group with no parameter in this configuration is answered like an unknown one.
    if (build_group(&n, gruppe, zone) == 0) {
        SIOError(AktWindow, QZM_UNBEKANNT);
        return;
    }
    CompleteBuffer(AktWindow, n);
}

} // namespace

// ---- Receiver and idle step ----

void SioGetChar_StandardProtokoll(T_UNSIGNED8 c)
{
    if (SioStd.u8Blockready != 0)
        return; // a block waits or is being answered
    T_UNSIGNED8 *rx = SioStd.sio_recbuf;
    if (!rx_enable) {
        // Only an LF opens a block. Inside an open block an LF is stored like other characters,
        // and CheckString then rejects the frame.
        if (c != LF) {
            ResetBuffer(&SioStd);
            return;
        }
        rx[0] = c;
        SioStd.recptr = 1;
        rx_timeout = RX_TIMEOUT;
        rx_enable = true;
        return;
    }
    rx_timeout = RX_TIMEOUT;
    T_UNSIGNED16 n = SioStd.recptr;
    if (n >= SIO_PUFFER_GROESSE) {
        ResetBuffer(&SioStd);
        return;
    }
    rx[n++] = c;
    SioStd.recptr = n;
    // Both address characters are in. A block for another unit is dropped here, and its remaining
    // characters are ignored until the next LF.
    if (n == 3) {
        if (rx[1] != int_geraete_adr[0] || rx[2] != int_geraete_adr[1]) {
            ResetBuffer(&SioStd);
            return;
        }
        siorx_adr_korrekt = true;
    }
    if (c == CR) {
        if (!siorx_adr_korrekt) {
            ResetBuffer(&SioStd);
            return;
        }
        // Complete: the reply resets the link, not the time-out.
        rx_timeout = 0;
        // This comes last because from here on the idle thread may read the buffer and recptr.
        SioStd.u8Blockready = 1;
    }
}

void sio_st(TimingWindow *AktWindow)
{
    T_UNSIGNED8 adresse[2];
    // Refreshed ahead of the transmit check, so a changed SIO_ADRESSE reaches the receiver even in
    // passes that answer nothing.
    Conv2DezToBuf(adresse, static_cast<T_UNSIGNED8>(para(SIO_ADRESSE) & 0xFF));
    int_geraete_adr[0] = adresse[0];
    int_geraete_adr[1] = adresse[1];
    if (!b_PinTxdIntern)
        return;
    T_UNSIGNED8 wartet = 1;
    // Succeeds only from 1, so a block is evaluated once; at 2 the receiver still keeps its hands
    // off the buffer.
    if (SioStd.u8Blockready.compare_exchange_strong(wartet, 2))
        QZM_BlockAuswerten(AktWindow);
}

void QZM_BlockAuswerten(TimingWindow *AktWindow)
{
    // A block too short to hold an address also ends here, without a reply.
    if (CheckMyOwnAddress() != 1) {
        ResetBuffer(&SioStd);
        return;
    }
    const T_INTEGER16 ende = CheckString();
    if (ende < 0 || !CheckSummenAnalyse(ende)) {
        SIOError(AktWindow, QZM_RAHMEN);
        return;
    }
    // Every field read below lies before the checksum.
    const int paare = (ende - 1) / 2 - 1;
    if (paare < MIN_PAARE) {
        SIOError(AktWindow, QZM_RAHMEN);
        return;
    }
    const T_UNSIGNED8 zone = CheckZone();
    if (zone == 0) {
        SIOError(AktWindow, QZM_ZONE);
        return;
    }
    // Zones count from 1 on the line, records from 0: zone 01 is record 0.
    const T_INTEGER8 record = static_cast<T_INTEGER8>(zone - 1);
    const T_UNSIGNED8 *rx = SioStd.sio_recbuf;
    const T_UNSIGNED8 befehl = Conv2BufToDez(rx + 5);
    const T_UNSIGNED8 code = Conv2BufToDez(rx + 7);
    // Cleared for each command, so that an earlier storing write does not carry over.
    storemode = 0;
    switch (befehl) {
    case LESEN:
        Lesen(AktWindow, code, record);
        break;
    case SCHREIBEN_SPEICHERN:
    case SCHREIBEN:
        // Schreiben reads up to character 14; a shorter block would have it take the checksum or
        // the CR for data.
        if (paare < MIN_PAARE_SCHREIBEN) {
            SIOError(AktWindow, QZM_RAHMEN);
            break;
        }
        storemode = befehl == SCHREIBEN_SPEICHERN ? 1 : 0;
        Schreiben(AktWindow, code, record);
        break;
    case GRUPPE_LESEN:
        GruppeLesen(AktWindow, code, record);
        break;
    default:
        SIOError(AktWindow, QZM_UNBEKANNT);
        break;
    }
}

// ---- Hex coding ----

T_UNSIGNED8 Conv2BufToDez(const T_UNSIGNED8 *p)
{
    return static_cast<T_UNSIGNED8>((Nibble(p[0]) << 4) + Nibble(p[1]));
}

T_INTEGER16 Conv4BufToDez(const T_UNSIGNED8 *p)
{
    // Joined as unsigned and then converted, so FF9C (65436) becomes -100.
    return static_cast<T_INTEGER16>(static_cast<T_UNSIGNED16>(Conv2BufToDez(p) << 8 | Conv2BufToDez(p + 2)));
}

void Conv2DezToBuf(T_UNSIGNED8 *p, T_UNSIGNED8 wert)
{
    p[0] = static_cast<T_UNSIGNED8>(HEX[wert >> 4]);
    p[1] = static_cast<T_UNSIGNED8>(HEX[wert & 0x0F]);
}

void Conv4DezToBuf(T_UNSIGNED8 *p, T_UNSIGNED16 wert)
{
    Conv2DezToBuf(p, static_cast<T_UNSIGNED8>(wert >> 8));
    Conv2DezToBuf(p + 2, static_cast<T_UNSIGNED8>(wert & 0xFF));
}

// ---- Evaluation steps ----

T_UNSIGNED8 GetReceivedAddress() { return Conv2BufToDez(SioStd.sio_recbuf + 1); }

T_UNSIGNED8 ConvertAddress() { return static_cast<T_UNSIGNED8>(para(SIO_ADRESSE) & 0xFF); }

T_INTEGER8 CheckMyOwnAddress()
{
    if (SioStd.recptr < 3)
        return -1;
    return GetReceivedAddress() == ConvertAddress() ? 1 : 0;
}

T_UNSIGNED8 CheckZone()
{
    const T_UNSIGNED8 z = Conv2BufToDez(SioStd.sio_recbuf + 3);
    return z >= 1 && z <= ANZ_ZONEN ? z : 0;
}

T_INTEGER16 CheckString()
{
    const T_UNSIGNED8 *rx = SioStd.sio_recbuf;
    const int n = std::min<int>({SioStd.recptr, SIO_PUFFER_GROESSE, RAHMEN_GRENZE});
    if (n < 1 || rx[0] != LF)
        return -1;
    // Every character up to the first CR must be a hex digit, so the frame
    // is the whole block from its opening LF.
    for (int i = 1; i < n; ++i) {
        // An odd index means an even number of digits after the LF, that is whole pairs. The first
        // CR decides; anything behind it is not looked at.
        if (rx[i] == CR)
            return i % 2 == 1 ? static_cast<T_INTEGER16>(i) : -1;
        if (!istHex(rx[i]))
            return -1;
    }
    return -1;
}

bool CheckSummenAnalyse(T_INTEGER16 ende)
{
    T_UNSIGNED8 summe = 0;
    // The checksum pair is included: 01 01 10 10 sums to 0x22, and with DE the total is 0x100,
    // which is 0 in eight bits.
    for (int i = 1; i + 1 < ende; i += 2)
        summe = static_cast<T_UNSIGNED8>(summe + Conv2BufToDez(SioStd.sio_recbuf + i));
    return summe == 0;
}

// ---- Replies ----

T_UNSIGNED8 CheckSumme(T_UNSIGNED16 n)
{
    T_UNSIGNED8 summe = 0;
    for (int i = 1; i + 1 < n; i += 2)
        summe = static_cast<T_UNSIGNED8>(summe + Conv2BufToDez(SioStd.sio_sndbuf + i));
    // The two's complement brings the receiver's sum to 0: pairs adding up to 0x22 give DE.
    return static_cast<T_UNSIGNED8>(-summe);
}

// Also carries the result of a successful write, not just errors. The length is 7 + 2 + 3 = 12
// characters.
void SIOError(TimingWindow *AktWindow, T_UNSIGNED8 code)
{
    T_UNSIGNED16 n = Kopf();
    Conv2DezToBuf(SioStd.sio_sndbuf + n, code);
    CompleteBuffer(AktWindow, static_cast<T_UNSIGNED16>(n + 2));
}

bool GetGroupPara(T_UNSIGNED16 *n, T_UNSIGNED8 code, T_INTEGER16 index, T_INTEGER8 zone)
{
    // Eight characters are appended and three more kept free for checksum and CR. On false, *n is
    // unchanged, so the next parameter closes the gap.
    if (!existiert(index) || *n + 8 + 3 > SIO_PUFFER_GROESSE)
        return false;
    T_UNSIGNED8 *tx = SioStd.sio_sndbuf + *n;
    Conv2DezToBuf(tx, code);
    Conv4DezToBuf(tx + 2, static_cast<T_UNSIGNED16>(GetData(index, zone)));
    // The sign is turned because the host multiplies by the power of ten: one decimal is sent as
    // FF (-1).
    Conv2DezToBuf(tx + 6, static_cast<T_UNSIGNED8>(-i8Fkt_GetScanExp(index)));
    *n = static_cast<T_UNSIGNED16>(*n + 8);
    return true;
}

// Groups 10 and 11 (0A and 0B on the line) are fixed here and ignore the zone: they use record 0,
// or one record per circuit. Other groups come from SioGruppenCodeListe. Each appended parameter
// adds 1, so 0 means that nothing fitted the configuration.
int build_group(T_UNSIGNED16 *n, T_UNSIGNED8 gruppe, T_INTEGER8 zone)
{
    int anzahl = 0;
    const int kreise = konf(KONF_VERTEILER_2) ? KREISE_2 : KREISE_1;
    switch (gruppe) {
    case 10:
        if (konf(KONF_TEMPERIERGERAET)) {
            anzahl += GetGroupPara(n, 16, ISTWERT, 0);
            anzahl += GetGroupPara(n, 32, SOLLWERT_AKT, 0);
            anzahl += GetGroupPara(n, 96, Y_AKT, 0);
        }
        if (konf(KONF_VERTEILER_1))
            for (int k = 0; k < kreise; ++k)
                anzahl += GetGroupPara(n, 18, IST_TEMP_CIR_X, static_cast<T_INTEGER8>(k));
        anzahl += GetGroupPara(n, 112, STATUSWORT1, 0);
        break;
    case 11:
        if (konf(KONF_VERTEILER_1))
            for (int k = 0; k < kreise; ++k)
                anzahl += GetGroupPara(n, 21, IST_FLOW_X, static_cast<T_INTEGER8>(k));
        anzahl += GetGroupPara(n, 120, STATUSWORT2, 0);
        break;
    default:
        for (const sSioGruppenCodeZuordnung &z : SioGruppenCodeListe) {
            if (z.u8GruppenCode == gruppe && z.i16ParaIndex != INV_PARA_INDEX)
                anzahl += GetGroupPara(n, z.u8ParaCode, z.i16ParaIndex, zone);
        }
        break;
    }
    return anzahl;
}

void CompleteBuffer(TimingWindow *AktWindow, T_UNSIGNED16 n)
{
    T_UNSIGNED8 *tx = SioStd.sio_sndbuf;
    // The checksum is taken over the first n characters, before its own digits are added.
    Conv2DezToBuf(tx + n, CheckSumme(n));
    tx[n + 2] = CR;
    Senden(AktWindow, static_cast<T_UNSIGNED16>(n + 3));
}
