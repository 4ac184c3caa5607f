// The SPI plastics-industry protocol, stepped without threads against our
// own host (support/SpiMaster): the host's bytes go through the machine
// port's receiver, each step is one 10 ms tick followed by one idle pass,
// and what the unit sends is taken where the port would write it.
#include "Application/PC/EaStack.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Crc16.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SpiProtokoll.h"
#include "support/ParameterUmgebung.h"
#include "support/SpiMaster.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

using spi::Bytes;

namespace {

// Collects what the unit sends. Fangen only appends, so frames from several steps run together;
// Tausch clears it before feeding its bytes, while a bare Schritte adds to what is already there.
Bytes gesendet;

void Fangen(const T_UNSIGNED8 *p, T_UNSIGNED32 n) { gesendet.insert(gesendet.end(), p, p + n); }

// A message handler is a plain function and cannot reach the fixture, so the running test lends it
// its log_ through this pointer. Null between tests, when messages are dropped.
QStringList *logZeilen = nullptr;
void LogFangen(QtMsgType, const QMessageLogContext &, const QString &text)
{
    if (logZeilen)
        logZeilen->append(text);
}

// Must match the address that SetUp stores in SIO_ADRESSE; with another one the unit stays silent.
const uint8_t ADR = spi::Adresse(1);
// The external release's input (bit 0 of the contacts).
constexpr T_UNSIGNED16 EIN_KONTAKT = 0x0001;
const Bytes EOT_{spi::EOT};
const Bytes ENQ_{spi::ENQ};
// The code byte goes first and NAK closes the reply; the host's own refusal has the same two-byte
// form.
Bytes Fehler(uint8_t code) { return {code, spi::NAK}; }
// Joins replies expected in one capture, such as a write acknowledge with the error reply right
// behind it. The left side is taken by value because the constants above must stay unchanged.
Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The protocol, parameters, alarms and contacts are global state, so each test starts from the
// values set here: protocol 9, address 1, set point 40, upper limit 95, remote release given,
// interlocks lifted. Many expectations below rest on these numbers.
class SpiProtokoll : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        vSioZuruecksetzen();
        vSpiZuruecksetzen();
        vFeldbusseZuruecksetzen();
        // The pause hook returns at once, so that stepping costs no real time.
        vFeldbusPauseSetzen([](int) {});
        vFkt_SioSetzeSender(Fangen);
        // The same 9 is passed to SioProtokoll by the helpers below; change them together.
        put_parameter(SIO_PROTOKOLL, 0, 9, NUR_RAM, FALSE);
        put_parameter(SIO_ADRESSE, 0, 1, NUR_RAM, FALSE);
        // The limit leaves room for the usual good value: 140 degF is (140 - 32) * 5 / 9 = 60
        // degC. The 40 put next is what a refused write must leave in place.
        put_parameter(SP_MAX, 0, 95, NUR_RAM, FALSE);
        put_parameter(SOLLWERT1, 0, 40, NUR_RAM, FALSE);
        vInitFeldbusse();
        sio_remote = true;
        // The external release closed and the mains good: a switch-on is
        // not refused for them.
        u16ExtKontakte.fetch_or(EIN_KONTAKT);
        status_power_good = true;
        gesendet.clear();
        alterHandler_ = qInstallMessageHandler(LogFangen);
        logZeilen = &log_;
    }
    void TearDown() override
    {
        // The old handler comes back before the pointer is cleared, and both before log_ is
        // destroyed with the fixture.
        qInstallMessageHandler(alterHandler_);
        logZeilen = nullptr;
        u16ExtKontakte.fetch_and(T_UNSIGNED16(~EIN_KONTAKT));
        status_power_good = false;
        status_lock_stb = false;
        // Takes back an alarm that a test may have left set when it stopped early, so it cannot
        // block a switch-on in the next one.
        QuittiereAlarmLogbuchEintrag(AL_DURCHFLUSS_DEFEKT, 1);
        vFkt_SioSetzeSender(nullptr);
        vFeldbusPauseSetzen(nullptr);
    }

    // 100 steps stand for one second of protocol time. The tick comes before the idle pass, so a
    // timer that runs out in a step is acted on in that same step.
    static void Schritte(int n)
    {
        for (int i = 0; i < n; ++i) {
            SioProtokoll(9).Takt();
            SioProtokoll(9).Auswertung(nullptr);
        }
    }
    // The host sends B; what the unit sends within the next two steps.
    static Bytes Tausch(const Bytes &b)
    {
        gesendet.clear();
        // All bytes arrive before the first tick, as from a host without gaps between its
        // characters.
        for (uint8_t c : b)
            SioProtokoll(9).Empfaenger(c);
        // These two steps count towards every timer: a test that waits for tick 120 after a Tausch
        // has only 118 left to step.
        Schritte(2);
        return gesendet;
    }
    // Returns the reply to the block alone, since the second Tausch clears the acknowledge. The
    // exchange stays open after ACK1 or a first refusal, so callers send EOT before they start
    // another request.
    static Bytes SchreibVersuch(uint8_t befehl, const Bytes &block)
    {
        EXPECT_EQ(Tausch(spi::Anfrage(ADR, befehl)), spi::SchreibQuittung(ADR, befehl));
        return Tausch(block);
    }
    // A status read and the host's ACK1 after it; 0xFFFF without a block.
    static T_UNSIGNED16 Lies(uint8_t befehl)
    {
        // The block is decoded before the ACK1 goes out, because that Tausch clears the capture.
        // The ACK1 is needed to bring the unit back to waiting for a new request.
        const auto blk = spi::LiesBlock(Tausch(spi::Anfrage(ADR, befehl)));
        Tausch(spi::Ack1());
        return blk && blk->crcOk ? blk->statusWort() : 0xFFFF;
    }
    // Counts the lines containing the text since the start of the test, so a second timeout of the
    // same timer gives 2.
    int LogZaehlen(const char *text) const { return log_.filter(QLatin1String(text)).size(); }

    QStringList log_;
    QtMessageHandler alterHandler_ = nullptr;
};

