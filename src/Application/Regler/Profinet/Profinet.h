#pragma once
// The PROFINET IO device (SIO_PROTOKOLL 12): the thread that owns the
// netX51 chip while PROFINET is selected. It brings up the toolkit and the
// chip (device "cifX0"), configures the device stack (identity, station
// name and type, five submodules), goes on the bus and then exchanges the
// cyclic data every 100 ms: 132 bytes from the IO controller, 127 to it,
// through pn_user_data (the process image with the parameter channel).
//
// The state of the exchange is published in NetX_BusState, from which the
// life cycle derives FELDBUS_STATUS:
//
//   | NetX_BusState | While                                             |
//   |---------------|---------------------------------------------------|
//   | 0x800C0012    | going on the bus (the stack does not run yet)     |
//   | 0x800C0021    | waiting for an IO controller                      |
//   | 0             | data exchange (after every successful read)       |
//   | other         | the code the thread ended with                    |
//
// A controller that leaves (a PLC restart, a pulled cable) is normal
// operation: also when it leaves between the bus-state check and the cyclic
// read or write, the thread goes back to waiting for it (0x800C0021, or
// 0x800C0012 while the stack is stopped). The stack not running after 100
// bus-on requests ends the thread and restarts the interface
// (vInitFeldbusse); a failure of the chip itself (no answer to the
// bus-state request after a failed transfer, a failed start) ends it
// without restart. A missing or unusable SPI device ends only this thread
// (NetX_BusState NETX_KEINE_HARDWARE: FELDBUS_STATUS 1).
//
// Threads: the thread is named "profinet"; the life cycle starts and ends
// it through the hooks that vProfinetAnmelden registers, and a new one
// starts only after the previous has returned.

#include "Application/Regler/Def.h"
#include "Application/Regler/netX51/NetxToolkit.h"
#include "Application/Regler/Profinet/PnsPakete.h"

#include <QThread>

class Profinet : public QThread {
    Q_OBJECT
public:
    Profinet();

    // The exchange; the code it ended with (0: stopped during data exchange).
    T_INTEGER32 profinet_main();
    // Diagnostic dump of the system device; its last result.
    T_INTEGER32 SysdeviceDemo(CIFXHANDLE hDriver, const char *szBoard);
    // Debug output of a packet: header fields, then its data bytes.
    void DumpPacket(const CIFX_PACKET *ptPacket);
    void DumpData(const uint8_t *pbData, uint32_t ulDataLen);

protected:
    void run() override;

private:
    // Sends a request (1000 ms) and fetches its confirmation (1000 ms), both
    // dumped; failures are reported on the debug output only.
    void Anfrage(CIFXHANDLE hChannel, CIFX_PACKET *anfrage, CIFX_PACKET *antwort);
    // Publishes the state of the exchange in NetX_BusState; entering and
    // leaving data exchange are logged.
    void Veroeffentlichen(int32_t zustand);
    // After a failed cyclic read or write: true when the chip still answers
    // the bus-state request (the connection was lost, LRET becomes the
    // waiting state and is published), false when the chip itself failed.
    bool VerbindungVerloren(CIFXHANDLE hChannel, int32_t &lRet);
};

// The configuration request (0x1FE2, ulLen 808) in PTPACKET.
void SetConfigParamsPkt(CIFX_PACKET *ptPacket);
// The device parameters; gives the bytes filled (592).
uint32_t SetConfigParams(PNS_IF_DEVICE_PARAMETER_T *ptParams);
// The module configuration (one API, five submodules); gives 212.
uint32_t SetModulConfig(PNS_IF_MODULE_CFG_REQ_DATA_T *ptConfig);

// The life cycle's hooks: start (caller's priority), end (clears fRunning
// and waits for the thread, at most 10 s; never from the thread itself),
// running, and whether the caller is the thread.
void vFkt_ProfinetStarten();
void vFkt_ProfinetBeenden();
bool bFkt_ProfinetLaeuft();
bool bFkt_ProfinetImThread();
// Hands the four to the remote interface's life cycle; once at process
// start, before the first vInitFeldbusse.
void vProfinetAnmelden();

// Full exchanges (read and write) since process start (benchmarks).
T_UNSIGNED32 u32ProfinetZyklen();
