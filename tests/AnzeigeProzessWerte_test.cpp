// The two process-value lists offscreen, in stepped time (one
// TimerProzesswerte call is one tick): the menu tables, the layout, the row
// kinds and substitutions, the LED and value rules, sensor faults, the
// refresh pass and the rows that check for pending messages.

#include "Application/Anzeigen/AnzeigeProzessWerte.h"
#include "Application/Anzeigen/SeitenKarussell.h"
#include "Application/Menu.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/WertText.h"
#include "Application/Regler/Zonenregelung.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "global.h"
#include "platform/DevicePath.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/Pixel.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// The value is narrowed to 16 bits on the way in, so only numbers within the T_INTEGER16 range
// arrive unchanged. What is set here outlives the test's page, and neither SetUp nor TearDown puts
// it back.
void setze(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, T_INTEGER16(wert), NUR_RAM, FALSE); }

// A value as the lists show it: decimals and unit of the parameter.
QString MitEinheit(T_INTEGER32 wert, T_INTEGER16 para)
{
    QString s;
    // The exponent comes from the parameter itself, so an expected text built here follows the
    // parameter's own scaling and unit instead of a number of decimals written into the test.
    CreateZahlenString(wert, i8Fkt_GetScanExp(para), s, para, true, TRUE);
    return s;
}

void Konfig(T_UNSIGNED32 setzen, T_UNSIGNED32 loeschen = 0)
{
    // Bits are set first and cleared last, so a bit named in both arguments ends up cleared. Bits
    // named in neither keep their state, which means that successive calls add up: a test that
    // needs a bit to be off has to pass it as loeschen.
    rz[0].status_betriebsart = (rz[0].status_betriebsart.load() | setzen) & ~loeschen;
}

// A quiet unit that is on, with nothing on its inputs and outputs.
void Ruhe()
{
    // The flags and words below are globals that the pages read while they refresh, so they keep
    // their values from one page to the next. Only these are reset here; parameters and
    // configuration bits stay as they were.
    ses_ein_flag = true;
    blink_flag = false;
    blink2_flag = false;
    df_blink_flag = false;
    ls_flag = false;
    change_aktiv = false;
    HeizenReduktionStartAktiv = false;
    set_status2 = 0;
    AktuellerIstwert = 1;
    u16ExtKontakte = 0;
    u16ExtStatus = 0;
    u16ExtKonDia = 0;
    u16_OutWord = 0;
    u16_OutWord_Erw = 0;
    remote_flag = 0;
    // Status 0 on every channel means no sensor fault, so rows show their numbers instead of a
    // fault text.
    for (auto &k : stIoDatenZoneIn)
        k.u16StatusMB = 0;
}

// ---- The menu tables ----

struct Zeile {
    eDFTexte text;
    // Besides its use in the table check, this value goes with how a row looks: the heading with
    // 0x4 and the LED row with 0x2c are expected in bold, the value row with 0x1 is not.
    T_INTEGER16 eigenschaft;
    T_INTEGER16 para; // -1 heading or separator, -2 LED
    T_INTEGER16 bit;  // -1 none
};

