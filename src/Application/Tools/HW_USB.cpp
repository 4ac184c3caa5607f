#include "Application/Tools/HW_USB.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/PC/UsbDatei.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/Log.h"
#include "platform/CommandRunner.h"
#include "platform/DevicePath.h"
#include "platform/Mount.h"
#include "platform/System.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QThread>

HW_USB *UsbKanal = nullptr;
HW_USB *SdKarteKanal = nullptr;
QMutex mutexUSB;

namespace {

constexpr int BEFEHL_ZEIT_MS = 30000;
const char *const USB_MOUNTPUNKT = "/media/usb-drive";
const char *const SD_MOUNTPUNKT = "/media/sdcard";
const char *const SD_GERAET = "/dev/mmcblk0p1";
const char *const SD_TESTDATEI = "/media/sdcard/test.txt";
const QStringList MOUNT_OPTIONEN = {QStringLiteral("-o"), QStringLiteral("nosuid,nodev,noexec")};

// Probe order; entries 4 and 5 are whole disks whose first partition is
// tried once more before the disk itself is taken.
const char *const PROBE_GERAETE[6] = {"sda1", "sdb1", "sdc1", "sdd1", "sda", "sdb"};

// One device name as the kernel gives it ("sdb1", "mmcblk0p1"): nothing that
// could become an option or another path.
bool istGeraeteName(const QString &name)
{
    static const QRegularExpression form(QStringLiteral("^[a-z][a-z0-9]{0,31}$"));
    return form.match(name).hasMatch();
}

void debugProzess(const char *wort, const QStringList &args)
{
    qDebug().noquote() << QStringLiteral("Prozess: %1 %2").arg(QLatin1String(wort), args.join(QLatin1Char(' ')));
}

} // namespace

HW_USB::HW_USB() = default;

HW_USB::~HW_USB()
{
    for (int i = 0; i < 6; ++i)
        delete probe(i);
}

void HW_USB::init()
{
    QFile **probes[6] = {&usb_device1, &usb_device2, &usb_device3, &usb_device4, &usb_device5, &usb_device6};
    for (int i = 0; i < 6; ++i) {
        if (!*probes[i])
            *probes[i] = new QFile(platform::devicePath(QStringLiteral("/dev/") + PROBE_GERAETE[i]));
    }
    usb_status = 0;
}

QFile *HW_USB::probe(int i) const
{
    QFile *const probes[6] = {usb_device1, usb_device2, usb_device3, usb_device4, usb_device5, usb_device6};
    return (i >= 0 && i < 6) ? probes[i] : nullptr;
}

bool HW_USB::oeffneProbe(int i)
{
    QFile *p = probe(i);
    if (!p)
        return false;
    p->close();
    return p->open(QIODevice::ReadOnly);
}

void HW_USB::schliesseProbe(int i)
{
    if (QFile *p = probe(i))
        p->close();
}

void HW_USB::setzeGeraet(const QString &geraet)
{
    QMutexLocker lock(&mutexGeraet);
    AktUSBDevice = geraet;
}

void HW_USB::usb_zyklisch()
{
    erkenneStick();
    // The request is taken with or without a stick: the local folder needs
    // none, and a run from a stick that has gone ends with result 4.
    if (StarteFirmwareupdate.exchange(false, std::memory_order_acquire))
        FirmwareUpdateRun(OTA_USB_UpdateArt.load());
}

void HW_USB::erkenneStick()
{
    if (!probe(0))
        return; // init() not run

    if (usb_status == 0) {
        for (int i = 0; i < 6; ++i)
            oeffneProbe(i);
    }
    int erste = -1;
    for (int i = 0; i < 6 && erste < 0; ++i) {
        if (probe(i)->isOpen())
            erste = i;
    }
    if (erste < 0) {
        usb_status = 0;
        setzeGeraet(QString());
        return;
    }
    if (usb_status == 0) {
        platform::runCommand(QStringLiteral("mkdir"), {QString::fromLatin1(USB_MOUNTPUNKT)}, BEFEHL_ZEIT_MS);
        usb_status = 1;
    }
    if (usb_status == 1) {
        QString geraet = QString::fromLatin1(PROBE_GERAETE[erste]);
        // A stick whose partition shows up only after its whole disk.
        if (erste >= 4 && oeffneProbe(erste - 4))
            geraet = QString::fromLatin1(PROBE_GERAETE[erste - 4]);
        qDebug().noquote() << QStringLiteral("USB auf %1 erkannt").arg(geraet);
        setzeGeraet(geraet);
        usb_status = 2;
    }
}

