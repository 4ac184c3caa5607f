// The log-book screen end to end under Xvfb, as the service technician
// uses it: the running unit with its clock held at one moment through the
// host root, its log book written before the start or between visits, real
// clicks through xdotool on the info screen's key, the page keys, the
// rows' keys, the text keyboard and the delete question; screenshots under
// the build folder for review.

#include "support/XvfbBedienung.h"
#include "support/XvfbEinheit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QDateTime JETZT(QDate(2026, 3, 3), QTime(14, 5, 0, 500));
const qint64 JETZT_MS = JETZT.toMSecsSinceEpoch();
const qint64 TAG_MS = 86400000;
const QColor BLAU(80, 150, 200), BLASS(232, 232, 232);
const QPoint SERVICE(145, 50);

QByteArray Zeile(qint64 ms, const QByteArray &text) { return QByteArray::number(ms) + '#' + text + "\r\n"; }

QByteArray Eintraege(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += Zeile(JETZT_MS - (n - i) * 60000, "Eintrag " + QByteArray::number(i));
    return b;
}

// A probe of the key face (clear of the glyph) of row R's edit key.
QPoint EditFlaeche(int r) { return Inhalt(30 + 595 + 24, 27 + 58 * r + 6 + 4); }
QPoint EditMitte(int r) { return Inhalt(30 + 595 + 24, 27 + 58 * r + 6 + 24); }
QPoint LoeschMitte(int r) { return Inhalt(30 + 649 + 24, 27 + 58 * r + 6 + 24); }
const QPoint RUNTER = Inhalt(745 + 25, 232 + 30), NEU = Inhalt(745 + 24, 33 + 24);
// Keys of the text keyboard (a window at (20, 126), 760x354), by the
// centres its grid gives them.
QPoint Tastatur(int x, int y) { return QPoint(20 + x, 126 + y); }
const QPoint T_O = Tastatur(640, 142), T_K = Tastatur(565, 202), T_4 = Tastatur(268, 82), T_2 = Tastatur(120, 82),
             T_CLEAR = Tastatur(50, 30), T_ENTER = Tastatur(714, 262);
const QPoint LINKS_TASTE(260, 340);

// What the six rows show: 'a' keys enabled, 'g' keys disabled, '-' hidden.
QString Zeilen(const QImage &i)
{
    QString s;
    for (int r = 0; r < 6; ++r)
        s += Ist(i, EditFlaeche(r), BLAU) ? 'a' : Ist(i, EditFlaeche(r), BLASS) ? 'g' : Ist(i, EditFlaeche(r), INHALT) ? '-' : '?';
    return s;
}

