/*
 * Gives the guided diagnosis its Qt clock and timers, and keeps one pointer through which another
 * clock can take their place; NeuerZeitgeber hands out stopped timers that the caller owns and
 * must start.
 */
#include "Application/Anzeigen/DiagnoseUhr.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

class QtZeitgeber : public DiagnoseZeitgeber {
public:
    QtZeitgeber(bool einmal, std::function<void()> ablauf)
    {
        timer_.setSingleShot(einmal);
        QObject::connect(&timer_, &QTimer::timeout, std::move(ablauf));
    }
    void Starte(int ms) override { timer_.start(ms); }
    void Stoppe() override { timer_.stop(); }
    bool IstAktiv() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

class QtUhr : public DiagnoseUhr {
public:
    QtUhr() { seit_.start(); }
    std::unique_ptr<DiagnoseZeitgeber> NeuerZeitgeber(bool einmal, std::function<void()> ablauf) override
    {
        return std::make_unique<QtZeitgeber>(einmal, std::move(ablauf));
    }
    long long JetztMs() const override { return seit_.elapsed(); }

private:
    QElapsedTimer seit_;
};

QtUhr qtUhr;
DiagnoseUhr *aktiv = nullptr;

} // namespace

void vSetzeDiagnoseUhr(DiagnoseUhr *uhr) { aktiv = uhr; }

// Falls back to the Qt clock while the pointer is null, so the reference is valid without
// vSetzeDiagnoseUhr.
DiagnoseUhr &DiagnoseUhrAktiv() { return aktiv ? *aktiv : qtUhr; }
