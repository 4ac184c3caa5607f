#pragma once
// Runs the unit's controller core stepwise against the IO-board simulator,
// in process, without threads or wall-clock time: one Tick() is the 10 ms
// tick (timing under msMutex, run by the unit's own tick code, TaktGeber,
// woken on a stepped clock), whose requests go to sim::Simulator (or to a
// responder of the test) instead of the serial ports; the replies are fed
// back byte by byte through the ports' receivers after the tick, as the
// start-up thread's read handlers do; then the plant advances 10 ms.
// Idle() is one pass of the controller idle loop. An hour of unit time
// runs in seconds.
//
// The constructor brings every controller global to its process-start
// state (parameters at their initial values, ReglerInitState 3) and
// installs the harness as the IO-bus sender; the destructor restores the
// timing window as sender. One harness at a time.

#include "Simulator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class UnitHarness {
public:
    // One frame the unit sent: the port (0 "ttymxc1", 1 "ttymxc5"), the
    // bytes, and the tick it was sent in (counted from 0).
    struct Frame {
        int port;
        std::vector<uint8_t> bytes;
        long tick;
    };
    // Answers a request on a port; empty = silence.
    using Responder = std::function<std::vector<uint8_t>(int port, const uint8_t *data, size_t n)>;

    explicit UnitHarness(const sim::BoardSettings &boards = sim::BoardSettings(),
                         const sim::PlantParameters &plant = sim::PlantParameters());
    ~UnitHarness();
    UnitHarness(const UnitHarness &) = delete;
    UnitHarness &operator=(const UnitHarness &) = delete;

    sim::Simulator &sim() { return *sim_; }

    // Replaces the simulator as the board side (nullptr: the simulator).
    void setResponder(Responder r) { responder_ = std::move(r); }

    // The controller initialisation (ReglerInitState 1) and, with RELEASE,
    // 3.6 s of ticks (the boards are polled, the idle loop waits) and the
    // completion of the start (ReglerInitState 0).
    void start(bool release = true);

    // One 10 ms tick, one idle pass, or N of both in turn.
    void tick();
    void idle();
    void step(long n = 1);
    // Runs SECONDS of unit time in steps of tick and idle.
    void run(double seconds);
    // The start-up thread held for MISSED deadlines: when it runs again the
    // tick makes up the slots it makes up (at most TAKT_NACHHOLEN_MAX, the
    // others lost) one after the other, and only then are the replies to their
    // requests read, each port's in one batch through the serial input;
    // the plant has gone on meanwhile.
    void hold(long missed);

    // Replies the boards (or the responder) gave so far, each port counted.
    long replies() const { return replies_; }

    // Frames sent so far (cleared by clearFrames).
    const std::vector<Frame> &frames() const { return frames_; }
    void clearFrames() { frames_.clear(); }
    long ticks() const { return ticks_; }

private:
    static void send(class TimingWindow *, const uint8_t *data, uint32_t n, bool uart6);

    struct Takt; // the unit's tick code and what it runs
    std::unique_ptr<sim::Simulator> sim_;
    std::unique_ptr<Takt> takt_;
    Responder responder_;
    std::vector<Frame> frames_;
    std::vector<std::pair<int, std::vector<uint8_t>>> pendingReplies_;
    long ticks_ = 0;
    long replies_ = 0;
};