TEST_F(SpiProtokoll, HostCrcIsArcAndMatchesTheUnits)
{
    // The usual check string for CRCs, whose CRC-16/ARC is 0xBB3D. Both sides are held against
    // this fixed value, so a mistake shared by host and unit would still show.
    const Bytes ziffern{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(spi::Crc16Arc(ziffern), 0xBB3D);
    T_UNSIGNED16 crc = 0;
    for (uint8_t c : ziffern)
        AddCRC(crc, c);
    EXPECT_EQ(crc, 0xBB3D);
}

TEST_F(SpiProtokoll, StatusReadsFollowTheAlarmsAndTheOnState)
{
    // The inputs are the on state and the five parts of SPI_Status; the w fields are the words
    // expected from the reads 0x40, 'B' and 'D'.
    struct Fall {
        const char *name;
        bool an;
        T_UNSIGNED8 common, pm1;
        T_UNSIGNED16 process, machine1;
        T_UNSIGNED8 machine2;
        T_UNSIGNED16 w40, wB, wD;
    };
    // Bit 0 tells "on", but gives way to the collective alarm: quiet reads 0x0001, with 0x08 set
    // 0x000A. The limit band keeps it: 0x0017. The process bits show in 0x40 only, the machine
    // word in 'B' only, and of its 0x4100 just 0x4000 gets through; the IO-board bit 0x20 shows in
    // 'D' only.
    const Fall faelle[] = {
        {"off, quiet", false, 0, 0, 0, 0, 0, 0x0000, 0x0000, 0x0000},
        {"on, quiet", true, 0, 0, 0, 0, 0, 0x0001, 0x0001, 0x0001},
        {"on, collective alarm", true, 0x08, 0, 0, 0, 0, 0x000A, 0x000A, 0x000A},
        {"on, limit band high", true, 0, 0x10, 0, 0, 0, 0x0017, 0x0017, 0x0007},
        {"off, low pressure", false, 0, 0x80, 0, 0, 0, 0x0086, 0x0086, 0x0006},
        {"off, flow alarm", false, 0, 0, 0x200, 0, 0, 0x0206, 0x0006, 0x0006},
        {"on, IO-board error", true, 0x08, 0, 0, 0, 0x20, 0x000A, 0x000A, 0x002A},
        {"off, machine word", false, 0, 0, 0, 0x4100, 0, 0x0000, 0x4000, 0x0000},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        put_parameter(CONTROL_ON, 0, f.an ? 1 : 0, NUR_RAM, FALSE);
        SPI_Status.u8_Common = f.common;
        SPI_Status.u8_ProcessMachine1 = f.pm1;
        SPI_Status.u16_Process = f.process;
        SPI_Status.u16_Machine1 = f.machine1;
        SPI_Status.u8_Machine2 = f.machine2;
        // 'H' carries the bare on state, 0 or 1, whatever the alarms say.
        const std::pair<uint8_t, T_UNSIGNED16> lesen[] = {{0x40, f.w40}, {'B', f.wB}, {'D', f.wD}, {'H', f.an}};
        for (const auto &[befehl, wort] : lesen) {
            const Bytes antwort = Tausch(spi::Anfrage(ADR, befehl));
            const auto blk = spi::LiesBlock(antwort);
            ASSERT_TRUE(blk) << "command " << befehl;
            // The decoded block must take up the whole reply, so no stray byte follows it.
            EXPECT_EQ(blk->laenge, antwort.size());
            EXPECT_TRUE(blk->crcOk);
            EXPECT_EQ(blk->adresse, 0x20);
            EXPECT_EQ(blk->befehl1, spi::BLANK);
            EXPECT_EQ(blk->befehl2, befehl);
            EXPECT_EQ(blk->fehler, 0x20);
            EXPECT_EQ(blk->statusWort(), wort) << "command " << befehl;
            EXPECT_EQ(Tausch(spi::Ack1()), EOT_) << "the host's ACK1 ends the read";
            EXPECT_EQ(u8SPI_State, SPI_WAIT_FOR_MESSAGE_1);
        }
    }
}

TEST_F(SpiProtokoll, ActualValueIsReadInWholeFahrenheit)
{
    struct Fall {
        T_INTEGER16 einheit, istwert;
        float degF;
    };
    // Unit 0 holds whole degC, 1 whole degF, 2 tenths of a degC: 600 is 60.0 degC, hence 140 degF.
    // A value already in degF passes unchanged, and -40 is the same in both scales.
    const Fall faelle[] = {{0, 60, 140.0f}, {0, -40, -40.0f}, {2, 600, 140.0f}, {1, 212, 212.0f}};
    for (const Fall &f : faelle) {
        put_parameter(GRAD_C_F, 0, f.einheit, NUR_RAM, FALSE);
        put_parameter(ISTWERT, 0, f.istwert, NUR_RAM, FALSE);
        const auto blk = spi::LiesBlock(Tausch(spi::Anfrage(ADR, 'p')));
        ASSERT_TRUE(blk && blk->crcOk && blk->daten.size() == 4);
        EXPECT_EQ(spi::AlsFloat(blk->daten), f.degF) << "unit " << f.einheit << " value " << f.istwert;
        EXPECT_EQ(Tausch(spi::Ack1()), EOT_);
    }
    // The invalid actual value stays an impossible temperature in every unit.
    for (T_INTEGER16 einheit : {0, 1, 2}) {
        put_parameter(GRAD_C_F, 0, einheit, NUR_RAM, FALSE);
        put_parameter(ISTWERT, 0, -32768, NUR_RAM, FALSE);
        const auto blk = spi::LiesBlock(Tausch(spi::Anfrage(ADR, 'p')));
        ASSERT_TRUE(blk && blk->daten.size() == 4);
        // Even read as tenths, -32768 would be -3276.8 degC, about -5866 degF, so a host can tell
        // it from a real temperature.
        EXPECT_LT(spi::AlsFloat(blk->daten), -459.67f) << "below absolute zero, unit " << einheit;
        Tausch(spi::Ack1());
    }
}

TEST_F(SpiProtokoll, DleInAFloatTravelsDoubledBothWaysAndCountsOnce)
{
    // 144.0 is 0x43100000.
    ASSERT_EQ(spi::FloatBytes(144.0f), (Bytes{0x43, 0x10, 0x00, 0x00}));
    // In degF the value passes unconverted, so the float on the line really holds 0x10, the DLE
    // byte. The limit must rise to 200 because 95 would refuse 144.
    put_parameter(GRAD_C_F, 0, 1, NUR_RAM, FALSE);
    put_parameter(SP_MAX, 0, 200, NUR_RAM, FALSE);
    put_parameter(ISTWERT, 0, 144, NUR_RAM, FALSE);
    const Bytes antwort = Tausch(spi::Anfrage(ADR, 'p'));
    const Bytes erwartetDaten{0x43, spi::DLE, spi::DLE, 0x00, 0x00};
    // The raw reply is searched, because LiesBlock hands back the data with the doubling removed.
    EXPECT_NE(std::search(antwort.begin(), antwort.end(), erwartetDaten.begin(), erwartetDaten.end()), antwort.end());
    const auto blk = spi::LiesBlock(antwort);
    ASSERT_TRUE(blk);
    EXPECT_TRUE(blk->crcOk);
    EXPECT_EQ(spi::AlsFloat(blk->daten), 144.0f);
    EXPECT_EQ(Tausch(spi::Ack1()), EOT_);

    // The host's set point 144.0 degF, its DLE doubled.
    const Bytes block = spi::Datenblock(spi::FloatBytes(144.0f));
    // Start pair, four float bytes plus the extra DLE, end pair, two CRC bytes: 11 in all.
    ASSERT_EQ(block.size(), 2u + 5 + 2 + 2);
    EXPECT_EQ(SchreibVersuch('1', block), spi::Ack1());
    EXPECT_EQ(para(SOLLWERT1), 144);
}

TEST_F(SpiProtokoll, HostRefusalGetsTheBlockAgainAtMostTwice)
{
    const Bytes block = Tausch(spi::Anfrage(ADR, 0x40));
    ASSERT_TRUE(spi::LiesBlock(block));
    // The byte before NAK stands where an error code would.
    const Bytes nak{'X', spi::NAK};
    // The repeats must equal the first block byte for byte. The block goes out three times in all;
    // the third refusal gets EOT.
    EXPECT_EQ(Tausch(nak), block);
    EXPECT_EQ(Tausch(nak), block);
    EXPECT_EQ(Tausch(nak), EOT_);
    EXPECT_EQ(u8SPI_State, SPI_WAIT_FOR_MESSAGE_1);
}

TEST_F(SpiProtokoll, SetPointWriteIsStoredAndAcknowledgedAtMostThreeTimes)
{
    EXPECT_EQ(SchreibVersuch('1', spi::Datenblock(spi::FloatBytes(140.0f))), spi::Ack1());
    EXPECT_EQ(para(SOLLWERT1), 60);
    EXPECT_EQ(i16ErrHiLoSollwertSchnittstelle, 0);
    // The host asks again with ENQ: ACK1 twice more, then the end.
    EXPECT_EQ(Tausch(ENQ_), spi::Ack1());
    EXPECT_EQ(Tausch(ENQ_), spi::Ack1());
    EXPECT_EQ(Tausch(ENQ_), EOT_);

    // In tenths of a degree the whole-degF value converts as well (and
    // truncates: 140.9 is 140).
    put_parameter(GRAD_C_F, 0, 2, NUR_RAM, FALSE);
    // Limit and set point follow the unit's scaling, so 95 degC is now 950. The 140.9 below is cut
    // to 140 before conversion and stored as 600; unrounded it would give 605.
    put_parameter(SP_MAX, 0, 950, NUR_RAM, FALSE);
    EXPECT_EQ(SchreibVersuch('1', spi::Datenblock(spi::FloatBytes(140.9f))), spi::Ack1());
    EXPECT_EQ(para(SOLLWERT1), 600);
}

TEST_F(SpiProtokoll, SetPointTheFullStoreCannotTakeIsRefused)
{
    // The queue is filled with words other than the set point's, as a waiting store of the same
    // word could simply take the new value. With no room left, the old set point must stay.
    FuelleEAStackMitFremdenWorten();
    EXPECT_EQ(SchreibVersuch('1', spi::Datenblock(spi::FloatBytes(140.0f))), Fehler(0xA4));
    EXPECT_EQ(para(SOLLWERT1), 40);
}

TEST_F(SpiProtokoll, RefusedBlockGetsErrorReplyAndAnotherTry)
{
    Bytes falscheCrc = spi::Datenblock(spi::FloatBytes(140.0f));
    // The last byte belongs to the CRC, so the data stay good and only the check fails.
    falscheCrc.back() ^= 0x01;
    Bytes langerFloat = spi::FloatBytes(140.0f);
    // The CRC is computed over all five bytes, so the length alone is wrong here.
    langerFloat.push_back(0);
    // A fehler of 0x20 marks a block that is accepted. The grenze is the value expected in
    // i16ErrHiLoSollwertSchnittstelle: 1 too high, -1 too low, 0 when the limits were not the
    // reason.
    struct Fall {
        const char *name;
        Bytes block;
        uint8_t fehler;
        T_INTEGER16 grenze;
    };
    // 500 degF is 260 degC, above 95; -100 degF is about -73 degC. NaN, the infinities and 1e9 are
    // refused as unusable numbers, so they leave the limit flag at 0 although some are plainly too
    // large. ETB is accepted as a block end.
    const Fall faelle[] = {
        {"above the limit", spi::Datenblock(spi::FloatBytes(500.0f)), 0xA4, 1},
        {"below the limit", spi::Datenblock(spi::FloatBytes(-100.0f)), 0xA4, -1},
        {"NaN", spi::Datenblock(spi::FloatBytes(std::numeric_limits<float>::quiet_NaN())), 0xA4, 0},
        {"infinity", spi::Datenblock(spi::FloatBytes(std::numeric_limits<float>::infinity())), 0xA4, 0},
        {"minus infinity", spi::Datenblock(spi::FloatBytes(-std::numeric_limits<float>::infinity())), 0xA4, 0},
        {"beyond 16 bits", spi::Datenblock(spi::FloatBytes(1e9f)), 0xA4, 0},
        {"wrong CRC", falscheCrc, 0xA5, 0},
        {"five data bytes", spi::Datenblock(langerFloat), 0xA4, 0},
        {"ended by ETB", spi::Datenblock(spi::FloatBytes(140.0f), spi::ETB), 0x20, 0},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // The round before left 60 in the set point, and perhaps a limit flag; both must be back
        // for "nothing written" to mean anything.
        put_parameter(SOLLWERT1, 0, 40, NUR_RAM, FALSE);
        i16ErrHiLoSollwertSchnittstelle = 0;
        const Bytes antwort = SchreibVersuch('1', f.block);
        if (f.fehler == 0x20) {
            EXPECT_EQ(antwort, spi::Ack1());
            EXPECT_EQ(para(SOLLWERT1), 60);
            Tausch(EOT_);
            continue;
        }
        EXPECT_EQ(antwort, Fehler(f.fehler));
        EXPECT_EQ(para(SOLLWERT1), 40) << "nothing written";
        EXPECT_EQ(i16ErrHiLoSollwertSchnittstelle, f.grenze);
        // The same exchange: the host sends a good block.
        EXPECT_EQ(Tausch(spi::Datenblock(spi::FloatBytes(140.0f))), spi::Ack1());
        EXPECT_EQ(para(SOLLWERT1), 60);
        Tausch(EOT_);
    }

    // A third refused try ends the exchange.
    const Bytes schlecht = spi::Datenblock(spi::FloatBytes(500.0f));
    // Only the first try needs a request; the next two blocks go into the exchange still open.
    EXPECT_EQ(SchreibVersuch('1', schlecht), Fehler(0xA4));
    EXPECT_EQ(Tausch(schlecht), Fehler(0xA4));
    EXPECT_EQ(Tausch(schlecht), EOT_);
    EXPECT_EQ(u8SPI_State, SPI_WAIT_FOR_MESSAGE_1);
}

TEST_F(SpiProtokoll, WritesWithoutRemoteReleaseAreAcknowledgedThenRefused)
{
    sio_remote = false;
    for (uint8_t befehl : {'1', 'I'}) {
        // Acknowledge and refusal both come within one Tausch, before the host has sent a block.
        EXPECT_EQ(Tausch(spi::Anfrage(ADR, befehl)), spi::SchreibQuittung(ADR, befehl) + Fehler(0x64));
        EXPECT_EQ(u8SPI_State, SPI_WAIT_FOR_MESSAGE_1) << "reset";
        // For 'I' this very block would be a switch-on, so CONTROL_ON staying 0 below shows that
        // it was dropped.
        EXPECT_EQ(Tausch(spi::Datenblock({0, 1})), Bytes{}) << "the block that follows is not taken";
    }
    EXPECT_EQ(para(SOLLWERT1), 40);
    EXPECT_EQ(para(CONTROL_ON), 0);
}

TEST_F(SpiProtokoll, SwitchesOnAndOff)
{
    // The command takes a 16-bit word, high byte first.
    EXPECT_EQ(SchreibVersuch('I', spi::Datenblock({0x00, 0x01})), spi::Ack1());
    EXPECT_EQ(para(CONTROL_ON), 1);
    Tausch(EOT_);
    EXPECT_EQ(Lies('H'), 1);
    EXPECT_EQ(SchreibVersuch('I', spi::Datenblock({0xFF, 0xFE})), spi::Ack1()) << "only bit 0 counts";
    EXPECT_EQ(para(CONTROL_ON), 0);
    Tausch(EOT_);
    EXPECT_EQ(SchreibVersuch('I', spi::Datenblock({0x01})), Fehler(0xA4)) << "one data byte";
    EXPECT_EQ(para(CONTROL_ON), 0);
}

// "I" on is the unit's switch-on with its interlocks: under each of them,
// and when the store's queue is full (the switch-on could not be kept),
// the block is answered with the error byte and NAK, and no parameter of
// the unit changes (its own refusal alarm aside).
TEST_F(SpiProtokoll, ASwitchOnAnInterlockRefusesIsAnErrorAndTakesNothing)
{
    // Each sperre sets its interlock with true and lifts it with false, leaving the others alone,
    // so a refusal can be put down to that one.
    const struct {
        const char *name;
        std::function<void(bool)> sperre;
    } sperren[] = {
        {"the external release open",
         [](bool an) {
             if (an)
                 u16ExtKontakte.fetch_and(T_UNSIGNED16(~EIN_KONTAKT));
             else
                 u16ExtKontakte.fetch_or(EIN_KONTAKT);
         }},
        {"the limiter's lock-out", [](bool an) { status_lock_stb = an; }},
        {"the flow sensor found defective",
         [](bool an) {
             put_parameter(EN_FLOW, 0, an ? 1 : 0, NUR_RAM, FALSE);
             if (an)
                 SetzeAlarmLogbuchEintrag(AL_DURCHFLUSS_DEFEKT, 0);
             else
                 QuittiereAlarmLogbuchEintrag(AL_DURCHFLUSS_DEFEKT, 1);
         }},
        {"the store's queue full",
         [](bool an) {
             // Without a waiting store of the switch-on's own word (a
             // lifted row's): the value would take its place.
             init_EAStack();
             // Lifting needs nothing more, as the queue has just been set up anew.
             if (an)
                 FuelleEAStackMitFremdenWorten();
         }},
    };
    for (const auto &s : sperren) {
        SCOPED_TRACE(s.name);
        s.sperre(true);
        // Taken after the interlock is set, so that a parameter the interlock itself writes, such
        // as EN_FLOW, does not count as a change.
        std::vector<T_INTEGER16> vorher;
        for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i)
            vorher.push_back(T_INTEGER16(para(i)));
        EXPECT_EQ(SchreibVersuch('I', spi::Datenblock({0x00, 0x01})), Fehler(0xA4));
        for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i)
            EXPECT_EQ(para(i), vorher[size_t(i)]) << "parameter " << i;
        // After the refusal the unit still waits for another block; without EOT the status read
        // would land in the old exchange.
        Tausch(EOT_);
        EXPECT_EQ(Lies('H'), 0);
        s.sperre(false);
        EXPECT_EQ(SchreibVersuch('I', spi::Datenblock({0x00, 0x01})), spi::Ack1()) << "lifted";
        EXPECT_EQ(para(CONTROL_ON), 1);
        Tausch(EOT_);
        // Back to off, so that the next round's refusal is tested from the off state.
        put_parameter(CONTROL_ON, 0, 0, NUR_RAM, FALSE);
    }
}

