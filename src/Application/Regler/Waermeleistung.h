#pragma once
// Thermal power delivered into the mould, from the flow and the difference
// between flow-line (internal sensor) and return temperature, with the
// specific heat of water or oil at the mean temperature, and its slow
// average. Integer arithmetic; products in 64 bits.
//
// Thread: the controller idle thread (after the actual values of channel
// group 4, every 0.3 s, and once when the start completes).

#include "Application/Regler/Def.h"

// Averaged power in 0.1 kW (signed; the shown LEISTUNG_ISTWERT is its
// absolute value); 0 when the internal, return or flow sensor is unusable.
T_INTEGER16 GetIstwertLeistung();

// Power in 0.1 kW from flow-line and return temperature (controller units,
// 286 = 0 degC) and the flow Q in the display unit of ISTWERT_DURCHFLUSS:
// FLOW 0 (linear sensor) Q (a - r) c / 57139, FLOW 1 (differential
// pressure) Q (a - r) c / 5714, rounded; 0 for other sensor types.
// Saturates at the 16-bit range.
T_INTEGER16 berechne_df_leistung(T_INTEGER16 vorlauf, T_INTEGER16 ruecklauf, T_INTEGER16 durchfluss);

// Specific heat in 0.01 kJ/(kg K) at X controller units above 0 degC: oil
// (KONF_OEL_WASSER_KAELTE 1) 1.51 + 0.0365 x, water 4.21 + x (x - 966) / 65536.
T_INTEGER16 berechne_c(T_INTEGER16 x);

// Moving average over 30 T + 1 updates of one every seventh call (about
// T minutes at 0.3 s a call); T = 0 or a new T passes WERT through.
T_INTEGER16 mittelwert_durchfluss_leistung(T_INTEGER16 wert, T_INTEGER16 zeit);

// Back to the state of process start. For tests.
void vWaermeleistungZuruecksetzen();
