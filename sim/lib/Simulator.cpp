/*
 * Stands in for the boards of a temperature control unit on their serial ports, on top of a plant
 * model. A request is decoded in handleRequest(), its values become outputs for the plant, and the
 * reply carries raw sensor values computed from plant readings, held channel values and injected
 * faults. step() moves the plant on in time and drops the outputs when requests on port 0 stop, so
 * requests and steps share outputs_ and sinceRequest_. The distributor boards also keep an EEPROM,
 * mirrored to a file after each write, whose scaling words shape the raw values they send. Tables
 * at the top drive the parameters, the fault names, the reply layout and the factory EEPROM.
 */
#include "Simulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sim {

namespace {

// Ties a key to a pointer to the BoardSettings member, so one table serves lookup, limits and help
// text. A new setting needs its member and a row here.
#define B_ROW(key, field, lo, hi, text) {key, &BoardSettings::field, lo, hi, text}
// Switches and choices are numbers here like the measuring points. The code tests a fitted flag
// with >= 0.5 and casts ports, ids and versions to integers.
const std::vector<BoardSettingInfo> kBoardTable = {
    B_ROW("wv1_port", wv1Port, 0, 1, "port of distributor 1 (card 8): 0 ttymxc1, 1 ttymxc5"),
    B_ROW("wv2_port", wv2Port, 0, 1, "port of distributor 2 (card 9): 0 ttymxc1, 1 ttymxc5"),
    B_ROW("diagnosis_board", diagnosisBoard, 0, 1, "1: diagnosis board (card 4) fitted"),
    B_ROW("wv1_board", wv1Board, 0, 1, "1: distributor 1 (card 8) fitted"),
    B_ROW("wv2_board", wv2Board, 0, 1, "1: distributor 2 (card 9) fitted"),
    B_ROW("base_module_id", baseModuleId, 0, 32767, "module id of the base board"),
    B_ROW("base_sw_version", baseSwVersion, 0, 32767, "software version of the base board x 100"),
    B_ROW("diagnosis_sw_version", diagnosisSwVersion, 0, 32767, "software version of the diagnosis board x 100"),
    B_ROW("wv_sw_version", wvSwVersion, 0, 32767, "software version of the distributor boards x 100"),
    B_ROW("wv_module_id", wvModuleId, 0, 32767, "module id of the distributor boards"),
    B_ROW("ext_thermocouple", extThermocouple, 1, 3, "thermocouple on channel 4: 1 J, 2 L, 3 K"),
    B_ROW("ext_range_low_c", extRangeLowC, -1000, 1000, "channel 4 as analog input: value at 0 V / the low current"),
    B_ROW("ext_range_high_c", extRangeHighC, -1000, 1000, "channel 4 as analog input: value at 10 V / 20 mA"),
    B_ROW("ext_lo_ma", extLowMa, 0, 20, "channel 4 on a current input: its low end, mA"),
    B_ROW("flow_lo", flowLo, -10000, 10000, "channel 5 flow sensor: l/min at its low end (below it the low end)"),
    B_ROW("flow_hi", flowHi, -10000, 10000, "channel 5 flow sensor: l/min at its high end"),
    B_ROW("flow_lo_v", flowLoV, 0, 12, "channel 5 flow sensor: its low end on a voltage input, V"),
    B_ROW("flow_hi_v", flowHiV, 0, 12, "channel 5 flow sensor: its high end on a voltage input, V"),
    B_ROW("flow_lo_ma", flowLoMa, 0, 20, "channel 5 flow sensor: its low end on a current input, mA"),
    B_ROW("flow_temp_lo", flowTempLo, -1000, 1000, "channel 6 flow sensor's temperature: degC at its low end"),
    B_ROW("flow_temp_hi", flowTempHi, -1000, 1000, "channel 6 flow sensor's temperature: degC at its high end"),
    B_ROW("flow_temp_lo_v", flowTempLoV, 0, 12, "channel 6 flow sensor's temperature: its low end, V"),
    B_ROW("flow_temp_hi_v", flowTempHiV, 0, 12, "channel 6 flow sensor's temperature: its high end, V"),
    B_ROW("press_vl_lo", pressVlLo, -1000, 1000, "channel 7 flow-line pressure: bar at its low end"),
    B_ROW("press_vl_hi", pressVlHi, -1000, 1000, "channel 7 flow-line pressure: bar at its high end"),
    B_ROW("press_vl_lo_v", pressVlLoV, 0, 12, "channel 7 flow-line pressure: its low end on a voltage input, V"),
    B_ROW("press_vl_hi_v", pressVlHiV, 0, 12, "channel 7 flow-line pressure: its high end on a voltage input, V"),
    B_ROW("press_vl_lo_ma", pressVlLoMa, 0, 20, "channel 7 flow-line pressure: its low end on a current input, mA"),
    B_ROW("press_vessel_lo", pressVesselLo, -1000, 1000, "channel 8 vessel pressure: bar at its low end"),
    B_ROW("press_vessel_hi", pressVesselHi, -1000, 1000, "channel 8 vessel pressure: bar at its high end"),
    B_ROW("press_vessel_lo_v", pressVesselLoV, 0, 12, "channel 8 vessel pressure: its low end on a voltage input, V"),
    B_ROW("press_vessel_hi_v", pressVesselHiV, 0, 12, "channel 8 vessel pressure: its high end on a voltage input, V"),
    B_ROW("press_vessel_lo_ma", pressVesselLoMa, 0, 20, "channel 8 vessel pressure: its low end on a current input, mA"),
    B_ROW("ext_set_lo", extSetLo, -1000, 1000, "channel 9 external set point: value at its low end"),
    B_ROW("ext_set_hi", extSetHi, -1000, 1000, "channel 9 external set point: value at its high end"),
    B_ROW("ext_set_lo_v", extSetLoV, 0, 12, "channel 9 external set point: its low end on a voltage input, V"),
    B_ROW("ext_set_hi_v", extSetHiV, 0, 12, "channel 9 external set point: its high end on a voltage input, V"),
    B_ROW("ext_set_lo_ma", extSetLoMa, 0, 20, "channel 9 external set point: its low end on a current input, mA"),
    B_ROW("diff_press_lo", diffPressLo, -1000, 1000, "channel 13 cooling-water differential pressure: bar at its low end"),
    B_ROW("diff_press_hi", diffPressHi, -1000, 1000, "channel 13 cooling-water differential pressure: bar at its high end"),
    B_ROW("diff_press_lo_v", diffPressLoV, 0, 12, "channel 13 cooling-water differential pressure: its low end, V"),
    B_ROW("diff_press_hi_v", diffPressHiV, 0, 12, "channel 13 cooling-water differential pressure: its high end, V"),
    B_ROW("press_fill_lo", pressFillLo, -1000, 1000, "channel 14 filling-line pressure: bar at its low end"),
    B_ROW("press_fill_hi", pressFillHi, -1000, 1000, "channel 14 filling-line pressure: bar at its high end"),
    B_ROW("press_fill_lo_v", pressFillLoV, 0, 12, "channel 14 filling-line pressure: its low end on a voltage input, V"),
    B_ROW("press_fill_hi_v", pressFillHiV, 0, 12, "channel 14 filling-line pressure: its high end on a voltage input, V"),
    B_ROW("press_fill_lo_ma", pressFillLoMa, 0, 20, "channel 14 filling-line pressure: its low end on a current input, mA"),
    B_ROW("output_watchdog_s", outputWatchdogS, 0.02, 60, "outputs drop after this long without a request, s"),
};
#undef B_ROW

// hasArg says whether an argument belongs to the name: a card, a channel or a valve. Faults
// without one are stored with argument 0.
struct FaultName {
    Fault fault;
    const char *name;
    bool hasArg;
};
// Read in both directions, by faultFromName() and faultText(). A fault without a row here cannot
// be given by name and is listed as "?".
const FaultName kFaultNames[] = {
    {Fault::SensorBreak, "break", true},
    {Fault::SensorShort, "short", true},
    {Fault::DistributorSensorBreak, "wv-break", true},
    {Fault::DistributorSensorShort, "wv-short", true},
    {Fault::CardSilent, "silent", true},
    {Fault::LowLevel, "low-level", false},
    {Fault::MotorProtection, "motor", false},
    {Fault::MotorProtection2, "motor2", false},
    {Fault::LimiterTripped, "limiter", false},
    {Fault::PhaseMissing, "phase", false},
    {Fault::WrongRotation, "rotation", false},
    {Fault::ValveStuckOpen, "stuck-open", true},
    {Fault::ValveStuckClosed, "stuck-closed", true},
    {Fault::ErrorLatch, "latch", false},
    {Fault::BoardError, "board-error", true},
    {Fault::HybridHot, "hybrid-hot", false},
    {Fault::ZeroShift, "zero", true},
};

// The position is the valve's index in PlantFaults::valves and the argument of the two stuck
// faults, so the order must stay in step with the plant's.
const char *const kValveNames[kValveCount] = {"cooling",      "cooling2", "filling", "emptying",
                                              "water-change", "closure",  "davozer"};

constexpr int kBoardChannels = 16;
// Both distributor boards share one numbering: 0..15 circuit temperatures, 16..31 circuit flows,
// 32 and 33 flow-line pressure, 34 and 35 return pressure, 36 and 37 inlet temperature. In each
// group the first half belongs to card 8, the second to card 9.
constexpr int kWvChannels = 38;

// Base and diagnosis board replies: channels of value 1, value 2 and status, and the word.
enum class Word { None, Inputs, Klemme, ModuleId, SwVersion, Status, RelayHigh, RelayLow, DiaInputs, DiaStatus, DiaSw };
// st is the one channel whose break and short bits the reply reports, although two values travel
// with it.
struct ReplyRow {
    uint8_t command;
    int v1, v2, st;
    Word word;
};
// Each pair of channels is sent by two commands with the same values: the first reports the status
// of value 1, the second that of value 2. Commands below 0x30 belong to card 0, the others to card
// 4; boardReply() relies on that border.
const ReplyRow kReplyRows[] = {
    {0x10, 0, 2, 0, Word::Inputs}, {0x20, 0, 2, 2, Word::Klemme},
    {0x11, 3, 1, 3, Word::None}, {0x21, 3, 1, 1, Word::ModuleId},
    {0x12, 5, 6, 5, Word::None}, {0x22, 5, 6, 6, Word::SwVersion},
    {0x13, 7, 8, 7, Word::Status}, {0x23, 7, 8, 8, Word::RelayHigh},
    {0x14, 4, 9, 4, Word::None}, {0x24, 4, 9, 9, Word::RelayLow},
    {0x30, 10, 11, 10, Word::DiaInputs}, {0x40, 10, 11, 11, Word::None},
    {0x31, 12, 15, 12, Word::DiaStatus}, {0x41, 12, 15, 15, Word::None},
    {0x32, 14, 13, 14, Word::None}, {0x42, 14, 13, 13, Word::DiaSw},
};

// Raw value of an engineering value on the scaling points of a distributor
// word pair: X in 0..1 of the engineering span, LO/HI the electrical points
// in hundredths of a volt or milliampere, S the full scale in the same unit.
double scaledRaw(double x, int lo, int hi, double s)
{
    // Two equal electrical points give no slope, so the whole range from 0 to full scale is used
    // instead.
    if (hi == lo) {
        lo = 0;
        hi = static_cast<int>(s);
    }
    // X is not limited before this, so a value beyond the span goes on along the same line up to
    // 1.2 times full scale. With x = 0.5, points 50 and 410 and s = 1000 the result is (50 + 180)
    // / 1000 = 0.23, which is 2.30 V on a 10 V input.
    return std::clamp((lo + x * (hi - lo)) / s, 0.0, 1.2);
}

// Not limited to 0..1: values outside the span give results below 0 or above 1. An empty span
// gives 0 instead of a division by zero.
double fraction(double v, double lo, double hi)
{
    return hi != lo ? (v - lo) / (hi - lo) : 0.0;
}

// Words travel unsigned; 0xFFFF comes out as -1, the OFF mark of the limits.
int16_t asSigned(uint16_t w) { return static_cast<int16_t>(w); }

// A distributor board as it leaves the factory, in the board's units
// (temperatures 0.1 degC, flows 0.1 l/min, pressures 0.1 bar, signals
// 0.01 V). It belongs to no unit yet (words 0 and 1 zero), its limits are
// OFF, and its scaling words describe the sensors it is built with, the
// ones a unit's factory settings expect, so that a unit reads the plant
// whether it takes these words or keeps its own:
//
//   | Words   | Content                                   | Value                  |
//   |---------|-------------------------------------------|------------------------|
//   | 4, 5    | inlet temperature limits                  | -1 (OFF)               |
//   | 6, 7    | inlet pressure limits                     | -1 (OFF)               |
//   | 8       | total flow minimum                        | 0 (OFF, its low end)   |
//   | 9..11   | inlet temperature and pressure offsets    | 0                      |
//   | 12..19  | circuit minimum flows                     | 19 (OFF: FLOW_MIN - 1) |
//   | 20..35  | circuit flow and temperature offsets      | 0                      |
//   | 36      | circuits                                  | 8                      |
//   | 37      | highest flow a valve is set to            | 170 (17.0 l/min)       |
//   | 38, 39  | temperature span of the circuit sensors   | 100..1200 (10..120 degC)|
//   | 40..43  | circuit flow sensors: 0.50..4.10 V        | 1.0..18.0 l/min        |
//   | 44..46  | circuit temperatures: 0-10 V (kind 0),    | 0.80..4.10 V           |
//   | 47..49  | inlet temperatures: Pt100 (kind 2)        | (0.50..3.50 V unused)  |
//   | 50..53  | pressures: 0-10 V (kind 0), 0..16.0 bar   | on 0.50..3.50 V        |
//   | 54      | valve signal 0-10 V                       | 0                      |
//   | 55      | enables: inlet temperature and pressure,  | 0x0F                   |
//   |         | return pressure, circuit temperatures     |                        |
//   | 56      | lowest flow a valve is set to             | 20 (2.0 l/min)         |
//
// The circuits' flow sensors are voltage transmitters; which input kind
// the board uses is what the unit configures (0x58), not an EEPROM word.
struct FactoryWord {
    int index;
    // Signed for readability; defaultEeprom() casts it to the 16-bit word, so -1 is stored as
    // 0xFFFF.
    int value;
};
// Words that start as 0 have no row unless the zero is worth showing, as for the input kinds;
// defaultEeprom() clears the board before it applies these.
const FactoryWord kFactoryWords[] = {
    {4, -1},   {5, -1},   {6, -1},   {7, -1},   {12, 19},  {13, 19},  {14, 19}, {15, 19}, {16, 19},
    {17, 19},  {18, 19},  {19, 19},  {36, 8},   {37, 170}, {38, 100}, {39, 1200}, {40, 50}, {41, 410},
    {42, 10},  {43, 180}, {44, 0},   {45, 80},  {46, 410}, {47, 2},   {48, 50}, {49, 350}, {50, 0},
    {51, 160}, {52, 50},  {53, 350}, {54, 0},   {55, 0x0F}, {56, 20},
};

} // namespace

