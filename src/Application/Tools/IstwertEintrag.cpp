// Trend rings (see IstwertEintrag.h).

#include "Application/Tools/IstwertEintrag.h"

#include "Application/Regler/Istwerte.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"

cIstwertEintrag *IstWertEintrag1Min10Min = nullptr;
cIstwertEintrag *IstWertEintrag1h = nullptr;
cIstwertEintrag *IstWertEintrag5h = nullptr;
cIstwertEintrag *IstWertEintrag24h = nullptr;

namespace {

constexpr auto rlx = std::memory_order_relaxed;

// Storage thread only.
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

} // namespace

cIstwertEintrag::cIstwertEintrag() : ListIndex(0), Reset(true) {}

int cIstwertEintrag::Anzahl() const { return Reset.load(rlx) ? ListIndex.load(rlx) : ISTWERT_LISTE_LAENGE; }

void AktuallisiereListe()
{
    if (NeustartVerz.load(rlx) != 0)
        return;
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

void vIstwertListenZuruecksetzen()
{
    ZeitScheibe = 0;
    Time144s = 0;
}
