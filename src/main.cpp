#include "Application/PC/EaStack.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/NodeProcess.h"
#include "mainwindow.h"
#include "platform/StopSignal.h"
#include "platform/Watchdog.h"

#include <QApplication>
#include <QDebug>
#include <QThread>

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    auto *a = new QApplication(argc, argv);
    QThread::currentThread()->setPriority(QThread::LowPriority);
    qCDebug(startSpur) << "MainThread Priority=" << QThread::currentThread()->priority();
    qCDebug(startSpur) << "From main thread: " << QThread::currentThreadId();
    LogS(QStringLiteral("ZID-Start"));

    platform::prepareDeviceRoot();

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
