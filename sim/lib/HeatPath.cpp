#include "HeatPath.h"

#include "Plant.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Samples per flow-line volume: the line is resolved to 1/64 of its
// volume, which keeps the queue short at any flow.
constexpr double kSamplesPerLine = 64.0;

#define H_ROW(key, field, lo, hi, text) {key, &HeatPathParameters::field, lo, hi, text}
const std::vector<HeatPathParameterInfo> kTable = {
    H_ROW("lumped_plant", lumped, 0, 1,
          "1: single water lump (heat straight into the water, sensors on it), 0: with element, flow line and well"),
    H_ROW("element_heat_j_per_k", elementHeatJk, 0, 1000000, "heater elements' heat capacity, J/K (0: none)"),
    H_ROW("element_ua_w_per_k", elementUaWk, 1, 100000, "heater element surface to water, W/K"),
    H_ROW("flow_line_volume_l", flowLineVolumeL, 0, 100, "water between heater outlet and flow-line sensors, l"),
    H_ROW("well_lag_s", wellLagS, 0, 600, "thermowell of the flow-line sensors, time constant, s"),
};
#undef H_ROW

bool lumped(const HeatPathParameters &p) { return p.lumped >= 0.5; }

} // namespace

const std::vector<HeatPathParameterInfo> &heatPathParameterTable() { return kTable; }

void HeatPath::reset(double waterC)
{
    element_ = well_ = waterC;
    litres_ = 0.0;
    line_.clear();
    line_.push_back({0.0, waterC});
}

double HeatPath::toWater(const HeatPathParameters &p, double heatW, double waterC, double h)
{
    if (lumped(p) || p.elementHeatJk <= 0.0 || h <= 0.0) {
        element_ = waterC;
        return heatW;
    }
    // Exact for constant power and water temperature over the step, so the
    // element stays stable at any step; what it does not keep goes into the
    // water.
    const double target = waterC + heatW / p.elementUaWk;
    const double before = element_;
    element_ = target + (element_ - target) * std::exp(-h * p.elementUaWk / p.elementHeatJk);
    return heatW - p.elementHeatJk * (element_ - before) / h;
}

double HeatPath::atSensor(const HeatPathParameters &p, double waterC, double flowLpm, double h)
{
    if (lumped(p)) {
        well_ = waterC;
        return waterC;
    }
    double inLine = waterC;
    if (p.flowLineVolumeL > 0.0) {
        litres_ += std::fabs(flowLpm) * h / 60.0;
        if (line_.empty() || litres_ - line_.back().litres >= p.flowLineVolumeL / kSamplesPerLine)
            line_.push_back({litres_, waterC});
        // The sensor sees the water that entered the line one volume ago:
        // interpolated between the two samples around it; older ones go.
        const double seen = litres_ - p.flowLineVolumeL;
        while (line_.size() > 1 && line_[1].litres <= seen)
            line_.pop_front();
        const Sample &a = line_.front();
        if (line_.size() > 1 && seen > a.litres) {
            const Sample &b = line_[1];
            inLine = a.tempC + (b.tempC - a.tempC) * (seen - a.litres) / (b.litres - a.litres);
        } else {
            inLine = a.tempC;
        }
    }
    well_ += (inLine - well_) * (p.wellLagS > 0.0 ? std::min(1.0, h / p.wellLagS) : 1.0);
    return well_;
}

} // namespace sim
