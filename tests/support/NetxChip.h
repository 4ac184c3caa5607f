#pragma once
// The netX51 chip model with one of its firmwares in this process, behind
// "/dev/spidev0.0" of the host's SPI layer: the interface thread under test
// and the test share it under one lock.
#include "Netx51Model.h"

#include <memory>
#include <mutex>
#include <string>

class NetxChip {
public:
    // Answers for "/dev/spidev0.0" from now until destroyed.
    explicit NetxChip(std::unique_ptr<sim::NetxFirmware> firmware);
    ~NetxChip();
    NetxChip(const NetxChip &) = delete;
    NetxChip &operator=(const NetxChip &) = delete;

    // One console line of the firmware without its word; a command that
    // waits for the unit is waited for (at most 5 s).
    std::string befehl(const std::string &zeile);

    std::mutex sperre;
    sim::Netx51Model model;
};
