#pragma once
// What the real parameter table and access layer need of their neighbours
// in the fuzz targets: a store that keeps nothing, no language file, no
// measuring-range constants, no IO boards, no sequence control.

// Every parameter of every zone at its initial value, in RAM only.
void ParameterAufAnfangswerte();

// While set, the write-behind queue refuses every store (a full queue).
extern bool bFuzzSpeicherVoll;
// While set, a switch-on is refused (InternSwitchON), and a change of
// language fails (the language in use stays).
extern bool bFuzzEinschaltenVerweigert;
extern bool bFuzzSpracheFehlt;
