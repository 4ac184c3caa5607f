/*
 * Paints picture keys and finds the text size that still fits a given box. Each paintEvent picks
 * one pixmap from the key's state and draws it; a key with a text then goes through MaleText,
 * which asks i32Fkt_PassendePixelIn for the size. Painting reads the public fields at that moment,
 * so a changed field shows with the next paint. The helpers share one font and one list of texts
 * that did not fit.
 */
#include "Application/Tools/ClickButton.h"

#include "Application/Tools/Log.h"
#include "global.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSet>

namespace {

const QColor GRAU(160, 160, 164);

void InitBildTaste(QPushButton *taste, int x, int y, int width, int height)
{
    taste->setGeometry(x, y, width, height);
    taste->setIconSize(QSize(width, height));
    taste->setStyleSheet(QStringLiteral("border: none;"));
}

// TEXT centred in FELD, at PIXEL px or smaller where it would not fit the
// box PASSEN (width and height).
void MaleText(QPainter &p, const QRect &feld, const QRect &passen, int pixel, const QColor &farbe,
              const QString &text)
{
    // A reference, so the size set here stays in the shared font after the call. Code using that
    // font has to set its own pixel size first.
    QFont &f = GemeinsameSchrift();
    f.setPixelSize(i32Fkt_PassendePixelIn(text, passen, pixel, Qt::AlignCenter, 10));
    p.setFont(f);
    p.setPen(farbe);
    p.drawText(feld, Qt::AlignCenter, text);
}

} // namespace

int i32Fkt_PassendePixel(const QString &text, int breite, int pixel)
{
    // A box 4000 px high leaves the width as the practical limit, even for a text of several
    // lines.
    return i32Fkt_PassendePixelIn(text, QRect(0, 0, breite, 4000), pixel, Qt::AlignCenter, 10);
}

namespace {
QStringList abgeschnitten;
QSet<QString> gemeldet;
} // namespace

int i32Fkt_PassendePixelIn(const QString &text, const QRect &feld, int pixel, int flags, int kleinste)
{
    QFont f = GemeinsameSchrift();
    // Counts down a pixel at a time, so the first hit is the largest size; 18 down to 10 takes up
    // to nine measurements. With pixel below kleinste the loop does not run and the text counts as
    // not fitting.
    for (; pixel >= kleinste; --pixel) {
        f.setPixelSize(pixel);
        // The layout height is generous so that wrapped lines can run on; the height they took is
        // compared with the box afterwards.
        const QRect r = QFontMetrics(f).boundingRect(QRect(0, 0, feld.width(), 4000), flags, text);
        if (r.width() <= feld.width() && r.height() <= feld.height())
            return pixel;
    }
    if (!gemeldet.contains(text)) {
        gemeldet.insert(text);
        abgeschnitten << text;
        LogS(QStringLiteral("Text passt nicht in %1x%2: %3").arg(feld.width()).arg(feld.height()).arg(text));
    }
    return kleinste;
}

QStringList sFkt_AbgeschnitteneTexte()
{
    QStringList texte;
    texte.swap(abgeschnitten);
    // Cleared together with the list, so a text that still does not fit is noted and logged again
    // the next time it is measured.
    gemeldet.clear();
    return texte;
}

ClickButton::ClickButton(int x, int y, int width, int height, QWidget *parent) : QPushButton(parent)
{
    InitBildTaste(this, x, y, width, height);
}

void ClickButton::SetFontSize(int Size) { FontSize = Size; }

void ClickButton::paintEvent(QPaintEvent *)
{
    if (isHidden())
        return;
    const QPixmap *bild = &Released_Picture;
    if (!isEnabled())
        bild = Disabled_Picture.isNull() ? &ClickedPicture : &Disabled_Picture;
    else if (isDown() && isClickAble)
        bild = &ClickedPicture;
    QPainter p(this);
    // A key face drawn for a larger key of another screen shrinks to fit
    // rather than losing its edge.
    if (bild->width() > width() || bild->height() > height()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), *bild);
    } else {
        p.drawPixmap(0, 0, *bild);
    }
    if (text().isEmpty())
        return;
    if (TextFeld.isEmpty()) {
        const QRect feld(0, 5, width(), height() - 5);
        // Measured in a box 4 px narrower on either side than the one drawn in: a key 100 px wide
        // leaves the text 92 px.
        MaleText(p, feld, feld.adjusted(4, 0, -4, 0), FontSize, colour, text());
    } else {
        MaleText(p, TextFeld, TextFeld, FontSize, colour, text());
    }
}

ClickTextButton::ClickTextButton(int x, int y, int width, int height, QWidget *parent, QColor qTextFarbe)
    : QPushButton(parent), TextFarbe(qTextFarbe)
{
    InitBildTaste(this, x, y, width, height);
}

void ClickTextButton::ToggleClick()
{
    isAktive = !isAktive;
    repaint();
}

void ClickTextButton::paintEvent(QPaintEvent *)
{
    if (isHidden())
        return;
    QPainter p(this);
    if (!isEnabled()) {
        p.drawPixmap(0, 0, Disabled_Picture.isNull() ? ClickedPicture : Disabled_Picture);
        return;
    }
    const QPixmap *bild;
    QColor farbe;
    // A held key takes the inactive look, so pressing an inactive key changes nothing on the
    // screen.
    if (isDown() && isClickAble) {
        bild = &ClickedPicture;
        farbe = GRAU;
    } else if (isAktive) {
        bild = &Released_Picture;
        farbe = TextFarbe;
    } else {
        bild = &ClickedPicture;
        farbe = GRAU;
    }
    p.drawPixmap(0, 0, *bild);
    if (text().isEmpty())
        return;
    const QRect feld(0, 2, width(), height() - 8);
    MaleText(p, feld, feld.adjusted(4, 0, -4, 0), 16, farbe, text());
}

OnOffButton::OnOffButton(int x, int y, int width, int height, QWidget *parent) : QPushButton(parent)
{
    InitBildTaste(this, x, y, width, height);
}

void OnOffButton::SetPseudoDisabled() { isPseudoDisabled = true; }
void OnOffButton::SetPseudoEnabled() { isPseudoDisabled = false; }

void OnOffButton::paintEvent(QPaintEvent *)
{
    if (isHidden())
        return;
    const QPixmap *bild;
    if (!isEnabled() || isPseudoDisabled || isDown())
        bild = &Disabled_Picture;
    else
        bild = isAktive ? &On_Picture : &Off_Picture;
    QPainter p(this);
    p.drawPixmap(0, 0, *bild);
}

ClickableLabel::ClickableLabel(QWidget *parent) : QLabel(parent) {}

void ClickableLabel::mouseReleaseEvent(QMouseEvent *)
{
    emit clicked();
}

QLabel *Beschrifte(QLabel *l, const QRect &r, int pixel, Qt::Alignment ausrichtung, bool fett)
{
    l->setGeometry(r);
    // The label keeps its own copy through setFont, so later size changes to the shared font do
    // not reach it.
    QFont &f = GemeinsameSchrift(fett);
    f.setPixelSize(pixel);
    l->setFont(f);
    l->setAlignment(ausrichtung);
    return l;
}
