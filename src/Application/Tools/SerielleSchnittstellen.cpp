#include "Application/Tools/SerielleSchnittstellen.h"

#include "Application/Regler/Drproto.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Tools/Fertigungstest.h"
#include "Application/Tools/TimingWindow.h"
#include "platform/DevicePath.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <poll.h>

QSerialPort *serialPort_uart2 = nullptr;
QSerialPort *serialPort_uart6 = nullptr;
QSerialPort *serialPort_uart5 = nullptr;

namespace {

// Lives in the start-up thread: the port work queued to it runs there, in
// the order handed over.
std::atomic<QObject *> portThreadKontext{nullptr};
std::atomic<bool> bereit{false};
std::atomic<SerialBeobachter> beobachter{nullptr};
// Start-up thread only.
std::function<void(const QByteArray &)> maschinenPortVorlauf;
uint32_t maschinenPortSendungen = 0;

// Properties of each port: its device path, and the file it resolved to
// when it was opened (a link's target, a pseudo-terminal of a peer).
constexpr char GERAET[] = "zrp2Geraet";
constexpr char ZIEL[] = "zrp2Ziel";

// The start messages of the three ports, by port.
const char *Meldung(const QSerialPort *port)
{
    if (port == serialPort_uart2)
        return "Port2 geoeffnet";
    if (port == serialPort_uart6)
        return "Port 6 geoeffnet";
    return "Port5 geoeffnet";
}

void Schliesse(QSerialPort *port, const char *grund)
{
    if (!port->isOpen())
        return;
    qDebug() << grund << port->portName() << port->errorString();
    port->close();
    port->clearError();
}

// Opens PORT when it is closed and its device is there; true when it is
// open afterwards. Start-up thread.
bool Oeffne(QSerialPort *port)
{
    if (port->isOpen())
        return true;
    if (!port->open(QIODevice::ReadWrite))
        return false;
    port->setProperty(ZIEL, QFileInfo(port->property(GERAET).toString()).canonicalFilePath());
    qDebug() << Meldung(port) << port->portName();
    if (port == serialPort_uart5)
        SioEinstellungAnwenden(*port);
    return true;
}

// Creates the port NAME, its byte input handled directly in this thread.
// IO-bus ports get 115200 baud 8N1; the machine port keeps its defaults
// until the remote interface applies its parameters.
QSerialPort *NeuerPort(const char *name, void (*handler)(), bool ioBus)
{
    auto *port = new QSerialPort();
    const QString pfad = platform::serialPortPath(QString::fromLatin1(name));
    port->setPortName(pfad);
    port->setProperty(GERAET, pfad); // portName() drops a leading "/dev/"
    if (ioBus) {
        port->setBaudRate(QSerialPort::Baud115200, QSerialPort::AllDirections);
        port->setParity(QSerialPort::NoParity);
        port->setStopBits(QSerialPort::OneStop);
        port->setFlowControl(QSerialPort::NoFlowControl);
    }
    QObject::connect(port, &QSerialPort::readyRead, port, handler, Qt::DirectConnection);
    // A device that fails (a line unplugged, a peer's pseudo-terminal
    // ended) leaves a port that reads nothing any more: it is closed, after
    // the signal has returned, and opened again when the device is back.
    QObject::connect(port, &QSerialPort::errorOccurred, port, [port](QSerialPort::SerialPortError fehler) {
        if ((fehler == QSerialPort::ResourceError || fehler == QSerialPort::ReadError) && port->isOpen())
            QMetaObject::invokeMethod(port, [port] { Schliesse(port, "Port verloren"); }, Qt::QueuedConnection);
    });
    return port;
}

} // namespace

void OeffneSerielleSchnittstellen()
{
    QObject *kontext = new QObject();
    kontext->setObjectName(QStringLiteral("PortThreadKontext"));
    portThreadKontext = kontext;

    serialPort_uart2 = NeuerPort("ttymxc1", SerialReadUart2, true);
    serialPort_uart6 = NeuerPort("ttymxc5", SerialReadUart6, true);
    serialPort_uart5 = NeuerPort("ttymxc4", SerialReadUart5, false);
    for (QSerialPort *port : {serialPort_uart2, serialPort_uart6, serialPort_uart5}) {
        if (!Oeffne(port)) // no input from it, its writes fail; the unit runs on without it
            qDebug() << "Port nicht geoeffnet" << port->portName() << port->errorString();
    }

    // A port missing at the start (a peer linked later, unit-sim started
    // after the unit) or lost since is opened once its device is there.
    auto *suche = new QTimer(kontext);
    QObject::connect(suche, &QTimer::timeout, kontext, OeffneFehlendePorts);
    suche->start(PORT_SUCHE_MS);

    bereit = true;
}

void OeffneFehlendePorts()
{
    // The production test holds the machine port and the distributor side
    // from its start on; they stay its own.
    if (fertigungstest_aktiv.load())
        return;
    for (QSerialPort *port : {serialPort_uart2, serialPort_uart6, serialPort_uart5}) {
        if (!port)
            continue;
        // Not the device it was opened on any more: gone, or another
        // pseudo-terminal linked in its place.
        const QString ziel = QFileInfo(port->property(GERAET).toString()).canonicalFilePath();
        if (port->isOpen() && ziel != port->property(ZIEL).toString())
            Schliesse(port, "Port verloren");
        if (!port->isOpen() && !ziel.isEmpty())
            Oeffne(port);
    }
}

bool OeffneMaschinenPort()
{
    return serialPort_uart5 && !fertigungstest_aktiv.load() && Oeffne(serialPort_uart5);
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
