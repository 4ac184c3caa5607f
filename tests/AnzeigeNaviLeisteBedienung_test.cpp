// The running unit under Xvfb as an operator meets it: the logo from the
// program's own resources from the first second, a locked navigation bar
// whose disabled keys read apart from the key of the screen shown, and the
// on/off key switched by plain xdotool clicks (press and release at once,
// shorter than the sequence control's 50 ms pass). Screenshots go to
// <build>/screenshots/.

#include "Application/Regler/Drpara.h"
#include "support/XvfbBedienung.h"
#include "support/XvfbEinheit.h"

#include <QFile>
#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QColor AUS(98, 104, 110), EIN(60, 165, 85), FREI(80, 150, 200), GESPERRT(232, 232, 232);
// Probe points inside the key faces, clear of their glyphs.
const QPoint HOME(20, 51), SERVICE(110, 51), FUNKTIONEN(200, 51), EINSTELLUNGEN(290, 51), EINAUS(706, 55);
const QPoint EINAUS_MITTE(741, 55);

// Share of the logo's pixels that IMG shows at the logo's place.
double LogoAnteil(const QImage &img)
{
    const QImage logo(qEnvironmentVariable("ZRP2_SOURCE_DIR") + QStringLiteral("/data/images/logo.png"));
    if (logo.isNull() || img.isNull())
        return 0.0;
    // The label (29,23) 742x434 shows the logo centred on the window's white.
    const QPoint ort(29 + (742 - logo.width()) / 2, 23 + (434 - logo.height()) / 2);
    int gleich = 0, gezaehlt = 0;
    for (int y = 0; y < logo.height(); y += 7) {
        for (int x = 0; x < logo.width(); x += 7) {
            ++gezaehlt;
            gleich += PixelBei(img, ort.x() + x, ort.y() + y) == logo.pixelColor(x, y);
        }
    }
    return double(gleich) / gezaehlt;
}

TEST(NaviLeisteBedienung, LogoFromTheStartLockedKeysReadApartAndPlainClicksSwitchUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    // The key lock on: device functions and settings cannot be used.
    SpeichereVorStart(e, {{SPERRE_EIN, 1}});
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);

    // The start-up picture, from the first second on (later only when the
    // machine is too loaded to map the window by then).
    while (e.LaufzeitMs() < 1000)
        QThread::msleep(20);
    const QImage logo = Warte(e, 4000, [](const QImage &i) { return LogoAnteil(i) > 0.95; });
    ASSERT_FALSE(logo.isNull()) << "no logo before the bar " << qPrintable(e.EinheitLog().right(2000));
    logo.save(Ordner() + QStringLiteral("/start_logo.png"));
    std::printf("logo on screen %lld ms after start\n", static_cast<long long>(e.LaufzeitMs()));

    // The locked bar: the home page's key current, service free, the locked
    // keys pale grey, all three apart.
    ASSERT_TRUE(WarteAufLeiste(e)) << qPrintable(e.EinheitLog().right(2000));
    const QImage leiste = e.Bildschirm();
    leiste.save(Ordner() + QStringLiteral("/leiste_gesperrt.png"));

    // The pictures the tests read from the server's framebuffer file are
    // the pictures a client gets from the server (the clock may tick in
    // between: one of a few tries matches exactly).
    bool gleich = false;
    for (int versuch = 0; versuch < 5 && !gleich; ++versuch) {
        const QImage vorher = e.Bildschirm(), werkzeug = e.BildschirmUeberWerkzeug(), nachher = e.Bildschirm();
        ASSERT_EQ(werkzeug.size(), QSize(800, 480));
        gleich = werkzeug == vorher || werkzeug == nachher;
    }
    EXPECT_TRUE(gleich) << "the framebuffer file and zrp2-screenshot differ";
    QFile fb(e.BildDatei());
    ASSERT_TRUE(fb.open(QIODevice::ReadOnly));
    const QByteArray xwd = fb.readAll();
    EXPECT_TRUE(XwdBild(xwd.left(xwd.size() - 1)).isNull()) << "a file one byte short of its pixels";
    EXPECT_TRUE(XwdBild(xwd.left(99)).isNull()) << "a header cut short";
    EXPECT_TRUE(Ist(leiste, HOME, DUNKELBLAU));
    EXPECT_TRUE(Ist(leiste, SERVICE, FREI));
    EXPECT_TRUE(Ist(leiste, FUNKTIONEN, GESPERRT));
    EXPECT_TRUE(Ist(leiste, EINSTELLUNGEN, GESPERRT));
    EXPECT_NE(PixelBei(leiste, FUNKTIONEN.x(), FUNKTIONEN.y()), PixelBei(leiste, HOME.x(), HOME.y()));
    EXPECT_TRUE(Ist(leiste, EINAUS, AUS));

    // A plain click (no hold) switches on; the next one switches off.
    ASSERT_TRUE(Klick(e, EINAUS_MITTE));
    const QImage ein = Warte(e, 20000, [](const QImage &i) { return Ist(i, EINAUS, EIN); });
    ASSERT_FALSE(ein.isNull()) << "the click switched the unit on";
    EXPECT_TRUE(WarteBis(e, 20000, [&] { return e.Simulator("status").contains("pump 100%"); }))
        << e.Simulator("status").constData();
    ein.save(Ordner() + QStringLiteral("/leiste_ein_geklickt.png"));
    ASSERT_TRUE(Klick(e, EINAUS_MITTE));
    const QImage aus = Warte(e, 20000, [](const QImage &i) { return Ist(i, EINAUS, AUS); });
    ASSERT_FALSE(aus.isNull()) << "the second click switched the unit off";
    EXPECT_TRUE(WarteBis(e, 20000, [&] { return e.Simulator("status").contains("pump   0%"); }))
        << e.Simulator("status").constData();
    EXPECT_TRUE(e.LaeuftEinheit());
}

} // namespace
