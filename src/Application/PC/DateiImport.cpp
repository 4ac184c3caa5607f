#include "Application/PC/DateiImport.h"

#include "Application/PC/UsbDatei.h"
#include "Application/Regler/USB_Parametersatz.h"
#include "Application/Tools/DateiAuswahl.h"
#include "Application/Tools/HW_USB.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/Systemdienste.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "platform/DevicePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMutexLocker>

#include <cstdio>

const char *const DATEIIMPORT_KEIN_STICK = "Kein USB-Stick erkannt!";
const char *const DATEIIMPORT_UNGUELTIG = "Keine gültige Datei gefunden";
const char *const DATEIIMPORT_KEINE_SPRACHE =
    "Keine gültige spareparts-Datei gefunden.\r\nErlaubte Dateien :de_spareparts.bom und en_spareparts.bom";

namespace {

const QString PARAMETERSATZ = QStringLiteral("LogPara.bin");

std::function<QString(QWidget *, const QString &)> auswahlErsatz;
std::function<void(const QString &)> meldungErsatz;

QString text(const char *t) { return QString::fromUtf8(t); }

// True when host path PFAD lies inside folder BASIS (both canonical).
bool liegtIn(const QString &pfad, const QString &basis)
{
    return !basis.isEmpty() && pfad.startsWith(basis + QLatin1Char('/'));
}

// The touch file chooser on the stick: it never leaves the stick's folder,
// and a single tap on a file chooses it.
QString waehleAufDemStick(QWidget *parent, const QString &stick)
{
    DateiAuswahl d(stick, parent);
    if (d.exec() != QDialog::Accepted)
        return QString();
    return d.Auswahl;
}

void zeigeMeldung(const QString &meldung)
{
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("USB-Load"));
    QFont f = GemeinsameSchrift();
    f.setPixelSize(20);
    box.setFont(f);
    box.setText(meldung);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

// Copies QUELLE into ORDNER (host path, with "/") as NAME: first beside it
// under a hidden temporary name, then renamed over the old file, so that a
// failed copy leaves the old file as it was.
bool kopiereInsGeraet(const QString &quelle, const QString &ordner, const QString &name)
{
    if (!QDir().mkpath(ordner))
        return false;
    const QString ziel = ordner + name;
    const QString neu = ordner + QLatin1Char('.') + name + QStringLiteral(".neu");
    bool ok = bFkt_KopiereOhneVerweis(quelle, neu, true) &&
              std::rename(QFile::encodeName(neu).constData(), QFile::encodeName(ziel).constData()) == 0;
    if (!ok) {
        QFile::remove(neu);
        return false;
    }
    SyncFlash();
    return true;
}

QString kopiere(const QString &quelle, const QString &ordner, const QString &name)
{
    return kopiereInsGeraet(quelle, platform::applicationDir() + ordner, name) ? sFkt_KopiertMeldung(name)
                                                                                : sFkt_KopierFehlerMeldung(name);
}

// What the chosen host path PFAD brings in; the stick is mounted on STICK.
QString lade(const QString &pfad, const QString &stick)
{
    if (!QDir(stick).exists())
        return text(DATEIIMPORT_KEIN_STICK);
    // Only a plain file on the stick, wherever a link on it may point.
    const QString echt = QFileInfo(pfad).canonicalFilePath();
    if (pfad.isEmpty() || !liegtIn(echt, QFileInfo(stick).canonicalFilePath()) || !QFileInfo(echt).isFile())
        return text(DATEIIMPORT_UNGUELTIG);
    const QString name = QFileInfo(pfad).fileName();
    const int punkt = name.lastIndexOf(QLatin1Char('.'));
    const QString endung = punkt < 0 ? QString() : name.mid(punkt + 1).toLower();
    if (endung == QLatin1String("bom")) {
        if (name.contains(QLatin1String("de"), Qt::CaseInsensitive))
            return kopiere(echt, QStringLiteral("/spare/"), QStringLiteral("de_spareparts.bom"));
        if (name.contains(QLatin1String("en"), Qt::CaseInsensitive))
            return kopiere(echt, QStringLiteral("/spare/"), QStringLiteral("en_spareparts.bom"));
        return text(DATEIIMPORT_KEINE_SPRACHE);
    }
    if (endung == QLatin1String("pdf"))
        return kopiere(echt, QStringLiteral("/manual/"), name);
    if (name == PARAMETERSATZ) {
        // Reads "LogPara.bin" from the stick's top folder.
        QString nicht;
        if (LeseServiceParametersatz(&nicht) != 0)
            return QStringLiteral("Fehler beim Einlesen von: ") + PARAMETERSATZ;
        return PARAMETERSATZ + QStringLiteral(" ins QVM eingelesen") + (nicht.isEmpty() ? QString() : "\n" + nicht);
    }
    return text(DATEIIMPORT_UNGUELTIG);
}

} // namespace

QString sFkt_KopiertMeldung(const QString &Ziel) { return Ziel + QStringLiteral(" ins QVM kopiert"); }

QString sFkt_KopierFehlerMeldung(const QString &Ziel) { return QStringLiteral("Fehler beim kopieren von: ") + Ziel; }

void vFkt_SetzeDateiImportDialoge(std::function<QString(QWidget *, const QString &)> Auswahl,
                                  std::function<void(const QString &)> Meldung)
{
    auswahlErsatz = std::move(Auswahl);
    meldungErsatz = std::move(Meldung);
}

void LadeDateien()
{
    QString meldung;
    {
        QMutexLocker sperre(&mutexUSB);
        const QString stick = platform::devicePath(QStringLiteral("/media/usb-drive"));
        // Without a mounted stick the dialog would show the unit's own
        // folder under the mount point: no dialog then.
        if (!UsbKanal || !UsbKanal->MountStick()) {
            meldung = text(DATEIIMPORT_KEIN_STICK);
        } else {
            const QString pfad = auswahlErsatz ? auswahlErsatz(LastWindow, stick) : waehleAufDemStick(LastWindow, stick);
            LogS(QStringLiteral("FileName: ") + pfad);
            meldung = lade(pfad, stick);
        }
        if (UsbKanal)
            UsbKanal->UnMountStick();
    }
    LogS(QStringLiteral("LadeDateien: ") + meldung);
    if (meldungErsatz)
        meldungErsatz(meldung);
    else
        zeigeMeldung(meldung);
}
