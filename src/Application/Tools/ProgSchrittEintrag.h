#pragma once
// One step line of the program screen, shown for a program open for
// editing: the program row edits step 0, one step row each of the steps
// behind it. It shows the step's number, start and end value and duration,
// edits them through the keypad, inserts a step after it and deletes it
// (without a question). Changes act on the program object at once and reach
// the file when the program row leaves edit mode.
//
//   widget              x, y       size     content
//   LSequenz            5, 16      34x26    step number, 18 px
//   ButPlus             49, 12     36x35    insert a step after this one
//   ButMinus            90, 12     36x35    delete this step
//   LStartTemp ...      134/202/270, 12  60x35  values, 20 px, white
//
// The row is 350x50 and lines up under the program row's columns.
// GUI thread only.

#include "Application/Anzeigen/AnzeigeProgramm.h"

#include <QGroupBox>
#include <QString>

#include <memory>

class AnzeigeNumbKeyboard;
class AnzeigeProgramm;
class ClickButton;
class ClickableLabel;
class Programm;
class QLabel;

class ProgSchrittEintrag : public QGroupBox {
    Q_OBJECT
public:
    // PARENT: the program screen.
    explicit ProgSchrittEintrag(QWidget *parent);

    // Shows step SCHRITT (1..StepCount-1) of PROGRAMM.
    void InitProgrammEintrag(std::shared_ptr<Programm> programm, int schritt);
    // The keypad's accepted value for value ParaMeter of step SchrittNr.
    void SaveValueFromKeyboard(int Wert);

    QLabel *LSequenz;
    ClickButton *ButPlus, *ButMinus;
    ClickableLabel *LStartTemp, *LEndTemp, *LDauer;
    std::shared_ptr<Programm> AktProgramm;
    int SchrittNr = 1;
    int AktIndex = 0;
    int ParaMeter = 0; // 0 start, 1 end, 2 duration
    QString WorkingDirectory;
    AnzeigeNumbKeyboard *numerickeyboard = nullptr;

public slots:
    void OnPlusButtonClicked();
    void OnMinusButtonClicked();
    void OnButton_StartWert_clicked();
    void OnButton_EndWert_clicked();
    void OnButton_Dauer_clicked();

private:
    AnzeigeProgramm *Anzeige() const;
    void OeffneTastenfeld(int parameter);
    void NeuAufbauen();

    cSchrittEingabe eingabe_; // the value the open keypad edits
};
