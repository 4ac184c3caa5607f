#pragma once
// The plant behind the IO boards: the unit's water circuit with its heater
// stages, heat exchanger, pump, expansion tank with float switches, the
// mould, and the circuits of the water distributors.
//
// The model is plain C++ and has no clock of its own: step(seconds) advances
// it by simulated time, so tests can run an hour of operation in a fraction
// of a second. Its inputs are the outputs the unit last sent on the bus
// (setOutputs); its results are the sensor readings (reading()), with first-
// order sensor lag and a small seeded pseudo-noise, so two runs with the same
// inputs give the same numbers.
//
// Parameters come from a plain text file of "key = value" lines ('#' starts
// a comment); every key has a default that describes a 9 kW water unit.
// Between the heater and the flow-line sensors lies the heat path
// (HeatPath.h): the heater element's own heat, the flow line's transport
// delay and the thermowell; `lumped_plant = 1` leaves it out.
//
// Thread: not thread-safe; one owner (the unit-sim loop or a test) calls it.

#include "HeatPath.h"

#include <array>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Tunable plant parameters, all in SI-like engineering units.
struct PlantParameters {
    double heater1Kw = 6.0;          // heater stage 1 (solid-state relay)
    double heater2Kw = 3.0;          // heater stage 2
    double waterVolumeL = 6.0;       // water in pipes, heater and pump
    double tankVolumeL = 10.0;       // expansion tank
    double tankStartL = 7.0;         // tank contents at start
    double floatLowL = 2.0;          // lower float switch wet above this
    double floatMiddleL = 5.0;       // middle float switch
    double floatHighL = 8.0;         // upper float switch
    double fillLpm = 6.0;            // filling valve, l/min
    double drainLpm = 4.0;           // emptying valve, l/min
    double leakLpm = 0.0;            // permanent leak, l/min
    double fillWaterC = 15.0;        // temperature of the fresh water
    double mainsBar = 4.0;           // filling-line pressure (from the cooling-water supply)
    double coolerUaWk = 1500.0;      // heat exchanger at full opening, W/K
    double coolingWaterC = 15.0;     // cooling-water inlet temperature
    double coolingWaterLpm = 20.0;   // cooling-water flow through the exchanger
    double coolingWaterDiffBar = 3.0; // cooling-water differential pressure
    double pumpMaxLpm = 36.0;        // pump at full speed, open circuit (within the flow sensor's 2..40 l/min)
    double pumpMaxBar = 5.0;         // pump head at full speed, closed circuit
    double pumpKw = 0.4;             // pump heat into the water at full speed
    double flowLagS = 1.0;           // flow and pressure settle with this time constant
    double mouldMassKg = 200.0;      // steel mould
    double mouldUaWk = 400.0;        // water to mould, W/K
    double mouldLossWk = 25.0;       // mould to ambient, W/K
    double lossWk = 10.0;            // unit's pipes and tank to ambient, W/K
    double ambientC = 25.0;
    double staticBar = 0.5;          // vessel pressure of cold water
    double limiterC = 180.0;         // safety temperature limiter trips here
    double sensorLagS = 2.0;         // temperature sensors' time constant
    double noiseC = 0.03;            // noise amplitude of temperature readings
    double seed = 1.0;               // noise seed
    double distributorFlow = 0.0;    // 1: pump flow follows the distributor valves
    double circuitLoadW = 0.0;       // heat the process puts into each distributor circuit's water
    double circuitLoadStepW = 0.0;   // circuit k takes circuitLoadW + k x this
    double coolingValveProportional = 0.0; // 1: the cooling valve opens as its analog demand says

    // Water and air side: the external circuit, the gas cushion of the
    // closed system, the filling line and the supplies a technician connects.
    // The defaults describe a sound, filled unit with cooling water and
    // without compressed air; with all outputs off it reads as it would
    // without this block (vessel at static_bar, filling line at mains_bar).
    double circuitVolumeL = 3.0;     // external circuit (hoses, mould), filled from the tank by the pump
    double circuitStartL = 3.0;      // its contents at start
    double vesselGasL = 2.0;         // gas of the closed system besides the tank's free space
    double fillLineDropBar = 1.0;    // the filling line's pressure drop while water flows in
    double waterChangeLpm = 12.0;    // water-change valve, l/min (pumped out of the return)
    double airBar = 6.0;             // compressed-air supply
    double airLagS = 5.0;            // the vessel follows the air supply with this time constant
    double coolingWaterConnected = 1.0; // 0: no cooling water (no differential pressure, no cooling,
                                        // and the filling line, fed from it, without pressure)
    double airConnected = 0.0;       // 1: compressed air at the emptying valve

    // Pump circuit and cooling water as the filled unit's checks see them:
    // the shut-off valve of the short-circuit hose (set by the technician),
    // the DavOzer valve (extension output 0x04, energised: consumer path
    // closed, the water runs through the unit's bypass), and the cooling
    // water's differential pressure, which falls as the cooling valve opens.
    double stopcockClosed = 0.0;     // 1: the shut-off valve is closed: no flow, full pump head
    double davozerBypass = 0.1;      // flow through the bypass, fraction of the open flow
    double coolingWaterOpenRatio = 0.7; // differential pressure with the cooling valve open, fraction

