// The parameter store in the EEPROM files: creating the files on an empty
// device, the triple decision and repair with its reports, failed writes,
// the absent external EEPROM, the cyclic range check, and crash safety of
// the three word writes.

#include "Application/PC/AlarmLogDatei.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterSatz2.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString HAUPT = QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom");
const QString EXTERN = QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0050/eeprom");

T_INTEGER16 wortAus(const QByteArray &b, int w)
{
    return static_cast<T_INTEGER16>(T_UNSIGNED8(b[2 * w]) | (T_UNSIGNED8(b[2 * w + 1]) << 8));
}

void setzeWort(QByteArray &b, int w, T_INTEGER16 wert)
{
    b[2 * w] = char(wert & 0xFF);
    b[2 * w + 1] = char((T_UNSIGNED16(wert) >> 8) & 0xFF);
}

// Device (0 main, 1 external) and first word of the triple of row I in zone Z.
std::pair<int, int> tripelOrt(int i, int z)
{
    const int a = dr_parameter[i].earom_adr;
    if (dr_parameter[i].StatusAnzeige & ANZEIGE_ALLGEMEIN)
        return a <= 1000 ? std::make_pair(0, 3 * a) : std::make_pair(1, 3 * (a - 1000));
    return {1, 1200 + 375 * z + 3 * (a - 1000)};
}

T_INTEGER16 letzterAlarmZusatz() { return sLogBuch[i16Fkt_AlarmLogSlot(0)].Zusatz; }
T_INTEGER16 letzterAlarm() { return sLogBuch[i16Fkt_AlarmLogSlot(0)].Al_Index; }

void starte() { StarteParameterSpeicher(); }

class EaromGeraet : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (auto &z : rz)
            z.status_betriebsart = 0;
        err8 = 0;
    }
    void TearDown() override
    {
        vAlarmeAufStartZustand();
        IgnoriereFehler = false;
    }
    HostRoot root;
};

} // namespace

TEST(Tripel, DecisionOverValueCopyAndComplement)
{
    constexpr T_INTEGER16 F = 77; // fallback
    const struct {
        T_INTEGER16 v, c, k;
        eTripelBefund befund;
        T_INTEGER16 wert;
    } faelle[] = {
        {5, 5, -6, TRIPEL_GESUND, 5},
        {5, 5, 7, TRIPEL_WERT, 5},
        {5, 9, ~9, TRIPEL_KOPIE, 9},
        {5, 9, ~5, TRIPEL_WERT, 5},
        {5, 9, 0, TRIPEL_ERSATZ, F},
        {5, 5, 5, TRIPEL_ERSATZ, F},
        {-1, -1, -1, TRIPEL_ERSATZ, F}, // erased device
        {0, 0, 0, TRIPEL_ERSATZ, F},
        {0, 0, -1, TRIPEL_GESUND, 0},
        {-32768, -32768, 32767, TRIPEL_GESUND, -32768},
        // The complement cut inside its write, from 0x1234 to 0x5678: its
        // low byte already that of ~0x5678, its high byte still ~0x1234's,
        // or the other way round.
        {0x5678, 0x1234, T_INTEGER16(0xED87), TRIPEL_WERT, 0x5678},
        {0x5678, 0x1234, T_INTEGER16(0xA9CB), TRIPEL_WERT, 0x5678},
        {0x5678, 0x1234, T_INTEGER16(0xED00), TRIPEL_ERSATZ, F}, // one byte of neither
    };
    for (const auto &f : faelle) {
        const sTripelEntscheid e = stFkt_EntscheideTripel(f.v, f.c, f.k, F);
        EXPECT_EQ(e.befund, f.befund) << f.v << " " << f.c << " " << f.k;
        EXPECT_EQ(e.wert, f.wert) << f.v << " " << f.c << " " << f.k;
    }
}