class LogbuchBedienung : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(e.Root()).mkpath(QStringLiteral("run"));
        QFile uhr(e.Root() + QStringLiteral("/run/clock-hold"));
        ASSERT_TRUE(uhr.open(QIODevice::WriteOnly));
        uhr.write(JETZT.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz")).toLatin1());
    }
    void Datei(const QByteArray &b) const
    {
        QDir(e.Root()).mkpath(QStringLiteral("home/root/logbuch"));
        QFile f(e.Root() + QStringLiteral("/home/root/logbuch/LogFile.log"));
        if (f.open(QIODevice::WriteOnly))
            f.write(b);
    }
    QByteArray LogDatei() const
    {
        QFile f(e.Root() + QStringLiteral("/home/root/logbuch/LogFile.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The service key, then the info screen's log-book key: the screen is
    // built anew and reads the file; FOTO names a screenshot of the info
    // screen. The log-book screen once its new-entry key shows.
    QImage Oeffne(const QString &foto = QString())
    {
        EXPECT_TRUE(Klick(e, SERVICE));
        const QImage info = Warte(e, 10000, [](const QImage &i) { return Ist(i, Inhalt(360 + 41, 250 + 4), BLAU); });
        EXPECT_FALSE(info.isNull());
        if (!foto.isEmpty())
            info.save(Ordner() + QLatin1Char('/') + foto + QStringLiteral(".png"));
        EXPECT_TRUE(Klick(e, Inhalt(360 + 41, 250 + 41)));
        return Warte(e, 10000, [](const QImage &i) { return Ist(i, Inhalt(745 + 24, 33 + 3), BLAU); });
    }
    // Waits until the rows show ERWARTET; the last screenshot.
    QImage WarteAufZeilen(const QString &erwartet)
    {
        QImage letztes;
        Warte(e, 5000, [&](const QImage &i) {
            letztes = i;
            return Zeilen(i) == erwartet;
        });
        return letztes;
    }

    XvfbEinheit e{qEnvironmentVariable("ZRP2_BUILD_DIR")};
};

} // namespace

TEST_F(LogbuchBedienung, PagesTheTwentyFourHourRuleAndTheKeyboardByRealClicksUnderXvfb)
{
    // Seven entries: the oldest 24 h and 1 ms old, the next exactly 24 h.
    Datei(Zeile(JETZT_MS - TAG_MS - 1, "24 h und 1 ms alt") + Zeile(JETZT_MS - TAG_MS, "genau 24 h alt") +
          Zeile(JETZT_MS - 3000, "Filter gereinigt") + Zeile(JETZT_MS - 2500, "Pumpe entlüftet") +
          Zeile(JETZT_MS - 2000, "Dichtung am Pumpenausgang erneuert, Anlage auf Leckage geprüft") +
          Zeile(JETZT_MS - 1500, "Kühlventil getauscht") + Zeile(JETZT_MS - 1000, "Probelauf ohne Befund"));
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
    ASSERT_TRUE(WarteAufLeiste(e)) << qPrintable(e.EinheitLog());
    ASSERT_FALSE(Oeffne(QStringLiteral("xvfb_info_logbuch_taste")).isNull()) << qPrintable(e.EinheitLog());

    QImage bild = WarteAufZeilen("aaaaaa");
    EXPECT_EQ(Zeilen(bild), "aaaaaa") << "six newest; exactly 24 h old can still be changed";
    bild.save(Ordner() + QStringLiteral("/xvfb_logbuch_seite0.png"));
    ASSERT_TRUE(Klick(e, RUNTER));
    bild = WarteAufZeilen("g-----");
    EXPECT_EQ(Zeilen(bild), "g-----") << "the oldest alone, 24 h and 1 ms old: disabled";
    bild.save(Ordner() + QStringLiteral("/xvfb_logbuch_seite1.png"));

    // Twelve entries: two full pages and an empty third.
    Datei(Eintraege(12));
    ASSERT_FALSE(Oeffne().isNull());
    EXPECT_EQ(Zeilen(WarteAufZeilen("aaaaaa")), "aaaaaa");
    ASSERT_TRUE(Klick(e, RUNTER));
    EXPECT_EQ(Zeilen(WarteAufZeilen("aaaaaa")), "aaaaaa");
    QThread::msleep(300);
    ASSERT_TRUE(Klick(e, RUNTER));
    bild = WarteAufZeilen("------");
    EXPECT_EQ(Zeilen(bild), "------") << "page 2 of twelve entries";
    bild.save(Ordner() + QStringLiteral("/xvfb_logbuch_seite2_leer.png"));

    // None: every row hidden.
    QFile::remove(e.Root() + QStringLiteral("/home/root/logbuch/LogFile.log"));
    ASSERT_FALSE(Oeffne().isNull());
    EXPECT_EQ(Zeilen(WarteAufZeilen("------")), "------");
    ASSERT_TRUE(Klick(e, RUNTER));
    QThread::msleep(500);
    EXPECT_EQ(Zeilen(e.Bildschirm()), "------");

    // A note typed on the keyboard: "Ok" (the keyboard starts shifted),
    // appended with the unit's time.
    const QByteArray vorher = Zeile(JETZT_MS - 5000, "erster") + "1#mit # Raute\r\n" + Zeile(JETZT_MS - 4000, "zweiter");
    Datei(vorher);
    ASSERT_FALSE(Oeffne().isNull());
    ASSERT_TRUE(Klick(e, NEU));
    ASSERT_FALSE(Warte(e, 5000, [](const QImage &i) { return !Ist(i, T_ENTER, INHALT) && !Ist(i, T_ENTER, LEISTE); }).isNull());
    QThread::msleep(300);
    for (QPoint t : {T_O, T_K})
        ASSERT_TRUE(Klick(e, t));
    e.Bildschirm().save(Ordner() + QStringLiteral("/xvfb_logbuch_tastatur.png"));
    ASSERT_TRUE(Klick(e, T_ENTER));
    ASSERT_TRUE(WarteBis(e, 5000, [&] { return LogDatei() == vorher + Zeile(JETZT_MS, "Ok"); })) << LogDatei().constData();
    bild = WarteAufZeilen("aa----");
    bild.save(Ordner() + QStringLiteral("/xvfb_logbuch_neuer_eintrag.png"));

    // "zweiter" (row 1, beside the "#" line) edited to "42": same stamp.
    ASSERT_TRUE(Klick(e, EditMitte(1)));
    ASSERT_FALSE(Warte(e, 5000, [](const QImage &i) { return !Ist(i, T_ENTER, INHALT); }).isNull());
    QThread::msleep(300);
    for (QPoint t : {T_CLEAR, T_4, T_2, T_ENTER})
        ASSERT_TRUE(Klick(e, t));
    const QByteArray bearbeitet = Zeile(JETZT_MS - 5000, "erster") + "1#mit # Raute\r\n" + Zeile(JETZT_MS - 4000, "42") +
                                  Zeile(JETZT_MS, "Ok");
    ASSERT_TRUE(WarteBis(e, 5000, [&] { return LogDatei() == bearbeitet; })) << LogDatei().constData();

    // Delete "erster" (row 2): the left key keeps it, the right key removes
    // exactly its line.
    QThread::msleep(300);
    ASSERT_TRUE(Klick(e, LoeschMitte(2)));
    const QImage frage = Warte(e, 5000, [](const QImage &i) { return Ist(i, BOX_PUNKT, BOX); });
    ASSERT_FALSE(frage.isNull());
    frage.save(Ordner() + QStringLiteral("/xvfb_logbuch_loeschen.png"));
    ASSERT_TRUE(Klick(e, LINKS_TASTE));
    ASSERT_FALSE(Warte(e, 5000, [](const QImage &i) { return !Ist(i, BOX_PUNKT, BOX); }).isNull());
    QThread::msleep(300);
    EXPECT_EQ(LogDatei(), bearbeitet);
    ASSERT_TRUE(Klick(e, LoeschMitte(2)));
    ASSERT_FALSE(Warte(e, 5000, [](const QImage &i) { return Ist(i, BOX_PUNKT, BOX); }).isNull());
    ASSERT_TRUE(e.KlickInBox(OK_TASTE));
    const QByteArray geloescht = "1#mit # Raute\r\n" + Zeile(JETZT_MS - 4000, "42") + Zeile(JETZT_MS, "Ok");
    EXPECT_TRUE(WarteBis(e, 5000, [&] { return LogDatei() == geloescht; })) << LogDatei().constData();
    EXPECT_TRUE(e.LaeuftEinheit());
}