    // Heater element, flow line and thermowell between heater and sensors.
    HeatPathParameters heatPath;
};

// One row of a parameter table (for the config file and the console).
template <typename Settings>
struct ParameterInfo {
    const char *key;
    double Settings::*field;
    double min;
    double max;
    const char *meaning;
};
using PlantParameterInfo = ParameterInfo<PlantParameters>;
const std::vector<PlantParameterInfo> &plantParameterTable();
// The keys of PlantParameters::heatPath (set and read by the plant
// functions below as well).
using HeatPathParameterInfo = ParameterInfo<HeatPathParameters>;
const std::vector<HeatPathParameterInfo> &heatPathParameterTable();

// Sets the row KEY of TABLE in TARGET when VALUE lies in its range. KNOWN
// tells whether the table has the key; ERROR gets the reason of a refusal.
template <typename Settings>
bool setFromTable(const std::vector<ParameterInfo<Settings>> &table, Settings &target, const std::string &key,
    double value, std::string *error, bool *known)
{
    for (const auto &row : table) {
        if (key != row.key)
            continue;
        *known = true;
        if (!(value >= row.min && value <= row.max)) {
            if (error) {
                char range[64];
                std::snprintf(range, sizeof range, " must lie in %g..%g", row.min, row.max);
                *error = key + range;
            }
            return false;
        }
        target.*row.field = value;
        return true;
    }
    *known = false;
    return false;
}

// Sets KEY to VALUE when the key exists and the value lies in its range;
// otherwise leaves P unchanged and puts the reason into ERROR.
bool setPlantParameter(PlantParameters &p, const std::string &key, double value, std::string *error);
bool getPlantParameter(const PlantParameters &p, const std::string &key, double *value);

// Reads "key = value" lines from TEXT into P. Every line is checked; the
// valid ones are taken and each bad line gives one message in ERRORS
// ("line N: ...") so that a typo cannot pass unnoticed.
bool parsePlantConfig(const std::string &text, PlantParameters &p, std::vector<std::string> *errors);

// What the plant reads from the last request of the unit.
struct PlantOutputs {
    uint16_t outWord = 0;      // base-board output word
    uint8_t outWordErw = 0;    // extension output word
    uint8_t outWordDiagnose = 0;
    int pumpAnalog = 0;        // per mille; 0 with the pump bit on = fixed-speed pump
    int valveAnalog = 0;       // per mille
    int coolingAnalog = 0;     // per mille; opens a proportional cooling valve (see the parameters)
    int heatingAnalog = 0;     // per mille (recorded only)
    int istwertOut = 0;        // actual-value analog output (recorded only)
    std::array<int, 16> circuitValve{}; // distributor valve outputs, per mille
};

// Output bits of the base-board word, extension word.
namespace out {
constexpr uint16_t Cooling1 = 0x0001;
constexpr uint16_t MainContactor = 0x0002;
constexpr uint16_t PumpReverse = 0x0004;
constexpr uint16_t WaterChange = 0x0008;
constexpr uint16_t Pump = 0x0010;
constexpr uint16_t Filling = 0x0020;
constexpr uint16_t Heater2 = 0x0040;
constexpr uint16_t Heater1 = 0x0080;
constexpr uint16_t SystemClosure = 0x0100;
constexpr uint16_t LimiterReset = 0x1000;
constexpr uint16_t Emptying = 0x2000;
constexpr uint8_t ErwCooling2 = 0x01;
constexpr uint8_t ErwDavOzer = 0x04;
} // namespace out

// Stuck open means stuck in the energised position: for the system closure
// vented, for the DavOzer valve the bypass open (consumer path closed).
enum class Valve { Cooling, Cooling2, Filling, Emptying, WaterChange, SystemClosure, DavOzer };
constexpr int kValveCount = static_cast<int>(Valve::DavOzer) + 1;
enum class Stuck { No, Open, Closed };

// Plant-side faults (board-side faults live in the Simulator).
struct PlantFaults {
    bool lowLevel = false;        // float switches read dry whatever the level
    bool motorProtection = false; // pump motor protection tripped: pump stops
    bool motorProtection2 = false;
    bool limiterForced = false;   // limiter reads tripped and blocks the heaters
    bool phaseMissing = false;    // heaters lose a third of their power
    bool wrongRotation = false;   // pump delivers a fifth of its flow
    std::array<Stuck, kValveCount> valves{};
};

// Quantities the plant exposes as sensor readings (lagged, with noise).
enum class Quantity {
    WaterTemp,        // the unit's internal control sensor, in the flow line after the heater
    FlowLineTemp,     // to the mould
    ReturnTemp,       // from the mould
    MouldTemp,        // mould surface (film / external sensor)
    Flow,             // l/min
    FlowLinePressure, // bar
    VesselPressure,   // bar
    CoolingInTemp,
    CoolingOutTemp,
    MotorTemp,
    CoolingDiffPressure, // bar
    FillPressure,     // bar
    Count
};

