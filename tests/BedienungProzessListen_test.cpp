// The process-value lists end to end under Xvfb: the running unit on its
// simulator, inputs forced and faults injected through the simulator's
// console, the page changed by a real click, the LEDs and texts read from
// screenshots (kept under the build folder for review).

#include "Application/Regler/Drpara.h"
#include "support/XvfbBedienung.h"
#include "support/ZidKonsole.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// A value of the running unit as its screens show it (the number with its
// decimals), read through the companion stand-in's value list; NaN
// without one.
double Angezeigt(const XvfbEinheit &e, const QByteArray &name)
{
    const QByteArray liste = zidBefehl(e.Root(), "send w::%%::get_param_data", 5000);
    for (const QByteArray &zeile : liste.split('\n')) {
        const QList<QByteArray> f = zeile.trimmed().split(';');
        if (f.size() >= 7 && f[1] == name)
            return f[2].toDouble() / std::pow(10.0, f[6].toInt());
    }
    return std::nan("");
}

// The number in unit-sim's status line that MUSTER's group catches; NaN
// without one.
double ImStatus(const QByteArray &status, const QString &muster)
{
    const QRegularExpressionMatch m = QRegularExpression(muster).match(QString::fromLatin1(status));
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

// A unit as built, on its factory settings: only its flow, flow-line
// pressure and cooling-water differential pressure sensors are switched
// on, and its pressures shown in bar (the factory shows none). It starts
// switched on (the pump runs) on process list 1. What the
// list and the home screen's dials show (the unit's values, read side by
// side with unit-sim's status) is the plant's own value within the one
// decimal shown.
TEST(BedienungProzessListen, FactoryUnitShowsThePlantsFlowAndPressures)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    installiereZidStandIn(e.Root());
    SpeichereVorStart(e, {{EN_FLOW, 1}, {EN_PRESSURE_VL, 1}, {EN_DIA_BOARD, 1}, {EN_DIFFPRESS_CW, 1},
                          {DRUCK_EINHEITEN, 1}, {CONTROL_ON, 1}, {STATUS_BUTTONS, 0x100}});
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
    ASSERT_TRUE(WarteAufLeiste(e)) << qPrintable(e.EinheitLog());

    const struct {
        QByteArray parameter;
        QString status; // its value in unit-sim's status line
    } groessen[] = {
        {"ISTWERT_DURCHFLUSS", QStringLiteral(R"( flow (\S+) l/min)")},
        {"ISTWERT_DRUCK_VL", QStringLiteral(R"( l/min (\S+) bar)")},
        {"ISTWERT_DRUCK_DIFF_COOLW", QStringLiteral(R"(cooling-dp (\S+) bar)")},
    };
    // Compared while both sides stand still: unit-sim's values are the same
    // before and after the unit's are read, and the pump delivers.
    double einheit[3] = {}, anlage[3] = {};
    const bool passt = WarteBis(e, 60000, [&] {
        const QByteArray vorher = e.Simulator("status");
        for (int i = 0; i < 3; ++i)
            einheit[i] = Angezeigt(e, groessen[i].parameter);
        const QByteArray nachher = e.Simulator("status");
        bool ok = ImStatus(nachher, groessen[0].status) > 30.0;
        for (int i = 0; i < 3; ++i) {
            anlage[i] = ImStatus(nachher, groessen[i].status);
            ok = ok && anlage[i] == ImStatus(vorher, groessen[i].status) && std::fabs(einheit[i] - anlage[i]) <= 0.1;
        }
        return ok;
    });
    for (int i = 0; i < 3; ++i)
        std::printf("%s: unit %.1f, unit-sim %.2f\n", groessen[i].parameter.constData(), einheit[i], anlage[i]);
    EXPECT_TRUE(passt) << "flow " << einheit[0] << " / " << anlage[0] << " l/min, flow-line pressure " << einheit[1]
                       << " / " << anlage[1] << " bar, cooling-water differential pressure " << einheit[2] << " / "
                       << anlage[2] << " bar";
    EXPECT_NEAR(anlage[2], 3.0, 0.01) << "the plant's cooling water";

    // For review: the list with the three values, then the home screen
    // with its dials.
    const QImage liste = e.Bildschirm();
    ASSERT_FALSE(liste.isNull());
    liste.save(Ordner() + QStringLiteral("/xvfb_werkseinstellung_prozessliste.png"));
    ASSERT_TRUE(Klick(e, QPoint(20, 51)));
    QThread::msleep(2500);
    e.Bildschirm().save(Ordner() + QStringLiteral("/xvfb_werkseinstellung_home.png"));
    EXPECT_TRUE(e.LaeuftEinheit());
}

