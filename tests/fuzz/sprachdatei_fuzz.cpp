// Feeds arbitrary bytes to the language-file reader as DataFlash.bin: the
// header and index checks, every lookup and the language names must stay
// inside their buffers whatever the file says.
#include "Application/PC/DataFlash.h"
#include "Application/Regler/Sprachen.h"
#include "platform/DevicePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QTemporaryDir *root = nullptr;
QString datei;

void still(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(still);
    root = new QTemporaryDir(); // lives as long as the process
    platform::setDeviceRoot(root->path());
    QDir().mkpath(platform::applicationDir());
    datei = platform::applicationDir() + QStringLiteral("/DataFlash.bin");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    vFkt_ResetSprachen();
    PC_InitDataFlash();

    T_UNSIGNED16 text[DF_PUFFER_ZEICHEN];
    auto alles = [&] {
        for (int id : {-1, 0, 1, 2, 3, 4, 5, 7, 100, 1499, 1500, 2000, 2059}) {
            vFkt_GetDfString(text, id);
            for (int modus : {DF_GANZ, DF_ERSTE_ZEILE, DF_ZEILEN_BLANK})
                vFkt_GetDfString16(gw_AusgabeString, id, modus);
        }
        for (int sprache = -1; sprache <= 16; ++sprache) {
            vFkt_GetDfSprachString16(gw_AusgabeString, sprache, DF_GANZ);
            vFkt_GetDfSprachString16Lokal(text, sprache, DF_ERSTE_ZEILE);
        }
        i16Fkt_GetAnzahlSprachen();
    };
    alles(); // nothing loaded yet
    i32Fkt_InitSprachen(size > 0 ? data[0] % 17 : 0);
    alles();
    i32Fkt_SpracheWechseln(1, 0); // a change on top of what is loaded
    alles();
    return 0;
}
