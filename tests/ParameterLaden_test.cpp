// The start-up load: software-change migration, the range pass, counters,
// and the factory resets of the main and the distributor parameters.

#include "Application/PC/AlarmLogDatei.h"
#include "Application/PC/Earom.h"
#include "Application/PC/LogBuch.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/CANopenNodeBindings/socket_main_thread.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/WertText.h"
#include "platform/Can.h"
#include "support/HostRoot.h"
#include "support/LogMitschnitt.h"
#include "support/ParameterUmgebung.h"

#include <QFile>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

const QString HAUPT = QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom");

void setzeWort(QByteArray &b, int w, T_INTEGER16 wert)
{
    b[2 * w] = char(wert & 0xFF);
    b[2 * w + 1] = char((T_UNSIGNED16(wert) >> 8) & 0xFF);
}

class ParameterLaden : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (auto &z : rz)
            z.status_betriebsart = 0;
        starte();
    }
    void TearDown() override { vAlarmeAufStartZustand(); }

    static void starte() { StarteParameterSpeicher(); }
    static T_INTEGER16 ram(T_INTEGER16 i, T_INTEGER16 z = 0) { return rz[z].anz_parameter[i]; }
    static T_INTEGER16 gespeichert(T_INTEGER16 i, T_INTEGER16 z = 0)
    {
        return static_cast<T_INTEGER16>(get_parameter(i, z, LESE_EAROM_WERT));
    }
    static void speichere(T_INTEGER16 i, T_INTEGER16 wert, T_INTEGER16 z = 0)
    {
        put_parameter(i, z, wert, SPEICHERN_SOFORT, FALSE);
    }
    // The texts of the service log book's lines.
    static QStringList logbuch()
    {
        QVector<sLogbuchEintrag> e;
        bFkt_LiesLogbuch(e);
        QStringList t;
        for (const sLogbuchEintrag &z : e)
            t << z.Text;
        return t;
    }
    static int alarmLogEintraege()
    {
        int n = 0;
        for (int e = 0; e < ALARM_LOG_EINTRAEGE; ++e)
            n += GetAlarmIndex(e) != AL_NO_ALARM;
        return n;
    }

    HostRoot root;
};

} // namespace

TEST_F(ParameterLaden, OlderSoftwareVersionIsMigratedOnce)
{
    const struct {
        T_INTEGER16 version;
        bool opcUa, calFlow, logGeleert;
    } faelle[] = {
        {2524, false, false, false}, // the current release: nothing
        {2423, false, false, false}, // 2324: only the version and the notice
        {2020, false, true, true},   // 2020
        {1519, true, true, true},    // 1915
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.version);
        speichere(EN_INTERFACE_CAN, 1);
        speichere(EN_INTERFACE_OPC_UA, 0);
        speichere(FLOW, 2);
        speichere(CAL_FLOW, 3000);
        speichere(SW_VERSION, f.version);
        for (int i = 0; i <= AlarmListe[AL_USB].AlarmDelay; ++i) // something in the log
            SetzeAlarmLogbuchEintrag(AL_USB, 0);
        ASSERT_GT(alarmLogEintraege(), 0);

        starte();
        EXPECT_EQ(gespeichert(SW_VERSION), SOFTWARE_VERSION);
        EXPECT_EQ(gespeichert(EN_INTERFACE_OPC_UA), f.opcUa ? 1 : 0);
        EXPECT_EQ(gespeichert(CAL_FLOW), f.calFlow ? 469 : 3000);
        const bool neueFirmware = GetAlarmIndex(0) == AL_NEUE_FIRMWARE;
        EXPECT_EQ(neueFirmware, f.version != SOFTWARE_VERSION);
        if (neueFirmware) {
            EXPECT_EQ(sLogBuch[i16Fkt_AlarmLogSlot(0)].Zusatz, f.version);
        }
        // A cleared log holds only what was raised during this start.
        EXPECT_EQ(alarmLogEintraege() == 1 && neueFirmware, f.logGeleert);
        EXPECT_FALSE(IgnoriereFehler);
    }
}

