// Device SPI through the kernel's spidev driver.
#include "platform/Spi.h"

#include "platform/DevicePath.h"

#include <linux/spi/spidev.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

namespace {

// Takes over the descriptor that spiOpen() has set up and closes it on destruction.
class SpidevLink : public SpiLink {
public:
    SpidevLink(int fd, const SpiSettings &s) : fd_(fd), settings_(s) {}
    ~SpidevLink() override { ::close(fd_); }

    bool transfer(const uint8_t *tx, uint8_t *rx, size_t len) override
    {
        spi_ioc_transfer tr;
        // The kernel reads the whole structure, so the fields not set below have to be zero.
        std::memset(&tr, 0, sizeof(tr));
        tr.tx_buf = reinterpret_cast<uintptr_t>(tx);
        tr.rx_buf = reinterpret_cast<uintptr_t>(rx);
        tr.len = static_cast<uint32_t>(len);
        tr.speed_hz = settings_.maxSpeedHz;
        tr.bits_per_word = settings_.bitsPerWord;
        // The ioctl returns the number of bytes transferred or -1, so a transfer of length 0 also
        // returns false.
        return ::ioctl(fd_, SPI_IOC_MESSAGE(1), &tr) >= 1;
    }
    SpiSettings settings() const override { return settings_; }

private:
    int fd_;
    SpiSettings settings_;
};

} // namespace

void setSpiBackend(const QString &, SpiBackend) {}

SpiOpenResult spiOpen(const QString &device, const SpiSettings &wanted)
{
    SpiOpenResult r;
    const int fd = ::open(devicePath(device).toLocal8Bit().constData(), O_RDWR);
    if (fd < 0) {
        r.failedStep = SpiStep::Open;
        r.error = errno;
        return r;
    }
    SpiSettings got = wanted;
    // Must run straight after the failed ioctl: it takes errno before close() can change it. R is
    // captured by reference, so without std::move the return would copy it.
    auto fail = [&](SpiStep step) {
        r.failedStep = step;
        r.error = errno;
        ::close(fd);
        return std::move(r);
    };
    // Each setting is written and then read back into GOT, so the link works with and reports the
    // values the driver holds, which may differ from WANTED.
    if (::ioctl(fd, SPI_IOC_WR_MODE, &got.mode) == -1)
        return fail(SpiStep::SetMode);
    if (::ioctl(fd, SPI_IOC_RD_MODE, &got.mode) == -1)
        return fail(SpiStep::GetMode);
    if (::ioctl(fd, SPI_IOC_WR_BITS_PER_WORD, &got.bitsPerWord) == -1)
        return fail(SpiStep::SetBits);
    if (::ioctl(fd, SPI_IOC_RD_BITS_PER_WORD, &got.bitsPerWord) == -1)
        return fail(SpiStep::GetBits);
    if (::ioctl(fd, SPI_IOC_WR_MAX_SPEED_HZ, &got.maxSpeedHz) == -1)
        return fail(SpiStep::SetSpeed);
    if (::ioctl(fd, SPI_IOC_RD_MAX_SPEED_HZ, &got.maxSpeedHz) == -1)
        return fail(SpiStep::GetSpeed);
    r.link = std::make_unique<SpidevLink>(fd, got);
    return r;
}

} // namespace platform
