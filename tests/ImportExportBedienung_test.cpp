// The import/export screen end to end under Xvfb, as the service technician
// uses it: the running unit with its simulator and the companion stand-in,
// a stick plugged into and pulled from the host root, real clicks through
// xdotool, screenshots under the build folder for review.

#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "platform/DevicePath.h"
#include "support/ParameterUmgebung.h"
#include "support/XvfbEinheit.h"
#include "support/ZidKonsole.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

const QColor LEISTE(189, 188, 188);
const QColor BLAU(80, 150, 200), GESPERRT(232, 232, 232), BOX(1, 1, 1);
const QPoint SERVICE(145, 50), OK_TASTE(540, 340);
// Screen points of content points.
QPoint Inhalt(int x, int y) { return QPoint(x, 100 + y); }
// The middle and a probe of the face (clear of the glyph) of a 49 px key at (X, Y).
QPoint Mitte(int x, int y) { return Inhalt(x + 24, y + 24); }
QPoint Flaeche(int x, int y) { return Inhalt(x + 24, y + 3); }
const QPoint IMPORT(85, 10), PARAMETER(150, 10), MANUAL(150, 80), PROZESS(150, 220);

QString Ordner()
{
    const QString o = qEnvironmentVariable("ZRP2_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(o);
    return o;
}

bool Ist(const QImage &img, QPoint p, const QColor &farbe) { return PixelBei(img, p.x(), p.y()) == farbe; }

QImage Warte(const XvfbEinheit &e, int ms, const std::function<bool(const QImage &)> &bedingung)
{
    const qint64 bis = QDateTime::currentMSecsSinceEpoch() + ms;
    do {
        const QImage img = e.Bildschirm();
        if (!img.isNull() && bedingung(img))
            return img;
        QThread::msleep(50);
    } while (QDateTime::currentMSecsSinceEpoch() < bis && e.LaeuftEinheit());
    return QImage();
}

bool Klick(const XvfbEinheit &e, QPoint p)
{
    return e.XDoTool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

// A message box is open: its background at its top left.
bool BoxOffen(const QImage &i) { return Ist(i, QPoint(170, 100), BOX); }

// Answers the open box with OK and waits until it is gone. A box that
// opened in place of another takes taps 0.5 s after it appeared.
bool Bestaetige(const XvfbEinheit &e)
{
    return e.KlickInBox(OK_TASTE) && !Warte(e, 10000, [](const QImage &i) { return !BoxOffen(i); }).isNull();
}

// Stores VALUES (index, value of zone 0) in the EEPROM files under ROOT
// before the unit starts there.
void SpeichereVorStart(const QString &root, std::initializer_list<std::pair<T_INTEGER16, T_INTEGER16>> werte)
{
    const QString vorher = platform::deviceRoot();
    platform::setDeviceRoot(root);
    StarteParameterSpeicher();
    for (const auto &w : werte)
        put_parameter(w.first, 0, w.second, SPEICHERN_SOFORT, FALSE);
    platform::setDeviceRoot(vorher);
}

TEST(ImportExportBedienung, KeysFollowTheStickExportsReachItAndTheLockGuardsTheImportUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    const QString root = e.Root();
    QDir(root).mkpath(QStringLiteral("home/root"));
    QDir(root).mkpath(QStringLiteral("media")); // the mount points' parent, as on the device
    installiereZidStandIn(root);
    // The operator key lock is on (level 1).
    SpeichereVorStart(root, {{SPERRE_EIN, 1}, {LOC, 1}});
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
    ASSERT_FALSE(Warte(e, 60000, [](const QImage &i) { return Ist(i, QPoint(590, 5), LEISTE); }).isNull())
        << qPrintable(e.EinheitLog());
    while (e.LaufzeitMs() < 6000)
        QThread::msleep(50);

    // Service key, then the info screen's USB key: the screen without a stick.
    ASSERT_TRUE(Klick(e, SERVICE));
    ASSERT_FALSE(Warte(e, 10000, [](const QImage &i) { return Ist(i, Inhalt(225 + 41, 250 + 4), BLAU); }).isNull());
    e.Bildschirm().save(Ordner() + QStringLiteral("/xvfb_info_usb_taste.png"));
    ASSERT_TRUE(Klick(e, Inhalt(225 + 41, 250 + 41)));
    const QImage ohne = Warte(e, 10000, [](const QImage &i) { return Ist(i, Flaeche(IMPORT.x(), IMPORT.y()), GESPERRT); });
    ASSERT_FALSE(ohne.isNull()) << "keys disabled without a stick";
    ohne.save(Ordner() + QStringLiteral("/xvfb_importexport_ohne_stick.png"));
    for (QPoint t : {IMPORT, PARAMETER, MANUAL, PROZESS})
        EXPECT_TRUE(Ist(ohne, Flaeche(t.x(), t.y()), GESPERRT));

    // A stick plugged in: the storage thread finds it within a second, the
    // screen's next tick enables the keys.
    QDir(root).mkpath(QStringLiteral("sticks/sdb1"));
    const qint64 gesteckt = QDateTime::currentMSecsSinceEpoch();
    QFile(root + QStringLiteral("/dev/sdb1")).open(QIODevice::WriteOnly);
    const QImage mit = Warte(e, 10000, [](const QImage &i) { return Ist(i, Flaeche(PARAMETER.x(), PARAMETER.y()), BLAU); });
    ASSERT_FALSE(mit.isNull()) << qPrintable(e.EinheitLog());
    std::printf("keys enabled %lld ms after the stick was plugged in\n", QDateTime::currentMSecsSinceEpoch() - gesteckt);
    mit.save(Ordner() + QStringLiteral("/xvfb_importexport_mit_stick.png"));

    // The parameter export: both files on the stick, the set sound by the checker.
    ASSERT_TRUE(Klick(e, Mitte(PARAMETER.x(), PARAMETER.y())));
    const QImage exportiert = Warte(e, 20000, BoxOffen);
    ASSERT_FALSE(exportiert.isNull());
    exportiert.save(Ordner() + QStringLiteral("/xvfb_parameter_exportiert.png"));
    ASSERT_TRUE(Bestaetige(e));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/sticks/sdb1/LogPara.txt")).size() > 1000) << qPrintable(e.EinheitLog());
    QProcess pruefer;
    pruefer.start(QStringLiteral("/usr/bin/python3"),
                  {qEnvironmentVariable("ZRP2_SOURCE_DIR") + QStringLiteral("/tests/support/logpara_pruefer.py"),
                   root + QStringLiteral("/sticks/sdb1/LogPara.bin"), QStringLiteral("-"), QStringLiteral("-"), QString()});
    pruefer.waitForFinished(30000);
    EXPECT_EQ(pruefer.readAllStandardOutput().trimmed(), QByteArray("records=288"));

    // Process data through the companion stand-in: the notice, then the result.
    ASSERT_TRUE(Klick(e, Mitte(PROZESS.x(), PROZESS.y())));
    ASSERT_FALSE(Warte(e, 20000, BoxOffen).isNull());
    ASSERT_TRUE(e.KlickInBox(OK_TASTE));
    const QString einheitLog = root + QStringLiteral("/unit.log");
    auto logEnthaelt = [&](const char *text) {
        QFile f(einheitLog);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains(text);
    };
    const qint64 bis = QDateTime::currentMSecsSinceEpoch() + 60000;
    while (!logEnthaelt("Prozessdaten exportiert") && !logEnthaelt("Prozessdaten: keine Antwort")
           && QDateTime::currentMSecsSinceEpoch() < bis)
        QThread::msleep(100);
    EXPECT_TRUE(logEnthaelt("Prozessdaten exportiert")) << "T1194, not T1147";
    const QImage prozess = Warte(e, 10000, BoxOffen);
    ASSERT_FALSE(prozess.isNull());
    prozess.save(Ordner() + QStringLiteral("/xvfb_prozessdaten.png"));
    ASSERT_TRUE(Bestaetige(e));
    QFile csv(root + QStringLiteral("/sticks/sdb1/process.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << qPrintable(e.EinheitLog());
    EXPECT_TRUE(csv.readAll().startsWith("TIME"));

    // The import under the key lock: only the lock's message, a box with
    // its OK key alone (the import's question has two), and nothing after it.
    ASSERT_TRUE(Klick(e, Mitte(IMPORT.x(), IMPORT.y())));
    const QImage gesperrt = Warte(e, 10000, BoxOffen);
    ASSERT_FALSE(gesperrt.isNull());
    gesperrt.save(Ordner() + QStringLiteral("/xvfb_import_gesperrt.png"));
    EXPECT_TRUE(Ist(gesperrt, QPoint(200, 330), BOX)) << "no left-hand key";
    ASSERT_TRUE(Bestaetige(e));
    QThread::msleep(1000);
    EXPECT_FALSE(BoxOffen(e.Bildschirm()));

    // The stick pulled and a key pressed at once, before the stick service's
    // once-a-second check has noticed it: the export runs, the stick does
    // not mount, and the failure is reported; nothing is written. (Should
    // the check fall just between, the press meets the no-stick message and
    // raises AL_IMPORT_EXPORT; the offscreen test of the screen shows that
    // case by its click.) A press that meets the disabled key is repeated.
    bool gemeldet = false;
    for (int versuch = 0; versuch < 3 && !gemeldet; ++versuch) {
        QFile(root + QStringLiteral("/dev/sdb1")).open(QIODevice::WriteOnly);
        ASSERT_FALSE(Warte(e, 10000, [](const QImage &i) { return Ist(i, Flaeche(MANUAL.x(), MANUAL.y()), BLAU); }).isNull());
        QFile::remove(root + QStringLiteral("/dev/sdb1"));
        Klick(e, Mitte(MANUAL.x(), MANUAL.y()));
        const QImage box = Warte(e, 3000, BoxOffen);
        if (box.isNull())
            continue;
        box.save(Ordner() + QStringLiteral("/xvfb_stick_gezogen.png"));
        gemeldet = Bestaetige(e);
    }
    ASSERT_TRUE(gemeldet);
    EXPECT_FALSE(QDir(root + QStringLiteral("/sticks/sdb1/manual")).exists()) << "nothing written";
    // Once the service has noticed, the screen's next tick disables the keys.
    EXPECT_FALSE(Warte(e, 5000, [](const QImage &i) { return Ist(i, Flaeche(MANUAL.x(), MANUAL.y()), GESPERRT); }).isNull());
    EXPECT_TRUE(e.LaeuftEinheit());
}

} // namespace
