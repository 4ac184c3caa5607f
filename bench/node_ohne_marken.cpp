// Writes without end marks, as a companion that leaves them off sends
// them: build/bin/ZRP2 with unit-sim on a host root of its own, and in the
// companion's place a script that writes set-point writes ("set_param"
// SOLLWERT1, no mark), one message a write, three ways: 100 back to back,
// 400 with 1 ms between writes, and 200 each after the answer to the one
// before. Prints for each way how many were carried out ("0"), refused
// ("1") and left unanswered, and any answer under an id not sent; RUNS
// runs on the machine as it is, then (LOAD above 0) RUNS runs with LOAD
// busy threads per core, each run a fresh start of the unit. Not a test:
// run it by hand, from the build folder whose bin/ holds ZRP2 and
// unit-sim.
//
//   node_ohne_marken [runs] [busy threads per core]     (default 3, 4)

#include "Last.h"
#include "support/LaufendeEinheit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The companion: its results, one line a way, go to <root>/run/ohne-marken.txt.
const char kBegleiter[] = R"JS('use strict';
const fs = require('fs');
const arg = process.argv.find((a) => a.startsWith('--paramDir='));
const root = arg.slice('--paramDir='.length, -'/home/root/zid_node/assets'.length);
const SPLIT = '::%%::';
const EOM = '::%EOM%::';
const antworten = new Map();
let wartet = null;
let eingabe = '';
process.stdin.on('data', (d) => {
  eingabe += d.toString('latin1');
  for (let e = eingabe.indexOf(EOM); e >= 0; e = eingabe.indexOf(EOM)) {
    const f = eingabe.slice(0, e).split(SPLIT);
    eingabe = eingabe.slice(e + EOM.length);
    antworten.set(f[0], f.slice(1).join(SPLIT));
    if (wartet && wartet.id === f[0]) {
      const w = wartet;
      wartet = null;
      w.fertig();
    }
  }
});
process.stdin.on('end', () => process.exit(0));
const gesendet = new Set(['isLinkdockAvailable']);
const gemeldet = new Set();
const schreibe = (id, wert) => {
  gesendet.add(id);
  process.stdout.write(id + SPLIT + 'set_param' + SPLIT + 'SOLLWERT1' + SPLIT + wert);
};
const schlafe = (ms) => new Promise((r) => setTimeout(r, ms));
const antwort = (id, ms) => Promise.race([schlafe(ms), new Promise((fertig) => {
  if (antworten.has(id)) fertig(); else wartet = { id, fertig };
})]);
async function weise(vor, n, art) {
  const ids = new Set();
  for (let i = 0; i < n; ++i) {
    const id = vor + i;
    ids.add(id);
    schreibe(id, 40 + (i % 2));
    if (art === 'abstand') await schlafe(1);
    if (art === 'warten') await antwort(id, 9000);
  }
  await schlafe(3000);
  let genommen = 0, abgelehnt = 0;
  for (const id of ids) {
    const a = antworten.get(id);
    if (a === '0') ++genommen;
    else if (a === '1') ++abgelehnt;
  }
  // Answers to ids nobody sent, since the last way.
  let fremd = 0;
  for (const k of antworten.keys()) {
    if (!gesendet.has(k) && !gemeldet.has(k)) {
      gemeldet.add(k);
      ++fremd;
    }
  }
  return `${genommen} ${abgelehnt} ${n - genommen - abgelehnt} ${fremd}`;
}
(async () => {
  // Until the unit takes a write.
  for (let i = 0; ; ++i) {
    schreibe('p' + i, 40);
    await antwort('p' + i, 2000);
    if (antworten.get('p' + i) === '0') break;
    await schlafe(500);
  }
  const zeilen = [await weise('b', 100, 'dicht'), await weise('a', 400, 'abstand'), await weise('w', 200, 'warten')];
  fs.writeFileSync(root + '/run/ohne-marken.tmp', zeilen.join('\n') + '\n');
  fs.renameSync(root + '/run/ohne-marken.tmp', root + '/run/ohne-marken.txt');
})();
)JS";

const char *const kWeisen[] = {"100 back to back", "400 1 ms apart", "200 waiting for each answer"};

// One run: the results of the three ways, empty when the run failed.
QList<QByteArray> Lauf(const QString &build, QString *fehler)
{
    LaufendeEinheit unit(build);
    unit.root().write(QStringLiteral("/home/root/zid_node/zid.server.js"), kBegleiter);
    QDir().mkpath(unit.root().file(QStringLiteral("/run")));
    if (!unit.Starten(fehler))
        return {};
    QFile ergebnis(unit.root().file(QStringLiteral("/run/ohne-marken.txt")));
    QElapsedTimer t;
    t.start();
    while (!ergebnis.exists() && t.elapsed() < 180000)
        QThread::msleep(200);
    if (!ergebnis.open(QIODevice::ReadOnly)) {
        *fehler = QStringLiteral("the companion wrote no result\n") + unit.Log();
        return {};
    }
    return ergebnis.readAll().trimmed().split('\n');
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int laeufe = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int proKern = argc > 2 ? std::max(0, std::atoi(argv[2])) : 4;
    const int kerne = NutzbareKerne();
    const QString build = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();

    std::printf("set_param writes without end marks: carried out / refused / unanswered (answers to ids not sent)\n");
    std::vector<int> lasten{0};
    if (proKern > 0)
        lasten.push_back(proKern * kerne);
    for (const int last : lasten) {
        std::unique_ptr<BusyLast> busy;
        if (last > 0)
            busy = std::make_unique<BusyLast>(last);
        for (int r = 1; r <= laeufe; ++r) {
            const QByteArray vorher = LastMittel();
            QString fehler;
            const QList<QByteArray> zeilen = Lauf(build, &fehler);
            if (zeilen.size() != 3) {
                std::fprintf(stderr, "%s\n", qPrintable(fehler));
                return 1;
            }
            std::printf("%s, run %d (load average %s -> %s):\n",
                        last > 0 ? qPrintable(QStringLiteral("%1 busy threads on %2 cores").arg(last).arg(kerne))
                                 : "as the machine is",
                        r, vorher.constData(), LastMittel().constData());
            for (int w = 0; w < 3; ++w) {
                const QList<QByteArray> z = zeilen[w].split(' ');
                std::printf("  %-28s %s / %s / %s (%s)\n", kWeisen[w], z.value(0).constData(), z.value(1).constData(),
                            z.value(2).constData(), z.value(3).constData());
            }
            std::fflush(stdout);
        }
    }
    return 0;
}
