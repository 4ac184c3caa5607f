#pragma once
// The Profibus controller model and its DP master (sim/Vpc3Model.h) in
// process, as the unit's SPI link: every chip access of the unit goes to
// the model. The reset line is the host root's GPIO 128 value file (the
// root must exist before the object); interrupt line edges are counted,
// and serve() runs the unit's interrupt service for them as the fieldbus
// interrupt thread would. One object at a time; stepped, no threads.
#include "Vpc3Model.h"

#include <string>

class ProfibusChip {
public:
    ProfibusChip();
    ~ProfibusChip();
    ProfibusChip(const ProfibusChip &) = delete;
    ProfibusChip &operator=(const ProfibusChip &) = delete;

    // A console line of the master ("prm 0800..."), its answer.
    std::string dp(const std::string &line);
    // Runs vpc3_isr for every edge of the interrupt line since the last
    // call (as the interrupt thread does); returns how often it ran.
    int serve();
    // One bus cycle of the master, then serve().
    void cycle();
    // Parameters of ident 06A6 and the configuration HEX; true when both
    // were taken and the slave exchanges data.
    bool configure(const std::string &cfgHex);

    sim::Vpc3Model chip;
    sim::DpMaster master{chip};
    int edges = 0;
};

// The standard parameter telegram of a DP-V0 master for ident 0x06A6.
extern const char *const kDpPrm;
// Configuration bytes of modules 2, 4, 6 and 7.
extern const char *const kModul2;
extern const char *const kModul4;
extern const char *const kModul6;
extern const char *const kModul7;
