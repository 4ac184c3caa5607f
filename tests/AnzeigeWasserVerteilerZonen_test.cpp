// The overview page offscreen, in stepped time (one on_timer call is one
// 500 ms tick): the tiles of the existing circuits with their values and
// limits, the common tile by board, the state colours, the flow texts, the
// keys of the tiles and the page, and "save as limits" updating the tiles.

#include "Application/Anzeigen/AnzeigeMenuListe.h"
#include "Application/Anzeigen/AnzeigeWasserVerteilerKreislauf.h"
#include "Application/Anzeigen/AnzeigeWasserVerteilerZonen.h"
#include "Application/Menu.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/KachelButton.h"
#include "Application/qt_menu.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/EinheitenHaken.h"
#include "support/Pixel.h"
#include "support/VerteilerUmgebung.h"

#include <QApplication>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

const QString STRICHE = QStringLiteral("----");

// Whether the tile at ORT of the page shows the tile picture NAME: the
// band along its bottom, where no text lies, as the picture has it.
bool ZeigtKachel(const QImage &bild, QPoint ort, const char *name)
{
    const QImage soll = QPixmap(QString::fromLatin1(name)).toImage().convertToFormat(QImage::Format_ARGB32);
    const int y = soll.height() - 6;
    for (int x = 12; x < soll.width() - 12; ++x)
        if (soll.pixel(x, y) != bild.pixel(ort.x() + x, ort.y() + y))
            return false;
    return !soll.isNull();
}

class Zonen : public ::testing::Test {
protected:
    void SetUp() override
    {
        VerteilerAnzeigeRuhe();
        KonfiguriereVerteilerAnzeige(4);
        SetzeKreiswerte();
    }
    void TearDown() override { VerteilerAnzeigeRuhe(); }
    AnzeigeWasserVerteilerZonen *Zeige() { return b.Zeige<AnzeigeWasserVerteilerZonen>(MenuWasserVerteilerZonen); }
    static void Takte(AnzeigeWasserVerteilerZonen *s, int n)
    {
        for (int i = 0; i < n; ++i)
            s->on_timer();
    }
    Bildschirm b;
};

TEST_F(Zonen, TilesOfTheExistingCircuitsSitInFourRows)
{
    KonfiguriereVerteilerAnzeige(3); // board 1 alone
    SetzePara(QUANT_CIRCUITS_1, 6);
    auto *s = Zeige();
    ASSERT_NE(s, nullptr);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(s->Kreis[k]->geometry(), QRect(5 + 198 * (k % 4), 6 + 68 * (k / 4), 198, 68)) << k;
        EXPECT_EQ(s->Kreis[k]->isHidden(), k >= 6) << k;
    }
    EXPECT_EQ(s->GesKreis->geometry(), QRect(5, 285, 244, 91));
    EXPECT_EQ(s->ButtonSave->geometry(), QRect(625, 280, 47, 48));
    EXPECT_EQ(s->ButtonEco->geometry(), QRect(682, 280, 47, 48));
    EXPECT_EQ(s->ButtonFreeze->geometry(), QRect(739, 280, 47, 48));
    EXPECT_EQ(s->ButtonRechts->geometry(), QRect(617, 328, 178, 50));
    EXPECT_EQ(s->ActDots->Value, 1);
    EXPECT_EQ(s->ActDots->MaxValue, 2);
    EXPECT_FALSE(s->ButtonFreeze->isEnabled());
    EXPECT_EQ(s->Kreis[4]->StrTemperatur, QStringLiteral("44\u202F°C"));
    EXPECT_EQ(s->Kreis[4]->StrDurchfluss, QStringLiteral("10.4"));
    EXPECT_EQ(s->Kreis[4]->StrEinheit, QStringLiteral("l/min"));
    const QImage bild = ::Bild(s);
    EXPECT_TRUE(ZeigtKachel(bild, QPoint(5, 6), ":images/wasserverteiler/kreis_gruen"));
    EXPECT_TRUE(ZeigtKachel(bild, QPoint(5, 285), ":images/wasserverteiler/gesamt_gruen"));
    // One board: the common tile never changes board.
    Takte(s, 45);
    EXPECT_FALSE(s->Ansicht.ToggleBoard2Aktiv);
    // GlobalToggle cannot show a board that is not there.
    GlobalToggle = true;
    s = Zeige();
    EXPECT_FALSE(s->Ansicht.ToggleBoard2Aktiv);
}

