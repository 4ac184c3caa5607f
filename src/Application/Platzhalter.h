#pragma once
// Stand-ins for services that later parts of the system provide: the screen
// framework. Each does the least
// that keeps the process running, under the name and argument list of the
// service it stands in for.

#include "Application/Regler/Def.h"

#include <QDialog>
#include <QMutex>
#include <QObject>
#include <QStringList>

#include <atomic>

class TimingWindow;

// Screen framework: the screen factory and the navigation bar.
class QtMenue : public QObject {
    Q_OBJECT
};
class AnzeigeNaviLeiste : public QDialog {
    Q_OBJECT
public:
    // Arms the one check of the distributor boards 5 s after the bar is made.
    explicit AnzeigeNaviLeiste(QWidget *parent = nullptr);
    void reject() override {}

public slots:
    // Compares the distributor boards with the unit and asks the operator
    // (PruefeVerteilerBoards with CreateFrage). GUI thread.
    void CheckWV();
};

// The zone of the current value entry (-1 the unit, 0..15 the circuits),
// as the parameter list sets it before it opens a keypad.
void SetAktZone(int zone);
int GetAktZone();
