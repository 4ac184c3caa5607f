/*
 * Runs the EtherNet/IP adapter on the netX51 chip in a thread of its own and keeps the cyclic data
 * moving. run() prepares the toolkit and the chip, then hands over to App_CifXApplicationDemo,
 * which opens the channels, waits for the firmware, configures the stack and loops until fRunning
 * drops. The App_AllChannels functions walk the channel table in g_tAppData and reach the protocol
 * through its function pointers. App_IODataHandler carries process data through EIPData, called
 * both from the loop and as the timer callback. The start and stop functions pass on to one static
 * cycle object, and the loop's timing is kept in atomics.
 */
#include "Application/Regler/EthernetIP/EthernetIP.h"

#include "Application/Regler/EthernetIP/EipKonfiguration.h"
#include "Application/Regler/EthernetIP/NetxPakete.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/netX51/NetxThreadZyklus.h"
#include "Application/Regler/netX51/Hostal.h"
#include "Application/Regler/netX51/SerialDpm.h"
#include "Application/Tools/Log.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

// App_IODataHandler fills EIP_recbuf, lets EIP_user_data work on the whole structure and then
// sends EIP_sndbuf. The contents outlive a failed read and a restart of the thread.
sEIPBuf EIPData;
// Reused by each run: App_CifXApplicationDemo allocates channel 0 in it and App_AllChannels_Close
// empties the slots again.
APP_DATA_T g_tAppData;

namespace {

// The device is registered under this name and the channel is later opened by it, so both uses
// must stay the same string.
const char *const BOARD = "QVM";
constexpr uint32_t LESE_LAENGE = 124;   // from the scanner
constexpr uint32_t SCHREIB_LAENGE = 119; // to the scanner
constexpr uint32_t COS_UNGUELTIG = 0x0BAD0BAD;
constexpr qint64 BEREIT_FRIST_MS = 10000;

// Kept for all runs of the thread; only the running thread touches it.
std::unique_ptr<DEVICEINSTANCE> geraet;

// Durchlauf and App_IODataHandler write these while another thread may read or reset them through
// the statistics functions.
std::atomic<uint64_t> durchlaeufe{0}, austausche{0}, summeUs{0};
// The minimum starts at the largest value so that the first pass replaces it; EipStatistik hides
// that start value while there are no passes.
std::atomic<uint64_t> minUs{UINT64_MAX}, maxUs{0};

void Dbg(const QString &text)
{
    qDebug().noquote() << text;
}

QString Hex(uint32_t v)
{
    return QString::number(v, 16);
}

// Never destroyed with the process, so that a thread still running at
// exit is not torn down under itself.
NetxThreadZyklus<EthernetIP> &zyklus()
{
    // The shutdown waits up to a second for the chip, a start-up step (the
    // ready wait) up to ten.
    static auto *z = new NetxThreadZyklus<EthernetIP>("EtherNet/IP", 15000);
    return *z;
}

// The application ended by itself while the interface stays selected: its
// result goes to FELDBUS_STATUS as a hardware error until a stop.
void SelbstBeendet(uint32_t ergebnis)
{
    // With fRunning already cleared the end was asked for, so it is not reported as an error.
    if (fRunning == 0)
        return;
    NetX_BusState = ergebnis;
    NetX_Beendet = true;
    LogS(QStringLiteral("EtherNet/IP ended by itself: %1").arg(Hex(ergebnis)));
}

void KanalInfoAusgeben(uint32_t index, const CHANNEL_INFORMATION &i)
{
    Dbg(QStringLiteral("Communication Channel# %1 Info:").arg(index));
    // The name comes with a length and is not taken to be zero-terminated; the length is capped at
    // the array size so that a larger value cannot read past it.
    const int n = std::min<int>(i.bFWNameLength, int(sizeof i.abFWName));
    Dbg(QStringLiteral("Firmware : ") + QString::fromLatin1(reinterpret_cast<const char *>(i.abFWName), n));
    Dbg(QStringLiteral("Version  : %1.%2.%3.%4 (build %3)")
            .arg(i.usFWMajor).arg(i.usFWMinor).arg(i.usFWBuild).arg(i.usFWRevision));
    Dbg(QStringLiteral("Date     : %1/%2/%3").arg(i.bFWMonth).arg(i.bFWDay).arg(i.usFWYear));
    Dbg(QStringLiteral("Mailbox  : %1").arg(i.ulMailboxSize));
}

void Durchlauf(qint64 us)
{
    // A negative duration would turn into a huge number in the unsigned conversion and spoil the
    // maximum and the sum, so it counts as 0.
    const uint64_t d = uint64_t(std::max<qint64>(us, 0));
    ++durchlaeufe;
    summeUs += d;
    uint64_t alt = minUs;
    // Lowers the minimum without a lock. When the exchange fails, alt is reloaded with the current
    // value and the comparison is made again: with a stored 500 and d = 300 the 300 goes in,
    // unless another thread has stored 200 meanwhile, which ends the loop.
    while (d < alt && !minUs.compare_exchange_weak(alt, d)) {
    }
    alt = maxUs;
    while (d > alt && !maxUs.compare_exchange_weak(alt, d)) {
    }
}

// Takes the place of App_IODataHandler as the timer callback during shutdown, so that a late tick
// touches no application data.
void LeererTakt(void *) {}

} // namespace

