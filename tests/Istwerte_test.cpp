// Actual-value acquisition: scaling, linearisation, range status, filter,
// return sensor on the flow sensor's voltage, pressures, board watchdogs and
// the error latch, and a stepped run against the simulator's plant.

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Menu.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/WertText.h"
#include "support/SprachDatei.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "support/HostRoot.h"
#include "support/UnitHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

bool aktiv(eAlarmIndex al)
{
    return AlVar[al].AlarmGesetzt != 0;
}

class IstwerteTest : public ::testing::Test {
protected:
    HostRoot root;
    UnitHarness h;

    void SetUp() override
    {
        ReglerInitState = 0;
        reset_verz = 0;
    }

    void roh(int kanal, float wert, T_UNSIGNED16 status = 0)
    {
        stIoDatenZoneIn[kanal].f32IstwertVonIo = wert;
        stIoDatenZoneIn[kanal].u16StatusVonIo = status;
    }
};

TEST_F(IstwerteTest, Pt100HalfScaleGives61DegreesAnd608Tenths)
{
    put_parameter(OFFSET_1_REGEL, 0, 0, NUR_RAM, FALSE);
    roh(0, 0.5f);
    get_istwert(0);
    get_istwert(0);
    EXPECT_NEAR(stIoDatenZoneIn[0].f32IstwertMBohneOffset, 0.21112f, 1e-4);
    EXPECT_EQ(stIoDatenZoneIn[0].i16AnzeigeWert, 61);
    EXPECT_EQ(stIoDatenZoneIn[0].i16AnzeigeWert_10tel, 608);
    EXPECT_EQ(get_parameter(ISTWERT_INTERN, 0, LESE_RAM), 61);
    EXPECT_EQ(get_parameter(ISTWERT, 0, LESE_RAM), 61);
    EXPECT_EQ(rz[0].x, 865) << "0.21112 x 4096 = 864.75, rounded as the set point is";
}

TEST_F(IstwerteTest, RangeFaultsSetStatusLimitAndAlarm)
{
    struct Fall {
        T_UNSIGNED16 statusVonIo;
        float roh;
        float mb;
        T_UNSIGNED16 statusMB;
        eAlarmIndex alarm;
    };
    const Fall faelle[] = {
        {0x08, 0.5f, 1.01f, 0x01, AL_REGEL_SENSOR_DEFEKT_MAX}, // missing data counts as a break
        {0x01, 0.5f, 1.01f, 0x01, AL_REGEL_SENSOR_DEFEKT_MAX},
        {0x02, 0.5f, -0.05f, 0x02, AL_REGEL_SENSOR_DEFEKT_MIN},
        {0x00, 2.0f, 1.01f, 0x01, AL_REGEL_SENSOR_DEFEKT_MAX}, // beyond the range
    };
    for (const Fall &f : faelle) {
        vAlarmeAufStartZustand();
        SensorStatusSH = 0;
        roh(0, f.roh, f.statusVonIo);
        for (int i = 0; i < 12; ++i) // past the alarm delay
            get_istwert(0);
        EXPECT_FLOAT_EQ(stIoDatenZoneIn[0].f32IstwertMB, f.mb) << f.statusVonIo;
        EXPECT_EQ(stIoDatenZoneIn[0].u16StatusMB & 0x03, f.statusMB) << f.statusVonIo;
        EXPECT_EQ(SensorStatusSH & 0x03u, f.statusMB) << f.statusVonIo;
        EXPECT_TRUE(aktiv(f.alarm)) << f.statusVonIo;
        EXPECT_EQ(u16GetSensorStatus(ISTWERT_INTERN) & 0x03, f.statusMB);
    }
    // Back in range (both samples of the average): status and condition go.
    roh(0, 0.5f);
    get_istwert(0);
    get_istwert(0);
    EXPECT_EQ(stIoDatenZoneIn[0].u16StatusMB, 0);
    EXPECT_EQ(SensorStatusSH & 0x03u, 0u);
}

