/*
 * Simulates a Profibus DP slave chip and the bus master opposite it. The driver's frames enter
 * through transfer(), which hands every addressed byte to read() or write(), where low addresses
 * act as registers with side effects. Bus telegrams enter through setPrm(), chkCfg() and
 * dataExchange(). Both sides meet in mem_, the pending flags and the interrupt requests: a
 * telegram that is installed raises an event, and the driver's confirming read moves the state on.
 * The order is start, parameters, confirm, configuration, confirm, then cyclic data. DpMaster
 * turns console words into these calls and repeats the stored output.
 */
#include "Vpc3Model.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace sim {

namespace {

// Events, as bits of the 16-bit interrupt registers.
constexpr uint16_t kEvDataExchange = 0x0002;
constexpr uint16_t kEvBaud = 0x0004;
constexpr uint16_t kEvWatchdog = 0x0008;
constexpr uint16_t kEvNewCfg = 0x0400;
constexpr uint16_t kEvNewPrm = 0x0800;
constexpr uint16_t kEvNewOutput = 0x2000;

// Organisation parameters the chip itself reads.
constexpr int kLenDout = 26;
// First of three adjacent pointer registers, one per output buffer; buffer number b uses kDoutPtr
// + b - 1. kDinPtr works the same way for inputs.
constexpr int kDoutPtr = 27;
constexpr int kLenDin = 30;
constexpr int kDinPtr = 31;
// First of two adjacent lengths, one for each auxiliary buffer; kAuxPtr is likewise the first of
// two pointers.
constexpr int kLenCtrl = 40;
constexpr int kAuxSel = 42;
constexpr int kAuxPtr = 43;
constexpr int kLenPrm = 47;
constexpr int kPrmPtr = 48;
constexpr int kLenCfg = 49;
constexpr int kCfgPtr = 50;
constexpr int kIdentLow = 58;
constexpr int kIdentHigh = 59;

} // namespace

Vpc3Model::Vpc3Model()
{
    // mem_ has no initialiser of its own, so this call gives it its first contents. No callback
    // runs, since line_ already starts low.
    clear();
}

// Puts registers, memory and handshakes back to the power-up state. lastInput_ and transfers_ are
// left as they are, and so is inReset_, which checkReset() manages.
void Vpc3Model::clear()
{
    std::memset(mem_, 0, sizeof mem_);
    intReq_ = 0;
    mask_ = 0xFFFF;
    modeReg0_[0] = modeReg0_[1] = 0;
    modeReg2_ = 0;
    online_ = false;
    state_ = State::Offline;
    prm_ = cfg_ = Handshake::None;
    prmPending_ = cfgPending_ = false;
    queuedPrm_.clear();
    queuedCfg_.clear();
    baud_ = 15;
    wdState_ = 0;
    for (int i = 0; i < 3; ++i)
        dout_[i] = din_[i] = static_cast<uint8_t>(i + 1);
    doutNew_ = dinNew_ = false;
    setLine(false);
}

// Samples the reset line when a call comes in, so a reset takes effect at the next such call.
// State is cleared once, on the change to held; an unset resetLine counts as not held.
void Vpc3Model::checkReset()
{
    const bool held = resetLine && resetLine();
    if (held && !inReset_)
        clear();
    inReset_ = held;
}

// Reports changes of level only. line_ is updated before the callback, so a callback that asks
// interruptLine() sees the new level.
void Vpc3Model::setLine(bool level)
{
    if (line_ == level)
        return;
    line_ = level;
    if (onInterruptLine)
        onInterruptLine(level ? 1 : 0);
}

// Records masked events too, so that they show in registers 0 and 1; the line rises only if
// something unmasked is pending.
void Vpc3Model::raise(uint16_t events)
{
    intReq_ |= events;
    if (pendingUnmasked())
        setLine(true);
}

// Offline and WaitPrm both give DP state 0, and the online bit tells them apart. Online in data
// exchange with wdState_ 2 gives 0x01 | 0x20 | 0x80 = 0xA1.
uint8_t Vpc3Model::statusLow() const
{
    int dp = 0;
    switch (state_) {
    case State::WaitCfg: dp = 1; break;
    case State::DataExchange: dp = 2; break;
    default: break;
    }
    return static_cast<uint8_t>((online_ ? 0x01 : 0) | (dp << 4) | (wdState_ << 6));
}

