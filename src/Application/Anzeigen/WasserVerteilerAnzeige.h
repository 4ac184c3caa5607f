#pragma once
// What the two distributor pages (circuits and overview) share: the state
// colour of a circuit and of a board, the view changes of their 500 ms
// refresh (flows and valve openings every 5 s with motor valves, the two
// boards every 10 s unless frozen), the keys of their lower right corner,
// the value texts, and "save the current values as alarm limits". (Their
// status message window: StatusMeldung.h; unit texts: WertText.h.)
//
// State colours from the distributor alarms of a circuit k (column k + 1 of
// AlVarWV) or of board b (column b + 1):
//
//   state        circuit                               board
//   KREIS_ROT    temperature sensor short or break,    inlet sensor short or break
//                flow transmitter below 4 mA
//   KREIS_GELB   temperature below min or above max,   inlet temperature below min or
//                flow low                              above max, total flow low,
//                                                      pressure below min or above max
//   KREIS_GRUEN  none of these
//
// GUI thread only; the alarm states are read without a lock.

#include "Application/Regler/Def.h"
#include "eDFTexte.h"

#include <QString>

#include <functional>

class ButtonSimple;
class ClickButton;
class QWidget;
struct sMenu;

enum eKreisStatus : int {
    KREIS_GRUEN = 0,
    KREIS_GELB = 1,
    KREIS_ROT = 2,
    KREIS_CLICKED = 3,
    KREIS_NIX = 4,
    KREIS_OFF = 5,
};

// State of circuit KREIS (0..15; any other circuit is green).
eKreisStatus eFkt_KreisStatus(int kreis);
// State of board BOARD (0 distributor 1, 1 distributor 2).
eKreisStatus eFkt_BoardStatus(int board);

// Circuits per board (QUANT_CIRCUITS_1 or _2), kept within 2..8, the places
// a page has for them.
int i32Fkt_KreiseAufBoard(int board);

// VALUE with DECIMALS decimals as the parameter PARAMETER shows it, no unit.
QString sFkt_WVWert(T_INTEGER32 wert, int decimals, int parameter);

// The view changes of one 500 ms tick. TIMER_10S counts the ticks since the
// last change of board; every 10th tick the flow/valve view toggles (with
// motor valves, EN_MOTOR_VALVE), and at the 20th the other board is shown
// (two boards and not frozen; otherwise the count starts again at every
// 10th tick).
struct sWVAnsicht {
    int Timer_10s = 0;
    bool bFreezeActive = false;                 // the board shown does not change
    bool ToggleBoard2Aktiv = false;             // distributor 2 is shown
    bool ToggleStellgrAnstattFlowAktiv = false; // valve openings instead of flows

    struct sWechsel {
        bool stellgrad = false; // the flow/valve view toggled
        bool board = false;     // the other board is shown now
    };
    sWechsel Takt();
};

// Keys of the lower right corner (47x48 at y 280): save the current values
// as limits (x 625), the flow control (x 682) and the freeze key (x 739).
// The freeze key is enabled only with distributor 2.
ClickButton *WVSpeichernTaste(QWidget *screen);
ClickButton *WVEcoTaste(QWidget *screen);
ClickButton *WVFreezeTaste(QWidget *screen);
// Shows on the freeze key whether the view is frozen.
void WVZeigeFreeze(ClickButton *taste, bool eingefroren);

// The painted key "Service" of the circuits page and the keys of the
// service screen: dark grey, white text.
ButtonSimple *WVGraueTaste(int x, int y, int w, int h, const QString &text, int pixel, QWidget *parent);

// "Save the current values as alarm limits": refused (with its message)
// while ALARM_TEMP_CIR_MIN_X may not be changed (key lock, remote
// operation); otherwise asks, and on yes gives every existing circuit
//
//   ALARM_TEMP_CIR_MIN_X  IST_TEMP_CIR_X - 3 K   within the limits of ALARM_TEMP_CIR_MIN_X
//   ALARM_TEMP_CIR_MAX_X  IST_TEMP_CIR_X + 3 K   within the same limits
//   ALARM_FLOW_CIR_MIN_X  IST_FLOW_X - 1/10 of it (cut toward zero), within its own limits
//
// stored, so that the flow limits go to the boards, runs GESCHRIEBEN (the
// page shows the new limits) and then says so. A circuit whose temperature
// sensor reports a short or a break keeps its temperature limits, one
// whose flow transmitter is below 4 mA its flow limit: a faulty reading is
// no limit. True when the limits were written. Modal.
//
// The writing runs off the GUI thread (vFkt_AusserhalbGuiThread): each
// write goes through to the board images, and their file with its flush
// would hold the screen for a second and more; the write-throughs of the
// batch rewrite that file once at its end. Meanwhile the screen's timers
// run on and operator input waits. GESCHRIEBEN runs in the GUI thread.
bool bFkt_IstwerteAlsGrenzwerte(const std::function<void()> &geschrieben = {});

// The menu on screen becomes MENU's item ITEM (a submenu) and the screen
// factory shows it in place of SCREEN.
void vFkt_WVOeffneUntermenue(const sMenu *menu, int item, QWidget *screen);
