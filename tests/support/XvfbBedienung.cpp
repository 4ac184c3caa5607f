#include "support/XvfbBedienung.h"

#include "Application/Regler/ParameterVorhanden.h"

#include <QDateTime>
#include <QDir>
#include <QThread>

QString Ordner()
{
    const QString o = qEnvironmentVariable("ZRP2_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(o);
    return o;
}

QImage Warte(const XvfbEinheit &e, int ms, const std::function<bool(const QImage &)> &bedingung)
{
    const qint64 bis = QDateTime::currentMSecsSinceEpoch() + ms;
    QImage img;
    do {
        img = e.Bildschirm();
        if (!img.isNull() && bedingung(img))
            return img;
        QThread::msleep(100);
    } while (QDateTime::currentMSecsSinceEpoch() < bis && e.LaeuftEinheit());
    return QImage();
}

bool WarteBis(const XvfbEinheit &e, int ms, const std::function<bool()> &bedingung)
{
    const qint64 bis = QDateTime::currentMSecsSinceEpoch() + ms;
    while (QDateTime::currentMSecsSinceEpoch() < bis && e.LaeuftEinheit()) {
        if (bedingung())
            return true;
        QThread::msleep(50);
    }
    return bedingung();
}

bool WarteAufLeiste(const XvfbEinheit &e)
{
    if (Warte(e, 60000, [](const QImage &i) { return Ist(i, QPoint(590, 5), LEISTE); }).isNull())
        return false;
    while (e.LaufzeitMs() < 6000)
        QThread::msleep(50);
    return true;
}

bool Ist(const QImage &img, QPoint p, const QColor &farbe) { return PixelBei(img, p.x(), p.y()) == farbe; }

QPoint Inhalt(int x, int y) { return QPoint(x, 100 + y); }

bool Klick(const XvfbEinheit &e, QPoint p)
{
    return e.XDoTool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

QPoint Kachel(int m) { return Inhalt(164, 34 + 62 * m); }

QPoint Taste(int x, int y) { return Inhalt(396 + x + 32, 5 + y + 32); }

QPoint Ziffer(int d)
{
    if (d == 0)
        return Taste(74, 207);
    return Taste(5 + 69 * ((d - 1) % 3), 69 * ((d - 1) / 3));
}

void Tippe(const XvfbEinheit &e, const char *text)
{
    const QPoint punkt = Taste(143, 207);
    for (const char *c = text; *c; ++c)
        Klick(e, *c == '.' ? punkt : Ziffer(*c - '0'));
}

int Slot(const sMenu &menu, const std::function<bool(const sMenuItem &)> &passt)
{
    int k = 0;
    for (int i = 0; i < menu.i32CountOfMenuItems; ++i) {
        const sMenuItem &it = menu.pMenuItems[i];
        const bool da = it.ParamIndex < 0 ? ist_eintrag_vorhanden(&it, 0) : ist_parameter_vorhanden(it.ParamIndex, it.Zone, 0);
        if (!da)
            continue;
        if (passt(it))
            return k;
        ++k;
    }
    return -1;
}

int Slot(const sMenu &menu, eParameterTabelle p)
{
    return Slot(menu, [p](const sMenuItem &it) { return it.ParamIndex == p; });
}

int Slot(const sMenu &menu, const sMenu *sub)
{
    return Slot(menu, [sub](const sMenuItem &it) { return it.UnterMenu == sub; });
}

QPoint ZeigeSlot(const XvfbEinheit &e, int slot, int &offset)
{
    while (slot - offset > 5) {
        Klick(e, Inhalt(358, 274)); // one line down
        ++offset;
    }
    QThread::msleep(300);
    return Kachel(slot - offset);
}
