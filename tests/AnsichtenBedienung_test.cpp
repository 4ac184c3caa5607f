// The screens as an operator meets them, end to end under Xvfb with real
// clicks, on a unit with distributor 1 and a diagnosis board, in German and
// then in English chosen from outside (through the companion): the info
// key marks every screen of the info area; a question open while the
// language changes takes the new language; the circuit labels follow at
// once; the alarm value's keypad lies under the navigation bar; in degF and
// psi the distributor service screen, the process list and the keypad show
// the units in force. Every screen is kept as a screenshot
// (ansicht_<language>_<screen>.png) for review.

#include "Application/Regler/Drpara.h"
#include "support/XvfbBedienung.h"
#include "support/XvfbEinheit.h"
#include "support/ZidKonsole.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

const QPoint HOME_TASTE(55, 50), INFO_TASTE(145, 50), MENUE_TASTE(235, 50);
// A point of the info key's face clear of its picture: dark blue while it is
// the current key, light blue while it leads somewhere.
const QPoint INFO_FLAECHE(110, 51);
const QColor FREI(80, 150, 200);
// Keys of the info screen, the distributor pages and the home carousel.
const QPoint KONTAKT = Inhalt(90 + 41, 250 + 41), LOGBUCH = Inhalt(360 + 41, 250 + 41),
             WERKSRESET = Inhalt(340 + 42, 80 + 42);
const QPoint LINKS = Inhalt(89, 353), RECHTS = Inhalt(706, 353);
const QPoint WV_SERVICE = Inhalt(5 + 50, 5 + 15), WV_ZURUECK = Inhalt(682 + 26, 10 + 20);
const QPoint ALARMWERT = Inhalt(110 + 43, 50 + 44);
const QPoint KONTAKT_ZURUECK = Inhalt(10 + 25, 320 + 25);
// The small box's left key, and the box's text area.
const QPoint NEIN_TASTE(260, 340);
const QRect BOX_TEXT(180, 110, 440, 200);
// The circuits page's heading (the board's label) and its circuit labels.
const QRect KOPF(200, 110, 400, 30);
const QRect KREISE(83, 100 + 57 + 150, 712, 45);

class Ansichten {
public:
    explicit Ansichten(XvfbEinheit &e) : e_(e) {}

    // Opens a screen by a click and takes it once it has settled.
    QImage Oeffne(QPoint wo, const QString &name)
    {
        Klick(e_, wo);
        QThread::msleep(Frist(1500));
        const QImage bild = e_.Bildschirm();
        bild.save(Ordner() + QStringLiteral("/ansicht_%1_%2.png").arg(sprache, name));
        return bild;
    }
    // Writes NAME := WERT through the companion; true when taken.
    bool Schreibe(const char *name, int wert)
    {
        const QByteArray antwort = zidBefehl(
            e_.Root(), QByteArray("send w::%%::set_param::%%::") + name + "::%%::" + QByteArray::number(wert), 10000);
        return antwort.startsWith("0\n");
    }

    QString sprache = QStringLiteral("de");

private:
    XvfbEinheit &e_;
};