const std::vector<BoardSettingInfo> &boardSettingTable() { return kBoardTable; }

bool setSimParameter(PlantParameters &plant, BoardSettings &boards, const std::string &key, double value,
    std::string *error)
{
    bool known = false;
    if (setFromTable(kBoardTable, boards, key, value, error, &known))
        return true;
    // The key is a board setting but its value was refused. Stopping here keeps the error text
    // about the value; going on would search the plant's parameters for a key that is not theirs.
    if (known)
        return false;
    return setPlantParameter(plant, key, value, error);
}

bool parseSimConfig(const std::string &text, PlantParameters &plant, BoardSettings &boards,
    std::vector<std::string> *errors)
{
    // Board keys are taken out first; the rest goes through the plant parser,
    // which reports unknown keys with their line numbers.
    std::istringstream in(text);
    std::string line;
    std::string rest;
    int number = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++number;
        // Without a '#', find() gives npos and substr() takes the whole line.
        std::string body = line.substr(0, line.find('#'));
        const auto eq = body.find('=');
        bool handled = false;
        if (eq != std::string::npos) {
            std::string key = body.substr(0, eq);
            // A key of blanks only finds npos here, which erases everything. In the next statement
            // npos + 1 wraps to 0 and erases nothing more from the empty string. The value text
            // below is trimmed the same way.
            key.erase(0, key.find_first_not_of(" \t"));
            key.erase(key.find_last_not_of(" \t\r") + 1);
            std::string valueText = body.substr(eq + 1);
            valueText.erase(0, valueText.find_first_not_of(" \t"));
            valueText.erase(valueText.find_last_not_of(" \t\r") + 1);
            bool known = false;
            std::string error;
            char *end = nullptr;
            const double value = std::strtod(valueText.c_str(), &end);
            // strtod() stops at the first character it cannot use, so the number counts only when
            // nothing is left: "12" passes, "12 bar" and an empty value do not.
            const bool number_ok = !valueText.empty() && end && *end == '\0';
            // An unreadable number goes in as NAN so that the key is still looked up. A line whose
            // key is not a board setting stays unhandled and reaches the plant parser unchanged.
            setFromTable(kBoardTable, boards, key, number_ok ? value : NAN, &error, &known);
            if (known) {
                handled = true;
                if (!error.empty()) {
                    ok = false;
                    if (errors)
                        errors->push_back("line " + std::to_string(number) + ": "
                            + (number_ok ? error : "not a number: " + valueText));
                }
            }
        }
        // Keep line numbers of the plant parser in step.
        rest += handled ? std::string() : line;
        rest += '\n';
    }
    // The plant parser stands first in the condition on purpose of order: it runs even when a
    // board line failed, so one call collects the errors of both. Board values accepted before a
    // bad line stay set although the result is false.
    return parsePlantConfig(rest, plant, errors) && ok;
}

