#pragma once
// The keypad with which the parameter list edits one numeric parameter: a
// number with decimals, h:mm, a date or an IPv4 address. A non-modal child
// of the list at (396,5), 400x380, over the list's right half. What is typed
// goes into a hidden line whose text the list shows on the tapped tile.
// SAVE parses the entry, refuses values outside the limits with a message,
// writes through put_parameter_pre, reloads the list and logs the change.
// A number is taken in the unit the list showed when the keypad opened:
// after another writer changed the unit it is converted as a unit change
// would and checked against the limits in force, both under the unit lock;
// refused there (the message of its side), the keypad opens again in the
// unit in force, the entry empty and the tile showing the stored value,
// its limits and unit anew. A language written meanwhile redraws its help
// text (and an OFF entry) in the new language and keeps the entry.
// The same path recognises the access codes (service level from SOLLWERT2
// and SYSTEM_DATE, factory level from ZUGANG_HARLOW_SERVICE) and stores a
// new lock code SPERR_CODE without side effects. Ten seconds without a key
// close it, storing nothing.
//
//   key          x, y        size    corners
//   back         212, 0      64x64
//   1 2 3        5/74/143, 0         1 / 0 / 2
//   4 5 6        .., 69              0
//   7 8 9        .., 138             0
//   backspace    5, 207              4
//   0            74, 207             0
//   minus/dot    143, 207            8
//   SAVE         212, 207            15
//   OFF          281, 207    100x64  12   (only with an OFF value)
//   help field   5, 275      395x95
//
// The opener sets the current parameter, name and zone (Menu.h) first.
// GUI thread only.

#include "Application/Anzeigen/Tastenfeld.h"

#include <QDialog>
#include <QString>

class ButtonSimple;
class ClickButton;
class QLabel;
class QLineEdit;
class QTimer;

class AnzeigeNumbKey2 : public QDialog {
    Q_OBJECT
public:
    explicit AnzeigeNumbKey2(QWidget *parent);

    T_INTEGER32 iValue;
    int iReturnValue = 0;
    T_INTEGER32 iMin, iMax;
    T_INTEGER32 iExp;
    int iParameterIndexAkt;
    QString AlterWert;
    int iAlterWert;
    int WertVeraendert = 0;
    QString TextString;
    QString OFF_String;
    QString qTempString;
    QTimer *timerSaveButton;
    ClickButton *NumberZurueck;
    ButtonSimple *Number[10];
    ButtonSimple *Number_BACKSPACE, *Number_MinusDot, *NumberOFF = nullptr, *NumberSave;
    QLineEdit *ScanWert;
    int Delay5sZaeler = 20;
    QLabel *LabelHilfe;
    int ParaType;

    void AppendText(QChar c);
    void SetzeSaveFarbe();
    void WertLoeschen();

    // Whether the numbers it takes are of the unit in force: another writer
    // may have changed the unit since the keypad opened.
    bool ZeigtEinheitInKraft() const;
    // The entry as the tile shows it; empty while nothing is typed.
    QString Eintrag() const;
    // After a language change: help text, OFF text (an OFF entry in the new
    // one) and the old value it compares with in the language in force; the
    // entry is kept.
    void SpracheGewechselt();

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
    void OnTimer();

private:
    // Unit, value, limits, decimals and old value of the parameter in the
    // units in force.
    void Laden();
    void Zeige();
    // A refusal message; the idle close waits while it is open.
    void Meldung(eDFTexte text, const QString &zusatz = QString());

    int zone_;
    cTastenfeldEingabe eingabe_;
    // The unit the list showed the value in when the keypad opened.
    sEingabeEinheit einheit_;
};
