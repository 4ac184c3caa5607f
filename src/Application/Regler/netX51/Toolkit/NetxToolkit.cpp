// Our stand-in for the communication chip's toolkit: the operations of
// NetxToolkit.h over the DPM layout of NetxDpm.h. Every DPM access goes
// through the device instance's pfnHwIfRead / pfnHwIfWrite; everything
// read from the DPM is bounded before use (lengths, counts, areas), so a
// faulty chip or link gives an error code, never an access out of bounds.
//
// Waiting is polling: the handshake bits are read, and between two reads
// the thread sleeps 1 ms, until the time-out (OS_GetMilliSecCounter).
//
// Thread: the running chip interface thread only (see NetxToolkit.h).
#include "Application/Regler/netX51/NetxToolkit.h"

#include "Application/Regler/netX51/NetxDpm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace netxdpm;

// One device added by cifXTKitAddDevice. dev belongs to the caller and is only borrowed, so it
// must stay valid until cifXTKitDeinit. info is the system information block as read when the
// device was added; xDriverEnumBoards and xChannelInfo answer from this copy and do not ask the
// chip again. Channel and Sysdevice point back here without owning it.
struct Board {
    DEVICEINSTANCE *dev = nullptr;
    SYSTEM_CHANNEL_SYSTEM_INFO_BLOCK info{};
};

// The host's view of one handshake pair set: where the chip's and the
// host's flags lie, the host flags as last written, the two mailboxes.
struct Mailboxes {
    // The first four members are DPM addresses, not flag values; hostFlags alone holds a value.
    uint32_t netxFlags;
    uint32_t hostFlagsAddr;
    uint32_t sendMbx;
    uint32_t recvMbx;
    // Copy of the host's flag word. One bit is flipped here and the whole word is then written, so
    // the copy must match the DPM before the first flip; the open functions load it from there.
    uint32_t hostFlags = 0;
};

// An open communication channel. Its address is the handle given to the caller, and base is added
// to every CH_ offset used for it.
struct Channel {
    Board *board;
    uint32_t index;
    uint32_t base;
    Mailboxes mbx;
    // Copy of the host's COS word, always written as a whole. A requested bit stays set or cleared
    // here even if the chip did not take it in time, so the next cosBefehl sends it again.
    uint32_t hostCos = 0;
    // putCount and getCount count successful transfers only and are reported by xChannelInfo.
    uint32_t putCount = 0;
    uint32_t getCount = 0;
};

// The system device uses the same mailbox handshake as a channel, but at fixed addresses and
// without COS words or IO areas.
struct Sysdevice {
    Board *board;
    Mailboxes mbx;
};

bool initialisiert = false;
// Number of opens not yet closed. All opens share one handle, so after two opens and one close the
// handle is still valid; it is refused once the count is back at 0.
int treiberOffen = 0;
char treiberMarke; // the address is the driver handle
// The three lists own their objects. Handles and Board pointers are raw addresses of these
// objects, so they are held by unique_ptr: a growing vector moves the pointers, not the objects.
std::vector<std::unique_ptr<Board>> boards;
std::vector<std::unique_ptr<Channel>> channels;
std::vector<std::unique_ptr<Sysdevice>> sysdevices;

void lesen(Board &b, uint32_t adresse, void *ziel, uint32_t n)
{
    b.dev->pfnHwIfRead(b.dev, adresse, ziel, n);
}

void schreiben(Board &b, uint32_t adresse, const void *quelle, uint32_t n)
{
    // The cast is needed because the hardware function takes a non-const pointer for writing too.
    b.dev->pfnHwIfWrite(b.dev, adresse, const_cast<void *>(quelle), n);
}

uint32_t lese32(Board &b, uint32_t adresse)
{
    // Zeroed first, so that a read function that leaves the buffer untouched gives 0 and not a
    // random value. The ready and communicating tests then fail as they should for a silent chip.
    uint8_t w[4] = {};
    lesen(b, adresse, w, 4);
    return get32(w);
}

void schreibe32(Board &b, uint32_t adresse, uint32_t wert)
{
    uint8_t w[4];
    put32(w, wert);
    schreiben(b, adresse, w, 4);
}

// Polls PRED until it holds or TIMEOUT ms have passed; PRED is asked at
// least once.
template <typename Pred>
bool warte(Pred pred, uint32_t timeout)
{
    // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
    // 0x00000010 it gives 32 ms.
    const uint32_t start = OS_GetMilliSecCounter();
    for (;;) {
        // Asked before the clock is looked at, so a time-out of 0 is a single check without
        // sleeping, and a condition that came true during the last sleep still counts.
        if (pred())
            return true;
        if (OS_GetMilliSecCounter() - start >= timeout)
            return false;
        OS_Sleep(1);
    }
}

