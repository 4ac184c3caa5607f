// Stands in until the distributor subsystem is built.
#include "Application/Regler/WasserVerteiler.h"

void Schreibe_EEPROM_WV1(T_INTEGER16, T_INTEGER16) {}
void Schreibe_EEPROM_WV2(T_INTEGER16, T_INTEGER16) {}
