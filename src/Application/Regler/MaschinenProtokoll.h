#pragma once
// The machine makers' ASCII protocol (SIO_PROTOKOLL 1 Arburg, 2 Boy,
// 3 Engel, 4 Engel with flow set point, 5 KraussMaffei): the unit is a slave
// on the machine port. The machine polls each address with a block that
// carries the set point and a command letter; the unit takes them while
// remote control is released and answers with its actual temperature,
// output, optional flow and three status bytes. With a water distributor
// and INTERFACE_WV_ON the unit answers a window of consecutive addresses:
// the unit first (when it is fitted), then one per distributor circuit.
//
// Block (both directions, 7-bit ASCII):
//
//   | Bytes      | Content                                                   |
//   |------------|-----------------------------------------------------------|
//   | 0          | address: 0xB0 + address from the machine, bit 7 clear back |
//   | 1..3       | block length L, three low nibbles high first ("0".."?"),  |
//   |            | every byte counted                                        |
//   | 4..L-3     | data                                                      |
//   | L-2, L-1   | low 8 bits of the sum of bytes 0..L-3: 0x30 + high nibble, |
//   |            | 0x30 + low nibble                                         |
//
// Request data (L at least 14; 18 with "!" under SIO_PROTOKOLL 4; data
// after these bytes is ignored):
//
//   | Byte   | Content                                                      |
//   |--------|--------------------------------------------------------------|
//   | 4      | "A" standard reply, "q" reply with the flow appended         |
//   | 5..8   | set point, 0.1 degC: four digits, or "-" and three digits    |
//   | 9      | 0x60..0x6A                                                   |
//   | 10     | command letter: a, s (mould emptying), k (cool down, off),   |
//   |        | o (self-optimisation), p (off), r (regulate); circuits: p, r |
//   | 11     | "!" flow in the reply (and, with 4, a flow set point), or " " |
//   | 12..15 | with "!" and SIO_PROTOKOLL 4: flow set point, four digits    |
//
// Replies (fields "%04d": temperature 0.1 degC, output %, flow as
// akt_to_l_min gives it; status bytes general, alarm 1, alarm 2; letter):
//
//   | Request  | L  | 1..4   | 5..8 | 9..12  | 13..16 | status   | letter | more       |
//   |----------|----|--------|------|--------|--------|----------|--------|------------|
//   | "A", " " | 19 | "013A" | temp | output | -      | 13..15   | 16     | -          |
//   | "A", "!" | 23 | "017A" | temp | output | flow   | 17..19   | 20     | -          |
//   | "q", " " | 23 | "017q" | temp | output | -      | 13..15   | 16     | flow 17..20|
//   | "q", "!" | 27 | "01;q" | temp | output | flow   | 17..19   | 20     | flow 21..24|
//
// NAK (7 bytes): 0x30 + SIO_ADRESSE, "007", 0x7F, checksum. It answers a
// bad length character, a wrong checksum, a block shorter than a request
// and every content error; nothing of a refused block acts. It also
// answers a set point or flow set point that the parameter store cannot
// take now (its write-behind queue is full): the block ends there, its
// command letter does not act. A byte outside
// 0x20..0x7F inside a block, a length outside 1..167 and a block cut short
// get no reply: the character time-out resets the receiver.
//
// Threads: receiver and time-out in the start-up thread (the time-out under
// msMutex), evaluation in the controller idle thread. A faulty block has
// one NAK: whichever of the idle step and the time-out claims it first
// sends it.

#include "Application/Regler/Def.h"
#include "Application/Regler/SioProtokolle.h"

#include <atomic>

class TimingWindow;

// Receiver states.
enum ARBURG_RECEIVE_STATE : T_UNSIGNED8 {
    ARBURG_RECEIVE_DEVICE_ADR = 0,   // waiting for an address of the window
    ARBURG_RECEIVE_BLOCKLENGTH_0 = 1, // the three length characters
    ARBURG_RECEIVE_BLOCKLENGTH_1 = 2,
    ARBURG_RECEIVE_BLOCKLENGTH_2 = 3,
    ARBURG_RECEIVE_DATA = 4,
    ARBURG_RECEIVE_WAIT = 5,         // block over or abandoned; waits for the reset
};