// clang-format off
const Zeile LISTE1[] = {
    {T170_ProzesswStellgrad, 0x4, Y_AKT, -1},
    {T166_ProzesswSollwert, 0x4, SOLLWERT_DYNAMISCH, -1},
    {T026_Umschaltung_Solwert1_2_SEt, 0x1, SET_STATUS, -1},
    {T001_Leertext, 0x1, -1, -1},
    {T165_ProzesswTemperaturen, 0x4, -1, -1},
    {T390_ProzessWIstwertIntern, 0x1, ISTWERT, -1},
    {T033_AuswahlIstwert_altExtFuehler, 0x1, SENSOR_STATUS, -1},
    {T167_ProzesswRegelung, 0x1, ISTWERT_INTERN, -1},
    {T395_ProzessRuecklauf, 0x1, ISTWERT_RUECKLAUF, -1},
    {T396_ProzessExternerFuehler, 0x1, ISTWERT_EXT, -1},
    {T168_ProzesswFilmtemperatur, 0x1, ISTWERT_FILM, -1},
    {T174_ProzesswSchwimmerschalter, 0x4, -1, -1},
    {T175_ProzesswLeer, 0x19, -2, 0x2},
    {T176_ProzesswVoll, 0x19, -2, 0x4},
    {T001_Leertext, 0x1, -1, -1},
    {T172_ProzesswDurchfluss, 0x4, -1, -1},
    {T172_ProzesswDurchfluss, 0x1, ISTWERT_DURCHFLUSS, -1},
    {T230_PumpeStellgrad, 0x1, Y_PUMPE, -1},
    {T1459_PumpeStellgradVentil, 0x1, Y_VALVE2, -1},
    {T173_ProzesswDruck, 0x4, -1, -1},
    {T724_Prozesswert_Druck_Vorlauf, 0x1, ISTWERT_DRUCK_VL, -1},
    {T725_Prozesswert_Druck_Behaelter, 0x1, ISTWERT_DRUCK_BEHAELTER, -1},
    {T726_Prozesswert_Druck_an_Befuellleitung, 0x1, ISTWERT_DRUCK_FUELLLEITUNG, -1},
    {T727_Prozesswert_Diff_druck_Kuehlwasser, 0x1, ISTWERT_DRUCK_DIFF_COOLW, -1},
    {T177_ProzesswMagnetventile, 0x4, -1, -1},
    {T179_ProzesswKuehlen, 0x29, -2, 0x1},
    {T180_ProzesswBefuellen, 0x29, -2, 0x20},
    {T178_ProzesswSystemverschluss, 0x29, -2, 0x100},
    {T181_ProzesswEntleerung, 0x29, -2, 0x2000},
    {T729_ProzesswWasserWechsel, 0x29, -2, 0x8},
    {T001_Leertext, 0x1, -1, -1},
    {T183_ProzesswPumpe, 0x2c, -2, 0x10},
    {T730_ProzesswHeizen, 0x4, -1, -1},
    {T182_ProzesswVorkontaktHeizen, 0x29, -2, 0x2},
    {T731_ProzesswSSR, 0x29, -2, 0x80},
    {T001_Leertext, 0x1, -1, -1},
    {T184_ProzesswMotorschutz_FU, 0x1c, -2, 0x20},
};
// The position in the table is the row number that the tests use, for example 16 for the rotation
// field and 17 for the second set point. A row inserted here shifts every number after it. Rows 0,
// 12 and 24 are headings and also start the three columns. The same bit can occur in several rows,
// as 0x1 does in rows 15, 22, 28 and 30, each time with another property value.
const Zeile LISTE2[] = {
    {T1205_ProcessUebersWeitereTemp, 0x4, -1, -1},
    {T169_ProzesswVorlaufTemperatur, 0x1, ISTWERT_VORLAUF, -1},
    {T732_ProzesswKuehlwasserzufluss, 0x1, ISTWERT_KW_INLET, -1},
    {T733_ProzesswKuehlwasserabfluss, 0x1, ISTWERT_KW_OUTLET, -1},
    {T734_ProzesswTemperaturMotor, 0x1, ISTWERT_MOTOR_TEMP, -1},
    {T735_ProzesswTempSchaltkasten, 0x19, -2, 0x8},
    {T001_Leertext, 0x1, -1, -1},
    {T1206_ProcessUebersAnalogeWerte, 0x4, -1, -1},
    {T736_ProzesswSollwertvorgabe_EA9, 0x1, SOLLWERT_EXT, -1},
    {T737_ProzesswIstwertausgang_EA_11, 0x1, ISTWERT_OUT, -1},
    {T738_ProzesswHeizen_Stetig_EA_48, 0x1, Y_AKT_HEIZEN, -1},
    {T739_ProzesswKuehlen_Stetig_EA_47, 0x1, Y_AKT_KUEHLEN, -1},
    {T1207_ProcessUebersWeitereEingaenge, 0x4, -1, -1},
    {T740_ProzesswDavozer_Eingang_EA_26, 0x19, -2, 0x1000},
    {T742_ProzesswBeinaheLeer, 0x19, -2, 0x4000},
    {T377_ProzessView_ExtEinAus, 0x19, -2, 0x1},
    {T743_ProzesswDrehfeld, 0x59, -2, 0xC},
    {T378_ProzessView_Sollwert2, 0x19, -2, 0x2000},
    {T744_ProzesswMotorschutz_2, 0x19, -2, 0x40},
    {T746_ProzesswExtSollwertAktiv, 0x19, -2, 0x400},
    {T747_ProzesswNiederDruck, 0x19, -2, 0x800},
    {T748_ProzesswSTBAktiv, 0x19, -2, 0x10},
    {T749_ProzesswLeckageSensorAktiv, 0x119, -2, 0x1},
    {T750_ProzesswSchmutzfaenger, 0x119, -2, 0x2},
    {T1208_ProcessUebersWeitereAusgaenge, 0x4, -1, -1},
    {T741_ProzesswDavozer_Ausgang_EA_44, 0x69, -2, 0x4},
    {T751_ProzesswLeckstopp, 0x29, -2, 0x4},
    {T752_ProzesswHeizen2, 0x29, -2, 0x40},
    {T753_ProzesswKaelte2, 0x69, -2, 0x1},
    {T758_ProzesswSteuerungEin, 0x69, -2, 0x10},
    {T759_ProzesswAusgangKompressor, 0x229, -2, 0x1},
    {T1191_InternePumpe, 0x69, -2, 0x20},
    {T745_ProzesswExtReglerAktiv, 0x69, -2, 0x2},
    {T754_ProzesswAlarm, 0x29, -2, 0x200},
    {T755_ProzesswWarnung, 0x29, -2, 0x400},
    {T756_ProzesswLimitkomparator, 0x29, -2, 0x800},
    {T757_ProzesswEntriegelungTempBegrenzer, 0x29, -2, 0x1000},
};
// clang-format on

TEST(ProzessListenTabellen, BothMenuTablesHoldTheRowsOfTheirPages)
{
    const struct {
        const sMenu &menu;
        const Zeile *zeilen;
        // Number of menu items after the last row shown: the first menu holds ZEILEN + 2 items,
        // the second ZEILEN + 1.
        int weitereTrenner;
    } listen[] = {{MenuProzessListe, LISTE1, 2}, {MenuProzessListe2, LISTE2, 1}};
    for (const auto &l : listen) {
        // This must stop the test on a mismatch, because the loop below uses the count to index
        // both the menu items and the expected rows.
        ASSERT_EQ(l.menu.i32CountOfMenuItems, AnzeigeProzessListe::ZEILEN + l.weitereTrenner);
        for (int r = 0; r < l.menu.i32CountOfMenuItems; ++r) {
            SCOPED_TRACE(r);
            const sMenuItem &item = l.menu.pMenuItems[r];
            // The expected tables end at ZEILEN, so the surplus items are checked by their text
            // alone and the loop moves on before z is read beyond the table.
            if (r >= AnzeigeProzessListe::ZEILEN) {
                EXPECT_EQ(item.DataFlash_ParaTextIndex, T001_Leertext) << "a separator that is not shown";
                continue;
            }
            const Zeile &z = l.zeilen[r];
            EXPECT_EQ(item.DataFlash_ParaTextIndex, z.text);
            EXPECT_EQ(item.ParaEigenschaft, z.eigenschaft);
            EXPECT_EQ(item.ParamIndex, z.para);
            EXPECT_EQ(item.StatusBit, z.bit);
            EXPECT_EQ(item.Zone, ALLG);
        }
    }
}

// ---- The pages ----

class ProzessListe : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The quiet state comes before any page exists, so the first refresh of a page does not
        // see flags left by an earlier test.
        Ruhe();
        Konfig(KONF_TEMPERIERGERAET);
    }
    void TearDown() override { Ruhe(); }

    template <class T>
    T *Zeige(const sMenu &menu)
    {
        // The menu is made current before the window is created, and the window type is taken from
        // the same menu, so the page and its table belong together.
        AktMenu = &menu;
        MenuWorker->CreateWindowNewMenu(menu.MenuAnzeigeTyp, &b.fenster, 0);
        // The created page is picked up through LastWindow. T has to be the class that belongs to
        // the menu's MenuAnzeigeTyp, because for another class the cast yields null and the next
        // line dereferences it.
        auto *l = dynamic_cast<T *>(LastWindow);
        l->setParent(&b.fenster);
        l->move(0, 100);
        l->show();
        return l;
    }
    AnzeigeProzessWerte *Liste1() { return Zeige<AnzeigeProzessWerte>(MenuProzessListe); }
    AnzeigeProzessWerte2 *Liste2() { return Zeige<AnzeigeProzessWerte2>(MenuProzessListe2); }

    // One full pass over the rows (and the rows painted, which applies
    // their states).
    static void Durchlauf(AnzeigeProzessListe *l)
    {
        // A tick refreshes two rows, so 19 ticks make 38 refreshes and cover all 37 rows from any
        // starting index. With 18 ticks it would be 36 and one row would keep its old content.
        for (int i = 0; i < 19; ++i)
            l->TimerProzesswerte();
        Bild(l);
    }
    static QString Name(AnzeigeProzessListe *l, int r) { return l->ProEintrag[r]->LProzess->text(); }
    static QString Wert(AnzeigeProzessListe *l, int r) { return l->ProEintrag[r]->LValue->text(); }

    // Its window is the parent of every page made by Zeige, so it has to live as long as the test
    // uses a page.
    Bildschirm b;
};

