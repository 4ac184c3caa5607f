#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/NodeProcess.h"
#include "mainwindow.h"
#include "platform/StopSignal.h"
#include "platform/Watchdog.h"

#include <QApplication>
#include <QDebug>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

#ifdef ZRP2_HOST
namespace {

// Test setting of the host build: ZRP2_EEPROM_WORT_US=N (1 to 100000)
// makes each EEPROM word written last N microseconds longer, as the
// device's I2C EEPROM takes about 5000 for its write cycle where a host
// file takes none; so a set's store lasts as long as on the device, and a
// test can stop the unit inside its word writes. Unset: no delay. A value
// that is not such a number is refused (logged) and nothing delayed.
std::atomic<int> wortKostenUs{0};

void wortKosten() { std::this_thread::sleep_for(std::chrono::microseconds(wortKostenUs.load())); }

void wortKostenAusDerUmgebung()
{
    const QByteArray text = qgetenv("ZRP2_EEPROM_WORT_US");
    if (text.isEmpty())
        return;
    bool ok = false;
    const int us = text.toInt(&ok);
    if (!ok || us < 1 || us > 100000) {
        LogS(QStringLiteral("ZRP2_EEPROM_WORT_US=%1 abgewiesen: 1 bis 100000 (us je Wort)")
                 .arg(QString::fromLocal8Bit(text)));
        return;
    }
    wortKostenUs = us;
    vFkt_EaromWortKostenSetzen(&wortKosten);
    LogS(QStringLiteral("Testeinstellung ZRP2_EEPROM_WORT_US: %1 us je EEPROM-Wort").arg(us));
}

} // namespace
#endif

int main(int argc, char *argv[])
{
    auto *a = new QApplication(argc, argv);
    QThread::currentThread()->setPriority(QThread::LowPriority);
    qCDebug(startSpur) << "MainThread Priority=" << QThread::currentThread()->priority();
    qCDebug(startSpur) << "From main thread: " << QThread::currentThreadId();
    LogS(QStringLiteral("ZID-Start"));

    platform::prepareDeviceRoot();
#ifdef ZRP2_HOST
    wortKostenAusDerUmgebung();
#endif

    // SIGTERM and SIGINT end the process as a planned end: what still waits
    // to be stored is stored (after a unit change another thread is making),
    // then the process ends as the device goes down, every thread in the
    // middle of its work but the store's, which is held off from then on.
    if (!platform::onStopSignal(a, [](int signal) {
            LogS(QStringLiteral("Signal %1: geordnetes Ende, Parameter werden gespeichert").arg(signal));
            vFkt_BegleiterZumEnde();
            vFkt_SpeicherZumEnde();
            LogS(QStringLiteral("Signal %1: Ende").arg(signal));
            std::fflush(stdout);
            std::fflush(stderr);
            ::_exit(0);
        }))
        LogS(QStringLiteral("SIGTERM/SIGINT: kein geordnetes Ende eingerichtet"));

    auto *w = new MainWindow();
    w->show();
    const int ergebnis = a->exec();
    delete w;
    delete a;
    return ergebnis;
}
