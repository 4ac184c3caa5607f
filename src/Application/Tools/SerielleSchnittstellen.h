#pragma once
// The three serial ports and their byte input.
//
//   serialPort_uart2  "ttymxc1"  IO-board bus, 115200 8N1
//   serialPort_uart6  "ttymxc5"  distributor side of the IO-board bus, 115200 8N1
//   serialPort_uart5  "ttymxc4"  machine port, format and baud rate from
//                                SIO_FORMAT / SIO_BAUDRATE
//
// The ports are created, read and written in the start-up thread only.
// Any other thread that needs a port hands the work over with
// ImPortThreadAusfuehren(): the work is queued to the start-up thread's
// event loop and runs there in the order it was handed over; the caller
// does not wait. The byte input runs in the same loop, so a receiver reset
// after a send is ordered with the bytes that arrive.

#include "Application/Regler/Def.h"

#include <QByteArray>
#include <QSerialPort>

#include <cstdint>
#include <functional>

extern QSerialPort *serialPort_uart2;
extern QSerialPort *serialPort_uart6;
extern QSerialPort *serialPort_uart5;

// Creates the hand-over target and opens the three ports (the calling
// thread becomes their owner: the start-up thread). A port that does not
// open produces no input and its writes fail; the start goes on. From then
// on a thread of its own looks for the ports' devices (PortSuche.h): a port
// missing at the start (a peer linked later) or back since is opened there
// and handed over; a port whose device went away or was replaced (another
// pseudo-terminal linked at its path), or failed (read error), is given up
// at once and closed there. Not while the production test holds the ports.
// The start-up thread itself makes no file-system call for it.
void OeffneSerielleSchnittstellen();
// Applies the machine port's format and baud rate from SIO_FORMAT and
// SIO_BAUDRATE, whether the port is open or not; a port opened later by
// the search gets the same. Start-up thread.
void MaschinenPortEinrichten();
// True once OeffneSerielleSchnittstellen() has finished (any thread).
bool SerielleSchnittstellenBereit();

// Runs WORK in the start-up thread, after everything handed over before.
// Returns false (and drops WORK) before the ports exist.
bool ImPortThreadAusfuehren(std::function<void()> work);
// True when the caller is the start-up thread.
bool IstPortThread();

// readyRead handlers (start-up thread).
void SerialReadUart2();
void SerialReadUart6();
void SerialReadUart5();

// The byte input after the read, whatever the length of the batch. IO-bus
// ports (uart2, uart6): byte by byte to the port's IO-bus receiver (after a
// hold the replies of the slots the tick made up come in together). Machine
// port (uart5): in pieces of at most 80 bytes, every byte to the receiver
// that SIO_PROTOKOLL selects.
enum class eSerialPort { Uart2, Uart6, Uart5 };
constexpr int SERIAL_MAX_BATCH = 80;
void SerialEingang(eSerialPort port, const QByteArray &daten);

// The machine port's input for the 10 ms tick (start-up thread), which
// hands its bytes on between the slots it makes up (TaktGeber.h):
// - MaschinenPortWartet: bytes wait in the driver for the read handler
//   (never while the production test holds the port);
// - MaschinenPortEingang: hands bytes on to the receiver, in pieces;
// - i64Fkt_MaschinenPortZeichenNs: one character's time on the line (start
//   bit, data bits, parity, stop bits at the baud rate) in ns, 0 when the
//   port is not set up;
// - u32Fkt_MaschinenPortSendungen: the sends of the protocols on the port
//   so far, counted by MaschinenPortGesendet;
// - SetzeMaschinenPortVorlauf: where the read handler hands what it read
//   (empty: straight on to the receiver).
bool MaschinenPortWartet();
void MaschinenPortEingang(const QByteArray &daten);
int64_t i64Fkt_MaschinenPortZeichenNs();
uint32_t u32Fkt_MaschinenPortSendungen();
void MaschinenPortGesendet();
void SetzeMaschinenPortVorlauf(std::function<void(const QByteArray &)> vorlauf);

// The machine port's per-byte receiver for PROTOKOLL; nullptr when that
// protocol's bytes are discarded.
using SioEmpfaenger = void (*)(T_UNSIGNED8);
SioEmpfaenger Uart5Empfaenger(T_INTEGER32 protokoll);

// An observer of every accepted batch, called in the start-up thread before
// the bytes are handed on (a trace of the serial lines for service and
// tests). Null: none.
using SerialBeobachter = void (*)(eSerialPort port, const QByteArray &daten);
void SetzeSerialBeobachter(SerialBeobachter beobachter);
