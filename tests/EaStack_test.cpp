// The write-behind queue: capacity, one entry per word, order, the 50 ms
// writer stepped, the bulk drain, and the target value the parameter layer
// compares against.

#include "Application/Anzeigen/AnzeigeInfo.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Crc16.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/USB_Parametersatz.h"
#include "Application/Regler/WerkzeugRezepte.h"
#include "Application/Tools/WorkerThreads.h"
#include "support/HostRoot.h"
#include "support/LogMitschnitt.h"
#include "support/ParameterUmgebung.h"
#include "support/RundeWerte.h"
#include "support/SatzStoerung.h"
#include "support/UsbStick.h"
#include "support/EinheitenHaken.h"

#include "platform/DevicePath.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class EaStack : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        ReglerInitState = 3; // only the queue runs in the storage tick
    }
};

constexpr T_INTEGER16 W = 30; // SOLLWERT1's value word

} // namespace

TEST_F(EaStack, FourHundredWordsWaitAndANewWordIsRefused)
{
    for (int i = 0; i < EA_STACK_SLOTS; ++i)
        ASSERT_FALSE(push_EAStack(T_INTEGER16(1440 + i), T_INTEGER16(i)));
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 400);
    EXPECT_TRUE(push_EAStack(W, 999));
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 400);

    // The oldest comes out first, and the refused value never does.
    StEAStore e{};
    ASSERT_TRUE(pop_EAStack(e));
    EXPECT_EQ(e.iIndex, 1440);
    EXPECT_EQ(e.iWert, 0);
    CheckStackCountDelay();
    EXPECT_NE(earom_read(W), 999);
    EXPECT_FALSE(pop_EAStack(e)) << "empty";
}

TEST_F(EaStack, NewerValueOfAWaitingWordTakesItsPlaceAndDrainsInOrder)
{
    put_parameter(SOLLWERT1, 0, 10, SPEICHERN, FALSE);
    put_parameter(SOLLWERT2, 0, 7, SPEICHERN, FALSE);
    put_parameter(SOLLWERT1, 0, 11, SPEICHERN, FALSE);
    put_parameter(SOLLWERT1, 0, 12, SPEICHERN, FALSE);
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 2) << "one entry per word";

    // SOLLWERT1 keeps its place ahead of SOLLWERT2, with its last value.
    EXPECT_EQ(SpeicherTakt(), SPEICHER_EA_STACK);
    EXPECT_EQ(earom_read(W), 12);
    EXPECT_EQ(get_parameter(SOLLWERT2, 0, LESE_EAROM_WERT), 0);
    EXPECT_EQ(SpeicherTakt(), SPEICHER_EA_STACK);
    EXPECT_EQ(get_parameter(SOLLWERT2, 0, LESE_EAROM_WERT), 7);
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0);
    // An empty queue: the tick writes nothing and reports nothing.
    EXPECT_FALSE(main_EAStack());
    SpeicherTakt();
    EXPECT_EQ(err8, 0);
}

// A tick that comes late stores the values of the ticks it missed, and
// stops when the queue is empty.
TEST_F(EaStack, LateTickStoresOneValueForEachTickItMissed)
{
    const T_INTEGER16 woerter[] = {SOLLWERT1, SOLLWERT2, TV_H, TN_H, TV_K};
    for (T_INTEGER16 p : woerter)
        put_parameter(p, 0, T_INTEGER16(get_parameter(p, 0, LESE_EAROM_WERT) + 1), SPEICHERN, FALSE);
    ASSERT_EQ(i16Fkt_EAStackAnzahl(), 5);
    SpeicherTakt(3);
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(get_parameter(woerter[i], 0, LESE_EAROM_WERT), para(woerter[i])) << i << ": stored in order";
    EXPECT_NE(get_parameter(woerter[3], 0, LESE_EAROM_WERT), para(woerter[3]));
    SpeicherTakt(10);
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0);
    for (T_INTEGER16 p : woerter)
        EXPECT_EQ(get_parameter(p, 0, LESE_EAROM_WERT), para(p)) << p;
    EXPECT_EQ(err8, 0);
}

// A word whose entry has been taken and is being written gets a new entry
// for a newer value, behind the others.
TEST_F(EaStack, ValueArrivingWhileItsWordIsWrittenIsQueuedAgain)
{
    put_parameter(SOLLWERT1, 0, 10, SPEICHERN, FALSE);
    put_parameter(SOLLWERT2, 0, 7, SPEICHERN, FALSE);
    StEAStore e{};
    ASSERT_TRUE(pop_EAStack(e));
    EXPECT_EQ(e.iIndex, W);
    put_parameter(SOLLWERT1, 0, 11, SPEICHERN, FALSE);
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 2);
    ASSERT_TRUE(pop_EAStack(e));
    EXPECT_EQ(e.iWert, 7);
    ASSERT_TRUE(pop_EAStack(e));
    EXPECT_EQ(e.iIndex, W);
    EXPECT_EQ(e.iWert, 11);
}

// A value written while the storage thread writes its word, equal to what
// the device word still holds (40 stored, 41 being written, then 40
// again): it is queued after the store in progress, not taken as stored
// because the device word reads 40, and the device ends with 40. The
// storage thread is held inside its first word write: the test holds the
// device's file lock.
TEST_F(EaStack, ValueWrittenWhileItsWordIsStoredIsQueuedAfterIt)
{
    put_parameter(SOLLWERT1, 0, 40, SPEICHERN_SOFORT, FALSE);
    put_parameter(SOLLWERT1, 0, 41, SPEICHERN, FALSE);
    MutexEEPROM.lock();
    std::thread speicher([] { main_EAStack(); });
    while (i16Fkt_EAStackAnzahl() != 0) // the writer has taken 41
        std::this_thread::yield();
    EXPECT_EQ(earom_read(W), 40) << "the device word is not written yet";
    put_parameter(SOLLWERT1, 0, 40, SPEICHERN, FALSE);
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 1) << "queued after the store in progress";
    MutexEEPROM.unlock();
    speicher.join();
    EXPECT_EQ(earom_read(W), 41);
    SpeicherTakt();
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_EAROM_KOMPL), ~40);
    EXPECT_EQ(earom_read(W), 40);
    EXPECT_EQ(para(SOLLWERT1), 40);
}

// With 400 other words waiting: a waiting word still takes a newer value;
// a new word is refused, in storage mode 1 with err8 and RAM written, in
// SPEICHERN_ODER_ABLEHNEN whole, RAM and unsaved flag untouched.
TEST_F(EaStack, FullQueueTakesWaitingWordsAndRefusesOthers)
{
    put_parameter(SOLLWERT2, 0, 7, SPEICHERN, FALSE);
    FuelleEAStackMitFremdenWorten();
    ASSERT_EQ(i16Fkt_EAStackAnzahl(), EA_STACK_SLOTS);
    EXPECT_FALSE(put_parameter(SOLLWERT2, 0, 8, SPEICHERN_ODER_ABLEHNEN, FALSE));
    EXPECT_EQ(i16Fkt_GetEaromZielwert(T_INTEGER16(3 * dr_parameter[SOLLWERT2].earom_adr)), 8);

    rz[0].speicher_status[SOLLWERT1] = 0;
    EXPECT_TRUE(put_parameter(SOLLWERT1, 0, 12, SPEICHERN_ODER_ABLEHNEN, FALSE));
    EXPECT_EQ(rz[0].anz_parameter[SOLLWERT1], 0);
    EXPECT_EQ(rz[0].speicher_status[SOLLWERT1], 0);
    EXPECT_EQ(err8, 0);
    // A per-zone parameter of the distributors, zone 3: the same.
    const T_INTEGER16 dt = dr_parameter[VALVE_DT_X].initial_wert;
    EXPECT_TRUE(put_parameter(VALVE_DT_X, 3, T_INTEGER16(dt + 1), SPEICHERN_ODER_ABLEHNEN, FALSE));
    EXPECT_EQ(rz[3].anz_parameter[VALVE_DT_X], dt);
    // What is not stored, or stored already, is no store.
    EXPECT_FALSE(put_parameter(SOLLWERT_AKT, 0, 12, SPEICHERN_ODER_ABLEHNEN, FALSE));
    EXPECT_FALSE(put_parameter(SOLLWERT1, 0, 0, SPEICHERN_ODER_ABLEHNEN, FALSE));

    EXPECT_FALSE(put_parameter(SOLLWERT1, 0, 12, SPEICHERN, FALSE));
    EXPECT_EQ(rz[0].anz_parameter[SOLLWERT1], 12);
    EXPECT_EQ(err8, 1);
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), EA_STACK_SLOTS);
}

