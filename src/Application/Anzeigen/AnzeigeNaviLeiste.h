#pragma once
// The navigation bar: the permanent 800x100 strip at the top of the display.
//
// Keys to the main screens (home, service, device functions, settings,
// alarm log), the key-lock key, a clock and the unit's on/off key. The
// alarm state and the on/off state show in the pictures of their keys. It
// opens the start page when it is shown and, once 5 s after it was made,
// compares the distributor boards' stored settings with the unit's copies.
// None of its keys touches the menu history. Runs in the GUI thread on a
// 100 ms timer; made once by the main window and never deleted.
//
//   key               x    y   w   h   pictures (":images/Navi/...")
//   home              14   10  82  82  home_r / home_p / home_d; the actual value
//                                         inside the house (27, 35, 29x23)
//   service           104  10  82  82  service_r / service_p / service_d
//   device functions  194  10  82  82  funktionen_r / funktionen_p / funktionen_d
//   settings          284  10  82  82  enh_r / enh_p / enh_d
//   alarm log         374  10  82  82  alarm_no_r, alarm_gelb_r, alarm_rot_r / alarm_p / alarm_d
//   lock              464  10  82  82  lock_open_*, lock_closed_*; hidden without a lock
//   clock             600  14  80  70  "dd.MM.\nhh:mm", the unit's clock
//   on/off            700  10  82  90  ein_r, ein_t, ein_p / aus_r, aus_t, aus_p / ein_d, aus_d
//
// Released / pressed / disabled: the key of the screen shown cannot be
// pressed and shows its pressed picture; a key locked by the diagnosis,
// the self-optimisation or the key lock shows its pale grey "_d" picture.
// An alarm flashes the alarm key red whatever its state.

#include "eDFTexte.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

class ClickButton;
class ClickableLabel;
class AnzeigeNumbKeyboard;
class QTimer;
struct sMenu;

class AnzeigeNaviLeiste : public QDialog {
    Q_OBJECT
public:
    explicit AnzeigeNaviLeiste(QWidget *parent = nullptr);
    void reject() override {} // no key or gesture closes the bar

    ClickButton *ButtonHome, *ButtonService, *ButtonFunctions, *ButtonSetttings, *ButtonAlarmLog, *ButtonSchloss,
        *ButtonOnOff;
    ClickableLabel *LabelUhr;
    AnzeigeNumbKeyboard *numerickeyboard = nullptr;
    QTimer *timer;
    QTimer *WVtimer;

    // States at the last recomputation of the keys and the last drawing;
    // they start unequal to every real state, so the first refresh draws all.
    const sMenu *AktMenuAlt;
    int SperrStatusAlt = -1;
    bool OptAlt = false;
    int AlarmStatusAlt = -1;
    bool blink_flagAlt = false;
    int ZustandAlt = 0x80;
    QString qTempString;
    QDateTime time;

    // The start page selected by bits 8 and 9 of STATUS_BUTTONS.
    static const sMenu *StartSeite();
    // The home page: MenuIstwerte with the unit, else the distributor overview.
    static const sMenu *HomeSeite();
    // The state word of the on/off key (bit 0 on, bit 1 remote, bit 2 blink
    // phase of a running cool-down, emptying or pump pause, bit 3 time
    // switch, bit 4 blink phase of the pump start delay).
    static int i32Fkt_EinAusZustand();
    // The whole-unit actual value the home key shows.
    static QString sFkt_HomeText();

public slots:
    void onpushButton_home_clicked();
    void onpushButton_info_clicked();
    void onpushButton_functions_clicked();
    void onpushButton_settings_clicked();
    void onpushButton_alarm_clicked();
    void onpushButton_Schloss_clicked();
    void onpushButton_on_off_pressed();
    void onpushButton_on_off_released();
    void update(); // the 100 ms refresh
    void updateButtons();
    void on_load();
    void SetTimerWV();
    void CheckWV();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SchalteAuf(const sMenu *menu);
};
