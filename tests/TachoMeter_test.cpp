// Dial and bar gauges: dial picture by status, text colour, marker place.

#include "Application/Tools/TachoMeter.h"
#include "support/Pixel.h"

#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Paints one widget twice with only the status changed, so differences between the pictures come
// from the status. Off uses the neutral dial and differs in the colour of its texts.
TEST(TachoMeterTest, OffGaugeShowsTheNeutralDialWithGreyTexts)
{
    QWidget eltern;
    TachoMeter t(&eltern);
    t.setGeometry(0, 0, 198, 91);
    t.StrName = QStringLiteral("MMMM");
    t.TachoStatus = TACHO_NIX;
    const QImage nix = Bild(&t);
    t.TachoStatus = TACHO_OFF;
    const QImage aus = Bild(&t);
    const QImage dial = QPixmap(sFkt_TachoBild(TACHO_NIX)).toImage().convertToFormat(QImage::Format_ARGB32);
    // The picture has the size of the widget, so a pixel has the same coordinates in both.
    ASSERT_EQ(dial.size(), QSize(198, 91));
    EXPECT_EQ(aus.pixelColor(10, 85), dial.pixelColor(10, 85));
    EXPECT_EQ(aus.copy(0, 40, 198, 51), nix.copy(0, 40, 198, 51)) << "same dial below the name";
    // The box of the caption. Black in it means normal text; the grey 160, 160, 164 is Qt::gray.
    const QRect name(5, 10, 188, 22);
    EXPECT_TRUE(HatFarbe(nix, name, Qt::black));
    EXPECT_FALSE(HatFarbe(aus, name, Qt::black));
    EXPECT_TRUE(HatFarbe(aus, name, QColor(160, 160, 164)));
    EXPECT_EQ(sFkt_TachoBild(TACHO_ROT), QStringLiteral(":images/Navi/Tacho/tacho_rot"));
    // A status without a picture of its own falls back to the neutral dial.
    EXPECT_EQ(sFkt_TachoBild(99), sFkt_TachoBild(TACHO_NIX));

    QSignalSpy klick(&t, &TachoMeter::clicked);
    QTest::mouseClick(&t, Qt::LeftButton);
    EXPECT_EQ(klick.count(), 1);
}

TEST(TachoMeterTest, LongCaptionIsSetSmallerToFitTheDial)
{
    QWidget eltern;
    TachoMeter t(&eltern);
    t.setGeometry(0, 0, 198, 91);
    t.TachoStatus = TACHO_GRUEN;
    t.StrName = QStringLiteral("Supply pressure [psi] and more");
    const QImage img = Bild(&t);
    const QRect name(5, 10, 188, 22);
    // Also guards the search below: with no black pixel at all, links would stay 198 and rechts 0,
    // and both limits would pass.
    EXPECT_TRUE(HatFarbe(img, name, Qt::black));
    // A text cut off at the box would reach both of its edges.
    int links = 198, rechts = 0;
    for (int y = name.top(); y <= name.bottom(); ++y)
        for (int x = 0; x < 198; ++x)
            if (img.pixelColor(x, y) == QColor(Qt::black)) {
                links = std::min(links, x);
                rechts = std::max(rechts, x);
            }
    EXPECT_GT(links, 5);
    EXPECT_LT(rechts, 193);
}

