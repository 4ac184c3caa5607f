/*
 * Runs the CANopen stack against a loopback bus and plays the master at the other end. Requests
 * are injected into the bus and wait there until schritt() lets the device work; what the device
 * sends is then collected in gesendet_. The SDO calls step the device themselves and take only
 * their own answers out of that list, so the other frames remain for gesendet(). The stack object
 * CO, the dictionary and the port factory are global, which is why benches must follow one
 * another.
 */
#include "support/CanopenPruefstand.h"

#include "Application/Regler/CANopenNodeBindings/CO_OD.h"

namespace {

// Each member copies the live dictionary record at the moment the object is built.
struct Standardwerte {
    sCO_OD_ROM rom = CO_OD_ROM;
    sCO_OD_RAM ram = CO_OD_RAM;
    sCO_OD_EEPROM eeprom = CO_OD_EEPROM;
};

// Taken at the first bench, before any test changed the dictionary.
const Standardwerte &standardwerte()
{
    static const Standardwerte w;
    return w;
}

} // namespace

CanopenPruefstand::CanopenPruefstand(int nodeId, void (*nachInit)())
    : bus_(std::make_shared<platform::CanLoopbackBus>()), nodeId_(nodeId), nachInit_(nachInit)
{
    const Standardwerte &w = standardwerte();
    CO_OD_ROM = w.rom;
    CO_OD_RAM = w.ram;
    CO_OD_EEPROM = w.eeprom;
    // The trigger flags lie outside the three records, so restoring those does not clear a request
    // left by an earlier bench.
    for (auto &f : CO_PDO_TriggerFlag)
        f = 0;
    CAN_BUS_OFF_flag = false;
    std::shared_ptr<platform::CanLoopbackBus> bus = bus_;
    // Set before init(), which needs it to get a port. The lambda holds its own share of the bus,
    // and every port number leads to that same bus.
    platform::setCanPortFactory([bus](unsigned) { return bus->open(); });
    init();
    if (CO && CO->CANmodule[0]->port)
        CO_CANsetNormalMode(CO->CANmodule[0]);
    // The boot-up pass: before it the node answers nothing.
    schritt(1);
}

CanopenPruefstand::~CanopenPruefstand()
{
    CO_delete(1);
    platform::setCanPortFactory(nullptr);
}

void CanopenPruefstand::schritt(int ms)
{
    for (int i = 0; i < ms; ++i) {
        // Receiving comes first, so a frame injected before the step is handled within it. The
        // 1000 is in microseconds and the 1 given to CO_process in milliseconds: both are one
        // step.
        CO_CANrxFromPort(CO->CANmodule[0], 1000);
        const bool_t sync = CO_process_SYNC_RPDO(CO, 1000);
        CO_process_TPDO(CO, sync, 1000);
        CO_CANmodule_process(CO->CANmodule[0]);
        // CO_process may shorten this wait; the value is not used, since the bench always advances
        // by 1 ms.
        uint16_t next = 50;
        if (CO_process(CO, 1, &next) == CO_RESET_COMM) {
            ++resets_;
            CO_CANsetConfigurationMode(CO->CANmodule[0]);
            init();
            CO_CANsetNormalMode(CO->CANmodule[0]);
        }
        ++ms_;
    }
    for (const auto &s : bus_->takeSent())
        gesendet_.push_back(s.frame);
}

void CanopenPruefstand::init()
{
    init_ = CO_KommunikationsReset(1, nodeId_);
    if (init_ == CO_ERROR_NO && nachInit_)
        nachInit_();
}

void CanopenPruefstand::senden(uint32_t id, std::vector<uint8_t> daten)
{
    platform::CanFrame f;
    f.id = id;
    // Longer data is cut to the 8 bytes of a CAN frame: 10 bytes give a dlc of 8.
    f.dlc = uint8_t(daten.size() > 8 ? 8 : daten.size());
    for (size_t i = 0; i < f.dlc; ++i)
        f.data[i] = daten[i];
    bus_->inject(f);
}

std::vector<platform::CanFrame> CanopenPruefstand::gesendet()
{
    // Fetches what is still on the bus as well; the swap then leaves the list empty for the next
    // call.
    for (const auto &s : bus_->takeSent())
        gesendet_.push_back(s.frame);
    std::vector<platform::CanFrame> r;
    r.swap(gesendet_);
    return r;
}

std::vector<platform::CanFrame> CanopenPruefstand::mitId(const std::vector<platform::CanFrame> &rahmen, uint32_t id)
{
    std::vector<platform::CanFrame> r;
    for (const auto &f : rahmen) {
        if (f.id == id)
            r.push_back(f);
    }
    return r;
}

// Takes the oldest frame with the answer identifier (0x581 for node 1). Answers to SDO requests
// sent by hand must therefore be fetched with gesendet() before the next transfer.
bool CanopenPruefstand::sdoAntwort(platform::CanFrame &antwort)
{
    const uint32_t id = 0x580u + uint32_t(nodeId_);
    for (int i = 0; i < 100; ++i) {
        schritt(1);
        for (size_t k = 0; k < gesendet_.size(); ++k) {
            if (gesendet_[k].id == id) {
                antwort = gesendet_[k];
                gesendet_.erase(gesendet_.begin() + long(k));
                return true;
            }
        }
    }
    return false;
}

