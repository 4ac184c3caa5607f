// What the communication chip's toolkit needs of this board: a polling
// adaptation for one thread. No firmware or configuration file is loaded
// into the chip, interrupts are off, and only the running chip interface
// thread enters the toolkit, so locks, mutexes and events do nothing.
#include "Application/Regler/netX51/NetxToolkit.h"

#include "Application/Tools/Log.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>

// The value is a mask, so further levels are added with a bitwise or. USER_Trace ignores the level
// it is given, so filtering has to happen before the call.
uint32_t g_ulTraceLevel = TRACE_LEVEL_DEBUG;

namespace {

// The one file object of the file access, and the length of the file last
// opened.
std::unique_ptr<QFile> profinet_file;
// Held in 64 bits as QFile reports it; OS_FileOpen narrows it to 32 bits for its caller.
int64_t OSfilesize = 0;

} // namespace

// ---- User callbacks ----

uint32_t USER_GetOSFile(CIFX_DEVICE_INFORMATION *, CIFX_FILE_INFORMATION *)
{
    return 0;
}

uint32_t USER_GetFirmwareFileCount(CIFX_DEVICE_INFORMATION *)
{
    return 0;
}

int USER_GetFirmwareFile(CIFX_DEVICE_INFORMATION *, uint32_t, CIFX_FILE_INFORMATION *ptFileInfo)
{
    // snprintf cuts a name that is too long and still ends it with a zero; these 12 characters fit
    // the 16-byte field. The index is ignored, so any index gets the same names.
    std::snprintf(ptFileInfo->szShortFileName, sizeof ptFileInfo->szShortFileName, "%s", "R060D000.nxf");
    std::snprintf(ptFileInfo->szFullFileName, sizeof ptFileInfo->szFullFileName, "%s",
                  "/home/root/profinet/R060D000.nxf");
    return 1;
}

uint32_t USER_GetConfigurationFileCount(CIFX_DEVICE_INFORMATION *)
{
    return 0;
}

int USER_GetConfigurationFile(CIFX_DEVICE_INFORMATION *, uint32_t, CIFX_FILE_INFORMATION *)
{
    return 1;
}

void USER_GetBootloaderFile(DEVICEINSTANCE *, CIFX_FILE_INFORMATION *) {}

int USER_GetWarmstartParameters(CIFX_DEVICE_INFORMATION *, CIFX_PACKET *)
{
    return 0;
}

void USER_GetAliasName(CIFX_DEVICE_INFORMATION *, uint32_t ulMaxLen, char *szAlias)
{
    static const char alias[] = "KV3300";
    // The terminating zero is not copied, so the caller's buffer must already be zeroed. A limit
    // of 16 gives min(16, 6) = 6 characters; a limit of 4 gives just "KV33".
    const uint32_t n = std::min<uint32_t>(ulMaxLen, sizeof alias - 1);
    std::memcpy(szAlias, alias, n);
}

int USER_GetInterruptEnable(CIFX_DEVICE_INFORMATION *)
{
    return 0;
}

void USER_Trace(DEVICEINSTANCE *, uint32_t, const char *szFormat, int n, ...)
{
    char text[160] = {};
    if (n >= 0 && n <= 5) {
        long w[5] = {0, 0, 0, 0, 0};
        va_list args;
        va_start(args, n);
        for (int i = 0; i < n; ++i)
            w[i] = va_arg(args, long);
        va_end(args);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
        // All five slots are passed whatever n is: snprintf ignores surplus arguments, and
        // conversions beyond n print 0 instead of reading stray values. "%ld of %ld" with n = 1
        // and the value 7 gives "7 of 0". The conversions must suit a long.
        std::snprintf(text, sizeof text, szFormat, w[0], w[1], w[2], w[3], w[4]);
#pragma GCC diagnostic pop
    }
    Log(text);
}

// ---- Operating system ----

int32_t OS_Init()
{
    return CIFX_NO_ERROR;
}

void OS_Deinit() {}

void *OS_Memalloc(uint32_t ulSize)
{
    return std::malloc(ulSize);
}

void *OS_Memrealloc(void *pvMem, uint32_t ulNewSize)
{
    // When this gives null for a non-zero size, the old block is still allocated and still belongs
    // to the caller. The block must come from OS_Memalloc or this function, as both share one heap
    // with OS_Memfree.
    return std::realloc(pvMem, ulNewSize);
}

void OS_Memfree(void *pvMem)
{
    std::free(pvMem);
}

void OS_Memset(void *pvMem, uint8_t bFill, uint32_t ulSize)
{
    std::memset(pvMem, bFill, ulSize);
}

void OS_Memcpy(void *pvDest, const void *pvSrc, uint32_t ulSize)
{
    std::memcpy(pvDest, pvSrc, ulSize);
}

