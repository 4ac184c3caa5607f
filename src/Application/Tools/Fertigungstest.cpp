#include "Application/Tools/Fertigungstest.h"

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/CANopenNodeBindings/CANopen.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Tools/HW_USB.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/SerielleSchnittstellen.h"
#include "Application/Tools/Systemdienste.h"
#include "Application/Tools/Treiber_HW.h"
#include "RootPasswort.h"
#include "platform/CommandRunner.h"
#include "platform/DevicePath.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRegularExpression>
#include <QSerialPort>

#include <thread>

fertigungstest *FertigungsTestWindow = nullptr;
int WiederholeTest = 0;
T_UNSIGNED8 error_index = 0;
std::atomic<bool> fertigungstest_aktiv{false};
std::atomic<T_UNSIGNED8> fertigungstest_art{0};
std::atomic<bool> can_ok{false};

namespace {

constexpr int SCHRITT_MS = 200;
constexpr int START_PAUSE_MS = 1000;
constexpr int BEFEHL_ZEIT_MS = 30000;
constexpr char USB_TESTDATEI[] = "/media/usb-drive/usbtest";
constexpr char EXT_EEPROM[] = "/sys/class/i2c-dev/i2c-0/device/0-0050/eeprom";
// A loopback answer longer than any test string is noise; keep no more.
constexpr int EMPFANG_MAX = 64;

QMutex hashMutex;
QByteArray rootHash = QByteArrayLiteral(ZRP2_ROOT_PASSWORT_HASH);

// A SHA-512 crypt hash: "$6$", optional "rounds=N$", salt, "$", 86
// characters of the crypt alphabet. Nothing else may reach chpasswd's
// input line (a line end or ':' would name another account).
bool istSha512Hash(const QByteArray &h)
{
    static const QRegularExpression form(
        QStringLiteral("^\\$6\\$(rounds=[0-9]{4,9}\\$)?[./A-Za-z0-9]{1,16}\\$[./A-Za-z0-9]{86}$"));
    return form.match(QString::fromLatin1(h)).hasMatch();
}

void setzeRam(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, wert, NUR_RAM, FALSE); }

// The unmount of whatever is mounted on the stick's mount point.
void UnmountMountpunkt()
{
    QMutexLocker lock(&mutexUSB);
    platform::runCommand(QStringLiteral("umount"), {QStringLiteral("/media/usb-drive")}, BEFEHL_ZEIT_MS);
}

// Mounts /dev/GERAET on the stick's mount point under mutexUSB; true when
// it is mounted.
bool MountTeststick(const QString &geraet)
{
    QMutexLocker lock(&mutexUSB);
    bool ok = false;
    mount_it(geraet, &ok);
    return ok;
}

void UnmountTeststick(const QString &geraet)
{
    QMutexLocker lock(&mutexUSB);
    unmount_it(geraet);
}

// The whole test file, read under mutexUSB; an empty result also when the
// lock is busy (the attempt then counts as failed, like an unreadable file).
QByteArray LiesTestdatei(QFile &datei)
{
    if (!mutexUSB.tryLock())
        return QByteArray();
    const QByteArray inhalt = datei.isOpen() ? datei.readAll() : QByteArray();
    mutexUSB.unlock();
    return inhalt;
}

} // namespace

void vSetzeRootPasswortHash(const QByteArray &hash)
{
    QMutexLocker lock(&hashMutex);
    rootHash = hash;
}

QByteArray RootPasswortHash()
{
    QMutexLocker lock(&hashMutex);
    return rootHash;
}

