// The SPI plastics-industry protocol of the running unit (polling unit-sim)
// against our own host on the other end of the machine port's
// pseudo-terminal pair. No third-party host of this protocol exists on this
// machine; ours is written from the frame table alone (support/SpiMaster).
#include "Application/Regler/Drpara.h"
#include "support/LaufendeEinheit.h"
#include "support/SpiMaster.h"

#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>

using spi::Bytes;

namespace {

const uint8_t ADR = spi::Adresse(1);
constexpr int ANTWORT_MS = 3000; // a reply comes within a few ticks; generous for a loaded machine
const Bytes EOT_{spi::EOT};
const Bytes ENQ_{spi::ENQ};
Bytes Fehler(uint8_t code) { return {code, spi::NAK}; }
Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::array<T_UNSIGNED16, 3> Tripel(T_UNSIGNED16 wert) { return {wert, wert, T_UNSIGNED16(~wert)}; }

class SpiGegenstelle : public ::testing::Test {
protected:
    SpiGegenstelle() : unit(qEnvironmentVariable("ZRP2_BUILD_DIR")) {}

    // Starts the unit with the machine port speaking SPI at address 1 and
    // waits until it answers (and, with the release, until writes are taken).
    void Start(T_INTEGER16 freigabe)
    {
        unit.Speichern({{SIO_PROTOKOLL, 9}, {SIO_ADRESSE, 1}, {SIO_BAUDRATE, 1}, {SIO_FORMAT, 7},
                        {SIO_REMOTE_STATUS, freigabe}, {SP_MAX, 95}, {SOLLWERT1, 40}, {CONTROL_ON, 0}});
        QString fehler;
        ASSERT_TRUE(unit.Starten(&fehler)) << fehler.toStdString();
        leitung = std::make_unique<spi::Leitung>(unit.MasterPort());
        ASSERT_TRUE(leitung->offen());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Lies(0x40, 500) >= 0; }, 60000)) << unit.Log().toStdString();
        // The release takes effect with the next status update after the start.
        if (freigabe) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return Schreiben('I', {0, 0}) == spi::Ack1(); }, 10000));
        }
    }
    // A status read ended with ACK1: the word, -1 without a good block.
    int Lies(uint8_t befehl, int ms = ANTWORT_MS)
    {
        leitung->Leeren();
        leitung->Senden(spi::Anfrage(ADR, befehl));
        const auto blk = leitung->LiesBlock(ms);
        if (!blk || !blk->crcOk || blk->adresse != ADR || blk->fehler != 0x20)
            return -1;
        leitung->Senden(spi::Ack1());
        return leitung->Lesen(1, ms) == EOT_ ? blk->statusWort() : -1;
    }
    // A write request: the write acknowledge, then the block; what follows it.
    Bytes Schreiben(uint8_t befehl, const Bytes &daten)
    {
        leitung->Leeren();
        leitung->Senden(spi::Anfrage(ADR, befehl));
        if (leitung->Lesen(7, ANTWORT_MS) != spi::SchreibQuittung(ADR, befehl))
            return {};
        return Block(spi::Datenblock(daten));
    }
    Bytes Block(const Bytes &block)
    {
        leitung->Senden(block);
        return leitung->Lesen(2, ANTWORT_MS);
    }
    void Ende() { leitung->Senden(EOT_); }

    LaufendeEinheit unit;
    std::unique_ptr<spi::Leitung> leitung;
};

TEST_F(SpiGegenstelle, ReadsStatusAndActualValueAndEndsWithEot)
{
    ASSERT_NO_FATAL_FAILURE(Start(0));
    EXPECT_EQ(Lies(0x40), 0) << "off, no alarm";
    EXPECT_EQ(Lies('H'), 0);
    EXPECT_EQ(Lies('D'), 0);

    // The actual value of the simulated plant, in whole degF.
    leitung->Senden(spi::Anfrage(ADR, 'p'));
    const auto blk = leitung->LiesBlock(ANTWORT_MS);
    ASSERT_TRUE(blk && blk->crcOk && blk->daten.size() == 4);
    const float degF = spi::AlsFloat(blk->daten);
    EXPECT_EQ(degF, float(int(degF)));
    EXPECT_GT(degF, 32.0f);
    EXPECT_LT(degF, 212.0f);

    // The host refuses the block: it comes again twice, then the end.
    leitung->Senden({'X', spi::NAK});
    const auto wieder = leitung->LiesBlock(ANTWORT_MS);
    ASSERT_TRUE(wieder && wieder->crcOk && wieder->befehl2 == 'p');
    leitung->Senden({'X', spi::NAK});
    ASSERT_TRUE(leitung->LiesBlock(ANTWORT_MS));
    leitung->Senden({'X', spi::NAK});
    EXPECT_EQ(leitung->Lesen(1, ANTWORT_MS), EOT_);
    EXPECT_TRUE(unit.EinheitLaeuft());
}

