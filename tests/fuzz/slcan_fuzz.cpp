// SLCAN lines from a peer into the host's adapter, with the interface up
// at one of two bit rates; every frame the adapter delivers is a valid CAN
// frame, every answer a known one, and every delivered data frame turns
// back into a line the adapter itself takes again.
#include "platform/SlcanAdapter.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    platform::SlcanAdapter a;
    a.setLink(data[0] & 1, (data[0] & 2) ? 500000 : 250000);
    std::string antwort;
    std::vector<platform::CanFrame> rahmen;
    a.fromPeer(data + 1, size - 1, antwort, rahmen);
    for (const char c : antwort) {
        if (c != '\r' && c != '\a' && !(c >= '0' && c <= '9') && c != 'V' && c != 'F')
            std::abort();
    }
    // A second adapter, open at the interface's rate, takes back every line
    // it makes of a delivered data frame.
    platform::SlcanAdapter b;
    b.setLink(true, 500000);
    std::string offen;
    std::vector<platform::CanFrame> keine;
    b.fromPeer(reinterpret_cast<const uint8_t *>("S6\rO\r"), 5, offen, keine);
    for (const platform::CanFrame &f : rahmen) {
        if (f.dlc > 8)
            std::abort();
        if (f.id & platform::CAN_FRAME_ERR)
            continue;
        const uint32_t maske = (f.id & platform::CAN_FRAME_EFF) ? platform::CAN_ID_EXT_MASK : platform::CAN_ID_STD_MASK;
        if ((f.id & ~(maske | platform::CAN_FRAME_EFF | platform::CAN_FRAME_RTR)) != 0)
            std::abort();
        const std::string zeile = b.toPeer(f);
        if (zeile.empty() || zeile.size() > platform::SlcanAdapter::MAX_LINE + 1)
            std::abort();
        std::string nochmal;
        std::vector<platform::CanFrame> zurueck;
        b.fromPeer(reinterpret_cast<const uint8_t *>(zeile.data()), zeile.size(), nochmal, zurueck);
        if (zurueck.size() != 1 || zurueck[0].id != f.id || zurueck[0].dlc != f.dlc
            || std::memcmp(zurueck[0].data, f.data, 8) != 0)
            std::abort();
    }
    return 0;
}
