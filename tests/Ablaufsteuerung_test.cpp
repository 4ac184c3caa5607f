// The sequence control: switching on and off by key, external contact,
// remote interface and restart lock, the refusals, the motor-protection
// masking, stepped against the simulator in process; and the running unit
// with unit-sim, started switched on.

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Formentleerung.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/NiveauPumpe.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/UnitHarness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

constexpr uint16_t AUSGANG_HAUPTSCHUETZ = 0x0002;
constexpr uint16_t AUSGANG_PUMPE = 0x0010;
constexpr uint16_t EIN_KONTAKT = 0x0001;

void setze(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, T_INTEGER16(wert), NUR_RAM, FALSE); }
T_INTEGER32 ram(T_INTEGER16 index) { return get_parameter(index, 0, LESE_RAM); }
// The stored value once the write-behind queue has been written.
T_INTEGER32 gespeichert(T_INTEGER16 index)
{
    CheckStackCountDelay();
    return get_parameter(index, 0, LESE_EAROM_WERT);
}
bool aktiv(eAlarmIndex a) { return bFkt_AlarmAktiv(a); }

class AblaufTest : public ::testing::Test {
protected:
    HostRoot root;
    UnitHarness h;

    // Holds key CODE for SEKUNDEN, then releases it.
    void Taste(T_UNSIGNED16 code, double sekunden)
    {
        uiKey = T_INTEGER16(code);
        h.run(sekunden);
        uiKey = 0;
    }
    // One pass of the sequence control (every fifth 10 ms step).
    void Durchlauf() { h.step(5); }
    void Kontakt(bool zu)
    {
        h.sim().forceInputs(0, EIN_KONTAKT, zu ? EIN_KONTAKT : 0);
        h.run(1.0); // the input word is polled every 600 ms
    }
    uint16_t Ausgaenge() { return h.sim().plant().outputs().outWord; }
};

TEST_F(AblaufTest, OnKeyStoresControlOnAndThePumpAndContactorFollow)
{
    h.start();
    h.run(1.0);
    EXPECT_FALSE(ses_ein_flag);
    EXPECT_EQ(Ausgaenge() & (AUSGANG_PUMPE | AUSGANG_HAUPTSCHUETZ), 0);

    uiKey = TASTE_EIN;
    Durchlauf();
    EXPECT_EQ(ram(CONTROL_ON), 1);
    EXPECT_TRUE(ses_ein_flag) << "within one pass";
    uiKey = 0;
    EXPECT_EQ(gespeichert(CONTROL_ON), 1);
    EXPECT_EQ(gespeichert(MAN_ON), 1);

    h.run(3.0); // past the restart delay
    EXPECT_EQ(Ausgaenge() & (AUSGANG_PUMPE | AUSGANG_HAUPTSCHUETZ), AUSGANG_PUMPE | AUSGANG_HAUPTSCHUETZ);
    EXPECT_TRUE(h.sim().plant().flowLpm() > 10.0);
}

TEST_F(AblaufTest, OffKeySwitchesOffOnReleaseOrAfter600msHeld)
{
    h.start();
    Taste(TASTE_EIN, 0.1);
    h.run(2.0);

    // A short press switches off when it is released.
    uiKey = TASTE_AUS;
    h.run(0.4);
    EXPECT_TRUE(ses_ein_flag) << "held 0.4 s";
    uiKey = 0;
    Durchlauf();
    EXPECT_FALSE(ses_ein_flag) << "released";
    EXPECT_EQ(gespeichert(MAN_ON), 0);

    // A long hold switches off on its twelfth pass, still held.
    Taste(TASTE_EIN, 0.1);
    uiKey = TASTE_AUS;
    h.run(0.55);
    EXPECT_TRUE(ses_ein_flag) << "held 0.55 s";
    h.run(0.1);
    EXPECT_FALSE(ses_ein_flag) << "held 0.65 s";
    h.run(0.35);
    uiKey = 0;
    Durchlauf();
    EXPECT_FALSE(ses_ein_flag);
}

