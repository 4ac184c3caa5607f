// The home screen offscreen, in stepped time (one on_timer call is one
// 500 ms tick): layout, the temperature scale, the dials' texts, colours and
// alternation, the icons' tables, the status texts, the message window, the
// greys of a unit that is off, and the keys.

#include "Application/Anzeigen/AnzeigeGrundbild.h"
#include "Application/Anzeigen/AnzeigeKachelEingabe.h"
#include "Application/Anzeigen/AnzeigeNaviLeiste.h"
#include "Application/Anzeigen/AnzeigeNumbKeyboard.h"
#include "Application/Menu.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/WertText.h"
#include "Application/Regler/Zonenregelung.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/KachelButton.h"
#include "Application/Tools/NodeProcess.h"
#include "Application/Tools/TachoMeter.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/EinheitenHaken.h"
#include "support/Pixel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <thread>

namespace {

// Shorthand for storing a parameter directly: sub-index 0, RAM only. The value is narrowed to
// T_INTEGER16, so table rows may hold plain ints but must stay within 16 bits. Where a test needs
// the conversions that go with a change of unit or language, it calls put_parameter_pre instead.
void setze(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, T_INTEGER16(wert), NUR_RAM, FALSE); }

// The unit's flags as a quiet unit that is on has them.
void Ruhe()
{
    // These are process-wide variables, so a test that left one set would change the next test's
    // screen. The fixture therefore calls this both before and after the test body. A flag that is
    // not listed here has to be put back by the test that changes it.
    ses_ein_flag = true;
    blink_flag = false;
    blink2_flag = false;
    df_blink_flag = false;
    ls_flag = false;
    change_aktiv = false;
    off_60_flag = false;
    fo_60_flag = false;
    change_flag = false;
    PumpeStartVerzoegerung = 0;
    // Source 1 is the one for which the first status line stays blank. The other sources in the
    // status-text table, 2 to 7, each put a short text there.
    AktuellerIstwert = 1;
    // Nonzero here makes the set-point keys answer with a message instead of stepping, and so does
    // LOC_Status below. Both have to be 0 for the key tests that expect a change.
    set_status = 0;
    u16_OutWord = 0;
    m_DAVOZER_Absenkung = false;
    HeizenReduktionStartAktiv = false;
    rz[0].status_regler = 0;
    LOC_Status = 0;
    // The gateway test points proc at a NodeProcess on its own stack. Clearing it here as well
    // means that no later test can reach that object after it has been destroyed.
    proc = nullptr;
    for (auto &a : AlVar)
        a.AlarmGesetzt = 0;
}

// Sets bits and then clears bits, leaving the others as they are. A bit named in both arguments
// ends up cleared. Example: from 0x5, setting 0x2 and clearing 0x4 gives 0x7 and then 0x3.
void Konfig(T_UNSIGNED32 setzen, T_UNSIGNED32 loeschen = 0)
{
    rz[0].status_betriebsart = (rz[0].status_betriebsart.load() | setzen) & ~loeschen;
}

// Lets a table row carry a plain bool. The bit is written either way, so a row does not inherit
// the state that the row before it left behind.
void KonfigBit(T_UNSIGNED32 bit, bool an) { an ? Konfig(bit) : Konfig(0, bit); }

// Loads a picture by its resource name. It goes through QPixmap first, like the pictures held by
// the keys, so that the two images can be compared directly.
QImage Bild(const char *name) { return QPixmap(QString::fromLatin1(name)).toImage(); }

// Whether key KEY, as painted on its screen, shows picture NAME over its
// whole face.
bool Zeigt(QWidget *key, const char *name)
{
    // The size is compared first because a picture smaller than the key could match at the top
    // left corner and still leave part of the face uncovered. The leading :: selects the support
    // function that paints a widget, as opposed to the local Bild that loads a file.
    return Bild(name).size() == key->size() && ZeigtBild(::Bild(key), QPoint(0, 0), QString::fromLatin1(name));
}

// Gives each test a fresh offscreen window and quiet globals. A test first writes its parameters
// and flags, then builds the screen with Zeige, and moves it on with Takte. Which dials exist is
// decided while the screen is built, so the configuration has to be in place before Zeige.
class Grundbild : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ruhe();
        // This only adds a bit. A test that needs some equipment to be missing must clear those
        // bits itself, as the test of dials without a sensor does.
        Konfig(KONF_TEMPERIERGERAET);
    }
    void TearDown() override { Ruhe(); }
    // Builds the screen the way the menu does and picks it up from LastWindow. AktMenu is set
    // first, because the pump key test later expects MenuIstwerte as the menu to go back to. Each
    // call makes a new screen, so tests that loop over cases call Bildschirm::Aufraeumen in
    // between.
    AnzeigeGrundbild *Zeige()
    {
        AktMenu = &MenuIstwerte;
        MenuWorker->CreateWindowNewMenu(ISTWERTE_UEBERSICHT, &b.fenster, 0);
        auto *g = dynamic_cast<AnzeigeGrundbild *>(LastWindow);
        g->setParent(&b.fenster);
        // The shift moves the screen within the window only. The geometries checked in the layout
        // test are relative to the screen itself and do not change with it.
        g->move(0, 100);
        return g;
    }
    // Calls the tick handler directly, so n ticks stand for n times 500 ms without any waiting.
    // Changes made to parameters or flags after Zeige are expected on the screen after the next
    // tick.
    static void Takte(AnzeigeGrundbild *g, int n)
    {
        for (int i = 0; i < n; ++i)
            g->on_timer();
    }
    // Every dial fitted: flow, return, both pressures, external and film.
    static void AlleTachos()
    {
        // The configuration bits alone do not decide about the pressure dials: with EN_PRESSURE_VL
        // at 0 the supply pressure dial is not created at all. That is why both enabling
        // parameters are written too.
        Konfig(KONF_DURCHFLUSS_ANZEIGE | KONF_RUECKLAUF | KONF_DRUCK_ANZEIGE | KONF_EXT_FUEHLER | KONF_FILM);
        setze(EN_PRESSURE_VL, 1);
        setze(EN_PRESSURE_VESSEL, 1);
    }
    // GoogleTest makes a new fixture object for each test, so the window and the file root in here
    // are new each time. They exist before SetUp runs and until after TearDown.
    Bildschirm b;
};

// ---- Layout ----

TEST_F(Grundbild, WidgetsSitAtTheirPlacesWithTheirPictures)
{
    // Needed before Zeige: without the second pressure and the film sensor, Tacho3b and Tacho4b
    // would be null and their rows below would fail.
    AlleTachos();
    auto *g = Zeige();
    // The icons stand on a grid of 68 pixels (35, 103 across and 20, 88, 156 down). The dials are
    // 198 wide but start 195 apart, so neighbours overlap by 3 pixels. Tacho3a and 3b share one
    // place, as do 4a and 4b. The message window spans x 190 to 560 and so lies over the set point
    // and its plus and minus keys.
    const struct {
        QWidget *w;
        QRect ort;
    } orte[] = {
        {g->ButtonSysVerschluss, {35, 20, 68, 68}}, {g->ButtonKommunikation, {103, 20, 68, 68}},
        {g->ButtonPumpe, {35, 88, 68, 68}},         {g->ButtonReserve, {103, 88, 68, 68}},
        {g->ButtonDavOzer, {35, 156, 68, 68}},      {g->ButtonSet, {103, 156, 68, 68}},
        {g->LabelIstwert, {220, 30, 300, 100}},     {g->LabelSollwert, {320, 150, 120, 50}},
        {g->ButtonMinus, {270, 150, 50, 50}},       {g->ButtonPlus, {470, 150, 50, 50}},
        {g->MeldungFenster, {190, 150, 370, 50}},   {g->LabelSonderText2, {190, 200, 370, 25}},
        {g->BarTemperatur, {575, 20, 60, 200}},     {g->BarStellgrad, {645, 20, 60, 200}},
        {g->BarPumpe, {715, 20, 60, 200}},          {g->Tacho1a, {10, 239, 198, 91}},
        {g->Tacho2a, {205, 239, 198, 91}},          {g->Tacho3a, {400, 239, 198, 91}},
        {g->Tacho3b, {400, 239, 198, 91}},          {g->Tacho4a, {595, 239, 198, 91}},
        {g->Tacho4b, {595, 239, 198, 91}},          {g->ButtonRechts, {617, 328, 178, 50}},
    };
    for (const auto &o : orte) {
        ASSERT_NE(o.w, nullptr);
        EXPECT_EQ(o.w->geometry(), o.ort) << qPrintable(o.w->metaObject()->className());
    }
    // A picture that could not be loaded has an empty size, so these checks also prove that the
    // resources were found.
    for (ClickButton *t : {g->ButtonSysVerschluss, g->ButtonKommunikation, g->ButtonPumpe, g->ButtonSet})
        EXPECT_EQ(t->Released_Picture.size(), QSize(68, 68));
    EXPECT_EQ(g->ButtonPlus->Released_Picture.size(), QSize(50, 50));
    EXPECT_EQ(g->BarTemperatur->PicBar.size(), QSize(24, 142));
    EXPECT_EQ(g->BarStellgrad->PicMax.size(), QSize(22, 22));
    EXPECT_TRUE(g->MeldungFenster->isHidden());
    EXPECT_EQ(g->ActDots->y(), 345);
    const QImage bild = ::Bild(g);
    // The point lies above the bars and the actual value, and in the gap between them (x 520 to
    // 575), so no widget paints over it.
    EXPECT_EQ(bild.pixelColor(560, 5), QColor(227, 227, 227)) << "the screen's background";
}

