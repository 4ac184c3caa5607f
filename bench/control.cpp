// Control quality of the zone controller on the simulator's plant (the
// default 9 kW water unit with its 200 kg mould), in stepped time, on two
// plants: the default one, with the heater element's own heat, the flow
// line's transport delay and the thermowell between heater and sensor,
// and the single water lump without them. On each the set-point steps
// 20 -> 60, 60 -> 90 and 90 -> 40 degC run with
//
//   - the factory parameters,
//   - the parameters the self-optimisation finds on that plant (started
//     at 20 degC towards 60 degC),
//   - a reference tuning: the relay method of Astrom and Hagglund with the
//     Ziegler-Nichols PID rules, as open-source heater controllers run
//     their autotune (a heating-only relay around 60 degC with its bias
//     adjusted to equal half periods) on that plant, applied to the same
//     PID.
//
// For each step it prints the overshoot (K), the settling time into
// +-0.5 K (s), the physical minimum (s; heat capacity of water, mould and
// heater element x step / heater power; for the falling step the time the
// exchanger at full opening needs, its power falling with the water
// temperature) and the ratio of the two, the band the actual value held
// over the last 10 minutes (lowest and highest deviation, K), and the
// switch-ons of the main contactor, heater stage 2, cooling valve and pump;
// then the ratios ours / reference.
//
// The reference tuning lives here only; the unit never runs it. Not a
// test: run the Release build by hand.
//
//   control [minutes per step [plant]]
//
// minutes default to 40; plant is "heatpath" or "lumped" for one plant
// alone (both by default), so the two can run side by side.

#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "platform/DevicePath.h"
#include "support/Regelkreis.h"
#include "support/UnitHarness.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double WASSER_WAERME = 4186.0; // J/(kg K)
constexpr double STAHL_WAERME = 460.0;

struct Tuning {
    T_INTEGER32 xp = 0, tn = 0, tv = 0; // 0.1 %, s, s
};

struct Sprung {
    double von, nach;
};
const Sprung SPRUENGE[] = {{20, 60}, {60, 90}, {90, 40}};

struct Ergebnis {
    Regelkreis::Antwort antwort;
    double minimumS = 0;
    long schuetz = 0, heizung2 = 0, kuehlventil = 0, pumpe = 0; // switch-ons during the step
};

// Shortest possible time for a step at full power into water, mould and
// heater element. Cooling: the exchanger at full opening takes
// k (T - T_cw) with its effectiveness k, so the time is the integral of
// C dT / (k (T - T_cw)) = C / k ln((T0 - T_cw) / (T1 - T_cw)).
double PhysikalischesMinimum(const sim::PlantParameters &p, const Sprung &s)
{
    double waerme = (p.waterVolumeL + p.tankStartL) * WASSER_WAERME + p.mouldMassKg * STAHL_WAERME;
    if (p.heatPath.lumped < 0.5)
        waerme += p.heatPath.elementHeatJk;
    if (s.nach < s.von) {
        const double cw = p.coolingWaterLpm / 60.0 * WASSER_WAERME;
        const double k = cw * (1.0 - std::exp(-p.coolerUaWk / cw));
        return waerme / k * std::log((s.von - p.coolingWaterC) / (s.nach - p.coolingWaterC));
    }
    return waerme * (s.nach - s.von) / ((p.heater1Kw + p.heater2Kw) * 1000.0);
}

void Setze(T_INTEGER16 index, T_INTEGER32 wert)
{
    put_parameter(index, 0, T_INTEGER16(wert), NUR_RAM, FALSE);
}

// The heating parameters of T, and the cooling parameters as the
// self-optimisation derives them (XP_K = 2 XP_H, the same times).
void Anwenden(const Tuning &t)
{
    Setze(XP_H, t.xp);
    Setze(TN_H, t.tn);
    Setze(TV_H, t.tv);
    Setze(XP_K, std::min<T_INTEGER32>(2 * t.xp, 999));
    Setze(TN_K, t.tn);
    Setze(TV_K, t.tv);
}

std::vector<Ergebnis> Schritte(const sim::PlantParameters &anlage, const Tuning *t, double minuten)
{
    UnitHarness h(sim::BoardSettings(), anlage);
    Regelkreis k(h, SPRUENGE[0].von);
    if (t)
        Anwenden(*t);
    std::vector<Ergebnis> e;
    for (size_t i = 0; i < sizeof SPRUENGE / sizeof SPRUENGE[0]; ++i) {
        const Sprung &s = SPRUENGE[i];
        const size_t ab = k.verlauf().size();
        const long schuetz = k.Einschaltungen(sim::out::MainContactor), heizung2 = k.Einschaltungen(sim::out::Heater2),
                   ventil = k.Einschaltungen(sim::out::Cooling1), pumpe = k.Einschaltungen(sim::out::Pump);
        if (i == 0)
            k.Einschalten(s.nach);
        else
            k.Sollwert(s.nach);
        k.Laufen(minuten * 60.0);
        e.push_back({k.Auswerten(ab, s.nach, 0.5), PhysikalischesMinimum(anlage, s),
                     k.Einschaltungen(sim::out::MainContactor) - schuetz,
                     k.Einschaltungen(sim::out::Heater2) - heizung2, k.Einschaltungen(sim::out::Cooling1) - ventil,
                     k.Einschaltungen(sim::out::Pump) - pumpe});
    }
    return e;
}

