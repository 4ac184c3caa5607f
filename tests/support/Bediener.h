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

// Taps KEY (press and release of the left button) as an operator does, who
// waits until a key that has just appeared in place of another takes taps
// (at most 2 s).
void TippeTaste(ButtonSimple *taste);

// The text of id ID in the language loaded (first language), whole.
QString TextVon(int id);
