#pragma once
// The software update as the service technician starts and follows it.
//
// The progress dialog (500 x 330, modal, centred on the 800 x 480 screen)
// animates its bar while the storage thread runs the update, then shows the
// outcome in a fixed English text (the update may replace the language
// file under it) and enables the one key that fits:
//
//   | Result | Text                                           | Key     |
//   |--------|------------------------------------------------|---------|
//   | 1      | update completed, press Restart                | Restart |
//   | 2      | error: could not find the software             | Cancel  |
//   | 3      | Node.js update aborted (no space), completed   | Restart |
//   | other  | general error, retry                           | Cancel  |
//
//   widget        x, y       size
//   bar           20, 20     460x50, no text, 0..100 in steps of 2 per tick
//   text          20, 80     460x160, 18 px (less where an outcome needs
//                            it to fit), word wrap
//   Cancel        20, 250    160x60
//   Restart       320, 250   160x60
//
// GUI thread only.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class AnzeigeFirmwareUpdate : public QDialog {
    Q_OBJECT
public:
    explicit AnzeigeFirmwareUpdate(QWidget *parent = nullptr);

    QProgressBar *ProzessBarLoad;
    QTimer *LoadTimer; // 400 ms; stopped for good once the run has ended
    int iBarValue = 0;
    QLabel *LabelHauptText;
    QPushButton *ButtonLeft;  // "Cancel"
    QPushButton *ButtonRight; // "Restart"
    int iReturnValue = 0;     // 1 after Restart; 0 however else the dialog ends

    // The outcome text of a result code.
    static QString sErgebnisText(int Ergebnis);

protected:
    // A thin frame sets the dialog off the screen beneath (the unit has no
    // window manager to draw one).
    void paintEvent(QPaintEvent *event) override;

public slots:
    void OnButtonLeftClicked();
    void OnButtonRightClicked();
    // One poll of UsbKanal: while the run goes on the bar moves by 2 (after
    // 100 back to 0); once it has ended, the outcome and its key.
    void OnTiming();
};

// Makes the progress dialog without a parent and runs it modally; when it
// ends with Restart, HW_USB::ResetQVM on UsbKanal restarts the device and
// this does not return. GUI thread.
void CreateUpdateFenster();

// The software update key of the service info screen: while the unit is on
// only the message to switch it off first; otherwise the update folder is
// looked for on the stick (when one is detected) and then in the local
// update folder, the operator asked with the folder's name, and on yes the
// run is armed and the progress dialog shown. Without a folder the
// messages "no stick" (only without one) and "could not read". GUI thread.
void vFkt_StarteSoftwareUpdate();