bool HW_USB::StickErkannt() const
{
    return usb_status > 1;
}

int HW_USB::GetUsbStatus() const
{
    return usb_status;
}

void HW_USB::SetUsbStatus(int USB_Status)
{
    usb_status = USB_Status;
}

QString HW_USB::getUsbDevice() const
{
    QMutexLocker lock(&mutexGeraet);
    return AktUSBDevice;
}

bool HW_USB::MountStick()
{
    const QString geraet = getUsbDevice();
    bool ok = false;
    const QString gemountet = geraet.isEmpty() ? QString() : mount_it(geraet, &ok);
    {
        QMutexLocker lock(&mutexGeraet);
        usb_device = gemountet;
    }
    if (!ok)
        qDebug().noquote() << "USB-Stick nicht gemountet:" << (geraet.isEmpty() ? QStringLiteral("kein Stick") : geraet);
    return ok;
}

void HW_USB::UnMountStick()
{
    QString geraet;
    {
        QMutexLocker lock(&mutexGeraet);
        geraet.swap(usb_device);
    }
    if (!geraet.isEmpty())
        unmount_it(geraet);
}

QString mount_it(const QString &AktUSBDevice, bool *pbOk)
{
    if (pbOk)
        *pbOk = false;
    if (!istGeraeteName(AktUSBDevice)) {
        qDebug().noquote() << "Device abgelehnt:" << AktUSBDevice;
        return AktUSBDevice;
    }
    if (platform::isMountPoint(QString::fromLatin1(USB_MOUNTPUNKT))) {
        qDebug().noquote() << QStringLiteral("%1 noch gemountet (frueherer Lauf), wird ausgehaengt")
                                  .arg(QLatin1String(USB_MOUNTPUNKT));
        platform::runCommand(QStringLiteral("umount"), {QString::fromLatin1(USB_MOUNTPUNKT)}, BEFEHL_ZEIT_MS);
    }
    const QStringList args = MOUNT_OPTIONEN + QStringList{QStringLiteral("/dev/") + AktUSBDevice,
                                                          QString::fromLatin1(USB_MOUNTPUNKT)};
    debugProzess("mount", args);
    const platform::CommandResult r = platform::runCommand(QStringLiteral("mount"), args, BEFEHL_ZEIT_MS);
    qDebug().noquote() << QStringLiteral("Device: ") + AktUSBDevice;
    if (pbOk)
        *pbOk = r.ok() && platform::isMountPoint(QString::fromLatin1(USB_MOUNTPUNKT));
    return AktUSBDevice;
}

void unmount_it(const QString &device_sdx1)
{
    if (!istGeraeteName(device_sdx1))
        return;
    const QStringList args = {QStringLiteral("/dev/") + device_sdx1, QString::fromLatin1(USB_MOUNTPUNKT)};
    debugProzess("unmount", args);
    platform::runCommand(QStringLiteral("umount"), args, BEFEHL_ZEIT_MS);
}

void USB_check_status()
{
    HW_USB *kanal = UsbKanal;
    if (!kanal || kanal->GetUsbStatus() <= 1)
        return;
    const QString geraet = kanal->getUsbDevice();
    if (!mutexUSB.tryLock())
        return; // an export uses the stick; next second
    QFile knoten(platform::devicePath(QStringLiteral("/dev/") + geraet));
    if (geraet.isEmpty() || !knoten.open(QIODevice::ReadOnly))
        kanal->SetUsbStatus(0);
    knoten.close();
    mutexUSB.unlock();
}

