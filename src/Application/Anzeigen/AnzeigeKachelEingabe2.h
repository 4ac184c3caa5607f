#pragma once
// Choice tiles of the parameter list: the value of an enumerated parameter
// chosen from tiles that carry the values' texts. Each value from 0 to the
// upper limit gets a tile (at most 24: two pages of 12, MORE leads to the
// second); a value the configuration does not allow (IstWertErlaubt) is
// disabled; the chosen one is highlighted. A non-modal child of the list at
// (396,5), 400x380. SAVE writes through put_parameter_pre, reloads the list
// and logs the change; it blinks while the choice differs, and ten seconds
// without a key close the dialog without storing.
//
//   element               x, y                 size
//   back                  208, 248             60x58
//   SAVE                  273, 248             60x58
//   MORE                  338, 248             60x58   (upper limit above 11)
//   tiles, limit <= 7     4 / 208, rows 0/62/124/186   200x58, two columns
//   tiles, limit >= 8     4 / 140 / 276, same rows     132x58, three columns
//   help field            4, 310               395x58
//
// The list sets the current parameter and zone first (Menu.h).
// GUI thread only.

#include <QDialog>
#include <QString>

class AuswahlKachel;
class ButtonSimple;
class ClickButton;
class QLabel;
class QTimer;

class AnzeigeKachelEingabe2 : public QDialog {
    Q_OBJECT
public:
    static constexpr int KACHELN = 12;
    static constexpr int WERTE_MAX = 2 * KACHELN; // values 0..23 are offered

    explicit AnzeigeKachelEingabe2(QWidget *parent);

    ClickButton *ButZurueck;
    ButtonSimple *ButSave, *ButMore;
    AuswahlKachel *Buttons[KACHELN] = {};
    QLabel *LabelHilfe;
    int iAktValue;
    int iAktValueVorher;
    int iAktValueAlt;
    QString qTempString;
    QTimer *timerSaveButton;
    int Delay5sZaeler = 20;
    int WertVeraendert = 0;
    int OffsetIndex = 0;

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
    void onButton_9_Clicked();
    void onButton_10_Clicked();
    void onButton_11_Clicked();
    void onButton_12_Clicked();
    void onButtonMore2Clicked();
    void onButtonZurueckClicked();
    void onButtonSave2Clicked();
    void OnTimer();

private:
    void Kachel(int n);
    int index_;
    int zone_;
    int oben_;    // upper limit
    int anzahl_;  // tiles on a page: 8 or 12
};
