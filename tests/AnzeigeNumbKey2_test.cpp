// The list keypad: SAVE stores and logs the value taken, limits and formats
// are refused with their messages, access codes open their levels, the lock
// code is a secret, the back question and the idle close.

#include "Application/Anzeigen/AnzeigeMenuListe.h"
#include "Application/Anzeigen/AnzeigeNumbKey2.h"
#include "Application/Anzeigen/ParameterSperre.h"
#include "Application/Anzeigen/Tastenfeld.h"
#include "Application/Menu.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/drnodepara_fix_index.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <thread>

namespace {

class Tastenfeld2 : public ::testing::Test {
protected:
    // A unit with a machine interface: the interface settings are listed.
    void SetUp() override { put_parameter(EN_INTERFACE_RS485, 0, 1, NUR_RAM, FALSE); }
    // Opens the list of MENU and the keypad of parameter P on it.
    AnzeigeNumbKey2 *Oeffne(const sMenu *menu, eParameterTabelle p)
    {
        AktMenu = menu;
        MenuWorker->CreateWindowNewMenu(LISTEN_MENU, &b.fenster, 0);
        liste = dynamic_cast<AnzeigeMenuListe *>(LastWindow);
        liste->setParent(&b.fenster);
        for (int seite = 0; seite < 12; ++seite) {
            for (int m = 0; m < 6; ++m)
                if (liste->ListenEintrag[liste->ZeilenOffset + m].IndexPara == p) {
                    liste->OnButtonEditClicked(m);
                    return liste->NumericKeyField;
                }
            liste->OnButtonPageDownClicked();
        }
        return nullptr;
    }
    static void Tippe(AnzeigeNumbKey2 *k, const char *text)
    {
        for (const char *c = text; *c; ++c) {
            if (*c == '.' || *c == '-')
                k->onPushButton_minus_clicked();
            else
                k->Number[*c - '0']->click();
        }
    }
    QByteArray Log() const { return b.root.read(QStringLiteral("/home/root/logbuch/log_para_items.txt")); }
    int LogZeilen() const { return Log().count("\r\n"); }

    Bildschirm b;
    AnzeigeMenuListe *liste = nullptr;
};

TEST_F(Tastenfeld2, SaveStoresTheValueAndLogsItUnderItsFixedId)
{
    auto *k = Oeffne(&MenuRegelung, SOLLWERT1);
    ASSERT_NE(k, nullptr);
    QSignalSpy zu(k, &QDialog::finished);
    const int alt = para(SOLLWERT1);
    const int exp = i8Fkt_GetScanExp(SOLLWERT1);
    Tippe(k, exp ? "60.0" : "60");
    EXPECT_EQ(k->NumberSave->ButtonFarbe, SAVE_BLAU);
    k->NumberSave->click();
    const int soll = exp ? 600 : 60;
    EXPECT_EQ(para(SOLLWERT1), soll);
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_EAROM_WERT), soll) << "stored";
    EXPECT_EQ(zu.count(), 1) << "closed";
    const QList<QByteArray> zeilen = Log().split('\n');
    ASSERT_GE(zeilen.size(), 3);
    const QList<QByteArray> f = zeilen.at(zeilen.size() - 2).trimmed().split(';');
    ASSERT_EQ(f.size(), 7);
    EXPECT_EQ(f[1].toInt(), get_FixIndexFromParaIndex(SOLLWERT1));
    EXPECT_EQ(f[3].toInt(), alt);
    EXPECT_EQ(f[4].toInt(), soll);
}

TEST_F(Tastenfeld2, TooLargeIsRefusedAndNothingStored)
{
    auto *k = Oeffne(&MenuRegelung, SOLLWERT1);
    const int alt = para(SOLLWERT1), zeilen = LogZeilen();
    QSignalSpy zu(k, &QDialog::finished);
    Tippe(k, "9999");
    Bediener bediener(Bediener::Rechts);
    k->NumberSave->click();
    ASSERT_EQ(bediener.gesehen.size(), 1u);
    EXPECT_EQ(bediener.gesehen[0], TextVon(T118_DIALOG_ZU_GROSS));
    EXPECT_EQ(para(SOLLWERT1), alt);
    EXPECT_EQ(LogZeilen(), zeilen);
    EXPECT_EQ(k->ScanWert->text(), QStringLiteral("_")) << "entry emptied";
    EXPECT_EQ(zu.count(), 0) << "keypad stays open";
}

