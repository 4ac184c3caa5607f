#include "Application/Regler/Profibus/Profibus.h"

#include "Application/Tools/Log.h"
#include "platform/Spi.h"

#include <QDebug>

#include <cstdio>
#include <cstdlib>
#include <cstring>

QMutex ProfibusMutex;
platform::SpiLink *pSpiProfibus = nullptr;
std::atomic<T_UNSIGNED8> ucDpFatalErrorFile{0};
std::atomic<T_UNSIGNED8> ucDpFatalErrorNr{0};
std::atomic<T_UNSIGNED16> uiDpFatalErrorLine{0};

namespace {

const char *SpiFehlerText(platform::SpiStep step)
{
    switch (step) {
    case platform::SpiStep::Open: return "can't open device";
    case platform::SpiStep::SetMode: return "can't set spi mode";
    case platform::SpiStep::GetMode: return "can't get spi mode";
    case platform::SpiStep::SetBits: return "can't set bits per word";
    case platform::SpiStep::GetBits: return "can't get bits per word";
    case platform::SpiStep::SetSpeed: return "can't set max speed hz";
    case platform::SpiStep::GetSpeed: return "can't get max speed hz";
    case platform::SpiStep::Ok: break;
    }
    return "";
}

} // namespace

void main_spi(int spi_bus)
{
    const QString device = spi_bus == 0 ? QStringLiteral("/dev/spidev0.0") : QStringLiteral("/dev/spidev1.0");
    platform::SpiSettings wanted;
    wanted.mode = 3;
    wanted.bitsPerWord = 8;
    wanted.maxSpeedHz = 5000000;
    platform::SpiOpenResult r = platform::spiOpen(device, wanted);
    if (!r.link) {
#ifdef ZRP2_HOST
        // No chip model behind the device: the unit runs without Profibus.
        LogS(QStringLiteral("%1: %2 (%3), Profibus not available")
                 .arg(device, QString::fromLatin1(SpiFehlerText(r.failedStep)),
                      QString::fromLocal8Bit(std::strerror(r.error))));
        return;
#else
        std::fprintf(stderr, "%s: %s\n", SpiFehlerText(r.failedStep), std::strerror(r.error));
        std::exit(EXIT_FAILURE);
#endif
    }
    const platform::SpiSettings s = r.link->settings();
    qDebug("spi mode: %d", s.mode);
    qDebug("bits per word: %d", s.bitsPerWord);
    qDebug("max speed: %u Hz (%u KHz)", s.maxSpeedHz, s.maxSpeedHz / 1000);
    delete pSpiProfibus;
    pSpiProfibus = r.link.release();
}

// Stands in until the machine-interface subsystem is built.
void vpc3_isr() {}
