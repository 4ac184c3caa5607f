// The set-point programs end to end under Xvfb, as an operator uses them:
// the running unit and its simulator on a host root that holds seven
// program files, real clicks through xdotool (settings key, program tile,
// row keys, the text keyboard), screenshots from the X display kept under
// the build folder for review, and the program files checked on disk.

#include "support/ProgrammDateien.h"
#include "support/XvfbEinheit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QColor LEISTE(189, 188, 188);   // navigation bar
const QColor DUNKELBLAU(40, 75, 100); // pressed key
const QColor BLAU(80, 150, 200);      // key face
const QColor GRUEN(60, 165, 85);      // running program
const QColor AUS_GRAU(98, 104, 110);  // program off, unit on
const QColor HINTER(227, 227, 227);   // screen background
const QColor WEISS(255, 255, 255);

// Screen point of content point (X, Y).
QPoint Inhalt(int x, int y) { return QPoint(x, 100 + y); }
// Points of program row slot K (row at content (30, 80 + 55 k)).
QPoint Zeile(int k, int x, int y) { return Inhalt(30 + x, 80 + 55 * k + y); }
QPoint ModusFlaeche(int k) { return Zeile(k, 6, 6 + 24); }  // face of the run-mode key, off its glyph
QPoint ModusMitte(int k) { return Zeile(k, 24, 6 + 23); }   // its glyph's centre
QPoint Kopieren(int k) { return Zeile(k, 601 + 24, 7 + 24); }
QPoint KopierenFlaeche(int k) { return Zeile(k, 601 + 6, 7 + 24); }
QPoint Zahnrad(int k) { return Zeile(k, 652 + 24, 7 + 24); }
bool Ist(const QImage &img, QPoint p, const QColor &farbe) { return PixelBei(img, p.x(), p.y()) == farbe; }

// Face of the delete-step key of the step row below a program row in
// slot 0 of step S (content y 80 + 5 + 50 s + 55 k).
QPoint SchrittMinus(int k, int s) { return Inhalt(293 + 90 + 5, 80 + 55 * k + 5 + 50 * s + 12 + 17); }