// The name must match exactly, including case. fault and hasArg are written only when it is found.
bool faultFromName(const std::string &name, Fault *fault, bool *hasArg)
{
    for (const auto &f : kFaultNames) {
        if (name == f.name) {
            *fault = f.fault;
            *hasArg = f.hasArg;
            return true;
        }
    }
    return false;
}

// Gives the index that injectFault() takes as argument of the stuck faults, or -1 for an unknown
// name.
int valveFromName(const std::string &name)
{
    for (int i = 0; i < kValveCount; ++i)
        if (name == kValveNames[i])
            return i;
    return -1;
}

std::string faultText(Fault f, int arg)
{
    for (const auto &n : kFaultNames) {
        if (n.fault != f)
            continue;
        if (!n.hasArg)
            return n.name;
        // The valve number is written as its name, so argument 1 gives "stuck-open cooling2",
        // while a sensor break on channel 5 gives "break 5". arg must be a valid valve index here;
        // injectFault() lets no other into the fault set.
        if (f == Fault::ValveStuckOpen || f == Fault::ValveStuckClosed)
            return std::string(n.name) + " " + kValveNames[arg];
        return std::string(n.name) + " " + std::to_string(arg);
    }
    return "?";
}

Simulator::Simulator(const BoardSettings &settings, const PlantParameters &plant, const std::string &eepromDir)
    : settings_(settings)
    , plant_(plant)
    , eepromDir_(eepromDir)
{
    // The distributors' fitted flags are taken over here, while the ports and the diagnosis board
    // are looked up in settings_ at each request. The EEPROM is loaded for both boards, fitted or
    // not.
    wv_[0].present = settings.wv1Board >= 0.5;
    wv_[1].present = settings.wv2Board >= 0.5;
    for (int b = 0; b < 2; ++b)
        loadEeprom(b);
}

// --- EEPROM files -------------------------------------------------------

void Simulator::defaultEeprom(int board)
{
    auto &e = wv_[board].eeprom;
    // Clears all words first, because the table names only some of them.
    e.fill(0);
    for (const auto &w : kFactoryWords)
        e[static_cast<size_t>(w.index)] = static_cast<uint16_t>(w.value);
}