// A unit that runs with every dial fitted, for review in both languages and
// the three temperature units; the texts must fit their boxes in each. The
// large set point and actual value write their decimals with a comma, in
// both languages; every other number of the screen (dials, scale, the
// keypad over it) keeps the point of the value texts.
TEST_F(Grundbild, FinishedLookInGermanAndEnglish)
{
    AlleTachos();
    setze(Y_AKT, 35);
    setze(Y_PUMPE, 80);
    // Stored in tenths: 23 has to appear as 2.3 on the flow dial further down, in all three
    // temperature units, since the flow has its own number of decimals.
    setze(ISTWERT_DURCHFLUSS, 23);
    setze(ISTWERT_DRUCK_VL, 4);
    setze(ALARM_FLOW2, 10);
    setze(ALARM_FLOW_HIGH, 40);
    setze(PRESSURE_LOW, 1);
    setze(HOCHDRUCK, 8);
    setze(ISTWERT_DRUCK_BEHAELTER, 3);
    // 0x10 is the output bit that shows the pump as running and 0x100 the one that shows the valve
    // as open, as the icon tests below use them.
    u16_OutWord = 0x110;
    // Source 3 makes the first status line show the short text for the external sensor, so the
    // picture also has that line filled.
    AktuellerIstwert = 3;
    // The numbers are raw parameter values in the resolution of their row. With GRAD_C_F at 2 they
    // are tenths, so 605 reads 60,5 on the large label and the return value 571 reads 57.1 on its
    // dial.
    const struct {
        int grad; // GRAD_C_F
        const char *name;
        T_INTEGER16 soll, ist, ruecklauf, ext, film, alarm;
        const char *sollText, *istText, *ruecklaufText;
    } einheiten[] = {
        {0, "", 60, 61, 57, 48, 52, 88, "60", "61", "57"},
        {2, "_zehntel", 605, 598, 571, 482, 523, 880, "60,5", "59,8", "57.1"},
        {1, "_fahrenheit", 140, 142, 135, 118, 126, 190, "140", "142", "135"},
    };
    for (int sprache : {0, 1}) {
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        for (const auto &e : einheiten) {
            SCOPED_TRACE(std::string(sprache ? "en" : "de") + e.name);
            // The limits converted with the unit, as a change on the unit does.
            ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, e.grad, NUR_RAM, false, true));
            AlleTachos(); // the configuration the change derived anew
            // Written after the unit change because the table already holds numbers of the new
            // unit; written before it, they would be converted once more. Both set points are
            // needed: the label shows SOLLWERT_AKT, while the keys and the keypad work on
            // SOLLWERT1.
            for (auto [p, w] : {std::pair<T_INTEGER16, T_INTEGER16>{SOLLWERT1, e.soll}, {SOLLWERT_AKT, e.soll},
                                {ISTWERT, e.ist}, {ISTWERT_RUECKLAUF, e.ruecklauf}, {ISTWERT_EXT, e.ext},
                                {ISTWERT_FILM, e.film}, {ALARM_RUECK, e.alarm}, {ALARM_FILM, e.alarm}})
                setze(p, w);
            auto *g = Zeige();
            Takte(g, 1);
            const QString name = QLatin1String(sprache ? "grundbild_en" : "grundbild_de") + QLatin1String(e.name);
            Bildschirm::Foto(g, name);
            EXPECT_EQ(g->LabelSollwert->text(), QString::fromLatin1(e.sollText));
            EXPECT_EQ(g->LabelIstwert->text(), QString::fromLatin1(e.istText));
            EXPECT_EQ(g->Tacho2a->text(), QString::fromLatin1(e.ruecklaufText));
            EXPECT_EQ(g->Tacho1a->text(), QStringLiteral("2.3"));
            for (const QString &t : {g->Tacho1a->StrMin, g->Tacho1a->StrMax, g->Tacho2a->StrMax, g->Tacho3a->text(),
                                     g->BarTemperatur->MinString, g->BarTemperatur->MaxString})
                EXPECT_FALSE(t.contains(QLatin1Char(','))) << qPrintable(t);
            // Measured with the font the label has at that moment, because the large labels reduce
            // their font for long values.
            for (QLabel *l : {static_cast<QLabel *>(g->LabelIstwert), static_cast<QLabel *>(g->LabelSollwert)})
                EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << qPrintable(l->text());
            // One tick has passed, so the first strip shows the first turn. Ten more ticks make
            // eleven, past the change at the tenth, so the second strip shows the other two dials.
            // The strip from 235 to 334 encloses the dials, which reach from 239 to 330.
            if (e.grad == 0) {
                // The dial row of both turns (supply then vessel pressure,
                // external then film), twice the size, for review.
                const QPixmap erste = g->grab(QRect(0, 235, 800, 99));
                Takte(g, 10);
                const QPixmap zweite = g->grab(QRect(0, 235, 800, 99));
                QPixmap beide(800, 198);
                QPainter p(&beide);
                p.drawPixmap(0, 0, erste);
                p.drawPixmap(0, 99, zweite);
                // The painter must be finished before the pixmap is read again for scaling.
                p.end();
                QLabel bild;
                bild.setPixmap(beide.scaled(1600, 396, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
                bild.resize(1600, 396);
                Bildschirm::Foto(&bild, name + QStringLiteral("_tachos"));
            }
            // One combination is enough here, and tenths is the one where the comma of the label
            // and the point of the keypad can be told apart: 60,5 against 60.5.
            if (e.grad == 2 && sprache == 0) {
                // The set-point keypad over it writes the point of the value
                // texts: its old value and range.
                b.fenster.show();
                g->ButtonSet->click();
                ASSERT_NE(g->numerickeyboard, nullptr);
                Bildschirm::Foto(g->numerickeyboard, QStringLiteral("grundbild_de_zehntel_tastenfeld"));
                EXPECT_EQ(g->numerickeyboard->label_OldValue->text(), QStringLiteral("60.5"));
                EXPECT_FALSE(g->numerickeyboard->label_range->text().contains(QLatin1Char(',')))
                    << qPrintable(g->numerickeyboard->label_range->text());
                g->numerickeyboard->close();
                b.fenster.hide();
            }
            for (QLabel *l : {g->LabelIst, g->LabelSonderText, g->LabelCelsius1}) {
                const QFontMetrics fm(l->font());
                EXPECT_LE(fm.horizontalAdvance(l->text()), l->width()) << qPrintable(l->text());
            }
            // Dial captions may be set smaller than 18 px to fit, but not below 16.
            QFont f = GemeinsameSchrift();
            f.setPixelSize(16);
            const QFontMetrics fm(f);
            for (TachoMeter *t : {g->Tacho1a, g->Tacho2a, g->Tacho3a, g->Tacho3b, g->Tacho4a, g->Tacho4b})
                EXPECT_LE(fm.horizontalAdvance(t->StrName), t->width() - 10) << qPrintable(t->StrName);
            Bildschirm::Aufraeumen();
        }
        // The longest texts the two status lines and the message window show.
        QFont t20 = GemeinsameSchrift();
        t20.setPixelSize(20);
        const QFontMetrics fm20(t20);
        for (eDFTexte t : {T818_Short_Ramp, T817_Short_Ext, T816_Short_Vorl, T815_Short_Rueck, T976_Short_Profibus,
                           T1471_Short_OPCUA})
            EXPECT_LE(fm20.horizontalAdvance(sFkt_DfText(t, DF_ERSTE_ZEILE)), 80) << sprache << " " << t;
        for (eDFTexte t : {T257_MeldungAbkuehlen, T376_MeldungAbkuehlenEntleeren, T258_MeldungEntleeren,
                           T1482_MeldungEinschaltVerzoegerung})
            EXPECT_LE(fm20.horizontalAdvance(sFkt_DfText(t, DF_ERSTE_ZEILE)), 370) << sprache << " " << t;
    }
    // Puts degrees Celsius and German back, the starting point that other tests rely on when they
    // compare raw numbers and texts.
    ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, 0, NUR_RAM, false, true));
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
}

