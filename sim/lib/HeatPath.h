#pragma once
// The way of the heat from the heater to the control sensor, which the
// plant's single water lump leaves out:
//
//   heater power -> element (own heat capacity) -> water lump
//   water at the heater outlet -> flow line (plug flow) -> thermowell -> sensor
//
// - The heater element heats itself first and gives its heat to the water
//   through its surface; switched off, it goes on heating the water until
//   it has cooled to the water temperature (after-heating).
// - The flow line between the heater outlet and the sensors in it holds a
//   volume of water that the sensors see only once the pump has pushed it
//   through: the delay is that volume over the flow, and without flow the
//   sensors see the same water.
// - The thermowell around each flow-line sensor follows the water with a
//   first-order lag, before the sensor's own lag (the plant's sensorLagS).
//
// With `lumped` = 1 the path is left out altogether: the heater's power
// goes straight into the water and the sensors see the water lump, as the
// plant did before it had this path (tests written for that plant select
// it).
//
// Thread: not thread-safe; the plant's owner calls it.

#include <deque>

namespace sim {

// Settings of the path, keys of the plant's configuration (their table,
// heatPathParameterTable(), is declared beside the plant's own).
struct HeatPathParameters {
    double lumped = 0.0;          // 1: the single-lump plant, without this path
    double elementHeatJk = 2500.0; // heater elements of 9 kW (sheath, filling, wire), J/K
    double elementUaWk = 350.0;   // element surface to flowing water, W/K (about 26 K above the water at 9 kW)
    double flowLineVolumeL = 0.9; // water between heater outlet and flow-line sensors, l (1.5 s at 36 l/min)
    double wellLagS = 8.0;        // thermowell of the flow-line sensors, s
};

class HeatPath {
public:
    // Element, flow line and well all at WATER_C.
    void reset(double waterC);

    // Advances the element by H seconds with the heater putting HEAT_W into
    // it and the water at WATER_C; returns the mean heat the water got over
    // those seconds, W.
    double toWater(const HeatPathParameters &p, double heatW, double waterC, double h);

    // Advances the flow line and the well by H seconds, with the heater
    // outlet at WATER_C and FLOW_LPM through the line; returns the
    // temperature the well gives the flow-line sensors, degC.
    double atSensor(const HeatPathParameters &p, double waterC, double flowLpm, double h);

    double elementTemp() const { return element_; }

private:
    struct Sample {
        double litres; // water through the line so far when this sample entered it
        double tempC;
    };

    double element_ = 0.0;
    double well_ = 0.0;
    double litres_ = 0.0;
    std::deque<Sample> line_;
};

} // namespace sim