TEST_F(AblaufTest, TapReleasedBeforeThePassSwitchesOnceEachWay)
{
    // Pressed and released between two passes (a quick finger, a plain
    // click): the next pass still sees the key, and only that one.
    h.start();
    h.run(1.0);
    for (const bool ein : {true, false, true}) {
        vFkt_TasteDruecken(ein ? TASTE_EIN : TASTE_AUS);
        vFkt_TasteLoslassen();
        EXPECT_EQ(uiKey, 0);
        Durchlauf();
        Durchlauf(); // the off key acts on the pass after its release
        EXPECT_EQ(bool(ses_ein_flag), ein) << (ein ? "on tap" : "off tap");
        EXPECT_EQ(gespeichert(CONTROL_ON), ein ? 1 : 0);
        EXPECT_EQ(uiKeyGemerkt, 0) << "taken by the pass";
        h.run(2.0);
        EXPECT_EQ(bool(ses_ein_flag), ein) << "counted once";
    }
}

TEST_F(AblaufTest, ExternalContactSwitchesOffAndOnAgainOnlyWithManOn)
{
    h.start();
    Taste(TASTE_EIN, 0.1); // MAN_ON := 1
    h.run(1.0);
    Kontakt(false);
    EXPECT_FALSE(ses_ein_flag) << "opening switches off";
    EXPECT_EQ(ram(MAN_ON), 1) << "the operator's wish stays";
    Kontakt(true);
    EXPECT_TRUE(ses_ein_flag) << "closing switches on again";

    Taste(TASTE_AUS, 0.1); // MAN_ON := 0
    Kontakt(false);
    Kontakt(true);
    EXPECT_FALSE(ses_ein_flag) << "without MAN_ON the contact does not switch on";
}

TEST_F(AblaufTest, OffKeyStartsTheCoolDownOrTheEmptyingInstead)
{
    h.start();
    h.sim().setChannel(0, 80.0); // above T_ABSENK: the cool-down holds
    h.run(2.0);
    setze(OFF_KONFIG, 1);
    Taste(TASTE_EIN, 0.1);
    Taste(TASTE_AUS, 0.1);
    Durchlauf();
    EXPECT_TRUE(ses_ein_flag);
    EXPECT_TRUE(off_60_flag) << "cool-down before off";
    EXPECT_EQ(gespeichert(OFF_STATUS), 1);
    Taste(TASTE_AUS, 0.1);
    Durchlauf();
    EXPECT_FALSE(ses_ein_flag) << "a second press switches off at once";

    setze(OFF_KONFIG, 0);
    setze(CHANGE_STATUS, 1);
    setze(CHANGE_TIME, 60);
    setze(EN_DRAINING, 1);
    Taste(TASTE_EIN, 0.1);
    EXPECT_FALSE(off_60_flag) << "switching on from off ends the cool-down";
    Taste(TASTE_AUS, 0.1);
    Durchlauf();
    EXPECT_TRUE(ses_ein_flag) << "the emptying switches off at its end";
    EXPECT_TRUE(change_aktiv);
    EXPECT_TRUE(fo_60_flag) << "it cools down first";
    EXPECT_EQ(arburg_change_stop, 0);

    // While off, an off request leaves no emptying pending for the next
    // switch-on.
    arburg_change_start = 0;
    setze(CONTROL_ON, 0);
    Durchlauf();
    InternSwitchOFF(QUELLE_SCHNITTSTELLE);
    EXPECT_EQ(arburg_change_start, 0);
}

TEST_F(AblaufTest, RemoteControlRefusesLocalSwitchingButNotItsOwn)
{
    h.start();
    sio_remote = true;
    Taste(TASTE_EIN, 0.1);
    Durchlauf();
    EXPECT_FALSE(ses_ein_flag);
    EXPECT_TRUE(remote_flag);
    remote_flag = 0;

    InternSwitchON(QUELLE_SCHNITTSTELLE);
    Durchlauf();
    EXPECT_TRUE(ses_ein_flag);
    Taste(TASTE_AUS, 0.1);
    Durchlauf();
    EXPECT_TRUE(ses_ein_flag);
    EXPECT_TRUE(remote_flag);

    // The external contact switches off under remote control only with
    // EXT_OFF_SIO.
    Kontakt(false);
    EXPECT_TRUE(ses_ein_flag);
    Kontakt(true);
    setze(EXT_OFF_SIO, 1);
    Kontakt(false);
    EXPECT_FALSE(ses_ein_flag);
}