// ---- Temperature scale ----

// The companion switches the language to English and the unit to one with
// a distributor while the home screen is shown: within a second the home
// screen speaks English and shows page 3 of 6 with its left arrow.
TEST_F(Grundbild, FollowsALanguageAndConfigurationChangeFromOutsideWithinASecond)
{
    Konfig(KONF_DURCHFLUSS_ANZEIGE);
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
    setze(GER_KONF_QVM_WQX, 0);
    setze(STATUS_BUTTONS, 0x011);
    // Cleared so that the cast below can only find a screen made by the navigation bar here, and
    // not a pointer left from earlier.
    LastWindow = nullptr;
    // Goes through the navigation bar instead of Zeige, and on_timer is not called by hand
    // anywhere in this test. The new screen has to come from the running event loop.
    AnzeigeNaviLeiste leiste;
    NaviLeisteZeigen(leiste, b.fenster);
    auto *vorher = dynamic_cast<AnzeigeGrundbild *>(LastWindow);
    ASSERT_NE(vorher, nullptr);
    // The lookup answers in the language now in force, so the German caption has to be fetched
    // before the switch and the English one after it.
    const QString deutsch = sFkt_DfText(T599_TachoDurchfluss, DF_ERSTE_ZEILE);
    EXPECT_TRUE(vorher->Tacho1a->StrName.startsWith(deutsch)) << qPrintable(vorher->Tacho1a->StrName);
    EXPECT_EQ(vorher->ActDots->MaxValue, 4);
    EXPECT_TRUE(vorher->ButtonLinks->isHidden());

    // As the companion's writes arrive: the language through the parameter
    // layer with its side effect, the configuration as stored.
    ASSERT_TRUE(put_parameter_pre(SPRACHE_WAHL, 0, 1, NUR_RAM, FALSE, TRUE));
    setze(GER_KONF_QVM_WQX, 1);
    QElapsedTimer uhr;
    uhr.start();
    AnzeigeGrundbild *nachher = nullptr;
    // qWait runs the event loop, so the application's own timers fire while this waits. The loop
    // ends early once LastWindow is a different home screen; a window of another kind leaves
    // nachher null and the waiting goes on. After the change vorher serves only for comparing
    // pointers, since the old screen may be gone.
    while (uhr.elapsed() < 1000 && !nachher) {
        QTest::qWait(20);
        if (LastWindow != vorher)
            nachher = dynamic_cast<AnzeigeGrundbild *>(LastWindow);
    }
    ASSERT_NE(nachher, nullptr) << "the home screen was not made anew within a second";
    const QString englisch = sFkt_DfText(T599_TachoDurchfluss, DF_ERSTE_ZEILE);
    // If both languages had the same caption, the check on the new dial would pass without any
    // switch, so the test stops here in that case.
    ASSERT_NE(englisch, deutsch);
    EXPECT_TRUE(nachher->Tacho1a->StrName.startsWith(englisch)) << qPrintable(nachher->Tacho1a->StrName);
    EXPECT_EQ(nachher->ActDots->Value, 3);
    EXPECT_EQ(nachher->ActDots->MaxValue, 6);
    EXPECT_FALSE(nachher->ButtonLinks->isHidden());
    nachher->setParent(&b.fenster);
    nachher->move(0, 100);
    Bildschirm::Foto(&b.fenster, QStringLiteral("grundbild_folgt_sprache_und_konfiguration"));

    // Nothing changed: the page stays as it is.
    QTest::qWait(300);
    // Comparing the pointer shows that the screen is not made anew over and over once the change
    // has been taken in.
    EXPECT_EQ(LastWindow, nachher);
    // Both values are put back for the tests that follow. The language needs two steps: the texts
    // are loaded again, and the stored choice is written to match.
    setze(GER_KONF_QVM_WQX, 0);
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
    setze(SPRACHE_WAHL, 0);
}

// The scale is the set point plus and minus a half width. With ALARM_LIMIT_KONF at 1 that is the
// distance from set point to limit: limit 80 and set point 60 give 20, so 40 to 80. In the rows
// with 0 or 2 it is the size of the limit without its sign. A limit that is off, or a half width
// of 0, gives ten degrees, which is 100 in raw tenths.
TEST_F(Grundbild, TemperatureScaleFollowsTheAlarmLimit)
{
    struct Fall {
        const char *name;
        int exp, konf, limit, sollwert; // limit -1000: off
        int min, max;
        const char *unten, *oben;
    } faelle[] = {
        {"limit off, one decimal", 1, 1, -1000, 600, 500, 700, "50", "70"},
        {"limit off, whole degrees", 0, 1, -1000, 60, 50, 70, "50", "70"},
        {"absolute, set point below", 0, 1, 80, 60, 40, 80, "40", "80"},
        {"absolute, set point above", 0, 1, 80, 90, 80, 100, "80", "100"},
        {"absolute, set point at the limit", 0, 1, 80, 80, 70, 90, "70", "90"},
        {"absolute at one decimal", 1, 1, 800, 800, 700, 900, "70", "90"},
        {"relative", 0, 2, 5, 60, 55, 65, "55", "65"},
        {"relative 0", 0, 0, 0, 60, 50, 70, "50", "70"},
        {"relative below zero", 0, 0, -5, 60, 55, 65, "55", "65"},
        {"labels round half away from zero", 1, 2, 25, 0, -25, 25, "-3", "3"},
    };
    for (const auto &f : faelle) {
        rz[0].mb_exp = T_INTEGER16(f.exp);
        setze(ALARM_LIMIT_KONF, f.konf);
        // The off value is asked for at run time because it belongs to the parameter's own limits.
        // The table marks it with -1000.
        setze(ALARM_LIMIT, f.limit == -1000 ? get_scan_grenze(ALARM_LIMIT, 0, false) : f.limit);
        // Makes sure that a row with a real limit does not happen to hit the off value, and that
        // an off row really is off. Otherwise the row would test a different case from the one it
        // names.
        ASSERT_EQ(para(ALARM_LIMIT) == get_scan_grenze(ALARM_LIMIT, 0, false), f.limit == -1000) << f.name;
        setze(SOLLWERT_AKT, f.sollwert);
        auto *g = Zeige();
        EXPECT_EQ(g->BarTemperatur->minimum(), f.min) << f.name;
        EXPECT_EQ(g->BarTemperatur->maximum(), f.max) << f.name;
        // Number and unit are joined by a narrow no-break space, which has to be part of the
        // expected text.
        const QString einheit = QStringLiteral("\u202F") + sFkt_DfText(T1110_GRAD_CELSIUS, DF_ERSTE_ZEILE);
        EXPECT_EQ(g->BarTemperatur->MinString, QString::fromLatin1(f.unten) + einheit) << f.name;
        EXPECT_EQ(g->BarTemperatur->MaxString, QString::fromLatin1(f.oben) + einheit) << f.name;
        Bildschirm::Aufraeumen();
    }
}

TEST_F(Grundbild, ScaleFollowsTheSetPointAtTheNextTick)
{
    // With the limit off the scale reaches ten degrees to either side. Set point 40 gives 30 to 50
    // with the actual value 45 above the middle; set point 45 gives 35 to 55 with 45 exactly in
    // it. The actual value is not touched, so the marker moves through the scale alone.
    setze(ALARM_LIMIT, get_scan_grenze(ALARM_LIMIT, 0, false));
    setze(SOLLWERT_AKT, 40);
    setze(ISTWERT, 45);
    auto *g = Zeige();
    const int markeVorher = g->BarTemperatur->i32Fkt_MarkerY();
    setze(SOLLWERT_AKT, 45);
    Takte(g, 1);
    EXPECT_EQ(g->BarTemperatur->minimum(), 35);
    EXPECT_EQ(g->LabelSollwert->text(), QStringLiteral("45"));
    // Integer arithmetic: 157 + 32 is 189, and half of that is 94.
    EXPECT_EQ(g->BarTemperatur->i32Fkt_MarkerY(), (157 + 32) / 2) << "the actual value now in the middle";
    EXPECT_NE(g->BarTemperatur->i32Fkt_MarkerY(), markeVorher);
}

// ---- Values ----

