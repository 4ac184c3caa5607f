#include "Application/Tools/WorkerThreads.h"

#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Betriebsstunden.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Profibus/Profibus.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Zonenregelung.h"
#include "Application/Tools/Echtzeit.h"
#include "Application/Tools/HW_USB.h"
#include "Application/Tools/IstwertEintrag.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/Systemdienste.h"
#include "Application/Tools/TimingWindow.h"
#include "global.h"
#include "platform/Gpio.h"
#include "platform/RealTime.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

InterruptThread *Intproz = nullptr;

namespace {
// Only the storage thread touches them (tests drive it without threads).
int Zaehler_1s = 0;
int Zaehler_Pruefen = 0;

// Ticks between two trials of an EEPROM known not writable (500 ms).
constexpr int PRUEF_TAKTE = 10;

// The storage thread's schedule: when its next tick is due (monotonic ms),
// -1 before the first.
constexpr qint64 SPEICHER_TAKT_MS = 50;
qint64 naechsterTaktMs = -1;

void FeldbusStatus()
{
    QMutexLocker lock(&ProfibusMutex);
    CreateFeldbusStatus();
}
} // namespace

void SpeicherZyklusZuruecksetzen()
{
    Zaehler_1s = 0;
    Zaehler_Pruefen = 0;
    naechsterTaktMs = -1;
}

int SpeicherTakteFaellig(qint64 jetztMs)
{
    // A second off (a process held, a clock that went wrong): the schedule
    // starts again from now.
    if (naechsterTaktMs < 0 || jetztMs - naechsterTaktMs >= 1000 || naechsterTaktMs - jetztMs >= 1000) {
        naechsterTaktMs = jetztMs + SPEICHER_TAKT_MS;
        return 1;
    }
    // Early: a tick of its own; the schedule stays.
    if (jetztMs < naechsterTaktMs)
        return 1;
    const int faellig = 1 + int((jetztMs - naechsterTaktMs) / SPEICHER_TAKT_MS);
    naechsterTaktMs += faellig * SPEICHER_TAKT_MS;
    return faellig;
}

int SpeicherTakt(int queueSchritte)
{
    int arbeit = SPEICHER_NICHTS;
    // A device that could not be written is tried again, so that the
    // stores waiting for it are made and peers' writes taken once it can.
    if (--Zaehler_Pruefen <= 0) {
        Zaehler_Pruefen = PRUEF_TAKTE;
        vFkt_SchreibbarkeitPruefen();
        vFkt_EAStackJournalPflegen();
    }
    if (!bBlockEEPROMwrite) {
        // The ticks a late wake-up missed store their values now, so that
        // a value waits no longer than its place in the queue says.
        for (int i = 0; i < queueSchritte && (i == 0 || i16Fkt_EAStackAnzahl() > 0); ++i) {
            if (main_EAStack()) {
                err8 |= 1;
                break;
            }
        }
        arbeit |= SPEICHER_EA_STACK;
    }
    // A device that became not writable, by whichever thread's store.
    vFkt_SchreibsperreMelden();
    if (ReglerInitState != 0)
        return arbeit;

    if (--Zaehler_1s <= 0) {
        Zaehler_1s = 20;
        return arbeit | SPEICHER_ZYKLUS_NEU;
    }
    switch (Zaehler_1s) {
    case 13:
    case 3:
        FeldbusStatus();
        arbeit |= SPEICHER_FELDBUS_STATUS;
        break;
    case 10:
        load_mb_konstanten(0);
        calc_parameter(0);
        BetriebsstdRelais_zaehler();
        arbeit |= SPEICHER_KONFIGURATION;
        break;
    case 6:
        daten_kontrolle();
        arbeit |= SPEICHER_BEREICHSPRUEFUNG;
        break;
    case 5:
        if (UsbKanal)
            UsbKanal->usb_zyklisch();
        USB_check_status();
        arbeit |= SPEICHER_USB;
        break;
    case 2:
        if (bInitSerialPort && TimeWindow) {
            TimeWindow->InitSerialFeldbus();
            arbeit |= SPEICHER_SIO_EINSTELLUNG;
        }
        break;
    case 1:
        AktuallisiereListe();
        arbeit |= SPEICHER_TREND;
        break;
    default:
        break;
    }
    return arbeit;
}

void eeprom_thread::process()
{
    TimerLowTask = new QTimer();
    TimerLowTask->setTimerType(Qt::PreciseTimer);
    connect(TimerLowTask, &QTimer::timeout, this, &eeprom_thread::CheckStack);
    TimerLowTask->start(int(SPEICHER_TAKT_MS));
}

void eeprom_thread::CheckStack()
{
    SpeicherTakt(SpeicherTakteFaellig(platform::monotonicNs() / 1000000));
    // The real-time loops only count lost slots; the log line is written
    // here, at ordinary priority.
    i16Fkt_TaktVerlusteMelden(platform::monotonicNs() / 1000000);
}

void MainIdleThread::process()
{
    TimerMediumTask = new QTimer();
    TimerMediumTask->setTimerType(Qt::PreciseTimer);
    connect(TimerMediumTask, &QTimer::timeout, this, &MainIdleThread::RunIdle);
    TimerMediumTask->start(10);
}

void MainIdleThread::RunIdle()
{
    main_idle(TimeWindow);
}

void InterruptThread::process()
{
    serial_init();
    qCDebug(startSpur) << "InterruptThread Priority=" << QThread::currentThread()->priority();
}

ProfibusAnschluss ProfibusAnschlussWaehlen()
{
    return CheckBSPVersion() ? ProfibusAnschluss{0, 137} : ProfibusAnschluss{1, 1};
}

void InterruptThread::serial_init()
{
    const ProfibusAnschluss anschluss = ProfibusAnschlussWaehlen();
    main_spi(anschluss.spiBus);
    // The line's edge is configured by the hardware driver; a change of its
    // level rewrites the value file, which wakes the watcher (inotify on the
    // host, where a chip model writes the file).
    watcher = new QFileSystemWatcher(this);
    const QString wert = platform::gpioFilePath(anschluss.gpio, "value");
    if (!watcher->addPath(wert))
        LogS(QStringLiteral("Profibus interrupt line not watchable: ") + wert);
    connect(watcher, &QFileSystemWatcher::fileChanged, this, &InterruptThread::switchChanged);
    qDebug() << "Profibus Connect";
}

void InterruptThread::switchChanged()
{
    if (ProfibusInterrupt())
        ++bedient;
}

bool ProfibusInterrupt()
{
    if (u8FeldbusInitFlag)
        return false;
    QMutexLocker lock(&ProfibusMutex);
    vpc3_isr();
    return true;
}