// A store from OLD to NEW writes value, complement, copy. Cut off between
// two of them, or inside one (its two bytes half old, half new, in either
// order), the triple decides to the old or the new value: a cut in the
// value word keeps the old one, in the copy the new one, in the
// complement the new one (the old one when the half written so far leaves
// the old complement).
TEST(Tripel, CutAnywhereInAStoreDecidesToTheOldOrTheNewValue)
{
    constexpr T_INTEGER16 F = 4321; // fallback, none of the values below
    const auto mix = [](T_INTEGER16 lo, T_INTEGER16 hi) {
        return static_cast<T_INTEGER16>((T_UNSIGNED16(lo) & 0x00FF) | (T_UNSIGNED16(hi) & 0xFF00));
    };
    std::mt19937 zufall(46);
    std::vector<std::pair<T_INTEGER16, T_INTEGER16>> paare = {
        {40, 50}, {40, ~40}, {0x1234, 0x5678}, {0x1234, 0x12FF}, {-1, 0}, {0, 0x0100}};
    for (int i = 0; i < 2000; ++i) {
        const auto a = static_cast<T_INTEGER16>(zufall());
        paare.push_back({a, static_cast<T_INTEGER16>(zufall())});
        paare.push_back({a, static_cast<T_INTEGER16>(~a)});
    }
    for (const auto &[alt, neu] : paare) {
        if (alt == neu || alt == F || neu == F)
            continue;
        SCOPED_TRACE(testing::Message() << alt << " -> " << neu);
        // Words in write order: value, complement, copy.
        const T_INTEGER16 vorher[3] = {alt, T_INTEGER16(~alt), alt};
        const T_INTEGER16 nachher[3] = {neu, T_INTEGER16(~neu), neu};
        for (int geschrieben = 0; geschrieben <= 3; ++geschrieben) {
            T_INTEGER16 w[3];
            for (int k = 0; k < 3; ++k)
                w[k] = k < geschrieben ? nachher[k] : vorher[k];
            const T_INTEGER16 e = stFkt_EntscheideTripel(w[0], w[2], w[1], F).wert;
            EXPECT_EQ(e, geschrieben < 2 ? alt : neu) << geschrieben << " words written";
        }
        for (int geschnitten = 0; geschnitten < 3; ++geschnitten) {
            for (bool tiefZuerst : {true, false}) {
                T_INTEGER16 w[3];
                for (int k = 0; k < 3; ++k)
                    w[k] = k < geschnitten ? nachher[k] : vorher[k];
                w[geschnitten] = tiefZuerst ? mix(nachher[geschnitten], vorher[geschnitten])
                                            : mix(vorher[geschnitten], nachher[geschnitten]);
                const T_INTEGER16 e = stFkt_EntscheideTripel(w[0], w[2], w[1], F).wert;
                SCOPED_TRACE(testing::Message() << "cut inside word " << geschnitten << (tiefZuerst ? " low" : " high")
                                                << " byte first");
                const bool altBleibt = geschnitten == 0 || (geschnitten == 1 && w[1] == vorher[1]);
                EXPECT_EQ(e, altBleibt ? alt : neu);
            }
        }
    }
}

TEST_F(EaromGeraet, EmptyRootGetsBothFilesAtFullSizeWithEveryInitialValue)
{
    starte();
    const QByteArray haupt = root.read(HAUPT);
    const QByteArray ext = root.read(EXTERN);
    ASSERT_EQ(haupt.size(), 4096);
    ASSERT_EQ(ext.size(), 14400);
    for (int i = 0; i < PARAMETER_MAX_2; ++i) {
        if (dr_parameter[i].earom_adr < 0)
            continue;
        const int zonen = istParameterAllg(T_INTEGER16(i)) ? 1 : ANZ_ZONEN;
        for (int z = 0; z < zonen; ++z) {
            const auto [geraet, w] = tripelOrt(i, z);
            const QByteArray &b = geraet == 0 ? haupt : ext;
            // The version and the unit's own values may have been re-derived
            // by the load; the file must hold what RAM holds, as a sound triple.
            const T_INTEGER16 wert = rz[z].anz_parameter[i];
            SCOPED_TRACE(testing::Message() << "parameter " << i << " zone " << z);
            EXPECT_EQ(wortAus(b, w), wert);
            EXPECT_EQ(wortAus(b, w + 1), wert);
            EXPECT_EQ(wortAus(b, w + 2), T_INTEGER16(~wert));
            if (i != EA_ERR) {
                EXPECT_EQ(wert, dr_parameter[i].initial_wert);
            }
        }
    }
    // The backup set holds the initial values too, so nothing was repaired.
    for (const ParameterSatz2 &e : ZweiterParametesatz) {
        if (e.earom_adr < 0)
            break;
        EXPECT_EQ(wortAus(haupt, 3 * e.earom_adr), dr_parameter[e.IndexParameter].initial_wert) << e.IndexParameter;
    }
    EXPECT_EQ(err8, 0);
    EXPECT_EQ(rz[0].anz_parameter[EA_ERR], 0);
    EXPECT_EQ(letzterAlarm(), AL_NO_ALARM);
    EXPECT_NE(ext_earom_read(0), VERTEILER_MARKE) << "the distributor reset sets the marker, not the creation";
    EXPECT_TRUE(IstExtEEPROM_Vorhanden());
}