// The large values write their decimals with a comma (the dials beside them
// with the point of the value texts).
TEST_F(Grundbild, ValuesShowADecimalCommaAndGreyWhileTheUnitIsOff)
{
    // With one decimal the raw 605 stands for 60.5. It must be set before Zeige, since the labels
    // are checked before the first tick.
    rz[0].mb_exp = 1;
    Konfig(KONF_DURCHFLUSS_ANZEIGE);
    setze(SOLLWERT_AKT, 605);
    setze(ISTWERT, 598);
    setze(ISTWERT_DURCHFLUSS, 20);
    // Switched off before the screen is built, so the grey style must already be there from
    // construction. The dial's dashes are checked after a tick.
    ses_ein_flag = false;
    auto *g = Zeige();
    EXPECT_EQ(g->LabelIstwert->text(), QStringLiteral("59,8"));
    EXPECT_EQ(g->LabelSollwert->text(), QStringLiteral("60,5"));
    for (QLabel *l : {static_cast<QLabel *>(g->LabelIstwert), static_cast<QLabel *>(g->LabelSollwert),
                      g->LabelCelsius1, g->LabelCelsius2})
        EXPECT_EQ(l->styleSheet(), QStringLiteral("color: gray;"));
    Takte(g, 1);
    EXPECT_EQ(g->Tacho1a->text(), QStringLiteral("----"));
    QImage bild = ::Bild(g);
    // The style sheet alone does not prove what is painted, so the digits are looked for in the
    // picture, within the rectangle of the actual value label. The absence of black shows that the
    // digits are not partly in the other colour.
    EXPECT_TRUE(HatFarbe(bild, QRect(220, 30, 300, 100), QColor(128, 128, 128))) << "grey digits";
    EXPECT_FALSE(HatFarbe(bild, QRect(220, 30, 300, 100), Qt::black));

    ses_ein_flag = true;
    Takte(g, 1);
    EXPECT_EQ(g->LabelIstwert->styleSheet(), QStringLiteral("color:black;"));
    EXPECT_EQ(g->Tacho1a->text(), QStringLiteral("2.0"));
    bild = ::Bild(g);
    EXPECT_TRUE(HatFarbe(bild, QRect(220, 30, 300, 100), Qt::black)) << "black digits";
    if (i32Fkt_InitSprachen(0) == 0) // for review: German, 0.1 degC, the flow dial alone
        Bildschirm::Foto(g, QStringLiteral("grundbild_de_zehntel_nur_durchfluss"));

    // The longest values are set smaller rather than cut.
    setze(ISTWERT, -300);
    setze(SOLLWERT_AKT, -300);
    Takte(g, 1);
    for (QLabel *l : {static_cast<QLabel *>(g->LabelIstwert), static_cast<QLabel *>(g->LabelSollwert)}) {
        EXPECT_EQ(l->text(), QStringLiteral("-30,0"));
        EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width());
    }
    EXPECT_GE(g->LabelIstwert->font().pixelSize(), 90);
    setze(ISTWERT, 598);
    Takte(g, 1);
    EXPECT_EQ(g->LabelIstwert->font().pixelSize(), 100);
}

// Another writer (the companion) changes the units while the set-point
// keypad is open on the home screen: at the next tick the screen behind it
// shows the new units' labels with the numbers of the new units, dials,
// scale and set point alike, never a new number under an old label.
TEST_F(Grundbild, FollowsAUnitChangeBehindAnOpenKeypadLabelsAndNumbersTogether)
{
    AlleTachos();
    // The units are stored raw here, so load_mb_konstanten follows before any value is written.
    // The numbers after it are then whole degrees Celsius: 25 for set point and external sensor,
    // 30 for the return.
    setze(GRAD_C_F, 0);
    setze(DRUCK_EINHEITEN, 1);
    setze(DURCHFLUSS_EINHEITEN, 1);
    load_mb_konstanten(0);
    setze(SOLLWERT1, 25);
    setze(SOLLWERT_AKT, 25);
    setze(ISTWERT_EXT, 25);
    setze(ISTWERT_RUECKLAUF, 30);
    auto *g = Zeige();
    b.fenster.show();
    g->ButtonSet->click();
    ASSERT_NE(g->numerickeyboard, nullptr);
    Takte(g, 1);
    EXPECT_TRUE(g->Tacho4a->StrName.endsWith(QStringLiteral("[°C]"))) << qPrintable(g->Tacho4a->StrName);
    // The writes come from another thread, as they would from a second writer. It is joined before
    // the tick, so the tick finds all three units changed, and what is tested is one refresh after
    // the change and not a race with it.
    std::thread begleiter([] {
        put_parameter_pre(GRAD_C_F, 0, 1, NUR_RAM, false, true);
        put_parameter_pre(DRUCK_EINHEITEN, 0, 2, NUR_RAM, false, true);
        put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 3, NUR_RAM, false, true);
    });
    begleiter.join();
    ASSERT_EQ(para(GRAD_C_F), 1);
    Takte(g, 1);
    EXPECT_TRUE(g->numerickeyboard->isVisible());
    const QString fahrenheit = sFkt_DfText(T1110_GRAD_CELSIUS + 1, DF_ERSTE_ZEILE);
    EXPECT_EQ(g->LabelCelsius1->text(), fahrenheit);
    EXPECT_EQ(g->LabelCelsius2->text(), fahrenheit);
    // Label and parameter are compared with each other first, and the parameter is then pinned to
    // a fixed number: 25 * 9 / 5 + 32 = 77. Together they rule out an old number under the new
    // unit as well as a value that was never converted.
    EXPECT_EQ(g->LabelSollwert->text(), QString::number(para(SOLLWERT_AKT)));
    EXPECT_EQ(para(SOLLWERT_AKT), 77) << "25 degC";
    EXPECT_TRUE(g->BarTemperatur->MaxString.endsWith(fahrenheit)) << qPrintable(g->BarTemperatur->MaxString);
    // A wert of -1 means that only the unit in the caption is checked. Pressure and flow have no
    // expected reading in this test.
    const struct {
        TachoMeter *tacho;
        const char *einheit;
        T_INTEGER16 wert;
    } tachos[] = {{g->Tacho4a, "[°F]", ISTWERT_EXT},
                  {g->Tacho2a, "[°F]", ISTWERT_RUECKLAUF},
                  {g->Tacho3a, "[psi]", -1},
                  {g->Tacho1a, "[gpm]", -1}};
    for (const auto &t : tachos) {
        EXPECT_TRUE(t.tacho->StrName.endsWith(QString::fromUtf8(t.einheit))) << qPrintable(t.tacho->StrName);
        if (t.wert >= 0) {
            EXPECT_EQ(t.tacho->text(), QString::number(para(t.wert))) << t.einheit;
        }
    }
    EXPECT_EQ(para(ISTWERT_EXT), 77);
    g->numerickeyboard->close();
    // Goes back through the converting route, so that the limits and values belonging to the units
    // return with them.
    for (auto [p, w] : {std::pair<T_INTEGER16, T_INTEGER16>{GRAD_C_F, 0}, {DRUCK_EINHEITEN, 1}, {DURCHFLUSS_EINHEITEN, 1}})
        put_parameter_pre(p, 0, w, NUR_RAM, false, true);
}

// Limits are written with as few decimals as they need: at one decimal 95 becomes 9.5, while 100
// and 150 become 10 and 15. A flow limit of 0 gives an empty label, in line with the flow dial,
// where a high limit of 0 is off. The temperature rows sit on both sides of 10 and -10.
TEST_F(Grundbild, RangeLabelsOfTheDials)
{
    const struct {
        T_INTEGER32 grenze;
        int exp;
        const char *text;
    } durchfluss[] = {{150, 1, "15"}, {95, 1, "9.5"}, {100, 1, "10"}, {0, 1, ""}, {150, 0, "150"}, {-5, 1, "-0.5"}};
    for (const auto &f : durchfluss)
        EXPECT_EQ(AnzeigeGrundbild::sFkt_GrenzeDurchflussDruck(f.grenze, f.exp, ISTWERT_DURCHFLUSS),
                  QString::fromLatin1(f.text))
            << f.grenze;
    const struct {
        T_INTEGER32 grenze;
        int exp;
        const char *text;
    } temperatur[] = {{99, 1, "9.9"}, {100, 1, "10"}, {-100, 1, "-10"}, {-99, 1, "-9.9"}, {250, 0, "250"}};
    for (const auto &f : temperatur)
        EXPECT_EQ(AnzeigeGrundbild::sFkt_GrenzeTemperatur(f.grenze, f.exp, ISTWERT_RUECKLAUF),
                  QString::fromLatin1(f.text))
            << f.grenze;

    // On the screen: a flow measured at one decimal.
    Konfig(KONF_DURCHFLUSS_ANZEIGE);
    // Set before Zeige so that the labels are formed with it: the warning limit 95 becomes the
    // lower label 9.5 and the high limit 150 the upper label 15.
    rz[0].durchfluss_mb_exp = 1;
    setze(ALARM_FLOW2, 95);
    setze(ALARM_FLOW_HIGH, 150);
    auto *g = Zeige();
    EXPECT_EQ(g->Tacho1a->StrMin, QStringLiteral("9.5"));
    EXPECT_EQ(g->Tacho1a->StrMax, QStringLiteral("15"));
    EXPECT_EQ(g->Tacho1a->StrName, sFkt_DfText(T599_TachoDurchfluss, DF_ERSTE_ZEILE) + QStringLiteral(" [l/min]"));
}