// Pixels of the content area (below the navigation bar) in which A and B
// differ.
// Pixels of the content area that differ, leaving out the rectangles OHNE.
int Abweichungen(const QImage &a, const QImage &b, const std::vector<QRect> &ohne = {})
{
    int n = 0;
    for (int y = 100; y < 480; ++y)
        for (int x = 0; x < 800; ++x) {
            const QPoint p(x, y);
            if (std::none_of(ohne.begin(), ohne.end(), [&](const QRect &r) { return r.contains(p); }))
                n += PixelBei(a, x, y) != PixelBei(b, x, y);
        }
    return n;
}

// The screen once two screenshots 300 ms apart agree in the content area
// (at most 5 s), or a null image.
QImage Ruhig(const XvfbEinheit &e)
{
    QImage vorher = e.Bildschirm();
    for (int i = 0; i < 16 && e.LaeuftEinheit(); ++i) {
        QThread::msleep(300);
        QImage jetzt = e.Bildschirm();
        if (!jetzt.isNull() && !vorher.isNull() && Abweichungen(vorher, jetzt) == 0)
            return jetzt;
        vorher = jetzt;
    }
    return QImage();
}

// The rectangle around the pixels of the content area in which A and B
// differ (empty when they agree).
QRect AbweichungsRahmen(const QImage &a, const QImage &b)
{
    QRect r;
    for (int y = 100; y < 480; ++y)
        for (int x = 0; x < 800; ++x)
            if (PixelBei(a, x, y) != PixelBei(b, x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

// The screen once its content area has stayed the same for STILL ms (at
// most MS in all), or a null image: a trend stands still once its curves
// are flat across the whole chart. UNRUHIG, when given, is told where the
// page changed last.
QImage Still(const XvfbEinheit &e, int still, int ms, QRect *unruhig = nullptr)
{
    const qint64 ende = jetzt() + ms;
    QImage vorher = e.Bildschirm();
    qint64 seit = jetzt();
    while (jetzt() < ende && e.LaeuftEinheit()) {
        QThread::msleep(250);
        const QImage bild = e.Bildschirm();
        if (bild.isNull() || vorher.isNull() || Abweichungen(vorher, bild) != 0) {
            if (unruhig && !bild.isNull() && !vorher.isNull())
                *unruhig = AbweichungsRahmen(vorher, bild);
            vorher = bild;
            seit = jetzt();
        } else if (jetzt() - seit >= still) {
            return bild;
        }
    }
    return QImage();
}

// Pixels of the content area in which A and B show different things: a
// colour channel differs by more than a text's edge smoothing can make it
// (a text drawn at another place or a fraction of a pixel aside shades its
// edges a few steps differently; another digit or unit text differs by
// far more on many pixels).
int Unterschiede(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 100; y < 480; ++y)
        for (int x = 0; x < 800; ++x) {
            const QColor p = PixelBei(a, x, y), q = PixelBei(b, x, y);
            n += std::abs(p.red() - q.red()) > 16 || std::abs(p.green() - q.green()) > 16 ||
                 std::abs(p.blue() - q.blue()) > 16;
        }
    return n;
}

// The plant's readings held: the pages stand still, and a page shown
// across a unit change can equal the page opened afresh. The water
// (channel 0) and the flow-line pressure (channel 7) lie where the value a
// unit change converts in place and the value then read anew in the new
// unit round apart: 43.4 degC shows 43, converted 109 degF, read anew 110
// degF; 2.57 bar shows 2.6, converted 38 psi, read anew 37 psi, and 37 psi
// converted back is 2.5 bar, read anew 2.6. The others read the same
// either way (38 degC is 100.4 degF, 1.2 bar 17.4 psi).
constexpr const char *FESTE_WERTE[] = {
    "set 0 43.4", "set 1 43",  "set 2 38",  "set 3 43",   "set 4 43",   "set 5 0",    "set 6 30", "set 7 2.57",
    "set 8 1.2",  "set 9 43",  "set 10 20", "set 11 25",  "set 12 40",  "set 13 3.0", "set 14 2.0", "set 15 0",
};
// The trend's curves stand still only once they are flat across its
// minute: a step of one digit between the samples converted and those read
// anew would travel through it. For the trend the two read the same
// (43 degC is 109.4 degF, 2.5 bar 36.25 psi).
constexpr const char *TREND_WERTE[] = {"set 0 43", "set 7 2.5"};

// The home screen, process list 1 and the trend, each shown while the
// companion writes GRAD_C_F, DRUCK_EINHEITEN and DURCHFLUSS_EINHEITEN (degC,
// bar, l/min <-> degF, psi, m3/h), the plant's readings held: once the page
// has followed and stands still, it is the same page as the page opened
// afresh by the arrows, pixel for pixel but for the shading of text edges:
// no old unit text, no number in the old unit, and the trend's converted
// curves where the fresh chart draws them (its zoom of one minute, so that
// the held readings fill it). Read through the companion, the set point is
// the converted number, and the water and the flow-line pressure are the
// plant's readings read anew in the new units, where converting them in
// place gives other numbers (on home and list 1). Then the language written
// the same way: the pages in English. The pictures compared are kept under
// the build folder.
TEST(BedienungProzessListen, ShownPagesFollowUnitsWrittenThroughTheCompanionUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    e.SimKonfig = QStringLiteral("noise_c = 0\n");
    e.VorEinheit = [&] {
        for (const char *befehl : FESTE_WERTE)
            if (!e.Simulator(befehl).contains("ok"))
                return false;
        return true;
    };
    installiereZidStandIn(e.Root());
    // Six curves and the minute on the trend; no film sensor, so that home's
    // fourth dial shows the external sensor alone rather than taking turns
    // with the film's every 5 s (the page would never stand still).
    SpeichereVorStart(e, {{EN_FLOW, 1}, {EN_PRESSURE_VL, 1}, {DRUCK_EINHEITEN, 1}, {SOLLWERT1, 47}, {GRAPH_RES, 0},
                          {STATUS_BUTTONS, 0x77}, {EN_SENSOR_FILM, 0}});
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
    ASSERT_TRUE(WarteAufLeiste(e)) << qPrintable(e.EinheitLog());
    auto schreibe = [&](const QByteArray &name, int wert) {
        const QByteArray antwort =
            zidBefehl(e.Root(), "send w::%%::set_param::%%::" + name + "::%%::" + QByteArray::number(wert), 5000);
        EXPECT_TRUE(antwort.contains("ok")) << name.constData() << ": " << antwort.constData();
    };
    const QPoint links = Inhalt(89, 353), rechts = Inhalt(706, 353);
    auto blaettere = [&](QPoint pfeil) {
        const QImage vorher = e.Bildschirm();
        ASSERT_TRUE(Klick(e, pfeil));
        ASSERT_FALSE(Warte(e, Frist(5000), [&](const QImage &i) { return Abweichungen(i, vorher) > 200; }).isNull());
    };
    auto bild = [](const char *seite, const char *was) {
        return Ordner() + QStringLiteral("/xvfb_einheiten_%1_%2.png").arg(QLatin1String(seite), QLatin1String(was));
    };
    const struct {
        const char *name;
        QPoint hin, neu1, neu2; // the way to the page, and away and back
        int grad;               // written there
        // The water and the flow-line pressure read anew after the change,
        // and what converting them in place gave.
        double istwert, druck, istwertUmgerechnet, druckUmgerechnet;
    } seiten[] = {
        {"home", {}, rechts, links, 1, 110, 37, 109, 38},
        {"list1", rechts, rechts, links, 0, 43, 2.6, 43, 2.5},
        {"trend", rechts, links, rechts, 1, 109, 36, 109, 36},
    };
    for (const auto &seite : seiten) {
        SCOPED_TRACE(seite.name);
        const bool trend = seite.name == std::string("trend");
        if (trend) {
            for (const char *befehl : TREND_WERTE)
                ASSERT_TRUE(e.Simulator(befehl).contains("ok")) << befehl;
        }
        if (!seite.hin.isNull()) {
            blaettere(seite.hin);
            if (trend)
                blaettere(seite.hin);
        }
        // The trend once its minute is filled with the held readings.
        const QImage vorher = trend ? Still(e, Frist(2500), Frist(120000)) : Ruhig(e);
        ASSERT_FALSE(vorher.isNull());
        vorher.save(bild(seite.name, "vorher"));
        const int andere = seite.grad ? 2 : 1;
        schreibe("GRAD_C_F", seite.grad);
        schreibe("DRUCK_EINHEITEN", andere);
        schreibe("DURCHFLUSS_EINHEITEN", andere);
        ASSERT_FALSE(Warte(e, Frist(5000), [&](const QImage &i) { return Abweichungen(i, vorher) > 200; }).isNull())
            << "the page follows the units";
        // Each write may make the page anew at the bar's next tick, which a
        // busy machine may hold back for a while: the page as it stands once
        // it has stood still for two seconds.
        QRect unruhig;
        const QImage gefolgt = Still(e, Frist(2000), Frist(20000), &unruhig);
        if (gefolgt.isNull())
            e.Bildschirm().save(bild(seite.name, "gefolgt_unruhig"));
        ASSERT_FALSE(gefolgt.isNull()) << "the page did not stand still after the change (it changed last in "
                                       << unruhig.x() << "," << unruhig.y() << " " << unruhig.width() << "x"
                                       << unruhig.height() << "): " << qPrintable(bild(seite.name, "gefolgt_unruhig"));
        gefolgt.save(bild(seite.name, "gefolgt"));
        // The followed page's numbers, read through the companion: the
        // water and the pressure read anew in the new units.
        const double sollwert = Angezeigt(e, "SOLLWERT1"), istwert = Angezeigt(e, "ISTWERT"),
                     druck = Angezeigt(e, "ISTWERT_DRUCK_VL");
        blaettere(seite.neu1);
        blaettere(seite.neu2);
        const QImage frisch = Still(e, Frist(2000), Frist(20000));
        ASSERT_FALSE(frisch.isNull());
        frisch.save(bild(seite.name, "frisch"));
        const int unterschiede = Unterschiede(gefolgt, frisch);
        EXPECT_EQ(unterschiede, 0) << "the page that followed the units and the page opened afresh: "
                                   << qPrintable(bild(seite.name, "gefolgt")) << " and "
                                   << qPrintable(bild(seite.name, "frisch"));
        if (unterschiede != 0) { // kept apart from the next run's pictures
            gefolgt.save(bild(seite.name, "gefolgt_abweichend"));
            frisch.save(bild(seite.name, "frisch_abweichend"));
        }
        EXPECT_EQ(sollwert, seite.grad ? 117.0 : 47.0);
        EXPECT_EQ(istwert, seite.istwert) << "converted in place: " << seite.istwertUmgerechnet;
        EXPECT_EQ(druck, seite.druck) << "converted in place: " << seite.druckUmgerechnet;
        EXPECT_EQ(Angezeigt(e, "ISTWERT"), seite.istwert) << "on the page opened afresh";
        EXPECT_EQ(Angezeigt(e, "ISTWERT_DRUCK_VL"), seite.druck) << "on the page opened afresh";
    }

    // English, written the same way: the trend, list 1 and home follow.
    const QImage deutsch = Ruhig(e);
    schreibe("SPRACHE_WAHL", 1);
    ASSERT_FALSE(Warte(e, Frist(5000), [&](const QImage &i) { return Abweichungen(i, deutsch) > 200; }).isNull());
    Ruhig(e).save(Ordner() + QStringLiteral("/xvfb_einheiten_trend_en.png"));
    blaettere(links);
    blaettere(links);
    Ruhig(e).save(Ordner() + QStringLiteral("/xvfb_einheiten_list1_en.png"));
    blaettere(links);
    Ruhig(e).save(Ordner() + QStringLiteral("/xvfb_einheiten_home_en.png"));
    EXPECT_TRUE(e.LaeuftEinheit());
}

} // namespace

