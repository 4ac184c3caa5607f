#include "Plant.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace sim {

namespace {

constexpr double kWaterHeat = 4186.0; // J/(kg K)
constexpr double kSteelHeat = 460.0;
constexpr double kMaxSubStep = 0.1;   // s
constexpr double kStillCircuitWk = 50.0; // losses of a circuit without flow, W/K
constexpr double kAtmBar = 1.013;       // absolute pressure of a vented vessel
constexpr double kMinGasL = 0.05;       // the gas cushion is never squeezed below this

#define P_ROW(key, field, lo, hi, text) {key, &PlantParameters::field, lo, hi, text}
const std::vector<PlantParameterInfo> kTable = {
    P_ROW("heater1_kw", heater1Kw, 0, 100, "heater stage 1, kW"),
    P_ROW("heater2_kw", heater2Kw, 0, 100, "heater stage 2, kW"),
    P_ROW("water_volume_l", waterVolumeL, 0.5, 200, "water in pipes, heater and pump, l"),
    P_ROW("tank_volume_l", tankVolumeL, 1, 500, "expansion tank, l"),
    P_ROW("tank_start_l", tankStartL, 0, 500, "tank contents at start, l"),
    P_ROW("float_low_l", floatLowL, 0, 500, "lower float switch level, l"),
    P_ROW("float_middle_l", floatMiddleL, 0, 500, "middle float switch level, l"),
    P_ROW("float_high_l", floatHighL, 0, 500, "upper float switch level, l"),
    P_ROW("fill_lpm", fillLpm, 0, 100, "filling valve, l/min"),
    P_ROW("drain_lpm", drainLpm, 0, 100, "emptying valve, l/min"),
    P_ROW("leak_lpm", leakLpm, 0, 100, "permanent leak, l/min"),
    P_ROW("fill_water_c", fillWaterC, 0, 100, "fresh-water temperature, degC"),
    P_ROW("mains_bar", mainsBar, 0, 16, "filling-line pressure, bar"),
    P_ROW("cooler_ua_w_per_k", coolerUaWk, 0, 100000, "heat exchanger at full opening, W/K"),
    P_ROW("cooling_water_c", coolingWaterC, 0, 100, "cooling-water inlet, degC"),
    P_ROW("cooling_water_lpm", coolingWaterLpm, 0.1, 1000, "cooling-water flow, l/min"),
    P_ROW("cooling_water_diff_bar", coolingWaterDiffBar, 0, 16, "cooling-water differential pressure, bar"),
    P_ROW("pump_max_lpm", pumpMaxLpm, 0, 1000, "pump flow at full speed, l/min"),
    P_ROW("pump_max_bar", pumpMaxBar, 0, 25, "pump head at full speed, bar"),
    P_ROW("pump_kw", pumpKw, 0, 20, "pump heat into the water at full speed, kW"),
    P_ROW("flow_lag_s", flowLagS, 0.01, 60, "flow and pressure time constant, s"),
    P_ROW("mould_mass_kg", mouldMassKg, 1, 100000, "mould mass (steel), kg"),
    P_ROW("mould_ua_w_per_k", mouldUaWk, 0, 100000, "water to mould, W/K"),
    P_ROW("mould_loss_w_per_k", mouldLossWk, 0, 10000, "mould to ambient, W/K"),
    P_ROW("loss_w_per_k", lossWk, 0, 10000, "unit to ambient, W/K"),
    P_ROW("ambient_c", ambientC, -20, 60, "ambient temperature, degC"),
    P_ROW("static_bar", staticBar, 0, 10, "vessel pressure of cold water, bar"),
    P_ROW("limiter_c", limiterC, 20, 450, "safety temperature limiter, degC"),
    P_ROW("sensor_lag_s", sensorLagS, 0, 60, "temperature sensor time constant, s"),
    P_ROW("noise_c", noiseC, 0, 5, "noise amplitude of temperature readings, K"),
    P_ROW("seed", seed, 0, 4294967295.0, "noise seed"),
    P_ROW("distributor_flow", distributorFlow, 0, 1, "1: pump flow follows the distributor valves"),
    P_ROW("circuit_load_w", circuitLoadW, 0, 100000, "process heat into each distributor circuit, W"),
    P_ROW("circuit_load_step_w", circuitLoadStepW, 0, 10000, "circuit k takes circuit_load_w + k x this, W"),
    P_ROW("cooling_valve_proportional", coolingValveProportional, 0, 1,
          "1: proportional cooling valve opened by its analog demand, 0: solenoid valve"),
    P_ROW("circuit_volume_l", circuitVolumeL, 0, 500, "external circuit the pump fills from the tank, l"),
    P_ROW("circuit_start_l", circuitStartL, 0, 500, "external circuit contents at start, l"),
    P_ROW("vessel_gas_l", vesselGasL, 0.1, 500, "gas of the closed system besides the tank's free space, l"),
    P_ROW("fill_line_drop_bar", fillLineDropBar, 0, 16, "filling-line pressure drop while water flows in, bar"),
    P_ROW("water_change_lpm", waterChangeLpm, 0, 100, "water-change valve, l/min"),
    P_ROW("air_bar", airBar, 0, 16, "compressed-air supply, bar"),
    P_ROW("air_lag_s", airLagS, 0.1, 600, "vessel pressure follows the air supply with this time constant, s"),
    P_ROW("cooling_water_connected", coolingWaterConnected, 0, 1, "1: cooling water connected"),
    P_ROW("air_connected", airConnected, 0, 1, "1: compressed air connected to the emptying valve"),
    P_ROW("stopcock_closed", stopcockClosed, 0, 1, "1: shut-off valve of the short-circuit hose closed"),
    P_ROW("davozer_bypass", davozerBypass, 0, 1, "DavOzer valve energised: bypass flow, fraction of the open flow"),
    P_ROW("cooling_water_open_ratio", coolingWaterOpenRatio, 0, 1,
          "cooling-water differential pressure with the cooling valve open, fraction of the closed"),
};
#undef P_ROW

std::string trim(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return std::string();
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

} // namespace

const std::vector<PlantParameterInfo> &plantParameterTable() { return kTable; }

bool setPlantParameter(PlantParameters &p, const std::string &key, double value, std::string *error)
{
    bool known = false;
    if (setFromTable(kTable, p, key, value, error, &known))
        return true;
    if (!known && setFromTable(heatPathParameterTable(), p.heatPath, key, value, error, &known))
        return true;
    if (!known && error)
        *error = "unknown parameter " + key;
    return false;
}

bool getPlantParameter(const PlantParameters &p, const std::string &key, double *value)
{
    for (const auto &row : kTable) {
        if (key == row.key) {
            *value = p.*row.field;
            return true;
        }
    }
    for (const auto &row : heatPathParameterTable()) {
        if (key == row.key) {
            *value = p.heatPath.*row.field;
            return true;
        }
    }
    return false;
}

bool parsePlantConfig(const std::string &text, PlantParameters &p, std::vector<std::string> *errors)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++number;
        const auto hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        line = trim(line);
        if (line.empty())
            continue;
        const auto eq = line.find('=');
        std::string error;
        if (eq == std::string::npos) {
            error = "expected key = value";
        } else {
            const std::string key = trim(line.substr(0, eq));
            const std::string text = trim(line.substr(eq + 1));
            char *end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            if (text.empty() || end == nullptr || *end != '\0')
                error = "not a number: " + text;
            else
                setPlantParameter(p, key, value, &error);
        }
        if (!error.empty()) {
            ok = false;
            if (errors)
                errors->push_back("line " + std::to_string(number) + ": " + error);
        }
    }
    return ok;
}