// level is a bit mask tested against g_ulTraceLevel; n tells how many of a, b and c are in use.
void trace(DEVICEINSTANCE *dev, uint32_t level, const char *text, int n = 0, long a = 0, long b = 0, long c = 0)
{
    if (g_ulTraceLevel & level)
        USER_Trace(dev, level, text, n, a, b, c);
}

// Finds a board by device name or alias; the board added first wins. An empty alias is skipped, as
// it would otherwise match an empty name.
Board *boardNamed(const char *name)
{
    if (!name)
        return nullptr;
    for (auto &b : boards) {
        if (OS_Strnicmp(b->dev->szName, name, sizeof b->dev->szName) == 0 ||
            (b->dev->szAlias[0] && OS_Strnicmp(b->dev->szAlias, name, sizeof b->dev->szAlias) == 0))
            return b.get();
    }
    return nullptr;
}

bool treiberGueltig(CIFXHANDLE h)
{
    return initialisiert && treiberOffen > 0 && h == &treiberMarke;
}

// Turns a caller's handle into the object by comparing addresses only. The handle is not
// dereferenced before it is found in the list, so null, a closed handle whose address is not in
// use again, or a handle of another kind gives nullptr.
template <typename T>
T *handle(std::vector<std::unique_ptr<T>> &liste, CIFXHANDLE h)
{
    for (auto &e : liste)
        if (e.get() == h)
            return e.get();
    return nullptr;
}

// Erasing the list entry destroys the object: e and the handle equal to it must not be used
// afterwards.
template <typename T>
void entfernen(std::vector<std::unique_ptr<T>> &liste, T *e)
{
    liste.erase(std::remove_if(liste.begin(), liste.end(), [e](const std::unique_ptr<T> &p) { return p.get() == e; }),
                liste.end());
}

// ---- Mailboxes (channel and system device alike) ----

uint32_t netxFlags(Board &b, const Mailboxes &m)
{
    return lese32(b, m.netxFlags);
}

// Signals by flipping a bit, not by setting it; the meaning lies in whether the chip's and the
// host's bits are equal. Sending, for example: both 0, mailbox free; the host flips to 1, they
// differ, packet pending; the chip flips to 1, equal again, free. The data must be in place, or
// fetched, before this call, because the flip hands the area over.
void hostBitUmschalten(Board &b, Mailboxes &m, uint32_t bit)
{
    m.hostFlags ^= bit;
    schreibe32(b, m.hostFlagsAddr, m.hostFlags);
}

int32_t put(Board &b, Mailboxes &m, const CIFX_PACKET *p, uint32_t timeout)
{
    if (!p)
        return CIFX_INVALID_POINTER;
    // Checked before waiting and copying, because ulLen decides how many bytes are read from the
    // caller's packet and written to the mailbox.
    if (p->tHeader.ulLen > CIFX_MAX_DATA_SIZE)
        return CIFX_INVALID_BUFFERSIZE;
    // Equal bits mean that the chip has taken the previous packet. Writing earlier would overwrite
    // one it may still be reading.
    const bool frei = warte([&] { return ((netxFlags(b, m) ^ m.hostFlags) & HSK_SEND_MBX) == 0; }, timeout);
    if (!frei)
        return CIFX_DEV_MAILBOX_FULL;
    // Only the header and the used part of the data are written, and before the flip, so that the
    // chip finds a complete packet.
    schreiben(b, m.sendMbx, p, PACKET_HEADER_SIZE + p->tHeader.ulLen);
    hostBitUmschalten(b, m, HSK_SEND_MBX);
    return CIFX_NO_ERROR;
}

