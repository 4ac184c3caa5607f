#pragma once
// The timing window: an invisible main window that carries the unit's
// low-level services. It creates the hardware driver, kicks the hardware
// watchdog every 2 s from the GUI thread, applies the machine port's format
// and baud rate, and is the object through which the IO-bus sender and the
// remote protocols send on the serial ports.
//
// Sending and the port set-up are handed to the start-up thread, which owns
// the ports (see SerielleSchnittstellen.h): the caller's bytes are copied
// at the call, the caller does not wait.

#include "Application/Regler/Def.h"

#include <QFile>
#include <QMainWindow>
#include <QSerialPort>
#include <QTimer>

struct s_mb_io_SioBuf;
struct sSioBuf;

class TimingWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TimingWindow(QWidget *parent = nullptr);

    // Opens the watchdog once, at construction.
    void watchdog_init();
    // One watchdog kick on demand (the start-up thread during long loads).
    void ReTriggerWatchDog();

    // Applies the machine-port settings from the parameters (any thread;
    // carried out in the start-up thread).
    void InitSerialFeldbus();

    // Sends the first u32NumChars bytes of the IO-bus request, on "ttymxc5"
    // when SendToUart6, else on "ttymxc1". Called by the 10 ms tick in the
    // start-up thread; from any other thread it is handed over. Nothing
    // goes to "ttymxc5" while the production test holds it.
    void vFkt_MBIO_SendString(T_UNSIGNED32 u32NumChars, const s_mb_io_SioBuf *pBuf, bool SendToUart6);

    // Sends the first u32NumChars bytes of pBuf's send buffer on the machine
    // port "ttymxc4", then prepares the receiver for the next request
    // (vFkt_SioGesendet: the selected protocol's receiver reset, then
    // ucSioTaktFlag := 1). Any thread (the remote protocols send from the
    // idle thread); carried out in the start-up thread.
    void vFkt_UART5_SendString(T_UNSIGNED32 u32NumChars, const sSioBuf *pBuf);

    // The 2000 ms periodic watchdog timer (GUI thread).
    QTimer *TimerWatchDog = nullptr;

public slots:
    // Slot of TimerWatchDog: one watchdog kick.
    void watchdog();

private:
    QFile watchdog_dev;
};

// Format and baud rate of the machine port from SIO_FORMAT and SIO_BAUDRATE
// (zone 0); no flow control. A value outside its table leaves that setting
// as it was:
//
//   SIO_FORMAT  0 7E1  1 7O1  2 7E2  3 7O2  4 7N2  5 8E1  6 8O1  7 8N1  8 8N2
//   SIO_BAUDRATE 0 1200  1 2400  2 4800  3 9600  4 19200  5 38400
//
// Owner thread of PORT only.
void SioEinstellungAnwenden(QSerialPort &port);