TEST_F(Zonen, TilesShowTheLimitsThatAreOn)
{
    SetzePara(ALARM_TEMP_CIR_MIN_X, 35, 2);
    SetzePara(ALARM_TEMP_CIR_MAX_X, 60, 2);
    SetzePara(ALARM_FLOW_CIR_MIN_X, 80, 2);
    SetzePara(ALARM_FLOW_COM_1, 300);
    SetzePara(ALARM_PRESS_MIN_1, -1);
    SetzePara(ALARM_PRESS_MAX_1, 60);
    SetzePara(ALARM_TEMP_MIN_1, get_scan_grenze(ALARM_TEMP_MIN_1, 0, false));
    SetzePara(ALARM_TEMP_MAX_1, 70);
    auto *s = Zeige();
    EXPECT_EQ(s->Kreis[2]->StrMin, QStringLiteral("35"));
    EXPECT_EQ(s->Kreis[2]->StrMax, QStringLiteral("60"));
    EXPECT_EQ(s->Kreis[2]->StrDurchflussMin, QStringLiteral("8.0"));
    EXPECT_EQ(s->Kreis[3]->StrMin, QString()) << "off";
    EXPECT_EQ(s->Kreis[3]->StrDurchflussMin, QString());
    EXPECT_EQ(s->GesKreis->StrDurchflussMin, QStringLiteral("30.0"));
    EXPECT_EQ(s->GesKreis->StrDruckMin, QString()) << "ALARM_PRESS_MIN_1 -1: no text";
    EXPECT_EQ(s->GesKreis->StrDruckMax, QStringLiteral("6.0"));
    EXPECT_EQ(s->GesKreis->StrMin, QString());
    EXPECT_EQ(s->GesKreis->StrMax, QStringLiteral("70"));
}

TEST_F(Zonen, CommonTileShowsTheBoardsInTurn)
{
    SetzePara(EN_TEMP_IN, 1);
    SetzePara(IST_TEMP_IN_1, 45);
    SetzePara(IST_TEMP_IN_2, 47);
    SetzePara(EN_PRESS_IN, 1);
    SetzePara(IST_PRESS_IN_1, 25);
    SetzePara(IST_PRESS_IN_2, 31);
    SetzePara(IST_FLOW_COM_1, 842);
    SetzePara(IST_FLOW_COM_2, 633);
    SetzePara(ALARM_FLOW_COM_2, 200);
    SetzeWVAlarm(AL_WV_MIN_DRUCK_LOW_Y, 1);
    auto *s = Zeige();
    EXPECT_EQ(s->GesKreis->StrTemperatur, QStringLiteral("45\u202F°C"));
    EXPECT_EQ(s->GesKreis->StrDruck, QStringLiteral("2.5\u202Fbar"));
    EXPECT_EQ(s->GesKreis->StrDurchfluss, QStringLiteral("84.2"));
    EXPECT_EQ(s->GesKreis->KreisStatus, KREIS_GRUEN);
    Takte(s, 20);
    EXPECT_TRUE(s->Ansicht.ToggleBoard2Aktiv);
    EXPECT_EQ(s->GesKreis->StrTemperatur, QStringLiteral("47\u202F°C"));
    EXPECT_EQ(s->GesKreis->StrDruck, QStringLiteral("3.1\u202Fbar"));
    EXPECT_EQ(s->GesKreis->StrDurchfluss, QStringLiteral("63.3"));
    EXPECT_EQ(s->GesKreis->StrDurchflussMin, QStringLiteral("20.0"));
    EXPECT_EQ(s->GesKreis->KreisStatus, KREIS_GELB) << "board 2's pressure is low";
    EXPECT_TRUE(ZeigtKachel(::Bild(s), QPoint(5, 285), ":images/wasserverteiler/gesamt_gelb"));
    s->ButtonFreeze->click();
    Takte(s, 40);
    EXPECT_TRUE(s->Ansicht.ToggleBoard2Aktiv) << "frozen";
    ses_ein_flag = false;
    Takte(s, 1);
    EXPECT_EQ(s->GesKreis->StrDurchfluss, STRICHE);
}

