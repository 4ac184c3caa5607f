#pragma once
// The set-point program runner: the table of up to ten programs of the
// folder "programm" and the one program that runs, once or repeatedly.
// While it runs, the set-point selection takes Sollwert as the unit's set
// point (source 3).
//
// A program is up to ten ramp steps; each runs the set point in a straight
// line from its start to its end value over whole minutes. Temperatures are
// in the unit of GRAD_C_F (whole degC, whole degF or tenths of degC).
//
// Line of a step of L seconds: m = (end - start) / L and b = end - L m in
// 32-bit floating point (b by one fused multiply-add); the set point t
// seconds into the step is fma(t, m, b) rounded half away from zero. A step
// of 0 minutes has m = 0 and b = end: it lasts one tick at its end value.
//
// Threads:
//   - controller idle thread: ProgrammReglerIdle once a second while
//     Running; StoppeProgramm on switch-off;
//   - GUI thread: start, repeat, stop from the program rows; loads after
//     the screen changed the folder;
//   - start-up thread, or whichever thread writes GRAD_C_F or DELETE_ALL
//     (a protocol, the companion) or loads or stores the parameters as a
//     whole in another temperature unit (a recipe, a parameter set, the
//     factory values; vFkt_EinheitenMerken): LadeProgramme, StoppeProgramm.
// Program objects live in std::shared_ptr: a load makes new ones, and a
// tick or a screen row that still holds a replaced one keeps it valid until
// it lets go. The lists and the table are guarded by one mutex; the screen
// takes a copy (Kopie) and works on that. Start, repeat, stop, the tick
// and a load's hand-over of the running program are serialised by a second
// mutex, so a tick never sees half a start. Every field another thread
// reads is atomic.

#include "Application/Regler/Def.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

constexpr int MAX_PROGRAMME = 10;      // programs in the table
constexpr int MAX_SCHRITTE = 10;       // steps of a program
constexpr int MAX_DAUER_MINUTEN = 500; // longest step

// Run modes of a program (Modus).
enum eProgrammModus : int {
    PROGRAMM_AUS = 1,
    PROGRAMM_EINMAL = 2,
    PROGRAMM_WIEDERHOLEN = 3,
};

// One ramp step. Copying copies the three values.
struct sProgramm {
    std::atomic<T_INTEGER32> StartTemp{0}; // set point at the start, unit of GRAD_C_F
    std::atomic<T_INTEGER32> EndTemp{0};   // set point at the end, same unit
    std::atomic<T_INTEGER32> Dauer{0};     // minutes, 0..500

    sProgramm() = default;
    sProgramm(T_INTEGER32 start, T_INTEGER32 ende, T_INTEGER32 dauer) : StartTemp(start), EndTemp(ende), Dauer(dauer)
    {
    }
    sProgramm(const sProgramm &o) : StartTemp(o.StartTemp.load()), EndTemp(o.EndTemp.load()), Dauer(o.Dauer.load()) {}
    sProgramm &operator=(const sProgramm &o)
    {
        StartTemp = o.StartTemp.load();
        EndTemp = o.EndTemp.load();
        Dauer = o.Dauer.load();
        return *this;
    }
};

// One set-point program. Made on the heap, never copied. The loader fills
// it completely before it is put into the table; afterwards the editor
// changes steps only while WirdEditiert is set, when it cannot run.
class Programm {
public:
    Programm() = default;
    Programm(const Programm &) = delete;
    Programm &operator=(const Programm &) = delete;

    std::atomic<bool> WirdEditiert{false}; // open for editing on the program screen
    std::atomic<bool> IstAktiv{false};     // the one the runner runs
    QString PrgName;                       // description (GUI thread once published)
    std::atomic<int> StepCount{0};         // steps in use, 0..10
    std::atomic<int> Einheit{0};           // GRAD_C_F the step values are in
    std::atomic<int> Modus{PROGRAMM_AUS};  // eProgrammModus
    std::array<sProgramm, MAX_SCHRITTE> Step;
    std::atomic<int> AktStep{0}; // step the runner is in (0-based)
};

