#pragma once
// The log: one line per call on the Qt debug channel (standard error):
//   Log "hh:mm:ss.zzz" text          (Log: plain functions, UTF-8 text bare)
//   Log "hh:mm:ss.zzz" "text"        (LogS: class code, text quoted)
// Any thread; each call is handed to the debug channel as one message.

#include <QString>

void Log(const char *Text);
void LogS(const QString &Text);