EthernetIP::EthernetIP()
{
    setObjectName(QStringLiteral("ethernetip"));
}

void EthernetIP::run()
{
    // The toolkit must be up before the device is added below. Each failure on the way to the
    // application is passed to SelbstBeendet and ends the thread.
    const int32_t init = cifXTKitInit();
    if (init != CIFX_NO_ERROR) {
        SelbstBeendet(uint32_t(init));
        return;
    }
    // The instance is created on the first run and kept; later runs clear and refill the same
    // object, so its address stays the same.
    if (!geraet)
        geraet = std::make_unique<DEVICEINSTANCE>();
    g_ulTraceLevel = TRACE_LEVEL_DEBUG | TRACE_LEVEL_INFO | TRACE_LEVEL_WARNING | TRACE_LEVEL_ERROR;
    *geraet = DEVICEINSTANCE{};
    geraet->ulDPMSize = 0x10000;
    geraet->pvOSDependent = geraet.get();
    // There is no memory address to give here: the chip's dual-port memory is reached over the
    // serial link that SerialDPM_Init sets up.
    geraet->pbDPM = nullptr;
    // Copying one byte less than the array holds leaves the last byte at the zero from the
    // clearing above, so the name stays terminated even if it were too long.
    std::strncpy(geraet->szName, BOARD, sizeof geraet->szName - 1);
    std::strncpy(geraet->szAlias, BOARD, sizeof geraet->szAlias - 1);

    const int chip = SerialDPM_Init(geraet.get());
    if (chip == NETX_KEIN_CHIP) {
        if (bNetxSpiFehlt())
            LogS(QStringLiteral("EtherNet/IP: no netX51 link, interface stopped"));
        else
            USER_Trace(geraet.get(), TRACE_LEVEL_ERROR, "Serial DPM protocol could not be recognized!)\r\n", 0);
        cifXTKitDeinit();
        SelbstBeendet(NETX_KEINE_HARDWARE);
        return;
    }
    // The chip value is the index into this table, so the order must follow the return values of
    // SerialDPM_Init: 1 prints NETX10, 3 prints NETX51. A new chip type needs an entry here.
    static const char *const namen[] = {"", "NETX10", "NETX50", "NETX51", "NETX100"};
    Dbg(QStringLiteral("Serial DPM protocol detected: %1").arg(QLatin1String(namen[chip])));

    // Done after the chip was recognized, because the toolkit works with the device through the
    // access prepared by SerialDPM_Init.
    const int32_t geraetFehler = cifXTKitAddDevice(geraet.get());
    if (geraetFehler != CIFX_NO_ERROR) {
        cifXTKitDeinit();
        SelbstBeendet(uint32_t(geraetFehler));
        return;
    }
    SelbstBeendet(App_CifXApplicationDemo(BOARD));
}

// Each byte becomes the character with that code, followed by a blank: 0x41 0x42 prints as "A B ".
// Nothing is converted to hex, so control bytes go out as they are.
void EthernetIP::DumpData(const uint8_t *pbData, uint32_t ulLen)
{
    QString zeile;
    for (uint32_t i = 0; i < ulLen; ++i)
        zeile += QChar(pbData[i]) + QLatin1Char(' ');
    Dbg(zeile);
}

