#pragma once
// A running unit for the process tests: the harness started, automatic
// filling, switched on with the on key held for one pass, then 5 s of
// running (pump up, restart delay over).

class UnitHarness;

void EinheitEinschalten(UnitHarness &h);
