// The unit's interlocks and lock-outs, each met by a write from outside:
// the refusal is answered as one (the companion's "1", Modbus exception 4)
// and the value stays as it was, in RAM and stored, whichever thread or
// flag refuses; with the interlock lifted the same write is taken. In
// process: the companion's bytes through the bridge, the controller
// stepped against the simulator. Against real peers: mbpoll and the
// companion stand-in on the running unit.

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/PC/DataFlash.h"
#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Callbacks.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/ModbusRtu.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/Profibus/Parameterkanal.h"
#include "Application/Regler/Profibus/Prozessabbild.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/Verweigerung.h"
#include "Application/Tools/Fernansicht.h"
#include "Application/Tools/NodeProcess.h"
#include "support/Bediener.h"
#include "support/HostRoot.h"
#include "support/LaufendeEinheit.h"
#include "platform/DevicePath.h"
#include "support/ParameterUmgebung.h"
#include "support/SprachDatei.h"
#include "support/UnitHarness.h"
#include "support/ZidKonsole.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr T_UNSIGNED16 EIN_KONTAKT = 0x0001; // external release, input of the base board
constexpr T_UNSIGNED16 STB_KONTAKT = 0x0010; // safety temperature limiter

T_INTEGER32 gespeichert(T_INTEGER16 index)
{
    CheckStackCountDelay();
    return get_parameter(index, 0, LESE_EAROM_WERT);
}

class Verriegelung : public ::testing::Test {
protected:
    void SetUp() override
    {
        begleiter.SetzeSender([this](const QByteArray &n) {
            const int trenner = n.indexOf("::%%::");
            antworten.push_back(n.left(trenner) + ':' + n.mid(trenner + 6, n.size() - trenner - 6 - 9));
        });
        h.start();
        h.run(1.0);
        sio_remote = true;
    }
    void TearDown() override
    {
        sio_remote = false;
        ses_ein_flag = false;
        ExtEEPROM_NichtVorhanden = false;
        stb_flag = 0;
        verriegelt_flag = 0;
        bExtKontFlag = 0;
        vAnfragenAufStartZustand();
    }
    // The companion's set_param of ID to WERT (with the OPC UA mark when
    // asked): the payload of its answer, or the answers in brackets when
    // there is not exactly one under its id.
    QByteArray Schreibe(const char *id, int wert, bool opcUa = false)
    {
        antworten.clear();
        const QByteArray n = QByteArray::number(++nummer);
        begleiter.NimmAusgabe("v" + n + "::%%::set_param::%%::" + id + "::%%::" + QByteArray::number(wert)
                              + (opcUa ? "::%%::1" : "") + "::%EOM%::");
        if (antworten.size() != 1 || !antworten[0].startsWith("v" + n + ":"))
            return QByteArray("(" + antworten.join(' ') + ")");
        return antworten[0].mid(n.size() + 2);
    }

