// End to end under Xvfb, as an operator uses the unit: the running unit and
// its simulator, real clicks through xdotool, screenshots taken from the X
// display (kept under the build folder for review).

#include "Application/Menu.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/ParameterVorhanden.h"
#include "Application/Regler/drnodepara_fix_index.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/Warte.h"
#include "support/XvfbBedienung.h"
#include "support/XvfbEinheit.h"
#include "support/ZidKonsole.h"

#include <QFile>

#include <QDateTime>
#include <QDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

const QColor AUS(98, 104, 110), EIN(60, 165, 85);
const QColor ROT(208, 52, 44);

// Probe points inside the key faces, clear of their glyphs.
const QPoint HOME(20, 51), ALARM(380, 51), EINAUS(706, 55);

TEST(Bedienung, NavigationBarStartPageOnKeyAndAlarmBlinkUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);

    // The bar replaces the logo after 5 s with the start page under it.
    QImage start = Warte(e, 60000, [](const QImage &i) { return Ist(i, QPoint(590, 5), LEISTE); });
    ASSERT_FALSE(start.isNull()) << qPrintable(e.EinheitLog());
    while (e.LaufzeitMs() < 6000)
        QThread::msleep(50);
    start = e.Bildschirm();
    start.save(Ordner() + QStringLiteral("/bedienung_start.png"));
    EXPECT_EQ(start.size(), QSize(800, 480));
    EXPECT_TRUE(Ist(start, QPoint(590, 5), LEISTE));
    EXPECT_TRUE(Ist(start, HOME, DUNKELBLAU)) << "home page shown: its key is the current one";
    EXPECT_TRUE(Ist(start, QPoint(400, 440), INHALT)) << "a content screen under the bar";
    EXPECT_TRUE(Ist(start, EINAUS, AUS));

    // Held long enough for the sequence control's 50 ms pass, the key
    // switches the unit on: the simulator sees contactor and pump running,
    // and once released the key shows its on picture.
    ASSERT_TRUE(e.XDoTool({"mousemove", QString::number(EINAUS.x() + 30), QString::number(EINAUS.y()), "mousedown", "1"}));
    QByteArray status;
    const qint64 bis = QDateTime::currentMSecsSinceEpoch() + 20000;
    while (QDateTime::currentMSecsSinceEpoch() < bis) {
        status = e.Simulator("status");
        if (status.contains("pump 100%"))
            break;
        QThread::msleep(100);
    }
    ASSERT_TRUE(e.XDoTool({"mouseup", "1"}));
    EXPECT_TRUE(status.contains("pump 100%")) << status.constData();
    const QImage ein = Warte(e, 20000, [](const QImage &i) { return Ist(i, EINAUS, EIN); });
    ASSERT_FALSE(ein.isNull()) << "the key shows its on picture";
    ein.save(Ordner() + QStringLiteral("/bedienung_ein.png"));

    // The other keys of the bar, for review: settings, functions, service.
    const struct {
        int x;
        const char *datei;
    } tasten[] = {{325, "bedienung_einstellungen.png"}, {235, "bedienung_funktionen.png"}, {145, "bedienung_service.png"}};
    for (const auto &t : tasten) {
        ASSERT_TRUE(e.XDoTool({"mousemove", QString::number(t.x), "50", "click", "1"}));
        const QPoint taste(t.x - 40 + 6, 51);
        const QImage img = Warte(e, 10000, [&](const QImage &i) { return Ist(i, taste, DUNKELBLAU); });
        EXPECT_FALSE(img.isNull()) << t.datei;
        img.save(Ordner() + QStringLiteral("/") + QString::fromLatin1(t.datei));
    }
    // A priority-2 alarm (the base board falls silent): the alarm key
    // alternates between red and the plain pressed picture.
    EXPECT_TRUE(e.Simulator("fault silent 0").contains("ok"));
    const QImage rot = Warte(e, 30000, [](const QImage &i) { return Ist(i, ALARM, ROT); });
    ASSERT_FALSE(rot.isNull()) << qPrintable(e.EinheitLog());
    rot.save(Ordner() + QStringLiteral("/bedienung_alarm.png"));
    // Red, then plain, then red again. Screenshots take a varying time, so
    // the samples do not lock onto the 1 s blink period.
    int wechsel = 0;
    QColor zuletzt = ROT;
    const qint64 blinkBis = QDateTime::currentMSecsSinceEpoch() + 20000;
    for (int i = 0; wechsel < 2 && QDateTime::currentMSecsSinceEpoch() < blinkBis; ++i) {
        const QColor jetzt = PixelBei(e.Bildschirm(), ALARM.x(), ALARM.y());
        if ((jetzt == ROT || jetzt == DUNKELBLAU) && jetzt != zuletzt) {
            ++wechsel;
            zuletzt = jetzt;
        }
        QThread::msleep(static_cast<unsigned long>((i * 137) % 400));
    }
    EXPECT_EQ(wechsel, 2) << "the alarm key blinks";

    EXPECT_TRUE(e.LaeuftEinheit());
}

