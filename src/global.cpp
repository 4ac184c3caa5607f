#include "global.h"

QFont *DejaVuSans = nullptr;
QFont *DejaVuSansFett = nullptr;
QtMenue *MenuWorker = nullptr;
TimingWindow *TimeWindow = nullptr;

QFont &GemeinsameSchrift(bool Fett)
{
    if (!DejaVuSans)
        DejaVuSans = new QFont(QStringLiteral("DejaVu Sans"), 20, QFont::Normal, false);
    if (!DejaVuSansFett)
        DejaVuSansFett = new QFont(QStringLiteral("DejaVu Sans"), 20, QFont::Bold, false);
    return Fett ? *DejaVuSansFett : *DejaVuSans;
}
