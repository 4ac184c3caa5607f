// The Modbus RTU slave, stepped without threads: frames go byte by byte
// through the machine port's receiver, the 10 ms step runs as the tick
// would, the idle loop's evaluation answers, and the reply is taken where
// the port would write it.
#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Crc16.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/ModbusRtu.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "support/HostRoot.h"
#include "Application/Tools/WorkerThreads.h"
#include "support/EinheitenHaken.h"
#include "support/ParameterUmgebung.h"

#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

using Bytes = std::vector<T_UNSIGNED8>;

namespace {

Bytes gesendet;
int sendungen = 0;

void Fangen(const T_UNSIGNED8 *p, T_UNSIGNED32 n)
{
    gesendet.assign(p, p + n);
    ++sendungen;
}

Bytes MitCrc(Bytes b)
{
    const T_UNSIGNED16 crc = u16Fkt_MB_Crc16(b.data(), static_cast<T_UNSIGNED16>(b.size()));
    b.push_back(static_cast<T_UNSIGNED8>(crc & 0xFF));
    b.push_back(static_cast<T_UNSIGNED8>(crc >> 8));
    return b;
}

Bytes Lesen(T_UNSIGNED8 a, T_UNSIGNED16 s, T_UNSIGNED16 n)
{
    return MitCrc({a, 3, T_UNSIGNED8(s >> 8), T_UNSIGNED8(s), T_UNSIGNED8(n >> 8), T_UNSIGNED8(n)});
}

Bytes Schreiben(T_UNSIGNED8 a, T_UNSIGNED16 r, T_UNSIGNED16 v)
{
    return MitCrc({a, 6, T_UNSIGNED8(r >> 8), T_UNSIGNED8(r), T_UNSIGNED8(v >> 8), T_UNSIGNED8(v)});
}

Bytes SchreibenN(T_UNSIGNED8 a, T_UNSIGNED16 s, const std::vector<T_UNSIGNED16> &werte)
{
    Bytes b{a, 16, T_UNSIGNED8(s >> 8), T_UNSIGNED8(s), 0, T_UNSIGNED8(werte.size()), T_UNSIGNED8(2 * werte.size())};
    for (T_UNSIGNED16 v : werte) {
        b.push_back(T_UNSIGNED8(v >> 8));
        b.push_back(T_UNSIGNED8(v));
    }
    return MitCrc(b);
}

Bytes Ausnahme(T_UNSIGNED8 a, T_UNSIGNED8 f, T_UNSIGNED8 code) { return MitCrc({a, T_UNSIGNED8(f | 0x80), code}); }

// Register values of a read reply.
std::vector<T_INTEGER16> Werte(const Bytes &antwort)
{
    std::vector<T_INTEGER16> w;
    for (size_t i = 3; i + 4 <= antwort.size(); i += 2) // values between the byte count and the CRC
        w.push_back(T_INTEGER16(antwort[i] << 8 | antwort[i + 1]));
    return w;
}

constexpr T_UNSIGNED8 ADRESSE = 5;

class ModbusRtu : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        Einrichten();
    }
    // Modbus at ADRESSE with the remote release, set point 40 degC (RAM only).
    static void Einrichten()
    {
        vSioZuruecksetzen();
        vFeldbusseZuruecksetzen();
        vFeldbusPauseSetzen([](int) {});
        vFkt_SioSetzeSender(Fangen);
        put_parameter(SIO_PROTOKOLL, 0, 11, NUR_RAM, FALSE);
        put_parameter(SIO_ADRESSE, 0, ADRESSE, NUR_RAM, FALSE);
        put_parameter(SP_MAX, 0, 95, NUR_RAM, FALSE);
        put_parameter(SOLLWERT1, 0, 40, NUR_RAM, FALSE);
        // The unit can be switched on: external release closed, mains fine.
        u16ExtKontakte = 0x0001;
        status_power_good = true;
        vInitFeldbusse();
        Freigabe(true);
        gesendet.clear();
        sendungen = 0;
    }
    void TearDown() override
    {
        vFkt_SioSetzeSender(nullptr);
        vFeldbusPauseSetzen(nullptr);
    }

    static void Freigabe(bool an) { sio_remote = an; }
    static void Takt(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            SioProtokoll(11).Takt();
    }
    static void Empfangen(const Bytes &b)
    {
        for (T_UNSIGNED8 c : b)
            SioProtokoll(11).Empfaenger(c);
    }
    // One request as a master sends it after a quiet line: the reply, or
    // nothing. Two ticks pass before the evaluation, so that a frame whose
    // end only the line's silence tells is complete.
    static std::optional<Bytes> Anfrage(const Bytes &b)
    {
        Takt(3);
        const int vorher = sendungen;
        Empfangen(b);
        Takt(2);
        SioProtokoll(11).Auswertung(nullptr);
        if (sendungen == vorher)
            return std::nullopt;
        return gesendet;
    }
};