// Text and colour are decided separately. Unit off, leak stop, emptying and the lit phase of the
// flow alarm put dashes in place of the number, but the colour still follows the stored flow, so
// 20 stays green. Below the alarm is red, below the warning or above the high limit is yellow, and
// with no limits set there is no colour.
TEST_F(Grundbild, FlowDialTextAndColour)
{
    Konfig(KONF_DURCHFLUSS_ANZEIGE);
    rz[0].durchfluss_mb_exp = 0;
    auto *g = Zeige();
    const struct Fall {
        const char *name;
        bool ein, dfBlink, blink2, leck, entleeren;
        int wert, alarm, warnung, hoch;
        const char *text;
        eTachoStatus farbe;
        bool unterBereich; // the reading lies below the sensor's range
    } faelle[] = {
        {"no limits", true, false, false, false, false, 30, 0, 0, 0, "30", TACHO_NIX, false},
        {"below the alarm", true, false, false, false, false, 4, 5, 10, 40, "4", TACHO_ROT, false},
        {"below the warning", true, false, false, false, false, 8, 5, 10, 40, "8", TACHO_GELB, false},
        {"above the high limit", true, false, false, false, false, 41, 5, 10, 40, "41", TACHO_GELB, false},
        {"inside", true, false, false, false, false, 20, 5, 10, 40, "20", TACHO_GRUEN, false},
        {"high limit off", true, false, false, false, false, 90, 5, 10, 0, "90", TACHO_GRUEN, false},
        {"unit off", false, false, false, false, false, 20, 5, 10, 40, "----", TACHO_GRUEN, false},
        {"flow alarm blink, on", true, true, true, false, false, 20, 5, 10, 40, "----", TACHO_GRUEN, false},
        {"flow alarm blink, off", true, true, false, false, false, 20, 5, 10, 40, "", TACHO_GRUEN, false},
        {"leak stop", true, false, false, true, false, 20, 5, 10, 40, "----", TACHO_GRUEN, false},
        {"mould emptying", true, false, false, false, true, 20, 5, 10, 40, "----", TACHO_GRUEN, false},
        // The parameter keeps the range's lower end; no flow is shown.
        {"below the sensor's range", true, false, false, false, false, 20, 5, 10, 40, "0", TACHO_ROT, true},
    };
    // One screen serves all rows, so each row writes every flag and limit it depends on and then
    // needs a tick to take effect.
    for (const auto &f : faelle) {
        ses_ein_flag = f.ein;
        df_blink_flag = f.dfBlink;
        blink2_flag = f.blink2;
        ls_flag = f.leck;
        change_aktiv = f.entleeren;
        df_unter_messbereich = f.unterBereich;
        setze(ISTWERT_DURCHFLUSS, f.wert);
        setze(ALARM_FLOW, f.alarm);
        setze(ALARM_FLOW2, f.warnung);
        setze(ALARM_FLOW_HIGH, f.hoch);
        Takte(g, 1);
        EXPECT_EQ(g->Tacho1a->text(), QString::fromLatin1(f.text)) << f.name;
        EXPECT_EQ(g->Tacho1a->TachoStatus, f.farbe) << f.name;
        EXPECT_EQ(g->Tacho1a->StatusAlt, f.farbe) << f.name << ": drawn";
    }
    // Ruhe does not reset this flag, so the test has to clear it itself or later screens would
    // show a flow of 0.
    df_unter_messbereich = false;
    // The dial's arc shows the colour.
    EXPECT_TRUE(HatFarbe(::Bild(g->Tacho1a), QRect(0, 0, 198, 91), Bild(":images/Navi/Tacho/tacho_gruen").pixelColor(99, 40)));
}

TEST_F(Grundbild, OtherDialsTextAndColour)
{
    AlleTachos();
    // A reading at the very end of the measuring range counts as an open external sensor while
    // SENSOR_STATUS is 0, hence the dashes. With SENSOR_STATUS at 1 the same 200 is shown as a
    // number.
    rz[0].mb_ende = 200;
    setze(SENSOR_STATUS, 0);
    setze(ISTWERT_EXT, 200);
    setze(ISTWERT_RUECKLAUF, 55);
    setze(ISTWERT_DRUCK_VL, 7);
    setze(HOCHDRUCK, 6);
    setze(ISTWERT_FILM, 70);
    setze(ALARM_RUECK, get_scan_grenze(ALARM_RUECK, 0, false));
    setze(ALARM_FILM, 90);
    // Return and film are coloured by their alarms and not by comparing numbers: 55 has no limit
    // at all and 70 lies below 90, yet the dials turn yellow and red. The supply pressure is
    // compared directly, 7 against 6, and a limit of 0 switches that comparison off.
    AlVar[AL_RUECK].AlarmGesetzt = 1;
    AlVar[AL_FILM_SENSOR_DEFEKT_MAX].AlarmGesetzt = 1;
    auto *g = Zeige();
    EXPECT_EQ(g->Tacho4a->text(), QStringLiteral("---")) << "open external sensor";
    EXPECT_EQ(g->Tacho2a->TachoStatus, TACHO_GELB);
    EXPECT_EQ(g->Tacho2a->StrMax, QString()) << "return limit off";
    EXPECT_EQ(g->Tacho3a->TachoStatus, TACHO_GELB) << "above the high pressure";
    EXPECT_EQ(g->Tacho3b->TachoStatus, TACHO_NIX);
    // The film dial is checked although its turn to be shown has not come: a hidden dial gets its
    // status at construction and at each tick as well.
    EXPECT_EQ(g->Tacho4b->TachoStatus, TACHO_ROT);
    EXPECT_EQ(g->Tacho4b->StrMax, QStringLiteral("90"));
    AlVar[AL_RUECK].AlarmGesetzt = 0;
    AlVar[AL_FILM_SENSOR_DEFEKT_MAX].AlarmGesetzt = 0;
    setze(SENSOR_STATUS, 1);
    setze(HOCHDRUCK, 0);
    Takte(g, 1);
    EXPECT_EQ(g->Tacho4a->text(), QStringLiteral("200"));
    EXPECT_EQ(g->Tacho2a->TachoStatus, TACHO_GRUEN);
    EXPECT_EQ(g->Tacho3a->TachoStatus, TACHO_GRUEN);
    EXPECT_EQ(g->Tacho4b->TachoStatus, TACHO_GRUEN);
}

// Without a sensor the four main places still get a dial with a caption, but the two that would
// alternate with them are not created. The refresh must cope with those null pointers and must not
// write a number into the empty dials.
TEST_F(Grundbild, DialWithoutItsSensorShowsOnlyItsCaption)
{
    Konfig(0, KONF_RUECKLAUF | KONF_DRUCK_ANZEIGE | KONF_EXT_FUEHLER | KONF_FILM | KONF_DURCHFLUSS_ANZEIGE);
    auto *g = Zeige();
    for (TachoMeter *t : {g->Tacho1a, g->Tacho2a, g->Tacho3a, g->Tacho4a}) {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->TachoStatus, TACHO_OFF);
        EXPECT_TRUE(t->text().isEmpty());
        EXPECT_FALSE(t->StrName.isEmpty());
    }
    EXPECT_EQ(g->Tacho3b, nullptr);
    EXPECT_EQ(g->Tacho4b, nullptr);
    Takte(g, 1);
    EXPECT_TRUE(g->Tacho2a->text().isEmpty()) << "the refresh leaves it alone";
    // Emitting the signal by hand bypasses the widget's own mouse handling, so this shows that
    // nothing behind the signal opens a keypad.
    emit g->Tacho2a->clicked();
    EXPECT_EQ(g->numerickeyboard, nullptr) << "not clickable";
}

