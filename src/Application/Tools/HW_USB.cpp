#include "Application/Tools/HW_USB.h"

#include "Application/PC/UsbDatei.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "platform/CommandRunner.h"
#include "platform/DevicePath.h"
#include "platform/Mount.h"

#include <QDebug>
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
        // A requested software update would run from here.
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
