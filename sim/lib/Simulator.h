#pragma once
// The IO boards on the unit's private bus, in process.
//
// Boards and what they answer (port 0 is "ttymxc1", port 1 "ttymxc5"):
//
//   | Card | Board                        | Answers on          | Commands      |
//   |------|------------------------------|---------------------|---------------|
//   | 0    | base board: 10 channels,     | port 0              | 0x10..0x14,   |
//   |      | digital inputs, status word  |                     | 0x20..0x24    |
//   | 1, 5 | not fitted                   | never               | -             |
//   | 4    | diagnosis board: 6 channels  | port 0              | 0x30..0x32,   |
//   |      |                              |                     | 0x40..0x42    |
//   | 8, 9 | distributor boards 1 and 2:  | its own port only   | 0x50..0x5B,   |
//   |      | 8 circuits, 60-word EEPROM   | (wv1_port/wv2_port) | 0x00 idle     |
//
// Reply contents of the base and diagnosis boards (channel numbers are the
// unit's 16 channels; the status byte is that of the "status" channel:
// bit 0 over range / sensor break, bit 1 under range / short circuit):
//
//   | Cmd  | Value 1 | Value 2 | Status | Word                          |
//   |------|---------|---------|--------|-------------------------------|
//   | 0x10 | 0       | 2       | 0      | digital inputs                |
//   | 0x20 | 0       | 2       | 2      | terminal block, 0.01 degC     |
//   | 0x11 | 3       | 1       | 3      | -                             |
//   | 0x21 | 3       | 1       | 1      | module id                     |
//   | 0x12 | 5       | 6       | 5      | -                             |
//   | 0x22 | 5       | 6       | 6      | software version x 100        |
//   | 0x13 | 7       | 8       | 7      | status word                   |
//   | 0x23 | 7       | 8       | 8      | relay counter, high half      |
//   | 0x14 | 4       | 9       | 4      | -                             |
//   | 0x24 | 4       | 9       | 9      | relay counter, low half       |
//   | 0x30 | 10      | 11      | 10     | diagnosis inputs              |
//   | 0x40 | 10      | 11      | 11     | -                             |
//   | 0x31 | 12      | 15      | 12     | diagnosis status word         |
//   | 0x41 | 12      | 15      | 15     | -                             |
//   | 0x32 | 14      | 13      | 14     | -                             |
//   | 0x42 | 14      | 13      | 13     | diagnosis software version    |
//
// Channels: 0 water (heater outlet), 1 flow line, 2 return, 3 film (mould),
// 4 external (mould), 5 flow, 6 return on the flow sensor's temperature
// output, 7 flow-line pressure, 8 vessel pressure, 9 external set point,
// 10/11 cooling water in/out, 12 motor, 13 cooling-water differential
// pressure, 14 filling-line pressure, 15 reserve. Temperatures are Pt100
// -30..400 degC; the analog transmitters are those of BoardSettings.
//
// Values the boards take from the request's value field, by command: base
// board 0x10 sensor configuration, 0x11 cooling analog, 0x12 pump analog,
// 0x13 heating analog, 0x14 actual-value output, 0x20 valve analog, 0x23
// cycle byte, 0x24 special command (1 = reset the error latch); diagnosis
// board 0x30 sensor configuration; distributors 0x50+k valve of circuit k
// (per mille; write byte: valve test bits), 0x58 sensor configuration, 0x59
// special command, 0x5A EEPROM read (write byte = first word; reply: words
// a..a+3 little-endian in bytes 3..10, word a+4 big-endian in bytes 12..13),
// 0x5B EEPROM write (write byte = word index, value = word).
//
// Distributor replies: 0x50+k value 1 flow and value 2 temperature of the
// board's circuit k, status bits 0..2 for value 1 and 4..6 for value 2, 0x57
// word = board status (0x0002 error); 0x58 inlet pressure, inlet
// temperature, word = software version; 0x59 return pressure, word = module
// id. The board scales its raw values with its own EEPROM words (the same
// scaling points the unit uses to read them), so a distributor reading in
// the unit equals the plant's value.
//
// The boards drop their outputs when no valid request came for
// output_watchdog_s of simulated time.
//
// Thread: not thread-safe; deterministic; no clock (step() is the clock).

