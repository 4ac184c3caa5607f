#pragma once
// The operator in front of the screen for one test: every question or
// message box that opens is answered at once (right-hand key, left-hand key,
// or closed without an answer; a box that takes no tap yet when it opens is
// answered as soon as it does), and its main text is kept.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

class Bediener : public QObject {
public:
    enum Antwort { Rechts, Links, Schliessen };
    explicit Bediener(Antwort antwort);

    std::vector<QString> gesehen;       // main texts of the boxes, in order
    std::function<void()> waehrendOffen; // runs while a box is open, before the answer
    Antwort antwort;

private:
    QTimer timer_;
    QList<QPointer<QObject>> offen_; // the boxes seen that are still there
};

class ButtonSimple;
class QWidget;

// Taps KEY (press and release of the left button) as an operator does, who
// waits until a key that has just appeared in place of another takes taps
// (at most 2 s).
void TippeTaste(ButtonSimple *taste);

// A tap on KEY's centre as the window system queues it while the GUI
// thread is busy: a press made at ZEIT and its release 40 ms later, each
// with its own time (QInputEvent::timestamp()), posted; they are handled
// when the event loop next runs, the press first. ZEIT is on the clock of
// QTest's mouse events, which is moved past the release, so that QTest's
// later taps come after it.
void StelleTippenAn(QWidget *taste, ulong zeit);

// A time on that clock after every mouse event so far.
ulong NaechsteEingabeZeit();

// The text of id ID in the language loaded (first language), whole.
QString TextVon(int id);
