// Stands in until the machine-interface subsystem is built.
#include "Application/Regler/SioProtokolle.h"

#include "Application/Regler/CANopen/CO_driver.h"
#include "Application/Regler/CANopenNodeBindings/socket_main_thread.h"
#include "Application/Regler/Drproto.h"

sSioBuf SioStd{};
T_INTEGER8 u8_ArburgCharTimeout = 0;
std::atomic<T_UNSIGNED8> ucSioTaktFlag{0};
std::atomic<bool> sio_remote{false};

void SioGetChar_ArburgProtokoll(T_UNSIGNED8) {}
void SioGetChar_StandardProtokoll(T_UNSIGNED8) {}
void SioGetChar_SpiProtokoll(T_UNSIGNED8) {}
void vFkt_MBIsrGetChar(T_UNSIGNED8) {}

void ResetBuffer(sSioBuf *pBuf)
{
    if (pBuf && pBuf->u8HwKennung == 1) {
        pBuf->u8Blockready = 0;
        pBuf->recptr = 0;
        pBuf->sndptr = 0;
        pBuf->sndNumChars = 0;
    }
}

void vFkt_ArburgReset() {}

// Of the interface life cycle only what CANopen needs: the CAN link and
// the CANopen thread are stopped when CANopen is left or after a bus-off,
// and the thread is (re)started while CANopen is selected.
void vInitFeldbusse()
{
    static std::atomic<T_INTEGER16> protokollAlt{-1};
    const T_INTEGER16 p = T_INTEGER16(para(SIO_PROTOKOLL));
    if (protokollAlt < 0)
        protokollAlt = p;
    u8FeldbusInitFlag = 1;
    if (CAN_BUS_OFF_flag || (protokollAlt == 10 && p != 10)) {
        socket_main_thread::CO_set_bitrate("can0");
        vFkt_CanopenBeenden();
    }
    protokollAlt = p;
    bInitSerialPort = true;
    u8FeldbusInitFlag = 0;
    if (p == 10) {
        vFkt_CanopenStarten();
        CAN_BUS_OFF_flag = false;
    }
}

void CreateFeldbusStatus() {}

std::atomic<T_UNSIGNED8> arburg_change_start{0};
std::atomic<T_UNSIGNED8> arburg_change_stop{0};
std::atomic<T_UNSIGNED8> arburg_off_60_start{0};

bool IstWertErlaubt(T_INTEGER16, T_INTEGER16) { return true; }

T_INTEGER8 rx_timeout = 0;
void vFkt_ArburgMSInterrupt() {}
void SPI_Timing() {}
void SPI_Timing2() {}
void vFkt_MB_SioMsInterrupt() {}

// Counts the calls of the idle work, so that the idle loop's tests can see
// its cadence.
std::atomic<int> i32SioFeldbus1Aufrufe{0};
void sio_feldbus1(TimingWindow *) { i32SioFeldbus1Aufrufe.fetch_add(1, std::memory_order_relaxed); }
void MB_SioIdle() {}
void dp_user_main() {}

T_INTEGER16 i16Fkt_GetIstwertVonDP() { return 5000; }
T_INTEGER16 i16Fkt_GetIstwertVonPN() { return 5000; }
