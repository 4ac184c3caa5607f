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
    // milliseconds: a press handled in that time on the clock UHR
    // (monotonic, ms; empty: the process's monotonic clock) is ignored, and
    // a press begun before this call is dropped, so that lifting the finger
    // from the old key presses nothing. A press made less than MS after the
    // latest input event handled before this call (the tap that brought the
    // key, as SperreAntippenNach) is ignored too, however late it is
    // handled: taps queued while the GUI thread was busy carry the time they
    // were made. Programmatic click() is not affected. GUI thread.
    void SperreAntippen(int ms, std::function<qint64()> uhr = {});
    // Presses made less than MS after ZEIT are ignored whenever they are
    // handled. ZEIT is on the clock of the input events' own times
    // (QInputEvent::timestamp(), ms; the window system's, which need not be
    // ours) and is compared with the press's own time only; a press that
    // seems made before ZEIT is not judged by it, and the first press made
    // after the window ends the guard. GUI thread.
    void SperreAntippenNach(ulong zeit, int ms);
    // The own time of the latest input event (press, release, move, touch,
    // key) the application handled since the first key was built; false
    // before any. GUI thread.
    static bool LetzteEingabeZeit(ulong &zeit);
    // How long a key that replaced another under the finger takes no tap.
    static constexpr int ANTIPP_SPERRE_MS = 500;
    // True while taps are refused on the clock UHR (a press's own time may
    // refuse it later still).
    bool AntippenGesperrt() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The press was made in the time SperreAntippenNach set; one made after
    // it ends the guard.
    bool InDerSperre(const QMouseEvent *event);

    std::function<qint64()> uhr_;
    qint64 freiAbMs_ = 0;
    // On the input events' clock: presses made from sperreAb_ for sperreMs_.
    ulong sperreAb_ = 0;
    int sperreMs_ = 0;
    bool druckVerworfen_ = false; // the press under way is not to click
};

// A page key of the list screens: 50x60 at (745, Y) on the right edge, dark
// grey, the arrow PFEIL, rounded corners ECKEN.
ButtonSimple *pFkt_SeitenTaste(int y, const QString &pfeil, T_UNSIGNED8 ecken, QWidget *parent);
