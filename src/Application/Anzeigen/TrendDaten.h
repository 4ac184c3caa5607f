#pragma once
// What the two trend screens compute from the history rings before they
// draw: the zoom table, the ring of a level, the points of a chart and the
// scales of its axes. Plain functions over one read of a ring, without a
// screen, so that they are tested with rings the tests fill themselves.
//
// Zoom levels (GRAPH_RES; one column of the grid spans ZoomStufe):
//
//   level  ring       step  px/point  columns  column px  first line  ZoomStufe
//   0      10 min     1     5         6        50         25          "10s"
//   1      10 min     2     1         5        60         30          "2min"
//   2      1 h        2     1         6        50         25          "10min"
//   3      5 h        2     1         5        60         30          "1h"
//   4      24 h       2     1         6        50         25          " 4h"
//
// The enlarged chart draws every sample (step 1) at 10 px (level 0) or
// 1 px, with columns twice as wide.
//
// Points: a chart of width W at P px per point holds N = W / P points and
// takes every S-th slot. Before the ring's first wrap the points are the
// slots 0, S, 2S, ... below ListIndex, the last N of them; afterwards the N
// points ending just before ListIndex. Point i of n lies at
// x = W - (n - i) * P; the slot after 599 is 0.
//
// Scales: the range of the samples of the curves shown (seeded by slot 0
// of the 10-minute ring), widened to round numbers: temperatures to
// multiples of 5 (tenths: 50) spanning at least 40 (400) in steps of 40
// (400); flow and pressure to multiples of 10 from 0 up, spanning 40, or in
// steps of 40 up to 200 and of 80 above. Axis labels every eighth of it.
//
// The rings are written by the storage thread while these functions read
// them: each reads ListIndex and Reset once (LeseStand) and works on that,
// and never reads a slot outside 0..599.

#include "Application/Regler/Def.h"
#include "Application/Tools/IstwertEintrag.h"

#include <QColor>
#include <QPointF>
#include <QString>

#include <atomic>
#include <vector>

