/*
 * Holds the process-wide pointers, null until start-up fills them, and builds the shared fonts on
 * demand once the font resources are registered.
 */
#include "global.h"

#include "Application/Tools/Log.h"

#include <QFontDatabase>

QFont *DejaVuSans = nullptr;
QFont *DejaVuSansFett = nullptr;
QtMenue *MenuWorker = nullptr;
TimingWindow *TimeWindow = nullptr;

bool bFkt_SchriftenLaden()
{
    // The static's initialiser runs on the first call only, so a failed load is not retried.
    static const bool geladen = [] {
        bool alle = true;
        for (const char *name : {":fonts/Deja", ":fonts/DejaFett", ":fonts/unifont"}) {
            // A negative id means failure; the loop continues, so each missing font gets logged.
            if (QFontDatabase::addApplicationFont(QString::fromLatin1(name)) < 0) {
                LogS(QStringLiteral("Schrift %1 fehlt in den Ressourcen").arg(QString::fromLatin1(name)));
                alle = false;
            }
        }
        return alle;
    }();
    return geladen;
}

QFont &GemeinsameSchrift(bool Fett)
{
    bFkt_SchriftenLaden();
    if (!DejaVuSans)
        DejaVuSans = new QFont(QStringLiteral("DejaVu Sans"), 20, QFont::Normal, false);
    if (!DejaVuSansFett)
        DejaVuSansFett = new QFont(QStringLiteral("DejaVu Sans"), 20, QFont::Bold, false);
    return Fett ? *DejaVuSansFett : *DejaVuSans;
}
