/*
 * Carries each access to the chip's dual-port memory as one full-duplex SPI transfer and finds out
 * at start which chip answers. SerialDPM_Init must run first: it opens the link through
 * OS_SpiInit, sends the detection request and, for a netX51, hands Read_NX51 and Write_NX51 to the
 * device instance. These two build the address header and pass it to OS_SpiTransfer, which stages
 * header and data in shared buffers and clocks them out. The link, the buffers and the failure
 * flag are plain shared state, so transfers must not overlap.
 */
#include "Application/Regler/netX51/SerialDpm.h"

#include "Application/Regler/netX51/NetxDpm.h"
#include "Application/Tools/Log.h"
#include "platform/Spi.h"

#include <QString>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const char *const GERAET = "/dev/spidev0.0";

// The link's settings, as read back from the device.
int8_t mode = 3;
uint8_t bits = 8;
uint32_t speed = 200000;

std::unique_ptr<platform::SpiLink> link;
bool spiFehlt = false;
// OS_SpiTransfer returns nothing, so this flag is how SerialDPM_Init tells a failed transfer from
// an answer of zeros.
bool letzteFehlgeschlagen = false; // the last transfer failed
// Kept between calls so that their memory is reused instead of allocated for each transfer.
std::vector<uint8_t> aus, ein;     // staging buffers, 4 + n bytes

// Atomic, so the counters can be read from another thread while transfers run.
std::atomic<uint64_t> transfers{0};
std::atomic<uint64_t> spiBytes{0};

// Counts the attempt before it is made, so failed transfers and those without a link are included.
// Both buffers must already hold len bytes.
bool uebertragen(size_t len)
{
    ++transfers;
    spiBytes += len;
    letzteFehlgeschlagen = !link || !link->transfer(aus.data(), ein.data(), len);
    return !letzteFehlgeschlagen;
}

} // namespace

int OS_SpiInit(void *)
{
    // Closes the old link before the device is opened again. If the open then fails, link stays
    // empty and later transfers fail in uebertragen instead of using a stale descriptor.
    link.reset(); // our own earlier descriptor only
    platform::SpiSettings gewollt;
    gewollt.mode = 3;
    gewollt.bitsPerWord = 8;
    gewollt.maxSpeedHz = 200000;
    platform::SpiOpenResult r = platform::spiOpen(QString::fromLatin1(GERAET), gewollt);
    if (!r.link) {
        spiFehlt = true;
        LogS(QStringLiteral("netX51 %1: %2: %3")
                 .arg(QLatin1String(GERAET), QLatin1String(platform::spiStepText(r.failedStep)),
                      QString::fromLocal8Bit(std::strerror(r.error))));
        return -1;
    }
    spiFehlt = false;
    link = std::move(r.link);
    const platform::SpiSettings s = link->settings();
    mode = static_cast<int8_t>(s.mode);
    bits = s.bitsPerWord;
    speed = s.maxSpeedHz;
    std::printf("spi mode: %d\n", mode);
    std::printf("bits per word: %d\n", bits);
    std::printf("max speed: %u Hz (%u KHz)\n", speed, speed / 1000);
    // Pushes the lines out at once even when standard output is a pipe or file and therefore
    // buffered.
    std::fflush(stdout);
    return 0;
}

void OS_SpiTransfer(void *, const uint8_t *pbSend, uint8_t *pbData, uint32_t ulLen)
{
    if (pbSend[0] & netxdpm::READ_BIT) {
        const size_t len = 4 + size_t(ulLen);
        // The zeros behind the header are clocked out only to bring the answer in. Reading 2 bytes
        // at 0x12345 sends 81 23 45 02 00 00, and the data arrive in ein[4] and ein[5].
        aus.assign(len, 0);
        ein.assign(len, 0);
        std::memcpy(aus.data(), pbSend, 4);
        // Leaving before the copy keeps pbData untouched after a failure and lets a header-only
        // read pass without a data buffer.
        if (!uebertragen(len) || ulLen == 0)
            return;
        // The detection answers while its header is still going out.
        const bool erkennung = ulLen == 3 && pbSend[1] == 0xFF && pbSend[2] == 0x84;
        std::memcpy(pbData, ein.data() + (erkennung ? 0 : 4), ulLen);
    } else {
        // Clearing aus is unnecessary here, since header and data overwrite all 3 + n bytes. What
        // comes back in ein is ignored.
        const size_t len = 3 + size_t(ulLen);
        aus.resize(len);
        ein.assign(len, 0);
        std::memcpy(aus.data(), pbSend, 3);
        if (ulLen)
            std::memcpy(aus.data() + 3, pbData, ulLen);
        uebertragen(len);
    }
}