TEST_F(ModbusRtu, ReadsSetPointInTenthsAndTheOperatingLetter)
{
    for (int i = 0; i < 4; ++i)
        MB_SioIdle();
    auto r = Anfrage(Lesen(ADRESSE, 1, 2));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->size(), 2u * 2 + 5);
    EXPECT_EQ((Bytes{(*r)[0], (*r)[1], (*r)[2]}), (Bytes{ADRESSE, 3, 4}));
    EXPECT_EQ(Werte(*r), (std::vector<T_INTEGER16>{400, 'p'}));
    EXPECT_EQ(*r, MitCrc(Bytes(r->begin(), r->end() - 2)));

    put_parameter(CONTROL_ON, 0, 1, NUR_RAM, FALSE);
    for (int i = 0; i < 4; ++i)
        MB_SioIdle();
    EXPECT_EQ(Werte(*Anfrage(Lesen(ADRESSE, 1, 2)))[1], 0x0072);
}

// A register read that comes while a unit change is being made reads
// wholly after it, never between the unit parameter and the conversion:
// the set point, 40 degC converted to 104 degF, still reads 400 tenths of
// a degree (not 44: 40 taken as degF).
TEST_F(ModbusRtu, ARegisterReadDuringAUnitChangeReadsItWhole)
{
    vFkt_EinheitenMerken();
    auto lesen = [] {
        const auto r = Anfrage(Lesen(ADRESSE, 1, 1));
        return r ? QByteArray(reinterpret_cast<const char *>(r->data()), int(r->size())) : QByteArray();
    };
    const QByteArray waehrend =
        LiesWaehrendEinesWechsels([] { put_parameter_pre(GRAD_C_F, 0, 1, NUR_RAM, false, false); }, lesen);
    const QByteArray danach = lesen();
    EXPECT_EQ(waehrend, danach);
    const Bytes r(danach.begin(), danach.end());
    EXPECT_EQ(Werte(r), std::vector<T_INTEGER16>{400});
    put_parameter_pre(GRAD_C_F, 0, 0, NUR_RAM, false, false);
}

