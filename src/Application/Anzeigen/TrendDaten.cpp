// Points and scales of the trend charts (see TrendDaten.h).

#include "Application/Anzeigen/TrendDaten.h"

#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"

#include <algorithm>

namespace Trend {

namespace {

// Turns the position of a history ring into what a trend chart needs: the slots to show, their
// screen points, the value range and the axis labels. A level picked by Stufe selects its ring
// through Ring, and LeseStand takes one position from it that Punkte and the two scale functions
// then share. Their ranges go through Gerade into a line, with which Kurve maps each sample to y.
// All loads of the rings are relaxed, so nothing orders the samples against the position, and a
// slot may already hold a newer sample than the position suggests.
constexpr auto rlx = std::memory_order_relaxed;
constexpr int LAENGE = ISTWERT_LISTE_LAENGE;

} // namespace

// clang-format off
const sStufe Stufen[STUFEN] = {
    {1, 5, 6, 50, 25, "10s",   {"-55s", "-45s", "-35s", "-25s", "-15s", "-5s"}},
    {2, 1, 5, 60, 30, "2min",  {"-9 min", "-7min", "-5min", "-3min", "-1min", ""}}, // "-9 min" with a blank
    {2, 1, 6, 50, 25, "10min", {"-55min", "-45min", "-35min", "-25min", "-15min", "-5min"}},
    {2, 1, 5, 60, 30, "1h",    {"-4,5h", "-3,5h", "-2,5h", "-1,5h", "-0,5h", ""}},
    {2, 1, 6, 50, 25, " 4h",   {"-22h", "-18h", "-14h", "-10h", "-6h", "-2h"}},
};

// Kurven is indexed by eKurve directly, so the rows must stay in the order of that enum.
const sKurvenArt Kurven[KURVEN] = {
    {SOLLWERT_AKT, T039_Sollwert1_SP1, 0x001,
     ":images/Graph/graph_1", ":images/Graph/legende_1", QColor(0, 188, 255), 4},
    {ISTWERT_RUECKLAUF, T603_TachoTemperaturRuecklauf, 0x002,
     ":images/Graph/graph_2", ":images/Graph/legende_2", QColor(125, 22, 206), 2},
    {ISTWERT_DURCHFLUSS, T599_TachoDurchfluss, 0x004,
     ":images/Graph/graph_3", ":images/Graph/legende_3", QColor(234, 204, 54), 3},
    {ISTWERT_DRUCK_BEHAELTER, T602_TachoDruckBehaelter, 0x008,
     ":images/Graph/graph_4", ":images/Graph/legende_4", QColor(148, 153, 70), 3},
    {ISTWERT_INTERN, T1100_ISTWERT, 0x010,
     ":images/Graph/graph_5", ":images/Graph/legende_5", QColor(255, 0, 183), 2},
    {ISTWERT_EXT, T604_TachoTemperaturExtern, 0x020,
     ":images/Graph/graph_6", ":images/Graph/legende_6", QColor(0, 98, 174), 2},
    {ISTWERT_DRUCK_VL, T601_TachoDruckVorlauf, 0x040,
     ":images/Graph/graph_7", ":images/Graph/legende_7", QColor(251, 176, 19), 3},
};
// clang-format on

sTabellen::sTabellen(int faktor)
{
    for (int s = 0; s < STUFEN; ++s) {
        for (int j = 0; j < SPALTEN_MAX; ++j)
            Einheit[s][j] = QString::fromLatin1(Stufen[s].Einheit[j]);
        ZoomStufe[s] = QString::fromLatin1(Stufen[s].ZoomStufe);
        Spalten[s] = Stufen[s].Spalten;
        // Only the pixel measures grow with FAKTOR; column count and texts stay. With 2, level 0
        // gets 6 columns of 100 px, the first line at x = 50.
        StartVal[s] = faktor * Stufen[s].StartVal;
        OffsetLine[s] = faktor * Stufen[s].OffsetLine;
    }
}

int Stufe(T_INTEGER32 graphRes) { return graphRes >= 0 && graphRes < STUFEN ? int(graphRes) : 1; }

cIstwertEintrag *Ring(int stufe)
{
    switch (stufe) {
    case 2: return IstWertEintrag1h;
    case 3: return IstWertEintrag5h;
    case 4: return IstWertEintrag24h;
    // Levels 0 and 1 share this ring, and a level outside the table lands here too.
    default: return IstWertEintrag1Min10Min;
    }
}

sRingStand LeseStand(const cIstwertEintrag *ring)
{
    sRingStand s;
    if (!ring)
        return s;
    // The writer stores the wrapped index in one store; anything else
    // would be a torn or foreign value, read as an empty start.
    const int i = ring->ListIndex.load(rlx);
    s.ListIndex = i >= 0 && i < LAENGE ? i : 0;
    // This is a second load, so a wrap in between can pair the old index with the new flag. The
    // index is already confined to the ring by then.
    s.Reset = ring->Reset.load(rlx);
    return s;
}

int sPunkte::Slot(int i) const
{
    // Slots go up by schritt and continue at 0 once they pass 599.
    const int vorUeberlauf = (LAENGE - erster + schritt - 1) / schritt;
    // With erster 590 and schritt 2, vorUeberlauf is (10 + 1) / 2 = 5: points 0 to 4 show slots
    // 590 to 598 and point 5 shows slot 0. The restart is at 0 even when an odd erster would step
    // to slot 1.
    return i < vorUeberlauf ? erster + i * schritt : (i - vorUeberlauf) * schritt;
}

sPunkte Punkte(const sRingStand &stand, int breite, int schritt, int pixel)
{
    sPunkte p;
    p.breite = breite;
    // Both divisors are raised to at least 1 before they are used, and the corrected values go
    // back in p so that Slot and X work with the same ones.
    p.schritt = std::max(1, schritt);
    p.pixel = std::max(1, pixel);
    const int n = breite / p.pixel;
    if (stand.Reset) {
        // Only whole steps count: ListIndex 7 with step 2 gives 3 points, slots 0, 2 and 4. With
        // ListIndex 100, step 1 and room for 60 points, the chart starts at slot 40.
        const int anzahl = stand.ListIndex / p.schritt;
        p.anzahl = std::min(anzahl, n);
        p.erster = anzahl > n ? (anzahl - n) * p.schritt : 0;
    } else {
        p.anzahl = n;
        // ListIndex 5 with 60 points of step 1 gives -55, hence slot 545. One added ring length is
        // enough only while n * schritt is at most 600, which width, step and pixel size must
        // respect.
        p.erster = stand.ListIndex - n * p.schritt;
        if (p.erster < 0)
            p.erster += LAENGE;
    }
    return p;
}

T_INTEGER16 Probe(const std::atomic<T_INTEGER16> *reihe, int slot)
{
    return slot >= 0 && slot < LAENGE ? reihe[slot].load(rlx) : T_INTEGER16(0);
}

std::vector<QPointF> Kurve(const std::atomic<T_INTEGER16> *reihe, const sPunkte &p, const sGerade &g)
{
    std::vector<QPointF> punkte;
    // A negative count must not reach the cast, where it would become a huge size.
    punkte.reserve(size_t(std::max(0, p.anzahl)));
    for (int i = 0; i < p.anzahl; ++i)
        punkte.emplace_back(p.X(i), g.Y(Probe(reihe, p.Slot(i))));
    return punkte;
}

void sSpanne::Erweitere(const std::atomic<T_INTEGER16> *reihe, int n, int start, int schritt)
{
    // The slots are walked without wrapping, since their order does not matter for a minimum and
    // maximum. SCHRITT must be positive or the loop does not advance, and a negative START would
    // bring the 0 that Probe returns into the range.
    for (int i = start; i < std::min(n, LAENGE); i += schritt) {
        const int v = Probe(reihe, i);
        min = std::min(min, v);
        max = std::max(max, v);
    }
}

sBereich TemperaturBereich(const sSpanne &s, bool zehntel)
{
    // Tenths: multiples of 50, at least 400; degrees: of 5, at least 40.
    const int raster = zehntel ? 50 : 5, mindest = zehntel ? 400 : 40;
    const int unten = zehntel ? 25 : 3, oben = zehntel ? 75 : 8;
    int lo = ((s.min - unten) / raster) * raster;
    int spanne = ((s.max + oben) / raster) * raster - lo;
    if (spanne < mindest) {
        // A small spread is moved towards the middle by lowering the bottom half a step. In
        // tenths, samples 200 to 250 give lo 150 and span 150, so the range becomes -50 to 350;
        // samples 200 to 420 give span 300 and keep lo, so 150 to 550.
        if (spanne < mindest / 2)
            lo -= mindest / 2;
        spanne = mindest;
    }
    // Whole steps of the minimum span: a span up to a quarter step above a
    // whole step keeps its top at that step, and the samples above it are
    // drawn above the top line.
    return {lo, lo + mindest * ((spanne + mindest * 3 / 4) / mindest)};
}

sBereich DurchflussDruckBereich(const sSpanne &s)
{
    const int lo = std::max(0, ((s.min - 6) / 10) * 10);
    const int spanne = ((s.max + 15) / 10) * 10 - lo;
    // Both ends are multiples of 10, so this takes spans up to 30. Samples 20 to 30 give lo 10 and
    // span 30, hence the range 10 to 50.
    if (spanne <= 39)
        return {lo, lo + 40};
    // Adding 30 rounds a multiple of 10 up to the next 40: a span of 50 becomes 80, one of 40
    // stays 40.
    if (spanne <= 200)
        return {lo, lo + 40 * ((spanne + 30) / 40)};
    return {lo, lo + 80 * ((spanne + 60) / 80)};
}

sGerade Gerade(const sBereich &b, float hoehe, float oben)
{
    sGerade g;
    const int spanne = b.max - b.min;
    // Screen y grows downwards, so the slope is negative. The range 0 to 400 with hoehe 200 and
    // oben 10 gives m = -0.5 and b = 210, putting 400 at y 10 and 0 at y 210. An empty range gives
    // a flat line at oben instead of a division by zero.
    g.m = spanne != 0 ? -hoehe / float(spanne) : 0.0f;
    g.b = oben - g.m * float(b.max);
    return g;
}

std::vector<int> Teilung(const sBereich &b)
{
    // Adding 4 rounds to the nearest whole step; a range of 120 gives 15. Spans that are multiples
    // of 40 divide by 8 exactly, so the last label then equals max.
    const int d = (b.max - b.min + 4) / 8;
    std::vector<int> werte;
    for (int k = 0; k <= 8; ++k)
        werte.push_back(b.min + k * d);
    return werte;
}

QString Beschriftung(int v, bool zehntel)
{
    // The 'g' format drops trailing zeros: 215 reads "21.5" but 200 reads "20".
    return zehntel ? QString::number(double(v) / 10.0, 'g', 6) : QString::number(v);
}

const std::atomic<T_INTEGER16> *Reihe(const cIstwertEintrag &ring, eKurve k)
{
    switch (k) {
    case KURVE_SOLLWERT: return ring.SollWertAkt;
    case KURVE_RUECKLAUF: return ring.IstWertRuecklauf;
    case KURVE_DURCHFLUSS: return ring.IstWertDurchFluss;
    case KURVE_DRUCK_BEHAELTER: return ring.IstWertDruckBehaelter;
    case KURVE_EXTERN: return ring.IstWertExtern;
    case KURVE_DRUCK_VL: return ring.IstWertDruckVorl;
    default: return ring.IstWertRegelung;
    }
}

bool Vorhanden(eKurve k)
{
    switch (k) {
    case KURVE_RUECKLAUF: return konf(KONF_RUECKLAUF);
    case KURVE_DURCHFLUSS: return konf(KONF_DURCHFLUSS_ANZEIGE);
    // The configuration word covers both pressures together; a parameter of its own then decides
    // for each of the two curves.
    case KURVE_DRUCK_BEHAELTER: return konf(KONF_DRUCK_ANZEIGE) && para(EN_PRESSURE_VESSEL) != 0;
    case KURVE_EXTERN: return konf(KONF_EXT_FUEHLER);
    case KURVE_DRUCK_VL: return konf(KONF_DRUCK_ANZEIGE) && para(EN_PRESSURE_VL) != 0;
    default: return true;
    }
}

namespace {

// Fewer than two samples: no range from them yet.
bool Leer(const cIstwertEintrag *ring, const cIstwertEintrag *zehnMin, const sRingStand &stand)
{
    // The index counts samples only before the first wrap; later 0 or 1 is an ordinary position in
    // a full ring. The 10-minute ring is needed for every level because the seed comes from it.
    return !ring || !zehnMin || (stand.Reset && stand.ListIndex <= 1);
}

} // namespace

sBereich TemperaturSkala(const cIstwertEintrag *ring, const sRingStand &stand, const cIstwertEintrag *zehnMin,
                         const sAuswahl &aus, int start, int schritt, bool zehntel)
{
    if (Leer(ring, zehnMin, stand))
        return {0, 400};
    const int n = stand.Anzahl();
    // The seed gives a range even with no curve switched on, and it stays part of the range
    // whether or not that slot is drawn.
    sSpanne s(Probe(zehnMin->IstWertRegelung, 0));
    for (eKurve k : {KURVE_SOLLWERT, KURVE_RUECKLAUF, KURVE_ISTWERT, KURVE_EXTERN})
        if (aus.an[k])
            s.Erweitere(Reihe(*ring, k), n, start, schritt);
    return TemperaturBereich(s, zehntel);
}

void DurchflussDruckSkala(const cIstwertEintrag *ring, const sRingStand &stand, const cIstwertEintrag *zehnMin,
                          const sAuswahl &aus, int start, int schritt, int leer, sBereich &durchfluss,
                          sBereich &druck)
{
    if (Leer(ring, zehnMin, stand)) {
        durchfluss = {0, leer};
        druck = {0, leer};
        return;
    }
    const int n = stand.Anzahl();
    sSpanne fl(Probe(zehnMin->IstWertDurchFluss, 0));
    if (aus.an[KURVE_DURCHFLUSS])
        fl.Erweitere(ring->IstWertDurchFluss, n, start, schritt);
    durchfluss = DurchflussDruckBereich(fl);

    const bool vl = aus.an[KURVE_DRUCK_VL];
    // With both pressures shown they share one axis, and the seed is then the supply pressure
    // alone; the tank pressure enters through its samples below.
    sSpanne dr(Probe(vl ? zehnMin->IstWertDruckVorl : zehnMin->IstWertDruckBehaelter, 0));
    if (vl)
        dr.Erweitere(ring->IstWertDruckVorl, n, start, schritt);
    if (aus.an[KURVE_DRUCK_BEHAELTER])
        dr.Erweitere(ring->IstWertDruckBehaelter, n, start, schritt);
    druck = DurchflussDruckBereich(dr);
}

} // namespace Trend
