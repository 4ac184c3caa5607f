// Units and the language written from outside (the companion's console)
// while the operator works on the screen, end to end under Xvfb with real
// clicks: the list keypad keeps its entry across a unit change and takes it
// in the unit it showed (converted, or refused and opened again in the new
// unit); the function menu and the alarm log follow a new language within
// a second. The screenshots are kept for review.

#include "Application/Menu.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Konfiguration.h"
#include "support/Warte.h"
#include "support/XvfbBedienung.h"
#include "support/XvfbEinheit.h"
#include "support/ZidKonsole.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

const QPoint EINSTELLUNGEN(325, 50), FUNKTIONEN(235, 50), ALARMLOG(415, 50);
// The list keypad: its SAVE key, and a probe point of its key "4".
const QPoint SAVE = Taste(212, 207);
const QPoint TASTENFELD_PUNKT = Taste(74, 69) - QPoint(28, 28);

void Foto(const QImage &img, const QString &name) { img.save(Ordner() + QStringLiteral("/") + name + QStringLiteral(".png")); }

bool TastenfeldOffen(const QImage &i) { return Ist(i, TASTENFELD_PUNKT, TASTE); }
bool ListeDa(const QImage &i) { return Ist(i, Inhalt(8, 9), KACHEL); }

// Settings, then the tile (X, Y) of the settings screen: its list.
bool OeffneListe(const XvfbEinheit &e, QPoint tile)
{
    if (!Klick(e, EINSTELLUNGEN)
        || Warte(e, Frist(10000), [](const QImage &i) { return Ist(i, QPoint(291, 51), DUNKELBLAU) && !ListeDa(i); })
               .isNull())
        return false;
    return Klick(e, Inhalt(tile.x() + 89, tile.y() + 46)) && !Warte(e, Frist(10000), ListeDa).isNull();
}

T_INTEGER16 Gespeichert(const XvfbEinheit &e, T_INTEGER16 p) { return T_INTEGER16(Tripel(e, p).value(0)); }

// The companion writes parameter P; true once the unit answered that it
// took it.
bool VonAussen(const XvfbEinheit &e, T_INTEGER16 p, int wert)
{
    const QByteArray antwort = zidBefehl(
        e.Root(), "send w::%%::set_param::%%::" + BegleiterId(p) + "::%%::" + QByteArray::number(wert), Frist(10000));
    return antwort.contains("ok");
}

