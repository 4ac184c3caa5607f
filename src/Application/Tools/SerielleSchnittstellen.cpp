#include "Application/Tools/SerielleSchnittstellen.h"

#include "Application/Regler/Drproto.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/SioProtokolle.h"
#include "platform/DevicePath.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <atomic>

QSerialPort *serialPort_uart2 = nullptr;
QSerialPort *serialPort_uart6 = nullptr;
QSerialPort *serialPort_uart5 = nullptr;

namespace {

// Lives in the start-up thread: the port work queued to it runs there, in
// the order handed over.
std::atomic<QObject *> portThreadKontext{nullptr};
std::atomic<bool> bereit{false};
std::atomic<SerialBeobachter> beobachter{nullptr};

// Creates the port NAME, its byte input handled directly in this thread.
// IO-bus ports get 115200 baud 8N1; the machine port keeps its defaults
// until the remote interface applies its parameters.
QSerialPort *NeuerPort(const char *name, void (*handler)(), bool ioBus, const char *meldung)
{
    auto *port = new QSerialPort();
    port->setPortName(platform::serialPortPath(QString::fromLatin1(name)));
    if (ioBus) {
        port->setBaudRate(QSerialPort::Baud115200, QSerialPort::AllDirections);
        port->setParity(QSerialPort::NoParity);
        port->setStopBits(QSerialPort::OneStop);
        port->setFlowControl(QSerialPort::NoFlowControl);
    }
    QObject::connect(port, &QSerialPort::readyRead, port, handler, Qt::DirectConnection);
    if (port->open(QIODevice::ReadWrite))
        qDebug() << meldung << port->portName();
    else // no input from it, its writes fail; the unit runs on without it
        qDebug() << "Port nicht geoeffnet" << port->portName() << port->errorString();
    return port;
}

} // namespace

void OeffneSerielleSchnittstellen()
{
    QObject *kontext = new QObject();
    kontext->setObjectName(QStringLiteral("PortThreadKontext"));
    portThreadKontext = kontext;

    serialPort_uart2 = NeuerPort("ttymxc1", SerialReadUart2, true, "Port2 geoeffnet");
    serialPort_uart6 = NeuerPort("ttymxc5", SerialReadUart6, true, "Port 6 geoeffnet");
    serialPort_uart5 = NeuerPort("ttymxc4", SerialReadUart5, false, "Port5 geoeffnet");

    bereit = true;
}

bool SerielleSchnittstellenBereit()
{
    return bereit;
}

bool ImPortThreadAusfuehren(std::function<void()> work)
{
    QObject *kontext = portThreadKontext;
    if (!kontext) {
        qDebug() << "Serial ports not yet open, port work dropped";
        return false;
    }
    // A queued call: the work (and what it captured) is freed by whichever
    // thread drops the last reference, never while the other still runs it.
    return QMetaObject::invokeMethod(kontext, std::move(work), Qt::QueuedConnection);
}

bool IstPortThread()
{
    QObject *kontext = portThreadKontext;
    return kontext && kontext->thread() == QThread::currentThread();
}

void SetzeSerialBeobachter(SerialBeobachter b)
{
    beobachter = b;
}

SioEmpfaenger Uart5Empfaenger(T_INTEGER32 protokoll)
{
    return SioProtokoll(protokoll).Empfaenger;
}

void SerialEingang(eSerialPort port, const QByteArray &daten)
{
    if (port != eSerialPort::Uart5 && daten.size() >= SERIAL_MAX_BATCH) {
        // More than several IO-board replies at once: stale, and the bus
        // receivers would lose step; their own time-outs recover from the
        // dropped batch.
        qDebug() << (port == eSerialPort::Uart6 ? "SizeOverflow U6 max[80]: " : "SizeOverflow max[80]: ")
                 << daten.size();
        return;
    }
    if (SerialBeobachter b = beobachter)
        b(port, daten);

    // Each IO-bus port has its own receiver, so that bytes of two replies
    // arriving at once on both ports never mix in one frame.
    SioEmpfaenger empfaenger = port == eSerialPort::Uart6 ? vFkt_MBIOIsrGetCharWV : vFkt_MBIOIsrGetChar;
    if (port == eSerialPort::Uart5) {
        const T_INTEGER32 protokoll = get_parameter(SIO_PROTOKOLL, 0, 0);
        empfaenger = Uart5Empfaenger(protokoll);
        if (protokoll >= 1 && protokoll <= 5) {
            // One character time at the slowest rate is about 20 ticks; a
            // baud-rate index outside its range must not divide by zero.
            const T_INTEGER32 teiler = get_parameter(SIO_BAUDRATE, 0, 0) + 1;
            u8_ArburgCharTimeout = static_cast<T_INTEGER8>(teiler > 0 ? 20 / teiler : 20);
        }
    }
    if (!empfaenger)
        return;
    for (char c : daten)
        empfaenger(static_cast<T_UNSIGNED8>(c));
}

void SerialReadUart2()
{
    SerialEingang(eSerialPort::Uart2, serialPort_uart2->readAll());
}

void SerialReadUart6()
{
    SerialEingang(eSerialPort::Uart6, serialPort_uart6->readAll());
}

void SerialReadUart5()
{
    // In pieces: a master's frame may be longer than one piece (a Modbus
    // write of 123 registers is 255 bytes) and reaches its receiver whole;
    // each receiver bounds its own frame.
    char stueck[SERIAL_MAX_BATCH];
    qint64 n;
    while ((n = serialPort_uart5->read(stueck, sizeof stueck)) > 0)
        SerialEingang(eSerialPort::Uart5, QByteArray::fromRawData(stueck, static_cast<int>(n)));
}