Plant::Plant(const PlantParameters &p)
    : p_(p)
    , tWater_(p.ambientC)
    , tMould_(p.ambientC)
    , tReturn_(p.ambientC)
    , tCoolOut_(p.coolingWaterC)
    , tMotor_(p.ambientC)
    , pressure_(p.staticBar)
    , returnPressure_(p.staticBar)
    , tank_(std::min(p.tankStartL, p.tankVolumeL))
    , rng_(static_cast<uint64_t>(p.seed) * 0x9E3779B97F4A7C15ULL + 0x1234567ULL)
{
    for (int k = 0; k < 16; ++k)
        circuitTemp_[k] = p.ambientC;
    // A unit that holds water starts closed at its static pressure; an
    // empty one at ambient pressure.
    water_.circuit = std::clamp(p.circuitStartL, 0.0, p.circuitVolumeL);
    const double start = tank_ + water_.circuit > 0.0 ? p.staticBar : 0.0;
    water_.gasBarL = (start + kAtmBar) * gasVolumeL();
    pressure_ = returnPressure_ = start;
    if (p.coolingWaterConnected < 0.5)
        tCoolOut_ = p.ambientC;
    heatPath_.reset(tWater_);
    snapSensors();
}

void Plant::snapSensors()
{
    using Q = Quantity;
    auto set = [this](Q q, double v) { sensors_[static_cast<size_t>(q)] = v; };
    set(Q::WaterTemp, tWater_);
    set(Q::FlowLineTemp, tWater_);
    set(Q::ReturnTemp, tReturn_);
    set(Q::MouldTemp, tMould_);
    set(Q::Flow, flow_);
    set(Q::FlowLinePressure, pressure_);
    set(Q::VesselPressure, vesselBar());
    set(Q::CoolingInTemp, coolingWaterOn() ? p_.coolingWaterC : p_.ambientC);
    set(Q::CoolingOutTemp, tCoolOut_);
    set(Q::MotorTemp, tMotor_);
    set(Q::CoolingDiffPressure, coolingDiffBar(0.0));
    set(Q::FillPressure, fillLineBar());
    readings_ = sensors_;
}

