// The service screens end to end under Xvfb, as the service technician
// uses them on the running unit: the factory reset from the info screen by
// real clicks, refused under remote control and carried out without it
// (the EEPROM then holds the backup set in every row, the log book the
// event), the diagnosis refused on a unit that is on with the bar locked
// until Cancel, and screenshots of the info screen for review.

#include "Application/PC/EaStack.h"
#include "Application/PC/LogBuch.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterSatz2.h"
#include "support/XvfbBedienung.h"
#include "support/XvfbEinheit.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QPoint SERVICE(145, 50);
const QColor BLAU(80, 150, 200);
// The factory reset key (84 x 84 at content (340, 80)): its middle, and a
// probe of its face above the glyph.
const QPoint RESET_TASTE = Inhalt(340 + 42, 80 + 42);
const QPoint RESET_FLAECHE = Inhalt(340 + 42, 80 + 6);

bool BoxOffen(const QImage &i) { return Ist(i, BOX_PUNKT, BOX); }

QString Datei(const XvfbEinheit &e, const QString &pfad)
{
    QFile f(e.Root() + pfad);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The German text of ID as data/texte.tsv gives it (first line).
QString DeutscherText(int id)
{
    QFile f(qEnvironmentVariable("ZRP2_SOURCE_DIR") + QStringLiteral("/data/texte.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    for (const QString &z : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QStringList t = z.split(QLatin1Char('\t'));
        if (t.size() == 4 && t[0] == QString::number(id))
            return t[2].section(QStringLiteral("\\n"), 0, 0);
    }
    return QString();
}

// The 16-bit word W of the board EEPROM under the unit's root.
quint16 Wort(const QByteArray &eeprom, int w)
{
    return quint16(quint8(eeprom[2 * w]) | (quint8(eeprom[2 * w + 1]) << 8));
}

// Starts the unit on a fresh root with the values stored before, and opens
// the info screen through the navigation bar's service key.
bool ZumInfoBild(XvfbEinheit &e, const std::function<void()> &vorStart)
{
    QDir(e.Root()).mkpath(QStringLiteral("home/root"));
    SpeichereVorStart(e, {}, vorStart);
    if (!e.Starte()) {
        ADD_FAILURE() << qPrintable(e.Fehler);
        return false;
    }
    if (!WarteAufLeiste(e)) {
        ADD_FAILURE() << qPrintable(e.EinheitLog());
        return false;
    }
    Klick(e, SERVICE);
    if (Warte(e, 10000, [](const QImage &i) { return Ist(i, RESET_FLAECHE, BLAU); }).isNull()) {
        ADD_FAILURE() << "no info screen" << qPrintable(e.EinheitLog());
        return false;
    }
    return true;
}

TEST(ServiceBedienung, FactoryResetRefusedUnderRemoteControlThenRestoresTheBackupSetUnderXvfb)
{
    const QString bau = qEnvironmentVariable("ZRP2_BUILD_DIR");
    {
        // Remote control: Modbus selected and remote mode on.
        XvfbEinheit e(bau);
        ASSERT_TRUE(ZumInfoBild(e, [] {
            put_parameter(SIO_PROTOKOLL, 0, 11, SPEICHERN_SOFORT, FALSE);
            put_parameter(SIO_REMOTE_STATUS, 0, 1, SPEICHERN_SOFORT, FALSE);
        }));
        QThread::msleep(1000); // the storage thread has taken the remote state
        ASSERT_TRUE(Klick(e, RESET_TASTE));
        const QImage box = Ruhig(e, Warte(e, 10000, BoxOffen), QRect(160, 90, 480, 300));
        ASSERT_FALSE(box.isNull());
        box.save(Ordner() + QStringLiteral("/xvfb_werksreset_fernbedienung.png"));
        EXPECT_TRUE(Ist(box, QPoint(200, 330), BOX)) << "a message with its one key, not the question";
        ASSERT_TRUE(e.KlickInBox(OK_TASTE));
        QThread::msleep(1000);
        EXPECT_FALSE(BoxOffen(e.Bildschirm())) << "nothing after the lock's message";
        const QString log = Datei(e, QStringLiteral("/unit.log"));
        EXPECT_TRUE(log.contains(QStringLiteral("Meldung %1").arg(int(T111_ParameterRemote)))) << qPrintable(log.right(2000));
        EXPECT_FALSE(log.contains(QStringLiteral("Meldung %1").arg(int(T120_DIALOG_RuecksetzenAufWerksp))));
        EXPECT_FALSE(QFile::exists(e.Root() + QStringLiteral("/home/root/logbuch/LogFile.log")));
    }

    // Without it: the backup set is written from the values of the day, and
    // three working values are changed after it.
    XvfbEinheit e(bau);
    ASSERT_TRUE(ZumInfoBild(e, [] {
        SchreibeZweitenParameterSatz();
        CheckStackCountDelay();
        put_parameter(SOLLWERT1, 0, 77, SPEICHERN_SOFORT, FALSE);
        put_parameter(XP_H, 0, T_INTEGER16(para(XP_H) + 5), SPEICHERN_SOFORT, FALSE);
        put_parameter(ALARM_LIMIT, 0, T_INTEGER16(para(ALARM_LIMIT) + 3), SPEICHERN_SOFORT, FALSE);
    }));
    e.Bildschirm().save(Ordner() + QStringLiteral("/xvfb_info.png"));
    EXPECT_EQ(Tripel(e, SOLLWERT1).value(0), 77);

    ASSERT_TRUE(Klick(e, RESET_TASTE));
    const QImage frage = Warte(e, 10000, BoxOffen);
    ASSERT_FALSE(frage.isNull());
    frage.save(Ordner() + QStringLiteral("/xvfb_werksreset_frage.png"));
    EXPECT_FALSE(Ist(frage, QPoint(200, 330), BOX)) << "the question has its Cancel key";
    ASSERT_TRUE(e.KlickInBox(OK_TASTE)); // yes
    ASSERT_TRUE(WarteBis(e, 20000, [&] {
        return Datei(e, QStringLiteral("/unit.log"))
            .contains(QStringLiteral("Meldung %1").arg(int(T352_DIALOG_ParameterZurueckgesetzt)));
    })) << qPrintable(e.EinheitLog());
    const QImage fertig = Warte(e, 10000, BoxOffen);
    ASSERT_FALSE(fertig.isNull());
    fertig.save(Ordner() + QStringLiteral("/xvfb_werksreset_fertig.png"));
    ASSERT_TRUE(e.KlickInBox(OK_TASTE)); // it may have replaced the question at once

    QFile f(e.Root() + QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray eeprom = f.readAll();
    int verglichen = 0;
    for (int i = 0; i < LaengeWerkzeuglisteListe; ++i) {
        const ParameterSatz2 &z = ZweiterParametesatz[i];
        const int sicherung = 3 * z.earom_adr, arbeit = 3 * dr_parameter[z.IndexParameter].earom_adr;
        ASSERT_LT(2 * (std::max(sicherung, arbeit) + 2) + 1, eeprom.size());
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Wort(eeprom, arbeit + k), Wort(eeprom, sicherung + k))
                << "row " << i << " parameter " << z.IndexParameter << " word " << k;
        ++verglichen;
    }
    EXPECT_EQ(verglichen, 101);
    EXPECT_NE(Tripel(e, SOLLWERT1).value(0), 77);
    // The log book: one line, the event's text in the unit's language (German).
    const QString logbuch = Datei(e, QStringLiteral("/home/root/logbuch/LogFile.log"));
    EXPECT_TRUE(logbuch.endsWith(QLatin1Char('#') + DeutscherText(MeldungListe[ME_RESET_WERKSEINST]) + QStringLiteral("\r\n")))
        << qPrintable(logbuch);
    EXPECT_EQ(logbuch.count(QStringLiteral("\r\n")), 1);
    EXPECT_TRUE(e.LaeuftEinheit());
}

// The diagnosis started from the info screen while the unit is on is
// refused, and until Cancel the bar's keys and the on/off key are locked: a
// click on settings or on/off changes nothing. Cancel unlocks them and goes
// back to the info screen; the run's log ends with the cancel line and the
// log book has the entry.
TEST(ServiceBedienung, RefusedDiagnosisLocksTheBarUntilCancelUnderXvfb)
{
    const QColor EIN(60, 165, 85), FREI(80, 150, 200), DUNKEL(40, 75, 100);
    const QPoint HOME(20, 51), EINSTELLUNGEN(290, 51), EINAUS(706, 55), EINAUS_MITTE(741, 55);
    const QPoint DIAGNOSE_TASTE = Inhalt(440 + 42, 80 + 42), ABBRUCH = Inhalt(15 + 95, 310 + 25);
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    ASSERT_TRUE(ZumInfoBild(e, [] {
        put_parameter(EN_DIAGN, 0, 1, SPEICHERN_SOFORT, FALSE);
        put_parameter(REF_OK, 0, 0, SPEICHERN_SOFORT, FALSE); // a reference run is done
    }));
    ASSERT_TRUE(Klick(e, EINAUS_MITTE));
    ASSERT_FALSE(Warte(e, 20000, [&](const QImage &i) { return Ist(i, EINAUS, EIN); }).isNull()) << "unit on";
    ASSERT_TRUE(WarteBis(e, 20000, [&] { return e.Simulator("status").contains("pump 100%"); }));

    ASSERT_TRUE(Klick(e, DIAGNOSE_TASTE));
    ASSERT_FALSE(Warte(e, 10000, BoxOffen).isNull());
    ASSERT_TRUE(e.KlickInBox(OK_TASTE)); // yes
    const QString ordner = e.Root() + QStringLiteral("/home/root/logbuch/");
    QString log;
    const auto logDatei = [&] {
        const QStringList l = QDir(ordner).entryList({QStringLiteral("DiagnoseLog*.txt")}, QDir::Files);
        return l.size() == 1 ? Datei(e, QStringLiteral("/home/root/logbuch/") + l[0]) : QString();
    };
    ASSERT_TRUE(WarteBis(e, 10000, [&] { return !logDatei().isEmpty(); })) << qPrintable(e.EinheitLog().right(2000));
    EXPECT_TRUE(logDatei().startsWith(DeutscherText(T841_D102_GeraetMussAusSein))) << qPrintable(logDatei());
    QThread::msleep(500); // the bar's next refresh
    const QImage abgewiesen = e.Bildschirm();
    abgewiesen.save(Ordner() + QStringLiteral("/xvfb_diagnose_abgewiesen.png"));
    EXPECT_FALSE(Ist(abgewiesen, HOME, FREI)) << "home locked";
    EXPECT_FALSE(Ist(abgewiesen, EINAUS, EIN)) << "the on/off key shows it is locked";

    // Neither the settings key nor the on/off key does anything now.
    ASSERT_TRUE(Klick(e, EINSTELLUNGEN));
    ASSERT_TRUE(Klick(e, EINAUS_MITTE));
    QThread::msleep(1500);
    EXPECT_TRUE(e.Simulator("status").contains("pump 100%")) << "still on";
    EXPECT_EQ(e.Bildschirm().pixelColor(ABBRUCH), abgewiesen.pixelColor(ABBRUCH)) << "still the diagnosis";
    EXPECT_EQ(logDatei(), DeutscherText(T841_D102_GeraetMussAusSein) + QStringLiteral("\r\n"));

    ASSERT_TRUE(Klick(e, ABBRUCH));
    const QImage info = Warte(e, 10000, [&](const QImage &i) {
        return Ist(i, RESET_FLAECHE, BLAU) && Ist(i, HOME, FREI) && Ist(i, EINAUS, EIN);
    });
    ASSERT_FALSE(info.isNull()) << "the info screen with the bar unlocked";
    info.save(Ordner() + QStringLiteral("/xvfb_diagnose_abgebrochen.png"));
    EXPECT_TRUE(Ist(info, QPoint(110, 51), DUNKEL)) << "the service key marks the screen shown";
    const QStringList zeilen = logDatei().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(zeilen.isEmpty());
    EXPECT_EQ(zeilen.last(), DeutscherText(T115_DIALOG_ABBRUCH));
    const QString logbuch = Datei(e, QStringLiteral("/home/root/logbuch/LogFile.log"));
    EXPECT_TRUE(logbuch.endsWith(QLatin1Char('#') + DeutscherText(MeldungListe[ME_DIAGNOSE_ABBRUCH])
                                 + QStringLiteral("\r\n")))
        << qPrintable(logbuch);
    EXPECT_TRUE(e.Simulator("status").contains("pump 100%")) << "the unit ran on throughout";
    EXPECT_TRUE(e.LaeuftEinheit());
}

} // namespace