TEST_F(Zonen, FlowTextsFollowTheUnitTheFlowLowFlagAndTheValveView)
{
    SetzePara(ALARM_FLOW_CIR_MIN_X, 80, 5);
    auto *s = Zeige();
    ses_ein_flag = false;
    Takte(s, 1);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(s->Kreis[k]->StrDurchfluss, STRICHE) << "unit off " << k;

    ses_ein_flag = true;
    wv_df_blink_flag[6] = true;
    QStringList blinken;
    for (bool phase : {true, false, true, false}) {
        blink_flag = phase;
        Takte(s, 1);
        blinken << s->Kreis[6]->StrDurchfluss;
        EXPECT_EQ(s->Kreis[5]->StrDurchfluss, QStringLiteral("10.5"));
    }
    EXPECT_EQ(blinken, QStringList({STRICHE, QString(), STRICHE, QString()}));

    // Motor valves: every other 5 s the valve openings, without flow limit.
    SetzePara(EN_MOTOR_VALVE, 1);
    s = Zeige();
    Takte(s, 10);
    EXPECT_EQ(s->Kreis[5]->StrDurchfluss, QStringLiteral("50.5"));
    EXPECT_EQ(s->Kreis[5]->StrEinheit, QStringLiteral("%"));
    EXPECT_EQ(s->Kreis[5]->StrDurchflussMin, QString());
    Takte(s, 10);
    EXPECT_EQ(s->Kreis[5]->StrDurchfluss, QStringLiteral("10.5"));
    EXPECT_EQ(s->Kreis[5]->StrEinheit, QStringLiteral("l/min"));
    EXPECT_EQ(s->Kreis[5]->StrDurchflussMin, QStringLiteral("8.0"));
}

TEST_F(Zonen, TilesTakeTheColourOfTheirCircuitsAlarms)
{
    auto *s = Zeige();
    SetzeWVAlarm(AL_WV_FUHLER_BRUCH_ZONE_X, 1);
    SetzeWVAlarm(AL_WV_TEMP_UNTER_MIN_KREIS_X, 10);
    Takte(s, 1);
    EXPECT_EQ(s->Kreis[0]->KreisStatus, KREIS_GRUEN);
    EXPECT_EQ(s->Kreis[1]->KreisStatus, KREIS_ROT);
    EXPECT_EQ(s->Kreis[10]->KreisStatus, KREIS_GELB);
    const QImage bild = ::Bild(s);
    EXPECT_TRUE(ZeigtKachel(bild, QPoint(5, 6), ":images/wasserverteiler/kreis_gruen"));
    EXPECT_TRUE(ZeigtKachel(bild, QPoint(203, 6), ":images/wasserverteiler/kreis_rot"));
    EXPECT_TRUE(ZeigtKachel(bild, QPoint(401, 142), ":images/wasserverteiler/kreis_gelb"));
    // The number badge: black, white text.
    EXPECT_TRUE(HatFarbe(bild, QRect(203 + 198 - 37, 8, 30, 16), Qt::black));
    EXPECT_TRUE(HatFarbe(bild, QRect(203 + 198 - 37, 8, 30, 16), Qt::white));
}

TEST_F(Zonen, TileNineOpensTheLimitsOfCircuitTen)
{
    auto *s = Zeige();
    QTest::mouseClick(s->Kreis[9], Qt::LeftButton);
    EXPECT_EQ(AktMenu, &MenuAlarmWV_Kreis_10);
    EXPECT_EQ(GetAktZone(), 9);
    EXPECT_NE(dynamic_cast<AnzeigeMenuListe *>(LastWindow), nullptr);
    EXPECT_EQ(GetLastMenu(), &MenuWasserVerteilerZonen) << "its back key returns here";
}

TEST_F(Zonen, CommonTileOpensTheLimitsOfTheBoardItShows)
{
    auto *s = Zeige();
    QTest::mouseClick(s->GesKreis, Qt::LeftButton);
    EXPECT_EQ(AktMenu, &MenuAlarmWV_Board_1);
    EXPECT_EQ(GetAktZone(), -1);
    EXPECT_FALSE(GlobalToggle);

    s = Zeige();
    Takte(s, 20);
    ASSERT_TRUE(s->Ansicht.ToggleBoard2Aktiv);
    QTest::mouseClick(s->GesKreis, Qt::LeftButton);
    EXPECT_EQ(AktMenu, &MenuAlarmWV_Board_2);
    EXPECT_TRUE(GlobalToggle);
    // Back on the overview: the same board.
    s = Zeige();
    EXPECT_TRUE(s->Ansicht.ToggleBoard2Aktiv);
    // The eco key keeps it too; the right arrow goes back to board 1.
    s->ButtonEco->click();
    EXPECT_EQ(AktMenu, &MenuWVDurchflussRegelung);
    EXPECT_TRUE(GlobalToggle);
    s = Zeige();
    s->ButtonRechts->click();
    EXPECT_FALSE(GlobalToggle);
    EXPECT_NE(dynamic_cast<AnzeigeWasserVerteilerKreislauf *>(LastWindow), nullptr);
}

