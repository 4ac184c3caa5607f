// The language over a restart, end to end under Xvfb, on a unit with
// distributor 1 (the simulator's board): English chosen and saved on the
// running unit, the unit killed and started again; and a fresh unit whose
// EEPROM comes with English preset. The home screen, the info screen and
// the distributor labels made at start come up in English. The screens are
// compared with those the same unit showed in German and, after the
// change, in English; the screenshots are kept for review.

#include "Application/Menu.h"
#include "Application/Regler/Drpara.h"
#include "support/XvfbBedienung.h"
#include "support/XvfbEinheit.h"

#include <QDateTime>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const QPoint HOME_TASTE(55, 50), SERVICE_TASTE(145, 50);
// The home screen's left arrow: to the distributor circuits.
const QPoint LINKS = Inhalt(5 + 89, 328 + 25);

// Screen areas: the content under the bar; on the circuits page its
// heading (the board's label) and the two rows of circuit labels.
const QRect INHALT_FLAECHE(0, 100, 800, 380);
const QRect KOPF(200, 110, 400, 30);
const QRect KREISE(83, 100 + 57 + 150, 712, 45);

struct Bilder {
    QImage home, info, kreise;
};

void Foto(const QImage &img, const QString &name) { img.save(Ordner() + QStringLiteral("/") + name + QStringLiteral(".png")); }

// Opens a screen by a click and takes it once it has settled: 1.5 s on,
// and its page painted whole (a loaded machine paints the bar's key before
// the page below it; live values may move a little).
QImage Oeffne(const XvfbEinheit &e, QPoint wo)
{
    Klick(e, wo);
    QThread::msleep(1500);
    return Ruhig(e, e.Bildschirm(), INHALT_FLAECHE, 20000, INHALT_FLAECHE.width() * INHALT_FLAECHE.height() / 20);
}

// Home, distributor circuits (from home's left arrow) and info screen.
Bilder Rundgang(const XvfbEinheit &e, const QString &name)
{
    Bilder b;
    b.home = Oeffne(e, HOME_TASTE);
    b.kreise = Oeffne(e, LINKS);
    b.info = Oeffne(e, SERVICE_TASTE);
    Foto(b.home, QStringLiteral("sprache_%1_home").arg(name));
    Foto(b.kreise, QStringLiteral("sprache_%1_verteiler").arg(name));
    Foto(b.info, QStringLiteral("sprache_%1_info").arg(name));
    Oeffne(e, HOME_TASTE);
    return b;
}

// IST is closer to the English screen EN than to the German one DE.
void Englisch(const QImage &ist, const QImage &en, const QImage &de, const char *was)
{
    const int zuEn = Unterschied(ist, en, INHALT_FLAECHE), zuDe = Unterschied(ist, de, INHALT_FLAECHE);
    EXPECT_LT(zuEn, zuDe) << was << ": " << zuEn << " pixels differ from English, " << zuDe << " from German";
}

TEST(SprachenBedienung, EnglishSurvivesAKillAndAFreshUnitStartsInItsPresetLanguageUnderXvfb)
{
    // ---- English chosen and saved, the unit killed and started again ----
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    SpeichereVorStart(e, {{GER_KONF_QVM_WQX, 1}});
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
    ASSERT_TRUE(WarteAufLeiste(e)) << qPrintable(e.EinheitLog());
    ASSERT_TRUE(VerteilerAbgleichJa(e)) << qPrintable(e.EinheitLog());
    const Bilder de = Rundgang(e, QStringLiteral("de"));

    // Settings, basic settings, the language tile: English, SAVE.
    const int slot = Slot(MenuBasic, SPRACHE_WAHL);
    ASSERT_GE(slot, 0);
    ASSERT_TRUE(Klick(e, QPoint(325, 50)));
    ASSERT_FALSE(Warte(e, 10000, [](const QImage &i) { return Ist(i, QPoint(291, 51), DUNKELBLAU); }).isNull());
    ASSERT_TRUE(Klick(e, Inhalt(35 + 89, 50 + 46)));
    ASSERT_FALSE(Warte(e, 10000, [](const QImage &i) { return Ist(i, Inhalt(8, 9), KACHEL); }).isNull());
    QString fehler;
    ASSERT_TRUE(WaehleInListe(e, slot, 1, &fehler)) << qPrintable(fehler);
    ASSERT_TRUE(WarteBis(e, 10000, [&] { return Tripel(e, SPRACHE_WAHL).value(0) == 1; })) << "English stored";
    const Bilder en = Rundgang(e, QStringLiteral("en"));
    EXPECT_GT(Unterschied(en.home, de.home, INHALT_FLAECHE), 200) << "the home screen has texts to tell";

    ASSERT_TRUE(e.StarteEinheitNachKill()) << qPrintable(e.Fehler);
    ASSERT_TRUE(WarteAufLeiste(e)) << qPrintable(e.EinheitLog());
    const Bilder neu = Rundgang(e, QStringLiteral("en_nach_kill"));
    Englisch(neu.home, en.home, de.home, "home after the restart");
    Englisch(neu.info, en.info, de.info, "info after the restart");
    // The labels made at start ("Circuit 1", "Distributor 1") were German
    // on the German start.
    EXPECT_GT(Unterschied(neu.kreise, de.kreise, KREISE), 200) << "circuit labels";
    EXPECT_GT(Unterschied(neu.kreise, de.kreise, KOPF), 100) << "the board's label";
    // They followed the change at once, before the restart.
    EXPECT_LT(Unterschied(en.kreise, neu.kreise, KREISE), Unterschied(en.kreise, de.kreise, KREISE));
    EXPECT_LT(Unterschied(en.kreise, neu.kreise, KOPF), Unterschied(en.kreise, de.kreise, KOPF));
    EXPECT_TRUE(e.LaeuftEinheit());
    e.Stoppe();

    // ---- A fresh unit with English preset ----
    XvfbEinheit f(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    SpeichereVorStart(f, {{GER_KONF_QVM_WQX, 1}, {SPRACHE_WAHL, 1}});
    ASSERT_TRUE(f.Starte()) << qPrintable(f.Fehler);
    ASSERT_TRUE(WarteAufLeiste(f)) << qPrintable(f.EinheitLog());
    ASSERT_TRUE(VerteilerAbgleichJa(f)) << qPrintable(f.EinheitLog());
    const Bilder frisch = Rundgang(f, QStringLiteral("en_voreingestellt"));
    Englisch(frisch.home, en.home, de.home, "home of the preset unit");
    Englisch(frisch.info, en.info, de.info, "info of the preset unit");
    // The same labels as after the restart, not the German ones.
    EXPECT_LT(Unterschied(frisch.kreise, neu.kreise, KREISE), Unterschied(frisch.kreise, de.kreise, KREISE));
    EXPECT_LT(Unterschied(frisch.kreise, neu.kreise, KOPF), Unterschied(frisch.kreise, de.kreise, KOPF));
    EXPECT_TRUE(f.LaeuftEinheit());
}

} // namespace
