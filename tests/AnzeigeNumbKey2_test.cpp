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
#include "Application/Tools/KachelButton.h"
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

// The companion changes a unit while the list keypad is open with an entry
// typed: the list follows at its next tick and leaves the keypad open with
// its entry. SAVE takes the entry in the unit the list showed: converted
// and stored within the limits in force, or refused with its message,
// nothing stored, and the keypad opens again in the unit in force (its
// tile with the stored value, limits and unit of that unit, grey while
// nothing is typed), where the next entry is taken.
TEST_F(Tastenfeld2, AnEntryIsTakenInTheUnitTheListShowed)
{
    const struct {
        const char *name;
        eParameterTabelle einheit; // the unit parameter the companion writes
        int von, nach;
        const sMenu *menu;
        eParameterTabelle p;
        T_INTEGER16 vorher;  // in unit VON
        const char *getippt; // in unit VON
        int gespeichert;     // in unit NACH; -1: refused
        const char *danach;  // after a refusal, in unit NACH
        int dann;
        const char *einheitText; // of unit NACH, on the tile after a refusal
    } faelle[] = {
        {"degC shown, degF in force", GRAD_C_F, 0, 1, &MenuRegelung, SOLLWERT1, 30, "90", 194, nullptr, 0, nullptr},
        {"degC shown, above the top of degF", GRAD_C_F, 0, 1, &MenuRegelung, SOLLWERT1, 30, "96", -1, "200", 200,
         "°F"},
        {"l/min shown, m3/h in force", DURCHFLUSS_EINHEITEN, 1, 2, &MenuAlarm, ALARM_FLOW2, 10, "5.5", 3, nullptr, 0,
         nullptr},
    };
    put_parameter(EN_FLOW, 0, 1, NUR_RAM, FALSE);
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(put_parameter_pre(f.einheit, 0, f.von, NUR_RAM, FALSE, TRUE));
        put_parameter(f.p, 0, f.vorher, NUR_RAM, FALSE);
        auto *k = Oeffne(f.menu, f.p);
        ASSERT_NE(k, nullptr);
        KachelButton *kachel = PB.at(liste->valAlt);
        Tippe(k, f.getippt);
        std::thread begleiter([&] { put_parameter_pre(f.einheit, 0, f.nach, NUR_RAM, FALSE, TRUE); });
        begleiter.join();
        liste->TimingUpdate();
        ASSERT_EQ(liste->LastWindow, k) << "the keypad stays open";
        EXPECT_EQ(kachel->TextUnten, QString::fromLatin1(f.getippt)) << "its entry on the tile";
        const int vorher = para(f.p);
        QSignalSpy zu(k, &QDialog::finished);
        const QPointer<AnzeigeNumbKey2> offen(k);
        Bediener bediener(Bediener::Rechts);
        k->NumberSave->click();
        if (f.gespeichert >= 0) {
            EXPECT_TRUE(bediener.gesehen.empty());
            EXPECT_EQ(para(f.p), f.gespeichert);
            EXPECT_TRUE(!offen || zu.count() == 1) << "closed";
            Bildschirm::Aufraeumen();
            continue;
        }
        EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(T118_DIALOG_ZU_GROSS)});
        EXPECT_EQ(para(f.p), vorher) << "nothing stored";
        ASSERT_FALSE(offen.isNull());
        EXPECT_EQ(zu.count(), 0) << "the keypad open again";
        EXPECT_TRUE(k->ZeigtEinheitInKraft());
        EXPECT_EQ(kachel->TextUnten, kachel->AlterText) << "the stored value, grey";
        EXPECT_TRUE(kachel->TextUnten.endsWith(QString::fromUtf8(f.einheitText))) << qPrintable(kachel->TextUnten);
        EXPECT_EQ(kachel->MaxValue, QString::number(get_scan_grenze(f.p, 0, true)));
        Tippe(k, f.danach);
        k->NumberSave->click();
        EXPECT_EQ(para(f.p), f.dann);
        EXPECT_EQ(zu.count(), 1) << "closed";
        Bildschirm::Aufraeumen();
    }
    ASSERT_TRUE(put_parameter_pre(GRAD_C_F, 0, 0, NUR_RAM, FALSE, TRUE));
    ASSERT_TRUE(put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 1, NUR_RAM, FALSE, TRUE));
    put_parameter(EN_FLOW, 0, 0, NUR_RAM, FALSE);
}

// A language written from outside while the list keypad shows the OFF
// entry: the list redraws the keypad in the new language and keeps the
// entry, now the new language's OFF text, and SAVE stores OFF.
TEST_F(Tastenfeld2, ANewLanguageKeepsTheEntry)
{
    const T_INTEGER16 aus = T_INTEGER16(get_scan_grenze(ALARM_LIMIT, 0, false));
    put_parameter(ALARM_LIMIT, 0, 50, NUR_RAM, FALSE);
    auto *k = Oeffne(&MenuAlarm, ALARM_LIMIT);
    ASSERT_NE(k, nullptr);
    ASSERT_NE(k->NumberOFF, nullptr);
    KachelButton *kachel = PB.at(liste->valAlt);
    const QString nameDe = kachel->TextOben;
    k->NumberOFF->click();
    const QString offDe = k->Eintrag();
    ASSERT_EQ(kachel->TextUnten, offDe);

    ASSERT_TRUE(put_parameter_pre(SPRACHE_WAHL, 0, 1, NUR_RAM, FALSE, TRUE));
    liste->TimingUpdate();
    ASSERT_EQ(liste->LastWindow, k) << "the keypad stays open";
    const QString offEn = TextVon(T1109_OFF).section(QLatin1Char('\n'), 0, 0);
    ASSERT_NE(offEn, offDe);
    EXPECT_EQ(k->Eintrag(), offEn);
    EXPECT_EQ(kachel->TextUnten, offEn);
    EXPECT_NE(kachel->TextOben, nameDe) << "the name in English";
    EXPECT_NE(kachel->AlterText, offEn) << "the stored value, to tell the entry from";
    Bildschirm::Foto(liste, QStringLiteral("liste_tastenfeld_sprache_en"));
    k->NumberSave->click();
    EXPECT_EQ(para(ALARM_LIMIT), aus);
    ASSERT_TRUE(put_parameter_pre(SPRACHE_WAHL, 0, 0, NUR_RAM, FALSE, TRUE));
}

} // namespace