int32_t get(Board &b, Mailboxes &m, uint32_t size, CIFX_PACKET *p, uint32_t timeout)
{
    if (!p)
        return CIFX_INVALID_POINTER;
    // size is the caller's whole buffer including the header. A buffer too small for the header is
    // refused before the mailbox is touched, so a waiting packet stays there.
    if (size < PACKET_HEADER_SIZE)
        return CIFX_INVALID_BUFFERSIZE;
    // The opposite sense to sending: differing bits mean that the chip has put a packet in.
    const bool da = warte([&] { return ((netxFlags(b, m) ^ m.hostFlags) & HSK_RECV_MBX) != 0; }, timeout);
    if (!da)
        return CIFX_DEV_GET_NO_PACKET;
    CIFX_PACKET_HEADER kopf;
    lesen(b, m.recvMbx, &kopf, PACKET_HEADER_SIZE);
    int32_t r = CIFX_NO_ERROR;
    // This test must come before the sum in the next one: a length near 2^32 would wrap the sum to
    // a small number and pass as fitting.
    if (kopf.ulLen > CIFX_MAX_DATA_SIZE) {
        r = CIFX_DEV_MAILBOX_TOO_SHORT; // a length no mailbox can hold: the packet is broken
    } else if (PACKET_HEADER_SIZE + kopf.ulLen > size) {
        // The packet does not fit the caller's buffer, for example 120 data bytes with room for
        // header plus 100. Nothing is copied to p, and the packet is lost, since the mailbox is
        // released below all the same.
        r = CIFX_INVALID_BUFFERSIZE;
    } else {
        p->tHeader = kopf;
        if (kopf.ulLen)
            lesen(b, m.recvMbx + PACKET_HEADER_SIZE, p->abData, kopf.ulLen);
    }
    // Taken out of the mailbox in every case, so that the next one can come.
    hostBitUmschalten(b, m, HSK_RECV_MBX);
    return r;
}

// ---- Channel state ----

uint32_t netxCos(Channel &c)
{
    return lese32(*c.board, c.base + CH_NETX_COS);
}

// Hands the host COS flags to the chip and waits until it has taken them.
bool cosBefehl(Channel &c, uint32_t timeout)
{
    Board &b = *c.board;
    // The word must be written before the bit is flipped, since the flip tells the chip to read
    // it. The chip answers by making its bit equal again. False means only that no answer came in
    // time; the word stays in the DPM and in hostCos.
    schreibe32(b, c.base + CH_HOST_COS, c.hostCos);
    hostBitUmschalten(b, c.mbx, HSK_COS_CMD);
    return warte([&] { return ((netxFlags(b, c.mbx) ^ c.mbx.hostFlags) & HSK_COS_CMD) == 0; }, timeout);
}

uint32_t bereichLaenge(Channel &c, uint32_t feld)
{
    // The length comes from the chip, so it is capped at the size of the area; the range check in
    // ioZugriff relies on this.
    return std::min(lese32(*c.board, c.base + feld), IO_AREA_SIZE);
}

// One access to IO area 0: reading the input (the chip has filled it when
// the PD0_IN bits differ) or writing the output (free when the PD0_OUT
// bits are equal); the host's bit then hands the area back.
int32_t ioZugriff(CIFXHANDLE hChannel, bool eingabe, uint32_t bereich, uint32_t offset, uint32_t n, void *daten,
                  uint32_t timeout)
{
    Channel *c = handle(channels, hChannel);
    if (!c)
        return CIFX_INVALID_HANDLE;
    if (!daten)
        return CIFX_INVALID_POINTER;
    if (bereich != 0)
        return CIFX_INVALID_PARAMETER;
    Board &b = *c->board;
    // Without communication no data is exchanged and no handshake bit is flipped.
    if (!(netxCos(*c) & NCOS_COMMUNICATING))
        return CIFX_DEV_NO_COM_FLAG;
    const uint32_t laenge = bereichLaenge(*c, eingabe ? CH_IN_LEN : CH_OUT_LEN);
    // offset is tested first so that the subtraction cannot go below zero, and offset + n is
    // avoided because it could wrap. With a length of 200 and offset 150, 50 bytes remain: n = 60
    // is refused, n = 50 passes.
    if (offset > laenge || n > laenge - offset)
        return CIFX_INVALID_ACCESS_SIZE;
    const uint32_t bit = eingabe ? HSK_PD0_IN : HSK_PD0_OUT;
    // One condition serves both directions: input (eingabe true) waits until the bits differ,
    // output until they are equal.
    if (!warte([&] { return (((netxFlags(b, c->mbx) ^ c->mbx.hostFlags) & bit) != 0) == eingabe; }, timeout))
        return CIFX_DEV_EXCHANGE_TIMEOUT;
    const uint32_t adresse = c->base + (eingabe ? CH_IN_AREA : CH_OUT_AREA) + offset;
    // With n = 0 nothing is copied, but the wait above and the hand-over below still take place.
    if (n && eingabe)
        lesen(b, adresse, daten, n);
    else if (n)
        schreiben(b, adresse, daten, n);
    // Only after the copy: from here on the chip may use the area again.
    hostBitUmschalten(b, c->mbx, bit);
    return CIFX_NO_ERROR;
}

} // namespace