TEST_F(ProzessListe, RowsSitInThreeColumnsAndTheTimerFollowsTheList)
{
    const struct {
        bool liste2;
        // Height of a row, first row of the second and of the third column, and timer interval in
        // milliseconds.
        int hoehe, spalte2, spalte3, takt;
    } faelle[] = {{false, 26, 11, 24, 48}, {true, 28, 12, 24, 50}};
    for (const auto &f : faelle) {
        AnzeigeProzessListe *l = f.liste2 ? static_cast<AnzeigeProzessListe *>(Liste2()) : Liste1();
        EXPECT_EQ(l->styleSheet(), QStringLiteral("background-color: #efebe7;"));
        EXPECT_EQ(l->TimerProWerte->interval(), f.takt);
        EXPECT_TRUE(l->TimerProWerte->isActive());
        for (int r = 0; r < AnzeigeProzessListe::ZEILEN; ++r) {
            const int spalte = r < f.spalte2 ? 0 : r < f.spalte3 ? 1 : 2;
            // First row of the column that r lies in; the vertical position counts from there, so
            // each column starts again at the top.
            const int erste = spalte == 0 ? 0 : spalte == 1 ? f.spalte2 : f.spalte3;
            // For list 1, row 12 lies in the second column, which starts at row 11: x is 8 + 265 =
            // 273 and y is 7 + 24 = 31. The rows are 24 px apart but 26 or 28 px high, so
            // neighbours overlap by 2 or 4 px.
            EXPECT_EQ(l->ProEintrag[r]->geometry(), QRect(8 + 265 * spalte, 7 + 24 * (r - erste), 257, f.hoehe))
                << f.liste2 << " row " << r;
        }
        // The pointers are asserted first because the geometry checks below dereference them.
        ASSERT_NE(l->ButtonLinks, nullptr);
        ASSERT_NE(l->ButtonRechts, nullptr);
        EXPECT_EQ(l->ButtonLinks->geometry(), QRect(0, 328, 178, 50));
        EXPECT_EQ(l->ButtonRechts->geometry(), QRect(617, 328, 178, 50));
        Bildschirm::Aufraeumen();
    }
}

TEST_F(ProzessListe, RowKindsComeFromTheMenuItems)
{
    auto *l = Liste1();
    Bild(l);
    // The numbers are positions in LISTE1: 3 is an empty separator, 4 the temperature heading, 5
    // the actual value, 12 the first LED row and 31 the pump, an LED row whose name is bold.
    const auto *sep = l->ProEintrag[3], *kopf = l->ProEintrag[4], *wert = l->ProEintrag[5], *led = l->ProEintrag[12],
               *fettLed = l->ProEintrag[31];
    EXPECT_TRUE(sep->isLinie);
    // isHidden asks whether the label itself was hidden, whereas isVisible would also depend on
    // its parents being shown.
    EXPECT_TRUE(sep->LProzess->isHidden() && sep->LValue->isHidden() && sep->LOnOff_LED->isHidden());

    // ValueStatus tells the kinds apart: 0 is a heading without value, 1 an LED row and 2 a plain
    // value.
    EXPECT_EQ(kopf->ValueStatus, 0);
    EXPECT_EQ(kopf->LED_Status, 0);
    EXPECT_FALSE(kopf->LProzess->isHidden());
    EXPECT_TRUE(kopf->LValue->isHidden() && kopf->LOnOff_LED->isHidden());
    EXPECT_EQ(kopf->LProzess->width(), 210);
    EXPECT_TRUE(kopf->LProzess->font().bold());
    EXPECT_EQ(Name(l, 4), TextVon(T165_ProzesswTemperaturen));

    EXPECT_EQ(wert->ValueStatus, 2);
    EXPECT_EQ(wert->LProzess->width(), 190);
    EXPECT_FALSE(wert->LProzess->font().bold());
    // The label ends at 192 + 80 = 272 while the row is only 257 px wide, so 65 px of it can be
    // seen. PasstAlles measures against that visible part.
    EXPECT_EQ(wert->LValue->geometry(), QRect(192, 2, 80, 30));
    EXPECT_TRUE(wert->LValue->alignment() & Qt::AlignLeft);
    EXPECT_TRUE(wert->LOnOff_LED->isHidden());

    EXPECT_EQ(led->ValueStatus, 1);
    // The text beside an LED ends at 192 + 35 = 227, which leaves 5 px before the LED at 232.
    // Aligned to the right, it stands next to the LED.
    EXPECT_EQ(led->LValue->geometry(), QRect(192, 2, 35, 30));
    EXPECT_TRUE(led->LValue->alignment() & Qt::AlignRight);
    EXPECT_EQ(led->LOnOff_LED->geometry(), QRect(232, 2, 20, 30));
    EXPECT_FALSE(led->LOnOff_LED->isHidden());
    EXPECT_TRUE(fettLed->LProzess->font().bold());
    EXPECT_EQ(fettLed->ValueStatus, 1);

    // A choice: narrower name, value at 185.
    EXPECT_EQ(l->ProEintrag[2]->LProzess->width(), 170);
    EXPECT_EQ(l->ProEintrag[2]->LValue->x(), 185);
    // Ruhe has set set_status2 to 0, which selects the first set point.
    EXPECT_EQ(Wert(l, 2), TextVon(T139_ScanSollwert1));
}

