// The software update end to end under Xvfb, as the service technician
// runs it: the running unit on a host root with a stick, real clicks
// through xdotool (service key, update key, yes), screenshots of the
// progress dialog and its outcomes (kept under the build folder), and the
// restart at the end.
#include "support/XvfbEinheit.h"

#include "eDFTexte.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QColor LEISTE(189, 188, 188);   // navigation bar
const QColor TASTE(80, 150, 200);     // the update key at rest
const QColor BOX(1, 1, 1);            // question box
const QColor AKTIV(0x35, 0xc8, 0xcc); // dialog key enabled
const QColor INAKTIV(0xb9, 0xb9, 0xb9);

const QPoint SERVICE(145, 50), UPDATE_TASTE(682, 222), UPDATE_FLAECHE(682, 185);
const QPoint JA(540, 340), NEIN(260, 340), BOX_ECKE(170, 100);
// The dialog lies centred at (150, 75); its keys, and points on their
// faces clear of the texts.
const QPoint CANCEL(250, 355), RESTART(550, 355), CANCEL_FLAECHE(185, 355), RESTART_FLAECHE(485, 355);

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
        QThread::msleep(100);
    } while (QDateTime::currentMSecsSinceEpoch() < bis && e.LaeuftEinheit());
    return QImage();
}

bool Klick(const XvfbEinheit &e, QPoint p)
{
    return e.XDoTool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

QByteArray Programm(const QByteArray &rest)
{
    QFile selbst(QStringLiteral("/proc/self/exe"));
    selbst.open(QIODevice::ReadOnly);
    return selbst.read(64) + rest;
}

void Schreibe(const QString &pfad, const QByteArray &inhalt)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(inhalt);
}

