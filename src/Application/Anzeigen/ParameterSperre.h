#pragma once
// Edit lock and access levels.
//
// Before a screen lets the operator change a parameter or start a function
// it asks ParameterGesperrt. The answer combines the rules of particular
// parameters (machine state, configuration), the operator key lock (LOC 1:
// everything locked; LOC 2: everything but the parameters with storage bit
// 0x2) and remote operation, during which the machine interface owns the
// unit. In the service level (MenuServiceEbeneQzm on screen) nothing is
// locked.
//
// Access codes are a setting of the unit, never part of the program: the
// provisioning file "zugang.conf" in the application directory, readable
// only by its owner (no group or other permission bits), holds
//
//   service=ddd.dd      the service access code (three digits, point, two digits)
//   schluessel=TEXT     secret key (at least 16 characters)
//
// The factory access code and the lock master code are derived from the
// device number DEVICE_NR_LO with HMAC-SHA256 under that key, each reduced
// to 0..9999. Without a valid file the service and factory levels cannot be
// opened and the lock opens only with its own code.
//
// GUI thread only (the file is read on each call: codes are asked rarely).

#include "Application/Regler/Def.h"
#include "Application/Regler/Drpara.h"

#include <QString>

#include <atomic>

// Level request of the keypads, consumed by the parameter list's refresh:
// 0 none, 1 open the service level, 2 open the factory level.
extern std::atomic<T_UNSIGNED8> u8SonderBefehl;

// Reason codes of ParameterGesperrt (besides remote operation).
enum eSperrGrund : int {
    SPERRE_KEINE = 0,
    SPERRE_GESPERRT = 1,         // key lock or machine state
    SPERRE_PARAMETER_AUS = 2,    // switched off by another parameter
    SPERRE_TEMPERATUR_HOCH = 4,  // operation locked, temperature too high
    SPERRE_DHCP = 5,             // value set by the system (refused silently)
    SPERRE_LECKSTOPP = 6,        // leak-stop not possible now
    SPERRE_KEINE_SCHNITTSTELLE = 7,
    SPERRE_ENTLEEREN = 8,        // mould emptying not possible
    SPERRE_OPTIMIERUNG = 9,      // self-optimisation not possible
    SPERRE_NICHT_FREIGEGEBEN = 10,
};

// 0 (false) when parameter AKTPARAMETERINDEX may be changed or its function
// started now, 1 otherwise. With GENERATEMESSGE the reason's message is shown
// (modal) before it returns, and an allowed WW_AKTIV requests a water change
// (start_wasserwechsel := 1); without it nothing is shown or requested.
T_BOOL ParameterGesperrt(eParameterTabelle AktParameterIndex, bool GenerateMessge);

// The reason code before the service level and remote operation are
// applied (step 1 of ParameterGesperrt). For screens and tests.
int i32Fkt_SperrGrund(eParameterTabelle index);

// The factory access code (0..9999) of this unit's DEVICE_NR_LO; -1 when
// the provisioning file is missing or invalid (then no entry matches).
T_INTEGER32 GetHarlowCode();
// The lock master code (0..9999), -1 without provisioning.
T_INTEGER32 i32Fkt_GetSperrMasterCode();

// Comparisons for the keypads; all false without a valid provisioning file.
bool bFkt_IstServiceCode(const QString &eingabe);
bool bFkt_IstWerksCode(T_INTEGER32 eingabe);
bool bFkt_IstSperrMasterCode(T_INTEGER32 eingabe);

// Path of the provisioning file under the host root.
QString sFkt_ZugangsDatei();