TEST_F(IstwerteTest, HotTerminalBlockDrivesAThermocoupleOverRange)
{
    rz[0].status_betriebsart.fetch_or(KONF_EXT_FUEHLER);
    put_parameter(TYPE_EXT_SENSOR, 0, 1, NUR_RAM, FALSE); // type J
    stIoDatenKarteIn[0].i16Klemme = 8000;
    roh(4, 0.3f);
    get_istwert(4);
    EXPECT_FLOAT_EQ(stIoDatenZoneIn[4].f32IstwertMBohneOffset, 1.02f);
    EXPECT_EQ(stIoDatenZoneIn[4].u16StatusMB & 0x01, 0x01);

    stIoDatenKarteIn[0].i16Klemme = 2000; // 20 degC
    get_istwert(4);
    EXPECT_EQ(stIoDatenZoneIn[4].u16StatusMB & 0x03, 0);
}

TEST_F(IstwerteTest, ReturnTemperatureFromTheFlowSensorsVoltage)
{
    put_parameter(EN_SENSOR_RL, 0, 0, NUR_RAM, FALSE);
    put_parameter(EN_SENSOR_T_FLOW, 0, 1, NUR_RAM, FALSE);
    put_parameter(KONF_TEMP_0_10V_LOW, 0, 50, NUR_RAM, FALSE);
    put_parameter(KONF_TEMP_0_10V_HIGH, 0, 350, NUR_RAM, FALSE);
    put_parameter(OFFSET_RL, 0, 0, NUR_RAM, FALSE);
    roh(6, 0.2f); // 2.0 V, both samples of the average
    get_istwert(6);
    get_istwert(6);
    EXPECT_EQ(RuecklaufBitWert, 762);
    EXPECT_EQ(stIoDatenZoneIn[2].i16AnzeigeWert_10tel, 500);
    EXPECT_EQ(get_parameter(ISTWERT_RUECKLAUF, 0, LESE_RAM), 50);
}

TEST_F(IstwerteTest, BrokenPressureTransmitterRaisesItsAlarmWhateverTheBoardSays)
{
    rz[0].status_betriebsart.fetch_or(KONF_DRUCK_ANZEIGE);
    put_parameter(EN_PRESSURE_VL, 0, 1, NUR_RAM, FALSE);
    put_parameter(IN_PRESS, 0, 1, NUR_RAM, FALSE);
    put_parameter(CAL_PRESS_VL, 0, 100, NUR_RAM, FALSE);
    roh(7, 0.1f);
    for (int i = 0; i < 8; ++i)
        get_istwert(7);
    EXPECT_TRUE(aktiv(AL_DRUCK_VL_UNTER_4MA));
    EXPECT_TRUE(SensorStatusSH & (1u << 13));

    roh(7, 0.6f); // 12 mA: half scale of the 4-20 mA range
    get_istwert(7);
    get_istwert(7);
    EXPECT_FALSE(aktiv(AL_DRUCK_VL_UNTER_4MA));
    EXPECT_FALSE(SensorStatusSH & (1u << 13));
    EXPECT_EQ(Istwert_Druck_Vl_C, 500);
    EXPECT_EQ(get_parameter(ISTWERT_DRUCK_VL, 0, LESE_RAM), 50);
}

TEST_F(IstwerteTest, FilterRestartsWhenItsTimeChanges)
{
    struct Fall {
        T_INTEGER16 zeit;
        float erwartet; // second output after a step from 0 to 1
    };
    // T = 30 (3 s): weight 0.1; T below 3 passes through.
    const Fall faelle[] = {{30, 0.1f + 0.9f * 0.0f}, {0, 1.0f}, {2, 1.0f}};
    for (const Fall &f : faelle) {
        stIoDatenZoneIn[0].i16FilterZeitAlt = -1;
        EXPECT_FLOAT_EQ(x_filter(0.0f, f.zeit, 0, FALSE), 0.0f) << "a new filter time passes the value";
        EXPECT_NEAR(x_filter(1.0f, f.zeit, 0, FALSE), f.erwartet, 2e-4) << f.zeit;
    }
    // Changing the time gives the unfiltered value once.
    EXPECT_FLOAT_EQ(x_filter(0.7f, 60, 0, FALSE), 0.7f);
    // During the restart delay the filter passes values through.
    EXPECT_FLOAT_EQ(x_filter(0.2f, 60, 0, TRUE), 0.2f);
}

