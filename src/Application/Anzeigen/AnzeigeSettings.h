#pragma once
// The device functions: nine picture keys in two rows, each with its name
// below (alarm value, leak stop, remote operation, mould emptying,
// cool-down off, pump control, self-optimisation, water change, DavOzer). A
// tap switches an on/off function, opens the keypad for the alarm value or
// the self-optimisation screen. Keys belong to the items of
// MenuGeraetefunktion; a key whose parameter the edit lock refuses looks
// disabled but still takes taps (and shows the lock's message). Without the
// unit itself (distributor only) only the remote key is usable.
//
//   key              x, y        picture (":images/Settings/<name>_off/_on/_disabled")   item
//   alarm value      110, 50     AlarmWert        0  ALARM_LIMIT (keypad)
//   leak stop        233, 50     Leckstopp        1  LECKSTOP_BETRIEB
//   remote           356, 50     Kommunikation    2  SIO_REMOTE_STATUS
//   mould emptying   479, 50     Leeren           3  CHANGE_STATUS
//   cool-down off    110, 190    KuehlenAus       5  OFF_KONFIG
//   pump control     233, 190    PumpenSteuerung  6  PUMPE_STEUERUNG_AKTIV
//   optimisation     356, 190    Opt              7  (MenuOptimierung)
//   water change     479, 190    WWechsel         8  WW_AKTIV (request only)
//   DavOzer          602, 190    DavOzer          9  DAVOZER_AKTIV
//
// Keys are 87x88; the labels 120x36 below them. The keys refresh one per
// 70 ms tick; once a cycle (630 ms) the labels follow a language written
// from outside. GUI thread only.

#include "eDFTexte.h"

#include <QDialog>
#include <QString>

class AnzeigeExpert;
class AnzeigeNumbKeyboard;
class OnOffButton;
class QLabel;
class QTimer;
struct sMenuItem;

class AnzeigeSettings : public QDialog {
    Q_OBJECT
public:
    explicit AnzeigeSettings(QWidget *parent = nullptr);
    void reject() override {} // no key or gesture closes the screen

    AnzeigeNumbKeyboard *numerickeyboard = nullptr;
    AnzeigeExpert *AnzExpert = nullptr;
    OnOffButton *ButtonAlarmValue, *ButtonLeckstopp, *ButtonRemote, *ButtonLeeren, *ButtonKuehlenAus,
        *ButtonPumpenSteuerung, *ButtonOptimierung, *ButtonWasserWechsel, *ButtonDavOzer;
    QLabel *LabelsOben[5] = {};
    QLabel *LabelsUnten[5] = {};
    eDFTexte IndexDF = T001_Leertext;
    QString qTempString;
    QTimer *timerSettings;
    const sMenuItem *tmpMenuEntry;
    int index = 0;
    bool WasserWechselAktivAlt = false;
    int Zeitscheibe = 0;

    // Refreshes KEY from item ITEM of MenuGeraetefunktion.
    void SetzeDirektFunktion(int item, OnOffButton *key);
    // Switches the on/off function of item ITEM.
    void ToggleDirektFunktion(int item, OnOffButton *key);

public slots:
    void OnPushButton_alarmvalue_clicked();
    void OnPushButton_remote_clicked();
    void OnPushButton_leckstop_clicked();
    void OnPushButton_entleerung_clicked();
    void OnPushButton_pumpennachlauf_clicked();
    void OnPushButton_pumpensteuerung_clicked();
    void OnPushButton_WasserWechsel_clicked();
    void OnPushButton_DavOzer_clicked();
    void OnPushButton_optimierung_clicked();
    void on_timer();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The labels in the language in force.
    void TexteLaden();
    int SpracheGezeigt = -1; // SPRACHE_WAHL of the labels shown
};
