/*
 * Runs the unit against the simulated plant and judges how the temperature follows a set point.
 * Laufen steps the harness and fills the record of actual values and the switch-on counts;
 * Auswerten only reads that record, in which one index step is one second.
 */
#include "support/Regelkreis.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Parameter.h"

#include <algorithm>
#include <cmath>

Regelkreis::Regelkreis(UnitHarness &h, double startC) : h_(h)
{
    // Set before the start, so the unit already measures these temperatures when it initialises.
    h_.sim().plant().setTemperatures(startC, startC);
    h_.start();
}

void Regelkreis::Sollwert(double sollwertC)
{
    put_parameter(SOLLWERT1, 0, T_INTEGER16(std::lround(sollwertC)), NUR_RAM, FALSE);
}

void Regelkreis::Einschalten(double sollwertC)
{
    Sollwert(sollwertC);
    InternSwitchON(QUELLE_TASTE);
}

double Regelkreis::Istwert() const
{
    // Internal sensor: fraction of the -30..400 degC range, linearised.
    return -30.0 + 430.0 * double(stIoDatenZoneIn[0].f32IstwertMB);
}

void Regelkreis::Laufen(double sekunden)
{
    // A hundred steps make a second: 0.25 s gives 25 steps.
    const long schritte = std::lround(sekunden * 100.0);
    for (long i = 0; i < schritte; ++i) {
        h_.step();
        const uint16_t aus = h_.sim().plant().outputs().outWord;
        // A bit set now and clear one step earlier is a switch-on. ausgaengeAlt_ outlives the
        // call, so an output that stays on between two runs is not counted twice.
        for (int b = 0; b < 16; ++b)
            if ((aus & ~ausgaengeAlt_) & (1u << b))
                ++einschaltungen_[b];
        ausgaengeAlt_ = aus;
        if (h_.ticks() % 100 == 0)
            verlauf_.push_back(Istwert());
    }
}

long Regelkreis::Einschaltungen(uint16_t bit) const
{
    long n = 0;
    for (int b = 0; b < 16; ++b)
        if (bit & (1u << b))
            n += einschaltungen_[b];
    return n;
}

Regelkreis::Antwort Regelkreis::Auswerten(size_t abSample, double zielC, double bandK) const
{
    Antwort a;
    // Without a sample the defaults stand, and the subtractions and back() below need at least
    // one.
    if (abSample >= verlauf_.size())
        return a;
    // The sign makes overshoot positive both ways: towards 60, a value of 62 coming from 40 and
    // one of 58 coming from 80 both give 2 K.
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
    // Settled means the sample after the last one outside the band: from sample 100 with the last
    // outside at 159, that is 60 s. If the final sample is still outside, the time stays -1.
    const size_t eingeschwungen = jemalsAusserhalb ? letzteAusserhalb + 1 : abSample;
    if (eingeschwungen < verlauf_.size())
        a.ausregelzeitS = double(eingeschwungen - abSample);
    for (size_t i = eingeschwungen; i < verlauf_.size(); ++i)
        a.groessteAbweichungK = std::max(a.groessteAbweichungK, std::fabs(verlauf_[i] - zielC));
    // Shortened when fewer samples follow AB_SAMPLE, so values from before the step do not count.
    const size_t zehnMinuten = std::min<size_t>(600, verlauf_.size() - abSample);
    a.bandUntenK = a.bandObenK = verlauf_.back() - zielC;
    for (size_t i = verlauf_.size() - zehnMinuten; i < verlauf_.size(); ++i) {
        a.bandUntenK = std::min(a.bandUntenK, verlauf_[i] - zielC);
        a.bandObenK = std::max(a.bandObenK, verlauf_[i] - zielC);
    }
    const size_t minute = std::min<size_t>(60, verlauf_.size() - abSample);
    double summe = 0;
    for (size_t i = verlauf_.size() - minute; i < verlauf_.size(); ++i)
        summe += verlauf_[i] - zielC;
    a.abweichungK = summe / double(minute);
    return a;
}
