#pragma once
// The unit's wall clock.
//
// Device: the system clock; "date -s" sets it and "hwclock -w" copies it
// into the real-time clock.
// Host: this machine's clock plus an offset. The command runner records
// "date -s TEXT" like every other command and, instead of touching this
// machine's clock, moves the offset so that the unit reads the time it set,
// as it would on a device. The forms of TEXT that move it are those the
// unit uses: "yyyy-MM-dd" (midnight of that day), "hh:mm[:ss]" (that time
// today) and "yyyy-MM-dd hh:mm[:ss]". The offset lives as long as the
// process (tests start it anew with resetHostClock).
//
// Host, for tests that compare with the clock to the millisecond: the clock
// can be held at one moment (holdHostClock), or, for a unit started as a
// process, by the file "/run/clock-hold" under the host root holding that
// moment as local "yyyy-MM-ddThh:mm:ss.zzz" when the clock is first read.
// It then stands still until a "date -s" or setHostClock moves it.
//
// Thread: any thread.

#include <QDateTime>
#include <QString>

namespace platform {

// Local date and time as the unit's clock gives it.
QDateTime localNow();

#ifdef ZRP2_HOST
// Host: sets the clock to AT (tests, and the runner's "date -s").
void setHostClock(const QDateTime &at);
// Host: takes the argument of "date -s"; false (clock unchanged) for a
// text of another form.
bool setHostClockFromDateArgument(const QString &text);
// Host: the clock stands still at AT.
void holdHostClock(const QDateTime &at);
// Host: back to this machine's time, running.
void resetHostClock();
#endif

} // namespace platform
