// Picture keys and the tappable label: which picture and text colour each
// state paints.

#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "support/Bediener.h"
#include "support/Pixel.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

const QColor ROT(200, 0, 0), GRUEN(0, 200, 0), BLAU(0, 0, 200);
const QColor GRAU(160, 160, 164);

template <class T>
void Bilder(T *t)
{
    t->Released_Picture = Farbbild(60, 40, ROT);
    t->ClickedPicture = Farbbild(60, 40, GRUEN);
}

QColor Ecke(QWidget *w) { return Bild(w).pixelColor(2, 2); }

TEST(ClickButtonTest, PictureFollowsPressedDisabledAndClickable)
{
    QWidget eltern;
    ClickButton t(0, 0, 60, 40, &eltern);
    Bilder(&t);
    EXPECT_EQ(t.geometry(), QRect(0, 0, 60, 40));
    EXPECT_EQ(t.iconSize(), QSize(60, 40));
    EXPECT_EQ(Ecke(&t), ROT);
    t.setDown(true);
    EXPECT_EQ(Ecke(&t), GRUEN);
    t.isClickAble = false;
    EXPECT_EQ(Ecke(&t), ROT) << "not clickable: pressing keeps the released picture";
    t.setDown(false);
    t.setEnabled(false);
    EXPECT_EQ(Ecke(&t), GRUEN) << "disabled without its own picture: the pressed one";
    t.Disabled_Picture = Farbbild(60, 40, BLAU);
    EXPECT_EQ(Ecke(&t), BLAU);
}

TEST(ClickButtonTest, TextIsDrawnInItsColourBelowTheMiddle)
{
    QWidget eltern;
    ClickButton t(0, 0, 60, 40, &eltern);
    Bilder(&t);
    const QImage ohne = Bild(&t);
    t.colour = Qt::white;
    t.setText(QStringLiteral("88"));
    const QImage mit = Bild(&t);
    EXPECT_TRUE(HatFarbe(mit, QRect(0, 5, 60, 35), Qt::white));
    EXPECT_FALSE(HatFarbe(mit, QRect(0, 0, 60, 9), Qt::white)) << "text centred in (0,5,w,h-5)";
    EXPECT_EQ(ohne.copy(0, 0, 60, 5), mit.copy(0, 0, 60, 5));
}

TEST(ClickTextButtonTest, ActiveShowsReleasedPictureAndOwnColourInactiveGrey)
{
    QWidget eltern;
    ClickTextButton t(0, 0, 60, 40, &eltern, BLAU);
    Bilder(&t);
    t.setText(QStringLiteral("WW"));
    const QImage erst = Bild(&t);
    QImage img = erst;
    EXPECT_EQ(img.pixelColor(2, 2), GRUEN) << "inactive looks pressed";
    EXPECT_TRUE(HatFarbe(img, t.rect(), GRAU));
    t.ToggleClick();
    img = Bild(&t);
    EXPECT_EQ(img.pixelColor(2, 2), ROT);
    EXPECT_TRUE(HatFarbe(img, t.rect(), BLAU));
    t.ToggleClick();
    EXPECT_EQ(Bild(&t), erst) << "toggled twice: the first look";
    t.setEnabled(false);
    img = Bild(&t);
    EXPECT_FALSE(HatFarbe(img, t.rect(), GRAU)) << "disabled: no text";
    EXPECT_EQ(img.pixelColor(2, 2), GRUEN);
}

TEST(OnOffButtonTest, PressedAndPseudoDisabledShowTheDisabledPicture)
{
    QWidget eltern;
    OnOffButton t(0, 0, 60, 40, &eltern);
    t.On_Picture = Farbbild(60, 40, GRUEN);
    t.Off_Picture = Farbbild(60, 40, ROT);
    t.Disabled_Picture = Farbbild(60, 40, BLAU);
    EXPECT_EQ(Ecke(&t), ROT);
    t.isAktive = true;
    EXPECT_EQ(Ecke(&t), GRUEN);
    t.setDown(true);
    EXPECT_EQ(Ecke(&t), BLAU) << "pressed, even when on";
    t.setDown(false);
    t.SetPseudoDisabled();
    EXPECT_EQ(Ecke(&t), BLAU);
    QSignalSpy klick(&t, &QPushButton::clicked);
    QTest::mouseClick(&t, Qt::LeftButton);
    EXPECT_EQ(klick.count(), 1) << "a pseudo-disabled key still takes taps";
    t.SetPseudoEnabled();
    EXPECT_EQ(Ecke(&t), GRUEN);
}

