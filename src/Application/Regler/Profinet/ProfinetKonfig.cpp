// The PROFINET device's identity and module layout, as sent to the chip's
// device stack at every start.
#include "Application/Regler/Profinet/Profinet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

void text(uint8_t *ziel, size_t platz, const char *quelle)
{
    std::memcpy(ziel, quelle, std::min(platz, std::strlen(quelle)));
}

} // namespace

uint32_t SetConfigParams(PNS_IF_DEVICE_PARAMETER_T *p)
{
    std::memset(p, 0, sizeof *p);
    p->ulSystemFlags = 0x00020300;
    p->ulWdgTime = 1000;
    p->ulVendorId = 0x011E;
    p->ulDeviceId = 0x0115;
    std::printf("DeviceID: %d\r\n", int(p->ulDeviceId));
    std::fflush(stdout);
    p->ulMaxAr = 0;
    // The sizes of the device's own submodules, not the cyclic data.
    p->ulCompleteInputSize = 2;
    p->ulCompleteOutputSize = 2;
    static const char station[] = "netx51repns";
    static const char typ[] = "NETX 51 RE/PNS";
    p->ulNameOfStationLen = sizeof station - 1;
    text(p->abNameOfStation, sizeof p->abNameOfStation, station);
    p->ulTypeOfStationLen = sizeof typ - 1;
    text(p->abTypeOfStation, sizeof p->abTypeOfStation, typ);
    text(p->abDeviceType, sizeof p->abDeviceType, "IODevice");
    text(p->abOrderId, sizeof p->abOrderId, "2231.000");
    p->bSwRevisionPrefix = 'V';
    p->usMaxDiagRecords = 256;
    p->usInstanceId = 1;
    return sizeof *p;
}

uint32_t SetModulConfig(PNS_IF_MODULE_CFG_REQ_DATA_T *c)
{
    std::memset(c, 0, sizeof *c);
    c->ulNumApi = 1;
    c->tApi.ulApi = 0;
    c->tApi.ulNumSubmodItems = PNS_MAX_SUBMODULES;
    // Slot 0: the device access point with its interface and two ports;
    // slot 1: the whole cyclic data, 132 bytes each way.
    static const PNS_IF_SUBMODULE_STRUCT_T module[PNS_MAX_SUBMODULES] = {
        {0, 0x0001, 0x3001, 0x3000, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0x8000, 0x3001, 0x3001, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0x8001, 0x3001, 0x3002, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0x8002, 0x3001, 0x3003, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 0x0001, 0x10000001, 1, 132, 132, 0, 0, 0, 0, 0, 0, 0},
    };
    std::memcpy(c->atSubmodules, module, sizeof module);
    return sizeof *c;
}

void SetConfigParamsPkt(CIFX_PACKET *ptPacket)
{
    std::memset(ptPacket, 0, sizeof *ptPacket);
    auto *daten = reinterpret_cast<PNS_IF_SET_CONFIGURATION_REQUEST_DATA_T *>(ptPacket->abData);
    const uint32_t laenge = 4 + SetConfigParams(&daten->tDeviceParameters) + SetModulConfig(&daten->tModuleConfig);
    daten->ulTotalConfigPckLen = laenge;
    ptPacket->tHeader.ulDest = 0x20; // the communication channel
    ptPacket->tHeader.ulSrc = 0x10;
    ptPacket->tHeader.ulLen = laenge;
    ptPacket->tHeader.ulCmd = PNS_IF_SET_CONFIGURATION_REQ;
}
