// The keypad of the operating screens: unit, range and old value, the
// OFF-less form, the lock code, the service code typed into SOLLWERT2, and
// an entry taken in the unit the keypad showed while another writer changed
// it.

#include "Application/Anzeigen/AnzeigeNumbKeyboard.h"
#include "Application/Anzeigen/ParameterSperre.h"
#include "Application/Anzeigen/Tastenfeld.h"
#include "Application/Menu.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ButtonSimple.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"

#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

// Readable QStrings in failure messages.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class Tastenfeld : public ::testing::Test {
protected:
    AnzeigeNumbKeyboard *Oeffne(eParameterTabelle p, eDFTexte name, bool aus = true)
    {
        SetAktParameter(p, name);
        SetAktZone(-1);
        return new AnzeigeNumbKeyboard(aus, &b.fenster);
    }
    static void Tippe(AnzeigeNumbKeyboard *k, const char *text)
    {
        for (const char *c = text; *c; ++c)
            if (*c == '.' || *c == '-')
                k->onPushButton_minus_clicked();
            else
                k->Number[*c - '0']->click();
    }
    Bildschirm b;
};

TEST_F(Tastenfeld, ShowsNameUnitRangeAndStoresTheValue)
{
    put_parameter(ALARM_LIMIT, 0, T_INTEGER16(get_scan_grenze(ALARM_LIMIT, 0, false) + 5), NUR_RAM, FALSE);
    auto *k = Oeffne(ALARM_LIMIT, T627_MenueDirektAlarmWert);
    EXPECT_EQ(k->label_title->text(), sFkt_DfText(T627_MenueDirektAlarmWert, DF_ZEILEN_BLANK));
    EXPECT_FALSE(k->label_range->text().isEmpty());
    EXPECT_NE(k->NumberOFF, nullptr);
    Bildschirm::Foto(k, QStringLiteral("tastenfeld_alarmwert"));
    QSignalSpy zu(k, &QDialog::finished);
    k->onPushButton_OFF_clicked();
    EXPECT_EQ(k->label_ScanWert->text(), sFkt_DfText(T1109_OFF, DF_ERSTE_ZEILE));
    k->NumberSave->click();
    EXPECT_EQ(para(ALARM_LIMIT), get_scan_grenze(ALARM_LIMIT, 0, false)) << "OFF stores the lower limit";
    EXPECT_EQ(zu.count(), 1);
}

TEST_F(Tastenfeld, WithoutTheOffKeyTheLowestValueIsRefused)
{
    auto *k = Oeffne(ALARM_LIMIT, T627_MenueDirektAlarmWert, false);
    EXPECT_EQ(k->NumberOFF, nullptr);
    const int unten = get_scan_grenze(ALARM_LIMIT, 0, false);
    const QString text = QString::number(unten / std::pow(10.0, k->iExp), 'f', k->iExp);
    const int alt = para(ALARM_LIMIT);
    for (QChar c : text)
        c == QLatin1Char('-') || c == QLatin1Char('.') ? k->onPushButton_minus_clicked() : k->Number[c.digitValue()]->click();
    Bediener bediener(Bediener::Rechts);
    k->NumberSave->click();
    ASSERT_EQ(bediener.gesehen.size(), 1u);
    EXPECT_EQ(bediener.gesehen[0], TextVon(T119_DIALOG_ZU_KLEIN));
    EXPECT_EQ(para(ALARM_LIMIT), alt);
}

TEST_F(Tastenfeld, LockOpensWithTheCodeOrTheMasterCode)
{
    b.Zugang();
    put_parameter(SPERR_CODE, 0, 4711, SPEICHERN, FALSE);
    put_parameter(SPERRE_EIN, 0, 0, SPEICHERN, FALSE);
    auto *k = Oeffne(SPERR_CODE, T369_ReglerSperren);
    EXPECT_TRUE(k->label_OldValue->text().isEmpty()) << "the code is not shown";
    Tippe(k, "4711");
    k->NumberSave->click();
    EXPECT_EQ(para(SPERRE_EIN), 1);

    k = Oeffne(SPERR_CODE, T368_ReglerAufschliessen);
    Tippe(k, "1111");
    {
        Bediener bediener(Bediener::Rechts);
        k->NumberSave->click();
        ASSERT_EQ(bediener.gesehen.size(), 1u);
        EXPECT_EQ(bediener.gesehen[0], TextVon(T370_DIALOG_CodeFalsch));
    }
    EXPECT_EQ(para(SPERRE_EIN), 1);
    k = Oeffne(SPERR_CODE, T368_ReglerAufschliessen);
    Tippe(k, QByteArray::number(i32Fkt_GetSperrMasterCode()).constData());
    k->NumberSave->click();
    EXPECT_EQ(para(SPERRE_EIN), 0);
}

