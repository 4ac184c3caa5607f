/*
 * Runs the cyclic exchange between the process image and the netX51 chip in a thread of its own.
 * The thread brings up the toolkit and the device in run, then profinet_main opens the channel,
 * configures the stack, goes on the bus and repeats bus check, read, pn_user_data and write until
 * fRunning is cleared. Two globals are shared with the rest of the program: fRunning is both the
 * running mark and the stop request, NetX_BusState carries the latest state code. The free
 * functions at the end wrap one NetxThreadZyklus object and register it with the life cycle.
 */
#include "Application/Regler/Profinet/Profinet.h"

#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/netX51/NetxThreadZyklus.h"
#include "Application/Regler/Profibus/Prozessabbild.h"
#include "Application/Regler/netX51/SerialDpm.h"
#include "Application/Tools/Log.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cstring>
#include <memory>

namespace {

// run registers the device under this name and the channel and system device are opened by it, so
// all three must use the same text.
const char *const BOARD = "cifX0";
constexpr uint32_t LESE_LAENGE = 132;    // from the IO controller
constexpr uint32_t SCHREIB_LAENGE = 127; // to it (of the 132 configured)
// Includes the first request made before the retry loop. Reaching this count is also what makes
// profinet_main restart the interface at its end.
constexpr int BUS_ON_VERSUCHE = 100;

// Kept for all runs of the thread; only the running thread touches them.
std::unique_ptr<DEVICEINSTANCE> geraet;
sPnBuf ProfinetData;

// Atomic because the thread counts while other threads may read. It is not reset between runs and
// wraps to 0 after 4294967295.
std::atomic<T_UNSIGNED32> zyklen{0};

void debug(const QString &zeile)
{
    qDebug().noquote() << zeile;
}

// The cast to unsigned makes a negative driver code print as its bit pattern: -2146697198 gives
// "800C0012". The callers write the "0x" themselves, since toUpper would turn it into "0X".
QString hex8(int32_t code)
{
    return QStringLiteral("%1").arg(uint32_t(code), 8, 16, QLatin1Char('0')).toUpper();
}

// ---- Thread objects ----

// Never destroyed with the process, so that a thread still running at
// exit is not torn down under itself.
NetxThreadZyklus<Profinet> &zyklus()
{
    // The end sequence may wait about 1 s for the chip, a start-up step a few
    // seconds more.
    static auto *z = new NetxThreadZyklus<Profinet>("PROFINET", 10000);
    return *z;
}

} // namespace

Profinet::Profinet()
{
    setObjectName(QStringLiteral("profinet"));
}

// Every failure after cifXTKitInit has to undo it with cifXTKitDeinit before returning. Once
// profinet_main is entered, that duty passes to it, so nothing may be cleaned up here after the
// call.
void Profinet::run()
{
    // The life cycle has set fRunning for this thread before starting it;
    // an end before the exchange clears it, so that FELDBUS_STATUS shows no
    // running interface and the next selection starts a new thread.
    if (cifXTKitInit() != CIFX_NO_ERROR) {
        fRunning = 0;
        return;
    }
    // Allocated once and reused by later runs; the assignment below clears what the last run left
    // in it before the fields are set again.
    if (!geraet)
        geraet = std::make_unique<DEVICEINSTANCE>();
    g_ulTraceLevel = TRACE_LEVEL_DEBUG | TRACE_LEVEL_INFO | TRACE_LEVEL_WARNING | TRACE_LEVEL_ERROR;
    *geraet = DEVICEINSTANCE{};
    geraet->ulDPMSize = 0x10000;
    geraet->pvOSDependent = geraet.get();
    geraet->pbDPM = nullptr;
    // At most size - 1 bytes are copied into the freshly cleared instance, so the name keeps its
    // terminating zero.
    std::strncpy(geraet->szName, BOARD, sizeof geraet->szName - 1);

    const int chip = SerialDPM_Init(geraet.get());
    if (chip == NETX_KEIN_CHIP) {
        // Two causes are told apart: a missing link is published in NetX_BusState and logged,
        // while a link without a recognised chip is only traced.
        if (bNetxSpiFehlt()) {
            NetX_BusState = NETX_KEINE_HARDWARE;
            LogS(QStringLiteral("PROFINET: no netX51 link, interface stopped"));
        } else {
            USER_Trace(geraet.get(), TRACE_LEVEL_ERROR, "Serial DPM protocol could not be recognized!)\r\n", 0);
        }
        cifXTKitDeinit();
        fRunning = 0;
        return;
    }
    // Indexed by the code SerialDPM_Init returned, so the order must follow the chip codes and a
    // new code needs its own entry.
    static const char *const namen[] = {"", "NETX10", "NETX50", "NETX51", "NETX100"};
    debug(QStringLiteral("Serial DPM protocol detected: %1").arg(QLatin1String(namen[chip])));

    if (cifXTKitAddDevice(geraet.get()) != CIFX_NO_ERROR) {
        cifXTKitDeinit();
        fRunning = 0;
        return;
    }
    profinet_main();
}