TEST_F(SpiProtokoll, BadRequestsAreRefusedOrIgnored)
{
    struct Fall {
        const char *name;
        Bytes anfrage;
        Bytes antwort;
    };
    // Requests not properly addressed to this unit get no answer. Once addressed, a broken frame
    // gets 0x23, an unusable command 0x2C, and an unknown read just EOT.
    const Fall faelle[] = {
        {"another unit", spi::Anfrage(spi::Adresse(2), 0x40), {}},
        {"no blank after EOT", {spi::EOT, 'x', ADR, spi::BLANK, 0x40, spi::BLANK, spi::ENQ}, {}},
        {"unknown read", spi::Anfrage(ADR, 'Z'), EOT_},
        {"unknown write", spi::Anfrage(ADR, 'S'), Fehler(0x2C)},
        {"command 1 not blank", spi::Anfrage(ADR, 0x40, 'A'), Fehler(0x2C)},
        {"no blank after the command", {spi::EOT, spi::BLANK, ADR, spi::BLANK, 0x40, 'x', spi::ENQ}, Fehler(0x23)},
        {"no ENQ", {spi::EOT, spi::BLANK, ADR, spi::BLANK, 0x40, spi::BLANK, 'x'}, Fehler(0x23)},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Tausch(f.anfrage), f.antwort);
        EXPECT_EQ(u8SPI_State, SPI_WAIT_FOR_MESSAGE_1);
    }
    // The next exchange is served.
    EXPECT_EQ(Lies(0x40), 0);
}

