#pragma once
// What the alarms, the question box and the operator requests use of other
// modules: the companion bridge, the text lookup, the parameter triple
// check, the limiter and IO-board reset requests and the unit state flags.

#include "Application/Regler/Def.h"
#include "Application/Regler/Drproto.h"

#include <QString>
#include <atomic>
#include <vector>

#include "Application/Tools/NodeProcess.h"

// Text id i32_Index in the selected language as UTF-16 into pStr (701
// units): EinZeilig 1 up to the first line feed, 2 line feeds as blanks,
// otherwise the whole text.
void vFkt_GetDfString16(T_UNSIGNED16 *pStr, T_INTEGER32 i32_Index, T_INTEGER32 EinZeilig);

// Triple check and repair of one stored parameter, and reload of its RAM
// value from the stored value word.
void e2_dat_kontrolle(T_INTEGER16 index, T_INTEGER16 zone);
T_BOOL earom_to_ram(T_INTEGER16 index, T_INTEGER16 zone);

// Error bits status_err of a zone record (bit 0x08: the self-optimisation
// ended with an error).
std::atomic<T_UNSIGNED8> &rz_status_err(int zone);

// Text that the text lookup stand-in gives for ID (otherwise the id's number).
void TEMP_SetzeText(int id, const QString &text);