    // A write from the screen, as the keypad makes it: "1" when the unit
    // refused it (the operator has been shown why), else "0".
    QByteArray AmSchirm(T_INTEGER16 index, int wert)
    {
        const cVerweigerungen verweigerungen;
        put_parameter_pre(index, 0, wert, SPEICHERN, true, false);
        return verweigerungen.bVerweigert() ? "1" : "0";
    }
    // The on key, tapped: "1" when the unit refused the switch-on.
    QByteArray EinTaste()
    {
        const cVerweigerungen verweigerungen;
        vFkt_TasteDruecken(TASTE_EIN);
        vFkt_TasteLoslassen();
        h.run(0.1);
        return verweigerungen.bVerweigert() ? "1" : "0";
    }
    // A language file of two languages, loaded with language 0; with
    // ZWEITEKAPUTT the second one's index is damaged on disk, so that it
    // cannot be loaded.
    static void ZweiSprachen(bool zweiteKaputt)
    {
        const QStringList texte{QStringLiteral("a"), QStringLiteral("b")};
        QByteArray d = baueSprachDatei({{QStringLiteral("Deutsch"), texte}, {QStringLiteral("English"), texte}});
        if (zweiteKaputt) {
            const int index = int(leseU32(d, listenFeld(1, 12)));
            d[index] = char(d[index] ^ 0x10);
        }
        LegeSprachDatei(d);
    }
    static void LegeSprachDatei(const QByteArray &d)
    {
        QFile f(platform::applicationDir() + QStringLiteral("/DataFlash.bin"));
        if (d.isEmpty()) {
            f.remove();
        } else if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            f.write(d);
            f.close();
        }
        vFkt_ResetSprachen();
        PC_InitDataFlash();
        i32Fkt_InitSprachen(0);
    }

    // The interlocks that refuse a switch-on, set up (AN) or lifted on the
    // stepped unit.
    void FreigabeOffen(bool an)
    {
        h.sim().forceInputs(0, EIN_KONTAKT, an ? 0 : EIN_KONTAKT);
        h.run(1.0);
    }
    void StbAusgeloest(bool an)
    {
        if (an) {
            h.sim().injectFault(sim::Fault::LimiterTripped);
            h.run(1.0);
            ASSERT_TRUE(status_lock_stb);
            return;
        }
        // As the operator's acknowledgement on the alarm screen: the
        // unlocking pulse resets the limiter.
        h.sim().clearFaults();
        bResetSTB = true;
        status_lock_stb = false;
        h.run(3.0);
        ASSERT_FALSE(status_lock_stb);
    }
    void PhaseFehlt(bool an)
    {
        if (an) {
            put_parameter(EN_VOLT_MONITOR, 0, 1, NUR_RAM, FALSE);
            h.sim().injectFault(sim::Fault::PhaseMissing);
            ASSERT_TRUE(bis([] { return !status_power_good; }));
        } else {
            h.sim().clearFaults();
            ASSERT_TRUE(bis([] { return status_power_good.load(); }));
        }
    }
    void DurchflussDefekt(bool an)
    {
        if (an) {
            put_parameter(EN_FLOW, 0, 1, NUR_RAM, FALSE);
            put_parameter(FLOW, 0, 0, NUR_RAM, FALSE);
            SetzeAlarmLogbuchEintrag(AL_DURCHFLUSS_DEFEKT, 0);
        } else {
            QuittiereAlarmLogbuchEintrag(AL_DURCHFLUSS_DEFEKT, 1);
        }
    }

    // Steps the unit until BEDINGUNG holds, at most SEKUNDEN of unit time.
    bool bis(const std::function<bool()> &bedingung, double sekunden = 30.0)
    {
        for (double t = 0; t < sekunden && !bedingung(); t += 0.1)
            h.run(0.1);
        return bedingung();
    }

    HostRoot root;
    UnitHarness h;
    // The messages a refusal shows (the bridge runs in the GUI thread here).
    Bediener bediener{Bediener::Rechts};
    NodeProcess begleiter;
    QList<QByteArray> antworten;
    int nummer = 0;
};

} // namespace