TEST_F(Tastenfeld, ServiceCodeInTheSecondSetPointIsNeverStored)
{
    b.Zugang();
    const int alt = para(SOLLWERT2);
    auto *k = Oeffne(SOLLWERT2, T040_Sollwert2_SP2);
    Tippe(k, "123.45");
    k->NumberSave->click();
    EXPECT_EQ(u8SonderBefehl, 1);
    EXPECT_EQ(para(SOLLWERT2), alt);
}

// A value without decimals (the set point in degC or degF) offers no point: the
// key shows nothing once a digit is typed and adds nothing. An entry with
// more decimals than its value has (the second set point keeps its point
// for the service code) is refused with a message, the keypad stays open
// and nothing is stored: never cut or rounded.
TEST_F(Tastenfeld, AValueWithoutDecimalsOffersNoPointAndMoreDecimalsAreRefused)
{
    b.Zugang();
    struct Fall {
        const char *name;
        T_INTEGER16 grad;
        eParameterTabelle p;
        const char *getippt;
        const char *gezeigt;   // the entry after typing
        int meldung;           // the message for that many decimals; -1: stored
        int gespeichert;       // with no message
    } const faelle[] = {
        {"degF set point", 1, SOLLWERT1, "5.5", "55", -1, 55},
        {"degC set point", 0, SOLLWERT1, "5.5", "55", -1, 55},
        {"degF second set point", 1, SOLLWERT2, "5.5", "5.5", 0, 0},
        {"0.1 degC set point, two decimals", 2, SOLLWERT1, "10.55", "10.55", 1, 0},
        {"0.1 degC set point, one decimal", 2, SOLLWERT1, "10.5", "10.5", -1, 105},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, f.grad, NUR_RAM, FALSE, TRUE));
        put_parameter(f.p, 0, 40, NUR_RAM, FALSE);
        auto *k = Oeffne(f.p, f.p == SOLLWERT1 ? T039_Sollwert1_SP1 : T040_Sollwert2_SP2);
        ASSERT_EQ(k->iExp, f.grad == 2 ? 1 : 0);
        Tippe(k, std::string(f.getippt, 1).c_str());
        EXPECT_EQ(k->Number_MinusDot->text(), f.grad != 2 && f.p == SOLLWERT1 ? "" : ".");
        Tippe(k, f.getippt + 1);
        EXPECT_EQ(k->label_ScanWert->text(), f.gezeigt);
        QSignalSpy zu(k, &QDialog::finished);
        Bediener bediener(Bediener::Rechts);
        k->NumberSave->click();
        if (f.meldung >= 0) {
            EXPECT_EQ(bediener.gesehen, std::vector<QString>{sFkt_NachkommaMeldung(f.meldung)});
            EXPECT_EQ(para(f.p), 40);
            EXPECT_EQ(zu.count(), 0) << "open for a new entry";
            EXPECT_EQ(k->label_ScanWert->text(), "_");
        } else {
            EXPECT_TRUE(bediener.gesehen.empty());
            EXPECT_EQ(para(f.p), f.gespeichert);
        }
    }
    ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, 0, NUR_RAM, FALSE, TRUE));
}