void Vpc3Model::transfer(const uint8_t *tx, uint8_t *rx, size_t n)
{
    ++transfers_;
    checkReset();
    // Zeroed first, so that short frames, unknown commands, writes and a chip in reset all answer
    // zeros.
    std::memset(rx, 0, n);
    if (n < 4 || inReset_)
        return;
    // The upper address bits are dropped: bytes 0x08 0x16 give 0x0816, masked to 0x016, which is
    // address 22.
    const int address = ((tx[1] << 8) | tx[2]) & (kMemory - 1);
    switch (tx[0]) {
    case 0x12:
        if (n == 4)
            write(address, tx[3]);
        break;
    case 0x13:
        if (n == 4)
            rx[3] = read(address);
        break;
    case 0x02:
        // The mask is applied per byte, so an array that starts at 2047 continues at address 0,
        // among the registers.
        for (size_t i = 3; i < n; ++i)
            write(static_cast<int>((address + i - 3) & (kMemory - 1)), tx[i]);
        break;
    case 0x03:
        for (size_t i = 3; i < n; ++i)
            rx[i] = read(static_cast<int>((address + i - 3) & (kMemory - 1)));
        break;
    default:
        break;
    }
}

// Not a plain lookup: reading 9, 11 or 14 to 17 changes buffers or state, so no extra reads may be
// added here for convenience.
uint8_t Vpc3Model::read(int a)
{
    switch (a) {
    case 0: return static_cast<uint8_t>(intReq_);
    case 1: return static_cast<uint8_t>(intReq_ >> 8);
    case 2: return static_cast<uint8_t>(pendingUnmasked());
    case 3: return static_cast<uint8_t>(pendingUnmasked() >> 8);
    case 4: return statusLow();
    case 5: return static_cast<uint8_t>(baud_ & 0x0F);
    case 6: return modeReg0_[0];
    case 7: return modeReg0_[1];
    case 8: return bufferState(din_);
    case 9: {
        // The user buffer is handed over as the newest input.
        const int base = bufferAddress(kDinPtr + din_[2] - 1);
        // A pointer register reaches at most 255 * 8 = 2040, so base is inside the memory, but the
        // length may run past its end and is cut there.
        const int len = std::min<int>(mem_[kLenDin], kMemory - base);
        lastInput_.assign(mem_ + base, mem_ + base + std::max(len, 0));
        // The filled buffer becomes next and the former next goes to the user, whose new number is
        // the answer. A second hand-over before a bus cycle replaces the first as the newest
        // input.
        std::swap(din_[1], din_[2]);
        dinNew_ = true;
        return din_[2];
    }
    case 10: return bufferState(dout_);
    case 11:
        // Buffers are exchanged once per new output. Further reads return the same user buffer
        // without the 0x08 flag, so the driver can tell fresh data from old.
        if (doutNew_) {
            std::swap(dout_[1], dout_[2]);
            doutNew_ = false;
            return static_cast<uint8_t>(0x08 | dout_[2]);
        }
        return dout_[2];
    case 12: return 0x09; // buffer 1 the user's, buffer 2 the chip's
    case 14: return confirmPrm(true);
    case 15: return confirmPrm(false);
    case 16: return confirmCfg(true);
    case 17: return confirmCfg(false);
    default:
        return a < 22 ? 0 : mem_[a];
    }
}

void Vpc3Model::write(int a, uint8_t v)
{
    switch (a) {
    case 0: intReq_ = static_cast<uint16_t>((intReq_ & 0xFF00) | v); break;
    case 1: intReq_ = static_cast<uint16_t>((intReq_ & 0x00FF) | (v << 8)); break;
    // Acknowledging clears request bits but does not lower the line; that takes the end of
    // interrupt at address 8.
    case 2: intReq_ = static_cast<uint16_t>(intReq_ & ~v); break;
    case 3: intReq_ = static_cast<uint16_t>(intReq_ & ~(v << 8)); break;
    case 4: mask_ = static_cast<uint16_t>((mask_ & 0xFF00) | v); break;
    case 5: mask_ = static_cast<uint16_t>((mask_ & 0x00FF) | (v << 8)); break;
    case 6: modeReg0_[0] = v; break;
    case 7: modeReg0_[1] = v; break;
    case 8:
        // The bits are handled in the order off, start, end of interrupt, so a write of 0x05 ends
        // online in WaitPrm. leaveDataExchange() has to run before state_ changes, because it
        // tests state_.
        if (v & 0x04) {
            leaveDataExchange();
            online_ = false;
            state_ = State::Offline;
        }
        if (v & 0x01) {
            online_ = true;
            state_ = State::WaitPrm;
            prm_ = cfg_ = Handshake::None;
        }
        if (v & 0x02) {
            // End of interrupt: the line falls and rises again for what is
            // still pending.
            setLine(false);
            if (pendingUnmasked())
                setLine(true);
        }
        break;
    case 9:
        if (v & 0x01) {
            leaveDataExchange();
            online_ = false;
            state_ = State::Offline;
        }
        break;
    case 12: modeReg2_ = v; break;
    default:
        // Writes below 22 that have no case above are dropped, so mem_ stays zero there.
        if (a >= 22)
            mem_[a] = v;
        break;
    }
}

