/*
 * Remembers where the language file lies and serves byte ranges from it. PC_InitDataFlash must run
 * first, since reads return -1 until it has set the path. Both AT91F functions go through
 * PC_ReadDataFlash and so share its checks and its lock.
 */
#include "Application/PC/DataFlash.h"

#include "Application/Tools/Log.h"
#include "platform/DevicePath.h"

#include <QFile>

#include <cstring>

std::mutex mutexDataFlash;

namespace {
// Path of the language file; empty when it was not found at start-up.
QString dataflash;
} // namespace

void PC_InitDataFlash()
{
    const QString dir = platform::applicationDir();
    const QString path = dir + QStringLiteral("/DataFlash.bin");
    std::lock_guard<std::mutex> lock(mutexDataFlash);
    // Opened only as a test; the destructor closes it again and just the path is kept.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        dataflash.clear();
        LogS(QStringLiteral("DataFlash.bin nicht gefunden in Ordner: ") + dir);
        return;
    }
    dataflash = path;
}

T_INTEGER32 PC_ReadDataFlash(void *pReadData, T_INTEGER32 i32_Adresse, T_INTEGER32 i32_Laenge)
{
    if (i32_Adresse < 0 || i32_Laenge < 0)
        return -1;
    std::lock_guard<std::mutex> lock(mutexDataFlash);
    if (dataflash.isEmpty())
        return -1;
    QFile f(dataflash);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // 64-bit sum: offsets and lengths come from the file itself.
    if (f.size() < qint64(i32_Adresse) + qint64(i32_Laenge))
        return -1;
    if (!f.seek(i32_Adresse))
        return -1;
    const qint64 n = i32_Laenge > 0 ? f.read(static_cast<char *>(pReadData), i32_Laenge) : 0;
    const qint64 gelesen = n < 0 ? 0 : n;
    // A short read zeroes the rest of the buffer but still fails: with 60 of 100 bytes read, bytes
    // 60 to 99 become 0 and the result is -1.
    if (gelesen < i32_Laenge)
        std::memset(static_cast<char *>(pReadData) + gelesen, 0, size_t(i32_Laenge - gelesen));
    return gelesen == i32_Laenge ? 0 : -1;
}

T_INTEGER32 AT91F_DataFlashReadData(void *pReadData, T_INTEGER32 i32_Adresse, T_INTEGER32 i32_Laenge)
{
    return PC_ReadDataFlash(pReadData, i32_Adresse, i32_Laenge);
}

T_INTEGER32 AT91F_InitDataflash()
{
    T_UNSIGNED8 b = 0;
    // An empty file fails too, because one byte at offset 0 already exceeds its size.
    return PC_ReadDataFlash(&b, 0, 1);
}