TEST_F(Zonen, SavingShowsTheNewLimitsOnTheTiles)
{
    rz[0].mb_3K = 3;
    for (int k = 0; k < 16; ++k) {
        SetzePara(IST_TEMP_CIR_X, 50, k);
        SetzePara(IST_FLOW_X, 105, k);
    }
    SetzeWVAlarm(AL_WV_FUHLER_BRUCH_ZONE_X, 1);
    LadeVerteilerBilder();
    auto *s = Zeige();
    EXPECT_EQ(s->Kreis[0]->StrMin, QString());
    Bediener bediener(Bediener::Rechts);
    // Board 1's port sends (holds its write stack) from the question on:
    // the writing waits for it, the page does not. Its event loop runs on
    // after the answer while the writing waits, and no pause of it lasts a
    // quarter of the hold (a page that waited would stand the whole hold).
    SchreibstapelGehalten senden(0, Frist(2000));
    QStringList beiDerMeldung;
    bediener.waehrendOffen = [&] {
        if (bediener.gesehen.size() == 1)
            senden.Halte(
                [] { return !QApplication::activeModalWidget() && Para(ALARM_FLOW_CIR_MIN_X, 15) != 95; });
        else
            beiDerMeldung << s->Kreis[0]->StrMin << s->Kreis[0]->StrDurchflussMin << s->Kreis[15]->StrMax;
    };
    const int syncs = b.root.commands().count(QStringLiteral("sync"));
    s->ButtonSave->click();
    ASSERT_EQ(bediener.gesehen.size(), 2u);
    EXPECT_GT(senden.TakteWartend(), 0) << "the event loop ran after the answer while the writing waited for the stack";
    EXPECT_LT(senden.LaengstePauseMs(), senden.HalteMs() / 4)
        << "the event loop stood for a part of the " << senden.HalteMs() << " ms the stack was held";
    EXPECT_EQ(beiDerMeldung, QStringList({QStringLiteral("47"), QStringLiteral("9.5"), QStringLiteral("53")}))
        << "the tiles show the new limits as the message comes";
    EXPECT_EQ(b.root.commands().count(QStringLiteral("sync")) - syncs, 1)
        << "the boards' image file rewritten once for all circuits";
    EXPECT_EQ(s->Kreis[0]->StrMin, QStringLiteral("47"));
    EXPECT_EQ(s->Kreis[0]->StrMax, QStringLiteral("53"));
    EXPECT_EQ(s->Kreis[0]->StrDurchflussMin, QStringLiteral("9.5"));
    EXPECT_EQ(s->Kreis[1]->StrMin, QString()) << "broken sensor: no temperature limit";
    EXPECT_EQ(s->Kreis[1]->StrDurchflussMin, QStringLiteral("9.5"));
    EXPECT_EQ(s->Kreis[15]->StrMax, QStringLiteral("53"));
}