void HW_USB::initSdKarte()
{
    SdCardStatus = 0;
    const QString testDatei = platform::devicePath(QString::fromLatin1(SD_TESTDATEI));

    if (!QFileInfo(platform::devicePath(QString::fromLatin1(SD_MOUNTPUNKT))).isDir())
        platform::runCommand(QStringLiteral("mkdir"), {QString::fromLatin1(SD_MOUNTPUNKT)}, BEFEHL_ZEIT_MS);

    if (!QFileInfo::exists(platform::devicePath(QString::fromLatin1(SD_GERAET)))) {
        qDebug() << "SD-Card Device existiert nicht!";
    } else {
        platform::runCommand(QStringLiteral("mount"),
                             MOUNT_OPTIONEN + QStringList{QString::fromLatin1(SD_GERAET), QString::fromLatin1(SD_MOUNTPUNKT)},
                             BEFEHL_ZEIT_MS);
        // A card that did not mount would be tested on the internal flash.
        // One that was mounted already (by the system) is tested as it is.
        QFile datei;
        if (!platform::isMountPoint(QString::fromLatin1(SD_MOUNTPUNKT))) {
            qDebug() << "SD-Card nicht gemountet!";
        } else if (bFkt_OeffneOhneVerweis(datei, testDatei, QIODevice::ReadWrite)) {
            qDebug() << "SD-Card File open!";
            if (datei.write("Test", 4) >= 1) {
                datei.flush();
                qDebug() << "SD-Card Bytes written!";
                datei.close();
                QThread::msleep(200);
                if (bFkt_OeffneOhneVerweis(datei, testDatei, QIODevice::ReadWrite)) {
                    const QByteArray gelesen = datei.readAll();
                    qDebug() << "SD-Card Read!";
                    datei.close();
                    if (!gelesen.isEmpty())
                        SdCardStatus = 1;
                    else
                        qDebug() << "SD-Card File is empty!";
                }
            }
            datei.close();
        }
    }

    QFileInfo test(testDatei);
    if (test.exists() || test.isSymLink())
        QFile::remove(testDatei);
    put_parameter(SD_CARD_STATUS, 0, SdCardStatus, NUR_RAM, FALSE);
    qDebug().noquote() << QStringLiteral("SdCardStatus: %1").arg(SdCardStatus.load());
}

// ---- Software update ----

