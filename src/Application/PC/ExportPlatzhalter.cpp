// Stand-in for the alarm-log export (see ExportPlatzhalter.h).
#include "Application/PC/ExportPlatzhalter.h"

#include "Application/Tools/Log.h"

bool SpeichereAlarmLogbuch()
{
    LogS("Alarmlog-Export noch nicht vorhanden");
    return false;
}
