/*
 * Runs a text console for the simulator: one command line goes in, calls on the simulator and its
 * plant follow, and the reply text comes back. execute() splits the line into words and tries the
 * commands in a fixed order; the branch that matches returns the reply. Its own replies end in
 * "ok" or are a single "error: ..." line, while Profibus and firmware commands are handed on and
 * answered by their handlers. Separately, record() collects plant samples in a bounded queue, and
 * the trace command writes whatever that queue holds at the time as CSV.
 */
#include "SimConsole.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace sim {

namespace {

// Splits at white space without any quoting, so an argument cannot contain a blank. A blank line
// gives an empty vector, which execute() must refuse before it reads w[0].
std::vector<std::string> words(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    std::string s;
    while (in >> s)
        w.push_back(s);
    return w;
}

// Base 0 lets the prefix choose the number system: "16" and "0x10" are both sixteen, but "010" is
// eight. The whole word must be used up, so "12x" is refused. *v may be overwritten even when the
// result is false.
bool toInt(const std::string &s, long *v)
{
    if (s.empty())
        return false;
    char *end = nullptr;
    // strtol() sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    *v = std::strtol(s.c_str(), &end, 0);
    return errno == 0 && end && *end == '\0';
}

// The empty word is refused first, because strtod() would stop at its end and make it look like a
// valid 0. The finite check keeps out "nan", "inf" and overflows such as 1e999, so callers can
// rely on plain range comparisons.
bool toDouble(const std::string &s, double *v)
{
    if (s.empty())
        return false;
    char *end = nullptr;
    *v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(*v);
}

// Keeps a trace file directly inside the trace directory: no separator passes, and the ban on a
// leading dot excludes "." and "..". The cast is needed because isalnum() is undefined for
// negative char values.
bool plainName(const std::string &name)
{
    if (name.empty() || name.size() > 64 || name[0] == '.')
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-'))
            return false;
    return true;
}

// Shows the same 16 bits as a signed number and in hex: 65535 at index 3 gives "word 3 -1
// (0xFFFF)".
std::string eepromLine(int index, uint16_t value)
{
    char row[48];
    std::snprintf(row, sizeof row, "word %d %d (0x%04X)\n", index, static_cast<int16_t>(value), value);
    return row;
}

const char kHelp[] =
    "help | status | faults | params\n"
    "channels                each channel's value and the signal the boards put out\n"
    "set CH VALUE|auto       channel 0..15 (degC, l/min, bar)\n"
    "wv CH VALUE|auto        distributor channel 0..37\n"
    "fault NAME [ARG]        inject a fault\n"
    "clear NAME [ARG] | all  clear faults\n"
    "input CARD MASK VALUE   force digital inputs of card 0 or 4\n"
    "param KEY [VALUE]       read or set a parameter\n"
    "temp WATER MOULD        set temperatures, degC\n"
    "floats up|down          lift the float switches by hand, or let them go\n"
    "fill LITRES             pour water into the tank\n"
    "water on|off            cooling water connected\n"
    "air on|off              compressed air connected\n"
    "stopcock open|closed    shut-off valve of the short-circuit hose\n"
    "valves                  distributor valve values and test bits\n"
    "circuits                each distributor circuit's temperature and flow\n"
    "eeprom B [N V]          board B's (1, 2) EEPROM words, or preset one\n"
    "wvlog B                 EEPROM writes board B received, in order\n"
    "trace NAME              write the CSV trace\n"
    "dp prm|cfg|out HEX, dp in?, dp wdtimeout, dp baud N, dp status  (--profibus)\n"
    "pn connect|disconnect, pn out HEX, pn in?, pn stack on|off, pn config?, pn status  (--netx51 profinet)\n"
    "eip connect|disconnect, eip out HEX, eip in?, eip cl3 SERVICE CLASS INST ATTR [HEX], eip reset 0|1,\n"
    "    eip link, eip fail CMD STATUS, eip packets?  (--netx51 ethernetip)\n";

const char kFaultHelp[] =
    "break CH | short CH          channel 0..15 broken / shorted\n"
    "wv-break CH | wv-short CH    distributor channel 0..37\n"
    "silent CARD                  card 0, 4, 8 or 9 stops answering\n"
    "board-error CARD             card 0, 4, 8 or 9 reports its error bit\n"
    "stuck-open V | stuck-closed V  V: cooling cooling2 filling emptying water-change closure\n"
    "                             davozer (stuck open: bypass open, consumer path closed)\n"
    "low-level motor motor2 limiter phase rotation latch hybrid-hot\n"
    "zero CH VALUE                channel 0..15 reads VALUE more (degC, l/min, bar)\n";

} // namespace

