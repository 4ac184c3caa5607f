// End to end under Xvfb, as an operator uses the unit: the running unit and
// its simulator, real clicks through xdotool, screenshots taken from the X
// display (kept under the build folder for review).

#include "support/XvfbEinheit.h"

#include <QDateTime>
#include <QDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QColor LEISTE(189, 188, 188);     // bar background #bdbcbc
const QColor INHALT(227, 227, 227);     // content screens
const QColor DUNKELBLAU(40, 75, 100);   // pressed or current key
const QColor AUS(98, 104, 110), EIN(60, 165, 85);
const QColor ROT(208, 52, 44);

// Probe points inside the key faces, clear of their glyphs.
const QPoint HOME(20, 51), ALARM(380, 51), EINAUS(706, 55);

QString Ordner()
{
    const QString o = qEnvironmentVariable("ZRP2_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(o);
    return o;
}

// Waits (bounded) until BEDINGUNG holds for a screenshot; returns that one.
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

bool Ist(const QImage &img, QPoint p, const QColor &farbe) { return PixelBei(img, p.x(), p.y()) == farbe; }

TEST(Bedienung, NavigationBarStartPageOnKeyAndAlarmBlinkUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);

    // The bar replaces the logo after 5 s with the start page under it.
    QImage start = Warte(e, 60000, [](const QImage &i) { return Ist(i, QPoint(590, 5), LEISTE); });
    ASSERT_FALSE(start.isNull()) << qPrintable(e.EinheitLog());
    while (e.LaufzeitMs() < 6000)
        QThread::msleep(50);
    start = e.Bildschirm();
    start.save(Ordner() + QStringLiteral("/bedienung_start.png"));
    EXPECT_EQ(start.size(), QSize(800, 480));
    EXPECT_TRUE(Ist(start, QPoint(590, 5), LEISTE));
    EXPECT_TRUE(Ist(start, HOME, DUNKELBLAU)) << "home page shown: its key is the current one";
    EXPECT_TRUE(Ist(start, QPoint(400, 440), INHALT)) << "a content screen under the bar";
    EXPECT_TRUE(Ist(start, EINAUS, AUS));

    // Held long enough for the sequence control's 50 ms pass, the key
    // switches the unit on: the simulator sees contactor and pump running,
    // and once released the key shows its on picture.
    ASSERT_TRUE(e.XDoTool({"mousemove", QString::number(EINAUS.x() + 30), QString::number(EINAUS.y()), "mousedown", "1"}));
    QByteArray status;
    const qint64 bis = QDateTime::currentMSecsSinceEpoch() + 20000;
    while (QDateTime::currentMSecsSinceEpoch() < bis) {
        status = e.Simulator("status");
        if (status.contains("pump 100%"))
            break;
        QThread::msleep(100);
    }
    ASSERT_TRUE(e.XDoTool({"mouseup", "1"}));
    EXPECT_TRUE(status.contains("pump 100%")) << status.constData();
    const QImage ein = Warte(e, 20000, [](const QImage &i) { return Ist(i, EINAUS, EIN); });
    ASSERT_FALSE(ein.isNull()) << "the key shows its on picture";
    ein.save(Ordner() + QStringLiteral("/bedienung_ein.png"));

    // The other keys of the bar, for review: settings, functions, service.
    const struct {
        int x;
        const char *datei;
    } tasten[] = {{325, "bedienung_einstellungen.png"}, {235, "bedienung_funktionen.png"}, {145, "bedienung_service.png"}};
    for (const auto &t : tasten) {
        ASSERT_TRUE(e.XDoTool({"mousemove", QString::number(t.x), "50", "click", "1"}));
        const QPoint taste(t.x - 40 + 6, 51);
        const QImage img = Warte(e, 10000, [&](const QImage &i) { return Ist(i, taste, DUNKELBLAU); });
        EXPECT_FALSE(img.isNull()) << t.datei;
        img.save(Ordner() + QStringLiteral("/") + QString::fromLatin1(t.datei));
    }
    // A priority-2 alarm (the base board falls silent): the alarm key
    // alternates between red and the plain pressed picture.
    EXPECT_TRUE(e.Simulator("fault silent 0").contains("ok"));
    const QImage rot = Warte(e, 30000, [](const QImage &i) { return Ist(i, ALARM, ROT); });
    ASSERT_FALSE(rot.isNull()) << qPrintable(e.EinheitLog());
    rot.save(Ordner() + QStringLiteral("/bedienung_alarm.png"));
    // Red, then plain, then red again. Screenshots take a varying time, so
    // the samples do not lock onto the 1 s blink period.
    int wechsel = 0;
    QColor zuletzt = ROT;
    const qint64 blinkBis = QDateTime::currentMSecsSinceEpoch() + 20000;
    for (int i = 0; wechsel < 2 && QDateTime::currentMSecsSinceEpoch() < blinkBis; ++i) {
        const QColor jetzt = PixelBei(e.Bildschirm(), ALARM.x(), ALARM.y());
        if ((jetzt == ROT || jetzt == DUNKELBLAU) && jetzt != zuletzt) {
            ++wechsel;
            zuletzt = jetzt;
        }
        QThread::msleep(static_cast<unsigned long>((i * 137) % 400));
    }
    EXPECT_EQ(wechsel, 2) << "the alarm key blinks";

    EXPECT_TRUE(e.LaeuftEinheit());
}

} // namespace
