#pragma once
// The unit's zone control closed over the simulator's plant, in stepped
// time. The test plays the part of the sequence control: the unit on,
// heating and cooling released, pump and main contactor on, and the set
// point written into SOLLWERT_AKT (the set-point selection turns it into
// the controller's target every 50 ms). Used by the tests and by the
// control benchmark.

#include "support/UnitHarness.h"

#include <vector>

class Regelkreis {
public:
    // Starts the unit on H (controller initialisation and release) with the
    // plant's water and mould at START_C.
    Regelkreis(UnitHarness &h, double startC);

    // Switches the unit on (as the sequence control would) with the set
    // point SOLLWERT_C in degC.
    void Einschalten(double sollwertC);
    void Sollwert(double sollwertC);

    // The control sensor's value as the unit measures it, degC.
    double Istwert() const;

    // Runs SEKUNDEN of unit time, recording the actual value once a
    // second into verlauf().
    void Laufen(double sekunden);
    const std::vector<double> &verlauf() const { return verlauf_; }

    // The response to the set point change that started at sample
    // AB_SAMPLE of verlauf() (towards ZIEL_C, from a value below or above).
    struct Antwort {
        double ueberschwingenK = 0; // beyond the target, against the direction of the step
        double ausregelzeitS = -1;  // until the value stays within +-BAND_K of the target (-1: never)
        double abweichungK = 0;     // mean deviation over the last minute
        double groessteAbweichungK = 0; // largest |deviation| after settling
    };
    Antwort Auswerten(size_t abSample, double zielC, double bandK) const;

private:
    UnitHarness &h_;
    std::vector<double> verlauf_;
};