#include "BusFrame.h"
#include "Plant.h"
#include "SensorSignal.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sim {

// Words of a distributor board's EEPROM.
constexpr int kEepromWords = 60;

// Board settings, read from the same key = value file as the plant.
struct BoardSettings {
    double wv1Port = 0;          // port on which card 8 answers (0 ttymxc1, 1 ttymxc5)
    double wv2Port = 1;          // port on which card 9 answers
    double diagnosisBoard = 1;   // 1: card 4 fitted
    double wv1Board = 1;         // 1: card 8 fitted
    double wv2Board = 1;         // 1: card 9 fitted
    double baseModuleId = 0;
    double baseSwVersion = 123;  // x 100
    double diagnosisSwVersion = 110;
    double wvSwVersion = 105;
    double wvModuleId = 10;
    double extThermocouple = 1;  // thermocouple on channel 4: 1 J, 2 L, 3 K
    double extRangeLowC = -30;   // channel 4 as analog input: 0 V / the current's low end
    double extRangeHighC = 400;  // 10 V / 20 mA
    double extLowMa = 4;         // channel 4 on a current input: its low end, mA

    // The transmitters on the analog channels, as a unit is built with them:
    // engineering values X_lo..X_hi give X_lo_v..X_hi_v volts on a voltage
    // input and X_lo_ma..20 mA on a current input (the unit tells the board
    // which kind each input is). The defaults are what the unit's factory
    // calibration expects (its parameter names and initial values below),
    // so a fresh unit shows the plant's own values.
    //
    // Channel 5, vortex flow sensor: FLOW_INPUT 2 (0-10 V input), FLOW 0
    // (linear), KONF_DF_0_10V_LOW/HIGH 0.50/3.50 V for KONF_DF_GRENZE_LOW/HIGH
    // 2.0/40.0 l/min. Below its range it gives its low end.
    double flowLo = 2, flowHi = 40, flowLoV = 0.5, flowHiV = 3.5, flowLoMa = 4;
    // Channel 6, the flow sensor's temperature output (voltage only):
    // KONF_TEMP_0_10V_LOW/HIGH 0.50/3.50 V for 0..100 degC.
    double flowTempLo = 0, flowTempHi = 100, flowTempLoV = 0.5, flowTempHiV = 3.5;
    // Channel 7, flow-line pressure: IN_PRESS 2 (0-10 V), CAL_PRESS_VL 25.0 bar.
    double pressVlLo = 0, pressVlHi = 25, pressVlLoV = 0, pressVlHiV = 10, pressVlLoMa = 4;
    // Channel 8, vessel pressure: IN_PRESS 2, CAL_PRESS_VESSEL 10.0 bar.
    double pressVesselLo = 0, pressVesselHi = 10, pressVesselLoV = 0, pressVesselHiV = 10, pressVesselLoMa = 4;
    // Channel 9, external set point: ANALOG_IN_04_20MA_02_10V 0 (0-20 mA),
    // KONF_IST_OUT_GRENZE_LOW/HIGH 0/100 degC.
    double extSetLo = 0, extSetHi = 100, extSetLoV = 0, extSetHiV = 10, extSetLoMa = 0;
    // Channel 13, cooling-water differential pressure (voltage only):
    // KF_DIFFPR_0/KF_DIFFPR_HIGH 0.50/4.50 V for 0..DIFFPR_MAX 6.0 bar.
    double diffPressLo = 0, diffPressHi = 6, diffPressLoV = 0.5, diffPressHiV = 4.5;
    // Channel 14, filling-line pressure: FUELLDRUCK_INPUT 2 (0-10 V),
    // DRUCK_FUELL_LOW/HIGH 0.50/3.50 V for 0..CAL_PR_FILL 10.0 bar.
    double pressFillLo = 0, pressFillHi = 10, pressFillLoV = 0.5, pressFillHiV = 3.5, pressFillLoMa = 4;

    double outputWatchdogS = 0.5;
};

using BoardSettingInfo = ParameterInfo<BoardSettings>;
const std::vector<BoardSettingInfo> &boardSettingTable();