// traceRows limits the rows that record() keeps; with 0 each row is dropped again at once.
SimConsole::SimConsole(Simulator &sim, std::string traceDir, size_t traceRows)
    : sim_(sim)
    , traceDir_(std::move(traceDir))
    , maxRows_(traceRows)
{
}

// Gives an empty string while no firmware is attached.
std::string SimConsole::pending()
{
    return netx_ ? netx_->firmware().pending() : std::string();
}

// Most branches test the word count together with the command word, so a known command with a
// wrong number of arguments usually falls through to the "unknown command" reply at the end.
std::string SimConsole::execute(const std::string &line)
{
    const auto w = words(line);
    // Appends the closing "ok" directly, so a text passed in must bring its own final newline.
    auto ok = [](const std::string &text = std::string()) { return text + "ok\n"; };
    auto fail = [](const std::string &why) { return "error: " + why + "\n"; };
    if (w.empty())
        return fail("empty command");
    const std::string &cmd = w[0];

    if (cmd == "help" && w.size() == 1)
        return ok(kHelp);
    if (cmd == "faults" && w.size() == 1)
        return ok(kFaultHelp);
    if (cmd == "status" && w.size() == 1)
        return ok(statusLine() + "\n");
    if (cmd == "channels" && w.size() == 1)
        return ok(channelLines());
    if (cmd == "dp") {
        if (!master_)
            return fail("no Profibus (start with --profibus)");
        return master_->command(std::vector<std::string>(w.begin() + 1, w.end()));
    }
    // Must stand before the "pn" test below: a firmware that uses this word gets the command here,
    // and the error is left for the case where none took it.
    if (netx_ && cmd == netx_->firmware().consoleWord())
        return netx_->firmware().command(std::vector<std::string>(w.begin() + 1, w.end()));
    if (cmd == "pn")
        return fail("no PROFINET firmware (start with --netx51 profinet)");

    if ((cmd == "set" || cmd == "wv") && w.size() == 3) {
        long ch;
        if (!toInt(w[1], &ch))
            return fail("channel must be a number");
        const bool wv = cmd == "wv";
        if (w[2] == "auto") {
            // The release calls below report nothing back, so the range is checked here: 38
            // distributor channels or 16 board channels. When a value is set, the simulator's own
            // result decides instead.
            if (ch < 0 || ch >= (wv ? 38 : 16))
                return fail("no such channel");
            if (wv)
                sim_.releaseDistributorChannel(static_cast<int>(ch));
            else
                sim_.releaseChannel(static_cast<int>(ch));
            return ok();
        }
        double v;
        if (!toDouble(w[2], &v))
            return fail("value must be a number or auto");
        const bool done = wv ? sim_.setDistributorChannel(static_cast<int>(ch), v)
                             : sim_.setChannel(static_cast<int>(ch), v);
        return done ? ok() : fail("no such channel");
    }

    // Has four words, one more than the general fault branch below accepts, and takes a real
    // number where that branch takes an integer or a valve name.
    if (cmd == "fault" && w.size() == 4 && w[1] == "zero") {
        long ch;
        double v;
        // The order matters: the shift is applied only after both conversions have succeeded, so
        // ch and v are set when they are used.
        if (!toInt(w[2], &ch) || !toDouble(w[3], &v) || !sim_.setZeroShift(static_cast<int>(ch), v))
            return fail("fault zero CH VALUE: channel 0..15, a number");
        return ok();
    }

    // Setting and clearing share one path; only the last argument of injectFault() tells them
    // apart. "clear all" is handled first because "all" is not looked up as a fault name.
    if ((cmd == "fault" || cmd == "clear") && w.size() >= 2 && w.size() <= 3) {
        if (cmd == "clear" && w[1] == "all" && w.size() == 2) {
            sim_.clearFaults();
            return ok();
        }
        Fault f;
        bool hasArg = false;
        if (!faultFromName(w[1], &f, &hasArg))
            return fail("unknown fault " + w[1] + " (see faults)");
        // The word count must match the kind of fault exactly: an argument too many is refused
        // just like a missing one.
        if (hasArg != (w.size() == 3))
            return fail(hasArg ? "fault needs an argument" : "fault takes no argument");
        long arg = 0;
        if (hasArg) {
            // Valve faults name their valve in words, the others take a number. An unreadable
            // number becomes -1, so that the range check below refuses it.
            if (f == Fault::ValveStuckOpen || f == Fault::ValveStuckClosed)
                arg = valveFromName(w[2]);
            else if (!toInt(w[2], &arg))
                arg = -1;
        }
        if (arg < 0 || arg > 255 || !sim_.injectFault(f, static_cast<int>(arg), cmd == "fault"))
            return fail("bad argument " + (w.size() == 3 ? w[2] : std::string()));
        return ok();
    }

    if (cmd == "input" && w.size() == 4) {
        long card, mask, value;
        // Mask and value are checked as long, before the casts to 16 bits; otherwise 0x10001 would
        // silently act as 1. The card number is left to forceInputs().
        if (!toInt(w[1], &card) || !toInt(w[2], &mask) || !toInt(w[3], &value) || mask < 0 || mask > 0xFFFF
            || value < 0 || value > 0xFFFF)
            return fail("input CARD MASK VALUE, numbers 0..0xFFFF");
        if (!sim_.forceInputs(static_cast<int>(card), static_cast<uint16_t>(mask), static_cast<uint16_t>(value)))
            return fail("card must be 0 or 4");
        return ok();
    }

    if (cmd == "param" && (w.size() == 2 || w.size() == 3)) {
        // A reference to the plant's own parameter set, not a copy.
        PlantParameters &p = sim_.plant().parameters();
        if (w.size() == 2) {
            double v;
            // Reading tries the plant's parameters first and the board settings second, so a key
            // present in both would show the plant's value. std::to_string() prints six decimals:
            // 0.03 appears as 0.030000.
            if (getPlantParameter(p, w[1], &v))
                return ok(w[1] + " = " + std::to_string(v) + "\n");
            for (const auto &row : boardSettingTable())
                if (w[1] == row.key)
                    return ok(w[1] + " = " + std::to_string(sim_.settings().*row.field) + "\n");
            return fail("unknown parameter " + w[1]);
        }
        double v;
        if (!toDouble(w[2], &v))
            return fail("value must be a number");
        std::string error;
        if (!setSimParameter(p, sim_.settings(), w[1], v, &error))
            return fail(error);
        return ok();
    }

    if (cmd == "params" && w.size() == 1) {
        std::ostringstream os;
        // Three loops are needed because each table's field pointers belong to a different
        // structure. The lines have the "key = value" form of the plant's config file, with the
        // meaning after '#'.
        for (const auto &row : plantParameterTable())
            os << row.key << " = " << sim_.plant().parameters().*row.field << "  # " << row.meaning << "\n";
        for (const auto &row : heatPathParameterTable())
            os << row.key << " = " << sim_.plant().parameters().heatPath.*row.field << "  # " << row.meaning << "\n";
        for (const auto &row : boardSettingTable())
            os << row.key << " = " << sim_.settings().*row.field << "  # " << row.meaning << "\n";
        return ok(os.str());
    }

    if (cmd == "temp" && w.size() == 3) {
        double water, mould;
        // Both numbers are known to be finite here, so the comparisons catch every value outside
        // the range. Both are checked before either temperature changes.
        if (!toDouble(w[1], &water) || !toDouble(w[2], &mould) || water < -30 || water > 400 || mould < -30
            || mould > 400)
            return fail("temperatures in -30..400 degC");
        sim_.plant().setTemperatures(water, mould);
        return ok();
    }

    // What a technician does at the unit.
    auto onOff = [&](bool *on) {
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off" && w[1] != "up" && w[1] != "down"))
            return false;
        *on = w[1] == "on" || w[1] == "up";
        return true;
    };
    if (cmd == "floats" || cmd == "water" || cmd == "air") {
        bool on = false;
        // onOff() accepts both word pairs, and the second test ties each pair to its command:
        // "water up" and "floats on" are refused. onOff() has to come first, since it makes sure
        // that w[1] exists.
        if (!onOff(&on) || (cmd == "floats") != (w[1] == "up" || w[1] == "down"))
            return fail(cmd == "floats" ? "floats up|down" : cmd + " on|off");
        if (cmd == "floats")
            sim_.liftFloats(on);
        else if (cmd == "water")
            sim_.plant().connectCoolingWater(on);
        else
            sim_.plant().connectCompressedAir(on);
        return ok();
    }
    if (cmd == "stopcock") {
        if (w.size() != 2 || (w[1] != "open" && w[1] != "closed"))
            return fail("stopcock open|closed");
        // Only "open" and "closed" get this far, so one comparison is enough.
        sim_.plant().closeStopcock(w[1] == "closed");
        return ok();
    }
    if (cmd == "fill" && w.size() == 2) {
        double litres;
        // Zero is refused as well; 500 is still accepted.
        if (!toDouble(w[1], &litres) || litres <= 0.0 || litres > 500.0)
            return fail("fill LITRES: 0..500");
        sim_.plant().addWater(litres);
        return ok();
    }

    if (cmd == "valves" && w.size() == 1) {
        // One line per circuit, numbered from 1 as on the unit's screens:
        // "circuit  3 valve  400 test 0".
        std::string text;
        char row[64];
        for (int k = 0; k < 16; ++k) {
            // Each board holds the test bits of eight circuits. Circuit 12 is k = 11, which is bit
            // 3 of board 1, the second one.
            const int test = (sim_.distributorValveTest(k / 8) >> (k % 8)) & 1;
            std::snprintf(row, sizeof row, "circuit %2d valve %4d test %d\n", k + 1, sim_.distributorValve(k), test);
            text += row;
        }
        return ok(text);
    }

    if (cmd == "circuits" && w.size() == 1) {
        // What the distributor boards measure, one line per circuit as
        // the unit numbers them: "circuit  3 temp  25.31 degC flow  4.50 l/min".
        std::string text;
        char row[96];
        for (int k = 0; k < 16; ++k) {
            // Temperatures are distributor channels 0..15 and flows 16..31 in the same circuit
            // order: circuit 3 reads channels 2 and 18.
            std::snprintf(row, sizeof row, "circuit %2d temp %6.2f degC flow %6.2f l/min\n", k + 1,
                          sim_.distributorChannelValue(k), sim_.distributorChannelValue(16 + k));
            text += row;
        }
        return ok(text);
    }

    if ((cmd == "eeprom" && (w.size() == 2 || w.size() == 4)) || (cmd == "wvlog" && w.size() == 2)) {
        long board;
        if (!toInt(w[1], &board) || board < 1 || board > 2)
            return fail("board must be 1 or 2");
        // Boards are typed as 1 and 2 but indexed from 0.
        const int b = static_cast<int>(board) - 1;
        if (w.size() == 4) {
            long n, v;
            // The range covers both the signed and the unsigned notation of a 16-bit word: -1 and
            // 65535 both store 0xFFFF.
            if (!toInt(w[2], &n) || n < 0 || n >= kEepromWords || !toInt(w[3], &v) || v < -32768 || v > 65535)
                return fail("eeprom B N V: word 0..59, value -32768..65535");
            sim_.setEepromWord(b, static_cast<int>(n), static_cast<uint16_t>(v));
            return ok();
        }
        std::string text;
        // The eeprom command lists the present content of every word in index order. The wvlog
        // command lists the recorded writes instead, so a word written twice can appear twice.
        if (cmd == "eeprom") {
            for (int n = 0; n < kEepromWords; ++n)
                text += eepromLine(n, sim_.eepromWord(b, n));
        } else {
            for (const auto &e : sim_.eepromWrites(b))
                text += eepromLine(e.first, e.second);
        }
        return ok(text);
    }

    if (cmd == "trace" && w.size() == 2) {
        if (!plainName(w[1]))
            return fail("trace name must be a plain file name");
        std::string error;
        const std::string path = traceDir_ + "/" + w[1];
        if (!writeTrace(path, &error))
            return fail(error);
        return ok(path + "\n");
    }

    return fail("unknown command (try help)");
}