// Each value the start changes is named in the service log book, a remote
// release left without a remote interface too; one AL_EAROM entry reports
// them together with their number.
TEST_F(ParameterLaden, ValuesOutsideTheirLimitsFallBackAndAreReportedTogether)
{
    speichere(SP_MAX, 500);          // limits -30..100 in degC: fallback 100
    speichere(HYST_HI, 0);           // 5..100: fallback 5
    speichere(SIO_PROTOKOLL, 20);    // no such protocol: off ...
    speichere(SIO_REMOTE_STATUS, 1); // ... and so no remote release
    put_parameter(RELAIS_NR, 0, 5, NUR_RAM, FALSE); // not stored
    starte();
    EXPECT_EQ(ram(SP_MAX), 100);
    EXPECT_EQ(gespeichert(SP_MAX), 100);
    EXPECT_EQ(ram(HYST_HI), 5);
    EXPECT_EQ(ram(SIO_PROTOKOLL), 0);
    EXPECT_EQ(gespeichert(SIO_REMOTE_STATUS), 0);
    EXPECT_EQ(ram(RELAIS_NR), dr_parameter[RELAIS_NR].initial_wert);
    EXPECT_EQ(err8, 1);
    const QStringList zeilen = logbuch();
    EXPECT_EQ(zeilen, QStringList({"2210 SP_MAX: 500 -> 100 (-30..100)", "2210 HYST_HI: 0 -> 5 (5..100)",
                                   "2210 SIO_PROTOKOLL: 20 -> 0 (0..13)",
                                   "2210 SIO_REMOTE_STATUS: 1 -> 0 (SIO_PROTOKOLL 0)"}));
    int earom = 0;
    for (int e = 0; e < ALARM_LOG_EINTRAEGE; ++e)
        earom += GetAlarmIndex(e) == AL_EAROM;
    EXPECT_EQ(earom, 1);
    EXPECT_EQ(GetAlarmIndex(0), AL_EAROM);
    EXPECT_EQ(sLogBuch[i16Fkt_AlarmLogSlot(0)].Zusatz, 31000 + zeilen.size());

    // The next start finds them within their limits: nothing more.
    starte();
    EXPECT_EQ(err8, 0);
    EXPECT_EQ(logbuch().size(), zeilen.size());
}

