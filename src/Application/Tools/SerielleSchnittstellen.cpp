#include "Application/Tools/SerielleSchnittstellen.h"

#include "Application/Regler/Drproto.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Tools/Fertigungstest.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/PortSuche.h"
#include "Application/Tools/TimingWindow.h"
#include "platform/DevicePath.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <iterator>
#include <vector>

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

// The device path of each port (portName() drops a leading "/dev/").
constexpr char GERAET[] = "zrp2Geraet";

// The three places of a port: the global, the device, the read handler,
// whether it is an IO-bus port, and the start message.
struct sPortPlatz {
    QSerialPort **port;
    const char *name;
    void (*handler)();
    bool ioBus;
    const char *meldung;
};
const sPortPlatz portPlaetze[] = {
    {&serialPort_uart2, "ttymxc1", SerialReadUart2, true, "Port2 geoeffnet"},
    {&serialPort_uart6, "ttymxc5", SerialReadUart6, true, "Port 6 geoeffnet"},
    {&serialPort_uart5, "ttymxc4", SerialReadUart5, false, "Port5 geoeffnet"},
};
constexpr int PORT_PLAETZE = int(std::size(portPlaetze));

// Start-up thread only: the search, and per place the ports taken over so
// far (a lost port's late error report must not drop its successor).
PortSuche *portSuche = nullptr;
uint32_t uebernommen[PORT_PLAETZE] = {};

// The machine port's settings as the start-up thread applied them last: a
// port the search opens later is set up with them.
std::atomic<uint64_t> maschinenPortEinstellung{0};

uint64_t Einstellung(const QSerialPort &port)
{
    return uint64_t(uint32_t(port.baudRate())) << 32 | uint64_t(uint8_t(int8_t(port.dataBits()))) << 16
           | uint64_t(uint8_t(int8_t(port.parity()))) << 8 | uint64_t(uint8_t(int8_t(port.stopBits())));
}

// Sets what differs from EINSTELLUNG (on an open port each setting is a
// call to the driver).
void Angleichen(QSerialPort &port, uint64_t einstellung)
{
    const auto baud = qint32(uint32_t(einstellung >> 32));
    const auto daten = QSerialPort::DataBits(int8_t(uint8_t(einstellung >> 16)));
    const auto paritaet = QSerialPort::Parity(int8_t(uint8_t(einstellung >> 8)));
    const auto stopp = QSerialPort::StopBits(int8_t(uint8_t(einstellung)));
    if (port.baudRate() != baud)
        port.setBaudRate(baud, QSerialPort::AllDirections);
    if (port.dataBits() != daten)
        port.setDataBits(daten);
    if (port.parity() != paritaet)
        port.setParity(paritaet);
    if (port.stopBits() != stopp)
        port.setStopBits(stopp);
    if (port.flowControl() != QSerialPort::NoFlowControl)
        port.setFlowControl(QSerialPort::NoFlowControl);
}

// IO-bus ports: 115200 baud 8N1. The machine port keeps its defaults until
// the remote interface applies its parameters, and a port opened later
// what was applied last.
void Einrichten(QSerialPort &port, bool ioBus)
{
    if (ioBus) {
        port.setBaudRate(QSerialPort::Baud115200, QSerialPort::AllDirections);
        port.setParity(QSerialPort::NoParity);
        port.setStopBits(QSerialPort::OneStop);
        port.setFlowControl(QSerialPort::NoFlowControl);
    } else {
        Angleichen(port, maschinenPortEinstellung);
    }
}

void Verwerfen(int i, const char *grund);

// Connects PORT, now the port of place I, to its byte input, handled
// directly in this thread.
void Anschliessen(int i, QSerialPort *port)
{
    const sPortPlatz &p = portPlaetze[i];
    QObject::connect(port, &QSerialPort::readyRead, port, p.handler, Qt::DirectConnection);
    // A device that fails (a line unplugged, a peer's pseudo-terminal
    // ended) leaves a port that reads nothing any more: it is given up,
    // after the signal has returned, and opened again when the device is
    // back.
    const uint32_t nummer = ++uebernommen[i];
    QObject::connect(port, &QSerialPort::errorOccurred, port, [i, port, nummer](QSerialPort::SerialPortError fehler) {
        if ((fehler == QSerialPort::ResourceError || fehler == QSerialPort::ReadError) && port->isOpen())
            ImPortThreadAusfuehren([i, nummer] {
                if (uebernommen[i] == nummer)
                    Verwerfen(i, "Port verloren");
            });
    });
}