TEST_F(EaStack, BlockedWriterWaitsAndTheDrainEmptiesTheQueue)
{
    put_parameter(SOLLWERT1, 0, 21, SPEICHERN, FALSE);
    bBlockEEPROMwrite = true;
    SpeicherTakt();
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 1);
    bBlockEEPROMwrite = false;
    CheckStackCountDelay();
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0);
    EXPECT_FALSE(bBlockEEPROMwrite);
    EXPECT_EQ(earom_read(W), 21);
}

TEST_F(EaStack, TargetValueFollowsTheNewestWaitingStore)
{
    // Stored 40; changed to 41 and back to 40 before the queue ran: the
    // second change is queued too, and the device ends with 40.
    put_parameter(SOLLWERT1, 0, 40, SPEICHERN_SOFORT, FALSE);
    put_parameter(SOLLWERT1, 0, 41, SPEICHERN, FALSE);
    EXPECT_EQ(i16Fkt_GetEaromZielwert(W), 41);
    EXPECT_EQ(earom_read(W), 40);
    put_parameter(SOLLWERT1, 0, 40, SPEICHERN, FALSE);
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 1);
    EXPECT_EQ(i16Fkt_GetEaromZielwert(W), 40);
    CheckStackCountDelay();
    EXPECT_EQ(earom_read(W), 40);
    EXPECT_EQ(i16Fkt_GetEaromZielwert(W), 40);
}

TEST_F(EaStack, DirectStoreIsNotUndoneByAnOlderQueuedOne)
{
    put_parameter(SOLLWERT1, 0, 11, SPEICHERN, FALSE);
    put_parameter(SOLLWERT1, 0, 12, SPEICHERN_SOFORT, FALSE);
    EXPECT_EQ(earom_read(W), 12);
    CheckStackCountDelay();
    EXPECT_EQ(earom_read(W), 12);
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_EAROM_KOMPL), ~12);
}

// A bulk drain in one thread while the storage thread steps in another:
// the stores of one word must reach the device in the order queued.
TEST_F(EaStack, DrainAndPeriodicWriterKeepTheOrderOfOneWord)
{
    std::atomic<bool> ende{false};
    std::thread speicher([&] {
        while (!ende)
            main_EAStack();
    });
    for (int runde = 0; runde < 20; ++runde) {
        for (T_INTEGER16 v = 1; v <= 30; ++v)
            push_EAStack(W, T_INTEGER16(100 * runde + v));
        CheckStackCountDelay();
        ASSERT_EQ(earom_read(W), 100 * runde + 30) << runde;
    }
    ende = true;
    speicher.join();
}

namespace {

// The three words of P in ZONE as the device files hold them (the mirrors
// read again from the files).
std::vector<T_INTEGER32> imGeraet(T_INTEGER16 p, T_INTEGER16 zone = 0)
{
    LeseEaromToRAM();
    LeseExtEaromToRAM();
    return {get_parameter(p, zone, LESE_EAROM_WERT), get_parameter(p, zone, LESE_EAROM_KOPIE),
            get_parameter(p, zone, LESE_EAROM_KOMPL)};
}
std::vector<T_INTEGER32> tripel(T_INTEGER16 v) { return {v, v, T_INTEGER16(~v)}; }

} // namespace

// Values queued when the main EEPROM stops taking writes: the store that
// fails is kept, with the value written to its word since; the main
// EEPROM's other entries wait (the external EEPROM's are written
// meanwhile) and a drain leaves them waiting. The storage tick tries the
// device again, and once it can be written every value reaches the file,
// none dropped.
TEST_F(EaStack, FailedStoreWaitsForItsDeviceAndIsMadeWhenItRecovers)
{
    put_parameter(SOLLWERT1, 0, 41, SPEICHERN, FALSE);
    put_parameter(TV_H, 0, 33, SPEICHERN, FALSE);
    put_parameter(VALVE_DT_X, 2, 7, SPEICHERN, FALSE); // external EEPROM
    put_parameter(SOLLWERT2, 0, 44, SPEICHERN, FALSE);
    const QString datei = EaromDateiName();
    ASSERT_TRUE(QFile::rename(datei, datei + ".weg"));

    EXPECT_EQ(SpeicherTakt(), SPEICHER_EA_STACK);
    EXPECT_EQ(err8, 1);
    EXPECT_FALSE(bFkt_EaromSchreibbar(W));
    EXPECT_EQ(i16Fkt_EAStackNachzuholen(), 1) << "SOLLWERT1 kept";
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 3);
    for (int t = 0; t < 20; ++t)
        SpeicherTakt();
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 2) << "the external value written, the main EEPROM's waiting";
    EXPECT_EQ(imGeraet(VALVE_DT_X, 2), tripel(7));
    CheckStackCountDelay();
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 2) << "a drain does not wait for the device";
    EXPECT_FALSE(put_parameter(SOLLWERT1, 0, 42, SPEICHERN, FALSE));
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 2) << "the kept store takes the newer value";
    EXPECT_EQ(i16Fkt_GetEaromZielwert(W), 42);

    ASSERT_TRUE(QFile::rename(datei + ".weg", datei));
    for (int t = 0; t < 10 + 3; ++t) // the next trial, then three stores
        SpeicherTakt();
    EXPECT_TRUE(bFkt_EaromSchreibbar(W));
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0);
    EXPECT_EQ(i16Fkt_EAStackNachzuholen(), 0);
    EXPECT_EQ(imGeraet(SOLLWERT1), tripel(42));
    EXPECT_EQ(imGeraet(TV_H), tripel(33));
    EXPECT_EQ(imGeraet(SOLLWERT2), tripel(44));
}

// A direct store that fails is kept the same way and made once the device
// can be written; one that can never be made (no external EEPROM) is not.
TEST_F(EaStack, FailedDirectStoreIsMadeWhenTheDeviceRecovers)
{
    const QString datei = EaromDateiName();
    ASSERT_TRUE(QFile::rename(datei, datei + ".weg"));
    put_parameter(SOLLWERT1, 0, 52, SPEICHERN_SOFORT, FALSE);
    EXPECT_EQ(err8, 1);
    EXPECT_EQ(i16Fkt_EAStackNachzuholen(), 1);
    put_parameter(TV_H, 0, 35, SPEICHERN_SOFORT, FALSE);
    EXPECT_EQ(i16Fkt_EAStackNachzuholen(), 2) << "each word kept";
    ASSERT_TRUE(QFile::rename(datei + ".weg", datei));
    CheckStackCountDelay(); // tries the device first
    EXPECT_EQ(i16Fkt_EAStackNachzuholen() + i16Fkt_EAStackAnzahl(), 0);
    EXPECT_EQ(imGeraet(SOLLWERT1), tripel(52));
    EXPECT_EQ(imGeraet(TV_H), tripel(35));
}

// The main EEPROM cannot grow past INTERVALL_CV's triple (its last words),
// while every other word fits. The companion writes INTERVALL_CV once per
// storage tick and a Modbus master TV_H, and the file is whole again before
// any trial of the failed store, after two trials or after twenty. The
// first value of INTERVALL_CV is taken (nothing is known yet), fails and
// is kept; every later one is refused until a trial has made the kept
// store, and taken from then on; TV_H is taken throughout. The word's
// failure is logged and reported once, and the value the companion was
// told was taken reaches the file however long the file takes to come
// back; a refused one never does.
TEST_F(EaStack, WordThatCannotBeWrittenRefusesItsWritesAndStoresTheTakenValueOnceItCan)
{
    const T_INTEGER16 schlecht = T_INTEGER16(3 * dr_parameter[INTERVALL_CV].earom_adr);
    const struct {
        const char *wann;
        int takteBisGanz; // storage ticks of 50 ms; a trial every 10
    } faelle[] = {{"whole again before any trial", 1}, {"after two trials", 25}, {"after 20 trials", 205}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.wann);
        SetzeParameterZurueck();
        ReglerInitState = 3;
        EepromMitSchlechtenWorten eeprom(2 * schlecht);
        LogMitschnitt log;
        std::vector<T_INTEGER16> genommen, abgelehnt; // INTERVALL_CV's values
        int meldungen = 0;
        for (int t = 0; t < f.takteBisGanz + 20; ++t) {
            if (t == f.takteBisGanz)
                eeprom.Wiederherstellen();
            const auto wert = T_INTEGER16(300 + t);
            (bFkt_SchreibeVonAussen({INTERVALL_CV, 0, wert}) ? abgelehnt : genommen).push_back(wert);
            EXPECT_FALSE(put_parameter(TV_H, 0, T_INTEGER16(100 + t % 100), SPEICHERN_ODER_ABLEHNEN, FALSE))
                << "tick " << t;
            SpeicherTakt();
            meldungen += err8.exchange(0) != 0;
            if (t < f.takteBisGanz) {
                EXPECT_EQ(genommen, std::vector<T_INTEGER16>{300}) << "tick " << t;
            }
        }
        ASSERT_FALSE(abgelehnt.empty());
        EXPECT_GT(genommen.back(), abgelehnt.back()) << "taken again once the kept store was made";
        CheckStackCountDelay();
        EXPECT_TRUE(bFkt_EaromSchreibbar(schlecht));
        EXPECT_EQ(i16Fkt_EAStackAnzahl() + i16Fkt_EAStackNachzuholen(), 0);
        EXPECT_EQ(rz[0].anz_parameter[INTERVALL_CV].load(), genommen.back());
        EXPECT_EQ(imGeraet(INTERVALL_CV), tripel(genommen.back()));
        EXPECT_EQ(imGeraet(TV_H), tripel(T_INTEGER16(100 + (f.takteBisGanz + 19) % 100)));
        EXPECT_EQ(meldungen, 1) << "the memory-error box once";
        EXPECT_EQ(log.zeilen(QStringLiteral("EAIndex:%1 ").arg(schlecht)).size(), 2)
            << log.zeilen().join('\n').toStdString();
        EXPECT_EQ(log.zeilen(QStringLiteral("EAIndex:%1 Wert=300  Werte= 300 | 300 | -301: nicht beschreibbar (")
                                 .arg(schlecht))
                      .size(),
                  1);
        EXPECT_EQ(log.zeilen(QStringLiteral("EAIndex:%1 Wert=300 nachgeholt").arg(schlecht)).size(), 1);
        EXPECT_FALSE(log.enthaelt(QStringLiteral("EEPROM"))) << "the device itself never refused a write";
    }
}