TEST_F(Grundbild, SharedPlacesAlternateEveryFiveSeconds)
{
    AlleTachos();
    auto *g = Zeige();
    b.fenster.show();
    // Asks whether the dial would be visible if its parent were, so the result depends on the
    // dial's own show or hide and not on the windows around it.
    auto sichtbar = [](TachoMeter *t) { return t->isVisibleTo(t->parentWidget()); };
    EXPECT_TRUE(sichtbar(g->Tacho3a));
    EXPECT_FALSE(sichtbar(g->Tacho3b));
    // The change falls on the tenth tick: after nine the first dial is still there, one more swaps
    // both shared places together, and after twenty the first pair is back.
    Takte(g, 9);
    EXPECT_TRUE(sichtbar(g->Tacho3a)) << "4.5 s";
    Takte(g, 1);
    EXPECT_FALSE(sichtbar(g->Tacho3a)) << "5 s";
    EXPECT_TRUE(sichtbar(g->Tacho3b));
    EXPECT_TRUE(sichtbar(g->Tacho4b));
    Takte(g, 10);
    EXPECT_TRUE(sichtbar(g->Tacho3a)) << "10 s";
    EXPECT_TRUE(sichtbar(g->Tacho4a));
    Bildschirm::Aufraeumen();

    // Only the vessel pressure: shown all the time, and not clickable.
    setze(EN_PRESSURE_VL, 0);
    g = Zeige();
    EXPECT_EQ(g->Tacho3a, nullptr);
    ASSERT_NE(g->Tacho3b, nullptr);
    // 25 ticks pass the tenth and the twentieth, the two moments at which a shared place would
    // change over. A dial that has its place alone must not be hidden at either.
    Takte(g, 25);
    EXPECT_TRUE(sichtbar(g->Tacho3b));
    emit g->Tacho3b->clicked();
    EXPECT_EQ(g->numerickeyboard, nullptr);
}

// ---- Icons ----

TEST_F(Grundbild, PumpKeyFollowsItsTable)
{
    // All eight combinations. Speed control decides whether the key can be pressed, leak operation
    // chooses between the l and r pictures, and the pump output between on and off. A key that can
    // be pressed shows the on picture while held down, even when the pump is off.
    const struct {
        bool drehzahl, leck, ein;
        bool frei;
        const char *los, *gedrueckt, *gesperrt;
    } faelle[] = {
        {true, true, true, true, ":images/Cockpit/pump_l_on_r", ":images/Cockpit/pump_l_on_p", nullptr},
        {true, true, false, true, ":images/Cockpit/pump_l_off", ":images/Cockpit/pump_l_on_p", nullptr},
        {true, false, true, true, ":images/Cockpit/pump_r_on_r", ":images/Cockpit/pump_r_on_p", nullptr},
        {true, false, false, true, ":images/Cockpit/pump_r_off", ":images/Cockpit/pump_r_on_p", nullptr},
        {false, true, true, false, nullptr, nullptr, ":images/Cockpit/pump_l_on_p"},
        {false, true, false, false, nullptr, nullptr, ":images/Cockpit/pump_l_off"},
        {false, false, true, false, nullptr, nullptr, ":images/Cockpit/pump_r_on_p"},
        {false, false, false, false, nullptr, nullptr, ":images/Cockpit/pump_r_off"},
    };
    for (const auto &f : faelle) {
        KonfigBit(KONF_PUMPE_DREHZAHL, f.drehzahl);
        setze(LECKSTOP_BETRIEB, f.leck ? 1 : 0);
        // Built from the bits the icon looks at: 0x10 for the pump and 0x04 for leak operation, so
        // both together give 0x14.
        u16_OutWord = T_UNSIGNED16((f.ein ? 0x10 : 0) | (f.leck ? 0x04 : 0));
        auto *g = Zeige();
        const std::string fall = std::to_string(f.drehzahl) + std::to_string(f.leck) + std::to_string(f.ein);
        EXPECT_EQ(g->ButtonPumpe->isEnabled(), f.frei) << fall;
        // A null in the released column marks the rows with a disabled key, where only the
        // disabled picture counts.
        if (f.los) {
            EXPECT_EQ(g->ButtonPumpe->Released_Picture.toImage(), Bild(f.los)) << fall;
            EXPECT_EQ(g->ButtonPumpe->ClickedPicture.toImage(), Bild(f.gedrueckt)) << fall;
        } else {
            EXPECT_EQ(g->ButtonPumpe->Disabled_Picture.toImage(), Bild(f.gesperrt)) << fall;
            // Checks the painted face too, since holding the right picture does not yet mean that
            // it is drawn.
            EXPECT_TRUE(Zeigt(g->ButtonPumpe, f.gesperrt)) << fall << ": painted";
        }
        Bildschirm::Aufraeumen();
    }
    // Drawn again only when the output bits change.
    Konfig(KONF_PUMPE_DREHZAHL);
    setze(LECKSTOP_BETRIEB, 0);
    u16_OutWord = 0;
    auto *g = Zeige();
    u16_OutWord = 0x10;
    Takte(g, 1);
    EXPECT_EQ(g->ButtonPumpe->Released_Picture.toImage(), Bild(":images/Cockpit/pump_r_on_r"));
    // The screen remembers the output bits it last drew; the new value here shows that the change
    // has been taken over.
    EXPECT_EQ(g->OutPumpeAlt, 0x10);
}

TEST_F(Grundbild, ValveRemoteDavOzerAndGatewayIcons)
{
    // Valve: open with the output, disabled while the closure is off.
    u16_OutWord = 0x100;
    setze(SYSTEM_CLOSED, get_scan_grenze(SYSTEM_CLOSED, 0, false));
    auto *g = Zeige();
    EXPECT_FALSE(g->ButtonSysVerschluss->isEnabled());
    EXPECT_EQ(g->ButtonSysVerschluss->Disabled_Picture.toImage(), Bild(":images/Cockpit/valve_open_p"));
    u16_OutWord = 0;
    Takte(g, 1);
    EXPECT_EQ(g->ButtonSysVerschluss->Released_Picture.toImage(), Bild(":images/Cockpit/valve_closed_r"));
    // The closure is still off, so the key stays disabled and paints its disabled picture, while
    // Released_Picture already holds the one for an enabled key.
    EXPECT_TRUE(Zeigt(g->ButtonSysVerschluss, ":images/Cockpit/valve_closed_p"));

    // Remote interface.
    const struct {
        int protokoll, feldbus, remote;
        bool blink, blink2;
        int zustand;
        const char *bild;
    } fern[] = {
        {0, 2, 1, true, true, 0, ":images/Cockpit/comm_off"},
        {11, 2, 1, false, true, 2, ":images/Cockpit/comm_on_p"},
        {11, 2, 1, true, false, 3, ":images/Cockpit/comm_off"},
        {11, 4, 1, true, false, 1, ":images/Cockpit/com_stop"},
        {11, 4, 1, false, true, 3, ":images/Cockpit/comm_off"},
        {11, 4, 0, true, true, 2, ":images/Cockpit/comm_on_p"},
    };
    for (const auto &f : fern) {
        setze(SIO_PROTOKOLL, f.protokoll);
        setze(FELDBUS_STATUS, f.feldbus);
        setze(SIO_REMOTE_STATUS, f.remote);
        blink_flag = f.blink;
        blink2_flag = f.blink2;
        Takte(g, 1);
        EXPECT_EQ(g->StatusKommunikation, f.zustand) << f.protokoll << f.feldbus << f.remote;
        EXPECT_EQ(g->ButtonKommunikation->Released_Picture.toImage(), Bild(f.bild)) << f.zustand;
    }

    // DavOzer: never enabled; its state in the disabled picture.
    const struct {
        bool fitted;
        int ea26, aktiv;
        bool absenkung, blink;
        int zustand;
        const char *bild;
    } davozer[] = {
        {false, 1, 1, false, false, 1, ":images/Cockpit/eco_off"},
        {true, 0, 1, false, false, 1, ":images/Cockpit/eco_off"},
        {true, 1, 0, true, true, 4, ":images/Cockpit/eco_p"},
        {true, 1, 1, true, true, 3, nullptr},
        {true, 1, 1, true, false, 2, ":images/Cockpit/eco_gruen"},
        {true, 1, 1, false, true, 2, ":images/Cockpit/eco_gruen"},
    };
    for (const auto &f : davozer) {
        KonfigBit(KONF_DAVOZER, f.fitted);
        setze(KONF_EA26, f.ea26);
        setze(DAVOZER_AKTIV, f.aktiv);
        m_DAVOZER_Absenkung = f.absenkung;
        blink_flag = f.blink;
        Takte(g, 1);
        EXPECT_FALSE(g->ButtonDavOzer->isEnabled());
        EXPECT_EQ(g->DavOzerStatus, f.zustand);
        if (f.bild) {
            EXPECT_EQ(g->ButtonDavOzer->Disabled_Picture.toImage(), Bild(f.bild)) << f.zustand;
        } else {
            // An empty picture is the expected result here: the icon blinks by having nothing to
            // draw in this phase.
            EXPECT_TRUE(g->ButtonDavOzer->Disabled_Picture.isNull()) << "blink phase without picture";
        }
    }

    // Gateway: enabled while the companion's gateway answered recently.
    EXPECT_FALSE(g->ButtonReserve->isEnabled());
    // Three steps to an enabled key: no process, a process that has not answered yet, and a
    // positive answer. The first two must both leave it disabled, and a negative answer disables
    // it again.
    NodeProcess bruecke;
    proc = &bruecke;
    Takte(g, 1);
    EXPECT_FALSE(g->ButtonReserve->isEnabled());
    bruecke.LinkdockAvailableResponse(true);
    Takte(g, 1);
    EXPECT_TRUE(g->ButtonReserve->isEnabled());
    EXPECT_TRUE(Zeigt(g->ButtonReserve, ":images/Cockpit/wifi_p"));
    bruecke.LinkdockAvailableResponse(false);
    Takte(g, 1);
    EXPECT_FALSE(g->ButtonReserve->isEnabled());
    EXPECT_TRUE(Zeigt(g->ButtonReserve, ":images/Cockpit/wifi_off"));
    // bruecke ends with this function, so the global pointer must let go of it first.
    proc = nullptr;
}

