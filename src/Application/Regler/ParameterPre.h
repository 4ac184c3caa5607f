#pragma once
// Requested reads and writes of parameters: the two doors through which
// screens, machine protocols, fieldbuses, the companion process and the
// sequence control see and change the unit.
//
// get_parameter_pre computes the live parameters on demand (clock,
// counters, input and output words, network addresses); put_parameter_pre
// carries out a requested change with its side effects (Nebenwirkungen.h),
// or writes the value, refreshes the status words and re-checks the
// parameters that depend on it (Grenzpruefung.h).
//
// Arguments of put_parameter_pre: storage mode 1 for an operator's or a
// remote change, 0 for start-up code that only mirrors the system's state;
// CheckWerkzeug true for parameter edits on the screens and remote
// parameter writes (a changed recipe parameter unloads the recipe), false
// for switching and other control actions; bViaSchnittstelle false only
// for edits the operator makes on a screen (questions are asked only
// then).
//
// Result of put_parameter_pre: false for the commands DELETE_ALL,
// PARAMETER_STORE and IEA (never written), for a subnet mask or default
// gateway the network check refuses, for an index or zone outside the
// table, and for a write in storage mode SPEICHERN_ODER_ABLEHNEN that the
// store cannot keep (its queue full, or the device of a value it stores
// known not writable, Parameter.h bFkt_SpeicherNimmt); such a write is
// refused before the recipe check and before any side effect, so nothing
// changed. False also for a plain write to be stored outside the limits
// in force, and for a unit change whose set could not be kept whole
// (bFkt_PutParameterStandard, bFkt_SatzSpeicherbar). True in every other
// case, also when the change was refused with a message or turned into
// another value (the caller reloads what it shows).
//
// Threads: the caller's; side effects that run commands block it (commands
// from the GUI thread run on a helper thread while its timers go on).
// Messages and questions reach the operator from any thread
// (BedienerAnfragen.h).

#include "Application/Regler/Def.h"
#include "Application/Regler/Verweigerung.h"

#include <QString>

#include <functional>
#include <vector>

// The value a screen, protocol, export or the companion should see: the
// live value of the parameters that have one, else get_parameter (read
// mode RAM_EAROM). General parameters are read in zone 0. A non-ZYKLISCH
// read of IP_ADR_LO, SUBNET_MASK_LO or STANDARD_GATEWAY_LO under DHCP
// first takes the interface's value into the pair; ZYKLISCH reads (screen
// refresh) never run a network tool.
T_INTEGER32 get_parameter_pre(T_INTEGER16 index, T_UNSIGNED8 zone, T_UNSIGNED8 ram_earom, bool zyklisch);

// A requested change (see above). General parameters go to zone 0.
bool put_parameter_pre(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, T_UNSIGNED8 ram_earom,
                       bool CheckWerkzeug, bool bViaSchnittstelle);

// Whether a set of many values stored as one (an import, a recipe, the
// backup set, a reset, a unit change) can be kept whole now: the store can
// keep it (bFkt_EAStackSatzMoeglich: its journal, both EEPROM files, no
// word waiting for its file) and, with a distributor configured, the file
// of the board words on their way can be written. When not, logs "WAS abgewiesen: ..." naming the file
// and, with MELDEN, reports the store error (err8, the operator's parameter
// memory message); the caller then changes nothing of the set. Any thread
// but the real-time ones (it writes files).
bool bFkt_SatzSpeicherbar(const QString &was, bool melden);

// The plain write of a requested change without side effect: put_parameter
// of the low 16 bits of WERT, update_status, check_mb_grenzen (follow-ups
// stored with SPEICHERN, or RAM only for a write in RAM only); true, or
// false when the write was refused: also a write to be stored whose value
// (those 16 bits) lies outside the limits in force at the write (checked under the unit
// lock, so no writer stores a number of one unit beside the limits of
// another), logged. Every requested write of a parameter
// and its follow-ups comes here (the screens and the companion through
// put_parameter_pre, the serial protocols, the fieldbus parameter channel,
// the diagnosis): the write of a unit parameter and the conversion of its
// quantity are one unit change (cEinheitenWechsel).
bool bFkt_PutParameterStandard(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, T_UNSIGNED8 ram_earom);

// A peer's change: put_parameter_pre stored or refused
// (SPEICHERN_ODER_ABLEHNEN), as an interface. False also when a side effect
// refused it (vFkt_Verweigert, Verweigerung.h; the operator still sees its
// message or flag). True when taken.
bool bFkt_VonAussenGenommen(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, bool CheckWerkzeug);

// A peer's write of one value: bFkt_VonAussenGenommen with the recipe
// check, then its follow-ups (check_mb_grenzen, stored). True when it was
// refused, and nothing changed.
struct sParameterWert;
bool bFkt_SchreibeVonAussen(const sParameterWert &w);

// A peer's request of several values, taken whole or not at all. Every
// value is checked before the first is written: its limits, and whether
// the store can keep all that the request stores (bFkt_SpeicherNimmt: the
// values, what their side effects store, a recipe they unload). Then each
// is written with SCHREIBE (true: refused). Should one be refused all the
// same (another thread took the queue's last room, or the EEPROM failed,
// in between), the values written before it are put back, newest first,
// with their side effects and stored at once (so that a store of a new
// value still queued takes the old one), and a recipe the request
// unloaded is loaded again (its number restored). True when refused.
bool bFkt_SchreibeGemeinsam(const std::vector<sParameterWert> &werte,
                            const std::function<bool(const sParameterWert &)> &schreibe = bFkt_SchreibeVonAussen);

// The unit parameter INDEX (GRAD_C_F, DRUCK_EINHEITEN,
// DURCHFLUSS_EINHEITEN) to EINHEIT in RAM alone, with its quantity
// converted in RAM (check_mb_grenzen): nothing stored. Nothing for another
// parameter or the unit in force. The caller's thread, inside its unit
// change.
void vFkt_EinheitImRam(T_INTEGER16 index, T_INTEGER16 einheit);

// Switches INDEX (zone 0) between 0 and 1: 1 when its RAM value is 0, else
// 0, through put_parameter_pre, stored, as an operator's edit.
void ToggleParameter(T_INTEGER16 index);