// A direct store of a word the file refuses is kept the same way: the word
// refuses peers' writes, the device takes its other words, and once the
// file takes the word the kept value is made; a direct store that
// succeeds on the word makes it writable at once.
TEST_F(EaStack, DirectStoreOfAWordThatCannotBeWrittenIsKeptAndMade)
{
    const T_INTEGER16 schlecht = T_INTEGER16(3 * dr_parameter[INTERVALL_CV].earom_adr);
    for (bool direktZurueck : {false, true}) {
        SCOPED_TRACE(direktZurueck ? "a direct store once the file is whole" : "the trial");
        SetzeParameterZurueck();
        ReglerInitState = 3;
        EepromMitSchlechtenWorten eeprom(2 * schlecht);
        EXPECT_FALSE(put_parameter(INTERVALL_CV, 0, 9, SPEICHERN_SOFORT, FALSE));
        EXPECT_EQ(err8.exchange(0), 1);
        EXPECT_FALSE(bFkt_EaromSchreibbar(schlecht));
        EXPECT_TRUE(bFkt_EaromSchreibbar(W));
        EXPECT_TRUE(put_parameter(INTERVALL_CV, 0, 10, SPEICHERN_ODER_ABLEHNEN, FALSE));
        EXPECT_FALSE(put_parameter(SOLLWERT1, 0, 55, SPEICHERN_ODER_ABLEHNEN, FALSE));
        for (int t = 0; t < 30; ++t)
            SpeicherTakt();
        EXPECT_EQ(imGeraet(SOLLWERT1), tripel(55));
        eeprom.Wiederherstellen();
        if (direktZurueck)
            EXPECT_FALSE(earom_store(schlecht, 11));
        else
            vFkt_SchreibbarkeitPruefen();
        EXPECT_TRUE(bFkt_EaromSchreibbar(schlecht));
        EXPECT_EQ(i16Fkt_EAStackNachzuholen(), 0);
        EXPECT_EQ(imGeraet(INTERVALL_CV), tripel(direktZurueck ? 11 : 9));
    }
}

namespace {

// While it lives, the first log line that contains TEIL runs TUN before it
// is passed on, in the thread that logs it: a seam in the middle of a
// store, whose lines come from under its writer lock.
class BeiLogZeile {
public:
    BeiLogZeile(const QString &teil, std::function<void()> tun)
    {
        teil_ = teil;
        tun_ = std::move(tun);
        davor_ = qInstallMessageHandler(&BeiLogZeile::zeile);
    }
    ~BeiLogZeile()
    {
        qInstallMessageHandler(davor_);
        tun_ = nullptr;
    }
    BeiLogZeile(const BeiLogZeile &) = delete;
    BeiLogZeile &operator=(const BeiLogZeile &) = delete;
    // Whether the line came (and TUN ran).
    static bool gekommen() { return !tun_; }

private:
    static void zeile(QtMsgType typ, const QMessageLogContext &ort, const QString &text)
    {
        if (tun_ && text.contains(teil_)) {
            const std::function<void()> tun = std::move(tun_);
            tun_ = nullptr;
            tun();
        }
        davor_(typ, ort, text);
    }
    static inline QString teil_;
    static inline std::function<void()> tun_;
    static inline QtMessageHandler davor_ = nullptr;
};

} // namespace

// A queued store that fails, and another thread's word write that succeeds
// on the device before the writer decides to keep the failed value (here:
// the device back and word 0 written, from the log line of the failure):
// the value is kept and made, not dropped because the device is known
// writable again by then.
TEST_F(EaStack, FailedStoreIsKeptThoughTheDeviceTakesAnotherWriteBeforeTheDecision)
{
    put_parameter(SOLLWERT1, 0, 43, SPEICHERN, FALSE);
    const QString datei = EaromDateiName();
    ASSERT_TRUE(QFile::rename(datei, datei + ".weg"));
    {
        BeiLogZeile zurueck(QStringLiteral("earom_store EAIndex"), [&] {
            ASSERT_TRUE(QFile::rename(datei + ".weg", datei));
            EXPECT_FALSE(earom_write(0, earom_read(0)));
        });
        EXPECT_TRUE(main_EAStack());
        EXPECT_TRUE(BeiLogZeile::gekommen());
    }
    ASSERT_TRUE(QFile::exists(datei));
    EXPECT_TRUE(bFkt_EaromGeraetSchreibbar(W)) << "the device was written between the failure and the decision";
    EXPECT_EQ(i16Fkt_EAStackNachzuholen(), 1) << "kept, not dropped";
    vFkt_SchreibbarkeitPruefen();
    EXPECT_EQ(i16Fkt_EAStackNachzuholen(), 0);
    EXPECT_EQ(imGeraet(SOLLWERT1), tripel(43));
}

// A newer value of a kept store's word that comes while the storage
// thread's trial runs (here: after the trial took the kept stores and made
// the first, before it makes the second): the trial makes the value it
// took, and the newer one is stored after it, not dropped with it.
TEST_F(EaStack, ValueComingWhileItsKeptStoreIsTriedIsStoredAfterIt)
{
    const QString datei = EaromDateiName();
    ASSERT_TRUE(QFile::rename(datei, datei + ".weg"));
    put_parameter(SOLLWERT1, 0, 52, SPEICHERN_SOFORT, FALSE);
    put_parameter(TV_H, 0, 35, SPEICHERN_SOFORT, FALSE);
    ASSERT_EQ(i16Fkt_EAStackNachzuholen(), 2);
    ASSERT_TRUE(QFile::rename(datei + ".weg", datei));
    {
        BeiLogZeile neuer(QStringLiteral("EAIndex: 30 Wert=52 nachgeholt"),
                          [] { put_parameter(TV_H, 0, 36, SPEICHERN, FALSE); });
        vFkt_SchreibbarkeitPruefen();
        ASSERT_TRUE(BeiLogZeile::gekommen());
    }
    EXPECT_EQ(imGeraet(TV_H), tripel(35)) << "the trial made the value it took";
    EXPECT_EQ(i16Fkt_GetEaromZielwert(T_INTEGER16(3 * dr_parameter[TV_H].earom_adr)), 36);
    for (int t = 0; t < 3; ++t)
        SpeicherTakt();
    EXPECT_EQ(i16Fkt_EAStackAnzahl() + i16Fkt_EAStackNachzuholen(), 0);
    EXPECT_EQ(imGeraet(SOLLWERT1), tripel(52));
    EXPECT_EQ(imGeraet(TV_H), tripel(36));
}

