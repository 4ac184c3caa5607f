// Trend rings (see IstwertEintrag.h).

#include "Application/Tools/IstwertEintrag.h"

#include "Application/Regler/Istwerte.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/TqbEinh.h"

#include <mutex>
#include <thread>

cIstwertEintrag *IstWertEintrag1Min10Min = nullptr;
cIstwertEintrag *IstWertEintrag1h = nullptr;
cIstwertEintrag *IstWertEintrag5h = nullptr;
cIstwertEintrag *IstWertEintrag24h = nullptr;

namespace {

constexpr auto rlx = std::memory_order_relaxed;

// Under EinheitenSperre.
int ZeitScheibe = 0; // 0..29
int Time144s = 0;    // 0..143

struct Probe {
    T_INTEGER16 wert[7];
};

void schreibe(cIstwertEintrag *ring, const Probe &p)
{
    if (!ring)
        return;
    const int i = ring->ListIndex.load(rlx);
    std::atomic<T_INTEGER16> *reihen[7] = {ring->SollWertAkt,       ring->IstWertRegelung,   ring->IstWertExtern,
                                           ring->IstWertRuecklauf,  ring->IstWertDurchFluss, ring->IstWertDruckVorl,
                                           ring->IstWertDruckBehaelter};
    for (int k = 0; k < 7; ++k)
        reihen[k][i].store(p.wert[k], rlx);
    if (i + 1 >= ISTWERT_LISTE_LAENGE) {
        ring->ListIndex.store(0, rlx);
        ring->Reset.store(false, rlx);
    } else {
        ring->ListIndex.store(i + 1, rlx);
    }
}

struct Einheiten {
    T_INTEGER16 grad, druck, fluss;
};

// Brings the samples RING holds into the units E, each as the unit change
// converts the parameter it was taken from; then records E.
void folgeEinheiten(cIstwertEintrag *ring, const Einheiten &e)
{
    if (!ring || (ring->Grad == e.grad && ring->Druck == e.druck && ring->Fluss == e.fluss))
        return;
    if (ring->Grad >= 0) {
        const int n = ring->Anzahl();
        for (std::atomic<T_INTEGER16> *reihe :
             {ring->SollWertAkt, ring->IstWertRegelung, ring->IstWertExtern, ring->IstWertRuecklauf})
            for (int i = 0; i < n; ++i)
                reihe[i].store(i16Fkt_TemperaturUmrechnen(reihe[i].load(rlx), ring->Grad, e.grad, FALSE), rlx);
        for (std::atomic<T_INTEGER16> *reihe : {ring->IstWertDruckVorl, ring->IstWertDruckBehaelter})
            for (int i = 0; i < n; ++i)
                reihe[i].store(i16Fkt_DruckUmrechnen(reihe[i].load(rlx), ring->Druck, e.druck), rlx);
        for (int i = 0; i < n; ++i)
            ring->IstWertDurchFluss[i].store(
                i16Fkt_DurchflussUmrechnen(ring->IstWertDurchFluss[i].load(rlx), ring->Fluss, e.fluss), rlx);
    }
    ring->Grad = e.grad;
    ring->Druck = e.druck;
    ring->Fluss = e.fluss;
}

// Under EinheitenSperre.
void folgeEinheitenAlle()
{
    // Every ring, not only those written in this step: the 24-hour ring is
    // drawn between its samples too.
    const Einheiten e{T_INTEGER16(para(GRAD_C_F)), T_INTEGER16(para(DRUCK_EINHEITEN)),
                      T_INTEGER16(para(DURCHFLUSS_EINHEITEN))};
    for (cIstwertEintrag *ring : {IstWertEintrag1Min10Min, IstWertEintrag1h, IstWertEintrag5h, IstWertEintrag24h})
        folgeEinheiten(ring, e);
}

// A sampling step asked for and not yet taken (one came during a unit
// change: the change takes it at its end).
std::atomic<bool> probeOffen{false};

// Under EinheitenSperre, outside a unit change: the sampling step.
void probe()
{
    folgeEinheitenAlle();
    const Probe p{{T_INTEGER16(para(SOLLWERT_AKT)), T_INTEGER16(para(ISTWERT_INTERN)), T_INTEGER16(para(ISTWERT_EXT)),
                   T_INTEGER16(para(ISTWERT_RUECKLAUF)), T_INTEGER16(i32Fkt_DurchflussAnzeige(para(ISTWERT_DURCHFLUSS))),
                   T_INTEGER16(para(ISTWERT_DRUCK_VL)), T_INTEGER16(para(ISTWERT_DRUCK_BEHAELTER))}};
    schreibe(IstWertEintrag1Min10Min, p);

    const int alt = ZeitScheibe++;
    if (alt == 2 || alt == 8 || alt == 14 || alt == 20 || alt == 26)
        schreibe(IstWertEintrag1h, p);
    if (alt == 29) {
        ZeitScheibe = 0;
        schreibe(IstWertEintrag5h, p);
    }
    if (++Time144s >= 144) {
        Time144s = 0;
        schreibe(IstWertEintrag24h, p);
    }
}

} // namespace

cIstwertEintrag::cIstwertEintrag() : ListIndex(0), Reset(true) {}

int cIstwertEintrag::Anzahl() const { return Reset.load(rlx) ? ListIndex.load(rlx) : ISTWERT_LISTE_LAENGE; }

void vFkt_TrendFolgtEinheiten()
{
    std::lock_guard<platform::PiRecursiveMutex> lock(EinheitenSperre());
    folgeEinheitenAlle();
}

void AktuallisiereListe()
{
    if (NeustartVerz.load(rlx) != 0)
        return;
    probeOffen.store(true);
    vFkt_ProbeNachholen();
}

void vFkt_ProbeNachholen()
{
    // Never waits for a unit change: while one is being made (the count is
    // odd), in this thread or another, the step is left to its end, which
    // takes it in the new units (cEinheitenWechsel calls here once the count
    // is even again; the request is set before the count is read, so that
    // end sees it). Otherwise the lock is held only for moments (a sample, a
    // reader passing it, a change beginning or ending): tried again.
    for (;;) {
        std::unique_lock<platform::PiRecursiveMutex> lock(EinheitenSperre(), std::try_to_lock);
        const bool imWechsel = u32Fkt_EinheitenStand() & 1u;
        if (lock.owns_lock()) {
            if (!imWechsel && probeOffen.exchange(false))
                probe();
            return;
        }
        if (imWechsel)
            return;
        std::this_thread::yield();
    }
}

void vIstwertListenZuruecksetzen()
{
    ZeitScheibe = 0;
    Time144s = 0;
}