void OS_SpiLock(void *) {}
void OS_SpiUnlock(void *) {}
void OS_SpiAssert(void *) {}
void OS_SpiDeassert(void *) {}

void *Read_NX51(DEVICEINSTANCE *ptDevice, uint32_t ulDpmAddr, void *pvData, uint32_t ulLen)
{
    // Address bits above the 20th are dropped. The count is one byte, so a read of 300 bytes
    // announces 0, while OS_SpiTransfer still clocks all 300 behind the header.
    const uint8_t kopf[4] = {uint8_t(netxdpm::READ_BIT | ((ulDpmAddr >> 16) & 0x0F)), uint8_t(ulDpmAddr >> 8),
                             uint8_t(ulDpmAddr), uint8_t(ulLen <= 255 ? ulLen : 0)};
    OS_SpiTransfer(ptDevice ? ptDevice->pvOSDependent : nullptr, kopf, static_cast<uint8_t *>(pvData), ulLen);
    return pvData;
}

void *Write_NX51(DEVICEINSTANCE *ptDevice, uint32_t ulDpmAddr, void *pvData, uint32_t ulLen)
{
    const uint8_t kopf[3] = {uint8_t((ulDpmAddr >> 16) & 0x0F), uint8_t(ulDpmAddr >> 8), uint8_t(ulDpmAddr)};
    OS_SpiTransfer(ptDevice ? ptDevice->pvOSDependent : nullptr, kopf, static_cast<uint8_t *>(pvData), ulLen);
    return reinterpret_cast<void *>(uintptr_t(ulDpmAddr));
}

int SerialDPM_Init(DEVICEINSTANCE *ptDevice)
{
    if (OS_SpiInit(ptDevice->pvOSDependent) != 0)
        return NETX_KEIN_CHIP;
    int chip = NETX_KEIN_CHIP;
    OS_SpiLock(ptDevice->pvOSDependent);
    const uint8_t anfrage[4] = {netxdpm::READ_BIT, 0xFF, 0x84, 3};
    // The second try follows a failed transfer as well as an unknown code; the first recognised
    // chip ends the loop.
    for (int versuch = 0; versuch < 2 && chip == NETX_KEIN_CHIP; ++versuch) {
        uint8_t antwort[3] = {0, 0, 0};
        OS_SpiTransfer(ptDevice->pvOSDependent, anfrage, antwort, 3);
        if (letzteFehlgeschlagen)
            continue; // no answer is no chip, not a netX10
        // The first byte received is the lowest: 64 00 00 becomes 0x000064, which matches neither
        // whole-value test and is taken as NETX_100.
        const uint32_t wert = uint32_t(antwort[0]) | uint32_t(antwort[1]) << 8 | uint32_t(antwort[2]) << 16;
        // The order matters: the exact codes come before the masked test, which looks at just the
        // low five bits of the first byte.
        if (wert == 0)
            chip = NETX_10;
        else if (wert == 0xFFFFFF)
            chip = NETX_50;
        else if (antwort[0] == 0x64)
            chip = NETX_100;
        else if ((antwort[0] & 0x1F) == netxdpm::DETECT_NETX51)
            chip = NETX_51;
    }
    OS_SpiUnlock(ptDevice->pvOSDependent);
    if (chip == NETX_51) {
        ptDevice->pfnHwIfRead = Read_NX51;
        ptDevice->pfnHwIfWrite = Write_NX51;
        // Two dummy reads of DPM address 1 bring the chip's serial DPM
        // interface into step.
        uint8_t verworfen = 0;
        Read_NX51(ptDevice, 1, &verworfen, 1);
        Read_NX51(ptDevice, 1, &verworfen, 1);
    }
    ptDevice->fPCICard = 0;
    ptDevice->pbDPM = nullptr;
    return chip;
}

bool bNetxSpiFehlt()
{
    // Stays false when the device opened but no chip answered, which separates the two causes of
    // NETX_KEIN_CHIP.
    return spiFehlt;
}

uint64_t u64NetxTransfers()
{
    return transfers;
}

uint64_t u64NetxSpiBytes()
{
    return spiBytes;
}

void pabort(const char *s)
{
    // Reads errno, so call pabort directly after the failing call, before anything else can change
    // it. The abort that follows runs no destructors.
    std::perror(s);
    std::abort();
}