// ---- The home screen ----

const QColor PFEIL(80, 150, 200);                                 // carousel arrow at rest
const QColor GATEWAY_AUS(232, 232, 232);                          // gateway key disabled

const QPoint SOLLWERT = Inhalt(380, 175), PLUS = Inhalt(495, 175), RECHTS = Inhalt(617 + 89, 328 + 25);

TEST(Bedienung, HomeScreenSetPointKeysAndPageCarouselUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    installiereZidStandIn(e.Root());
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
    ASSERT_TRUE(WarteAufLeiste(e)) << qPrintable(e.EinheitLog());

    // A unit without distributors: the home screen is the first of four
    // pages, with no arrow to the left. Once its first paint has reached
    // the screen (a loaded machine shows the bar before the page below).
    QImage start = Warte(e, 15000, [](const QImage &i) {
        return Ist(i, HOME, DUNKELBLAU) && Ist(i, Inhalt(340 + 26, 353), DOT_HIER);
    });
    if (start.isNull())
        start = e.Bildschirm();
    start.save(Ordner() + QStringLiteral("/grundbild_start.png"));
    EXPECT_TRUE(Ist(start, HOME, DUNKELBLAU)) << "home page";
    EXPECT_TRUE(Ist(start, Inhalt(5 + 89, 328 + 20), INHALT)) << "no left arrow";
    EXPECT_TRUE(Ist(start, Inhalt(617 + 20, 328 + 20), PFEIL)) << "right arrow";
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Ist(start, Inhalt(340 + 26 + 25 * i, 353), i == 0 ? DOT_HIER : DOT)) << "dot " << i;
    EXPECT_FALSE(Ist(start, Inhalt(340 + 26 + 25 * 4, 353), DOT)) << "four dots";

    // The gateway key follows the companion's gateway.
    const QPoint gateway = Inhalt(103 + 8, 88 + 34);
    EXPECT_TRUE(Ist(start, gateway, GATEWAY_AUS));
    ASSERT_TRUE(zidBefehl(e.Root(), "gateway on").contains("ok"));
    const QImage mitGateway = Warte(e, 15000, [&](const QImage &i) { return Ist(i, gateway, EIN); });
    EXPECT_FALSE(mitGateway.isNull()) << "gateway key enabled";
    ASSERT_TRUE(zidBefehl(e.Root(), "gateway off").contains("ok"));
    EXPECT_FALSE(Warte(e, 15000, [&](const QImage &i) { return Ist(i, gateway, GATEWAY_AUS); }).isNull())
        << "gateway key disabled again";

    // SOLLWERT1 one below SP_MAX, typed on the keypad of the set point.
    const int spMax = Tripel(e, SP_MAX).value(0);
    ASSERT_GT(spMax, 10);
    ASSERT_TRUE(Klick(e, SOLLWERT));
    QPoint ort;
    const QImage feld = Warte(e, 10000, [&](const QImage &i) {
        ort = TastenfeldOrt(i);
        return Ist(i, TastenfeldZiffer(ort, 1) - QPoint(25, 25), TASTE);
    });
    ASSERT_FALSE(feld.isNull()) << "the keypad";
    for (QChar c : QString::number(spMax - 1))
        Klick(e, TastenfeldZiffer(ort, c.digitValue()));
    QThread::msleep(300);
    e.Bildschirm().save(Ordner() + QStringLiteral("/grundbild_tastenfeld.png"));
    ASSERT_TRUE(Klick(e, TastenfeldSave(ort)));
    ASSERT_TRUE(WarteBis(e, 10000, [&] { return Tripel(e, SOLLWERT1).value(0) == spMax - 1; }))
        << Tripel(e, SOLLWERT1).value(0);
    QThread::msleep(600); // the keypad has closed and the label shows it

    // Plus: SP_MAX is stored (at once; the time is printed, a loaded machine
    // may take longer); a second plus changes nothing.
    const qint64 geklickt = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(Klick(e, PLUS));
    EXPECT_TRUE(WarteBis(e, 10000, [&] { return Tripel(e, SOLLWERT1).value(0) == spMax; }));
    std::printf("plus stored SP_MAX %lld ms after the click\n", QDateTime::currentMSecsSinceEpoch() - geklickt);
    const QVector<quint16> amLimit = Tripel(e, SOLLWERT1);
    ASSERT_EQ(amLimit.size(), 3);
    EXPECT_EQ(amLimit[1], amLimit[0]);
    EXPECT_EQ(amLimit[2], quint16(~amLimit[0]));
    ASSERT_TRUE(Klick(e, PLUS));
    QThread::msleep(1000);
    EXPECT_EQ(Tripel(e, SOLLWERT1), amLimit) << "at SP_MAX nothing changes";
    e.Bildschirm().save(Ordner() + QStringLiteral("/grundbild_sp_max.png"));

    // Set point 2 selected by its contact: plus shows the message, the
    // stored set point stays.
    // The contact reaches the unit after an IO-bus cycle and a pass of the
    // sequence control; until then plus at SP_MAX changes nothing, so the
    // key is pressed again until the message shows.
    EXPECT_TRUE(e.Simulator("input 0 0x2000 0x2000").contains("ok"));
    QImage meldung;
    for (int i = 0; i < 10 && meldung.isNull(); ++i) {
        ASSERT_TRUE(Klick(e, PLUS));
        meldung = Warte(e, 2000, [](const QImage &i) { return Ist(i, QPoint(170, 100), BOX); });
    }
    ASSERT_FALSE(meldung.isNull()) << "the set-point-2 message";
    meldung.save(Ordner() + QStringLiteral("/grundbild_sollwert2.png"));
    ASSERT_TRUE(e.KlickInBox(OK_TASTE));
    ASSERT_FALSE(Warte(e, 10000, [](const QImage &i) { return !Ist(i, QPoint(170, 100), BOX); }).isNull());
    EXPECT_EQ(Tripel(e, SOLLWERT1), amLimit);
    EXPECT_TRUE(e.Simulator("input 0 0x2000 0").contains("ok"));

    // The right arrow opens process list 1 and stores page 1 in bits 8-9
    // of STATUS_BUTTONS; its other bits stay.
    const int knoepfe = Tripel(e, STATUS_BUTTONS).value(0);
    ASSERT_TRUE(Klick(e, RECHTS));
    const QImage liste = Warte(e, 10000, [](const QImage &i) { return !Ist(i, HOME, DUNKELBLAU); });
    ASSERT_FALSE(liste.isNull()) << "left the home page";
    liste.save(Ordner() + QStringLiteral("/grundbild_liste1.png"));
    EXPECT_TRUE(WarteBis(e, 5000, [&] { return Tripel(e, STATUS_BUTTONS).value(0) == ((knoepfe & ~0x300) | 0x100); }))
        << Tripel(e, STATUS_BUTTONS).value(0) << " from " << knoepfe;

    // A restart opens the stored page.
    e.Stoppe();
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
    ASSERT_TRUE(WarteAufLeiste(e)) << qPrintable(e.EinheitLog());
    // The same page as after the arrow; live values may have moved a
    // little. Once its first paint has reached the screen.
    const auto anders = [&liste](const QImage &i) {
        int n = 0;
        for (int y = 100; y < 480; ++y)
            for (int x = 0; x < 800; ++x)
                n += i.pixel(x, y) != liste.pixel(x, y);
        return n;
    };
    QImage neu = Warte(e, 15000, [&](const QImage &i) { return anders(i) < 800 * 380 / 20; });
    if (neu.isNull())
        neu = e.Bildschirm();
    neu.save(Ordner() + QStringLiteral("/grundbild_neustart.png"));
    EXPECT_FALSE(Ist(neu, HOME, DUNKELBLAU)) << "not the home page";
    EXPECT_LT(anders(neu), 800 * 380 / 20) << "process list 1 again";
    EXPECT_TRUE(e.LaeuftEinheit());
}