void Plant::setTemperatures(double waterC, double mouldC)
{
    tWater_ = tReturn_ = waterC;
    tMould_ = mouldC;
    for (auto &t : circuitTemp_)
        t = mouldC;
    heatPath_.reset(waterC);
    snapSensors();
}

double Plant::noise()
{
    // xorshift64*: cheap, deterministic, good enough for measuring noise.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    const uint64_t r = rng_ * 0x2545F4914F6CDD1DULL;
    return static_cast<double>(r >> 11) / 9007199254740992.0 * 2.0 - 1.0;
}

bool Plant::valveOpen(Valve v, bool commanded) const
{
    switch (faults_.valves[static_cast<size_t>(v)]) {
    case Stuck::Open: return true;
    case Stuck::Closed: return false;
    case Stuck::No: break;
    }
    return commanded;
}

bool Plant::floatLow() const { return !faults_.lowLevel && tank_ > p_.floatLowL; }
bool Plant::floatMiddle() const { return !faults_.lowLevel && tank_ > p_.floatMiddleL; }
bool Plant::floatHigh() const { return !faults_.lowLevel && tank_ > p_.floatHighL; }

double Plant::terminalTemp() const { return p_.ambientC + 5.0 + 4.0 * heaterDuty_; }

double Plant::circuitFlow(int k) const { return (k >= 0 && k < 16) ? circuitFlow_[k] : 0.0; }
double Plant::circuitTemp(int k) const { return (k >= 0 && k < 16) ? circuitTemp_[k] : 0.0; }

void Plant::step(double seconds)
{
    if (!(seconds >= 0.0))
        return;
    double left = seconds;
    while (left > 1e-12) {
        const double h = std::min(left, kMaxSubStep);
        subStep(h);
        left -= h;
    }
    // Readings: lagged sensors plus noise on the temperatures.
    const double n = p_.noiseC;
    for (size_t i = 0; i < sensors_.size(); ++i) {
        const auto q = static_cast<Quantity>(i);
        const bool temperature = q == Quantity::WaterTemp || q == Quantity::FlowLineTemp
            || q == Quantity::ReturnTemp || q == Quantity::MouldTemp || q == Quantity::CoolingInTemp
            || q == Quantity::CoolingOutTemp || q == Quantity::MotorTemp;
        readings_[i] = sensors_[i] + (temperature && n > 0.0 ? n * noise() : 0.0);
    }
}