// Receiver state. Written by the receiver and the resets, read by the
// evaluation once a block is complete (the receiver then takes no byte
// until the reset).
extern std::atomic<T_UNSIGNED8> u8_ArburgReceiveState;
extern std::atomic<T_UNSIGNED16> u16_ArburgBlockLength; // L of the block
extern std::atomic<T_UNSIGNED8> u8_RxIndex;             // bytes stored
extern std::atomic<T_UNSIGNED8> u8_ArburgPruefsumme;    // running sum
extern std::atomic<T_INTEGER16> iArburgSioZone;         // address minus the window's first byte
extern std::atomic<bool> b_ArburgReceiveEnable;         // bytes are being stored
extern std::atomic<bool> b_ArburgTimeoutOff;            // a good block came: time-out off at the next tick

// The block's state, one word so that the idle step and the time-out
// decide on it together: ARBURG_BLOCK_READY (b_ArburgBlockReady: waits for
// the idle step), ARBURG_RX_ERROR (b_ArburgRxError: faulty, gets a NAK),
// ARBURG_NAK_VERGEBEN (its NAK has been claimed), ARBURG_IN_AUSWERTUNG (a
// good block taken by the idle step, until its reply). Cleared by the reset.
enum : T_UNSIGNED8 {
    ARBURG_BLOCK_READY = 0x01,
    ARBURG_RX_ERROR = 0x02,
    ARBURG_NAK_VERGEBEN = 0x04,
    ARBURG_IN_AUSWERTUNG = 0x08,
};
extern std::atomic<T_UNSIGNED8> u8_ArburgBlockStatus;

// Byte receiver (start-up thread, each byte of the machine port; the byte
// input has loaded u8_ArburgCharTimeout before).
void SioGetChar_ArburgProtokoll(T_UNSIGNED8 u8Char);

// The 10 ms character time-out (start-up thread, under msMutex): after a
// good block it is switched off; on its last tick it sends the NAK of a
// faulty block (through the timing window TimeWindow) or resets the
// receiver.
void vFkt_ArburgMSInterrupt();

// The idle-loop step: takes a complete block and answers it, or sends its
// NAK. Controller idle thread.
void sio_arburg(TimingWindow *AktWindow);

// Evaluates the complete block in SioStd and sends the reply or the NAK
// through AktWindow's send routine, which resets the receiver afterwards.
void arburg_blockauswerten_temperiergeraet(TimingWindow *AktWindow);

// Sends the NAK block.
void arburg_nak_message(TimingWindow *AktWindow);

// Receiver reset: state 0, length 0, receive enable and block state
// cleared, link ready (b_PinTxdIntern). After every reply and NAK, on the
// time-out, and as the protocol's start vFkt_InitSioArburg. Any thread.
void vFkt_ArburgReset();
void vFkt_InitSioArburg();

// Number in TEXT: white space skipped, an optional sign, then digits; reads
// at most LENGTH characters in all, so it never leaves a field.
T_INTEGER16 atoi51(const T_UNSIGNED8 *text, T_UNSIGNED8 length);

// Zone ZONE of the window (0 the first address): its actual temperature in
// 0.1 degC and its flow as akt_to_l_min gives it (the unit's values, or
// those of the distributor circuit the zone stands for).
T_INTEGER16 i16GetTemperatur(T_INTEGER16 zone);
T_INTEGER16 i16GetDurchFluss(T_INTEGER16 zone);

// The controller-state letter for a request with letter ANFRAGE: "p" off
// (the three remote command flags are cleared then), "s"/"a"/"p" during a
// mould emptying, "k" cooling down before off, "o" self-optimisation, "r"
// regulating. Stored in arburg_st_regler.
char ArburgReglerBuchstabe(char anfrage);

// Back to the state of process start. Tests.
void vArburgZuruecksetzen();