// Each row: the interlock set up, the companion's write refused "1" with
// the parameter as it was, in RAM and stored (a switch-on also written by
// a serial protocol, refused 3, and through the fieldbus parameter
// channel, refused 9); the interlock lifted, the same write taken "0";
// then the parameter put back for the next row. Where the companion cannot
// write the parameter, or the interlock is one of another source, the
// row's own writer stands in for it (the screen's keypad, the on key).
TEST_F(Verriegelung, EveryInterlockIsAnsweredRefusedAndLeavesTheValue)
{
    std::optional<UnbeschreibbaresEeprom> gesperrt;
    QByteArray sprachDatei;
    struct Zeile {
        const char *name;
        const char *id;
        T_INTEGER16 parameter;
        int wert;
        std::function<void()> an, aus;
        bool opcUa = false;
        std::function<QByteArray()> schreibe = {};
    };
    const auto schirm = [&](T_INTEGER16 index, int wert) { return [=] { return AmSchirm(index, wert); }; };
    const Zeile zeilen[] = {
        {"the limiter's lock-out (tripped, not yet unlocked)", "CONTROL_ON", CONTROL_ON, 1,
         [&] { StbAusgeloest(true); }, [&] { StbAusgeloest(false); }},
        {"the limiter's input, before the lock-out is evaluated", "CONTROL_ON", CONTROL_ON, 1,
         [&] { u16ExtKontakte.fetch_or(STB_KONTAKT); }, [&] { u16ExtKontakte.fetch_and(~STB_KONTAKT); }},
        {"the limiter's lock-out, switched on by the standby request", "CTRL_COOL_EVACUATE_OFF", CONTROL_ON, 1,
         [&] { status_lock_stb = true; }, [&] { status_lock_stb = false; }},
        {"the external release open", "CONTROL_ON", CONTROL_ON, 1, [&] { FreigabeOffen(true); },
         [&] { FreigabeOffen(false); }},
        {"a missing mains phase", "CONTROL_ON", CONTROL_ON, 1, [&] { PhaseFehlt(true); },
         [&] { PhaseFehlt(false); }},
        {"the control sensor broken", "CONTROL_ON", CONTROL_ON, 1,
         [&] {
             // The internal sensor and the return sensor, whichever controls.
             h.sim().injectFault(sim::Fault::SensorBreak, 0);
             h.sim().injectFault(sim::Fault::SensorBreak, 2);
             ASSERT_TRUE(bis([] { return (u16GetSensorStatus(ISTWERT) & STATUS_UEBERLAUF) != 0; }));
         },
         [&] {
             h.sim().clearFaults();
             ASSERT_TRUE(bis([] { return (u16GetSensorStatus(ISTWERT) & STATUS_UEBERLAUF) == 0; }));
         }},
        {"the flow sensor found defective", "CONTROL_ON", CONTROL_ON, 1, [&] { DurchflussDefekt(true); },
         [&] { DurchflussDefekt(false); }},
        {"the return sensor released: no flow-line sensor in the flow sensor", "EN_SENSOR_T_FLOW", EN_SENSOR_T_FLOW,
         1, [&] { put_parameter(EN_SENSOR_RL, 0, 1, SPEICHERN, FALSE); },
         [&] { put_parameter(EN_SENSOR_RL, 0, 0, SPEICHERN, FALSE); }},
        {"the flow-line sensor released: no return sensor", "EN_SENSOR_RL", EN_SENSOR_RL, 1,
         [&] {
             put_parameter(EN_SENSOR_RL, 0, 0, SPEICHERN, FALSE);
             put_parameter(EN_SENSOR_T_FLOW, 0, 1, SPEICHERN, FALSE);
         },
         [&] { put_parameter(EN_SENSOR_T_FLOW, 0, 0, SPEICHERN, FALSE); }},
        {"the distributor configuration while the unit is on", "GER_KONF_QVM_WQX", GER_KONF_QVM_WQX, 1,
         [&] { ses_ein_flag = true; }, [&] { ses_ein_flag = false; }},
        {"the distributor configuration without its EEPROM", "GER_KONF_QVM_WQX", GER_KONF_QVM_WQX, 1,
         [&] { ExtEEPROM_NichtVorhanden = true; }, [&] { ExtEEPROM_NichtVorhanden = false; }},
        {"a network mask the unit refuses (fixed address)", "SUBNET_MASK_LO", SUBNET_MASK_LO, 255,
         [&] { put_parameter(DHCP_STATUS, 0, 0, NUR_RAM, FALSE); },
         [&] { put_parameter(DHCP_STATUS, 0, 1, NUR_RAM, FALSE); }},
        {"the EEPROM that cannot be written", "SOLLWERT2", SOLLWERT2, 47, [&] { gesperrt.emplace(); },
         [&] { gesperrt.reset(); }},
        {"the store's queue full", "SOLLWERT2", SOLLWERT2, 47, [&] { FuelleEAStackMitFremdenWorten(); },
         [&] { CheckStackCountDelay(); }},
        {"an OPC UA client outside remote operation", "SOLLWERT2", SOLLWERT2, 47, [&] { sio_remote = false; },
         [&] { sio_remote = true; }, true},
        {"the remote view running: its code", "VNC_PASSWD", VNC_PASSWD, 2468,
         [&] { root.write(VNC_FLAGDATEI, "1234\n"); }, [&] { QFile::remove(root.file(VNC_FLAGDATEI)); }, false,
         schirm(VNC_PASSWD, 2468)},
        {"the remote view with the code every unit has from the factory", "VNC_VIEWER", VNC_VIEWER, 1,
         [&] { ASSERT_EQ(para(VNC_PASSWD), dr_parameter[VNC_PASSWD].initial_wert); },
         [&] { put_parameter(VNC_PASSWD, 0, 1357, SPEICHERN, FALSE); }, false, schirm(VNC_VIEWER, 1)},
        {"a language that cannot be loaded", "SPRACHE_WAHL", SPRACHE_WAHL, 1,
         [&] {
             sprachDatei = root.read(QStringLiteral("/home/root/DataFlash.bin"));
             ZweiSprachen(true);
             ASSERT_EQ(i16Fkt_GetAnzahlSprachen(), 2);
         },
         [&] { ZweiSprachen(false); }},
        {"a local source under remote control: the on key", "on key", CONTROL_ON, 1, [&] { sio_remote = true; },
         [&] { sio_remote = false; }, false, [&] { return EinTaste(); }},
    };
    // What the rows set up, put back after each.
    const T_INTEGER16 bedingungen[] = {EN_SENSOR_RL, EN_SENSOR_T_FLOW, EN_VOLT_MONITOR, EN_FLOW,
                                       FLOW,         DHCP_STATUS,      VNC_PASSWD,      MAN_ON};
    for (const Zeile &z : zeilen) {
        SCOPED_TRACE(z.name);
        std::vector<T_INTEGER32> davor;
        for (T_INTEGER16 b : bedingungen)
            davor.push_back(para(b));
        ASSERT_NO_FATAL_FAILURE(z.an());
        const T_INTEGER32 vorher = para(z.parameter);
        ASSERT_NE(vorher, z.wert);
        const auto schreibe = [&] { return z.schreibe ? z.schreibe() : Schreibe(z.id, z.wert, z.opcUa); };
        EXPECT_EQ(schreibe(), "1");
        EXPECT_EQ(para(z.parameter), vorher);
        if (QByteArray(z.id) == "CONTROL_ON") {
            EXPECT_EQ(PutData(CONTROL_ON, 0, 1, 0), PUT_ZUSTAND) << "a serial protocol's switch-on";
            EXPECT_EQ(para(CONTROL_ON), vorher) << "after a serial protocol's switch-on";
            storemode = 1;
            EXPECT_EQ(DpPutData(CONTROL_ON, 0, 1, 0), 9) << "the fieldbus parameter channel's switch-on";
            EXPECT_EQ(para(CONTROL_ON), vorher) << "after the fieldbus parameter channel's switch-on";
        }
        h.run(0.2);
        EXPECT_EQ(para(z.parameter), vorher) << "a moment later";
        if (!gesperrt) {
            EXPECT_EQ(gespeichert(z.parameter), vorher);
        }

        ASSERT_NO_FATAL_FAILURE(z.aus());
        EXPECT_EQ(schreibe(), "0") << "the interlock lifted";
        EXPECT_EQ(para(z.parameter), z.wert);
        EXPECT_EQ(gespeichert(z.parameter), z.wert);

        // Back as it was: the unit off, the value written back.
        if (z.parameter == CONTROL_ON) {
            EXPECT_EQ(Schreibe("CONTROL_ON", 0), "0");
            h.run(0.5);
        } else {
            put_parameter(z.parameter, 0, T_INTEGER16(vorher), SPEICHERN, FALSE);
            h.run(0.2);
        }
        ASSERT_EQ(para(z.parameter), vorher);
        ASSERT_EQ(gespeichert(z.parameter), vorher);
        for (size_t i = 0; i < davor.size(); ++i)
            put_parameter(bedingungen[i], 0, T_INTEGER16(davor[i]), SPEICHERN, FALSE);
        sio_remote = true;
        QFile::remove(root.file(VNC_FLAGDATEI));
        if (z.parameter == SPRACHE_WAHL)
            LegeSprachDatei(sprachDatei);
    }
}

