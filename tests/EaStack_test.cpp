// The write-behind queue: capacity, one entry per word, order, the 50 ms
// writer stepped, the bulk drain, and the target value the parameter layer
// compares against.

#include "Application/PC/Earom.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/WorkerThreads.h"
#include "support/LogMitschnitt.h"
#include "support/ParameterUmgebung.h"

#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <vector>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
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

namespace {

// While it lives (until Wiederherstellen), the main EEPROM file of the
// test process takes writes to its first BYTES bytes only: the file stands
// in for a device one word of which fails for a reason of its own. It is a
// memory file with the device's first BYTES bytes, sealed against growing
// (a write past its end fails with EPERM), linked in the file's place.
// Wiederherstellen puts a whole file back that holds what the memory file
// was given meanwhile.
class EepromMitSchlechtenWorten {
public:
    explicit EepromMitSchlechtenWorten(int bytes) : datei_(EaromDateiName())
    {
        QFile f(datei_);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray inhalt = f.read(bytes);
        f.close();
        fd_ = memfd_create("eeprom", MFD_ALLOW_SEALING);
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::write(fd_, inhalt.constData(), size_t(inhalt.size())), inhalt.size());
        EXPECT_EQ(fcntl(fd_, F_ADD_SEALS, F_SEAL_GROW | F_SEAL_SHRINK), 0);
        EXPECT_TRUE(QFile::rename(datei_, datei_ + ".ganz"));
        EXPECT_TRUE(QFile::link(QStringLiteral("/proc/%1/fd/%2").arg(getpid()).arg(fd_), datei_));
    }
    ~EepromMitSchlechtenWorten() { Wiederherstellen(); }
    void Wiederherstellen()
    {
        if (fd_ < 0)
            return;
        QFile ganz(datei_ + ".ganz");
        EXPECT_TRUE(ganz.open(QIODevice::ReadWrite));
        QByteArray inhalt(int(::lseek(fd_, 0, SEEK_END)), 0);
        EXPECT_EQ(::pread(fd_, inhalt.data(), size_t(inhalt.size()), 0), inhalt.size());
        ganz.write(inhalt);
        ganz.close();
        QFile::remove(datei_);
        QFile::rename(datei_ + ".ganz", datei_);
        ::close(fd_);
        fd_ = -1;
    }

private:
    QString datei_;
    int fd_ = -1;
};

} // namespace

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

// A queued store that fails, and another thread's word write that succeeds
// on the device before the writer decides to keep the failed value (here:
// the device back and word 0 written, from the log line of the failure):
// the value is kept and made, not dropped because the device is known
// writable again by then.
TEST_F(EaStack, FailedStoreIsKeptThoughTheDeviceTakesAnotherWriteBeforeTheDecision)
{
    put_parameter(SOLLWERT1, 0, 43, SPEICHERN, FALSE);
    static QString datei;
    datei = EaromDateiName();
    ASSERT_TRUE(QFile::rename(datei, datei + ".weg"));
    static QtMessageHandler davor = nullptr;
    davor = qInstallMessageHandler([](QtMsgType typ, const QMessageLogContext &ort, const QString &text) {
        if (text.contains(QLatin1String("earom_store EAIndex")) && QFile::rename(datei + ".weg", datei)) {
            EXPECT_FALSE(earom_write(0, earom_read(0)));
        }
        davor(typ, ort, text);
    });
    EXPECT_TRUE(main_EAStack());
    qInstallMessageHandler(davor);
    ASSERT_TRUE(QFile::exists(datei));
    EXPECT_TRUE(bFkt_EaromGeraetSchreibbar(W)) << "the device was written between the failure and the decision";
    EXPECT_EQ(i16Fkt_EAStackNachzuholen(), 1) << "kept, not dropped";
    vFkt_SchreibbarkeitPruefen();
    EXPECT_EQ(i16Fkt_EAStackNachzuholen(), 0);
    EXPECT_EQ(imGeraet(SOLLWERT1), tripel(43));
}
