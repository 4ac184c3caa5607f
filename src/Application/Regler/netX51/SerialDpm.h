#pragma once
// The netX51 link: the chip's dual-port memory over SPI ("/dev/spidev0.0",
// mode 3, 8 bits, 200 kHz) with the chip's serial DPM protocol. Every DPM
// access is one transfer, whatever its length:
//
//   | Access | Bytes on the wire | Header                                        |
//   |--------|-------------------|-----------------------------------------------|
//   | read   | 4 + n             | 0x80 | A[19:16], A[15:8], A[7:0], n (0 > 255) |
//   | write  | 3 + n             | A[19:16], A[15:8], A[7:0]                     |
//
// A read answers the data in the n bytes behind its header. Detection: the
// read header 0x80 0xFF 0x84 with n = 3 answers the chip code in the three
// bytes clocked while the header goes out.
//
// The link keeps its own descriptor, apart from the Profibus controller's;
// each set-up replaces only its own earlier one.
//
// Thread: the running chip interface thread (PROFINET or EtherNet/IP) only;
// the lock and chip-select hooks therefore do nothing.

#include "Application/Regler/netX51/NetxToolkit.h"

#include <cstdint>

// Chip codes of SerialDPM_Init.
enum : int { NETX_KEIN_CHIP = 0, NETX_10 = 1, NETX_50 = 2, NETX_51 = 3, NETX_100 = 4 };

// Opens and sets up the SPI device (mode, word size and speed written and
// read back; the read-back values are used and printed: "spi mode: %d",
// "bits per word: %d", "max speed: %d Hz (%d KHz)"). 0 on success; when a
// step fails it is logged with its text ("can't open device", "can't set spi
// mode", ...) and the system's error, and the result is -1: only the
// calling interface thread gives up, the process runs on.
int OS_SpiInit(void *pvOSDependent);
// One transfer. PBSEND begins with a read header (bit 7 of its first byte
// set) or a write header. Write: the N bytes of PBDATA go out behind the
// 3-byte header. Read: 4 + N bytes are clocked and the N received behind
// the header are stored in PBDATA (N = 0: the header alone); the detection
// read stores the first three received bytes instead. After a failed
// transfer PBDATA is left as it was.
void OS_SpiTransfer(void *pvOSDependent, const uint8_t *pbSend, uint8_t *pbData, uint32_t ulLen);
void OS_SpiLock(void *pvOSDependent);
void OS_SpiUnlock(void *pvOSDependent);
void OS_SpiAssert(void *pvOSDependent);
void OS_SpiDeassert(void *pvOSDependent);

// The device instance's DPM accesses for the netX51: N bytes at the DPM
// address ULDPMADDR (20 bits) in one transfer. Read gives PVDATA back,
// write the address.
void *Read_NX51(DEVICEINSTANCE *ptDevice, uint32_t ulDpmAddr, void *pvData, uint32_t ulLen);
void *Write_NX51(DEVICEINSTANCE *ptDevice, uint32_t ulDpmAddr, void *pvData, uint32_t ulLen);

// Sets up the link, detects the chip (two tries) and, for the netX51,
// installs Read_NX51 and Write_NX51 in PTDEVICE. Always clears fPCICard
// and pbDPM. Result: the chip code (NETX_KEIN_CHIP when none answers or
// the device could not be set up). This toolkit has serial access
// operations only for the netX51; for the other chips the access
// operations stay empty.
int SerialDPM_Init(DEVICEINSTANCE *ptDevice);
// Whether the last SerialDPM_Init failed because the SPI device could not
// be opened or set up.
bool bNetxSpiFehlt();

// Transfers made and bytes clocked since process start (benchmarks).
uint64_t u64NetxTransfers();
uint64_t u64NetxSpiBytes();

// Writes TEXT with the system's error message and ends the process. The
// link itself no longer calls it (a set-up failure ends only the interface
// thread); kept for code that cannot go on.
[[noreturn]] void pabort(const char *s);
