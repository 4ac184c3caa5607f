// Frame sequences into the CANopen device: NMT, SYNC, SDO, RPDOs and error
// frames from the bus, mixed with time steps, trigger flags and the
// profile's emergency reports. The dictionary starts at its defaults for
// every input.
//
// Input, a sequence of records (byte 0 the kind, by its low 2 bits):
//   0  frame: identifier (2 bytes, 11 bits; kind bit 2: error frame with
//      the identifier's low byte as classes), length byte (0..15), data
//   1  time: 1 + byte milliseconds (at most 256)
//   2  trigger flag of TPDO (byte % 16)
//   3  profile emergency: number byte, code 2 bytes, kind byte; kind bit 2
//      of the record byte: reset instead of report
#include "Application/Regler/CANopenNodeBindings/CANopen.h"
#include "Application/Regler/CANopenNodeBindings/CO_OD.h"

#include <QtGlobal>

#include <cstdlib>
#include <memory>

namespace {

struct Umgebung {
    std::shared_ptr<platform::CanLoopbackBus> bus = std::make_shared<platform::CanLoopbackBus>();
    sCO_OD_ROM rom = CO_OD_ROM;
    sCO_OD_RAM ram = CO_OD_RAM;
    sCO_OD_EEPROM eeprom = CO_OD_EEPROM;
    Umgebung()
    {
        // Error frames and unmatched frames are logged; not here.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        platform::setCanPortFactory([b = bus](unsigned) { return b->open(); });
    }
};

void schritt(int ms)
{
    for (int i = 0; i < ms; ++i) {
        CO_CANrxFromPort(CO->CANmodule[0], 1000);
        const bool_t sync = CO_process_SYNC_RPDO(CO, 1000);
        CO_process_TPDO(CO, sync, 1000);
        CO_CANmodule_process(CO->CANmodule[0]);
        uint16_t next = 50;
        if (CO_process(CO, 1, &next) == CO_RESET_COMM) {
            CO_CANsetConfigurationMode(CO->CANmodule[0]);
            CO_init(1, 1, 0);
            CO_CANsetNormalMode(CO->CANmodule[0]);
        }
        if (next > 50)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Umgebung u;
    CO_OD_ROM = u.rom;
    CO_OD_RAM = u.ram;
    CO_OD_EEPROM = u.eeprom;
    for (auto &f : CO_PDO_TriggerFlag)
        f = 0;
    CAN_BUS_OFF_flag = false;
    if (CO_init(1, 1, 0) != CO_ERROR_NO)
        std::abort();
    CO_CANsetNormalMode(CO->CANmodule[0]);
    schritt(1);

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
            const uint8_t laenge = data[i + 2] & 0x0F;
            i += 3;
            f.dlc = laenge;
            for (uint8_t k = 0; k < laenge && k < 8 && i < size; ++k)
                f.data[k] = data[i++];
            u.bus->inject(f);
            break;
        }
        case 1:
            if (i < size)
                schritt(1 + data[i++]);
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
        schritt(1);
        for (const auto &s : u.bus->takeSent()) {
            // Every frame the device sends is a standard data frame of at
            // most 8 bytes; SDO answers have exactly 8.
            if (s.frame.dlc > 8 || (s.frame.id & ~platform::CAN_ID_STD_MASK) != 0)
                std::abort();
            if (s.frame.id == 0x581 && s.frame.dlc != 8)
                std::abort();
        }
    }
    return 0;
}