// Reads plant parameters and board settings from one "key = value" text.
bool parseSimConfig(const std::string &text, PlantParameters &plant, BoardSettings &boards,
    std::vector<std::string> *errors);
bool setSimParameter(PlantParameters &plant, BoardSettings &boards, const std::string &key, double value,
    std::string *error);

enum class Fault {
    SensorBreak,           // arg: channel 0..15 (status over range, raw 1.0)
    SensorShort,           // arg: channel 0..15 (status under range, raw 0.0)
    DistributorSensorBreak, // arg: distributor channel 0..37
    DistributorSensorShort,
    CardSilent,            // arg: card 0, 4, 8 or 9
    LowLevel,              // float switches read dry
    MotorProtection,       // pump motor protection (input 0x0020 open, pump stops)
    MotorProtection2,      // input 0x0040 open
    LimiterTripped,        // input 0x0010 set, heaters cut
    PhaseMissing,          // status 0x0004
    WrongRotation,         // status 0x0008
    ValveStuckOpen,        // arg: Valve
    ValveStuckClosed,      // arg: Valve
    ErrorLatch,            // base status 0x0080, cannot be reset while active
    BoardError,            // arg: card 0, 4, 8 or 9: its status bit 0x0002
    HybridHot,             // base status 0x0010
    ZeroShift,             // arg: channel 0..15, which reads more than the plant's value (setZeroShift)
};

// Names of the faults and valves as the console and the status line use
// them ("break", "silent", "low-level", "stuck-open", "zero", ...; "cooling",
// "cooling2", "filling", "emptying", "water-change", "closure").
bool faultFromName(const std::string &name, Fault *fault, bool *hasArg);
int valveFromName(const std::string &name);
std::string faultText(Fault f, int arg);

class Simulator {
public:
    // EEPROM_DIR: folder of the distributor EEPROM files "wv1.eeprom" and
    // "wv2.eeprom" (60 little-endian 16-bit words each); empty keeps them in
    // memory only.
    explicit Simulator(const BoardSettings &settings = BoardSettings(),
        const PlantParameters &plant = PlantParameters(), const std::string &eepromDir = std::string());

    // One request as received on PORT (0 ttymxc1, 1 ttymxc5). Returns the
    // 16-byte reply, or nothing when the frame is invalid (length, marker,
    // CRC), not addressed to a fitted board on that port, or the card is
    // silenced. Every valid request updates the outputs the plant sees.
    std::vector<uint8_t> handleRequest(int port, const uint8_t *data, size_t n);

    // Advances the plant by SECONDS of simulated time.
    void step(double seconds);

    Plant &plant() { return plant_; }
    const Plant &plant() const { return plant_; }
    BoardSettings &settings() { return settings_; }

    // Faults: ACTIVE false clears the fault (with the same argument).
    // Returns false for an argument out of range.
    bool injectFault(Fault f, int arg = 0, bool active = true);
    void clearFaults();
    // Active faults as short texts ("break 0", "silent 8", "low-level").
    std::vector<std::string> activeFaults() const;

    // Holds channel CH (0..15) at the engineering value V (degC, l/min,
    // bar; channel 9 in the unit of its range) instead of the plant's value.
    bool setChannel(int ch, double v);
    bool releaseChannel(int ch);
    // The same for the distributor channels 0..37 (unit numbering: 0..15
    // circuit temperatures, 16..31 flows, 32/33 inlet and 34/35 return
    // pressures, 36/37 inlet temperatures).
    bool setDistributorChannel(int ch, double v);
    bool releaseDistributorChannel(int ch);
    // Forces the digital inputs of card 0 or 4: bits in MASK take VALUE.
    bool forceInputs(int card, uint16_t mask, uint16_t value);
    // A zero shift of channel CH (0..15): the sensor reads V more (degC,
    // l/min, bar) than it should, overrides included; a fault
    // ("zero CH V") until V is 0 or the fault is cleared. False for a
    // channel out of range or a value that is not finite.
    bool setZeroShift(int ch, double v);
    double zeroShift(int ch) const;
    // The technician lifts the floats by hand: the minimum, maximum and
    // third level switches (0x0002, 0x0004, 0x4000) read wet whatever the
    // level, until he lets them go. Forced inputs still win.
    void liftFloats(bool lifted) { floatsLifted_ = lifted; }
    bool floatsLifted() const { return floatsLifted_; }

