/*
 * Converts between temperatures and the normalised raw values of the boards, in both directions,
 * and maps analog transmitter values onto their input scale. Both temperature directions use one
 * table per sensor kind, so a table change moves them together. rawFromTemperature() undoes the
 * steps of temperatureFromRaw() in reverse order: range, linearisation, cold junction, then gain
 * and offset. No state is kept between calls.
 */
#include "SensorSignal.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Gain, offset, correction factor (cold junction) and linearisation table of
// a sensor kind, exactly as the unit converts them.
struct Kennlinie {
    double gain;
    double offset;
    double cjFactor; // 0: no cold-junction compensation
    double lo;       // range in degC
    double hi;
    // Segment i covers inputs from i/16 to (i+1)/16 and gives f x factor[i] + offs[i]. The offset
    // counts from f = 0, not from the segment's start, so neighbouring segments must agree at
    // their common end: for kPt100Wide both give 0.058772 at 1/16.
    double factor[16];
    double offs[16];
};

const Kennlinie kPt100Wide = {1.5554717, 0.35710815, 0.0, -30.0, 400.0,
    {0.9403578, 0.9475656, 0.9547981, 0.9621982, 0.9697731, 0.9775296, 0.9854754, 0.993618, 1.001966,
        1.010527, 1.019313, 1.028331, 1.037592, 1.047109, 1.056892, 1.066955},
    {0, -0.0004504904, -0.001354547, -0.002742072, -0.004635789, -0.007059721, -0.01003935, -0.01360174,
        -0.01777564, -0.02259162, -0.02808223, -0.03428219, -0.04122849, -0.04896067, -0.05752099,
        -0.06695469}};

const Kennlinie kPt100Narrow = {2.0068479, 0.501706, 0.0, -30.0, 200.0,
    {0.968071, 0.97224, 0.976307, 0.980389, 0.984522, 0.988708, 0.992948, 0.997243, 1.001594, 1.006002,
        1.01047, 1.014997, 1.019585, 1.024237, 1.028952, 1.033734},
    {0, -0.000261, -0.000769, -0.001534, -0.002568, -0.003876, -0.005466, -0.007345, -0.00952, -0.012,
        -0.014792, -0.017904, -0.021346, -0.025125, -0.029251, -0.033734}};

const Kennlinie kTcL = {1.392405, -0.046363637, 0.17659, -30.0, 400.0,
    {1.080586, 1.048108, 1.029304, 1.019048, 1.001954, 0.9912088, 0.984127, 0.984127, 0.984127, 0.984127,
        0.9787546, 0.9826618, 0.984127, 0.984127, 0.984127, 0.984127},
    {0, 0.002029914, 0.004380342, 0.006318681, 0.01057692, 0.01391941, 0.01660562, 0.01660562, 0.01660562,
        0.01660562, 0.01990232, 0.01723138, 0.01619353, 0.01619353, 0.01619353, 0.01619353}};

const Kennlinie kTcJ = {1.4147303, -0.044848483, 0.1755783, -30.0, 400.0,
    {1.098974, 1.060631, 1.033394, 1.013832, 0.9998387, 0.990037, 0.9834692, 0.9794321, 0.977377, 0.9768476,
        0.9774389, 0.9787695, 0.9804642, 0.9821442, 0.9834255, 0.9839257},
    {0, 0.002396416, 0.005801002, 0.009468991, 0.01296721, 0.01603026, 0.01849317, 0.02025941, 0.02128694,
        0.02158472, 0.02121518, 0.02030038, 0.01902936, 0.01766438, 0.01654323, 0.01607432}};

const Kennlinie kTcK = {1.8802347, -0.035030302, 0.1827253, -30.0, 400.0,
    {1.060704, 1.0206, 0.9969686, 0.9845648, 0.9847589, 0.9958958, 1.011327, 1.021593, 1.021066, 1.01193,
        1.000187, 0.9900205, 0.9824679, 0.9768911, 0.9724331, 0.9685927},
    {0, 0.002506479, 0.005460393, 0.0077861, 0.007737579, 0.004257309, -0.001529249, -0.006020813,
        -0.005757476, -0.0006184061, 0.006721274, 0.0137106, 0.01937497, 0.02390615, 0.0278069, 0.03140729}};

const Kennlinie &kennlinie(TempSensor s)
{
    switch (s) {
    case TempSensor::Pt100Narrow: return kPt100Narrow;
    case TempSensor::TcJ: return kTcJ;
    case TempSensor::TcL: return kTcL;
    case TempSensor::TcK: return kTcK;
    case TempSensor::Pt100Wide: break;
    }
    return kPt100Wide;
}

double linearise(const Kennlinie &k, double f)
{
    if (!(f > 0.0 && f < 1.0))
        return f;
    const int i = std::min(15, static_cast<int>(f * 16.0));
    return f * k.factor[i] + k.offs[i];
}

// Inverse of linearise(): the segments are increasing and join closely, so
// the segment whose image holds N is found by its end points.
double unlinearise(const Kennlinie &k, double n)
{
    // Mirrors the pass-through of linearise() outside the table.
    if (n <= 0.0 || n >= linearise(k, 1.0 - 1e-12))
        return n;
    // The first segment whose upper end lies above n is the right one only because the ends rise.
    // The clamp keeps the result inside that segment where two lines do not meet exactly.
    for (int i = 0; i < 16; ++i) {
        const double end = (i + 1) / 16.0;
        if (i == 15 || n < end * k.factor[i] + k.offs[i])
            return std::clamp((n - k.offs[i]) / k.factor[i], i / 16.0, end);
    }
    return n;
}

} // namespace

double rawFromTemperature(TempSensor sensor, double degC, double klemmeC)
{
    const Kennlinie &k = kennlinie(sensor);
    const double n = (degC - k.lo) / (k.hi - k.lo);
    double f = unlinearise(k, n);
    // The forward conversion adds this share after the gain, so it comes off before dividing by
    // the gain. At 25 degC the bracket is 0.3125.
    if (k.cjFactor != 0.0)
        f -= k.cjFactor * (klemmeC * 100.0 / 8000.0);
    // A thermocouple colder than its cold junction gives a negative voltage.
    const double lowest = k.cjFactor != 0.0 ? -0.2 : 0.0;
    // A value cut off by these limits does not convert back to the same temperature.
    return std::clamp(f / k.gain + k.offset, lowest, 1.2);
}

double temperatureFromRaw(TempSensor sensor, double raw, double klemmeC)
{
    const Kennlinie &k = kennlinie(sensor);
    double f = (raw - k.offset) * k.gain;
    if (k.cjFactor != 0.0)
        f += k.cjFactor * (klemmeC * 100.0 / 8000.0);
    return k.lo + linearise(k, f) * (k.hi - k.lo);
}

double AnalogSignal::raw(double eng) const
{
    const double span = engHi - engLo;
    // An empty engineering range gives sigLo instead of a division by zero. With 2..40 mapped onto
    // 4..20 mA and full scale 20, the value 21 gives 0.5, then 12 mA, then 0.6.
    double frac = span != 0.0 ? (eng - engLo) / span : 0.0;
    if (holdBelow && frac < 0.0)
        frac = 0.0;
    const double sig = sigLo + frac * (sigHi - sigLo);
    return fullScale > 0.0 ? std::clamp(sig / fullScale, 0.0, 1.2) : 0.0;
}

} // namespace sim
