// The unit's IO-bus request rate as the boards see it: build/bin/ZRP2 on a
// host root of its own with unit-sim on the IO-bus ports, as a user runs
// it. unit-sim counts every request it receives on both ports ("req" of its
// status line); the bench reads the count at the start and the end of a
// window, once on the machine as it is and once with LOAD busy threads per
// core. With every 10 ms tick sending one request on "ttymxc1" and the 28
// distributor requests of each 600 ms pass sent again on "ttymxc5", the
// nominal rate is 146.67 requests per second. Prints both rates, their
// difference and the load average of each window. Not a test: run it by
// hand, from the build folder whose bin/ holds ZRP2 and unit-sim (Release).
//
//   anfrage_rate [seconds per window] [busy threads per core]   (default 30, 4)

#include "Last.h"
#include "support/LaufendeEinheit.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr double NENN_RATE = 100.0 + 28.0 / 0.6;

struct Zaehlung {
    long long anfragen = -1;
    int64_t zeitNs = 0;
};

Zaehlung Lesen(const LaufendeEinheit &unit)
{
    static const QRegularExpression req(QStringLiteral(" req (\\d+) "));
    const QByteArray antwort = unit.Simulator("status");
    Zaehlung z;
    z.zeitNs = MonotonNs();
    const QRegularExpressionMatch m = req.match(QString::fromLatin1(antwort));
    if (m.hasMatch())
        z.anfragen = m.captured(1).toLongLong();
    return z;
}

struct Fenster {
    double rate = 0;
    QByteArray lastVorher, lastNachher;
};

bool Messen(const LaufendeEinheit &unit, double sekunden, Fenster &f)
{
    f.lastVorher = LastMittel();
    const Zaehlung a = Lesen(unit);
    QThread::msleep(static_cast<unsigned long>(sekunden * 1000));
    const Zaehlung b = Lesen(unit);
    f.lastNachher = LastMittel();
    if (a.anfragen < 0 || b.anfragen < 0)
        return false;
    f.rate = double(b.anfragen - a.anfragen) / (double(b.zeitNs - a.zeitNs) / 1e9);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double sekunden = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 30.0;
    const int proKern = argc > 2 ? std::max(0, std::atoi(argv[2])) : 4;
    const int kerne = NutzbareKerne(); // busy threads per core the process may use

    LaufendeEinheit unit(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath());
    QString fehler;
    if (!unit.Starten(&fehler)) {
        std::fprintf(stderr, "%s\n", qPrintable(fehler));
        return 1;
    }
    // Until the start has completed and the bus runs at its rate.
    Fenster probe;
    for (int i = 0; i < 30 && (!Messen(unit, 1.0, probe) || probe.rate < 0.9 * NENN_RATE); ++i) {
    }
    if (probe.rate < 0.9 * NENN_RATE) {
        std::fprintf(stderr, "the unit does not poll the boards\n%s\n", qPrintable(unit.Log()));
        return 1;
    }
    QThread::sleep(2);

    Fenster ruhig, belastet;
    if (!Messen(unit, sekunden, ruhig)) {
        std::fprintf(stderr, "unit-sim did not answer\n");
        return 1;
    }
    {
        BusyLast last(proKern * kerne);
        QThread::sleep(1);
        if (!Messen(unit, sekunden, belastet)) {
            std::fprintf(stderr, "unit-sim did not answer\n");
            return 1;
        }
    }

    std::printf("IO-bus requests per second as unit-sim counts them, %.0f s per window, nominal %.2f/s, on %s;"
                " the machine's load average (all its processes) in each window\n",
                sekunden, NENN_RATE, KerneText().constData());
    std::printf("  as the machine is:            %.2f/s (%+.2f %% of nominal)  load average %s -> %s\n", ruhig.rate,
                100.0 * (ruhig.rate - NENN_RATE) / NENN_RATE, ruhig.lastVorher.constData(),
                ruhig.lastNachher.constData());
    std::printf("  %d busy threads per core (%d): %.2f/s (%+.2f %% of nominal)  load average %s -> %s\n", proKern,
                proKern * kerne, belastet.rate, 100.0 * (belastet.rate - NENN_RATE) / NENN_RATE,
                belastet.lastVorher.constData(), belastet.lastNachher.constData());
    std::printf("  loaded against unloaded: %+.2f %%\n", 100.0 * (belastet.rate - ruhig.rate) / ruhig.rate);
    const QString log = unit.Log();
    for (const QString &zeile : log.split('\n'))
        if (zeile.contains(QStringLiteral("Echtzeit")) || zeile.contains(QStringLiteral("SCHED_FIFO")) ||
            zeile.contains(QStringLiteral("Schlitze verloren")) || zeile.contains(QStringLiteral("Speicher nicht")))
            std::printf("  unit log: %s\n", qPrintable(zeile));
    return 0;
}
