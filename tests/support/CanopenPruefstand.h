#pragma once
// The unit's CANopen device on an in-process loopback bus, stepped in
// milliseconds without threads: each step takes the frames from the bus,
// runs the 1 ms task (SYNC, RPDOs, TPDOs) and the main task, as the
// CANopen thread does. A communication reset the device asks for is carried
// out as the thread does it. The bench starts after the first millisecond
// (boot-up sent, pre-operational). The far end speaks as a CANopen master (SDO
// client, NMT). The dictionary's records are back at their defaults for
// every bench; one bench at a time. NACHINIT, when given, runs after every
// successful stack initialisation, where the thread registers the profile's
// object callbacks.

#include "Application/Regler/CANopenNodeBindings/CANopen.h"

#include "platform/Can.h"

#include <cstdint>
#include <memory>
#include <vector>

class CanopenPruefstand {
public:
    explicit CanopenPruefstand(int nodeId = 1, void (*nachInit)() = nullptr);
    ~CanopenPruefstand();
    CanopenPruefstand(const CanopenPruefstand &) = delete;
    CanopenPruefstand &operator=(const CanopenPruefstand &) = delete;

    // Result of the stack initialisation.
    CO_ReturnError_t initErgebnis() const { return init_; }
    // MS milliseconds of device time.
    void schritt(int ms = 1);
    // Communication resets carried out so far.
    int resets() const { return resets_; }

    // A frame from the bus.
    void senden(uint32_t id, std::vector<uint8_t> daten);
    void nmt(uint8_t befehl, uint8_t knoten = 0) { senden(0x000, {befehl, knoten}); }
    // Frames the device sent since the last call (error frames never).
    std::vector<platform::CanFrame> gesendet();
    // Frames with identifier ID among them.
    static std::vector<platform::CanFrame> mitId(const std::vector<platform::CanFrame> &rahmen, uint32_t id);

    // SDO client: 0 or the abort code; a missing answer is 0xFFFFFFFF.
    uint32_t sdoLesen(uint16_t index, uint8_t sub, std::vector<uint8_t> &wert);
    uint32_t sdoSchreiben(uint16_t index, uint8_t sub, const std::vector<uint8_t> &wert, bool segmentiert = false);
    // Little-endian helpers.
    uint32_t lesenU32(uint16_t index, uint8_t sub);
    uint32_t schreibenU32(uint16_t index, uint8_t sub, uint32_t wert, int bytes = 4);

    std::shared_ptr<platform::CanLoopbackBus> bus() const { return bus_; }
    int nodeId() const { return nodeId_; }

private:
    // The next SDO answer (stepping up to 100 ms), or false.
    bool sdoAntwort(platform::CanFrame &antwort);

    // Stack initialisation as the thread makes it.
    void init();

    std::shared_ptr<platform::CanLoopbackBus> bus_;
    int nodeId_;
    void (*nachInit_)();
    CO_ReturnError_t init_;
    int resets_ = 0;
    uint16_t ms_ = 0;
    std::vector<platform::CanFrame> gesendet_;
};
