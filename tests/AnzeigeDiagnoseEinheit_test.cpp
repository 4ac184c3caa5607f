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

TEST(DiagnoseEinheit, TestlaufStartsTheReferenceRunUpToTheSensorCheckUnderXvfb)
{
    Bildschirm texte; // the unit's language file in this process, for the log's texts
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    QString fehler;
    ASSERT_TRUE(StarteTestlauf(e, &fehler)) << qPrintable(fehler);
    ASSERT_TRUE(WarteBis(e, 15000, [&] {
        return ReferenzLog(e).contains(sFkt_DfText(T1135_MoechtenSieMitBefuelltemGeraetStarten, DF_GANZ));
    })) << qPrintable(e.EinheitLog());
    QThread::msleep(600); // a question's keys take taps 0.5 s after it appeared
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
    QThread::msleep(600);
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
