/*
 * Puts the chip model behind the host's SPI layer, so that opening the device path reaches the
 * model in this process. Transfers and console commands take the same lock, since two threads
 * share the model. The links handed out hold a reference to this object, which must therefore
 * outlive them.
 */
#include "support/NetxChip.h"

#include "platform/Spi.h"

#include <QElapsedTimer>
#include <QThread>

#include <sstream>
#include <vector>

namespace {

class Verbindung : public platform::SpiLink {
public:
    explicit Verbindung(NetxChip &c) : chip_(c) {}
    bool transfer(const uint8_t *tx, uint8_t *rx, size_t len) override
    {
        std::vector<uint8_t> leer;
        // A caller that wants no received bytes passes null; the model still gets a buffer of the
        // full length to write to.
        if (!rx) {
            leer.resize(len);
            rx = leer.data();
        }
        std::lock_guard<std::mutex> lock(chip_.sperre);
        chip_.model.transfer(tx, rx, len);
        return true;
    }
    platform::SpiSettings settings() const override { return {3, 8, 200000}; }

private:
    NetxChip &chip_;
};

} // namespace

NetxChip::NetxChip(std::unique_ptr<sim::NetxFirmware> firmware)
    : model(std::move(firmware))
{
    platform::setSpiBackend("/dev/spidev0.0", [this](const platform::SpiSettings &) {
        return std::make_unique<Verbindung>(*this);
    });
}

NetxChip::~NetxChip()
{
    platform::setSpiBackend("/dev/spidev0.0", {});
}

std::string NetxChip::befehl(const std::string &zeile)
{
    std::istringstream in(zeile);
    std::vector<std::string> w;
    std::string s;
    while (in >> s)
        w.push_back(s);
    std::unique_lock<std::mutex> lock(sperre);
    std::string a = model.firmware().command(w);
    if (!a.empty())
        return a;
    // The unit's thread brings the answer meanwhile.
    QElapsedTimer t;
    t.start();
    while ((a = model.firmware().pending()).empty() && t.elapsed() < 5000) {
        // The transfer that brings the answer needs this lock; keeping it while sleeping would
        // block that transfer until the 5 s are over.
        lock.unlock();
        QThread::msleep(5);
        lock.lock();
    }
    return a;
}
