#pragma once
// The one message and question box of the operator interface.
//
// Modal, GUI thread only: other threads reach the operator through request
// flags (BedienerAnfragen.h). Small window 480x300 at (160,90), large
// 660x360 at (70,60), both centred on the 800x480 screen.

#include "Application/Regler/Sprachen.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class ButtonSimple;

class AnzeigeFrage : public QDialog {
    Q_OBJECT
public:
    explicit AnzeigeFrage(bool bGross, QWidget *parent = nullptr);

    QLabel *LabelHauptText;
    ButtonSimple *ButtonLeft;
    ButtonSimple *ButtonRight;
    int iReturnValue = 0; // 1 right-hand button, 0 otherwise

    // The texts by id, in the language selected now, and the variable text
    // (see CreateFrage); an open box takes them anew when the language
    // changes (from outside: the companion, a fieldbus), checked every
    // 200 ms.
    void SetzeTexte(eDFTexte MainText, eDFTexte LeftText, eDFTexte RightText, const QString &Zusatztext);

public slots:
    void OnButtonLeftClicked();
    void OnButtonRightClicked();

private:
    void TexteLaden();

    eDFTexte haupt_ = T001_Leertext, links_ = T001_Leertext, rechts_ = T001_Leertext;
    QString zusatz_;
    int sprache_ = -1; // SPRACHE_WAHL the texts were taken in
};

// Shows MainText (whole, with its line breaks) with the buttons LeftText and
// RightText (first lines) and waits for the operator. A button whose text is
// T001_Leertext is hidden; MainText T001_Leertext shows an empty main text.
// A non-empty Zusatztext replaces every "#" of the main text, or is appended
// when it has none. Returns 1 when the right-hand button closed the box,
// else 0. A box that opens less than 0.5 s after another was answered, or
// on top of an open one, takes no tap on its keys in its first 0.5 s; so
// does a box that is on top again when the box over it was answered. No box
// takes a tap made (by the tap's own time) less than 0.5 s after the last
// answer, however late it is handled.
// Called from any other thread it shows nothing, logs and returns 0.
int CreateFrage(eDFTexte MainText, eDFTexte LeftText, eDFTexte RightText, bool GrossesFenster,
                const QString &Zusatztext);

// The clock of that tap guard (monotonic, ms): UHR, or with an empty
// function the process's monotonic clock. For tests that step the time;
// forgets when the last box was answered. GUI thread.
void vSetzeFrageUhr(std::function<qint64()> uhr);

// CreateFrage for a worker thread that cannot go on without the answer (the
// software update's free-space question): the GUI thread shows the box, on
// top of whatever dialog is open, and the calling thread waits until it is
// answered. Same arguments and result as CreateFrage; in the GUI thread it
// is CreateFrage itself. Without an application object it logs and
// returns 0. The GUI thread must not wait for the caller meanwhile.
int CreateFrageWartend(eDFTexte MainText, eDFTexte LeftText, eDFTexte RightText, bool GrossesFenster,
                       const QString &Zusatztext);
