#pragma once
// The Profibus controller chip (VPC3+S) over SPI: the link, the four chip
// accesses the Profibus driver uses and the chip's reset line.
//
// Each access is one full-duplex transfer of one frame; the answer's first
// three bytes mirror nothing useful and are ignored:
//
//   | Byte  | Content                                                      |
//   |-------|--------------------------------------------------------------|
//   | 0     | instruction: 0x12 write byte, 0x13 read byte,                |
//   |       | 0x02 write array, 0x03 read array                            |
//   | 1, 2  | chip address, high byte first                                |
//   | 3..   | write: the data; read: don't care, the answer holds the data |
//
// A byte access is 4 bytes long, an array access 3 + n. One frame carries
// at most 197 data bytes (200-byte buffers); longer blocks are split.
//
// A transfer that fails (no link, the device refuses) is counted, logged
// once per run of failures, and reads zeros, never the bytes of an earlier
// transfer. Without a device the unit runs on without Profibus: every
// access fails, so the chip's start fails and the life cycle reports the
// hardware error.
//
// Thread: every access runs under ProfibusMutex (interrupt service, cyclic
// exchange, status update, start and stop), so no two transfers ever
// interleave in the shared buffers.

#include "Application/Regler/Def.h"

#include <QMutex>

#include <atomic>
#include <memory>

namespace platform {
class SpiLink;
}

// Guards the Profibus chip and the driver's records.
extern QMutex ProfibusMutex;

// Opens the chip's SPI link: port 0 "/dev/spidev0.0", any other value
// "/dev/spidev1.0"; SPI mode 3, 8 bits per word, at most 5 MHz, and prints
// the settings read back ("spi mode: %d", "bits per word: %d", "max speed:
// %d Hz (%d KHz)"). A device that cannot be opened or set up is logged
// with the step ("can't open device", ...) and the system's error text;
// the link then stays closed. Fieldbus interrupt thread, once at its start.
void main_spi(int spi_bus);

// Writes / reads one chip byte (instructions 0x12 / 0x13).
void vFkt_BusWrBuf(T_UNSIGNED16 adresse, T_UNSIGNED8 wert);
T_UNSIGNED8 u8fkt_BusRdBuf(T_UNSIGNED16 adresse);
// Writes LAENGE bytes from QUELLE to the chip from ADRESSE on (0x02).
void vFkt_CopyBytesFromRamToController(T_UNSIGNED16 adresse, const T_UNSIGNED8 *quelle, T_UNSIGNED16 laenge);
// Reads LAENGE chip bytes from ADRESSE on into ZIEL (0x03).
void vFkt_CopyBytesFromControllerToRAM(T_UNSIGNED8 *ziel, T_UNSIGNED16 adresse, T_UNSIGNED16 laenge);

// The chip's reset line (GPIO 128): 1 holds the chip in reset, 0 releases
// it; any other level writes nothing. A failed write is not reported.
void dp_reset(int gpio_value);

// Transfers run and transfers failed since process start (service view,
// benchmarks). A start compares the failure count before and after.
extern std::atomic<T_UNSIGNED32> u32Vpc3Transfers;
extern std::atomic<T_UNSIGNED32> u32Vpc3Fehler;

// Whether a link is open.
bool bFkt_Vpc3LinkOffen();
// Replaces the link (tests and benchmarks with an in-process chip model;
// nullptr closes it). Caller holds ProfibusMutex or no other thread runs.
void vFkt_Vpc3LinkSetzen(std::unique_ptr<platform::SpiLink> link);
