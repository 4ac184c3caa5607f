// unit-sim's two distributor boards as they leave the factory, met by the
// running unit under Xvfb: a fresh unit with two distributors answers the
// two questions about boards it does not know with yes (real clicks), is
// switched on with its key and runs. No alarm comes (the alarm log holds
// only the start's own entry), each circuit's temperature and flow, read
// by a Modbus master (mbpoll) from the unit's registers, is what unit-sim
// measures, and both boards carry this unit's identification. Screenshots
// of the circuits and the alarm list are kept for review.

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drpara.h"
#include "support/XvfbBedienung.h"
#include "support/XvfbEinheit.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

const QPoint HOME(55, 51), ALARMLISTE(415, 51), EINAUS(741, 55), LINKS(94, 453);
const QColor GRUEN(60, 165, 85);

// Registers START .. START + 15 read with mbpoll from slave 1 on PORT; a
// missing value is absent from the map.
std::map<int, int> Register(const QString &port, int start)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("mbpoll"), {"-m", "rtu", "-a", "1", "-b", "9600", "-P", "none", "-0", "-1", "-o", "1", "-r",
                                       QString::number(start), "-c", "16", port});
    p.waitForFinished(10000);
    std::map<int, int> werte;
    const QRegularExpression zeile(QStringLiteral(R"(\[(\d+)\]:\s+(-?\d+))"));
    auto it = zeile.globalMatch(QString::fromLocal8Bit(p.readAll()));
    while (it.hasNext()) {
        const auto m = it.next();
        werte[m.captured(1).toInt() - start] = int16_t(m.captured(2).toInt() & 0xFFFF);
    }
    return werte;
}

// unit-sim's circuit values: circuit (0..15) -> (temperature, flow).
std::map<int, std::pair<double, double>> SimKreise(const XvfbEinheit &e)
{
    std::map<int, std::pair<double, double>> k;
    const QRegularExpression zeile(QStringLiteral(R"(circuit\s+(\d+) temp\s+(-?[\d.]+) degC flow\s+(-?[\d.]+))"));
    auto it = zeile.globalMatch(QString::fromLatin1(e.Simulator("circuits")));
    while (it.hasNext()) {
        const auto m = it.next();
        k[m.captured(1).toInt() - 1] = {m.captured(2).toDouble(), m.captured(3).toDouble()};
    }
    return k;
}

void Foto(const QImage &img, const char *name) { img.save(Ordner() + QStringLiteral("/") + QLatin1String(name) + ".png"); }

