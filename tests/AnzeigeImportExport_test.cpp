// The import/export screen offscreen: its keys follow the stick on the
// 300 ms timer, each key's rule by click, the way back, and screenshots in
// both languages.
#include "Application/Anzeigen/AnzeigeGraph.h"
#include "Application/Anzeigen/AnzeigeImportExport.h"
#include "Application/Anzeigen/AnzeigeInfo.h"
#include "Application/Anzeigen/AnzeigeNaviLeiste.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/USB_Parametersatz.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "Application/Anzeigen/AnzeigeFrage.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/Pixel.h"
#include "support/UsbStick.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

// Readable QStrings in failure messages.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QColor BLAU(80, 150, 200), GESPERRT(232, 232, 232);

class ImportExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        vAlarmeAufStartZustand();
        LOC_Status = 0;
        sio_remote = false;
    }
    void TearDown() override
    {
        Bildschirm::Aufraeumen();
        LOC_Status = 0;
        vAlarmeAufStartZustand();
    }
    AnzeigeImportExport *Zeige()
    {
        AktMenu = &MenuUpDown;
        MenuWorker->CreateWindowNewMenu(UP_DOWN_MENU, &b.fenster, 0);
        auto *s = dynamic_cast<AnzeigeImportExport *>(LastWindow);
        s->setParent(&b.fenster);
        s->move(0, 100);
        b.fenster.show();
        return s;
    }
    static std::vector<ClickButton *> Tasten(AnzeigeImportExport *s)
    {
        return {s->PushButton_Import,     s->PushButton_ExpPara,  s->PushButton_ExpParaAenderung,
                s->PushButton_ExpManual,  s->PushButton_ExpMeldung, s->CB_ExpProzessDaten, s->CB_ExpLogbuch};
    }
    static void Klick(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(24, 24)); }

    Bildschirm b;
    std::unique_ptr<UsbStick> stick;
};

TEST_F(ImportExport, LayoutCaptionsAndKeysThatFollowTheStickOnTheTimer)
{
    HW_USB ohne;
    ohne.init();
    UsbKanal = &ohne;
    AnzeigeImportExport *s = Zeige();
    const struct {
        QWidget *w;
        QRect r;
    } lage[] = {{s->PushButton_Import, {85, 10, 49, 49}},        {s->PushButton_ExpPara, {150, 10, 49, 49}},
                {s->PushButton_ExpParaAenderung, {400, 10, 49, 49}}, {s->PushButton_ExpManual, {150, 80, 49, 49}},
                {s->PushButton_ExpMeldung, {150, 150, 49, 49}},   {s->CB_ExpProzessDaten, {150, 220, 49, 49}},
                {s->CB_ExpLogbuch, {150, 290, 49, 49}},           {s->ButtonLinks, {10, 320, 50, 50}}};
    for (const auto &l : lage)
        EXPECT_EQ(l.w->geometry(), l.r);
    const QLabel *texte[] = {s->LImpExpParameter, s->LExportParaAenderungen, s->LExportManual,
                             s->LExportMeldungen, s->L_ExpProzessDaten, s->L_ExpLogbuch};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(texte[i]->text(), sFkt_DfText(MenuUpDown.pMenuItems[i].DataFlash_ParaTextIndex, DF_ERSTE_ZEILE)) << i;
    EXPECT_EQ(s->LExportParaAenderungen->x(), 459);

    // No stick: the seven keys are disabled, the way back is not.
    for (ClickButton *t : Tasten(s))
        EXPECT_FALSE(t->isEnabled());
    EXPECT_TRUE(s->ButtonLinks->isEnabled());
    EXPECT_EQ(Bild(s).pixelColor(150 + 24, 10 + 3), GESPERRT);
    Bildschirm::Foto(s, QStringLiteral("importexport_ohne_stick_de"));

    // The timer runs every 300 ms; its next tick after the stick is found
    // enables them, the tick after it is pulled disables them again.
    ASSERT_TRUE(s->timerUpDownLoad->isActive());
    EXPECT_EQ(s->timerUpDownLoad->interval(), 300);
    stick = std::make_unique<UsbStick>(b.root);
    s->OnTimer();
    for (ClickButton *t : Tasten(s))
        EXPECT_TRUE(t->isEnabled());
    EXPECT_EQ(Bild(s).pixelColor(150 + 24, 10 + 3), BLAU);
    Bildschirm::Foto(s, QStringLiteral("importexport_mit_stick_de"));
    stick->Ziehe();
    s->OnTimer();
    for (ClickButton *t : Tasten(s))
        EXPECT_FALSE(t->isEnabled());
    EXPECT_TRUE(s->ButtonLinks->isEnabled());
}