TEST_F(EaromGeraet, DamagedTripleIsRepairedOnReloadAndReported)
{
    // SOLLWERT1: address 10, main words 30..32, initial 0, fallback -30.
    // Word of the triple 40, 40, ~40 that is damaged: the copy or the
    // complement (the value is kept), or the value (the copy fits the
    // complement). Each loads as 40 again.
    starte();
    for (int wort : {1, 2, 0}) {
        SCOPED_TRACE(wort);
        QByteArray haupt = root.read(HAUPT);
        setzeWort(haupt, 30, 40);
        setzeWort(haupt, 31, 40);
        setzeWort(haupt, 32, ~40);
        setzeWort(haupt, 30 + wort, 7);
        root.write(HAUPT, haupt);
        const T_INTEGER16 zaehler = rz[0].anz_parameter[EA_ERR];

        starte();
        const T_INTEGER16 erwartet = 40;
        EXPECT_EQ(rz[0].anz_parameter[SOLLWERT1], erwartet);
        const QByteArray nachher = root.read(HAUPT);
        EXPECT_EQ(wortAus(nachher, 30), erwartet);
        EXPECT_EQ(wortAus(nachher, 31), erwartet);
        EXPECT_EQ(wortAus(nachher, 32), T_INTEGER16(~erwartet));
        EXPECT_EQ(err8, 1);
        EXPECT_EQ(letzterAlarm(), AL_EAROM);
        EXPECT_EQ(letzterAlarmZusatz(), SOLLWERT1 + 1000);
        EXPECT_EQ(rz[0].anz_parameter[EA_ERR], zaehler + 1);
        EXPECT_EQ(get_parameter(EA_ERR, 0, LESE_EAROM_WERT), zaehler + 1) << "the count is stored at once";
    }

    // Nothing fits: the fallback value.
    QByteArray haupt = root.read(HAUPT);
    setzeWort(haupt, 30, 5);
    setzeWort(haupt, 31, 9);
    setzeWort(haupt, 32, 0);
    root.write(HAUPT, haupt);
    starte();
    EXPECT_EQ(rz[0].anz_parameter[SOLLWERT1], -30);
    EXPECT_EQ(wortAus(root.read(HAUPT), 30), -30);
}