// A direct store of a word the file refuses, while an older value of the
// word waits in the queue: the direct store's value is kept and made once
// the word can be written, not the older one.
TEST_F(EaStack, FailedDirectStoreKeepsItsValueOverAnOlderQueuedOne)
{
    const T_INTEGER16 schlecht = T_INTEGER16(3 * dr_parameter[INTERVALL_CV].earom_adr);
    EepromMitSchlechtenWorten eeprom(2 * schlecht);
    put_parameter(INTERVALL_CV, 0, 11, SPEICHERN, FALSE);
    put_parameter(INTERVALL_CV, 0, 12, SPEICHERN_SOFORT, FALSE);
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0);
    EXPECT_EQ(i16Fkt_EAStackNachzuholen(), 1);
    EXPECT_EQ(i16Fkt_GetEaromZielwert(schlecht), 12);
    eeprom.Wiederherstellen();
    CheckStackCountDelay();
    EXPECT_EQ(imGeraet(INTERVALL_CV), tripel(12));
}

// 400 failed stores kept already (external EEPROM, words the file cannot
// grow to): a queued store of another such word fails and cannot be kept;
// a newer value of its word that came while it was being stored waits on
// in the queue, and so does a direct store's value that fails after it.
// The store's line names the external word as its other lines do. Once the
// file takes every word, the last value reaches it.
TEST_F(EaStack, FailedStoreWithNoRoomToKeepItLosesNoNewerValueOfItsWord)
{
    constexpr int schnitt = 6000; // external words from here on fail
    const auto wort =
        T_INTEGER16(EXT_EAROM_INDEX + 1200 + 375 * 15 + 3 * (dr_parameter[VALVE_DT_X].earom_adr - 1000));
    ASSERT_GT(wort - EXT_EAROM_INDEX, schnitt + EA_STACK_SLOTS);
    EepromMitSchlechtenWorten eeprom(2 * schnitt, ExtEaromDateiName());
    for (int i = 0; i < EA_STACK_SLOTS; ++i)
        ASSERT_TRUE(earom_store(T_INTEGER16(EXT_EAROM_INDEX + schnitt + i), T_INTEGER16(i)));
    ASSERT_EQ(i16Fkt_EAStackNachzuholen(), EA_STACK_SLOTS);
    LogMitschnitt log;

    const T_INTEGER16 dt = rz[15].anz_parameter[VALVE_DT_X];
    put_parameter(VALVE_DT_X, 15, T_INTEGER16(dt + 1), SPEICHERN, FALSE);
    {
        BeiLogZeile neuer(QStringLiteral("Ext. EAIndex:%1 Wert=%2  Werte=").arg(wort - EXT_EAROM_INDEX).arg(dt + 1),
                          [&] { put_parameter(VALVE_DT_X, 15, T_INTEGER16(dt + 2), SPEICHERN, FALSE); });
        EXPECT_TRUE(main_EAStack());
        ASSERT_TRUE(BeiLogZeile::gekommen());
    }
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 1) << "the newer value waits on";
    EXPECT_EQ(i16Fkt_GetEaromZielwert(wort), dt + 2);

    EXPECT_TRUE(earom_store(wort, T_INTEGER16(dt + 3)));
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 1);
    EXPECT_EQ(i16Fkt_GetEaromZielwert(wort), dt + 3) << "the waiting entry takes the direct store's value";
    EXPECT_EQ(log.zeilen(QStringLiteral("earom_store Ext. EAIndex:%1 Wert=%2 nicht nachholbar")
                             .arg(wort - EXT_EAROM_INDEX)
                             .arg(dt + 3))
                  .size(),
              1)
        << log.zeilen().join('\n').toStdString();

    eeprom.Wiederherstellen();
    CheckStackCountDelay();
    EXPECT_EQ(i16Fkt_EAStackAnzahl() + i16Fkt_EAStackNachzuholen(), 0);
    EXPECT_EQ(imGeraet(VALVE_DT_X, 15), tripel(T_INTEGER16(dt + 3)));
}

// ---- The journal of a collected set at the start ----

namespace {

QString journalPfad() { return platform::applicationDir() + QStringLiteral("/EaSammel.dat"); }

QByteArray leseDatei(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schreibeDatei(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << pfad.toStdString();
    ASSERT_EQ(f.write(inhalt), inhalt.size());
}

// Both EEPROM files.
using Eeproms = std::pair<QByteArray, QByteArray>;
Eeproms leseEeproms() { return {leseDatei(EaromDateiName()), leseDatei(ExtEaromDateiName())}; }

// The files put in place, the devices read anew.
void lade(const Eeproms &e)
{
    schreibeDatei(EaromDateiName(), e.first);
    schreibeDatei(ExtEaromDateiName(), e.second);
    LeseEaromToRAM();
    LeseExtEaromToRAM();
}

// A start on the files as they stand: the devices read anew, then the
// journal's turn.
void starteMit(const Eeproms &e)
{
    lade(e);
    vFkt_EAStackJournalNachholen();
}

// The journal's lines (without CR LF and check field) put together again
// as the unit writes them: each line's check field, the end line's count
// of record lines and CRC over everything before it.
QByteArray baueJournal(const QList<QByteArray> &saetze, int herkunftZeilen)
{
    QByteArray inhalt;
    for (const QByteArray &s : saetze)
        inhalt += s + sFkt_PruefFeld(s).toLatin1() + "\r\n";
    const QByteArray ende = QString::asprintf("Ende:%04d:%05u:", herkunftZeilen,
                                              unsigned(u16Fkt_Crc16(reinterpret_cast<const T_UNSIGNED8 *>(inhalt.constData()),
                                                                    T_UNSIGNED16(inhalt.size()))))
                                .toLatin1();
    return inhalt + ende + sFkt_PruefFeld(ende).toLatin1() + "\r\n";
}

// The journal's lines up to the end line, each without check field.
QList<QByteArray> saetzeDes(const QByteArray &journal)
{
    QList<QByteArray> s;
    for (const QByteArray &z : journal.split('\n')) {
        if (z.isEmpty() || z.startsWith("Ende:"))
            continue;
        s.push_back(z.left(z.size() - 5));
    }
    return s;
}

// The mark of the set in the main EEPROM (words SATZ_MARKE_WORT to + 2) as
// a start decides it: 0 for none, or erased.
T_INTEGER16 markeIn(const Eeproms &e)
{
    const auto wort = [&](int n) {
        const int b = 2 * (SATZ_MARKE_WORT + n);
        return T_INTEGER16(T_UNSIGNED16(T_UNSIGNED8(e.first[b])) | T_UNSIGNED16(T_UNSIGNED8(e.first[b + 1])) << 8);
    };
    const sTripelEntscheid m = stFkt_EntscheideTripel(wort(0), wort(1), wort(2), 0);
    return m.befund == TRIPEL_ERSATZ ? T_INTEGER16(0) : m.wert;
}

// Both files with the mark's words blanked: what the parameters hold.
Eeproms ohneMarke(const Eeproms &e) { return {OhneSatzMarke(e.first), e.second}; }

// A recipe applied as its screen applies it: true when taken; refused, it
// names the parameter memory as its reason.
bool RezeptAnwenden(const QString &pfad)
{
    QString grund;
    const bool ok = bFkt_WerkzeugAnwenden(pfad, &grund);
    EXPECT_TRUE(ok || grund == sFkt_DfText(T122_DIALOG_Err8Fehlermeldung, DF_ERSTE_ZEILE)) << grund.toStdString();
    return ok;
}

class EaStackJournal : public EaStack {
protected:
    Eeproms vorher, gesichert, nachher; // before the set, with its journal and mark, after its store
    QByteArray journal;                 // as the unit wrote it
    QList<QByteArray> saetze;
    int herkunft = 0;
    T_INTEGER16 marke = 0;

    void SetUp() override
    {
        EaStack::SetUp();
        ASSERT_TRUE(QDir().mkpath(platform::applicationDir()));
        QFile::remove(journalPfad() + QStringLiteral(".verworfen"));
        // Flow values that a change of the flow unit converts, from the
        // units RAM holds (not those an earlier test left remembered).
        vFkt_EinheitenMerken();
        BelegeRundeWerte();
        CheckStackCountDelay();
        vorher = leseEeproms();
        // A flow unit change as a peer makes it: the unit and every flow
        // value converted, collected as one set with its journal and mark.
        ASSERT_TRUE(put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 2, SPEICHERN_ODER_ABLEHNEN, true, true));
        journal = leseDatei(journalPfad());
        ASSERT_FALSE(journal.isEmpty());
        gesichert = leseEeproms();
        ASSERT_EQ(ohneMarke(gesichert), ohneMarke(vorher)) << "nothing but the mark stored before the set's step";
        marke = markeIn(gesichert);
        ASSERT_NE(marke, 0);
        ASSERT_EQ(journal.mid(15, 5).toInt(), marke) << "the journal names its mark";
        main_EAStack();
        nachher = leseEeproms();
        ASSERT_FALSE(QFile::exists(journalPfad()));
        ASSERT_EQ(markeIn(nachher), 0) << "cleared with the journal";
        ASSERT_NE(ohneMarke(nachher), ohneMarke(vorher));
        saetze = saetzeDes(journal);
        herkunft = int(journal.count('\n')) - 2 - saetze.first().mid(10, 4).toInt();
        ASSERT_GE(saetze.first().mid(10, 4).toInt(), 3) << journal.toStdString();
        err8 = 0;
    }

    void TearDown() override
    {
        OrdnerSperren(platform::applicationDir(), false);
        for (const QString &p : {journalPfad(), journalPfad() + QStringLiteral(".verworfen")}) {
            QDir(p).removeRecursively();
            QFile::remove(p);
        }
    }

    // The word line of INDEX (its word index), -1 when none.
    int zeileDes(T_INTEGER16 index) const
    {
        for (int i = 1; i < saetze.size(); ++i)
            if (saetze[i].left(5).toInt() == index)
                return i;
        return -1;
    }

    // The journal's lines with the word lines ZEILEN left out (the count
    // in the head line follows), put together as the unit writes them.
    QByteArray ohneZeilen(const std::vector<int> &zeilen) const
    {
        QList<QByteArray> s;
        const int n = saetze.first().mid(10, 4).toInt();
        for (int i = 0; i < saetze.size(); ++i)
            if (std::find(zeilen.begin(), zeilen.end(), i) == zeilen.end())
                s.push_back(saetze[i]);
        s[0] = saetze.first().left(10) + QByteArray::number(n - int(zeilen.size())).rightJustified(4, '0')
               + saetze.first().mid(14);
        return baueJournal(s, herkunft);
    }
};

} // namespace

