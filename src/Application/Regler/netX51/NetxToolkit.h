#pragma once
// The communication chip's toolkit: the operations the PROFINET and
// EtherNet/IP threads call to drive the netX51, the records they exchange
// with it and its result codes; then what the toolkit needs of this board
// (operating-system hooks, user callbacks, trace).
//
// These are our own declarations. The host build links our stand-in
// (Toolkit/), which implements exactly these operations over the DPM
// layout of NetxDpm.h through the device instance's two access operations
// (pfnHwIfRead, pfnHwIfWrite, set up by SerialDPM_Init). A device build can
// link the chip maker's toolkit instead (CMake: ZRP2_CIFX_TOOLKIT).
//
// Every operation gives CIFX_NO_ERROR (0) for success, else a 32-bit error
// code (shown as eight hexadecimal digits). Time-outs are milliseconds,
// measured with OS_GetMilliSecCounter.
//
// Thread: one thread at a time (the running chip interface thread); the
// toolkit keeps plain state without locks.

#include <cstdint>

// ---- Result codes ----

constexpr int32_t CIFX_NO_ERROR = 0;
constexpr int32_t CIFX_INVALID_POINTER = int32_t(0x800A0001);
constexpr int32_t CIFX_INVALID_BOARD = int32_t(0x800A0002);
constexpr int32_t CIFX_INVALID_CHANNEL = int32_t(0x800A0003);
constexpr int32_t CIFX_INVALID_HANDLE = int32_t(0x800A0004);
constexpr int32_t CIFX_INVALID_PARAMETER = int32_t(0x800A0005);
// Also the status of an answer to a command the receiver does not know.
constexpr int32_t CIFX_INVALID_COMMAND = int32_t(0x800A0006);
constexpr int32_t CIFX_INVALID_BUFFERSIZE = int32_t(0x800A0007);
constexpr int32_t CIFX_INVALID_ACCESS_SIZE = int32_t(0x800A0008);
constexpr int32_t CIFX_FUNCTION_FAILED = int32_t(0x800A0009);
constexpr int32_t CIFX_DRV_NOT_INITIALIZED = int32_t(0x800B0001);
constexpr int32_t CIFX_DRV_INIT_STATE_ERROR = int32_t(0x800B0002);
constexpr int32_t CIFX_DRV_NO_MEMORY = int32_t(0x800B0003);
constexpr int32_t CIFX_DRV_INIT_FAILED = int32_t(0x800B0031); // failed to initialise the device
constexpr int32_t CIFX_DEV_DPM_ACCESS_ERROR = int32_t(0x800C0010); // no chip or no valid DPM
constexpr int32_t CIFX_DEV_NOT_READY = int32_t(0x800C0011);
constexpr int32_t CIFX_DEV_NOT_RUNNING = int32_t(0x800C0012);     // protocol stack not running
constexpr int32_t CIFX_DEV_MAILBOX_FULL = int32_t(0x800C0017);
constexpr int32_t CIFX_DEV_PUT_TIMEOUT = int32_t(0x800C0018);
constexpr int32_t CIFX_DEV_GET_NO_PACKET = int32_t(0x800C0019);   // nothing within the time-out
constexpr int32_t CIFX_DEV_MAILBOX_TOO_SHORT = int32_t(0x800C001A);
constexpr int32_t CIFX_DEV_RESET_TIMEOUT = int32_t(0x800C001B);
constexpr int32_t CIFX_DEV_NO_COM_FLAG = int32_t(0x800C0021);     // no connection
constexpr int32_t CIFX_DEV_EXCHANGE_FAILED = int32_t(0x800C0022);
constexpr int32_t CIFX_DEV_EXCHANGE_TIMEOUT = int32_t(0x800C0023);
constexpr int32_t CIFX_DEV_BUS_STATE_ON_TIMEOUT = int32_t(0x800C0025);
constexpr int32_t CIFX_DEV_BUS_STATE_OFF_TIMEOUT = int32_t(0x800C0026);
constexpr int32_t CIFX_DEV_HOST_STATE_TIMEOUT = int32_t(0x800C0027);

