#pragma once
// Stand-in for the alarm-log export to the USB stick until the stick
// exports are built: it writes nothing and says so.

// Writes the alarm log to the stick as a text file (header, then the
// entries newest first up to the first empty one) under mutexUSB. True only
// when the file was written. GUI thread.
bool SpeichereAlarmLogbuch();
