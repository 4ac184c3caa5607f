// The mould recipes end to end under Xvfb, as an operator uses them: the
// running unit and its simulator on a host root that holds three recipes,
// real clicks through xdotool (settings key, recipe tile, row and screen
// keys, the question and message boxes), a stick plugged into and pulled
// from the host root, screenshots from the X display under the build folder.

#include "Application/Regler/WerkzeugRezepte.h"
#include "platform/DevicePath.h"
#include "support/ParameterUmgebung.h"
#include "support/XvfbEinheit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

const QColor LEISTE(189, 188, 188);   // navigation bar
const QColor DUNKELBLAU(40, 75, 100); // pressed key
const QColor BLAU(80, 150, 200);      // key face
const QColor GRUEN(60, 165, 85);      // active recipe
const QColor AUS_GRAU(98, 104, 110);  // recipe not active
const QColor BLASS(232, 232, 232);    // key that cannot be used now
const QColor HINTER(227, 227, 227);   // screen background
const QColor BOX(1, 1, 1);            // question and message boxes

// Screen point of content point (X, Y).
QPoint Inhalt(int x, int y) { return QPoint(x, 100 + y); }
// A probe of the face (clear of the glyph) and the middle of a 49 px key at
// content (X, Y); the same in row K (row at content (30, 62 + 58 k)).
QPoint Flaeche(int x, int y) { return Inhalt(x + 24, y + 3); }
QPoint Mitte(int x, int y) { return Inhalt(x + 24, y + 24); }
QPoint ZeilenFlaeche(int k, int x, int y) { return Flaeche(30 + x, 62 + 58 * k + y); }
QPoint ZeilenMitte(int k, int x, int y) { return Mitte(30 + x, 62 + 58 * k + y); }
QPoint Aktiv(int k) { return ZeilenFlaeche(k, 0, 6); }
QPoint StickTaste(int k) { return ZeilenFlaeche(k, 498, 6); }
const QPoint LADEN(528, 10), NEU(681, 10);
const QPoint SEITE_RUNTER = Inhalt(745 + 8, 232 + 30);
// The right-hand key of a small box (questions) and of a large one (copy reports).
const QPoint JA(540, 340), OK_GROSS(630, 370);

bool Ist(const QImage &img, QPoint p, const QColor &farbe) { return PixelBei(img, p.x(), p.y()) == farbe; }
bool BoxOffen(const QImage &i) { return Ist(i, QPoint(170, 100), BOX); }
// Only the large box (copy reports) covers this point.
bool GrosseBoxOffen(const QImage &i) { return Ist(i, QPoint(80, 70), BOX); }

