#pragma once
// Choice dialog of the operating screens: the value of an enumerated
// parameter with at most eight values, chosen from tiles two to a row under
// a heading with the parameter's name. SAVE (blue while the choice differs)
// writes through put_parameter_pre and logs the change. Modal, run with
// exec(); no timer, no idle close.
//
//   element        x, y                 size
//   frame          0, 0                 500x310
//   heading        30, 6                411x28
//   back           20, 40               60x60
//   SAVE           20, 235              60x60
//   tiles 1,3,5,7  85, 40/105/170/235   200x60   values 0, 2, 4, 6
//   tiles 2,4,6,8  290, same rows       200x60   values 1, 3, 5, 7
//
// The opener sets the current parameter, name and zone (Menu.h) first.
// GUI thread only.

#include <QDialog>
#include <QString>

class AuswahlKachel;
class ButtonSimple;
class ClickButton;
class QFrame;
class QLabel;

class AnzeigeKachelEingabe : public QDialog {
    Q_OBJECT
public:
    static constexpr int KACHELN = 8;

    explicit AnzeigeKachelEingabe(QWidget *parent);

    QFrame *frame;
    QLabel *label_title;
    ClickButton *ButZurueck;
    ButtonSimple *ButSave;
    AuswahlKachel *Buttons[KACHELN];
    int iAktValue = 0;
    int iAktValueVorher = 0;
    int iAktValueAlt = 0;
    QString qTempString;

    void LadeUeberschrift();
    void TexteLaden();
    void ButtonSetzen();

public slots:
    void onButton_1_Clicked();
    void onButton_2_Clicked();
    void onButton_3_Clicked();
    void onButton_4_Clicked();
    void onButton_5_Clicked();
    void onButton_6_Clicked();
    void onButton_7_Clicked();
    void onButton_8_Clicked();
    void onButtonZurueckClicked();
    void onButtonSaveClicked();

private:
    void Kachel(int n);
    int index_;
    int zone_;
};