TEST_F(ProzessListe, PumpRowsFollowThePumpValveMode)
{
    // Three different numbers, so the text of a row tells which parameter it was read from.
    setze(Y_PUMPE, 40);
    setze(Y_PUMPE2, 55);
    setze(Y_VALVE2, 70);
    // U+202F is the narrow no-break space between number and unit; an ordinary space would make
    // the comparison fail.
    const QString prozent = QStringLiteral("\u202F%");
    for (int modus : {0, 1}) {
        // The mode is set before the page is made, because the choice of rows is taken when a page
        // loads and not on each pass.
        setze(PUMP_VALVE_MODE, modus);
        auto *l = Liste1();
        Durchlauf(l);
        // The same row changes its source: mode 0 shows Y_PUMPE with 40, mode 1 shows Y_PUMPE2
        // with 55.
        EXPECT_EQ(Wert(l, 17), (modus ? QStringLiteral("55") : QStringLiteral("40")) + prozent) << modus;
        // Without the valve, row 18 is turned into a separator and its name hidden; the rows after
        // it keep their numbers.
        EXPECT_EQ(l->ProEintrag[18]->isLinie, modus == 0);
        if (modus)
            EXPECT_EQ(Wert(l, 18), QStringLiteral("70") + prozent);
        else
            EXPECT_TRUE(l->ProEintrag[18]->LProzess->isHidden());
        Bildschirm::Aufraeumen();
    }
}

TEST_F(ProzessListe, ListTwoNamesRowsByTheConfiguration)
{
    const struct {
        int zeile;
        eDFTexte normal, ersetzt;
        // Called with true it sets up the case for the replaced name, with false the case for the
        // normal one.
        std::function<void(bool)> konfig;
    } faelle[] = {
        {3, T733_ProzesswKuehlwasserabfluss, T1186_ProcessTanktemperatur,
         [](bool an) {
             // The two parameters move in opposite directions: the tank name is expected with the
             // outlet sensor off and the tank control on, the normal name the other way round.
             setze(EN_CW_OUTLET, an ? 0 : 1);
             setze(TANK_TEMP_CTR, an ? 1 : 0);
         }},
        {5, T735_ProzesswTempSchaltkasten, T963_Prozesswert_Frostschutz,
         [](bool an) { setze(KONF_OEL_WASSER_KAELTE, an ? 2 : 0); }},
        {13, T740_ProzesswDavozer_Eingang_EA_26, T367_ProzessView_StroemungsW,
         [](bool an) { setze(KONF_EA26, an ? 2 : 0); }},
        {21, T748_ProzesswSTBAktiv, T1136_HochdruckPressostat,
         [](bool an) { setze(KONF_OEL_WASSER_KAELTE, an ? 2 : 0); }},
        {36, T757_ProzesswEntriegelungTempBegrenzer, T1209_ProcessTankregelung,
         [](bool an) { setze(KONF_OEL_WASSER_KAELTE, an ? 2 : 0); }},
    };
    for (const auto &f : faelle) {
        for (bool an : {false, true}) {
            // The configuration has to stand before the page is built, since the names are chosen
            // while it loads.
            f.konfig(an);
            auto *l = Liste2();
            EXPECT_EQ(Name(l, f.zeile), sFkt_DfText(an ? f.ersetzt : f.normal, DF_ERSTE_ZEILE))
                << f.zeile << " " << an;
            Bildschirm::Aufraeumen();
        }
        // Three of the cases switch the same parameter KONF_OEL_WASSER_KAELTE, so each case is
        // undone before the next one starts.
        f.konfig(false);
    }
}

// ---- LEDs ----

TEST_F(ProzessListe, LedsShowTheirBitsAndFaultsAndGreyWhenNotFitted)
{
    // The monitor makes the rotation field row count as fitted, and EN_MS_2 at 0 makes the row of
    // motor protection 2 count as not fitted.
    setze(EN_VOLT_MONITOR, 1);
    setze(EN_MS_2, 0);
    auto *l = Liste2();
    Durchlauf(l);
    const auto *sw2 = l->ProEintrag[17], *drehfeld = l->ProEintrag[16], *ms2 = l->ProEintrag[18];
    // An input that is open: red, off; the rotation field without fault: green, "okay".
    EXPECT_EQ(sw2->LED_Status, 2);
    EXPECT_EQ(Wert(l, 17), sFkt_DfText(T130_AUS_LANG, DF_ERSTE_ZEILE));
    EXPECT_EQ(drehfeld->LED_Status, 1);
    EXPECT_EQ(Wert(l, 16), QStringLiteral("okay"));
    // Motor protection 2 is not fitted: grey name, grey disabled LED, no text.
    EXPECT_EQ(ms2->LED_Status, 3);
    EXPECT_FALSE(ms2->LProzess->isEnabled());
    EXPECT_FALSE(ms2->LOnOff_LED->isEnabled());
    EXPECT_FALSE(ms2->LOnOff_LED->isHidden());
    EXPECT_TRUE(Wert(l, 18).isEmpty());
    const QImage gruen = QPixmap(QStringLiteral(":images/Allgemein/LED_gruen")).toImage();
    const QImage rot = QPixmap(QStringLiteral(":images/Allgemein/LED_rot")).toImage();
    // The pictures are compared as well as the status, because the status alone would not show
    // that the right image reached the label.
    EXPECT_EQ(sw2->LOnOff_LED->pixmap(Qt::ReturnByValue).toImage(), rot);
    EXPECT_EQ(drehfeld->LOnOff_LED->pixmap(Qt::ReturnByValue).toImage(), gruen);

    // Either bit of the mask is a fault; the contact closed is green.
    for (T_UNSIGNED16 fehler : {0x4, 0x8, 0xC}) {
        u16ExtStatus = fehler;
        // 0x2000 is the bit of row 17. 0x40 is the bit of row 18 and is set on purpose: if the
        // pass evaluated the unfitted row, its LED would leave grey.
        u16ExtKontakte = 0x2000 | 0x40;
        Durchlauf(l);
        EXPECT_EQ(drehfeld->LED_Status, 2) << fehler;
        EXPECT_EQ(Wert(l, 16), QStringLiteral("error"));
        EXPECT_EQ(sw2->LED_Status, 1);
        EXPECT_EQ(Wert(l, 17), sFkt_DfText(T129_EIN_LANG, DF_ERSTE_ZEILE));
        EXPECT_EQ(drehfeld->LOnOff_LED->pixmap(Qt::ReturnByValue).toImage(), rot);
        EXPECT_EQ(ms2->LED_Status, 3) << "an unfitted row is left alone";
        // Only the fault is taken back, so the return to green is seen to come from this word and
        // not from the contacts, which stay closed.
        u16ExtStatus = 0;
        Durchlauf(l);
        EXPECT_EQ(drehfeld->LED_Status, 1);
    }

    // Outputs and the diagnosis board's inputs.
    Konfig(KONF_DIAGNOSE_KARTE);
    setze(EN_MONITOR_LEAK, 1);
    setze(KONF_OEL_WASSER_KAELTE, 2);
    setze(EN_COOL, 1);
    // The page above was built under the old configuration, so a new one is made after the
    // settings that decide which rows are fitted.
    Bildschirm::Aufraeumen();
    l = Liste2();
    Durchlauf(l);
    EXPECT_EQ(l->ProEintrag[22]->LED_Status, 2);
    EXPECT_EQ(l->ProEintrag[30]->LED_Status, 2) << "the compressor of a chiller";
    EXPECT_EQ(l->ProEintrag[28]->LED_Status, 2);
    // Rows 22, 28 and 30 all test bit 0x1 but not all in the same word, so the bit is set in the
    // diagnosis inputs and in both output words.
    u16ExtKonDia = 0x1;
    u16_OutWord = 0x1;
    u16_OutWord_Erw = 0x1;
    Durchlauf(l);
    EXPECT_EQ(l->ProEintrag[22]->LED_Status, 1);
    EXPECT_EQ(l->ProEintrag[30]->LED_Status, 1);
    EXPECT_EQ(l->ProEintrag[28]->LED_Status, 1);
    EXPECT_EQ(Wert(l, 28), sFkt_DfText(T129_EIN_LANG, DF_ERSTE_ZEILE));
}

