#pragma once
// The log: one line per call on the Qt debug channel (standard error):
//   Log "hh:mm:ss.zzz" text          (Log: plain functions, UTF-8 text bare)
//   Log "hh:mm:ss.zzz" "text"        (LogS: class code, text quoted)
// Any thread; each call is handed to the debug channel as one message.

#include <QLoggingCategory>
#include <QString>

void Log(const char *Text);
void LogS(const QString &Text);

// Thread details of the start (the threads' priorities and ids): a trace
// for whoever debugs the threads, not part of the unit's log; on with
// QT_LOGGING_RULES="zrp2.start.debug=true".
Q_DECLARE_LOGGING_CATEGORY(startSpur)
