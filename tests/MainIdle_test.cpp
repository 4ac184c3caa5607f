// The controller's life cycle and idle loop: start states, the mailbox
// hand-over and the cadences the IO-bus schedule gives.

#include "Application/Regler/AlarmRelais.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Aktualisierung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Timing.h"
#include "support/HostRoot.h"
#include "support/UnitHarness.h"

#include <gtest/gtest.h>

namespace {

// What ran is seen by its effects: with the unit on, a rising ramp moves
// zone 0's ramp position by a fixed increment per zone step, the flow PID
// of the pump output adds a fixed amount to its integral per step, and
// every sequence-control pass reads the time switch's clock once.
constexpr T_INTEGER32 RAMPEN_SCHRITT = 31294; // rate 10.0 K/min on -30..400 degC, 2^-16 units

int uhrLesungen = 0;
QDateTime ZaehlendeUhr()
{
    ++uhrLesungen;
    return QDateTime(QDate(2026, 3, 2), QTime(6, 0));
}

struct Aufrufe {
    double zone, pumpe;
    int steuerung;
};

class MainIdleTest : public ::testing::Test {
protected:
    HostRoot root;
    UnitHarness h;

    // Unit on, a rising ramp towards 300 degC, the pump running in flow
    // mode with an integral step of 0.1 per run while no water flows.
    void Beobachten()
    {
        put_parameter(CONTROL_ON, 0, 1, NUR_RAM, FALSE);
        put_parameter(SCHALTUHR_EIN, 0, 1, NUR_RAM, FALSE);
        vSetzeSchaltuhrZeitquelle(&ZaehlendeUhr);
        put_parameter(SOLLWERT1, 0, 300, NUR_RAM, FALSE);
        put_parameter(RAMPE_STEIGEND, 0, 100, NUR_RAM, FALSE);
        put_parameter(PUMPE_STEUERUNG_AKTIV, 0, 1, NUR_RAM, FALSE);
        put_parameter(MODUS_PUMPE, 0, 1, NUR_RAM, FALSE);
        put_parameter(XP_DF, 0, 1000, NUR_RAM, FALSE);
        put_parameter(TN_DF, 0, 300, NUR_RAM, FALSE);
        put_parameter(TV_DF, 0, 0, NUR_RAM, FALSE);
        put_parameter(PUMPE_DURCHFLUSS_WERT, 0, 100, NUR_RAM, FALSE);
    }

    Aufrufe jetzt()
    {
        EXPECT_EQ(get_parameter(ISTWERT_DURCHFLUSS, 0, LESE_RAM), 0) << "no flow: a constant integral step";
        return {double(rz[0].w_rampe) / RAMPEN_SCHRITT, double(rz[0].yi_pumpe) / 0.1, uhrLesungen};
    }
};

TEST_F(MainIdleTest, StartStatesMoveDownAndTheBusStartsAtOne)
{
    EXPECT_EQ(ReglerInitState, 3);
    h.step(3);
    EXPECT_TRUE(h.frames().empty());
    h.start(false);
    EXPECT_EQ(ReglerInitState, 1);
    EXPECT_EQ(reset_verz, 5);
    put_parameter(SCHALTUHR_EIN, 0, 1, NUR_RAM, FALSE);
    vSetzeSchaltuhrZeitquelle(&ZaehlendeUhr);
    const int vorher = uhrLesungen;
    h.step(60);
    h.tick(); // publishes slot 0: actual values of group 0
    h.idle();
    EXPECT_FALSE(h.frames().empty()) << "the tick polls before the release";
    EXPECT_EQ(uhrLesungen, vorher) << "the idle loop waits";
    EXPECT_EQ(reset_verz, 5) << "no zone step ran";
    EXPECT_EQ(u8AktionsFlags, IO_AKTION_ISTWERTE) << "and does not clear the mailbox";
    MesswerteInit();
    EXPECT_EQ(ReglerInitState, 0);
    EXPECT_TRUE(sio_Resbit);
}

TEST_F(MainIdleTest, OnePassRunsEachTaskAtItsCadence)
{
    h.start();
    Beobachten();
    h.step(1200); // past the restart and sensor delays: the ramp moves
    const Aufrufe a = jetzt();
    h.step(600); // ten passes of 600 ms
    const Aufrufe b = jetzt();
    EXPECT_NEAR(b.zone - a.zone, 20, 1e-9);
    EXPECT_NEAR(b.pumpe - a.pumpe, 20, 1e-3);
    EXPECT_EQ(b.steuerung - a.steuerung, 120);
    EXPECT_TRUE(bDpUpdateFlag);
}

TEST_F(MainIdleTest, ActionNotTakenBeforeTheNextTickIsLost)
{
    h.start();
    Beobachten();
    h.step(1200);
    const Aufrufe a = jetzt();
    for (int i = 0; i < 600; ++i) {
        h.tick();
        if (i % 2 == 0)
            h.idle();
    }
    const Aufrufe b = jetzt();
    // Half the ticks are not followed by an idle pass: their actions are
    // overwritten, none runs twice.
    EXPECT_LT(b.steuerung - a.steuerung, 120);
    EXPECT_LE(b.zone - a.zone, 20 + 1e-9);
}

TEST_F(MainIdleTest, DiagnosisSkipsThePumpOutputButNotTheStatusWords)
{
    h.start();
    Beobachten();
    h.step(1200);
    bDiagnoseAusgaenge = true;
    // The external on contact (0x1) stays closed, so the unit stays on.
    h.sim().forceInputs(0, 0xFFFF, 0x0025);
    const Aufrufe a = jetzt();
    h.step(120);
    const Aufrufe b = jetzt();
    EXPECT_EQ(b.pumpe, a.pumpe);
    EXPECT_EQ(b.steuerung - a.steuerung, 24) << "the sequence control runs";
    EXPECT_EQ(u16ExtKontakte, 0x0025) << "digital inputs still taken";
}

TEST_F(MainIdleTest, CanopenIdleWorkRunsOncePer100ms)
{
    h.start(); // loads every parameter from the EEPROMs
    put_parameter(SIO_PROTOKOLL, 0, 10, NUR_RAM, FALSE);
    // Each refresh call moves its five-step counter on by one.
    vFkt_E66AktualisierungZuruecksetzen();
    int aufrufe = 0;
    auto pass = [&] {
        const T_UNSIGNED8 vorher = uc_zaehler;
        h.idle();
        aufrufe += uc_zaehler != vorher;
    };
    for (int i = 0; i < 10; ++i)
        pass();
    EXPECT_EQ(aufrufe, 0) << "the first call comes on the 11th pass";
    pass();
    EXPECT_EQ(aufrufe, 1);
    for (int i = 0; i < 100; ++i)
        pass();
    EXPECT_EQ(aufrufe, 11);
}

TEST_F(MainIdleTest, FirstPassChecksTheBoardsAndTheHeatingCycle)
{
    struct Fall {
        T_INTEGER16 cykH;
        bool geschrieben;
    };
    const T_INTEGER32 minimum = get_scan_grenze(CYK_H, 0, false);
    for (const Fall &f : {Fall{T_INTEGER16(minimum - 1), true}, Fall{T_INTEGER16(minimum + 5), false}}) {
        vMainIdleZuruecksetzen();
        h.start(); // loads every parameter from the EEPROMs
        put_parameter(CYK_H, 0, f.cykH, NUR_RAM, FALSE);
        h.step(1);
        EXPECT_EQ(get_parameter(CYK_H, 0, LESE_RAM), f.geschrieben ? minimum : f.cykH);
    }
}

} // namespace