TEST(AnsichtenBedienung, InfoAreaQuestionLabelsKeypadAndUnitsInBothLanguagesUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    installiereZidStandIn(e.Root());
    SpeichereVorStart(e, {{GER_KONF_QVM_WQX, 1}, {EN_DIA_BOARD, 1}, {EN_DIFFPRESS_CW, 1}, {DRUCK_EINHEITEN, 1}});
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
    ASSERT_TRUE(WarteAufLeiste(e)) << qPrintable(e.EinheitLog());
    ASSERT_TRUE(VerteilerAbgleichJa(e)) << qPrintable(e.EinheitLog());
    Ansichten a(e);

    QImage kreiseDe;
    for (const char *sprache : {"de", "en"}) {
        SCOPED_TRACE(sprache);
        a.sprache = QLatin1String(sprache);

        // The info area: the info key marks the info screen, the log book
        // and the contacts. On the log book it leads back to the info screen
        // (the log book has no back key of its own); on the contacts it
        // cannot be pressed, their own back key leads there.
        const QRect inhalt(0, 100, 800, 380);
        const QImage home = a.Oeffne(HOME_TASTE, QStringLiteral("home"));
        EXPECT_TRUE(Ist(home, INFO_FLAECHE, FREI));
        const QImage info = a.Oeffne(INFO_TASTE, QStringLiteral("info"));
        EXPECT_TRUE(Ist(info, INFO_FLAECHE, DUNKELBLAU));
        for (const QPoint unterseite : {LOGBUCH, KONTAKT}) {
            const QImage bild = a.Oeffne(unterseite, unterseite == LOGBUCH ? QStringLiteral("logbuch")
                                                                           : QStringLiteral("kontakt"));
            EXPECT_TRUE(Ist(bild, INFO_FLAECHE, DUNKELBLAU)) << unterseite.x();
            EXPECT_GT(Unterschied(bild, info, inhalt), 2000) << unterseite.x() << ": the screen opened";
            const QImage zurueck =
                a.Oeffne(unterseite == LOGBUCH ? INFO_TASTE : KONTAKT_ZURUECK, QStringLiteral("info_zurueck"));
            EXPECT_LT(Unterschied(zurueck, info, inhalt), 200) << unterseite.x() << ": back on the info screen";
        }

        // The alarm value's keypad: below the bar, the bar unchanged.
        a.Oeffne(MENUE_TASTE, QStringLiteral("menue"));
        const QImage tastenfeld = a.Oeffne(ALARMWERT, QStringLiteral("alarmwert"));
        const QPoint ort = TastenfeldOrt(tastenfeld);
        EXPECT_GE(ort.y(), 100) << "keypad at " << ort.x() << "," << ort.y();
        EXPECT_TRUE(Ist(tastenfeld, QPoint(400, 97), LEISTE)) << "the bar's lower edge in sight";
        Klick(e, Tastenfeld(ort, 20, 30)); // back: nothing typed, it closes
        ASSERT_FALSE(Warte(e, Frist(5000), [](const QImage &i) { return TastenfeldOrt(i).x() < 0; }).isNull());

        // The distributor circuits (home's left arrow): the labels.
        a.Oeffne(HOME_TASTE, QStringLiteral("home"));
        const QImage kreise = a.Oeffne(LINKS, QStringLiteral("verteiler"));
        a.Oeffne(WV_SERVICE, QStringLiteral("verteiler_service"));
        a.Oeffne(WV_ZURUECK, QStringLiteral("verteiler"));
        if (kreiseDe.isNull()) {
            kreiseDe = kreise;
        } else {
            EXPECT_GT(Unterschied(kreise, kreiseDe, KREISE), 200) << "circuit labels in English";
            EXPECT_GT(Unterschied(kreise, kreiseDe, KOPF), 100) << "the board's label in English";
        }

        if (a.sprache == QLatin1String("de")) {
            // A question open (factory reset) while English is chosen from
            // outside: it takes the new language; "cancel" leaves it.
            a.Oeffne(INFO_TASTE, QStringLiteral("info"));
            const QImage frageDe = a.Oeffne(WERKSRESET, QStringLiteral("frage"));
            ASSERT_TRUE(Ist(frageDe, BOX_PUNKT, BOX)) << "the factory reset's question";
            ASSERT_TRUE(a.Schreibe("SPRACHE_WAHL", 1));
            const QImage frageEn = Warte(e, Frist(5000), [&](const QImage &i) {
                return Unterschied(i, frageDe, BOX_TEXT) > 300;
            });
            ASSERT_FALSE(frageEn.isNull()) << "the open question stayed German";
            frageEn.save(Ordner() + QStringLiteral("/ansicht_en_frage.png"));
            ASSERT_TRUE(e.KlickInBox(NEIN_TASTE));
            ASSERT_FALSE(Warte(e, Frist(5000), [](const QImage &i) { return !Ist(i, BOX_PUNKT, BOX); }).isNull());
        }
    }

    // degF and psi: the distributor service screen, process list 1 with the
    // cooling water's differential pressure, the alarm value's keypad.
    ASSERT_TRUE(a.Schreibe("GRAD_C_F", 1));
    ASSERT_TRUE(a.Schreibe("DRUCK_EINHEITEN", 2));
    a.sprache = QStringLiteral("en_fahrenheit_psi");
    a.Oeffne(HOME_TASTE, QStringLiteral("home"));
    a.Oeffne(LINKS, QStringLiteral("verteiler"));
    a.Oeffne(WV_SERVICE, QStringLiteral("verteiler_service"));
    a.Oeffne(HOME_TASTE, QStringLiteral("home"));
    a.Oeffne(RECHTS, QStringLiteral("liste1"));
    a.Oeffne(MENUE_TASTE, QStringLiteral("menue"));
    const QPoint ort = TastenfeldOrt(a.Oeffne(ALARMWERT, QStringLiteral("alarmwert")));
    EXPECT_GE(ort.y(), 100);
    Klick(e, Tastenfeld(ort, 20, 30));
    EXPECT_TRUE(e.LaeuftEinheit());
}

} // namespace
