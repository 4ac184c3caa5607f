/*
 * Carries byte and block accesses to the Profibus chip as SPI frames. An access puts its data into
 * the shared tx buffer, Uebertragung adds the header and runs the transfer, and reads then take
 * their data from rx. The access functions do not lock, so the caller must hold ProfibusMutex from
 * filling tx until rx has been read. They return no error either: a failure shows as zeros and in
 * u32Vpc3Fehler.
 */
#include "Application/Regler/Profibus/Vpc3Spi.h"

#include "Application/Tools/Log.h"
#include "platform/Gpio.h"
#include "platform/Spi.h"

#include <QDebug>

#include <algorithm>
#include <cstring>

QMutex ProfibusMutex;
std::atomic<T_UNSIGNED32> u32Vpc3Transfers{0};
std::atomic<T_UNSIGNED32> u32Vpc3Fehler{0};

namespace {

constexpr int PUFFER = 200;
constexpr int KOPF = 3;
constexpr int MAX_DATEN = PUFFER - KOPF; // 197

enum : T_UNSIGNED8 { WRITE_BYTE = 0x12, READ_BYTE = 0x13, WRITE_ARRAY = 0x02, READ_ARRAY = 0x03 };

// The link and its frame buffers, used under ProfibusMutex only.
std::unique_ptr<platform::SpiLink> link;
T_UNSIGNED8 tx[PUFFER];
T_UNSIGNED8 rx[PUFFER];
T_UNSIGNED32 fehlerFolge = 0; // failures since the last good transfer

// One frame of KOPF + N bytes; on failure rx reads zeros.
void Uebertragung(T_UNSIGNED8 befehl, T_UNSIGNED16 adresse, int n)
{
    // Data from tx[3] on must already be in place, and N must not exceed MAX_DATEN, which is not
    // checked here.
    tx[0] = befehl;
    tx[1] = T_UNSIGNED8(adresse >> 8);
    tx[2] = T_UNSIGNED8(adresse & 0xFF);
    const size_t laenge = size_t(KOPF + n);
    // Counts attempts, so failed transfers are included.
    ++u32Vpc3Transfers;
    const bool ok = link && link->transfer(tx, rx, laenge);
    if (ok) {
        if (fehlerFolge)
            LogS(QStringLiteral("Profibus SPI: transfers work again after %1 failures").arg(fehlerFolge));
        fehlerFolge = 0;
        return;
    }
    // Clears just this frame's length, which covers the bytes the caller goes on to read.
    std::memset(rx, 0, laenge);
    ++u32Vpc3Fehler;
    if (fehlerFolge++ == 0)
        LogS(QStringLiteral("Profibus SPI: transfer failed (%1)")
                 .arg(link ? QStringLiteral("device refused") : QStringLiteral("no device")));
}

} // namespace

void main_spi(int spi_bus)
{
    const QString device = spi_bus == 0 ? QStringLiteral("/dev/spidev0.0") : QStringLiteral("/dev/spidev1.0");
    platform::SpiSettings wanted;
    wanted.mode = 3;
    wanted.bitsPerWord = 8;
    wanted.maxSpeedHz = 5000000;
    platform::SpiOpenResult r = platform::spiOpen(device, wanted);
    if (!r.link) {
        // The unit keeps controlling without Profibus; a start of the chip
        // then fails and is reported as a hardware error.
        LogS(QStringLiteral("%1: %2: %3, Profibus not available")
                 .arg(device, QString::fromLatin1(platform::spiStepText(r.failedStep)),
                      QString::fromLocal8Bit(std::strerror(r.error))));
        return;
    }
    // Read before the link is moved away below, as r.link is empty afterwards.
    const platform::SpiSettings s = r.link->settings();
    qDebug("spi mode: %d", s.mode);
    qDebug("bits per word: %d", s.bitsPerWord);
    qDebug("max speed: %u Hz (%u KHz)", s.maxSpeedHz, s.maxSpeedHz / 1000);
    // Opening the device runs without the lock; it is taken just to hand over the link, so the
    // caller must not hold it.
    QMutexLocker lock(&ProfibusMutex);
    link = std::move(r.link);
}

bool bFkt_Vpc3LinkOffen()
{
    return link != nullptr;
}

void vFkt_Vpc3LinkSetzen(std::unique_ptr<platform::SpiLink> neu)
{
    link = std::move(neu);
    // A new link starts a new run of failures, so its first failure is logged again.
    fehlerFolge = 0;
}

void vFkt_BusWrBuf(T_UNSIGNED16 adresse, T_UNSIGNED8 wert)
{
    tx[3] = wert;
    Uebertragung(WRITE_BYTE, adresse, 1);
}

T_UNSIGNED8 u8fkt_BusRdBuf(T_UNSIGNED16 adresse)
{
    // Keeps a data byte of an earlier frame from being sent along.
    tx[3] = 0;
    Uebertragung(READ_BYTE, adresse, 1);
    return rx[3];
}

void vFkt_CopyBytesFromRamToController(T_UNSIGNED16 adresse, const T_UNSIGNED8 *quelle, T_UNSIGNED16 laenge)
{
    // A block of 450 bytes goes out as 197, 197 and 56, with the chip address moving along. Length
    // 0 sends nothing, and a failed part does not stop the following ones.
    while (laenge > 0) {
        const int n = std::min<int>(laenge, MAX_DATEN);
        std::memcpy(tx + KOPF, quelle, size_t(n));
        Uebertragung(WRITE_ARRAY, adresse, n);
        adresse = T_UNSIGNED16(adresse + n);
        quelle += n;
        laenge = T_UNSIGNED16(laenge - n);
    }
}

void vFkt_CopyBytesFromControllerToRAM(T_UNSIGNED8 *ziel, T_UNSIGNED16 adresse, T_UNSIGNED16 laenge)
{
    while (laenge > 0) {
        const int n = std::min<int>(laenge, MAX_DATEN);
        std::memset(tx + KOPF, 0, size_t(n));
        Uebertragung(READ_ARRAY, adresse, n);
        // A part that failed arrives as zeros in ZIEL, while the other parts keep their data.
        std::memcpy(ziel, rx + KOPF, size_t(n));
        adresse = T_UNSIGNED16(adresse + n);
        ziel += n;
        laenge = T_UNSIGNED16(laenge - n);
    }
}

void dp_reset(int gpio_value)
{
    // Other levels are dropped here because the line below would turn any nonzero value into "1".
    if (gpio_value != 0 && gpio_value != 1)
        return;
    platform::gpioWrite(128, "value", gpio_value ? "1" : "0");
}
