// Folder copies to and from the USB stick (see USB_Ordner.h).

#include "Application/Regler/USB_Ordner.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/PC/UsbDatei.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/ProgrammeRezepte.h"
#include "Application/Tools/HW_USB.h"
#include "platform/DevicePath.h"

#include <QMutexLocker>
#include <QStringList>

#include <functional>

namespace {

const QStringList PDF = {QStringLiteral("*.pdf")};
const QStringList PROG = {QStringLiteral("*.prog")};
const QStringList WZG = {QStringLiteral("*.wzg")};
const QStringList LOGS = {QStringLiteral("DiagnoseLog*.txt"), QStringLiteral("ReferenzLog*.txt")};

QString stickOrdner(const char *name)
{
    return platform::devicePath(QStringLiteral("/media/usb-drive/") + QLatin1String(name));
}

QString appOrdner(const char *name) { return platform::applicationDir() + QLatin1Char('/') + QLatin1String(name); }

QString mitStrich(const QString &ordner)
{
    return ordner.endsWith(QLatin1Char('/')) ? ordner : ordner + QLatin1Char('/');
}

void meldung(eDFTexte id, const QString &zusatz = QString())
{
    // Reports list up to ten names: the large box.
    CreateFrage(id, T001_Leertext, T114_DIALOG_OK, !zusatz.isEmpty(), zusatz);
}

// The stick work of one copy under mutexUSB: mounts the stick and runs
// ARBEIT only when the mount succeeded; unmounts and releases the lock
// before it returns (the message comes after). False when the stick did not
// mount.
bool mitStick(const std::function<void()> &arbeit)
{
    QMutexLocker lock(&mutexUSB);
    const bool gemountet = UsbKanal && UsbKanal->MountStick();
    if (gemountet)
        arbeit();
    if (UsbKanal)
        UsbKanal->UnMountStick();
    return gemountet;
}

// Copies the listed NAMEN from VON to NACH (folders with a final "/"), in
// order, while WEITER(copied so far) allows another attempt; returns the
// names copied.
QStringList kopiere(const QStringList &namen, const QString &von, const QString &nach, bool ersetzen,
                    const std::function<bool(int)> &weiter = [](int) { return true; })
{
    QStringList kopiert;
    for (const QString &name : namen) {
        if (!weiter(kopiert.size()))
            break;
        if (bFkt_KopiereOhneVerweis(von + name, nach + name, ersetzen))
            kopiert << name;
    }
    return kopiert;
}

// An import from the stick's folder ORDNER into WORKINGDIRECTORY: the files
// matching MUSTER in name order, one attempt after another while the list
// (GELADEN entries) and the copies together stay below MAX. T1099 when the
// stick has no such folder, else BERICHT with the copy report. True when
// nothing was copied.
bool ladeVomStick(const char *ordner, const QStringList &muster, const QString &WorkingDirectory, int geladen, int max,
                  eDFTexte bericht)
{
    bool ordnerDa = false;
    QStringList kopiert;
    mitStick([&] {
        const QString quelle = stickOrdner(ordner);
        ordnerDa = bFkt_OrdnerOhneVerweis(quelle, false);
        if (!ordnerDa || !bFkt_OrdnerOhneVerweis(WorkingDirectory, true))
            return;
        kopiert = kopiere(slFkt_DateienOhneVerweis(quelle, muster), mitStrich(quelle), mitStrich(WorkingDirectory),
                          false, [&](int n) { return geladen + n < max; });
    });
    if (!ordnerDa) {
        meldung(T1099_DIALOG_KopierenFehlgeschlagen);
        return true;
    }
    meldung(bericht, sFkt_KopierBericht(kopiert));
    return kopiert.isEmpty();
}

} // namespace

QString sFkt_KopierBericht(const QStringList &Kopiert)
{
    QString bericht = QStringLiteral("\r\n");
    for (const QString &name : Kopiert)
        bericht += name + QLatin1Char('\n');
    // The count in the operator's language, as the message above it.
    return bericht + QStringLiteral("\r\n")
        + sFkt_DfText(T1497_DateienKopiert).replace(QLatin1Char('#'), QString::number(Kopiert.size()));
}