// Header fields are printed in decimal and the data in hex. The length field is capped at
// CIFX_MAX_DATA_SIZE, so a wrong length in the header cannot lead the loop beyond abData.
void EthernetIP::DumpPacket(const CIFX_PACKET *ptPacket)
{
    const CIFX_PACKET_HEADER &h = ptPacket->tHeader;
    Dbg(QStringLiteral("Dest   : %1   ID   : %2").arg(h.ulDest).arg(h.ulId));
    Dbg(QStringLiteral("Src    : %1   Sta  : %2").arg(h.ulSrc).arg(h.ulState));
    Dbg(QStringLiteral("DestID : %1   Cmd  : %2").arg(h.ulDestId).arg(h.ulCmd));
    Dbg(QStringLiteral("SrcID  : %1   Ext  : %2").arg(h.ulSrcId).arg(h.ulExt));
    Dbg(QStringLiteral("Len    : %1   Rout : %2").arg(h.ulLen).arg(h.ulRout));
    QString daten = QStringLiteral("Data: ");
    const uint32_t n = std::min<uint32_t>(h.ulLen, CIFX_MAX_DATA_SIZE);
    for (uint32_t i = 0; i < n; ++i)
        daten += QString::number(ptPacket->abData[i], 16) + QLatin1Char(' ');
    Dbg(daten);
}

// ---- Application ----

uint32_t App_CifXApplicationDemo(const char *szBoardName)
{
    Dbg(QStringLiteral("---------- cifX Application Demo ----------"));
    // fRunning was set by the life cycle before it started this thread;
    // setting it here again could undo a stop that came meanwhile.
    APP_DATA_T *app = &g_tAppData;
    // App_AllChannels_Close deletes this object, so each way out of the function has to pass
    // through it. The other slots stay null and are skipped by the steps over all channels.
    app->aptChannels[0] = new APP_COMM_CHANNEL_T{};
    app->aptChannels[0]->tProtocol = g_tRealtimeProtocolHandlers;

    CIFXHANDLE hDriver = nullptr;
    uint32_t lRet = HOSTAL_Init();
    if (lRet != HOSTAL_OK) {
        Dbg(QStringLiteral("ERROR: HOSTAL_INIT failed: ") + Hex(lRet));
        App_AllChannels_Close(app);
        return lRet;
    }
    lRet = uint32_t(xDriverOpen(&hDriver));
    if (lRet != 0) {
        Dbg(QStringLiteral("ERROR: xDriverOpen failed: ") + Hex(lRet));
        App_AllChannels_Close(app);
        return lRet;
    }
    // The dump returns no result, so a failed query in it does not keep the application from
    // starting.
    App_ReadBoardInfo(hDriver, szBoardName, &app->tBoardInfo);

    uint32_t zustand = 0;
    // The start is one chain: the first step that fails leaves its code in lRet and the later ones
    // are not tried. The order matters, as the host state, the timer callback and the
    // configuration all need an open channel whose firmware is ready.
    bool gestartet = false;
    if ((lRet = App_AllChannels_Open(app, hDriver, szBoardName)) != 0) {
        Dbg(QStringLiteral("ERROR: Failed to open communication channels: ") + Hex(lRet));
    } else if ((lRet = App_AllChannels_GetChannelInfo_WaitReady(app)) != 0) {
        Dbg(QStringLiteral("ERROR: communication channel not ready: ") + Hex(lRet));
    } else if ((lRet = uint32_t(xChannelHostState(app->aptChannels[0]->hChannel, CIFX_HOST_STATE_READY, &zustand,
                                                  1000))) != 0) {
        Dbg(QStringLiteral("ERROR: xChannelHostState failed: ") + Hex(lRet));
    } else if ((lRet = HOSTAL_Callback_Register(HOSTAL_CB_TIMER, App_IODataHandler, app)) != HOSTAL_OK ||
               (lRet = HOSTAL_Callbacks_Enable()) != HOSTAL_OK) {
        Dbg(QStringLiteral("Error: HOSTAL_Callback_Register/HOSTAL_Callbacks_Enable failed: ") + Hex(lRet));
    } else if ((lRet = App_AllChannels_Configure(app)) != 0) {
        Dbg(QStringLiteral("Error: A channel failed to configure: ") + Hex(lRet));
    } else {
        gestartet = true;
    }

    // After a failed start the loop is left out, but the shutdown below still runs and closes what
    // was opened.
    if (gestartet) {
        CIFXHANDLE hChannel = app->aptChannels[0]->hChannel;
        QElapsedTimer uhr;
        uhr.start();
        while (fRunning) {
            const qint64 anfang = uhr.nsecsElapsed();
            // An error in serving the mailbox is logged and the loop goes on; it does not reach
            // lRet and so not the result of the application.
            const uint32_t r = App_AllChannels_PacketHandler(app);
            if (r != 0)
                Dbg(QStringLiteral("Error: Protocol_PacketHandler failed: ") + Hex(r));
            // lRet is overwritten in each pass, which is why a normal end returns the last
            // bus-state result. CIFX_DEV_NO_COM_FLAG skips the exchange and becomes the bus state;
            // with another code the exchange is still tried.
            lRet = uint32_t(xChannelBusState(hChannel, CIFX_BUS_STATE_ON, &zustand, 10));
            if (lRet == uint32_t(CIFX_DEV_NO_COM_FLAG))
                NetX_BusState = lRet;
            else
                App_IODataHandler(app);
            // Measured before the pause, so the 10 ms sleep is not part of the duration.
            // Nanoseconds are cut to whole microseconds: 2345678 ns count as 2345.
            Durchlauf((uhr.nsecsElapsed() - anfang) / 1000);
            OS_Sleep(10);
        }
    }

    // Shutdown.
    HOSTAL_Callbacks_Disable();
    // The callback is replaced before the channels are deleted, so the timer no longer leads to
    // App_IODataHandler.
    HOSTAL_Callback_Register(HOSTAL_CB_TIMER, LeererTakt, nullptr);
    if (app->aptChannels[0] && app->aptChannels[0]->hChannel) {
        // The bus goes off first and the host state follows; both calls need the handle, so they
        // come before the channels are closed.
        xChannelBusState(app->aptChannels[0]->hChannel, CIFX_BUS_STATE_OFF, &zustand, 10);
        xChannelHostState(app->aptChannels[0]->hChannel, CIFX_HOST_STATE_NOT_READY, &zustand, 1000);
    }
    App_AllChannels_Close(app);
    // Frees the packet queues and clears the indication handlers. Pkt_Init and
    // Pkt_RegisterIndicationHandler refuse a channel that is still set up, so the next start
    // depends on this.
    Pkt_Deinit();
    cifXTKitDeinit();
    xDriverClose(hDriver);
    Dbg(QStringLiteral(" Application terminated: Status = ") + Hex(lRet));
    Dbg(QString(52, QLatin1Char('-')));
    return lRet;
}

