// The reference run to its completion under Xvfb with unit-sim, as the
// factory runs it: "Testlauf" starts it on a filled unit, a real click
// answers every message as soon as its line is in the reference log (No
// at the heating to the maximum, Next everywhere else), and the
// technician's console sets the water temperature where the run would
// otherwise wait for minutes of heating or cooling. What stays is the
// unit's own clock: its fixed waits (10 s after the start, the minute of
// circulation, the closure test, the cooling water's 20 s) make the run
// last about two minutes. Screens kept for review: the circulation's
// remaining time, the heating with its value column, and the completion.

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Sprachen.h"
#include "support/Bildschirm.h"
#include "support/XvfbBedienung.h"
#include "support/XvfbEinheit.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

QString Text(eDFTexte id) { return sFkt_DfText(id, DF_GANZ); }

// The heating rows come 3.5 s after their line by the unit's clock, up to
// 6 s in a full parallel test run; four times that is a unit that stands.
constexpr qint64 HEIZZEIT_SPAETESTENS_MS = 15000;

// Dark pixels (text) in the value column's row I (1..7).
int DunkelInZeile(const QImage &img, int i)
{
    int n = 0;
    const int y0 = Inhalt(0, 100 + 25 * (i - 1)).y();
    for (int y = y0; y < y0 + 25; ++y)
        for (int x = Inhalt(680, 0).x(); x < Inhalt(780, 0).x(); ++x)
            n += PixelBei(img, x, y).lightness() < 100;
    return n;
}

// The reference log without the empty line after its last line break.
QStringList Zeilen(const XvfbEinheit &e)
{
    QStringList log = ReferenzLog(e);
    while (!log.isEmpty() && log.last().isEmpty())
        log.removeLast();
    return log;
}

