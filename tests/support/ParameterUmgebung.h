#pragma once

#include "Application/Regler/Def.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <string>
#include <utility>

// A known parameter state for one test: every RAM value of every zone at its
// initial value, nothing unsaved, the stored words of every stored parameter
// holding its initial value, the controller fields cleared, the
// configuration word derived from the initial values (a unit without
// distributors, degC, pressure off, l/min), err8 cleared, the
// write-behind queue empty. The EEPROM files of the test process lie in a
// folder of their own, opened on the first call.
void SetzeParameterZurueck();

// The RAM value of every parameter in every zone, by (index, zone).
using ParameterAbbild = std::map<std::pair<int, int>, T_INTEGER32>;
ParameterAbbild LeseParameterAbbild();
// What changed from VORHER to NACHHER: (index, zone) -> new value; with
// OHNE_STATUS not the two status words that every taken write refreshes.
ParameterAbbild AbbildAenderungen(const ParameterAbbild &vorher, const ParameterAbbild &nachher, bool ohneStatus);
// " [index,zone]=value" for each entry, " nothing" for none.
std::string AbbildText(const ParameterAbbild &d);

// One start of the unit's parameter store on the host root in force: alarm
// states back to process start, both EEPROM files and the alarm-log file
// opened (created when missing), err8 cleared, then the start-up load.
void StarteParameterSpeicher();

// The main EEPROM file's bytes HAUPT with the set mark's triple
// (SATZ_MARKE_WORT, EaStack.h) blanked: what the parameters hold, without
// the one word a set writes before its step.
QByteArray OhneSatzMarke(QByteArray haupt);

// Fills the write-behind queue with stores of 400 distinct main-EEPROM
// words that no parameter uses (words 1440 to 1839): the next store of a
// parameter's word finds the queue full.
void FuelleEAStackMitFremdenWorten();

// While it lives, the main EEPROM file of the test process (with
// AUCH_EXTERN the external one too) is gone (moved aside) and the store has
// learnt so from a failed word write: it knows it cannot write the device.
// The destructor brings the files back and makes the store writable again
// (one word written).
class UnbeschreibbaresEeprom {
public:
    explicit UnbeschreibbaresEeprom(bool auchExtern = false);
    ~UnbeschreibbaresEeprom();
    UnbeschreibbaresEeprom(const UnbeschreibbaresEeprom &) = delete;
    UnbeschreibbaresEeprom &operator=(const UnbeschreibbaresEeprom &) = delete;

private:
    bool extern_;
};

// While it lives (until Wiederherstellen), the EEPROM file DATEI of the
// test process (the main one unless said) takes writes to its first BYTES
// bytes only: the file stands in for a device one word of which fails for
// a reason of its own. It is a memory file with the device's first BYTES
// bytes, sealed against growing (a write past its end fails with EPERM),
// linked in the file's place. Wiederherstellen puts a whole file back that
// holds what the memory file was given meanwhile.
class EepromMitSchlechtenWorten {
public:
    explicit EepromMitSchlechtenWorten(int bytes, const QString &datei = QString());
    ~EepromMitSchlechtenWorten() { Wiederherstellen(); }
    EepromMitSchlechtenWorten(const EepromMitSchlechtenWorten &) = delete;
    EepromMitSchlechtenWorten &operator=(const EepromMitSchlechtenWorten &) = delete;
    void Wiederherstellen();

private:
    QString datei_;
    int fd_ = -1;
};

// GRAD_C_F (0 degC, 1 degF, 2 0.1 degC) as an operator sets it in the
// settings: every temperature converted (the unit change), stored once the
// write-behind queue has drained.
void SetzeTemperaturEinheit(T_INTEGER16 grad);

// The factory values of the temperature settings a recipe or parameter set
// does not carry, and of the set-point range it does, as the unit change
// brings them into unit GRAD: GRAD_C_F itself, UNTERE_GRENZE_SOLLWERT,
// OBERE_GRENZE_SOLLWERT, SP_MIN, SP_MAX, TEMP_MIN and TEMP_MAX, each in RAM
// and stored: what differs from them, empty when nothing does.
std::string TemperaturWerkswerteAbweichungen(T_INTEGER16 grad);
