#pragma once
// What the boards put on the bus for a measured quantity.
//
// The boards deliver every reading as a float normalised over the range of
// their input (1.0 = 10 V for voltage inputs, 20 mA for current inputs); for
// Pt100 and thermocouple inputs the value is the board's own normalised
// reading, which the unit turns into a temperature with a gain, an offset
// and a 16-segment linearisation table. The simulator works backwards: from
// the plant's temperature to the raw value that the unit turns into exactly
// that temperature.
//
// Thread: pure functions.

namespace sim {

// Temperature sensors the boards read.
enum class TempSensor {
    Pt100Wide,   // Pt100, -30..400 degC (the unit's own channels)
    Pt100Narrow, // Pt100, -30..200 degC (distributor boards)
    TcJ,         // Fe-CuNi type J, -30..400 degC
    TcL,         // Fe-CuNi type L, -30..400 degC
    TcK,         // NiCr-Ni type K, -30..400 degC
};

// Raw board value for temperature DEGC. KLEMME_C is the terminal-block
// temperature (cold junction), used for thermocouples only. Temperatures
// outside the sensor's range give raw values outside it as well; the result
// is limited to 0..1.2 (-0.2..1.2 for thermocouples, which give a negative
// voltage below the cold junction), what a board's converter can deliver.
double rawFromTemperature(TempSensor sensor, double degC, double klemmeC = 25.0);

// The unit's reading of RAW, in degC (the forward conversion; used by tests
// and by the status line, not by the boards).
double temperatureFromRaw(TempSensor sensor, double raw, double klemmeC = 25.0);

// An analog transmitter: engineering values ENG_LO..ENG_HI map linearly onto
// signal SIG_LO..SIG_HI (volts or milliamperes), read by an input whose full
// scale is FULL_SCALE (10 V or 20 mA). With HOLD_BELOW a value below ENG_LO
// gives SIG_LO (a sensor that reads nothing below its range, such as a
// vortex flow sensor); otherwise the line goes on. The result is limited to
// 0..1.2.
struct AnalogSignal {
    double engLo = 0.0;
    double engHi = 100.0;
    double sigLo = 0.0;
    double sigHi = 10.0;
    double fullScale = 10.0;
    bool holdBelow = false;
    double raw(double eng) const;
};

} // namespace sim
