#pragma once
// The one check of the distributor boards against the unit, about 10 s
// after start: for each configured board, missing (its board alarm, or its
// EEPROM not read to the end), not paired with this unit, or paired with
// contents that differ from the unit's image. The operator decides whether
// the board's contents are taken into the unit; a board whose highest
// temperature lies below the unit's set-point limit lowers that limit;
// two boards whose service parts differ are reported.
//
// The navigation bar calls it once with CreateFrage as the question; the
// questions and messages, in order:
//
//   | Board | Condition                          | Text (right key)              |
//   |-------|------------------------------------|-------------------------------|
//   | n     | missing                            | T1397 " WVn" (OK)             |
//   | 1     | not paired                         | T1420 (JA: CopyWV1toQVM)      |
//   | 1     | paired, contents differ at i       | T1423 "\n1. Index: i" (JA)    |
//   | 1     | present, TEMP_MAX < set-point limit| T1433 TEMP_MAX (OK), limit := |
//   | 2     | not paired / differ                | T1421 / T1426 (JA: CopyWV2..) |
//   | 2     | paired, board 1 present, service   | T1424 "\n1. Index: i" (OK)    |
//   |       | parts differ at i                  |                               |
//   | 2     | present, TEMP_MAX < set-point limit| T1434 TEMP_MAX (OK), limit := |

#include "Application/Regler/Sprachen.h"

#include <QString>

#include <functional>

// Shows TEXT with the keys LINKS and RECHTS (T001_Leertext hides a key),
// ZUSATZ in place of its "#"; true when the right-hand key was pressed.
using WVFrage = std::function<bool(eDFTexte text, eDFTexte links, eDFTexte rechts, const QString &zusatz)>;

// The check above. GUI thread (the copies it makes run there).
void PruefeVerteilerBoards(const WVFrage &frage);

// Board 0 or 1 counts as missing: its board alarm is active, or its EEPROM
// has not been read to the end, so there is nothing to compare.
bool IstWVBoardAbwesend(int board);
