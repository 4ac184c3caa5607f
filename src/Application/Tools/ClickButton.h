#pragma once
// Picture keys and the tappable label of the touch screen. Each key paints
// itself completely from the pictures its owner loads (resource paths such
// as ":images/Navi/home_r"; "_r" released, "_p" pressed) and emits the push
// button's ordinary clicked(bool). All members are public: the owning screen
// sets them after construction and repaints after a later change.
// GUI thread only.

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QStringList>

// The largest pixel size from PIXEL down to 10 at which TEXT (lines as it
// breaks them) fits BREITE px in the shared font; 10 when none does. Keys
// and labels with live values shrink a text that would run over their
// edges rather than cut it.
int i32Fkt_PassendePixel(const QString &text, int breite, int pixel);

// The same for a box: the largest pixel size from PIXEL down to KLEINSTE at
// which TEXT fits FELD in width and height, drawn with FLAGS (as
// QPainter::drawText takes them; with Qt::TextWordWrap lines break between
// words). A text that does not fit even at KLEINSTE is noted
// (sFkt_AbgeschnitteneTexte) and logged once; KLEINSTE is returned. Painted
// keys and tiles draw their texts at this size.
int i32Fkt_PassendePixelIn(const QString &text, const QRect &feld, int pixel, int flags, int kleinste = 12);
// The texts noted since the last call (each once), taken. GUI thread.
QStringList sFkt_AbgeschnitteneTexte();

// Picture key with an optional centred text.
//   disabled: Disabled_Picture, or ClickedPicture when that is not set
//   pressed (and isClickAble): ClickedPicture
//   otherwise: Released_Picture
// The text is drawn in colour at FontSize px (smaller when it would not fit
// the width less 8 px), centred in (0, 5, w, h-5); or, where TextFeld is
// set, centred in TextFeld and small enough to stay inside it (a field of
// the picture the text must not cross).
class ClickButton : public QPushButton {
    Q_OBJECT
public:
    ClickButton(int x, int y, int width, int height, QWidget *parent);
    // Stores the pixel size of the text; no repaint.
    void SetFontSize(int Size);

    QPixmap ClickedPicture;
    QPixmap Released_Picture;
    QPixmap Disabled_Picture;
    bool isClickAble = true; // false: pressing does not change the picture
    bool isAktive = false;   // kept for the owner; painting ignores it
    QColor colour = Qt::white;
    int FontSize = 18;
    QRect TextFeld;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Picture key with a text whose colour shows an active state: active shows
// the released picture with the text in TextFarbe, inactive the pressed
// picture with grey text. Text at 16 px (smaller when it would not fit the
// width less 8 px) in (0, 2, w, h-8), not when disabled.
class ClickTextButton : public QPushButton {
    Q_OBJECT
public:
    ClickTextButton(int x, int y, int width, int height, QWidget *parent, QColor qTextFarbe);

    QPixmap ClickedPicture;
    QPixmap Released_Picture;
    QPixmap Disabled_Picture;
    bool isClickAble = true;
    bool isAktive = false;
    QColor TextFarbe;

public slots:
    // Inverts isAktive and repaints at once.
    void ToggleClick();

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Picture key of an on/off function, no text. Disabled, pseudo-disabled and
// pressed all show Disabled_Picture; otherwise On_Picture or Off_Picture.
// A pseudo-disabled key still emits clicked(bool).
class OnOffButton : public QPushButton {
    Q_OBJECT
public:
    OnOffButton(int x, int y, int width, int height, QWidget *parent);
    void SetPseudoDisabled(); // no repaint
    void SetPseudoEnabled();  // no repaint

    QPixmap On_Picture;
    QPixmap Off_Picture;
    QPixmap Disabled_Picture;
    bool isAktive = false;
    bool isPseudoDisabled = false;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A plain label that emits clicked() on every mouse release on it, whatever
// the button or where the release happens.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// Places label L at R with the shared font (bold with FETT) at PIXEL px and
// the alignment given; returns L, so that a new label is made and placed in
// one step: Beschrifte(new QLabel(screen), ...).
QLabel *Beschrifte(QLabel *l, const QRect &r, int pixel, Qt::Alignment ausrichtung, bool fett = false);
