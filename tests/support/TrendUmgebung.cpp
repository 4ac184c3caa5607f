/*
 * Prepares the trend display's surroundings and looks into its scene. One part configures the
 * sensors, another finds curves, points and texts among the scene's items. TrendRinge puts its own
 * rings behind the global ring pointers for its lifetime and fills them with a computed course,
 * stored as scaled integers like 123 for 12.3.
 */
#include "support/TrendUmgebung.h"

#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

#include <cmath>

void AlleTrendFuehler()
{
    // Replaces the whole configuration word, so bits set before are gone.
    rz[0].status_betriebsart = KONF_DREIPUNKT | KONF_TEMPERIERGERAET | KONF_RUECKLAUF | KONF_EXT_FUEHLER |
                               KONF_DURCHFLUSS_ANZEIGE | KONF_DRUCK_ANZEIGE | KONF_DRUCK_MESSUNG;
    put_parameter(EN_PRESSURE_VL, 0, 1, NUR_RAM, FALSE);
    put_parameter(EN_PRESSURE_VESSEL, 0, 1, NUR_RAM, FALSE);
}

QGraphicsPathItem *Pfad(QGraphicsScene *scene, Trend::eKurve k)
{
    // A curve is known only by its pen colour; the topmost match wins, and nullptr means that no
    // path has it.
    for (QGraphicsItem *i : scene->items())
        if (auto *p = qgraphicsitem_cast<QGraphicsPathItem *>(i))
            if (p->pen().color() == Trend::Kurven[k].farbe)
                return p;
    return nullptr;
}

QGraphicsEllipseItem *Punkt(QGraphicsScene *scene, Trend::eKurve k)
{
    // Here the fill colour decides, not the pen.
    for (QGraphicsItem *i : scene->items())
        if (auto *p = qgraphicsitem_cast<QGraphicsEllipseItem *>(i))
            if (p->brush().color() == Trend::Kurven[k].farbe)
                return p;
    return nullptr;
}

QStringList Texte(QGraphicsScene *scene)
{
    QStringList t;
    // From the bottom of the stacking order to the top, so the list's order is defined.
    for (QGraphicsItem *i : scene->items(Qt::AscendingOrder))
        if (auto *text = qgraphicsitem_cast<QGraphicsSimpleTextItem *>(i))
            t << text->text();
    return t;
}

TrendRinge::TrendRinge()
{
    cIstwertEintrag **globale[4] = {&IstWertEintrag1Min10Min, &IstWertEintrag1h, &IstWertEintrag5h,
                                    &IstWertEintrag24h};
    for (int r = 0; r < 4; ++r) {
        // The old pointer is saved before it is replaced. Objects that overlap in time must end in
        // reverse order, or a global is left pointing at a ring that is gone.
        alt_[r] = *globale[r];
        *globale[r] = &ring[r];
    }
}

TrendRinge::~TrendRinge()
{
    IstWertEintrag1Min10Min = alt_[0];
    IstWertEintrag1h = alt_[1];
    IstWertEintrag5h = alt_[2];
    IstWertEintrag24h = alt_[3];
}

void TrendRinge::Fuelle(cIstwertEintrag &r, int anzahl, const Quelle &quelle)
{
    std::atomic<T_INTEGER16> *reihen[Trend::KURVEN];
    // Writing through the cast is allowed because R itself is not const.
    for (int k = 0; k < Trend::KURVEN; ++k)
        reihen[k] = const_cast<std::atomic<T_INTEGER16> *>(Trend::Reihe(r, Trend::eKurve(k)));
    for (int i = 0; i < anzahl; ++i)
        for (int k = 0; k < Trend::KURVEN; ++k)
            reihen[k][i % ISTWERT_LISTE_LAENGE].store(quelle(Trend::eKurve(k), i));
    // The index names the slot after the last value. A count equal to the length gives index 0
    // with Reset false; one value fewer leaves Reset true.
    r.ListIndex = anzahl % ISTWERT_LISTE_LAENGE;
    r.Reset = anzahl < ISTWERT_LISTE_LAENGE;
}

void TrendRinge::FuelleAlle(int anzahl)
{
    for (cIstwertEintrag &r : ring)
        Fuelle(r, anzahl, Verlauf);
}

T_INTEGER16 TrendRinge::Verlauf(Trend::eKurve k, int i)
{
    const double t = (i % ISTWERT_LISTE_LAENGE) / 600.0; // 0 .. 1
    const double soll = t < 0.5 ? 60 : 70;
    // The actual value closes in on the set point from 25 degC, and again
    // after the step.
    const double ist = t < 0.5 ? 60 - 35 * std::exp(-t * 12) : 70 - 10 * std::exp(-(t - 0.5) * 12);
    // Just before the step the actual value is 60 - 35 * exp(-6), about 59.9, and the second
    // branch starts at 70 - 10 = 60, so the curve has no visible jump.
    double wert = 0;
    int dezimal = i8Fkt_GetScanExp(SOLLWERT_AKT);
    switch (k) {
    case Trend::KURVE_SOLLWERT: wert = soll; break;
    case Trend::KURVE_ISTWERT: wert = ist + 0.3 * std::sin(i * 0.7); break;
    case Trend::KURVE_RUECKLAUF: wert = ist - 3; break;
    case Trend::KURVE_EXTERN: wert = ist - 1.5 + 0.5 * std::sin(i * 0.05); break;
    case Trend::KURVE_DURCHFLUSS:
        wert = 12.3 + 0.4 * std::sin(i * 0.11);
        dezimal = 1;
        break;
    case Trend::KURVE_DRUCK_VL:
        wert = 4.2 + 0.2 * std::sin(i * 0.07);
        // The pressures take their decimals from the unit's state, so 4.2 becomes 42 with one
        // decimal and 420 with two.
        dezimal = rz[0].druck_mb_exp.load();
        break;
    default:
        wert = 1.4 + 0.1 * std::sin(i * 0.03);
        dezimal = rz[0].druck_mb_exp.load();
        break;
    }
    // Only temperatures are converted, 60 to 140; flow and pressures keep their numbers.
    if (para(GRAD_C_F) == 1 && k != Trend::KURVE_DURCHFLUSS && k != Trend::KURVE_DRUCK_VL &&
        k != Trend::KURVE_DRUCK_BEHAELTER)
        wert = wert * 9 / 5 + 32;
    // Rounded, not cut off, as a product such as 12.3 * 10 may fall just below the whole number.
    return T_INTEGER16(std::lround(wert * std::pow(10.0, dezimal)));
}
