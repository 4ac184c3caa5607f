/*
 * Moves a loop's thread to real-time priority and counts the deadlines it made up late or lost.
 * Each loop counts into its own sTaktDiagnose through u32Fkt_TaktAufwachen;
 * i16Fkt_TaktVerlusteMelden compares these running totals with what it last logged, kept in
 * meldungen, and logs the difference. The counters and the once-logged flags are atomic because
 * threads share them, while meldungen is plain and must stay with the reporting thread.
 */
#include "Application/Tools/Echtzeit.h"

#include "Application/Tools/Log.h"
#include "platform/RealTime.h"

#include <algorithm>
#include <limits>

sTaktDiagnose stTaktDiagnose10ms;
std::atomic<bool> bTaktSchlitzFolgtSofort{false};
sTaktDiagnose stTaktDiagnoseCanopen;

namespace {

std::atomic<bool> ablehnungGemeldet{false};
std::atomic<bool> speicherGemeldet{false};

const char *Name(eEchtzeitRolle rolle)
{
    return rolle == eEchtzeitRolle::Takt10ms ? "10-ms-Takt" : "CANopen";
}

// What the storage thread last reported of one loop.
struct sMeldung {
    uint64_t verloren = 0;
    uint64_t verspaetet = 0;
    int64_t zuletztMs = 0;
    bool gemeldet = false;
};
sMeldung meldungen[2];

void Zuruecksetzen(sTaktDiagnose &d)
{
    d.u64Schlitze = 0;
    d.u64Verspaetet = 0;
    d.u64Verloren = 0;
    d.u32MaxVerspaetungUs = 0;
}

} // namespace

int16_t i16Fkt_EchtzeitPrioritaet(eEchtzeitRolle rolle, int decke)
{
    // With a ceiling of 99 the two roles get 40 and 35, with 20 they get 20 and 19. A ceiling of 1
    // leaves the CANopen loop 0, which means no real-time priority.
    const int prio = rolle == eEchtzeitRolle::Takt10ms ? std::min(ECHTZEIT_PRIO_TAKT, decke)
                                                        : std::min(ECHTZEIT_PRIO_CANOPEN, decke - 1);
    return static_cast<int16_t>(std::max(prio, 0));
}

bool bFkt_EchtzeitEinrichten(eEchtzeitRolle rolle)
{
    const int decke = platform::realTimePriorityCeiling();
    const int prio = i16Fkt_EchtzeitPrioritaet(rolle, decke);
    QString grund;
    bool ok = false;
    if (prio >= 1)
        ok = platform::setRealTimePriority(prio, &grund);
    else if (decke < 1)
        grund = QStringLiteral("weder CAP_SYS_NICE noch RLIMIT_RTPRIO");
    else
        grund = QStringLiteral("RLIMIT_RTPRIO %1").arg(decke);
    if (!ok) {
        // exchange returns the old value, so when both loops are refused at the same moment just
        // one of them logs.
        if (!ablehnungGemeldet.exchange(true))
            LogS(QStringLiteral("Echtzeit nicht moeglich (%1): %2 laeuft mit normaler Prioritaet")
                     .arg(grund, QString::fromLatin1(Name(rolle))));
        return false;
    }
    QString speicherGrund;
    // A failed lock is logged once but does not change the result, as the priority has already
    // been granted.
    if (!platform::lockProcessMemory(&speicherGrund) && !speicherGemeldet.exchange(true))
        LogS(QStringLiteral("Speicher nicht gesperrt (%1)").arg(speicherGrund));
    LogS(QStringLiteral("%1 unter SCHED_FIFO %2").arg(QString::fromLatin1(Name(rolle))).arg(prio));
    return true;
}

uint32_t u32Fkt_TaktAufwachen(sTaktDiagnose &d, uint64_t abgelaufen, int64_t verspaetungNs)
{
    // Without this return, laufen - 1 below would wrap around to a huge count.
    if (abgelaufen == 0)
        return 0;
    const auto laufen = uint32_t(std::min<uint64_t>(abgelaufen, TAKT_NACHHOLEN_MAX));
    // For 8 deadlines at a limit of 5: 8 passed, 5 are run, 4 of those count as late and 3 as
    // lost.
    d.u64Schlitze.fetch_add(abgelaufen, std::memory_order_relaxed);
    d.u64Verspaetet.fetch_add(laufen - 1, std::memory_order_relaxed);
    d.u64Verloren.fetch_add(abgelaufen - laufen, std::memory_order_relaxed);
    const auto us = uint32_t(std::clamp<int64_t>(verspaetungNs / 1000, 0, std::numeric_limits<uint32_t>::max()));
    // The loop's thread is the only writer.
    if (us > d.u32MaxVerspaetungUs.load(std::memory_order_relaxed))
        d.u32MaxVerspaetungUs.store(us, std::memory_order_relaxed);
    return laufen;
}

int16_t i16Fkt_TaktVerlusteMelden(int64_t jetztMs)
{
    struct Schleife {
        eEchtzeitRolle rolle;
        const sTaktDiagnose &d;
    };
    const Schleife schleifen[2] = {{eEchtzeitRolle::Takt10ms, stTaktDiagnose10ms},
                                   {eEchtzeitRolle::Canopen, stTaktDiagnoseCanopen}};
    int16_t zeilen = 0;
    for (int i = 0; i < 2; ++i) {
        const sTaktDiagnose &d = schleifen[i].d;
        sMeldung &m = meldungen[i];
        const uint64_t verloren = d.u64Verloren.load(std::memory_order_relaxed);
        // gemeldet lets the first line out even while jetztMs is still below 10000. A line held
        // back leaves m unchanged, so its losses add up for the next one.
        if (verloren == m.verloren || (m.gemeldet && jetztMs - m.zuletztMs < TAKT_MELDUNG_ABSTAND_MS))
            continue;
        const uint64_t verspaetet = d.u64Verspaetet.load(std::memory_order_relaxed);
        // The slot differences run from the last line, but the delay is the largest since the
        // start or the last reset.
        LogS(QStringLiteral("%1: %2 Schlitze verloren, %3 nachgeholt (seit der letzten Meldung; insgesamt %4 "
                            "verloren), laengste Verspaetung %5 ms")
                 .arg(QString::fromLatin1(Name(schleifen[i].rolle)))
                 .arg(verloren - m.verloren)
                 .arg(verspaetet - m.verspaetet)
                 .arg(verloren)
                 .arg(double(d.u32MaxVerspaetungUs.load(std::memory_order_relaxed)) / 1000.0, 0, 'f', 1));
        m = {verloren, verspaetet, jetztMs, true};
        ++zeilen;
    }
    return zeilen;
}

void vEchtzeitZuruecksetzen()
{
    Zuruecksetzen(stTaktDiagnose10ms);
    Zuruecksetzen(stTaktDiagnoseCanopen);
    // Has to go with the counters: an old verloren above the new count would make the unsigned
    // difference wrap around.
    for (sMeldung &m : meldungen)
        m = sMeldung();
    ablehnungGemeldet = false;
    speicherGemeldet = false;
}
