#pragma once
// The operator in front of the screen for one test: every question or
// message box that opens is answered at once (right-hand key, left-hand key,
// or closed without an answer), and its main text is kept.
#include <QObject>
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
};

// The text of id ID in the language loaded (first language), whole.
QString TextVon(int id);