// Each form of journal a start may find, over the EEPROM as a stop may
// leave it: the set is stored while the EEPROM holds the mark it was made
// with (its journal and mark written, before its step or in the middle of
// it), whole, and nothing moves otherwise: a journal that outlived its set
// (a value set back since), one put back after a round trip, one of
// another set, one whose values and unit do not go together, or one that
// is damaged is refused and kept, with the store error; the mark is
// cleared. The earlier build's journal, without a mark, is stored over the
// state it was made over only. None is stored twice.
TEST_F(EaStackJournal, AStartStoresTheSetOnlyWhileItsMarkStandsAndRefusesEveryOtherJournal)
{
    const T_INTEGER16 einheit = T_INTEGER16(3 * dr_parameter[DURCHFLUSS_EINHEITEN].earom_adr);
    const int einheitZeile = zeileDes(einheit);
    ASSERT_GT(einheitZeile, 0);
    const int n = saetze.first().mid(10, 4).toInt();
    const int wertZeile = einheitZeile == 1 ? 2 : 1; // a converted flow value
    // The EEPROM with the first half of the set's words stored, as a stop
    // in the set's step leaves it.
    Eeproms halb;
    {
        lade(gesichert);
        for (int i = 1; i <= n / 2; ++i)
            earom_store_tripel(T_INTEGER16(saetze[i].left(5).toInt()), T_INTEGER16(saetze[i].mid(6, 6).toInt()));
        halb = leseEeproms();
    }
    // The set stored, then one of its values set back to what it was
    // before the set (the operator's later change).
    Eeproms zurueck;
    {
        lade(nachher);
        earom_store_tripel(T_INTEGER16(saetze[wertZeile].left(5).toInt()), T_INTEGER16(saetze[wertZeile].mid(13, 6).toInt()));
        zurueck = leseEeproms();
    }
    // The set stored, then its unit written again (neither before nor after).
    Eeproms danach;
    {
        lade(nachher);
        earom_store_tripel(einheit, 0);
        danach = leseEeproms();
    }
    // Another set's mark.
    QList<QByteArray> fremd = saetze;
    fremd[0] = saetze.first().left(15) + QByteArray::number(marke == 32767 ? 1 : marke + 1).rightJustified(5, '0')
               + saetze.first().mid(20);
    // Every converted value without its unit, and the unit without them.
    std::vector<int> werteZeilen;
    for (int i = 1; i <= n; ++i)
        if (i != einheitZeile)
            werteZeilen.push_back(i);
    // The earlier builds' forms: "EaSammel2:%04d:" with the values before,
    // "EaSammel:%04d:" with index and value only.
    QList<QByteArray> zweiSaetze{"EaSammel2:" + saetze.first().mid(10, 5)};
    QList<QByteArray> altSaetze{"EaSammel:" + saetze.first().mid(10, 5)};
    for (int i = 1; i < saetze.size(); ++i) {
        zweiSaetze.push_back(saetze[i]);
        altSaetze.push_back(i <= n ? saetze[i].left(13) : saetze[i]);
    }
    QByteArray schlechtesPruefFeld = journal;
    const int pf = journal.indexOf("\r\n") + 2 + 16;
    schlechtesPruefFeld[pf] = schlechtesPruefFeld[pf] == '0' ? '1' : '0';

    const struct {
        const char *wie;
        QByteArray inhalt; // "dir": a folder in its place
        const Eeproms *ueber, *soll;
        const char *log;
    } faelle[] = {
        {"intact, nothing stored yet", journal, &gesichert, &nachher, "nachgeholt"},
        {"intact, half stored", journal, &halb, &nachher, "nachgeholt"},
        {"outlived its set, nothing written since", journal, &nachher, &nachher, "gehoert zu keinem offenen Satz"},
        {"outlived its set, a value set back since", journal, &zurueck, &zurueck, "gehoert zu keinem offenen Satz"},
        {"put back after a round trip", journal, &vorher, &vorher, "gehoert zu keinem offenen Satz"},
        {"another set's mark", baueJournal(fremd, herkunft), &halb, &halb, "gehoert zu keinem offenen Satz"},
        {"the values without their unit", ohneZeilen({einheitZeile}), &gesichert, &gesichert, "Werte in Einheit"},
        {"the unit without its values", ohneZeilen(werteZeilen), &gesichert, &gesichert,
         "wechselt ohne umgerechnete Werte"},
        {"truncated", journal.left(journal.size() / 2), &halb, &halb, "verworfen ("},
        {"a bad check field", schlechtesPruefFeld, &halb, &halb, "verworfen (Zeile 2"},
        {"the earlier build's, over the state it was made over", baueJournal(zweiSaetze, herkunft), &vorher, &nachher,
         "nachgeholt"},
        {"the earlier build's, a word written since", baueJournal(zweiSaetze, herkunft), &danach, &danach,
         "seither geschrieben"},
        {"the first build's, without the stored values", baueJournal(altSaetze, herkunft), &halb, &halb,
         "altes Format"},
        {"empty", QByteArray(), &halb, &halb, "verworfen (nicht lesbar"},
        {"a folder in its place", "dir", &halb, &halb, "verworfen (nicht lesbar"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.wie);
        TearDown();
        if (f.inhalt == "dir")
            ASSERT_TRUE(QDir().mkpath(journalPfad()));
        else
            schreibeDatei(journalPfad(), f.inhalt);
        LogMitschnitt log;
        err8 = 0;
        starteMit(*f.ueber);
        EXPECT_TRUE(ohneMarke(leseEeproms()) == ohneMarke(*f.soll)) << "stored words moved\n"
                                                                    << log.zeilen().join('\n').toStdString();
        EXPECT_EQ(markeIn(leseEeproms()), 0) << "a mark left";
        EXPECT_TRUE(log.enthaelt(QString::fromLatin1(f.log))) << log.zeilen().join('\n').toStdString();
        const bool gespeichert = f.soll == &nachher && f.ueber != &nachher;
        EXPECT_EQ(int(err8), gespeichert ? 0 : 1) << "the store error";
        EXPECT_FALSE(QFileInfo::exists(journalPfad())) << "the journal found again at the next start";
        EXPECT_EQ(QFileInfo::exists(journalPfad() + QStringLiteral(".verworfen")), !gespeichert) << "kept";
        // The next start stores nothing again.
        const Eeproms jetzt = leseEeproms();
        starteMit(jetzt);
        EXPECT_TRUE(leseEeproms() == jetzt);
    }
}