void App_IODataHandler(void *pvAppData)
{
    auto *app = static_cast<APP_DATA_T *>(pvAppData);
    // A closed channel has a null slot or a null handle, and the call then does nothing.
    if (!app || !app->aptChannels[0] || !app->aptChannels[0]->hChannel)
        return;
    CIFXHANDLE h = app->aptChannels[0]->hChannel;
    // Reading goes into a local buffer first, so a failed read leaves the last received data in
    // EIP_recbuf untouched and EIP_user_data is not called.
    uint8_t ein[LESE_LAENGE] = {};
    if (xChannelIORead(h, 0, 0, LESE_LAENGE, ein, 40) == CIFX_NO_ERROR) {
        NetX_BusState = 0;
        std::memcpy(EIPData.EIP_recbuf, ein, LESE_LAENGE);
        EIP_user_data(&EIPData);
    }
    // Written even when the read failed: the scanner then gets the contents EIP_sndbuf had before.
    // The counter rises with each successful write.
    uint8_t aus[SCHREIB_LAENGE] = {};
    std::memcpy(aus, EIPData.EIP_sndbuf, SCHREIB_LAENGE);
    if (xChannelIOWrite(h, 0, 0, SCHREIB_LAENGE, aus, 10) == CIFX_NO_ERROR)
        ++austausche;
}

// ---- Steps over all channels ----

uint32_t App_AllChannels_Open(APP_DATA_T *ptAppData, CIFXHANDLE hDriver, const char *szBoardName)
{
    // The loop index is also the channel number on the board, so slot 0 opens channel 0. Slots
    // without a configuration function are passed over and keep a null handle, by which the later
    // steps skip them.
    for (uint32_t i = 0; i < APP_KANAELE; ++i) {
        APP_COMM_CHANNEL_T *k = ptAppData->aptChannels[i];
        if (!k || !k->tProtocol.pfStartChannelConfiguration)
            continue;
        const int32_t r = xChannelOpen(hDriver, szBoardName, i, &k->hChannel);
        if (r != CIFX_NO_ERROR) {
            // The handle is nulled so that App_AllChannels_Close does not close a channel that
            // never opened. Channels opened before this one stay open until then.
            k->hChannel = nullptr;
            Dbg(QStringLiteral("ERROR: xChannelOpen for %1, channel %2 failed: %3")
                    .arg(QLatin1String(szBoardName)).arg(i).arg(r));
            return uint32_t(r);
        }
    }
    return 0;
}