// Each start-up step is nested in the success of the one before, and all paths meet in the common
// end, which closes whatever was opened. lRet carries the result that is published and returned
// there.
T_INTEGER32 Profinet::profinet_main()
{
    int iErrCnt = 0;
    CIFXHANDLE hDriver = nullptr;
    CIFXHANDLE hChannel = nullptr;
    uint8_t lesen[LESE_LAENGE] = {};
    uint8_t schreiben[SCHREIB_LAENGE] = {};
    // make_unique zeroes the packets, so header fields that are not set later go out as 0.
    auto cfgReq = std::make_unique<CIFX_PACKET>();
    auto cfgCnf = std::make_unique<CIFX_PACKET>();
    auto ipReq = std::make_unique<CIFX_PACKET>();
    auto ipCnf = std::make_unique<CIFX_PACKET>();
    uint32_t zustand = 0;
    // fRunning was set by the life cycle when it started this thread; it is
    // not set again here, so that a stop during the start-up holds.

    int32_t lRet = xDriverOpen(&hDriver);
    if (lRet != CIFX_NO_ERROR) {
        // A null handle tells the end that there is nothing to close; the same holds for hChannel
        // below.
        hDriver = nullptr;
    } else if ((lRet = xChannelOpen(hDriver, BOARD, 0, &hChannel)) != CIFX_NO_ERROR) {
        hChannel = nullptr;
        debug(QStringLiteral("Error opening Channel: 0x%1").arg(hex8(lRet)));
    } else {
        CHANNEL_INFORMATION kanal{};
        // The channel and board queries only feed the debug output. They use their own result r,
        // so that a failed query neither stops the start nor replaces the code in lRet.
        int32_t r = xChannelInfo(hChannel, sizeof kanal, &kanal);
        if (r != CIFX_NO_ERROR) {
            debug(QStringLiteral("Error querying system information block: 0x%1 !").arg(hex8(r)));
        } else {
            BOARD_INFORMATION board{};
            r = xDriverEnumBoards(hDriver, 0, sizeof board, &board);
            if (r != CIFX_NO_ERROR) {
                debug(QStringLiteral("Error querying board information block: 0x%1 !").arg(hex8(r)));
            } else {
                debug(QStringLiteral("Communication Channel Info: "));
                debug(QStringLiteral("Device Number    : %1").arg(kanal.ulDeviceNumber));
                debug(QStringLiteral("Serial Number    : %1").arg(kanal.ulSerialNumber));
                debug(QStringLiteral("FW Version       : %1.%2.%3 build %4")
                          .arg(kanal.usFWMajor)
                          .arg(kanal.usFWMinor)
                          .arg(kanal.usFWRevision)
                          .arg(kanal.usFWBuild));
                debug(QStringLiteral("FW Date          : %1/%2/%3").arg(kanal.bFWMonth).arg(kanal.bFWDay).arg(kanal.usFWYear));
                debug(QStringLiteral("Mailbox Size     : %1").arg(kanal.ulMailboxSize));
            }
        }

        SysdeviceDemo(hDriver, BOARD);
        xChannelHostState(hChannel, CIFX_HOST_STATE_READY, &zustand, 1000);

        // The configuration goes out before the channel initialisation, which restarts the stack
        // with it. No result is evaluated here; the bus-on request that follows decides whether
        // the start succeeded.
        SetConfigParamsPkt(cfgReq.get());
        Anfrage(hChannel, cfgReq.get(), cfgCnf.get());
        xChannelReset(hChannel, CIFX_CHANNELINIT, 3000);

        // Going on the bus: while the stack does not run, up to 100 requests.
        bool ende = false;
        // Starts at 1 for the request on the next line. If the stack never runs, 99 passes of the
        // loop bring it to 100 and end the attempts.
        iErrCnt = 1;
        lRet = xChannelBusState(hChannel, CIFX_BUS_STATE_ON, &zustand, 10);
        // Replaces the code left by an earlier run and stays visible until the cycle publishes its
        // own first state.
        NetX_BusState = uint32_t(CIFX_DEV_NOT_RUNNING);
        while (lRet == CIFX_DEV_NOT_RUNNING) {
            // A stop during the start-up ends here with lRet still CIFX_DEV_NOT_RUNNING and
            // iErrCnt below 100, so the interface is not restarted against the stop request.
            if (!fRunning) {
                debug(QStringLiteral("Error setting application COS bus on flag: 0x%1").arg(hex8(CIFX_DEV_NOT_RUNNING)));
                ende = true;
                break;
            }
            ++iErrCnt;
            lRet = xChannelBusState(hChannel, CIFX_BUS_STATE_ON, &zustand, 10);
            NetX_BusState = uint32_t(CIFX_DEV_NOT_RUNNING);
            if (iErrCnt >= BUS_ON_VERSUCHE) {
                fRunning = 0; // give up; the end restarts the interface
                if (lRet == CIFX_DEV_NOT_RUNNING) {
                    debug(QStringLiteral("Error setting application COS bus on flag: 0x%1").arg(hex8(lRet)));
                    ende = true;
                }
                break;
            }
        }
        // CIFX_DEV_NO_COM_FLAG is no error at this point: the stack runs but no controller is
        // connected yet, and the cycle below waits for one.
        if (!ende && lRet != CIFX_NO_ERROR && lRet != CIFX_DEV_NO_COM_FLAG) {
            debug(QStringLiteral("Error setting application COS bus on flag: 0x%1").arg(hex8(lRet)));
            ende = true;
        }
        if (!ende) {
            // Asks for the IP address with an empty data part. The answer is only dumped for
            // diagnosis; the cycle does not use it.
            ipReq->tHeader.ulDest = 0x20;
            ipReq->tHeader.ulLen = 0;
            ipReq->tHeader.ulCmd = PNS_IF_GET_IP_ADDR_REQ;
            Anfrage(hChannel, ipReq.get(), ipCnf.get());

            // The cycle: one exchange per pass, then 100 ms. Without a
            // controller (or with the stack stopped) it waits, polling every
            // 10 ms.
            while (fRunning) {
                lRet = xChannelBusState(hChannel, CIFX_BUS_STATE_ON, &zustand, 10);
                // Only these two codes mean waiting. With any other code the pass goes on to the
                // read, whose result then decides.
                if (lRet == CIFX_DEV_NO_COM_FLAG || lRet == CIFX_DEV_NOT_RUNNING) {
                    Veroeffentlichen(lRet);
                    OS_Sleep(10);
                    continue;
                }
                lRet = xChannelIORead(hChannel, 0, 0, LESE_LAENGE, lesen, 40);
                if (lRet != CIFX_NO_ERROR) {
                    debug(QStringLiteral("Error reading IO Data area: 0x%1").arg(hex8(lRet)));
                    // On true, lRet holds a waiting code and the next pass asks for the bus state
                    // again. On false it still holds the transfer error, which becomes the end
                    // code.
                    if (VerbindungVerloren(hChannel, lRet))
                        continue;
                    break;
                }
                Veroeffentlichen(CIFX_NO_ERROR);
                // pn_user_data works on the shared image, so the received bytes must be in place
                // before the call and the bytes to send are taken out after it.
                std::memcpy(ProfinetData.pn_recbuf, lesen, LESE_LAENGE);
                pn_user_data(&ProfinetData);
                std::memcpy(schreiben, ProfinetData.pn_sndbuf, SCHREIB_LAENGE);
                lRet = xChannelIOWrite(hChannel, 0, 0, SCHREIB_LAENGE, schreiben, 10);
                if (lRet != CIFX_NO_ERROR) {
                    debug(QStringLiteral("Error writing to IO Data area: 0x%1").arg(hex8(lRet)));
                    if (VerbindungVerloren(hChannel, lRet))
                        continue;
                    break;
                }
                // Reached only when both read and write succeeded; waiting and failed passes are
                // not counted.
                ++zyklen;
                OS_Sleep(100);
            }
        }
    }

    // The end: bus off and host not ready, then everything closed.
    if (hChannel) {
        // The results of the closing calls are dropped on purpose of keeping lRet, the code the
        // exchange ended with, for NetX_BusState and the return value.
        xChannelBusState(hChannel, CIFX_BUS_STATE_OFF, &zustand, 10);
        xChannelHostState(hChannel, CIFX_HOST_STATE_NOT_READY, &zustand, 1000);
        xChannelClose(hChannel);
    }
    if (hDriver)
        xDriverClose(hDriver);
    cifXTKitDeinit();
    NetX_BusState = uint32_t(lRet);
    fRunning = 0;
    debug(QStringLiteral(" State = 0x%1 !").arg(hex8(lRet)));
    debug(QString(52, QLatin1Char('-')));
    // Comes last because the new thread opens the same device, which must be released first. Only
    // the bus-on loop can bring iErrCnt to this limit.
    if (iErrCnt >= BUS_ON_VERSUCHE)
        vInitFeldbusse(); // with PROFINET still selected: a fresh thread
    return lRet;
}