// Besides abort codes, 0xFFFFFFFE means an unexpected kind of answer and 0xFFFFFFFD a length other
// than the one announced.
uint32_t CanopenPruefstand::sdoLesen(uint16_t index, uint8_t sub, std::vector<uint8_t> &wert)
{
    wert.clear();
    const uint32_t id = 0x600u + uint32_t(nodeId_);
    senden(id, {0x40, uint8_t(index), uint8_t(index >> 8), sub, 0, 0, 0, 0});
    platform::CanFrame a;
    if (!sdoAntwort(a))
        return 0xFFFFFFFFu;
    if (a.data[0] == 0x80)
        return CO_getUint32(a.data + 4);
    if ((a.data[0] & 0xE0) != 0x40)
        return 0xFFFFFFFEu;
    if (a.data[0] & 0x02) { // expedited
        // Bits 2 and 3 count the unused bytes, valid only when bit 0 is set: 0x4B gives 4 - 2 = 2
        // bytes. Without bit 0 all four are taken.
        const int n = (a.data[0] & 0x01) ? 4 - ((a.data[0] >> 2) & 3) : 4;
        wert.assign(a.data + 4, a.data + 4 + n);
        return 0;
    }
    const uint32_t groesse = CO_getUint32(a.data + 4);
    uint8_t toggle = 0;
    for (;;) {
        // The toggle bit alternates from segment to segment, so the requests are 0x60, 0x70, 0x60
        // and so on.
        senden(id, {uint8_t(0x60 | toggle << 4), 0, 0, 0, 0, 0, 0, 0});
        if (!sdoAntwort(a))
            return 0xFFFFFFFFu;
        if (a.data[0] == 0x80)
            return CO_getUint32(a.data + 4);
        // Bits 1 to 3 count the unused bytes and bit 0 marks the last segment: 0x05 carries 7 - 2
        // = 5 bytes and ends the transfer.
        const int n = 7 - ((a.data[0] >> 1) & 7);
        wert.insert(wert.end(), a.data + 1, a.data + 1 + n);
        toggle ^= 1;
        if (a.data[0] & 1)
            break;
    }
    return wert.size() == groesse ? 0 : 0xFFFFFFFDu;
}

uint32_t CanopenPruefstand::sdoSchreiben(uint16_t index, uint8_t sub, const std::vector<uint8_t> &wert,
                                         bool segmentiert)
{
    const uint32_t id = 0x600u + uint32_t(nodeId_);
    platform::CanFrame a;
    if (!segmentiert && wert.size() >= 1 && wert.size() <= 4) {
        // The command holds the number of unused bytes: two bytes give 0x23 | 2 << 2 = 0x2B.
        std::vector<uint8_t> d = {uint8_t(0x23 | (4 - wert.size()) << 2), uint8_t(index), uint8_t(index >> 8), sub,
                                  0, 0, 0, 0};
        std::copy(wert.begin(), wert.end(), d.begin() + 4);
        senden(id, d);
        if (!sdoAntwort(a))
            return 0xFFFFFFFFu;
        return a.data[0] == 0x80 ? CO_getUint32(a.data + 4) : (a.data[0] == 0x60 ? 0 : 0xFFFFFFFEu);
    }
    std::vector<uint8_t> d = {0x21, uint8_t(index), uint8_t(index >> 8), sub, 0, 0, 0, 0};
    CO_setUint32(d.data() + 4, uint32_t(wert.size()));
    senden(id, d);
    if (!sdoAntwort(a))
        return 0xFFFFFFFFu;
    if (a.data[0] == 0x80)
        return CO_getUint32(a.data + 4);
    size_t pos = 0;
    uint8_t toggle = 0;
    // The body runs at least once, so an empty value still sends one closing segment (0x0F).
    do {
        const size_t n = std::min<size_t>(7, wert.size() - pos);
        const bool letzter = pos + n >= wert.size();
        std::vector<uint8_t> s(8, 0);
        // Ten bytes go out as 0x00 with seven bytes, then 0x19 with three: toggle set, four
        // unused, last.
        s[0] = uint8_t(toggle << 4 | (7 - n) << 1 | (letzter ? 1 : 0));
        std::copy(wert.begin() + long(pos), wert.begin() + long(pos + n), s.begin() + 1);
        senden(id, s);
        if (!sdoAntwort(a))
            return 0xFFFFFFFFu;
        if (a.data[0] == 0x80)
            return CO_getUint32(a.data + 4);
        pos += n;
        toggle ^= 1;
    } while (pos < wert.size());
    return 0;
}

// Any failure gives 0xDEADBEEF and the abort code is lost; use sdoLesen where it matters. Short
// values are filled with zeros, not sign-extended: a 16-bit -1 reads as 0x0000FFFF.
uint32_t CanopenPruefstand::lesenU32(uint16_t index, uint8_t sub)
{
    std::vector<uint8_t> w;
    if (sdoLesen(index, sub, w) != 0)
        return 0xDEADBEEFu;
    uint32_t v = 0;
    for (size_t i = 0; i < w.size() && i < 4; ++i)
        v |= uint32_t(w[i]) << (8 * i);
    return v;
}

// Sends the lowest BYTES bytes, at most 4: 0x1234 with 2 goes out as 34 12.
uint32_t CanopenPruefstand::schreibenU32(uint16_t index, uint8_t sub, uint32_t wert, int bytes)
{
    std::vector<uint8_t> w;
    for (int i = 0; i < bytes; ++i)
        w.push_back(uint8_t(wert >> (8 * i)));
    return sdoSchreiben(index, sub, w);
}