uint32_t App_AllChannels_GetChannelInfo_WaitReady(APP_DATA_T *ptAppData)
{
    // One time limit covers all channels together; it does not start again for the next one. Each
    // channel is queried at least once, even when the time has run out.
    QElapsedTimer frist;
    frist.start();
    for (uint32_t i = 0; i < APP_KANAELE; ++i) {
        APP_COMM_CHANNEL_T *k = ptAppData->aptChannels[i];
        if (!k || !k->hChannel)
            continue;
        for (;;) {
            const int32_t r = xChannelInfo(k->hChannel, sizeof k->tChannelInfo, &k->tChannelInfo);
            if (r != CIFX_NO_ERROR) {
                Dbg(QStringLiteral("Error querying communication channel information block: 0x%08X ! %1").arg(r));
            } else {
                KanalInfoAusgeben(i, k->tChannelInfo);
                const uint32_t cos = k->tChannelInfo.ulDeviceCOSFlags;
                // Bit 0 is the ready flag. The pattern 0x0BAD0BAD has to be ruled out separately,
                // since its last digit D is binary 1101 and bit 0 alone would pass it as ready.
                if (cos != COS_UNGUELTIG && (cos & 1))
                    break;
            }
            // The firmware may never come up: the wait is bounded and a stop
            // of the interface ends it.
            if (!fRunning || frist.elapsed() > BEREIT_FRIST_MS)
                return r != CIFX_NO_ERROR ? uint32_t(r) : uint32_t(CIFX_DEV_NOT_READY);
            OS_Sleep(10);
        }
    }
    return 0;
}

uint32_t App_AllChannels_Configure(APP_DATA_T *ptAppData)
{
    for (uint32_t i = 0; i < APP_KANAELE; ++i) {
        APP_COMM_CHANNEL_T *k = ptAppData->aptChannels[i];
        if (!k || !k->hChannel || !k->tProtocol.pfStartChannelConfiguration)
            continue;
        // The function gets the whole application data, not its channel. The first failure ends
        // the loop and leaves later channels unconfigured.
        const uint32_t r = k->tProtocol.pfStartChannelConfiguration(ptAppData);
        if (r != 0) {
            Dbg(QStringLiteral("Error: Protocol_StartConfiguration failed: ") + Hex(r));
            return r;
        }
    }
    return 0;
}

uint32_t App_AllChannels_PacketHandler(APP_DATA_T *ptAppData)
{
    uint32_t ergebnis = 0;
    for (uint32_t i = 0; i < APP_KANAELE; ++i) {
        APP_COMM_CHANNEL_T *k = ptAppData->aptChannels[i];
        if (!k || !k->hChannel || !k->tProtocol.pfPacketHandler)
            continue;
        const uint32_t r = k->tProtocol.pfPacketHandler(ptAppData);
        // One failing channel does not keep the others from being served. The first error is kept:
        // results 0, 5 and 7 return 5.
        if (r != 0 && ergebnis == 0)
            ergebnis = r;
    }
    return ergebnis;
}

void App_AllChannels_EventHandler(APP_DATA_T *ptAppData, APP_EVENT_E eEvent, uint32_t ulEventData)
{
    for (APP_COMM_CHANNEL_T *k : ptAppData->aptChannels)
        if (k && k->hChannel && k->tProtocol.pfEventHandler)
            k->tProtocol.pfEventHandler(ptAppData, eEvent, ulEventData);
}

void App_AllChannels_TerminalHandler(APP_DATA_T *ptAppData, const char *szCommand)
{
    for (APP_COMM_CHANNEL_T *k : ptAppData->aptChannels)
        if (k && k->hChannel && k->tProtocol.pfTerminalHandler)
            k->tProtocol.pfTerminalHandler(ptAppData, szCommand);
}

void App_AllChannels_Close(APP_DATA_T *ptAppData)
{
    // The reference lets the assignment below null the slot in the table itself, so a repeated
    // call finds nothing to close or delete. Channels that were allocated but never opened are
    // deleted too.
    for (APP_COMM_CHANNEL_T *&k : ptAppData->aptChannels) {
        if (k && k->hChannel) {
            xChannelClose(k->hChannel);
            k->hChannel = nullptr;
        }
        delete k;
        k = nullptr;
    }
}

// ---- Start-up dumps ----