TEST_F(SpiGegenstelle, WritesSetPointAndSwitchesWithTheRelease)
{
    ASSERT_NO_FATAL_FAILURE(Start(0));
    leitung->Senden(spi::Anfrage(ADR, '1'));
    EXPECT_EQ(leitung->Lesen(9, ANTWORT_MS), spi::SchreibQuittung(ADR, '1') + Fehler(0x64));
    leitung->Senden(spi::Datenblock(spi::FloatBytes(140.0f)));
    EXPECT_EQ(leitung->Lesen(1, 500), Bytes{}) << "the block after the refusal is not taken";
    EXPECT_EQ(unit.Tripel(SOLLWERT1), Tripel(40)) << "nothing stored";

    unit.EinheitStoppen();
    ASSERT_NO_FATAL_FAILURE(Start(1));
    EXPECT_EQ(Schreiben('1', spi::FloatBytes(500.0f)), Fehler(0xA4));
    EXPECT_EQ(Block(spi::Datenblock(spi::FloatBytes(140.0f))), spi::Ack1()) << "a second try in the same exchange";
    leitung->Senden(ENQ_);
    EXPECT_EQ(leitung->Lesen(2, ANTWORT_MS), spi::Ack1());
    Ende();
    EXPECT_TRUE(QTest::qWaitFor([&] { return unit.Tripel(SOLLWERT1) == Tripel(60); }, 5000)) << "60 degC stored";

    // 144.0 degF (0x43100000) travels with its DLE doubled.
    EXPECT_EQ(Schreiben('1', spi::FloatBytes(144.0f)), spi::Ack1());
    Ende();
    EXPECT_TRUE(QTest::qWaitFor([&] { return unit.Tripel(SOLLWERT1) == Tripel(62); }, 5000));

    EXPECT_EQ(Schreiben('I', {0, 1}), spi::Ack1());
    Ende();
    EXPECT_EQ(Lies('H'), 1);
    EXPECT_EQ(Lies(0x40), 0x0001) << "on, no alarm";
    EXPECT_TRUE(QTest::qWaitFor([&] { return unit.Tripel(CONTROL_ON) == Tripel(1); }, 5000));
    EXPECT_EQ(Schreiben('I', {0, 0}), spi::Ack1());
    Ende();
    EXPECT_EQ(Lies('H'), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return unit.Tripel(CONTROL_ON) == Tripel(0); }, 5000));

    // Bad floats and a broken CRC are refused; nothing changes.
    for (float f : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(Schreiben('1', spi::FloatBytes(f)), Fehler(0xA4));
        Ende();
    }
    Bytes falsch = spi::Datenblock(spi::FloatBytes(122.0f));
    falsch.back() ^= 0xFF;
    leitung->Senden(spi::Anfrage(ADR, '1'));
    ASSERT_EQ(leitung->Lesen(7, ANTWORT_MS), spi::SchreibQuittung(ADR, '1'));
    EXPECT_EQ(Block(falsch), Fehler(0xA5));
    Ende();
    EXPECT_EQ(Lies(0x40), 0) << "still served";
    EXPECT_EQ(unit.Tripel(SOLLWERT1), Tripel(62));
    EXPECT_FALSE(unit.Log().contains("runtime error")) << unit.Log().toStdString();
}

TEST_F(SpiGegenstelle, TimersEndSilentExchangesAndSynKeepsThemAlive)
{
    ASSERT_NO_FATAL_FAILURE(Start(1));
    // Addressed, then silent: EOT after 1.2 s.
    leitung->Senden({spi::EOT, spi::BLANK, ADR});
    EXPECT_EQ(leitung->Lesen(1, 5000), EOT_);

    // SYN every 0.2 s holds the exchange open well beyond that.
    leitung->Senden({spi::EOT, spi::BLANK, ADR});
    for (int i = 0; i < 12; ++i) {
        leitung->Senden({spi::SYN});
        EXPECT_EQ(leitung->Lesen(1, 200), Bytes{});
    }
    leitung->Senden({spi::BLANK, 0x40, spi::BLANK, spi::ENQ});
    EXPECT_TRUE(leitung->LiesBlock(ANTWORT_MS)) << "the exchange went on";

    // The unanswered actual value: a reply request, then the end.
    leitung->Senden(spi::Anfrage(ADR, 'p'));
    ASSERT_TRUE(leitung->LiesBlock(ANTWORT_MS));
    EXPECT_EQ(leitung->Lesen(1, 5000), ENQ_);
    EXPECT_EQ(leitung->Lesen(1, 5000), EOT_);

    // A data block that stalls is dropped.
    leitung->Senden(spi::Anfrage(ADR, '1'));
    ASSERT_EQ(leitung->Lesen(7, ANTWORT_MS), spi::SchreibQuittung(ADR, '1'));
    leitung->Senden({spi::DLE, spi::STX, 0x43});
    EXPECT_TRUE(QTest::qWaitFor([&] { return unit.Log().contains("TIMER_B_RECEIVE abgelaufen."); }, 5000));
    const QString log = unit.Log();
    EXPECT_TRUE(log.contains("TIMER_A_RESPONSE abgelaufen.")) << log.toStdString();
    EXPECT_TRUE(log.contains("TIMER_D_NO_ACTIVITY abgelaufen.")) << log.toStdString();
    EXPECT_EQ(Lies(0x40), 0) << "the next exchange is served";
}

} // namespace