TEST_F(ImportExport, EveryKeyWithoutAStickAtThePressShowsT339AndRaisesTheAlarm)
{
    stick = std::make_unique<UsbStick>(b.root);
    AnzeigeImportExport *s = Zeige();
    // Gone since the last tick: the keys are still enabled. The timer is
    // held, or it would disable them while the first message is open.
    s->timerUpDownLoad->stop();
    stick->Ziehe();
    Bediener bediener(Bediener::Rechts);
    // Each box in the boxes' own font, whatever the screen set before.
    std::vector<int> pixel;
    bediener.waehrendOffen = [&] {
        auto *f = qobject_cast<AnzeigeFrage *>(QApplication::activeModalWidget());
        pixel.push_back(f ? f->LabelHauptText->fontInfo().pixelSize() : -1);
        if (f && pixel.size() == 1)
            Bildschirm::Foto(f, QStringLiteral("importexport_kein_stick_de"));
    };
    for (ClickButton *t : Tasten(s)) {
        ASSERT_TRUE(t->isEnabled());
        bediener.gesehen.clear();
        vAlarmeAufStartZustand();
        Klick(t);
        EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(T339_WarnungKeinUSBStickErkannt)});
        EXPECT_NE(AlVar[AL_IMPORT_EXPORT].AlarmGesetzt, 0);
    }
    EXPECT_EQ(b.root.commandCount("mount"), 0);
    EXPECT_EQ(pixel, std::vector<int>(7, 18));
}

TEST_F(ImportExport, ImportUnderTheEditLockShowsOnlyTheLocksMessage)
{
    AnzeigeImportExport *s = Zeige(); // no stick: the lock comes first
    Bediener bediener(Bediener::Rechts);
    LOC_Status = 1;
    s->OnPushButton_ImportPara_clicked();
    EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(T124_ParameterGesperrt)});
    EXPECT_EQ(AlVar[AL_IMPORT_EXPORT].AlarmGesetzt, 0);
}

TEST_F(ImportExport, ImportAsksThenReadsOrReportsTheFile)
{
    stick = std::make_unique<UsbStick>(b.root);
    AnzeigeImportExport *s = Zeige();
    stick->Schreibe("LogPara.bin", baFkt_ParametersatzDatei());
    {
        Bediener nein(Bediener::Links);
        Klick(s->PushButton_Import);
        EXPECT_EQ(nein.gesehen, std::vector<QString>{TextVon(T351_USB_ParameterSatzLaden)});
        EXPECT_EQ(b.root.commandCount("mount"), 0) << "answered no: nothing read";
    }
    Bediener ja(Bediener::Rechts);
    Klick(s->PushButton_Import);
    stick->Schreibe("LogPara.bin", "kaputt");
    Klick(s->PushButton_Import);
    EXPECT_EQ(ja.gesehen, (std::vector<QString>{TextVon(T351_USB_ParameterSatzLaden), TextVon(T341_ParameterListeImportiert),
                                                TextVon(T351_USB_ParameterSatzLaden), TextVon(T350_USB_KonnteDateiNichtLesen)}));
    EXPECT_TRUE(stick->Frei());

    // A value the unit's limits do not admit (SP_MAX 95, the factory limit
    // lowered to 80 since) is taken at the limit and named below the message.
    put_parameter(SP_MAX, 0, 95, SPEICHERN_SOFORT, FALSE);
    stick->Schreibe("LogPara.bin", baFkt_ParametersatzDatei());
    put_parameter(OBERE_GRENZE_SOLLWERT, 0, 80, SPEICHERN_SOFORT, FALSE);
    put_parameter(SP_MAX, 0, 80, SPEICHERN_SOFORT, FALSE);
    ja.gesehen.clear();
    Klick(s->PushButton_Import);
    ASSERT_EQ(ja.gesehen.size(), 2u);
    EXPECT_TRUE(ja.gesehen[1].startsWith(TextVon(T341_ParameterListeImportiert) + "\n")) << ja.gesehen[1].toStdString();
    EXPECT_TRUE(ja.gesehen[1].contains(QStringLiteral("95"))) << ja.gesehen[1].toStdString();
    EXPECT_EQ(get_parameter(SP_MAX, 0, LESE_RAM), 80);
}