class ProgrammRegler {
public:
    // The lists and objects of one load, as the screen works with them.
    // Entry i of each list is table index i. Programme holds at least one
    // entry: an empty program at 0 when the folder has none.
    struct Tabelle {
        QStringList Dateien; // file names in load order
        QStringList Texte;   // their descriptions
        std::vector<std::shared_ptr<Programm>> Programme;
        unsigned Ladung = 0; // number of the load (see Ladungen)
    };

    ProgrammRegler();

    // Rebuilds the table from the folder "programm" of the application
    // directory (file format: ProgrammDatei.h): the first ten "*.prog"
    // files by name, letter case ignored. Faults of a file raise
    // AL_PROGRAMM_DATEI; its values are loaded clamped. The run state stays;
    // a running program goes on with the reloaded values of its step from
    // the same point in time (after a change of GRAD_C_F in the new unit),
    // and its new object shows it running. Any thread; loads are serialised.
    void LadeProgramme();

    // Starts program N once: step 0 from its start value; the program
    // shows Modus once and IstAktiv. False (nothing changed) for an index
    // without a program or a program without steps. GUI thread (program
    // row).
    bool StarteProgramm(int ProgrammNummer);
    // The running program starts again at step 0 after its last step; it
    // shows Modus repeat.
    void SetModeRepeat();
    // Starts the current program again at step 0 (the tick in repeat mode).
    void RestartProgram();
    // Stops: Running and ModeRepeat cleared; the program at AktProgrammNr
    // (when loaded) gets IstAktiv false and Modus off. Sollwert keeps its
    // value. Any thread.
    void StoppeProgramm();
    // The one-second tick (controller idle thread, while Running).
    void ProgrammReglerIdle();

    // Copy of the lists and the table, taken under the lock. Any thread.
    Tabelle Kopie() const;
    // The program at table index I, or null. Any thread.
    std::shared_ptr<Programm> HoleProgramm(int i) const;
    // Number of loaded program files (0..10). Any thread.
    int AnzahlProgramme() const;

    // Guards Verzeichnis, ProgrammFileListe, ProgrammTextListe and the
    // table; read them under it (or through Kopie).
    mutable std::mutex ListenMutex;
    QString Verzeichnis;           // the program folder of the last load (host path)
    QStringList ProgrammFileListe; // file names, load order
    QStringList ProgrammTextListe; // descriptions, same order

    std::atomic<bool> Running{false};
    std::atomic<int> Sollwert{0}; // running set point, unit of GRAD_C_F
    std::atomic<int> AktProgrammNr{0};
    std::atomic<int> AktSchrittNr{0};
    std::atomic<int> AktSekunde{0}; // seconds since the start of this pass
    std::atomic<bool> ModeRepeat{false};
    std::atomic<float> Faktor_m{0.0f}; // slope of the current step, units per second
    std::atomic<float> Offset_b{0.0f};
    // End of each step in seconds since the start: 60 x the sum of the
    // durations of steps 0..k, fixed at the start.
    std::array<std::atomic<int>, MAX_SCHRITTE> SchrittGrenzen{};
    // Counts the loads, so a screen notices one made by another thread.
    std::atomic<unsigned> Ladungen{0};

private:
    // Under laufMutex_.
    void Stoppe();
    void Neustart(Programm &p);
    void UebernimmLaufendes(); // after a load
    // The line of step S over SEKUNDEN into Faktor_m and Offset_b, and its
    // rounded value T seconds into the step.
    void Linie(const sProgramm &s, int sekunden);
    int LinienWert(int t) const;

    // Lock order: ladeMutex_, laufMutex_, ListenMutex.
    std::shared_ptr<Programm> ProgrammList[MAX_PROGRAMME]; // under ListenMutex
    int tabellenGroesse_ = 1;                              // under ListenMutex
    std::atomic<int> schritteBeimStart_{0};                // steps whose ends were fixed at the start
    std::mutex laufMutex_;
    std::mutex ladeMutex_;
};

// The one runner, made by the start-up thread; never changed afterwards.
extern ProgrammRegler *Programme;

// The program folder: application directory + "/programm/" (host path).
QString sFkt_ProgrammOrdner();

// Start and end value of a new step in the unit EINHEIT (GRAD_C_F: 0 degC,
// 1 degF, 2 tenths of degC): 20 degC, 68 degF or 200 tenths.
T_INTEGER32 i32Fkt_ProgrammStandardTemp(T_INTEGER32 Einheit);