TEST(ClickableLabelTest, EveryReleaseEmitsOnceAlsoOffTheLabel)
{
    ClickableLabel l;
    l.resize(50, 20);
    QSignalSpy klick(&l, &ClickableLabel::clicked);
    QTest::mouseRelease(&l, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&l, Qt::RightButton, {}, QPoint(300, 300));
    EXPECT_EQ(klick.count(), 2);
}

TEST(ButtonSimpleTest, CornerBitsKeepCornersRoundedOthersSquare)
{
    QWidget eltern;
    ButtonSimple t(0, 0, 80, 40, &eltern);
    const QColor fuellung(80, 150, 200);
    struct Fall {
        int ecken;
        bool tl, tr, bl, br; // square?
    } faelle[] = {{15, false, false, false, false}, {5, false, true, false, true}, {10, true, false, true, false},
                  {0, true, true, true, true}};
    for (const Fall &f : faelle) {
        t.StatusEcke = T_UNSIGNED8(f.ecken);
        const QImage img = Bild(&t);
        EXPECT_EQ(img.pixelColor(0, 0) == fuellung, f.tl) << f.ecken;
        EXPECT_EQ(img.pixelColor(79, 0) == fuellung, f.tr) << f.ecken;
        EXPECT_EQ(img.pixelColor(0, 39) == fuellung, f.bl) << f.ecken;
        EXPECT_EQ(img.pixelColor(79, 39) == fuellung, f.br) << f.ecken;
    }
    t.setText(QStringLiteral("OK"));
    t.setDown(true);
    const QImage gedrueckt = Bild(&t);
    EXPECT_EQ(gedrueckt.pixelColor(40, 3), QColor(Qt::white));
    EXPECT_TRUE(HatFarbe(gedrueckt, t.rect(), Qt::black)) << "black text on white while pressed";
}

// The next message's key appears where the operator tapped the last one
// (its own tap guards it) and the GUI thread then stays busy for 0.7 s.
// Taps made meanwhile, 80 and 160 ms after the first, wait in the queue and
// are handled after the guard's half second on the handling clock: they
// are not taken. A tap made 0.6 s after the first one's release is.
TEST(ButtonSimpleTest, TapQueuedBehindABusyScreenIsNotTaken)
{
    QWidget fenster;
    fenster.resize(200, 100);
    ButtonSimple taste(10, 10, 80, 40, &fenster);
    fenster.show();
    int klicks = 0;
    QObject::connect(&taste, &QPushButton::clicked, [&] {
        if (++klicks > 1)
            return;
        taste.SperreAntippen(ButtonSimple::ANTIPP_SPERRE_MS);
        QThread::msleep(700);
    });
    const ulong t = NaechsteEingabeZeit();
    for (ulong nach : {0, 80, 160})
        StelleTippenAn(&taste, t + nach);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(klicks, 1) << "a tap queued behind the busy screen was taken";
    EXPECT_FALSE(taste.isDown());

    StelleTippenAn(&taste, t + 40 + 600);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(klicks, 2);
}

// The guard of SperreAntippenNach on the input events' own 32-bit clock (ms)
// of a window system, from AB for 500 ms: presses in the window are not
// taken, also across the clock's wrap; a press stamped before the guard
// (handled late, before the tap that set it) is; and the first press made
// after the window ends the guard, so that the same clock reading 2^32 ms
// later (the same 32-bit number) is taken.
TEST(ButtonSimpleTest, GuardOnTheInputClockAcrossItsWrap)
{
    struct Fall {
        const char *was;
        ulong ab;
        std::vector<ulong> drucke;
        int klicks;
    } faelle[] = {
        {"in the window", 5000, {5100}, 0},
        {"across the wrap", 0xFFFFFF00ul, {0x64}, 0},
        {"after the wrap, past the window", 0xFFFFFF00ul, {0x1F4}, 1},
        {"stamped before the guard", 5000, {4990}, 1},
        {"the window does not come back 2^32 ms later", 5000, {5600, 5100}, 2},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        QWidget fenster;
        fenster.resize(200, 100);
        ButtonSimple taste(10, 10, 80, 40, &fenster);
        fenster.show();
        int klicks = 0;
        QObject::connect(&taste, &QPushButton::clicked, [&] { ++klicks; });
        taste.SperreAntippenNach(f.ab, ButtonSimple::ANTIPP_SPERRE_MS);
        for (ulong t : f.drucke) {
            StelleTippenAn(&taste, t);
            QCoreApplication::sendPostedEvents();
        }
        EXPECT_EQ(klicks, f.klicks);
    }
}

} // namespace