TEST_F(IstwerteTest, SilentBaseBoardRaisesItsAlarmAndClearsWhenRepliesResume)
{
    h.start();
    h.run(1.0);
    EXPECT_FALSE(aktiv(AL_IO_BOARD));
    EXPECT_EQ(err0 & 0x02, 0);

    h.sim().injectFault(sim::Fault::CardSilent, 0);
    h.run(1.5);
    EXPECT_FALSE(aktiv(AL_IO_BOARD)) << "25 requests are within the limit of 30";
    h.run(1.0);
    EXPECT_TRUE(aktiv(AL_IO_BOARD));
    EXPECT_EQ(err0 & 0x02, 0x02);
    EXPECT_LE(stIoDatenKarteIn[0].u16Watchdog, 31);

    h.sim().injectFault(sim::Fault::CardSilent, 0, false);
    h.run(0.5);
    EXPECT_FALSE(aktiv(AL_IO_BOARD));
    EXPECT_EQ(err0 & 0x02, 0);
}

TEST_F(IstwerteTest, ErrorLatchGetsFifteenResetRequestsBeforeTheAlarm)
{
    ReglerInitState = 0;
    u16ExtStatus = 0x0080;
    int anfragen = 0;
    for (int i = 0; i < 15; ++i) {
        vCheckWatchdog(0);
        anfragen += u16SonderBefehl[0].exchange(0);
    }
    EXPECT_EQ(anfragen, 15);
    EXPECT_FALSE(aktiv(AL_IO_ERR_CONNECTION));
    for (int i = 0; i < 20 && !aktiv(AL_IO_ERR_CONNECTION); ++i)
        vCheckWatchdog(0);
    EXPECT_TRUE(aktiv(AL_IO_ERR_CONNECTION));
    vCheckWatchdog(0);
    EXPECT_EQ(u16SonderBefehl[0].exchange(0), 1) << "the budget is refilled once the alarm is active";
    u16ExtStatus = 0;
    vCheckWatchdog(0);
    EXPECT_FALSE(aktiv(AL_IO_ERR_CONNECTION));
}

TEST_F(IstwerteTest, SilentDistributorBoardMarksItsChannelsMissing)
{
    rz[0].status_betriebsart.fetch_or(KONF_VERTEILER_2);
    stIoDatenKarteIn[9].u16Watchdog = 51;
    stIoDatenKarteIn[9].i16SwVersion = 105;
    for (int i = 0; i < 5; ++i)
        vCheckWatchdogWasserVerteiler_2();
    EXPECT_EQ(stIoDatenKarteIn[9].u16Watchdog, 50);
    EXPECT_EQ(stIoDatenKarteIn[9].i16SwVersion, 0);
    for (int k : {8, 15, 24, 31, 33, 35, 37}) {
        EXPECT_EQ(stIoDatenWVZoneIn[k].u16StatusVonIo & 0x09, 0x09) << k;
        EXPECT_EQ(stIoDatenWVZoneIn[k].u16StatusMB & 0x08, 0x08) << k;
    }
    for (int k : {0, 7, 16, 32, 34, 36})
        EXPECT_EQ(stIoDatenWVZoneIn[k].u16StatusVonIo, 0) << k;
}

