// The alarm log screen end to end under Xvfb: the running unit with a log
// stored before its start, real clicks on the navigation bar, the lock key
// and the keypad, the screen's keys and the message boxes; the log file
// alog.dat read as the unit leaves it.

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drpara.h"
#include "support/XvfbBedienung.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QByteArray LEERER_SATZ = QByteArray::fromHex("00000000ffff00000000");
constexpr int SPERRCODE = 4711;

QByteArray Log(const XvfbEinheit &e)
{
    QFile f(e.Root() + QStringLiteral("/home/root/alog.dat"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Satz(const QByteArray &log, int slot) { return log.mid(10 * slot, 10); }

// The keys: alarm log and lock on the bar, clear on the screen, delete of
// the first row.
const QPoint ALARMLOG(415, 51), SCHLOSS(505, 51);
const QPoint LOESCHEN = Inhalt(750, 58), ENTFERNEN = Inhalt(30 + 620 + 24, 27 + 7 + 24);
// A point of the clear key's face below its glyph, and of the first row.
const QPoint LOESCHEN_FLAECHE = Inhalt(750, 34 + 42), ZEILE0 = Inhalt(400, 27 + 30);

bool BoxOffen(const QImage &i) { return Ist(i, BOX_PUNKT, BOX); }

// Answers the open box with its right-hand key and waits until it closed.
bool Rechts(const XvfbEinheit &e)
{
    return e.KlickInBox(OK_TASTE) && !Warte(e, 10000, [](const QImage &i) { return !BoxOffen(i); }).isNull();
}

TEST(BedienungAlarmLog, LockKeepsTheLogDeleteMovesEntriesUpClearEmptiesItUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    // Seven warnings that came and went, and the key lock on.
    SpeichereVorStart(e, {{LOC, 1}, {SPERRE_EIN, 1}, {SPERR_CODE, SPERRCODE}}, [] {
        for (int i = 0; i < 7; ++i) {
            const eAlarmIndex a = i % 2 ? AL_DRUCK_HIGH : AL_DRUCK_LOW;
            SetzeAlarmLogbuchEintrag(a, T_INTEGER16(i));
            QuittiereAlarmLogbuchEintrag(a, 1);
        }
    });
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
    ASSERT_TRUE(WarteAufLeiste(e)) << qPrintable(e.EinheitLog());

    // The alarm log: the seven entries and the unit's restart entry.
    ASSERT_TRUE(Klick(e, ALARMLOG));
    const QImage log = Warte(e, 10000, [](const QImage &i) { return Ist(i, LOESCHEN_FLAECHE, TASTE); });
    ASSERT_FALSE(log.isNull()) << "the alarm log screen";
    log.save(Ordner() + QStringLiteral("/xvfb_alarmlog.png"));
    ASSERT_TRUE(WarteBis(e, 5000, [&] { return Tripel(e, LOGBUCH_ZEIGER).value(0) == 8; }))
        << Tripel(e, LOGBUCH_ZEIGER).value(0);
    const QByteArray gesperrt = Log(e);
    ASSERT_EQ(gesperrt.size(), 720);
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_NE(Satz(gesperrt, slot), LEERER_SATZ) << slot;

    // Clearing under the key lock: the refusal, and the file as it was.
    ASSERT_TRUE(Klick(e, LOESCHEN));
    const QImage refusal = Warte(e, 10000, BoxOffen);
    ASSERT_FALSE(refusal.isNull()) << "the key-lock message";
    refusal.save(Ordner() + QStringLiteral("/xvfb_alarmlog_gesperrt.png"));
    ASSERT_TRUE(Rechts(e));
    QThread::msleep(300);
    EXPECT_EQ(Log(e), gesperrt) << "byte for byte";

    // The lock opened with its code: lock key, yes, code, SAVE.
    ASSERT_TRUE(Klick(e, SCHLOSS));
    ASSERT_FALSE(Warte(e, 10000, BoxOffen).isNull()) << "the unlock question";
    ASSERT_TRUE(e.KlickInBox(OK_TASTE));
    ASSERT_TRUE(TippeUndSpeichere(e, SPERRCODE));
    ASSERT_TRUE(WarteBis(e, 10000, [&] { return Tripel(e, SPERRE_EIN).value(0) == 0; }));
    QThread::msleep(300); // the sequence control takes the lock level over

    // Deleting the newest entry: the older ones move up one place, the
    // oldest place becomes empty, the write index stays.
    ASSERT_TRUE(Klick(e, ENTFERNEN));
    ASSERT_TRUE(WarteBis(e, 5000, [&] { return Log(e) != gesperrt; }));
    QThread::msleep(300);
    const QByteArray geloescht = Log(e);
    ASSERT_EQ(geloescht.size(), 720);
    for (int slot = 1; slot < 8; ++slot)
        EXPECT_EQ(Satz(geloescht, slot), Satz(gesperrt, slot - 1)) << slot;
    EXPECT_EQ(Satz(geloescht, 0), LEERER_SATZ);
    EXPECT_EQ(geloescht.mid(80), gesperrt.mid(80));
    EXPECT_EQ(Tripel(e, LOGBUCH_ZEIGER).value(0), 8) << "write index unchanged";
    e.Bildschirm().save(Ordner() + QStringLiteral("/xvfb_alarmlog_geloescht.png"));

    // Clearing without the lock: the question, yes, and 72 empty records.
    ASSERT_TRUE(Klick(e, LOESCHEN));
    const QImage frage = Warte(e, 10000, BoxOffen);
    ASSERT_FALSE(frage.isNull()) << "the clear question";
    frage.save(Ordner() + QStringLiteral("/xvfb_alarmlog_frage.png"));
    ASSERT_TRUE(Rechts(e));
    ASSERT_TRUE(WarteBis(e, 5000, [&] { return Log(e) != geloescht; }));
    const QByteArray leer = Log(e);
    ASSERT_EQ(leer.size(), 720);
    for (int slot = 0; slot < 72; ++slot)
        EXPECT_EQ(Satz(leer, slot), LEERER_SATZ) << slot;
    const QImage ohne = Warte(e, 5000, [](const QImage &i) { return Ist(i, ZEILE0, INHALT); });
    EXPECT_FALSE(ohne.isNull()) << "no rows left";
    ohne.save(Ordner() + QStringLiteral("/xvfb_alarmlog_leer.png"));
    EXPECT_TRUE(e.LaeuftEinheit());
}

} // namespace