// ---- Commands and sizes ----

constexpr uint32_t CIFX_BUS_STATE_OFF = 0;
constexpr uint32_t CIFX_BUS_STATE_ON = 1;
constexpr uint32_t CIFX_BUS_STATE_GETSTATE = 2;
constexpr uint32_t CIFX_HOST_STATE_NOT_READY = 0;
constexpr uint32_t CIFX_HOST_STATE_READY = 1;
constexpr uint32_t CIFX_SYSTEMSTART = 1;
constexpr uint32_t CIFX_CHANNELINIT = 2;
constexpr uint32_t CIFX_INFO_CMD_SYSTEM_INFO_BLOCK = 2;
constexpr uint32_t CIFX_MAX_PACKET_SIZE = 1596;
constexpr uint32_t CIFX_MAX_DATA_SIZE = 1556;
constexpr uint32_t CIFX_MAX_FILE_NAME_LENGTH = 260;

// Trace levels (g_ulTraceLevel is a mask of them).
constexpr uint32_t TRACE_LEVEL_DEBUG = 0x01;
constexpr uint32_t TRACE_LEVEL_INFO = 0x02;
constexpr uint32_t TRACE_LEVEL_WARNING = 0x04;
constexpr uint32_t TRACE_LEVEL_ERROR = 0x08;

using CIFXHANDLE = void *;

// ---- Records ----

#pragma pack(push, 1)

// A mailbox packet: a 40-byte header and up to 1556 data bytes. A
// confirmation carries its request's command plus 1, an indication an even
// command; ulId pairs a confirmation with its request.
struct CIFX_PACKET_HEADER {
    uint32_t ulDest;
    uint32_t ulSrc;
    uint32_t ulDestId;
    uint32_t ulSrcId;
    uint32_t ulLen;   // data bytes behind the header
    uint32_t ulId;
    uint32_t ulState; // status of a confirmation
    uint32_t ulCmd;
    uint32_t ulExt;
    uint32_t ulRout;
};
struct CIFX_PACKET {
    CIFX_PACKET_HEADER tHeader;
    uint8_t abData[CIFX_MAX_DATA_SIZE];
};

struct DRIVER_INFORMATION {
    char abDriverVersion[32];
    uint32_t ulBoardCnt;
};

// The system information block (48 bytes).
struct SYSTEM_CHANNEL_SYSTEM_INFO_BLOCK {
    uint8_t abCookie[4];
    uint32_t ulDpmTotalSize;
    uint32_t ulDeviceNumber;
    uint32_t ulSerialNumber;
    uint16_t ausHwOptions[4];
    uint16_t usManufacturer;
    uint16_t usProductionDate;
    uint32_t ulLicenseFlags1;
    uint32_t ulLicenseFlags2;
    uint16_t usNetxLicenseID;
    uint16_t usNetxLicenseFlags;
    uint16_t usDeviceClass;
    uint8_t bHwRevision;
    uint8_t bHwCompatibility;
    uint32_t ulReserved;
};

// One board (109 bytes).
struct BOARD_INFORMATION {
    int32_t lBoardError;
    char abBoardName[16];
    char abBoardAlias[16];
    uint32_t ulBoardID;
    uint32_t ulSystemError;
    uint32_t ulPhysicalAddress;
    uint32_t ulIrqNumber;
    uint8_t bIrqEnabled;
    uint32_t ulChannelCnt;
    uint32_t ulDpmTotalSize;
    SYSTEM_CHANNEL_SYSTEM_INFO_BLOCK tSystemInfo;
};

