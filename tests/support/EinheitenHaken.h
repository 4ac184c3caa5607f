#pragma once
// A test's action at the steps of a unit change (TqbEinh.h,
// vFkt_EinheitenWechselSchritt): while an object lives, AKTION is called
// with each step, in the thread that reaches it (a writer's, a reader's).
// One at a time; the unit itself runs without.

#include <QByteArray>

#include <functional>

class EinheitenHaken {
public:
    explicit EinheitenHaken(std::function<void(int schritt)> aktion);
    ~EinheitenHaken();
    EinheitenHaken(const EinheitenHaken &) = delete;
    EinheitenHaken &operator=(const EinheitenHaken &) = delete;

private:
    std::function<void(int)> aktion_;
};

// Runs LESEN in a thread of its own in the middle of the unit change that
// AENDERN makes in this thread: the reader starts right after the change
// has written its unit parameter (before anything is converted), and the
// change goes on once the reader waits for it
// (EINHEITEN_SCHRITT_LESER_WARTET, or EINHEITEN_SCHRITT_SCHREIBER_WARTET
// for a LESEN that writes) or has read. LESEN's result; a failure
// of the test when AENDERN wrote no unit parameter.
QByteArray LiesWaehrendEinesWechsels(const std::function<void()> &aendern, const std::function<QByteArray()> &lesen);

// A writer that comes as a unit change begins: a unit change is begun in
// this thread (its lock held, its count odd, as the writer of a unit
// parameter does before writing it), SCHREIBEN is started in a thread of
// its own, and once it waits for the change
// (EINHEITEN_SCHRITT_SCHREIBER_WARTET) AENDERN runs inside that change and
// writes the unit parameter. A writer that took the unit in force before it
// waits took the old one. SCHREIBEN's result; a failure of the test when
// it returned without waiting for the change.
QByteArray SchreibtAmBeginnEinesWechsels(const std::function<void()> &aendern,
                                         const std::function<QByteArray()> &schreiben);

// The other way round, for a reader that must run in this thread (a
// screen's tick): AENDERN runs in a thread of its own and waits right after
// its unit parameter is written until LESEN, run here from that moment,
// waits for the change or has read; then the change goes on and the thread
// is joined. A failure of the test when AENDERN wrote no unit parameter.
void LiesMittenImWechsel(const std::function<void()> &aendern, const std::function<void()> &lesen);
