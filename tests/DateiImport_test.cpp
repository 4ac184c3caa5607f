// The service import from a plugged stick with the dialog's choice
// injected: where each kind of file goes, the fixed messages, files off the
// stick refused, a failed copy that keeps the old list, the service
// parameter set, and the stick unmounted and free before every message.
// One test opens the real file chooser offscreen: it shows the stick, one
// tap on a file brings it in, its cancel key brings nothing.

#include "Application/PC/DateiImport.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/USB_Parametersatz.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/DateiAuswahl.h"
#include "Application/Tools/HW_USB.h"
#include "platform/DevicePath.h"
#include "support/Bildschirm.h"
#include "support/UsbStick.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtTest/QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class DateiImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        vFkt_SetzeDateiImportDialoge(
            [this](QWidget *, const QString &start) {
                startOrdner = start;
                return wahl.isEmpty() || wahl.startsWith('/') ? wahl : start + QLatin1Char('/') + wahl;
            },
            [this](const QString &m) {
                meldungen << m;
                freiBeiMeldung = stick && stick->Frei();
            });
    }
    void TearDown() override { vFkt_SetzeDateiImportDialoge({}, {}); }

    // Chooses NAME (relative to the stick, or an absolute host path; empty:
    // cancelled) and runs the import; its one message.
    QString Lade(const QString &name)
    {
        wahl = name;
        meldungen.clear();
        freiBeiMeldung = false;
        LadeDateien();
        EXPECT_EQ(meldungen.size(), 1);
        EXPECT_TRUE(freiBeiMeldung) << "stick unmounted and mutexUSB free before the message";
        return meldungen.value(0);
    }
    QByteArray Geraet(const QString &pfad) const { return b.root.read("/home/root/" + pfad); }
    QStringList Liste(const QString &ordner) const
    {
        return QDir(b.root.file("/home/root/" + ordner)).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    Bildschirm b;
    std::unique_ptr<UsbStick> stick = std::make_unique<UsbStick>(b.root);
    QString wahl, startOrdner;
    QStringList meldungen;
    bool freiBeiMeldung = false;
};

} // namespace

TEST_F(DateiImport, EachKindOfFileGoesToItsTargetWithItsMessage)
{
    b.root.write("/home/root/spare/de_spareparts.bom", "alte deutsche Liste");
    b.root.write("/home/root/manual/Manual.PDF", "altes Handbuch");
    struct Fall {
        const char *stickDatei; // written onto the stick and chosen; "" cancels
        const char *meldung;
        const char *ziel;       // under the application directory; "" for none
    };
    const Fall faelle[] = {
        {"Spareparts_EN.BOM", "en_spareparts.bom ins QVM kopiert", "spare/en_spareparts.bom"},
        {"listen/order_en.bom", "de_spareparts.bom ins QVM kopiert", "spare/de_spareparts.bom"},
        {"parts.bom",
         "Keine g\xc3\xbcltige spareparts-Datei gefunden.\r\nErlaubte Dateien :de_spareparts.bom und en_spareparts.bom",
         ""},
        {"Manual.PDF", "Manual.PDF ins QVM kopiert", "manual/Manual.PDF"},
        {"Bedienung Teil 2.pdf", "Bedienung Teil 2.pdf ins QVM kopiert", "manual/Bedienung Teil 2.pdf"},
        {"logpara.bin", "Keine g\xc3\xbcltige Datei gefunden", ""},
        {"notizen.txt", "Keine g\xc3\xbcltige Datei gefunden", ""},
        {"", "Keine g\xc3\xbcltige Datei gefunden", ""},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.stickDatei);
        const QByteArray inhalt = QByteArray("Inhalt von ") + f.stickDatei;
        if (*f.stickDatei)
            stick->Schreibe(QString::fromUtf8(f.stickDatei), inhalt);
        const QStringList spare = Liste("spare"), manual = Liste("manual");
        EXPECT_EQ(Lade(QString::fromUtf8(f.stickDatei)), QString::fromUtf8(f.meldung));
        EXPECT_EQ(QFileInfo(startOrdner).canonicalFilePath(),
                  QFileInfo(b.root.file("/media/usb-drive")).canonicalFilePath());
        if (*f.ziel)
            EXPECT_EQ(Geraet(QString::fromUtf8(f.ziel)), inhalt);
        else
            EXPECT_TRUE(Liste("spare") == spare && Liste("manual") == manual) << "nothing copied";
    }
    EXPECT_EQ(Liste("spare"), (QStringList{"de_spareparts.bom", "en_spareparts.bom"})) << "no temporary file left";
    EXPECT_EQ(stick->Lies("Manual.PDF"), "Inhalt von Manual.PDF") << "the stick's file stays";
}

