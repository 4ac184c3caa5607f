/*
 * Ties the unit's Profibus code to a simulated controller chip. The constructor installs an SPI
 * link that passes each transfer to the model; commands and cycles of the master act on the chip
 * from the bus side, and the interrupt edges this causes are counted until serve() runs the
 * service routine.
 */
#include "support/ProfibusChip.h"

#include "Application/Regler/Profibus/Profibus.h"
#include "platform/Gpio.h"
#include "platform/Spi.h"

#include <memory>
#include <sstream>
#include <vector>

const char *const kDpPrm = "88010B0B06A600";
const char *const kModul2 = "10505050505050101010106020";
const char *const kModul4 = "10505050505050101010105050506020" "6060";
const char *const kModul6 = "10551311595F5F51602020" "6A6F6F6F";
const char *const kModul7 = "10551311595F5F51602020" "6A6F6F6F" "B7";

namespace {

struct ModellLink : platform::SpiLink {
    explicit ModellLink(sim::Vpc3Model &m) : m_(m) {}
    bool transfer(const uint8_t *tx, uint8_t *rx, size_t len) override
    {
        // The caller may pass no receive buffer; the model still gets one of the same length.
        std::vector<uint8_t> scratch(len);
        m_.transfer(tx, rx ? rx : scratch.data(), len);
        return true;
    }
    platform::SpiSettings settings() const override { return {3, 8, 5000000}; }
    sim::Vpc3Model &m_;
};

} // namespace

ProfibusChip::ProfibusChip()
{
    platform::gpioExport(128);
    chip.resetLine = [] { return platform::gpioRead(128, "value") == "1"; };
    chip.onInterruptLine = [this](int) { ++edges; };
    vFkt_Vpc3LinkSetzen(std::make_unique<ModellLink>(chip));
}

ProfibusChip::~ProfibusChip()
{
    // The link holds a reference to chip, so it is taken out before the members are destroyed.
    vFkt_Vpc3LinkSetzen(nullptr);
}

std::string ProfibusChip::dp(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    std::string s;
    while (in >> s)
        w.push_back(s);
    return master.command(w);
}

int ProfibusChip::serve()
{
    int n = 0;
    // edges is cleared before the call, so an edge raised by the service itself brings another
    // round; several waiting edges share one. The bound of 20 ends a line that never goes quiet.
    while (edges > 0 && n < 20) {
        edges = 0;
        vpc3_isr();
        ++n;
    }
    return n;
}

void ProfibusChip::cycle()
{
    master.cycle();
    serve();
}

bool ProfibusChip::configure(const std::string &cfgHex)
{
    dp(std::string("prm ") + kDpPrm);
    serve();
    dp("cfg " + cfgHex);
    serve();
    return chip.state() == sim::Vpc3Model::State::DataExchange;
}
