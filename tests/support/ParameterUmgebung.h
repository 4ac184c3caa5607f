#pragma once
#include <vector>

// A known parameter state for one test: every RAM value of every zone at its
// initial value, nothing unsaved, the stored words of every stored parameter
// holding its initial value, the controller fields cleared, the
// configuration word derived from the initial values (a unit without
// distributors, degC, pressure off, l/min), err8 cleared, the
// write-behind queue empty. The EEPROM files of the test process lie in a
// folder of their own, opened on the first call.

void SetzeParameterZurueck();

// One start of the unit's parameter store on the host root in force: alarm
// states back to process start, both EEPROM files and the alarm-log file
// opened (created when missing), err8 cleared, then the start-up load.
void StarteParameterSpeicher();

// Fills the write-behind queue with stores of 400 distinct main-EEPROM
// words that no parameter uses (words 1440 to 1839): the next store of a
// parameter's word finds the queue full.
void FuelleEAStackMitFremdenWorten();

// While it lives, the main EEPROM file of the test process (with
// AUCH_EXTERN the external one too) is gone (moved aside) and the store has
// learnt so from a failed word write: it knows it cannot write the device.
// The destructor brings the files back and makes the store writable again
// (one word written).
class UnbeschreibbaresEeprom {
public:
    explicit UnbeschreibbaresEeprom(bool auchExtern = false);
    ~UnbeschreibbaresEeprom();
    UnbeschreibbaresEeprom(const UnbeschreibbaresEeprom &) = delete;
    UnbeschreibbaresEeprom &operator=(const UnbeschreibbaresEeprom &) = delete;

private:
    bool extern_;
};

// The RAM image of every parameter (0..470) in every zone, the value of
// (index, zone) at index x 16 + zone, to show that a refused write changed
// nothing.
using ParameterAbbild = std::vector<int>;
ParameterAbbild stParameterAbbild();