void Plant::subStep(double h)
{
    const PlantOutputs &o = outputs_;
    time_ += h;

    // Pump: fixed speed when no analog demand comes with the pump bit.
    const bool pumpOn = (o.outWord & out::Pump) && !faults_.motorProtection && !faults_.motorProtection2;
    speed_ = pumpOn ? (o.pumpAnalog > 0 ? std::clamp(o.pumpAnalog / 1000.0, 0.0, 1.0) : 1.0) : 0.0;
    const bool reverse = (o.outWord & out::PumpReverse) != 0;

    // How open the consumer side is: 1 for the mould circuit, or the mean
    // distributor valve opening when the flow follows the distributors.
    double openness = 1.0;
    double sumOpen = 0.0;
    for (int k = 0; k < 16; ++k)
        sumOpen += std::clamp(o.circuitValve[k] / 1000.0, 0.0, 1.0);
    if (p_.distributorFlow >= 0.5)
        openness = std::clamp(sumOpen / 16.0, 0.02, 1.0);
    // The DavOzer valve leaves only its bypass open (the flow scales with
    // the square root of the openness); the closed shut-off valve nothing.
    if (valveOpen(Valve::DavOzer, o.outWordErw & out::ErwDavOzer))
        openness *= p_.davozerBypass * p_.davozerBypass;
    if (p_.stopcockClosed >= 0.5)
        openness = 0.0;

    double flowTarget = p_.pumpMaxLpm * speed_ * std::sqrt(openness);
    if (faults_.wrongRotation)
        flowTarget *= 0.2;
    if (reverse)
        flowTarget = -0.3 * flowTarget;
    if (tank_ <= 0.0 && !reverse)
        flowTarget *= 0.1; // pump runs dry
    double pressureTarget = p_.pumpMaxBar * speed_ * speed_ * (1.0 - 0.6 * openness);
    if (reverse)
        pressureTarget = -0.2 * pressureTarget;
    // A circuit still being primed builds little pressure.
    if (p_.circuitVolumeL > 0.0) {
        const double filled = water_.circuit / p_.circuitVolumeL;
        pressureTarget *= filled * filled;
    }
    const double a = std::min(1.0, h / p_.flowLagS);
    flow_ += (flowTarget - flow_) * a;

    // Vessel: the gas cushion of the closed system plus vapour pressure.
    const double vessel = vesselBar();
    pressure_ += (pressureTarget + vessel - pressure_) * a;
    returnPressure_ = vessel + 0.1 * std::max(0.0, pressure_ - vessel);

    // Tank and circuit: filling, draining, leak, priming; the gas cushion.
    const double inL = stepWaterSide(h, reverse ? 0.0 : flowTarget);

    // Heating: the main contactor feeds the stages; the limiter cuts them.
    if (tWater_ >= p_.limiterC)
        limiterTripped_ = true;
    if (limiterTripped_ && (o.outWord & out::LimiterReset) && tWater_ < p_.limiterC - 10.0)
        limiterTripped_ = false;
    double heat = 0.0;
    if ((o.outWord & out::MainContactor) && !limiterTripped())
        heat = ((o.outWord & out::Heater1) ? p_.heater1Kw : 0.0) + ((o.outWord & out::Heater2) ? p_.heater2Kw : 0.0);
    if (faults_.phaseMissing)
        heat *= 2.0 / 3.0;
    const double heaterMax = p_.heater1Kw + p_.heater2Kw;
    heat *= 1000.0;

    // Cooling: a solenoid valve follows its bit alone (the unit's analog
    // cooling demand goes nowhere then); a proportional valve, enabled by
    // the bit, opens as its analog demand says.
    double open1 = 0.0;
    if (valveOpen(Valve::Cooling, o.outWord & out::Cooling1)) {
        open1 = p_.coolingValveProportional >= 0.5 && o.coolingAnalog > 0
            ? std::clamp(o.coolingAnalog / 1000.0, 0.0, 1.0)
            : 1.0;
    }
    const double open2 = valveOpen(Valve::Cooling2, o.outWordErw & out::ErwCooling2) ? 1.0 : 0.0;
    const double openCool = coolingWaterOn() ? std::min(1.0, open1 + 0.5 * open2) : 0.0;
    const double cwFlow = p_.coolingWaterLpm / 60.0; // kg/s
    // Effectiveness of the exchanger limits the heat to what the cooling water can carry.
    const double ua = p_.coolerUaWk * openCool;
    const double cool = openCool > 0.0
        ? cwFlow * kWaterHeat * (1.0 - std::exp(-ua / (cwFlow * kWaterHeat))) * (tWater_ - p_.coolingWaterC)
        : 0.0;
    const double coolOutTarget = openCool > 0.0 ? p_.coolingWaterC + cool / (cwFlow * kWaterHeat) : p_.ambientC;
    tCoolOut_ += (coolOutTarget - tCoolOut_) * std::min(1.0, h / 5.0);

    // Mould: heat carried by the flow, limited by the exchange effectiveness.
    const double mdot = std::abs(flow_) / 60.0; // kg/s
    double toMould;
    if (mdot > 1e-4) {
        const double eff = 1.0 - std::exp(-p_.mouldUaWk / (mdot * kWaterHeat));
        toMould = mdot * kWaterHeat * eff * (tWater_ - tMould_);
        tReturn_ = tWater_ - toMould / (mdot * kWaterHeat);
    } else {
        toMould = 0.02 * p_.mouldUaWk * (tWater_ - tMould_);
        tReturn_ += (tMould_ - tReturn_) * std::min(1.0, h / 60.0);
    }
    const double pumpHeat = p_.pumpKw * 1000.0 * speed_;
    const double loss = p_.lossWk * (tWater_ - p_.ambientC);
    const double waterMass = p_.waterVolumeL + tank_;
    const double heated = heatPath_.toWater(p_.heatPath, heat, tWater_, h);
    tWater_ += h * (heated + pumpHeat + circuitHeat_ - cool - toMould - loss) / (waterMass * kWaterHeat);
    if (inL > 0.0)
        tWater_ += inL * (p_.fillWaterC - tWater_) / (waterMass + inL);
    tMould_ += h * (toMould - p_.mouldLossWk * (tMould_ - p_.ambientC)) / (p_.mouldMassKg * kSteelHeat);
    tMotor_ += (p_.ambientC + 25.0 * speed_ - tMotor_) * std::min(1.0, h / 120.0);

    // Distributor circuits share the pump flow by their valve opening; each
    // circuit's return approaches the mould temperature the slower it flows,
    // and its heat load raises it by what the flow cannot carry off.
    circuitHeat_ = 0.0;
    for (int k = 0; k < 16; ++k) {
        const double share = sumOpen > 0.0 ? std::clamp(o.circuitValve[k] / 1000.0, 0.0, 1.0) / sumOpen : 0.0;
        circuitFlow_[k] = std::max(0.0, flow_) * share;
        const double m = circuitFlow_[k] / 60.0;
        const double mc = m * kWaterHeat;
        const double load = p_.circuitLoadW + k * p_.circuitLoadStepW;
        const double rise = load / (mc + kStillCircuitWk);
        circuitHeat_ += mc * rise;
        const double target = (m > 1e-4 ? tMould_ + (tWater_ - tMould_) * std::exp(-(p_.mouldUaWk / 16.0) / mc)
                                        : tMould_)
            + rise;
        circuitTemp_[k] += (target - circuitTemp_[k]) * std::min(1.0, h / 3.0);
    }

    // Duty over about a second, for the status line.
    const double d = std::min(1.0, h / 1.0);
    heaterDuty_ += ((heaterMax > 0.0 ? heat / (heaterMax * 1000.0) : 0.0) - heaterDuty_) * d;
    coolingDuty_ += (openCool - coolingDuty_) * d;

    // Relay switchings counted by the base board.
    const uint16_t relays = o.outWord & (out::Cooling1 | out::MainContactor | out::Heater2 | out::Pump);
    for (uint16_t bit = 1; bit; bit = static_cast<uint16_t>(bit << 1))
        if ((relays & bit) && !(lastRelays_ & bit))
            ++relayCount_;
    lastRelays_ = relays;

    // Sensors follow with their lag.
    const double s = p_.sensorLagS > 0.0 ? std::min(1.0, h / p_.sensorLagS) : 1.0;
    auto follow = [&](Quantity q, double target, double factor) {
        double &v = sensors_[static_cast<size_t>(q)];
        v += (target - v) * factor;
    };
    const double inWell = heatPath_.atSensor(p_.heatPath, tWater_, flow_, h);
    follow(Quantity::WaterTemp, inWell, s);
    follow(Quantity::FlowLineTemp, inWell - (mdot > 1e-4 ? 0.002 * loss / (mdot * kWaterHeat) : 0.0), s);
    follow(Quantity::ReturnTemp, tReturn_, s);
    follow(Quantity::MouldTemp, tMould_, s);
    follow(Quantity::Flow, flow_, 1.0);
    follow(Quantity::FlowLinePressure, pressure_, 1.0);
    follow(Quantity::VesselPressure, vesselBar(), 1.0);
    follow(Quantity::CoolingInTemp, coolingWaterOn() ? p_.coolingWaterC : p_.ambientC, s);
    follow(Quantity::CoolingOutTemp, tCoolOut_, s);
    follow(Quantity::MotorTemp, tMotor_, s);
    follow(Quantity::CoolingDiffPressure, coolingDiffBar(openCool), 1.0);
    follow(Quantity::FillPressure, fillLineBar(), 1.0);
}