// Once loaded, a page reads the language file no more: with the file gone,
// the LED rows that change still show their texts. A change of the
// language fetches the texts anew, once.
TEST_F(ProzessListe, PassesReadNoLanguageFile)
{
    setze(EN_VOLT_MONITOR, 1);
    auto *l = Liste2();
    Durchlauf(l);
    // These texts have to be fetched while the file is still in place; afterwards the same call
    // returns DfErr and there would be nothing to compare with.
    const QString ein = sFkt_DfText(T129_EIN_LANG, DF_ERSTE_ZEILE), aus = sFkt_DfText(T130_AUS_LANG, DF_ERSTE_ZEILE);
    const QString name17 = Name(l, 17);
    const QString datei = platform::applicationDir() + QStringLiteral("/DataFlash.bin");
    const QString weg = datei + QStringLiteral(".weg");
    ASSERT_TRUE(QFile::rename(datei, weg));
    ASSERT_EQ(sFkt_DfText(T129_EIN_LANG, DF_ERSTE_ZEILE), QStringLiteral("DfErr")) << "the file is gone";
    // The page starts with open contacts, so row 17 goes on, off and on again. It has to write a
    // new text in each round, which it could not do if it read the file at that moment.
    for (T_UNSIGNED16 kontakte : {0x2000 | 0x40, 0x0, 0x2000}) {
        u16ExtKontakte = kontakte;
        u16ExtStatus = 0x4; // one of the rotation field's two bits
        Durchlauf(l);
        EXPECT_EQ(Wert(l, 17), (kontakte & 0x2000) ? ein : aus) << kontakte;
        EXPECT_EQ(Wert(l, 16), QStringLiteral("error"));
        // Every row is searched for the error text, not just the two that change. The checks are
        // EXPECTs, so a failure does not leave the test before the file is moved back below.
        for (int r = 0; r < AnzeigeProzessListe::ZEILEN; ++r)
            EXPECT_FALSE(Wert(l, r).contains(QStringLiteral("DfErr")) || Name(l, r).contains(QStringLiteral("DfErr")))
                << r;
    }
    ASSERT_TRUE(QFile::rename(weg, datei));

    // The file is back in place before the language changes, because loading the new texts needs
    // it. The call returns the language now in force.
    ASSERT_EQ(i32Fkt_InitSprachen(1), 1);
    setze(SPRACHE_WAHL, 1);
    // A single tick refreshes only two rows, yet the name of row 17 has to be new afterwards: a
    // change of language renews the texts of the whole page at once.
    l->TimerProzesswerte();
    EXPECT_EQ(Name(l, 17), sFkt_DfText(T378_ProzessView_Sollwert2, DF_ERSTE_ZEILE));
    // Guards the check above, which would also pass without any reload if both languages had the
    // same text here.
    EXPECT_NE(Name(l, 17), name17);
    u16ExtKontakte = 0x2000 | 0x40;
    Durchlauf(l);
    EXPECT_EQ(Wert(l, 17), sFkt_DfText(T129_EIN_LANG, DF_ERSTE_ZEILE));
    // Parameter and loaded language are both global and go back together, so that later tests get
    // the first language again.
    setze(SPRACHE_WAHL, 0);
    i32Fkt_InitSprachen(0);
}

// ---- Values ----

TEST_F(ProzessListe, FlowShowsDashesWhileOffInLeakStopOrEmptyingAndBlinks)
{
    Konfig(KONF_DURCHFLUSS_ANZEIGE);
    setze(ISTWERT_DURCHFLUSS, 123);
    auto *l = Liste1();
    Durchlauf(l);
    // Kept as the normal reading, to which the row has to return after each case.
    const QString zahl = Wert(l, 16);
    EXPECT_EQ(zahl, MitEinheit(123, ISTWERT_DURCHFLUSS));
    EXPECT_TRUE(l->ProEintrag[16]->bMoreSpace);
    // The flow row has bMoreSpace set, so its value starts at 172 instead of 192 and gains 20 px
    // for the longer text.
    EXPECT_EQ(l->ProEintrag[16]->LValue->x(), 172);
    const struct {
        const char *fall;
        // Switches the state of the case on or off. The member shares its name with the helper
        // above, but the lambdas are written outside the struct, so the setze called in the leak
        // stop case is the helper.
        std::function<void(bool)> setze;
        // Expected text while blink_flag is set and while it is cleared. Equal texts mean a steady
        // display; only the case below the threshold differs, with dashes in one phase and nothing
        // in the other.
        QString blinkAn, blinkAus;
    } faelle[] = {
        {"off", [](bool a) { ses_ein_flag = !a; }, "----", "----"},
        {"leak stop", [](bool a) { setze(LECKSTOP_BETRIEB, a ? 1 : 0); }, "----", "----"},
        {"suction", [](bool a) { ls_flag = a; }, "----", "----"},
        {"emptying", [](bool a) { change_aktiv = a; }, "----", "----"},
        {"below threshold", [](bool a) { df_blink_flag = a; }, "----", ""},
        // The parameter keeps the range's lower end: no flow is shown.
        {"below the sensor's range", [](bool a) { df_unter_messbereich = a; }, MitEinheit(0, ISTWERT_DURCHFLUSS),
         MitEinheit(0, ISTWERT_DURCHFLUSS)},
    };
    for (const auto &f : faelle) {
        f.setze(true);
        // The test sets the blink phase itself and runs a full pass after it, because the row
        // takes up the phase only when it is refreshed.
        blink_flag = true;
        Durchlauf(l);
        EXPECT_EQ(Wert(l, 16), f.blinkAn) << f.fall;
        blink_flag = false;
        Durchlauf(l);
        EXPECT_EQ(Wert(l, 16), f.blinkAus) << f.fall;
        // The state is taken back before the next case, so each text has one cause, and the number
        // has to return without the page being made anew.
        f.setze(false);
        Durchlauf(l);
        EXPECT_EQ(Wert(l, 16), zahl) << f.fall;
    }
}

