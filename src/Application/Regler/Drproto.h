#pragma once
// Shared controller globals and the prototypes of the parameter access
// layer that every subsystem uses.

#include "Application/Regler/Def.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"

#include <atomic>

// Controller state shared by all threads (each one value read and written
// whole, hence atomic; relaxed order is enough).
// ReglerInitState: 3 from process start, 2 while the controller
// initialisation runs, 1 until the start is completed, 0 released.
extern std::atomic<T_UNSIGNED8> ReglerInitState;
extern std::atomic<T_UNSIGNED8> err0; // IO-board error (ORed)
extern std::atomic<T_UNSIGNED8> err8; // parameter store error (ORed)

// Digital inputs and output words of the base board.
extern std::atomic<T_UNSIGNED16> u16ExtKontakte;
extern std::atomic<T_UNSIGNED16> u16ExtKonDia;
extern std::atomic<T_UNSIGNED16> u16ExtStatus;
extern std::atomic<T_UNSIGNED16> u16_OutWord;
extern std::atomic<T_UNSIGNED16> u16_OutWord_Erw;
extern std::atomic<T_UNSIGNED16> u16_OutWord_Diagnose;

// Requests and interlocks between the threads.
extern std::atomic<bool> bBlockEEPROMwrite;      // a bulk store owns the write-behind queue
extern std::atomic<bool> bInitSerialPort;        // re-apply the machine-port settings
extern std::atomic<T_UNSIGNED8> u8FeldbusInitFlag; // the remote interface is being stopped or started

// The unit is on (follows CONTROL_ON within one sequence-control pass).
extern std::atomic<bool> ses_ein_flag;

// Safety temperature limiter: request of the unlocking pulse, and its lock.
extern std::atomic<bool> bResetSTB;
extern std::atomic<bool> status_lock_stb;

// One-shot special commands of the IO bus (1 = reset the board's error
// latch), sent once with the board's next request that carries them:
// the base board, and distributor boards 1 and 2.
extern std::atomic<T_UNSIGNED16> u16SonderBefehl[1];
extern std::atomic<T_UNSIGNED16> u16SonderBefehlWV[2];

// The guided diagnosis screen is open (from its construction to Cancel, the
// end or its destruction, a refused start included): the navigation bar
// locks its keys and the on/off key, so Cancel is the only way out.
extern std::atomic<bool> diagnose_aktiv;
// The guided diagnosis owns the outputs (from the accepted start on; a
// refused start leaves them to the controller): the tick leaves heating and
// cooling alone, the sequence control, the process alarms and the pump
// converter output rest. Set and cleared by the diagnosis screen
// (AnzeigeDiagnose), which defines the three flags.
extern std::atomic<bool> bDiagnoseAusgaenge;
// The diagnosis's cool-down: the controller runs with set point 0 and
// cooling only.
extern std::atomic<bool> bDiagnose_AK_Abkuehlen;