Tuning Selbstoptimierung(const sim::PlantParameters &anlage)
{
    UnitHarness h(sim::BoardSettings(), anlage);
    Regelkreis k(h, 20.0);
    k.Einschalten(60);
    k.Laufen(15); // past the start delay
    put_parameter(OPTIMIERUNG, 0, 1, NUR_RAM, FALSE);
    rz[0].optphase = 1;
    for (int s = 0; s < 4 * 3600 && rz[0].optphase != 0; ++s)
        k.Laufen(1);
    if (rz[0].optphase != 0 || (rz[0].status_err & 0x08)) {
        std::fprintf(stderr, "self-optimisation did not finish\n");
        std::exit(1);
    }
    return {get_parameter(XP_H, 0, LESE_RAM), get_parameter(TN_H, 0, LESE_RAM), get_parameter(TV_H, 0, LESE_RAM)};
}

// Relay experiment on the plant alone: the heaters switched by a relay
// around SOLLWERT_C with hysteresis eps, at the mean power bias + d below
// and bias - d above it, pulsed in the unit's heating cycle (CYK_H), the
// bias moved after each period towards equal half periods. Once the
// oscillation has settled: ultimate gain Ku = 4 d / (pi sqrt(a^2 - eps^2))
// with the half amplitude a, ultimate period Tu; Ziegler-Nichols:
// Kp = 0.6 Ku, Ti = Tu / 2, Td = Tu / 8.
Tuning RelaisReferenz(const sim::PlantParameters &anlage, double sollwertC, double *kuOut, double *tuOut)
{
    sim::Plant p(anlage);
    p.setTemperatures(20.0, 20.0);
    const double eps = 0.1;
    double bias = 0.5, d = 0.5;
    bool heizen = true;
    double t = 0, tHoch = 0, tTief = 0, t1 = 0, t2 = 0;
    double tMax = -1e9, tMin = 1e9;
    int zyklen = 0;
    double ku = 0, tu = 0;
    const double dt = 0.01;
    // The heaters are pulsed as the unit pulses them: the on-time is taken
    // at the start of each heating cycle (CYK_H).
    const double zyklus = dr_parameter[CYK_H].initial_wert;
    double u = bias + d, zyklusStart = 0;
    while (t < 6 * 3600 && zyklen < 12) {
        if (t >= zyklusStart + zyklus - 1e-9) {
            zyklusStart = t;
            u = heizen ? bias + d : bias - d;
        }
        sim::PlantOutputs o;
        o.outWord = sim::out::MainContactor | sim::out::Pump;
        if (t - zyklusStart < u * zyklus)
            o.outWord |= sim::out::Heater1 | sim::out::Heater2;
        p.setOutputs(o);
        p.step(dt);
        t += dt;
        const double x = p.reading(sim::Quantity::WaterTemp);
        tMax = std::max(tMax, x);
        tMin = std::min(tMin, x);
        if (heizen && x > sollwertC + eps) {
            heizen = false;
            t1 = t;
            tHoch = t1 - t2;
            tMax = x;
        } else if (!heizen && x < sollwertC - eps) {
            heizen = true;
            t2 = t;
            tTief = t2 - t1;
            if (zyklen > 0) {
                // The period just ended ran with d: it gives Ku and Tu.
                const double a = (tMax - tMin) / 2.0;
                if (zyklen > 2 && a > eps) {
                    ku = 4.0 * d / (M_PI * std::sqrt(a * a - eps * eps));
                    tu = tHoch + tTief;
                }
                bias = std::clamp(bias + d * (tHoch - tTief) / (tHoch + tTief), 0.05, 0.95);
                d = bias > 0.5 ? 1.0 - bias : bias;
            }
            tMin = x;
            ++zyklen;
        }
    }
    if (ku <= 0) {
        std::fprintf(stderr, "relay experiment found no oscillation\n");
        std::exit(1);
    }
    *kuOut = ku;
    *tuOut = tu;
    // Our PID's gain is 1000 / XP output units (4095 = full) per
    // controller unit (430 / 4096 K).
    const double kp = 0.6 * ku; // heater fraction per kelvin
    const double xp = 1000.0 / (kp * 4095.0 * 430.0 / 4096.0);
    Tuning r;
    r.xp = std::clamp<T_INTEGER32>(T_INTEGER32(std::lround(xp)), 1, 999);
    r.tn = std::clamp<T_INTEGER32>(T_INTEGER32(std::lround(tu / 2.0)), 1, 1000);
    r.tv = std::clamp<T_INTEGER32>(T_INTEGER32(std::lround(tu / 8.0)), 0, 200);
    return r;
}

