/*
 * Writes time-stamped debug lines; with noquote in Log the stamp's quotes are added by hand, while
 * LogS leaves the quoting to qDebug.
 */
#include "Application/Tools/Log.h"

#include <QDebug>
#include <QTime>

Q_LOGGING_CATEGORY(startSpur, "zrp2.start", QtInfoMsg)

void Log(const char *Text)
{
    qDebug().noquote() << "Log" << QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")).prepend('"').append('"')
                       << QString::fromUtf8(Text ? Text : "");
}

void LogS(const QString &Text)
{
    qDebug() << "Log" << QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")) << Text;
}
