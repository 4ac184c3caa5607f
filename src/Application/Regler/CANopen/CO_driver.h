#pragma once
// CANopen stack: basic types, byte helpers and the CAN module.
//
// The CAN module owns one port of the platform's CAN layer (platform/Can.h)
// and two tables: receive buffers, each an identifier with mask and the
// function that takes a matching frame, and transmit buffers, each one
// prepared frame. Frames move only in normal mode; in configuration mode
// received frames are read and dropped and nothing is sent.
//
// Error frames (classes chosen by the error filter 0x41: transmit time-out
// and bus-off) match no receive buffer: they are reported through
// CO_errorFrame with their identifier, and one that carries the bus-off
// class sets CAN_BUS_OFF_flag.
//
// Thread: the CANopen thread. CO_CANsend may be reached from the object
// callbacks, which run in that thread too.

#include "platform/Can.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

typedef bool bool_t;

// Results of the stack's functions: 0 success, negative failures.
enum CO_ReturnError_t : int16_t {
    CO_ERROR_NO = 0,
    CO_ERROR_ILLEGAL_ARGUMENT = -1, // a null object, an index outside its table, a failed socket option
    CO_ERROR_PARAMETERS = -2,       // a configuration value out of range (node id, COB-ID, ...)
    CO_ERROR_TX_OVERFLOW = -3,      // the transmit buffer still held an unsent frame
    CO_ERROR_TX_UNCONFIGURED = -4,  // a PDO that is not valid was to be sent
    CO_ERROR_SYSCALL = -5,          // the CAN interface could not be opened or used
};

// Little-endian values in byte buffers (the CANopen byte order).
inline uint8_t CO_getUint8(const uint8_t *p) { return p[0]; }
inline uint16_t CO_getUint16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t CO_getUint32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void CO_setUint16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void CO_setUint32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Copies between a dictionary variable and a buffer. Dictionary variables
// may be written by other threads (the controller's refresh) while the
// CANopen thread sends them: a naturally aligned 1-, 2-, 4- or 8-byte
// variable moves as one relaxed atomic access, anything else byte by byte.
// The dictionary keeps values in the CANopen byte order, which is the
// machine's own on every target.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the dictionary holds values in CANopen byte order");
void CO_memLoad(void *dst, const void *variable, size_t n);
void CO_memStore(void *variable, const void *src, size_t n);

struct CO_EM_t;

// A receive buffer: a frame matches when (id ^ ident) & mask is 0 (the
// remote and extended flags are part of ident and mask).
typedef void (*CO_CANrxFunct)(void *object, const platform::CanFrame &frame);
struct CO_CANrx_t {
    uint32_t ident = 0;
    uint32_t mask = 0;
    void *object = nullptr;
    CO_CANrxFunct pFunct = nullptr; // null: buffer unused
};

// A transmit buffer: identifier (flags included), length and data of the
// next frame; bufferFull while it waits for the interface; syncFlag marks
// a synchronous PDO, dropped when its SYNC window has passed.
struct CO_CANtx_t {
    uint32_t ident = 0;
    uint8_t DLC = 0;
    uint8_t data[8] = {};
    bool bufferFull = false;
    bool syncFlag = false;
};

struct CO_CANmodule_t {
    unsigned ifIndex = 0;
    std::unique_ptr<platform::CanPort> port;
    CO_CANrx_t *rxArray = nullptr;
    uint16_t rxSize = 0;
    CO_CANtx_t *txArray = nullptr;
    uint16_t txSize = 0;
    bool CANnormal = false;
    bool filtersDirty = false;
    uint16_t txPending = 0;  // buffers with bufferFull set
    CO_EM_t *em = nullptr;   // where transmit overflows are reported
};

// Prepares MODULE on the CAN interface IFINDEX with the given tables,
// which must outlive it. The port is opened at the first call and kept
// across later calls with the same index (communication resets), so that
// its descriptor stays in the thread's epoll set. BITRATE is not used (the
// interface is set up by the system). Leaves the module in configuration
// mode. CO_ERROR_SYSCALL when the interface cannot be opened.
CO_ReturnError_t CO_CANmodule_init(CO_CANmodule_t *module, unsigned ifIndex, CO_CANrx_t rxArray[],
                                   uint16_t rxSize, CO_CANtx_t txArray[], uint16_t txSize, uint16_t bitRate);
// Configuration mode and closes the port.
void CO_CANmodule_disable(CO_CANmodule_t *module);
void CO_CANsetConfigurationMode(CO_CANmodule_t *module);
// Normal mode: sets the port's receive filters from the used receive
// buffers and its error filter to 0x41 (transmit time-out, bus-off).
// CO_ERROR_ILLEGAL_ARGUMENT when the port refuses a filter.
CO_ReturnError_t CO_CANsetNormalMode(CO_CANmodule_t *module);
// The port's descriptor, -1 without a port.
int CO_CANdescriptor(const CO_CANmodule_t *module);

// Sets receive buffer INDEX: standard identifier IDENT (11 bits), MASK
// over the identifier bits, RTR for remote requests; PFUNCT null frees it.
CO_ReturnError_t CO_CANrxBufferInit(CO_CANmodule_t *module, uint16_t index, uint16_t ident, uint16_t mask,
                                    bool_t rtr, void *object, CO_CANrxFunct pFunct);
// Sets transmit buffer INDEX and returns it (null for a bad index).
CO_CANtx_t *CO_CANtxBufferInit(CO_CANmodule_t *module, uint16_t index, uint16_t ident, bool_t rtr,
                               uint8_t noOfBytes, bool_t syncFlag);
// Sends BUFFER now, or keeps it for a later try when the interface is
// busy. CO_ERROR_TX_OVERFLOW (and an emergency) when it still held an
// unsent frame, which the new one replaces.
CO_ReturnError_t CO_CANsend(CO_CANmodule_t *module, CO_CANtx_t *buffer);
// Drops waiting synchronous PDOs (their SYNC window has passed).
void CO_CANclearPendingSyncPDOs(CO_CANmodule_t *module);
// Retries waiting transmissions (called every millisecond).
void CO_CANmodule_process(CO_CANmodule_t *module);

// Reads what the port has (at most MAXFRAMES frames) and hands every frame
// to CO_CANrxFrame. Returns the number read, -1 when the port failed.
int CO_CANrxFromPort(CO_CANmodule_t *module, int maxFrames = 64);
// One received frame: error frames as described above; in normal mode a
// data frame goes to the first matching receive buffer, an unmatched one
// is reported through CO_error.
void CO_CANrxFrame(CO_CANmodule_t *module, const platform::CanFrame &frame);

// Provided by the application: writes the debug line "CAN Error: " with
// ERR in decimal.
void CO_error(uint32_t err);
// Provided by the application: writes the debug line of an error frame
// with identifier ID, its error class in hexadecimal with the names of the
// classes it knows, e.g. "CAN Error: error frame, class 0x40 (bus-off)".
void CO_errorFrame(uint32_t id);
// Set by the receive path when an error frame reports bus-off; cleared by
// the interface life cycle after it restarted the CANopen thread.
extern std::atomic<bool_t> CAN_BUS_OFF_flag;
