#pragma once
// The sequence control: every 50 ms (steuerungTQB, from the idle loop on
// the schedule's sequence slots, and once when the start completes) it
// evaluates the on/off key, the external on contact, the time switch and
// the restart lock, switches the unit on or off through InternSwitchON and
// InternSwitchOFF, selects the control sensor and the set point, and calls
// the level, pump, emptying, DavOzer, alarm, release and relay functions in
// a fixed order. It ticks the set-point program runner once a second.
//
// The unit is on exactly while the parameter CONTROL_ON is 1. Every source
// of switching writes CONTROL_ON (through put_parameter_pre, stored); the
// cycle copies it into ses_ein_flag, so a switch-on or switch-off from any
// thread shows within one pass.
//
// Key codes (argument of steuerungTQB; the navigation bar sets uiKey, the
// idle loop passes it): 32 while the on key is held, 16 while the off key
// is held, 0 otherwise. A short press of the off key switches off on
// release, a hold of 600 ms switches off while held, and every further
// 50 ms of holding repeats the request (which ends a cool-down the first
// one started).
//
// Sources of InternSwitchON / InternSwitchOFF:
//
//   | Source | ON                               | OFF                      |
//   |--------|----------------------------------|--------------------------|
//   | 1      | on key                           | off key                  |
//   | 4      | remote interface, parameter write| remote interface         |
//   | 8      | external on contact closing      | external contact opening |
//   | 16     | time switch                      | -                        |
//
// Threads: the cycle runs in the controller idle thread. InternSwitchON and
// InternSwitchOFF are also called from the interface threads and the
// companion thread; they touch only whole flags and write parameters
// through the parameter layer. The flags below are single atomics, read by
// every thread without a lock; the request flags of the operator messages
// (remote_flag, bExtKontFlag, emo_DisplayFlag) live in BedienerAnfragen.h.

#include "Application/Regler/Def.h"
#include "Application/Regler/Parameter.h" // SPEICHERN

#include <atomic>
#include <functional>

// Sources of switching.
enum : T_INTEGER16 {
    QUELLE_TASTE = 1,
    QUELLE_SCHNITTSTELLE = 4,
    QUELLE_EXT_KONTAKT = 8,
    QUELLE_SCHALTUHR = 16,
};

// Key codes of steuerungTQB.
enum : T_UNSIGNED16 { TASTE_AUS = 16, TASTE_EIN = 32 };

// ---- Unit state flags ----
// ses_ein_flag (the unit is on) is declared in Drproto.h, status_lock_stb
// (limiter tripped) there too; PumpeStartVerzoegerung in MainIdle.h.
extern std::atomic<bool> off_60_flag;     // cool-down before switching off is running
extern std::atomic<bool> change_flag;     // mould emptying past its cool-down phase
extern std::atomic<bool> fo_60_flag;      // cool-down phase of the mould emptying
extern std::atomic<bool> change_aktiv;    // a mould-emptying sequence is running
extern std::atomic<bool> ls_flag;         // emptying by suction: the pump runs reversed
extern std::atomic<bool> OnlyOneChange;   // an emptying has ended (reported to the fieldbus)
// Emptying command: 1 start, 50 abort, 0 none (consumed by the emptying).
extern std::atomic<T_UNSIGNED8> cm_formentleerung;
// Key-lock level: LOC while SPERRE_EIN is set, else 0.
extern std::atomic<T_INTEGER16> LOC_Status;
extern std::atomic<bool> bExt_K_ON;       // external on contact (input 0x1) closed
extern std::atomic<bool> emo_flag;        // the restart lock switched the unit off at start
extern std::atomic<bool> ati_alarm_flag;  // the refill counter raised the leak alarm
// Motor-protection contact as the controller sees it: true while masked or
// closed.
extern std::atomic<bool> virtuellerKontaktMotorschutz;
extern std::atomic<bool> status_power_good; // no mains phase or rotation fault
extern std::atomic<bool> DruckEntspannung;  // pressure relief phase of an emptying
extern std::atomic<bool> beinahe_leer_flag; // the tank is almost empty (AL_BEINAHE_LEER)
// Key code pending for the sequence control (written by the navigation
// bar in the GUI thread): the key held now, 0 when none is.
extern std::atomic<T_INTEGER16> uiKey;
// The key last pressed, kept until a pass has seen it: a tap shorter than
// the 50 ms between two passes still counts once (0: none waiting).
extern std::atomic<T_INTEGER16> uiKeyGemerkt;