// One communication channel (164 bytes).
struct CHANNEL_INFORMATION {
    char abBoardName[16];
    char abBoardAlias[16];
    uint32_t ulDeviceNumber;
    uint32_t ulSerialNumber;
    uint16_t usFWMajor;
    uint16_t usFWMinor;
    uint16_t usFWBuild;
    uint16_t usFWRevision;
    uint8_t bFWNameLength;
    uint8_t abFWName[63];
    uint16_t usFWYear;
    uint8_t bFWMonth;
    uint8_t bFWDay;
    uint32_t ulChannelError;
    uint32_t ulOpenCnt;
    uint32_t ulPutPacketCnt;
    uint32_t ulGetPacketCnt;
    uint32_t ulMailboxSize;
    uint32_t ulIOInAreaCnt;
    uint32_t ulIOOutAreaCnt;
    uint32_t ulHskSize;
    uint32_t ulNetxFlags;
    uint32_t ulHostFlags;
    uint32_t ulHostCOSFlags;
    uint32_t ulDeviceCOSFlags;
};

#pragma pack(pop)

static_assert(sizeof(CIFX_PACKET) == CIFX_MAX_PACKET_SIZE, "packet layout");
static_assert(sizeof(SYSTEM_CHANNEL_SYSTEM_INFO_BLOCK) == 48, "system info block");
static_assert(sizeof(BOARD_INFORMATION) == 109, "board information");
static_assert(sizeof(CHANNEL_INFORMATION) == 164, "channel information");

// ---- The device instance ----

struct DEVICEINSTANCE;
// A DPM access: ULDPMADDR is the offset in the DPM (the DPM is not mapped).
// The read gives PVDATA back, the write the address.
using PFN_HWIF_MEMCPY = void *(*)(DEVICEINSTANCE *ptDevice, uint32_t ulDpmAddr, void *pvData, uint32_t ulLen);

// The toolkit's record of one board. The owner clears it and fills in the
// DPM size, its OS pointer and the name; SerialDPM_Init the access
// operations; the toolkit the rest.
struct DEVICEINSTANCE {
    uint32_t ulDPMSize = 0;
    void *pvOSDependent = nullptr;
    uint8_t *pbDPM = nullptr;        // null: the DPM is reached through the access operations
    int fPCICard = 0;
    char szName[16] = {};            // board name, e.g. "cifX0"
    char szAlias[16] = {};           // given by USER_GetAliasName
    PFN_HWIF_MEMCPY pfnHwIfRead = nullptr;
    PFN_HWIF_MEMCPY pfnHwIfWrite = nullptr;
    void *pvToolkit = nullptr;       // the toolkit's own state of this board
};

// ---- Toolkit operations ----

// Prepares the toolkit (calls OS_Init). cifXTKitDeinit releases every board
// and the toolkit (calls OS_Deinit).
int32_t cifXTKitInit();
void cifXTKitDeinit();
// Starts the board behind PTDEVINSTANCE (DPM size, access operations set)
// and registers it under its name and alias. The instance must outlive the
// registration (until cifXTKitDeinit).
int32_t cifXTKitAddDevice(DEVICEINSTANCE *ptDevInstance);

int32_t xDriverOpen(CIFXHANDLE *phDriver);
int32_t xDriverClose(CIFXHANDLE hDriver);
int32_t xDriverGetInformation(CIFXHANDLE hDriver, uint32_t ulSize, void *pvDriverInfo);
// BOARD_INFORMATION of board ULBOARD (0 the first).
int32_t xDriverEnumBoards(CIFXHANDLE hDriver, uint32_t ulBoard, uint32_t ulSize, void *pvBoardInfo);