// An import the store refuses because it could not keep the set whole (a
// folder in the place of its journal): one message, naming the parameter
// memory, not the file, which is sound; the store's own report of it does
// not come as a second box at the next refresh. Once the journal can be
// written the same file is imported. For review in both languages, over
// the screen with the navigation bar.
TEST_F(ImportExport, ImportRefusedByTheStoreNamesTheParameterMemoryOnce)
{
    AnzeigeNaviLeiste leiste;
    NaviLeisteZeigen(leiste, b.fenster);
    stick = std::make_unique<UsbStick>(b.root);
    stick->Schreibe("LogPara.bin", baFkt_ParametersatzDatei());
    GesperrtesJournal journal;
    for (int sprache : {0, 1}) {
        SCOPED_TRACE(sprache);
        Bildschirm::Sprache(sprache);
        err8 = 0;
        AnzeigeImportExport *s = Zeige();
        s->show();
        s->OnTimer();
        const std::vector<QString> gesehen =
            Bildschirm::AntwortenMitFoto(b.fenster, 2, QStringLiteral("import_abgewiesen_%1").arg(sprache ? "en" : "de"),
                                         [&] { Klick(s->PushButton_Import); });
        EXPECT_EQ(gesehen, (std::vector<QString>{TextVon(T351_USB_ParameterSatzLaden),
                                                 TextVon(T1385_ParameterListeNichtImportiert)}));
        EXPECT_EQ(err8.load(), 0) << "answered by the import's own message";
        Bediener spaeter(Bediener::Rechts);
        s->OnTimer();
        EXPECT_TRUE(spaeter.gesehen.empty()) << "no second box";
        Bildschirm::Aufraeumen();
    }
    Bildschirm::Sprache(0);
    ASSERT_TRUE(journal.Frei());
    AnzeigeImportExport *s = Zeige();
    Bediener bediener(Bediener::Rechts);
    Klick(s->PushButton_Import);
    EXPECT_EQ(bediener.gesehen, (std::vector<QString>{TextVon(T351_USB_ParameterSatzLaden),
                                                      TextVon(T341_ParameterListeImportiert)}));
}

TEST_F(ImportExport, ExportKeysReportTheirOutcome)
{
    stick = std::make_unique<UsbStick>(b.root);
    AnzeigeImportExport *s = Zeige();
    b.root.write("/home/root/logbuch/DiagnoseLog1.txt", "D");
    Bediener bediener(Bediener::Rechts);
    struct Fall {
        ClickButton *taste;
        std::vector<eDFTexte> meldungen;
    };
    const Fall faelle[] = {
        {s->PushButton_ExpPara, {T340_ParameterListeExportiert}},
        {s->PushButton_ExpMeldung, {T1134_AlarmlisteNichtGeschrieben}},
        // The log book is missing, the diagnosis log goes: two messages.
        {s->CB_ExpLogbuch, {T350_USB_KonnteDateiNichtLesen, T1452_DiagnoseLogExportiert}},
        {s->PushButton_ExpManual, {T1147_FehlerBeimExportieren}},
    };
    for (const Fall &f : faelle) {
        bediener.gesehen.clear();
        Klick(f.taste);
        std::vector<QString> erwartet;
        for (eDFTexte t : f.meldungen)
            erwartet.push_back(TextVon(t));
        EXPECT_EQ(bediener.gesehen, erwartet);
    }
    EXPECT_FALSE(stick->Lies("LogPara.txt").isEmpty());
    EXPECT_FALSE(stick->Lies("LogPara.bin").isEmpty());
    EXPECT_EQ(stick->Lies("logbuch/DiagnoseLog1.txt"), QByteArray("D"));

    // A stick that does not mount: the parameter export says it failed.
    QDir(stick->Datei(QString())).removeRecursively();
    bediener.gesehen.clear();
    Klick(s->PushButton_ExpPara);
    EXPECT_EQ(bediener.gesehen, std::vector<QString>{TextVon(T1147_FehlerBeimExportieren)});
    EXPECT_TRUE(stick->Frei());
}