// The list keypad keeps the same rule as the set-point keypad: a whole-degree
// set point offers no point; with one decimal a second one is refused with
// its message, nothing stored, the keypad open.
TEST_F(Tastenfeld2, NoPointForAWholeValueAndMoreDecimalsAreRefused)
{
    auto *k = Oeffne(&MenuRegelung, SOLLWERT1);
    ASSERT_EQ(k->iExp, 0);
    Tippe(k, "5.5");
    EXPECT_EQ(k->ScanWert->text(), QStringLiteral("55"));
    EXPECT_EQ(k->Number_MinusDot->text(), QString());
    k->reject();

    ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, 2, NUR_RAM, FALSE, TRUE));
    k = Oeffne(&MenuRegelung, SOLLWERT1);
    const int alt = para(SOLLWERT1);
    QSignalSpy zu(k, &QDialog::finished);
    Tippe(k, "40.55");
    Bediener bediener(Bediener::Rechts);
    k->NumberSave->click();
    EXPECT_EQ(bediener.gesehen, std::vector<QString>{sFkt_NachkommaMeldung(1)});
    EXPECT_EQ(para(SOLLWERT1), alt);
    EXPECT_EQ(zu.count(), 0) << "keypad stays open";
    ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, 0, NUR_RAM, FALSE, TRUE));
}

TEST_F(Tastenfeld2, InvalidAddressIsRefusedAndKeptForCorrection)
{
    put_parameter(DHCP_STATUS, 0, 0, NUR_RAM, FALSE); // under DHCP the system sets it
    auto *k = Oeffne(&MenuKommunikation, IP_ADR_LO);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->ParaType, EINGABE_IP);
    const int alt = get_parameter_pre(IP_ADR_LO, 0, 0, true);
    Tippe(k, "10.300.1.1");
    Bediener bediener(Bediener::Rechts);
    k->NumberSave->click();
    ASSERT_EQ(bediener.gesehen.size(), 1u);
    EXPECT_EQ(bediener.gesehen[0], TextVon(T979_DIALOG_IPAdressformatFalsch));
    EXPECT_EQ(k->ScanWert->text(), QStringLiteral("10.300.1.1"));
    EXPECT_EQ(get_parameter_pre(IP_ADR_LO, 0, 0, true), alt);
}

TEST_F(Tastenfeld2, ServiceCodeOpensTheServiceLevelAndIsNoSetPoint)
{
    b.Zugang();
    auto *k = Oeffne(&MenuRegelung, SOLLWERT2);
    const int alt = para(SOLLWERT2);
    Tippe(k, "123.45");
    k->NumberSave->click();
    EXPECT_EQ(para(SOLLWERT2), alt);
    EXPECT_EQ(u8SonderBefehl, 1);
    liste->TimingUpdate();
    EXPECT_EQ(AktMenu, &MenuServiceEbeneQzm);
}

TEST_F(Tastenfeld2, FactoryFieldOpensTheFactoryLevelOrHoldsZero)
{
    b.Zugang();
    auto *k = Oeffne(&MenuBasic, ZUGANG_HARLOW_SERVICE);
    ASSERT_NE(k, nullptr);
    Tippe(k, "42");
    k->NumberSave->click();
    EXPECT_EQ(para(ZUGANG_HARLOW_SERVICE), 0);
    EXPECT_EQ(u8SonderBefehl, 0);
    k = Oeffne(&MenuBasic, ZUGANG_HARLOW_SERVICE);
    const QByteArray code = QByteArray::number(GetHarlowCode());
    Tippe(k, code.constData());
    k->NumberSave->click();
    EXPECT_EQ(u8SonderBefehl, 2);
}

