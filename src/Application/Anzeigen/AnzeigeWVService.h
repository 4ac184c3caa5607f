#pragma once
// The distributor service screen (screen type ANZWEIGE_WV_SERVICE, menu
// MenuAnzeigeWVService), opened from the circuits page: the set and actual
// values of the automatic equal-temperature-difference control and the
// measurements it works on, for one board at a time. It changes nothing in
// the unit.
//
// Board table (6 columns at x 10 + 112 c, 108 wide; heading at y 10, 40
// high, unit or state at y 54, value at y 78):
//
//   column  heading                  row 1           row 2                         shown
//   0       "distributor"            WV_REG state    "board 1" / "board 2"         always
//   1       "diff. press.\n max"     pressure unit   PRESS_VL_100 - PRESS_RL_100   set and max columns
//   2       "diff. press.\n set"     pressure unit   PUMPE_SET_DPRESS              set and max columns
//   3       "diff. press.\n actual"  pressure unit   inlet - return pressure       EN_PRESS_IN and _OUT
//   4       "temp. in\n set"         temp. unit      SOLLWERT_AKT                  the unit itself present
//   5       "temp. in\n actual"      temp. unit      inlet temperature             always
//
// Circuit table (7 columns, heading at y 110, unit at y 154, circuits at
// y 178 + 24 r for the board's circuits r = 0..7):
//
//   column  heading                 unit     value of the circuit            shown
//   0       "circuit"                        its number (1..8, 9..16)        always
//   1       "diff. temp.\n set"     "[°K]"   VALVE_DT_X                      set and max columns
//   2       "diff. temp.\n actual"  "[°K]"   inlet - circuit temperature     always
//   3       "flow\n max."           flow     FLOW_100_X                      set and max columns
//   4       "flow\n set"            flow     VALVE_FLOW_SET_X                set and max columns
//   5       "flow\n actual"         flow     IST_FLOW_X                      always
//   6       "valve\n degree"        "[%]"    Y_AKT_X                         EN_MOTOR_VALVE
//
// The set and maximum columns are shown while the pump regulates the
// differential pressure (pump control, MODUS_PUMPE 4) or the distributor
// runs its automatic control (MODUS_WV 2); cells whose condition does not
// hold stay empty. At the right: the seconds to the next set-point
// calculation, the board key (with distributor 2) and the back key.
//
// Refresh every 100 ms in six slots, one group of cells per slot, so each
// group every 600 ms and the seconds every 300 ms; nothing reads a file.
// GUI thread only.

#include "Application/Regler/Def.h"

#include <QDialog>
#include <QString>

class ButtonSimple;
class QLabel;
class QTimer;

class AnzeigeWVService : public QDialog {
    Q_OBJECT
public:
    explicit AnzeigeWVService(QWidget *parent = nullptr);
    // An operating screen: no key or gesture (Esc from the remote view)
    // closes it and leaves the content area empty.
    void reject() override {}

    QLabel *Distri[6][3];
    QLabel *Circuit[7][10];
    QLabel *TCycleRegDtText, *TCycleRegDt;
    ButtonSimple *ButBoard_1_2, *But_Zurueck;
    bool Board2Aktiv = false;
    QTimer *timer;
    int iValue = 0;
    QString qTempString;
    int iExp = 0;
    int ZeitSchlitz = 0;
    QString StrFlowEinheit, StrTempEinheit, StrPressEinheit;
    bool ZeigeAnBeiRegelungPumpeOderVentil = false;

public slots:
    void onButBoard_1_2_clicked();
    void onButZurueck_clicked();
    void onTimerTick();

private:
    int Board() const { return Board2Aktiv ? 1 : 0; }
    // Zone of the board's circuit row R (0..7).
    int Zone(int r) const { return r + 8 * Board(); }
    // VALUE with DECIMALS decimals as parameter PARAMETER shows it.
    const QString &Text(T_INTEGER32 wert, int decimals, int parameter);
    void SetzeKoepfe();
    void SetzeKreisNummern();
    void SetzeKreisSpalte(int spalte);
    void SetzeBoardSpalte(int spalte);
    void SetzeBoardZustand();
    void SetzeSekunden();
    QString ZustandsTexte[4]; // by WV_REG; 0 shows nothing
};
