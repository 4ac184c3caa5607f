/*
 * Lets a test stop a unit change at a chosen step and run a reader or writer against it in another
 * thread. EinheitenHaken publishes its action through one global pointer, which rufe calls from
 * whichever thread reaches a step. The three helpers build on it: each holds one side on a
 * condition variable until the hook reports that the other side waits, or until that side has
 * finished. Their flags are changed under the mutex, so no wake-up is lost between the test of a
 * flag and the wait.
 */
#include "support/EinheitenHaken.h"

#include "Application/Regler/TqbEinh.h"

#include "support/XvfbEinheit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>

namespace {

// Points at aktion_ of the living object, null without one. Atomic because the steps arrive in
// several threads.
std::atomic<const std::function<void(int)> *> aktiv{nullptr};

void rufe(int schritt)
{
    if (const std::function<void(int)> *f = aktiv.load())
        (*f)(schritt);
}

} // namespace

EinheitenHaken::EinheitenHaken(std::function<void(int schritt)> aktion) : aktion_(std::move(aktion))
{
    const std::function<void(int)> *frei = nullptr;
    // Succeeds only while the pointer is null, so a second object at the same time ends the
    // process instead of replacing the first one's action.
    if (!aktiv.compare_exchange_strong(frei, &aktion_)) {
        std::fprintf(stderr, "EinheitenHaken: one at a time\n");
        std::abort();
    }
    vFkt_EinheitenWechselHakenSetzen(rufe);
}

EinheitenHaken::~EinheitenHaken()
{
    vFkt_EinheitenWechselHakenSetzen(nullptr);
    aktiv.store(nullptr);
}

QByteArray LiesWaehrendEinesWechsels(const std::function<void()> &aendern, const std::function<QByteArray()> &lesen)
{
    std::mutex m;
    std::condition_variable cv;
    bool weiter = false;
    std::future<QByteArray> leser;
    auto weiterGehen = [&] {
        std::lock_guard<std::mutex> l(m);
        weiter = true;
        cv.notify_all();
    };
    EinheitenHaken haken([&](int schritt) {
        // Reached in the reader's thread while the changing thread sits in the wait further down;
        // this is what wakes it.
        if (schritt == EINHEITEN_SCHRITT_LESER_WARTET || schritt == EINHEITEN_SCHRITT_SCHREIBER_WARTET) {
            weiterGehen();
            return;
        }
        // Once leser is valid a reader has been started, so further parameter steps, also those of
        // a second parameter, pass without a stop.
        if (schritt != EINHEITEN_SCHRITT_PARAMETER || leser.valid())
            return;
        leser = std::async(std::launch::async, [&] {
            QByteArray r = lesen();
            weiterGehen();
            return r;
        });
        // The bound only ends a wait that would never end otherwise.
        std::unique_lock<std::mutex> l(m);
        EXPECT_TRUE(cv.wait_for(l, std::chrono::milliseconds(Frist(30000)), [&] { return weiter; }))
            << "the reader neither read nor waited for the change";
    });
    aendern();
    if (!leser.valid()) {
        ADD_FAILURE() << "no unit parameter written";
        return QByteArray();
    }
    return leser.get();
}

QByteArray SchreibtAmBeginnEinesWechsels(const std::function<void()> &aendern,
                                         const std::function<QByteArray()> &schreiben)
{
    std::mutex m;
    std::condition_variable cv;
    bool wartet = false, zurueck = false;
    auto setze = [&](bool &zustand) {
        std::lock_guard<std::mutex> l(m);
        zustand = true;
        cv.notify_all();
    };
    EinheitenHaken haken([&](int schritt) {
        if (schritt == EINHEITEN_SCHRITT_SCHREIBER_WARTET)
            setze(wartet);
    });
    std::future<QByteArray> schreiber;
    {
        // The change lasts to the end of this block. It has to end before schreiber.get(), or the
        // writer would wait for the change and this thread for the writer.
        const cEinheitenWechsel wechsel;
        schreiber = std::async(std::launch::async, [&] {
            QByteArray r = schreiben();
            setze(zurueck);
            return r;
        });
        {
            // The bound only ends a wait that would never end otherwise.
            std::unique_lock<std::mutex> l(m);
            // zurueck ends the wait as well, so a writer that never waited fails the check on
            // wartet at once and not after the whole bound.
            EXPECT_TRUE(cv.wait_for(l, std::chrono::milliseconds(Frist(30000)), [&] { return wartet || zurueck; }))
                << "the writer neither wrote nor waited for the change";
            EXPECT_TRUE(wartet) << "the writer wrote in the middle of a unit change without waiting for it";
        }
        aendern();
    }
    return schreiber.get();
}

void LiesMittenImWechsel(const std::function<void()> &aendern, const std::function<void()> &lesen)
{
    std::mutex m;
    std::condition_variable cv;
    bool mitten = false, weiter = false;
    auto setze = [&](bool &zustand) {
        std::lock_guard<std::mutex> l(m);
        zustand = true;
        cv.notify_all();
    };
    // The bounds only end a wait that would never end otherwise.
    const auto frist = std::chrono::milliseconds(Frist(30000));
    EinheitenHaken haken([&](int schritt) {
        if (schritt == EINHEITEN_SCHRITT_LESER_WARTET || schritt == EINHEITEN_SCHRITT_SCHREIBER_WARTET) {
            setze(weiter);
            return;
        }
        if (schritt != EINHEITEN_SCHRITT_PARAMETER)
            return;
        std::unique_lock<std::mutex> l(m);
        // Only the first parameter step stops the change; later ones find mitten set and go on.
        if (mitten)
            return;
        mitten = true;
        cv.notify_all();
        EXPECT_TRUE(cv.wait_for(l, frist, [&] { return weiter; })) << "the reader neither read nor waited";
    });
    std::future<void> wechsel = std::async(std::launch::async, aendern);
    {
        std::unique_lock<std::mutex> l(m);
        if (!cv.wait_for(l, frist, [&] { return mitten; })) {
            // The hook locks the same mutex in the other thread, so it must be free before
            // wechsel.get() waits for that thread.
            l.unlock();
            ADD_FAILURE() << "no unit parameter written";
            wechsel.get();
            return;
        }
    }
    lesen();
    // Needed when LESEN came through without waiting: no step has set weiter then, and the change
    // would sit out its bound.
    setze(weiter);
    wechsel.get();
}
