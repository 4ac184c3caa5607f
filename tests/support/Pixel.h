#pragma once
// Pixel probes of painted widgets: the widget rendered into an image.

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

// The widget as painted now (its own paintEvent, offscreen).
inline QImage Bild(QWidget *w) { return w->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

// A picture of one colour, as owners load from the resources.
inline QPixmap Farbbild(int w, int h, const QColor &farbe)
{
    QPixmap p(w, h);
    p.fill(farbe);
    return p;
}

// Whether any pixel of RECT in IMG has exactly colour FARBE.
inline bool HatFarbe(const QImage &img, const QRect &rect, const QColor &farbe)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (img.pixelColor(x, y).rgb() == farbe.rgb())
                return true;
    return false;
}

// Whether IMG shows the picture NAME (a resource) with its top left at ORT:
// every opaque pixel of the picture where IMG has it (transparent parts show
// what lies behind). False for a missing picture or one that does not fit.
inline bool ZeigtBild(const QImage &img, const QPoint &ort, const QString &name)
{
    const QImage soll = QPixmap(name).toImage().convertToFormat(QImage::Format_ARGB32);
    if (soll.isNull() || !img.rect().contains(QRect(ort, soll.size())))
        return false;
    for (int y = 0; y < soll.height(); ++y)
        for (int x = 0; x < soll.width(); ++x)
            if (qAlpha(soll.pixel(x, y)) == 255 && soll.pixel(x, y) != img.pixel(ort.x() + x, ort.y() + y))
                return false;
    return true;
}