void Zeile(const char *name, const Tuning &t, const std::vector<Ergebnis> &e)
{
    for (size_t i = 0; i < e.size(); ++i) {
        const Regelkreis::Antwort &a = e[i].antwort;
        char sprung[32], tuning[32];
        std::snprintf(sprung, sizeof sprung, "%g -> %g", SPRUENGE[i].von, SPRUENGE[i].nach);
        std::snprintf(tuning, sizeof tuning, "%d/%d/%d", int(t.xp), int(t.tn), int(t.tv));
        std::printf("| %-15s | %-10s | %-8s | %6.2f | %6.0f | %5.0f | %5.2f | %+5.2f..%+5.2f | %3ld | %5ld | %5ld | %4ld |\n",
                    i == 0 ? name : "", i == 0 ? tuning : "", sprung, a.ueberschwingenK, a.ausregelzeitS, e[i].minimumS,
                    a.ausregelzeitS >= 0 ? a.ausregelzeitS / e[i].minimumS : -1.0, a.bandUntenK, a.bandObenK,
                    e[i].schuetz, e[i].heizung2, e[i].kuehlventil, e[i].pumpe);
    }
}

double Verhaeltnis(double ours, double ref) { return ref > 0 ? ours / ref : NAN; }

void Anlage(const char *name, const sim::PlantParameters &anlage, double minuten)
{
    const Tuning vorgabe{dr_parameter[XP_H].initial_wert, dr_parameter[TN_H].initial_wert,
                         dr_parameter[TV_H].initial_wert};
    const auto mitVorgabe = Schritte(anlage, nullptr, minuten);
    const Tuning opt = Selbstoptimierung(anlage);
    const auto mitOpt = Schritte(anlage, &opt, minuten);
    double ku = 0, tu = 0;
    const Tuning ref = RelaisReferenz(anlage, 60.0, &ku, &tu);
    const auto mitRef = Schritte(anlage, &ref, minuten);

    std::printf("\n%s: relay experiment at 60 degC: Ku %.3f heater fraction/K, Tu %.1f s\n\n", name, ku, tu);
    std::printf("| tuning          | XP/TN/TV   | step     | over K | settle s | min s | ratio | band 10 min K | "
                "contactor | stage 2 | valve | pump |\n");
    std::printf("|-----------------|------------|----------|--------|--------|-------|-------|---------------|"
                "-----|-------|-------|------|\n");
    Zeile("factory", vorgabe, mitVorgabe);
    Zeile("self-optimised", opt, mitOpt);
    Zeile("relay ZN (ref.)", ref, mitRef);

    std::printf("\n| step     | overshoot ours/ref | settling ours/ref | factory/ref settling |\n");
    std::printf("|----------|--------------------|-------------------|----------------------|\n");
    for (size_t i = 0; i < mitRef.size(); ++i) {
        const auto &o = mitOpt[i].antwort, &r = mitRef[i].antwort, &v = mitVorgabe[i].antwort;
        std::printf("| %g -> %g | %18.2f | %17.2f | %20.2f |\n", SPRUENGE[i].von, SPRUENGE[i].nach,
                    Verhaeltnis(o.ueberschwingenK, r.ueberschwingenK), Verhaeltnis(o.ausregelzeitS, r.ausregelzeitS),
                    Verhaeltnis(v.ausregelzeitS, r.ausregelzeitS));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    platform::setDeviceRoot(root.path());
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    const double minuten = argc > 1 ? std::max(15.0, std::atof(argv[1])) : 40.0;
    const sim::PlantParameters verzoegert;
    sim::PlantParameters klumpen;
    klumpen.heatPath.lumped = 1.0;
    const std::string welche = argc > 2 ? argv[2] : "";
    if (!welche.empty() && welche != "heatpath" && welche != "lumped") {
        std::fprintf(stderr, "usage: control [minutes per step [heatpath|lumped]]\n");
        return 2;
    }
    std::printf("%g minutes per step; settling into +-0.5 K; switch-ons per step\n", minuten);
    if (welche != "lumped")
        Anlage("Plant with heater element, flow line and well (default)", verzoegert, minuten);
    if (welche != "heatpath")
        Anlage("Single water lump", klumpen, minuten);
    return 0;
}
