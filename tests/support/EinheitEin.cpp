/*
 * Switches a started unit on by holding uiKey through one step call, with NIVEAU_STATUS changed in
 * RAM only.
 */
#include "support/EinheitEin.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Parameter.h"
#include "support/UnitHarness.h"

void EinheitEinschalten(UnitHarness &h)
{
    h.start();
    h.run(1.0);
    put_parameter(NIVEAU_STATUS, 0, 1, NUR_RAM, FALSE);
    uiKey = TASTE_EIN;
    h.step(5);
    uiKey = 0;
    h.run(5.0);
}