// On the device: IP_ADR_LO (any 16-bit value, no range pass) stored as
// 0x1234, its store of 0x5678 cut inside each word in turn, each byte order.
// The restart loads the old or the new value and rewrites the triple whole.
TEST_F(EaromGeraet, StoreCutInsideAWordLoadsAsTheOldOrTheNewValue)
{
    starte();
    const int w = tripelOrt(IP_ADR_LO, 0).second;
    constexpr T_INTEGER16 ALT = 0x1234, NEU = 0x5678; // complements 0xEDCB, 0xA987
    const struct {
        const char *was;
        T_INTEGER16 v, c, k;
        T_INTEGER16 erwartet;
    } faelle[] = {
        {"value, low byte written", 0x1278, ALT, ~ALT, ALT},
        {"value, high byte written", 0x5634, ALT, ~ALT, ALT},
        {"complement, low byte written", NEU, ALT, T_INTEGER16(0xED87), NEU},
        {"complement, high byte written", NEU, ALT, T_INTEGER16(0xA9CB), NEU},
        {"copy, low byte written", NEU, 0x1278, ~NEU, NEU},
        {"copy, high byte written", NEU, 0x5634, ~NEU, NEU},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.was);
        QByteArray haupt = root.read(HAUPT);
        setzeWort(haupt, w, f.v);
        setzeWort(haupt, w + 1, f.c);
        setzeWort(haupt, w + 2, f.k);
        root.write(HAUPT, haupt);
        starte();
        EXPECT_EQ(rz[0].anz_parameter[IP_ADR_LO], f.erwartet);
        const QByteArray nachher = root.read(HAUPT);
        EXPECT_EQ(wortAus(nachher, w), f.erwartet);
        EXPECT_EQ(wortAus(nachher, w + 1), f.erwartet);
        EXPECT_EQ(wortAus(nachher, w + 2), T_INTEGER16(~f.erwartet));
    }
}

// A file that exists but holds no parameter set is a new EEPROM: initial
// values written whole, one alarm (and err8) instead of a repair per triple.
TEST_F(EaromGeraet, EmptyOrErasedFileGetsTheInitialValuesAndOneAlarm)
{
    starte();
    const auto alarme = [] {
        std::vector<std::pair<int, int>> a;
        for (int e = 0; e < ALARM_LOG_EINTRAEGE; ++e)
            if (GetAlarmIndex(e) == AL_EAROM)
                a.push_back({e, sLogBuch[i16Fkt_AlarmLogSlot(e)].Zusatz});
        return a;
    };
    const struct {
        const char *was;
        QString datei;
        QByteArray inhalt;
        T_INTEGER16 zusatz;
    } faelle[] = {
        {"main, empty", HAUPT, QByteArray(), 30000},
        {"main, erased", HAUPT, QByteArray(4096, char(0xFF)), 30000},
        {"main, erased and short", HAUPT, QByteArray(1000, char(0xFF)), 30000},
        {"external, empty", EXTERN, QByteArray(), 30001},
        {"external, erased", EXTERN, QByteArray(14400, char(0xFF)), 30001},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.was);
        // Values other than the initial ones, then the file damaged.
        put_parameter(SOLLWERT1, 0, 47, SPEICHERN_SOFORT, FALSE);
        put_parameter(SP_MAX, 0, 80, SPEICHERN_SOFORT, FALSE);
        put_parameter(VALVE_DT_X, 5, T_INTEGER16(dr_parameter[VALVE_DT_X].initial_wert + 1), SPEICHERN_SOFORT, FALSE);
        root.write(f.datei, f.inhalt);
        const T_INTEGER16 zaehler = rz[0].anz_parameter[EA_ERR];
        // An empty alarm log: the log's write index lies in the main EEPROM.
        QFile::remove(root.file(QStringLiteral("/home/root/alog.dat")));

        starte();
        const bool haupt = f.datei == HAUPT;
        EXPECT_EQ(root.read(f.datei).size(), haupt ? 4096 : 14400);
        const T_INTEGER16 initialDt = dr_parameter[VALVE_DT_X].initial_wert;
        EXPECT_EQ(rz[0].anz_parameter[SOLLWERT1], haupt ? 0 : 47);
        EXPECT_EQ(rz[0].anz_parameter[SP_MAX], haupt ? 95 : 80);
        EXPECT_EQ(rz[0].anz_parameter[SP_MIN], -30);
        EXPECT_EQ(get_parameter(VALVE_DT_X, 5, LESE_EAROM_WERT), haupt ? initialDt + 1 : initialDt);
        for (T_INTEGER16 i : {SOLLWERT1, SP_MAX, SUBNET_MASK_LO, SW_VERSION}) {
            EXPECT_EQ(get_parameter(i, 0, LESE_EAROM_KOMPL), T_INTEGER16(~get_parameter(i, 0, LESE_EAROM_WERT))) << i;
            EXPECT_EQ(rz[0].anz_parameter[i], get_parameter(i, 0, LESE_EAROM_WERT)) << i;
        }
        if (haupt) {
            EXPECT_EQ(rz[0].anz_parameter[SUBNET_MASK_LO], dr_parameter[SUBNET_MASK_LO].initial_wert);
        }
        const auto a = alarme();
        EXPECT_EQ(a, (std::vector<std::pair<int, int>>{{0, f.zusatz}})) << "one alarm, no repairs";
        EXPECT_EQ(err8, 1);
        EXPECT_EQ(rz[0].anz_parameter[EA_ERR], haupt ? 0 : zaehler) << "no repair counted";
        // The next start finds a sound store: nothing more.
        starte();
        EXPECT_EQ(alarme().size(), 1u);
        EXPECT_EQ(err8, 0);
    }
}

