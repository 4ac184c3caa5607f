#pragma once
// Helpers of the distributor tests: the configuration with one or two
// distributor boards, parameter writes to RAM, alarm states, and the
// unit's sensor settings that match the simulator's distributor boards.

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Def.h"
#include "support/HostRoot.h"
#include "support/UnitHarness.h"
#include "support/Warte.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Fixture of the distributor tests: a fresh host root and harness, the
// controller released and no restart delay.
class VerteilerTest : public ::testing::Test {
protected:
    HostRoot root;
    UnitHarness h;
    void SetUp() override;
};

// GER_KONF_QVM_WQX (1 unit and distributor 1, 2 unit and both, 3
// distributor 1 alone, 4 both alone) and the configuration word after it.
void KonfiguriereVerteiler(T_INTEGER16 geraet);

// KonfiguriereVerteiler, then the decimals the distributor pages are
// tested with: whole degrees, flows and pressures in tenths.
void KonfiguriereVerteilerAnzeige(T_INTEGER16 geraet);

// A quiet distributor for the screen tests: no distributor alarm, the unit
// on, the dark blink phase, no flow-low flag, no control message, the
// overview starting on board 1.
void VerteilerAnzeigeRuhe();

// Every circuit k: temperature 40 + k, flow 100 + k, valve opening
// 500 + k, its limits off.
void SetzeKreiswerte();

// The unit on or off as the sequence control keeps it: CONTROL_ON (RAM)
// and ses_ein_flag.
void GeraetEin(bool ein);

// RAM write of a parameter (zone 0 unless given).
void SetzePara(T_INTEGER16 index, T_INTEGER32 wert, T_INTEGER16 zone = 0);

// RAM value of a parameter (zone 0 unless given).
T_INTEGER32 Para(T_INTEGER16 index, T_INTEGER16 zone = 0);

// The distributor alarm of circuit or board ZONE is active.
bool WVAktiv(eAlarmWVIndex al, int zone);
// Its delay count (raising calls while not yet active).
int WVZaehler(eAlarmWVIndex al, int zone);
// Sets or clears it at once, without the alarm log.
void SetzeWVAlarm(eAlarmWVIndex al, int zone, bool aktiv = true);
// Clears every distributor alarm state at once.
void LoescheWVAlarme();

// The distributor sensors the measuring tests read: Pt100 circuit and inlet
// temperatures, 4-20 mA flows of 0..40.0 l/min, 4-20 mA pressures of
// 0..10.0 bar, no offsets, no filter, degC, l/min, bar, in the unit's
// settings; with SIM also in both simulated boards' EEPROM words, as a
// technician calibrates boards fitted with such sensors (the boards leave
// the factory with other ones).
void PasseVerteilerAnSimulatorAn(sim::Simulator *sim = nullptr);

// The boards' images loaded from (or written to) the image file under the
// host root in force, so that a write-through rewrites that file; the
// boards' write stacks empty.
void LadeVerteilerBilder();

// Board 1 of the running unit on the host root ROOT (unit-sim beside it):
//
// VerteilerBild1: its words 0 to 56 as the unit's image file holds them;
// empty while the file is missing or incomplete.
// VerteilerBoard1: its words 0 to 56 as unit-sim's board holds them (INT_MIN
// for a word it did not list).
// PaareVerteilerBoard1: unit-sim's board given words 4 to 56 of BILD and the
// unit's identification (DEVICE_NR_LO and DEVICE_NR_HI as stored), as an
// adoption leaves it: a start then compares it without a question. False
// when unit-sim did not take a word.
// VerteilerAbgeglichen: after a start, the unit's comparison of the boards
// ended (its log LEBENSLOG, of this life, says so) without a question, and
// the board holding the image (words 4 to 56) within 40 s (two words every
// 0.6 s); the image. Failures are added to the running test, named WO.
// BoardWieBild: the same without the comparison, for a unit that runs: the
// board holding the image within 40 s.
std::vector<int> VerteilerBild1(const QString &root);
std::vector<int> VerteilerBoard1(const QString &root);
bool PaareVerteilerBoard1(const QString &root, const std::vector<int> &bild, T_INTEGER16 lo, T_INTEGER16 hi);
std::vector<int> VerteilerAbgeglichen(const QString &root, const std::function<QString()> &lebensLog,
                                      const std::string &wo);
std::vector<int> BoardWieBild(const QString &root, const std::string &wo);

// Board BOARD's (0 or 1) write stack held for MS milliseconds from
// Halte() on, on a thread of its own, as the distributor port's writer
// holds it while it sends; meanwhile a 10 ms timer in the GUI thread's
// event loop measures the loop's longest pause, up to its first tick after
// the hold, and counts its ticks while WARTET holds (the writing still
// waiting for the stack). The destructor waits for the hold's end.
class SchreibstapelGehalten {
public:
    SchreibstapelGehalten(int board, int ms);
    ~SchreibstapelGehalten();
    // Returns once the stack is held.
    void Halte(const std::function<bool()> &wartet);
    int HalteMs() const { return ms_; }
    int LaengstePauseMs() const { return int(laengste_); }
    int TakteWartend() const { return wartend_; }

private:
    int board_, ms_;
    std::thread t_;
    std::atomic<bool> frei_{false};
    QTimer takt_;
    QElapsedTimer uhr_;
    bool laeuft_ = false;
    std::function<bool()> wartet_;
    qint64 letzter_ = 0, laengste_ = 0;
    int wartend_ = 0;
};
