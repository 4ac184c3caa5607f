#pragma once
// Linux spidev: full-duplex transfers with a chip on an SPI bus
// ("/dev/spidev0.0", "/dev/spidev1.0").
//
// spiOpen() opens the device, sets mode, bits per word and maximum clock,
// and reads each back; it names the step that failed and the system's
// error number. What a failure means for the process is the caller's
// decision.
//
// Host: there is no SPI bus. A model of the chip behind a device path
// registers itself with setSpiBackend(), or, in another process, listens
// with a SOCK_SEQPACKET socket at the device path under the root: there a
// transfer is one message of LEN bytes answered by one message of the same
// length (a send or receive waits at most 1 s). Without either the device
// is absent (spiOpen fails at the open step with ENODEV).
//
// Thread: a link is used by one thread at a time (its owner serialises).

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

struct SpiSettings {
    uint8_t mode = 0;         // SPI mode 0 to 3 (clock polarity and phase)
    uint8_t bitsPerWord = 8;
    uint32_t maxSpeedHz = 0;
};

// The step of spiOpen() that failed.
enum class SpiStep { Ok, Open, SetMode, GetMode, SetBits, GetBits, SetSpeed, GetSpeed };

class SpiLink {
public:
    virtual ~SpiLink() = default;
    // Clocks LEN bytes out of TX and, at the same time, LEN bytes into RX
    // (RX may be null). False when the transfer failed.
    virtual bool transfer(const uint8_t *tx, uint8_t *rx, size_t len) = 0;
    // The settings the device reported back after the open.
    virtual SpiSettings settings() const = 0;
};

// The text of a failed step: "can't open device", "can't set spi mode",
// "can't get spi mode", "can't set bits per word", "can't get bits per
// word", "can't set max speed hz", "can't get max speed hz"; "" for Ok.
inline const char *spiStepText(SpiStep step)
{
    switch (step) {
    case SpiStep::Open: return "can't open device";
    case SpiStep::SetMode: return "can't set spi mode";
    case SpiStep::GetMode: return "can't get spi mode";
    case SpiStep::SetBits: return "can't set bits per word";
    case SpiStep::GetBits: return "can't get bits per word";
    case SpiStep::SetSpeed: return "can't set max speed hz";
    case SpiStep::GetSpeed: return "can't get max speed hz";
    case SpiStep::Ok: break;
    }
    return "";
}

struct SpiOpenResult {
    std::unique_ptr<SpiLink> link; // null when a step failed
    SpiStep failedStep = SpiStep::Ok;
    int error = 0;                 // errno of the failed step
};

// Opens DEVICE (a device path such as "/dev/spidev0.0") with WANTED.
SpiOpenResult spiOpen(const QString &device, const SpiSettings &wanted);

// Host: the model that answers for DEVICE; an empty function removes it.
// The factory is called by each spiOpen() of DEVICE with the wanted
// settings. Device build: ignored.
using SpiBackend = std::function<std::unique_ptr<SpiLink>(const SpiSettings &)>;
void setSpiBackend(const QString &device, SpiBackend backend);

} // namespace platform
