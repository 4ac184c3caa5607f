#pragma once
// What the benchmarks of sets and the unit change lock share: the device's
// cost per EEPROM word written, the actual values written every 1 ms by
// another thread as the measurement writes them, a writer that wants the
// unit change lock, and the main function.

#include "Application/PC/Earom.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/TqbEinh.h"
#include "platform/DevicePath.h"
#include "support/HostRoot.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// The simulated cost of one word written in microseconds (0: the host file
// alone, 5000: an I2C EEPROM's write cycle), while WortKostenAn holds.
inline std::atomic<int> WortKostenUs{0};
inline void WortKostenAn(int us)
{
    WortKostenUs = us;
    vFkt_EaromWortKostenSetzen([] {
        if (const int k = WortKostenUs.load())
            std::this_thread::sleep_for(std::chrono::microseconds(k));
    });
}
inline void WortKostenAus() { vFkt_EaromWortKostenSetzen(nullptr); }

// The actual values written every 1 ms (bFkt_IstwertSchreiben, which only
// tries the unit change lock and drops the value when it is held): the
// longest gap between two written and how many were dropped. The gap
// counts the writer's own sleep and its turn on a busy processor too.
class IstwertSchreiber {
public:
    IstwertSchreiber()
        : thread_([this] {
              Uhr::time_point letzter = Uhr::now();
              T_INTEGER16 v = 0;
              while (!ende_.load()) {
                  if (bFkt_IstwertSchreiben(u32Fkt_EinheitenStand(), ISTWERT_RUECKLAUF, 0, ++v)) {
                      const Uhr::time_point jetzt = Uhr::now();
                      laengsteMs_ = std::max(laengsteMs_,
                                             std::chrono::duration<double, std::milli>(jetzt - letzter).count());
                      letzter = jetzt;
                  } else {
                      ++verworfen_;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    ~IstwertSchreiber() { Ende(); }
    IstwertSchreiber(const IstwertSchreiber &) = delete;
    IstwertSchreiber &operator=(const IstwertSchreiber &) = delete;

    // Stops the writer; then the figures below hold.
    void Ende()
    {
        ende_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    double LaengsteMs() const { return laengsteMs_; }
    int Verworfen() const { return verworfen_; }

private:
    using Uhr = std::chrono::steady_clock;
    std::atomic<bool> ende_{false};
    double laengsteMs_ = 0; // the writer's own until Ende has joined it
    int verworfen_ = 0;
    std::thread thread_;
};

// A writer that wants the unit change lock (EinheitenSperre) again and
// again, as a screen, a peer or the CANopen thread writing a value the
// units change does (cEinheitenWarten): the longest it waited for it. It
// asks every 0.2 ms, so it begins waiting within about that (plus its own
// wake-up) of any hold, and holds the lock for a moment only: the actual
// values, which only try the lock, almost never meet it there. Its wait is
// the rest of a hold plus its wake-up after it, so on a busy machine it
// reads a little above the hold, never its own sleep as a gap between
// samples would.
class SperrWarten {
public:
    SperrWarten()
        : thread_([this] {
              using Uhr = std::chrono::steady_clock;
              while (!ende_.load()) {
                  const Uhr::time_point anfang = Uhr::now();
                  { std::lock_guard<platform::PiRecursiveMutex> lock(EinheitenSperre()); }
                  laengsteMs_ = std::max(laengsteMs_,
                                         std::chrono::duration<double, std::milli>(Uhr::now() - anfang).count());
                  std::this_thread::sleep_for(std::chrono::microseconds(200));
              }
          })
    {
    }
    ~SperrWarten() { Ende(); }
    SperrWarten(const SperrWarten &) = delete;
    SperrWarten &operator=(const SperrWarten &) = delete;

    // Stops the writer; the longest wait in milliseconds.
    double Ende()
    {
        ende_ = true;
        if (thread_.joinable())
            thread_.join();
        return laengsteMs_;
    }

private:
    std::atomic<bool> ende_{false};
    double laengsteMs_ = 0; // the writer's own until Ende has joined it
    std::thread thread_;
};

// main: a host root of its own, with the application folder a set's
// journal goes to, then the benchmarks.
inline int SatzBenchHaupt(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    HostRoot root;
    QDir().mkpath(platform::applicationDir());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
