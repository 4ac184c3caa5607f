#pragma once
// The guided diagnosis in stepped time, with a scripted technician.
//
// DiagnoseTaktUhr stands in for the Qt timers of the diagnosis screen
// (DiagnoseUhr.h): installed while it lives, it fires the screen's tick and
// automatic Next when the test advances it. DiagnoseTechniker drives a
// UnitHarness and that clock in lock-step, 10 ms each, so one diagnosis
// tick falls on every 50th controller tick, and after each step plays the
// technician: every new message is read by its text id, the action the
// script binds to it runs once on the simulator, and then the technician
// answers with Next or No (or not at all) as the script says. A message
// the script does not name is answered with Next when its Next key shows.
//
// Standard() is the technician of a sound unit for the whole run; tests
// add or replace actions with Bei().
//
// Test thread only; one at a time.

#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/Anzeigen/DiagnoseUhr.h"
#include "Application/Menu.h"
#include "support/Bildschirm.h"
#include "support/UnitHarness.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

class DiagnoseTaktUhr : public DiagnoseUhr {
public:
    DiagnoseTaktUhr();
    ~DiagnoseTaktUhr() override;
    std::unique_ptr<DiagnoseZeitgeber> NeuerZeitgeber(bool einmal, std::function<void()> ablauf) override;

    // Advances the clock by MS, firing every timer that falls due on the
    // way, in the order of their due times.
    void Vorruecken(int ms);
    long long JetztMs() const override { return jetztMs_; }

private:
    class Zeitgeber;
    std::vector<Zeitgeber *> zeitgeber_;
    long long jetztMs_ = 0;
};

class DiagnoseTechniker {
public:
    enum Antwort { Weiter, Nein, Keine };

    explicit DiagnoseTechniker(UnitHarness &h);

    // Opens the diagnosis in MODUS (0 diagnosis, 1 reference run) as the
    // parameter list's "Testlauf" key does: VON goes on the menu history,
    // MenuDiagnose becomes current and the factory makes and starts the
    // screen, under FENSTER.
    AnzeigeDiagnose *Oeffne(int modus, QWidget *fenster, const sMenu *von = &MenuWerksDiagnoseParameter);
    // The same, taking the run up at ZUSTAND as if the states before it had
    // passed: DIAGN_MODE is set in RAM and the run starts there at the next
    // tick, without D_START (so the units stay as they are stored; set the
    // unit up with RichteDiagnoseGeraetEin(h, 2)).
    AnzeigeDiagnose *OeffneBei(int modus, eDiagnoseStep zustand, QWidget *fenster);

    // At message TEXT: HANDLUNG runs once when it shows, then, WARTEN_S
    // seconds later, the technician answers.
    void Bei(eDFTexte text, Antwort antwort, std::function<void()> handlung = {}, double wartenS = 0.5);
    // The whole run on a sound unit: the unit is empty (No at T1135), the
    // floats are lifted at T846 and put back at T850, the short-circuit
    // hose goes on at T865, cooling water at T866, compressed air at T876,
    // T878 is filled by hand with the litres it asks for, and the hose's
    // shut-off valve is closed at T915 and opened again at T922.
    void Standard();

    // One controller tick and idle pass, 10 ms of the clock, the technician.
    // The harness's record of frames is emptied now and then, so that hours
    // of unit time stay fast: it holds at least the last 100 s.
    void Schritt();
    // Steps until BIS holds or SEKUNDEN of unit time have passed; true when
    // BIS held.
    bool Laufe(const std::function<bool()> &bis, double sekunden);
    bool LaufeBisZustand(eDiagnoseStep zustand, double sekunden);
    bool LaufeBisMeldung(eDFTexte text, double sekunden);

    UnitHarness &h;
    DiagnoseTaktUhr uhr;
    QPointer<AnzeigeDiagnose> bild;
    std::vector<eDFTexte> gesehen; // the messages seen, in order

private:
    struct Eintrag {
        Antwort antwort;
        std::function<void()> handlung;
        double wartenS;
    };
    std::map<int, Eintrag> skript_;
    int gezaehlt_ = 0;
    Antwort offen_ = Keine;
    long antwortIn_ = 0;
};

// Sets up a unit with everything steps 1 to 3 check (all sensors and
// monitors of the diagnosis board, automatic filling, draining by
// compressed air, water change; DIFFPR_COOL_MAX above the plant's cooling
// water) in the units GRAD_C_F (pressure in bar, flow in l/min), stores it
// and lets the boards take the new sensor configuration. H is started.
void RichteDiagnoseGeraetEin(UnitHarness &h, int gradCF);

// The plant of an empty unit: tank and circuit empty, no cooling water, no
// compressed air.
sim::PlantParameters LeeresGeraet();

// One case of a step test: the screens' test set-up, a unit on the
// simulator with the plant P, set up for the diagnosis in 0.1 degC, bar and
// l/min, and the technician of a sound unit.
struct DiagnoseFall {
    explicit DiagnoseFall(const sim::PlantParameters &p = LeeresGeraet());
    Bildschirm b;
    UnitHarness h;
    DiagnoseTechniker t;
};

// The plant of the whole run's sound unit: empty, without cooling water
// and compressed air, and with a closed system whose gas cushion the
// filling line raises above 0.2 bar within the 15 s of the system-closure
// test (10 l/min filling, 1 l of gas besides the tank).
sim::PlantParameters GesundesGeraet();

// The lines of the text file PFAD (UTF-8, CR LF) and of the log book.
QStringList DateiZeilen(const QString &pfad);
QStringList LogbuchZeilen();

// The output word of the next request frame the unit sends from now on
// (stepping the technician), or -1 when none comes within a second.
int NaechstesAusgangsWort(DiagnoseTechniker &t);