TEST_F(SpiProtokoll, BlockOverrunningTheBufferIsRefused)
{
    const Bytes anfrage = spi::Anfrage(ADR, '1');
    EXPECT_EQ(Tausch(anfrage), spi::SchreibQuittung(ADR, '1'));
    // 0x41 is not DLE, so the data go out undoubled. No step runs while they arrive, so the
    // receiver alone must stop at the end of the buffer.
    const Bytes block = spi::Datenblock(Bytes(400, 0x41));
    EXPECT_EQ(Tausch(block), Fehler(0x21));
    EXPECT_LE(SioStd.recptr, SIO_PUFFER_GROESSE);
    EXPECT_EQ(para(SOLLWERT1), 40);
    // Unlike a refused value or a wrong CRC, an overrun ends the exchange without another try.
    EXPECT_EQ(u8SPI_State, SPI_WAIT_FOR_MESSAGE_1);
}

// A host that answers the moment a reply is on the line, before the idle
// step that sent it has returned (its thread preempted right after the
// send, as on a busy machine): each answer is heard. The sender feeds the
// host's next answer through the receiver from within the send.
std::vector<Bytes> sofortAntworten;
void SofortAntworten(const T_UNSIGNED8 *p, T_UNSIGNED32 n)
{
    Fangen(p, n);
    if (sofortAntworten.empty())
        return;
    const Bytes antwort = sofortAntworten.front();
    // The answer is copied and removed before it is fed, so the list already stands at the next
    // one should another send follow.
    sofortAntworten.erase(sofortAntworten.begin());
    for (uint8_t c : antwort)
        SioProtokoll(9).Empfaenger(c);
}

