#pragma once
// CANopen stack: the time object. It keeps the time of the node's start as
// milliseconds since 1970 (epoch base) and the milliseconds since then
// (epoch offset); reading its dictionary record refreshes the offset and
// the text, "YYYY-MM-DD hh:mm:ss" in UTC.
//
//   Record   sub 1 text (30 characters)   sub 2 epoch base, ms (64 bits)
//            sub 3 epoch offset, ms (32 bits)
//
// Thread: the CANopen thread.

#include "Application/Regler/CANopen/CO_driver.h"

struct CO_SDO_t;

struct CO_time_t {
    char *text = nullptr;
    uint16_t textLength = 0;
    uint64_t *epochTimeBaseMs = nullptr;
    uint32_t *epochTimeOffsetMs = nullptr;
    int64_t startMonotonicMs = 0;
};

// Sets the base to now and the offset to 0, and registers the refresh of
// the record IDX_OD_TIME (text, base, offset) with SDO.
void CO_time_init(CO_time_t *tm, CO_SDO_t *SDO, char *text, uint16_t textLength, uint64_t *epochTimeBaseMs,
                  uint32_t *epochTimeOffsetMs, uint16_t idx_OD_time);
