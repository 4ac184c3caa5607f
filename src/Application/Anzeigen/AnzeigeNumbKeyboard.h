#pragma once
// The modal keypad that screens outside the parameter list open for one
// numeric value: the home screen's set point and gauges, the alarm value of
// the device functions, and the navigation bar's lock key (lock code). It
// shows the parameter's name, current value, range and unit and its own
// entry field. SAVE parses the entry (number with decimals, or h:mm) in
// the unit and decimals the keypad shows, refuses values outside the limits
// in force, and then writes the parameter through put_parameter_pre and
// logs the change, or, for the lock code, switches the screen lock. The service access code typed into SOLLWERT2 opens the
// service level instead (at the next parameter list). No timer, no idle
// close.
//
// Another writer (the companion, a protocol) may change the unit while the
// keypad is open. The keypad keeps showing the unit it opened in, and SAVE
// takes the entry in that unit: converted into the unit in force as a unit
// change converts a value, then checked against the limits in force and
// written, both under the unit lock, so no change comes between. An entry
// that lies outside those limits is refused with the message of its side,
// and the keypad opens again in the unit in force (old value, range and
// unit anew, the entry empty).
//
//   element        x, y        size
//   dialog                     440x305
//   title          20, 6       400x24
//   entry          20, 100     141x51   (black, cyan text)
//   unit           20, 156     55x24
//   old value      80, 156     81x24
//   range          26, 190     131x21
//   back           20, 30      60x60
//   1 2 3          210/274/338, 30      corners 1 / 0 / 2
//   4 5 6          .., 94
//   7 8 9          .., 158
//   backspace, 0, minus/dot    210/274/338, 222   corners 4 / 0 / 8
//   SAVE           20, 222     60x60
//   OFF            84, 222     100x60   (opened with the OFF key, parameter with an OFF value)
//
// The opener sets the current parameter, name and zone (Menu.h) first.
// Shown, the keypad centres itself in the screen area under the navigation
// bar of its opener's window (on the 800x480 screen at 180, 137), so that
// the bar with its alarm key and clock stays in sight.
//
// Program mode (SetzeProgrammParameter): a step value of a set-point
// program is edited through the rows PR_START_TEMPERATUR, PR_END_TEMPERATUR
// and PR_DAUER (their RAM cell DummyParameter holds the value shown as the
// old one). SAVE checks the row's limits as ever, then hands the value to
// the program or step row instead of writing a parameter, logs nothing and
// closes.
// GUI thread only.

#include "Application/Anzeigen/Tastenfeld.h"

#include <QDialog>
#include <QString>

class ButtonSimple;
class ClickButton;
class ProgSchrittEintrag;
class ProgrammEintrag;
class QFrame;
class QLabel;

class AnzeigeNumbKeyboard : public QDialog {
    Q_OBJECT
public:
    // BTASTEOFF false: no OFF key, and the lowest accepted value is one unit
    // above the table's, so the OFF value cannot be entered at all.
    AnzeigeNumbKeyboard(bool bTasteOFF, QWidget *parent);

    T_INTEGER32 iValue;
    int iReturnValue = 0;
    T_INTEGER32 iMin, iMax;
    T_INTEGER32 iExp;
    int iMinTemp;
    int iParameterIndexAkt;
    QString qTempString;
    QString AlterWert;
    int iAlterWert;
    QChar PunktZeichen;
    int WertVeraendert = 0;
    QString TextString;
    QString OFF_String;

    // The form.
    QFrame *frame;
    QLabel *label_title, *label_OldValue, *label_ScanWert, *label_range, *label_Einheit;

    ClickButton *NumberZurueck;
    ButtonSimple *Number[10];
    ButtonSimple *Number_BACKSPACE, *Number_MinusDot, *NumberOFF = nullptr, *NumberSave;

    void AppendText(QChar c);
    void SetzeSaveFarbe();
    void WertLoeschen();

    // Program mode for the value of ZEILE (see above).
    void SetzeProgrammParameter(ProgrammEintrag *Zeile);
    void SetzeProgrammParameter(ProgSchrittEintrag *Zeile);

public slots:
    void onPushButton_0_clicked();
    void onPushButton_1_clicked();
    void onPushButton_2_clicked();
    void onPushButton_3_clicked();
    void onPushButton_4_clicked();
    void onPushButton_5_clicked();
    void onPushButton_6_clicked();
    void onPushButton_7_clicked();
    void onPushButton_8_clicked();
    void onPushButton_9_clicked();
    void onPushButton_minus_clicked();
    void onPushButton_BackSpace_clicked();
    void onPushButton_OFF_clicked();
    void onPushButton_back_clicked();
    void onPushButton_save_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Zeige();
    // Reads unit, decimals, limits and old value of the parameter in the
    // units in force, for the keypad's labels and its checks.
    void Laden();
    int zone_;
    bool tasteOff_;
    // The unit the keypad shows its numbers in.
    sEingabeEinheit einheit_;
    ProgrammEintrag *programmZeile_ = nullptr;
    ProgSchrittEintrag *schrittZeile_ = nullptr;
    cTastenfeldEingabe eingabe_;
};