TEST_F(ProzessListe, OutputBlinksWhileTheStartUpHeatingLimitHolds)
{
    setze(Y_AKT, 35);
    auto *l = Liste1();
    Durchlauf(l);
    EXPECT_EQ(Wert(l, 0), QStringLiteral("35\u202F%"));
    // The output row follows blink2_flag, not the blink_flag of the flow row, and the other way
    // round: its text is blank while the flag is set and the number shows while it is cleared.
    HeizenReduktionStartAktiv = true;
    blink2_flag = true;
    Durchlauf(l);
    EXPECT_EQ(Wert(l, 0), QString());
    blink2_flag = false;
    Durchlauf(l);
    EXPECT_EQ(Wert(l, 0), QStringLiteral("35\u202F%"));
}

TEST_F(ProzessListe, SetPointSourceFollowsSetStatus2AndAChangeReloadsThePage)
{
    auto *l = Liste1();
    Durchlauf(l);
    // Each status differs from the one before, and the first differs from the 0 set by Ruhe, so
    // every entry triggers a reload. Values 4, 5 and 9 share the interface text, and the last
    // entry leads back to 0.
    const struct {
        int status;
        eDFTexte text;
    } faelle[] = {{1, T140_ScanSollwert2},        {2, T282_AktSollwertExtern},    {3, T281_AktSollwertProgramm},
                  {4, T283_AktSollwertInterface}, {5, T283_AktSollwertInterface}, {9, T283_AktSollwertInterface},
                  {0, T139_ScanSollwert1}};
    for (const auto &f : faelle) {
        set_status2 = T_INTEGER16(f.status);
        Durchlauf(l);
        EXPECT_EQ(Wert(l, 2), sFkt_DfText(f.text, DF_ZEILEN_BLANK)) << f.status;
        // The page keeps the status it last loaded for. That the two agree again shows that the
        // change was noticed and handled.
        EXPECT_EQ(l->SetStatusAlt, f.status) << "reloaded";
    }
    // A reload shows what changed since the last one, and keeps the row index.
    setze(PUMP_VALVE_MODE, 1);
    Durchlauf(l);
    EXPECT_TRUE(l->ProEintrag[18]->isLinie) << "no reload without a change";
    set_status2 = 1;
    int ticks = 0;
    // Stops at the tick that does the reload, so that the index can be looked at there; the limit
    // of 19 is one full pass.
    while (l->SetStatusAlt != 1 && ticks < 19) {
        l->TimerProzesswerte();
        ++ticks;
    }
    EXPECT_LT(ticks, 19) << "within one pass";
    // The index names the next row to refresh. The tick that ends at 25 has done rows 23 and 24,
    // the one that ends at 26 rows 24 and 25, so both contain row 24. Had the reload reset the
    // index, it would stand near 0.
    EXPECT_TRUE(l->indexZeile == 25 || l->indexZeile == 26);
    // The valve row appears only now, although the mode was changed earlier: the reload caused by
    // set_status2 picks it up.
    EXPECT_FALSE(l->ProEintrag[18]->isLinie);
    // A change of the selected actual value is noticed in the same way and remembered in its own
    // field.
    AktuellerIstwert = 3;
    Durchlauf(l);
    EXPECT_EQ(l->AktuellerIstwertAlt, 3);
    setze(PUMP_VALVE_MODE, 0);
}

TEST_F(ProzessListe, ActualValueOutputInMilliampereForACurrentOutput)
{
    setze(ISTWERT_OUT, 500); // half range, 5.00 V
    for (int art : {0, 1, 2}) {
        setze(ANALOG_IN_04_20MA_02_10V, art);
        auto *l = Liste2();
        Durchlauf(l);
        // Settings 0 and 1 both show the current: the stored 500 stands for 5.00 V, and at 2 mA
        // per volt that reads 10.00 mA. Setting 2 shows the voltage itself.
        EXPECT_EQ(Wert(l, 9), art < 2 ? QStringLiteral("10.00\u202FmA") : QStringLiteral("5.00\u202FV")) << art;
        Bildschirm::Aufraeumen();
    }
}

// The cooling water's differential pressure is kept in tenths of bar; in
// psi it reads in whole psi like the other pressures of the page.
TEST_F(ProzessListe, CoolingWaterDifferentialPressureReadsInThePressureUnitInForce)
{
    setze(EN_DIFFPRESS_CW, 1);
    setze(EN_DIA_BOARD, 1);
    Konfig(KONF_DRUCK_ANZEIGE | KONF_DIAGNOSE_KARTE);
    // One stored step is 0.1 bar, so 30 reads 3.0 bar. In psi that is 3.0 x 14.5 = 43.5, shown
    // rounded as 44 without decimals.
    setze(ISTWERT_DRUCK_DIFF_COOLW, 30); // 3.0 bar
    const QString name = sFkt_DfText(T727_Prozesswert_Diff_druck_Kuehlwasser, DF_ZEILEN_BLANK);
    const struct {
        T_INTEGER16 einheit;
        const char *text;
    } faelle[] = {{1, "3.0\u202Fbar"}, {2, "44\u202Fpsi"}};
    for (const auto &f : faelle) {
        setze(DRUCK_EINHEITEN, f.einheit);
        auto *l = Liste1();
        Durchlauf(l);
        int r = 0;
        // The row is looked up by its name instead of a fixed number. If no row matches, r ends at
        // ZEILEN, and the assertion below stops the test before that index is used.
        while (r < AnzeigeProzessListe::ZEILEN && Name(l, r) != name)
            ++r;
        ASSERT_LT(r, AnzeigeProzessListe::ZEILEN) << qPrintable(name);
        EXPECT_EQ(Wert(l, r), QString::fromUtf8(f.text)) << f.einheit;
        Bildschirm::Aufraeumen();
    }
    // Unit, value and fitted options are put back by hand, since Ruhe does not touch parameters or
    // configuration bits.
    setze(DRUCK_EINHEITEN, 1);
    setze(ISTWERT_DRUCK_DIFF_COOLW, 0);
    setze(EN_DIFFPRESS_CW, 0);
    setze(EN_DIA_BOARD, 0);
    Konfig(0, KONF_DRUCK_ANZEIGE | KONF_DIAGNOSE_KARTE);
}