// With the application folder taking no new entry the journal cannot be
// removed: the start stores its set once and clears its mark, says so with
// the store error and takes no set meanwhile; the next start refuses the
// journal and moves nothing; once the folder takes entries again the
// storage thread's look removes it, and sets are taken again.
TEST_F(EaStackJournal, AJournalThatCannotBeRemovedLosesItsMarkAndIsRemovedOnceItCanBe)
{
    schreibeDatei(journalPfad(), journal);
    if (!OrdnerSperren(platform::applicationDir(), true))
        FAIL() << "the folder cannot be made to refuse new entries here: the case cannot run, and must not pass unseen";
    LogMitschnitt log;
    starteMit(gesichert);
    EXPECT_TRUE(leseEeproms() == nachher);
    EXPECT_TRUE(log.enthaelt(QStringLiteral("EaSammel.dat nicht entfernt"))) << log.zeilen().join('\n').toStdString();
    EXPECT_EQ(int(err8.exchange(0)), 1);
    ASSERT_TRUE(QFile::exists(journalPfad()));
    QString grund;
    EXPECT_FALSE(bFkt_EAStackSatzMoeglich(&grund));

    // A value of the set set back, then a start: the journal is not stored over it.
    const T_INTEGER16 wort = T_INTEGER16(saetze[1].left(5).toInt());
    earom_store_tripel(wort, T_INTEGER16(saetze[1].mid(13, 6).toInt()));
    const Eeproms zurueck = leseEeproms();
    starteMit(zurueck);
    EXPECT_TRUE(leseEeproms() == zurueck) << log.zeilen().join('\n').toStdString();
    EXPECT_TRUE(log.enthaelt(QStringLiteral("gehoert zu keinem offenen Satz")));
    EXPECT_EQ(int(err8.exchange(0)), 1);

    OrdnerSperren(platform::applicationDir(), false);
    vFkt_EAStackJournalPflegen();
    EXPECT_FALSE(QFile::exists(journalPfad())) << log.zeilen().join('\n').toStdString();
    EXPECT_TRUE(bFkt_EAStackSatzMoeglich(&grund)) << grund.toStdString();
}

// A unit change asked by a peer while its journal cannot be written (a
// folder in its place, or the application folder taking no new entry) is
// refused with nothing changed: the RAM image, the queue, the EEPROM; the
// same change is taken once the journal can be written again.
TEST_F(EaStackJournal, AUnitChangeWhoseJournalCannotBeWrittenIsRefusedWithNothingChanged)
{
    // In m3/h now (the fixture's change), back to l/min.
    for (const char *wie : {"a folder in the journal's place", "the folder takes no new entry"}) {
        SCOPED_TRACE(wie);
        if (wie[0] == 'a') {
            ASSERT_TRUE(QDir().mkpath(journalPfad()));
        } else if (!OrdnerSperren(platform::applicationDir(), true)) {
            ADD_FAILURE() << "the folder cannot be made to refuse new entries here";
            continue;
        }
        const ParameterAbbild bild = LeseParameterAbbild();
        LogMitschnitt log;
        EXPECT_FALSE(put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 1, SPEICHERN_ODER_ABLEHNEN, true, true));
        EXPECT_EQ(put_parameter(DURCHFLUSS_EINHEITEN, 0, 1, SPEICHERN_ODER_ABLEHNEN, FALSE), TRUE) << "Modbus's way";
        EXPECT_FALSE(bFkt_SpeicherNimmt({{DURCHFLUSS_EINHEITEN, 0, 1}}));
        EXPECT_TRUE(bFkt_SpeicherNimmt({{DURCHFLUSS_EINHEITEN, 0, 2}})) << "no change, nothing to journal";
        EXPECT_EQ(AbbildText(AbbildAenderungen(bild, LeseParameterAbbild(), true)), " nothing");
        EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0);
        CheckStackCountDelay();
        EXPECT_TRUE(leseEeproms() == nachher) << "stored words moved";
        EXPECT_TRUE(log.enthaelt(QStringLiteral("Einheitenwechsel abgewiesen"))) << log.zeilen().join('\n').toStdString();
        TearDown();
    }
    ASSERT_TRUE(put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 1, SPEICHERN_ODER_ABLEHNEN, true, true));
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(DURCHFLUSS_EINHEITEN, 0, LESE_EAROM_WERT), 1);
    EXPECT_TRUE(ohneMarke(leseEeproms()) == ohneMarke(vorher)) << "there and back leaves every stored word";
}

// Every way in that stores many values as one set (the screens' unit
// change, the backup set saved, the reset to initial values, Init EEPROM,
// the info screen's factory reset, the import of a set, a recipe) is
// refused while the set could not be kept whole, with nothing changed:
// its journal cannot be written, an EEPROM file takes no write, or a word
// waits for its file. RAM, the queue and the EEPROM stand, the refusal is
// logged and the operator told (the parameter memory message, or the
// recipe's own error). Once the store can keep it the same way in stores
// its set.
TEST_F(EaStackJournal, EverySetThatCouldNotBeKeptWholeIsRefusedWithNothingChanged)
{
    UsbStick stick;
    const QString rezepte = platform::applicationDir() + QStringLiteral("/rezepte_test");
    ASSERT_TRUE(QDir().mkpath(rezepte));
    QString rezept; // the recipe file of the row
    const struct {
        const char *weg;
        std::function<bool()> tun; // true: taken, as its caller sees it
        bool meldet;               // the parameter memory message (err8)
        bool sagtEs;               // its result tells (a command's is always false)
    } wege[] = {
        {"the screens' unit change",
         [] { return put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 1, SPEICHERN, true, false); }, true, true},
        {"the backup set saved",
         [] { return put_parameter_pre(PARAMETER_STORE, 0, 1, SPEICHERN, true, false); }, true, false},
        {"the reset to initial values",
         [] { return put_parameter_pre(PARAMETER_STORE, 0, 3, SPEICHERN, true, false); }, true, false},
        {"Init EEPROM",
         [] { return put_parameter_pre(IEA, 0, 1, SPEICHERN, true, false); }, true, false},
        {"the info screen's factory reset", [] { return bFkt_WerksReset(); }, true, true},
        {"an import", [] { return LeseParametersatz2(nullptr) == 0; }, true, true},
        {"a recipe",
         [&] { return RezeptAnwenden(rezepte + QLatin1Char('/') + rezept); },
         true, true},
    };
    // Each way the store could not keep a set whole: set up, and undone.
    std::optional<UnbeschreibbaresEeprom> geraet;
    const T_INTEGER16 externesWort = T_INTEGER16(EXT_EAROM_INDEX + 3 * 40);
    const struct {
        const char *wie, *grund;
        std::function<void()> an, aus;
    } ursachen[] = {
        {"a folder in the journal's place", "EaSammel.dat nicht schreibbar",
         [] { ASSERT_TRUE(QDir().mkpath(journalPfad())); }, [] { QDir(journalPfad()).removeRecursively(); }},
        {"the application folder taking no new entry", "EaSammel.dat nicht schreibbar",
         [] {
             ASSERT_TRUE(OrdnerSperren(platform::applicationDir(), true))
                 << "the folder cannot be made to refuse new entries here: the case cannot run, and must not pass "
                    "unseen";
         },
         [] { OrdnerSperren(platform::applicationDir(), false); }},
        {"the main EEPROM file gone", "EEPROM nicht beschreibbar", [&] { geraet.emplace(false); },
         [&] { geraet.reset(); }},
        {"the external EEPROM file gone", "externes EEPROM nicht beschreibbar",
         [&] {
             QFile::rename(ExtEaromDateiName(), ExtEaromDateiName() + QStringLiteral(".weg"));
         },
         [&] { QFile::rename(ExtEaromDateiName() + QStringLiteral(".weg"), ExtEaromDateiName()); }},
        {"an external word waiting for its file", "1 Worte warten auf ihr EEPROM",
         [&] {
             // Stored (the value it holds) while the file was gone: kept,
             // until a trial makes it; the device takes writes again.
             QFile::rename(ExtEaromDateiName(), ExtEaromDateiName() + QStringLiteral(".weg"));
             earom_store(externesWort, ext_earom_read(3 * 40));
             QFile::rename(ExtEaromDateiName() + QStringLiteral(".weg"), ExtEaromDateiName());
             ext_earom_write(0, ext_earom_read(0));
             ASSERT_EQ(i16Fkt_EAStackNachzuholen(), 1);
         },
         [] { vFkt_SchreibbarkeitPruefen(); }},
    };
    for (const auto &u : ursachen) {
        for (const auto &w : wege) {
            SCOPED_TRACE(std::string(u.wie) + ", " + w.weg);
            // The set's sources hold the values of now (m3/h, the fixture's
            // change, back where an earlier row changed it); then the set
            // point and a control parameter move, so that every way in has
            // something to store.
            if (para(DURCHFLUSS_EINHEITEN) != 2)
                ASSERT_TRUE(put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 2, SPEICHERN, true, false));
            stick.Schreibe(QStringLiteral("LogPara.bin"), baFkt_ParametersatzDatei());
            rezept.clear();
            ASSERT_TRUE(bFkt_WerkzeugSpeichern(rezepte, rezept, QStringLiteral("Test"), false,
                                               QDateTime(QDate(2026, 1, 5), QTime(8, 0))));
            SchreibeZweitenParameterSatz();
            put_parameter(SOLLWERT1, 0, T_INTEGER16(para(SOLLWERT1) + 7), SPEICHERN_SOFORT, FALSE);
            put_parameter(XP_H, 0, T_INTEGER16(para(XP_H) + 5), SPEICHERN_SOFORT, FALSE);
            CheckStackCountDelay();
            const Eeproms davor = leseEeproms();

            u.an();
            const ParameterAbbild bild = LeseParameterAbbild();
            err8 = 0;
            {
                LogMitschnitt log;
                const bool genommen = w.tun();
                EXPECT_FALSE(genommen && w.sagtEs);
                EXPECT_TRUE(log.enthaelt(QStringLiteral("abgewiesen: ") + QString::fromLatin1(u.grund)))
                    << log.zeilen().join('\n').toStdString();
            }
            EXPECT_EQ(int(err8), w.meldet ? 1 : 0) << "the operator's message";
            EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0);
            EXPECT_EQ(AbbildText(AbbildAenderungen(bild, LeseParameterAbbild(), true)), " nothing");
            u.aus();
            CheckStackCountDelay();
            const Eeproms jetzt = leseEeproms();
            EXPECT_TRUE(ohneMarke(jetzt) == ohneMarke(davor)) << "stored words moved";
            EXPECT_FALSE(QFile::exists(journalPfad()));

            TearDown();
            err8 = 0;
            LogMitschnitt log;
            EXPECT_TRUE(w.tun() || !w.sagtEs);
            CheckStackCountDelay();
            EXPECT_FALSE(ohneMarke(leseEeproms()) == ohneMarke(davor)) << "taken once the store can keep it: nothing stored";
            EXPECT_FALSE(log.enthaelt(QStringLiteral("abgewiesen"))) << log.zeilen().join('\n').toStdString();
        }
    }
}