TEST_F(SpiProtokoll, HostAnsweringAtOnceIsHeardBeforeTheIdleStepReturns)
{
    struct Fall {
        const char *name;
        Bytes anfrage;
        std::vector<Bytes> antworten; // the host's, one per frame of the unit
        size_t rahmen;                // frames the unit sends in all
        Bytes letzter;                // the last of them
        T_INTEGER16 parameter, wert;  // what the exchange wrote
    };
    // The first case runs: write acknowledge, block, ACK1, ENQ, ACK1, EOT, which makes three
    // frames from the unit. The host's closing EOT gets no reply, so the last frame is an ACK1. In
    // the third case the middle frame is the error reply.
    const Fall faelle[] = {
        {"switch on: the block after the write acknowledge, ENQ after ACK1", spi::Anfrage(ADR, 'I'),
         {spi::Datenblock({0, 1}), ENQ_, EOT_}, 3, spi::Ack1(), CONTROL_ON, 1},
        {"a status read: ACK1 after the block", spi::Anfrage(ADR, 0x40), {spi::Ack1()}, 2, EOT_, CONTROL_ON, 0},
        {"a refused block: the next try after the error reply", spi::Anfrage(ADR, '1'),
         {spi::Datenblock(spi::FloatBytes(500.0f)), spi::Datenblock(spi::FloatBytes(140.0f)), EOT_}, 3, spi::Ack1(),
         SOLLWERT1, 60},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        vSpiZuruecksetzen();
        put_parameter(CONTROL_ON, 0, 0, NUR_RAM, FALSE);
        put_parameter(SOLLWERT1, 0, 40, NUR_RAM, FALSE);
        vFkt_SioSetzeSender(SofortAntworten);
        sofortAntworten = f.antworten;
        std::vector<Bytes> rahmen; // what the unit sent, frame by frame
        for (uint8_t c : f.anfrage)
            SioProtokoll(9).Empfaenger(c);
        // Clearing before each single step keeps the frames apart. Ten steps are 0.1 s, too short
        // for any timeout tested below, so each frame comes from an answer and not from a timer.
        for (int i = 0; i < 10; ++i) {
            gesendet.clear();
            Schritte(1);
            if (!gesendet.empty())
                rahmen.push_back(gesendet);
        }
        EXPECT_TRUE(sofortAntworten.empty()) << sofortAntworten.size() << " answers not asked for";
        ASSERT_EQ(rahmen.size(), f.rahmen);
        EXPECT_EQ(rahmen.back(), f.letzter);
        EXPECT_EQ(para(f.parameter), f.wert);
    }
}