TEST_F(Tastenfeld2, LockCodeIsASecretStoredWithoutALogLine)
{
    put_parameter(SPERR_CODE, 0, 1234, SPEICHERN, FALSE);
    auto *k = Oeffne(&MenuBasic, SPERR_CODE);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->AlterWert.isEmpty());
    const int zeilen = LogZeilen();
    Tippe(k, "1234");
    EXPECT_EQ(k->NumberSave->ButtonFarbe, SAVE_BLAU) << "every lock code counts as a change";
    Tippe(k, "");
    k->onPushButton_BackSpace_clicked();
    Tippe(k, "7");
    k->NumberSave->click();
    EXPECT_EQ(para(SPERR_CODE), 1237);
    EXPECT_EQ(LogZeilen(), zeilen);
    EXPECT_FALSE(Log().contains("1237"));
}

TEST_F(Tastenfeld2, BackQuestionDiscardsOnYesAndHoldsTheIdleClose)
{
    auto *k = Oeffne(&MenuRegelung, SOLLWERT1);
    QSignalSpy zu(k, &QDialog::finished);
    const int alt = para(SOLLWERT1);
    Tippe(k, "5");
    {
        Bediener nein(Bediener::Links);
        // Twenty-five idle ticks while the question is open close nothing.
        nein.waehrendOffen = [k] {
            for (int i = 0; i < 25; ++i)
                k->OnTimer();
        };
        k->onPushButton_back_clicked();
        ASSERT_EQ(nein.gesehen.size(), 1u);
        EXPECT_EQ(nein.gesehen[0], TextVon(T117_DIALOG_FRAGE_SPEICHERN));
    }
    EXPECT_EQ(zu.count(), 0);
    EXPECT_EQ(k->ScanWert->text(), QStringLiteral("5"));
    {
        Bediener ja(Bediener::Rechts);
        k->onPushButton_back_clicked();
    }
    EXPECT_EQ(zu.count(), 1);
    EXPECT_EQ(para(SOLLWERT1), alt);
}

TEST_F(Tastenfeld2, TenSecondsWithoutAKeyCloseWithoutStoring)
{
    auto *k = Oeffne(&MenuRegelung, SOLLWERT1);
    QSignalSpy zu(k, &QDialog::finished);
    const int alt = para(SOLLWERT1);
    Tippe(k, "5");
    for (int i = 0; i < 19; ++i)
        k->OnTimer();
    EXPECT_EQ(zu.count(), 0);
    k->OnTimer();
    EXPECT_EQ(zu.count(), 1);
    EXPECT_EQ(para(SOLLWERT1), alt);
}

// The companion changes the temperature unit while the list keypad is open:
// the entry is taken in the unit the list showed, converted and stored
// within the limits in force, or refused with its message, nothing stored,
// and the keypad closes over the list in the new unit.
TEST_F(Tastenfeld2, AnEntryIsTakenInTheUnitTheListShowed)
{
    const struct {
        const char *name;
        const char *getippt; // degC
        int gespeichert;     // degF; -1: refused
    } faelle[] = {
        {"within the limits of degF", "90", 194},
        {"above the top of degF", "96", -1},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, 0, NUR_RAM, FALSE, TRUE));
        put_parameter(SOLLWERT1, 0, 30, NUR_RAM, FALSE);
        auto *k = Oeffne(&MenuRegelung, SOLLWERT1);
        ASSERT_NE(k, nullptr);
        Tippe(k, f.getippt);
        std::thread begleiter([] { put_parameter_pre(GRAD_C_F, 0, 1, NUR_RAM, FALSE, TRUE); });
        begleiter.join();
        ASSERT_EQ(get_scan_grenze(SOLLWERT1, 0, true), 203);
        const int vorher = para(SOLLWERT1);
        QSignalSpy zu(k, &QDialog::finished);
        // The list may close its editor while the message is open.
        const QPointer<AnzeigeNumbKey2> offen(k);
        Bediener bediener(Bediener::Rechts);
        k->NumberSave->click();
        if (f.gespeichert >= 0) {
            EXPECT_TRUE(bediener.gesehen.empty());
            EXPECT_EQ(para(SOLLWERT1), f.gespeichert);
        } else {
            EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(T118_DIALOG_ZU_GROSS)});
            EXPECT_EQ(para(SOLLWERT1), vorher);
        }
        EXPECT_TRUE(!offen || zu.count() == 1) << "closed";
        Bildschirm::Aufraeumen();
    }
    ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, 0, NUR_RAM, FALSE, TRUE));
}

} // namespace