TEST_F(AblaufTest, MissingReleaseRefusesTheSwitchOnUntilTheContactCloses)
{
    h.start();
    Kontakt(false);
    Taste(TASTE_EIN, 0.1);
    EXPECT_FALSE(ses_ein_flag);
    EXPECT_TRUE(bExtKontFlag);
    EXPECT_TRUE(aktiv(AL_EXT_GER_FREIGABE_FEHLT));
    EXPECT_EQ(ram(MAN_ON), 0) << "a refused key does not record the wish";

    Kontakt(true);
    EXPECT_FALSE(aktiv(AL_EXT_GER_FREIGABE_FEHLT)) << "the release is back";
    EXPECT_FALSE(ses_ein_flag) << "closing switches on only with MAN_ON";
}

TEST_F(AblaufTest, RestartLockKeepsAUnitThatWasOnOffUntilTheReleaseComesAgain)
{
    put_parameter(CONTROL_ON, 0, 1, SPEICHERN_SOFORT, FALSE);
    put_parameter(EMO, 0, 1, SPEICHERN_SOFORT, FALSE);
    h.start();
    EXPECT_FALSE(ses_ein_flag);
    EXPECT_EQ(gespeichert(CONTROL_ON), 0);
    EXPECT_TRUE(emo_flag);
    EXPECT_TRUE(emo_DisplayFlag);
    emo_DisplayFlag = 0;

    h.run(2.0);
    Kontakt(false);
    EXPECT_FALSE(ses_ein_flag) << "the contact opening does not switch on";
    Kontakt(true);
    EXPECT_TRUE(ses_ein_flag) << "the release given anew lets the lock go";
    EXPECT_FALSE(emo_flag);
}

TEST_F(AblaufTest, UnitOnWhenItStoppedStartsOnWithoutTheRestartLock)
{
    put_parameter(CONTROL_ON, 0, 1, SPEICHERN_SOFORT, FALSE);
    h.start();
    EXPECT_TRUE(ses_ein_flag);
    EXPECT_FALSE(emo_flag);
}

TEST_F(AblaufTest, AnySwitchOnAbortsAnInterruptedEmptying)
{
    h.start();
    struct Fall {
        T_UNSIGNED8 zustand;
        T_UNSIGNED8 kommando;
    };
    setze(EN_DRAINING, 1);
    for (const Fall f : {Fall{4, 50}, Fall{2, 50}, Fall{0, 0}}) {
        setze(CONTROL_ON, 0);
        Durchlauf();
        cm_formentleerung = 0;
        steuer_flag = f.zustand; // the unit was switched off in this state
        change_flag = true;
        // A remote interface switches on by writing CONTROL_ON.
        put_parameter_pre(CONTROL_ON, 0, 1, SPEICHERN, false, true);
        Durchlauf();
        EXPECT_TRUE(ses_ein_flag);
        EXPECT_EQ(steuer_flag, 0) << int(f.zustand);
        EXPECT_EQ(change_flag, f.kommando != 50) << "the abort clears the emptied state";
    }
    steuer_flag = 0;
}

TEST_F(AblaufTest, MotorProtectionIsMaskedAfterSwitchingOnThenStopsThePump)
{
    h.start();
    h.sim().injectFault(sim::Fault::MotorProtection);
    Taste(TASTE_EIN, 0.1);
    h.run(1.2);
    EXPECT_TRUE(virtuellerKontaktMotorschutz) << "masked for 1.5 s";
    EXPECT_FALSE(aktiv(AL_MOTORSCHUTZ));
    h.run(4.0); // past the masking and the alarm's 2 s delay
    EXPECT_FALSE(virtuellerKontaktMotorschutz);
    EXPECT_TRUE(aktiv(AL_MOTORSCHUTZ));
    EXPECT_EQ(arburg_st_al2 & 0x01, 0x01);
    EXPECT_FALSE(out_pumpe_flag);
    EXPECT_EQ(Ausgaenge() & AUSGANG_PUMPE, 0);

    h.sim().clearFaults();
    h.run(2.0);
    EXPECT_FALSE(aktiv(AL_MOTORSCHUTZ));
    EXPECT_EQ(Ausgaenge() & AUSGANG_PUMPE, AUSGANG_PUMPE);
}