TEST_F(SpiProtokoll, SilentHostGetsEotFromTheInactivityTimer)
{
    // Addressed: after 1.2 s of silence the unit ends the exchange.
    Tausch({spi::EOT, spi::BLANK, ADR, spi::BLANK});
    // Two ticks from Tausch and these 117 make 119, one short of the limit.
    Schritte(117);
    EXPECT_EQ(gesendet, Bytes{});
    Schritte(1);
    EXPECT_EQ(gesendet, EOT_) << "after 120 ticks";
    EXPECT_EQ(LogZaehlen("TIMER_D_NO_ACTIVITY abgelaufen."), 1);

    // SYN bytes keep it alive, here for 3 s.
    Tausch({spi::EOT, spi::BLANK, ADR});
    bool still = true;
    for (int i = 0; i < 30; ++i) {
        // Each round is 2 + 98 ticks, one second, which stays under the 1.2 s limit; thirty rounds
        // are far beyond it. Tausch clears the capture every time, so the silence has to be
        // gathered in still.
        Tausch({spi::SYN});
        Schritte(98);
        still = still && gesendet.empty();
    }
    EXPECT_TRUE(still);
    EXPECT_TRUE(spi::LiesBlock(Tausch({spi::BLANK, 0x40, spi::BLANK, spi::ENQ}))) << "the exchange goes on";
    Tausch(spi::Ack1());

    // Not addressed: the exchange ends without a word.
    Tausch({spi::EOT});
    // The timer runs out here too, as the second log line shows, but a unit that was not addressed
    // must not talk on the line.
    Schritte(200);
    EXPECT_EQ(gesendet, Bytes{});
    EXPECT_EQ(LogZaehlen("TIMER_D_NO_ACTIVITY abgelaufen."), 2);
    EXPECT_EQ(u8SPI_State, SPI_WAIT_FOR_MESSAGE_1);
}

