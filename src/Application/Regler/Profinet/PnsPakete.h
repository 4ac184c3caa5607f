#pragma once
// The PROFINET IO device firmware's packets this unit sends on the netX51's
// channel mailbox, as this unit lays them out (little-endian, packed). The
// chip model of the simulator reads the same layout.
//
//   | Command | Name                            | Data                       |
//   |---------|---------------------------------|----------------------------|
//   | 0x1FE2  | PNS_IF_SET_CONFIGURATION_REQ    | configuration, 808 bytes   |
//   | 0x1FE3  | its confirmation                | none                       |
//   | 0x1FBC  | PNS_IF_GET_IP_ADDR_REQ          | none                       |
//   | 0x1FBD  | its confirmation                | IP address, mask, gateway  |
//
// Configuration data: the total length (808), the device parameters (592
// bytes) and the module configuration (212 bytes: one API with five
// submodule entries of 40 bytes).

#include <cstdint>

constexpr uint32_t PNS_IF_SET_CONFIGURATION_REQ = 0x1FE2;
constexpr uint32_t PNS_IF_SET_CONFIGURATION_CNF = 0x1FE3;
constexpr uint32_t PNS_IF_GET_IP_ADDR_REQ = 0x1FBC;
constexpr uint32_t PNS_IF_GET_IP_ADDR_CNF = 0x1FBD;
constexpr uint32_t PNS_MAX_SUBMODULES = 5;

#pragma pack(push, 1)

struct PNS_IF_DEVICE_PARAMETER_T {
    uint32_t ulSystemFlags;
    uint32_t ulWdgTime;
    uint32_t ulVendorId;
    uint32_t ulDeviceId;
    uint32_t ulMaxAr;
    uint32_t ulCompleteInputSize;
    uint32_t ulCompleteOutputSize;
    uint32_t ulNameOfStationLen;
    uint8_t abNameOfStation[240];
    uint32_t ulTypeOfStationLen;
    uint8_t abTypeOfStation[240];
    uint8_t abDeviceType[28];
    uint8_t abOrderId[20];
    uint32_t ulIpAddr;
    uint32_t ulNetMask;
    uint32_t ulGateway;
    uint16_t usHwRevision;
    uint16_t usSwRevision1;
    uint16_t usSwRevision2;
    uint16_t usSwRevision3;
    uint8_t bSwRevisionPrefix;
    uint8_t bReserved;
    uint16_t usMaxDiagRecords;
    uint16_t usInstanceId;
    uint16_t usReserved;
};

struct PNS_IF_SUBMODULE_STRUCT_T {
    uint16_t usSlot;
    uint16_t usSubslot;
    uint32_t ulModuleId;
    uint32_t ulSubmodId;
    uint32_t ulProvDataLen; // bytes the device provides to the IO controller
    uint32_t ulConsDataLen; // bytes the device consumes from it
    uint32_t ulDPMOffsetIn;
    uint32_t ulDPMOffsetOut;
    uint16_t usOffsetIOPSProvider;
    uint16_t usOffsetIOPSConsumer;
    uint16_t usOffsetIOCSProvider;
    uint16_t usOffsetIOCSConsumer;
    uint32_t ulReserved;
};

struct PNS_IF_API_STRUCT_T {
    uint32_t ulApi;
    uint32_t ulNumSubmodItems;
};

struct PNS_IF_MODULE_CFG_REQ_DATA_T {
    uint32_t ulNumApi;
    PNS_IF_API_STRUCT_T tApi;
    PNS_IF_SUBMODULE_STRUCT_T atSubmodules[PNS_MAX_SUBMODULES];
};

struct PNS_IF_SET_CONFIGURATION_REQUEST_DATA_T {
    uint32_t ulTotalConfigPckLen;
    PNS_IF_DEVICE_PARAMETER_T tDeviceParameters;
    PNS_IF_MODULE_CFG_REQ_DATA_T tModuleConfig;
};

struct PNS_IF_GET_IP_ADDR_CNF_DATA_T {
    uint32_t ulIpAddr;
    uint32_t ulNetMask;
    uint32_t ulGateway;
};

#pragma pack(pop)

static_assert(sizeof(PNS_IF_DEVICE_PARAMETER_T) == 592, "device parameters");
static_assert(sizeof(PNS_IF_MODULE_CFG_REQ_DATA_T) == 212, "module configuration");
static_assert(sizeof(PNS_IF_SET_CONFIGURATION_REQUEST_DATA_T) == 808, "configuration request");