TEST_F(AblaufTest, DiagnosisKeepsTheKeyButSkipsLevelAndPump)
{
    h.start();
    bDiagnoseAusgaenge = true;
    Taste(TASTE_EIN, 0.1);
    h.run(3.0);
    EXPECT_TRUE(ses_ein_flag);
    EXPECT_FALSE(out_pumpe_flag);
    bDiagnoseAusgaenge = false;
    h.run(2.0); // the stop begun at the start, then the change-over
    EXPECT_TRUE(out_pumpe_flag);
}

// The running unit: unit-sim on the bus ports of a host root of its own and
// build/bin/ZRP2 headless. CONTROL_ON and the set point are stored before
// the start through the unit's own store; the plant's status line shows the
// water reaching the set point.
TEST(LaufendeEinheit, StartsSwitchedOnWhenItStoppedOnAndHeatsToItsSetPoint)
{
    const QString bau = qEnvironmentVariable("ZRP2_BUILD_DIR");
    ASSERT_FALSE(bau.isEmpty());
    HostRoot root;
    StarteParameterSpeicher();
    put_parameter(CONTROL_ON, 0, 1, SPEICHERN_SOFORT, FALSE);
    put_parameter(SOLLWERT1, 0, 40, SPEICHERN_SOFORT, FALSE);
    // A small plant with strong heaters that starts at 35 degC, so that
    // heating by 5 K takes seconds.
    root.write("/sim.cfg", "ambient_c = 35\nwater_volume_l = 1\ntank_start_l = 3\nmould_mass_kg = 5\nheater1_kw = 30\nheater2_kw = 15\n");
    QDir().mkpath(root.file("/home/root"));

    QProcess sim, unit;
    sim.setProcessChannelMode(QProcess::SeparateChannels);
    sim.start(bau + "/bin/unit-sim", {"--root", root.path(), "--config", root.file("/sim.cfg"), "--status", "1"});
    ASSERT_TRUE(sim.waitForStarted(5000));
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(root.file("/dev/ttymxc5")) && t.elapsed() < 10000)
        sim.waitForReadyRead(50);
    ASSERT_TRUE(QFile::exists(root.file("/dev/ttymxc5")));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZRP2_ROOT", root.path());
    unit.setProcessEnvironment(env);
    unit.setWorkingDirectory(root.file("/home/root"));
    unit.setProcessChannelMode(QProcess::SeparateChannels);
    unit.start(bau + "/bin/ZRP2", {});
    ASSERT_TRUE(unit.waitForStarted(10000));

    const QRegularExpression zeile(R"(water (-?\d+\.\d) C .* pump +(\d+)%)");
    double wasser = 0, pumpe = 0;
    QByteArray rest;
    while (t.elapsed() < 240000 && wasser < 39.6 && unit.state() == QProcess::Running) {
        sim.waitForReadyRead(200);
        rest += sim.readAllStandardOutput();
        int ende;
        while ((ende = rest.indexOf('\n')) >= 0) {
            const auto m = zeile.match(QString::fromLatin1(rest.left(ende)));
            rest.remove(0, ende + 1);
            if (m.hasMatch()) {
                wasser = m.captured(1).toDouble();
                pumpe = m.captured(2).toDouble();
            }
        }
    }
    const bool laeuft = unit.state() == QProcess::Running;
    unit.kill();
    unit.waitForFinished(10000);
    sim.terminate();
    sim.waitForFinished(10000);
    EXPECT_TRUE(laeuft) << unit.readAllStandardError().toStdString();
    EXPECT_GE(wasser, 39.6) << "the water reaches the set point of 40 degC";
    EXPECT_GT(pumpe, 0.0);
}

} // namespace
