#pragma once
// One program line of the program screen: run mode, current step,
// description, start value, end value and duration, and the operator's
// actions on the program. Run mode cycles off -> once -> repeat -> off
// through the runner; the configure key opens and closes the edit mode, in
// which step 0's values, the description and the step list change and the
// copy key deletes; outside edit mode the copy key copies the program.
//
//   widget              x, y       size     content
//   ProgrammModeButton  0, 6       49x49    on_grau / run_gruen / repeat_gruen
//   LBeschreibung       51, 12     215x35   description, 22 px; white in edit mode
//   SequenzButton       268, 16    34x26    step: "1-n", or the running step
//   ButPlus             312, 12    36x35    insert a step (edit mode only)
//   LStartTemp ...      397/465/533, 12  60x35  values, 20 px
//   CopyDeleteButton    601, 7     49x49    copy; delete in edit mode
//   ConfigButton        652, 7     49x49    edit mode on / off
//
// Outside edit mode the values are step 0's start, the last step's end and
// the sum of the durations; in edit mode step 0's own. A row reaches its
// screen (table, text keyboard, hidden line edit) through its parent.
// Files are written when the edit mode is left, a description is changed
// or a program is made; a write that fails is reported and the old file
// stays. Every change of the folder (new, copy, new description, delete)
// first stores every program open in edit mode, then stops the runner and
// reloads the table. GUI thread only.

#include "Application/Anzeigen/AnzeigeProgramm.h"

#include <QGroupBox>
#include <QString>

#include <memory>

class AnzeigeNumbKeyboard;
class AnzeigeProgramm;
class ClickButton;
class ClickableLabel;
class Programm;
class QTimer;

class ProgrammEintrag : public QGroupBox {
    Q_OBJECT
public:
    // PARENT: the program screen.
    explicit ProgrammEintrag(QWidget *parent);

    // Shows PROGRAMM (from the screen's table) in this row.
    void InitProgrammEintrag(std::shared_ptr<Programm> programm);
    // Opens the text keyboard for the description of a new program (a copy
    // of the program at Quelle when KopiereProgramm is set).
    void InsertNewItem();
    // The keypad's accepted value for value ParaMeter of step SchrittNr.
    void SaveValueFromKeyboard(int Wert);
    // Writes the program with the description of this row to FILENAME in
    // the program folder, or to a new file when it is empty. A failure is
    // shown to the operator. True when the file was written.
    bool SaveToFlash(QString FileName);

    // Value text of a temperature in the present unit: "20,5" for 205
    // tenths of degC, else the plain number.
    static QString IntToString(int Wert);

    ClickButton *ProgrammModeButton;
    ClickButton *SequenzButton;
    ClickableLabel *LBeschreibung;
    ClickButton *ButPlus;
    ClickableLabel *LStartTemp, *LEndTemp, *LDauer;
    ClickButton *CopyDeleteButton;
    ClickButton *ConfigButton;
    QTimer *timer;
    QString WorkingDirectory;
    std::shared_ptr<Programm> AktProgramm;
    QString Beschreibung; // the description in full (the field may elide it)
    int AktIndex = 0;
    bool Editierbar = false;
    int ParaMeter = 0; // 0 start, 1 end, 2 duration
    int SchrittNr = 0;
    int Modus = 1;
    int ModusAlt = 0;
    int AktStepAlt = -1;
    bool RunningAlt = false;
    bool SesEinFlagAlt = false;
    bool LegeNeuenEintragAn = false;
    bool KopiereProgramm = false;
    int Quelle = 0;
    AnzeigeNumbKeyboard *numerickeyboard = nullptr;

public slots:
    void OnAktivateButtonClicked();
    void OnPlusButtonClicked();
    void OnCopyDeleteButtonClicked();
    void OnConfigButtonClicked();
    void OnButton_Edit_LBeschreibungClicked();
    void OnButton_StartWert_clicked();
    void OnButton_EndWert_clicked();
    void OnButton_Dauer_clicked();
    void SaveText();
    void NoText();
    // Refresh (500 ms): run mode, current step, runner and unit state.
    void update();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AnzeigeProgramm *Anzeige() const;
    void ZeigeBeschreibung(const QString &text);
    void Ansicht();
    void SetzeSchrittAnzeige();
    void SetProgrammModeButton();
    void OeffneTastenfeld(int parameter);

    cSchrittEingabe eingabe_; // the value the open keypad edits
};