void Profinet::Veroeffentlichen(int32_t zustand)
{
    // The old state must be compared before it is overwritten. Only a change into or out of 0 is
    // logged: 0 to 0x800C0021 gives a line, 0x800C0012 to 0x800C0021 does not.
    const bool austausch = zustand == CIFX_NO_ERROR;
    if (austausch != (NetX_BusState == 0))
        LogS(austausch ? QStringLiteral("PROFINET: data exchange with the IO controller")
                       : QStringLiteral("PROFINET: no IO controller (0x%1), waiting").arg(hex8(zustand)));
    NetX_BusState = uint32_t(zustand);
}

// Asks for the bus state once more to tell a lost connection from a failed chip. Example: the read
// fails but the request returns 0; lRet then becomes 0x800C0021 and the cycle waits. lRet is left
// untouched when the result is false.
bool Profinet::VerbindungVerloren(CIFXHANDLE hChannel, int32_t &lRet)
{
    uint32_t zustand = 0;
    const int32_t bus = xChannelBusState(hChannel, CIFX_BUS_STATE_ON, &zustand, 10);
    if (bus != CIFX_NO_ERROR && bus != CIFX_DEV_NO_COM_FLAG && bus != CIFX_DEV_NOT_RUNNING)
        return false; // the chip itself does not answer: the end
    // The chip answers: the controller (or the stack) went away between the
    // bus-state check and the transfer. Back to waiting for it.
    lRet = bus == CIFX_DEV_NOT_RUNNING ? CIFX_DEV_NOT_RUNNING : CIFX_DEV_NO_COM_FLAG;
    Veroeffentlichen(lRet);
    // The caller continues its loop at once, so this pause keeps repeated failures from spinning.
    OS_Sleep(10);
    return true;
}