// A limit is off at its lower limit and below it, where a limit never set
// lies (the initial -1 under TEMP_MIN - 1): the tiles leave it out, the
// board's limit list reads the OFF text.
TEST_F(Zonen, LimitsAtOrBelowTheirLowerLimitReadOff)
{
    SetzePara(TEMP_MIN, 10);
    const T_INTEGER32 unten = get_scan_grenze(ALARM_TEMP_MIN_1, 0, false);
    ASSERT_EQ(unten, 9);
    const QString AUS = sFkt_DfText(T1109_OFF, DF_ERSTE_ZEILE);
    using S = AnzeigeWasserVerteilerZonen;
    using Text = QString (*)(S *);
    const struct {
        T_INTEGER16 para;
        T_INTEGER32 wert;
        bool kreis; // a circuit's limit (tile 2), else board 1's (the common tile)
        Text text;
        const char *gezeigt; // nullptr: off
    } faelle[] = {
        {ALARM_TEMP_MIN_1, -1, false, [](S *s) { return s->GesKreis->StrMin; }, nullptr},
        {ALARM_TEMP_MIN_1, unten, false, [](S *s) { return s->GesKreis->StrMin; }, nullptr},
        {ALARM_TEMP_MIN_1, 30, false, [](S *s) { return s->GesKreis->StrMin; }, "30"},
        {ALARM_TEMP_MAX_1, -1, false, [](S *s) { return s->GesKreis->StrMax; }, nullptr},
        {ALARM_TEMP_MAX_1, 70, false, [](S *s) { return s->GesKreis->StrMax; }, "70"},
        {ALARM_PRESS_MIN_1, -1, false, [](S *s) { return s->GesKreis->StrDruckMin; }, nullptr},
        {ALARM_PRESS_MIN_1, 0, false, [](S *s) { return s->GesKreis->StrDruckMin; }, "0.0"},
        {ALARM_PRESS_MAX_1, -1, false, [](S *s) { return s->GesKreis->StrDruckMax; }, nullptr},
        {ALARM_FLOW_COM_1, 0, false, [](S *s) { return s->GesKreis->StrDurchflussMin; }, nullptr},
        {ALARM_FLOW_COM_1, 300, false, [](S *s) { return s->GesKreis->StrDurchflussMin; }, "30.0"},
        {ALARM_TEMP_CIR_MIN_X, -1, true, [](S *s) { return s->Kreis[2]->StrMin; }, nullptr},
        {ALARM_TEMP_CIR_MIN_X, unten, true, [](S *s) { return s->Kreis[2]->StrMin; }, nullptr},
        {ALARM_TEMP_CIR_MAX_X, -1, true, [](S *s) { return s->Kreis[2]->StrMax; }, nullptr},
        {ALARM_TEMP_CIR_MAX_X, 60, true, [](S *s) { return s->Kreis[2]->StrMax; }, "60"},
        {ALARM_FLOW_CIR_MIN_X, -1, true, [](S *s) { return s->Kreis[2]->StrDurchflussMin; }, nullptr},
        {ALARM_FLOW_CIR_MIN_X, 80, true, [](S *s) { return s->Kreis[2]->StrDurchflussMin; }, "8.0"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.para << " = " << f.wert);
        SetzePara(f.para, f.wert, f.kreis ? 2 : 0);
        auto *s = Zeige();
        Takte(s, 1);
        EXPECT_EQ(f.text(s), f.gezeigt ? QString::fromLatin1(f.gezeigt) : QString());
        const QString liste = AnzeigeMenuListe::sFkt_WertText(eParameterTabelle(f.para), f.kreis ? 2 : 0, f.wert);
        if (f.gezeigt)
            EXPECT_TRUE(liste.startsWith(QString::fromLatin1(f.gezeigt))) << qPrintable(liste);
        else
            EXPECT_EQ(liste, AUS);
        Bildschirm::Aufraeumen();
    }

    // A freshly configured board with inlet pressure: every limit at its
    // initial value. Its limit list, opened from the common tile, reads off
    // throughout.
    SetzePara(EN_PRESS_IN, 1);
    for (T_INTEGER16 p : {ALARM_FLOW_COM_1, ALARM_PRESS_MIN_1, ALARM_PRESS_MAX_1, ALARM_TEMP_MIN_1, ALARM_TEMP_MAX_1})
        SetzePara(p, dr_parameter[p].initial_wert);
    auto *s = Zeige();
    QTest::mouseClick(s->GesKreis, Qt::LeftButton);
    ASSERT_EQ(AktMenu, &MenuAlarmWV_Board_1);
    auto *liste = dynamic_cast<AnzeigeMenuListe *>(LastWindow);
    ASSERT_NE(liste, nullptr);
    int werte = 0;
    for (KachelButton *k : liste->findChildren<KachelButton *>()) {
        if (k->isHidden() || k->TextOben.isEmpty())
            continue;
        ++werte;
        EXPECT_EQ(k->TextUnten, AUS) << qPrintable(k->TextOben);
    }
    EXPECT_EQ(werte, 5);
}

// The texts of the tiles of a page (the overview's circuit and common
// tiles, a list's tiles), in the order of the page.
QStringList TexteDerKachel(const QObject *o)
{
    if (auto *g = qobject_cast<const GesamtKreis *>(o))
        return {g->StrDurchfluss, g->StrDurchflussMin, g->StrEinheit, g->StrTemperatur, g->StrMin, g->StrMax,
                g->StrDruck,      g->StrDruckMin,      g->StrDruckMax};
    if (auto *k = qobject_cast<const WVKachel *>(o))
        return {k->StrDurchfluss, k->StrDurchflussMin, k->StrEinheit, k->StrTemperatur, k->StrMin, k->StrMax};
    if (auto *k = qobject_cast<const KachelButton *>(o))
        return {k->TextOben, k->TextUnten, k->MinValue, k->MaxValue};
    return {};
}

std::vector<QWidget *> Kacheln(QWidget *seite)
{
    std::vector<QWidget *> v;
    for (QWidget *w : seite->findChildren<QWidget *>())
        if ((qobject_cast<WVKachel *>(w) || qobject_cast<KachelButton *>(w)) && w->isVisible())
            v.push_back(w);
    return v;
}

