#pragma once
// Provisional definitions of the services the start-up and the threads
// call in modules that are being built at the same time: the language
// file, the circuit labels, the alarms, the trend rings, the controller, the hardware driver, the network settings and the
// screen framework. Each does the least that keeps the process running.
// This pair goes when those modules are merged; the names and argument
// lists are theirs.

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

// The controller.
void HardwareInit();
void MesswerteInit();
void main_idle(TimingWindow *AktWindow);
void timing(TimingWindow *AktWindow);
void vFkt_MBIOIsrGetChar(T_UNSIGNED8 u8_SsChar);
extern QMutex msMutex;
void calc_parameter(T_INTEGER16 zone);
void BetriebsstdRelais_zaehler();

// The IO-board bus buffer; the sender writes the request into sio_sndbuf.
struct s_mb_io_SioBuf {
    T_UNSIGNED8 sio_sndbuf[20];
    T_UNSIGNED8 sio_recbuf[20];
    volatile T_UNSIGNED8 recptr;
};
extern s_mb_io_SioBuf SioMBIO;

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