class Plant {
public:
    explicit Plant(const PlantParameters &p = PlantParameters());

    PlantParameters &parameters() { return p_; }
    const PlantParameters &parameters() const { return p_; }
    PlantFaults &faults() { return faults_; }
    const PlantFaults &faults() const { return faults_; }

    void setOutputs(const PlantOutputs &o) { outputs_ = o; }
    const PlantOutputs &outputs() const { return outputs_; }

    // Advances the model by SECONDS of simulated time (negative or NaN: no
    // change). Long steps are cut into sub-steps of at most 0.1 s.
    void step(double seconds);
    double time() const { return time_; }

    // Sensor reading of Q (lagged, with noise).
    double reading(Quantity q) const { return readings_[static_cast<size_t>(q)]; }
    // True state, without lag and noise.
    double waterTemp() const { return tWater_; }
    double elementTemp() const { return heatPath_.elementTemp(); }
    double mouldTemp() const { return tMould_; }
    double flowLpm() const { return flow_; }
    double pressureBar() const { return pressure_; }
    double tankLitres() const { return tank_; }
    // Distributor circuit K (0..15): flow in l/min and return temperature.
    // A circuit's return lies between the mould and the supply temperature
    // by its exchange with the mould, plus the rise its heat load gives at
    // its flow (load / (flow x heat capacity + 50 W/K), the 50 W/K standing
    // for the losses of a stagnant circuit).
    double circuitFlow(int k) const;
    double circuitTemp(int k) const;
    double returnPressureBar() const { return returnPressure_; }

    // Float switches as the base board reads them (1 = wet).
    bool floatLow() const;
    bool floatMiddle() const;
    bool floatHigh() const;
    bool limiterTripped() const { return limiterTripped_ || faults_.limiterForced; }
    double terminalTemp() const;

    // Mean heater power and cooling valve opening over the last second, 0..1.
    double heaterDuty() const { return heaterDuty_; }
    double coolingDuty() const { return coolingDuty_; }
    double pumpSpeed() const { return speed_; }
    // Rising edges of the relays counted by the base board.
    uint32_t relayCount() const { return relayCount_; }

    // Directly sets the water and mould temperature (tests, console).
    void setTemperatures(double waterC, double mouldC);

    // Water and air side (see the parameters' last block).
    // Water in the external circuit, l.
    double circuitLitres() const { return water_.circuit; }
    // Gauge pressure of the gas cushion (0 while the system is open).
    double cushionBar() const;
    // The system closure valve vents the vessel (output 0x100 energised).
    bool systemOpen() const;
    // Pressure in the filling line before the filling valve, bar.
    double fillLineBar() const;
    // The technician pours LITRES into the tank (negative: none).
    void addWater(double litres);
    // The technician connects or disconnects the cooling water and the
    // compressed air (the parameters cooling_water_connected, air_connected).
    void connectCoolingWater(bool on) { p_.coolingWaterConnected = on ? 1.0 : 0.0; }
    void connectCompressedAir(bool on) { p_.airConnected = on ? 1.0 : 0.0; }
    // The technician closes or opens the shut-off valve of the short-circuit
    // hose (the parameter stopcock_closed).
    void closeStopcock(bool closed) { p_.stopcockClosed = closed ? 1.0 : 0.0; }

private:
    void subStep(double h);
    void snapSensors();
    bool valveOpen(Valve v, bool commanded) const;
    double noise();
    // Water and air side: what flows in and out of the unit in H seconds.
    // Returns the litres that came in through the filling valve.
    double stepWaterSide(double h, double pumpLpm);
    double gasVolumeL() const;
    double vesselBar() const;
    bool coolingWaterOn() const { return p_.coolingWaterConnected >= 0.5; }
    // Cooling-water differential pressure at cooling valve opening OPEN (0..1).
    double coolingDiffBar(double open) const;

    PlantParameters p_;
    PlantFaults faults_;
    PlantOutputs outputs_;
    double time_ = 0.0;
    double tWater_;
    double tMould_;
    double tReturn_;
    double tCoolOut_;
    double tMotor_;
    double flow_ = 0.0;
    double pressure_ = 0.0;
    double returnPressure_ = 0.0;
    double tank_;
    double speed_ = 0.0;
    double heaterDuty_ = 0.0;
    double coolingDuty_ = 0.0;
    bool limiterTripped_ = false;
    uint32_t relayCount_ = 0;
    uint16_t lastRelays_ = 0;
    uint64_t rng_;
    std::array<double, static_cast<size_t>(Quantity::Count)> sensors_{};
    std::array<double, static_cast<size_t>(Quantity::Count)> readings_{};
    std::array<double, 16> circuitFlow_{};
    std::array<double, 16> circuitTemp_{};
    double circuitHeat_ = 0.0; // heat the circuits' return flows carry into the water, W

    // Water and air side.
    struct WaterSide {
        double circuit = 0.0;   // water in the external circuit, l
        double gasBarL = 0.0;   // gas cushion: absolute pressure x volume, bar l
        bool flowingIn = false; // the filling valve lets water in now
    };
    WaterSide water_;

    HeatPath heatPath_;
};

} // namespace sim
