// The process-value lists end to end under Xvfb: the running unit on its
// simulator, inputs forced and faults injected through the simulator's
// console, the page changed by a real click, the LEDs and texts read from
// screenshots (kept under the build folder for review).

#include "Application/Regler/Drpara.h"
#include "support/XvfbBedienung.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

// The lamp at P: its lit centre is a light tint of its colour.
enum class Lampe { Rot, Gruen, Andere };
Lampe LampeBei(const QImage &img, QPoint p)
{
    const QColor c = PixelBei(img, p.x(), p.y());
    if (c.green() > c.red() + 30)
        return Lampe::Gruen;
    if (c.red() > c.green() + 30)
        return Lampe::Rot;
    return Lampe::Andere;
}

// Centre of the LED of list row R in column SPALTE at position POS.
QPoint Led(int spalte, int pos) { return Inhalt(8 + 265 * spalte + 242, 24 + 24 * pos); }

// The parts of a row the name and the value take (column 0, position POS).
QRect NamenFeld(int pos) { return QRect(Inhalt(10, 7 + 24 * pos + 2), QSize(190, 24)); }
QRect WertFeld(int pos) { return QRect(Inhalt(8 + 192, 7 + 24 * pos + 2), QSize(257 - 192, 24)); }

// Pixels of IMG in R drawn in red text.
int RotePunkte(const QImage &img, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = PixelBei(img, x, y);
            n += c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }
    return n;
}

// Width of the dark text in R (0 when there is none).
int TextBreite(const QImage &img, const QRect &r)
{
    int links = r.right() + 1, rechts = r.left() - 1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = PixelBei(img, x, y);
            if (c.red() + c.green() + c.blue() < 300) {
                links = std::min(links, x);
                rechts = std::max(rechts, x);
            }
        }
    return rechts < links ? 0 : rechts - links + 1;
}

qint64 jetzt() { return QDateTime::currentMSecsSinceEpoch(); }

// Waits (at most 5 s) from T0 for a screenshot on which BEDINGUNG holds,
// and gives the time from T0 to when that screenshot was begun (-1 when
// none came): the screen changed before then.
qint64 Gezeigt(const XvfbEinheit &e, qint64 t0, const std::function<bool(const QImage &)> &bedingung,
               QImage *bild = nullptr)
{
    while (jetzt() < t0 + 5000 && e.LaeuftEinheit()) {
        const qint64 t = jetzt();
        const QImage img = e.Bildschirm();
        if (!img.isNull() && bedingung(img)) {
            if (bild)
                *bild = img;
            return t - t0;
        }
    }
    return -1;
}

TEST(BedienungProzessListen, ContactsRotationFieldAndSensorFaultUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    // The phase monitor fitted; the unit opens list 2 (page 2 in bits 8-9).
    SpeichereVorStart(e, {{EN_VOLT_MONITOR, 1}, {STATUS_BUTTONS, 17 | 0x200}});
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
    ASSERT_TRUE(WarteAufLeiste(e)) << qPrintable(e.EinheitLog());

    // List 2: set point 2 (row 17) and the rotation field (row 16) in the
    // second column.
    const QPoint sollwert2 = Led(1, 5), drehfeld = Led(1, 4);
    const QImage start = Warte(e, 10000, [&](const QImage &i) { return LampeBei(i, drehfeld) == Lampe::Gruen; });
    ASSERT_FALSE(start.isNull()) << "list 2 with the rotation field okay";
    start.save(Ordner() + QStringLiteral("/xvfb_prozessliste2.png"));
    EXPECT_TRUE(Ist(start, Inhalt(340 + 26 + 25 * 2, 353), DOT_HIER)) << "page 3 of 4";
    EXPECT_EQ(LampeBei(start, sollwert2), Lampe::Rot) << "contact open";

    // The contact forced closed: green within one pass. The screen may lag
    // a pass of the list behind the input, and the input the IO bus's
    // cycle (600 ms) and the control loop's status pass behind the console.
    // A loaded machine may add to both; the offscreen tests count the pass
    // itself in ticks.
    constexpr qint64 BUS = 600 + 150 + 1000;
    ASSERT_TRUE(e.Simulator("input 0 0x2000 0x2000").contains("ok"));
    qint64 dauer = Gezeigt(e, jetzt(), [&](const QImage &i) { return LampeBei(i, sollwert2) == Lampe::Gruen; });
    std::printf("set-point-2 contact shown within %lld ms of the input\n", dauer);
    EXPECT_GE(dauer, 0) << "set-point-2 LED green";
    EXPECT_LT(dauer, 925 + BUS);

    // A missing phase: the rotation field turns red within one pass.
    ASSERT_TRUE(e.Simulator("fault phase").contains("ok"));
    QImage phase;
    dauer = Gezeigt(e, jetzt(), [&](const QImage &i) { return LampeBei(i, drehfeld) == Lampe::Rot; }, &phase);
    std::printf("rotation-field fault shown within %lld ms of the fault\n", dauer);
    ASSERT_GE(dauer, 0) << "rotation field red";
    EXPECT_LT(dauer, 925 + BUS);
    phase.save(Ordner() + QStringLiteral("/xvfb_prozessliste2_phase.png"));
    EXPECT_TRUE(e.Simulator("input 0 0x2000 0").contains("ok"));

    // The left arrow: list 1.
    ASSERT_TRUE(Klick(e, Inhalt(89, 353)));
    const QImage liste1 = Warte(e, 10000, [](const QImage &i) { return Ist(i, Inhalt(340 + 26 + 25, 353), DOT_HIER); });
    ASSERT_FALSE(liste1.isNull()) << "list 1";
    // The return sensor (row 8): black name and a temperature.
    EXPECT_EQ(RotePunkte(liste1, NamenFeld(8)), 0);
    EXPECT_GT(TextBreite(liste1, WertFeld(8)), 30) << "a temperature with its unit";

    // An open return sensor: red name and "fail" within one pass (its
    // channel group is measured every 300 ms).
    ASSERT_TRUE(e.Simulator("fault break 2").contains("ok"));
    QImage bruch;
    dauer = Gezeigt(e, jetzt(), [](const QImage &i) { return RotePunkte(i, NamenFeld(8)) > 20; }, &bruch);
    std::printf("open return sensor shown within %lld ms of the fault\n", dauer);
    ASSERT_GE(dauer, 0) << "the return sensor's name red";
    EXPECT_LT(dauer, 888 + BUS + 300);
    bruch.save(Ordner() + QStringLiteral("/xvfb_prozessliste1_bruch.png"));
    const int breite = TextBreite(bruch, WertFeld(8));
    EXPECT_GT(breite, 12) << "\"fail\"";
    EXPECT_LT(breite, 26) << "\"fail\", not a temperature";
    EXPECT_TRUE(e.LaeuftEinheit());
}

} // namespace