QByteArray Lies(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Service key, update key, yes: the progress dialog opens.
void StarteUpdate(const XvfbEinheit &e)
{
    ASSERT_TRUE(Klick(e, SERVICE));
    ASSERT_FALSE(Warte(e, 10000, [](const QImage &i) { return Ist(i, UPDATE_FLAECHE, TASTE); }).isNull())
        << "info screen with its update key";
    ASSERT_TRUE(Klick(e, UPDATE_TASTE));
    ASSERT_FALSE(Warte(e, 10000, [](const QImage &i) { return Ist(i, BOX_ECKE, BOX); }).isNull()) << "question";
    ASSERT_TRUE(e.KlickInBox(JA));
}

// Waits for the outcome with its one enabled key and keeps a screenshot.
QImage Ergebnis(const XvfbEinheit &e, bool neustart, const QString &name)
{
    const QImage img = Warte(e, 20000, [&](const QImage &i) {
        return Ist(i, neustart ? RESTART_FLAECHE : CANCEL_FLAECHE, AKTIV)
               && Ist(i, neustart ? CANCEL_FLAECHE : RESTART_FLAECHE, INAKTIV);
    });
    if (!img.isNull())
        img.save(Ordner() + QStringLiteral("/") + name + QStringLiteral(".png"));
    return img;
}

TEST(FirmwareUpdateEinheit, OutcomesUnderXvfbThenAnUpdateFromTheStickAndTheRestart)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    const QString r = e.Root();
    const QString stick = r + QStringLiteral("/sticks/sdb1");
    QDir().mkpath(r + QStringLiteral("/media"));
    QDir().mkpath(stick + QStringLiteral("/Software"));
    Schreibe(r + QStringLiteral("/dev/sdb1"), {});
    Schreibe(r + QStringLiteral("/run/free-bytes"), "1073741824");
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
    ASSERT_FALSE(Warte(e, 60000, [](const QImage &i) { return Ist(i, QPoint(590, 5), LEISTE); }).isNull())
        << qPrintable(e.EinheitLog());

    // Only "Software" on the stick: offered, but no update folder (4).
    StarteUpdate(e);
    EXPECT_FALSE(Ergebnis(e, false, QStringLiteral("update_xvfb_ergebnis_4")).isNull()) << qPrintable(e.EinheitLog());
    EXPECT_TRUE(e.EinheitLog().contains("Update-Ergebnis: 4"));
    ASSERT_TRUE(Klick(e, CANCEL));

    // A folder whose "ZRP2" is no program for this unit (2).
    Schreibe(stick + QStringLiteral("/A.QVM/ZRP2"), "#!/bin/sh\n");
    StarteUpdate(e);
    EXPECT_FALSE(Ergebnis(e, false, QStringLiteral("update_xvfb_ergebnis_2")).isNull()) << qPrintable(e.EinheitLog());
    EXPECT_TRUE(e.EinheitLog().contains("Update-Ergebnis: 2"));
    ASSERT_TRUE(Klick(e, CANCEL));

    // Space short: the question over the running dialog; "Cancel" keeps
    // the companion's data and leaves out the Node.js runtime (3). The
    // dialog is closed without Restart.
    Schreibe(stick + QStringLiteral("/A.QVM/ZRP2"), Programm("drei"));
    Schreibe(stick + QStringLiteral("/A.QVM/zid_node/node"), Programm("node"));
    Schreibe(r + QStringLiteral("/run/free-bytes"), "104857600");
    StarteUpdate(e);
    // Waited for in the log first: the box of the update's question may
    // still stand on the screen a moment after its yes, and a tap timed
    // from that one would come inside the new box's guard and be dropped.
    const QString platzFrage = QStringLiteral("Meldung %1").arg(int(T2033_NodeUpdateProcDatenloeschen));
    ASSERT_TRUE(e.WarteBis(20000, [&] { return e.EinheitLog().contains(platzFrage); })) << qPrintable(e.EinheitLog());
    const QImage frage = Warte(e, 20000, [](const QImage &i) { return Ist(i, BOX_ECKE, BOX); });
    ASSERT_FALSE(frage.isNull()) << qPrintable(e.EinheitLog());
    frage.save(Ordner() + QStringLiteral("/update_xvfb_frage_platz.png"));
    ASSERT_TRUE(e.KlickInBox(NEIN)); // it opens right after the yes to the update
    EXPECT_FALSE(Ergebnis(e, true, QStringLiteral("update_xvfb_ergebnis_3")).isNull()) << qPrintable(e.EinheitLog());
    EXPECT_TRUE(e.EinheitLog().contains("Update-Ergebnis: 3"));
    EXPECT_FALSE(QFileInfo::exists(r + QStringLiteral("/home/root/zid_node/node")));
    ASSERT_TRUE(e.XDoTool({"key", "Escape"}));
    ASSERT_FALSE(Warte(e, 10000, [](const QImage &i) { return Ist(i, UPDATE_FLAECHE, TASTE); }).isNull())
        << "closed without Restart: back on the info screen";
    EXPECT_FALSE(Lies(r + QStringLiteral("/var/log/commands.log")).contains("shutdown"));

    // The update itself: program and language file from A.QVM.
    const QByteArray programm = Programm(QByteArray("eins ").repeated(2000));
    const QByteArray sprache = Lies(qEnvironmentVariable("ZRP2_BUILD_DIR") + QStringLiteral("/data/DataFlash.bin")) + "neu";
    QFile::remove(stick + QStringLiteral("/A.QVM/zid_node/node"));
    Schreibe(stick + QStringLiteral("/A.QVM/ZRP2"), programm);
    Schreibe(stick + QStringLiteral("/A.QVM/DataFlash.bin"), sprache);
    Schreibe(r + QStringLiteral("/run/free-bytes"), "1073741824");
    StarteUpdate(e);
    const QImage laeuft = Warte(e, 10000, [](const QImage &i) {
        return Ist(i, CANCEL_FLAECHE, INAKTIV) && Ist(i, RESTART_FLAECHE, INAKTIV) && !Ist(i, BOX_ECKE, BOX);
    });
    ASSERT_FALSE(laeuft.isNull()) << qPrintable(e.EinheitLog());
    laeuft.save(Ordner() + QStringLiteral("/update_xvfb_laeuft.png"));
    EXPECT_FALSE(Ergebnis(e, true, QStringLiteral("update_xvfb_ergebnis_1")).isNull()) << qPrintable(e.EinheitLog());
    EXPECT_TRUE(e.EinheitLog().contains("Update-Ergebnis: 1"));

    EXPECT_EQ(Lies(r + QStringLiteral("/home/root/ZRP2")), programm);
    EXPECT_EQ(Lies(r + QStringLiteral("/home/root/DataFlash.bin")), sprache);
    EXPECT_TRUE(QFileInfo(r + QStringLiteral("/home/root/ZRP2")).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(stick + QStringLiteral("/A.QVM/ZRP2"))) << "the stick is unmounted";
    EXPECT_FALSE(QFileInfo::exists(r + QStringLiteral("/media/usb-drive/A.QVM")));
    const QString befehle = QString::fromUtf8(Lies(r + QStringLiteral("/var/log/commands.log")));
    for (const char *befehl : {"mv /home/root/ZRP2a /home/root/ZRP2", "mv /home/root/DataFlashA.bin /home/root/DataFlash.bin",
                               "chmod +x /home/root/ZRP2"})
        EXPECT_TRUE(befehle.contains(befehl)) << befehl;
    EXPECT_EQ(befehle.count(" mount "), befehle.count(" umount ")) << qPrintable(befehle);

    ASSERT_TRUE(Klick(e, RESTART));
    EXPECT_EQ(e.WarteAufEnde(20000), 0) << qPrintable(e.EinheitLog());
    EXPECT_TRUE(Lies(r + QStringLiteral("/var/log/commands.log")).contains("/sbin/shutdown -r now"));
}

} // namespace
