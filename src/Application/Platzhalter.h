#pragma once
// Stand-ins for services that later parts of the system provide: the trend
// rings, the write dispatcher with its limit re-check (put_parameter_pre,
// check_mb_grenzen; declared in Parameter.h) and the screen framework. Each
// does the least that keeps the process running, under the name and
// argument list of the service it stands in for.

#include "Application/Regler/Def.h"

#include <QDialog>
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


// Screen framework: the screen factory and the navigation bar.
class QtMenue : public QObject {
    Q_OBJECT
};
class AnzeigeNaviLeiste : public QDialog {
    Q_OBJECT
public:
    explicit AnzeigeNaviLeiste(QWidget *parent = nullptr);
    void reject() override {}
};

// The zone of the current value entry (-1 the unit, 0..15 the circuits),
// as the parameter list sets it before it opens a keypad.
void SetAktZone(int zone);
int GetAktZone();