// One job on a thread of its own. The state machine polls Fertig() on its
// steps; the destructor waits for the job.
class fertigungstest::Auftrag {
public:
    explicit Auftrag(std::function<void()> work)
        : thread_([this, w = std::move(work)] {
              w();
              fertig_.store(true, std::memory_order_release);
          })
    {
    }
    ~Auftrag() { thread_.join(); }
    bool Fertig() const { return fertig_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> fertig_{false};
    std::thread thread_;
};

fertigungstest::fertigungstest(QObject *parent) : QObject(parent)
{
    usb_testfile1.setFileName(platform::devicePath(QString::fromLatin1(USB_TESTDATEI)));
    usb_testfile2.setFileName(platform::devicePath(QString::fromLatin1(USB_TESTDATEI)));
    Ext_eeprom.setFileName(platform::devicePath(QString::fromLatin1(EXT_EEPROM)));
    set_ssh_password();
}

fertigungstest::~fertigungstest()
{
    if (TimerFertingungstest_Feldbus)
        TimerFertingungstest_Feldbus->stop();
    if (startPause_)
        startPause_->stop();
}

void fertigungstest::set_ssh_password()
{
    const QByteArray hash = RootPasswortHash();
    if (hash.isEmpty()) {
        LogS(QStringLiteral("Fertigungstest: kein Root-Passwort eingestellt, chpasswd entfaellt"));
        return;
    }
    if (!istSha512Hash(hash)) {
        LogS(QStringLiteral("Fertigungstest: Root-Passwort-Hash ungueltig, chpasswd entfaellt"));
        return;
    }
    // "-e": the line carries the hash; the password itself never exists here.
    passwort_ = std::make_unique<Auftrag>([hash] {
        const platform::CommandResult r = platform::runCommand(
            QStringLiteral("chpasswd"), {QStringLiteral("-e")}, BEFEHL_ZEIT_MS, QByteArrayLiteral("root:") + hash + '\n');
        if (!r.ok())
            LogS(QStringLiteral("Fertigungstest: chpasswd fehlgeschlagen (%1)").arg(r.timedOut ? -2 : r.exitCode));
    });
}

void fertigungstest::fertigungstest_init()
{
    can_ok = false;
    struct Port {
        QSerialPort *port;
        const char *name;
        void (fertigungstest::*slot)();
        const char *meldung;
    } const ports[] = {
        {serialPort_uart5, "ttymxc4", &fertigungstest::fertigungstest_read_uart5, "Port5 geoeffnet"},
        {serialPort_uart6, "ttymxc5", &fertigungstest::fertigungstest_read_uart6, "Port6 geoeffnet"},
    };
    for (const Port &p : ports) {
        if (!p.port)
            continue;
        if (p.port->isOpen())
            p.port->close();
        p.port->setPortName(platform::serialPortPath(QString::fromLatin1(p.name)));
        connect(p.port, &QSerialPort::readyRead, this, p.slot, Qt::DirectConnection);
        if (p.port->open(QIODevice::ReadWrite))
            qDebug() << p.meldung << p.port->portName();
    }
    fertigungstest_state = 0;
    if (vonHand_)
        return;
    // The second before state 0 is a pause of the timer, not of the thread.
    TimerFertingungstest_Feldbus = new QTimer(this);
    connect(TimerFertingungstest_Feldbus, &QTimer::timeout, this, &fertigungstest::feldbus_fertigungstest);
    startPause_ = new QTimer(this);
    startPause_->setSingleShot(true);
    connect(startPause_, &QTimer::timeout, TimerFertingungstest_Feldbus, [this] { TimerFertingungstest_Feldbus->start(SCHRITT_MS); });
    startPause_->start(START_PAUSE_MS);
}

bool fertigungstest::WartetAufAuftrag() const { return (auftrag_ && !auftrag_->Fertig()) || frageOffen_; }

void fertigungstest::Code(int code)
{
    code_ = code;
    setzeRam(PRUEFUNG_STATUS, code);
}

void fertigungstest::Ende(int code)
{
    Code(code);
    beendet_ = true;
}

void fertigungstest::Sende(QSerialPort *port, const char *text)
{
    erwartet_ = QByteArray(text);
    empfang5_.clear();
    empfang6_.clear();
    if (!port)
        return;
    port->clear(QSerialPort::AllDirections);
    port->write(erwartet_);
}

void fertigungstest::Empfange(QSerialPort *port, QByteArray &puffer)
{
    if (!port)
        return;
    const QByteArray neu = port->readAll();
    // Once the buffer holds as many bytes as were sent it is compared; what
    // follows does not matter until the next send empties it.
    if (erwartet_.isEmpty() || puffer.size() >= erwartet_.size())
        return;
    puffer.append(neu.left(EMPFANG_MAX - puffer.size()));
    if (puffer.size() >= erwartet_.size() && puffer == erwartet_)
        feldbus_ok = 1;
}

void fertigungstest::fertigungstest_read_uart5() { Empfange(serialPort_uart5, empfang5_); }
void fertigungstest::fertigungstest_read_uart6() { Empfange(serialPort_uart6, empfang6_); }

int fertigungstest::Warte(bool bestanden)
{
    if (bestanden) {
        WiederholeTest = 0;
        return 1;
    }
    if (!WiederholeTest) {
        WiederholeTest = 1;
        return 0;
    }
    return -1;
}

void fertigungstest::ImHintergrund(std::function<void()> work, std::function<void()> danach)
{
    danach_ = std::move(danach);
    auftrag_ = std::make_unique<Auftrag>(std::move(work));
}

void fertigungstest::feldbus_fertigungstest()
{
    if (frageOffen_)
        return;
    if (auftrag_) {
        // The code of the phase stays what the bench reads meanwhile (the
        // factory reset writes the initial value 0 among all the others).
        if (!auftrag_->Fertig()) {
            Code(code_);
            return;
        }
        auftrag_.reset();
        auto danach = std::move(danach_);
        danach_ = nullptr;
        if (danach)
            danach();
        return;
    }

    int w;
    switch (fertigungstest_state) {
    case 0:
        Code(2);
        for (QSerialPort *port : {serialPort_uart5, serialPort_uart6}) {
            if (port)
                port->setBaudRate(QSerialPort::Baud115200, QSerialPort::AllDirections);
        }
        setzeRam(FELDBUS_HARDWARE, 0);
        if (HW_Device)
            HW_Device->uart5_tty_switch_gpio1_8();
        fertigungstest_state = 1;
        break;
    case 1:
        if (bFkt_AlarmAktiv(AL_IO_BOARD)) {
            fertigungstest_state = 2;
        } else {
            Code(4);
            fertigungstest_state = 3;
        }
        break;
    case 2:
        Ende(3);
        break;
    case 3:
        Code(5);
        Sende(serialPort_uart6, "RS485UU");
        fertigungstest_state = 4;
        break;
    case 4:
    case 7:
        w = Warte(feldbus_ok != 0);
        if (w > 0) {
            feldbus_ok = 0;
            Code(7);
            fertigungstest_state = fertigungstest_state == 4 ? 6 : 9;
        } else if (w < 0) {
            fertigungstest_state = fertigungstest_state == 4 ? 5 : 8;
        }
        break;
    case 5:
    case 8:
        Ende(6);
        break;
    case 6:
        Code(5);
        Sende(serialPort_uart5, "RS485UU");
        fertigungstest_state = 7;
        break;
    case 9:
        Code(8);
        Sende(serialPort_uart5, "RS232UU");
        fertigungstest_state = 10;
        break;
    case 10:
        w = Warte(feldbus_ok != 0);
        if (w > 0) {
            feldbus_ok = 0;
            Code(10);
            fertigungstest_state = 12;
        } else if (w < 0) {
            fertigungstest_state = 11;
        }
        break;
    case 11:
        Ende(9);
        break;
    case 12:
        Code(11);
        setzeRam(FELDBUS_HARDWARE, 1);
        if (HW_Device)
            HW_Device->uart5_tty_switch_gpio1_8();
        fertigungstest_state = 13;
        break;
    case 13:
        Sende(serialPort_uart5, "TTYUU");
        fertigungstest_state = 14;
        break;
    case 14:
        // The 20 mA loop gets the string twice before it fails.
        if (feldbus_ok) {
            Code(13);
            WiederholeTest = 0;
            feldbus_ok = 0;
            fertigungstest_state = 16;
        } else if (!WiederholeTest) {
            WiederholeTest = 1;
            fertigungstest_state = 13;
        } else {
            fertigungstest_state = 15;
        }
        break;
    case 15:
        Ende(12);
        break;
    case 16:
        if (CheckBSPVersion()) {
            fertigungstest_state = 19;
            break;
        }
        Code(14);
        setzeRam(EN_INTERFACE_PB, 1);
        setzeRam(SIO_ADRESSE, 2);
        setzeRam(SIO_PROTOKOLL, 7);
        ImHintergrund(vInitFeldbusse, [this] { fertigungstest_state = 17; });
        break;
    case 17:
        w = Warte(get_parameter(FELDBUS_STATUS, 0, LESE_RAM) == 2);
        if (w > 0) {
            Code(15);
            fertigungstest_state = 19;
        } else if (w < 0) {
            fertigungstest_state = 18;
        }
        break;
    case 18:
        Ende(16);
        break;
    case 19:
        Code(17);
        setzeRam(EN_INTERFACE_CAN, 1);
        setzeRam(SIO_ADRESSE, 1);
        setzeRam(SIO_PROTOKOLL, 10);
        ImHintergrund(vInitFeldbusse, [this] { fertigungstest_state = 20; });
        break;
    case 20:
        if (can_bereit_flag.load())
            fertigungstest_state = 21;
        break;
    case 21:
        w = Warte(can_ok.load());
        if (w > 0) {
            Code(18);
            // Nothing may be left mounted from before the USB tests.
            ImHintergrund(UnmountMountpunkt, [this] {
                fertigungstest_state = 23;
                usbSchritt_ = 0;
            });
        } else if (w < 0) {
            fertigungstest_state = 22;
        }
        break;
    case 22:
        Ende(19);
        break;
    case 23:
        UsbPort1();
        break;
    case 24:
        Ende(22);
        break;
    case 25:
        UsbPort2();
        break;
    case 26:
        Ende(25);
        break;
    case 27:
        Ende(26);
        break;
    case 28:
        if (CheckBSPVersion()) {
            Code(27);
            if (get_parameter(SD_CARD_STATUS, 0, LESE_RAM) == 0) {
                fertigungstest_state = 29;
                break;
            }
            Code(29);
        }
        fertigungstest_state = 30;
        break;
    case 29:
        Ende(28);
        break;
    case 30:
        ExternesEeprom();
        break;
    case 31:
        EndPhase();
        break;
    case 32:
        LoescheAlarmLogBuch();
        ImHintergrund(SyncFlash, [this] { fertigungstest_state = 33; });
        break;
    case 33:
        if (error_index != 0) {
            LoescheAlarmLogBuch();
            error_index = 0;
            Ende(35);
        }
        break;
    default:
        break;
    }
}

// USB port 1, one attempt per pass: code 20 and mount (helper thread); a
// step's pause; open the test file; a step's pause; read and judge it;
// unmount what was mounted (helper thread).
void fertigungstest::UsbPort1()
{
    switch (usbSchritt_) {
    case 0:
        Code(20);
        gemountet_ = false;
        usbSchritt_ = 1;
        ImHintergrund([this] { gemountet_ = MountTeststick(QStringLiteral("sda1")); }, [] {});
        return;
    case 1:
        usb_testfile1.open(QIODevice::ReadOnly);
        usbSchritt_ = 2;
        return;
    default:
        break;
    }
    const QByteArray inhalt = LiesTestdatei(usb_testfile1);
    usb_testfile1.close();
    if (inhalt == "test1") {
        Code(21);
        nachUsb_ = 25;
    } else {
        if (inhalt == "test2")
            Code(24); // the port-2 stick is in port 1
        nachUsb_ = 23;
        if (++error_index > 10) {
            nachUsb_ = inhalt == "test2" ? 24 : 27;
            error_index = 0;
        }
    }
    usbSchritt_ = 0;
    const int naechster = nachUsb_;
    if (gemountet_)
        ImHintergrund([] { UnmountTeststick(QStringLiteral("sda1")); }, [this, naechster] { fertigungstest_state = naechster; });
    else
        fertigungstest_state = naechster;
}

// USB port 2: code 23 and mount (helper thread); read and judge the test
// file; unmount what was mounted. The retry counter goes on from port 1.
void fertigungstest::UsbPort2()
{
    if (usbSchritt_ == 0) {
        Code(23);
        gemountet_ = false;
        usbSchritt_ = 1;
        ImHintergrund([this] { gemountet_ = MountTeststick(QStringLiteral("sdb1")); }, [] {});
        return;
    }
    usb_testfile2.open(QIODevice::ReadOnly);
    const QByteArray inhalt = LiesTestdatei(usb_testfile2);
    usb_testfile2.close();
    int naechster = 25;
    if (inhalt == "test2") {
        Code(24);
        error_index = 0;
        naechster = 28;
    } else if (++error_index > 11) {
        error_index = 0;
        naechster = 26;
    }
    usbSchritt_ = 0;
    if (gemountet_)
        ImHintergrund([] { UnmountTeststick(QStringLiteral("sdb1")); }, [this, naechster] { fertigungstest_state = naechster; });
    else
        fertigungstest_state = naechster;
}

void fertigungstest::ExternesEeprom()
{
    Code(30);
    char byte = 0;
    // ExistingOnly: a missing device file is a missing EEPROM, never made.
    if (Ext_eeprom.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) && Ext_eeprom.read(&byte, 1) == 1) {
        Code(31);
        Ext_eeprom.close();
        fertigungstest_state = 31;
        return;
    }
    Ext_eeprom.close();
    // The operator decides in the GUI thread; the answer comes back to this
    // thread, and no step is taken meanwhile.
    frageOffen_ = true;
    QPointer<fertigungstest> selbst(this);
    auto antwort = [selbst](bool weiter) {
        if (!selbst)
            return;
        QMetaObject::invokeMethod(
            selbst.data(),
            [selbst, weiter] {
                if (!selbst)
                    return;
                selbst->frageOffen_ = false;
                if (weiter)
                    selbst->fertigungstest_state = 31; // the code stays 30
                else
                    selbst->Code(32);                  // asked again on the next step
            },
            Qt::QueuedConnection);
    };
    vFkt_Frage(T2032_keinExtEepromFrage, T113_DIALOG_NEIN, T112_DIALOG_JA, [antwort] { antwort(true); },
               [antwort] { antwort(false); });
}

void fertigungstest::EndPhase()
{
    if (fertigungstest_art == 1) {
        if (error_index == 0) {
            Code(33);
            setzeRam(SIO_PROTOKOLL, 0);
            error_index = 1;
            ImHintergrund(vInitFeldbusse, [] {});
        } else if (error_index < 6) {
            ++error_index;
        } else {
            ImHintergrund(
                [] {
                    init_earom(10);
                    setzeRam(PRUEFUNG_STATUS, 33); // the reset wrote its initial value
                },
                [this] {
                error_index = 8;
                Code(34);
                fertigungstest_state = 32;
            });
        }
    } else if (fertigungstest_art == 2) {
        // Back to the stored interface settings the test changed in RAM.
        for (T_INTEGER16 p : {FELDBUS_HARDWARE, EN_INTERFACE_CAN, EN_INTERFACE_PB, SIO_ADRESSE, SIO_PROTOKOLL})
            earom_to_ram(p, 0);
        ImHintergrund(vInitFeldbusse, [this] {
            Code(34);
            ++error_index;
            fertigungstest_state = 32;
        });
    }
}
