#pragma once
// Parameter store in the two EEPROMs: the RAM mirror of each device, the
// store of one value as three words, and the write-behind queue in front of
// it. The parameter layer reaches the devices only through these functions.
//
// Word index W (16-bit signed) names the first of the three words of a
// stored value on either device:
//   W <= 3000   main EEPROM word W       (4096-byte device, 2048 words)
//   W >  3000   external EEPROM word W-3000 (14400 bytes used, 7200 words)
// The three words of a value: W value, W+1 copy, W+2 bitwise complement.
// A general parameter with address A lies at W = 3A; a per-zone parameter
// (A above 1000) of zone z at W = 3000 + 1200 + 375z + 3(A-1000).
//
// This build keeps the RAM mirrors only: a word write changes the mirror,
// a queued store is written into the mirror at once. The device files, the
// triple check and the queue with its storage-thread writer sit behind the
// same functions.
//
// Threads: any. Mirror words are read without a lock (each one aligned
// 16-bit value).

#include "Application/Regler/Def.h"

constexpr int EAROM_WORTE = 2048;     // main EEPROM, words
constexpr int EXT_EAROM_WORTE = 7200; // external EEPROM, words in use
constexpr T_INTEGER16 EXT_EAROM_INDEX = 3000; // word indexes above this are external

// One mirror word (ADRESSE in words). Outside the device: 0.
T_INTEGER16 earom_read(T_INTEGER16 Adresse);
T_INTEGER16 ext_earom_read(T_INTEGER16 Adresse);

// Writes one word. Returns true when it failed (outside the device).
T_BOOL earom_write(T_INTEGER16 adresse, T_INTEGER16 wert);
T_BOOL ext_earom_write(T_INTEGER16 adresse, T_INTEGER16 wert);

// Stores WERT as three words at word index INDEX at once. True = failed.
T_BOOL earom_store(T_INTEGER16 index, T_INTEGER16 wert);

// Queues the store of WERT at word index IINDEX for the storage thread.
// True when refused (queue full). Entries are written first in, first out.
T_BOOL push_EAStack(T_INTEGER16 iIndex, T_INTEGER16 iWert);

// Writes everything queued at once in the calling thread.
void CheckStackCountDelay();

// The value word at word index INDEX as it will stand once every queued
// store has been written: the newest queued value for INDEX, otherwise the
// mirror word. The parameter layer decides whether a store is needed by
// comparing against this, so that a value changed and changed back before
// its queued store ran is queued again and the device ends with the last
// value written.
T_INTEGER16 i16Fkt_GetEaromZielwert(T_INTEGER16 index);

// RAM value of parameter INDEX in ZONE := its stored value word (its
// initial value when it is not stored); its unsaved flag is cleared. The
// triple is not tested. Always returns false.
T_BOOL earom_to_ram(T_INTEGER16 index, T_INTEGER16 zone);
