// Frame sequences into the CANopen device: NMT, SYNC, SDO, RPDOs and error
// frames from the bus, mixed with time steps, trigger flags and the
// profile's emergency reports, on the stepped bench of the tests (the
// dictionary at its defaults for every input).
//
// Input, a sequence of records (byte 0 the kind, by its low 2 bits):
//   0  frame: identifier (2 bytes, 11 bits; kind bit 2: error frame with
//      the identifier's low byte as classes), length byte (0..15), data
//   1  time: 1 + byte milliseconds (at most 256)
//   2  trigger flag of TPDO (byte % 16)
//   3  profile emergency: number byte, code 2 bytes, kind byte; kind bit 2
//      of the record byte: reset instead of report
#include "support/CanopenPruefstand.h"

#include <QtGlobal>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Error frames and unmatched frames are logged; not here.
    static const bool ruhig = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return true;
    }();
    (void)ruhig;
    CanopenPruefstand p(1);

    size_t i = 0;
    while (i < size) {
        const uint8_t art = data[i++];
        switch (art & 3) {
        case 0: {
            if (i + 3 > size)
                return 0;
            platform::CanFrame f;
            f.id = uint32_t(data[i] << 8 | data[i + 1]) & 0x7FF;
            if (art & 4)
                f.id = platform::CAN_FRAME_ERR | data[i + 1];
            f.dlc = data[i + 2] & 0x0F;
            i += 3;
            for (uint8_t k = 0; k < f.dlc && k < 8 && i < size; ++k)
                f.data[k] = data[i++];
            p.bus()->inject(f);
            break;
        }
        case 1:
            if (i < size)
                p.schritt(1 + data[i++]);
            break;
        case 2:
            if (i < size)
                CO_PDO_TriggerFlag[data[i++] % 16] = 1;
            break;
        case 3:
            if (i + 4 > size)
                return 0;
            if (art & 4)
                CO_errorReset_qzm(CO->em, data[i], data[i + 3]);
            else
                CO_errorReport_qzm(CO->em, data[i], uint16_t(data[i + 1] | data[i + 2] << 8), data[i + 3]);
            i += 4;
            break;
        }
        p.schritt(1);
        for (const platform::CanFrame &f : p.gesendet()) {
            // Every frame the device sends is a standard data frame of at
            // most 8 bytes; SDO answers have exactly 8.
            if (f.dlc > 8 || (f.id & ~platform::CAN_ID_STD_MASK) != 0)
                std::abort();
            if (f.id == 0x581 && f.dlc != 8)
                std::abort();
        }
    }
    return 0;
}