TEST_F(Grundbild, ControllerOutputMarkerBlinksDuringTheStartUpLimit)
{
    setze(Y_AKT, 50);
    auto *g = Zeige();
    HeizenReduktionStartAktiv = true;
    blink2_flag = true;
    Takte(g, 1);
    EXPECT_FALSE(g->BarStellgrad->ShowSchiebebalken);
    // The marker shows in black at the left edge of the bar, so a strip 4 pixels wide without any
    // black means that it is not drawn.
    EXPECT_FALSE(HatFarbe(::Bild(g->BarStellgrad), QRect(0, 0, 4, 200), Qt::black)) << "marker hidden";
    blink2_flag = false;
    // The start-up limit stays active here, so the marker comes back through the blink phase
    // alone. The new value 80 shows that the bar also takes over its value in this phase.
    setze(Y_AKT, 80);
    Takte(g, 1);
    EXPECT_TRUE(g->BarStellgrad->ShowSchiebebalken);
    EXPECT_EQ(g->BarStellgrad->value(), 80);
    const int y = g->BarStellgrad->i32Fkt_MarkerY();
    EXPECT_EQ(::Bild(g->BarStellgrad).pixelColor(2, y), QColor(Qt::black)) << "marker back";
}

// ---- Texts ----

TEST_F(Grundbild, StatusTextsFollowTheirTables)
{
    auto *g = Zeige();
    const QString orange = QStringLiteral("color:#ff7f00;"), grau = QStringLiteral("color:#676767;");
    const struct {
        int regler, istwert;
        int zustand;
        eDFTexte text;
    } eins[] = {
        {0x20, 3, 1, T818_Short_Ramp}, {0x200, 1, 1, T818_Short_Ramp}, {0, 3, 2, T817_Short_Ext},
        {0, 5, 3, T816_Short_Vorl},    {0, 4, 4, T815_Short_Rueck},    {0, 2, 5, T976_Short_Profibus},
        {0, 7, 5, T976_Short_Profibus}, {0, 6, 6, T1471_Short_OPCUA},   {0, 1, 0, T001_Leertext},
    };
    for (const auto &f : eins) {
        rz[0].status_regler = T_UNSIGNED16(f.regler);
        AktuellerIstwert = T_INTEGER16(f.istwert);
        Takte(g, 1);
        EXPECT_EQ(g->SonderAusgabe, f.zustand) << f.istwert;
        EXPECT_EQ(g->LabelSonderText->text(), sFkt_DfText(f.text, DF_ERSTE_ZEILE)) << f.zustand;
        if (f.zustand != 0) {
            EXPECT_EQ(g->LabelSonderText->styleSheet(), f.zustand == 1 ? orange : grau);
        }
    }

    struct Zwei {
        bool ein, off60, fo60, change;
        int verzoegerung, zustand;
        eDFTexte text;
    };
    // Each of the first four rows leaves the lower conditions set, so the table proves the order:
    // cooling down, then cooling with emptying, then emptying, then the switch-on delay. In the
    // last row everything is set but the unit is off, and the line stays empty.
    const Zwei zwei[] = {
        {true, true, true, true, 1, 1, T257_MeldungAbkuehlen},
        {true, false, true, true, 1, 2, T376_MeldungAbkuehlenEntleeren},
        {true, false, false, true, 1, 3, T258_MeldungEntleeren},
        {true, false, false, false, 1, 4, T1482_MeldungEinschaltVerzoegerung},
        {true, false, false, false, 0, 0, T001_Leertext},
        {false, true, true, true, 1, 0, T001_Leertext},
    };
    for (const auto &f : zwei) {
        ses_ein_flag = f.ein;
        off_60_flag = f.off60;
        fo_60_flag = f.fo60;
        change_flag = f.change;
        PumpeStartVerzoegerung = T_UNSIGNED16(f.verzoegerung);
        Takte(g, 1);
        EXPECT_EQ(g->SonderAusgabe2, f.zustand);
        EXPECT_EQ(g->LabelSonderText2->text(), sFkt_DfText(f.text, DF_ERSTE_ZEILE)) << f.zustand;
        if (f.zustand != 0) {
            EXPECT_EQ(g->LabelSonderText2->styleSheet(), QStringLiteral("color:#001fff;"));
        }
    }
}

TEST_F(Grundbild, MessageBlinksOverTheSetPointRow)
{
    auto *g = Zeige();
    b.fenster.show();
    Takte(g, 1);
    EXPECT_TRUE(g->MeldungFenster->isHidden()) << "no message";
    // The message shows while blink_flag is false and is hidden while it is true. The point 200,
    // 190 lies inside the message window near its lower left corner, so red there means that the
    // window is painted over the row.
    AlVar[AL_IO_BOARD].AlarmGesetzt = 1;
    const QColor rot(Qt::red);
    blink_flag = false;
    Takte(g, 1);
    EXPECT_FALSE(g->MeldungFenster->isHidden());
    EXPECT_EQ(g->MeldungFenster->text(), sFkt_DfText(T265_MeldungFehlerIOBoard, DF_ERSTE_ZEILE));
    EXPECT_EQ(::Bild(g).pixelColor(200, 190), rot) << "covers the set-point row";
    blink_flag = true;
    Takte(g, 1);
    EXPECT_TRUE(g->MeldungFenster->isHidden());
    EXPECT_NE(::Bild(g).pixelColor(200, 190), rot);
    blink_flag = false;
    Takte(g, 1);
    EXPECT_FALSE(g->MeldungFenster->isHidden());
    AlVar[AL_IO_BOARD].AlarmGesetzt = 0;
    Takte(g, 1);
    EXPECT_TRUE(g->MeldungFenster->isHidden()) << "message gone";
    // With the alarm gone, a full blink cycle must not bring the window back, so both phases are
    // run through once more.
    blink_flag = true;
    Takte(g, 1);
    blink_flag = false;
    Takte(g, 1);
    EXPECT_TRUE(g->MeldungFenster->isHidden()) << "stays hidden";
}

// The refresh reads no file: with the language file gone after the screen
// was built, every status text and message still shows.
TEST_F(Grundbild, RefreshShowsTextsFetchedAtConstruction)
{
    auto *g = Zeige();
    // The expected texts have to be fetched while the file is still there.
    const QString meldung = sFkt_DfText(T1087_MeldungHybridZuHeiss, DF_ERSTE_ZEILE);
    const QString abkuehlen = sFkt_DfText(T257_MeldungAbkuehlen, DF_ERSTE_ZEILE);
    const QString opcua = sFkt_DfText(T1471_Short_OPCUA, DF_ERSTE_ZEILE);
    ASSERT_FALSE(meldung.isEmpty());
    ASSERT_TRUE(QFile::remove(b.root.file(QStringLiteral("/home/root/DataFlash.bin"))));
    // Proves that the lookup depends on the file. Only then do the right texts after the tick show
    // that the screen kept its own copies from construction.
    ASSERT_NE(sFkt_DfText(T257_MeldungAbkuehlen, DF_ERSTE_ZEILE), abkuehlen) << "the file is gone";
    // One condition for each of the three places: an alarm for the message window, the cooling
    // flag for the second status line and source 6 for the first.
    AlVar[AL_HYBRID_HOT].AlarmGesetzt = 1;
    off_60_flag = true;
    AktuellerIstwert = 6;
    Takte(g, 1);
    EXPECT_EQ(g->MeldungFenster->text(), meldung);
    EXPECT_EQ(g->LabelSonderText2->text(), abkuehlen);
    EXPECT_EQ(g->LabelSonderText->text(), opcua);
}

// ---- Keys ----