// SP_MIN and SP_MAX fall back to the stored set-point range when their
// triples are damaged: the range is loaded before them, whatever RAM held
// at the start (here the zeros of a process start).
TEST_F(ParameterLaden, DamagedSetPointLimitsFallBackToTheStoredRange)
{
    speichere(UNTERE_GRENZE_SOLLWERT, -20);
    speichere(OBERE_GRENZE_SOLLWERT, 110);
    speichere(SP_MIN, 10);
    speichere(SP_MAX, 90);
    QByteArray haupt = root.read(QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom"));
    for (T_INTEGER16 i : {SP_MIN, SP_MAX}) {
        const int w = 3 * dr_parameter[i].earom_adr;
        for (int k = 0; k < 3; ++k) { // value, copy and complement disagree
            haupt[2 * (w + k)] = char(0x11 * (k + 1));
            haupt[2 * (w + k) + 1] = char(0x22 * (k + 1));
        }
    }
    root.write(QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom"), haupt);
    for (T_INTEGER16 i : {UNTERE_GRENZE_SOLLWERT, OBERE_GRENZE_SOLLWERT, SP_MIN, SP_MAX})
        rz[0].anz_parameter[i] = 0;

    starte();
    EXPECT_EQ(ram(SP_MIN), -20);
    EXPECT_EQ(ram(SP_MAX), 110);
    EXPECT_EQ(gespeichert(SP_MIN), -20);
    EXPECT_EQ(gespeichert(SP_MAX), 110);
    EXPECT_EQ(ram(UNTERE_GRENZE_SOLLWERT), -20);
    EXPECT_EQ(ram(OBERE_GRENZE_SOLLWERT), 110);
}

// A range the start finds crossed (TEMP_MAX below TEMP_MIN) falls back;
// the distributor limits that were OFF under the old TEMP_MIN (at 9 where
// the operator chose OFF, at the factory value -1) are OFF under the new
// one, stored so, and not reported: the start reports only TEMP_MIN's move.
TEST_F(ParameterLaden, OffDistributorLimitsFollowARangeTheStartMoves)
{
    speichere(GER_KONF_QVM_WQX, 1);
    ASSERT_TRUE(init_earom_wasserverteiler(1));
    speichere(TEMP_MIN, 10);
    speichere(TEMP_MAX, 5);
    const struct {
        T_INTEGER16 index, zone, wert;
    } grenzen[] = {
        {ALARM_TEMP_MAX_2, 0, 9},      {ALARM_TEMP_MIN_1, 0, 9},     {ALARM_TEMP_CIR_MAX_X, 0, 9},
        {ALARM_TEMP_CIR_MIN_X, 7, 9},  {ALARM_TEMP_CIR_MAX_X, 12, 9}, {ALARM_TEMP_CIR_MAX_X, 3, -1},
    };
    for (const auto &g : grenzen)
        speichere(g.index, g.wert, g.zone);
    const int zeilen = logbuch().size();

    starte();
    const T_INTEGER16 minimum = ram(TEMP_MIN);
    EXPECT_LT(minimum, 5) << "fallen back below TEMP_MAX";
    EXPECT_EQ(ram(TEMP_MAX), 5);
    for (const auto &g : grenzen) {
        EXPECT_EQ(ram(g.index, g.zone), minimum - 1) << g.index << " zone " << g.zone << " was " << g.wert;
        EXPECT_EQ(gespeichert(g.index, g.zone), minimum - 1) << g.index << " zone " << g.zone;
    }
    const QStringList neu = logbuch().mid(zeilen);
    ASSERT_EQ(neu.size(), 1) << neu.join('\n').toStdString();
    EXPECT_TRUE(neu[0].startsWith(QStringLiteral("2210 TEMP_MIN: 10 -> %1 ").arg(minimum))) << neu[0].toStdString();
}

TEST_F(ParameterLaden, CountersAreComposedFromTheirHalves)
{
    speichere(TIMER_LOW, -1);
    speichere(TIMER_HIGH, 2);
    speichere(COUNTER_VALVECOOLING_LOW, 5);
    speichere(COUNTER_VALVECOOLING_HIGH, 1);
    speichere(COUNTER_VALVEDAVOZER_HIGH, -1);
    speichere(COUNTER_VALVEDAVOZER_LOW, 0);
    starte();
    EXPECT_EQ(u32_anz_betriebsstd, 2u * 65536 + 65535);
    EXPECT_EQ(u32_anz_ZaehlerZyklusKuehlen, 65536u + 5);
    EXPECT_EQ(u32_anz_ZaehlerZyklusDavozer, 0xFFFF0000u);
}

TEST_F(ParameterLaden, FactoryResetLevels)
{
    const struct {
        T_INTEGER16 stufe;
        bool zuruecksetzen, zaehler, profibus;
    } faelle[] = {
        {5, false, false, false},
        {1, true, false, false},
        {10, true, true, false},
        {12, true, true, true},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.stufe);
        speichere(SOLLWERT1, 55);
        speichere(TIMER_LOW, 99);
        speichere(SIO_PROTOKOLL, 3);
        speichere(ALARM_TEMP_MIN_1, 11);
        err8 = 1;
        init_earom(f.stufe);
        CheckStackCountDelay();
        EXPECT_EQ(gespeichert(SOLLWERT1), f.zuruecksetzen ? 0 : 55);
        EXPECT_EQ(ram(SOLLWERT1), f.zuruecksetzen ? 0 : 55);
        EXPECT_EQ(gespeichert(TIMER_LOW), f.zaehler ? 0 : 99);
        EXPECT_EQ(gespeichert(SIO_PROTOKOLL), f.profibus ? 7 : f.zuruecksetzen ? 0 : 3);
        EXPECT_EQ(gespeichert(ALARM_TEMP_MIN_1), 11) << "distributor parameters are left alone";
        EXPECT_EQ(err8, f.zuruecksetzen ? 0 : 1);
        if (f.zuruecksetzen) {
            EXPECT_EQ(alarmLogEintraege(), 0);
            // The backup set holds the initial values.
            EXPECT_EQ(earom_read(3 * 341), dr_parameter[SOLLWERT1].initial_wert);
        }
    }
}

TEST_F(ParameterLaden, DistributorResetSetsTheMarkerAndEveryZone)
{
    EXPECT_FALSE(IstVerteilerInitialisiert());
    speichere(VALVE_DT_X, 77, 9);
    EXPECT_FALSE(init_earom_wasserverteiler(12) == FALSE) << "other levels do nothing but answer true";
    EXPECT_EQ(gespeichert(VALVE_DT_X, 9), 77);
    EXPECT_TRUE(init_earom_wasserverteiler(1));
    EXPECT_TRUE(IstVerteilerInitialisiert());
    EXPECT_EQ(ext_earom_read(0), 23125);
    for (T_INTEGER16 z = 0; z < 16; ++z)
        EXPECT_EQ(gespeichert(VALVE_DT_X, z), dr_parameter[VALVE_DT_X].initial_wert) << z;

    ExtEEPROM_NichtVorhanden = true;
    EXPECT_FALSE(init_earom_wasserverteiler(1));
    ExtEEPROM_NichtVorhanden = false;
}

// The start-up load over a main EEPROM file damaged in different ways.
// Before each start the unit held SP_MIN 10, SP_MAX 150, SOLLWERT1 80 and
// SIO_PROTOKOLL 11 in the set-point range -30..400, and its alarm log held
// 12 entries. A damaged version word is no software change; a short file
// keeps what it holds; an empty or erased file is a new EEPROM; values the
// range pass moves are reported, each named in the log book and all of
// one start by one AL_EAROM entry. No row clears the alarm log.
TEST_F(ParameterLaden, DamagedFilesLoadWhatTheyHoldAndReportTheRest)
{
    using Datei = std::function<void(QByteArray &)>;
    constexpr T_INTEGER16 MEHRERE = 31000;
    const auto tripel = [](QByteArray &b, T_INTEGER16 i, T_INTEGER16 v, T_INTEGER16 c, T_INTEGER16 k) {
        const int w = 3 * dr_parameter[i].earom_adr;
        setzeWort(b, w, v);
        setzeWort(b, w + 1, c);
        setzeWort(b, w + 2, k);
    };
    const struct {
        const char *was;
        Datei datei;
        T_INTEGER16 spMin, spMax, sollwert, protokoll;
        T_INTEGER16 alarmZusatz; // the AL_EAROM entry of this start (MEHRERE: many changes, counted)
        int eaErr;               // repairs counted
    } faelle[] = {
        {"erased version word, one damaged triple",
         [&](QByteArray &b) {
             tripel(b, SW_VERSION, 0, 0, 0);
             tripel(b, SP_MAX, 150, 7, ~150);
         },
         10, 150, 80, 11, 31003, 2},
        {"version triple garbled to an older release",
         [&](QByteArray &b) { tripel(b, SW_VERSION, 2020, 2021, 0x1234); }, 10, 150, 80, 11, 31002, 1},
        {"all 0x00", [](QByteArray &b) { b.fill(0); }, -30, 100, -30, 0, MEHRERE, -1},
        {"short, 2001 bytes", [](QByteArray &b) { b.truncate(2001); }, 10, 150, 80, 11, -1, -1},
        {"empty", [](QByteArray &b) { b.clear(); }, -30, 95, 0, 0, 30000, 0},
        {"all 0xFF", [](QByteArray &b) { b.fill(char(0xFF)); }, -30, 95, 0, 0, 30000, 0},
        {"all 0xFF but one byte",
         [](QByteArray &b) {
             b.fill(char(0xFF));
             b[3 * dr_parameter[SW_VERSION].earom_adr * 2] = 0x12;
         },
         -30, 100, -30, 0, MEHRERE, -1},
        {"garbage",
         [](QByteArray &b) {
             std::mt19937 zufall(55);
             for (char &c : b)
                 c = char(zufall());
         },
         -30, 100, -30, 0, MEHRERE, -1},
        {"crossed limits", [&](QByteArray &b) {
             tripel(b, SP_MIN, 200, 200, ~200);
             tripel(b, SP_MAX, 50, 50, ~50);
         },
         200, 400, 200, 11, 31003, 0},
        // SOLLWERT1 falls to SP_MIN 200, SP_MAX to the range's top 160, then
        // SP_MIN (above it) to the bottom: the set point is checked again.
        {"crossed limits, top of the range below SP_MIN",
         [&](QByteArray &b) {
             tripel(b, SP_MIN, 200, 200, ~200);
             tripel(b, SP_MAX, 50, 50, ~50);
             tripel(b, OBERE_GRENZE_SOLLWERT, 160, 160, ~160);
         },
         -30, 160, -30, 11, 31006, 0},
    };
    speichere(UNTERE_GRENZE_SOLLWERT, -30);
    speichere(OBERE_GRENZE_SOLLWERT, 400);
    speichere(SP_MIN, 10);
    speichere(SP_MAX, 150);
    speichere(SOLLWERT1, 80);
    speichere(SIO_PROTOKOLL, 11);
    for (int n = 0; n < 12; ++n) {
        for (int i = 0; i <= AlarmListe[AL_USB].AlarmDelay; ++i)
            SetzeAlarmLogbuchEintrag(AL_USB, T_INTEGER16(n));
        QuittiereAlarmLogbuchEintrag(AL_USB, 1);
    }
    ASSERT_EQ(alarmLogEintraege(), 12);
    const QString alog = QStringLiteral("/home/root/alog.dat");
    const QByteArray vorher = root.read(HAUPT);
    const QByteArray logVorher = root.read(alog);

    for (const auto &f : faelle) {
        SCOPED_TRACE(f.was);
        QByteArray haupt = vorher;
        f.datei(haupt);
        root.write(HAUPT, haupt);
        root.write(alog, logVorher);
        const int zeilenVorher = int(logbuch().size());

        starte();
        EXPECT_EQ(ram(SP_MIN), f.spMin);
        EXPECT_EQ(ram(SP_MAX), f.spMax);
        EXPECT_EQ(ram(SOLLWERT1), f.sollwert);
        EXPECT_EQ(ram(SIO_PROTOKOLL), f.protokoll);
        EXPECT_EQ(ram(SW_VERSION), SOFTWARE_VERSION);
        for (T_INTEGER16 i : {SP_MIN, SP_MAX, SOLLWERT1, SW_VERSION})
            EXPECT_EQ(gespeichert(i), ram(i)) << i;
        EXPECT_FALSE(IgnoriereFehler);
        // The stored history is kept; this start added its store alarm.
        int usb = 0;
        bool neueFirmware = false;
        std::vector<T_INTEGER16> earom;
        for (int e = 0; e < ALARM_LOG_EINTRAEGE; ++e) {
            usb += GetAlarmIndex(e) == AL_USB;
            neueFirmware |= GetAlarmIndex(e) == AL_NEUE_FIRMWARE;
            if (GetAlarmIndex(e) == AL_EAROM)
                earom.push_back(sLogBuch[i16Fkt_AlarmLogSlot(e)].Zusatz);
        }
        EXPECT_EQ(usb, 12);
        EXPECT_FALSE(neueFirmware);
        EXPECT_EQ(earom.size(), 1u);
        if (f.alarmZusatz == MEHRERE && !earom.empty()) {
            EXPECT_GT(earom[0], MEHRERE);
        } else if (f.alarmZusatz >= 0 && !earom.empty()) {
            EXPECT_EQ(earom[0], f.alarmZusatz);
        }
        // Several changes: their number, each named in the log book.
        if (!earom.empty() && earom[0] > MEHRERE) {
            EXPECT_EQ(earom[0] - MEHRERE, logbuch().size() - zeilenVorher);
        }
        EXPECT_EQ(err8, 1);
        if (f.eaErr >= 0) {
            EXPECT_EQ(ram(EA_ERR), f.eaErr);
        } else {
            EXPECT_GT(ram(EA_ERR), 1) << "each repair counted";
        }
    }
}

// Distributor rows written while the unit runs in degF or 0.1 degC: the
// distributor configured from outside on an uninitialised board EEPROM, and
// the resets of levels 1 and 10 with a distributor. Every temperature the
// factory gives in degC (TEMP_MIN 10, TEMP_MAX 120, the valve differences
// 3 K) reads in the unit in force, in RAM, stored and in the distributor
// backup set; every temperature limit that is OFF at the factory is OFF;
// a circuit maximum of 100 degC can be set. The resets bring the factory
// degC, and the next unit change converts from it.
TEST_F(ParameterLaden, DistributorInitialValuesLandInTheUnitInForce)
{
    // By hand: 10 degC = 50 degF, 120 degC = 248 degF, 3 K = 5.4 -> 5 degF,
    // 100 degC = 212 degF; tenths ten times the degrees.
    const struct {
        T_INTEGER16 index;
        T_INTEGER16 wert[3];
    } temperaturen[] = {
        {TEMP_MIN, {10, 50, 100}}, {TEMP_MAX, {120, 248, 1200}}, {VALVE_DT_COM, {3, 5, 30}}, {VALVE_DT_X, {3, 5, 30}},
    };
    const T_INTEGER16 hundertGrad[3] = {100, 212, 1000};
    const T_INTEGER16 grenzen[] = {ALARM_TEMP_MIN_1, ALARM_TEMP_MAX_1,     ALARM_TEMP_MIN_2,
                                   ALARM_TEMP_MAX_2, ALARM_TEMP_CIR_MIN_X, ALARM_TEMP_CIR_MAX_X};
    auto zonen = [](T_INTEGER16 i) { return istParameterAllg(i) ? 1 : 16; };
    auto pruefe = [&](T_INTEGER16 grad, const std::string &wann) {
        SCOPED_TRACE(wann);
        ASSERT_EQ(ram(GRAD_C_F), grad);
        CheckStackCountDelay();
        for (const auto &t : temperaturen)
            for (T_INTEGER16 z = 0; z < zonen(t.index); ++z) {
                EXPECT_EQ(ram(t.index, z), t.wert[grad]) << "parameter " << t.index << " zone " << z;
                EXPECT_EQ(gespeichert(t.index, z), t.wert[grad]) << "stored " << t.index << " zone " << z;
            }
        for (T_INTEGER16 g : grenzen)
            for (T_INTEGER16 z = 0; z < zonen(g); ++z)
                EXPECT_TRUE(bFkt_WertIstAus(g, ram(g, z))) << "parameter " << g << " zone " << z << ": " << ram(g, z);
        EXPECT_EQ(check_scan_grenzen(ALARM_TEMP_CIR_MAX_X, 3, hundertGrad[grad]), 0);
    };
    // Distributor 1 configured as the settings configure it: an
    // uninitialised board EEPROM is initialised first (the message the
    // operator sees then is left out).
    auto mitVerteiler = [] {
        if (!IstVerteilerInitialisiert())
            init_earom_wasserverteiler(1);
        put_parameter(GER_KONF_QVM_WQX, 0, 1, SPEICHERN_SOFORT, FALSE);
        load_mb_konstanten(0);
        load_mb_konstanten(0);
    };
    const ParameterSatz2 *dt = nullptr;
    for (const ParameterSatz2 &e : WV_WerkzeugParameterTabelle)
        if (e.IndexParameter == VALVE_DT_COM)
            dt = &e;
    ASSERT_NE(dt, nullptr);
    for (T_INTEGER16 grad = 0; grad < 3; ++grad) {
        SCOPED_TRACE("GRAD_C_F " + std::to_string(grad));
        SetzeParameterZurueck();
        vFkt_EinheitenMerken();
        SetzeTemperaturEinheit(grad);
        ASSERT_EQ(ext_earom_write(0, 0), FALSE) << "the board EEPROM not initialised";
        ASSERT_FALSE(IstVerteilerInitialisiert());

        mitVerteiler();
        ASSERT_TRUE(IstVerteilerInitialisiert());
        pruefe(grad, "distributor configured");
        EXPECT_EQ(GetParameterSatz2WV(i16Fkt_Satz2WortIndex(*dt, 0), 1), temperaturen[2].wert[grad]) << "backup set";

        for (T_INTEGER16 stufe : {1, 10}) {
            const std::string wann = "after IEA " + std::to_string(stufe);
            SetzeTemperaturEinheit(grad);
            mitVerteiler();
            put_parameter_pre(IEA, 0, stufe, SPEICHERN, true, true);
            load_mb_konstanten(0);
            pruefe(0, wann);
            // Back into the unit: converted from the factory degC.
            mitVerteiler();
            SetzeTemperaturEinheit(grad);
            pruefe(grad, wann + ", then the unit change");
        }
    }
}

// A factory reset is one set: inside the unit's own (a reset with the
// distributor's rows) none of its words reaches a device file before the
// set's journal holds them all, and what the reset reloads of its own
// values (the operating hours of level 10) it takes as reset, not as the
// device still holds them. Then stored whole.
TEST_F(ParameterLaden, FactoryResetWaitsWholeForItsJournalAndReloadsWhatItReset)
{
    speichere(SOLLWERT1, 55);
    speichere(TIMER_LOW, 99);
    starte();
    ASSERT_EQ(u32_anz_betriebsstd, 99u);
    const QByteArray vorher = root.read(QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom"));
    const QString journal = root.file(QStringLiteral("/home/root/EaSammel.dat"));
    {
        cEaSatz satz;
        init_earom(10);
        EXPECT_EQ(u32_anz_betriebsstd, 0u);
        EXPECT_EQ(ram(TIMER_LOW), 0);
        EXPECT_EQ(gespeichert(TIMER_LOW), 0) << "read as the set leaves it";
        EXPECT_EQ(root.read(QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom")), vorher);
        EXPECT_FALSE(QFile::exists(journal));
    }
    // Nothing but the set's mark before the set's step.
    EXPECT_EQ(OhneSatzMarke(root.read(QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom"))),
              OhneSatzMarke(vorher));
    ASSERT_TRUE(QFile::exists(journal));
    const QByteArray j = root.read(QStringLiteral("/home/root/EaSammel.dat"));
    for (T_INTEGER16 p : {SOLLWERT1, TIMER_LOW, GRAD_C_F})
        EXPECT_TRUE(j.contains(QString::asprintf("\n%05d:", int(i32Fkt_ParameterWort(p, 0))).toLatin1())) << p;
    CheckStackCountDelay();
    EXPECT_FALSE(QFile::exists(journal));
    LeseEaromToRAM();
    EXPECT_EQ(gespeichert(SOLLWERT1), 0);
    EXPECT_EQ(gespeichert(TIMER_LOW), 0);
    EXPECT_EQ(err8, 0);
}

namespace {

// The CANopen thread running on the loopback bus as node 7, and a master
// that writes set point 1 (object 0x7402) while the interface restarts: its
// callback waits for the unit change lock, as every callback that writes a
// value the units change does.
class ResetMitCanopen : public ::testing::Test {
protected:
    void SetUp() override
    {
        StarteParameterSpeicher();
        platform::setCanPortFactory([b = bus](unsigned) { return b->open(); });
        vFeldbusseZuruecksetzen();
        vFkt_CanopenAnmelden();
        sio_remote = true;
        // Counts the restarts that stop an interface; the master's write
        // comes in the middle of each.
        vFeldbusPauseSetzen([](int) {
            ++stopps;
            if (imStopp)
                imStopp();
        });
    }
    void TearDown() override
    {
        imStopp = nullptr;
        vFeldbusPauseSetzen(nullptr);
        sio_remote = false;
        vFeldbusseZuruecksetzen();
        vThreadHooksSetzen(THREAD_CANOPEN, {});
        platform::setCanPortFactory(nullptr);
        vAlarmeAufStartZustand();
    }
    // CANopen selected and stored, its thread started and on the bus.
    void canopenLaeuft()
    {
        put_parameter(SIO_ADRESSE, 0, 7, SPEICHERN_SOFORT, FALSE);
        put_parameter(SIO_PROTOKOLL, 0, 10, SPEICHERN_SOFORT, FALSE);
        vInitFeldbusse();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return bus->waitSent([](const platform::CanFrame &f) { return f.id == 0x707 && f.dlc == 1; }, 10);
            },
            30000));
    }
    // The master's SDO download of 60.0 degC to 0x7402 sub 1; true when
    // the unit answered within MS milliseconds.
    bool sollwertGeschrieben(int ms)
    {
        platform::CanFrame sdo;
        sdo.id = 0x607;
        sdo.dlc = 8;
        const uint8_t daten[8] = {0x2B, 0x02, 0x74, 0x01, 0x58, 0x02, 0x00, 0x00};
        std::copy(daten, daten + 8, sdo.data);
        bus->inject(sdo);
        return bus->waitSent([](const platform::CanFrame &f) { return f.id == 0x587; }, ms);
    }

    HostRoot root;
    std::shared_ptr<platform::CanLoopbackBus> bus = std::make_shared<platform::CanLoopbackBus>();
    static inline std::atomic<int> stopps{0};
    static inline std::function<void()> imStopp;
};

} // namespace

// A factory reset or Init EEPROM with CANopen running, as the screens, a
// peer and the production test make it: the remote interface restarts
// once, after the reset's set is stored and outside the unit change lock,
// so that a master's write in the middle of the restart is answered and
// the CANopen thread ends when asked (the lock held across the restart
// kept the thread from ending: 5 s, the caller and the actual values held).
TEST_F(ResetMitCanopen, TheInterfaceRestartsOnceAfterTheSetWithoutTheUnitChangeLock)
{
    const struct {
        const char *name;
        std::function<void()> reset;
    } faelle[] = {
        {"factory settings (PARAMETER_STORE 3)", [] { put_parameter_pre(PARAMETER_STORE, 0, 3, SPEICHERN, false, false); }},
        {"Init EEPROM level 10 (IEA)", [] { put_parameter_pre(IEA, 0, 10, SPEICHERN, false, true); }},
        {"the production test's reset (init_earom alone)", [] { init_earom(10); }},
    };
    const QString journal = root.file(QStringLiteral("/home/root/EaSammel.dat"));
    const QString nichtBeendet = QStringLiteral("CANopen thread did not end");
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        canopenLaeuft();
        put_parameter(SOLLWERT2, 0, 55, SPEICHERN, FALSE);
        bool beantwortet = false, gespeichert = false;
        imStopp = [&] {
            gespeichert = !QFile::exists(journal) && i16Fkt_EAStackAnzahl() == 0
                          && get_parameter(SIO_PROTOKOLL, 0, LESE_EAROM_WERT) == 0
                          && get_parameter(SOLLWERT2, 0, LESE_EAROM_WERT) == dr_parameter[SOLLWERT2].initial_wert;
            // Asked from inside the restart: with the lock held across it the
            // answer could not come before the wait ends, however long.
            beantwortet = sollwertGeschrieben(10000);
        };
        stopps = 0;
        LogMitschnitt log;
        f.reset();
        imStopp = nullptr;
        EXPECT_EQ(stopps, 1) << "the interface restarted once";
        EXPECT_TRUE(gespeichert) << "the restart came after the reset's set was stored";
        EXPECT_TRUE(beantwortet) << "the master's write waited for the lock through the restart";
        EXPECT_FALSE(log.enthaelt(nichtBeendet)) << nichtBeendet.toStdString();
        EXPECT_FALSE(bFkt_CanopenLaeuft()) << "CANopen is not selected after the reset";
    }
}
