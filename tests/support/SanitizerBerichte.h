#pragma once
// Sanitizer reports of the processes a test program starts (the unit, its
// simulator, the tools): each such process writes them to a file of its
// own in a folder of the test program's, never into the unit's log, which
// a test reads only when it fails for another reason. The test that was
// running when a report came fails with the report; a report after the
// last test fails the program.

#include <string>

// Points the sanitizers of every process started from now on at the
// folder and has each test checked at its end. Call once, before any test
// runs.
void PruefeSanitizerBerichteDerKinder();

// The reports written since the last look, as the failure to show ("" for
// none).
std::string NeueSanitizerBerichte();