namespace {

// While it lives, no file of the process may grow beyond BYTES (a medium
// that takes a few bytes and not a few KB): a write beyond fails (EFBIG),
// the signal it raises is ignored.
class DateiGroesseBegrenzt {
public:
    explicit DateiGroesseBegrenzt(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &vorher_);
        signal_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit r = vorher_;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~DateiGroesseBegrenzt()
    {
        setrlimit(RLIMIT_FSIZE, &vorher_);
        ::signal(SIGXFSZ, signal_);
    }

private:
    rlimit vorher_{};
    sighandler_t signal_{};
};

} // namespace

// A set whose journal cannot be written when it is collected, although the
// store said it could before the set began (the probe's two bytes fit, the
// journal's KB do not): refused then, never answered as taken, RAM put
// back as the store holds it, nothing stored, no mark left; the store
// error reported. Then taken once the journal fits.
TEST_F(EaStackJournal, ASetWhoseJournalFailsAfterItsCheckIsRefusedAndRamPutBack)
{
    UsbStick stick;
    const QString rezepte = platform::applicationDir() + QStringLiteral("/rezepte_test");
    ASSERT_TRUE(QDir().mkpath(rezepte));
    QString rezept;
    const struct {
        const char *weg;
        std::function<bool()> tun; // true: taken, as its caller sees it
    } wege[] = {
        {"a peer's unit change",
         [] { return put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 1, SPEICHERN_ODER_ABLEHNEN, true, true); }},
        {"the screens' unit change",
         [] { return put_parameter_pre(DURCHFLUSS_EINHEITEN, 0, 1, SPEICHERN, true, false); }},
        {"an import", [] { return LeseParametersatz2(nullptr) == 0; }},
        {"a recipe",
         [&] { return RezeptAnwenden(rezepte + QLatin1Char('/') + rezept); }},
    };
    for (const auto &w : wege) {
        SCOPED_TRACE(w.weg);
        // An import and a recipe of the state before the fixture's change (l/min).
        starteMit(vorher);
        init_ram();
        stick.Schreibe(QStringLiteral("LogPara.bin"), baFkt_ParametersatzDatei());
        rezept.clear();
        ASSERT_TRUE(bFkt_WerkzeugSpeichern(rezepte, rezept, QStringLiteral("Test"), false,
                                           QDateTime(QDate(2026, 1, 5), QTime(8, 0))));
        starteMit(nachher);
        init_ram();
        const Eeproms davor = leseEeproms();
        const ParameterAbbild bild = LeseParameterAbbild();
        err8 = 0;
        bool genommen = true;
        {
            LogMitschnitt log;
            // Set once the set's values are made, before they are collected.
            std::optional<DateiGroesseBegrenzt> grenze;
            EinheitenHaken haken([&](int schritt) {
                if (schritt == 3 && !grenze)
                    grenze.emplace(64);
            });
            genommen = w.tun();
            grenze.reset();
            EXPECT_TRUE(log.enthaelt(QStringLiteral("Werte ohne Journal"))) << log.zeilen().join('\n').toStdString();
            EXPECT_TRUE(log.enthaelt(QStringLiteral("Satz abgewiesen"))) << log.zeilen().join('\n').toStdString();
        }
        EXPECT_FALSE(genommen) << "answered as taken without a journal";
        EXPECT_EQ(int(err8), 1);
        EXPECT_EQ(AbbildText(AbbildAenderungen(bild, LeseParameterAbbild(), true)), " nothing");
        EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0);
        CheckStackCountDelay();
        EXPECT_TRUE(leseEeproms() == davor) << "stored words moved";
        EXPECT_FALSE(QFile::exists(journalPfad()));

        err8 = 0;
        EXPECT_TRUE(w.tun());
        CheckStackCountDelay();
        EXPECT_EQ(get_parameter(DURCHFLUSS_EINHEITEN, 0, LESE_EAROM_WERT), 1);
        EXPECT_EQ(int(err8), 0);
    }
}

// A peer's write while the EEPROM file has been made immutable since its
// last write is refused before it is answered, not taken and then lost:
// the store asks the file first.
TEST_F(EaStack, APeersWriteIsRefusedWhenTheEepromFileHasBecomeImmutable)
{
    const QByteArray name = QFile::encodeName(EaromDateiName());
    const auto unveraenderlich = [&](bool ja) {
        const int fd = ::open(name.constData(), O_RDONLY);
        int flags = 0;
        bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = ja ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0)
            ::close(fd);
        return ok;
    };
    if (!unveraenderlich(true))
        FAIL() << "no right to make a file immutable here: the case cannot run, and must not pass unseen";
    const T_INTEGER32 alt = get_parameter(SOLLWERT2, 0, LESE_RAM);
    const T_BOOL abgelehnt = put_parameter(SOLLWERT2, 0, T_INTEGER16(alt + 5), SPEICHERN_ODER_ABLEHNEN, FALSE);
    unveraenderlich(false);
    EXPECT_EQ(abgelehnt, TRUE);
    EXPECT_EQ(get_parameter(SOLLWERT2, 0, LESE_RAM), alt);
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0);
    // Once the file takes writes again (the storage thread's trial), so does the store.
    vFkt_SchreibbarkeitPruefen();
    EXPECT_EQ(put_parameter(SOLLWERT2, 0, T_INTEGER16(alt + 5), SPEICHERN_ODER_ABLEHNEN, FALSE), FALSE);
    CheckStackCountDelay();
    EXPECT_EQ(imGeraet(SOLLWERT2), tripel(T_INTEGER16(alt + 5)));
}

