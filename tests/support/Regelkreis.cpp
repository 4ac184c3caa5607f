#include "support/Regelkreis.h"

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ReglerPlatzhalter.h"
#include "Application/Regler/Timing.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr T_UNSIGNED16 AUSGANG_PUMPE = 0x0010;
}

Regelkreis::Regelkreis(UnitHarness &h, double startC) : h_(h)
{
    h_.sim().plant().setTemperatures(startC, startC);
    h_.start();
}

void Regelkreis::Sollwert(double sollwertC)
{
    put_parameter(SOLLWERT_AKT, 0, T_INTEGER16(std::lround(sollwertC)), NUR_RAM, FALSE);
}

void Regelkreis::Einschalten(double sollwertC)
{
    Sollwert(sollwertC);
    ses_ein_flag = true;
    out01_flag = true;
    out02_flag = true;
    out_pumpe_flag = true;
    vorschuetz_flag = true;
    vSetzeAusgang(u16_OutWord, AUSGANG_PUMPE, true);
}

double Regelkreis::Istwert() const
{
    // Internal sensor: fraction of the -30..400 degC range, linearised.
    return -30.0 + 430.0 * double(stIoDatenZoneIn[0].f32IstwertMB);
}

void Regelkreis::Laufen(double sekunden)
{
    const long schritte = std::lround(sekunden * 100.0);
    for (long i = 0; i < schritte; ++i) {
        h_.step();
        if (h_.ticks() % 100 == 0)
            verlauf_.push_back(Istwert());
    }
}

Regelkreis::Antwort Regelkreis::Auswerten(size_t abSample, double zielC, double bandK) const
{
    Antwort a;
    if (abSample >= verlauf_.size())
        return a;
    const double richtung = verlauf_[abSample] <= zielC ? 1.0 : -1.0;
    size_t letzteAusserhalb = abSample;
    bool jemalsAusserhalb = false;
    for (size_t i = abSample; i < verlauf_.size(); ++i) {
        const double d = verlauf_[i] - zielC;
        a.ueberschwingenK = std::max(a.ueberschwingenK, richtung * d);
        if (std::fabs(d) > bandK) {
            letzteAusserhalb = i;
            jemalsAusserhalb = true;
        }
    }
    const size_t eingeschwungen = jemalsAusserhalb ? letzteAusserhalb + 1 : abSample;
    if (eingeschwungen < verlauf_.size())
        a.ausregelzeitS = double(eingeschwungen - abSample);
    for (size_t i = eingeschwungen; i < verlauf_.size(); ++i)
        a.groessteAbweichungK = std::max(a.groessteAbweichungK, std::fabs(verlauf_[i] - zielC));
    const size_t minute = std::min<size_t>(60, verlauf_.size() - abSample);
    double summe = 0;
    for (size_t i = verlauf_.size() - minute; i < verlauf_.size(); ++i)
        summe += verlauf_[i] - zielC;
    a.abweichungK = summe / double(minute);
    return a;
}
