#pragma once
// The Profibus controller chip's SPI link and interrupt service, as far as
// the fieldbus interrupt thread uses them. The interrupt service stands in
// until the machine-interface subsystem is built.

#include "Application/Regler/Def.h"

#include <QMutex>

#include <atomic>

namespace platform {
class SpiLink;
}

// Guards the Profibus chip (interrupt service, user layer, status).
extern QMutex ProfibusMutex;

// Opens the chip's SPI link: bus 0 "/dev/spidev0.0", any other value
// "/dev/spidev1.0"; SPI mode 3, 8 bits per word, at most 5 MHz, and prints
// the settings read back. On the device a failure ends the process with
// the system's error message. On the host a missing device is logged and
// the link stays unavailable (pSpiProfibus null). Fieldbus interrupt
// thread, once at its start.
void main_spi(int spi_bus);
extern platform::SpiLink *pSpiProfibus;

// The chip's interrupt service; caller holds ProfibusMutex.
void vpc3_isr();

// Error record of the chip's last start: a failed startup_vpc records the
// file number (non-zero), the position of the failing check and its error
// code; shutdown_vpc clears the file number; the remote-interface life
// cycle clears all three before a start.
extern std::atomic<T_UNSIGNED8> ucDpFatalErrorFile;
extern std::atomic<T_UNSIGNED8> ucDpFatalErrorNr;
extern std::atomic<T_UNSIGNED16> uiDpFatalErrorLine;