// Adds one row for the plant's present state. The water, flow-line and return temperatures are
// sensor readings with lag and noise, while mould temperature, flow, pressure and level are the
// model's true values; keep this in mind when comparing columns.
void SimConsole::record()
{
    const Plant &p = sim_.plant();
    Row r;
    r.time = p.time();
    r.water = p.reading(Quantity::WaterTemp);
    r.flowLine = p.reading(Quantity::FlowLineTemp);
    r.ret = p.reading(Quantity::ReturnTemp);
    r.mould = p.mouldTemp();
    r.flow = p.flowLpm();
    r.pressure = p.pressureBar();
    r.level = p.tankLitres();
    r.heater = p.heaterDuty();
    r.cooling = p.coolingDuty();
    r.pump = p.pumpSpeed();
    r.outWord = p.outputs().outWord;
    r.outWordErw = p.outputs().outWordErw;
    trace_.push_back(r);
    // The oldest rows go first, so a trace covers the latest maxRows_ samples.
    while (trace_.size() > maxRows_)
        trace_.pop_front();
}

// Replaces an existing file of that name. The rows stay in memory, so a later trace contains them
// again unless newer ones have pushed them out. error may be null.
bool SimConsole::writeTrace(const std::string &path, std::string *error) const
{
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        if (error)
            *error = "cannot write " + path;
        return false;
    }
    out << "time_s,water_c,flow_line_c,return_c,mould_c,flow_lpm,pressure_bar,level_l,heater,cooling,pump,"
           "out_word,out_word_erw\n";
    char buf[256];
    for (const Row &r : trace_) {
        // The order of these 13 values must match the column names in the header line above; a new
        // column needs a change in both places.
        std::snprintf(buf, sizeof buf, "%.1f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,0x%04X,0x%02X\n", r.time,
            r.water, r.flowLine, r.ret, r.mould, r.flow, r.pressure, r.level, r.heater, r.cooling, r.pump, r.outWord,
            r.outWordErw);
        out << buf;
    }
    // Write errors such as a full disk may show only when the buffer is emptied. Without this
    // flush the check below could report success for an incomplete file.
    out.flush();
    if (!out) {
        if (error)
            *error = "write failed: " + path;
        return false;
    }
    return true;
}

