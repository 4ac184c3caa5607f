#pragma once
// The self-optimisation of the unit (zone 0): start and cancel, and its
// progress while it runs. The optimisation itself is the controller's; the
// screen writes OPTIMIERUNG (its side effect starts or stops the run) and
// shows optphase and the phase timer: phase n covers 20n .. 20n+19 percent.
// While the run goes on the navigation bar keeps the operator here; when it
// ends, fails, or the unit is switched off or starts a cool-down or mould
// emptying, the screen leaves to the home screen by itself.
//
//   element        x, y        size     content
//   title          60, 20      680x71   T373_OPTIMIERUNG_Ueberschrift
//   actual value   60, 90      111x21   while running
//   lamp           20, 44      20x20    Allgemein/LED_gruen, blinking while running
//   progress bar   40, 160     701x41   0..100
//   start key      630, 320    141x51   start / abort
//   back key       10, 328     50x50    disabled while running
//
// Refreshed every 300 ms. GUI thread only.

#include <QDialog>
#include <QString>

class ClickButton;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class AnzeigeOptimierung : public QDialog {
    Q_OBJECT
public:
    explicit AnzeigeOptimierung(QWidget *parent = nullptr);

    // The form.
    QLabel *labelTitel, *LIstwert, *labelLED;
    QProgressBar *progressBarOpt;
    QPushButton *pushButtonStart;

    QString qTempString;
    ClickButton *ButtonLinks;
    QTimer *timerOptBild;
    bool bOptPhaseAlt = false;

    // Progress of the run in percent: 20 x phase + min(phase timer / 5, 19),
    // at most 100 (the last phase shows a full bar).
    static int i32Fkt_Fortschritt(int phase, int timer);

public slots:
    void OnButton_Start_clicked();
    void OnButton_Links_clicked();
    void OnTimer();
};
