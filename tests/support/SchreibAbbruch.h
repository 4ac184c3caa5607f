#pragma once
// Kill-and-restart runs of the running unit under write load: no
// acknowledged parameter write may be lost beyond the write-behind queue's
// drain, and no stored value may be one nobody wrote.
//
// Each run starts the unit (bin/ZRP2 with unit-sim and the companion
// stand-in, see LaufendeEinheit) on the same host root. Once its Modbus
// slave takes writes and the companion's console answers, three peers
// write parameters until the unit is killed (SIGKILL) at a random moment:
//
//   peer                             parameters (each its own values)
//   Modbus master (libmodbus),       SOLLWERT1 (register 1, 0.1 degC),
//   FC 6, 20 ms quiet line,          PUMPE_DURCHFLUSS_WERT (register 28)
//   the two in turn
//   companion stand-in console A,    SOLLWERT2, TV_H, TN_H, TN_DF, XP_DF,
//   set_param, one every 50 ms       TV_DF
//   companion stand-in console B,    DAVOZER_DURATION, DAVOZER_STANDBY,
//   set_param, one every 50 ms       CHANGE_TIME, OFFSET_RL, OFFSET_1_REGEL
//
// The two companion writers each have one write in flight (two at once,
// 40 writes a second between them), the Modbus master about 25 a second.
// The load can also be that of one companion client that keeps two writes
// in flight on one console connection (sAbbruchLast::eineVerbindung: one
// of the eleven parameters at random for each write, the next write sent
// before the one before is answered, 40 a second), and the writes can begin as soon as the
// companion's console answers after the start (sAbbruchLast::frueh), while
// the unit is still starting.
//
// Within a run a parameter gets distinct values, none the one it held at
// the start, so that a stored value names the write it came from. After
// the kill the board EEPROM file is read as the unit left it; the next
// start must load what it holds and leave every written triple sound.
#include <QString>

#include <functional>
#include <vector>

// What the runs lost of one parameter.
struct sParameterVerlust {
    QString name;
    int quittiert = 0;  // writes acknowledged
    // Acknowledged values the file held neither at the kill nor a later
    // value of (each counted once).
    int verloren = 0;
    // Of them, acknowledged longer before the kill than the queue's window
    // (sAbbruchBilanz::warteschlangeMs).
    int ausserhalb = 0;
    // The age at the kill of the oldest lost acknowledged value, the
    // largest over the runs; 0 when none was lost.
    double groesstesAlterMs = 0;
};

struct sAbbruchBilanz {
    int laeufe = 0;              // runs carried out
    int quittiertModbus = 0;     // writes acknowledged by the Modbus slave
    int quittiertBegleiter = 0;  // writes the companion got "0" for
    int abgelehnt = 0;           // writes refused (exception 4, "1")
    int ungesundNachKill = 0;    // unsound triples of the file right after a kill (at most 1 a run)
    int ungesundNachStart = 0;   // written triples still unsound after the next start
    int nieGeschrieben = 0;      // stored values nobody wrote (a fallback among them)
    int ramAbweichend = 0;       // values the next start loaded other than the stored ones
    // Values the next start stored other than what the kill left in the
    // file (before the writes of the next run began); a triple the kill
    // left unsound is not counted when the start made it sound.
    int startGeaendert = 0;
    int aelterAlsEineSekunde = 0; // runs that lost a value acknowledged more than 1 s before the kill
    // Runs that lost a value acknowledged longer before the kill than the
    // queue takes to reach it: 50 ms (one store a tick) for each parameter
    // the peers write, as each waits behind at most all the others.
    int ausserhalbDerWarteschlange = 0;
    double warteschlangeMs = 0; // that bound
    // Per run: how long before the kill the oldest acknowledged value that
    // the file does not hold (nor a later one) was acknowledged; 0 when
    // none was lost.
    std::vector<double> verlustfensterMs;
    // Per parameter written, in the order of the table above.
    std::vector<sParameterVerlust> parameter;
    QString fehler; // why the runs stopped early; empty when all ran
};

// How the runs load the unit.
struct sAbbruchLast {
    // One console connection with two writes in flight (pipelined) instead
    // of two connections with one each.
    bool eineVerbindung = false;
    // The writes begin as soon as the companion's console answers after the
    // start (the Modbus master writes from then on too, taken once its slave
    // answers), not once the unit has started.
    bool frueh = false;
    // The unit as scripts/run starts it: with the build's language file
    // and unit-sim serving the Profibus controller.
    bool wieRun = false;
    // Without real-time rights, as scripts/run --no-realtime starts it.
    bool ohneEchtzeit = false;
    // Folder for each run's record (lauf-NNN.log: the unit's log of that
    // start and its writes, then every write of the run with its times and
    // what the file held after the kill); empty: none kept.
    QString protokollOrdner;
};

// LAEUFE runs on a host root of their own with the unit of BAUORDNER
// (bin/ZRP2, bin/unit-sim; the stand-in comes from ZRP2_SOURCE_DIR). The
// kill falls 300 to 4000 ms after the peers started writing, at random
// from SAAT. FORTSCHRITT, when given, is called after each run.
sAbbruchBilanz FuehreAbbruchLaeufeAus(const QString &bauOrdner, int laeufe, unsigned saat,
                                       const sAbbruchLast &last = {},
                                       const std::function<void(int lauf, const sAbbruchBilanz &)> &fortschritt = {});
