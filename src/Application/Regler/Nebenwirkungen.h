#pragma once
// Side effects of requested parameter writes: the parameters that are
// commands or settings of the system around the controller (clock,
// network, remote view, language, remote interface, resets, files,
// distributor copies) and those whose write sets something besides the
// value. put_parameter_pre hands every request here first.
//
// Commands (date, hwclock, ip, x11vnc, killall) are argument lists through
// the platform runner with a time limit each, off the GUI thread; only
// texts the unit formats from numbers reach them. Messages and questions
// go through vFkt_Meldung / vFkt_Frage: from a thread other than the GUI
// thread a question is asked later by the GUI thread, and the change it
// guards is made only on the operator's yes, there.
//
// Threads: the caller's (GUI thread for screens, the idle thread, the
// interface and companion threads for remote writes).

#include "Application/Regler/Def.h"
#include "Application/Regler/Parameter.h" // sParameterWert

#include <vector>

// When INDEX has a side effect: carries the write of WERT to INDEX in ZONE
// (general parameters already in zone 0) out, puts put_parameter_pre's
// result into ERGEBNIS and returns true. For every other parameter: false,
// nothing done (the caller takes the plain write). With MODUS
// SPEICHERN_ODER_ABLEHNEN the values the write stores may be refused by the
// store; ERGEBNIS is then false, and what the side effect would have done
// after the refused store (restarting an interface, applying an address)
// is left undone. Rows stored whatever the caller asks (DEVICE_NR_LO, the
// interface settings) keep such a refusal too.
bool bFkt_Nebenwirkung(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, T_UNSIGNED8 modus,
                       bool bViaSchnittstelle, bool &ergebnis);

// A switch-on (CONTROL_ON 1) that its write refuses: the safety
// temperature limiter's input is set on a unit that is not a chiller; the
// write then sets stb_flag and keeps CONTROL_ON 0. Any thread.
bool bFkt_StbEingangVerweigertEinschalten();

// The values a write of WERT to INDEX in ZONE stores, as far as they are
// known before it runs: the parameter itself (both halves of DEVICE_NR_LO
// and of an address pair; SIO_PROTOKOLL 0 as well when an interface is
// switched off), nothing for the commands that are not stored (clock,
// deletion, self-optimisation, adoption, distributor copies, IO test). A
// language whose set-up fails is stored as -1, not as WERT. The values of
// parameters without storage address are listed too; bFkt_SpeicherNimmt
// passes over them.
std::vector<sParameterWert> stFkt_GespeicherteWerte(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert);

// DELETE_ALL: deletes the operator's data, exactly these (application
// directory A, "/home/root" on the device; what does not exist is skipped):
//   A/logbuch/LogFile.log, A/logbuch/log_para_items.txt
//   A/programm/ (with its content; the running program stops, the list reloads)
//   A/werkzeug/ (with its content; the recipe list reloads)
//   A/alog.dat, /home/root/zid_node/assets/alarms.txt
//   A/spare/, A/manual/ (with their content)
//   /home/root/zid_node/assets/*.log
//   /home/root/zid_node/assets/processdata/, .../changelog/ (with their content)
// then empties the alarm log, which rewrites alog.dat as 72 empty records.
// A folder that is a symbolic link loses the link, never what it points to.
void vFkt_BenutzerdatenLoeschen();
