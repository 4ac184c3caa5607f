// Resident memory of the running unit with its screens under Xvfb: the unit
// and its simulator on a fresh host root, RSS after 60 s, then after 100
// screen changes made by real clicks on the navigation bar (settings,
// service, functions, alarm log, home in turn), and again after 100 more.
// Not a test: run it by hand on a build made for measuring (build/bench).
//
//   bildschirm_speicher [build folder]    (default: the folder above this program's)

#include "support/XvfbEinheit.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString bau = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                 : QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
    XvfbEinheit e(bau);
    if (!e.Starte()) {
        std::fprintf(stderr, "start failed: %s\n", qPrintable(e.Fehler));
        return 1;
    }
    while (e.LaufzeitMs() < 60000 && e.LaeuftEinheit())
        QThread::msleep(200);
    const long nach60 = e.RssKiB();
    std::printf("RSS after 60 s: %ld KiB\n", nach60);

    const int tasten[] = {325, 145, 235, 415, 55}; // settings, service, functions, alarm log, home
    long nach100 = 0;
    for (int runde = 1; runde <= 2; ++runde) {
        for (int i = 0; i < 100; ++i) {
            e.XDoTool({QStringLiteral("mousemove"), QString::number(tasten[i % 5]), QStringLiteral("50"),
                       QStringLiteral("click"), QStringLiteral("1")});
            QThread::msleep(150);
        }
        QThread::msleep(1000);
        const long rss = e.RssKiB();
        std::printf("RSS after %d screen changes: %ld KiB (%+ld KiB)\n", 100 * runde, rss, rss - nach60);
        if (runde == 1)
            nach100 = rss;
        else
            std::printf("growth over the second 100 changes: %+ld KiB\n", rss - nach100);
    }
    const bool laeuft = e.LaeuftEinheit();
    e.Stoppe();
    return laeuft ? 0 : 1;
}
