#pragma once
// Line commands for the simulator and its trace of outputs and temperatures.
//
// unit-sim reads one command per line from its control socket and answers
// with the text execute() returns; tests call execute() directly. Every
// answer ends with a line "ok" or "error: <reason>".
//
//   help                      list the commands
//   status                    the status line
//   channels                  one line per channel 0..15: its value and the
//                             signal the boards put out for it
//                             ("ch  5 flow  36.00 l/min  3.33 V")
//   set CH VALUE|auto         hold channel 0..15 at VALUE (degC, l/min, bar)
//   wv CH VALUE|auto          the same for distributor channels 0..37
//   fault NAME [ARG]          inject a fault (faults lists the names)
//   fault zero CH VALUE       channel 0..15 reads VALUE more (a zero shift)
//   clear NAME [ARG] | all    clear one fault or all
//   faults                    list the fault names
//   input CARD MASK VALUE     force digital inputs of card 0 or 4 (hex allowed)
//   param KEY [VALUE]         read or set a plant or board parameter
//   params                    list all parameters with their values
//   temp WATER MOULD          set water and mould temperature, degC
//   floats up|down            the technician lifts the floats by hand or lets them go
//   fill LITRES               the technician pours water into the tank
//   water on|off              cooling water connected or not
//   air on|off                compressed air connected or not
//   valves                    each distributor circuit's last valve value
//                             (per mille) and test bit
//   circuits                  each distributor circuit's temperature (degC)
//                             and flow (l/min) as its board measures them
//   eeprom B                  distributor board B's (1 or 2) 60 EEPROM words
//   eeprom B N V              preset its word N (0..59) to V (-32768..65535)
//   wvlog B                   the EEPROM writes board B received, in order
//
// EEPROM words are listed one a line as "word N V (0xHHHH)", V signed.
//   trace NAME                write the trace as CSV to the trace folder
//   dp ...                    the Profibus master (Vpc3Model.h), when set
//   pn ...                    the netX51's firmware (Netx51Model.h), when set
//   eip ...                   the same for the EtherNet/IP firmware (NetxEthernetIP.h)
//
// Trace files may only be plain names ([A-Za-z0-9._-], not starting with a
// dot); they are written into the trace folder given at construction, so a
// command can never write elsewhere.
//
// Thread: the owner's thread only.

#include "Netx51Model.h"
#include "Simulator.h"
#include "Vpc3Model.h"

#include <cstdint>
#include <deque>
#include <string>

namespace sim {

class SimConsole {
public:
    SimConsole(Simulator &sim, std::string traceDir, size_t traceRows = 3600);

    std::string execute(const std::string &line);
    // The answer of a command whose execute() gave "" (it waits for the
    // unit); "" while it still waits.
    std::string pending();

    // The DP master that takes the "dp" commands; none by default.
    void setProfibus(DpMaster *master) { master_ = master; }
    // The netX51 chip whose firmware takes its word's commands; none by default.
    void setNetx(Netx51Model *chip) { netx_ = chip; }

    // Appends one trace row; the owner calls it once per simulated second.
    void record();
    size_t traceRows() const { return trace_.size(); }
    bool writeTrace(const std::string &path, std::string *error) const;

    // One line: time, water temperature, set point ("-": the bus does not
    // carry it), heater and cooling duty, pump, flow, flow-line pressure,
    // cooling-water differential pressure, level, requests seen, faults.
    std::string statusLine() const;
    // The answer of "channels" (without its "ok").
    std::string channelLines() const;

private:
    struct Row {
        double time;
        double water;
        double flowLine;
        double ret;
        double mould;
        double flow;
        double pressure;
        double level;
        double heater;
        double cooling;
        double pump;
        uint16_t outWord;
        uint8_t outWordErw;
    };

    Simulator &sim_;
    DpMaster *master_ = nullptr;
    Netx51Model *netx_ = nullptr;
    std::string traceDir_;
    size_t maxRows_;
    std::deque<Row> trace_;
};

} // namespace sim