// Communication channel ULCHANNEL of the board named (or aliased) SZBOARD.
int32_t xChannelOpen(CIFXHANDLE hDriver, const char *szBoard, uint32_t ulChannel, CIFXHANDLE *phChannel);
int32_t xChannelClose(CIFXHANDLE hChannel);
// CHANNEL_INFORMATION (at most ULSIZE bytes of it).
int32_t xChannelInfo(CIFXHANDLE hChannel, uint32_t ulSize, void *pvChannelInfo);
// Application ready (1) or not (0); waits up to ULTIMEOUT for the chip to
// take it. *PULSTATE: the state now.
int32_t xChannelHostState(CIFXHANDLE hChannel, uint32_t ulCmd, uint32_t *pulState, uint32_t ulTimeout);
// Bus on (1), off (0) or only its state (2). With "on": CIFX_DEV_NOT_RUNNING
// while the protocol stack does not run, CIFX_DEV_NO_COM_FLAG while no
// controller holds a connection, 0 while data are exchanged. Any command:
// CIFX_DEV_NOT_READY while the channel does not show itself ready.
int32_t xChannelBusState(CIFXHANDLE hChannel, uint32_t ulCmd, uint32_t *pulState, uint32_t ulTimeout);
// CIFX_CHANNELINIT restarts the channel (its configuration is taken anew).
int32_t xChannelReset(CIFXHANDLE hChannel, uint32_t ulResetMode, uint32_t ulTimeout);
// The channel mailbox: one packet each way at a time.
int32_t xChannelPutPacket(CIFXHANDLE hChannel, CIFX_PACKET *ptSendPkt, uint32_t ulTimeout);
// CIFX_DEV_GET_NO_PACKET when none came within ULTIMEOUT; a packet longer
// than ULSIZE is taken out of the mailbox and refused.
int32_t xChannelGetPacket(CIFXHANDLE hChannel, uint32_t ulSize, CIFX_PACKET *ptRecvPkt, uint32_t ulTimeout);
// The cyclic data of area ULAREANUMBER (0): the whole length or an error.
int32_t xChannelIORead(CIFXHANDLE hChannel, uint32_t ulAreaNumber, uint32_t ulOffset, uint32_t ulDataLen,
                       void *pvData, uint32_t ulTimeout);
int32_t xChannelIOWrite(CIFXHANDLE hChannel, uint32_t ulAreaNumber, uint32_t ulOffset, uint32_t ulDataLen,
                        const void *pvData, uint32_t ulTimeout);

// The system device of the board.
int32_t xSysdeviceOpen(CIFXHANDLE hDriver, const char *szBoard, CIFXHANDLE *phSysdevice);
int32_t xSysdeviceClose(CIFXHANDLE hSysdevice);
// CIFX_INFO_CMD_SYSTEM_INFO_BLOCK: SYSTEM_CHANNEL_SYSTEM_INFO_BLOCK.
int32_t xSysdeviceInfo(CIFXHANDLE hSysdevice, uint32_t ulCmd, uint32_t ulSize, void *pvInfo);
// Packets waiting for the host and free places for packets to the chip.
int32_t xSysdeviceGetMBXState(CIFXHANDLE hSysdevice, uint32_t *pulRecvPktCount, uint32_t *pulSendPktCount);
int32_t xSysdevicePutPacket(CIFXHANDLE hSysdevice, CIFX_PACKET *ptSendPkt, uint32_t ulTimeout);
int32_t xSysdeviceGetPacket(CIFXHANDLE hSysdevice, uint32_t ulSize, CIFX_PACKET *ptRecvPkt, uint32_t ulTimeout);

// ---- What the toolkit needs of this board (NetxOs.cpp) ----

// Trace mask: which levels reach USER_Trace (initially TRACE_LEVEL_DEBUG).
extern uint32_t g_ulTraceLevel;

// File information the user callbacks fill in.
struct CIFX_FILE_INFORMATION {
    char szShortFileName[16];
    char szFullFileName[CIFX_MAX_FILE_NAME_LENGTH];
};
// What the toolkit tells the user callbacks about the board it starts.
struct CIFX_DEVICE_INFORMATION {
    uint32_t ulDeviceNumber;
    uint32_t ulSerialNumber;
    uint32_t ulChannel;
    DEVICEINSTANCE *ptDeviceInstance;
};