int OS_Memcmp(const void *pvBuf1, const void *pvBuf2, uint32_t ulSize)
{
    return std::memcmp(pvBuf1, pvBuf2, ulSize);
}

void OS_Memmove(void *pvDest, const void *pvSrc, uint32_t ulSize)
{
    std::memmove(pvDest, pvSrc, ulSize);
}

int OS_Strcmp(const char *pszBuf1, const char *pszBuf2)
{
    return std::strcmp(pszBuf1, pszBuf2);
}

int OS_Strnicmp(const char *pszBuf1, const char *pszBuf2, uint32_t ulLen)
{
    // Compares without regard to case and stops at the first zero byte or after ulLen characters.
    return strncasecmp(pszBuf1, pszBuf2, ulLen);
}

int OS_Strlen(const char *szText)
{
    return int(std::strlen(szText));
}

char *OS_Strncpy(char *szDest, const char *szSource, uint32_t ulLength)
{
    // A source of ulLength characters or more leaves the destination without a terminating zero; a
    // shorter one is padded with zeros to the full length.
    return std::strncpy(szDest, szSource, ulLength);
}

void OS_Sleep(uint32_t ulSleepTimeMs)
{
    QThread::msleep(ulSleepTimeMs);
}

uint32_t OS_GetMilliSecCounter()
{
    // Monotonic: no time-out ends early at midnight or when the clock is set.
    static const QElapsedTimer start = [] {
        // Runs once, at the first call, so the counter begins near 0 there and not at process
        // start.
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return uint32_t(start.elapsed());
}

void *OS_CreateLock()
{
    // A dummy handle that is not null, so a check for a failed creation passes. It points to
    // nothing and must not be dereferenced.
    return reinterpret_cast<void *>(uintptr_t(1));
}

void OS_EnterLock(void *) {}
void OS_LeaveLock(void *) {}
void OS_DeleteLock(void *) {}

void *OS_CreateMutex()
{
    return reinterpret_cast<void *>(uintptr_t(0x1234));
}

int OS_WaitMutex(void *, uint32_t)
{
    // Reports the mutex as obtained at once; the time-out is not used.
    return 1;
}

void OS_ReleaseMutex(void *) {}
void OS_DeleteMutex(void *) {}

void *OS_CreateEvent()
{
    return nullptr;
}

void OS_SetEvent(void *) {}
void OS_ResetEvent(void *) {}
void OS_DeleteEvent(void *) {}

uint32_t OS_WaitEvent(void *, uint32_t)
{
    // Returns immediately without waiting, so a loop around this call would spin unless it also
    // sleeps.
    return 0;
}

void OS_EnableInterrupts(void *) {}
void OS_DisableInterrupts(void *) {}

void *OS_ReadPCIConfig(void *)
{
    return nullptr;
}

void OS_WritePCIConfig(void *, void *) {}

void *OS_MapUserPointer(void *pvDriverMem, uint32_t, void **ppvMappedMem, void *)
{
    *ppvMappedMem = pvDriverMem;
    return pvDriverMem;
}

int OS_UnmapUserPointer(void *, void *)
{
    return 1;
}

void *OS_FileOpen(char *szFile, uint32_t *pulFileLen)
{
    // Replacing the object destroys the previous QFile and closes it, so an earlier handle becomes
    // invalid with each new open, even one that fails.
    profinet_file = std::make_unique<QFile>(QString::fromLocal8Bit(szFile));
    if (!profinet_file->open(QIODevice::ReadOnly))
        return nullptr;
    // Reached only after a successful open; on failure *pulFileLen keeps its old value.
    OSfilesize = profinet_file->size();
    *pulFileLen = uint32_t(OSfilesize);
    // The handle is a borrowed pointer: profinet_file keeps ownership, and the caller must not
    // free it.
    return profinet_file.get();
}

uint32_t OS_FileRead(void *, uint32_t ulOffset, uint32_t ulSize, void *pvBuffer)
{
    // The handle argument is ignored. The object also exists after a failed open or a close, hence
    // the second test.
    if (!profinet_file || !profinet_file->isOpen())
        return 0;
    if (!profinet_file->seek(ulOffset))
        return 0;
    // A read near the end gives fewer bytes than asked for: 100 bytes at offset 950 of a 1000-byte
    // file yield 50. End of file and a read error both come back as 0.
    const qint64 n = profinet_file->read(static_cast<char *>(pvBuffer), ulSize);
    return n > 0 ? uint32_t(n) : 0;
}

void OS_FileClose(void *)
{
    // Closing keeps the object, so a second close does nothing.
    if (profinet_file && profinet_file->isOpen())
        profinet_file->close();
}

uint32_t OS_GetLastError()
{
    return 0;
}
