// Kill-and-restart runs of the unit under write load (tests/support/
// SchreibAbbruch): build/bin/ZRP2 with unit-sim and the companion stand-in
// on a host root of its own, a Modbus master (libmodbus) writing SOLLWERT1
// and PUMPE_DURCHFLUSS_WERT (registers 1 and 28) and two companion writers
// writing eleven parameters, SIGKILL 0.3 to 4 s
// after the writes began, restart. Prints the counts (unsound triples,
// values nobody wrote, loaded values other than the stored ones), the loss
// window (per run, how long before the kill the oldest acknowledged value
// that the EEPROM does not hold was acknowledged, 0 when none was lost;
// p50, p99 and max, and the runs whose window exceeds what the queue needs
// to reach a value: 50 ms for each parameter written), and per parameter
// its acknowledged writes, the acknowledged values lost, those lost
// outside the window, and the largest age of its oldest lost one.
// Not a test: run it by hand on a quiet machine, from the build folder
// whose bin/ holds ZRP2 and unit-sim (a Release build).
//
//   kill_restart [runs] [seed] [--pipelined] [--early] [--as-run] [--no-realtime] [--logs DIR]
//
// Default 200 runs, seed 46. --pipelined: the eleven companion parameters
// through one console connection with two writes in flight (the next sent
// before the one before is answered, 40 a second, each to one of them at
// random) instead of two writers with one each, in turn. --early: the writes begin as soon as the companion's
// console answers after each start, while the unit is still starting (the
// Modbus master's writes are taken once its slave answers). --as-run: the
// unit as scripts/run starts it (the build's language file, unit-sim
// serving the Profibus controller); --no-realtime: without real-time
// rights, as scripts/run --no-realtime starts it. --logs DIR:
// each run's record in DIR/lauf-NNN.log (the unit's log of that start and
// its writes, then every write with its times and what the file held after
// the kill), so that a loss can be read afterwards.

#include "Perzentil.h"
#include "support/SchreibAbbruch.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int laeufe = 200;
    unsigned saat = 46u;
    sAbbruchLast last;
    int position = 0;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--pipelined") {
            last.eineVerbindung = true;
        } else if (a == "--early") {
            last.frueh = true;
        } else if (a == "--as-run") {
            last.wieRun = true;
        } else if (a == "--no-realtime") {
            last.ohneEchtzeit = true;
        } else if (a == "--logs" && i + 1 < argc) {
            last.protokollOrdner = QString::fromLocal8Bit(argv[++i]);
        } else if (!a.startsWith('-') && position < 2) {
            bool ok = false;
            const int n = a.toInt(&ok);
            if (!ok || n < 0) {
                std::fprintf(stderr, "not a number: %s\n", argv[i]);
                return 2;
            }
            if (position++ == 0)
                laeufe = n;
            else
                saat = unsigned(n);
        } else {
            std::fprintf(stderr, "usage: kill_restart [runs] [seed] [--pipelined] [--early] [--as-run] [--no-realtime] "
                                 "[--logs DIR]\n");
            return 2;
        }
    }
    qputenv("ZRP2_SOURCE_DIR", ZRP2_QUELLE);

    const QString bau = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
    const sAbbruchBilanz b = FuehreAbbruchLaeufeAus(bau, laeufe, saat, last, [](int lauf, const sAbbruchBilanz &z) {
        std::fprintf(stderr, "run %d: loss window %.0f ms\n", lauf + 1, z.verlustfensterMs.back());
    });
    if (!b.fehler.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(b.fehler));

    std::printf("kill and restart under write load: %d runs, seed %u, companion %s, writes begin %s%s%s\n", b.laeufe,
                saat,
                last.eineVerbindung ? "one connection with two writes in flight"
                                    : "two writers, one write in flight each",
                last.frueh ? "as soon as the companion answers" : "once the unit has started",
                last.wieRun ? ", unit as scripts/run starts it" : "",
                last.ohneEchtzeit ? ", without real-time rights" : "");
    std::printf("  writes acknowledged: Modbus %d, companion %d; refused %d\n", b.quittiertModbus,
                b.quittiertBegleiter, b.abgelehnt);
    std::printf("  unsound triples right after the kills %d, after the restarts %d\n", b.ungesundNachKill,
                b.ungesundNachStart);
    std::printf("  stored values nobody wrote %d; loaded values other than the stored ones %d; stored values the "
                "restart changed %d\n",
                b.nieGeschrieben, b.ramAbweichend, b.startGeaendert);
    std::printf("  loss window p50 %.0f ms  p99 %.0f ms  max %.0f ms; runs that lost a value acknowledged more "
                "than 1 s before the kill: %d\n",
                Perzentil(b.verlustfensterMs, 0.5), Perzentil(b.verlustfensterMs, 0.99),
                Perzentil(b.verlustfensterMs, 1.0), b.aelterAlsEineSekunde);
    std::printf("  runs that lost a value acknowledged more than %.0f ms (50 ms a parameter written) before the "
                "kill: %d\n",
                b.warteschlangeMs, b.ausserhalbDerWarteschlange);
    std::printf("  %-18s %10s %6s %15s %16s\n", "parameter", "acknowl.", "lost", "outside window",
                "largest age ms");
    int ausserhalb = 0;
    for (const sParameterVerlust &p : b.parameter) {
        std::printf("  %-18s %10d %6d %15d %16.0f\n", qPrintable(p.name), p.quittiert, p.verloren, p.ausserhalb,
                    p.groesstesAlterMs);
        ausserhalb += p.ausserhalb;
    }
    std::printf("  acknowledged values lost outside the window of %.0f ms: %d\n", b.warteschlangeMs, ausserhalb);
    const bool gut = b.fehler.isEmpty() && b.ungesundNachStart == 0 && b.nieGeschrieben == 0 && b.ramAbweichend == 0
                     && b.startGeaendert == 0
                     && b.aelterAlsEineSekunde == 0 && b.ausserhalbDerWarteschlange == 0 && ausserhalb == 0;
    return gut ? 0 : 1;
}