// The texts each tile showed when it last painted itself.
class Gemalt : public QObject {
public:
    QHash<const QObject *, QStringList> zuletzt;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            zuletzt[o] = TexteDerKachel(o);
        return false;
    }
};

// The overview and the limit list of circuit 3 shown while the flow unit
// changes from l/min to gpm in the steps a conversion takes (the unit
// parameter first, then the limits board by board, the common limit, the
// limits of the circuits' limits last),
// the overview made anew at the first step as a page follows a unit change:
// once the last step is in, every tile has drawn what it shows on the page
// opened afresh: the converted limits with the new unit, an off limit
// (circuit 4) empty.
TEST_F(Zonen, PagesShownDuringAFlowUnitChangeEndAsOpenedAfresh)
{
    b.fenster.resize(800, 480);
    b.fenster.show();
    const struct {
        const char *name;
        const sMenu *menu;
        bool neu; // made anew at the unit change
        int takte;
    } seiten[] = {{"overview", &MenuWasserVerteilerZonen, true, 1},
                  {"limits of circuit 3", &MenuAlarmWV_Kreis_3, false, AnzeigeMenuListe::KACHELN}};
    auto gpm = [](T_INTEGER32 lmin) { return T_INTEGER32((lmin * 14 + 26) / 53); };
    for (const auto &seite : seiten) {
        SCOPED_TRACE(seite.name);
        SetzePara(DURCHFLUSS_EINHEITEN, 1);
        load_mb_konstanten(0);
        SetzePara(FLOW_MIN, 20);
        SetzePara(FLOW_MAX, 170);
        for (int k = 0; k < 16; ++k) {
            SetzePara(ALARM_FLOW_CIR_MIN_X, k == 3 ? 0 : 40 + 10 * k, k);
            SetzePara(ALARM_TEMP_CIR_MIN_X, 35, k);
            SetzePara(ALARM_TEMP_CIR_MAX_X, 60, k);
        }
        SetzePara(ALARM_FLOW_COM_1, 300);
        Gemalt gemalt;
        auto zeige = [&] {
            SetAktZone(2);
            gemalt.zuletzt.clear();
            QWidget *s = b.Zeige<QDialog>(*seite.menu);
            for (QWidget *w : s->findChildren<QWidget *>())
                w->installEventFilter(&gemalt);
            return s;
        };
        auto takt = [&](QWidget *s) {
            for (int i = 0; i < seite.takte; ++i) {
                if (auto *z = qobject_cast<AnzeigeWasserVerteilerZonen *>(s))
                    z->on_timer();
                else
                    static_cast<AnzeigeMenuListe *>(s)->TimingUpdate();
                QCoreApplication::processEvents();
            }
        };
        QWidget *s = zeige();
        takt(s);
        SetzePara(DURCHFLUSS_EINHEITEN, 3);
        if (seite.neu)
            s = zeige();
        takt(s);
        load_mb_konstanten(0); // the limits of the new unit
        takt(s);
        for (int k = 0; k < 16; ++k) {
            SetzePara(ALARM_FLOW_CIR_MIN_X, gpm(Para(ALARM_FLOW_CIR_MIN_X, k)), k);
            if (k == 7)
                takt(s);
        }
        takt(s);
        SetzePara(ALARM_FLOW_COM_1, gpm(Para(ALARM_FLOW_COM_1)));
        takt(s);
        for (T_INTEGER16 grenze : {FLOW_MIN, FLOW_MAX}) // the circuits' limits' limits
            SetzePara(grenze, gpm(Para(grenze)));
        takt(s);
        QStringList waehrend;
        for (QWidget *w : Kacheln(s))
            waehrend << gemalt.zuletzt.value(w, {QStringLiteral("never drawn")});

        QWidget *frisch = zeige();
        takt(frisch);
        QStringList soll;
        for (QWidget *w : Kacheln(frisch))
            soll << TexteDerKachel(w);
        EXPECT_EQ(waehrend.join(QLatin1Char('|')).toStdString(), soll.join(QLatin1Char('|')).toStdString())
            << "drawn during the change, and on the page opened afresh";
        const QString alle = soll.join(QLatin1Char('|'));
        EXPECT_TRUE(alle.contains(QStringLiteral("gpm")) && !alle.contains(QStringLiteral("l/min"))) << qPrintable(alle);
        Bildschirm::Aufraeumen();
    }
    SetzePara(DURCHFLUSS_EINHEITEN, 1);
    load_mb_konstanten(0);
}