// The set point typed on the home keypad while the companion changes the
// temperature unit: SAVE takes the entry in the unit the keypad showed,
// converted into the unit in force and stored within the limits in force,
// or refused with a message, the keypad open again in the unit in force,
// where the next entry is taken as typed. One unit start; each row starts
// in the unit the row before left.
TEST(Bedienung, HomeSetPointKeypadTakesItsEntryInTheUnitItShowedUnderXvfb)
{
    XvfbEinheit e(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    // Sensors without noise and no film sensor: the fourth dial shows the
    // external sensor alone, and changes only with the unit.
    e.SimKonfig = QStringLiteral("noise_c = 0\n");
    installiereZidStandIn(e.Root());
    SpeichereVorStart(e, {{GRAD_C_F, 0}, {SOLLWERT1, 30}, {EN_SENSOR_FILM, 0}});
    ASSERT_TRUE(e.Starte()) << qPrintable(e.Fehler);
    ASSERT_TRUE(WarteAufLeiste(e)) << qPrintable(e.EinheitLog());
    const QByteArray grad = BegleiterId(GRAD_C_F);
    ASSERT_FALSE(grad.isEmpty());
    auto gespeichert = [&](T_INTEGER16 p) { return T_INTEGER16(Tripel(e, p).value(0)); };

    QPoint ort;
    auto offen = [&](const QImage &i) {
        ort = TastenfeldOrt(i);
        return Ist(i, TastenfeldZiffer(ort, 1) - QPoint(25, 25), TASTE);
    };
    // Each key waits until the entry shows it.
    auto tippe = [&](const char *text) {
        const QRect eintrag(ort + QPoint(20, 100), QSize(141, 51));
        for (const char *c = text; *c; ++c) {
            const QImage vorher = e.Bildschirm();
            const bool trenn = *c == '.' || *c == '-';
            ASSERT_TRUE(Klick(e, trenn ? Tastenfeld(ort, 338, 222) : TastenfeldZiffer(ort, *c - '0')));
            ASSERT_FALSE(
                Warte(e, Frist(5000), [&](const QImage &i) { return Unterschied(i, vorher, eintrag) > 0; }).isNull())
                << "key " << *c << " of " << text;
        }
    };

    const struct {
        const char *name;
        int nach;            // GRAD_C_F the companion writes with the keypad open
        const char *getippt; // in the unit the keypad shows
        int gespeichert;     // SOLLWERT1 in unit NACH; -1: refused
        const char *danach;  // after a refusal, in unit NACH
        int dann;
    } zeilen[] = {
        {"degC shown, degF in force", 1, "90", 194, nullptr, 0},
        {"degF shown, 0.1 degC in force", 2, "75", 239, nullptr, 0},
        {"0.1 degC shown, degC in force", 0, "7.5", 8, nullptr, 0},
        {"degC shown, above the top of degF", 1, "96", -1, "200", 200},
    };
    int n = 0;
    for (const auto &z : zeilen) {
        SCOPED_TRACE(z.name);
        ASSERT_TRUE(Klick(e, SOLLWERT));
        ASSERT_FALSE(Warte(e, Frist(10000), offen).isNull()) << "the keypad";
        tippe(z.getippt);
        // The external dial right of the keypad: its caption names the
        // unit, its number is the sensor's in that unit.
        const QRect extern_(Inhalt(598, 242), QSize(192, 88));
        const QImage davor = e.Bildschirm();
        const bool vonF = gespeichert(GRAD_C_F) == 1;
        const QByteArray antwort = zidBefehl(
            e.Root(), "send w::%%::set_param::%%::" + grad + "::%%::" + QByteArray::number(z.nach), Frist(10000));
        ASSERT_TRUE(antwort.contains("ok")) << antwort.constData();
        ASSERT_TRUE(WarteBis(e, Frist(10000), [&] { return gespeichert(GRAD_C_F) == z.nach; }));
        if (vonF != (z.nach == 1)) {
            // degC and degF: the screen behind the keypad follows, caption
            // and number together.
            const QRect titel(extern_.topLeft(), QSize(extern_.width(), 26));
            const QRect zahl(extern_.topLeft() + QPoint(0, 30), QSize(extern_.width(), 50));
            EXPECT_FALSE(Warte(e, Frist(5000), [&](const QImage &i) {
                             return Unterschied(i, davor, titel) > 0 && Unterschied(i, davor, zahl) > 0;
                         }).isNull())
                << "the external dial behind the keypad";
        }
        const T_INTEGER16 vorher = gespeichert(SOLLWERT1);
        e.Bildschirm().save(Ordner() + QStringLiteral("/grundbild_tastenfeld_einheit_%1.png").arg(++n));
        ASSERT_TRUE(Klick(e, TastenfeldSave(ort)));
        if (z.gespeichert >= 0) {
            EXPECT_TRUE(WarteBis(e, Frist(10000), [&] { return gespeichert(SOLLWERT1) == z.gespeichert; }))
                << gespeichert(SOLLWERT1);
        } else {
            const QImage box = Warte(e, Frist(10000), [](const QImage &i) { return Ist(i, BOX_PUNKT, BOX); });
            ASSERT_FALSE(box.isNull()) << "the message";
            box.save(Ordner() + QStringLiteral("/grundbild_tastenfeld_zu_gross.png"));
            ASSERT_TRUE(e.KlickInBox(OK_TASTE));
            ASSERT_FALSE(Warte(e, Frist(10000), offen).isNull()) << "the keypad open again";
            EXPECT_EQ(gespeichert(SOLLWERT1), vorher) << "nothing stored";
            tippe(z.danach);
            ASSERT_TRUE(Klick(e, TastenfeldSave(ort)));
            EXPECT_TRUE(WarteBis(e, Frist(10000), [&] { return gespeichert(SOLLWERT1) == z.dann; }))
                << gespeichert(SOLLWERT1);
        }
        ASSERT_FALSE(Warte(e, Frist(10000), [&](const QImage &i) { return !offen(i); }).isNull()) << "closed";
    }
    e.Bildschirm().save(Ordner() + QStringLiteral("/grundbild_tastenfeld_einheit_ende.png"));
    EXPECT_TRUE(e.LaeuftEinheit());
}

} // namespace
