// CANopen stack: the time object.
#include "Application/Regler/CANopen/CO_time.h"

#include "Application/Regler/CANopen/CO_SDO.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Keeps the start time and the elapsed time of one dictionary record. CO_time_init stores the wall
// clock once as the base, notes the monotonic clock beside it and registers timeCallback. Each
// read of the record then measures from that monotonic start, so a later step of the system time
// shifts neither offset nor text. Between reads the stored offset and text simply age.
int64_t clockMs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

uint32_t timeCallback(CO_ODF_arg_t *arg)
{
    if (!arg->reading)
        return CO_SDO_AB_NONE;
    CO_time_t *tm = static_cast<CO_time_t *>(arg->object);
    const uint32_t offset = uint32_t(clockMs(CLOCK_MONOTONIC) - tm->startMonotonicMs);
    CO_memStore(tm->epochTimeOffsetMs, &offset, 4);
    uint64_t base = 0;
    CO_memLoad(&base, tm->epochTimeBaseMs, 8);
    // The division drops the milliseconds: base 1700000000000 with offset 1500 gives second
    // 1700000001.
    const time_t secs = time_t((base + offset) / 1000);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[64] = {};
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    char text[64] = {};
    // strncpy fills the rest with zeros, so nothing of an older text remains; the limit of 32 in
    // CO_time_init keeps the copy inside text.
    std::strncpy(text, buf, tm->textLength);
    CO_memStore(tm->text, text, tm->textLength);
    // The answer shows the refreshed value at once.
    if (arg->subIndex == 1 && arg->dataLength == tm->textLength)
        std::memcpy(arg->data, text, tm->textLength);
    else if (arg->subIndex == 3 && arg->dataLength == 4)
        CO_setUint32(arg->data, offset);
    return CO_SDO_AB_NONE;
}

} // namespace

void CO_time_init(CO_time_t *tm, CO_SDO_t *SDO, char *text, uint16_t textLength, uint64_t *epochTimeBaseMs,
                  uint32_t *epochTimeOffsetMs, uint16_t idx_OD_time)
{
    if (!tm || !SDO || !text || !epochTimeBaseMs || !epochTimeOffsetMs || textLength > 32)
        return;
    tm->text = text;
    tm->textLength = textLength;
    tm->epochTimeBaseMs = epochTimeBaseMs;
    tm->epochTimeOffsetMs = epochTimeOffsetMs;
    tm->startMonotonicMs = clockMs(CLOCK_MONOTONIC);
    const uint64_t base = uint64_t(clockMs(CLOCK_REALTIME));
    const uint32_t zero = 0;
    CO_memStore(epochTimeBaseMs, &base, 8);
    CO_memStore(epochTimeOffsetMs, &zero, 4);
    CO_OD_configure(SDO, idx_OD_time, timeCallback, tm, nullptr, 0);
}