void App_ReadBoardInfo(CIFXHANDLE hDriver, const char *szBoardName, BOARD_INFORMATION *ptBoardInfo)
{
    DRIVER_INFORMATION treiber{};
    int32_t r = xDriverGetInformation(hDriver, sizeof treiber, &treiber);
    if (r != CIFX_NO_ERROR) {
        Dbg(QStringLiteral("ERROR: xDriverGetInformation failed: ") + Hex(uint32_t(r)));
        return;
    }
    bool gefunden = false;
    // Each step overwrites ptBoardInfo, and the loop stops at the first match, so the structure is
    // left holding the wanted board.
    for (uint32_t i = 0; i < treiber.ulBoardCnt && !gefunden; ++i) {
        r = xDriverEnumBoards(hDriver, i, sizeof *ptBoardInfo, ptBoardInfo);
        if (r != CIFX_NO_ERROR) {
            Dbg(QStringLiteral("ERROR: xDriverEnumBoards failed: ") + Hex(uint32_t(r)));
            return;
        }
        gefunden = std::strncmp(ptBoardInfo->abBoardName, szBoardName, sizeof ptBoardInfo->abBoardName) == 0;
    }
    if (!gefunden)
        return;
    CIFXHANDLE hSys = nullptr;
    r = xSysdeviceOpen(hDriver, szBoardName, &hSys);
    if (r != CIFX_NO_ERROR) {
        Dbg(QStringLiteral("Error opening SystemDevice: ") + Hex(uint32_t(r)));
        return;
    }
    SYSTEM_CHANNEL_SYSTEM_INFO_BLOCK info{};
    r = xSysdeviceInfo(hSys, CIFX_INFO_CMD_SYSTEM_INFO_BLOCK, sizeof info, &info);
    if (r != CIFX_NO_ERROR) {
        Dbg(QStringLiteral("Error querying system information block: ") + Hex(uint32_t(r)));
    } else {
        Dbg(QStringLiteral("System Channel Info Block:"));
        Dbg(QStringLiteral("DPM Size         : %1").arg(info.ulDpmTotalSize));
        Dbg(QStringLiteral("Device Number    : %1").arg(info.ulDeviceNumber));
        Dbg(QStringLiteral("Serial Number    : %1").arg(info.ulSerialNumber));
        Dbg(QStringLiteral("Manufacturer     : %1").arg(info.usManufacturer));
        Dbg(QStringLiteral("Production Date  : %1").arg(info.usProductionDate));
        Dbg(QStringLiteral("Device Class     : %1").arg(info.usDeviceClass));
        Dbg(QStringLiteral("HW Revision      : %1").arg(info.bHwRevision));
        Dbg(QStringLiteral("HW Compatibility : %1").arg(info.bHwCompatibility));
    }
    // Reached after a failed query as well, so the handle of the system device is always given
    // back.
    xSysdeviceClose(hSys);
}

void App_ReadChannelInfo(CIFXHANDLE hChannel, CHANNEL_INFORMATION *ptChannelInfo)
{
    if (xChannelInfo(hChannel, sizeof *ptChannelInfo, ptChannelInfo) == CIFX_NO_ERROR)
        KanalInfoAusgeben(0, *ptChannelInfo);
}

// ---- Life cycle ----

void vFkt_EthernetIPStarten()
{
    zyklus().starten();
}

void vFkt_EthernetIPBeenden()
{
    zyklus().beenden();
}

bool bFkt_EthernetIPLaeuft()
{
    return zyklus().laeuft();
}

bool bFkt_EthernetIPImThread()
{
    return zyklus().imThread();
}

void vEthernetIPAnmelden()
{
    // Filled in completely before it is handed over; the life cycle then reaches this thread
    // through the four function pointers alone.
    sThreadHooks hooks;
    hooks.Starten = vFkt_EthernetIPStarten;
    hooks.Beenden = vFkt_EthernetIPBeenden;
    hooks.Laeuft = bFkt_EthernetIPLaeuft;
    hooks.ImThread = bFkt_EthernetIPImThread;
    vThreadHooksSetzen(THREAD_ETHERNETIP, hooks);
}

sEipStatistik EipStatistik()
{
    // The values are loaded one after another, so a pass that ends meanwhile may show in one and
    // not yet in another. With no passes the minimum is given as 0 instead of UINT64_MAX; a mean
    // is summeUs divided by durchlaeufe, which needs a check for 0.
    const uint64_t n = durchlaeufe;
    return {n, austausche, n ? minUs.load() : 0, maxUs, summeUs};
}

void EipStatistikZuruecksetzen()
{
    durchlaeufe = 0;
    austausche = 0;
    summeUs = 0;
    minUs = UINT64_MAX;
    maxUs = 0;
}
