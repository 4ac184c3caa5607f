#pragma once
// The zone record: one per zone (0 = the unit, and distributor circuit 0;
// 1 to 15 the other distributor circuits). Each holds the controller state,
// the configuration word, the measuring-range constants and the RAM image of
// every parameter. The records are shared by all threads without a lock;
// every item is one aligned value read and written whole, hence std::atomic
// (relaxed order is enough: no item guards another).
//
// Controller units: a temperature is a 12-bit value over the measuring range
// (0 = mb_anfang, 4096 = mb_ende); the controller output runs from -4095
// (full cooling) to +4095 (full heating). Ramp positions carry 16 fraction
// bits. The measuring-range constants are in the display unit in force and
// are only meaningful in zone 0; the parameter table points its limits and
// decimals at zone 0's fields.

#include "Application/Regler/Def.h"
#include "Application/Regler/Drpara.h"

#include <atomic>

constexpr int ANZ_ZONEN = 16;

// Bits of the configuration word status_betriebsart (zone 0 is the unit's).
enum : T_UNSIGNED32 {
    KONF_DREIPUNKT = 0x00000001u,        // CONF 0: three-point control
    KONF_ZWEIPUNKT = 0x00000002u,        // CONF 1: hysteresis control
    KONF_KAELTEGERAET = 0x00000004u,     // chiller
    KONF_DURCHFLUSS_ANZEIGE = 0x00000008u, // flow measured and shown
    KONF_SCHNITTSTELLE = 0x00000010u,    // serial machine interface or EtherNet/IP hardware
    KONF_PUMPE_DREHZAHL = 0x00000020u,   // pump speed control
    KONF_DRUCK_MESSUNG = 0x00000040u,    // pressure measured
    KONF_DRUCK_ANZEIGE = 0x00000080u,    // pressure shown
    KONF_EXT_FUEHLER = 0x00000200u,      // external sensor
    KONF_DURCHFLUSS = 0x00000400u,       // flow measurement (unit or distributor)
    KONF_ENTLEERUNG = 0x00000800u,       // mould draining
    KONF_WASSERWECHSEL = 0x00001000u,    // water change
    KONF_RUECKLAUF = 0x00002000u,        // return sensor
    KONF_FILM = 0x00004000u,             // film sensor
    KONF_VORLAUF = 0x00008000u,          // flow-line sensor
    KONF_MODUL_5_7 = 0x00010000u,        // base board module identifier 5 or 7
    KONF_DIAGNOSE_KARTE = 0x00020000u,   // diagnosis board
    KONF_DAVOZER = 0x00040000u,          // DavOzer available
    KONF_PROFIBUS = 0x00080000u,         // Profibus hardware
    KONF_CAN = 0x00100000u,              // CAN hardware
    KONF_VERTEILER_1 = 0x00200000u,      // distributor 1
    KONF_VERTEILER_2 = 0x00400000u,      // distributor 2
    KONF_TEMPERIERGERAET = 0x00800000u,  // the temperature control unit itself
    KONF_OPC_UA = 0x01000000u,           // OPC UA is the remote interface
    KONF_PROFINET = 0x02000000u,         // PROFINET hardware
};