// The next packet in the mailbox is taken as the answer, so requests must run one after the other.
// After a failed send nothing is fetched, and after any failure the caller's answer packet is not
// dumped.
void Profinet::Anfrage(CIFXHANDLE hChannel, CIFX_PACKET *anfrage, CIFX_PACKET *antwort)
{
    int32_t r = xChannelPutPacket(hChannel, anfrage, 1000);
    if (r != CIFX_NO_ERROR) {
        debug(QStringLiteral("Error sending packet to device: 0x%1").arg(hex8(r)));
        return;
    }
    debug(QStringLiteral("Send Packet: "));
    DumpPacket(anfrage);
    r = xChannelGetPacket(hChannel, sizeof *antwort, antwort, 1000);
    if (r != CIFX_NO_ERROR) {
        debug(QStringLiteral("Error getting packet from device: 0x%1").arg(hex8(r)));
        return;
    }
    debug(QStringLiteral("Received Packet: "));
    DumpPacket(antwort);
}

// Reads the info block, then sends one packet and fetches the answer, printing the mailbox state
// around each step. A failed info query does not end it, and the result of the packet exchange
// then replaces that code.
T_INTEGER32 Profinet::SysdeviceDemo(CIFXHANDLE hDriver, const char *szBoard)
{
    debug(QStringLiteral("---------- System Device handling demo ----------"));
    CIFXHANDLE hSys = nullptr;
    int32_t lRet = xSysdeviceOpen(hDriver, szBoard, &hSys);
    if (lRet != CIFX_NO_ERROR) {
        debug(QStringLiteral("Error opening SystemDevice!"));
        debug(QStringLiteral(" State = 0x%1").arg(hex8(lRet)));
        return lRet;
    }
    SYSTEM_CHANNEL_SYSTEM_INFO_BLOCK info{};
    lRet = xSysdeviceInfo(hSys, CIFX_INFO_CMD_SYSTEM_INFO_BLOCK, sizeof info, &info);
    if (lRet != CIFX_NO_ERROR) {
        debug(QStringLiteral("Error querying system information block"));
    } else {
        debug(QStringLiteral("System Channel Info Block:"));
        debug(QStringLiteral("DPM Size : %1").arg(info.ulDpmTotalSize));
        debug(QStringLiteral("Device Number : %1").arg(info.ulDeviceNumber));
        debug(QStringLiteral("Serial Number : %1").arg(info.ulSerialNumber));
        debug(QStringLiteral("Manufacturer : %1").arg(info.usManufacturer));
        debug(QStringLiteral("Production Date : %1").arg(info.usProductionDate));
        debug(QStringLiteral("Device Class : %1").arg(info.usDeviceClass));
        debug(QStringLiteral("HW Revision : %1").arg(info.bHwRevision));
        debug(QStringLiteral("HW Compatibility : %1").arg(info.bHwCompatibility));
    }
    uint32_t empfang = 0, senden = 0;
    auto mailbox = [&] {
        xSysdeviceGetMBXState(hSys, &empfang, &senden);
        debug(QStringLiteral("System Mailbox State: MaxSend = %1\r\nPending Receive = %2").arg(senden).arg(empfang));
    };
    mailbox();
    // Sent with all fields zero. The same buffer receives the answer, so the request has to be
    // dumped before the fetch overwrites it.
    auto paket = std::make_unique<CIFX_PACKET>();
    lRet = xSysdevicePutPacket(hSys, paket.get(), 100);
    if (lRet != CIFX_NO_ERROR) {
        debug(QStringLiteral("Error sending packet to device!"));
    } else {
        debug(QStringLiteral("Send Packet:"));
        DumpPacket(paket.get());
        mailbox();
        lRet = xSysdeviceGetPacket(hSys, sizeof *paket, paket.get(), 100);
        if (lRet != CIFX_NO_ERROR) {
            debug(QStringLiteral("Error getting packet from device!"));
        } else {
            debug(QStringLiteral("Received Packet:"));
            DumpPacket(paket.get());
            mailbox();
        }
    }
    // Every path after a successful open comes through here, so the handle is closed whatever
    // failed above.
    xSysdeviceClose(hSys);
    debug(QStringLiteral(" State = 0x%1").arg(hex8(lRet)));
    return lRet;
}