int Vpc3Model::auxFor(int kindBit) const
{
    return (mem_[kAuxSel] & kindBit) ? 2 : 1;
}

// Copies the telegram into the auxiliary buffer, then exchanges pointers instead of copying again.
// With register 43 holding 10 and register 48 holding 20, parameters land at address 80;
// afterwards 48 holds 10 and 43 holds 20, so the old parameter buffer takes the next telegram. On
// failure nothing in mem_ has changed.
bool Vpc3Model::receive(const std::vector<uint8_t> &t, int kindBit, int ptrReg, int lenReg, std::string *why)
{
    const int aux = auxFor(kindBit);
    const int auxReg = kAuxPtr + aux - 1;
    const int room = mem_[kLenCtrl + aux - 1];
    const int base = bufferAddress(auxReg);
    // A zero pointer means the buffer is not set up; copying there would overwrite the register
    // area.
    if (mem_[auxReg] == 0 || static_cast<int>(t.size()) > room || base + static_cast<int>(t.size()) > kMemory) {
        *why = "telegram does not fit the auxiliary buffer";
        return false;
    }
    std::copy(t.begin(), t.end(), mem_ + base);
    std::swap(mem_[auxReg], mem_[ptrReg]);
    // The cast loses nothing: room comes from one byte, so the size is at most 255.
    mem_[lenReg] = static_cast<uint8_t>(t.size());
    return true;
}

// Signals the departure and sets the watchdog state back, but leaves state_ to the caller, who
// must assign it afterwards. Outside data exchange it does nothing, so callers need not check.
void Vpc3Model::leaveDataExchange()
{
    if (state_ == State::DataExchange) {
        wdState_ = baud_ <= 9 ? 1 : 0;
        raise(kEvDataExchange);
    }
}

// True means that the chip took the telegram, not that it accepted it: a refusal also returns true
// and shows in prm_. False is kept for a chip that is offline or in reset.
bool Vpc3Model::setPrm(const std::vector<uint8_t> &prm, std::string *why)
{
    checkReset();
    if (!online_ || inReset_) {
        *why = "slave offline";
        return false;
    }
    // There is one waiting place, so a third telegram before the confirm replaces the second.
    if (prmPending_) {
        queuedPrm_ = prm;
        return true;
    }
    // The chip checks the standard part itself.
    if (prm.size() < 7 || prm[4] != mem_[kIdentHigh] || prm[5] != mem_[kIdentLow]) {
        leaveDataExchange();
        state_ = State::WaitPrm;
        prm_ = Handshake::Refused;
        return true;
    }
    if (!receive(prm, 0x01, kPrmPtr, kLenPrm, why)) {
        prm_ = Handshake::Refused;
        return true;
    }
    leaveDataExchange();
    state_ = State::WaitPrm;
    prm_ = Handshake::None;
    // New parameters void the earlier configuration result; the master has to send the
    // configuration again.
    cfg_ = Handshake::None;
    prmPending_ = true;
    raise(kEvNewPrm);
    return true;
}

// Answers 3 when nothing was pending, 1 when a waiting telegram has now been installed and needs
// its own confirm, otherwise 0.
uint8_t Vpc3Model::confirmPrm(bool ok)
{
    if (!prmPending_)
        return 3; // nothing to confirm
    prmPending_ = false;
    intReq_ &= static_cast<uint16_t>(~kEvNewPrm);
    prm_ = ok ? Handshake::Ok : Handshake::Refused;
    state_ = ok ? State::WaitCfg : State::WaitPrm;
    if (!queuedPrm_.empty()) {
        std::vector<uint8_t> next;
        // The queue is emptied and prmPending_ is already false, so setPrm() installs the telegram
        // instead of queueing it again.
        next.swap(queuedPrm_);
        std::string why;
        setPrm(next, &why);
        // The waiting telegram may itself be refused, and then nothing is left to confirm.
        return prmPending_ ? 1 : 0;
    }
    return 0;
}