// ---- Toolkit ----

int32_t cifXTKitInit()
{
    if (initialisiert)
        return CIFX_DRV_INIT_STATE_ERROR;
    const int32_t r = OS_Init();
    // The toolkit stays uninitialised when OS_Init fails, so the call can be repeated.
    if (r != CIFX_NO_ERROR)
        return r;
    initialisiert = true;
    return CIFX_NO_ERROR;
}

void cifXTKitDeinit()
{
    if (!initialisiert)
        return;
    // Channels and system devices go before the boards they point to. Every handle given out is
    // invalid afterwards, the driver handle through the count and the flag.
    channels.clear();
    sysdevices.clear();
    boards.clear();
    treiberOffen = 0;
    initialisiert = false;
    OS_Deinit();
}

int32_t cifXTKitAddDevice(DEVICEINSTANCE *dev)
{
    if (!initialisiert)
        return CIFX_DRV_NOT_INITIALIZED;
    if (!dev)
        return CIFX_INVALID_POINTER;
    // The DPM must cover the whole layout, because the later accesses use the fixed offsets
    // without comparing them with ulDPMSize.
    if (!dev->pfnHwIfRead || !dev->pfnHwIfWrite || dev->ulDPMSize < DPM_SIZE)
        return CIFX_INVALID_PARAMETER;
    auto b = std::make_unique<Board>();
    b->dev = dev;
    lesen(*b, SYS_INFO, &b->info, sizeof b->info);
    // The cookie shows that the expected layout is really there. On a mismatch the board is
    // discarded before it is entered in the list, and dev is left unchanged.
    if (std::memcmp(b->info.abCookie, COOKIE, sizeof COOKIE) != 0) {
        trace(dev, TRACE_LEVEL_ERROR, "No valid DPM layout found (cookie 0x%08lX)", 1,
              long(get32(b->info.abCookie)));
        return CIFX_DEV_DPM_ACCESS_ERROR;
    }
    CIFX_DEVICE_INFORMATION info{b->info.ulDeviceNumber, b->info.ulSerialNumber, 0, dev};
    // No operating system, firmware or configuration files are downloaded
    // by this toolkit: the chip starts from its own flash.
    CIFX_FILE_INFORMATION datei{};
    USER_GetOSFile(&info, &datei);
    if (USER_GetFirmwareFileCount(&info) != 0 || USER_GetConfigurationFileCount(&info) != 0)
        trace(dev, TRACE_LEVEL_WARNING, "File download is not supported; the chip runs its own firmware");
    char alias[16] = {};
    USER_GetAliasName(&info, sizeof alias, alias);
    // At most size - 1 characters are copied into the cleared field, so the alias always ends with
    // a zero, even if the user function filled its buffer completely.
    std::memset(dev->szAlias, 0, sizeof dev->szAlias);
    std::memcpy(dev->szAlias, alias, strnlen(alias, sizeof dev->szAlias - 1));
    (void)USER_GetInterruptEnable(&info); // polled in any case
    CIFX_PACKET warmstart{};
    if (USER_GetWarmstartParameters(&info, &warmstart))
        trace(dev, TRACE_LEVEL_WARNING, "Warm-start parameters are not supported");
    trace(dev, TRACE_LEVEL_INFO, "Device added: DPM size %lu, device number %lu, serial number %lu", 3,
          long(b->info.ulDpmTotalSize), long(b->info.ulDeviceNumber), long(b->info.ulSerialNumber));
    // Must precede the move below, after which b is empty. The pointer stays valid because the
    // Board itself does not move.
    dev->pvToolkit = b.get();
    boards.push_back(std::move(b));
    return CIFX_NO_ERROR;
}

// ---- Driver ----

int32_t xDriverOpen(CIFXHANDLE *phDriver)
{
    if (!initialisiert)
        return CIFX_DRV_NOT_INITIALIZED;
    if (!phDriver)
        return CIFX_INVALID_POINTER;
    // Each open needs its own xDriverClose, although all of them receive the same handle.
    ++treiberOffen;
    *phDriver = &treiberMarke;
    return CIFX_NO_ERROR;
}

int32_t xDriverClose(CIFXHANDLE hDriver)
{
    if (!treiberGueltig(hDriver))
        return CIFX_INVALID_HANDLE;
    // Closing the driver leaves open channels and system devices in their lists; they go with
    // their own close or with cifXTKitDeinit.
    --treiberOffen;
    return CIFX_NO_ERROR;
}