void Simulator::loadEeprom(int board)
{
    // The factory contents go in first, so each early return below leaves a complete EEPROM.
    defaultEeprom(board);
    if (eepromDir_.empty())
        return;
    const std::string path = eepromDir_ + (board == 0 ? "/wv1.eeprom" : "/wv2.eeprom");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return; // first start: factory contents, written on the first write
    // One byte longer than a valid file: a file that is too long then fills the extra byte and
    // fails the length check just like one that is too short.
    uint8_t bytes[2 * kEepromWords + 1];
    in.read(reinterpret_cast<char *>(bytes), sizeof bytes);
    if (in.gcount() != 2 * kEepromWords) {
        eepromError_ = path + ": not " + std::to_string(2 * kEepromWords) + " bytes, factory contents used";
        return;
    }
    // Low byte first, the same order as in saveEeprom(), so the file does not depend on the byte
    // order of the machine.
    for (int i = 0; i < kEepromWords; ++i)
        wv_[board].eeprom[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

// Called after each change of a word. A failure is only noted in eepromError_; the board goes on
// with the new word in memory.
void Simulator::saveEeprom(int board)
{
    if (eepromDir_.empty())
        return;
    const std::string path = eepromDir_ + (board == 0 ? "/wv1.eeprom" : "/wv2.eeprom");
    const std::string tmp = path + ".tmp";
    uint8_t bytes[2 * kEepromWords];
    for (int i = 0; i < kEepromWords; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(wv_[board].eeprom[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(wv_[board].eeprom[i] >> 8);
    }
    std::error_code ec;
    // The error code is not looked at: if the folder cannot be made, opening the temporary file in
    // it fails and the check after the flush reports that.
    std::filesystem::create_directories(eepromDir_, ec);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes), sizeof bytes);
        // Pushes the buffered bytes out so that a write error shows in the check that follows. The
        // block around the stream closes the file before it is renamed.
        out.flush();
        if (!out) {
            eepromError_ = tmp + ": write failed";
            return;
        }
    }
    // Replace the file whole, so that a crash never leaves half a board EEPROM.
    if (std::rename(tmp.c_str(), path.c_str()) != 0)
        eepromError_ = path + ": rename failed";
}

// The value as the unit sent it, before the clamp to 0..1000 that the plant gets. k counts through
// both boards, 0..15.
int Simulator::distributorValve(int k) const { return k >= 0 && k < 16 ? lastValve_[k] : 0; }

// Bit k stands for circuit k of this board; 0 means no valve test is running.
uint8_t Simulator::distributorValveTest(int board) const { return board == 0 || board == 1 ? wv_[board].valveTest : 0; }

uint16_t Simulator::eepromWord(int board, int index) const
{
    if (board < 0 || board > 1 || index < 0 || index >= kEepromWords)
        return 0;
    return wv_[board].eeprom[index];
}

// Writes behind the unit's back: the word is saved to the file but not entered in the log of
// received writes. False means a wrong board or index, nothing else.
bool Simulator::setEepromWord(int board, int index, uint16_t value)
{
    if (board < 0 || board > 1 || index < 0 || index >= kEepromWords)
        return false;
    wv_[board].eeprom[index] = value;
    saveEeprom(board);
    return true;
}

// The result is a reference to the live log, so it has to name some board: each number other than
// 1 gives the log of board 0.
const std::deque<std::pair<int, uint16_t>> &Simulator::eepromWrites(int board) const
{
    return wv_[board == 1 ? 1 : 0].writes;
}

// --- Requests -----------------------------------------------------------

std::vector<uint8_t> Simulator::handleRequest(int port, const uint8_t *data, size_t n)
{
    Request r;
    // A request that cannot be decoded is only counted. It changes no output and does not feed the
    // watchdog in step().
    if (!decodeRequest(data, n, r)) {
        ++refused_;
        return {};
    }
    ++requests_;
    if (port == 0) {
        // The base board listens to every request on its port: each one
        // carries the current output words.
        outputs_.outWord = r.outWord;
        outputs_.outWordErw = r.outWordErw;
        outputs_.outWordDiagnose = r.outWordDiagnose;
        // Restarts the watchdog of step(). Any decoded request on port 0 does it, whatever card it
        // names; traffic on the other port does not.
        sinceRequest_ = 0.0;
    }
    // Stays -1 for the base and diagnosis boards and so also selects the kind of reply below.
    int board = -1;
    bool onPort = false;
    // A card hears a request only when it is fitted and sits on the port the request came in on.
    // Otherwise its values are not taken and the answer stays empty, as on a line where nobody
    // replies.
    switch (r.card) {
    case 0: onPort = port == 0; break;
    case 4: onPort = port == 0 && settings_.diagnosisBoard >= 0.5; break;
    case 8:
        board = 0;
        onPort = wv_[0].present && port == static_cast<int>(settings_.wv1Port);
        break;
    case 9:
        board = 1;
        onPort = wv_[1].present && port == static_cast<int>(settings_.wv2Port);
        break;
    default: break;
    }
    // The values are taken before the reply is built, so the reply to an EEPROM write already
    // shows the new word.
    if (onPort)
        takeValue(r);
    // Effective valve outputs: a valve test byte opens only the circuits it names.
    PlantOutputs o = outputs_;
    // Works on a copy, so outputs_ keeps the valve values the unit set and they apply again once
    // the test byte is 0. A test byte of 0x05 opens circuits 0 and 2 of that board fully (1000 per
    // mille) and closes its other six.
    for (int b = 0; b < 2; ++b)
        if (wv_[b].valveTest)
            for (int k = 0; k < 8; ++k)
                o.circuitValve[8 * b + k] = (wv_[b].valveTest & (1 << k)) ? 1000 : 0;
    plant_.setOutputs(o);
    // A silent card has still taken its values above; the fault holds back only the reply.
    if (!onPort || faults_.count({Fault::CardSilent, r.card}))
        return {};
    Reply reply;
    if (board >= 0)
        reply = distributorReply(board, r);
    else
        reply = boardReply(r);
    ++replies_;
    return encodeReply(reply);
}

void Simulator::takeSensorConfig(int card, uint16_t value)
{
    // The high byte names the input, the low byte its kind: 0x1201 sent to card 0 sets input 0x12,
    // channel 5, to kind 1, a current input. Input numbers outside 0x10..0x15 are ignored.
    const int input = value >> 8;
    if (input >= 0x10 && input <= 0x15)
        kinds_[card][input] = value & 0xFF;
}

// -1 means the unit has not configured this input yet; the callers then fall back to a factory
// kind. The lookup uses find() so that asking creates no entry.
int Simulator::sensorKind(int card, int input) const
{
    const auto c = kinds_.find(card);
    if (c == kinds_.end())
        return -1;
    const auto i = c->second.find(input);
    return i == c->second.end() ? -1 : i->second;
}

void Simulator::takeValue(const Request &r)
{
    // Analog outputs and valve values are signed. Sensor configuration and EEPROM writes below use
    // the unsigned word instead.
    const int v = asSigned(r.value);
    if (r.card == 0) {
        switch (r.command) {
        case 0x10: takeSensorConfig(0, r.value); break;
        case 0x11: outputs_.coolingAnalog = v; break;
        case 0x12: outputs_.pumpAnalog = v; break;
        case 0x13: outputs_.heatingAnalog = v; break;
        case 0x14: outputs_.istwertOut = v; break;
        case 0x20: outputs_.valveAnalog = v; break;
        case 0x24:
            // The value 1 acknowledges the latched error, but not while the latch fault is still
            // injected.
            if (r.value == 1 && !faults_.count({Fault::ErrorLatch, 0}))
                errorLatch_ = false;
            break;
        default: break;
        }
    } else if (r.card == 4) {
        if (r.command == 0x30)
            takeSensorConfig(4, r.value);
    } else if (r.card == 8 || r.card == 9) {
        const int b = r.card - 8;
        // The low digit of the command is the circuit on the board; card 9 adds 8, so its command
        // 0x52 sets circuit 10.
        if (r.command >= 0x50 && r.command <= 0x57) {
            lastValve_[8 * b + (r.command - 0x50)] = v;
            outputs_.circuitValve[8 * b + (r.command - 0x50)] = std::clamp(v, 0, 1000);
            // The test byte belongs to the whole board and comes with each valve command, so the
            // latest command decides and a 0 ends the test.
            wv_[b].valveTest = r.writeByte;
        } else if (r.command == 0x58) {
            takeSensorConfig(r.card, r.value);
        } else if (r.command == 0x5B) {
            auto &log = wv_[b].writes;
            // Logged before the address is checked, so a write beyond the last word shows up in
            // the log although it changes nothing. When the log is full the oldest entry goes.
            log.emplace_back(r.writeByte, r.value);
            if (log.size() > kEepromLogLength)
                log.pop_front();
            if (r.writeByte < kEepromWords) {
                wv_[b].eeprom[r.writeByte] = r.value;
                saveEeprom(b);
            }
        }
    }
}

// Looks the command up in kReplyRows and fills two values, one status and the word. A command
// without a matching row is answered with card and command only.
Reply Simulator::boardReply(const Request &r)
{
    Reply reply;
    reply.card = r.card;
    reply.command = r.command;
    for (const auto &row : kReplyRows) {
        // Skips rows of the other board: a command below 0x30 matches only card 0, a higher one
        // only when the card is not 0.
        if (row.command != r.command || (r.card == 0) != (row.command < 0x30))
            continue;
        reply.value1 = static_cast<float>(rawChannel(row.v1));
        reply.value2 = static_cast<float>(rawChannel(row.v2));
        reply.status = channelStatus(row.st);
        // A 32-bit count sent in two halves, the high word with command 0x23 and the low word with
        // 0x24.
        const uint32_t relays = plant_.relayCount();
        switch (row.word) {
        case Word::None: break;
        case Word::Inputs: reply.word = baseInputs(); break;
        // In hundredths of a degree: 23.5 degC is sent as 2350. The unit needs it to evaluate a
        // thermocouple on channel 4, which rawChannel() computes against the same temperature.
        case Word::Klemme: reply.word = static_cast<uint16_t>(std::lround(plant_.terminalTemp() * 100.0)); break;
        case Word::ModuleId: reply.word = static_cast<uint16_t>(settings_.baseModuleId); break;
        case Word::SwVersion: reply.word = static_cast<uint16_t>(settings_.baseSwVersion); break;
        case Word::Status: reply.word = baseStatus(); break;
        case Word::RelayHigh: reply.word = static_cast<uint16_t>(relays >> 16); break;
        case Word::RelayLow: reply.word = static_cast<uint16_t>(relays & 0xFFFF); break;
        case Word::DiaInputs: reply.word = diagnosisInputs(); break;
        case Word::DiaStatus: reply.word = faults_.count({Fault::BoardError, 4}) ? 0x0002 : 0; break;
        case Word::DiaSw: reply.word = static_cast<uint16_t>(settings_.diagnosisSwVersion); break;
        }
        break;
    }
    return reply;
}

Reply Simulator::distributorReply(int board, const Request &r)
{
    Reply reply;
    reply.card = r.card;
    reply.command = r.command;
    // Fills one reply with one or two channels. The status of the first lies in bits 0..2, that of
    // the second in bits 4..6: a break on the first and a short on the second give 0x21. A ch2 of
    // -1 leaves value 2 and its status bits alone.
    auto pair = [&](int ch1, int ch2) {
        reply.value1 = static_cast<float>(rawDistributor(board, ch1));
        reply.status = distributorChannelStatus(ch1) & 0x07;
        if (ch2 >= 0) {
            reply.value2 = static_cast<float>(rawDistributor(board, ch2));
            reply.status |= static_cast<uint8_t>((distributorChannelStatus(ch2) & 0x07) << 4);
        }
    };
    if (r.command >= 0x50 && r.command <= 0x57) {
        const int k = 8 * board + (r.command - 0x50);
        // Flow is value 1 and temperature value 2. For card 9 and command 0x51, k is 9, so the
        // channels are 25 and 9.
        pair(16 + k, k);
        // The board's status word travels with the last circuit only; the replies for the other
        // seven leave the word untouched.
        if (r.command == 0x57)
            reply.word = distributorStatus(board);
    } else if (r.command == 0x58) {
        // Inlet pressure and inlet temperature of this board, with its software version in the
        // word.
        pair(32 + board, 36 + board);
        reply.word = static_cast<uint16_t>(settings_.wvSwVersion);
    } else if (r.command == 0x59) {
        pair(34 + board, -1);
        reply.word = static_cast<uint16_t>(settings_.wvModuleId);
    } else if (r.command == 0x5A) {
        // Start address of a block of five words: four go into the payload, low byte first, the
        // fifth into the reply's word. Addresses past the end read as 0, so with 60 words a start
        // at 58 gives words 58 and 59 and three zeros.
        const int a = r.writeByte;
        auto word = [&](int i) { return a + i < kEepromWords ? wv_[board].eeprom[a + i] : uint16_t(0); };
        reply.rawValues = true;
        for (int i = 0; i < 4; ++i) {
            reply.payload[2 * i] = static_cast<uint8_t>(word(i) & 0xFF);
            reply.payload[2 * i + 1] = static_cast<uint8_t>(word(i) >> 8);
        }
        reply.word = word(4);
    } else if (r.command == 0x5B && r.writeByte < kEepromWords) {
        // Reads the word back after takeValue() has stored it, so the unit can compare it with
        // what it sent.
        reply.word = wv_[board].eeprom[r.writeByte];
    }
    return reply;
}

// --- Channels -----------------------------------------------------------

double Simulator::channelValue(int ch) const
{
    // A held value replaces the plant's reading, and the zero shift is added to either: channel 1
    // held at 60 with a shift of 2 reads 62.
    const auto o = channelOverride_.find(ch);
    if (o != channelOverride_.end())
        return o->second + zeroShift(ch);
    return plantChannel(ch) + zeroShift(ch);
}

double Simulator::plantChannel(int ch) const
{
    using Q = Quantity;
    // Channels 3 and 4 both follow the mould, 2 and 6 both the return temperature. Channels 9 and
    // 15 have no plant quantity and read 0 unless held.
    switch (ch) {
    case 0: return plant_.reading(Q::WaterTemp);
    case 1: return plant_.reading(Q::FlowLineTemp);
    case 2: return plant_.reading(Q::ReturnTemp);
    case 3:
    case 4: return plant_.reading(Q::MouldTemp);
    // A flow sensor shows no direction here: a negative flow reads as 0.
    case 5: return std::max(0.0, plant_.reading(Q::Flow));
    case 6: return plant_.reading(Q::ReturnTemp);
    case 7: return plant_.reading(Q::FlowLinePressure);
    case 8: return plant_.reading(Q::VesselPressure);
    case 10: return plant_.reading(Q::CoolingInTemp);
    case 11: return plant_.reading(Q::CoolingOutTemp);
    case 12: return plant_.reading(Q::MotorTemp);
    case 13: return plant_.reading(Q::CoolingDiffPressure);
    case 14: return plant_.reading(Q::FillPressure);
    default: return 0.0;
    }
}

TempSensor Simulator::extSensor() const
{
    switch (static_cast<int>(settings_.extThermocouple)) {
    case 2: return TempSensor::TcL;
    case 3: return TempSensor::TcK;
    default: return TempSensor::TcJ;
    }
}

double Simulator::rawChannel(int ch) const
{
    // Raw values are fractions of the input's full scale. A broken sensor reads full scale, a
    // shorted one 0; with both faults set the break wins. These checks come first, so a held value
    // does not hide a fault.
    if (faults_.count({Fault::SensorBreak, ch}))
        return 1.0;
    if (faults_.count({Fault::SensorShort, ch}))
        return 0.0;
    const double v = channelValue(ch);
    const BoardSettings &b = settings_;
    // A transmitter on an analog input of the kind the unit configured
    // (voltage or current); until the unit has said, the kind its factory
    // settings give (signal()).
    auto analog = [&](double lo, double hi, double loV, double hiV, double loMa, bool holdBelow = false) {
        // Starts as a 10 V input. On a current input the low end comes from the setting in mA and
        // the high end is fixed at 20 mA. holdBelow is set for channel 5 alone.
        AnalogSignal s{lo, hi, loV, hiV, 10.0, holdBelow};
        if (signal(ch) == Signal::Current) {
            s.sigLo = loMa;
            s.sigHi = 20.0;
            s.fullScale = 20.0;
        }
        return s.raw(v);
    };
    // A transmitter on an input that is always a voltage input.
    auto volts = [&](double lo, double hi, double loV, double hiV) { return AnalogSignal{lo, hi, loV, hiV}.raw(v); };
    switch (ch) {
    case 4: {
        const int kind = sensorKind(0, 0x15);
        // A thermocouple measures only the difference to its terminals, so the terminal
        // temperature goes into the raw value.
        if (kind == 2)
            return rawFromTemperature(extSensor(), v, plant_.terminalTemp());
        if (kind == 0 || kind == 1)
            return analog(b.extRangeLowC, b.extRangeHighC, 0.0, 10.0, b.extLowMa);
        // Reached for an input not configured yet and for kinds other than 0, 1 and 2.
        return rawFromTemperature(TempSensor::Pt100Wide, v);
    }
    case 5: return analog(b.flowLo, b.flowHi, b.flowLoV, b.flowHiV, b.flowLoMa, true);
    case 6: return volts(b.flowTempLo, b.flowTempHi, b.flowTempLoV, b.flowTempHiV);
    case 7: return analog(b.pressVlLo, b.pressVlHi, b.pressVlLoV, b.pressVlHiV, b.pressVlLoMa);
    case 8:
        return analog(b.pressVesselLo, b.pressVesselHi, b.pressVesselLoV, b.pressVesselHiV, b.pressVesselLoMa);
    case 9: return analog(b.extSetLo, b.extSetHi, b.extSetLoV, b.extSetHiV, b.extSetLoMa);
    case 13: return volts(b.diffPressLo, b.diffPressHi, b.diffPressLoV, b.diffPressHiV);
    case 14: return analog(b.pressFillLo, b.pressFillHi, b.pressFillLoV, b.pressFillHiV, b.pressFillLoMa);
    case 15: return 0.0;
    default: return rawFromTemperature(TempSensor::Pt100Wide, v);
    }
}

Simulator::Signal Simulator::signal(int ch) const
{
    // The kind the unit configured, or the factory kind while it has not.
    auto byKind = [&](int card, int input, Signal factory) {
        // Kinds other than 0 and 1 also give the factory signal, not just an input without a kind.
        const int kind = sensorKind(card, input);
        return kind == 0 ? Signal::Voltage : kind == 1 ? Signal::Current : factory;
    };
    // The input numbers must agree with what the unit configures per card: channel 8 is input 0x11
    // of card 0, channel 14 input 0x11 of card 4. Channel 9 is the only one that starts as a
    // current input.
    switch (ch) {
    case 4: {
        const int kind = sensorKind(0, 0x15);
        return kind == 0 ? Signal::Voltage : kind == 1 ? Signal::Current : Signal::None;
    }
    case 5: return byKind(0, 0x12, Signal::Voltage);
    case 7: return byKind(0, 0x10, Signal::Voltage);
    case 8: return byKind(0, 0x11, Signal::Voltage);
    case 9: return byKind(0, 0x14, Signal::Current);
    case 14: return byKind(4, 0x11, Signal::Voltage);
    case 6:
    case 13:
    case 15: return Signal::Voltage;
    default: return Signal::None;
    }
}

uint8_t Simulator::channelStatus(int ch) const
{
    // Bit 0 is a break, bit 1 a short; both can be set at once, while the raw value then shows the
    // break.
    uint8_t s = 0;
    if (faults_.count({Fault::SensorBreak, ch}))
        s |= 0x01;
    if (faults_.count({Fault::SensorShort, ch}))
        s |= 0x02;
    return s;
}

double Simulator::distributorChannelValue(int ch) const
{
    // Held values are used as they are; the zero shift exists only for channels 0..15 of the other
    // boards.
    const auto o = wvOverride_.find(ch);
    if (o != wvOverride_.end())
        return o->second;
    if (ch >= 0 && ch < 16)
        return plant_.circuitTemp(ch);
    if (ch >= 16 && ch < 32)
        return plant_.circuitFlow(ch - 16);
    // Both boards hang on the same plant, so the two channels of each pair from here on read the
    // same unless one is held.
    if (ch == 32 || ch == 33)
        return std::max(0.0, plant_.reading(Quantity::FlowLinePressure));
    if (ch == 34 || ch == 35)
        return plant_.returnPressureBar();
    if (ch == 36 || ch == 37)
        return plant_.reading(Quantity::FlowLineTemp);
    return 0.0;
}

// Converts with the board's own EEPROM words, so a write to a scaling word changes the next reply.
// ch must belong to the board given, because the words and the input kinds are taken from that
// board.
double Simulator::rawDistributor(int board, int ch) const
{
    if (faults_.count({Fault::DistributorSensorBreak, ch}))
        return 1.0;
    if (faults_.count({Fault::DistributorSensorShort, ch}))
        return 0.0;
    const auto &e = wv_[board].eeprom;
    const int card = 8 + board;
    const double v = distributorChannelValue(ch);
    // What the unit configured with 0x58 goes before the kind stored in the EEPROM.
    auto kindOr = [&](int input, int fallback) {
        const int k = sensorKind(card, input);
        return k < 0 ? fallback : k;
    };
    auto temperature = [&](int input, int kindWord, int loWord, int hiWord) {
        const int kind = kindOr(input, asSigned(e[kindWord]));
        if (kind == 2)
            return rawFromTemperature(TempSensor::Pt100Narrow, v);
        double tMin = asSigned(e[38]) / 10.0;
        double tMax = asSigned(e[39]) / 10.0;
        // An empty temperature span is read as 0..200 degC.
        if (tMax == tMin) {
            tMin = 0.0;
            tMax = 200.0;
        }
        // Full scale is 1000 for 10.00 V and 2000 for 20.00 mA. With the factory words and kind 0,
        // a circuit at 65 degC is (65 - 10) / 110 = 0.5 of the span, and (80 + 0.5 * 330) / 1000 =
        // 0.245, or 2.45 V.
        return scaledRaw(fraction(v, tMin, tMax), asSigned(e[loWord]), asSigned(e[hiWord]), kind == 1 ? 2000.0 : 1000.0);
    };
    if (ch < 16)
        return temperature(0x10, 44, 45, 46);
    if (ch < 32) {
        // No EEPROM word holds this kind, so an unconfigured flow input counts as voltage.
        const int kind = kindOr(0x11, 0);
        double fLo = asSigned(e[42]) / 10.0;
        double fHi = asSigned(e[43]) / 10.0;
        if (fHi == fLo) {
            fLo = 0.0;
            fHi = 40.0;
        }
        // With the factory words 9.5 l/min is (9.5 - 1.0) / 17.0 = 0.5 of the span and gives 0.23,
        // or 2.30 V.
        return scaledRaw(fraction(v, fLo, fHi), asSigned(e[40]), asSigned(e[41]), kind == 0 ? 1000.0 : 2000.0);
    }
    if (ch < 36) {
        const int kind = kindOr(ch < 34 ? 0x13 : 0x14, asSigned(e[50]));
        // Word 51 is the upper end in tenths of a bar; zero or a negative word counts as 10 bar.
        // The lower end is always 0 bar.
        const double cal = asSigned(e[51]) > 0 ? asSigned(e[51]) / 10.0 : 10.0;
        const double x = v / cal;
        // A current input runs from 4 to 20 mA and ignores words 52 and 53. At 8 bar of 16, x is
        // 0.5 and the result 0.6, or 12 mA; on a voltage input with the factory words it is 0.2,
        // or 2.00 V.
        if (kind == 1)
            return std::clamp(0.2 + 0.8 * x, 0.0, 1.2);
        return scaledRaw(x, asSigned(e[52]), asSigned(e[53]), 1000.0);
    }
    // Channels 36 and 37. Their factory kind is 2, a Pt100, for which words 48 and 49 do not
    // matter.
    return temperature(0x12, 47, 48, 49);
}

uint8_t Simulator::distributorChannelStatus(int ch) const
{
    uint8_t s = 0;
    if (faults_.count({Fault::DistributorSensorBreak, ch}))
        s |= 0x01;
    if (faults_.count({Fault::DistributorSensorShort, ch}))
        s |= 0x02;
    return s;
}

bool Simulator::setChannel(int ch, double v)
{
    // Infinite and NaN values are refused, as they would pass through the scaling into the
    // replies. An accepted value holds until releaseChannel().
    if (ch < 0 || ch >= kBoardChannels || !std::isfinite(v))
        return false;
    channelOverride_[ch] = v;
    return true;
}

// False when the channel was not held.
bool Simulator::releaseChannel(int ch) { return channelOverride_.erase(ch) > 0; }

bool Simulator::setDistributorChannel(int ch, double v)
{
    if (ch < 0 || ch >= kWvChannels || !std::isfinite(v))
        return false;
    wvOverride_[ch] = v;
    return true;
}

bool Simulator::releaseDistributorChannel(int ch) { return wvOverride_.erase(ch) > 0; }

bool Simulator::setZeroShift(int ch, double v)
{
    if (ch < 0 || ch >= kBoardChannels || !std::isfinite(v))
        return false;
    // zeroShift_ holds the amount and faults_ the entry for the fault list; both change together
    // here. A shift of 0 removes both.
    if (v == 0.0) {
        zeroShift_.erase(ch);
        faults_.erase({Fault::ZeroShift, ch});
    } else {
        zeroShift_[ch] = v;
        faults_.insert({Fault::ZeroShift, ch});
    }
    return true;
}

double Simulator::zeroShift(int ch) const
{
    const auto z = zeroShift_.find(ch);
    return z == zeroShift_.end() ? 0.0 : z->second;
}

bool Simulator::forceInputs(int card, uint16_t mask, uint16_t value)
{
    if (card != 0 && card != 4)
        return false;
    const int i = card == 0 ? 0 : 1;
    forceMask_[i] = mask;
    // Only bits inside the mask are kept, because the value is ORed into the inputs later. Each
    // call replaces the card's earlier mask, and a mask of 0 gives the inputs back to the
    // simulation.
    forceValue_[i] = value & mask;
    return true;
}

// --- Digital inputs and status words ------------------------------------

uint16_t Simulator::baseInputs() const
{
    // 1 = contact closed / float switch wet. External on/off, cabinet
    // temperature and low-pressure contacts are closed in normal operation.
    uint16_t in = 0x0001 | 0x0008 | 0x0800;
    if (plant_.floatLow())
        in |= 0x0002;
    if (plant_.floatHigh())
        in |= 0x0004;
    if (plant_.floatMiddle())
        in |= 0x4000;
    // Lifting only adds the three float contacts. The level in the plant is not touched, so the
    // contacts fall back to it when the floats are let go.
    if (floatsLifted_)
        in |= 0x0002 | 0x0004 | 0x4000;
    if (plant_.limiterTripped())
        in |= 0x0010;
    // The protection contacts are closed while all is well, so the fault takes the bit away. The
    // limiter bit above works the other way round and appears on a trip.
    if (!faults_.count({Fault::MotorProtection, 0}))
        in |= 0x0020;
    if (!faults_.count({Fault::MotorProtection2, 0}))
        in |= 0x0040;
    if (plant_.flowLpm() > 2.0)
        in |= 0x1000;
    // Forced bits are cut out and then filled in: 0x0869 with mask 0x0008 and value 0 becomes
    // 0x0861.
    return static_cast<uint16_t>((in & ~forceMask_[0]) | forceValue_[0]);
}

uint16_t Simulator::diagnosisInputs() const
{
    // Nothing in the plant moves these two; only forceInputs() can change them.
    const uint16_t in = 0x0001 | 0x0002; // leak sensor dry, dirt trap clean
    return static_cast<uint16_t>((in & ~forceMask_[1]) | forceValue_[1]);
}

uint16_t Simulator::baseStatus() const
{
    uint16_t s = 0;
    if (faults_.count({Fault::BoardError, 0}))
        s |= 0x0002;
    if (faults_.count({Fault::PhaseMissing, 0}))
        s |= 0x0004;
    if (faults_.count({Fault::WrongRotation, 0}))
        s |= 0x0008;
    if (faults_.count({Fault::HybridHot, 0}))
        s |= 0x0010;
    // Follows errorLatch_ and not the fault set, so the bit stays after the fault is cleared until
    // the unit acknowledges it with command 0x24.
    if (errorLatch_)
        s |= 0x0080;
    return s;
}

uint16_t Simulator::distributorStatus(int board) const
{
    return faults_.count({Fault::BoardError, 8 + board}) ? 0x0002 : 0;
}

// --- Faults -------------------------------------------------------------

bool Simulator::injectFault(Fault f, int arg, bool active)
{
    // The argument is checked before anything changes, so a false result leaves faults and plant
    // as they were.
    switch (f) {
    case Fault::SensorBreak:
    case Fault::SensorShort:
        if (arg < 0 || arg >= kBoardChannels)
            return false;
        break;
    case Fault::DistributorSensorBreak:
    case Fault::DistributorSensorShort:
        if (arg < 0 || arg >= kWvChannels)
            return false;
        break;
    case Fault::CardSilent:
    case Fault::BoardError:
        if (arg != 0 && arg != 4 && arg != 8 && arg != 9)
            return false;
        break;
    case Fault::ValveStuckOpen:
    case Fault::ValveStuckClosed:
        if (arg < 0 || arg >= kValveCount)
            return false;
        break;
    case Fault::ZeroShift:
        // Set with its value through setZeroShift; here it can only go.
        if (arg < 0 || arg >= kBoardChannels || active)
            return false;
        return setZeroShift(arg, 0.0);
    // Faults without an argument are kept under 0, the key the status and input functions look up;
    // a stray argument would otherwise make an entry they never find.
    default: arg = 0; break;
    }
    if (active)
        faults_.insert({f, arg});
    else
        faults_.erase({f, arg});

    // Faults that act in the plant are mirrored into it. The sensor, card and board faults need
    // nothing here, as they are looked up in faults_ when a reply is built.
    PlantFaults &pf = plant_.faults();
    switch (f) {
    case Fault::LowLevel: pf.lowLevel = active; break;
    case Fault::MotorProtection: pf.motorProtection = active; break;
    case Fault::MotorProtection2: pf.motorProtection2 = active; break;
    case Fault::LimiterTripped: pf.limiterForced = active; break;
    case Fault::PhaseMissing: pf.phaseMissing = active; break;
    case Fault::WrongRotation: pf.wrongRotation = active; break;
    case Fault::ValveStuckOpen:
    case Fault::ValveStuckClosed: {
        const Stuck s = f == Fault::ValveStuckOpen ? Stuck::Open : Stuck::Closed;
        // A valve has one stuck state and the latest injection decides. Clearing takes effect only
        // for the state in force: after stuck-open and then stuck-closed, clearing stuck-open
        // leaves the valve closed.
        Stuck &v = pf.valves[static_cast<size_t>(arg)];
        if (active)
            v = s;
        else if (v == s)
            v = Stuck::No;
        break;
    }
    case Fault::ErrorLatch:
        // Clearing the fault does not reset the latch; it only lets the unit's acknowledgement in
        // takeValue() work again.
        if (active)
            errorLatch_ = true;
        break;
    default: break;
    }
    return true;
}

void Simulator::clearFaults()
{
    // Loops over a copy, because injectFault() erases from faults_ and would invalidate the
    // iterator in use. Zero shifts go the same way and lose their amount too.
    const auto all = faults_;
    for (const auto &f : all)
        injectFault(f.first, f.second, false);
}

std::vector<std::string> Simulator::activeFaults() const
{
    std::vector<std::string> list;
    for (const auto &f : faults_) {
        std::string text = faultText(f.first, f.second);
        if (f.first == Fault::ZeroShift) {
            char v[32];
            // The shift is shown with its sign after the channel, as in "zero 5 +2.5".
            std::snprintf(v, sizeof v, " %+g", zeroShift(f.second));
            text += v;
        }
        list.push_back(text);
    }
    return list;
}

void Simulator::step(double seconds)
{
    // Written as a negation so that NaN is turned away together with zero and negative times.
    if (!(seconds > 0.0))
        return;
    sinceRequest_ += seconds;
    // The limit must be exceeded: with 2 s and steps of 1 s the outputs drop in the third step
    // after the last request. This is done before the plant moves, so that whole step already runs
    // without outputs.
    if (sinceRequest_ > settings_.outputWatchdogS) {
        // The boards' own watchdog: without requests every output drops.
        outputs_ = PlantOutputs();
        // Without this the plant would keep the outputs of the last request, since it gets them
        // only through setOutputs().
        plant_.setOutputs(outputs_);
    }
    plant_.step(seconds);
}

} // namespace sim