namespace {

constexpr int SLAVE = 17;

// mbpoll (RTU, slave SLAVE, 9600 8N1) on PORT writing WERT into register
// REGISTER, or reading it without a value; its output.
QString Mbpoll(const QString &port, int register_, std::optional<int> wert = std::nullopt)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList argumente{"-m", "rtu", "-a", QString::number(SLAVE), "-b", "9600", "-P", "none", "-0", "-1",
                          "-o", "1", "-r", QString::number(register_), port};
    if (wert)
        argumente << QString::number(*wert);
    p.start(QStringLiteral("mbpoll"), argumente);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAll());
}

// The live value of the companion's list entry ID, -1 when there is none.
int ListenWert(const QString &root, const QByteArray &id)
{
    for (const QByteArray &zeile : zidBefehl(root, "send l::%%::get_param_data", 5000).split('\n')) {
        const QList<QByteArray> f = zeile.trimmed().split(';');
        if (f.size() >= 3 && f[1] == id)
            return f[2].toInt();
    }
    return -1;
}

} // namespace

// The running unit (Modbus slave with the remote release, the companion
// stand-in) against real peers: mbpoll writes "r" (switch on) into
// register 2 and the stand-in's console sends set_param CONTROL_ON 1,
// first with the external release open (unit-sim's input), then with the
// limiter tripped (unit-sim's fault): exception 4 and "1", the unit stays
// off and the EEPROM keeps CONTROL_ON 0. Without either, the same
// switch-on is taken.
TEST(VerriegelungGegenstelle, MbpollAndTheCompanionAreToldTheSwitchOnIsRefused)
{
    LaufendeEinheit unit(qEnvironmentVariable("ZRP2_BUILD_DIR"));
    unit.Speichern({{SIO_PROTOKOLL, 11}, {SIO_ADRESSE, SLAVE}, {SIO_BAUDRATE, 3}, {SIO_FORMAT, 7},
                    {SIO_REMOTE_STATUS, 1}, {CONTROL_ON, 0}});
    installiereZidStandIn(unit.root().path());
    QString fehler;
    ASSERT_TRUE(unit.Starten(&fehler)) << fehler.toStdString();
    const QString port = unit.MasterPort();
    const auto registerWert = [&](int r) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("\\[%1\\]:\\s+(-?\\d+)").arg(r)).match(Mbpoll(port, r));
        return m.hasMatch() ? (m.captured(1).toInt() & 0xFFFF) : -1;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return registerWert(12) >= 0 && (registerWert(12) & 0x01) == 0; }, 60000))
        << "the remote release in force\n"
        << unit.Log().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ListenWert(unit.root().path(), "CONTROL_ON") == 0; }, 60000));
    const auto ein = [&] { return zidBefehl(unit.root().path(), "send e::%%::set_param::%%::CONTROL_ON::%%::1"); };
    const auto aus = [&] { return zidBefehl(unit.root().path(), "send a::%%::set_param::%%::CONTROL_ON::%%::0"); };
    const auto gespeichert = [&](T_UNSIGNED16 w) {
        return QTest::qWaitFor([&] { return unit.Tripel(CONTROL_ON) == std::array<T_UNSIGNED16, 3>{w, w, T_UNSIGNED16(~w)}; },
                               5000);
    };

    // Without an interlock both switch on.
    EXPECT_FALSE(Mbpoll(port, 2, 'r').contains("failure"));
    EXPECT_TRUE(gespeichert(1));
    EXPECT_EQ(aus(), "0\nok\n");
    EXPECT_TRUE(gespeichert(0));
    EXPECT_EQ(ein(), "0\nok\n");
    EXPECT_TRUE(gespeichert(1));
    EXPECT_EQ(aus(), "0\nok\n");
    EXPECT_TRUE(gespeichert(0));

    const struct {
        const char *name;
        QByteArray an, aus;
        int kontakt, stellung; // the input bit of EXT_KONTAKTE and its state once in force
    } zeilen[] = {
        {"the external release open", "input 0 1 0", "input 0 1 1", EIN_KONTAKT, 0},
        {"the limiter tripped", "fault limiter", "clear limiter", STB_KONTAKT, STB_KONTAKT},
    };
    for (const auto &z : zeilen) {
        SCOPED_TRACE(z.name);
        ASSERT_TRUE(unit.Simulator(z.an).contains("ok")) << unit.Simulator(z.an).toStdString();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (ListenWert(unit.root().path(), "EXT_KONTAKTE") & z.kontakt) == z.stellung; }, 10000));
        QTest::qWait(300); // the limiter's check (every 50 ms) has seen it
        const QString antwort = Mbpoll(port, 2, 'r');
        EXPECT_TRUE(antwort.contains("Slave device or server failure")) << antwort.toStdString(); // exception 4
        EXPECT_EQ(ein(), "1\nok\n");
        QTest::qWait(500);
        EXPECT_EQ(ListenWert(unit.root().path(), "CONTROL_ON"), 0);
        EXPECT_EQ(registerWert(2), 'p') << "register 2 shows the unit off";
        EXPECT_TRUE(gespeichert(0));
        unit.Simulator(z.aus);
    }
    EXPECT_TRUE(unit.EinheitLaeuft()) << unit.Log().toStdString();
}