TEST_F(DateiImport, NothingOffTheStickIsReadOrCopied)
{
    b.root.write("/home/root/geheim.pdf", "nicht vom Stick");
    b.root.write("/home/root/spare/de_spareparts.bom", "alte Liste");
    // A link on the stick that points into the unit, and the same file named
    // by a path that climbs out of the stick.
    ASSERT_EQ(::symlink(qPrintable(b.root.file("/home/root/geheim.pdf")), qPrintable(stick->Datei("verweis.pdf"))), 0);
    stick->Schreibe("de.bom", "vom Stick");
    QDir().mkpath(stick->Datei("ordner.pdf"));
    for (const QString &wahl : {QStringLiteral("verweis.pdf"), QStringLiteral("../../home/root/geheim.pdf"),
                                b.root.file("/home/root/geheim.pdf"), QStringLiteral("ordner.pdf")}) {
        SCOPED_TRACE(qPrintable(wahl));
        EXPECT_EQ(Lade(wahl), QString::fromUtf8("Keine gültige Datei gefunden"));
        EXPECT_TRUE(Liste("manual").isEmpty());
    }
    EXPECT_EQ(Geraet("spare/de_spareparts.bom"), "alte Liste");

    // No stick: no dialog, the no-stick message.
    stick->Ziehe();
    wahl = "de.bom";
    startOrdner.clear();
    EXPECT_EQ(Lade("de.bom"), "Kein USB-Stick erkannt!");
    EXPECT_TRUE(startOrdner.isEmpty()) << "no dialog without a mounted stick";
    stick.reset();
    meldungen.clear();
    LadeDateien();
    EXPECT_EQ(meldungen, QStringList{"Kein USB-Stick erkannt!"});
    EXPECT_EQ(Geraet("spare/de_spareparts.bom"), "alte Liste");
}

TEST_F(DateiImport, AFailedCopyKeepsTheOldListAndNamesTheTarget)
{
    b.root.write("/home/root/spare/de_spareparts.bom", "alte Liste");
    stick->Schreibe("de_spareparts.bom", "neue Liste");
    // The temporary name is taken by a folder: the copy cannot be made.
    QDir().mkpath(b.root.file("/home/root/spare/.de_spareparts.bom.neu/x"));
    EXPECT_EQ(Lade("de_spareparts.bom"), "Fehler beim kopieren von: de_spareparts.bom");
    EXPECT_EQ(Geraet("spare/de_spareparts.bom"), "alte Liste");
    QDir(b.root.file("/home/root/spare/.de_spareparts.bom.neu")).removeRecursively();
    EXPECT_EQ(Lade("de_spareparts.bom"), "de_spareparts.bom ins QVM kopiert");
    EXPECT_EQ(Geraet("spare/de_spareparts.bom"), "neue Liste");
}

TEST_F(DateiImport, LogParaBinChangesOnlyServiceParameters)
{
    CheckStackCountDelay();
    const QByteArray datei = baFkt_ParametersatzDatei();
    const sSatzPruefung service = stFkt_PruefeParametersatz(datei, SATZ_SERVICE);
    ASSERT_TRUE(service.Ok);
    ASSERT_FALSE(service.Werte.empty());
    const sSatzWert s = service.Werte.front();
    stick->Schreibe("LogPara.bin", datei);
    stick->Schreibe("unterordner/LogPara.bin", "kein Parametersatz");

    // After the file was written the unit's values move on.
    const auto zone = T_UNSIGNED8(s.Zone);
    const T_INTEGER32 unten = get_scan_grenze(s.Index, zone, false), oben = get_scan_grenze(s.Index, zone, true);
    const auto anders = T_INTEGER16(s.Wert != unten ? unten : oben);
    ASSERT_NE(anders, s.Wert);
    put_parameter(s.Index, zone, anders, SPEICHERN_SOFORT, FALSE);
    const auto sollwert = T_INTEGER16(get_parameter(SOLLWERT1, 0, LESE_RAM) + 10);
    put_parameter(SOLLWERT1, 0, sollwert, SPEICHERN_SOFORT, FALSE);

    // Chosen in a subfolder: the top folder's file is read, as on the device.
    EXPECT_EQ(Lade("unterordner/LogPara.bin"), "LogPara.bin ins QVM eingelesen");
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(s.Index, zone, LESE_EAROM_WERT), s.Wert) << "service parameter " << s.Index;
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_RAM), sollwert) << "an operator parameter";

    stick->Schreibe("LogPara.bin", datei.left(datei.size() - 11));
    EXPECT_EQ(Lade("LogPara.bin"), "Fehler beim Einlesen von: LogPara.bin");
}

TEST_F(DateiImport, TheRealChooserOpensOnTheStickAndOneTapChooses)
{
    vFkt_SetzeDateiImportDialoge({}, [this](const QString &m) { meldungen << m; });
    stick->Schreibe("Manual.pdf", "Handbuch");
    const QString stickOrdner = QFileInfo(b.root.file("/media/usb-drive")).canonicalFilePath();
    QString gezeigt;
    QStringList zeilen;
    // First visit: the manual tapped. Second: cancelled.
    for (bool tippen : {true, false}) {
        QTimer::singleShot(200, [&] {
            auto *d = qobject_cast<DateiAuswahl *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            gezeigt = QFileInfo(d->AktOrdner).canonicalFilePath();
            zeilen.clear();
            for (DateiZeile *z : d->Zeile)
                if (!z->isHidden())
                    zeilen << z->Name;
            QWidget *taste = d->Zeile[0];
            if (!tippen)
                taste = d->ButtonAbbruch;
            QTest::mouseClick(taste, Qt::LeftButton);
        });
        LadeDateien();
        EXPECT_EQ(gezeigt, stickOrdner);
        EXPECT_EQ(zeilen, QStringList{"Manual.pdf"});
    }
    EXPECT_EQ(meldungen, (QStringList{QStringLiteral("Manual.pdf ins QVM kopiert"),
                                      QString::fromUtf8("Keine gültige Datei gefunden")}));
    EXPECT_EQ(Liste("manual"), QStringList{"Manual.pdf"});
}