namespace {

const QString USB_BASIS = QString::fromLatin1(USB_MOUNTPUNKT) + QLatin1Char('/');
const QString OTA_BASIS = QStringLiteral("/home/root/qvm-ota/");
const QString APP = QStringLiteral("/home/root/");

// mv and chmod on the unit's own flash end at once; the limit only keeps a
// hanging command from holding the storage thread for ever.
constexpr int UPDATE_BEFEHL_MS = 600000;
// Below this much free space on "/" the companion's data files may have to
// go before the Node.js runtime is copied.
constexpr qint64 MIN_FREIER_PLATZ = 105906176; // 101 MiB
constexpr qint64 MIB = 1048576;

QString hostPfad(const QString &geraetePfad) { return platform::devicePath(geraetePfad); }

// Present in the folder, also when it is a link (which is then not read).
bool vorhanden(const QString &pfad)
{
    const QFileInfo i(hostPfad(pfad));
    return i.exists() || i.isSymLink();
}

bool istOrdner(const QString &pfad)
{
    const QFileInfo i(hostPfad(pfad));
    return i.isDir() && !i.isSymLink();
}

void entferne(const QString &pfad)
{
    if (vorhanden(pfad))
        QFile::remove(hostPfad(pfad));
}

void legeAn(const QString &ordner)
{
    QDir().mkpath(hostPfad(ordner));
}

// The update folders in BASIS: folders, not links, whose names match
// "*.QVM" in any letter case, sorted by name.
QStringList updateOrdner(const QString &basis)
{
    return QDir(hostPfad(basis))
        .entryList({QStringLiteral("*.QVM")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
}

// What the folder search offers the operator: the first update folder,
// else "Software" (which the run then does not accept), else nothing.
QString sucheUpdateOrdner(const QString &basis)
{
    const QString ordner = updateOrdner(basis).value(0);
    if (!ordner.isEmpty())
        return ordner;
    return istOrdner(basis + QStringLiteral("Software")) ? QStringLiteral("Software") : QString();
}

// The plain files of ORDNER matching MUSTER, by name.
QStringList dateienIn(const QString &ordner, const QString &muster)
{
    if (!istOrdner(ordner))
        return {};
    return QDir(hostPfad(ordner)).entryList({muster}, QDir::Files | QDir::NoSymLinks, QDir::Name);
}

// True when PFAD (device path) is a non-empty ELF executable or shared
// object for the processor and byte order of the running program.
bool istProgrammFuerDiesesGeraet(const QString &pfad)
{
    QFile neu;
    if (!bFkt_OeffneOhneVerweis(neu, hostPfad(pfad), QIODevice::ReadOnly))
        return false;
    // Identification (16 bytes), type and machine (2 bytes each).
    const QByteArray kopf = neu.read(20);
    const bool mitInhalt = neu.size() > 52; // at least a 32-bit ELF header
    // The running program itself, not a file of the device's tree.
    QFile eigen(QStringLiteral("/proc/self/exe"));
    if (!eigen.open(QIODevice::ReadOnly))
        return false;
    const QByteArray soll = eigen.read(20);
    if (kopf.size() < 20 || soll.size() < 20 || !mitInhalt || !kopf.startsWith("\x7f" "ELF"))
        return false;
    const bool kleinEndian = kopf.at(5) == 1;
    const int typ = kleinEndian ? (quint8(kopf.at(16)) | quint8(kopf.at(17)) << 8)
                                : (quint8(kopf.at(16)) << 8 | quint8(kopf.at(17)));
    constexpr int ET_EXEC_ = 2, ET_DYN_ = 3;
    return kopf.at(4) == soll.at(4) && kopf.at(5) == soll.at(5) && kopf.mid(18, 2) == soll.mid(18, 2)
           && (typ == ET_EXEC_ || typ == ET_DYN_);
}

} // namespace

void HW_USB::CheckStick(QString &UpdateOrdner)
{
    UpdateOrdner.clear();
    if (MountStick())
        UpdateOrdner = sucheUpdateOrdner(USB_BASIS);
    UnMountStick();
}

void HW_USB::CheckOTAdir(QString &UpdateOrdner)
{
    UpdateOrdner = sucheUpdateOrdner(OTA_BASIS);
}

void HW_USB::FirmwareUpdateStart(bool UpdateArt)
{
    // Cleared before the request is visible: a run that ends at once can
    // never have its result hidden by a late clear.
    FirmWareUpdateFinsished.store(false);
    OTA_USB_UpdateArt.store(UpdateArt);
    StarteFirmwareupdate.store(true, std::memory_order_release);
}

bool HW_USB::IsFirmwareUpdateFinished() const
{
    return FirmWareUpdateFinsished.load(std::memory_order_acquire);
}

int HW_USB::StatusUpdateFinished() const
{
    return FirmWareUpdateStatus.load(std::memory_order_relaxed);
}

QByteArray HW_USB::BerechneChecksumme(const QString &ZielDirectory, const QString &FileName)
{
    QCryptographicHash md5(QCryptographicHash::Md5);
    QFile datei;
    if (bFkt_OeffneOhneVerweis(datei, hostPfad(ZielDirectory + FileName), QIODevice::ReadOnly)) {
        char block[8192];
        qint64 n;
        while ((n = datei.read(block, sizeof block)) > 0)
            md5.addData(block, int(n));
        datei.close();
    }
    return md5.result().toHex();
}

bool HW_USB::bKopiereDatei(const QString &Quelle, const QString &Ziel)
{
    QFile von;
    QFile nach;
    if (!bFkt_OeffneOhneVerweis(von, hostPfad(Quelle), QIODevice::ReadOnly))
        return false;
    if (!bFkt_OeffneOhneVerweis(nach, hostPfad(Ziel), QIODevice::WriteOnly))
        return false;
    QByteArray puffer(65536, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const qint64 n = von.read(puffer.data(), puffer.size());
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (nach.write(puffer.constData(), n) != n) {
            ok = false;
            break;
        }
    }
    ok = nach.flush() && ok;
    nach.close();
    if (ok && nach.error() != QFileDevice::NoError)
        ok = false;
    if (!ok)
        QFile::remove(hostPfad(Ziel));
    return ok;
}

bool HW_USB::bVerschiebe(const QString &Von, const QString &Nach)
{
    const platform::CommandResult r = platform::runCommand(QStringLiteral("mv"), {Von, Nach}, UPDATE_BEFEHL_MS);
    if (!r.ok())
        qDebug().noquote() << QStringLiteral("Update-Fehler: mv %1 %2, Status %3").arg(Von, Nach).arg(r.exitCode);
    return r.ok();
}

bool HW_USB::bAusfuehrbar(const QString &Datei)
{
    const platform::CommandResult r =
        platform::runCommand(QStringLiteral("chmod"), {QStringLiteral("+x"), Datei}, UPDATE_BEFEHL_MS);
    if (!r.ok())
        qDebug().noquote() << QStringLiteral("Update-Fehler: chmod +x %1, Status %2").arg(Datei).arg(r.exitCode);
    return r.ok();
}

void HW_USB::pause()
{
    if (UpdatePauseMs > 0)
        QThread::msleep(static_cast<unsigned long>(UpdatePauseMs));
}

int HW_USB::i32Installiere(const QString &Quelle, const char *Name, const QString &Ziel)
{
    // A staging copy beside the target, renamed into place only when it
    // equals its source: the working file stays until then.
    const QString stufe = Ziel + QStringLiteral("a");
    entferne(stufe);
    const QByteArray soll = BerechneChecksumme(Quelle, QString());
    if (!bKopiereDatei(Quelle, stufe) || BerechneChecksumme(stufe, QString()) != soll) {
        qDebug().noquote() << QStringLiteral("Update-Fehler: Kopieren %1 fehlgeschlagen").arg(QLatin1String(Name));
        entferne(stufe);
        return 2;
    }
    if (!bVerschiebe(stufe, Ziel)) {
        entferne(stufe);
        return 2;
    }
    return 0;
}

void HW_USB::FirmwareUpdateRun(bool UpdateTyp)
{
    int ergebnis = 4;
    if (UpdateTyp) {
        ergebnis = i32UpdateLauf(OTA_BASIS);
    } else {
        // Mounted without mutexUSB: the modal update screens keep every
        // other user of the stick away meanwhile. A stick that does not
        // mount (pulled since the question) offers no folder.
        if (MountStick())
            ergebnis = i32UpdateLauf(USB_BASIS);
        else
            qDebug() << "Update-Fehler kein Ordner";
        UnMountStick();
    }
    qDebug().noquote() << QStringLiteral("Update-Ergebnis: %1").arg(ergebnis);
    // Published after the unmount, so that a restart never finds the stick
    // mounted; the code before the flag, which the dialog reads first.
    FirmWareUpdateStatus.store(ergebnis, std::memory_order_relaxed);
    FirmWareUpdateFinsished.store(true, std::memory_order_release);
}

int HW_USB::i32UpdateLauf(const QString &Basis)
{
    const QString ordner = updateOrdner(Basis).value(0);
    if (ordner.isEmpty()) {
        qDebug() << "Update-Fehler kein Ordner";
        return 4;
    }
    const QString quelle = Basis + ordner + QLatin1Char('/');

    // The program: there, and a program for this unit.
    {
        QFile programm;
        if (!bFkt_OeffneOhneVerweis(programm, hostPfad(quelle + QStringLiteral("ZRP2")), QIODevice::ReadOnly)) {
            qDebug() << "Update-Fehler";
            return 2;
        }
    }
    if (!istProgrammFuerDiesesGeraet(quelle + QStringLiteral("ZRP2"))) {
        qDebug() << "Update-Fehler: ZRP2 ist kein Programm für dieses Gerät";
        return 2;
    }
    qDebug() << "Update 1";

    // Program and language file through their staging copies.
    const QString zrp2a = APP + QStringLiteral("ZRP2a");
    const QString dataflashA = APP + QStringLiteral("DataFlashA.bin");
    const bool mitSprache = vorhanden(quelle + QStringLiteral("DataFlash.bin"));
    checksum_zrp2 = BerechneChecksumme(quelle, QStringLiteral("ZRP2"));
    checksum_dataflash = BerechneChecksumme(quelle, QStringLiteral("DataFlash.bin"));
    entferne(zrp2a);
    entferne(dataflashA);
    bool kopiert = bKopiereDatei(quelle + QStringLiteral("ZRP2"), zrp2a);
    if (!kopiert)
        qDebug() << "Kopieren ZRP2 fehlgeschlagen";
    if (mitSprache && !bKopiereDatei(quelle + QStringLiteral("DataFlash.bin"), dataflashA)) {
        qDebug() << "Kopieren Dataflash fehlgeschlagen";
        kopiert = false;
    }
    checksum_zrp2_neu = BerechneChecksumme(APP, QStringLiteral("ZRP2a"));
    checksum_dataflash_neu = BerechneChecksumme(APP, QStringLiteral("DataFlashA.bin"));
    if (!kopiert || checksum_zrp2 != checksum_zrp2_neu || checksum_dataflash != checksum_dataflash_neu) {
        qDebug() << "Kopieren fehlgeschlagen: Checksummenfehler";
        entferne(zrp2a);
        entferne(dataflashA);
        pause();
        return 2;
    }
    // Without a language file in the folder the installed one stays.
    const bool verschoben =
        bVerschiebe(zrp2a, APP + QStringLiteral("ZRP2"))
        && (!mitSprache || bVerschiebe(dataflashA, APP + QStringLiteral("DataFlash.bin")))
        && bAusfuehrbar(APP + QStringLiteral("ZRP2"));
    if (!verschoben) {
        entferne(zrp2a);
        entferne(dataflashA);
        return 2;
    }

    // The language list and the companion's files, copied as they are; a
    // failure is logged and the run goes on.
    const auto kopiereMit = [this](const QString &von, const QString &nach) {
        if (!bKopiereDatei(von, nach))
            qDebug().noquote() << QStringLiteral("Kopieren %1 fehlgeschlagen").arg(von);
    };
    if (vorhanden(quelle + QStringLiteral("Sprachen_QVM.txt"))) {
        legeAn(APP + QStringLiteral("public/"));
        kopiereMit(quelle + QStringLiteral("Sprachen_QVM.txt"), APP + QStringLiteral("public/Sprachen_QVM.txt"));
    }
    const QString zid = quelle + QStringLiteral("zid_node/");
    const QString zidZiel = APP + QStringLiteral("zid_node/");
    const bool mitZid = istOrdner(zid);
    if (!mitZid && vorhanden(quelle + QStringLiteral("zid_node")))
        qDebug() << "Update: zid_node ist kein Ordner, übergangen";
    legeAn(zidZiel);
    for (const QString &name : {QStringLiteral("zid.server.js"), QStringLiteral("cleanup-logfiles.sh")}) {
        if (mitZid && vorhanden(zid + name))
            kopiereMit(zid + name, zidZiel + name);
    }
    legeAn(zidZiel + QStringLiteral("opcua/"));
    if (mitZid) {
        for (const QString &name : dateienIn(zid + QStringLiteral("opcua/"), QStringLiteral("*.xml")))
            kopiereMit(zid + QStringLiteral("opcua/") + name, zidZiel + QStringLiteral("opcua/") + name);
    }
    legeAn(zidZiel + QStringLiteral("assets"));
    legeAn(zidZiel + QStringLiteral("config/"));
    if (mitZid) {
        for (const QString &name : dateienIn(zid + QStringLiteral("config/"), QStringLiteral("*.json")))
            kopiereMit(zid + QStringLiteral("config/") + name, zidZiel + QStringLiteral("config/") + name);
    }
    legeAn(APP + QStringLiteral("certificates"));

    // Room for the Node.js runtime: the companion's data files may go.
    const qint64 frei = platform::rootFreeBytes();
    qDebug().noquote() << QStringLiteral("free space: %1 MB").arg(frei / MIB);
    const QString assets = zidZiel + QStringLiteral("assets/");
    if (frei < MIN_FREIER_PLATZ && istOrdner(assets)) {
        if (!CreateFrageWartend(T2033_NodeUpdateProcDatenloeschen, T115_DIALOG_ABBRUCH, T112_DIALOG_JA, false, QString()))
            return 3;
        qDebug() << "Lösche Prozessdaten";
        for (const QString &name : QDir(hostPfad(assets)).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
            QFile::remove(hostPfad(assets + name));
    }

    if (mitZid && vorhanden(zid + QStringLiteral("node"))) {
        const QString node = zidZiel + QStringLiteral("node");
        if (i32Installiere(zid + QStringLiteral("node"), "node", node) != 0 || !bAusfuehrbar(node)) {
            qDebug() << "Update-Fehler";
            return 2;
        }
        entferne(QStringLiteral("/usr/bin/node"));
    }
    if (vorhanden(quelle + QStringLiteral("libatomic.so.1"))) {
        legeAn(QStringLiteral("/lib"));
        if (i32Installiere(quelle + QStringLiteral("libatomic.so.1"), "libatomic.so.1",
                           QStringLiteral("/lib/libatomic.so.1"))
            != 0) {
            qDebug() << "Update-Fehler";
            return 2;
        }
    }
    pause();
    return 1;
}

void HW_USB::ResetQVM()
{
    LogS(QStringLiteral("Neustart nach dem Software-Update"));
    const platform::CommandResult r =
        platform::runCommand(QStringLiteral("/sbin/shutdown"), {QStringLiteral("-r"), QStringLiteral("now")},
                             UPDATE_BEFEHL_MS);
    if (!r.ok())
        LogS(QStringLiteral("shutdown -r now fehlgeschlagen, Status %1").arg(r.exitCode));
    // Should the system not go down, the watchdog, no longer kicked by the
    // GUI thread, restarts the board.
    platform::awaitRestart();
}