TEST_F(ModbusRtu, RangesAndQuantitiesFromTheWireAreChecked)
{
    struct Fall {
        const char *was;
        Bytes anfrage;
        std::optional<Bytes> antwort;
    };
    const Fall faelle[] = {
        {"register 3 missing", Lesen(ADRESSE, 1, 10), Ausnahme(ADRESSE, 3, 2)},
        {"unknown start", Lesen(ADRESSE, 3, 1), Ausnahme(ADRESSE, 3, 2)},
        {"read of zero registers", Lesen(ADRESSE, 1, 0), Ausnahme(ADRESSE, 3, 3)},
        {"read of 126 registers", Lesen(ADRESSE, 1, 126), Ausnahme(ADRESSE, 3, 3)},
        {"distributor register without distributor", Lesen(ADRESSE, 0x1200, 1), Ausnahme(ADRESSE, 3, 2)},
        {"wrong CRC", [] { Bytes b = Lesen(ADRESSE, 1, 2); b.back() ^= 1; return b; }(), std::nullopt},
        {"other slave", Lesen(ADRESSE + 1, 1, 2), std::nullopt},
        {"broadcast read", Lesen(0, 1, 2), std::nullopt},
        {"function 4", MitCrc({ADRESSE, 4, 0, 1, 0, 1}), Ausnahme(ADRESSE, 4, 1)},
        {"function 23, collected to its length",
         MitCrc({ADRESSE, 23, 0, 1, 0, 1, 0, 1, 0, 1, 2, 0, 0}), Ausnahme(ADRESSE, 23, 1)},
        {"function 105, collected to its length",
         MitCrc({ADRESSE, 105, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), Ausnahme(ADRESSE, 105, 1)},
        {"diagnostics echo", MitCrc({ADRESSE, 8, 0, 0, 0x12, 0x34}), MitCrc({ADRESSE, 8, 0, 0, 0x12, 0x34})},
        {"diagnostics sub-function 1", MitCrc({ADRESSE, 8, 0, 1, 0x12, 0x34}), std::nullopt},
        {"write of zero registers", MitCrc({ADRESSE, 16, 0, 1, 0, 0, 0}), Ausnahme(ADRESSE, 16, 3)},
        {"byte count not 2N", MitCrc({ADRESSE, 16, 0, 1, 0, 1, 3, 0, 7}), Ausnahme(ADRESSE, 16, 3)},
        {"write of 124 registers: 257 bytes, longer than any frame", [] {
             Bytes b{ADRESSE, 16, 0, 1, 0, 124, 248};
             b.resize(7 + 248, 0);
             return MitCrc(b);
         }(), std::nullopt},
        {"count 0x8000 predicts beyond the buffer", MitCrc({ADRESSE, 16, 0, 1, 0x80, 0, 0, 0, 0}), std::nullopt},
        // Codes not served end with the line's silence, however short.
        {"function 17 (report slave id), 4 bytes", MitCrc({ADRESSE, 17}), Ausnahme(ADRESSE, 17, 1)},
        {"function 43 (read device id), 7 bytes", MitCrc({ADRESSE, 43, 14, 1, 0}), Ausnahme(ADRESSE, 43, 1)},
        {"function 22 (mask write), 10 bytes", MitCrc({ADRESSE, 22, 0, 1, 0xFF, 0, 0, 0x12}),
         Ausnahme(ADRESSE, 22, 1)},
        {"function 17 with a wrong CRC", [] { Bytes b = MitCrc({ADRESSE, 17}); b.back() ^= 1; return b; }(),
         std::nullopt},
        {"function 17 broadcast", MitCrc({0, 17}), std::nullopt},
        {"three bytes", MitCrc({ADRESSE}), std::nullopt},
        {"open frame of 257 bytes", [] {
             Bytes b{ADRESSE, 20};
             b.resize(255, 0x20);
             return MitCrc(b);
         }(), std::nullopt},
    };
    for (const Fall &f : faelle) {
        const auto r = Anfrage(f.anfrage);
        EXPECT_EQ(r, f.antwort) << f.was;
        // Whatever it was, the link is ready for the next master request.
        EXPECT_TRUE(Anfrage(Lesen(ADRESSE, 10, 1))) << "after: " << f.was;
    }
}

TEST_F(ModbusRtu, DistributorRegistersFollowTheConfiguration)
{
    put_parameter(GER_KONF_QVM_WQX, 0, 1, NUR_RAM, FALSE); // the unit with distributor 1
    load_mb_konstanten(0);
    for (T_INTEGER16 k = 0; k < 8; ++k)
        put_parameter(IST_TEMP_CIR_X, k, T_INTEGER16(200 + k), NUR_RAM, FALSE);
    EXPECT_EQ(Anfrage(Lesen(ADRESSE, 0x1200, 16)), Ausnahme(ADRESSE, 3, 2)) << "circuits 8..15 need distributor 2";
    const auto r = Anfrage(Lesen(ADRESSE, 0x1200, 8));
    ASSERT_TRUE(r);
    EXPECT_EQ(Werte(*r), (std::vector<T_INTEGER16>{200, 201, 202, 203, 204, 205, 206, 207}));
}

TEST_F(ModbusRtu, WritesNeedTheReleaseAndKeepTheLimits)
{
    Freigabe(false);
    EXPECT_EQ(Anfrage(Schreiben(ADRESSE, 1, 500)), Ausnahme(ADRESSE, 6, 1));
    EXPECT_EQ(para(SOLLWERT1), 40);
    Freigabe(true);
    EXPECT_EQ(Anfrage(Schreiben(ADRESSE, 10, 1)), Ausnahme(ADRESSE, 6, 1)) << "read-only register";
    EXPECT_EQ(Anfrage(Schreiben(ADRESSE, 1, 960)), Ausnahme(ADRESSE, 6, 3)) << "above SP_MAX";
    EXPECT_EQ(para(SOLLWERT1), 40);
    EXPECT_EQ(i16ErrHiLoSollwertSchnittstelle, 1);
    for (int i = 0; i < 4; ++i)
        MB_SioIdle();
    EXPECT_EQ(iMBStatusOperationalFeedback & 0x04, 0x04) << "last set point outside its limits";

    EXPECT_EQ(Anfrage(Schreiben(ADRESSE, 1, 655)), Schreiben(ADRESSE, 1, 655));
    EXPECT_EQ(para(SOLLWERT1), 66) << "0.1 degC to whole degC, rounded";
    CheckStackCountDelay(); // the storage thread's queue, drained
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_EAROM_WERT), 66) << "stored";
    EXPECT_EQ(u8_MB_TSOLL1Error, 0);
    EXPECT_EQ(i16ErrHiLoSollwertSchnittstelle, 0);
}

