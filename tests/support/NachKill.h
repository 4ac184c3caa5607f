#pragma once
// What a start after a kill (SIGKILL, as a power cut) may find that no set
// and no journal keeps whole: a word that moves on its own while the unit
// runs, cut in the middle of its triple's three word writes.
#include "Application/Regler/Def.h"

#include <QString>

#include <vector>

// The words that move on their own while the unit runs or starts, whatever
// a set does: the operating-hour counters and the alarm log's write index
// (a start after a cut enters alarms).
const std::vector<T_INTEGER16> &EigenstaendigeParameter();

// True for a log line of the start's load that repaired the triple of one
// of those words cut between its word writes ("Parameter beim Laden
// geaendert: 2210 NAME: Tripel V | C | K -> W": V, C and the inverted K
// name two values, the one before and the one being written, and W is one
// of them): the kill came in the middle of its store, and the repair with
// its report is what the triple is for. Any other repair is not this.
bool EigenesWortZerrissen(const QString &zeile);
