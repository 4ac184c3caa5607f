#pragma once
// The unit's zone control closed over the simulator's plant, in stepped
// time, with the unit's own sequence control: the test switches the unit
// on as the on key does and writes set point 1 as the operator does; the
// sequence control starts the pump, releases heating, cooling and the main
// contactor and turns the set point into the controller's target every
// 50 ms. Used by the tests and by the control benchmark.

#include "support/UnitHarness.h"

#include <array>
#include <cstdint>
#include <vector>

class Regelkreis {
public:
    // Starts the unit on H (controller initialisation and release) with the
    // plant's water and mould at START_C.
    Regelkreis(UnitHarness &h, double startC);

    // Switches the unit on (as the on key does) with set point 1 at
    // SOLLWERT_C in degC.
    void Einschalten(double sollwertC);
    void Sollwert(double sollwertC);

    // The control sensor's value as the unit measures it, degC.
    double Istwert() const;

    // Runs SEKUNDEN of unit time, recording the actual value once a
    // second into verlauf() and counting the switch-ons of the outputs.
    void Laufen(double sekunden);
    const std::vector<double> &verlauf() const { return verlauf_; }

    // Switch-ons so far of the base-board output BIT (u16_OutWord as the
    // boards received it, e.g. sim::out::Pump).
    long Einschaltungen(uint16_t bit) const;

    // The response to the set point change that started at sample
    // AB_SAMPLE of verlauf() (towards ZIEL_C, from a value below or above).
    struct Antwort {
        double ueberschwingenK = 0; // beyond the target, against the direction of the step
        double ausregelzeitS = -1;  // until the value stays within +-BAND_K of the target (-1: never)
        double abweichungK = 0;     // mean deviation over the last minute
        double groessteAbweichungK = 0; // largest |deviation| after settling
        double bandUntenK = 0, bandObenK = 0; // lowest and highest deviation over the last 10 minutes
    };
    Antwort Auswerten(size_t abSample, double zielC, double bandK) const;

private:
    UnitHarness &h_;
    std::vector<double> verlauf_;
    std::array<long, 16> einschaltungen_{};
    uint16_t ausgaengeAlt_ = 0;
};
