// The keypad of the operating screens: unit, range and old value, the
// OFF-less form, the lock code, and the service code typed into SOLLWERT2.

#include "Application/Anzeigen/AnzeigeNumbKeyboard.h"
#include "Application/Anzeigen/ParameterSperre.h"
#include "Application/Anzeigen/Tastenfeld.h"
#include "Application/Menu.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ButtonSimple.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"

#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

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