// The list keypad open with an entry typed while the companion changes the
// unit: the keypad stays (the list used to close it within 0.6 s), the
// tile keeps the entry. In the temperature list "96" typed in degC, above
// the set point's top (95 degC, 203 degF): "too big", nothing stored, the
// keypad open again in degF, where "200" is stored. In the alarm list "5.5"
// l/min, the companion switching the language to English first (the keypad
// stays with its entry), is stored as 0.3 m3/h.
TEST(AenderungVonAussenBedienung, ListKeypadTakesItsEntryInTheUnitItShowedUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    installiereZidStandIn(e.Root());
    SpeichereVorStart(e, {{GRAD_C_F, 0}, {SOLLWERT1, 30}, {EN_FLOW, 1}, {DURCHFLUSS_EINHEITEN, 1}, {ALARM_FLOW2, 10}});
    // The lists as the unit shows them with the flow measured.
    load_mb_konstanten(0);
    load_mb_konstanten(0);
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
    ASSERT_TRUE(WarteAufLeiste(e)) << qPrintable(e.EinheitLog());

    const struct {
        const char *name;
        QPoint kachel; // of the settings screen
        const sMenu &menu;
        eParameterTabelle p;
        eParameterTabelle einheit;
        int nach;
        int sprache; // SPRACHE_WAHL the companion writes before the unit
        const char *getippt;
        int gespeichert;    // -1: refused
        int umgerechnet;    // after a refusal: the value before, converted
        const char *danach; // typed after the refusal
        int dann;
    } faelle[] = {
        {"temperatur", QPoint(407, 50), MenuRegelung, SOLLWERT1, GRAD_C_F, 1, 0, "96", -1, 86, "200", 200},
        {"durchfluss", QPoint(593, 50), MenuAlarm, ALARM_FLOW2, DURCHFLUSS_EINHEITEN, 2, 1, "5.5", 3, 0, nullptr, 0},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        const int slot = Slot(f.menu, f.p);
        ASSERT_GE(slot, 0);
        ASSERT_TRUE(OeffneListe(e, f.kachel)) << "the list";
        int offset = 0;
        const QPoint kachel = ZeigeSlot(e, slot, offset);
        ASSERT_TRUE(Klick(e, kachel));
        const QImage geoeffnet = Warte(e, Frist(10000), TastenfeldOffen);
        ASSERT_FALSE(geoeffnet.isNull()) << "the keypad";
        // The keypad closes itself 10 s after its last key: from here on
        // each step waits for what it is to see, not for a fixed time.
        Tippe(e, f.getippt);
        const QRect kachelFlaeche(kachel - QPoint(160, 29), QSize(320, 58));
        const QImage getippt =
            Warte(e, Frist(3000), [&](const QImage &i) { return Unterschied(i, geoeffnet, kachelFlaeche) > 20; });
        ASSERT_FALSE(getippt.isNull()) << "the entry on its tile";
        Foto(getippt, QStringLiteral("liste_tastenfeld_%1_vorher_de").arg(QLatin1String(f.name)));
        const QRect liste(Inhalt(4, 5), QSize(320, 370));
        const QString sprache = f.sprache ? QStringLiteral("en") : QStringLiteral("de");
        QImage vorDerEinheit = getippt;
        if (f.sprache != 0) {
            ASSERT_TRUE(VonAussen(e, SPRACHE_WAHL, f.sprache));
            // The list's names follow; the keypad stays with its entry.
            vorDerEinheit =
                Warte(e, Frist(3000), [&](const QImage &i) { return Unterschied(i, getippt, liste) > 200; });
            ASSERT_FALSE(vorDerEinheit.isNull()) << "the list in English";
            Foto(vorDerEinheit, QStringLiteral("liste_tastenfeld_%1_vorher_en").arg(QLatin1String(f.name)));
            ASSERT_TRUE(TastenfeldOffen(vorDerEinheit)) << "a new language closed the keypad";
        }

        ASSERT_TRUE(VonAussen(e, f.einheit, f.nach));
        // The list follows at its next refresh, the other tiles in the new
        // unit; the keypad outlasts it (it used to close in the same tick).
        const QImage nachher =
            Warte(e, Frist(3000), [&](const QImage &i) { return Unterschied(i, vorDerEinheit, liste) > 50; });
        ASSERT_FALSE(nachher.isNull()) << "the list in the new unit";
        Foto(nachher, QStringLiteral("liste_tastenfeld_%1_nachher_%2").arg(QLatin1String(f.name), sprache));
        ASSERT_TRUE(TastenfeldOffen(nachher)) << "the keypad closed by itself";

        ASSERT_TRUE(Klick(e, SAVE));
        if (f.gespeichert >= 0) {
            EXPECT_TRUE(WarteBis(e, Frist(10000), [&] { return Gespeichert(e, f.p) == f.gespeichert; }))
                << Gespeichert(e, f.p);
            continue;
        }
        const QImage box = Warte(e, Frist(10000), [](const QImage &i) { return Ist(i, BOX_PUNKT, BOX); });
        ASSERT_FALSE(box.isNull()) << "the message";
        ASSERT_TRUE(WarteBis(e, Frist(10000), [&] { return Gespeichert(e, f.einheit) == f.nach; }));
        Foto(box, QStringLiteral("liste_tastenfeld_%1_zu_gross_%2").arg(QLatin1String(f.name), sprache));
        ASSERT_TRUE(e.KlickInBox(OK_TASTE));
        const QImage wieder = Warte(e, Frist(10000), [](const QImage &i) { return !Ist(i, BOX_PUNKT, BOX); });
        ASSERT_FALSE(wieder.isNull());
        QThread::msleep(Frist(500));
        Foto(e.Bildschirm(), QStringLiteral("liste_tastenfeld_%1_wieder_offen_%2").arg(QLatin1String(f.name), sprache));
        ASSERT_TRUE(TastenfeldOffen(e.Bildschirm())) << "the keypad open again";
        EXPECT_TRUE(WarteBis(e, Frist(10000), [&] { return Gespeichert(e, f.p) == f.umgerechnet; }))
            << "nothing of the entry stored: " << Gespeichert(e, f.p);
        Tippe(e, f.danach);
        ASSERT_TRUE(Klick(e, SAVE));
        EXPECT_TRUE(WarteBis(e, Frist(10000), [&] { return Gespeichert(e, f.p) == f.dann; })) << Gespeichert(e, f.p);
    }
    EXPECT_TRUE(e.LaeuftEinheit());
}

// The alarm log, then the function menu, on screen while the companion
// writes the language, English and then German again: each time the screen
// follows within a second (the event heading and the entry's text; the
// keys' labels) and shows what it shows opened afresh.
TEST(AenderungVonAussenBedienung, FunctionMenuAndAlarmLogFollowALanguageWrittenFromOutsideUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    installiereZidStandIn(e.Root());
    SpeichereVorStart(e, {{SPRACHE_WAHL, 0}});
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
    ASSERT_TRUE(WarteAufLeiste(e)) << qPrintable(e.EinheitLog());

    const struct {
        const char *name;
        QPoint taste, andere;
        QRect texte; // the event heading and the first entry's text; the lower row's labels
    } seiten[] = {
        {"alarmlog", ALARMLOG, FUNKTIONEN, QRect(Inhalt(201, 5), QSize(390, 85))},
        {"funktionen", FUNKTIONEN, ALARMLOG, QRect(Inhalt(95, 280), QSize(615, 36))},
    };
    for (const auto &s : seiten) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(Klick(e, s.taste));
        QThread::msleep(Frist(1500));
        for (int nach : {1, 0}) {
            SCOPED_TRACE(nach);
            const QImage vorher = e.Bildschirm();
            ASSERT_TRUE(VonAussen(e, SPRACHE_WAHL, nach));
            // Within a second of the answer (the screenshots' own poll added).
            ASSERT_FALSE(Warte(e, Frist(1300), [&](const QImage &i) {
                             return Unterschied(i, vorher, s.texte) > 200;
                         }).isNull())
                << "the texts did not change within a second";
            QThread::msleep(Frist(500));
            const QImage jetzt = e.Bildschirm();
            Foto(jetzt, QStringLiteral("%1_sprache_von_aussen_%2").arg(QLatin1String(s.name), nach ? "en" : "de"));
            // The screen opened afresh in the new language shows the same.
            ASSERT_TRUE(Klick(e, s.andere));
            QThread::msleep(Frist(1500));
            ASSERT_TRUE(Klick(e, s.taste));
            QThread::msleep(Frist(1500));
            EXPECT_LT(Unterschied(e.Bildschirm(), jetzt, s.texte), 20) << "as the screen opened afresh";
        }
    }
    EXPECT_TRUE(e.LaeuftEinheit());
}

} // namespace
