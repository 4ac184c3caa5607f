/*
 * Paints the dial and the bar afresh from their public members at every paint event. The dial
 * picks a picture by status and lays the texts over it; the bar places its marker on a straight
 * line given by m and b. These come from the range at construction and again only in InitNew(), so
 * a later setRange() needs InitNew() after it, else the marker keeps the old scale.
 */
#include "Application/Tools/TachoMeter.h"

#include "global.h"

#include <QPainter>

#include <cmath>

namespace {

void SetzeSchrift(QPainter &p, int pixel)
{
    // The size is changed on the referenced font itself and outlasts the call, so each text sets
    // its own size before it is measured or drawn.
    QFont &f = GemeinsameSchrift();
    f.setPixelSize(pixel);
    p.setFont(f);
}

} // namespace

QString sFkt_TachoBild(int status)
{
    switch (status) {
    case TACHO_GRUEN:
        return QStringLiteral(":images/Navi/Tacho/tacho_gruen");
    case TACHO_GELB:
        return QStringLiteral(":images/Navi/Tacho/tacho_gelb");
    case TACHO_ROT:
        return QStringLiteral(":images/Navi/Tacho/tacho_rot");
    default:
        return QStringLiteral(":images/Navi/Tacho/tacho_nix");
    }
}

TachoMeter::TachoMeter(QWidget *parent) : QLabel(parent) {}

void TachoMeter::paintEvent(QPaintEvent *)
{
    const int w = width();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(TachoStatus == TACHO_OFF ? QColor(160, 160, 164) : QColor(Qt::black));
    // Loaded at every paint: the pixmap cache makes this a look-up.
    p.drawPixmap(0, 0, QPixmap(sFkt_TachoBild(TachoStatus)));
    // The caption is the sensor's name and unit in the selected language:
    // a long one is set smaller rather than cut off at the dial's edges.
    const QRect name(5, 10, w - 10, 22);
    int pixel = 18;
    // The loop ends at the first size that fits, or at 12 px even if the caption is still too
    // wide.
    for (SetzeSchrift(p, pixel); pixel > 12 && p.fontMetrics().horizontalAdvance(StrName) > name.width();)
        SetzeSchrift(p, --pixel);
    p.drawText(name, Qt::AlignCenter, StrName);
    SetzeSchrift(p, 34);
    p.drawText(QRect(35, 35, 120, 40), Qt::AlignCenter, text());
    SetzeSchrift(p, 16);
    p.drawText(QRect(10, 50, 30, 20), Qt::AlignLeft | Qt::AlignTop, StrMin);
    p.drawText(QRect(w - 40, 50, 30, 20), Qt::AlignRight | Qt::AlignTop, StrMax);
}

void TachoMeter::mouseReleaseEvent(QMouseEvent *)
{
    emit clicked();
}

BarSlider::BarSlider(int x, int y, int width, int height, int min, int max, QWidget *parent)
    : QAbstractSlider(parent)
{
    setGeometry(x, y, width, height);
    setRange(min, max);
    BerechneAbbildung();
}

void BarSlider::BerechneAbbildung()
{
    // A range of zero width would divide by zero: the marker then stays at
    // the bottom.
    const int breite = maximum() - minimum();
    // Range 0 to 200 gives m = -0.625 and b = 157; value 50 then lies at 125.75, which
    // i32Fkt_MarkerY() cuts to 125. Larger values lie higher, hence the minus sign.
    m = breite != 0 ? -125.0f / float(breite) : 0.0f;
    b = 157.0f - m * float(minimum());
}

void BarSlider::InitNew()
{
    BerechneAbbildung();
    repaint();
}

int BarSlider::i32Fkt_MarkerY() const
{
    return int(std::fmaf(m, float(value()), b));
}

void BarSlider::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int y = i32Fkt_MarkerY();
    QPainter p(this);
    p.setPen(QColor(112, 111, 111));
    p.setRenderHint(QPainter::Antialiasing);
    SetzeSchrift(p, 18);
    // A picture takes precedence over the text at either end; with neither, that end stays blank.
    if (!PicMax.isNull())
        p.drawPixmap(8, 0, PicMax);
    else if (!MaxString.isEmpty())
        p.drawText(QRect(0, 0, w, 18), Qt::AlignLeft | Qt::AlignTop, MaxString);
    p.drawPixmap(8, 25, PicBar);
    if (!PicMin.isNull())
        p.drawPixmap(10, 170, PicMin);
    else if (!MinString.isEmpty())
        p.drawText(QRect(0, 170, w, 18), Qt::AlignLeft | Qt::AlignTop, MinString);
    if (ShowSchiebebalken) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::black);
        p.setBrush(Qt::black);
        // The one-pixel outline adds to the size: 39 by 1 covers 40 by 2 pixels.
        p.drawRect(0, y, 39, 1);
        p.setPen(QColor(192, 192, 192));
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(0, y + 5, 39, 1);
    }
}