// Follows the same return rule as setPrm(). A configuration is also taken during data exchange,
// which goes on until the driver confirms.
bool Vpc3Model::chkCfg(const std::vector<uint8_t> &cfg, std::string *why)
{
    checkReset();
    if (!online_ || inReset_) {
        *why = "slave offline";
        return false;
    }
    if (state_ != State::WaitCfg && state_ != State::DataExchange) {
        *why = "slave waits for parameters";
        return false;
    }
    if (cfgPending_) {
        queuedCfg_ = cfg;
        return true;
    }
    // The test for an empty telegram comes first, so receive() does not exchange pointers for one.
    if (cfg.empty() || !receive(cfg, 0x02, kCfgPtr, kLenCfg, why)) {
        cfg_ = Handshake::Refused;
        return true;
    }
    cfg_ = Handshake::None;
    cfgPending_ = true;
    raise(kEvNewCfg);
    return true;
}

uint8_t Vpc3Model::confirmCfg(bool ok)
{
    if (!cfgPending_)
        return 3;
    cfgPending_ = false;
    intReq_ &= static_cast<uint16_t>(~kEvNewCfg);
    cfg_ = ok ? Handshake::Ok : Handshake::Refused;
    // A configuration confirmed during data exchange changes no state and raises no event; only
    // the entry from WaitCfg does.
    if (ok && state_ != State::DataExchange) {
        state_ = State::DataExchange;
        wdState_ = 2;
        raise(kEvDataExchange);
    } else if (!ok) {
        leaveDataExchange();
        state_ = State::WaitPrm;
    }
    if (!queuedCfg_.empty()) {
        std::vector<uint8_t> next;
        next.swap(queuedCfg_);
        std::string why;
        // After a refusal the state is WaitPrm, so chkCfg() turns the waiting telegram away and
        // the answer is 0.
        chkCfg(next, &why);
        return cfgPending_ ? 1 : 0;
    }
    return 0;
}

// All checks come before the first copy, so a failed cycle leaves buffers and events untouched.
bool Vpc3Model::dataExchange(const std::vector<uint8_t> &out, std::vector<uint8_t> *in, std::string *why)
{
    checkReset();
    if (state_ != State::DataExchange || inReset_) {
        *why = "slave not in data exchange";
        return false;
    }
    if (out.size() != mem_[kLenDout]) {
        *why = std::to_string(mem_[kLenDout]) + " output bytes expected";
        return false;
    }
    const int base = bufferAddress(kDoutPtr + dout_[0] - 1);
    if (base + static_cast<int>(out.size()) > kMemory) {
        *why = "output buffer outside the memory";
        return false;
    }
    std::copy(out.begin(), out.end(), mem_ + base);
    // From {1, 2, 3} the master fills buffer 1 and the order becomes {2, 1, 3}. The driver's read
    // of 11 then makes it {2, 3, 1} and answers 0x08 | 1 = 0x09. The master thus does not write
    // into the buffer the driver is using.
    std::swap(dout_[0], dout_[1]);
    doutNew_ = true;
    raise(kEvNewOutput);
    // Without a new hand-over the data buffer stays, and the master gets the previous input again.
    // The exchange happens even when the caller passes no IN.
    if (dinNew_) {
        std::swap(din_[0], din_[1]);
        dinNew_ = false;
    }
    if (in) {
        const int inBase = bufferAddress(kDinPtr + din_[0] - 1);
        const int len = std::min<int>(mem_[kLenDin], kMemory - inBase);
        in->assign(mem_ + inBase, mem_ + inBase + std::max(len, 0));
    }
    return true;
}

void Vpc3Model::watchdogTimeout()
{
    checkReset();
    if (!online_ || inReset_)
        return;
    // In data exchange a timeout gives two events, the departure and the watchdog; when online in
    // another state it gives the watchdog event only.
    leaveDataExchange();
    if (state_ != State::Offline)
        state_ = State::WaitPrm;
    raise(kEvWatchdog);
}

void Vpc3Model::detectBaud(int code)
{
    checkReset();
    if (!online_ || inReset_ || code < 0 || code > 9)
        return;
    baud_ = code;
    // Only the baud search moves on; a watchdog already in DP control keeps its state.
    if (wdState_ == 0)
        wdState_ = 1;
    raise(kEvBaud);
}

// ---- the master ----