// The orderly end holds the store off until the process ends: a direct
// store another thread is making ends its triple first, and no word is
// written after (SIGTERM ends the process right after it, every thread in
// the middle of its work).
TEST(EaStackEnde, TheOrderlyEndHoldsEveryStoreOffUntilTheProcessEnds)
{
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    EXPECT_EXIT(
        {
            SetzeParameterZurueck();
            ReglerInitState = 3;
            std::thread schreiber([] {
                // A pause between stores, as between any two writes of a
                // peer: back to back, the lock would starve its waiters.
                for (T_INTEGER16 v = 0;; v = T_INTEGER16(v + 1)) {
                    earom_store(W, v);
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            });
            schreiber.detach();
            const QString datei = EaromDateiName(); // its lock is held from the end on
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            vFkt_SpeicherZumEnde();
            const QByteArray beimEnde = leseDatei(datei);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const auto wort = [&](int n) {
                return T_INTEGER16(uint8_t(beimEnde[2 * (W + n)]) | uint8_t(beimEnde[2 * (W + n) + 1]) << 8);
            };
            const bool ganz = wort(0) == wort(1) && wort(2) == T_INTEGER16(~wort(0));
            std::fprintf(stderr, "triple %d %d %d\n", wort(0), wort(1), wort(2));
            ::_exit(!ganz ? 2 : leseDatei(datei) != beimEnde ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

QString journalDatei() { return platform::applicationDir() + QStringLiteral("/EaSammel.dat"); }

// The value word at word index INDEX (either device) as the device file
// holds it (not the mirror, not what a set will make of it).
T_INTEGER16 wortInDerDatei(T_INTEGER16 index)
{
    const bool extern_ = index > EXT_EAROM_INDEX;
    QFile f(extern_ ? ExtEaromDateiName() : EaromDateiName());
    if (!f.open(QIODevice::ReadOnly) || !f.seek(2 * qint64(extern_ ? index - EXT_EAROM_INDEX : index)))
        return 0;
    const QByteArray b = f.read(2);
    return b.size() == 2 ? T_INTEGER16(T_UNSIGNED16(T_UNSIGNED8(b[0])) | T_UNSIGNED16(T_UNSIGNED8(b[1])) << 8) : 0;
}

// The word lines of the journal as a start would replay them: index -> value.
std::map<int, int> journalWorte()
{
    std::map<int, int> w;
    QFile f(journalDatei());
    if (!f.open(QIODevice::ReadOnly))
        return w;
    const QList<QByteArray> zeilen = f.readAll().split('\n');
    const int anzahl = zeilen.isEmpty() ? 0 : zeilen[0].mid(10, 4).toInt();
    for (int i = 1; i <= anzahl && i < zeilen.size(); ++i)
        w[zeilen[i].left(5).toInt()] = zeilen[i].mid(6, 6).toInt();
    return w;
}

// On a host root of its own, with the application folder the journal is
// written to.
class EaSatz : public EaStack {
protected:
    void SetUp() override
    {
        EaStack::SetUp();
        QDir().mkpath(platform::applicationDir());
    }
    HostRoot root;
};

} // namespace

// A set's stores, queued, at once by their caller's mode and direct, wait
// for its end whatever the writer does meanwhile; the thread making it
// reads them as stored. Its end writes the journal with all of them before
// any reaches the EEPROM, and the next write step stores them together.
TEST_F(EaSatz, ASetsStoresWaitForItsEndAndReachTheEepromOnlyAfterItsJournal)
{
    const auto w1 = T_INTEGER16(i32Fkt_ParameterWort(SOLLWERT1, 0));
    const auto w2 = T_INTEGER16(i32Fkt_ParameterWort(SOLLWERT2, 0));
    const T_INTEGER16 w3 = 900; // the backup set's first word
    const T_INTEGER16 vorher[3] = {wortInDerDatei(w1), wortInDerDatei(w2), wortInDerDatei(w3)};
    ASSERT_NE(vorher[0], 41);
    ASSERT_NE(vorher[1], 42);
    ASSERT_NE(vorher[2], 43);
    {
        cEaSatz satz;
        EXPECT_TRUE(bFkt_ImEaSatz());
        put_parameter(SOLLWERT1, 0, 41, SPEICHERN, FALSE);
        put_parameter(SOLLWERT2, 0, 42, SPEICHERN_SOFORT, FALSE);
        EXPECT_FALSE(earom_store(w3, 43));
        for (int i = 0; i < 5; ++i)
            main_EAStack();
        EXPECT_EQ(get_parameter(SOLLWERT2, 0, LESE_EAROM_WERT), 42);
        EXPECT_EQ(get_parameter(SOLLWERT2, 0, LESE_EAROM_KOMPL), T_INTEGER16(~42));
        EXPECT_EQ(i16Fkt_GetEaromZielwert(w3), 43);
        EXPECT_FALSE(QFile::exists(journalDatei()));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(wortInDerDatei(T_INTEGER16(i == 0 ? w1 : i == 1 ? w2 : w3)), vorher[i]) << "word " << i;
        // Another thread reads what is stored.
        T_INTEGER32 anderer = 0;
        std::thread([&] { anderer = get_parameter(SOLLWERT2, 0, LESE_EAROM_WERT); }).join();
        EXPECT_EQ(anderer, vorher[1]);
    }
    EXPECT_FALSE(bFkt_ImEaSatz());
    const std::map<int, int> journal = journalWorte();
    EXPECT_EQ(journal, (std::map<int, int>{{w1, 41}, {w2, 42}, {w3, 43}}));
    EXPECT_EQ(wortInDerDatei(w1), vorher[0]);
    EXPECT_EQ(wortInDerDatei(w2), vorher[1]);
    EXPECT_EQ(wortInDerDatei(w3), vorher[2]);
    main_EAStack();
    EXPECT_EQ(imGeraet(SOLLWERT1), tripel(41));
    EXPECT_EQ(imGeraet(SOLLWERT2), tripel(42));
    EXPECT_EQ(wortInDerDatei(w3), 43);
    EXPECT_FALSE(QFile::exists(journalDatei()));
}

// A set of more words than the ring holds (a factory reset with the
// distributor's rows) waits whole: nothing refused, all in one journal,
// all stored by one step; a value another thread queues for one of its
// words meanwhile is the newer and is the one stored.
TEST_F(EaSatz, ASetLargerThanTheRingWaitsWholeAndTakesNewerValuesOfItsWords)
{
    // External words 3, 6, 9, ...: one triple each.
    constexpr int N = EA_STACK_SLOTS + 150;
    const auto wort = [](int i) { return T_INTEGER16(EXT_EAROM_INDEX + 3 + 3 * i); };
    {
        cEaSatz satz;
        for (int i = 0; i < N; ++i)
            ASSERT_FALSE(push_EAStack(wort(i), T_INTEGER16(i))) << i;
        EXPECT_FALSE(earom_store(wort(N), T_INTEGER16(N)));
        std::thread([&] {
            EXPECT_FALSE(push_EAStack(wort(N - 1), 7777));
            EXPECT_FALSE(push_EAStack(wort(N), 8888));
            EXPECT_FALSE(push_EAStack(wort(0), 6666));
        }).join();
    }
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0);
    EXPECT_EQ(int(journalWorte().size()), N + 1);
    EXPECT_EQ(wortInDerDatei(wort(1)), ext_earom_read(6)) << "nothing stored before the step";
    EXPECT_NE(wortInDerDatei(wort(1)), 1);
    main_EAStack();
    EXPECT_FALSE(QFile::exists(journalDatei()));
    for (int i = 1; i < N - 1; ++i)
        ASSERT_EQ(wortInDerDatei(wort(i)), i) << i;
    EXPECT_EQ(wortInDerDatei(wort(0)), 6666);
    EXPECT_EQ(wortInDerDatei(wort(N - 1)), 7777);
    EXPECT_EQ(wortInDerDatei(wort(N)), 8888);
}

// The backup set saved (PARAMETER_STORE 1, the writer's own thread drains
// it at once): while its words are being written, here from inside the
// store of its last word (which the file cannot take), another thread's
// actual value is written and a unit change could begin: the unit change
// lock is not held across the drain. The whole set is in one journal first.
TEST_F(EaSatz, BackupSetsDrainLetsActualValuesAndUnitChangesThrough)
{
    const T_INTEGER16 letztes = T_INTEGER16(3 * 400); // INTERVALL_CV's backup word, the list's last
    EepromMitSchlechtenWorten eeprom(2 * letztes);
    bool istwertGeschrieben = false, wechselFrei = false;
    std::map<int, int> journal;
    BeiLogZeile mitten(QStringLiteral("EAIndex:%1 ").arg(letztes), [&] {
        journal = journalWorte();
        std::thread([&] {
            istwertGeschrieben = bFkt_IstwertSchreiben(u32Fkt_EinheitenStand(), ISTWERT_RUECKLAUF, 0, 123);
            std::unique_lock<platform::PiRecursiveMutex> wechsel(EinheitenSperre(), std::try_to_lock);
            wechselFrei = wechsel.owns_lock();
        }).join();
    });
    put_parameter_pre(PARAMETER_STORE, 0, 1, SPEICHERN, false, false);
    ASSERT_TRUE(BeiLogZeile::gekommen()) << "the store of the last word did not fail";
    EXPECT_TRUE(istwertGeschrieben);
    EXPECT_TRUE(wechselFrei);
    EXPECT_EQ(rz[0].anz_parameter[ISTWERT_RUECKLAUF].load(), 123);
    EXPECT_EQ(journal.size(), 101u) << "the backup set's words in one journal";
    EXPECT_EQ(journal.count(letztes), 1u);
    err8 = 0;
}