int32_t xDriverGetInformation(CIFXHANDLE hDriver, uint32_t ulSize, void *pvDriverInfo)
{
    if (!treiberGueltig(hDriver))
        return CIFX_INVALID_HANDLE;
    if (!pvDriverInfo)
        return CIFX_INVALID_POINTER;
    DRIVER_INFORMATION info{};
    std::snprintf(info.abDriverVersion, sizeof info.abDriverVersion, "%s", "ZRP2 netX toolkit 1.0");
    info.ulBoardCnt = uint32_t(boards.size());
    // A caller with a smaller buffer gets the beginning of the structure and still success; a
    // larger buffer is filled only up to the structure's size.
    std::memcpy(pvDriverInfo, &info, std::min<size_t>(ulSize, sizeof info));
    return CIFX_NO_ERROR;
}

int32_t xDriverEnumBoards(CIFXHANDLE hDriver, uint32_t ulBoard, uint32_t ulSize, void *pvBoardInfo)
{
    if (!treiberGueltig(hDriver))
        return CIFX_INVALID_HANDLE;
    if (!pvBoardInfo)
        return CIFX_INVALID_POINTER;
    // Boards are numbered from 0 in the order they were added, so callers can count up until this
    // error ends the list.
    if (ulBoard >= boards.size())
        return CIFX_INVALID_BOARD;
    Board &b = *boards[ulBoard];
    BOARD_INFORMATION info{};
    std::memcpy(info.abBoardName, b.dev->szName, sizeof info.abBoardName);
    std::memcpy(info.abBoardAlias, b.dev->szAlias, sizeof info.abBoardAlias);
    info.ulBoardID = ulBoard;
    info.ulChannelCnt = CHANNEL_COUNT;
    info.ulDpmTotalSize = b.dev->ulDPMSize;
    info.tSystemInfo = b.info;
    std::memcpy(pvBoardInfo, &info, std::min<size_t>(ulSize, sizeof info));
    return CIFX_NO_ERROR;
}

// ---- Communication channels ----

int32_t xChannelOpen(CIFXHANDLE hDriver, const char *szBoard, uint32_t ulChannel, CIFXHANDLE *phChannel)
{
    if (!treiberGueltig(hDriver))
        return CIFX_INVALID_HANDLE;
    if (!phChannel)
        return CIFX_INVALID_POINTER;
    Board *b = boardNamed(szBoard);
    if (!b)
        return CIFX_INVALID_BOARD;
    if (ulChannel >= CHANNEL_COUNT)
        return CIFX_INVALID_CHANNEL;
    auto c = std::make_unique<Channel>();
    c->board = b;
    c->index = ulChannel;
    c->base = channelBase(ulChannel);
    // The final 0 only fills hostFlags until the word is read from the DPM below. Left at 0 while
    // the chip's bits stand at 1, it would make a free mailbox look full and an empty one look
    // filled.
    c->mbx = {c->base + CH_NETX_FLAGS, c->base + CH_HOST_FLAGS, c->base + CH_SEND_MBX, c->base + CH_RECV_MBX, 0};
    // The chip keeps what an earlier run wrote; go on from there.
    c->mbx.hostFlags = lese32(*b, c->base + CH_HOST_FLAGS);
    c->hostCos = lese32(*b, c->base + CH_HOST_COS);
    *phChannel = c.get();
    // The handle stored above remains valid: the move passes on ownership, and the Channel keeps
    // its address.
    channels.push_back(std::move(c));
    return CIFX_NO_ERROR;
}

int32_t xChannelClose(CIFXHANDLE hChannel)
{
    Channel *c = handle(channels, hChannel);
    if (!c)
        return CIFX_INVALID_HANDLE;
    // Only the host's object goes. Nothing is written to the chip, so bus and application-ready
    // flags stay as they were, and a later open picks them up.
    entfernen(channels, c);
    return CIFX_NO_ERROR;
}