// The overview's tick while a flow unit change is being made in another
// thread (as the companion or a protocol makes it; circuit 1's minimum 2.5
// l/min, circuit 2's OFF, circuit 3's 3.3): no tile shows a value of the
// old unit beside the new unit's text (2.5 beside "m³/h", or 1.9, an OFF of
// l/min, as an active minimum); every tile shows what the page opened
// afresh after the change shows.
TEST_F(Zonen, ATickDuringAFlowUnitChangeMadeElsewhereShowsNoTileHalfMade)
{
    SetzePara(DURCHFLUSS_EINHEITEN, 1);
    load_mb_konstanten(0);
    vFkt_EinheitenMerken();
    SetzePara(FLOW_MIN, 20);
    SetzePara(FLOW_MAX, 170);
    for (int k = 0; k < 16; ++k)
        SetzePara(ALARM_FLOW_CIR_MIN_X, k == 0 ? 25 : k == 1 ? 19 : 33, k);
    auto *s = Zeige();
    Takte(s, 1);
    ASSERT_EQ(s->Kreis[0]->StrEinheit, QStringLiteral("l/min"));
    LiesMittenImWechsel([] { put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 2, NUR_RAM, false, true); },
                        [&] { s->on_timer(); });
    auto texte = [](AnzeigeWasserVerteilerZonen *seite) {
        QStringList t = TexteDerKachel(seite->GesKreis);
        for (VerteilerKreis *k : seite->Kreis)
            t << TexteDerKachel(k);
        return t.join(QLatin1Char('|')).toStdString();
    };
    const std::string gezeigt = texte(s);
    auto *frisch = Zeige();
    Takte(frisch, 1);
    EXPECT_EQ(gezeigt, texte(frisch));
    EXPECT_NE(gezeigt.find("m³/h"), std::string::npos) << gezeigt;
    EXPECT_EQ(frisch->Kreis[1]->StrDurchflussMin, QString()) << "OFF";
    SetzePara(DURCHFLUSS_EINHEITEN, 1);
    load_mb_konstanten(0);
    vFkt_EinheitenMerken();
}

// Whether TEXT at PIXEL px fits a box WIDTH wide at a readable size (the
// tiles shrink a text that would run over its box).
void Lesbar(const QString &text, int breite, int pixel, int kleinste, const char *wo)
{
    EXPECT_GE(i32Fkt_PassendePixel(text, breite, pixel), kleinste) << wo << " " << qPrintable(text);
}

// Dark pixels of IMG in RECT: how much text is drawn there.
int Dunkel(const QImage &img, const QRect &rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += QColor(img.pixel(x, y)).lightness() < 100;
    return n;
}

