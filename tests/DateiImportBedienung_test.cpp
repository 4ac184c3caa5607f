// The service file import end to end under Xvfb, as the factory reaches
// it: the factory code derived from the unit's own provisioning file opens
// the factory level, the basic-parameter list's "Dateien laden" key opens
// the touch file chooser on a plugged stick; single taps open a folder,
// lead back up and choose a manual, which is copied; a cancelled chooser
// reports so, and the stick is unmounted before each message. Screenshots
// under the build folder for review.

#include "Application/Anzeigen/ParameterSperre.h"
#include "Application/Menu.h"
#include "Application/Regler/Drpara.h"
#include "support/Bildschirm.h"
#include "support/XvfbBedienung.h"
#include "support/XvfbEinheit.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

bool Schreibe(const QString &pfad, const QByteArray &inhalt)
{
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

} // namespace

// Places of the chooser, which covers the whole screen: its rows (folders
// first) and its parent-folder and cancel keys.
QPoint ChooserZeile(int r) { return QPoint(30 + 350, 98 + 62 * r + 31); }
const QPoint ORDNER_HOCH(620, 40);
const QPoint ABBRUCH(722, 40);

TEST(DateiImportBedienung, DateienLadenOpensTheTouchChooserOnTheStickUnderXvfb)
{
    // The factory code of this unit, derived as the unit derives it.
    T_INTEGER32 werksCode = -1;
    {
        Bildschirm b;
        b.Zugang(); // the same file as StarteInDieGrundeinstellungen writes
        werksCode = GetHarlowCode();
    }
    ASSERT_GE(werksCode, 0);

    const int zugang = Slot(MenuBasic, ZUGANG_HARLOW_SERVICE);
    const int grund = Slot(MenuWerksparameter, &MenuWerksGeraeteGrundParameter);
    ASSERT_GE(zugang, 0);
    ASSERT_GE(grund, 0);

    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    const QString root = e.Root();
    QDir(root).mkpath(QStringLiteral("media"));
    // A stick with a manual, a spare-parts list and a folder.
    ASSERT_TRUE(Schreibe(root + QStringLiteral("/sticks/sdb1/Manual.PDF"), "%PDF-1.4 Handbuch"));
    ASSERT_TRUE(Schreibe(root + QStringLiteral("/sticks/sdb1/Spareparts_EN.BOM"), "Ersatzteile"));
    ASSERT_TRUE(Schreibe(root + QStringLiteral("/sticks/sdb1/Dokumente/Schaltplan.pdf"), "%PDF-1.4"));
    ASSERT_TRUE(Schreibe(root + QStringLiteral("/dev/sdb1"), QByteArray()));

    // Settings, basic settings, the factory access with the factory code,
    // the factory's basic parameters.
    QString fehler;
    ASSERT_TRUE(StarteInDieGrundeinstellungen(e, &fehler)) << qPrintable(fehler);
    ASSERT_TRUE(GibInListeEin(e, zugang, QByteArray::number(werksCode).constData(), &fehler)) << qPrintable(fehler);
    QThread::msleep(Frist(1000)); // the list opens the factory level on its next refresh
    int offset = 0;
    ASSERT_TRUE(Klick(e, ZeigeSlot(e, grund, offset)));
    QThread::msleep(Frist(1000));
    const QImage liste = e.Bildschirm();
    liste.save(Ordner() + QStringLiteral("/xvfb_dateien_laden_liste.png"));
    const QPoint taste = Inhalt(475 + 125, 67 + 30);

    // "Dateien laden": the dialog, on the stick's folder (the stick is
    // mounted: its files lie under the mount point now).
    const QString gemountet = root + QStringLiteral("/media/usb-drive/Manual.PDF");
    ASSERT_TRUE(Klick(e, taste));
    ASSERT_TRUE(WarteBis(e, 10000, [&] { return QFile::exists(gemountet); })) << qPrintable(e.EinheitLog());
    QThread::msleep(Frist(1500));
    const QImage dialog = e.Bildschirm();
    dialog.save(Ordner() + QStringLiteral("/xvfb_dateien_laden_dialog.png"));
    EXPECT_NE(PixelBei(dialog, taste.x(), taste.y()), PixelBei(liste, taste.x(), taste.y())) << "the dialog covers the list";
    // One tap into the folder, one back up, one on the manual (the second
    // row after the folder).
    ASSERT_TRUE(Klick(e, ChooserZeile(0)));
    QThread::msleep(Frist(800));
    e.Bildschirm().save(Ordner() + QStringLiteral("/xvfb_dateien_laden_ordner.png"));
    ASSERT_TRUE(Klick(e, ORDNER_HOCH));
    QThread::msleep(Frist(800));
    ASSERT_TRUE(Klick(e, ChooserZeile(1)));
    const QString kopie = root + QStringLiteral("/home/root/manual/Manual.PDF");
    ASSERT_TRUE(WarteBis(e, 10000, [&] { return QFile::exists(kopie); })) << qPrintable(e.EinheitLog());
    QThread::msleep(Frist(1500));
    const QImage kopiert = e.Bildschirm();
    kopiert.save(Ordner() + QStringLiteral("/xvfb_dateien_laden_kopiert.png"));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/sticks/sdb1/Manual.PDF"))) << "unmounted before the message";
    EXPECT_FALSE(QFile::exists(gemountet));
    QFile f(kopie);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "%PDF-1.4 Handbuch");
    ASSERT_TRUE(e.XDoTool({"key", "Return"})); // OK, the default key
    QThread::msleep(Frist(800));

    // Once more, cancelled: nothing copied, "Keine gültige Datei gefunden".
    ASSERT_TRUE(Klick(e, taste));
    ASSERT_TRUE(WarteBis(e, 10000, [&] { return QFile::exists(gemountet); }));
    QThread::msleep(Frist(1500));
    ASSERT_TRUE(Klick(e, ABBRUCH));
    ASSERT_TRUE(WarteBis(e, 10000, [&] { return !QFile::exists(gemountet); }));
    QThread::msleep(Frist(1000));
    e.Bildschirm().save(Ordner() + QStringLiteral("/xvfb_dateien_laden_abgebrochen.png"));
    ASSERT_TRUE(e.XDoTool({"key", "Return"}));
    QThread::msleep(Frist(500));
    EXPECT_EQ(QDir(root + QStringLiteral("/home/root/manual")).entryList(QDir::Files), QStringList{"Manual.PDF"});
    EXPECT_FALSE(QDir(root + QStringLiteral("/home/root/spare")).exists());
    QFile log(root + QStringLiteral("/unit.log"));
    if (log.open(QIODevice::ReadOnly)) {
        const QByteArray l = log.readAll();
        EXPECT_TRUE(l.contains("LadeDateien: Manual.PDF ins QVM kopiert"));
        EXPECT_TRUE(l.contains("LadeDateien: Keine g\xc3\xbcltige Datei gefunden"));
    }
    EXPECT_TRUE(e.LaeuftEinheit());
}
