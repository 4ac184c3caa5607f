#pragma once
// Painted key of the dialogs and message windows.

#include "Application/Regler/Def.h"

#include <QColor>
#include <QPushButton>

#include <functional>

// Painted key: filled rounded rectangle with selectable square corners and
// a centred text.
class ButtonSimple : public QPushButton {
public:
    ButtonSimple(int x, int y, int width, int height, QWidget *parent);

    int ButtonFontSize = 0;                  // pixel size of the text, 0 = 30
    QColor ButtonFarbe = QColor(80, 150, 200); // fill colour
    T_UNSIGNED8 StatusEcke = 15;             // rounded corners: 1 TL, 2 TR, 4 BL, 8 BR

    // A key that has just appeared under the operator's finger in place of
    // another (a message replaced by a question) takes no tap for MS
    // milliseconds on the clock UHR (monotonic, ms; empty: the process's
    // monotonic clock): a press in that time is ignored, and a press begun
    // before this call is dropped, so that lifting the finger from the old
    // key presses nothing. Programmatic click() is not affected. GUI thread.
    void SperreAntippen(int ms, std::function<qint64()> uhr = {});
    // How long a key that replaced another under the finger takes no tap.
    static constexpr int ANTIPP_SPERRE_MS = 500;
    // True while taps are refused.
    bool AntippenGesperrt() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<qint64()> uhr_;
    qint64 freiAbMs_ = 0;
    bool druckVerworfen_ = false; // the press under way is not to click
};

// A page key of the list screens: 50x60 at (745, Y) on the right edge, dark
// grey, the arrow PFEIL, rounded corners ECKEN.
ButtonSimple *pFkt_SeitenTaste(int y, const QString &pfeil, T_UNSIGNED8 ecken, QWidget *parent);