// The companion changes the temperature unit while the set-point keypad is
// open with an entry typed. SAVE takes the entry in the unit the keypad
// showed: converted into the unit in force and stored when it lies within
// the limits in force; else refused with the message of its side, nothing
// stored, and the keypad open again in the unit in force, where the next
// entry is taken as typed. A keypad opened afterwards shows the unit in
// force, never the state of an earlier one.
TEST_F(Tastenfeld, AnEntryIsTakenInTheUnitTheKeypadShowed)
{
    constexpr int ABGEWIESEN = -9999;
    struct Fall {
        const char *name;
        T_INTEGER16 von, nach; // GRAD_C_F when opened, and as the companion sets it
        const char *getippt;
        int gespeichert; // SOLLWERT1 in unit NACH, or ABGEWIESEN
        int meldung;     // with ABGEWIESEN
        const char *danach; // typed after the refusal, in unit NACH
    } const faelle[] = {
        {"degC shown, degF in force", 0, 1, "90", 194, 0, nullptr},
        {"degF shown, 0.1 degC in force", 1, 2, "75", 239, 0, nullptr},
        {"0.1 degC shown, degC in force", 2, 0, "7.5", 8, 0, nullptr},
        {"degC shown at its top, degF in force", 0, 1, "95", 203, 0, nullptr},
        {"degC shown above the top of degF", 0, 1, "96", ABGEWIESEN, T118_DIALOG_ZU_GROSS, "200"},
        {"degF shown, below the bottom of 0.1 degC", 1, 2, "-23", ABGEWIESEN, T119_DIALOG_ZU_KLEIN, "-29.5"},
        {"0.1 degC shown, entry of degF's size", 2, 1, "90.0", 194, 0, nullptr},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, f.von, NUR_RAM, FALSE, TRUE));
        put_parameter(SOLLWERT1, 0, f.von == 2 ? 300 : 30, NUR_RAM, FALSE);
        auto *k = Oeffne(SOLLWERT1, T039_Sollwert1_SP1);
        const QString einheitVorher = k->label_Einheit->text();
        Tippe(k, f.getippt);
        std::thread companion([&] { put_parameter_pre(GRAD_C_F, 0, f.nach, NUR_RAM, FALSE, TRUE); });
        companion.join();
        ASSERT_EQ(para(GRAD_C_F), f.nach);
        ASSERT_EQ(get_scan_grenze(SOLLWERT1, 0, true), f.nach == 1 ? 203 : f.nach == 2 ? 950 : 95);
        ASSERT_EQ(get_scan_grenze(SOLLWERT1, 0, false), f.nach == 1 ? -22 : f.nach == 2 ? -300 : -30);
        EXPECT_EQ(k->label_Einheit->text(), einheitVorher) << "the keypad keeps the unit of its entry";
        const int vorher = para(SOLLWERT1);
        QSignalSpy zu(k, &QDialog::finished);
        Bediener bediener(Bediener::Rechts);
        k->NumberSave->click();
        if (f.gespeichert != ABGEWIESEN) {
            EXPECT_TRUE(bediener.gesehen.empty());
            EXPECT_EQ(para(SOLLWERT1), f.gespeichert);
            EXPECT_EQ(zu.count(), 1);
        } else {
            EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(eDFTexte(f.meldung))});
            EXPECT_EQ(para(SOLLWERT1), vorher);
            EXPECT_EQ(zu.count(), 0) << "open again in the unit in force";
            EXPECT_EQ(k->label_Einheit->text(), sFkt_EinheitText(SOLLWERT1));
            EXPECT_EQ(k->iExp, f.nach == 2 ? 1 : 0);
            QString von, bis;
            CreateZahlenString(get_scan_grenze(SOLLWERT1, 0, false), k->iExp, von, SOLLWERT1, false, FALSE);
            CreateZahlenString(get_scan_grenze(SOLLWERT1, 0, true), k->iExp, bis, SOLLWERT1, false, FALSE);
            EXPECT_EQ(k->label_range->text(), von + " .. " + bis);
            EXPECT_EQ(k->label_ScanWert->text(), "_");
            Tippe(k, f.danach);
            k->NumberSave->click();
            EXPECT_EQ(para(SOLLWERT1), int(std::lround(std::stod(f.danach) * (f.nach == 2 ? 10 : 1))));
            EXPECT_EQ(zu.count(), 1);
        }
        // The next keypad: the unit, decimals and range in force.
        auto *n = Oeffne(SOLLWERT1, T039_Sollwert1_SP1);
        EXPECT_EQ(n->label_Einheit->text(), sFkt_EinheitText(SOLLWERT1));
        EXPECT_EQ(n->iExp, f.nach == 2 ? 1 : 0);
        EXPECT_EQ(n->iMax, get_scan_grenze(SOLLWERT1, 0, true));
        bediener.gesehen.clear();
        Tippe(n, f.nach == 2 ? "95.1" : f.nach == 1 ? "204" : "96");
        n->NumberSave->click();
        EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(T118_DIALOG_ZU_GROSS)});
    }
    ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, 0, NUR_RAM, FALSE, TRUE));
}

// The decimals message is the language file's text, in each language with
// the count in it (the language file has German and English).
TEST_F(Tastenfeld, TheDecimalsMessageIsTheLanguageFilesText)
{
    const struct {
        int sprache;
        const char *ganz, *eine, *zwei;
    } faelle[] = {
        {0, "Nur ganze Zahlen möglich!", "Höchstens 1 Nachkommastelle möglich!", "Höchstens 2 Nachkommastellen möglich!"},
        {1, "Whole numbers only!", "At most 1 decimal place!", "At most 2 decimal places!"},
    };
    for (const auto &f : faelle) {
        ASSERT_GE(i32Fkt_InitSprachen(f.sprache), 0);
        EXPECT_EQ(sFkt_NachkommaMeldung(0), QString::fromUtf8(f.ganz));
        EXPECT_EQ(sFkt_NachkommaMeldung(1), QString::fromUtf8(f.eine));
        EXPECT_EQ(sFkt_NachkommaMeldung(2), QString::fromUtf8(f.zwei));
    }
    i32Fkt_InitSprachen(0);
}

TEST_F(Tastenfeld, UnchangedEntryLeavesSaveGreyAndBackClosesAtOnce)
{
    put_parameter(SOLLWERT1, 0, 40, NUR_RAM, FALSE);
    auto *k = Oeffne(SOLLWERT1, T039_Sollwert1_SP1);
    QSignalSpy zu(k, &QDialog::finished);
    for (QChar c : k->AlterWert)
        c == QLatin1Char('-') || c == QLatin1Char('.') ? k->onPushButton_minus_clicked() : k->Number[c.digitValue()]->click();
    EXPECT_EQ(k->NumberSave->ButtonFarbe, SAVE_GRAU);
    k->onPushButton_back_clicked();
    EXPECT_EQ(zu.count(), 1);
}

} // namespace