namespace {

// The unit's state that a refusal must leave as it was: every RAM
// parameter of every zone, each zone's self-optimisation, the switching,
// cool-down and emptying flags and requests, the remote release and every
// active alarm; each entry by its name.
struct Zustand {
    std::vector<std::string> namen;
    std::vector<long> werte;
    void operator()(std::string name, long wert)
    {
        namen.push_back(std::move(name));
        werte.push_back(wert);
    }
};

Zustand ZustandDerEinheit()
{
    Zustand z;
    for (int zone = 0; zone < ANZ_ZONEN; ++zone) {
        const std::string n = " zone " + std::to_string(zone);
        const regel_zone &r = rz[zone];
        for (int i = 0; i < PARAMETER_MAX_2; ++i)
            z("parameter " + std::to_string(i) + n, r.anz_parameter[i]);
        z("optphase" + n, r.optphase);
        z("opt_sio" + n, r.opt_sio);
    }
    z("sio_remote", sio_remote);
    z("ses_ein_flag", ses_ein_flag);
    z("off_60_flag", off_60_flag);
    z("change_flag", change_flag);
    z("change_aktiv", change_aktiv);
    z("cm_formentleerung", cm_formentleerung);
    z("arburg_change_start", arburg_change_start);
    z("arburg_change_stop", arburg_change_stop);
    z("arburg_off_60_start", arburg_off_60_start);
    z("DruckEntspannung", DruckEntspannung);
    z("PumpeStartVerzoegerung", PumpeStartVerzoegerung);
    z("ucDpOptSio", ucDpOptSio);
    for (int a = 0; a < AL_MAX; ++a)
        z("alarm " + std::to_string(a), AlVar[a].AlarmGesetzt);
    return z;
}

std::string Alarm(eAlarmIndex a) { return "alarm " + std::to_string(int(a)); }

// What differs between VORHER and NACHHER, but for the entries in AUSSER.
std::string Unterschiede(const Zustand &vorher, const Zustand &nachher, const std::set<std::string> &ausser)
{
    std::string text;
    for (size_t i = 0; i < vorher.werte.size(); ++i) {
        if (nachher.werte[i] != vorher.werte[i] && !ausser.count(vorher.namen[i]))
            text += vorher.namen[i] + ": " + std::to_string(vorher.werte[i]) + " -> "
                    + std::to_string(nachher.werte[i]) + "\n";
    }
    return text;
}

// The entries that change by themselves within SEKUNDEN of unit time
// (actual values, clocks, counters).
std::set<std::string> vonSelbst(UnitHarness &h, double sekunden)
{
    const Zustand vorher = ZustandDerEinheit();
    h.run(sekunden);
    const Zustand nachher = ZustandDerEinheit();
    std::set<std::string> n;
    for (size_t i = 0; i < vorher.werte.size(); ++i)
        if (nachher.werte[i] != vorher.werte[i])
            n.insert(vorher.namen[i]);
    return n;
}

// EUROMAP 66's control byte 0x6425 written by an SDO: the abort code.
uint32_t SteuerByte(uint8_t wert)
{
    CO_ODF_arg_t arg;
    arg.data = &wert;
    arg.dataLength = 1;
    arg.index = 0x6425;
    arg.subIndex = 1;
    return USR_Fkt_6425(&arg);
}

// CONTROL_ON 1 written with storing through SCHREIBE (PutData, DpPutData):
// its result.
std::string gespeichertEin(const std::function<T_UNSIGNED8(T_INTEGER16, T_INTEGER8, T_INTEGER16, T_INTEGER16)> &schreibe)
{
    storemode = 1;
    const int r = schreibe(CONTROL_ON, 0, 1, 0);
    storemode = 0;
    return std::to_string(r);
}

} // namespace

