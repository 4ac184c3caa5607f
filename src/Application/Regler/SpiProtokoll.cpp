/*
 * Answers a host on a serial line as an addressed unit: it sends status words and the actual value
 * and takes a new set point and the on/off switch. SioGetChar_SpiProtokoll takes one byte at a
 * time and moves u8SPI_State on until a state is reached that needs work; SioSPI, the idle step,
 * then evaluates, queues the reply and sets the state for the host's answer. Both sides share the
 * atomics below and the buffers of SioStd, and bSPI_EmpfangEnable keeps bytes out while the idle
 * step works. Timer ticks just count and raise a flag; SioSPI acts on an expiry. Errors are
 * collected as bits along the way and answered once the header or block is complete.
 */
#include "Application/Regler/SpiProtokoll.h"

#include "Application/Regler/Crc16.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Tools/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

tSPI_Status SPI_Status;

std::atomic<T_UNSIGNED8> u8SPI_State{SPI_WAIT_FOR_MESSAGE_1};
std::atomic<T_UNSIGNED8> u8SPI_COMMAND1{0};
std::atomic<T_UNSIGNED8> u8SPI_COMMAND2{0};
// Collects bits through SPI_SetError. It is cleared by a reset and after a refused write block has
// been answered.
std::atomic<T_UNSIGNED8> u8SPI_Error{SPI_KEIN_FEHLER};
// Serves both directions: the running CRC while a reply is built, and the CRC received from the
// host when a write block ends.
std::atomic<T_UNSIGNED16> u16SPI_CRC{0};
// Counts ENQs sent by Rueckfrage as well as ACKs sent by SPI_EndCommunication; Schreiben sets it
// to 0 before the first ACK.
std::atomic<T_UNSIGNED8> u8SPI_ENQ_Counter{0};
// Repeats so far: blocks the host refused when reading, or blocks the unit refused when writing.
std::atomic<T_UNSIGNED8> u8SPI_NAK_Counter{0};
std::atomic<T_UNSIGNED8> u8SPI_ModeReadWrite{1};
// 1 once the host has sent this unit's address. It decides whether an inactivity timeout is
// answered with EOT or passes in silence.
std::atomic<T_UNSIGNED8> u8SPI_ValidAddress{0};
// While false the receiver drops incoming bytes, so the state cannot move under the idle step.
std::atomic<bool> bSPI_EmpfangEnable{true};
std::atomic<bool> bSPI_TransparentMode{false};
// True while the two CRC bytes are awaited. Like transparent mode, it stops EOT and SYN from being
// read as control characters.
std::atomic<bool> bSPI_CRC_Enable{false};
// The last data byte was a DLE whose meaning depends on the byte after it.
std::atomic<bool> bFlag_DLE{false};
tSPI_Timer SPI_Timer[SPI_TIMER_ANZAHL];