TEST_F(EaromGeraet, NewExternalEepromIsWrittenInTheUnitsTheMainOneHolds)
{
    starte();
    // Factory values: TEMP_MIN 10 degC, TEMP_MAX 120 degC, VALVE_DT_X 3 K,
    // KONF_DF_FLOW_HIGH 18.0 l/min, CAL_PRESS_MAX 16.0 bar (232 psi), the
    // distributor's temperature and pressure alarms OFF (all stored
    // in the external EEPROM).
    const struct {
        const char *was;
        T_INTEGER16 grad, druck, fluss;
        T_INTEGER16 tempMin, tempMax, dt, flussHoch, druckMax;
    } faelle[] = {
        {"degC, bar, l/min", 0, 1, 1, 10, 120, 3, 180, 160},
        {"degF, psi, gal/min", 1, 2, 3, 50, 248, 5, 47, 232},
        {"0.1 degC, bar, m3/h", 2, 1, 2, 100, 1200, 30, 11, 160},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.was);
        put_parameter(GRAD_C_F, 0, f.grad, SPEICHERN_SOFORT, FALSE);
        put_parameter(DRUCK_EINHEITEN, 0, f.druck, SPEICHERN_SOFORT, FALSE);
        put_parameter(DURCHFLUSS_EINHEITEN, 0, f.fluss, SPEICHERN_SOFORT, FALSE);
        root.write(EXTERN, QByteArray(14400, char(0xFF)));
        starte();
        EXPECT_EQ(rz[0].anz_parameter[GRAD_C_F], f.grad);
        EXPECT_EQ(rz[0].anz_parameter[DURCHFLUSS_EINHEITEN], f.fluss);
        for (T_INTEGER16 z : {0, 15}) {
            EXPECT_EQ(get_parameter(TEMP_MIN, 0, LESE_EAROM_WERT), f.tempMin);
            EXPECT_EQ(get_parameter(TEMP_MAX, 0, LESE_EAROM_WERT), f.tempMax);
            EXPECT_EQ(get_parameter(VALVE_DT_X, z, LESE_EAROM_WERT), f.dt) << "zone " << z;
            EXPECT_EQ(rz[z].anz_parameter[VALVE_DT_X], f.dt) << "zone " << z;
        }
        EXPECT_EQ(get_parameter(KONF_DF_FLOW_HIGH, 0, LESE_EAROM_WERT), f.flussHoch);
        EXPECT_EQ(rz[0].anz_parameter[TEMP_MIN], f.tempMin);
        EXPECT_EQ(rz[0].anz_parameter[KONF_DF_FLOW_HIGH], f.flussHoch);
        EXPECT_EQ(get_parameter(CAL_PRESS_MAX, 0, LESE_EAROM_WERT), f.druckMax);
        for (T_INTEGER16 aus : {ALARM_PRESS_MIN_1, ALARM_PRESS_MAX_2})
            EXPECT_EQ(get_parameter(aus, 0, LESE_EAROM_WERT), -1) << "OFF: " << aus;
        // A temperature limit's OFF is its lower limit, TEMP_MIN less one:
        // the table's -1 in degC, 49 degF, 99 tenths.
        for (T_INTEGER16 aus : {ALARM_TEMP_MIN_1, ALARM_TEMP_MAX_2})
            EXPECT_EQ(get_parameter(aus, 0, LESE_EAROM_WERT), f.grad == 0 ? -1 : f.tempMin - 1) << "OFF: " << aus;
    }
}

