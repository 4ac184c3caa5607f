#pragma once
// The production test of the interface hardware on the factory bench.
//
// The bench writes 1 (first test of a new unit) or 2 (repair test) into
// FERTIGUNGSTEST_START from the service level; the start-up thread's 500 ms
// timer (On_500ms_Timer) makes the test object in that thread, which owns
// the serial ports. The test takes the machine port "ttymxc4" and the
// distributor side of the IO bus "ttymxc5" for its loopbacks, steps every
// 200 ms through the states 0 to 33 and publishes one number in the RAM
// image of PRUEFUNG_STATUS (never stored), which the bench reads:
//
//   | Code | Meaning                     | Code | Meaning                        |
//   |------|-----------------------------|------|--------------------------------|
//   | 2    | started, ports set up       | 19   | CAN failed                     |
//   | 3    | IO board missing (failed)   | 20   | mounting the stick of port 1   |
//   | 4    | IO board present            | 21   | USB port 1 passed              |
//   | 5    | RS-485 loopback sent        | 22   | port 1 failed: port-2 stick    |
//   | 6    | RS-485 failed               |      | found there 11 times           |
//   | 7    | RS-485 direction passed     | 23   | mounting the stick of port 2   |
//   | 8    | RS-232 loopback sent        | 24   | port-2 stick on port 1         |
//   | 9    | RS-232 failed               |      | (retrying), or port 2 passed   |
//   | 10   | RS-232 passed               | 25   | USB port 2 failed              |
//   | 11   | machine port on 20 mA       | 26   | port 1 failed: no test file    |
//   | 12   | 20 mA failed                | 27   | SD card test started           |
//   | 13   | 20 mA passed                | 28   | SD card failed                 |
//   | 14   | Profibus started            | 29   | SD card passed                 |
//   | 15   | Profibus passed             | 30   | external EEPROM test           |
//   | 16   | Profibus failed             | 31   | external EEPROM passed         |
//   | 17   | CAN started                 | 32   | no external EEPROM, repeated   |
//   | 18   | CAN passed                  | 33   | end phase of kind 1 started    |
//   |      |                             | 34   | end actions done               |
//   |      |                             | 35   | finished, alarm log cleared    |
//
// A failure is a final state that writes its code on every step. The
// sequence: IO board; RS-485 both ways (ttymxc5 -> ttymxc4, ttymxc4 ->
// ttymxc5), RS-232 and 20 mA on ttymxc4 (routing line GPIO 8); Profibus
// on the older board (master reaches data exchange) or none; CAN (a master
// reads object 0x7400); the stick "usbtest" files of both USB ports
// ("test1" on /dev/sda1, "test2" on /dev/sdb1); the SD card on the newer
// board (its start-up test); the external EEPROM (the operator is asked
// whether to go on without it); the end phase: kind 2 puts the five
// interface parameters back from the EEPROM, kind 1 resets the unit to its
// factory settings (init_earom(10)); the alarm log is cleared.
//
// The port thread never waits: mount, umount, chpasswd, the interface
// restarts, the factory reset and the flush run on a helper thread whose
// end the following steps wait for; the 1 s before state 0 and the 200 ms
// pauses of the USB test are steps; the operator's question is handed to
// the GUI thread and answered back. A loopback string is compared once the
// receive buffer of a port holds as many bytes as were sent, whatever the
// pieces it came in.
//
// Threads: the object lives in the start-up thread (its creator); every
// member is used there only.

#include "Application/Regler/Def.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class QSerialPort;

class fertigungstest : public QObject {
    Q_OBJECT
public:
    // Sets the root password from the build setting (on a helper thread).
    explicit fertigungstest(QObject *parent = nullptr);
    // Stops the timers; waits for a helper job still running (bounded by
    // its command's time limit).
    ~fertigungstest() override;

    // can_ok := false; takes both ports (ttymxc4 to fertigungstest_read_uart5,
    // ttymxc5 to fertigungstest_read_uart6, 115200 baud); state 0 after one
    // second, then one step every 200 ms.
    void fertigungstest_init();

    // Tests: no timer; the test calls feldbus_fertigungstest() itself.
    // Call before fertigungstest_init().
    void SchritteVonHand() { vonHand_ = true; }

    // The state 0..33.
    int Zustand() const { return fertigungstest_state; }
    // The test has ended: its final code (35, or a failure's) is written.
    bool Beendet() const { return beendet_; }
    // A helper job (command, restart, reset) still runs, or the operator's
    // answer is being waited for.
    bool WartetAufAuftrag() const;
    bool FrageOffen() const { return frageOffen_; }

    // Loopback string received.
    int feldbus_ok = 0;

public slots:
    void fertigungstest_read_uart5();
    void fertigungstest_read_uart6();
    // One step of the state machine.
    void feldbus_fertigungstest();

private:
    class Auftrag;

    void set_ssh_password();
    void Code(int code);
    // A final code: the test has ended (a failure state writes it again on
    // every step).
    void Ende(int code);
    void Sende(QSerialPort *port, const char *text);
    void Empfange(QSerialPort *port, QByteArray &puffer);
    // A waiting test on this step: 1 passed, 0 go on waiting, -1 failed.
    int Warte(bool bestanden);
    // Starts WORK on the helper thread; the state machine goes on with DANACH
    // in the first step that finds it ended.
    void ImHintergrund(std::function<void()> work, std::function<void()> danach);
    void UsbPort1();
    void UsbPort2();
    void EndPhase();
    void ExternesEeprom();

    QTimer *TimerFertingungstest_Feldbus = nullptr;
    QTimer *startPause_ = nullptr;
    QFile usb_testfile1;
    QFile usb_testfile2;
    QFile Ext_eeprom;
    int fertigungstest_state = 0;
    int code_ = 0; // the code last written

    bool vonHand_ = false;
    // The loopback string last sent, and what came in on each port since.
    QByteArray erwartet_;
    QByteArray empfang5_, empfang6_;
    // Sub-step of the USB states (0 start, then the pauses and the jobs).
    int usbSchritt_ = 0;
    bool gemountet_ = false;
    int nachUsb_ = 0;
    // The question of the external EEPROM test is open.
    bool frageOffen_ = false;
    bool beendet_ = false;

    std::unique_ptr<Auftrag> auftrag_;  // the state machine's helper job
    std::function<void()> danach_;
    std::unique_ptr<Auftrag> passwort_; // chpasswd
};
// The running (or last) test; made by the start-up thread's 500 ms timer.
extern fertigungstest *FertigungsTestWindow;

// State of the step function, kept between steps and reset when a new test
// replaces an ended one (start-up thread): the one extra step of a waiting
// test has been used; the retry counter of the USB tests and the step
// counter of the end phase.
extern int WiederholeTest;
extern T_UNSIGNED8 error_index;

// A production test has been started (it stays set after the end), and its
// kind: 1 first test, 2 repair test.
extern std::atomic<bool> fertigungstest_aktiv;
extern std::atomic<T_UNSIGNED8> fertigungstest_art;

// The production test's CAN step waits for this: true when the CANopen
// object 0x7400 was read while a production test runs, else false (written
// by the CANopen thread).
extern std::atomic<bool> can_ok;

// The root password's salted SHA-512 crypt hash ("$6$salt$..."), from the
// build setting ZRP2_ROOT_PASSWORT_HASH; tests set another. An empty or
// malformed hash skips the password step with a log line.
void vSetzeRootPasswortHash(const QByteArray &hash);
QByteArray RootPasswortHash();