namespace {

constexpr T_UNSIGNED8 SOH = 0x01;
constexpr T_UNSIGNED8 STX = 0x02;
constexpr T_UNSIGNED8 ETX = 0x03;
constexpr T_UNSIGNED8 EOT = 0x04;
constexpr T_UNSIGNED8 ENQ = 0x05;
constexpr T_UNSIGNED8 DLE = 0x10;
constexpr T_UNSIGNED8 NAK = 0x15;
constexpr T_UNSIGNED8 SYN = 0x16;
constexpr T_UNSIGNED8 ETB = 0x17;
constexpr T_UNSIGNED8 BLANK = 0x20;

constexpr T_UNSIGNED8 MODUS_LESEN = 0;
constexpr T_UNSIGNED8 MODUS_SCHREIBEN = 1;

// Expiry of each timer in 10 ms ticks. E only delays; nothing waits for it.
constexpr T_UNSIGNED8 timerTicks[SPI_TIMER_ANZAHL] = {100, 20, 120, 10};
// Same order as timerTicks. The last entry is null because SioSPI does not ask Abgelaufen about
// TIMER_E_DELAY.
const char *const timerText[SPI_TIMER_ANZAHL] = {"TIMER_A_RESPONSE abgelaufen.", "TIMER_B_RECEIVE abgelaufen.",
                                                 "TIMER_D_NO_ACTIVITY abgelaufen.", nullptr};

void TimerStart(eSPI_Timer t)
{
    tSPI_Timer &timer = SPI_Timer[t];
    timer.u8_AktWert = 0;
    timer.bIsTimeOut = false;
    // Enabled last, so a stopped timer does not start counting before its value and flag are
    // cleared.
    timer.bIsTimerEnable = true;
}

// Leaves the enable flag alone: a SYN or data byte extends a running timer but does not start a
// stopped one.
void TimerRestart(eSPI_Timer t)
{
    tSPI_Timer &timer = SPI_Timer[t];
    timer.u8_AktWert = 0;
    timer.bIsTimeOut = false;
}

void TimerStop(eSPI_Timer t)
{
    tSPI_Timer &timer = SPI_Timer[t];
    // Disabled first, because TimerZaehlen looks at this flag before it counts.
    timer.bIsTimerEnable = false;
    timer.bIsTimeOut = false;
    timer.u8_AktWert = 0;
}

void TimerZaehlen(eSPI_Timer t)
{
    tSPI_Timer &timer = SPI_Timer[t];
    // An expired timer stands still until it is stopped or restarted, so the 8-bit value cannot
    // wrap round and the expiry stays visible until the idle step gets to it.
    if (!timer.bIsTimerEnable || timer.bIsTimeOut)
        return;
    const T_UNSIGNED8 wert = static_cast<T_UNSIGNED8>(timer.u8_AktWert + 1);
    timer.u8_AktWert = wert;
    // With a limit of 20, TIMER_B_RECEIVE expires on the 20th tick after its last restart, about
    // 200 ms.
    if (wert >= timerTicks[t])
        timer.bIsTimeOut = true;
}

// True once per expiry of timer T; logs it.
bool Abgelaufen(eSPI_Timer t)
{
    // The flag is not cleared here. SioSPI stops the timer right afterwards, directly or through
    // the reset; otherwise the next step would report the same expiry again.
    if (!SPI_Timer[t].bIsTimeOut)
        return false;
    LogS(QString::fromLatin1(timerText[t]));
    return true;
}

void NeuerZustand(eSPI_State s) { u8SPI_State = s; }
bool Schreibmodus() { return u8SPI_ModeReadWrite == MODUS_SCHREIBEN; }

// ---- Building the unit's frames in SioStd's send buffer ----

void Anhaengen(T_UNSIGNED8 b)
{
    const T_UNSIGNED16 pos = SioStd.sndptr;
    if (pos >= SIO_PUFFER_GROESSE)
        return; // the unit's frames are a few dozen bytes; never reached
    SioStd.sio_sndbuf[pos] = b;
    SioStd.sndptr = static_cast<T_UNSIGNED16>(pos + 1);
}

// A byte that counts in the block's CRC.
void AnhaengenMitCrc(T_UNSIGNED8 b)
{
    // Copied out, advanced and written back, which is not one atomic step. Verteilen has switched
    // the receiver off by then, so no received CRC byte gets in between.
    T_UNSIGNED16 crc = u16SPI_CRC;
    AddCRC(crc, b);
    u16SPI_CRC = crc;
    Anhaengen(b);
}

// A data byte: counted once, a DLE sent twice.
void DatenByte(T_UNSIGNED8 b)
{
    AnhaengenMitCrc(b);
    if (b == DLE)
        Anhaengen(DLE);
}

// Starts a new frame, so write position and CRC begin at 0. The CRC covers the header from the
// first BLANK, then STX, data and ETX, but not the DLEs that introduce control characters, nor
// SOH.
void SPI_FillBeforeData()
{
    SioStd.sndptr = 0;
    u16SPI_CRC = 0;
    Anhaengen(DLE);
    Anhaengen(SOH);
    AnhaengenMitCrc(BLANK);
    AnhaengenMitCrc(SPI_GetDeviceAdress());
    AnhaengenMitCrc(u8SPI_COMMAND1);
    AnhaengenMitCrc(u8SPI_COMMAND2);
    AnhaengenMitCrc(BLANK);
    AnhaengenMitCrc(u8SPI_Error);
    Anhaengen(DLE);
    AnhaengenMitCrc(STX);
}

// IEEE-754 single, most significant byte first.
void SPI_FillNumericData(T_FLOAT32 f)
{
    T_UNSIGNED32 bits;
    static_assert(sizeof(bits) == sizeof(f), "32-bit float");
    std::memcpy(&bits, &f, sizeof(bits));
    // For example 9.0 is 0x41100000 and goes out as 41 10 10 00 00, the DLE value 10 doubled; 77.0
    // is 0x429A0000 and goes out as 42 9A 00 00.
    for (int i = 3; i >= 0; --i)
        DatenByte(static_cast<T_UNSIGNED8>(bits >> (8 * i)));
}

// High byte first, as with the float: 0x0207 goes out as 02 07.
void SPI_FillStatusData(T_UNSIGNED16 w)
{
    DatenByte(static_cast<T_UNSIGNED8>(w >> 8));
    DatenByte(static_cast<T_UNSIGNED8>(w & 0xFF));
}

void SPI_FillAfterData()
{
    Anhaengen(DLE);
    AnhaengenMitCrc(ETX);
    // Read after ETX has been added, since ETX counts. The two CRC bytes follow high byte first
    // and are not doubled even if one equals DLE, as their place right after ETX identifies them.
    const T_UNSIGNED16 crc = u16SPI_CRC;
    Anhaengen(static_cast<T_UNSIGNED8>(crc >> 8));
    Anhaengen(static_cast<T_UNSIGNED8>(crc & 0xFF));
}

// The replies of one idle step, handed to the port together at its end,
// once the state that takes the host's answer is set: a host answers as
// soon as a reply is on the line, and the idle thread may be preempted
// right after a send, so an answer to a reply sent before the state was
// set would meet receiving still off (or the dispatch state, which ignores
// it) and be lost. Idle thread.
struct sAusgang {
    T_UNSIGNED8 bytes[SIO_PUFFER_GROESSE];
    T_UNSIGNED16 n = 0;
};
sAusgang ausgang;

void Absenden(TimingWindow *AktWindow)
{
    if (ausgang.n == 0)
        return;
    // vFkt_SioSenden is handed SioStd, so the collected bytes go back into its send buffer, which
    // served to build the single frames until now.
    std::memcpy(SioStd.sio_sndbuf, ausgang.bytes, ausgang.n);
    vFkt_SioSenden(AktWindow, ausgang.n, &SioStd);
    ausgang.n = 0;
}

// Does not transmit: it adds the frame just built to ausgang, which frees SioStd's send buffer for
// a further reply in the same step.
void SPI_SendData(TimingWindow *AktWindow, T_UNSIGNED16 count)
{
    count = std::min<T_UNSIGNED16>(count, SIO_PUFFER_GROESSE);
    if (ausgang.n + count > SIO_PUFFER_GROESSE)
        Absenden(AktWindow); // never with the unit's few short frames a step
    std::memcpy(ausgang.bytes + ausgang.n, SioStd.sio_sndbuf, count);
    ausgang.n = static_cast<T_UNSIGNED16>(ausgang.n + count);
}

void Senden(TimingWindow *AktWindow, std::initializer_list<T_UNSIGNED8> bytes)
{
    SioStd.sndptr = 0;
    for (T_UNSIGNED8 b : bytes)
        Anhaengen(b);
    SPI_SendData(AktWindow, SioStd.sndptr);
}

// All error bits collected so far go out in one byte, ahead of the NAK.
void SPI_SendError(TimingWindow *AktWindow) { Senden(AktWindow, {SPI_GetError(), NAK}); }
void SPI_SendACK(TimingWindow *AktWindow) { Senden(AktWindow, {DLE, '1'}); }
void SPI_SendReplyRequest(TimingWindow *AktWindow) { Senden(AktWindow, {ENQ}); }
void SPI_TerminateCommunication(TimingWindow *AktWindow) { Senden(AktWindow, {EOT}); }

// Repeats the header to the host and ends with DLE '0'. The host's data block is expected next,
// starting with DLE STX.
void SchreibQuittung(TimingWindow *AktWindow)
{
    Senden(AktWindow, {BLANK, SPI_GetDeviceAdress(), u8SPI_COMMAND1, u8SPI_COMMAND2, BLANK, DLE, '0'});
}

void StatusBlock(TimingWindow *AktWindow, T_UNSIGNED16 w)
{
    SPI_FillBeforeData();
    SPI_FillStatusData(w);
    SPI_FillAfterData();
    SPI_SendData(AktWindow, SioStd.sndptr);
}

bool Eingeschaltet() { return para(CONTROL_ON) != 0; }

// The summary bits 0x01, 0x02, 0x04 of u8_Common from what the sequence
// control and the alarms keep.
void Zusammenfassen()
{
    tSPI_Status &s = SPI_Status;
    T_UNSIGNED8 c = s.u8_Common;
    c &= static_cast<T_UNSIGNED8>(~0x07);
    // The order matters, as each bit builds on the one before. With u8_ProcessMachine1 = 0x20, the
    // unit on and 0x08 clear, 0x04 is set, then 0x02 because of it, then 0x01, giving 0x07.
    if ((s.u8_ProcessMachine1 & 0xF0) || (s.u16_Process & 0x200))
        c |= 0x04;
    if (c & (0x04 | 0x08))
        c |= 0x02;
    if (Eingeschaltet() && !(c & 0x08))
        c |= 0x01;
    // Only the summary bits change; bit 0x08 belongs to the sequence control.
    s.u8_Common.fetch_and(static_cast<T_UNSIGNED8>(~0x07));
    // The mask keeps the older copy of bit 0x08 and the upper bits in c from being written back
    // over a newer value.
    s.u8_Common.fetch_or(static_cast<T_UNSIGNED8>(c & 0x07));
}

// ---- Receiving ----

void DatenEmpfangen(T_UNSIGNED8 c)
{
    TimerRestart(TIMER_B_RECEIVE);
    if (!bFlag_DLE) {
        // A DLE is held back until the next byte: 10 10 stores one 10, 10 16 is a filler and
        // stores nothing, and 10 03 ends the block.
        if (c == DLE)
            bFlag_DLE = true;
        else if (!SPI_AddDataChar(c))
            SPI_SetError(SPI_ERR_SEQUENZ);
        return;
    }
    bFlag_DLE = false;
    switch (c) {
    case DLE:
        if (!SPI_AddDataChar(DLE))
            SPI_SetError(SPI_ERR_SEQUENZ);
        break;
    case SYN:
        break;
    case ETX:
    case ETB:
    case ENQ:
        TimerStop(TIMER_B_RECEIVE);
        bSPI_TransparentMode = false;
        // The terminator is stored with the data because the CRC includes it. That is why
        // BlockPruefen expects one byte more than the data.
        if (!SPI_AddDataChar(c))
            SPI_SetError(SPI_ERR_SEQUENZ);
        // From here a byte of value 04 or 16 is part of the CRC and no longer EOT or SYN.
        bSPI_CRC_Enable = true;
        NeuerZustand(SPI_WAIT_FOR_CRC1);
        break;
    default:
        SPI_SetError(SPI_ERR_SEQUENZ);
        break;
    }
}

void ZustandEmpfangen(T_UNSIGNED8 c)
{
    TimerRestart(TIMER_D_NO_ACTIVITY);
    switch (u8SPI_State.load()) {
    case SPI_WAIT_FOR_DEVID:
        // A wrong byte here sends the receiver back to waiting for the next EOT, without a reply.
        if (c != BLANK) {
            SPI_ResetCommunicationInterrupt();
            return;
        }
        NeuerZustand(SPI_WAIT_FOR_VALID_ADDRESS);
        break;
    case SPI_WAIT_FOR_VALID_ADDRESS:
        // The exchange is meant for another address, so the unit drops out silently and waits for
        // the next EOT.
        if (c != SPI_GetDeviceAdress()) {
            SPI_ResetCommunicationInterrupt();
            return;
        }
        u8SPI_ValidAddress = 1;
        NeuerZustand(SPI_WAIT_FOR_COMMAND_1);
        break;
    case SPI_WAIT_FOR_COMMAND_1:
        u8SPI_COMMAND1 = c;
        NeuerZustand(SPI_WAIT_FOR_COMMAND_2);
        break;
    case SPI_WAIT_FOR_COMMAND_2:
        u8SPI_COMMAND2 = c;
        NeuerZustand(SPI_WAIT_FOR_RES_20);
        break;
    case SPI_WAIT_FOR_RES_20:
        // A header error does not stop reception. The header is taken to its end and Verteilen
        // answers the collected error.
        if (c != BLANK)
            SPI_SetError(SPI_ERR_KOPF);
        NeuerZustand(SPI_WAIT_FOR_ENQ);
        break;
    case SPI_WAIT_FOR_ENQ:
        if (c != ENQ)
            SPI_SetError(SPI_ERR_KOPF);
        NeuerZustand(SPI_DISPATCH_MESSAGE_1);
        break;
    case SPI_WAIT_FOR_MESSAGE_2:
        bFlag_DLE = false;
        bSPI_CRC_Enable = false;
        // The first byte of the host's answer has two meanings: when writing it is the DLE before
        // STX, when reading the start of the acknowledgement or refusal of the unit's block.
        if (Schreibmodus()) {
            if (c != DLE)
                SPI_SetError(SPI_ERR_SEQUENZ);
            NeuerZustand(SPI_WAIT_FOR_STX);
        } else if (c >= BLANK) {
            NeuerZustand(SPI_WAIT_FOR_NAK); // the host's error character, its NAK follows
        } else {
            if (c != DLE)
                SPI_SetError(SPI_ERR_SEQUENZ);
            NeuerZustand(SPI_WAIT_FOR_ACK_1_BLOCK);
        }
        break;
    case SPI_WAIT_FOR_ACK_1_BLOCK:
        if (c != '1')
            SPI_SetError(SPI_ERR_SEQUENZ);
        if (SPI_IsError()) {
            NeuerZustand(SPI_REPLY_REQUEST);
        } else {
            TimerStop(TIMER_A_RESPONSE);
            NeuerZustand(SPI_END_COMMUNICATION);
        }
        break;
    case SPI_WAIT_FOR_NAK:
        if (c != NAK)
            SPI_SetError(SPI_ERR_SEQUENZ);
        if (SPI_IsError()) {
            NeuerZustand(SPI_REPLY_REQUEST);
        } else {
            TimerStop(TIMER_A_RESPONSE);
            // A block goes out three times at most: the first two NAKs find the counter at 0 and 1
            // and cause a repeat, the third finds 2 and ends the exchange with EOT.
            if (u8SPI_NAK_Counter > 1) {
                NeuerZustand(SPI_END_COMMUNICATION);
            } else {
                ++u8SPI_NAK_Counter;
                NeuerZustand(SPI_REPEAT_LAST_BLOCK);
            }
        }
        break;
    case SPI_WAIT_FOR_STX:
        TimerStart(TIMER_B_RECEIVE);
        if (c != STX)
            SPI_SetError(SPI_ERR_SEQUENZ);
        // Drops the block of an earlier try, so a repeated block is not appended to it.
        SioStd.recptr = 0;
        // From now on EOT and SYN values are plain data; without this a float containing the byte
        // 04 would reset the exchange.
        bSPI_TransparentMode = true;
        NeuerZustand(SPI_WAIT_FOR_DATA);
        break;
    case SPI_WAIT_FOR_DATA:
        DatenEmpfangen(c);
        break;
    case SPI_WAIT_FOR_CRC1:
        // High byte first: 12 and then 34 give 0x1234.
        u16SPI_CRC = static_cast<T_UNSIGNED16>(c << 8);
        NeuerZustand(SPI_WAIT_FOR_CRC2);
        break;
    case SPI_WAIT_FOR_CRC2:
        u16SPI_CRC = static_cast<T_UNSIGNED16>(u16SPI_CRC | c);
        bSPI_CRC_Enable = false;
        NeuerZustand(SPI_DISPATCH_WRITE_MESSAGE);
        break;
    case SPI_WAIT_AFTER_ACK_FOR_ENQ:
        // Any other byte that gets here sets the error, and SPI_EndCommunication then closes with
        // EOT instead of another ACK. An EOT from the host is caught earlier, in
        // SioGetChar_SpiProtokoll.
        if (c != ENQ)
            SPI_SetError(SPI_ERR_SEQUENZ);
        NeuerZustand(SPI_END_COMMUNICATION);
        break;
    default:
        // 0: only EOT opens an exchange; 7, 9, 17, 18, 19 are the idle
        // step's until it has replied.
        break;
    }
}

// ---- The idle step's states ----

void Abbrechen(TimingWindow *AktWindow)
{
    // The reset leaves ausgang alone, so the queued EOT still goes out at the end of the step.
    SPI_TerminateCommunication(AktWindow);
    SPI_ResetCommunication();
}

void FehlerAntwort(TimingWindow *AktWindow)
{
    // Must come before the reset, which clears the error byte that is sent here.
    SPI_SendError(AktWindow);
    SPI_ResetCommunication();
}

void Verteilen(TimingWindow *AktWindow)
{
    TimerStart(TIMER_E_DELAY);
    bSPI_EmpfangEnable = false;
    if (SPI_IsError()) {
        FehlerAntwort(AktWindow);
        return;
    }
    SPI_BlockAuswerten(AktWindow);
    if (!SPI_IsError()) {
        // The state is set before receiving is switched on, so the first byte of the answer meets
        // a state that takes it.
        NeuerZustand(SPI_WAIT_FOR_MESSAGE_2);
        // The error paths need no such line, since both end in SPI_ResetCommunication, which
        // enables receiving itself.
        bSPI_EmpfangEnable = true;
    } else if (Schreibmodus()) {
        FehlerAntwort(AktWindow);
    } else {
        Abbrechen(AktWindow);
    }
}

void Rueckfrage(TimingWindow *AktWindow)
{
    bSPI_EmpfangEnable = false;
    // Two ENQs are allowed, at counter 0 and 1; the third time the exchange ends with EOT.
    // TIMER_A_RESPONSE leads back here when an ENQ stays unanswered.
    if (u8SPI_ENQ_Counter <= 1) {
        SPI_SendReplyRequest(AktWindow);
        TimerStart(TIMER_A_RESPONSE);
        ++u8SPI_ENQ_Counter;
        NeuerZustand(SPI_WAIT_FOR_MESSAGE_2);
    } else {
        Abbrechen(AktWindow);
    }
    bSPI_EmpfangEnable = true;
}

void SPI_EndCommunication(TimingWindow *AktWindow)
{
    bSPI_EmpfangEnable = false;
    // A read ends here with EOT, and so does a write with an error; a write without one goes on to
    // the ACK.
    if (!Schreibmodus() || SPI_IsError()) {
        Abbrechen(AktWindow);
        return;
    }
    bSPI_EmpfangEnable = true;
    // Counter values 0, 1 and 2 each allow an ACK, so the host can get it three times before the
    // unit gives up with EOT.
    if (u8SPI_ENQ_Counter <= 2) {
        SPI_SendACK(AktWindow);
        ++u8SPI_ENQ_Counter;
        NeuerZustand(SPI_WAIT_AFTER_ACK_FOR_ENQ); // an ENQ from the host gets ACK1 again
    } else {
        Abbrechen(AktWindow);
    }
}

void Schreiben(TimingWindow *AktWindow)
{
    TimerStart(TIMER_E_DELAY);
    bSPI_EmpfangEnable = false;
    bSPI_TransparentMode = false;
    // Errors found while receiving end the exchange at once. Those found by
    // SPI_ExecuteWriteCommand, such as a wrong length, CRC or value, leave room for another try.
    if (SPI_IsError()) {
        FehlerAntwort(AktWindow);
        return;
    }
    SPI_ExecuteWriteCommand();
    if (SPI_IsError()) {
        // The first two refusals are answered with error byte and NAK, at counter 0 and 1; the
        // third finds 2 and ends the exchange with EOT.
        if (u8SPI_NAK_Counter > 1) {
            Abbrechen(AktWindow);
            return;
        }
        SPI_SendError(AktWindow);
        // The host may send its block again: the refusal is answered, the
        // next try is judged on its own.
        u8SPI_Error = SPI_KEIN_FEHLER;
        ++u8SPI_NAK_Counter;
        NeuerZustand(SPI_WAIT_FOR_MESSAGE_2);
        bSPI_EmpfangEnable = true;
        return;
    }
    u8SPI_ENQ_Counter = 0;
    SPI_EndCommunication(AktWindow);
}

T_UNSIGNED16 BlockLaenge() { return SioStd.recptr; }

// The received block holds exactly N bytes (data and terminator) and its
// CRC matches; else the error is set.
bool BlockPruefen(T_UNSIGNED16 n)
{
    // Checked before the CRC, so the loop covers exactly the bytes of this block and no remains of
    // an earlier one.
    if (BlockLaenge() != n) {
        SPI_SetError(SPI_ERR_WERT);
        return false;
    }
    T_UNSIGNED16 crc = 0;
    // Runs over the stored bytes, so a doubled DLE counts once and the terminator is included, as
    // in the frames the unit sends.
    for (T_UNSIGNED16 i = 0; i < n; ++i)
        AddCRC(crc, SioStd.sio_recbuf[i]);
    if (crc != u16SPI_CRC) {
        SPI_SetError(SPI_ERR_CRC);
        return false;
    }
    return true;
}

// Needs a block that has passed BlockPruefen(5). The bytes 42 9A 00 00 give 77.0.
T_FLOAT32 EmpfangenerFloat()
{
    const T_UNSIGNED8 *p = SioStd.sio_recbuf;
    // Widened before the shift, because a first byte of 0x80 or more would not fit a signed int
    // when shifted by 24.
    const T_UNSIGNED32 bits = static_cast<T_UNSIGNED32>(p[0]) << 24 | static_cast<T_UNSIGNED32>(p[1]) << 16 |
                              static_cast<T_UNSIGNED32>(p[2]) << 8 | p[3];
    T_FLOAT32 f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

} // namespace

// ---- Receiver ----

void SioGetChar_SpiProtokoll(T_UNSIGNED8 u8Char)
{
    if (!bSPI_EmpfangEnable)
        return;
    if (!bSPI_CRC_Enable && !bSPI_TransparentMode) {
        // Outside data and CRC, an EOT starts a new exchange from whatever state the old one was
        // in.
        if (u8Char == EOT) {
            SPI_ResetCommunicationInterrupt();
            // State and timer are set after the reset, which would otherwise put the state back
            // and stop the timer.
            NeuerZustand(SPI_WAIT_FOR_DEVID);
            TimerStart(TIMER_D_NO_ACTIVITY);
            return;
        }
        if (u8Char == SYN) {
            // A SYN carries no content but shows that the host is still there, so it extends both
            // waits without changing the state.
            TimerRestart(TIMER_D_NO_ACTIVITY);
            TimerRestart(TIMER_A_RESPONSE);
            return;
        }
    }
    ZustandEmpfangen(u8Char);
}

// ---- Tick ----

void SPI_Timing() { TimerZaehlen(TIMER_E_DELAY); }

void SPI_Timing2()
{
    TimerZaehlen(TIMER_A_RESPONSE);
    TimerZaehlen(TIMER_B_RECEIVE);
    TimerZaehlen(TIMER_D_NO_ACTIVITY);
}

// ---- Idle step ----

void SioSPI(TimingWindow *AktWindow)
{
    if (Abgelaufen(TIMER_A_RESPONSE)) {
        // Stopped so that the same expiry is not seen again; Rueckfrage, reached through the
        // switch below in this same step, starts the timer anew if it sends another ENQ.
        TimerStop(TIMER_A_RESPONSE);
        bSPI_EmpfangEnable = false;
        NeuerZustand(SPI_REPLY_REQUEST);
    }
    if (Abgelaufen(TIMER_B_RECEIVE))
        SPI_ResetCommunication();
    if (Abgelaufen(TIMER_D_NO_ACTIVITY)) {
        bSPI_EmpfangEnable = false;
        // Asked before the reset clears it. Without a matching address the exchange was not with
        // this unit, and an EOT from here would disturb the line.
        if (u8SPI_ValidAddress)
            SPI_TerminateCommunication(AktWindow);
        SPI_ResetCommunication();
    }

    switch (u8SPI_State.load()) {
    case SPI_DISPATCH_MESSAGE_1:
    // A repeat evaluates the kept command again, so the repeated block carries the values of this
    // moment rather than a stored copy.
    case SPI_REPEAT_LAST_BLOCK:
        Verteilen(AktWindow);
        break;
    case SPI_REPLY_REQUEST:
        Rueckfrage(AktWindow);
        break;
    case SPI_DISPATCH_WRITE_MESSAGE:
        Schreiben(AktWindow);
        break;
    case SPI_END_COMMUNICATION:
        SPI_EndCommunication(AktWindow);
        break;
    default:
        break;
    }
    Absenden(AktWindow);
}

// Leaves TIMER_E_DELAY, SPI_Status and the replies queued in ausgang as they are.
void SPI_ResetCommunication()
{
    u8SPI_Error = SPI_KEIN_FEHLER;
    u8SPI_COMMAND1 = 0;
    u8SPI_COMMAND2 = 0;
    u16SPI_CRC = 0;
    u8SPI_ENQ_Counter = 0;
    u8SPI_NAK_Counter = 0;
    TimerStop(TIMER_A_RESPONSE);
    TimerStop(TIMER_B_RECEIVE);
    TimerStop(TIMER_D_NO_ACTIVITY);
    bSPI_TransparentMode = false;
    bSPI_CRC_Enable = false;
    bFlag_DLE = false;
    u8SPI_ValidAddress = 0;
    u8SPI_ModeReadWrite = MODUS_SCHREIBEN;
    NeuerZustand(SPI_WAIT_FOR_MESSAGE_1);
    // Last: the receiver takes bytes again once the exchange is clean.
    bSPI_EmpfangEnable = true;
}

void SPI_ResetCommunicationInterrupt() { SPI_ResetCommunication(); }

// Shifts the address into the printable range: 1 becomes 0x20, 2 becomes 0x21.
T_UNSIGNED8 SPI_GetDeviceAdress() { return static_cast<T_UNSIGNED8>((para(SIO_ADRESSE) + 31) & 0xFF); }

// ---- Evaluation ----

void SPI_BlockAuswerten(TimingWindow *AktWindow)
{
    if (u8SPI_COMMAND1 != BLANK) {
        SPI_SetError(SPI_ERR_BEFEHL);
        return;
    }
    const T_UNSIGNED8 befehl = u8SPI_COMMAND2;
    // Bit 0 of the second command byte separates the directions: 'B' (0x42) and 'p' (0x70) are
    // even and read, '1' (0x31) and 'I' (0x49) are odd and write.
    if (!(befehl & 0x01)) {
        u8SPI_ModeReadWrite = MODUS_LESEN;
        u16SPI_CRC = 0;
        SioStd.sndptr = 0;
        // Before the status words are put together, so that they contain fresh summary bits.
        Zusammenfassen();
        const tSPI_Status &s = SPI_Status;
        switch (befehl) {
        case 0x40:
            // With the unit on, u16_Process = 0x200 and the other status fields 0, the summary is
            // 0x07 and the word sent is 0x0207.
            StatusBlock(AktWindow, static_cast<T_UNSIGNED16>((s.u8_Common | s.u8_ProcessMachine1 | s.u16_Process) & 0x02FF));
            break;
        case 'B':
            StatusBlock(AktWindow, static_cast<T_UNSIGNED16>((s.u8_Common | s.u8_ProcessMachine1 | s.u16_Machine1) & 0x40FF));
            break;
        case 'D':
            StatusBlock(AktWindow, static_cast<T_UNSIGNED16>((s.u8_Common | s.u8_Machine2) & 0x3F));
            break;
        case 'H':
            StatusBlock(AktWindow, Eingeschaltet() ? 1 : 0);
            break;
        case 'p':
            SPI_ReadParameter(ISTWERT, FALSE, AktWindow);
            break;
        default:
            SPI_SetError(SPI_ERR_BEFEHL);
            break;
        }
        return;
    }
    u8SPI_ModeReadWrite = MODUS_SCHREIBEN;
    if (befehl != '1' && befehl != 'I') {
        SPI_SetError(SPI_ERR_BEFEHL);
        return;
    }
    if (!sio_remote)
        SPI_SetError(SPI_ERR_NICHT_FREIGEGEBEN);
    // Queued even when the release is missing; Verteilen then adds error byte and NAK behind it,
    // and both leave together.
    SchreibQuittung(AktWindow);
}

void SPI_ExecuteWriteCommand()
{
    switch (u8SPI_COMMAND2.load()) {
    case '1': {
        // Asked again because the release can be withdrawn between the header and the data block.
        if (!sio_remote) {
            SPI_SetError(SPI_ERR_NICHT_FREIGEGEBEN);
            return;
        }
        // Four bytes of float and the terminator.
        if (!BlockPruefen(5))
            return;
        bool gueltig = false;
        const T_INTEGER16 wert = i16GetAktSPIWert(EmpfangenerFloat(), &gueltig);
        if (!gueltig) {
            SPI_SetError(SPI_ERR_WERT);
            return;
        }
        SPI_WriteParameter(SOLLWERT1, wert);
        break;
    }
    case 'I':
        if (!sio_remote) {
            SPI_SetError(SPI_ERR_NICHT_FREIGEGEBEN);
            return;
        }
        if (!BlockPruefen(3))
            return;
        // Bit 0 of the second byte alone decides: 00 01 switches on, 00 00 switches off. The first
        // byte is not looked at.
        SPI_EinAus(T_INTEGER16(SioStd.sio_recbuf[1] & 0x01));
        break;
    default:
        SPI_SetError(SPI_ERR_BEFEHL);
        break;
    }
}

void SPI_EinAus(T_INTEGER16 ein)
{
    // A switch-on is the other protocols' own: every interlock of the unit
    // (the external release, the flow sensor, a fault, the limiter) asked
    // first, and refused, nothing taken; the host hears the error byte.
    switch (eFkt_NachEigenerRegel(CONTROL_ON, ein, SPEICHERN_ODER_ABLEHNEN)) {
    case eEigeneRegel::SCHREIBEN:
        SPI_WriteParameter(CONTROL_ON, ein);
        break;
    // No write and no error here, so the host gets its ACK.
    case eEigeneRegel::GETAN:
        break;
    case eEigeneRegel::ABGELEHNT:
    case eEigeneRegel::NICHT_GESPEICHERT:
        SPI_SetError(SPI_ERR_WERT);
        break;
    }
}

void SPI_WriteParameter(T_INTEGER16 parameter, T_INTEGER16 value)
{
    bool mitWerkzeug = false;
    if (parameter == SOLLWERT1) {
        const T_INTEGER16 grenze = check_scan_grenzen(SOLLWERT1, 0, value);
        // Stored for a good value too, so a 0 replaces the result of an earlier refused set point.
        i16ErrHiLoSollwertSchnittstelle = grenze;
        if (grenze != 0) {
            SPI_SetError(SPI_ERR_WERT);
            return;
        }
        mitWerkzeug = true;
    }
    // Not taken (also when the parameter store cannot take it now): the
    // host hears the error byte and NAK and may send the block again.
    if (!bFkt_VonAussenGenommen(parameter, 0, value, mitWerkzeug))
        SPI_SetError(SPI_ERR_WERT);
}

void SPI_ReadParameter(T_INTEGER16 parameter, T_BOOL relativ, TimingWindow *AktWindow)
{
    // akt_to_fahrenheit works beyond 16 bits and saturates, so the invalid
    // value -32768 stays far below any real temperature.
    const T_INTEGER16 f = akt_to_fahrenheit(static_cast<T_INTEGER16>(para(parameter)), relativ);
    SPI_FillBeforeData();
    SPI_FillNumericData(static_cast<T_FLOAT32>(f));
    SPI_FillAfterData();
    SPI_SendData(AktWindow, SioStd.sndptr);
    // If the host neither acknowledges nor refuses the block in time, the expiry leads to an ENQ
    // through Rueckfrage.
    TimerStart(TIMER_A_RESPONSE);
}

bool SPI_AddDataChar(T_UNSIGNED8 u8Char)
{
    const T_UNSIGNED16 n = SioStd.recptr;
    // A full buffer stays as it is and the byte is dropped; DatenEmpfangen turns the false into an
    // error.
    if (n >= SIO_PUFFER_GROESSE)
        return false;
    SioStd.sio_recbuf[n] = u8Char;
    SioStd.recptr = static_cast<T_UNSIGNED16>(n + 1);
    return true;
}

T_UNSIGNED8 SPI_GetError() { return u8SPI_Error; }
bool SPI_IsError() { return u8SPI_Error > SPI_KEIN_FEHLER; }
// Adds to the bits already set, so a later error does not hide an earlier one.
void SPI_SetError(T_UNSIGNED8 u8Fehler) { u8SPI_Error.fetch_or(u8Fehler); }

T_INTEGER16 i16GetAktSPIWert(T_FLOAT32 f32Wert, bool *pGueltig)
{
    // Checked before any conversion: a float-to-integer cast of NaN,
    // infinity or a value beyond the target is undefined.
    *pGueltig = false;
    if (!std::isfinite(f32Wert))
        return 0;
    const double ganz = std::trunc(static_cast<double>(f32Wert));
    // Compared after truncation: 32767.9 becomes 32767 and passes, 32768.0 is refused. The 0
    // returned on refusal is also a possible result, so callers must look at pGueltig.
    if (ganz < -32768.0 || ganz > 32767.0)
        return 0;
    *pGueltig = true;
    return fahrenheit_to_akt(static_cast<T_INTEGER16>(ganz), FALSE);
}

void vSpiZuruecksetzen()
{
    // Also clears what SPI_ResetCommunication leaves alone: queued replies, the delay timer and
    // the status fields.
    ausgang.n = 0;
    SPI_ResetCommunication();
    TimerStop(TIMER_E_DELAY);
    SPI_Status.u8_Common = 0;
    SPI_Status.u8_ProcessMachine1 = 0;
    SPI_Status.u16_Process = 0;
    SPI_Status.u16_Machine1 = 0;
    SPI_Status.u8_Machine2 = 0;
}
