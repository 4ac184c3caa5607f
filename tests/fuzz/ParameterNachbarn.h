#pragma once
// What the real parameter table and access layer need of their neighbours
// in the fuzz targets: a store that keeps nothing, no language file, no
// measuring-range constants, no IO boards.

// Every parameter of every zone at its initial value, in RAM only.
void ParameterAufAnfangswerte();

// While set, the write-behind queue refuses every store (a full queue).
extern bool bFuzzSpeicherVoll;
