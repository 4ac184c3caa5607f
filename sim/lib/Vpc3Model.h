#pragma once
// The Profibus DP slave controller (VPC3+S) as the unit sees it over SPI,
// with a DP master on the bus side, in process.
//
// SPI side: one transfer is one frame, answered by a frame of the same
// length (bytes 0..2 of the answer are 0):
//
//   | Byte 0 | Name        | Frame   | Data                                   |
//   |--------|-------------|---------|----------------------------------------|
//   | 0x12   | write byte  | 4       | byte 3 is written to the address       |
//   | 0x13   | read byte   | 4       | byte 3 of the answer is the value      |
//   | 0x02   | write array | 3 + n   | bytes 3.. are written from the address |
//   | 0x03   | read array  | 3 + n   | bytes 3.. of the answer are read       |
//
// Bytes 1..2 are the chip address, high byte first (11 bits, 2 KiB). Every
// byte of an array goes through the same register side effects as a single
// byte. Addresses 22..2047 are plain memory (organisation parameters and
// the buffers, which pointer registers address in 8-byte segments); below
// 22 the registers behave as the driver expects:
//
//   | Addr | Read                                 | Write                       |
//   |------|--------------------------------------|-----------------------------|
//   | 0, 1 | interrupt requests (all events)      | stored                      |
//   | 2, 3 | events not masked                    | acknowledge (clear bits)    |
//   | 4    | status: b0 online, b4-5 DP state,    | interrupt mask, low         |
//   |      | b6-7 watchdog state                  |                             |
//   | 5    | status: b0-3 baud-rate code (15 none)| interrupt mask, high        |
//   | 6, 7 | mode register 0                      | mode register 0             |
//   | 8    | input buffer state (b4-5 user buffer)| mode 1 set: 01 start,       |
//   |      |                                      | 02 end of interrupt, 04 off |
//   | 9    | new input buffer (hand over)         | mode 1 reset: 01 stop       |
//   | 10   | output buffer state (b4-5 user)      | watchdog baud control       |
//   | 11   | next output buffer (take newest)     | min. station delay          |
//   | 12   | diagnosis buffer state               | mode register 2             |
//   | 14/15| confirm parameters ok / not ok       | -                           |
//   | 16/17| confirm configuration ok / not ok    | -                           |
//
// Events (bits of the 16-bit interrupt registers): 0x0002 leave or enter
// data exchange, 0x0004 baud rate found, 0x0008 DP watchdog timeout,
// 0x0100 global control, 0x0400 new configuration, 0x0800 new parameters,
// 0x1000 diagnosis buffer changed, 0x2000 new output data. The interrupt
// line rises when an unmasked event is pending and falls at the end of
// interrupt, to rise again at once when events are still pending.
//
// Bus side: parameter and configuration telegrams go through the
// auxiliary buffer that aux_buf_sel (42) names for them (bit clear buffer 1,
// set buffer 2), whose pointer is then exchanged with the parameter (48) or
// configuration (50) buffer pointer; the driver confirms through 14..17. A
// second telegram before the confirm waits and is installed by the confirm,
// which then answers 1. Outputs and inputs each use three buffers (data,
// next, user): the master writes its output into the data buffer and
// exchanges it with the next; the driver's read of 11 takes the next into
// the user buffer. For inputs the driver's read of 9 hands the user buffer
// over as next; the master's cycle takes it.
//
// The reset line holds the chip: while it is high every read answers 0,
// writes are dropped and the chip forgets its state.
//
// Thread: the owner's thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sim {

class Vpc3Model {
public:
    static constexpr int kMemory = 2048;
    enum class State { Offline, WaitPrm, WaitCfg, DataExchange };
    enum class Handshake { None, Ok, Refused };

    Vpc3Model();

    // Level changes of the interrupt line (0 or 1).
    std::function<void(int level)> onInterruptLine;
    // The reset line: true while the chip is held in reset.
    std::function<bool()> resetLine;

    // One SPI transfer of N bytes.
    void transfer(const uint8_t *tx, uint8_t *rx, size_t n);

    // ---- bus side ----
    // Each returns false with a reason when the chip takes no telegram.
    bool setPrm(const std::vector<uint8_t> &prm, std::string *why);
    bool chkCfg(const std::vector<uint8_t> &cfg, std::string *why);
    // One data-exchange cycle: OUT must have len_dout_buf bytes; IN gets
    // the newest input buffer's len_din_buf bytes.
    bool dataExchange(const std::vector<uint8_t> &out, std::vector<uint8_t> *in, std::string *why);
    void watchdogTimeout();
    // The master's baud rate is detected (code 0..9).
    void detectBaud(int code);