// Start-up thread: a port the search opened becomes the port of place I.
void Uebernehmen(int i, QSerialPort *port)
{
    QSerialPort *alt = *portPlaetze[i].port;
    // The production test holds the machine port and the distributor side
    // from its start on; they stay its own.
    if (fertigungstest_aktiv.load() || alt->isOpen()) {
        portSuche->Zurueckgeben(i, port, QStringLiteral("Port nicht uebernommen"));
        return;
    }
    // Set up again meanwhile (the remote interface started): what was
    // applied last counts.
    if (!portPlaetze[i].ioBus)
        Angleichen(*port, Einstellung(*alt));
    port->setProperty(GERAET, alt->property(GERAET));
    Anschliessen(i, port);
    *portPlaetze[i].port = port;
    delete alt;
    // Its read notifier may have had its turn here before this hand-over.
    if (port->bytesAvailable() > 0)
        portPlaetze[i].handler();
}

// Start-up thread: gives the port of place I up. A closed port with its
// name and settings takes its place (there is always a port object), and
// the search thread closes the old one.
void Verwerfen(int i, const char *grund)
{
    QSerialPort *port = *portPlaetze[i].port;
    if (!port->isOpen())
        return;
    // A give-up handed over before the production test started: the port
    // is now the test's own, opened again by it, whatever device it was
    // given up for.
    if (fertigungstest_aktiv.load()) {
        LogS(QStringLiteral("Port bleibt beim Fertigungstest %1").arg(port->portName()));
        return;
    }
    auto *ersatz = new QSerialPort();
    ersatz->setPortName(port->property(GERAET).toString());
    ersatz->setProperty(GERAET, port->property(GERAET));
    Angleichen(*ersatz, Einstellung(*port));
    *portPlaetze[i].port = ersatz;
    ++uebernommen[i];
    port->disconnect();
    portSuche->Zurueckgeben(i, port, QString::fromLatin1(grund));
}

} // namespace

void OeffneSerielleSchnittstellen()
{
    QObject *kontext = new QObject();
    kontext->setObjectName(QStringLiteral("PortThreadKontext"));
    portThreadKontext = kontext;

    std::vector<PortSuche::Platz> plaetze;
    for (int i = 0; i < PORT_PLAETZE; ++i) {
        const sPortPlatz &p = portPlaetze[i];
        const QString pfad = platform::serialPortPath(QString::fromLatin1(p.name));
        auto *port = new QSerialPort();
        port->setPortName(pfad);
        port->setProperty(GERAET, pfad);
        if (p.ioBus)
            Einrichten(*port, true);
        Anschliessen(i, port);
        *p.port = port;
        // Opened here, before the tick runs; a port that does not open
        // produces no input and its writes fail, the unit runs on without it.
        QString offen;
        if (port->open(QIODevice::ReadWrite)) {
            qDebug() << p.meldung << port->portName();
            offen = QFileInfo(pfad).canonicalFilePath();
        } else {
            LogS(QStringLiteral("Port nicht geoeffnet %1: %2").arg(port->portName(), port->errorString()));
        }
        plaetze.push_back({pfad, offen, p.meldung, [ioBus = p.ioBus](QSerialPort &neu) { Einrichten(neu, ioBus); },
                           [i](QSerialPort *neu) { ImPortThreadAusfuehren([i, neu] { Uebernehmen(i, neu); }); },
                           [i] { ImPortThreadAusfuehren([i] { Verwerfen(i, "Port verloren"); }); }});
    }
    maschinenPortEinstellung = Einstellung(*serialPort_uart5); // its defaults so far
    // A port missing at the start (a peer linked later, unit-sim started
    // after the unit) or lost since is looked for in a thread of its own.
    portSuche = PortSuche::Starten(std::move(plaetze), [] { return fertigungstest_aktiv.load(); });

    bereit = true;
}

void MaschinenPortEinrichten()
{
    if (!serialPort_uart5)
        return;
    SioEinstellungAnwenden(*serialPort_uart5);
    maschinenPortEinstellung = Einstellung(*serialPort_uart5);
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
    // Several IO-board replies in one batch are the replies of the slots
    // the tick made up after a hold: each is a reply to a request of ours,
    // and the bus receivers take them one after the other.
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
