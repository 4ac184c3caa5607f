#include "Application/Tools/Log.h"
#include "mainwindow.h"
#include "platform/Watchdog.h"

#include <QApplication>
#include <QDebug>
#include <QThread>

int main(int argc, char *argv[])
{
    auto *a = new QApplication(argc, argv);
    QThread::currentThread()->setPriority(QThread::LowPriority);
    qCDebug(startSpur) << "MainThread Priority=" << QThread::currentThread()->priority();
    qCDebug(startSpur) << "From main thread: " << QThread::currentThreadId();
    LogS(QStringLiteral("ZID-Start"));

    platform::prepareDeviceRoot();

    auto *w = new MainWindow();
    w->show();
    const int ergebnis = a->exec();
    delete w;
    delete a;
    return ergebnis;
}