TEST_F(EaromGeraet, DamagedBackupEntryIsQueuedBackAndReportedAsBackup)
{
    starte();
    // Backup entry 1 (TV_H) at address 301, main words 903..905.
    QByteArray haupt = root.read(HAUPT);
    setzeWort(haupt, 904, 1234);
    root.write(HAUPT, haupt);
    starte();
    EXPECT_EQ(letzterAlarmZusatz(), TV_H + 2000);
    EXPECT_EQ(err8, 1);
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 1) << "the repair is queued";
    CheckStackCountDelay();
    EXPECT_EQ(wortAus(root.read(HAUPT), 904), wortAus(root.read(HAUPT), 903));
}

TEST_F(EaromGeraet, RepairAfterSoftwareChangeIsSilent)
{
    starte();
    QByteArray haupt = root.read(HAUPT);
    const int v = tripelOrt(SW_VERSION, 0).second;
    setzeWort(haupt, v, 2423);
    setzeWort(haupt, v + 1, 2423);
    setzeWort(haupt, v + 2, ~2423);
    setzeWort(haupt, 31, 7); // SOLLWERT1's copy
    root.write(HAUPT, haupt);
    starte();
    EXPECT_EQ(rz[0].anz_parameter[SOLLWERT1], 0);
    EXPECT_EQ(wortAus(root.read(HAUPT), 31), 0) << "repaired all the same";
    EXPECT_EQ(err8, 0);
    EXPECT_EQ(rz[0].anz_parameter[EA_ERR], 0);
    EXPECT_EQ(letzterAlarm(), AL_NEUE_FIRMWARE);
    EXPECT_FALSE(IgnoriereFehler) << "only up to the end of the load";
}

TEST_F(EaromGeraet, FailedWritesAreReportedAndKept)
{
    starte();
    put_parameter(SOLLWERT1, 0, 45, SPEICHERN, FALSE);
    ASSERT_TRUE(QFile::remove(root.file(HAUPT)));
    // A queued store: the writer reports it with the word index + 10000
    // and keeps it for when the device can be written again.
    vAlarmeAufStartZustand();
    EXPECT_EQ(err8, 0) << "queued, nothing failed yet";
    EXPECT_TRUE(main_EAStack());
    EXPECT_EQ(letzterAlarmZusatz(), 30 + 10000);
    EXPECT_EQ(i16Fkt_EAStackNachzuholen(), 1) << "kept, not dropped";

    // A direct store: true, one log line, err8 through the parameter layer.
    EXPECT_TRUE(earom_store(33, 12));
    EXPECT_EQ(earom_read(33), 12) << "the mirror takes it regardless";
    put_parameter(SOLLWERT2, 0, 44, SPEICHERN_SOFORT, FALSE);
    EXPECT_EQ(err8, 1);
}