// Recipes NAMEN under ROOT before the unit starts there, made from the
// parameter store's values at start.
void LegeRezepte(const QString &root, const QString &ordner, const QStringList &namen)
{
    const QString vorher = platform::deviceRoot();
    platform::setDeviceRoot(root);
    StarteParameterSpeicher();
    QDir().mkpath(ordner);
    for (const QString &n : namen) {
        QFile f(ordner + n + QStringLiteral("2701010000.wzg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(baFkt_WerkzeugDateiText(n, QDateTime::currentMSecsSinceEpoch()));
    }
    platform::setDeviceRoot(vorher);
}

class Bedienung {
public:
    explicit Bedienung(XvfbEinheit &e) : e_(e) {}
    bool Klick(QPoint p) const { return e_.Klick(p); }
    QImage Warte(int ms, const std::function<bool(const QImage &)> &b) const { return e_.WarteAufBild(ms, b); }
    // Answers the open box with the key at P and waits until it is gone.
    bool Antworte(QPoint p) const
    {
        return !Warte(10000, BoxOffen).isNull() && e_.KlickInBox(p)
               && !Warte(10000, [](const QImage &i) { return !BoxOffen(i); }).isNull();
    }
    // Says yes to the question and waits for the copy report that follows.
    bool JaBisBericht() const
    {
        return !Warte(10000, BoxOffen).isNull() && !GrosseBoxOffen(e_.Bildschirm()) && e_.KlickInBox(JA)
               && !Warte(20000, GrosseBoxOffen).isNull();
    }
    void Foto(const QImage &i, const char *name) const
    {
        i.save(XvfbEinheit::ScreenshotOrdner() + QStringLiteral("/werkzeug_xvfb_") + QLatin1String(name)
               + QStringLiteral(".png"));
    }

private:
    XvfbEinheit &e_;
};

TEST(WerkzeugBedienung, RecipesArePagedAppliedLoadedAndDeletedByClicksUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    const QString root = e.Root();
    const QString stick = root + QStringLiteral("/sticks/sdb1/werkzeug/");
    QDir(root).mkpath(QStringLiteral("media"));
    LegeRezepte(root, root + QStringLiteral("/home/root/werkzeug/"), {"Eins", "Zwei", "Drei"});
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
    ASSERT_FALSE(e.WarteAufBild(60000, [](const QImage &i) { return Ist(i, QPoint(590, 5), LEISTE); }).isNull());
    while (e.LaufzeitMs() < 6000)
        QThread::msleep(50);
    Bedienung b(e);

    // Settings key, then the recipe tile of the enhanced menu.
    ASSERT_TRUE(b.Klick(QPoint(325, 50)));
    ASSERT_FALSE(b.Warte(10000, [](const QImage &i) { return Ist(i, QPoint(291, 51), DUNKELBLAU); }).isNull());
    ASSERT_TRUE(b.Klick(Inhalt(593 + 89, 150 + 46)));
    const QImage drei = b.Warte(10000, [](const QImage &i) { return Ist(i, Aktiv(2), AUS_GRAU); });
    ASSERT_FALSE(drei.isNull()) << qPrintable(e.EinheitLog());
    b.Foto(drei, "drei");
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(Ist(drei, Aktiv(k), k < 3 ? AUS_GRAU : HINTER)) << "row " << k;
    EXPECT_TRUE(Ist(drei, SEITE_RUNTER, HINTER)) << "three recipes: no page keys";
    EXPECT_TRUE(Ist(drei, Flaeche(NEU.x(), NEU.y()), BLAU));
    EXPECT_TRUE(Ist(drei, Flaeche(LADEN.x(), LADEN.y()), BLASS)) << "no stick";
    EXPECT_TRUE(Ist(drei, StickTaste(0), BLASS));

    // Apply the recipe of row 1: no question, the key turns green.
    ASSERT_TRUE(b.Klick(ZeilenMitte(1, 0, 6)));
    const QImage aktiv = b.Warte(5000, [](const QImage &i) { return Ist(i, Aktiv(1), GRUEN); });
    ASSERT_FALSE(aktiv.isNull()) << "button_on";
    b.Foto(aktiv, "aktiv");
    EXPECT_FALSE(BoxOffen(aktiv));

    // A stick with three recipes: the stick keys come on; loading them
    // gives six recipes and the page keys.
    auto aufDenStick = [&](int von, int bis) {
        QDir().mkpath(stick);
        for (int i = von; i <= bis; ++i) {
            QFile f(stick + QStringLiteral("S%1.wzg").arg(i, 2, 10, QLatin1Char('0')));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("Stick %1\r\n1\r\nEnde").arg(i).toLatin1());
        }
    };
    aufDenStick(1, 3);
    QFile(root + QStringLiteral("/dev/sdb1")).open(QIODevice::WriteOnly);
    ASSERT_FALSE(b.Warte(10000, [](const QImage &i) {
                      return Ist(i, Flaeche(LADEN.x(), LADEN.y()), BLAU) && Ist(i, StickTaste(2), BLAU);
                  }).isNull());
    auto laden = [&] {
        EXPECT_TRUE(b.Klick(Mitte(LADEN.x(), LADEN.y())));
        EXPECT_TRUE(b.JaBisBericht());
        EXPECT_TRUE(b.Antworte(OK_GROSS)) << "copy report";
    };
    laden();
    const QImage sechs =
        b.Warte(5000, [](const QImage &i) { return Ist(i, Aktiv(4), AUS_GRAU) && Ist(i, Aktiv(1), AUS_GRAU); });
    ASSERT_FALSE(sechs.isNull());
    b.Foto(sechs, "sechs");
    EXPECT_FALSE(Ist(sechs, SEITE_RUNTER, HINTER)) << "six recipes: the page keys";
    EXPECT_TRUE(Ist(sechs, Aktiv(1), AUS_GRAU)) << "after a load from the stick no recipe is active";
    EXPECT_EQ(QDir(root + QStringLiteral("/home/root/werkzeug")).entryList({"*.wzg"}, QDir::Files).size(), 6);

    // Fourteen more from the stick: twenty, and the new key is off.
    aufDenStick(4, 17);
    laden();
    const QImage zwanzig = b.Warte(5000, [](const QImage &i) { return Ist(i, Flaeche(NEU.x(), NEU.y()), BLASS); });
    ASSERT_FALSE(zwanzig.isNull()) << "twenty recipes: new key disabled";
    b.Foto(zwanzig, "zwanzig");
    EXPECT_EQ(QDir(root + QStringLiteral("/home/root/werkzeug")).entryList({"*.wzg"}, QDir::Files).size(), 20);

    // A delete enables it again.
    ASSERT_TRUE(b.Klick(ZeilenMitte(0, 600, 7)));
    ASSERT_TRUE(b.Antworte(JA));
    ASSERT_FALSE(b.Warte(5000, [](const QImage &i) { return Ist(i, Flaeche(NEU.x(), NEU.y()), BLAU); }).isNull());
    EXPECT_EQ(QDir(root + QStringLiteral("/home/root/werkzeug")).entryList({"*.wzg"}, QDir::Files).size(), 19);

    // The stick pulled: the stick service notices it at its next check
    // (once a second), the screen's next refresh (500 ms) turns the keys off;
    // the time is printed, a loaded machine stretches both.
    const qint64 gezogen = QDateTime::currentMSecsSinceEpoch();
    QFile::remove(root + QStringLiteral("/dev/sdb1"));
    const QImage ohne = b.Warte(10000, [](const QImage &i) {
        bool aus = Ist(i, Flaeche(LADEN.x(), LADEN.y()), BLASS);
        for (int k = 0; k < 5; ++k)
            aus = aus && Ist(i, StickTaste(k), BLASS);
        return aus;
    });
    const qint64 dauer = QDateTime::currentMSecsSinceEpoch() - gezogen;
    ASSERT_FALSE(ohne.isNull());
    std::printf("stick keys off %lld ms after the stick was pulled\n", dauer);
    b.Foto(ohne, "ohne_stick");
}

} // namespace