    // Engineering value of channel CH as the boards report it now.
    double channelValue(int ch) const;
    // The raw value (0..1.2 of the input's full scale) the boards put on the
    // bus for channel CH now, and the kind of signal behind it: a
    // transmitter on a voltage or current input (full scale 10 V or
    // 20 mA), or a temperature sensor (None).
    enum class Signal { None, Voltage, Current };
    double rawValue(int ch) const { return ch >= 0 && ch < 16 ? rawChannel(ch) : 0.0; }
    Signal signal(int ch) const;
    double distributorChannelValue(int ch) const;
    uint16_t baseInputs() const;
    uint16_t diagnosisInputs() const;
    uint16_t baseStatus() const;
    uint16_t distributorStatus(int board) const;

    // Last valve value the unit sent for distributor circuit K (0..15),
    // per mille as received, and the valve test bits of board 0 or 1 (bit k:
    // the board's circuit k is forced open, the others shut).
    int distributorValve(int k) const;
    uint8_t distributorValveTest(int board) const;

    // Distributor board EEPROM (board 0 or 1, word 0..59).
    uint16_t eepromWord(int board, int index) const;
    // Presets one word as if the board had been written elsewhere (kept in
    // its EEPROM file). False for a board or word out of range.
    bool setEepromWord(int board, int index, uint16_t value);
    // The EEPROM writes (0x5B) board 0 or 1 received, oldest first, as
    // (write byte, value); the last kEepromLogLength are kept.
    static constexpr size_t kEepromLogLength = 4096;
    const std::deque<std::pair<int, uint16_t>> &eepromWrites(int board) const;
    // Last problem with an EEPROM file (empty when none).
    const std::string &eepromError() const { return eepromError_; }

    // Counters for the status line and tests.
    uint64_t requestsSeen() const { return requests_; }
    uint64_t repliesSent() const { return replies_; }
    uint64_t framesRefused() const { return refused_; }
    // Last sensor-configuration word per card (0, 4, 8, 9) and input (high byte 0x10..0x15).
    int sensorKind(int card, int input) const;

private:
    struct Distributor {
        std::array<uint16_t, 60> eeprom{};
        std::deque<std::pair<int, uint16_t>> writes; // received 0x5B, oldest first
        std::array<int, 5> kinds{}; // by input 0x10..0x14
        uint8_t valveTest = 0;
        bool present = true;
    };

    // Base board (card 0) and diagnosis board (card 4).
    Reply boardReply(const Request &r);
    Reply distributorReply(int board, const Request &r);
    void takeValue(const Request &r);
    void takeSensorConfig(int card, uint16_t value);
    double plantChannel(int ch) const; // the plant's value of channel CH, without overrides and shifts
    double rawChannel(int ch) const;
    uint8_t channelStatus(int ch) const;
    double rawDistributor(int board, int ch) const;
    uint8_t distributorChannelStatus(int ch) const;
    void loadEeprom(int board);
    void saveEeprom(int board);
    void defaultEeprom(int board);
    TempSensor extSensor() const;

    BoardSettings settings_;
    Plant plant_;
    PlantOutputs outputs_;
    std::string eepromDir_;
    std::string eepromError_;
    std::array<Distributor, 2> wv_{};
    std::array<int, 16> lastValve_{};
    std::map<int, std::map<int, int>> kinds_; // card -> input -> kind
    std::map<int, double> channelOverride_;
    std::map<int, double> wvOverride_;
    std::map<int, double> zeroShift_;
    bool floatsLifted_ = false;
    std::set<std::pair<Fault, int>> faults_;
    std::array<uint16_t, 2> forceMask_{};
    std::array<uint16_t, 2> forceValue_{};
    bool errorLatch_ = false;
    double sinceRequest_ = 0.0;
    uint64_t requests_ = 0;
    uint64_t replies_ = 0;
    uint64_t refused_ = 0;
};

} // namespace sim