TEST_F(IstwerteTest, ActualValueFollowsThePlantInASteppedRun)
{
    UnitHarness &lauf = h;
    lauf.sim().plant().parameters().noiseC = 0.0;
    lauf.start();
    struct Punkt {
        double wasser;
    };
    for (const Punkt p : {Punkt{40.0}, Punkt{85.0}, Punkt{140.0}, Punkt{25.0}}) {
        lauf.sim().plant().setTemperatures(p.wasser, p.wasser);
        lauf.run(30.0); // sensor lag and the filter settle
        const double gelesen = lauf.sim().plant().reading(sim::Quantity::WaterTemp);
        EXPECT_NEAR(get_parameter(ISTWERT_INTERN, 0, LESE_RAM), gelesen, 1.0) << p.wasser;
        EXPECT_NEAR(get_parameter(ISTWERT, 0, LESE_RAM), gelesen, 1.0) << p.wasser;
    }
    EXPECT_EQ(stIoDatenZoneIn[0].u16StatusMB & 0x0B, 0);
}

// The actual value and the set point meet on one scale: the water at a
// temperature and the set point at the same temperature give the same
// number in every temperature unit, so the controller holds the water at
// its set point and not a fraction of a kelvin above it.
TEST(IstwertUndSollwert, EqualTemperaturesGiveEqualNumbers)
{
    struct Fall {
        T_INTEGER16 einheit;  // GRAD_C_F: 0 degC, 1 degF, 2 0.1 degC
        T_INTEGER16 sollwert; // in that unit
        double grad;          // the water, degC
        T_INTEGER16 zahl;     // both in controller units
    };
    const Fall faelle[] = {
        {2, 200, 20.0, 476}, {2, 600, 60.0, 857}, {2, 900, 90.0, 1143}, {2, 1199, 119.9, 1428},
        {0, 20, 20.0, 476},  {0, 60, 60.0, 857},  {0, 90, 90.0, 1143},  {0, 120, 120.0, 1429},
        {1, 68, 20.0, 476},  {1, 140, 60.0, 857}, {1, 194, 90.0, 1143}, {1, 247, (247 - 32) / 1.8, 1424},
    };
    HostRoot root;
    UnitHarness h;
    h.start();
    for (const Fall &f : faelle) {
        put_parameter(GRAD_C_F, 0, f.einheit, NUR_RAM, FALSE);
        load_mb_konstanten(0);
        put_parameter(SP_MAX, 0, rz[0].mb_ende, NUR_RAM, FALSE);
        put_parameter(SOLLWERT1, 0, f.sollwert, NUR_RAM, FALSE);
        ASSERT_TRUE(h.sim().setChannel(0, f.grad));
        h.run(3.0); // the set point every 50 ms, channel 0 every 300 ms through its filter
        EXPECT_EQ(rz[0].w, f.zahl) << f.sollwert << " in unit " << f.einheit;
        EXPECT_EQ(rz[0].x, f.zahl) << f.grad << " degC in unit " << f.einheit;
    }
}

