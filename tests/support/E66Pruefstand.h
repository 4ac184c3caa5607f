#pragma once
// The EUROMAP 66 profile on the stepped CANopen bench: the unit's
// parameters at their initial values (degC, no distributors), the profile's
// records, blocks and refresh at process start, its callbacks registered
// after every stack initialisation as the thread does, the thread start's
// E66Init made, remote mode on or off as asked, no alarm active, ready to
// be switched on (release closed, mains and limiter sound). One at a time.
#include "support/CanopenPruefstand.h"

#include <cstdint>
#include <vector>

class E66Pruefstand : public CanopenPruefstand {
public:
    explicit E66Pruefstand(bool remote = true);

    // Expedited SDO write of the low BYTES bytes of WERT; 0 or the abort code.
    uint32_t schreiben(uint16_t index, uint8_t sub, int32_t wert, int bytes);
    // SDO read as a signed value of the object's length (unsigned for one
    // byte); ABBRUCH gets 0 or the abort code.
    int32_t lesen(uint16_t index, uint8_t sub, uint32_t *abbruch = nullptr);

    // NMT start of this node.
    void operational();
    // N refresh calls of the idle loop, each after 100 ms of bench time.
    void refresh(int n = 1);
    // RPDO N (1 to 4) with DATEN.
    void rpdo(int n, std::vector<uint8_t> daten);
};