std::string SimConsole::channelLines() const
{
    // Quantity and unit of the base and diagnosis board channels.
    static const char *const kNames[16][2] = {
        {"water", "C"}, {"flow-line", "C"}, {"return", "C"}, {"film", "C"}, {"external", "C"},
        {"flow", "l/min"}, {"flow-sensor-temp", "C"}, {"flow-line-pressure", "bar"},
        {"vessel-pressure", "bar"}, {"external-set-point", "C"}, {"cooling-in", "C"},
        {"cooling-out", "C"}, {"motor", "C"}, {"cooling-dp", "bar"}, {"filling-pressure", "bar"},
        {"reserve", "-"},
    };
    std::string text;
    char row[128];
    for (int ch = 0; ch < 16; ++ch) {
        // The raw value is a fraction of the input's full scale, 20 mA or 10 V: 0.6 on a current
        // input prints as 12.00 mA. Channels with neither kind of signal print the bare fraction
        // with four decimals.
        const double raw = sim_.rawValue(ch);
        const Simulator::Signal signal = sim_.signal(ch);
        const char *unit = signal == Simulator::Signal::Current ? "mA" : signal == Simulator::Signal::Voltage ? "V" : "";
        const double full = signal == Simulator::Signal::Current ? 20.0 : 10.0;
        if (*unit)
            std::snprintf(row, sizeof row, "ch %2d %-18s %8.2f %-5s %6.2f %s\n", ch, kNames[ch][0],
                sim_.channelValue(ch), kNames[ch][1], raw * full, unit);
        else
            std::snprintf(row, sizeof row, "ch %2d %-18s %8.2f %-5s raw %.4f\n", ch, kNames[ch][0],
                sim_.channelValue(ch), kNames[ch][1], raw);
        text += row;
    }
    return text;
}

// Returns the line without a newline; the status command adds it. Water temperature and cooling-dp
// are sensor readings, while flow, pressure and level are true model values.
std::string SimConsole::statusLine() const
{
    const Plant &p = sim_.plant();
    std::string faults;
    for (const auto &f : sim_.activeFaults())
        faults += (faults.empty() ? "" : ",") + f;
    // snprintf() cuts off what does not fit. The fault list stands last, so a very long list loses
    // its own end and not the measured values.
    char buf[320];
    std::snprintf(buf, sizeof buf,
        "t=%.0fs water %.1f C set - heat %3.0f%% cool %3.0f%% pump %3.0f%% flow %.1f l/min %.2f bar "
        "cooling-dp %.2f bar level %.1f l req %llu faults %s",
        p.time(), p.reading(Quantity::WaterTemp), 100.0 * p.heaterDuty(), 100.0 * p.coolingDuty(),
        100.0 * p.pumpSpeed(), p.flowLpm(), p.pressureBar(), p.reading(Quantity::CoolingDiffPressure), p.tankLitres(),
        static_cast<unsigned long long>(sim_.requestsSeen()), faults.empty() ? "none" : faults.c_str());
    return buf;
}

} // namespace sim
