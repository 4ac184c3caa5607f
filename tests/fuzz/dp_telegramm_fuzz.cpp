// Parameter and configuration telegrams, and whatever lengths and buffer
// pointers a faulty chip might report, through the Profibus slave's
// interrupt service and cyclic exchange, on the chip model. No telegram
// and no register value may take the driver outside its buffers, and the
// module in use is always one of the table's.
//
// Input: a sequence of operations, each one byte K and its operands:
//   K % 6 == 0  parameter telegram: length n (1 byte, at most 64), n bytes
//   K % 6 == 1  configuration telegram: length n, n bytes
//   K % 6 == 2  register write: address 22..63 (1 byte), value
//   K % 6 == 3  the chip raises events: interrupt request low, high
//   K % 6 == 4  interrupt service, then a cyclic exchange
//   K % 6 == 5  master cycle with output bytes: length n, n bytes
#include "Application/Regler/Profibus/Profibus.h"
#include "Application/Regler/Profibus/Prozessabbild.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Vpc3Model.h"
#include "platform/Gpio.h"
#include "platform/Spi.h"

#include <QString>

#include <cstdlib>
#include <memory>

// ---- Neighbours of the driver, reduced to nothing: one station address,
// no process image (fuzzed on its own), no log, the reset line in memory.

namespace {
bool resetHigh = false;
sim::Vpc3Model *modell = nullptr;
} // namespace

void LogS(const QString &) {}
T_INTEGER32 get_parameter(T_INTEGER16, T_INTEGER16, T_UNSIGNED8) { return 3; }
std::atomic<T_INTEGER16> zone_max_display{1};
std::atomic<bool> bDpUpdateFlag{false};
std::atomic<T_UNSIGNED8> ucDpModul{0};
void vFkt_DpModulAuswerten(T_UNSIGNED8 modul)
{
    if (modul < 1 || modul > 7)
        std::abort();
}
void vFkt_DpModulZusammenstellen(T_UNSIGNED8) {}
void vProfibusHooksSetzen(const sProfibusHooks &) {}
namespace platform {
bool gpioWrite(int, const char *, const QByteArray &text)
{
    resetHigh = text == "1";
    return true;
}
SpiOpenResult spiOpen(const QString &, const SpiSettings &) { return {}; }
} // namespace platform

namespace {

struct Link : platform::SpiLink {
    bool transfer(const uint8_t *tx, uint8_t *rx, size_t n) override
    {
        modell->transfer(tx, rx, n);
        return true;
    }
    platform::SpiSettings settings() const override { return {3, 8, 5000000}; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    sim::Vpc3Model chip;
    sim::DpMaster master(chip);
    modell = &chip;
    chip.resetLine = [] { return resetHigh; };
    vFkt_Vpc3LinkSetzen(std::make_unique<Link>());
    ucDpModul = 0;
    shutdown_vpc();
    startup_vpc();
    if (ucDpFatalErrorFile)
        std::abort();
    std::string warum;
    chip.detectBaud(3);

    size_t i = 0;
    auto bytes = [&](size_t max) {
        std::vector<uint8_t> v;
        if (i >= size)
            return v;
        size_t n = std::min<size_t>(data[i++], max);
        n = std::min(n, size - i);
        v.assign(data + i, data + i + n);
        i += n;
        return v;
    };
    while (i < size) {
        const uint8_t k = data[i++];
        switch (k % 6) {
        case 0: chip.setPrm(bytes(64), &warum); break;
        case 1: chip.chkCfg(bytes(64), &warum); break;
        case 2:
            if (i + 1 < size) {
                vFkt_BusWrBuf(T_UNSIGNED16(22 + data[i] % 42), data[i + 1]);
                i += 2;
            }
            break;
        case 3:
            if (i + 1 < size) {
                vFkt_BusWrBuf(0, data[i]);
                vFkt_BusWrBuf(1, data[i + 1]);
                i += 2;
            }
            break;
        case 4:
            vpc3_isr();
            dp_user_main();
            break;
        default:
            chip.dataExchange(bytes(140), nullptr, &warum);
            break;
        }
        if (ucDpModul > 7 || user_sys.prm_data_len > DP_PRM_MAX || user_sys.cfg_data_len > DP_CFG_MAX)
            std::abort();
    }
    vFkt_Vpc3LinkSetzen(nullptr);
    modell = nullptr;
    return 0;
}