// GUI thread: the key CODE (TASTE_EIN, TASTE_AUS) is pressed; held until
// vFkt_TasteLoslassen, and seen by the next pass even when released before.
void vFkt_TasteDruecken(T_INTEGER16 code);
// GUI thread: the key is released.
void vFkt_TasteLoslassen();
// Idle thread: the key code for this pass: the key held, else a tap not
// yet seen (taken, so that it counts once), else 0.
T_UNSIGNED16 u16Fkt_TasteDesDurchlaufs();

// One sequence-control cycle with the key code KEY. Idle thread.
void steuerungTQB(T_UNSIGNED16 key);

// Switches the unit on from QUELLE, unless it is refused: a local source
// while a remote interface has control (remote_flag), a missing external
// release (bExtKontFlag, AL_EXT_GER_FREIGABE_FEHLT), an implausible flow
// sensor (AL_DURCHFLUSS_DEFEKT), a phase fault, a faulty control sensor or
// a tripped limiter. While the unit is on it repeats the switch-on writes.
// CONTROL_ON is written with MODUS: stored as every switch-on, RAM only
// for a peer's write in RAM only, or SPEICHERN_ODER_ABLEHNEN for a peer
// that must not be told "on" when the store cannot keep it: that refusal
// comes before anything else, and nothing changes. Each refusal is
// recorded (vFkt_Verweigert). Any thread.
void InternSwitchON(T_INTEGER16 quelle, T_UNSIGNED8 modus = SPEICHERN);

// Whether InternSwitchON(QUELLE, MODUS) would refuse now: its own
// interlocks, the limiter's input that refuses the write of CONTROL_ON,
// and with SPEICHERN_ODER_ABLEHNEN a store that cannot keep it. Asked
// without changing or telling anything. Any thread.
bool bFkt_EinschaltenVerweigert(T_INTEGER16 quelle, T_UNSIGNED8 modus = SPEICHERN);

// A peer's switch-on together with what its request sets before it
// (VORHER: ending an emptying request or the self-optimisation, the other
// bits of a control word). Every interlock is asked first; VORHER runs
// only when none refuses. A refused switch-on still goes through
// InternSwitchON, which tells the operator why (and, at the limiter's
// input, clears the leak and fill-time alarms as a switch-on does). True
// when refused; what the request sets after the switch-on is then left
// out as well. An interlock another thread raises between the question
// and the switch-on refuses it after VORHER was taken. Any thread.
bool bFkt_EinschaltenMit(T_INTEGER16 quelle, T_UNSIGNED8 modus, const std::function<void()> &vorher);

// Switches the unit off from QUELLE, or starts the mould emptying
// (CHANGE_STATUS) or the cool-down before off (OFF_KONFIG) instead; a
// second request while either runs switches off at once. A local source is
// refused while a remote interface has control (remote_flag), except the
// external contact with EXT_OFF_SIO. Any thread.
void InternSwitchOFF(T_INTEGER16 quelle);

// True while CONTROL_ON is 0. Any thread.
bool Is_SVL_OFF();

// Steps of the cycle.
void ein_aus_schalten();
void loc_auswertung();
void Motorschutz_Ausblenden();
void allgemeines();

// Back to the state of process start (every flag false, the restart-lock
// check pending). For repeated start-ups in tests.
void vAblaufsteuerungZuruecksetzen();
