// Stand-in of the service import from the stick (see DateiImport.h).

#include "Application/PC/DateiImport.h"

#include "Application/Tools/Log.h"

void LadeDateien()
{
    LogS(QStringLiteral("LadeDateien: Import vom Stick noch nicht vorhanden"));
}
