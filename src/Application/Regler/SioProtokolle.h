#pragma once
// Serial protocols on the machine port and the life cycle of the remote
// interface, as far as the start-up, the byte input and the send routine
// use them. Stands in until the machine-interface subsystem is built.

#include "Application/Regler/Def.h"

#include <atomic>

class TimingWindow;

// The machine port's send and receive buffer (one instance, SioStd). The
// positions and the block-ready flag are shared by the start-up thread (byte
// input, send, tick) and the idle thread (block evaluation) without a lock.
struct sSioBuf {
    T_UNSIGNED8 sio_sndbuf[261];
    T_UNSIGNED8 sio_recbuf[261];
    std::atomic<T_UNSIGNED16> recptr;
    std::atomic<T_UNSIGNED16> sndptr;
    std::atomic<T_UNSIGNED16> sndNumChars;
    std::atomic<T_UNSIGNED8> u8Blockready;
    T_UNSIGNED8 u8HwKennung; // 1 = the machine port
};
extern sSioBuf SioStd;

// Per-byte receivers, fed in arrival order by the start-up thread.
void SioGetChar_ArburgProtokoll(T_UNSIGNED8 u8Char);
void SioGetChar_StandardProtokoll(T_UNSIGNED8 u8Char);
void SioGetChar_SpiProtokoll(T_UNSIGNED8 u8Char);
void vFkt_MBIsrGetChar(T_UNSIGNED8 u8Char);

// Receiver resets after a frame was sent (start-up thread).
void ResetBuffer(sSioBuf *pBuf);
void vFkt_ArburgReset();

// Character time-out of the machine-maker protocol, 10 ms ticks.
extern T_INTEGER8 u8_ArburgCharTimeout;
// 1 after every frame sent on the machine port; read by the status.
extern std::atomic<T_UNSIGNED8> ucSioTaktFlag;
// A remote interface has control.
extern std::atomic<bool> sio_remote;

// Stops the running remote interface and starts the selected one.
void vInitFeldbusse();
// Recomputes the fieldbus status; caller holds ProfibusMutex.
void CreateFeldbusStatus();

// CANopen mirror of a parameter's new RAM value (CAN_E66/E66Aktualisierung).
void canopen_ram_store(T_INTEGER16 index, T_INTEGER32 value);

// One-shot commands of the remote interfaces to the sequence control.
extern std::atomic<T_UNSIGNED8> arburg_change_start; // start the mould emptying
extern std::atomic<T_UNSIGNED8> arburg_change_stop;  // stop the mould emptying
extern std::atomic<T_UNSIGNED8> arburg_off_60_start; // cool down, then switch off
// Whether VALUE of the enumerated parameter INDEX may be chosen.
bool IstWertErlaubt(T_INTEGER16 index, T_INTEGER16 value);

// 10 ms time-outs of the machine protocols, run by the tick in the start-up
// thread: the machine-maker family, the SPI protocol (two steps) and
// Modbus RTU. rx_timeout is the ASCII-hex protocol's receive time-out in
// ticks (0 idle), counted down by the tick itself.
void vFkt_ArburgMSInterrupt();
extern T_INTEGER8 rx_timeout;
void SPI_Timing();
void SPI_Timing2();
void vFkt_MB_SioMsInterrupt();

// Idle work of the remote interface (controller idle thread): evaluate a
// received serial block and reply, the CANopen idle work
// (CAN_E66/E66Aktualisierung), the Modbus idle work on the status slots,
// and the Profibus user layer (caller holds ProfibusMutex).
void sio_feldbus1(TimingWindow *AktWindow);
void sio_idle_9(TimingWindow *AktWindow);
void MB_SioIdle();
void dp_user_main();

// Actual value delivered by the Profibus or PROFINET master, display units;
// 5000 when there is none.
T_INTEGER16 i16Fkt_GetIstwertVonDP();
T_INTEGER16 i16Fkt_GetIstwertVonPN();