TEST_F(SpiProtokoll, UnansweredReadGetsReplyRequestsThenEot)
{
    // The actual value starts timer A: one ENQ after 1 s, the end 0.2 s later.
    put_parameter(ISTWERT, 0, 60, NUR_RAM, FALSE);
    ASSERT_TRUE(spi::LiesBlock(Tausch(spi::Anfrage(ADR, 'p'))));
    gesendet.clear();
    // The block leaves in the first step of Tausch, so timer A has run one tick by its end; these
    // 98 make 99, and the next step completes the second.
    Schritte(98);
    EXPECT_EQ(gesendet, Bytes{});
    Schritte(1);
    EXPECT_EQ(gesendet, ENQ_);
    EXPECT_EQ(LogZaehlen("TIMER_A_RESPONSE abgelaufen."), 1);
    // Counted from the host's last byte this is 2 + 98 + 1 + 19 = 120 ticks, the same 1.2 s as for
    // a silent host.
    Schritte(19);
    EXPECT_EQ(gesendet, ENQ_ + EOT_);

    // A host that keeps answering wrongly gets two ENQ at most.
    ASSERT_TRUE(spi::LiesBlock(Tausch(spi::Anfrage(ADR, 0x40))));
    // DLE opens an acknowledge, but the byte after it does not fit, so the unit asks again; the
    // third wrong answer ends the exchange.
    EXPECT_EQ(Tausch({spi::DLE, 'x'}), ENQ_);
    EXPECT_EQ(Tausch({spi::DLE, 'y'}), ENQ_);
    EXPECT_EQ(Tausch({spi::DLE, 'z'}), EOT_);
    EXPECT_EQ(u8SPI_State, SPI_WAIT_FOR_MESSAGE_1);
}

TEST_F(SpiProtokoll, StalledDataBlockIsDroppedByTheReceiveTimer)
{
    EXPECT_EQ(Tausch(spi::Anfrage(ADR, '1')), spi::SchreibQuittung(ADR, '1'));
    Tausch({spi::DLE, spi::STX, 0x43});
    // With the two steps of Tausch the line has been still for 19 ticks; the 20th, after 0.2 s,
    // drops the half block.
    Schritte(17);
    EXPECT_EQ(u8SPI_State, SPI_WAIT_FOR_DATA);
    Schritte(1);
    EXPECT_EQ(u8SPI_State, SPI_WAIT_FOR_MESSAGE_1);
    EXPECT_EQ(LogZaehlen("TIMER_B_RECEIVE abgelaufen."), 1);
    // The unit gives up without an error reply or EOT, so a host has to notice the lost block by
    // itself.
    EXPECT_EQ(gesendet, Bytes{});
    EXPECT_EQ(para(SOLLWERT1), 40);
}

} // namespace