// A write the parameter store cannot take now is refused with exception 4
// and changes nothing; the master's repeat succeeds once the queue moved.
TEST_F(ModbusRtu, FullStoreQueueRefusesTheWriteWithExceptionFour)
{
    FuelleEAStackMitFremdenWorten();
    EXPECT_EQ(Anfrage(Schreiben(ADRESSE, 1, 655)), Ausnahme(ADRESSE, 6, 4));
    EXPECT_EQ(Anfrage(SchreibenN(ADRESSE, 1, {655})), Ausnahme(ADRESSE, 16, 4));
    EXPECT_EQ(para(SOLLWERT1), 40) << "RAM keeps its value";
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), EA_STACK_SLOTS);
    EXPECT_EQ(err8, 0) << "nothing failed: the master was told";

    main_EAStack(); // one step of the storage thread
    EXPECT_EQ(Anfrage(Schreiben(ADRESSE, 1, 655)), Schreiben(ADRESSE, 1, 655));
    EXPECT_EQ(para(SOLLWERT1), 66);
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_EAROM_WERT), 66);
}

// While the store knows it cannot write the EEPROM, a write is refused with
// exception 4 as on a full queue; once it can write again, it is taken.
TEST_F(ModbusRtu, WriteIsRefusedWithExceptionFourWhileTheStoreCannotWrite)
{
    {
        UnbeschreibbaresEeprom gesperrt;
        EXPECT_EQ(Anfrage(Schreiben(ADRESSE, 1, 655)), Ausnahme(ADRESSE, 6, 4));
        EXPECT_EQ(Anfrage(SchreibenN(ADRESSE, 1, {655})), Ausnahme(ADRESSE, 16, 4));
        EXPECT_EQ(para(SOLLWERT1), 40) << "RAM keeps its value";
        EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0);
    }
    EXPECT_EQ(Anfrage(Schreiben(ADRESSE, 1, 655)), Schreiben(ADRESSE, 1, 655));
    EXPECT_EQ(para(SOLLWERT1), 66);
}

// Every register a master can write, with the EEPROM known not writable:
// a value that differs and the one RAM holds (RAM may hold a value whose
// store failed) are refused alike with exception 4, by FC 6 and FC 16, and
// change nothing; the operating-mode commands that switch (and so store
// CONTROL_ON) are refused the same way and register 2 keeps its letter.
// The operator learns it from the store's AL_EAROM.
TEST_F(ModbusRtu, EveryWritableRegisterIsRefusedWhileTheStoreCannotKeepIt)
{
    UnbeschreibbaresEeprom gesperrt;
    int register_ = 0;
    for (int i = 0; stMBParameterObd[i].ModbusAddr != MB_OBD_ENDE; ++i) {
        const MBParameterObd &z = stMBParameterObd[i];
        if (!(z.u8_MB_Attribute & MB_LESEN_SCHREIBEN) || MB_GetTabellenIndex(z.ModbusAddr) == MB_OBD_ENDE)
            continue;
        ++register_;
        std::vector<T_UNSIGNED16> werte{'r', 'p'}; // the command register: on, and off (the unit is off)
        if (z.PMIndex != INV_PARA_INDEX) {
            const T_INTEGER16 ram = T_INTEGER16(para(z.PMIndex));
            const bool sollwert = z.PMIndex == SOLLWERT1; // in 0.1 degC on the wire
            const auto draht = [&](T_INTEGER32 v) { return T_UNSIGNED16(sollwert ? v * 10 : v); };
            ASSERT_EQ(check_scan_grenzen(z.PMIndex, 0, ram + 1), 0) << z.ModbusAddr;
            werte = {draht(ram), draht(ram + 1)};
        }
        for (const T_UNSIGNED16 w : werte) {
            SCOPED_TRACE(testing::Message() << "register " << z.ModbusAddr << " value " << w);
            const ParameterAbbild vorher = LeseParameterAbbild();
            const T_INTEGER16 buchstabe = iMBOperationalMode;
            EXPECT_EQ(Anfrage(Schreiben(ADRESSE, z.ModbusAddr, w)), Ausnahme(ADRESSE, 6, 4));
            EXPECT_EQ(Anfrage(SchreibenN(ADRESSE, z.ModbusAddr, {w})), Ausnahme(ADRESSE, 16, 4));
            EXPECT_EQ(AbbildText(AbbildAenderungen(vorher, LeseParameterAbbild(), false)), " nothing")
                << "RAM unchanged";
            EXPECT_EQ(iMBOperationalMode, buchstabe);
        }
    }
    EXPECT_EQ(register_, 3) << "set point, command, pump flow set value";
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0);
    err8 = 0;
    vFkt_SchreibsperreMelden(); // the storage tick
    EXPECT_EQ(err8, 1);
    EXPECT_EQ(sLogBuch[i16Fkt_AlarmLogSlot(0)].Al_Index, AL_EAROM);
    EXPECT_EQ(sLogBuch[i16Fkt_AlarmLogSlot(0)].Zusatz, 30002);
}