// Both boards with circuits of every colour, for review in both languages
// and with the widest flow unit: every text fits its box at a readable
// size, every tile shows its state picture and its texts.
TEST_F(Zonen, FinishedLookInGermanAndEnglish)
{
    SetzePara(QUANT_CIRCUITS_2, 6);
    SetzePara(EN_TEMP_IN, 1);
    SetzePara(IST_TEMP_IN_1, 52);
    SetzePara(EN_PRESS_IN, 1);
    SetzePara(IST_PRESS_IN_1, 42);
    SetzePara(IST_FLOW_COM_1, 1284);
    SetzePara(ALARM_FLOW_COM_1, 600);
    SetzePara(ALARM_PRESS_MIN_1, 20);
    SetzePara(ALARM_PRESS_MAX_1, 80);
    SetzePara(ALARM_TEMP_MIN_1, 30);
    SetzePara(ALARM_TEMP_MAX_1, 80);
    for (int k = 0; k < 16; ++k) {
        SetzePara(ALARM_TEMP_CIR_MIN_X, 35, k);
        SetzePara(ALARM_TEMP_CIR_MAX_X, 65, k);
        SetzePara(ALARM_FLOW_CIR_MIN_X, 85, k);
    }
    SetzeWVAlarm(AL_WV_FUHLER_BRUCH_ZONE_X, 1);
    SetzeWVAlarm(AL_WV_DF_LOW_X, 6);
    for (int sprache : {0, 1}) {
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        for (int fluss : {1, 2, 3}) { // l/min, m³/h, gpm; with gpm psi and degF
            SCOPED_TRACE(testing::Message() << "language " << sprache << " flow unit " << fluss);
            SetzePara(DURCHFLUSS_EINHEITEN, fluss);
            SetzePara(DRUCK_EINHEITEN, fluss == 3 ? 2 : 1);
            SetzePara(GRAD_C_F, fluss == 3 ? 1 : 0);
            load_mb_konstanten(0); // the decimals of the units
            auto *s = Zeige();
            Takte(s, 1);
            Bildschirm::Foto(s, QStringLiteral("wv_zonen_%1%2")
                                    .arg(sprache ? "en" : "de")
                                    .arg(fluss == 3 ? "_gal_psi_f" : fluss == 2 ? "_m3h" : ""));
            // One text for the unit on every page and in every list, and a
            // unit on every value the tiles show (a limit shares its row's).
            EXPECT_EQ(s->GesKreis->StrEinheit, sFkt_EinheitText(ALARM_FLOW_CIR_MIN_X));
            EXPECT_EQ(s->Kreis[0]->StrEinheit, sFkt_EinheitText(ALARM_FLOW_CIR_MIN_X));
            const QString grad = fluss == 3 ? QStringLiteral("\u202F°F") : QStringLiteral("\u202F°C");
            EXPECT_TRUE(s->GesKreis->StrDruck.endsWith(fluss == 3 ? "\u202Fpsi" : "\u202Fbar"))
                << qPrintable(s->GesKreis->StrDruck);
            EXPECT_TRUE(s->GesKreis->StrTemperatur.endsWith(grad)) << qPrintable(s->GesKreis->StrTemperatur);
            EXPECT_TRUE(s->Kreis[0]->StrTemperatur.endsWith(grad)) << qPrintable(s->Kreis[0]->StrTemperatur);
            const QImage bild = ::Bild(s);
            for (int k = 0; k < 16; ++k) {
                const VerteilerKreis *t = s->Kreis[k];
                if (t->isHidden())
                    continue;
                Lesbar(t->StrDurchflussMin, 40, 14, 11, "flow limit");
                Lesbar(t->StrEinheit, 31, 14, 11, "unit");
                Lesbar(t->StrDurchfluss, 80, 28, 22, "flow");
                Lesbar(t->StrTemperatur, 88, 18, 16, "temperature");
                Lesbar(t->StrMin, 45, 16, 14, "min");
                Lesbar(t->StrMax, 45, 16, 14, "max");
                const char *karte = k == 1   ? ":images/wasserverteiler/kreis_rot"
                                    : k == 6 ? ":images/wasserverteiler/kreis_gelb"
                                             : ":images/wasserverteiler/kreis_gruen";
                EXPECT_TRUE(ZeigtKachel(bild, t->pos(), karte)) << k;
                // The flow in its band and the number badge: drawn, not empty.
                EXPECT_GT(Dunkel(bild, QRect(t->pos() + QPoint(46, 5), QSize(80, 30))), 20) << "flow of " << k;
                EXPECT_TRUE(HatFarbe(bild, QRect(t->pos() + QPoint(198 - 37, 4), QSize(30, 22)), Qt::white)) << k;
                // The unit keeps clear of the badge: nothing drawn in the
                // three columns left of it.
                EXPECT_EQ(Dunkel(bild, QRect(t->pos() + QPoint(198 - 37 - 3, 8), QSize(3, 24))), 0)
                    << "the unit touches the badge of " << k;
            }
            EXPECT_TRUE(s->Kreis[14]->isHidden()) << "board 2 has six circuits";
            const GesamtKreis *g = s->GesKreis;
            Lesbar(g->StrDurchflussMin, 50, 14, 11, "common flow limit");
            Lesbar(g->StrEinheit, 40, 14, 11, "common unit");
            Lesbar(g->StrDurchfluss, 90, 28, 22, "total flow");
            Lesbar(g->StrDruckMin, 60, 16, 14, "pressure min");
            Lesbar(g->StrDruck, 100, 18, 16, "pressure");
            Lesbar(g->StrDruckMax, 60, 16, 14, "pressure max");
            Lesbar(g->StrTemperatur, 100, 18, 16, "inlet");
            Lesbar(g->StrMin, 60, 16, 14, "inlet min");
            Lesbar(g->StrMax, 60, 16, 14, "inlet max");
            EXPECT_TRUE(ZeigtKachel(bild, g->pos(), ":images/wasserverteiler/gesamt_gruen"));
            EXPECT_GT(Dunkel(bild, QRect(g->pos() + QPoint(56, 5), QSize(90, 30))), 20) << "total flow drawn";
            EXPECT_GT(Dunkel(bild, QRect(g->pos() + QPoint(56, 55), QSize(100, 22))), 20) << "inlet drawn";
            Bildschirm::Aufraeumen();
        }
    }
    SetzePara(DURCHFLUSS_EINHEITEN, 1);
    SetzePara(DRUCK_EINHEITEN, 1);
    SetzePara(GRAD_C_F, 0);
    load_mb_konstanten(0);
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
}

} // namespace