int32_t xChannelInfo(CIFXHANDLE hChannel, uint32_t ulSize, void *pvChannelInfo)
{
    Channel *c = handle(channels, hChannel);
    if (!c)
        return CIFX_INVALID_HANDLE;
    if (!pvChannelInfo)
        return CIFX_INVALID_POINTER;
    Board &b = *c->board;
    uint8_t kopf[CH_FIRMWARE + CH_FIRMWARE_SIZE];
    // One read fetches the channel's start up to the end of the firmware block, and the chip's
    // values below are taken from it. A field added here must lie within this range.
    lesen(b, c->base, kopf, sizeof kopf);
    const uint8_t *fw = kopf + CH_FIRMWARE;
    CHANNEL_INFORMATION info{};
    std::memcpy(info.abBoardName, b.dev->szName, sizeof info.abBoardName);
    std::memcpy(info.abBoardAlias, b.dev->szAlias, sizeof info.abBoardAlias);
    info.ulDeviceNumber = b.info.ulDeviceNumber;
    info.ulSerialNumber = b.info.ulSerialNumber;
    info.usFWMajor = get16(fw);
    info.usFWMinor = get16(fw + 2);
    info.usFWBuild = get16(fw + 4);
    info.usFWRevision = get16(fw + 6);
    // The length byte comes from the chip and is limited to the target field. In the block the
    // name starts at byte 9 and the date at byte 72, which leaves 63 bytes for the name.
    info.bFWNameLength = std::min<uint8_t>(fw[8], sizeof info.abFWName);
    std::memcpy(info.abFWName, fw + 9, info.bFWNameLength);
    info.usFWYear = get16(fw + 72);
    info.bFWMonth = fw[74];
    info.bFWDay = fw[75];
    info.ulChannelError = get32(kopf + CH_COMM_ERROR);
    info.ulOpenCnt = 1;
    info.ulPutPacketCnt = c->putCount;
    info.ulGetPacketCnt = c->getCount;
    info.ulMailboxSize = std::min(get32(kopf + CH_MAILBOX_SIZE), MAILBOX_SIZE);
    info.ulIOInAreaCnt = 1;
    info.ulIOOutAreaCnt = 1;
    info.ulHskSize = 32;
    info.ulNetxFlags = get32(kopf + CH_NETX_FLAGS);
    // The host's words come from the copies kept in the channel, the chip's words from the block
    // just read.
    info.ulHostFlags = c->mbx.hostFlags;
    info.ulHostCOSFlags = c->hostCos;
    info.ulDeviceCOSFlags = get32(kopf + CH_NETX_COS);
    std::memcpy(pvChannelInfo, &info, std::min<size_t>(ulSize, sizeof info));
    return CIFX_NO_ERROR;
}

int32_t xChannelHostState(CIFXHANDLE hChannel, uint32_t ulCmd, uint32_t *pulState, uint32_t ulTimeout)
{
    Channel *c = handle(channels, hChannel);
    if (!c)
        return CIFX_INVALID_HANDLE;
    int32_t r = CIFX_NO_ERROR;
    switch (ulCmd) {
    case CIFX_HOST_STATE_READY:
    case CIFX_HOST_STATE_NOT_READY:
        if (ulCmd == CIFX_HOST_STATE_READY)
            c->hostCos |= HCOS_APP_READY;
        else
            c->hostCos &= ~HCOS_APP_READY;
        if (!cosBefehl(*c, ulTimeout))
            r = CIFX_DEV_HOST_STATE_TIMEOUT;
        break;
    case 2: // read only
        break;
    default:
        return CIFX_INVALID_COMMAND;
    }
    // Filled after a time-out too, and then it shows the state requested, not one the chip has
    // confirmed. An unknown command returns above and leaves it untouched.
    if (pulState)
        *pulState = (c->hostCos & HCOS_APP_READY) ? 1 : 0;
    return r;
}

int32_t xChannelBusState(CIFXHANDLE hChannel, uint32_t ulCmd, uint32_t *pulState, uint32_t ulTimeout)
{
    Channel *c = handle(channels, hChannel);
    if (!c)
        return CIFX_INVALID_HANDLE;
    if (ulCmd > CIFX_BUS_STATE_GETSTATE)
        return CIFX_INVALID_COMMAND;
    // A chip that does not show its channel ready (one that no longer
    // answers reads all zeros) is not asked at all.
    if (!(netxCos(*c) & NCOS_READY))
        return CIFX_DEV_NOT_READY;
    int32_t r = CIFX_NO_ERROR;
    switch (ulCmd) {
    case CIFX_BUS_STATE_ON: {
        // Switching on has two waits, first for the chip to take the command, then for it to show
        // the bus on. Each may use the full time-out, so 1000 ms asked can become about 2000 ms.
        c->hostCos |= HCOS_BUS_ON;
        if (!cosBefehl(*c, ulTimeout)) {
            r = CIFX_DEV_BUS_STATE_ON_TIMEOUT;
            break;
        }
        // The wait below refreshes cos, so the test for communication judges the very word in
        // which the bus was first seen on, without another read.
        uint32_t cos = netxCos(*c);
        if (!(cos & NCOS_RUNNING)) {
            r = CIFX_DEV_NOT_RUNNING;
        } else if (!warte([&] { return ((cos = netxCos(*c)) & NCOS_BUS_ON) != 0; }, ulTimeout)) {
            r = CIFX_DEV_BUS_STATE_ON_TIMEOUT;
        } else if (!(cos & NCOS_COMMUNICATING)) {
            r = CIFX_DEV_NO_COM_FLAG;
        }
        break;
    }
    case CIFX_BUS_STATE_OFF:
        c->hostCos &= ~HCOS_BUS_ON;
        if (!cosBefehl(*c, ulTimeout))
            r = CIFX_DEV_BUS_STATE_OFF_TIMEOUT;
        break;
    case CIFX_BUS_STATE_GETSTATE:
        break;
    default:
        return CIFX_INVALID_COMMAND;
    }
    // Unlike xChannelHostState this reads the chip's own flag, and it does so after an error as
    // well, so the caller can see what really became of the command.
    if (pulState)
        *pulState = (netxCos(*c) & NCOS_BUS_ON) ? CIFX_BUS_STATE_ON : CIFX_BUS_STATE_OFF;
    return r;
}

