#pragma once
// What the trend tests share: the four trend rings of a test, put in place
// of the unit's while the object lives, with a history to fill them (a unit
// heating from 25 to its set point of 60 degC, which steps to 70 halfway,
// with flow and pressures that follow the pump); a unit with every trend
// sensor; and probes of what a chart's scene holds.
#include "Application/Anzeigen/TrendDaten.h"

#include <QStringList>

#include <functional>

class QGraphicsEllipseItem;
class QGraphicsPathItem;
class QGraphicsScene;

// Configuration of zone 0 with every sensor of the trend curves fitted
// (RAM only).
void AlleTrendFuehler();

// The path of curve K in SCENE (by its pen colour), or null.
QGraphicsPathItem *Pfad(QGraphicsScene *scene, Trend::eKurve k);
// The end dot of curve K (by its fill colour), or null.
QGraphicsEllipseItem *Punkt(QGraphicsScene *scene, Trend::eKurve k);
// The texts of SCENE in the order they were put in.
QStringList Texte(QGraphicsScene *scene);

class TrendRinge {
public:
    TrendRinge();
    ~TrendRinge();
    TrendRinge(const TrendRinge &) = delete;
    TrendRinge &operator=(const TrendRinge &) = delete;

    // 10 minutes, 1 hour, 5 hours, 24 hours.
    cIstwertEintrag ring[4];

    using Quelle = std::function<T_INTEGER16(Trend::eKurve, int)>;
    // Writes ANZAHL samples into R from slot 0 on, sample I of curve K
    // being QUELLE(K, I); 600 and more wrap (ListIndex ANZAHL % 600, the
    // later samples over the earlier ones).
    static void Fuelle(cIstwertEintrag &r, int anzahl, const Quelle &quelle);
    // Every ring with ANZAHL samples of the history.
    void FuelleAlle(int anzahl);

    // Sample I of 600 of curve K in the history: temperatures in the unit
    // of GRAD_C_F with the set point's decimals, flow in tenths of l/min,
    // pressures with the pressure decimals of zone 0.
    static T_INTEGER16 Verlauf(Trend::eKurve k, int i);

private:
    cIstwertEintrag *alt_[4];
};