TEST(ProgrammBedienung, ProgramsArePagedEditedRunAndCopiedByClicksUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    const QString ordner = e.Root() + QStringLiteral("/home/root/programm/");
    QDir().mkpath(ordner);
    auto lege = [&](const QString &name, const QByteArray &inhalt) {
        QFile f(ordner + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    };
    ASSERT_TRUE(SchreibeProgrammDatei(ordner, QStringLiteral("P1"), {sProgramm(20, 80, 10), sProgramm(80, 80, 5)}, 0,
                                      QStringLiteral("Anfahren kalt")));
    // Four steps in the earlier layout: leaving edit mode rewrites it.
    lege(QStringLiteral("P2.prog"), "Vier Schritte\r\n04:0001:\r\n00:0020:0040:0010:\r\n01:0040:0040:0020:\r\n"
                                    "02:0040:0060:0010:\r\n03:0060:0030:0015:\r\nEndeProgramm");
    for (int i = 3; i <= 7; ++i)
        ASSERT_TRUE(SchreibeProgrammDatei(ordner, QStringLiteral("P%1").arg(i), {sProgramm(25, 45, 5)}, 0,
                                          QStringLiteral("Programm %1").arg(i)));

    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
    ASSERT_FALSE(e.WarteAufBild(60000, [](const QImage &i) { return Ist(i, QPoint(590, 5), LEISTE); }).isNull());
    while (e.LaufzeitMs() < 6000)
        QThread::msleep(50);

    // Settings key, then the program tile of the enhanced menu.
    ASSERT_TRUE(e.Klick(QPoint(325, 50)));
    ASSERT_FALSE(e.WarteAufBild(10000, [](const QImage &i) { return Ist(i, QPoint(291, 51), DUNKELBLAU); }).isNull());
    ASSERT_TRUE(e.Klick(Inhalt(407 + 89, 150 + 46)));
    const QPoint neu = Inhalt(681 + 8, 20 + 24);
    QImage seite1 =
        e.WarteAufBild(10000, [&](const QImage &i) { return Ist(i, neu, BLAU) && Ist(i, KopierenFlaeche(4), BLAU); });
    ASSERT_FALSE(seite1.isNull()) << qPrintable(e.EinheitLog());
    seite1.save(XvfbEinheit::ScreenshotOrdner() + QStringLiteral("/programm_xvfb_seite1.png"));
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(Ist(seite1, KopierenFlaeche(k), BLAU)) << "row " << k;
    EXPECT_TRUE(Ist(seite1, ModusFlaeche(0), QColor(232, 232, 232))) << "unit off: run-mode keys unusable";

    // Page 2: two rows.
    const QPoint runter = Inhalt(745 + 25, 232 + 30), hoch = Inhalt(745 + 25, 140 + 30);
    ASSERT_TRUE(e.Klick(runter));
    const QImage seite2 = e.WarteAufBild(5000, [&](const QImage &i) { return Ist(i, KopierenFlaeche(2), HINTER); });
    ASSERT_FALSE(seite2.isNull());
    seite2.save(XvfbEinheit::ScreenshotOrdner() + QStringLiteral("/programm_xvfb_seite2.png"));
    EXPECT_TRUE(Ist(seite2, KopierenFlaeche(0), BLAU));
    EXPECT_TRUE(Ist(seite2, KopierenFlaeche(1), BLAU));
    for (int k = 2; k < 5; ++k)
        EXPECT_TRUE(Ist(seite2, KopierenFlaeche(k), HINTER)) << "row " << k;
    ASSERT_TRUE(e.Klick(hoch));
    ASSERT_FALSE(e.WarteAufBild(5000, [&](const QImage &i) { return Ist(i, KopierenFlaeche(4), BLAU); }).isNull());

    // The four-step program (slot 1) in edit mode: three step rows follow.
    ASSERT_TRUE(e.Klick(Zahnrad(1)));
    const QImage bearbeiten = e.WarteAufBild(5000, [&](const QImage &i) { return Ist(i, SchrittMinus(1, 3), BLAU); });
    ASSERT_FALSE(bearbeiten.isNull());
    bearbeiten.save(XvfbEinheit::ScreenshotOrdner() + QStringLiteral("/programm_xvfb_bearbeiten.png"));
    for (int s = 1; s <= 3; ++s)
        EXPECT_TRUE(Ist(bearbeiten, SchrittMinus(1, s), BLAU)) << "step row " << s;
    EXPECT_TRUE(Ist(bearbeiten, KopierenFlaeche(1), QColor(208, 52, 44))) << "the delete key";
    // Leaving edit mode rewrites the file under its own name.
    ASSERT_TRUE(e.Klick(Zahnrad(1)));
    QByteArray p2;
    EXPECT_TRUE(e.WarteBis(5000, [&] {
        QFile f(ordner + QStringLiteral("P2.prog"));
        p2 = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        return p2.contains("EndeProgramm") && p2.contains("0400:");
    })) << p2.constData();
    EXPECT_TRUE(p2.startsWith("Vier Schritte\r\n04:0001:"));
    EXPECT_TRUE(p2.contains("\r\n03:0060:0030:0015:0060:0030:0140:0086:0600:0300:")) << p2.constData();
    EXPECT_EQ(QDir(ordner).entryList({QStringLiteral("*.prog")}, QDir::Files).size(), 7);

    // The unit on: the run-mode key of row 0 cycles once, repeat, off.
    const QPoint einaus(736, 55);
    ASSERT_TRUE(e.XDoTool({"mousemove", QString::number(einaus.x()), QString::number(einaus.y()), "mousedown", "1"}));
    EXPECT_TRUE(e.WarteBis(20000, [&] { return e.Simulator("status").contains("pump 100%"); }));
    ASSERT_TRUE(e.XDoTool({"mouseup", "1"}));
    QImage bereit = e.WarteAufBild(10000, [&](const QImage &i) { return Ist(i, ModusFlaeche(0), AUS_GRAU); });
    ASSERT_FALSE(bereit.isNull()) << "on_grau once the unit is on";
    bereit.save(XvfbEinheit::ScreenshotOrdner() + QStringLiteral("/programm_xvfb_bereit.png"));
    ASSERT_TRUE(e.Klick(ModusMitte(0)));
    const QImage einmal = e.WarteAufBild(5000, [&](const QImage &i) {
        return Ist(i, ModusFlaeche(0), GRUEN) && Ist(i, ModusMitte(0), WEISS);
    });
    ASSERT_FALSE(einmal.isNull()) << "run_gruen: green with the play mark";
    einmal.save(XvfbEinheit::ScreenshotOrdner() + QStringLiteral("/programm_xvfb_einmal.png"));
    ASSERT_TRUE(e.Klick(ModusMitte(0)));
    const QImage wiederholt = e.WarteAufBild(5000, [&](const QImage &i) {
        return Ist(i, ModusFlaeche(0), GRUEN) && Ist(i, ModusMitte(0), GRUEN);
    });
    ASSERT_FALSE(wiederholt.isNull()) << "repeat_gruen: green with the circling arrows";
    wiederholt.save(XvfbEinheit::ScreenshotOrdner() + QStringLiteral("/programm_xvfb_wiederholt.png"));
    ASSERT_TRUE(e.Klick(ModusMitte(0)));
    ASSERT_FALSE(e.WarteAufBild(5000, [&](const QImage &i) { return Ist(i, ModusFlaeche(0), AUS_GRAU); }).isNull())
        << "on_grau: stopped";

    // Copy row 0 under the description typed on the text keyboard.
    ASSERT_TRUE(e.Klick(Kopieren(0)));
    const QPoint eingabe(20 + 300, 120 + 30);
    ASSERT_FALSE(e.WarteAufBild(5000, [&](const QImage &i) { return Ist(i, eingabe, WEISS); }).isNull());
    ASSERT_TRUE(e.Klick(eingabe));
    ASSERT_TRUE(e.XDoTool({"type", "--delay", "50", "Probe"}));
    const QImage tastatur = e.Bildschirm();
    tastatur.save(XvfbEinheit::ScreenshotOrdner() + QStringLiteral("/programm_xvfb_tastatur.png"));
    ASSERT_TRUE(e.XDoTool({"key", "Return"}));
    QStringList kopien;
    EXPECT_TRUE(e.WarteBis(5000, [&] {
        kopien = QDir(ordner).entryList({QStringLiteral("Probe*.prog")}, QDir::Files);
        return !kopien.isEmpty();
    }));
    ASSERT_EQ(kopien.size(), 1);
    QFile quelle(ordner + QStringLiteral("P1.prog")), kopie(ordner + kopien.first());
    ASSERT_TRUE(quelle.open(QIODevice::ReadOnly));
    ASSERT_TRUE(kopie.open(QIODevice::ReadOnly));
    const QByteArray q = quelle.readAll(), k = kopie.readAll();
    EXPECT_TRUE(k.startsWith("Probe\r\n"));
    EXPECT_EQ(k.mid(k.indexOf('\n')), q.mid(q.indexOf('\n'))) << "the same steps";
    const QImage danach = e.WarteAufBild(5000, [&](const QImage &i) { return !Ist(i, eingabe, WEISS); });
    if (!danach.isNull())
        danach.save(XvfbEinheit::ScreenshotOrdner() + QStringLiteral("/programm_xvfb_kopiert.png"));
    EXPECT_TRUE(e.LaeuftEinheit());
}

} // namespace