TEST_F(ProzessListe, UnfittedValueShowsDashesAndIsLeftAlone)
{
    // Nothing is set and the film sensor bit is cleared, so row 10 counts as not fitted even if an
    // earlier test had set the bit.
    Konfig(0, KONF_FILM);
    auto *l = Liste1();
    Durchlauf(l);
    EXPECT_FALSE(l->ProEintrag[10]->LProzess->isEnabled());
    EXPECT_EQ(Wert(l, 10), QStringLiteral("---"));
    // A fault on the film sensor's channel, which would change the row if the pass evaluated it.
    stIoDatenZoneIn[3].u16StatusMB = STATUS_UEBERLAUF;
    Durchlauf(l);
    EXPECT_EQ(Wert(l, 10), QStringLiteral("---"));
    // Fitted sensor rows get an explicit colour, black when there is no fault. An empty style
    // sheet therefore shows that the pass never styled this row.
    EXPECT_TRUE(l->ProEintrag[10]->LProzess->styleSheet().isEmpty());
}

// ---- Sensor faults ----

TEST_F(ProzessListe, SensorOutOfRangeTurnsTheNameRedAndReadsFail)
{
    Konfig(KONF_RUECKLAUF | KONF_EXT_FUEHLER);
    setze(EN_SENSOR_RL, 1);
    setze(ISTWERT_RUECKLAUF, 45);
    setze(ISTWERT_EXT, 50);
    auto *l = Liste1();
    Durchlauf(l);
    const QString rueck = Wert(l, 8);
    EXPECT_EQ(rueck, MitEinheit(45, ISTWERT_RUECKLAUF));

    const struct {
        // Channel in stIoDatenZoneIn and the row that shows it: channel 2 belongs to the return
        // flow in row 8, channel 4 to the external sensor in row 9.
        int kanal, zeile;
        T_UNSIGNED16 status;
        const char *stil, *text;
    } faelle[] = {
        {2, 8, STATUS_UEBERLAUF, "color:red;", "fail"}, {2, 8, STATUS_UNTERLAUF, "color:red;", "fail"},
        {4, 9, STATUS_UEBERLAUF, "color:black;", "---"}, {4, 9, STATUS_UNTERLAUF, "color:red;", "fail"},
    };
    for (const auto &f : faelle) {
        stIoDatenZoneIn[f.kanal].u16StatusMB = f.status;
        int ticks = 0;
        // Ticks one by one until the text appears, which bounds the delay: wherever the index
        // stands, the row has its turn within 19 ticks.
        while (Wert(l, f.zeile) != QLatin1String(f.text) && ticks < 19) {
            l->TimerProzesswerte();
            ++ticks;
        }
        EXPECT_LT(ticks, 19) << f.zeile << " within one pass";
        EXPECT_EQ(l->ProEintrag[f.zeile]->LProzess->styleSheet(), QLatin1String(f.stil)) << f.zeile;
        stIoDatenZoneIn[f.kanal].u16StatusMB = 0;
        Durchlauf(l);
        // Once the fault is gone the name is set back to black explicitly, and the text has to
        // change again without a reload.
        EXPECT_EQ(l->ProEintrag[f.zeile]->LProzess->styleSheet(), QStringLiteral("color:black;"));
        EXPECT_NE(Wert(l, f.zeile), QLatin1String(f.text));
    }
    EXPECT_EQ(Wert(l, 8), rueck);
}

// ---- The refresh pass ----

TEST_F(ProzessListe, AFullPassTakesEighteenAndAHalfTicks)
{
    for (bool liste2 : {false, true}) {
        AnzeigeProzessListe *l = liste2 ? static_cast<AnzeigeProzessListe *>(Liste2()) : Liste1();
        // Every row is met once in 37 refreshes, two per tick, and the index
        // after a tick alternates between even and odd from pass to pass.
        std::multiset<int> gesehen;
        std::vector<int> nachTakt;
        // 37 ticks make 74 refreshes, exactly two passes over the 37 rows, so the index is back at
        // 0 at the end.
        for (int t = 0; t < 37; ++t) {
            l->TimerProzesswerte();
            nachTakt.push_back(l->indexZeile);
        }
        EXPECT_EQ(nachTakt[0], 2);
        EXPECT_EQ(nachTakt[17], 36);
        // The 19th tick refreshes row 36 and then row 0 and leaves the index at 1. From there the
        // second pass pairs the rows the other way: 1 with 2, 3 with 4 and so on.
        EXPECT_EQ(nachTakt[18], 1) << "the pass after ends on an odd row";
        EXPECT_EQ(nachTakt[36], 0);
        // A pass lasts 18.5 ticks: 18.5 x 48 = 888 ms for list 1 and 18.5 x 50 = 925 ms for list
        // 2. Both sides are doubled to stay in whole numbers.
        EXPECT_EQ(37 * l->TimerProWerte->interval(), 2 * (liste2 ? 925 : 888)) << "18.5 ticks";
        Bildschirm::Aufraeumen();
    }
}

