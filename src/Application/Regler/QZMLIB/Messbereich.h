#pragma once
// Measuring-range scaling and linearisation: IO-board readings arrive as
// fractions (0..1) of a sensor's range; parameters and actual values are
// integers in a measuring range [a, e] in the unit in force.
// Pure functions, any thread.

#include "Application/Regler/Def.h"

// Piecewise-linear characteristic over the fraction 0..1 in 16 equal
// segments: segment k maps f to f * f32_Faktor[k] + f32_Offset[k].
struct STR_LinTabelleFloat {
    T_FLOAT32 f32_Faktor[16];
    T_FLOAT32 f32_Offset[16];
    T_FLOAT32 f32_KorrekturFaktor; // not used by the linearisation
};

// (x - a) / (e - a); 0.0 for an empty range.
T_FLOAT32 f32Fkt_MbToNorm(T_INTEGER16 x, T_INTEGER16 a, T_INTEGER16 e);

// a + trunc((e - a) * f + 0.5), clamped to the range (for a > e the end wins).
T_INTEGER16 i16Fkt_NormToMb(T_FLOAT32 f, T_INTEGER16 a, T_INTEGER16 e);

// The same without clamping to the range; saturates at the 16-bit range.
T_INTEGER16 i16Fkt_NormToMbOhneBeGrenzung(T_FLOAT32 f, T_INTEGER16 a, T_INTEGER16 e);

// Linearises the fraction F by the characteristic; F outside (0, 1) and
// not-a-number are returned unchanged.
T_FLOAT32 f32Fkt_fLinearisierung(T_FLOAT32 f, const STR_LinTabelleFloat &kennlinie);