namespace Trend {

constexpr int STUFEN = 5;
constexpr int SPALTEN_MAX = 6;

// One row of the zoom table: the trend screen's values.
struct sStufe {
    int posTabOffset;     // slots per point
    int posScreen_offset; // px per point
    int Spalten;          // grid columns
    int StartVal;         // column width, px
    int OffsetLine;       // x of the first column line, px
    const char *ZoomStufe;
    const char *Einheit[SPALTEN_MAX]; // age at each column line ("" where there is none)
};
extern const sStufe Stufen[STUFEN];

// The zoom table's rows as a screen uses them: columns FAKTOR times as
// wide as on the trend page (the enlarged chart: 2).
struct sTabellen {
    explicit sTabellen(int faktor);
    QString Einheit[STUFEN][SPALTEN_MAX];
    QString ZoomStufe[STUFEN];
    int Spalten[STUFEN], StartVal[STUFEN], OffsetLine[STUFEN];
};

// The level to draw by GRAPH_RES: the value when 0..4, otherwise 1, the
// initial value (nothing is written back).
int Stufe(T_INTEGER32 graphRes);

// The ring of a level (0 and 1 the 10-minute ring, 2 the 1-hour, 3 the
// 5-hour, 4 the 24-hour ring); null before start-up made the rings.
cIstwertEintrag *Ring(int stufe);

// One read of a ring's position. A ListIndex outside 0..599 reads as 0; a
// null ring as empty.
struct sRingStand {
    int ListIndex = 0;
    bool Reset = true; // not yet wrapped: only the slots below ListIndex hold samples
    // Number of samples held (0..600).
    int Anzahl() const { return Reset ? ListIndex : ISTWERT_LISTE_LAENGE; }
};
sRingStand LeseStand(const cIstwertEintrag *ring);

// The points of one chart: point i (0..anzahl-1) shows slot Slot(i) at x X(i).
struct sPunkte {
    int erster = 0;
    int anzahl = 0; // below 1: nothing to draw
    int schritt = 1;
    int pixel = 1;
    int breite = 300;
    int Slot(int i) const;
    int X(int i) const { return breite - (anzahl - i) * pixel; }
};
// The points of a chart BREITE px wide that takes every SCHRITT-th slot and
// draws one point per PIXEL px.
sPunkte Punkte(const sRingStand &stand, int breite, int schritt, int pixel);

// The sample of a row at SLOT; 0 for a slot outside the ring.
T_INTEGER16 Probe(const std::atomic<T_INTEGER16> *reihe, int slot);

// An axis: y = value * m + b.
struct sGerade {
    float m = 0, b = 0;
    float Y(T_INTEGER32 v) const { return float(v) * m + b; }
};

// The points of a curve: the samples of REIHE at the points P on axis G.
std::vector<QPointF> Kurve(const std::atomic<T_INTEGER16> *reihe, const sPunkte &p, const sGerade &g);

// A value range of an axis.
struct sBereich {
    int min = 0, max = 400;
    bool operator==(const sBereich &o) const { return min == o.min && max == o.max; }
};

// Smallest and largest sample seen.
struct sSpanne {
    int min = 0, max = 0;
    explicit sSpanne(int start) : min(start), max(start) {}
    // Widens by the samples of REIHE at START, START + SCHRITT, ... below N.
    void Erweitere(const std::atomic<T_INTEGER16> *reihe, int n, int start, int schritt);
};

// The rounded ranges (integer division truncating toward zero, as the
// labels are laid out): ZEHNTEL when temperatures are in tenths.
sBereich TemperaturBereich(const sSpanne &s, bool zehntel);
sBereich DurchflussDruckBereich(const sSpanne &s);

// The axis that puts the range's maximum at y OBEN and its minimum at
// y OBEN + HOEHE.
sGerade Gerade(const sBereich &b, float hoehe, float oben);

// The label values of a range: min, min + d, ... min + 8d with
// d = (max - min + 4) / 8. The last is the range's new maximum.
std::vector<int> Teilung(const sBereich &b);
// The text of an axis label: the integer V, or V / 10 with up to six
// significant digits when ZEHNTEL.
QString Beschriftung(int v, bool zehntel);

// The curves, by legend key number (the bit of key k in STATUS_BUTTONS is
// Tasten[k].bit).
enum eKurve {
    KURVE_SOLLWERT,
    KURVE_RUECKLAUF,
    KURVE_DURCHFLUSS,
    KURVE_DRUCK_BEHAELTER,
    KURVE_ISTWERT,
    KURVE_EXTERN,
    KURVE_DRUCK_VL,
    KURVEN
};

struct sKurvenArt {
    int parameter;       // the sampled parameter, shown live in the legend
    int text;            // label text id
    int bit;             // STATUS_BUTTONS
    const char *bild;    // active legend key (trend screen)
    const char *marke;   // legend mark (enlarged chart)
    QColor farbe;
    int breite;          // pen width
};
extern const sKurvenArt Kurven[KURVEN];

// The row of curve K in a ring.
const std::atomic<T_INTEGER16> *Reihe(const cIstwertEintrag &ring, eKurve k);

// Whether the sensor of curve K is fitted (configuration word of zone 0,
// EN_PRESSURE_VESSEL, EN_PRESSURE_VL). Set point and actual value always.
bool Vorhanden(eKurve k);

// Which curves count in a scale.
struct sAuswahl {
    bool an[KURVEN] = {};
};

// The temperature range of RING at STAND: 0..400 while it holds fewer than
// two samples; otherwise seeded by the actual value at slot 0 of the
// 10-minute ring ZEHN_MIN and widened by the shown temperature curves'
// samples at START, START + SCHRITT, ... (set point, return, actual value,
// external sensor).
sBereich TemperaturSkala(const cIstwertEintrag *ring, const sRingStand &stand, const cIstwertEintrag *zehnMin,
                         const sAuswahl &aus, int start, int schritt, bool zehntel);

// The flow and pressure ranges the same way: LEER (the maximum of both)
// while the ring holds fewer than two samples. Flow is seeded by the flow
// at slot 0 of ZEHN_MIN; pressure by the supply pressure when that curve is
// shown, else by the tank pressure.
void DurchflussDruckSkala(const cIstwertEintrag *ring, const sRingStand &stand, const cIstwertEintrag *zehnMin,
                          const sAuswahl &aus, int start, int schritt, int leer, sBereich &durchfluss,
                          sBereich &druck);

} // namespace Trend
