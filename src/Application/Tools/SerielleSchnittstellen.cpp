#include "Application/Tools/SerielleSchnittstellen.h"

#include "Application/Regler/Drproto.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Tools/Fertigungstest.h"
#include "platform/DevicePath.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QThread>

#include <atomic>

#include <poll.h>

QSerialPort *serialPort_uart2 = nullptr;
QSerialPort *serialPort_uart6 = nullptr;
QSerialPort *serialPort_uart5 = nullptr;

namespace {

// One piece of port work handed to the start-up thread. The event is
// created by the handing thread and destroyed by the start-up thread after
// it ran, so the work (and what it captured) is never freed by the one
// thread while the other still uses it.
class PortArbeit : public QEvent {
public:
    explicit PortArbeit(std::function<void()> w) : QEvent(typ()), work(std::move(w)) {}
    static QEvent::Type typ()
    {
        static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
        return t;
    }
    std::function<void()> work;
};

// Lives in the start-up thread; the port work posted to it runs there, in
// the order handed over.
class PortThreadKontext : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() != PortArbeit::typ())
            return QObject::event(e);
        static_cast<PortArbeit *>(e)->work();
        return true;
    }
};

std::atomic<QObject *> portThreadKontext{nullptr};
std::atomic<bool> bereit{false};
std::atomic<SerialBeobachter> beobachter{nullptr};
// Start-up thread only.
std::function<void(const QByteArray &)> maschinenPortVorlauf;
uint32_t maschinenPortSendungen = 0;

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
    QObject *kontext = new PortThreadKontext();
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
    QCoreApplication::postEvent(kontext, new PortArbeit(std::move(work)));
    return true;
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
    const QByteArray daten = serialPort_uart5->readAll();
    if (daten.isEmpty())
        return;
    if (maschinenPortVorlauf)
        maschinenPortVorlauf(daten);
    else
        MaschinenPortEingang(daten);
}

void MaschinenPortEingang(const QByteArray &daten)
{
    // In pieces: a master's frame may be longer than one piece (a Modbus
    // write of 123 registers is 255 bytes) and reaches its receiver whole;
    // each receiver bounds its own frame.
    for (int i = 0; i < daten.size(); i += SERIAL_MAX_BATCH)
        SerialEingang(eSerialPort::Uart5, daten.mid(i, SERIAL_MAX_BATCH));
}

bool MaschinenPortWartet()
{
    QSerialPort *port = serialPort_uart5;
    if (!port || !port->isOpen() || fertigungstest_aktiv)
        return false;
    pollfd p{static_cast<int>(port->handle()), POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

int64_t i64Fkt_MaschinenPortZeichenNs()
{
    QSerialPort *port = serialPort_uart5;
    const qint32 baud = port ? port->baudRate() : 0;
    if (baud <= 0)
        return 0;
    const int bits = 1 + port->dataBits() + (port->parity() == QSerialPort::NoParity ? 0 : 1)
                     + (port->stopBits() == QSerialPort::TwoStop ? 2 : 1);
    return int64_t(bits) * 1000000000 / baud;
}

uint32_t u32Fkt_MaschinenPortSendungen()
{
    return maschinenPortSendungen;
}

void MaschinenPortGesendet()
{
    ++maschinenPortSendungen;
}

void SetzeMaschinenPortVorlauf(std::function<void(const QByteArray &)> vorlauf)
{
    maschinenPortVorlauf = std::move(vorlauf);
}