// Every dial picture with the widest texts the home screen gives a gauge:
// the arc lies whole inside the card, no text stands on the arc or its
// notches, and the range texts stand under the two ends of the arc.
TEST(TachoMeterTest, TextsStandClearOfTheArcWhoseEndsCarryTheRange)
{
    // The colour of the bare card. Inside the border, each pixel of another colour is taken as
    // part of the arc.
    const QColor KARTE(250, 250, 250);
    const struct {
        const char *name, *wert, *min, *max;
    } texte[] = {
        {"Durchfluss [l/min]", "12.5", "1.0", "40"},
        {"Supply pressure [bar]", "120.5", "0.5", "10"},
        {"Film [\u00b0F]", "----", "100", "880"},
        {"Return [\u00b0C]", "57", "", "88"},
    };
    // The four pictures are measured one by one, since each could place its arc differently.
    for (eTachoStatus status : {TACHO_GRUEN, TACHO_GELB, TACHO_ROT, TACHO_NIX}) {
        const QImage dial = QPixmap(sFkt_TachoBild(status)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(dial.size(), QSize(198, 91));
        // The arc: what differs from the card inside its rounded border.
        QRect bogen;
        for (int y = 3; y < 88; ++y)
            for (int x = 3; x < 195; ++x)
                if (dial.pixelColor(x, y) != KARTE)
                    bogen |= QRect(x, y, 1, 1);
        ASSERT_FALSE(bogen.isEmpty()) << status;
        EXPECT_GE(bogen.top(), 32) << "below the caption";
        EXPECT_LT(bogen.bottom(), 53) << "above the range texts, far from the card's lower edge";
        EXPECT_TRUE(bogen.left() >= 10 && bogen.left() < 25) << "left end over the lower range text";
        EXPECT_TRUE(bogen.right() > 173 && bogen.right() < 188) << "right end over the upper range text";
        EXPECT_NE(dial.pixelColor(99, 90), KARTE) << "the card's border closes below";

        for (const auto &t : texte) {
            QWidget eltern;
            TachoMeter m(&eltern);
            // Same size as the dial picture, which the comparison pixel by pixel below relies on.
            m.setGeometry(0, 0, 198, 91);
            m.TachoStatus = status;
            // Painted before the texts are set, so what differs from the full picture is text and
            // nothing else.
            const QImage leer = Bild(&m);
            m.StrName = QString::fromUtf8(t.name);
            m.setText(QString::fromLatin1(t.wert));
            m.StrMin = QString::fromLatin1(t.min);
            m.StrMax = QString::fromLatin1(t.max);
            const QImage voll = Bild(&m);
            // Counts pixels that a text changed and where the bare dial is not card-coloured. The
            // whole picture is searched here, so a text touching the card's border counts as well.
            int aufBogen = 0;
            for (int y = 0; y < 91; ++y)
                for (int x = 0; x < 198; ++x)
                    if (voll.pixel(x, y) != leer.pixel(x, y) && dial.pixelColor(x, y) != KARTE)
                        ++aufBogen;
            EXPECT_EQ(aufBogen, 0) << status << " " << t.name << " " << t.wert;
        }
    }
}

// The range covers 125 rows, with the smallest value at the bottom. 50 of 100 lies 62.5 rows above
// 157, at 94.5, and 94 is expected. Values outside the range stop at its ends: -20 gives 157 and
// 130 gives 32.
TEST(BarSliderTest, MarkerMapsTheRangeOntoY157To32)
{
    QWidget eltern;
    BarSlider b(0, 0, 40, 200, 0, 100, &eltern);
    const struct {
        int wert, y;
    } faelle[] = {{0, 157}, {100, 32}, {50, 94}, {-20, 157}, {130, 32}};
    for (const auto &f : faelle) {
        b.setValue(f.wert);
        EXPECT_EQ(b.i32Fkt_MarkerY(), f.y) << f.wert;
    }
    b.setValue(50);
    QImage img = Bild(&b);
    // The marker is black at its own row, and five rows further down the grey of the bar shows
    // again.
    EXPECT_EQ(img.pixelColor(20, 94), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(20, 99), QColor(192, 192, 192));
    b.ShowSchiebebalken = false;
    img = Bild(&b);
    // The marker is the only black in the gauge, so with it switched off none may be left
    // anywhere.
    EXPECT_FALSE(HatFarbe(img, b.rect(), Qt::black));

    // A negative lower bound maps to the bottom row 157, just as 0 did before.
    b.setRange(-50, 50);
    b.InitNew();
    b.setValue(-50);
    EXPECT_EQ(b.i32Fkt_MarkerY(), 157);
}

} // namespace