// The store learns that it cannot write a device from a failed word write
// or, at the start, from a file it cannot open for writing; it reports that
// once (err8, AL_EAROM 30002 or 30003) and forgets it with the next write
// that succeeds. Peers are refused meanwhile (the protocols' tests).
TEST_F(EaromGeraet, UnwritableDeviceIsKnownReportedOnceAndForgottenWhenWritten)
{
    starte();
    ASSERT_TRUE(bFkt_EaromSchreibbar(30));
    const QString datei = root.file(HAUPT);
    ASSERT_TRUE(QFile::rename(datei, datei + ".weg"));
    EXPECT_TRUE(bFkt_EaromSchreibbar(30)) << "nothing tried yet";
    EXPECT_TRUE(earom_store(30, 12));
    EXPECT_FALSE(bFkt_EaromSchreibbar(30));
    EXPECT_TRUE(bFkt_EaromSchreibbar(3000 + 3)) << "the external EEPROM is another device";
    EXPECT_EQ(err8, 0) << "reported by the storage tick, not inside the store";
    vFkt_SchreibsperreMelden();
    EXPECT_EQ(err8, 1);
    EXPECT_EQ(letzterAlarm(), AL_EAROM);
    EXPECT_EQ(letzterAlarmZusatz(), 30002);
    err8 = 0;
    EXPECT_TRUE(earom_store(33, 12));
    vFkt_SchreibsperreMelden();
    EXPECT_EQ(err8, 0) << "once";

    ASSERT_TRUE(QFile::rename(datei + ".weg", datei));
    EXPECT_FALSE(earom_store(30, 13));
    EXPECT_TRUE(bFkt_EaromSchreibbar(30));

    // A file the unit cannot open for writing (here a folder in its place)
    // is known at the start, before any store.
    vAlarmeAufStartZustand();
    ASSERT_TRUE(QFile::remove(datei));
    ASSERT_TRUE(QDir().mkpath(datei));
    starte();
    EXPECT_FALSE(bFkt_EaromSchreibbar(30));
    EXPECT_EQ(err8, 1);
    bool gemeldet = false;
    for (int e = 0; e < ALARM_LOG_EINTRAEGE; ++e)
        gemeldet |= GetAlarmIndex(e) == AL_EAROM && sLogBuch[i16Fkt_AlarmLogSlot(e)].Zusatz == 30002;
    EXPECT_TRUE(gemeldet);
}