struct regel_zone {
    // Controller state (written by the zone control cycle, in record order).
    std::atomic<T_INTEGER16> x;          // actual value of the control sensor, controller units
    std::atomic<T_INTEGER16> w;          // set point, controller units (ramped within a step)
    std::atomic<T_INTEGER16> w_end;      // kept, not used
    std::atomic<T_INTEGER16> w_alt;      // set point of the last step that ran the controller
    std::atomic<T_INTEGER32> w_rampe;    // ramp position, 16 fraction bits
    std::atomic<T_INTEGER16> w_end_alt;  // target remembered for the ramp's change test
    std::atomic<T_UNSIGNED8> rampe_NeuGestartet; // 1 while a ramp is under way
    std::atomic<T_INTEGER32> w_AK_rampe; // cooling-rate limit position, 16 fraction bits
    std::atomic<T_INTEGER16> w_AK_end_alt;
    std::atomic<T_UNSIGNED8> rampe_AK_NeuGestartet;
    std::atomic<T_INTEGER16> x_opt;      // kept, not used
    std::atomic<T_INTEGER16> x_min_opt;
    std::atomic<T_INTEGER16> x_max_opt;
    std::atomic<T_INTEGER16> w_opt;      // kept, not used
    std::atomic<T_INTEGER16> time1_opt;  // self-optimisation step counter of the phase
    std::atomic<T_INTEGER16> time2_opt;
    std::atomic<T_INTEGER16> optdiff;
    std::atomic<T_INTEGER16> dead_band;  // controller units
    std::atomic<T_INTEGER16> y;          // controller output, -4095..4095
    std::atomic<T_INTEGER16> y_begr_h;   // heating limit, 0..4096
    std::atomic<T_INTEGER16> y_begr_k;   // cooling limit, -4096..0
    std::atomic<T_INTEGER16> y_begr_h_StartupWert;
    std::atomic<T_INTEGER16> y_begr_h_StartupZeit; // zone steps
    std::atomic<T_INTEGER16> y_offset_reg_cool_bit;
    std::atomic<T_FLOAT32> y_i;          // integral part of the PID
    std::atomic<T_INTEGER16> i16_e;      // control difference w - x
    std::atomic<T_FLOAT32> e_Alt;
    std::atomic<T_FLOAT32> y_mittel;     // output filter state
    std::atomic<T_UNSIGNED8> optphase;   // 0 off, 1 requested, 2..5 running
    std::atomic<T_UNSIGNED8> opt_sio;
    std::atomic<T_UNSIGNED8> hk_flag;    // 0 heating mode, 1 cooling mode
    std::atomic<T_FLOAT32> yi_pumpe;     // integral of the pump flow/pressure PID
    std::atomic<T_UNSIGNED8> status_err; // 0x08: self-optimisation ended with an error

    // Configuration and status words.
    std::atomic<T_UNSIGNED32> status_betriebsart; // configuration word (KONF_ bits)
    std::atomic<T_UNSIGNED16> status_regler;      // controller status word (zone 0)

    // Measuring-range constants of the temperature unit in force.
    std::atomic<T_INTEGER16> mb_anfang, mb_ende, mb_exp, mb_1K, mb_0, mb_2K, mb_3K, mb_5, mb_10,
        mb_10_rel, mb_20, mb_34, mb_60, mb_85, mb_90, mb_95, mb_100, mb_200, mb_300, mb_999;
    std::atomic<T_INTEGER16> mb_a_hyst, mb_e_hyst, mb_exp_hyst, mb_0p5_hyst, mb_10p0_hyst;
    // Pressure constants of the pressure unit in force.
    std::atomic<T_INTEGER16> druck_mb_ende_40bar, druck_mb_ende_40bar_C, druck_mb_var_ende25,
        druck_mb_var_ende40, druck_mb_exp, druck_mb_minus10, druck_mb_0_5, druck_mb_5, druck_mb_10, druck_mb_20;
    // Flow constants of the flow unit in force.
    std::atomic<T_INTEGER16> durchfluss_mb_anfang, durchfluss_mb_ende, durchfluss_mb_ende40,
        durchfluss_mb_exp, durchfluss_mb_m99, durchfluss_mb_99;
    std::atomic<T_INTEGER16> SollwertAuswahlEnde; // highest selectable set-point source

    // Parameter RAM image.
    std::atomic<T_INTEGER16> anz_parameter[PARAMETER_MAX_2];   // by parameter index
    std::atomic<T_UNSIGNED8> speicher_status[PARAMETER_MAX_2]; // 1 = written, not yet stored
};

extern regel_zone rz[ANZ_ZONEN];

// True when the configuration word of zone 0 has one of the bits of MASKE.
inline bool konf(T_UNSIGNED32 maske) { return (rz[0].status_betriebsart.load(std::memory_order_relaxed) & maske) != 0; }

// The record of ZONE (0 to 15); nullptr for any other zone.
regel_zone *get_rzp(int zone);