// Values acknowledged, then the EEPROM stops taking writes while they wait
// in the queue: the store that fails is kept and masters are refused. The
// EEPROM becomes writable again and no write is made: within 2 s (40 ticks
// of the storage thread) the store knows it, the next write is taken, every
// value acknowledged before the failure reaches the EEPROM, and a restart
// loads them.
TEST_F(ModbusRtu, WritesAreTakenAgainWithinTwoSecondsOfTheStoreRecovering)
{
    HostRoot root;
    StarteParameterSpeicher(); // this root's EEPROM files
    Einrichten();
    ReglerInitState = 3; // the storage tick: the trial and the queue only
    EXPECT_EQ(Anfrage(Schreiben(ADRESSE, 1, 550)), Schreiben(ADRESSE, 1, 550));
    EXPECT_EQ(Anfrage(Schreiben(ADRESSE, 28, 12)), Schreiben(ADRESSE, 28, 12));
    EXPECT_TRUE(put_parameter_pre(TV_H, 0, 41, SPEICHERN_ODER_ABLEHNEN, true, true)) << "another peer's write";
    EXPECT_TRUE(put_parameter_pre(CHANGE_TIME, 0, 20, SPEICHERN_ODER_ABLEHNEN, true, true));
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 4);

    const QString eeprom = EaromDateiName();
    ASSERT_TRUE(QFile::rename(eeprom, eeprom + ".weg"));
    SpeicherTakt(); // the set point's store fails
    EXPECT_EQ(Anfrage(Schreiben(ADRESSE, 1, 600)), Ausnahme(ADRESSE, 6, 4));
    for (int t = 0; t < 40; ++t)
        SpeicherTakt();
    EXPECT_EQ(i16Fkt_EAStackAnzahl() + i16Fkt_EAStackNachzuholen(), 5)
        << "the four values and the alarm log's pointer of the failure's alarm: nothing dropped";

    ASSERT_TRUE(QFile::rename(eeprom + ".weg", eeprom));
    int takte = 0;
    while (takte < 40 && Anfrage(Schreiben(ADRESSE, 1, 600)) != Schreiben(ADRESSE, 1, 600)) {
        SpeicherTakt();
        ++takte;
    }
    EXPECT_LE(takte, 40) << "storage ticks of 50 ms until the write was taken again";
    EXPECT_EQ(para(SOLLWERT1), 60);
    for (int t = 0; t < 10 && i16Fkt_EAStackAnzahl() + i16Fkt_EAStackNachzuholen() > 0; ++t)
        SpeicherTakt();

    // A restart loads what the EEPROM file holds.
    for (const T_INTEGER16 p : {SOLLWERT1, PUMPE_DURCHFLUSS_WERT, TV_H, CHANGE_TIME})
        put_parameter(p, 0, 0, NUR_RAM, FALSE);
    StarteParameterSpeicher();
    const std::pair<T_INTEGER16, T_INTEGER16> erwartet[] = {
        {SOLLWERT1, 60}, {PUMPE_DURCHFLUSS_WERT, 12}, {TV_H, 41}, {CHANGE_TIME, 20}};
    for (const auto &[p, v] : erwartet) {
        SCOPED_TRACE(p);
        EXPECT_EQ(para(p), v);
        EXPECT_EQ(get_parameter(p, 0, LESE_EAROM_KOPIE), v);
        EXPECT_EQ(get_parameter(p, 0, LESE_EAROM_KOMPL), T_INTEGER16(~v));
    }
}

