#pragma once
// The worker objects of the threads the main window starts 150 ms after
// the start: the storage thread (eeprom_thread), the controller idle thread
// (MainIdleThread) and the fieldbus interrupt thread (InterruptThread).
// Each is moved into its own QThread; its process() slot runs on the
// thread's start and creates the timers there. The work of each tick is a
// plain function, so that it can be driven stepwise without threads.

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <atomic>

// What one storage tick did (bits).
enum eSpeicherArbeit : int {
    SPEICHER_NICHTS = 0,
    SPEICHER_EA_STACK = 0x01,        // one queued EEPROM value stored
    SPEICHER_FELDBUS_STATUS = 0x02,  // fieldbus status under ProfibusMutex
    SPEICHER_KONFIGURATION = 0x04,   // configuration word, ranges, calc_parameter, hour counters
    SPEICHER_BEREICHSPRUEFUNG = 0x08, // one parameter range check
    SPEICHER_USB = 0x10,             // stick service (and a requested update)
    SPEICHER_SIO_EINSTELLUNG = 0x20, // machine-port set-up handed to the start-up thread
    SPEICHER_TREND = 0x40,           // trend sample
    SPEICHER_ZYKLUS_NEU = 0x80,      // the one-second cycle restarts
};

// One 50 ms tick of the storage thread (eeprom_thread::CheckStack then
// writes the log line of lost real-time slots, Echtzeit.h). Every 10th tick
// (the first one included) an EEPROM known not writable is tried again
// (vFkt_SchreibbarkeitPruefen). Unless bBlockEEPROMwrite is set,
// one value of the write-behind queue is stored (a failure ORed into err8),
// and one more for each of QUEUESCHRITTE - 1 ticks a late wake-up missed
// while values wait and no store fails;
// then an EEPROM that has become not writable is reported
// (vFkt_SchreibsperreMelden).
// Once the controller is released (ReglerInitState 0) a counter of 20 ticks
// runs down and selects the once-a-second work by its new value:
//   13, 3 fieldbus status   10 configuration   6 range check   5 USB
//   2 machine-port set-up (when bInitSerialPort)   1 trend sample
//   0 or less: counter := 20, nothing else (the first tick is such a one).
// Returns the eSpeicherArbeit bits of what ran. Storage thread.
int SpeicherTakt(int queueSchritte = 1);
// How many 50 ms ticks are due at JETZTMS (monotonic ms) on the storage
// thread's schedule: 1 on time or early, more after a late wake-up; a
// schedule a second or more behind (or ahead) starts again from JETZTMS.
int SpeicherTakteFaellig(qint64 jetztMs);
// Restarts the one-second cycle (next released tick is a reset tick) and
// the schedule.
void SpeicherZyklusZuruecksetzen();

// Fieldbus interrupt line: what a change of the value file does. Ignored
// while u8FeldbusInitFlag is set (dropped, not deferred); otherwise the
// chip's interrupt service under ProfibusMutex. Returns whether it ran.
bool ProfibusInterrupt();

// Where the Profibus controller sits, by the board-support release:
// "K6240.03" SPI bus 0 ("/dev/spidev0.0") with interrupt line GPIO 137,
// anything else (or no release file) bus 1 ("/dev/spidev1.0") with GPIO 1.
struct ProfibusAnschluss {
    int spiBus;
    int gpio;
};
ProfibusAnschluss ProfibusAnschlussWaehlen();

class eeprom_thread : public QObject {
    Q_OBJECT
public slots:
    void process();
    void CheckStack();

private:
    QTimer *TimerLowTask = nullptr;
};

class MainIdleThread : public QObject {
    Q_OBJECT
public slots:
    void process();
    void RunIdle();

private:
    QTimer *TimerMediumTask = nullptr;
};

class InterruptThread : public QObject {
    Q_OBJECT
public slots:
    void process();
    // Opens the chip's SPI link and watches its interrupt line: release
    // "K6240.03" bus 0 and GPIO 137, otherwise bus 1 and GPIO 1.
    void serial_init();
    void switchChanged();

public:
    // Interrupt-line changes served so far (service view, tests).
    int BedienteInterrupts() const { return bedient; }

private:
    QFileSystemWatcher *watcher = nullptr;
    std::atomic<int> bedient{0};
};

extern InterruptThread *Intproz;