TEST_F(Grundbild, PlusStopsExactlyAtTheUpperLimit)
{
    rz[0].mb_exp = 1;
    // A step is one degree, which is 10 in raw tenths. From 1195 it would lead to 1205, so the
    // value stops at 1200, and a further press changes nothing.
    setze(SP_MAX, 1200);
    setze(SOLLWERT1, 1195);
    setze(SOLLWERT_AKT, 1195);
    auto *g = Zeige();
    // The log is read before the presses and compared at the end, so that whatever was in it
    // beforehand does not matter.
    const QByteArray log = b.root.read(QStringLiteral("/home/root/logbuch/log_para_items.txt"));
    Bediener bediener(Bediener::Rechts);
    g->OnButtonPlus_clicked();
    EXPECT_EQ(para(SOLLWERT1), 1200);
    g->OnButtonPlus_clicked();
    EXPECT_EQ(para(SOLLWERT1), 1200) << "at the limit: nothing";
    setze(SOLLWERT1, 1100);
    g->OnButtonPlus_clicked();
    EXPECT_EQ(para(SOLLWERT1), 1110) << "one degree at one decimal";
    g->OnButtonMinus_clicked();
    EXPECT_EQ(para(SOLLWERT1), 1100);
    // Neither the steps nor the press at the limit may bring up a message.
    EXPECT_TRUE(bediener.gesehen.empty());
    EXPECT_EQ(b.root.read(QStringLiteral("/home/root/logbuch/log_para_items.txt")), log) << "not logged";
}

// Plus pressed while another writer changes the unit: one step in the unit
// in force, never the old unit's number plus one written into the new one.
TEST_F(Grundbild, PlusDuringAUnitChangeStepsInTheUnitInForce)
{
    ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, 0, NUR_RAM, false, true));
    setze(SOLLWERT1, 30);
    auto *g = Zeige();
    // The first function changes the unit and the second presses the key in the middle of that
    // change. 30 degrees Celsius become 30 * 9 / 5 + 32 = 86, and the step makes it 87. A result
    // of 31 would be the old number stored under the new unit.
    LiesMittenImWechsel([] { put_parameter_pre(GRAD_C_F, 0, 1, NUR_RAM, false, true); },
                        [&] { g->OnButtonPlus_clicked(); });
    EXPECT_EQ(para(GRAD_C_F), 1);
    EXPECT_EQ(para(SOLLWERT1), 87) << "30 degC is 86 degF, one up";
    put_parameter_pre(GRAD_C_F, 0, 0, NUR_RAM, false, true);
}

TEST_F(Grundbild, MinusAtTheLowerLimitDoesNothingAndShowsNothing)
{
    setze(SP_MIN, 10);
    setze(SOLLWERT1, 10);
    auto *g = Zeige();
    Bediener bediener(Bediener::Rechts);
    g->OnButtonMinus_clicked();
    EXPECT_EQ(para(SOLLWERT1), 10);
    EXPECT_TRUE(bediener.gesehen.empty());
    // One above the limit, the step must land exactly on it, so the limit itself can be reached.
    setze(SOLLWERT1, 11);
    g->OnButtonMinus_clicked();
    EXPECT_EQ(para(SOLLWERT1), 10);
}

TEST_F(Grundbild, AnotherSetPointSourceRefusesEverySetPointKey)
{
    setze(SOLLWERT1, 40);
    // Stands for a set point that comes from elsewhere. The five presses below cover plus, minus,
    // the set key and both large labels, and each must bring exactly one message, hence the count
    // of 5.
    set_status = 1;
    auto *g = Zeige();
    Bediener bediener(Bediener::Rechts);
    g->OnButtonPlus_clicked();
    g->OnButtonMinus_clicked();
    g->ButtonSet->click();
    emit g->LabelSollwert->clicked();
    emit g->LabelIstwert->clicked();
    ASSERT_EQ(bediener.gesehen.size(), 5u);
    for (const QString &t : bediener.gesehen)
        EXPECT_EQ(t, TextVon(T125_DIALOG_Sollwert2ExtAktiv));
    EXPECT_EQ(para(SOLLWERT1), 40);
    EXPECT_EQ(g->numerickeyboard, nullptr) << "no keypad";
}

TEST_F(Grundbild, KeyLockRefusesPlusWithItsMessage)
{
    setze(SOLLWERT1, 40);
    LOC_Status = 1;
    auto *g = Zeige();
    Bediener bediener(Bediener::Rechts);
    g->OnButtonPlus_clicked();
    // The count is asserted before the first entry is read, because indexing an empty list would
    // be undefined.
    ASSERT_EQ(bediener.gesehen.size(), 1u);
    EXPECT_EQ(bediener.gesehen[0], TextVon(T124_ParameterGesperrt));
    EXPECT_EQ(para(SOLLWERT1), 40);
}

TEST_F(Grundbild, SetKeyOpensTheKeypadWithoutWaiting)
{
    auto *g = Zeige();
    b.fenster.show();
    // The keypad does not block its caller, so the test goes on while it is open and can tick the
    // screen under it.
    g->ButtonSet->click(); // returns at once
    ASSERT_NE(g->numerickeyboard, nullptr);
    EXPECT_TRUE(g->numerickeyboard->isVisible());
    EXPECT_EQ(g->numerickeyboard->iParameterIndexAkt, SOLLWERT1);
    Takte(g, 2); // the screen goes on refreshing under it
    g->numerickeyboard->close();

    // The valve key: the closure temperature, without off key.
    setze(SYSTEM_CLOSED, 70);
    g->OnButton_Systemverschluss_clicked();
    ASSERT_NE(g->numerickeyboard, nullptr);
    EXPECT_EQ(g->numerickeyboard->iParameterIndexAkt, SYSTEM_CLOSED);
    EXPECT_EQ(g->numerickeyboard->NumberOFF, nullptr);
    g->numerickeyboard->close();
}

TEST_F(Grundbild, PumpKeyOpensThePumpControlOrRefuses)
{
    // Without speed control the key itself is disabled, as the pump table shows, so the handler is
    // called directly to see its own refusal.
    Konfig(0, KONF_PUMPE_DREHZAHL | KONF_VERTEILER_1);
    auto *g = Zeige();
    Bediener bediener(Bediener::Rechts);
    g->OnButton_Pumpe_clicked();
    ASSERT_EQ(bediener.gesehen.size(), 1u);
    EXPECT_EQ(bediener.gesehen[0], TextVon(T222_DialogMeldungParameterAus));
    EXPECT_EQ(LastWindow, g);

    // The same screen is used again, so the handler has to look at the configuration when the key
    // is pressed and not when the screen was built.
    Konfig(KONF_PUMPE_DREHZAHL);
    g->OnButton_Pumpe_clicked();
    EXPECT_EQ(AktMenu, &MenuPumpenSteuerung);
    EXPECT_NE(LastWindow, g) << "the pump-control list";
    EXPECT_EQ(GetLastMenu(), &MenuIstwerte) << "its back key leads home";
}

TEST_F(Grundbild, ExternalDialOpensTheChoiceTilesAndRedrawsAtOnce)
{
    Konfig(KONF_EXT_FUEHLER);
    rz[0].mb_ende = 200;
    setze(SENSOR_STATUS, 0);
    setze(ISTWERT_EXT, 200);
    auto *g = Zeige();
    ASSERT_EQ(g->Tacho4a->text(), QStringLiteral("---"));
    bool gewaehlt = false;
    // The choice tiles are modal: the click below returns only after they are closed. The
    // operator's part is therefore queued beforehand and runs inside the dialog's own event loop.
    // If some other window is on top, it does nothing and gewaehlt stays false.
    QTimer::singleShot(0, [&] {
        auto *k = qobject_cast<AnzeigeKachelEingabe *>(QApplication::activeModalWidget());
        if (!k)
            return;
        // Buttons counts from 0 and the handlers from 1, so Buttons[1] and onButton_2_Clicked
        // belong to the same tile. Whether it is enabled is noted here and asserted after the
        // dialog has closed.
        gewaehlt = k->Buttons[1]->isEnabled();
        k->onButton_2_Clicked(); // value 1
        k->onButtonSaveClicked();
    });
    emit g->Tacho4a->clicked();
    ASSERT_NE(g->KachelKeyboard, nullptr) << "choice tiles, not the keypad";
    ASSERT_TRUE(gewaehlt) << "value 1 selectable";
    EXPECT_EQ(para(SENSOR_STATUS), 1);
    // No tick is run between the choice and this check, so the new text must come from the click
    // handler itself.
    EXPECT_EQ(g->Tacho4a->text(), QStringLiteral("200")) << "redrawn without waiting for a tick";
}

TEST_F(Grundbild, RightArrowOpensListOneAndStoresThePage)
{
    setze(STATUS_BUTTONS, 0x411);
    auto *g = Zeige();
    ASSERT_NE(g->ButtonRechts, nullptr);
    g->ButtonRechts->click();
    EXPECT_EQ(AktMenu, &MenuProzessListe);
    // Only the third hex digit moves, from 4 to 5. The lower 0x11 must survive, so the page is
    // stored without overwriting the rest of the parameter.
    EXPECT_EQ(para(STATUS_BUTTONS), 0x511);
}

} // namespace