TEST_F(EaromGeraet, AbsentExternalEepromSkipsItsStores)
{
    // A plain file where the device's folder should be: nothing can be created.
    root.write(QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0050"), "x");
    InitEaromFile();
    InitExtEaromFile();
    EXPECT_FALSE(IstExtEEPROM_Vorhanden());
    const QByteArray haupt = root.read(HAUPT);

    // ALARM_FLOW_CIR_MIN_X, zone 2: external word 1200 + 750 + 15.
    const T_INTEGER16 w = 3000 + 1200 + 375 * 2 + 15;
    const T_INTEGER16 vorher = ext_earom_read(1200 + 750 + 15);
    EXPECT_FALSE(earom_store(w, T_INTEGER16(vorher + 1))) << "no distributor needs it";
    rz[0].status_betriebsart = KONF_VERTEILER_1;
    EXPECT_TRUE(earom_store(w, T_INTEGER16(vorher + 1)));
    EXPECT_EQ(ext_earom_read(1200 + 750 + 15), vorher) << "nothing written";
    EXPECT_EQ(root.read(HAUPT), haupt) << "the main EEPROM is not touched";
}

TEST_F(EaromGeraet, PerZoneValueOfZone15LiesInItsBlock)
{
    starte();
    // VALVE_DT_X: per zone, address 1008.
    put_parameter(VALVE_DT_X, 15, 321, SPEICHERN_SOFORT, FALSE);
    const int w = 1200 + 375 * 15 + 3 * 8;
    const QByteArray ext = root.read(EXTERN);
    EXPECT_EQ(wortAus(ext, w), 321);
    EXPECT_EQ(wortAus(ext, w + 1), 321);
    EXPECT_EQ(wortAus(ext, w + 2), ~321);
}

TEST_F(EaromGeraet, CyclicCheckReloadsOutOfRangeValuesAndSkipsLiveOnes)
{
    starte();
    std::set<int> geprueft;
    for (int n = 0; n < PARAMETER_MAX_2; ++n) {
        const T_INTEGER16 p = daten_kontrolle();
        if (p >= 0)
            geprueft.insert(p);
    }
    for (int i = 0; i < PARAMETER_MAX_2; ++i) {
        const bool verteiler = dr_parameter[i].status_betriebsart & (KONF_VERTEILER_1 | KONF_VERTEILER_2);
        const bool live = i == SYSTEM_DATE || i == DEVICE_NR_LO || i == SOLLWERT_EXT || i == SOLLWERT_AKT
                          || i == SOLLWERT_DYNAMISCH || i == SOLLWERT_SIO || i == ISTWERT_OPC_UA;
        const bool erwartet = dr_parameter[i].earom_adr >= 0 && !verteiler && !live;
        EXPECT_EQ(geprueft.count(i) == 1, erwartet) << i;
    }

    // A live value without address keeps what the controller wrote.
    put_parameter(SOLLWERT_AKT, 0, 30000, NUR_RAM, FALSE);
    put_parameter(SOLLWERT1, 0, 500, NUR_RAM, FALSE); // above SP_MAX
    err8 = 0;
    vAlarmeAufStartZustand();
    for (int n = 0; n < PARAMETER_MAX_2 && daten_kontrolle() != SOLLWERT1; ++n) {
    }
    EXPECT_EQ(rz[0].anz_parameter[SOLLWERT_AKT], 30000);
    EXPECT_EQ(rz[0].anz_parameter[SOLLWERT1], 0) << "reloaded from its stored word";
    EXPECT_EQ(letzterAlarm(), AL_EAROM);
    EXPECT_EQ(letzterAlarmZusatz(), SOLLWERT1 + 3000);
    EXPECT_EQ(err8, 0);
}

// Writes are cut off by killing the writing process at random moments;
// after each kill every triple must load as a value that was really
// written, and at most one triple (the one being written) may be unsound.
TEST_F(EaromGeraet, KilledWriterNeverLeavesATripleThatLoadsAsAThirdValue)
{
    starte();
    CheckStackCountDelay();
    const std::vector<T_INTEGER16> woerter = {30, 33, 36, 39, 42, 3000 + 3, 3000 + 6};
    // Each change of a word writes the complement of its value or a new
    // one: the hard cases for a three-word record.
    auto wertVon = [](size_t w, int runde) {
        const auto basis = static_cast<T_INTEGER16>(100 * (w + 1) + runde / 2);
        return runde % 2 ? static_cast<T_INTEGER16>(~basis) : basis;
    };
    std::map<T_INTEGER16, std::set<T_INTEGER16>> geschrieben;
    for (size_t w = 0; w < woerter.size(); ++w) {
        earom_store(woerter[w], wertVon(w, 0));
        for (int r = 0; r < 4000; ++r)
            geschrieben[woerter[w]].insert(wertVon(w, r));
    }
    std::mt19937 zufall(20240611);
    int abgebrochen = 0;
    for (int lauf = 0; lauf < 80; ++lauf) {
        const pid_t kind = fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            for (int r = 1; r < 4000; ++r) {
                for (size_t w = 0; w < woerter.size(); ++w)
                    earom_store_tripel(woerter[w], wertVon(w, r));
            }
            _exit(0);
        }
        usleep(std::uniform_int_distribution<useconds_t>(500, 8000)(zufall));
        kill(kind, SIGKILL);
        int status = 0;
        waitpid(kind, &status, 0);
        abgebrochen += WIFSIGNALED(status) ? 1 : 0;

        LeseEaromToRAM();
        LeseExtEaromToRAM();
        int ungesund = 0;
        for (T_INTEGER16 w : woerter) {
            auto lies = w > 3000 ? ext_earom_read : earom_read;
            const T_INTEGER16 a = w > 3000 ? T_INTEGER16(w - 3000) : w;
            const sTripelEntscheid e = stFkt_EntscheideTripel(lies(a), lies(T_INTEGER16(a + 1)),
                                                              lies(T_INTEGER16(a + 2)), -9999);
            ungesund += e.befund != TRIPEL_GESUND;
            EXPECT_TRUE(geschrieben[w].count(e.wert)) << "run " << lauf << " word " << w << " -> " << e.wert;
            // As the restart's load does: the decided value rewritten whole.
            if (e.befund != TRIPEL_GESUND)
                earom_store(w, e.wert);
        }
        EXPECT_LE(ungesund, 1) << "run " << lauf;
    }
    EXPECT_GT(abgebrochen, 0) << "no writer was cut off";
}
