// End to end under Xvfb: the running unit opens the trend page as its
// remembered start page, and the operator works it with real clicks:
// legend key, magnifiers, grid, enlarged chart and back, left arrow. What
// the keys store is read from the unit's EEPROM file; screenshots are kept
// under the build folder for review.

#include "Application/Anzeigen/TrendDaten.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "platform/DevicePath.h"
#include "support/ParameterUmgebung.h"
#include "support/XvfbEinheit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

const QColor LEISTE(189, 188, 188); // navigation bar
const QColor SOLLWERT(0, 188, 255); // set-point pen
const QColor LINIE(170, 170, 170);  // grid and scale bar
const QColor CHART(247, 247, 247);  // chart background
const QColor SEITE(227, 227, 227);  // trend page
const QColor GROSS(245, 245, 245);  // enlarged chart
const QColor AUS(236, 237, 238);    // legend key of a hidden curve

// The left chart's scene point (x, y) on the screen: the scene's visible
// rectangle starts at (-32.5, 12.5), the view at (20, 20) of the page, the
// page at (0, 100).
QPoint Links(int x, int y) { return QPoint(x + 52, y + 107); }
const QRect LINKES_CHART(20, 120, 350, 200);

QString Ordner()
{
    const QString o = qEnvironmentVariable("ZRP2_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(o);
    return o;
}

bool Klick(const XvfbEinheit &e, QPoint p)
{
    return e.XDoTool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

// Waits (bounded) until BEDINGUNG holds for a screenshot; returns it, or a
// null image.
QImage Warte(const XvfbEinheit &e, int ms, const std::function<bool(const QImage &)> &bedingung)
{
    const qint64 bis = QDateTime::currentMSecsSinceEpoch() + ms;
    do {
        const QImage img = e.Bildschirm();
        if (!img.isNull() && bedingung(img))
            return img;
        QThread::msleep(100);
    } while (QDateTime::currentMSecsSinceEpoch() < bis && e.LaeuftEinheit());
    return QImage();
}

// The longest horizontal run of pixels of colour FARBE in R of IMG.
int Strecke(const QImage &img, const QRect &r, const QColor &farbe)
{
    int laengste = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        int lauf = 0;
        for (int x = r.left(); x <= r.right(); ++x) {
            lauf = PixelBei(img, x, y) == farbe ? lauf + 1 : 0;
            laengste = std::max(laengste, lauf);
        }
    }
    return laengste;
}

// The stored value of parameter P in the unit's board EEPROM, or -1 when
// its triple does not check.
int Gespeichert(const XvfbEinheit &e, eParameterTabelle p)
{
    QFile f(e.Root() + QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray b = f.readAll();
    const int w = 3 * dr_parameter[p].earom_adr;
    if (2 * (w + 2) + 1 >= b.size())
        return -1;
    auto wort = [&](int i) { return quint16(quint8(b[2 * (w + i)]) | (quint8(b[2 * (w + i) + 1]) << 8)); };
    return wort(0) == wort(1) && quint16(~wort(0)) == wort(2) ? int(qint16(wort(0))) : -1;
}

bool WarteAufWert(const XvfbEinheit &e, eParameterTabelle p, int wert, int ms = 10000)
{
    const qint64 bis = QDateTime::currentMSecsSinceEpoch() + ms;
    while (QDateTime::currentMSecsSinceEpoch() < bis && e.LaeuftEinheit()) {
        if (Gespeichert(e, p) == wert)
            return true;
        QThread::msleep(50);
    }
    return Gespeichert(e, p) == wert;
}

// Stores the values in the EEPROM files of the unit's root before it starts,
// through the unit's own store in this process.
void SpeichereVorDemStart(const QString &wurzel, std::initializer_list<std::pair<eParameterTabelle, int>> werte)
{
    platform::setDeviceRoot(wurzel);
    QDir().mkpath(platform::applicationDir());
    StarteParameterSpeicher();
    for (const auto &w : werte)
        put_parameter(w.first, 0, T_INTEGER16(w.second), SPEICHERN_SOFORT, FALSE);
    platform::setDeviceRoot(QString());
}

// The scale bar of level 0 (one 50 px column at y 55) without grid lines.
bool Massstab(const QImage &i)
{
    for (int x = 200; x <= 238; ++x)
        if (PixelBei(i, Links(x, 55).x(), Links(x, 55).y()) != LINIE)
            return false;
    return PixelBei(i, Links(250, 55).x(), Links(250, 55).y()) == CHART &&
           PixelBei(i, Links(100, 60).x(), Links(100, 60).y()) == CHART;
}

TEST(TrendBedienung, TheOperatorWorksTheTrendPageUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    // Trend page remembered, grid on, set point and actual value shown; the
    // last minute (5 px a second), so that the curves grow fast.
    SpeichereVorDemStart(e.Root(), {{STATUS_BUTTONS, 0x711}, {GRAPH_RES, 0}});
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);

    // The set-point curve in its pen, in the left chart: a line up to its
    // end dot.
    const QImage start = Warte(e, 60000, [](const QImage &i) {
        return PixelBei(i, 590, 5) == LEISTE && Strecke(i, LINKES_CHART, SOLLWERT) >= 16;
    });
    ASSERT_FALSE(start.isNull()) << qPrintable(e.EinheitLog());
    start.save(Ordner() + QStringLiteral("/trend_bedienung_start.png"));
    EXPECT_EQ(PixelBei(start, Links(25, 120).x(), Links(25, 120).y()), LINIE) << "grid";

    // Legend key 0: only bit 0x001 changes, and the curve goes.
    ASSERT_TRUE(Klick(e, QPoint(15 + 95, 100 + 230 + 22)));
    EXPECT_TRUE(WarteAufWert(e, STATUS_BUTTONS, 0x710));
    const QImage ohne = Warte(e, 5000, [](const QImage &i) { return Strecke(i, LINKES_CHART, SOLLWERT) == 0; });
    ASSERT_FALSE(ohne.isNull()) << "the set-point curve is gone";
    ohne.save(Ordner() + QStringLiteral("/trend_bedienung_ohne_sollwert.png"));

    // Magnifiers: no shorter window than a minute, up to 24 hours and no
    // further, and back.
    const QPoint plus(380 + 19, 100 + 30 + 19), minus(380 + 19, 100 + 90 + 19);
    ASSERT_TRUE(Klick(e, plus));
    QThread::msleep(500);
    EXPECT_EQ(Gespeichert(e, GRAPH_RES), 0);
    for (int stufe = 1; stufe <= 4; ++stufe) {
        ASSERT_TRUE(Klick(e, minus));
        EXPECT_TRUE(WarteAufWert(e, GRAPH_RES, stufe)) << stufe;
    }
    ASSERT_TRUE(Klick(e, minus));
    QThread::msleep(500);
    EXPECT_EQ(Gespeichert(e, GRAPH_RES), 4);
    for (int stufe = 3; stufe >= 0; --stufe) {
        ASSERT_TRUE(Klick(e, plus));
        EXPECT_TRUE(WarteAufWert(e, GRAPH_RES, stufe)) << stufe;
    }

    // Grid off at level 0: the scale bar of one 10 s column, with its text
    // above it, instead of the grid lines.
    ASSERT_TRUE(Klick(e, QPoint(380 + 19, 100 + 170 + 19)));
    EXPECT_TRUE(WarteAufWert(e, STATUS_BUTTONS, 0x310));
    const QImage balken = Warte(e, 5000, Massstab);
    ASSERT_FALSE(balken.isNull()) << "the scale bar replaces the grid";
    balken.save(Ordner() + QStringLiteral("/trend_bedienung_massstab.png"));
    bool text = false;
    for (int y = Links(0, 40).y(); y < Links(0, 54).y(); ++y)
        for (int x = Links(200, 0).x(); x < Links(225, 0).x(); ++x) {
            const QColor c = PixelBei(balken, x, y);
            text = text || (c.red() == c.green() && c.green() == c.blue() && c.red() < 160);
        }
    EXPECT_TRUE(text) << "\"10s\" above the bar";

    // Enlarged temperature chart, and back: zoom, grid and keys unchanged.
    ASSERT_TRUE(Klick(e, QPoint(180 + 19, 100 + 25 + 19)));
    const QImage gross = Warte(e, 5000, [](const QImage &i) { return PixelBei(i, 400, 475) == GROSS; });
    ASSERT_FALSE(gross.isNull()) << "the enlarged chart";
    gross.save(Ordner() + QStringLiteral("/trend_bedienung_gross.png"));
    ASSERT_TRUE(Klick(e, QPoint(740 + 19, 100 + 40 + 19)));
    const QImage zurueck =
        Warte(e, 5000, [](const QImage &i) { return PixelBei(i, 400, 475) == SEITE && Massstab(i); });
    ASSERT_FALSE(zurueck.isNull()) << "the trend page with its scale bar of level 0";
    zurueck.save(Ordner() + QStringLiteral("/trend_bedienung_zurueck.png"));
    EXPECT_EQ(PixelBei(zurueck, 15 + 8, 100 + 230 + 20), AUS) << "set-point key still off";
    EXPECT_NE(PixelBei(zurueck, 15 + 8, 100 + 280 + 20), AUS) << "actual-value key still on";
    EXPECT_EQ(Gespeichert(e, GRAPH_RES), 0);
    EXPECT_EQ(Gespeichert(e, STATUS_BUTTONS), 0x310);

    // The left arrow: page bits 0x200, the others kept.
    ASSERT_TRUE(Klick(e, QPoint(10 + 89, 100 + 328 + 25)));
    EXPECT_TRUE(WarteAufWert(e, STATUS_BUTTONS, 0x210));
    EXPECT_TRUE(e.LaeuftEinheit());
}

} // namespace