int32_t xChannelReset(CIFXHANDLE hChannel, uint32_t ulResetMode, uint32_t ulTimeout)
{
    Channel *c = handle(channels, hChannel);
    if (!c)
        return CIFX_INVALID_HANDLE;
    // Both modes take the same path below and restart only this channel.
    if (ulResetMode != CIFX_CHANNELINIT && ulResetMode != CIFX_SYSTEMSTART)
        return CIFX_INVALID_PARAMETER;
    // The chip restarts the channel: bus off, mailboxes and IO areas
    // emptied (it evens out its handshake bits with ours), then ready.
    c->hostCos = (c->hostCos & ~(HCOS_BUS_ON)) | HCOS_INIT;
    const uint32_t start = OS_GetMilliSecCounter();
    const bool genommen = cosBefehl(*c, ulTimeout);
    // The init flag is a one-time request. It is removed from the copy and the DPM even after a
    // time-out, otherwise the next COS command would ask for a restart again. No bit is flipped
    // here, so this write is not a command of its own.
    c->hostCos &= ~HCOS_INIT;
    schreibe32(*c->board, c->base + CH_HOST_COS, c->hostCos);
    if (!genommen)
        return CIFX_DEV_RESET_TIMEOUT;
    const uint32_t verbraucht = OS_GetMilliSecCounter() - start;
    // Both waits share one time-out: of 1000 ms with 300 used, 700 remain; with 1200 used it is 0,
    // where a plain subtraction would wrap to a huge value.
    const uint32_t rest = ulTimeout > verbraucht ? ulTimeout - verbraucht : 0;
    if (!warte([&] { return (netxCos(*c) & NCOS_READY) != 0; }, rest))
        return CIFX_DEV_RESET_TIMEOUT;
    return CIFX_NO_ERROR;
}

int32_t xChannelPutPacket(CIFXHANDLE hChannel, CIFX_PACKET *ptSendPkt, uint32_t ulTimeout)
{
    Channel *c = handle(channels, hChannel);
    if (!c)
        return CIFX_INVALID_HANDLE;
    // Sending needs a ready channel. xChannelGetPacket has no such test, so a packet already
    // waiting can be fetched in any state.
    if (!(netxCos(*c) & NCOS_READY))
        return CIFX_DEV_NOT_READY;
    const int32_t r = put(*c->board, c->mbx, ptSendPkt, ulTimeout);
    if (r == CIFX_NO_ERROR)
        ++c->putCount;
    return r;
}

int32_t xChannelGetPacket(CIFXHANDLE hChannel, uint32_t ulSize, CIFX_PACKET *ptRecvPkt, uint32_t ulTimeout)
{
    Channel *c = handle(channels, hChannel);
    if (!c)
        return CIFX_INVALID_HANDLE;
    const int32_t r = get(*c->board, c->mbx, ulSize, ptRecvPkt, ulTimeout);
    if (r == CIFX_NO_ERROR)
        ++c->getCount;
    return r;
}

int32_t xChannelIORead(CIFXHANDLE hChannel, uint32_t ulAreaNumber, uint32_t ulOffset, uint32_t ulDataLen,
                       void *pvData, uint32_t ulTimeout)
{
    return ioZugriff(hChannel, true, ulAreaNumber, ulOffset, ulDataLen, pvData, ulTimeout);
}