TEST_F(ModbusRtu, BroadcastWritesSilently)
{
    EXPECT_EQ(Anfrage(Schreiben(0, 1, 500)), std::nullopt);
    EXPECT_EQ(para(SOLLWERT1), 50);
    EXPECT_EQ(Anfrage(SchreibenN(0, 1, {600, 'r'})), std::nullopt);
    EXPECT_EQ(para(SOLLWERT1), 60);
    EXPECT_EQ(para(CONTROL_ON), 1);
}

TEST_F(ModbusRtu, OperatingModeCommands)
{
    // Set point and "r" in one write: the unit is switched on.
    EXPECT_EQ(Anfrage(SchreibenN(ADRESSE, 1, {700, 'r'})), MitCrc({ADRESSE, 16, 0, 1, 0, 2}));
    EXPECT_EQ(para(SOLLWERT1), 70);
    EXPECT_EQ(para(CONTROL_ON), 1);
    EXPECT_EQ(arburg_change_stop, 1);

    EXPECT_EQ(Anfrage(Schreiben(ADRESSE, 2, 'a')), Schreiben(ADRESSE, 2, 'a'));
    EXPECT_EQ(arburg_change_start, 1);
    EXPECT_EQ(arburg_change_stop, 0);
    EXPECT_EQ(Anfrage(Schreiben(ADRESSE, 2, 'k')), Schreiben(ADRESSE, 2, 'k'));
    EXPECT_EQ(arburg_off_60_start, 1);

    // An unknown letter: exception 3, the register shows the state again.
    EXPECT_EQ(Anfrage(Schreiben(ADRESSE, 2, 'b')), Ausnahme(ADRESSE, 6, 3));
    EXPECT_EQ(iMBOperationalMode, 'r');
    EXPECT_EQ(Anfrage(Schreiben(ADRESSE, 2, 's')), Schreiben(ADRESSE, 2, 's')) << "the error is reported once";

    // A later register of the same write is refused: the ones before stay.
    EXPECT_EQ(Anfrage(SchreibenN(ADRESSE, 1, {650, 'x'})), Ausnahme(ADRESSE, 16, 3));
    EXPECT_EQ(para(SOLLWERT1), 65);

    rz[0].optphase = 3;
    EXPECT_EQ(Anfrage(Schreiben(ADRESSE, 2, 'r')), Schreiben(ADRESSE, 2, 'r'));
    EXPECT_EQ(rz[0].optphase, 0) << "a running self-optimisation ends";
    EXPECT_EQ(Anfrage(Schreiben(ADRESSE, 2, 'p')), Schreiben(ADRESSE, 2, 'p'));
    EXPECT_EQ(para(CONTROL_ON), 0);
}

