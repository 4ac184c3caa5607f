#pragma once
// Fixed-point helpers of the controller. Inside the controller a
// temperature is a 12-bit value over the measuring range [a, e] of the
// display unit (0 = a, 4096 = e); ramp positions carry 16 fraction bits.
// Pure functions, any thread.

#include "Application/Regler/Def.h"

// (VALUE + 128 when RUNDEN) shifted right arithmetically by 8.
T_INTEGER32 div_256(T_INTEGER32 value, bool runden);

// (VALUE + 32768 when RUNDEN) shifted right arithmetically by 16; the low
// 16 bits of the result.
T_INTEGER16 div_65536(T_INTEGER32 value, bool runden);

// Display units to controller units, rounded to nearest:
// (d + (WERT - A) x 8192) / (2 d) with d = E - A; 0 when the range is empty.
T_INTEGER16 anz_to_bit(T_INTEGER16 wert, T_INTEGER16 a, T_INTEGER16 e);

// A fraction of the measuring range (0 = a, 1 = e; the normalised actual
// values) in controller units, rounded as anz_to_bit rounds:
// trunc(ANTEIL x 4096 + 0.5), limited to 16 bits (NaN gives 0). Every
// actual value the controller compares with a set point goes through this,
// so a temperature equal to the set point gives the set point's number.
T_INTEGER16 norm_to_bit(T_FLOAT32 anteil);

// Controller units back to display units: A + WERT x (E - A) / 4096,
// rounded. The product is formed in 64 bits, so no value can wrap it.
T_INTEGER16 bit_to_anz(T_INTEGER16 wert, T_INTEGER16 a, T_INTEGER16 e);
