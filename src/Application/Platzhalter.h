#pragma once
// Stand-ins for services that later parts of the system provide: the trend
// rings and the write dispatcher with its limit re-check (put_parameter_pre,
// get_parameter_pre, check_mb_grenzen; declared in Parameter.h). Each does
// the least that keeps the process running, under the name and argument
// list of the service it stands in for.

#include "Application/Regler/Def.h"

#include <QMutex>
#include <QObject>
#include <QStringList>

#include <atomic>

class TimingWindow;

// Trend rings: 600 samples each.
class cIstwertEintrag {
public:
    cIstwertEintrag();
    int ListIndex;
    bool Reset;
};
extern cIstwertEintrag *IstWertEintrag1Min10Min;
extern cIstwertEintrag *IstWertEintrag1h;
extern cIstwertEintrag *IstWertEintrag5h;
extern cIstwertEintrag *IstWertEintrag24h;
void AktuallisiereListe();