void SpeichereManual()
{
    int anzahl = 0;
    mitStick([&] {
        const QString ziel = stickOrdner("manual");
        if (!bFkt_OrdnerOhneVerweis(ziel, true))
            return;
        const QString quelle = appOrdner("manual");
        anzahl = kopiere(slFkt_DateienOhneVerweis(quelle, PDF), mitStrich(quelle), mitStrich(ziel), false).size();
    });
    meldung(anzahl > 0 ? T1146_Manual_s_Exportiert : T1147_FehlerBeimExportieren);
}

bool bSaveDiagnoseLogViaUSB()
{
    bool ok = false;
    QMutexLocker lock(&mutexUSB);
    if (UsbKanal && UsbKanal->MountStick()) {
        const QString ziel = stickOrdner("logbuch");
        const QString quelle = appOrdner("logbuch");
        const QStringList namen = slFkt_DateienOhneVerweis(quelle, LOGS);
        ok = bFkt_OrdnerOhneVerweis(ziel, true)
             && kopiere(namen, mitStrich(quelle), mitStrich(ziel), true).size() == namen.size();
    }
    UsbCloseFile(); // no file open: only unmounts
    return ok;
}

void SaveProgrammeViaUSB(const QString &WorkingDirectory)
{
    bool ordnerDa = false;
    QStringList kopiert;
    const bool gemountet = mitStick([&] {
        const QString ziel = stickOrdner("programm");
        ordnerDa = bFkt_OrdnerOhneVerweis(ziel, true);
        if (ordnerDa)
            kopiert = kopiere(slFkt_DateienOhneVerweis(WorkingDirectory, PROG), mitStrich(WorkingDirectory),
                              mitStrich(ziel), false);
    });
    if (gemountet && ordnerDa)
        meldung(T1178_DIALOG_ProgrammeAufUSBgespeichert, sFkt_KopierBericht(kopiert));
    else
        meldung(T1099_DIALOG_KopierenFehlgeschlagen);
}

bool bLadeProgrammeViaUSB(const QString &WorkingDirectory)
{
    if (slFkt_DateienOhneVerweis(WorkingDirectory, PROG).size() >= MAX_PROGRAMME) {
        meldung(T1099_DIALOG_KopierenFehlgeschlagen);
        return true;
    }
    return ladeVomStick("programm", PROG, WorkingDirectory, Programme ? Programme->AnzahlProgramme() : 0,
                        MAX_PROGRAMME, T1179_DIALOG_ProgrammeVomUSBgelesen);
}

void bSaveWerkzeugViaUSB(const QString &WorkingDirectory, int AktIndex)
{
    const QStringList liste = Werkzeuge ? Werkzeuge->Kopie().Dateien : QStringList();
    if (AktIndex < 0 || AktIndex >= liste.size()) {
        meldung(T1099_DIALOG_KopierenFehlgeschlagen);
        return;
    }
    const QString name = liste[AktIndex];
    bool kopiert = false;
    mitStick([&] {
        const QString ziel = stickOrdner("werkzeug");
        kopiert = bFkt_OrdnerOhneVerweis(ziel, true)
                  && !kopiere({name}, mitStrich(WorkingDirectory), mitStrich(ziel), false).isEmpty();
    });
    if (kopiert)
        CreateFrage(T1097_DIALOG_WerkzeugAufUSBgeschrieben, T001_Leertext, T114_DIALOG_OK, false,
                    QStringLiteral("\r\n") + name);
    else
        meldung(T1099_DIALOG_KopierenFehlgeschlagen);
}

bool bLadeWerkzeugeViaUSB(const QString &WorkingDirectory)
{
    return ladeVomStick("werkzeug", WZG, WorkingDirectory, Werkzeuge ? Werkzeuge->Anzahl() : 0,
                        MAX_WERKZEUGE, T1098_DIALOG_WerkzeugeVomUSBgelesen);
}
