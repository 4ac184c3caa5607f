#pragma once
// The IO-bus sender of the benchmarks: hands each request to an in-process
// simulator and feeds the reply straight back through the port's receiver,
// so that the tick and the idle loop run against answering boards without
// serial ports. One simulator per process; the thread that runs the tick.

#include "Application/Regler/IoBus.h"
#include "Simulator.h"

#include <memory>

inline sim::Simulator &BenchSimulator()
{
    static sim::Simulator s;
    return s;
}

inline void BenchSimSenden(TimingWindow *, const T_UNSIGNED8 *pDaten, T_UNSIGNED32 u32Anzahl, bool SendToUart6)
{
    const int port = SendToUart6 ? 1 : 0;
    for (uint8_t b : BenchSimulator().handleRequest(port, pDaten, u32Anzahl))
        (port == 0 ? vFkt_MBIOIsrGetChar : vFkt_MBIOIsrGetCharWV)(b);
}
