#include "Application/Tools/TimingWindow.h"

#include "Application/Regler/Drproto.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Tools/Fertigungstest.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/SerielleSchnittstellen.h"
#include "Application/Tools/Treiber_HW.h"
#include "platform/DevicePath.h"
#include "platform/Watchdog.h"

#include <QDebug>
#include <QMenuBar>
#include <QStatusBar>
#include <QThread>

#include <algorithm>

namespace {

struct SioFormat {
    QSerialPort::DataBits daten;
    QSerialPort::Parity paritaet;
    QSerialPort::StopBits stopp;
};

// Indexed by SIO_FORMAT.
const SioFormat sioFormate[] = {
    {QSerialPort::Data7, QSerialPort::EvenParity, QSerialPort::OneStop}, // SIO_FORMAT_7E1
    {QSerialPort::Data7, QSerialPort::OddParity, QSerialPort::OneStop},  // SIO_FORMAT_7O1
    {QSerialPort::Data7, QSerialPort::EvenParity, QSerialPort::TwoStop}, // SIO_FORMAT_7E2
    {QSerialPort::Data7, QSerialPort::OddParity, QSerialPort::TwoStop},  // SIO_FORMAT_7O2
    {QSerialPort::Data7, QSerialPort::NoParity, QSerialPort::TwoStop},   // SIO_FORMAT_7N2
    {QSerialPort::Data8, QSerialPort::EvenParity, QSerialPort::OneStop}, // SIO_FORMAT_8E1
    {QSerialPort::Data8, QSerialPort::OddParity, QSerialPort::OneStop},  // SIO_FORMAT_8O1
    {QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::OneStop},   // SIO_FORMAT_8N1
    {QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::TwoStop},   // SIO_FORMAT_8N2
};

// Indexed by SIO_BAUDRATE.
const qint32 sioBaudraten[] = {1200, 2400, 4800, 9600, 19200, 38400};

void SchreibeAufPort(QSerialPort *port, const QByteArray &daten)
{
    // A port that is not open fails without report; the protocol's
    // time-out takes care of the missing reply.
    if (port && port->isOpen())
        port->write(daten);
}

} // namespace

void SioEinstellungAnwenden(QSerialPort &port)
{
    const T_INTEGER32 format = get_parameter(SIO_FORMAT, 0, 0);
    if (format >= 0 && format < static_cast<T_INTEGER32>(std::size(sioFormate))) {
        const SioFormat &f = sioFormate[format];
        port.setDataBits(f.daten);
        port.setParity(f.paritaet);
        port.setStopBits(f.stopp);
    }
    const T_INTEGER32 baud = get_parameter(SIO_BAUDRATE, 0, 0);
    if (baud >= 0 && baud < static_cast<T_INTEGER32>(std::size(sioBaudraten)))
        port.setBaudRate(sioBaudraten[baud], QSerialPort::AllDirections);
    port.setFlowControl(QSerialPort::NoFlowControl);
}

TimingWindow::TimingWindow(QWidget *parent) : QMainWindow(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TimingWindow"));
    resize(406, 182);
    setCentralWidget(new QWidget(this));
    setMenuBar(new QMenuBar(this));
    setStatusBar(new QStatusBar(this));
    setWindowTitle(QStringLiteral("MainWindow"));

    HW_Device = new Treiber_HW();
    HW_Device->gpio_init();
    HW_Device->setVendorClass();

    qCDebug(startSpur) << "TimingWindow Priority=" << QThread::currentThread()->priority();

    watchdog_init();

    TimerWatchDog = new QTimer(this);
    connect(TimerWatchDog, &QTimer::timeout, this, &TimingWindow::watchdog);
    TimerWatchDog->start(2000);
}

void TimingWindow::watchdog_init()
{
    watchdog_dev.setFileName(platform::devicePath(QStringLiteral("/dev/watchdog")));
    watchdog();
}

void TimingWindow::watchdog()
{
    // A failed kick is not reported: the next one tries again, and a
    // watchdog that never opens restarts the board anyway.
    platform::kickWatchdog(watchdog_dev);
}

void TimingWindow::ReTriggerWatchDog()
{
    // Own file object: the GUI thread's timer may kick at the same time.
    QFile dev(platform::devicePath(QStringLiteral("/dev/watchdog")));
    platform::kickWatchdog(dev);
}

void TimingWindow::InitSerialFeldbus()
{
    ImPortThreadAusfuehren([] {
        bInitSerialPort = false;
        if (HW_Device)
            HW_Device->uart5_tty_switch_gpio1_8();
        MaschinenPortEinrichten();
    });
}

void TimingWindow::vFkt_MBIO_SendString(T_UNSIGNED32 u32NumChars, const s_mb_io_SioBuf *pBuf, bool SendToUart6)
{
    // While the production test holds the distributor side, that line is
    // its loopback: the bus's distributor requests would reach the bench
    // and the test's receive buffers.
    if (!pBuf || (SendToUart6 && fertigungstest_aktiv.load()))
        return;
    const int n = static_cast<int>(std::min<T_UNSIGNED32>(u32NumChars, sizeof(pBuf->sio_sndbuf)));
    QByteArray daten(reinterpret_cast<const char *>(pBuf->sio_sndbuf), n);
    if (IstPortThread()) {
        SchreibeAufPort(SendToUart6 ? serialPort_uart6 : serialPort_uart2, daten);
        return;
    }
    ImPortThreadAusfuehren([daten, SendToUart6] {
        SchreibeAufPort(SendToUart6 ? serialPort_uart6 : serialPort_uart2, daten);
    });
}

void TimingWindow::vFkt_UART5_SendString(T_UNSIGNED32 u32NumChars, const sSioBuf *pBuf)
{
    if (!pBuf)
        return;
    // Copied now: the protocol builds its next reply in the same buffer.
    const int n = static_cast<int>(std::min<T_UNSIGNED32>(u32NumChars, sizeof(pBuf->sio_sndbuf)));
    QByteArray daten(reinterpret_cast<const char *>(pBuf->sio_sndbuf), n);
    ImPortThreadAusfuehren([daten] {
        SchreibeAufPort(serialPort_uart5, daten);
        MaschinenPortGesendet();
        vFkt_SioGesendet();
    });
}

void SioFensterSenden(TimingWindow *AktWindow, T_UNSIGNED32 n, const sSioBuf *pBuf)
{
    if (AktWindow)
        AktWindow->vFkt_UART5_SendString(n, pBuf);
    else
        vFkt_SioGesendet();
}
