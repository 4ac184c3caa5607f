#pragma once
// Provisional definitions of the services the start-up and the threads
// call in modules that are being built at the same time: the EEPROM
// storage, the language file, the circuit labels, the alarms, the trend
// rings, the hardware driver, the network settings and the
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

// EEPROM storage: opening both EEPROM files, one step of the write-behind
// queue (true when the store failed), one step of the cyclic range check.
void InitEaromFile();
void InitExtEaromFile();
T_BOOL main_EAStack();
void daten_kontrolle();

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

// The hardware driver: GPIO lines, DHCP vendor class, machine-port
// transceiver routing.
class Treiber_HW : public QObject {
    Q_OBJECT
public:
    void gpio_init();
    void setVendorClass();
    void uart5_tty_switch_gpio1_8();
};
extern Treiber_HW *HW_Device;

// Network settings of eth0.
void InitIPAddress();
void InitGateway();
void InitNetMask();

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
