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