TEST_F(ModbusRtu, FeedbackRegistersAreRefreshedInFourSteps)
{
    // Before the first status pass a master reads "not released", as the
    // unit still refuses its writes.
    vFkt_MB_Zuruecksetzen();
    EXPECT_EQ(iMBStatusOperationalFeedback & 0x01, 0x01);
    // Nor after the interface starts again (the unit's start, a changed
    // setting), even when a pass had seen the release before.
    sio_remote = true;
    for (int i = 0; i < 4; ++i)
        MB_SioIdle();
    ASSERT_EQ(iMBStatusOperationalFeedback & 0x01, 0);
    vFkt_MB_InitSio();
    EXPECT_FALSE(sio_remote);
    EXPECT_EQ(iMBStatusOperationalFeedback & 0x01, 0x01) << "released reported after the interface's start";
    struct Fall {
        const char *was;
        void (*setzen)();
        T_INTEGER16 letter;
    };
    const Fall faelle[] = {
        {"off", [] {}, 'p'},
        {"regulating", [] { put_parameter(CONTROL_ON, 0, 1, NUR_RAM, FALSE); }, 'r'},
        {"self-optimisation", [] { rz[0].optphase = 2; }, 'o'},
        {"cool-down before off", [] { off_60_flag = true; }, 'k'},
        {"mould emptying", [] { change_aktiv = true; }, 'a'},
        {"switched off while emptying", [] { put_parameter(CONTROL_ON, 0, 0, NUR_RAM, FALSE); }, 'p'},
    };
    for (const Fall &f : faelle) {
        f.setzen();
        for (int i = 0; i < 4; ++i)
            MB_SioIdle();
        EXPECT_EQ(iMBOperationalMode, f.letter) << f.was;
        EXPECT_EQ(iMBStatusOperationalFeedback >> 8, f.letter) << f.was;
    }
    off_60_flag = false;
    change_aktiv = false;

    AlVar[AL_NIVEAU_MIN].AlarmGesetzt = 1;
    AlVar[AL_PHASE_FEHLT].AlarmGesetzt = 1;
    Freigabe(false);
    MB_SioIdle();
    MB_SioIdle();
    MB_SioIdle();
    EXPECT_EQ(iMBAlarm1Alarm2Feedback, 0) << "not before the fourth step";
    MB_SioIdle();
    EXPECT_EQ(iMBAlarm1Alarm2Feedback, 0x0208);
    // Not released, SENSOR_STATUS not 1, an alarm byte set.
    EXPECT_EQ(iMBStatusOperationalFeedback & 0xFF, 0x01 | 0x02 | 0x10);
    AlVar[AL_NIVEAU_MIN].AlarmGesetzt = 0;
    AlVar[AL_PHASE_FEHLT].AlarmGesetzt = 0;
}

// The interface's start sets bit 0 of the status register (not released)
// from the thread that restarts the interface, while the idle thread's
// refresh writes the register. A start between the refresh's read of the
// register and its write leaves bit 0 set: here the start runs at exactly
// that point of each step that writes the register.
TEST_F(ModbusRtu, InterfaceStartInsideARefreshStepStillReportsNotReleased)
{
    struct Fall {
        const char *was;
        bool bitGesetzt; // bit 0 still set from the start before
        int schritt;     // the step that writes the register: 0 letter, 3 status
    };
    const Fall faelle[] = {
        {"inside the letter step", false, 0},
        {"inside the status step", false, 3},
        {"inside the status step, bit 0 still set from the start before", true, 3},
    };
    static int starts = 0;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        vFkt_MB_Zuruecksetzen(); // bit 0 set, the refresh at its first step
        sio_remote = true;
        if (!f.bitGesetzt) {
            for (int i = 0; i < 4; ++i)
                MB_SioIdle();
            ASSERT_EQ(iMBStatusOperationalFeedback & 0x01, 0);
        }
        for (int i = 0; i < f.schritt; ++i)
            MB_SioIdle();
        starts = 0;
        vFkt_MB_SetzeStatusHaken([] {
            if (starts++ == 0)
                vFkt_MB_InitSio();
        });
        MB_SioIdle();
        vFkt_MB_SetzeStatusHaken(nullptr);
        ASSERT_GE(starts, 1);
        EXPECT_FALSE(sio_remote);
        EXPECT_EQ(iMBStatusOperationalFeedback & 0x01, 0x01) << "released reported while remote control is off";
        EXPECT_EQ(iMBStatusOperationalFeedback >> 8, 'p');
        EXPECT_EQ(Anfrage(Schreiben(ADRESSE, 1, 450)), Ausnahme(ADRESSE, 6, 1)) << "and the unit refuses writes";
    }
    // Released again: the next status step reports it.
    sio_remote = true;
    for (int i = 0; i < 4; ++i)
        MB_SioIdle();
    EXPECT_EQ(iMBStatusOperationalFeedback & 0x01, 0);
}