TEST_F(ProzessListe, PendingMessagesAreCheckedAtTheirRows)
{
    // Stands in for the user and answers the message boxes with the right button; without an
    // answer an open box would hold up the tick. The texts it met are collected in gesehen.
    Bediener bediener(Bediener::Rechts);
    for (bool liste2 : {false, true}) {
        AnzeigeProzessListe *l = liste2 ? static_cast<AnzeigeProzessListe *>(Liste2()) : Liste1();
        // The ticks are stepped here; the page's own timer must not run
        // while a box is open.
        l->TimerProWerte->stop();
        std::vector<int> zeilen;
        int taktMitBox = 0;
        for (int t = 0; t < 37; ++t) {
            // Raised again before every tick, so a tick without a box means that the page did not
            // check there, not that the message was already dealt with.
            remote_flag = 1;
            // Comparing the count before and after the tick shows whether this tick opened a box.
            const size_t vorher = bediener.gesehen.size();
            l->TimerProzesswerte();
            if (bediener.gesehen.size() > vorher) {
                zeilen.push_back(l->indexZeile);
                ++taktMitBox;
            }
        }
        if (liste2) {
            EXPECT_EQ(taktMitBox, 37) << "every tick";
        } else {
            // The index after a tick is the next row. Ticks ending at 16 and 15 have done rows 14,
            // 15 and 13, 14; those ending at 1 and 0 have done rows 36, 0 and 35, 36. Common to
            // both passes are rows 14 and 36, so each is met once per pass.
            EXPECT_EQ(zeilen, (std::vector<int>{16, 1, 15, 0})) << "each pair once per pass";
        }
        remote_flag = 0;
        Bildschirm::Aufraeumen();
    }
    EXPECT_EQ(bediener.gesehen.front(), TextVon(T111_ParameterRemote));
}

// ---- Looks ----

// Every name and value of page L fits the part of its field the row shows,
// at no less than 11 px.
void PasstAlles(AnzeigeProzessListe *l, const char *wo)
{
    for (int r = 0; r < AnzeigeProzessListe::ZEILEN; ++r) {
        const ProzessEintrag *z = l->ProEintrag[r];
        if (z->isLinie)
            continue;
        for (QLabel *t : {z->LProzess, z->LValue}) {
            // The value label of a heading is hidden, so its text and font do not matter.
            if (t == z->LValue && z->ValueStatus == 0)
                continue;
            // A label may reach beyond its row, where it is cut off. For a plain value at 192 with
            // a width of 80 in a row of 257 this gives min(272, 257) - 192 = 65 px, not 80.
            const int sichtbar = std::min(t->x() + t->width(), z->width()) - t->x();
            EXPECT_LE(QFontMetrics(t->font()).horizontalAdvance(t->text()), sichtbar)
                << wo << " row " << r << " " << qPrintable(t->text());
            // pixelSize is -1 for a font set in points, so the check also demands that the size
            // was given in pixels.
            EXPECT_GE(t->font().pixelSize(), 11) << wo << " row " << r;
        }
    }
}

// A running unit with most rows fitted, both lists in both languages, for
// review; then the longest texts the rows can show besides.
TEST_F(ProzessListe, FinishedLookInGermanAndEnglish)
{
    Konfig(KONF_DURCHFLUSS_ANZEIGE | KONF_RUECKLAUF | KONF_EXT_FUEHLER | KONF_FILM | KONF_DRUCK_ANZEIGE |
           KONF_DIAGNOSE_KARTE);
    for (const auto &w : std::vector<std::pair<T_INTEGER16, T_INTEGER32>>{
             {Y_AKT, 35}, {SOLLWERT_DYNAMISCH, 60}, {ISTWERT, 61}, {ISTWERT_INTERN, 61}, {ISTWERT_RUECKLAUF, 57},
             {ISTWERT_EXT, 48}, {ISTWERT_FILM, 55}, {ISTWERT_DURCHFLUSS, 234}, {Y_PUMPE, 80}, {ISTWERT_VORLAUF, 63},
             {ISTWERT_DRUCK_VL, 42}, {ISTWERT_OUT, 610}, {Y_AKT_HEIZEN, 350}, {EN_SENSOR_RL, 1}, {EN_MS_2, 1},
             {EN_VOLT_MONITOR, 1}, {EN_MONITOR_LEAK, 1}, {EN_MONITOR_TRAP, 1}, {EN_COOL, 1}, {EN_WW, 1}}) {
        setze(w.first, w.second);
    }
    // The bits match rows of the tables, such as 0x2 and 0x4 for the two float switch LEDs. With
    // some bits set and others not, the pictures show LEDs in both colours.
    u16ExtKontakte = 0x2 | 0x4 | 0x20 | 0x1;
    u16_OutWord = 0x10 | 0x2 | 0x80 | 0x100;
    // One of the two bits of the rotation field, so that its error text is measured too.
    u16ExtStatus = 0x4;
    stIoDatenZoneIn[3].u16StatusMB = STATUS_UNTERLAUF;
    for (int sprache : {0, 1}) {
        // The language is loaded before the pages are made, because they fetch their names and
        // texts while loading.
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        const char *wo = sprache ? "en" : "de";
        for (bool liste2 : {false, true}) {
            AnzeigeProzessListe *l = liste2 ? static_cast<AnzeigeProzessListe *>(Liste2()) : Liste1();
            Durchlauf(l);
            Bildschirm::Foto(l, QStringLiteral("prozessliste%1_%2").arg(liste2 ? 2 : 1).arg(QLatin1String(wo)));
            PasstAlles(l, wo);
            Bildschirm::Aufraeumen();
        }
        // Every set-point source.
        auto *l = Liste1();
        // Values 0 to 5 reach all five source texts, with 4 and 5 sharing one. Each change makes
        // the pass reload the page, so one page serves for all of them.
        for (int status = 0; status <= 5; ++status) {
            set_status2 = T_INTEGER16(status);
            Durchlauf(l);
            PasstAlles(l, wo);
        }
        set_status2 = 0;
        Bildschirm::Aufraeumen();
        // The names of a chiller, with a tank sensor and a flow switch.
        setze(KONF_OEL_WASSER_KAELTE, 2);
        setze(EN_CW_OUTLET, 0);
        setze(TANK_TEMP_CTR, 1);
        setze(KONF_EA26, 2);
        auto *kaelte = Liste2();
        Durchlauf(kaelte);
        Bildschirm::Foto(kaelte, QStringLiteral("prozessliste2_kaelte_%1").arg(QLatin1String(wo)));
        PasstAlles(kaelte, wo);
        setze(KONF_OEL_WASSER_KAELTE, 0);
        setze(KONF_EA26, 0);
        Bildschirm::Aufraeumen();
    }
    // The loop ends in English; the loaded language is global, so German is put back for the tests
    // that follow.
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
}

} // namespace