void Profinet::DumpPacket(const CIFX_PACKET *p)
{
    const CIFX_PACKET_HEADER &h = p->tHeader;
    // Header fields are printed in decimal, the data bytes in hexadecimal: the configuration
    // command 0x1FE2 appears as 8162.
    debug(QStringLiteral("Dest   : %1   ID   : %2").arg(h.ulDest).arg(h.ulId));
    debug(QStringLiteral("Src    : %1   Sta  : %2").arg(h.ulSrc).arg(h.ulState));
    debug(QStringLiteral("DestID : %1   Cmd  : %2").arg(h.ulDestId).arg(h.ulCmd));
    debug(QStringLiteral("SrcID  : %1   Ext  : %2").arg(h.ulSrcId).arg(h.ulExt));
    debug(QStringLiteral("Len    : %1   Rout : %2").arg(h.ulLen).arg(h.ulRout));
    debug(QStringLiteral("Data: "));
    // The length comes from the chip: never beyond the packet.
    DumpData(p->abData, std::min<uint32_t>(h.ulLen, CIFX_MAX_DATA_SIZE));
}

void Profinet::DumpData(const uint8_t *pbData, uint32_t ulDataLen)
{
    QString zeile;
    // Three characters per byte are the most needed, two digits and a blank; values below 16 take
    // one digit, so 0x0A gives "a ".
    zeile.reserve(int(ulDataLen) * 3);
    for (uint32_t i = 0; i < ulDataLen; ++i)
        zeile += QString::number(pbData[i], 16) + QLatin1Char(' ');
    debug(zeile);
}

// ---- Life cycle ----

void vFkt_ProfinetStarten()
{
    zyklus().starten();
}

void vFkt_ProfinetBeenden()
{
    zyklus().beenden();
}

bool bFkt_ProfinetLaeuft()
{
    return zyklus().laeuft();
}

// Needed because profinet_main itself calls vInitFeldbusse, and a thread must not wait for its own
// end.
bool bFkt_ProfinetImThread()
{
    return zyklus().imThread();
}

// Fills all four hooks before handing them over, under the key THREAD_PROFINET.
void vProfinetAnmelden()
{
    sThreadHooks hooks;
    hooks.Starten = vFkt_ProfinetStarten;
    hooks.Beenden = vFkt_ProfinetBeenden;
    hooks.Laeuft = bFkt_ProfinetLaeuft;
    hooks.ImThread = bFkt_ProfinetImThread;
    vThreadHooksSetzen(THREAD_PROFINET, hooks);
}

T_UNSIGNED32 u32ProfinetZyklen()
{
    return zyklen;
}