bool parseHex(const std::string &text, std::vector<uint8_t> *bytes, size_t max)
{
    // Two digits make one byte, so the default limit of 244 bytes allows 488 digits. Empty text
    // passes and gives no bytes.
    if (text.size() % 2 != 0 || text.size() / 2 > max)
        return false;
    auto nibble = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    bytes->clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        const int h = nibble(text[i]), l = nibble(text[i + 1]);
        // On this failure *bytes already holds the pairs decoded so far, so callers must not use
        // it.
        if (h < 0 || l < 0)
            return false;
        bytes->push_back(static_cast<uint8_t>((h << 4) | l));
    }
    return true;
}

std::string toHex(const std::vector<uint8_t> &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (uint8_t b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 0x0F];
    }
    return s;
}

// A known word with the wrong number of arguments matches no branch and ends as an unknown
// command.
std::string DpMaster::command(const std::vector<std::string> &a)
{
    auto ok = [](const std::string &text = std::string()) { return text + "ok\n"; };
    auto fail = [](const std::string &why) { return "error: " + why + "\n"; };
    if (a.empty())
        return fail("dp prm|cfg|out HEX, dp in?, dp wdtimeout, dp baud N, dp status");
    const std::string &cmd = a[0];
    if ((cmd == "prm" || cmd == "cfg" || cmd == "out") && a.size() == 2) {
        std::vector<uint8_t> bytes;
        if (!parseHex(a[1], &bytes))
            return fail("bytes must be hex digits in pairs, at most 244 bytes");
        std::string why;
        // Code 15 means no rate found yet. An offline chip ignores the call, and the telegram
        // below then reports the reason.
        if (chip_.baudCode() > 9)
            chip_.detectBaud(baud_); // the first telegram shows the bus's rate
        if (cmd == "out") {
            // The length is checked here only during data exchange; an output stored earlier is
            // checked by dataExchange() in each cycle.
            if (chip_.state() == Vpc3Model::State::DataExchange && bytes.size() != chip_.memory(26))
                return fail(std::to_string(chip_.memory(26)) + " output bytes expected");
            out_ = bytes;
            haveOut_ = true;
            return ok();
        }
        const bool done = cmd == "prm" ? chip_.setPrm(bytes, &why) : chip_.chkCfg(bytes, &why);
        // "ok" covers refused telegrams too; "dp status" shows the handshake result.
        return done ? ok() : fail(why);
    }
    if (cmd == "in?" && a.size() == 1)
        return ok(toHex(chip_.lastInput()) + "\n");
    if (cmd == "wdtimeout" && a.size() == 1) {
        chip_.watchdogTimeout();
        return ok();
    }
    if (cmd == "baud" && a.size() == 2) {
        char *end = nullptr;
        const long n = std::strtol(a[1].c_str(), &end, 10);
        // Empty text needs its own test, because strtol() then also leaves end at the terminator
        // and returns 0.
        if (a[1].empty() || *end != '\0' || n < 0 || n > 9)
            return fail("baud-rate code 0..9");
        baud_ = static_cast<int>(n);
        chip_.detectBaud(baud_);
        return ok();
    }
    if (cmd == "status" && a.size() == 1) {
        // Indexed by the enum values, so both tables must keep the order of State and Handshake.
        static const char *states[] = {"offline", "wait_prm", "wait_cfg", "data_exchange"};
        static const char *shakes[] = {"none", "ok", "refused"};
        std::ostringstream s;
        s << "state=" << states[static_cast<int>(chip_.state())]
          << " prm=" << shakes[static_cast<int>(chip_.prm())]
          << " cfg=" << shakes[static_cast<int>(chip_.cfg())]
          << " din=" << int(chip_.memory(30)) << " dout=" << int(chip_.memory(26))
          << " sel=" << int(chip_.memory(42)) << " ptr=";
        const int regs[] = {27, 28, 29, 31, 32, 33, 38, 39, 50, 52, 48, 43, 44};
        for (size_t i = 0; i < sizeof regs / sizeof regs[0]; ++i)
            s << (i ? "," : "") << int(chip_.memory(regs[i]));
        s << "\n";
        return ok(s.str());
    }
    return fail("unknown dp command");
}

// Counts idle cycles as well. A failed exchange is not reported; the same output is tried again in
// the next cycle.
void DpMaster::cycle()
{
    ++cycles_;
    if (!haveOut_ || chip_.state() != Vpc3Model::State::DataExchange)
        return;
    std::string why;
    chip_.dataExchange(out_, nullptr, &why);
}

} // namespace sim
