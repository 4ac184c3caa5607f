#pragma once
// The EtherNet/IP adapter's indications: every packet the firmware sends of
// its own accord is answered here. The explicit (class 3) request to the CIP
// Parameter object (class 0x0F, attribute 5 of instance n = parameter code
// n) reads or writes one parameter through the fieldbus parameter channel;
// reset, connection, forward open and close, object change and link status
// are logged and answered.
//
// Explicit request (0x1A3E) and its answer (0x1A3F), little-endian:
//
//   | Offset | Request          | Answer                                 |
//   |--------|------------------|----------------------------------------|
//   | 0      | ulConnectionId   | as received                            |
//   | 4      | bService, 3 pad  | as received: 0x0E get, 0x10 set        |
//   | 8      | ulObject (class) | as received                            |
//   | 12     | ulInstance       | as received                            |
//   | 16     | ulAttribute      | as received                            |
//   | 20     | ulMember         | 0                                      |
//   | 24     | abData: set: value high, low, decimals | ulGRC (CIP general status) |
//   | 28     |                  | get: value high, low, decimals         |
//
// ulLen of the answer: 28 + data; a refusal has ulState 0xC0000001.
// General status of a refusal by the parameter channel:
//   3 unknown command -> 0x0F, 4 value -> 0x03, 6 not writable -> 0x0E,
//   8 not released -> 0x05, 9 self-optimisation refused -> 0x10,
//   any other (5, 7 remote mode off, 254 store error) -> 0x1F.
// Without the channel: class not 0x0F or instance above 255 -> 0x05,
// attribute not 5 -> 0x09, service not 0x0E/0x10 -> 0x08, a set with fewer
// than 3 data bytes -> 0x13, with more -> 0x15.
//
// Reset (0x1A24; ulDataIdx, ulResetTyp): type 1 first deletes the stored
// configuration (0x2F14); then the answer 0x1A25, one second's pause and
// the configuration sequence anew.
//
// Thread: the EtherNet/IP thread alone, from the loop's mailbox step or
// from inside a wait for a confirmation.

#include "Application/Regler/EthernetIP/EipAppDaten.h"

#include <cstdint>

// The running number of explicit requests: 1..254, 0 at process start.
extern uint16_t laufNr;

// Answers the indication in PTPACKET (channel 0's buffer); true when
// answered, false for a confirmation or a packet outside that buffer.
bool AppEIS_PacketHandler(CIFX_PACKET *ptPacket, void *pvUserData);
// The explicit request in channel 0's buffer, answered there.
void AppEIS_HandleCl3Ind(APP_DATA_T *ptAppData);

// ---- For tests ----

// Replaces the pause after a reset (default: sleep MS milliseconds).
void AppEIS_PauseSetzen(void (*pause)(uint32_t ms));
