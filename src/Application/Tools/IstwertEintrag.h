#pragma once
// Trend rings: the set point and six actual values of the last 10 minutes,
// 1 hour, 5 hours and 24 hours, 600 samples each, for the trend charts.
// Nothing is kept over a restart.
//
//   ring                      sample every   covers
//   IstWertEintrag1Min10Min   1 s            10 min
//   IstWertEintrag1h          6 s            1 h
//   IstWertEintrag5h          30 s           5 h
//   IstWertEintrag24h         144 s          24 h
//
// Samples are the zone-0 RAM values as the parameters hold them (their unit
// and decimals), instantaneous, never averaged. Each ring holds all its
// samples in one set of units: when the units change, the samples already
// taken are converted into the new units (vFkt_TrendFolgtEinheiten), as the
// unit change converts the parameters, so that a chart never draws an old
// sample with the new unit's scale and text.
//
// Threads: written under EinheitenSperre (TqbEinh.h), by the storage
// thread's sampling step (AktuallisiereListe, once a second), which only
// tries the lock, and by a unit change, which converts the samples held and
// takes a sampling step that came during it at its end; the trend screens
// read without a lock. Every
// element is one atomic 16-bit value, so a reader sees each sample whole,
// though a set of seven may mix two steps and ListIndex may move while a
// chart is drawn.

#include "Application/Regler/Def.h"

#include <atomic>

constexpr int ISTWERT_LISTE_LAENGE = 600;

class cIstwertEintrag {
public:
    // Empty: ListIndex 0, Reset true.
    cIstwertEintrag();

    // The next slot to write (0..599). While Reset is true the ring has not
    // wrapped yet and only the slots below ListIndex hold samples; after
    // that ListIndex marks the oldest sample.
    std::atomic<int> ListIndex;
    std::atomic<bool> Reset;

    std::atomic<T_INTEGER16> SollWertAkt[ISTWERT_LISTE_LAENGE];           // SOLLWERT_AKT
    std::atomic<T_INTEGER16> IstWertRegelung[ISTWERT_LISTE_LAENGE];       // ISTWERT_INTERN
    std::atomic<T_INTEGER16> IstWertExtern[ISTWERT_LISTE_LAENGE];         // ISTWERT_EXT
    std::atomic<T_INTEGER16> IstWertRuecklauf[ISTWERT_LISTE_LAENGE];      // ISTWERT_RUECKLAUF
    std::atomic<T_INTEGER16> IstWertDurchFluss[ISTWERT_LISTE_LAENGE];     // ISTWERT_DURCHFLUSS
    std::atomic<T_INTEGER16> IstWertDruckVorl[ISTWERT_LISTE_LAENGE];      // ISTWERT_DRUCK_VL
    std::atomic<T_INTEGER16> IstWertDruckBehaelter[ISTWERT_LISTE_LAENGE]; // ISTWERT_DRUCK_BEHAELTER

    // Number of samples held (0..600).
    int Anzahl() const;

    // The units the samples are in (GRAD_C_F, DRUCK_EINHEITEN,
    // DURCHFLUSS_EINHEITEN); -1 before the first sample. Read and written
    // only under EinheitenSperre.
    T_INTEGER16 Grad = -1, Druck = -1, Fluss = -1;
};

// Created by the start-up thread's constructor, never freed; null before.
extern cIstwertEintrag *IstWertEintrag1Min10Min;
extern cIstwertEintrag *IstWertEintrag1h;
extern cIstwertEintrag *IstWertEintrag5h;
extern cIstwertEintrag *IstWertEintrag24h;

// One sampling step (slot 1 of the storage thread's one-second cycle):
// nothing while the restart delay NeustartVerz runs (the counters wait
// too); otherwise a sample into the 10-minute ring, on the 3rd, 9th, 15th,
// 21st and 27th step of every 30 into the 1-hour ring, on the 30th into the
// 5-hour ring and on every 144th into the 24-hour ring. A unit change being
// made meanwhile comes first: the step never waits for it (the storage
// thread is not held up by a long change) but is left to the change's end,
// which takes it in the new units, whether the change is made in this
// thread or another. So every sample is taken in the units the rings are
// in.
void AktuallisiereListe();

// Takes the sampling step asked for and not yet taken (called by
// cEinheitenWechsel as it ends); nothing when none is left, or while a unit
// change is being made (its end takes it). Never waits for a change. Any
// thread.
void vFkt_ProbeNachholen();

// Brings the samples every ring holds into the units in force (GRAD_C_F,
// DRUCK_EINHEITEN, DURCHFLUSS_EINHEITEN) at once, under EinheitenSperre. A
// unit change calls it after converting the parameters, so that a chart
// shown meanwhile never draws the samples taken before it with the new
// unit's scale and text; the sampling step does it too. Any thread.
void vFkt_TrendFolgtEinheiten();

// The step counters back to process start. For tests.
void vIstwertListenZuruecksetzen();