// Every pressure the home screen, the process lists and the settings (the
// diagnosis parameters among them) show, in bar and in psi: its text, the
// number and the unit text, means the pressure it holds. Measured ones with
// each transmitter at half its factory span, written by hand: supply 25.0
// bar -> 12.5, tank 10.0 -> 5.0, filling line 10.0 -> 5.0, cooling-water
// difference 6.0 -> 3.0 bar. Set ones at 4.0 bar (or the nearest value
// their limits admit) before the change to psi mean the same after it.
TEST_F(IstwerteTest, EveryPressureShownMeansThePressureItHolds)
{
    ladeTestTexte({{T1103_bar, "bar"}, {T1104_psi, "psi"}, {T1109_OFF, "OFF"}});
    const std::map<T_INTEGER16, std::pair<int, double>> gemessen = {
        {ISTWERT_DRUCK_VL, {7, 12.5}},
        {ISTWERT_DRUCK_BEHAELTER, {8, 5.0}},
        {ISTWERT_DRUCK_DIFF_COOLW, {13, 3.0}},
        {ISTWERT_DRUCK_FUELLLEITUNG, {14, 5.0}},
    };
    rz[0].status_betriebsart.fetch_or(KONF_DRUCK_ANZEIGE);
    for (T_INTEGER16 an : {EN_PRESSURE_VL, EN_PRESSURE_VESSEL, EN_DIA_BOARD, EN_PRESS_FILL, EN_DIFFPRESS_CW, IN_PRESS})
        put_parameter(an, 0, 1, NUR_RAM, FALSE);
    vFkt_EinheitenMerken();
    put_parameter_pre(DRUCK_EINHEITEN, 0, 1, SPEICHERN, true, true);
    auto messe = [&] {
        roh(7, 0.6f); // 12 mA of 4-20 mA
        roh(8, 0.6f);
        roh(13, 0.25f); // 2.5 V between 0.5 and 4.5 V
        roh(14, 0.2f);  // 2.0 V between 0.5 and 3.5 V
        for (int k : {7, 8, 13, 14}) {
            get_istwert(T_INTEGER16(k));
            get_istwert(T_INTEGER16(k));
        }
    };
    // The pressure in bar the text of INDEX's value means.
    auto bar = [](T_INTEGER16 index, QString *text = nullptr) {
        QString t;
        CreateZahlenString(get_parameter(index, 0, LESE_RAM), i8Fkt_GetScanExp(index), t, index, true, TRUE);
        if (text)
            *text = t;
        const QStringList teile = t.split(QChar(0x202F));
        if (teile.size() != 2)
            return std::nan("");
        const double v = teile[0].toDouble();
        return teile[1] == "bar" ? v : teile[1] == "psi" ? v / 14.5038 : std::nan("");
    };

    std::vector<T_INTEGER16> gesetzt;
    std::vector<const sMenu *> menues(MenuListe, MenuListe + LaengeMenuListe);
    menues.insert(menues.end(), {&MenuIstwerte, &MenuProzessListe, &MenuProzessListe2});
    for (const sMenu *m : menues)
        for (int i = 0; i < m->i32CountOfMenuItems; ++i) {
            const int p = m->pMenuItems[i].ParamIndex;
            if (p < 0 || dr_parameter[p].u16_TextIndexEinheit != T1103_bar)
                continue;
            const auto index = T_INTEGER16(p);
            if (dr_parameter[index].earom_adr < 0) {
                EXPECT_EQ(gemessen.count(index), 1u) << "a measured pressure without its case: " << index;
                continue;
            }
            // The transmitters' ranges keep their factory values.
            if (index != CAL_PRESS_VL && index != CAL_PRESS_VESSEL && index != CAL_PR_FILL && index != DIFFPR_MAX)
                put_parameter(index, 0, BegrenzeParameter(index, 0, 40), NUR_RAM, FALSE);
            gesetzt.push_back(index);
        }
    load_mb_konstanten(0);
    messe();
    std::map<T_INTEGER16, double> vorher;
    for (T_INTEGER16 index : gesetzt)
        vorher[index] = bar(index);
    for (const T_INTEGER16 druck : {1, 2}) {
        SCOPED_TRACE("DRUCK_EINHEITEN " + std::to_string(druck));
        put_parameter_pre(DRUCK_EINHEITEN, 0, druck, SPEICHERN, true, true);
        messe();
        for (const auto &[index, m] : gemessen) {
            QString text;
            EXPECT_NEAR(bar(index, &text), m.second, 0.06) << "parameter " << index << ": " << text.toStdString();
        }
        int psi = 0;
        for (T_INTEGER16 index : gesetzt) {
            QString text;
            const double jetzt = bar(index, &text);
            psi += text.endsWith("psi");
            if (std::isnan(vorher[index])) { // OFF, and OFF it stays
                EXPECT_EQ(text, "OFF") << "parameter " << index;
                continue;
            }
            EXPECT_NEAR(jetzt, vorher[index], 0.05) << "parameter " << index << ": " << text.toStdString();
        }
        EXPECT_EQ(psi > 3, druck == 2) << psi;
    }
}

} // namespace