// --- Water and air side -------------------------------------------------
//
// The unit fills from its cooling-water supply: without cooling water the
// filling line has no pressure and the filling valve lets nothing in.
//
// The closed system holds a fixed amount of gas above the water: the tank's
// free space, the circuit's empty part and vessel_gas_l. Water from the
// filling line or the technician squeezes it (Boyle), water that leaves
// lets it expand; priming only moves water between tank and circuit. The
// system closure valve (0x100 energised, or stuck open) vents it to ambient;
// compressed air through the open emptying valve pumps it up.

double Plant::gasVolumeL() const
{
    return std::max(kMinGasL, p_.tankVolumeL + p_.circuitVolumeL + p_.vesselGasL - tank_ - water_.circuit);
}

bool Plant::systemOpen() const { return valveOpen(Valve::SystemClosure, outputs_.outWord & out::SystemClosure); }

double Plant::cushionBar() const
{
    if (systemOpen())
        return 0.0;
    return std::max(-0.9, water_.gasBarL / gasVolumeL() - kAtmBar);
}

double Plant::vesselBar() const
{
    if (systemOpen())
        return 0.0;
    const double vapour = tWater_ > 100.0 ? 1.013 * (std::exp(0.0446 * (tWater_ - 100.0)) - 1.0) : 0.0;
    return cushionBar() + vapour;
}

