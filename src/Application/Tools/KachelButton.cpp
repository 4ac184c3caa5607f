/*
 * Draws each widget afresh from its size and its members as they stand when Qt asks for a paint;
 * no picture is kept between paints. Backgrounds come first, then the fields, then the texts,
 * because each layer covers the one before. The tile texts go through MaleText, which picks a size
 * that fits and sets it on the one shared font before drawing.
 */
#include "Application/Tools/KachelButton.h"

#include "Application/Tools/ClickButton.h"
#include "global.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

const QColor GRAU(160, 160, 164);
const QColor HELLGRAU(192, 192, 192);

void SetzeSchrift(QPainter &p, int pixel)
{
    // This is a reference: the new size stays in the shared font after the paint, so a user of
    // that font cannot count on the size it set earlier.
    QFont &f = GemeinsameSchrift();
    f.setPixelSize(pixel);
    p.setFont(f);
}

// Draws TEXT centred in FELD at 18 px, or smaller when it would not fit;
// names and choice texts may also break between words.
void MaleText(QPainter &p, const QRect &feld, const QString &text, bool umbrechen)
{
    // Measuring and drawing use the same flags; otherwise a text measured as wrapped could be
    // drawn on one line and overrun its field.
    const int flags = Qt::AlignCenter | (umbrechen ? Qt::TextWordWrap : 0);
    SetzeSchrift(p, i32Fkt_PassendePixelIn(text, feld, 18, flags));
    p.drawText(feld, flags, text);
}

} // namespace

KachelButton::KachelButton(int x, int y, int width, int height, QWidget *parent) : QPushButton(parent)
{
    setGeometry(x, y, width, height);
}

void KachelButton::paintEvent(QPaintEvent *event)
{
    const bool gedrueckt = isDown();
    QColor stift, fuellung;
    if (bDeactivated) {
        stift = gedrueckt ? Qt::black : Qt::white;
        fuellung = gedrueckt ? HELLGRAU : QColor(40, 75, 100);
    } else {
        stift = gedrueckt ? Qt::black : Qt::white;
        fuellung = gedrueckt ? QColor(Qt::white) : QColor(80, 150, 200);
    }
    const int w = width(), h = height(), h2 = h / 2;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(stift);
    p.setBrush(fuellung);
    p.drawRect(event->rect());

    if (IstMenu) {
        MaleText(p, QRect(5, 2, w - 10, h - 5), TextOben, true);
        return;
    }
    MaleText(p, QRect(5, 2, w - 10, h2 - 5), TextOben, false);

    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // With a height of 80, h2 is 40: the name takes rows 2 to 36 and the white field rows 39 to
    // 73.
    p.drawRoundedRect(QRect(6, h2 - 1, w - 12, h2 - 5), 4, 4);
    if (IstTextPara) {
        MaleText(p, QRect(6, h2, w - 12, h2 - 6), TextUnten, false);
        return;
    }
    // While an entry runs the old value stays grey until something else is typed.
    const QRect wertFeld(86, h2, w - 172, h2 - 6);
    // Typing the old value again also shows it grey: with "20" as the old value, "2" is black and
    // "20" grey.
    if (!bDeactivated && (TextUnten == QLatin1String("_") || TextUnten == AlterText)) {
        p.setPen(GRAU);
        MaleText(p, wertFeld, AlterText, false);
    } else {
        p.setPen(Qt::black);
        MaleText(p, wertFeld, TextUnten, false);
    }
    p.setPen(GRAU);
    // The limits take 80 px at each side and the value the rest: at a width of 380 they start at 6
    // and 294, the value spans 86 to 293. A tile must be wider than 172 px to leave the value any
    // room.
    MaleText(p, QRect(6, h2, 80, h2 - 6), MinValue, false);
    MaleText(p, QRect(w - 86, h2, 80, h2 - 6), MaxValue, false);
}

AuswahlKachel::AuswahlKachel(int x, int y, int width, int height, QWidget *parent) : QPushButton(parent)
{
    setGeometry(x, y, width, height);
}

void AuswahlKachel::paintEvent(QPaintEvent *event)
{
    const bool gedrueckt = isDown();
    const bool aus = !isEnabled();
    if (aus && !gedrueckt)
        return;
    const int w = width(), h = height();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (gedrueckt) {
        p.setPen(Qt::white);
        p.setBrush(Qt::white);
        p.drawRect(event->rect());
    } else {
        const QColor kachel = bWertErlaubt ? QColor(51, 130, 179) : QColor(31, 78, 107);
        p.setPen(Qt::black);
        p.setBrush(kachel);
        p.drawRect(event->rect());
        p.setPen(QPen(Qt::black, 4));
        // An unchosen tile fills the inner field with its own colour, so that only the black frame
        // stands out.
        p.setBrush(bWertErlaubt ? QColor(Qt::white) : kachel);
        p.drawRoundedRect(QRect(7, 7, w - 14, h - 14), 5, 5);
    }
    if (aus)
        return;
    p.setPen(gedrueckt || bWertErlaubt ? Qt::black : Qt::white);
    MaleText(p, QRect(12, 9, w - 24, h - 18), text(), true);
}

ScrollRad::ScrollRad(QWidget *parent) : QLabel(parent)
{
    setGeometry(0, 0, 50, 80);
    grabGesture(Qt::SwipeGesture);
}

void ScrollRad::SetLevel(int iLevel)
{
    Level = iLevel;
    repaint();
}

void ScrollRad::paintEvent(QPaintEvent *event)
{
    const QRect r = event->rect();
    const int x0 = r.left(), y0 = r.top();
    // At the set width of 50, d is 12: the bars start at x 12, between side lines at 7 and 42.
    const int d = (width() - 25) / 2;
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawRect(r);
    p.setPen(QPen(QColor(66, 72, 77), 2));
    p.drawLine(x0 + d - 5, y0 + 4, x0 + d - 5, y0 + 26);
    p.drawLine(x0 + d + 30, y0 + 4, x0 + d + 30, y0 + 26);
    for (int i = 0; i < 5; ++i) {
        const QColor farbe = i == Level ? QColor(Qt::white) : QColor(123, 139, 148);
        p.setPen(farbe);
        p.setBrush(farbe);
        // A height of 0 leaves just a horizontal stroke, 1 px thick since setPen with a plain
        // colour replaced the 2 px pen.
        p.drawRect(x0 + d, y0 + 4 + 5 * i, 24, 0);
    }
}

LocationDots::LocationDots(int x, int y, int SeitenValue, int SeiteMaxValue, QWidget *parent)
    : QWidget(parent), Value(SeitenValue), MaxValue(SeiteMaxValue)
{
    if (x == -1)
        x = 400 - 15 * SeiteMaxValue;
    // Four pages give x 340 and a width of 128; the last dot covers 95 to 106 within it.
    setGeometry(x, y, 32 * SeiteMaxValue, 20);
}

void LocationDots::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < MaxValue; ++i) {
        const QColor farbe = i + 1 == Value ? QColor(112, 111, 111) : QColor(179, 178, 178);
        p.setPen(farbe);
        p.setBrush(farbe);
        p.drawEllipse(QRect(20 + 25 * i, 2, 12, 12));
    }
}

void vFkt_ZeichneZeilenTrenner(QPainter &p, int breite, const QColor &oben, const QColor &unten)
{
    // The painter keeps the UNTEN pen afterwards, so a caller sets its own before drawing on.
    p.setPen(oben);
    p.drawLine(0, 0, breite - 1, 0);
    p.setPen(unten);
    p.drawLine(0, 1, breite - 1, 1);
}