int32_t xChannelIOWrite(CIFXHANDLE hChannel, uint32_t ulAreaNumber, uint32_t ulOffset, uint32_t ulDataLen,
                        const void *pvData, uint32_t ulTimeout)
{
    // The const is cast away only to share ioZugriff; with eingabe false it just reads from the
    // buffer.
    return ioZugriff(hChannel, false, ulAreaNumber, ulOffset, ulDataLen, const_cast<void *>(pvData), ulTimeout);
}

// ---- System device ----

int32_t xSysdeviceOpen(CIFXHANDLE hDriver, const char *szBoard, CIFXHANDLE *phSysdevice)
{
    if (!treiberGueltig(hDriver))
        return CIFX_INVALID_HANDLE;
    if (!phSysdevice)
        return CIFX_INVALID_POINTER;
    Board *b = boardNamed(szBoard);
    if (!b)
        return CIFX_INVALID_BOARD;
    auto s = std::make_unique<Sysdevice>();
    s->board = b;
    // Fixed addresses, since there is one system channel per board. As in xChannelOpen, the host
    // flags are then loaded from the DPM.
    s->mbx = {SYS_NETX_FLAGS, SYS_HOST_FLAGS, SYS_SEND_MBX, SYS_RECV_MBX, 0};
    s->mbx.hostFlags = lese32(*b, SYS_HOST_FLAGS);
    *phSysdevice = s.get();
    sysdevices.push_back(std::move(s));
    return CIFX_NO_ERROR;
}

int32_t xSysdeviceClose(CIFXHANDLE hSysdevice)
{
    Sysdevice *s = handle(sysdevices, hSysdevice);
    if (!s)
        return CIFX_INVALID_HANDLE;
    entfernen(sysdevices, s);
    return CIFX_NO_ERROR;
}

int32_t xSysdeviceInfo(CIFXHANDLE hSysdevice, uint32_t ulCmd, uint32_t ulSize, void *pvInfo)
{
    Sysdevice *s = handle(sysdevices, hSysdevice);
    if (!s)
        return CIFX_INVALID_HANDLE;
    if (!pvInfo)
        return CIFX_INVALID_POINTER;
    if (ulCmd != CIFX_INFO_CMD_SYSTEM_INFO_BLOCK)
        return CIFX_INVALID_COMMAND;
    // Here a short buffer is an error, not filled in part as in xChannelInfo.
    if (ulSize < sizeof(SYSTEM_CHANNEL_SYSTEM_INFO_BLOCK))
        return CIFX_INVALID_BUFFERSIZE;
    SYSTEM_CHANNEL_SYSTEM_INFO_BLOCK info{};
    // Read anew from the chip, not taken from the copy kept in the Board.
    lesen(*s->board, SYS_INFO, &info, sizeof info);
    std::memcpy(pvInfo, &info, sizeof info);
    return CIFX_NO_ERROR;
}

int32_t xSysdeviceGetMBXState(CIFXHANDLE hSysdevice, uint32_t *pulRecvPktCount, uint32_t *pulSendPktCount)
{
    Sysdevice *s = handle(sysdevices, hSysdevice);
    if (!s)
        return CIFX_INVALID_HANDLE;
    if (!pulRecvPktCount || !pulSendPktCount)
        return CIFX_INVALID_POINTER;
    uint8_t z[4] = {};
    // Two 16-bit values read together: first the free send places, then the waiting received
    // packets. The zeroed buffer gives 0 for both if the read delivers nothing.
    lesen(*s->board, SYS_SEND_FREE, z, sizeof z);
    // One packet each way at most, whatever the chip writes there.
    *pulSendPktCount = std::min<uint32_t>(get16(z), 1);
    *pulRecvPktCount = std::min<uint32_t>(get16(z + 2), 1);
    return CIFX_NO_ERROR;
}

int32_t xSysdevicePutPacket(CIFXHANDLE hSysdevice, CIFX_PACKET *ptSendPkt, uint32_t ulTimeout)
{
    Sysdevice *s = handle(sysdevices, hSysdevice);
    if (!s)
        return CIFX_INVALID_HANDLE;
    // No ready test as for a channel, because the system device has no COS word; a chip that takes
    // no packets shows up as a full mailbox.
    return put(*s->board, s->mbx, ptSendPkt, ulTimeout);
}

int32_t xSysdeviceGetPacket(CIFXHANDLE hSysdevice, uint32_t ulSize, CIFX_PACKET *ptRecvPkt, uint32_t ulTimeout)
{
    Sysdevice *s = handle(sysdevices, hSysdevice);
    if (!s)
        return CIFX_INVALID_HANDLE;
    return get(*s->board, s->mbx, ulSize, ptRecvPkt, ulTimeout);
}
