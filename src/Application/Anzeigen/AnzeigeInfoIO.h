#pragma once
// The IO-board info screen for the service technician: the raw data of the
// IO-board bus as plain text lines on seven pages, a reset of the boards'
// error latches, and an output test of one distributor circuit (valve and
// analog output) on the distributor pages.
//
//   page  header                                   rows
//   0     channels 1..10: raw value, second value, status
//   1     channels 1..10: display value, scaled value
//   2     cards 1..10: inputs, watchdog, software version, module, terminal temperature
//   3     diagnosis channels (10..15) as page 0
//   4     diagnosis channels as page 1
//   5     circuits 1..8 (flow and temperature) and distributor 1
//   6     circuits 9..16 and distributor 2
//
//   widget             x, y        size     text
//   back               10, 10      60x60    "◀"
//   title              130, 10     221x21   "Info IO-Board"
//   page -, +          400/480, 10 80x60    "-", "+"
//   reset              600, 10     190x60   "Reset Error"
//   lines 0..10        10, 90+25i  600x20
//   output test        630, 100..370        circuit -/+, circuit, value, -10% / +10% (pages 5, 6)
//
// The output test runs while OutputIndexWV is not 0, also while another
// page is shown; leaving the screen ends it (the value stays for the next
// visit). Its texts are fixed, not language texts. Refreshed every 500 ms.
// GUI thread only.

#include <QDialog>
#include <QString>

class ButtonSimple;
class QLabel;
class QTimer;

// Short names of the IO cards' module identifiers 0..12.
extern const char *const modul_txt[13];

class AnzeigeInfoIO : public QDialog {
    Q_OBJECT
public:
    static constexpr int ZEILEN = 11;
    static constexpr int SEITEN = 7;

    explicit AnzeigeInfoIO(QWidget *parent = nullptr);
    ~AnzeigeInfoIO() override;

    QLabel *label;
    QLabel *Line[ZEILEN];
    ButtonSimple *ButZurueck, *ButMinus, *ButPlus, *ButReset, *ButMinusWVOutputIndex, *ButPlusWVOutputIndex;
    QLabel *L_OutValue, *L_OutIndex;
    ButtonSimple *ButMinusWVOutputValue, *ButPlusWVOutputValue;
    QTimer *timerIOService;
    int SeiteX = 0;

    // The text of line ZEILE (0 header, 1..10 rows) of page SEITE now.
    static QString sFkt_Zeile(int seite, int zeile);

private slots:
    void onButtonZurueckClicked();
    void onButtonMinusClicked();
    void onButtonPlusClicked();
    void onButtonResetWatchdogErr8();
    void onButtonPlusWVOutputIndexClicked();
    void onButtonMinusWVOutputIndexClicked();
    void onButtonPlusWVOutputValueClicked();
    void onButtonMinusWVOutputValueClicked();
    void PaintField();

private:
    void ZeigeTestTasten();
    void ZeigeTestWerte();
};