// Every writer's switch-on under every interlock that refuses it, and
// every write with it when the store's queue is full: answered as refused
// in the writer's own way, and the whole unit (every parameter of every
// zone, the self-optimisation, the switching and emptying flags, the
// alarms) as it was, at once and 0.2 s later. Only what the switch-on
// must do when the limiter's input refuses it (it acknowledges the leak
// and fill-time alarms, a pump start delay and the pressure relief are
// set) may differ there; that input is seen at once only. A refused
// control word that asks for remote control leaves a unit under local
// control local.
TEST_F(Verriegelung, ARefusalByAnyWriterTakesNothing)
{
    storemode = 0;
    put_parameter(SOLLWERT1, 0, 80, NUR_RAM, FALSE);
    h.run(1.0);
    ASSERT_TRUE(OptErlaubt(0)) << "a self-optimisation the control words below would start";
    const struct Schreiber {
        const char *name;
        std::function<std::string()> schreibe;
        const char *verweigert; // the refusal's answer under an interlock
        const char *voll;       // and with the store's queue full; null: the write acts whatever the store says
        bool mitZeit = false;   // it steps the unit
        bool ortlich = false;   // written while the unit is not under remote control
    } schreiber[] = {
        {"the companion's switch-on", [&] { return Schreibe("CONTROL_ON", 1).toStdString(); }, "1", "1"},
        {"the companion's standby request with its on bit",
         [&] { return Schreibe("CTRL_COOL_EVACUATE_OFF", 1).toStdString(); }, "1", "1"},
        {"Modbus 'r' into register 2",
         [] { return std::to_string(MB_WriteOneWord(MB_GetTabellenIndex(2), 6, 'r')); }, "4", "4"},
        {"a serial protocol's switch-on, stored", [] { return gespeichertEin(PutData); }, "3", "254"},
        {"a serial protocol's control word: remote, set point 2, self-optimisation, on",
         [] { return std::to_string(PutData(STATUSWORT2, 0, 0x8D, 0)); }, "3", nullptr},
        {"a serial protocol's control word under local control: remote, set point 2, self-optimisation, on",
         [] { return std::to_string(PutData(STATUSWORT2, 0, 0x8D, 0)); }, "3", nullptr, false, true},
        {"the fieldbus parameter channel's switch-on, stored",
         [] { return gespeichertEin([](T_INTEGER16 i, T_INTEGER8 z, T_INTEGER16 w, T_INTEGER16 e) {
                  return DpPutData(i, z, w, e);
              }); },
         "9", "254"},
        {"EUROMAP 66's control byte: on, self-optimisation, set point 2",
         [] { return std::to_string(SteuerByte(0x0B)); }, "134217762", nullptr}, // abort 0x08000022
        {"the on key under remote control",
         [&] {
             const cVerweigerungen verweigerungen;
             vFkt_TasteDruecken(TASTE_EIN);
             h.run(0.1);
             vFkt_TasteLoslassen();
             return std::string(verweigerungen.bVerweigert() && remote_flag ? "remote_flag" : "taken");
         },
         "remote_flag", "remote_flag", true},
    };
    const struct Sperre {
        const char *name;
        std::function<void()> an, aus;
        bool voll = false;
        std::set<std::string> darf = {};
    } sperren[] = {
        {"the external release open", [&] { FreigabeOffen(true); }, [&] { FreigabeOffen(false); }},
        {"the limiter's lock-out", [&] { StbAusgeloest(true); }, [&] { StbAusgeloest(false); }},
        {"a missing mains phase", [&] { PhaseFehlt(true); }, [&] { PhaseFehlt(false); }},
        {"the flow sensor found defective", [&] { DurchflussDefekt(true); }, [&] { DurchflussDefekt(false); }},
        {"the limiter's input, before the lock-out is evaluated",
         [&] {
             SetzeAlarmLogbuchEintrag(AL_LECKAGE, 0);
             ASSERT_TRUE(AlVar[AL_LECKAGE].AlarmGesetzt);
             u16ExtKontakte.fetch_or(STB_KONTAKT);
         },
         [&] {
             EXPECT_FALSE(AlVar[AL_LECKAGE].AlarmGesetzt) << "acknowledged by the refused switch-on";
             u16ExtKontakte.fetch_and(~STB_KONTAKT);
         },
         false,
         {Alarm(AL_LECKAGE), Alarm(AL_FUELLDAUER_UEBERSCHR), "PumpeStartVerzoegerung", "DruckEntspannung"}},
        {"the store's queue full", [&] { FuelleEAStackMitFremdenWorten(); }, [&] { CheckStackCountDelay(); }, true},
    };
    for (const Sperre &s : sperren) {
        SCOPED_TRACE(s.name);
        // The unit off, an emptying request pending, set-point source 0:
        // what a taken request would change.
        put_parameter(SET_STATUS, 0, 0, NUR_RAM, FALSE);
        arburg_change_start = 1;
        arburg_change_stop = 0;
        ASSERT_NO_FATAL_FAILURE(s.an());
        // The input is read again at the next tick: this one is seen at
        // once only.
        const bool nurSofort = s.darf.size() != 0;
        // The first refusal raises the alarm that tells the operator.
        EXPECT_EQ(Schreibe("CONTROL_ON", 1), "1");
        std::set<std::string> ausser = s.darf;
        if (!nurSofort) {
            h.run(0.5);
            ausser.merge(vonSelbst(h, 1.0));
        }
        for (const Schreiber &w : schreiber) {
            const char *erwartet = s.voll ? w.voll : w.verweigert;
            if (!erwartet || (nurSofort && w.mitZeit))
                continue;
            SCOPED_TRACE(w.name);
            sio_remote = !w.ortlich;
            const Zustand vorher = ZustandDerEinheit();
            EXPECT_EQ(w.schreibe(), erwartet);
            EXPECT_EQ(Unterschiede(vorher, ZustandDerEinheit(), w.mitZeit ? ausser : s.darf), "") << "at once";
            if (nurSofort)
                continue;
            h.run(0.2);
            EXPECT_EQ(Unterschiede(vorher, ZustandDerEinheit(), ausser), "") << "0.2 s later";
        }
        sio_remote = true;
        ASSERT_NO_FATAL_FAILURE(s.aus());
        arburg_change_start = 0;
        arburg_change_stop = 0;
        ASSERT_EQ(para(CONTROL_ON), 0);
    }
}
