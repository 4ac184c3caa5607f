#pragma once
// The EtherNet/IP adapter (SIO_PROTOKOLL 13): the thread that owns the
// netX51 chip while EtherNet/IP is selected. It brings up the toolkit and
// the chip (device "QVM"), opens channel 0, has the adapter stack
// configured (EipKonfiguration.h) and then runs the application loop until
// fRunning drops. Each pass serves the mailbox (at most one indication,
// EipIndikationen.h), asks the bus state and, while a scanner holds a
// connection, exchanges the cyclic data: 124 bytes from the scanner
// (assembly 100) through EIP_user_data into 119 bytes to it (assembly 101);
// then it pauses 10 ms.
//
// NetX_BusState, from which the life cycle derives FELDBUS_STATUS:
//
//   | NetX_BusState | While                                                 |
//   |---------------|-------------------------------------------------------|
//   | 0x800C0021    | no scanner connected (the pass exchanged nothing)     |
//   | 0             | a cyclic read succeeded                               |
//   | other         | the code the application ended with by itself; the    |
//   |               | end is marked (NetX_Beendet): FELDBUS_STATUS 1 until  |
//   |               | the interface is stopped, and no new thread starts    |
//   |               | before that                                           |
//
// Threads: the thread is named "ethernetip"; the life cycle starts and ends
// it through the hooks vEthernetIPAnmelden registers. Everything below runs
// in that thread.

#include "Application/Regler/EthernetIP/EipAppDaten.h"
#include "Application/Regler/Profibus/Prozessabbild.h"
#include "Application/Regler/netX51/NetxToolkit.h"

#include <QThread>

#include <cstdint>

class EthernetIP : public QThread {
    Q_OBJECT
public:
    EthernetIP();

    // Diagnostics nothing calls: the bytes as characters with blanks, and a
    // packet's header fields and data.
    static void DumpData(const uint8_t *pbData, uint32_t ulLen);
    static void DumpPacket(const CIFX_PACKET *ptPacket);

protected:
    void run() override;
};

// The exchange buffers of the cyclic mapping.
extern sEIPBuf EIPData;

// The application on board SZBOARD: 0, the code of the step that failed,
// or at a normal end the last bus-state result.
uint32_t App_CifXApplicationDemo(const char *szBoardName);
// One cyclic exchange (channel 0): read 124 bytes (40 ms), map them, write
// the 119 of EIP_sndbuf (10 ms). PVAPPDATA: the application data.
void App_IODataHandler(void *pvAppData);

uint32_t App_AllChannels_Open(APP_DATA_T *ptAppData, CIFXHANDLE hDriver, const char *szBoardName);
uint32_t App_AllChannels_Configure(APP_DATA_T *ptAppData);
uint32_t App_AllChannels_PacketHandler(APP_DATA_T *ptAppData);
void App_AllChannels_EventHandler(APP_DATA_T *ptAppData, APP_EVENT_E eEvent, uint32_t ulEventData);
void App_AllChannels_TerminalHandler(APP_DATA_T *ptAppData, const char *szCommand);
// Waits until every open channel's firmware reports ready: at most 10 s, and
// no longer than fRunning stays set; 0 or the last query's error
// (CIFX_DEV_NOT_READY when the wait ran out).
uint32_t App_AllChannels_GetChannelInfo_WaitReady(APP_DATA_T *ptAppData);
void App_AllChannels_Close(APP_DATA_T *ptAppData);
// The start-up dump of the board (driver, board, system information).
void App_ReadBoardInfo(CIFXHANDLE hDriver, const char *szBoardName, BOARD_INFORMATION *ptBoardInfo);
void App_ReadChannelInfo(CIFXHANDLE hChannel, CHANNEL_INFORMATION *ptChannelInfo);

// The life cycle's hooks: start (caller's priority; not while a previous
// thread still runs), end (clears fRunning and waits for the thread, at most
// 10 s; never from the thread itself), running, and whether the caller is
// the thread.
void vFkt_EthernetIPStarten();
void vFkt_EthernetIPBeenden();
bool bFkt_EthernetIPLaeuft();
bool bFkt_EthernetIPImThread();
// Hands the four to the remote interface's life cycle; once at process
// start, before the first vInitFeldbusse.
void vEthernetIPAnmelden();

// Loop passes and full exchanges since process start, and the duration of
// the passes in microseconds (benchmarks).
struct sEipStatistik {
    uint64_t durchlaeufe, austausche;
    uint64_t minUs, maxUs, summeUs;
};
sEipStatistik EipStatistik();
// Counts afresh (min and max too).
void EipStatistikZuruecksetzen();