    State state() const { return state_; }
    Handshake prm() const { return prm_; }
    Handshake cfg() const { return cfg_; }
    bool online() const { return online_; }
    int baudCode() const { return baud_; }
    uint8_t memory(int address) const { return mem_[address & (kMemory - 1)]; }
    // The input bytes the driver handed over last (len_din_buf of them).
    const std::vector<uint8_t> &lastInput() const { return lastInput_; }
    bool interruptLine() const { return line_; }
    long transfers() const { return transfers_; }

private:
    uint8_t read(int address);
    void write(int address, uint8_t value);
    void checkReset();
    void clear();
    void raise(uint16_t events);
    void setLine(bool level);
    uint16_t pendingUnmasked() const { return intReq_ & ~mask_; }
    uint8_t statusLow() const;
    int auxFor(int kindBit) const; // 1 or 2
    bool receive(const std::vector<uint8_t> &t, int kindBit, int ptrReg, int lenReg, std::string *why);
    uint8_t confirmPrm(bool ok);
    uint8_t confirmCfg(bool ok);
    void leaveDataExchange();
    int bufferAddress(int ptrReg) const { return mem_[ptrReg] * 8; }
    uint8_t bufferState(const uint8_t *b) const { return static_cast<uint8_t>((b[1] << 2) | (b[2] << 4) | (b[0] << 6)); }

    uint8_t mem_[kMemory];
    uint16_t intReq_ = 0;
    uint16_t mask_ = 0xFFFF;
    uint8_t modeReg0_[2] = {0, 0};
    uint8_t modeReg2_ = 0;
    bool online_ = false;
    bool line_ = false;
    bool inReset_ = false;
    State state_ = State::Offline;
    Handshake prm_ = Handshake::None;
    Handshake cfg_ = Handshake::None;
    bool prmPending_ = false;
    bool cfgPending_ = false;
    std::vector<uint8_t> queuedPrm_, queuedCfg_;
    int baud_ = 15;     // code of the detected rate, 15 none
    int wdState_ = 0;   // 0 baud search, 1 baud control, 2 DP control
    // Buffer numbers 1..3 (pointer registers 27..29 and 31..33): data,
    // next, user.
    uint8_t dout_[3] = {1, 2, 3};
    uint8_t din_[3] = {1, 2, 3};
    bool doutNew_ = false;
    bool dinNew_ = false;
    std::vector<uint8_t> lastInput_;
    long transfers_ = 0;
};

// The DP master: holds the telegrams the console gives it and repeats its
// last output every cycle (10 ms) while the slave exchanges data.
//
// Console commands (HEX: bytes as one hex string, at most 244 bytes):
//   dp prm HEX       send parameters
//   dp cfg HEX       send a configuration
//   dp out HEX       the output repeated every cycle from now on
//   dp in?           HEX of the input the unit handed over last
//   dp wdtimeout     the slave's DP watchdog runs out
//   dp baud N        the bus runs at baud-rate code N (0..9)
//   dp status        state=offline|wait_prm|wait_cfg|data_exchange
//                    prm=ok|refused|none cfg=... din=R30 dout=R26 sel=R42
//                    ptr=R27,R28,R29,R31,R32,R33,R38,R39,R50,R52,R48,R43,R44
class DpMaster {
public:
    explicit DpMaster(Vpc3Model &chip) : chip_(chip) {}

    // One console line without the leading "dp"; answer ends "ok\n" or
    // "error: ...\n".
    std::string command(const std::vector<std::string> &args);
    // One bus cycle: the last output goes out while in data exchange.
    void cycle();
    long cycles() const { return cycles_; }

private:
    Vpc3Model &chip_;
    std::vector<uint8_t> out_;
    bool haveOut_ = false;
    int baud_ = 3; // 1.5 Mbit/s until told otherwise
    long cycles_ = 0;
};

// HEX text to bytes; false for odd length, a non-hex character or more
// than MAX bytes.
bool parseHex(const std::string &text, std::vector<uint8_t> *bytes, size_t max = 244);
std::string toHex(const std::vector<uint8_t> &bytes);

} // namespace sim
