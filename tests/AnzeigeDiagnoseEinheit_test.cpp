// The reference run end to end under Xvfb, as the factory starts it: the
// service code of the unit's own provisioning file opens the factory level,
// the diagnosis menu's "Testlauf" key starts the run, real clicks answer it
// up to the sensor check, whose screen is kept for review.

#include "Application/Menu.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Sprachen.h"
#include "support/Bildschirm.h"
#include "support/XvfbBedienung.h"
#include "support/XvfbEinheit.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The lines of the one reference log of the unit's root so far.
QStringList ReferenzLog(const XvfbEinheit &e)
{
    const QDir ordner(e.Root() + QStringLiteral("/home/root/logbuch"));
    const QStringList logs = ordner.entryList({QStringLiteral("ReferenzLog*.txt")}, QDir::Files, QDir::Name);
    if (logs.size() != 1)
        return {};
    QFile f(ordner.filePath(logs.first()));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n")) : QStringList();
}

TEST(DiagnoseEinheit, TestlaufStartsTheReferenceRunUpToTheSensorCheckUnderXvfb)
{
    Bildschirm texte; // the unit's language file in this process, for the log's texts
    const int zugang = Slot(MenuBasic, ZUGANG_HARLOW_SERVICE), diagnose = Slot(MenuWerksparameter, &MenuWerksDiagnoseParameter);
    ASSERT_GE(zugang, 0);
    ASSERT_GE(diagnose, 0);

    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    // The service code of this unit's own provisioning file.
    const QString datei = e.Root() + QStringLiteral("/home/root/zugang.conf");
    QDir().mkpath(e.Root() + QStringLiteral("/home/root"));
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("service=123.45\nschluessel=ein-langer-testschluessel-0001\n");
    }
    QFile::setPermissions(datei, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
    ASSERT_TRUE(WarteAufLeiste(e)) << qPrintable(e.EinheitLog());

    // Settings, basic settings, the factory access with the service code.
    ASSERT_TRUE(Klick(e, QPoint(325, 50)));
    ASSERT_FALSE(Warte(e, 10000, [](const QImage &i) { return Ist(i, QPoint(291, 51), DUNKELBLAU); }).isNull());
    ASSERT_TRUE(Klick(e, Inhalt(35 + 89, 50 + 46)));
    ASSERT_FALSE(Warte(e, 10000, [](const QImage &i) { return Ist(i, Inhalt(8, 9), KACHEL); }).isNull());
    int offset = 0;
    ASSERT_TRUE(Klick(e, ZeigeSlot(e, zugang, offset)));
    ASSERT_FALSE(Warte(e, 10000, [](const QImage &i) { return Ist(i, Taste(74, 69) - QPoint(28, 28), TASTE); }).isNull());
    Tippe(e, "123.45");
    ASSERT_TRUE(Klick(e, Taste(212, 207))); // SAVE
    QThread::msleep(1000); // the list opens the factory level on its next refresh
    offset = 0;
    ASSERT_TRUE(Klick(e, ZeigeSlot(e, diagnose, offset)));
    QThread::msleep(1000);
    const QImage liste = e.Bildschirm();
    liste.save(Ordner() + QStringLiteral("/diagnose_werksmenue.png"));

    // "Testlauf": the reference run starts; the unit is off.
    ASSERT_TRUE(Klick(e, Inhalt(475 + 125, 67 + 30)));
    ASSERT_TRUE(WarteBis(e, 15000, [&] {
        return ReferenzLog(e).contains(sFkt_DfText(T1135_MoechtenSieMitBefuelltemGeraetStarten, DF_GANZ));
    })) << qPrintable(e.EinheitLog());
    const QImage frage = e.Bildschirm();
    frage.save(Ordner() + QStringLiteral("/diagnose_start.png"));
    ASSERT_TRUE(Klick(e, Inhalt(399 + 95, 310 + 25))); // No: an empty unit
    ASSERT_TRUE(WarteBis(e, 5000, [&] {
        return ReferenzLog(e).contains(sFkt_DfText(T842_D103_EntfSieDieSchlaeucheUnd, DF_GANZ));
    }));
    // The technician has emptied the tank: the floats hang dry.
    EXPECT_TRUE(e.Simulator("input 0 0x4006 0").contains("ok"));
    QThread::msleep(1500);
    ASSERT_TRUE(Klick(e, Inhalt(591 + 95, 310 + 25))); // Next
    ASSERT_TRUE(WarteBis(e, 5000, [&] {
        return ReferenzLog(e).contains(sFkt_DfText(T843_D104_KontrDesSchwimmerImAusgebautenZust, DF_GANZ));
    })) << qPrintable(ReferenzLog(e).join(QLatin1Char('|')));
    ASSERT_TRUE(Klick(e, Inhalt(399 + 95, 310 + 25))); // skip the floats
    ASSERT_TRUE(WarteBis(e, 5000, [&] {
        return ReferenzLog(e).contains(sFkt_DfText(T852_D201_UeberpruefenSensorenImLeerzustand, DF_GANZ));
    }));
    QThread::msleep(1500); // a few ticks of values
    const QImage sensoren = e.Bildschirm();
    sensoren.save(Ordner() + QStringLiteral("/diagnose_sensoren.png"));
    // The rows of captions and values on the right: dark text on the grey.
    int dunkel = 0;
    for (int y = 200; y < 225; ++y)
        for (int x = 680; x < 780; ++x)
            dunkel += PixelBei(sensoren, x, y).lightness() < 100;
    EXPECT_GT(dunkel, 20) << "the value of the first row";
    EXPECT_TRUE(e.LaeuftEinheit());
}

} // namespace
