// Set-point writes through the companion stand-in: build/bin/ZRP2 with
// unit-sim on a host root of its own, the stand-in companion
// (data/zid_node/zid.server.js) started by the unit, and this program on the
// stand-in's console, which relays "set_param SOLLWERT1" with the OPC UA
// mark to the unit and prints the reply. Prints p50, p99 and max of the time
// from writing the console line to the complete answer. Not a test: run it
// by hand on a quiet machine, from the build folder whose bin/ holds ZRP2
// and unit-sim.
//
//   node_roundtrip [writes]     (default 1000)

#include "Application/Regler/Drpara.h"
#include "Perzentil.h"
#include "support/LaufendeEinheit.h"
#include "support/Verbinden.h"
#include "support/ZidKonsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using Uhr = std::chrono::steady_clock;

namespace {

// One console command and its answer up to "ok" or "error"; empty after
// TIMEOUTMS.
QByteArray befehl(QLocalSocket &s, const QByteArray &zeile, int timeoutMs)
{
    s.write(zeile + '\n');
    s.flush();
    QByteArray antwort;
    QElapsedTimer t;
    t.start();
    while (!antwort.endsWith("ok\n") && !antwort.contains("error") && t.elapsed() < timeoutMs)
        if (s.waitForReadyRead(50))
            antwort += s.readAll();
    return antwort;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int anzahl = argc > 1 ? std::atoi(argv[1]) : 1000;
    qputenv("ZRP2_SOURCE_DIR", ZRP2_QUELLE);

    LaufendeEinheit unit(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath());
    // OPC UA in remote mode, so that the marked writes are taken.
    unit.Speichern({{SIO_PROTOKOLL, 8}, {SIO_REMOTE_STATUS, 1}});
    installiereZidStandIn(unit.root().path());
    QString fehler;
    if (!unit.Starten(&fehler)) {
        std::fprintf(stderr, "%s\n", qPrintable(fehler));
        return 1;
    }

    // The console appears once the unit has started the companion.
    QLocalSocket s;
    if (!VerbindeLokal(s, unit.root().file(QStringLiteral("/run/zid-node.sock")), 60000)) {
        std::fprintf(stderr, "no companion console\n%s\n", qPrintable(unit.Log()));
        return 1;
    }
    // Wait until the unit takes marked writes (remote mode set up).
    QElapsedTimer t;
    t.start();
    while (befehl(s, "send w0::%%::set_param::%%::SOLLWERT1::%%::40::%%::1", 10000) != "0\nok\n") {
        if (t.elapsed() > 60000) {
            std::fprintf(stderr, "the unit does not take the write\n%s\n", qPrintable(unit.Log()));
            return 1;
        }
    }

    std::vector<double> ms;
    ms.reserve(size_t(anzahl));
    int abgelehnt = 0;
    for (int i = 1; i <= anzahl; ++i) {
        const QByteArray zeile =
            "send w" + QByteArray::number(i) + "::%%::set_param::%%::SOLLWERT1::%%::" + QByteArray::number(40 + i % 2)
            + "::%%::1";
        const Uhr::time_point start = Uhr::now();
        const QByteArray antwort = befehl(s, zeile, 10000);
        ms.push_back(std::chrono::duration<double, std::milli>(Uhr::now() - start).count());
        if (antwort != "0\nok\n")
            ++abgelehnt;
    }
    std::printf("set_param round trips: %d (%d not taken)\n", anzahl, abgelehnt);
    std::printf("p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", Perzentil(ms, 0.5), Perzentil(ms, 0.99),
                Perzentil(ms, 1.0));
    return abgelehnt == 0 ? 0 : 1;
}