TEST(WasserVerteilerAbWerkEinheit, TwoBoardsAsShippedTakenWithYesGiveAQuietPlantUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    // The machine port as a Modbus slave, its master's end beside it.
    QProcess paar;
    e.VorEinheit = [&] {
        paar.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + e.Root() + "/dev/ttymxc4",
                                             QStringLiteral("pty,raw,echo=0,link=") + e.Root() + "/dev/maschine"});
        if (!paar.waitForStarted(5000))
            return false;
        for (int i = 0; i < 100 && !QFile::exists(e.Root() + "/dev/maschine"); ++i)
            QThread::msleep(50);
        return QFile::exists(e.Root() + "/dev/maschine");
    };
    // Bar as the pressure unit, as scripts/run sets it: the pressure alarms
    // are evaluated.
    SpeichereVorStart(e, {{GER_KONF_QVM_WQX, 2}, {DRUCK_EINHEITEN, 1}, {SIO_PROTOKOLL, 11}, {SIO_ADRESSE, 1},
                          {SIO_BAUDRATE, 3}, {SIO_FORMAT, 7}});
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
    ASSERT_TRUE(WarteAufLeiste(e)) << qPrintable(e.EinheitLog());

    // "Distributor 1 not recognised. Take data from WV1?", then the same
    // for distributor 2: yes to each.
    // The whole log (EinheitLog() gives only its end).
    auto ganzesLog = [&] {
        QFile f(e.Root() + QStringLiteral("/unit.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    };
    auto antworten = [&] { return ganzesLog().count(QStringLiteral("Verteiler-Abgleich: Antwort ja")); };
    bool gezeigt = false;
    ASSERT_TRUE(WarteBis(e, 40000, [&] {
        const QImage bild = e.Bildschirm();
        if (Ist(bild, BOX_PUNKT, BOX)) {
            if (!gezeigt)
                Foto(bild, "verteiler_ab_werk_frage");
            gezeigt = true;
            e.KlickInBox(OK_TASTE);
        }
        return antworten() >= 2 && !Ist(e.Bildschirm(), BOX_PUNKT, BOX);
    })) << qPrintable(e.EinheitLog().right(3000));
    const QString log = ganzesLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Verteiler-Abgleich: Frage 1420")));
    EXPECT_TRUE(log.contains(QStringLiteral("Verteiler-Abgleich: Frage 1421")));
    EXPECT_FALSE(log.contains(QStringLiteral("Kennung nicht geschrieben")));
    EXPECT_FALSE(log.contains(QStringLiteral("ausserhalb der Grenzen"))) << "the boards' words are in range";

    // On with its key, then the pump runs the plant for a while.
    ASSERT_TRUE(Klick(e, EINAUS));
    ASSERT_FALSE(Warte(e, 10000, [](const QImage &i) { return Ist(i, QPoint(706, 55), GRUEN); }).isNull());
    QThread::msleep(Frist(20000));

    // Each circuit reads what unit-sim measures: temperatures in whole
    // degrees, flows in tenths of a litre per minute, as the screen shows
    // them, within a digit.
    const QString port = e.Root() + QStringLiteral("/dev/maschine");
    const std::map<int, int> temp = Register(port, 0x1200), fluss = Register(port, 0x1500);
    const auto sim = SimKreise(e);
    ASSERT_EQ(sim.size(), 16u);
    for (int k = 0; k < 16; ++k) {
        ASSERT_TRUE(temp.count(k) && fluss.count(k)) << "circuit " << k + 1;
        EXPECT_GT(sim.at(k).second, 1.5) << "the pump drives circuit " << k + 1;
        EXPECT_NEAR(temp.at(k), sim.at(k).first, 1.0) << "circuit " << k + 1;
        EXPECT_NEAR(fluss.at(k) / 10.0, sim.at(k).second, 0.1) << "circuit " << k + 1;
    }

    // Both boards now carry this unit's identification (device number 0:
    // word 0 is 0, word 1 0x2000 and 0x4000).
    EXPECT_TRUE(e.Simulator("eeprom 1").contains("word 1 8192 (0x2000)"));
    EXPECT_TRUE(e.Simulator("eeprom 2").contains("word 1 16384 (0x4000)"));

    // The circuits (home, then the left arrow), the circuit tiles (left
    // again) and the alarm list, for review; the alarm log holds nothing.
    Klick(e, HOME);
    QThread::msleep(1500);
    Klick(e, LINKS);
    QThread::msleep(1500);
    Foto(e.Bildschirm(), "verteiler_ab_werk_kreise");
    Klick(e, LINKS);
    QThread::msleep(1500);
    Foto(e.Bildschirm(), "verteiler_ab_werk_kacheln");
    Klick(e, ALARMLISTE);
    QThread::msleep(1500);
    Foto(e.Bildschirm(), "verteiler_ab_werk_alarmliste");
    // Only the start's own entry, "Steuerung eingeschaltet", no alarm.
    EXPECT_EQ(AlarmLogEintraege(e.Root()), (std::set<std::pair<int, int>>{{AL_ZRP2_RESET, 0}}));
    EXPECT_TRUE(e.LaeuftEinheit());
    e.Stoppe();
    paar.kill();
    paar.waitForFinished(3000);
}

} // namespace