TEST_F(ImportExport, BackGoesAlongTheHistoryAndHomeBecomesTheRememberedPage)
{
    const struct {
        const sMenu *vorher;
        int bits;
        const sMenu *ziel;
    } faelle[] = {
        {&MenuIstwerte, 0x300, &MenuGraph},         {&MenuIstwerte, 0x200, &MenuProzessListe2},
        {&MenuIstwerte, 0x100, &MenuProzessListe},  {&MenuIstwerte, 0, &MenuIstwerte},
        {&MenuInfo, 0x300, &MenuInfo},
    };
    for (const auto &f : faelle) {
        vFkt_MenuAufStartZustand();
        SetzeMenuListe(f.vorher);
        put_parameter(STATUS_BUTTONS, 0, T_INTEGER16(f.bits), NUR_RAM, FALSE);
        AnzeigeImportExport *s = Zeige();
        Klick(s->ButtonLinks);
        EXPECT_EQ(AktMenu, f.ziel) << f.bits;
        EXPECT_NE(LastWindow, s);
        Bildschirm::Aufraeumen();
    }
    // The trend chart's own screen is shown.
    vFkt_MenuAufStartZustand();
    SetzeMenuListe(&MenuIstwerte);
    put_parameter(STATUS_BUTTONS, 0, 0x300, NUR_RAM, FALSE);
    Klick(Zeige()->ButtonLinks);
    EXPECT_NE(dynamic_cast<AnzeigeGraph *>(LastWindow), nullptr);
}

TEST_F(ImportExport, TheInfoScreensUsbKeyOpensItFromItem9)
{
    vFkt_MenuAufStartZustand();
    AktMenu = &MenuInfo;
    MenuWorker->CreateWindowNewMenu(INFORMATION_MENU, &b.fenster, 0);
    auto *info = dynamic_cast<AnzeigeInfo *>(LastWindow);
    ASSERT_NE(info, nullptr);
    info->setParent(&b.fenster);
    EXPECT_EQ(info->ButUpDown->geometry(), QRect(225, 250, 82, 82));
    Bildschirm::Foto(info, QStringLiteral("info_usb_taste"));
    QTest::mouseClick(info->ButUpDown, Qt::LeftButton);
    EXPECT_EQ(AktMenu, &MenuUpDown);
    EXPECT_NE(dynamic_cast<AnzeigeImportExport *>(LastWindow), nullptr);
    EXPECT_EQ(GetLastMenu(), &MenuInfo) << "the way back leads to the info screen";
}

// A language written from outside (or taken with an imported parameter
// set) while the screen is shown: at its next tick the captions are those
// of the screen opened afresh.
TEST_F(ImportExport, CaptionsFollowALanguageWrittenFromOutside)
{
    AnzeigeImportExport *s = Zeige();
    const QString deutsch = s->LExportManual->text();
    ASSERT_TRUE(put_parameter_pre(SPRACHE_WAHL, 0, 1, NUR_RAM, FALSE, TRUE));
    s->OnTimer();
    QStringList gefolgt;
    for (const QLabel *l : {s->LImpExpParameter, s->LExportParaAenderungen, s->LExportManual, s->LExportMeldungen,
                            s->L_ExpProzessDaten, s->L_ExpLogbuch})
        gefolgt << l->text();
    AnzeigeImportExport *frisch = Zeige();
    QStringList soll;
    for (const QLabel *l : {frisch->LImpExpParameter, frisch->LExportParaAenderungen, frisch->LExportManual,
                            frisch->LExportMeldungen, frisch->L_ExpProzessDaten, frisch->L_ExpLogbuch})
        soll << l->text();
    EXPECT_EQ(gefolgt, soll);
    EXPECT_NE(gefolgt.at(2), deutsch);
    ASSERT_TRUE(put_parameter_pre(SPRACHE_WAHL, 0, 0, NUR_RAM, FALSE, TRUE));
}

TEST_F(ImportExport, CaptionsFitInEveryLanguage)
{
    stick = std::make_unique<UsbStick>(b.root);
    for (int sprache = 0; sprache < i16Fkt_GetAnzahlSprachen(); ++sprache) {
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        put_parameter(SPRACHE_WAHL, 0, T_INTEGER16(sprache), NUR_RAM, FALSE);
        AnzeigeImportExport *s = Zeige();
        for (const QLabel *l : {s->LImpExpParameter, s->LExportParaAenderungen, s->LExportManual, s->LExportMeldungen,
                                s->L_ExpProzessDaten, s->L_ExpLogbuch}) {
            const int breite = l->fontMetrics().horizontalAdvance(l->text());
            // The first caption must end before the change-log key, the others on the screen.
            const int platz = l == s->LImpExpParameter ? 400 - 209 - 8 : 800 - l->x();
            EXPECT_LE(breite, qMin(platz, 300)) << qPrintable(l->text());
        }
        Bildschirm::Foto(s, QStringLiteral("importexport_sprache_%1").arg(sprache));
        Bildschirm::Aufraeumen();
    }
    i32Fkt_InitSprachen(0);
}

} // namespace
