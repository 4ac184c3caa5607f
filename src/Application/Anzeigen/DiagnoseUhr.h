#pragma once
// The clock of the guided diagnosis: its 500 ms tick and its automatic Next
// key are two timers made by one small interface, which also tells the time
// (the keys' guard against a tap meant for the message before). In the unit
// they are Qt timers of the GUI thread; a test installs a stepped clock of
// its own (tests/support/DiagnoseTechniker.h) and advances it in lock-step
// with the controller's 10 ms tick, one diagnosis tick per 50 controller
// ticks.
//
// GUI thread only (the stepped clock: the test's thread).

#include <functional>
#include <memory>

// One timer: repeating or single-shot, calling its handler on expiry.
class DiagnoseZeitgeber {
public:
    virtual ~DiagnoseZeitgeber() = default;
    // (Re)starts the timer with MS milliseconds from now.
    virtual void Starte(int ms) = 0;
    virtual void Stoppe() = 0;
    virtual bool IstAktiv() const = 0;
};

class DiagnoseUhr {
public:
    virtual ~DiagnoseUhr() = default;
    // A stopped timer that calls ABLAUF when it expires; EINMAL: it stops
    // itself before the call (single shot), else it repeats.
    virtual std::unique_ptr<DiagnoseZeitgeber> NeuerZeitgeber(bool einmal, std::function<void()> ablauf) = 0;
    // Milliseconds on this clock (monotonic; its origin is arbitrary).
    virtual long long JetztMs() const = 0;
};

// The clock the next diagnosis screen takes: UHR, or with nullptr the Qt
// timers. The caller keeps UHR alive while a screen made with it exists.
void vSetzeDiagnoseUhr(DiagnoseUhr *uhr);
DiagnoseUhr &DiagnoseUhrAktiv();