TEST(DiagnoseLaufEinheit, ReferenceRunToItsCompletionUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    // A unit with cooling, its diagnosis board and its cooling-water
    // differential pressure sensor; every scaling at its factory value.
    SpeichereVorStart(e, {{EN_COOL, 1}, {EN_DIA_BOARD, 1}, {EN_DIFFPRESS_CW, 1}});
    // A fresh unit in this process with the same settings: the language
    // file for the log's texts, and the lists as the unit shows them (the
    // pressure unit is listed now), for the way to "Testlauf".
    Bildschirm texte;
    for (T_INTEGER16 p : {EN_COOL, EN_DIA_BOARD, EN_DIFFPRESS_CW})
        put_parameter(p, 0, 1, NUR_RAM, FALSE);
    load_mb_konstanten(0);
    QElapsedTimer dauer;
    dauer.start();
    QString fehler;
    ASSERT_TRUE(StarteTestlauf(e, &fehler)) << qPrintable(fehler);
    const qint64 gestartet = dauer.elapsed();

    const QPoint weiter = Inhalt(591 + 95, 310 + 25), nein = Inhalt(399 + 95, 310 + 25);
    const QString fertig = Text(T952_D618_DiagnosKomplett).section(QLatin1Char('#'), 0, 0);
    bool restzeit = false, heizen = false, kuehlen = false;
    QElapsedTimer zirkulation, aufheizen;
    qint64 heizzeitDa = -1; // ms from "Aufheizen startet" to the picture with both rows
    int beantwortet = 0; // log lines answered
    // Yes at the start (a filled unit), then an answer to every new line.
    while (dauer.elapsed() < 400000 && e.LaeuftEinheit()) {
        const QStringList log = Zeilen(e);
        const QString zuletzt = log.value(log.size() - 1);
        if (zuletzt.startsWith(fertig))
            break;
        if (zuletzt == Text(T903_D401_MessungTemperaturSensorenGefuelltemGeraet) || restzeit)
            zirkulation.invalidate();
        else if (zuletzt == Text(T462_DiagnosestartMitBefuelltemGeraet) && !zirkulation.isValid())
            zirkulation.start();
        if (!restzeit && zirkulation.isValid() && zirkulation.elapsed() > 20000) {
            // Within the minute of circulation before the sensors are
            // compared: its remaining time in row 1.
            const QImage bild = e.Bildschirm();
            bild.save(Ordner() + QStringLiteral("/diagnose_restzeit.png"));
            EXPECT_GT(DunkelInZeile(bild, 1), 20) << "remaining time";
            restzeit = true;
        }
        if (aufheizen.isValid() && !heizen) {
            // The timed heating runs in front of the camera: the control
            // temperature and the heating time in the value column. The
            // heating time's first value comes seven diagnosis ticks
            // (3.5 s) after "Aufheizen startet": the pump's start-up, the
            // budget, 50 degC reached, the timer set. The picture is taken
            // once both rows are there; a unit that has not shown them
            // after four times that stands still, and the picture is
            // judged as it is.
            const QImage bild = e.Bildschirm();
            const qint64 ms = aufheizen.elapsed();
            if ((DunkelInZeile(bild, 1) > 20 && DunkelInZeile(bild, 2) > 20) || ms > HEIZZEIT_SPAETESTENS_MS) {
                bild.save(Ordner() + QStringLiteral("/diagnose_heizen.png"));
                EXPECT_GT(DunkelInZeile(bild, 1), 20) << "control temperature after " << ms << " ms";
                EXPECT_GT(DunkelInZeile(bild, 2), 20) << "heating time after " << ms << " ms";
                heizen = true;
                heizzeitDa = ms;
                EXPECT_TRUE(e.Simulator("temp 86 86").contains("ok")); // past 85 degC
            }
        }
        if (log.size() > beantwortet) {
            for (const QString &zeile : log.mid(beantwortet)) {
                if (zeile == Text(T933_D600_AufheizenStartetZielTempSind85C) && !aufheizen.isValid()) {
                    // The water just below 70 degC: the heating from 50 degC
                    // is timed, then it goes on to 85 degC.
                    EXPECT_TRUE(e.Simulator("temp 69 69").contains("ok"));
                    aufheizen.start();
                } else if (zeile == Text(T940_D606_GeraetWirdAbgekuehlt) && !kuehlen) {
                    EXPECT_TRUE(e.Simulator("temp 40 40").contains("ok"));
                    kuehlen = true;
                }
            }
            beantwortet = log.size();
            // The technician reads the message; its keys take taps 0.5 s
            // after it appeared.
            QThread::msleep(600);
            // A message may follow at once (a line that goes on by itself):
            // the key belongs to the newest.
            if (Zeilen(e).size() == beantwortet)
                Klick(e, zuletzt == Text(T937_D604_NaechsterSchrittHeizenMaxTemperatur) ? nein : weiter);
            continue;
        }
        QThread::msleep(100);
    }
    const qint64 lauf = dauer.elapsed() - gestartet;
    const QStringList log = Zeilen(e);
    const QString ende = log.value(log.size() - 1);
    ASSERT_TRUE(ende.startsWith(fertig)) << qPrintable(log.join(QLatin1Char('|')));
    EXPECT_TRUE(ende.contains(QStringLiteral("ReferenzLog"))) << qPrintable(ende);
    EXPECT_TRUE(restzeit);
    EXPECT_TRUE(heizen);
    EXPECT_TRUE(kuehlen);
    QThread::msleep(800);
    e.Bildschirm().save(Ordner() + QStringLiteral("/diagnose_fertig.png"));
    EXPECT_TRUE(e.LaeuftEinheit());
    // The factory calibration reads the default plant's cooling water
    // right: 3.0 bar with the cooling valve shut.
    EXPECT_EQ(Tripel(e, DPCW_OFF).value(0), 30);
    std::printf("unit and factory menu after %lld ms, the run took %lld ms, the heating rows came after %lld ms\n",
                static_cast<long long>(gestartet), static_cast<long long>(lauf), static_cast<long long>(heizzeitDa));
}

} // namespace
