#pragma once
// What the alarms, the question box and the operator requests use of other
// modules: the companion bridge, the text lookup, the parameter triple
// check, the limiter and IO-board reset requests and the unit state flags.

#include "Application/Regler/Def.h"

#include <QString>
#include <atomic>
#include <vector>

// Companion bridge; proc is null until the main window has created it.
// Both calls queue an alarm index for the companion ("alarm" and
// "disableAlarm" messages); any thread, inside the alarm lock.
class NodeProcess {
public:
    void SetAlarm(int AlarmIndex);
    void ReSetAlarm(int AlarmIndex);
};
extern NodeProcess *proc;

// Text id i32_Index in the selected language as UTF-16 into pStr (701
// units): EinZeilig 1 up to the first line feed, 2 line feeds as blanks,
// otherwise the whole text.
void vFkt_GetDfString16(T_UNSIGNED16 *pStr, T_INTEGER32 i32_Index, T_INTEGER32 EinZeilig);

// Triple check and repair of one stored parameter, and reload of its RAM
// value from the stored value word.
void e2_dat_kontrolle(T_INTEGER16 index, T_INTEGER16 zone);
T_BOOL earom_to_ram(T_INTEGER16 index, T_INTEGER16 zone);

// Safety temperature limiter: request of the unlocking pulse, and the lock.
extern std::atomic<bool> bResetSTB;
extern std::atomic<bool> status_lock_stb;

// One-shot special commands of the IO bus (1 = reset the board's error
// latch): element 0 the base board; distributor boards 1 and 2.
extern std::atomic<T_UNSIGNED16> u16SonderBefehl[];
extern std::atomic<T_UNSIGNED16> u16SonderBefehlWV[2];

// The unit is on.
extern std::atomic<bool> ses_ein_flag;

// Error bits status_err of a zone record (bit 0x08: the self-optimisation
// ended with an error).
std::atomic<T_UNSIGNED8> &rz_status_err(int zone);

// ---- hooks of the stand-ins, for tests only ----
// Calls of NodeProcess::SetAlarm / ReSetAlarm since the last reset.
std::vector<int> TEMP_NodeSetAlarmAufrufe();
std::vector<int> TEMP_NodeReSetAlarmAufrufe();
void TEMP_NodeAufrufeLoeschen();
// Text that the text lookup stand-in gives for ID (otherwise the id's number).
void TEMP_SetzeText(int id, const QString &text);