// User callbacks: which files to load (none), the alias, interrupts (off).
uint32_t USER_GetOSFile(CIFX_DEVICE_INFORMATION *ptDevInfo, CIFX_FILE_INFORMATION *ptFileInfo);
uint32_t USER_GetFirmwareFileCount(CIFX_DEVICE_INFORMATION *ptDevInfo);
int USER_GetFirmwareFile(CIFX_DEVICE_INFORMATION *ptDevInfo, uint32_t ulIdx, CIFX_FILE_INFORMATION *ptFileInfo);
uint32_t USER_GetConfigurationFileCount(CIFX_DEVICE_INFORMATION *ptDevInfo);
int USER_GetConfigurationFile(CIFX_DEVICE_INFORMATION *ptDevInfo, uint32_t ulIdx, CIFX_FILE_INFORMATION *ptFileInfo);
void USER_GetBootloaderFile(DEVICEINSTANCE *ptDevInstance, CIFX_FILE_INFORMATION *ptFileInfo);
int USER_GetWarmstartParameters(CIFX_DEVICE_INFORMATION *ptDevInfo, CIFX_PACKET *ptPacket);
void USER_GetAliasName(CIFX_DEVICE_INFORMATION *ptDevInfo, uint32_t ulMaxLen, char *szAlias);
int USER_GetInterruptEnable(CIFX_DEVICE_INFORMATION *ptDevInfo);
// One log line: SZFORMAT formatted with the N values that follow (each a
// long; N at most 5, else the line is empty), cut at 159 characters.
void USER_Trace(DEVICEINSTANCE *ptDevInstance, uint32_t ulTraceLevel, const char *szFormat, int n, ...);

// Operating-system hooks: memory, strings, time, locks, events, files.
int32_t OS_Init();
void OS_Deinit();
void *OS_Memalloc(uint32_t ulSize);
void *OS_Memrealloc(void *pvMem, uint32_t ulNewSize);
void OS_Memfree(void *pvMem);
void OS_Memset(void *pvMem, uint8_t bFill, uint32_t ulSize);
void OS_Memcpy(void *pvDest, const void *pvSrc, uint32_t ulSize);
int OS_Memcmp(const void *pvBuf1, const void *pvBuf2, uint32_t ulSize);
void OS_Memmove(void *pvDest, const void *pvSrc, uint32_t ulSize);
int OS_Strcmp(const char *pszBuf1, const char *pszBuf2);
int OS_Strnicmp(const char *pszBuf1, const char *pszBuf2, uint32_t ulLen);
int OS_Strlen(const char *szText);
char *OS_Strncpy(char *szDest, const char *szSource, uint32_t ulLength);
void OS_Sleep(uint32_t ulSleepTimeMs);
// Milliseconds of a monotonic clock (wraps after 49 days; time-outs are
// measured as unsigned differences, so the wrap does no harm).
uint32_t OS_GetMilliSecCounter();
void *OS_CreateLock();
void OS_EnterLock(void *pvLock);
void OS_LeaveLock(void *pvLock);
void OS_DeleteLock(void *pvLock);
void *OS_CreateMutex();
int OS_WaitMutex(void *pvMutex, uint32_t ulTimeout);
void OS_ReleaseMutex(void *pvMutex);
void OS_DeleteMutex(void *pvMutex);
void *OS_CreateEvent();
void OS_SetEvent(void *pvEvent);
void OS_ResetEvent(void *pvEvent);
void OS_DeleteEvent(void *pvEvent);
uint32_t OS_WaitEvent(void *pvEvent, uint32_t ulTimeout);
void OS_EnableInterrupts(void *pvOSDependent);
void OS_DisableInterrupts(void *pvOSDependent);
void *OS_ReadPCIConfig(void *pvOSDependent);
void OS_WritePCIConfig(void *pvOSDependent, void *pvPCIConfig);
void *OS_MapUserPointer(void *pvDriverMem, uint32_t ulMemSize, void **ppvMappedMem, void *pvOSDependent);
int OS_UnmapUserPointer(void *phMapping, void *pvOSDependent);
void *OS_FileOpen(char *szFile, uint32_t *pulFileLen);
uint32_t OS_FileRead(void *pvFile, uint32_t ulOffset, uint32_t ulSize, void *pvBuffer);
void OS_FileClose(void *pvFile);
uint32_t OS_GetLastError();