double Plant::coolingDiffBar(double open) const
{
    if (!coolingWaterOn())
        return 0.0;
    return p_.coolingWaterDiffBar * (1.0 - (1.0 - p_.coolingWaterOpenRatio) * std::clamp(open, 0.0, 1.0));
}

double Plant::fillLineBar() const
{
    if (!coolingWaterOn())
        return 0.0;
    return std::max(0.0, p_.mainsBar - (water_.flowingIn ? p_.fillLineDropBar : 0.0));
}

void Plant::addWater(double litres)
{
    if (litres > 0.0)
        tank_ = std::min(p_.tankVolumeL, tank_ + litres);
}

double Plant::stepWaterSide(double h, double pumpLpm)
{
    const PlantOutputs &o = outputs_;
    const bool filling = valveOpen(Valve::Filling, o.outWord & out::Filling);
    const bool emptying = valveOpen(Valve::Emptying, o.outWord & out::Emptying);
    const bool change = valveOpen(Valve::WaterChange, o.outWord & out::WaterChange);
    const bool air = emptying && p_.airConnected >= 0.5;

    // Water from the supply flows in while its pressure exceeds the cushion's.
    water_.flowingIn = filling && coolingWaterOn() && cushionBar() < p_.mainsBar;
    const double inL = water_.flowingIn ? p_.fillLpm * h / 60.0 : 0.0;
    double outL = ((emptying ? p_.drainLpm : 0.0) + (change ? p_.waterChangeLpm : 0.0) + p_.leakLpm) * h / 60.0;
    outL = std::min(outL, tank_ + inL);
    tank_ = std::clamp(tank_ + inL - outL, 0.0, p_.tankVolumeL);

    // The running pump draws the tank into the circuit until it is full;
    // compressed air blows the circuit empty through the emptying valve.
    if (pumpLpm > 0.0 && water_.circuit < p_.circuitVolumeL) {
        const double moved = std::min({pumpLpm * h / 60.0, tank_, p_.circuitVolumeL - water_.circuit});
        tank_ -= moved;
        water_.circuit += moved;
    }
    if (air)
        water_.circuit = std::max(0.0, water_.circuit - p_.drainLpm * h / 60.0);

    const double v = gasVolumeL();
    if (systemOpen()) {
        water_.gasBarL = kAtmBar * v;
    } else if (air) {
        double absolute = water_.gasBarL / v;
        absolute += (p_.airBar + kAtmBar - absolute) * std::min(1.0, h / p_.airLagS);
        water_.gasBarL = absolute * v;
    }
    return inL;
}

} // namespace sim