// The same on two threads, without a stop inside the refresh: the refresh
// runs its steps at full speed on one thread while interface starts come
// on another, each after the refresh has reported the release, at a point
// of its steps that moves from round to round. After each step the
// refresh's thread checks that a start that has returned shows in bit 0;
// the letter step writes the high byte at the same time as a start sets
// bit 0, and must not take the bit back.
TEST_F(ModbusRtu, InterfaceStartsOnAnotherThreadAreNeverLostByTheRefresh)
{
    vFkt_MB_Zuruecksetzen();
    std::atomic<bool> gestartet{false};
    std::atomic<bool> ende{false};
    std::atomic<long> schritte{0};
    std::atomic<long> verloren{0};
    std::thread refresh([&] {
        while (!ende) {
            MB_SioIdle();
            if (gestartet && !(iMBStatusOperationalFeedback & 0x01))
                ++verloren;
            ++schritte;
        }
    });
    std::atomic<int> warten{0};
    int runden = 0;
    for (; runden < 5000 && verloren == 0; ++runden) {
        gestartet = false;
        Freigabe(true);
        while (iMBStatusOperationalFeedback & 0x01)
            std::this_thread::yield();
        for (int i = runden % 97; i > 0; --i)
            warten.fetch_add(1);
        vFkt_MB_InitSio();
        gestartet = true;
        const long bis = schritte + 4;
        while (schritte < bis)
            std::this_thread::yield();
    }
    ende = true;
    refresh.join();
    EXPECT_EQ(verloren, 0) << "bit 0 of a start lost in round " << runden;
}

TEST_F(ModbusRtu, ReceiverIsReadyOneTickAfterTheReplyHasLeft)
{
    // The request's own bytes do not hold the receiver off: the tick after
    // the reply switches it on, and the next request is answered.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Anfrage(Lesen(ADRESSE, 10, 1)));
        EXPECT_FALSE(rx_enable) << "off after the reply";
        Takt();
        EXPECT_TRUE(rx_enable) << "on with the next tick";
        const int vorher = sendungen;
        Empfangen(Lesen(ADRESSE, 10, 1));
        SioProtokoll(11).Auswertung(nullptr);
        EXPECT_EQ(sendungen, vorher + 1);
    }
    // So is a frame that got no reply.
    ASSERT_FALSE(Anfrage(Lesen(ADRESSE + 1, 10, 1)));
    Takt();
    ASSERT_FALSE(Anfrage(MitCrc({ADRESSE, 8, 0, 1, 0, 0})));
    Takt();
    EXPECT_TRUE(rx_enable);
}

TEST_F(ModbusRtu, OtherBytesKeepTheLineBusyUntilAQuietStep)
{
    // A frame before the tick after the reply is not taken.
    ASSERT_TRUE(Anfrage(Lesen(ADRESSE, 10, 1)));
    const int vorher = sendungen;
    Empfangen(Lesen(ADRESSE, 10, 1));
    SioProtokoll(11).Auswertung(nullptr);
    EXPECT_EQ(sendungen, vorher);
    // Bytes keep the line busy: reception stays off while they come.
    for (int i = 0; i < 5; ++i) {
        Takt();
        SioProtokoll(11).Empfaenger(0x55);
    }
    EXPECT_FALSE(rx_enable);
    Takt(2); // the step that sees the byte, one quiet step counted
    EXPECT_FALSE(rx_enable);
    Takt();
    EXPECT_TRUE(rx_enable);

    // Another slave's frame: off from its first byte until it is over.
    Empfangen(Lesen(ADRESSE + 1, 10, 1));
    Takt();
    EXPECT_FALSE(rx_enable);
    Takt(2);
    EXPECT_TRUE(rx_enable);

    // A gap of two steps inside a predicted frame discards it; the line
    // has been quiet for a step by then.
    const Bytes f = Lesen(ADRESSE, 10, 1);
    const int vorher2 = sendungen;
    Empfangen(Bytes(f.begin(), f.begin() + 4));
    Takt(2);
    EXPECT_EQ(SioStd.recptr, 0);
    SioProtokoll(11).Auswertung(nullptr);
    EXPECT_EQ(sendungen, vorher2);
}

TEST_F(ModbusRtu, ReceiverLeavesABlockAloneUntilItWasAnswered)
{
    Takt(3);
    Empfangen(Lesen(ADRESSE, 1, 1));
    ASSERT_EQ(SioStd.u8Blockready, 1);
    Empfangen(Lesen(ADRESSE, 10, 1)); // a second master frame before the evaluation
    EXPECT_EQ(SioStd.recptr, 8);
    SioProtokoll(11).Auswertung(nullptr);
    EXPECT_EQ(Werte(gesendet), (std::vector<T_INTEGER16>{400}));
}

} // namespace
