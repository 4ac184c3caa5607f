// The IO-board bus: request frames and their schedule, reply storage,
// receiver time-out, doubled and bad frames, special commands, the
// distributor EEPROM slots and the relay test.

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Tools/Echtzeit.h"
#include "Application/Tools/SerielleSchnittstellen.h"
#include "Application/Tools/TaktGeber.h"
#include "support/HostRoot.h"
#include "support/LogMitschnitt.h"
#include "support/UnitHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// CRC-16/MODBUS written bit by bit, independent of the unit's table.
uint16_t crcBitweise(const uint8_t *p, size_t n)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

bool crcStimmt(const std::vector<uint8_t> &f)
{
    if (f.size() < 3)
        return false;
    const uint16_t c = crcBitweise(f.data(), f.size() - 2);
    return f[f.size() - 2] == (c & 0xFF) && f[f.size() - 1] == (c >> 8);
}

// A reply frame built without the unit's code.
std::vector<uint8_t> antwort(uint8_t karte, uint8_t befehl, float w1 = 0, float w2 = 0, uint8_t status = 0,
                             uint16_t wort = 0)
{
    std::vector<uint8_t> r(16, 0);
    r[0] = karte;
    r[1] = 0x70;
    r[2] = befehl;
    std::memcpy(&r[3], &w1, 4); // little-endian host
    std::memcpy(&r[7], &w2, 4);
    r[11] = status;
    r[12] = uint8_t(wort >> 8);
    r[13] = uint8_t(wort & 0xFF);
    const uint16_t c = crcBitweise(r.data(), 14);
    r[14] = uint8_t(c & 0xFF);
    r[15] = uint8_t(c >> 8);
    return r;
}

void einspeisen(const std::vector<uint8_t> &f, int port = 0)
{
    for (uint8_t b : f)
        (port == 0 ? vFkt_MBIOIsrGetChar : vFkt_MBIOIsrGetCharWV)(b);
}

uint16_t wertFeld(const std::vector<uint8_t> &f)
{
    return uint16_t((f[12] << 8) | f[13]);
}

class IoBusTest : public ::testing::Test {
protected:
    HostRoot root;
    UnitHarness h;
};

TEST(IoBusCrc, MatchesTheCheckValueOfCrc16Modbus)
{
    const uint8_t text[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(crcBitweise(text, 9), 0x4B37);
    EXPECT_EQ(u16Fkt_MB_Crc16(text, 9), 0x4B37);
}

TEST_F(IoBusTest, SendsScheduleFramesOnePerTickAndNothingBeforeInitialisationEnds)
{
    // A minimal board side of the test's own: it records and answers with
    // an empty reply of the addressed card.
    std::vector<std::vector<uint8_t>> gesehen;
    h.setResponder([&](int port, const uint8_t *d, size_t n) {
        gesehen.emplace_back(d, d + n);
        if (port != 0 || n != 17)
            return std::vector<uint8_t>();
        return antwort(d[10], d[11]);
    });

    ASSERT_EQ(ReglerInitState, 3);
    h.step(5);
    ReglerInitState = 2;
    h.step(5);
    EXPECT_TRUE(gesehen.empty());
    EXPECT_EQ(u8AktionsFlags, 0);

    ReglerInitState = 1;
    h.clearFrames();
    const long beginn = h.ticks();
    h.step(120);
    int aufPort0 = 0;
    for (const auto &f : h.frames()) {
        ASSERT_EQ(f.bytes.size(), 17u);
        EXPECT_TRUE(crcStimmt(f.bytes));
        EXPECT_EQ(f.bytes[0], 0x00);
        EXPECT_EQ(f.bytes[1], 0x70);
        if (f.port == 1)
            continue;
        // The n-th tick since the bus started sends slot n + 1 (slot 0's
        // actions are published once before it is ever sent).
        const int slot = int((f.tick - beginn + 1) % 60);
        EXPECT_EQ(f.bytes[10], stIoComList[slot].u8KAdresse) << "tick " << f.tick;
        const uint8_t befehl = stIoComList[slot].u8Befehl;
        const bool leerSlot = befehl == 0x5A || befehl == 0x5B;
        EXPECT_EQ(f.bytes[11], leerSlot ? 0 : befehl) << "tick " << f.tick;
        EXPECT_EQ(f.tick - beginn, aufPort0) << "one request per tick";
        ++aufPort0;
    }
    EXPECT_EQ(aufPort0, 120);
    // Requests to the distributor cards go out a second time on ttymxc5.
    int zweiterPort = 0;
    for (const auto &f : h.frames())
        if (f.port == 1) {
            EXPECT_TRUE(f.bytes[10] == 8 || f.bytes[10] == 9);
            ++zweiterPort;
        }
    EXPECT_EQ(zweiterPort, 2 * 28);
}

TEST_F(IoBusTest, StoresRepliesByCardAndCommand)
{
    struct Fall {
        uint8_t karte, befehl;
        int kanal1, kanal2, statusKanal;
    };
    const Fall faelle[] = {
        {0, 0x10, 0, 2, 0}, {0, 0x21, 3, 1, 1}, {0, 0x22, 5, 6, 6}, {0, 0x24, 4, 9, 9},
        {4, 0x31, 12, 15, 12}, {4, 0x42, 14, 13, 13},
    };
    for (const Fall &f : faelle) {
        vFkt_MBIO_TransmitIoCardBus(&SioMBIO, nullptr); // opens a new request window
        ReglerInitState = 1;
        einspeisen(antwort(f.karte, f.befehl, 0.25f, 0.75f, 0x03, 0x1234));
        EXPECT_FLOAT_EQ(stIoDatenZoneIn[f.kanal1].f32IstwertVonIo, 0.25f) << int(f.befehl);
        EXPECT_FLOAT_EQ(stIoDatenZoneIn[f.kanal2].f32IstwertVonIo, 0.75f) << int(f.befehl);
        EXPECT_EQ(stIoDatenZoneIn[f.statusKanal].u16StatusVonIo, 0x03) << int(f.befehl);
    }
    EXPECT_EQ(stIoDatenKarteIn[0].i16ExtKontakte, 0x1234);
    EXPECT_EQ(stIoDatenKarteIn[0].i16ModulKennung, 0x1234);
    EXPECT_EQ(stIoDatenKarteIn[4].i16SwVersion, 0x1234);
    EXPECT_EQ(u16ExtStatusDia, 0x1234);

    // The relay counter arrives in two halves.
    einspeisen(antwort(0, 0x23, 0, 0, 0, 0x0001));
    einspeisen(antwort(0, 0x24, 0, 0, 0, 0x0002));
    EXPECT_EQ(u32_anz_ZaehlerRelais1, 0x00010002u);

    // Distributor board 2: status bits split between flow and temperature.
    einspeisen(antwort(9, 0x53, 0.5f, 0.4f, 0xFF), 1);
    EXPECT_EQ(stIoDatenWVZoneIn[27].u16StatusVonIo, 7);
    EXPECT_EQ(stIoDatenWVZoneIn[11].u16StatusVonIo, 7);
    EXPECT_FLOAT_EQ(stIoDatenWVZoneIn[27].f32IstwertVonIo, 0.5f);
    EXPECT_FLOAT_EQ(stIoDatenWVZoneIn[11].f32IstwertVonIo, 0.4f);
}

TEST_F(IoBusTest, DropsBadFramesWithACountAndKeepsTheImages)
{
    ReglerInitState = 1;
    stIoDatenKarteIn[0].u16Watchdog = 7;
    stIoDatenKarteIn[1].u16Watchdog = 7;

    auto kaputt = antwort(0, 0x10, 0.9f, 0.9f);
    kaputt[5] ^= 0x01;
    einspeisen(kaputt);
    EXPECT_EQ(stIoBusZaehler.CrcFehler, 1u);

    // Second byte not 0x70: the receiver ends the frame after 8 bytes.
    auto fremd = antwort(0, 0x10, 0.9f, 0.9f);
    fremd[1] = 0x71;
    einspeisen(std::vector<uint8_t>(fremd.begin(), fremd.begin() + 8));
    EXPECT_EQ(stIoBusZaehler.Rahmenfehler, 1u);

    // A valid reply of card 1 changes nothing, not even a watchdog.
    einspeisen(antwort(1, 0x10, 0.9f, 0.9f));
    EXPECT_EQ(stIoBusZaehler.FremdeKarte, 1u);
    EXPECT_EQ(stIoDatenKarteIn[1].u16Watchdog, 7);

    // An unknown command of a known card clears its watchdog only.
    einspeisen(antwort(0, 0x77, 0.9f, 0.9f));
    EXPECT_EQ(stIoBusZaehler.UnbekannterBefehl, 1u);
    EXPECT_EQ(stIoDatenKarteIn[0].u16Watchdog, 0);

    EXPECT_FLOAT_EQ(stIoDatenZoneIn[0].f32IstwertVonIo, 0.0f);

    // Noise longer than a frame does not overrun the receiver; the next
    // good frame after the time-out is taken.
    for (int i = 0; i < 100; ++i)
        vFkt_MBIOIsrGetChar(0x70);
    vFkt_MBIO_SioMsInterrupt();
    vFkt_MBIO_SioMsInterrupt();
    einspeisen(antwort(0, 0x10, 0.3f, 0.6f));
    EXPECT_FLOAT_EQ(stIoDatenZoneIn[0].f32IstwertVonIo, 0.3f);
}

TEST_F(IoBusTest, PartialReplyIsDiscardedAfterTwoSilentTicks)
{
    ReglerInitState = 1;
    const auto f = antwort(0, 0x10, 0.4f, 0.6f);
    einspeisen(std::vector<uint8_t>(f.begin(), f.begin() + 10));
    vFkt_MBIO_SioMsInterrupt();
    EXPECT_EQ(SioMBIO.recptr, 10) << "one silent tick keeps the partial frame";
    vFkt_MBIO_SioMsInterrupt();
    EXPECT_EQ(SioMBIO.recptr, 0);
    EXPECT_EQ(stIoBusZaehler.Zeitueberschreitung, 1u);
    // The rest of the old frame then starts a new one and fails.
    einspeisen(std::vector<uint8_t>(f.begin() + 10, f.end()));
    vFkt_MBIO_SioMsInterrupt();
    vFkt_MBIO_SioMsInterrupt();
    einspeisen(f);
    EXPECT_FLOAT_EQ(stIoDatenZoneIn[0].f32IstwertVonIo, 0.4f);
}

TEST_F(IoBusTest, ReplyDoubledOnBothPortsIsStoredOnce)
{
    ReglerInitState = 1;
    Lese_EEPROM_WV1();
    vFkt_MBIO_TransmitIoCardBus(&SioMBIO, nullptr);
    std::vector<uint8_t> r = antwort(8, 0x5A, 0, 0, 0, 0x0505);
    for (int i = 3; i < 11; ++i)
        r[i] = uint8_t(i);
    const uint16_t c = crcBitweise(r.data(), 14);
    r[14] = uint8_t(c & 0xFF);
    r[15] = uint8_t(c >> 8);
    // Both ports at once, their bytes interleaved.
    for (uint8_t b : r) {
        vFkt_MBIOIsrGetChar(b);
        vFkt_MBIOIsrGetCharWV(b);
    }
    EXPECT_EQ(u8LeseAdresseWV1, 5);
    EXPECT_EQ(stIoBusZaehler.Doppelt, 1u);
    EXPECT_EQ(rec_buffer_wv1[0], 0x0403);
    EXPECT_EQ(rec_buffer_wv1[3], 0x0A09);
    EXPECT_EQ(rec_buffer_wv1[4], 0x0505);
    EXPECT_EQ(rec_buffer_wv1[5], 0);

    // The next request opens a new window: the same reply counts again.
    vFkt_MBIO_TransmitIoCardBus(&SioMBIO, nullptr);
    einspeisen(r);
    EXPECT_EQ(u8LeseAdresseWV1, 10);
}

TEST_F(IoBusTest, DistributorEepromIsReadWholeFromTheSimulator)
{
    h.start(false);
    Lese_EEPROM_WV1();
    Lese_EEPROM_WV2();
    h.step(12 * 30 + 60);
    EXPECT_FALSE(bLeseStatusWV1);
    EXPECT_FALSE(bLeseStatusWV2);
    for (int i = 0; i < WV_EEPROM_WORTE; ++i) {
        EXPECT_EQ(uint16_t(rec_buffer_wv1[i]), h.sim().eepromWord(0, i)) << i;
        EXPECT_EQ(uint16_t(rec_buffer_wv2[i]), h.sim().eepromWord(1, i)) << i;
    }
}

TEST_F(IoBusTest, ReadAddressOutOfStepDoesNotWriteBeyondTheBuffer)
{
    ReglerInitState = 1;
    bLeseStatusWV1 = true;
    u8LeseAdresseWV1 = 58;
    einspeisen(antwort(8, 0x5A, 0, 0, 0, 0x7777));
    EXPECT_FALSE(bLeseStatusWV1);
    EXPECT_EQ(u8LeseAdresseWV1, 63);
}

TEST_F(IoBusTest, ResetErrorSendsExactlyOneSlot54RequestWithValue1)
{
    h.start(false);
    h.step(3);
    u16SonderBefehl[0] = 1;
    h.clearFrames();
    h.step(120);
    int mitEins = 0, slot54 = 0;
    for (const auto &f : h.frames()) {
        if (f.port != 0 || f.bytes[10] != 0 || f.bytes[11] != 0x24)
            continue;
        ++slot54;
        if (wertFeld(f.bytes) == 1)
            ++mitEins;
    }
    EXPECT_EQ(slot54, 2);
    EXPECT_EQ(mitEins, 1);
    EXPECT_EQ(u16SonderBefehl[0], 0);
}

TEST_F(IoBusTest, WriteSlotsSendTheStackFromTheTopOrAnIdleCommand)
{
    h.start(false);
    put_parameter(DEVICE_NR_LO, 0, 1234, NUR_RAM, FALSE);
    put_parameter(DEVICE_NR_HI, 0, 5, NUR_RAM, FALSE);
    WV_ParameterSatz->InternWV1EEPROMcopy[7] = 777;
    WV1_EEPROM_Stack[1] = 0;
    WV1_EEPROM_Stack[2] = 1;
    WV1_EEPROM_Stack[3] = 7;
    i16SchreibAdresseWV1 = 3;
    h.clearFrames();
    h.step(120);
    std::vector<std::pair<uint8_t, uint16_t>> board1;
    int leer2 = 0;
    for (const auto &f : h.frames()) {
        if (f.port != 0 || (f.bytes[10] != 8 && f.bytes[10] != 9))
            continue;
        if (f.bytes[10] == 8 && f.bytes[11] == 0x5B)
            board1.emplace_back(f.bytes[14], wertFeld(f.bytes));
        if (f.bytes[10] == 9 && f.bytes[11] == 0 && f.bytes[14] == 0 && f.tick % 30 == 28)
            ++leer2;
    }
    const std::vector<std::pair<uint8_t, uint16_t>> erwartet = {{7, 777}, {1, 5 + 0x2000}, {0, 1234}};
    EXPECT_EQ(board1, erwartet);
    EXPECT_EQ(i16SchreibAdresseWV1, 0);
    EXPECT_EQ(leer2, 4) << "board 2's empty stack gives idle write slots";
    EXPECT_EQ(h.sim().eepromWord(0, 7), 777);
}

// The start-up thread held for 150 ms (15 deadlines) at every place of the
// schedule: the tick makes up five slots one after the other, and the
// replies to their requests are read together (80 bytes on a port where
// five boards answer: the boards at cards 1 and 5 answer here too, as
// fitted ones do, though the unit does not use their replies). Every reply
// is taken, once, and the writes queued for the distributor EEPROMs reach
// their boards.
TEST_F(IoBusTest, AfterAHoldEveryReplyOfTheSlotsMadeUpIsTakenAndNoBoardWriteIsLost)
{
    static int groessterBatch;
    groessterBatch = 0;
    SetzeSerialBeobachter([](eSerialPort port, const QByteArray &daten) {
        if (port != eSerialPort::Uart5)
            groessterBatch = std::max(groessterBatch, int(daten.size()));
    });
    h.setResponder([this](int port, const uint8_t *d, size_t n) {
        std::vector<uint8_t> r = h.sim().handleRequest(port, d, n);
        if (r.empty() && port == 0 && n == MBIO_ANFRAGE_LAENGE && (d[10] == 1 || d[10] == 5))
            r = antwort(d[10], d[11]);
        return r;
    });
    LogMitschnitt log;
    h.start(false);
    h.step(60);
    constexpr int WORTE = 8;
    for (int j = 1; j <= WORTE; ++j) {
        WV1_EEPROM_Stack[j] = T_INTEGER16(10 + j);
        WV2_EEPROM_Stack[j] = T_INTEGER16(10 + j);
        WV_ParameterSatz->InternWV1EEPROMcopy[10 + j] = T_INTEGER16(1000 + j);
        WV_ParameterSatz->InternWV2EEPROMcopy[10 + j] = T_INTEGER16(2000 + j);
    }
    i16SchreibAdresseWV1 = WORTE;
    i16SchreibAdresseWV2 = WORTE;
    const long antwortenVorher = h.replies();
    const uint32_t genommenVorher =
        stIoBusZaehler.Antworten + stIoBusZaehler.UnbekannterBefehl + stIoBusZaehler.FremdeKarte;

    // Seven slots a round, two of them ticks in time: after sixty rounds a
    // hold has begun at every place of the schedule.
    for (int runde = 0; runde < IO_COM_LIST_LAENGE; ++runde) {
        h.step(2);
        h.hold(15);
    }
    h.step(2);
    SetzeSerialBeobachter(nullptr);

    EXPECT_GE(groessterBatch, 5 * MBIO_ANTWORT_LAENGE);
    EXPECT_TRUE(log.zeilen(QStringLiteral("SizeOverflow")).isEmpty()) << log.zeilen().join('\n').toStdString();
    const uint32_t genommen =
        stIoBusZaehler.Antworten + stIoBusZaehler.UnbekannterBefehl + stIoBusZaehler.FremdeKarte - genommenVorher;
    EXPECT_EQ(long(genommen), h.replies() - antwortenVorher) << "every reply taken";
    EXPECT_EQ(stIoBusZaehler.Zeitueberschreitung, 0u);
    EXPECT_EQ(stIoBusZaehler.CrcFehler, 0u);
    EXPECT_EQ(stIoBusZaehler.Rahmenfehler, 0u);
    EXPECT_EQ(stIoBusZaehler.Doppelt, 0u);
    EXPECT_EQ(i16SchreibAdresseWV1, 0);
    EXPECT_EQ(i16SchreibAdresseWV2, 0);
    for (int j = 1; j <= WORTE; ++j) {
        EXPECT_EQ(h.sim().eepromWord(0, 10 + j), 1000 + j) << j;
        EXPECT_EQ(h.sim().eepromWord(1, 10 + j), 2000 + j) << j;
    }
}

// Replies of both ports read one port after the other, as after a hold:
// a distributor's reply doubled on the other port is still stored once.
TEST_F(IoBusTest, ReplyDoubledOnBothPortsAfterAHoldIsStoredOnce)
{
    ReglerInitState = 1;
    Lese_EEPROM_WV1();
    for (int i = 0; i < 5; ++i)
        vFkt_MBIO_TransmitIoCardBus(&SioMBIO, nullptr);
    const std::vector<uint8_t> eeprom = antwort(8, 0x5A, 0, 0, 0, 0x0505);
    std::vector<uint8_t> port0 = eeprom;
    for (const auto &r : {antwort(0, 0x10, 0.25f), antwort(9, 0x50)})
        port0.insert(port0.end(), r.begin(), r.end());
    einspeisen(port0);
    einspeisen(eeprom, 1);
    EXPECT_EQ(u8LeseAdresseWV1, 5);
    EXPECT_EQ(stIoBusZaehler.Doppelt, 1u);
    EXPECT_EQ(stIoBusZaehler.Antworten, 3u);
}

// A reply half read when the tick was held: the slots the tick makes up
// after the hold (the unit's tick code, woken with 15 deadlines passed) run
// back to back with its rest unread, and the rest read after them completes
// it. A reply that stops still ends after two slots in time.
TEST_F(IoBusTest, ReplyHalfReadBeforeAHoldIsCompletedAfterTheSlotsMadeUp)
{
    ReglerInitState = 1;
    vFkt_MBIO_TransmitIoCardBus(&SioMBIO, nullptr);
    const std::vector<uint8_t> r = antwort(0, 0x10, 0.25f);
    einspeisen({r.begin(), r.begin() + 9});
    sTaktDiagnose diagnose;
    int schlitze = 0;
    TaktGeber takt(10000000, diagnose, [&] {
        ++schlitze;
        vFkt_MBIO_SioMsInterrupt();
    });
    takt.Wecken(15, 140000000, 150000000);
    ASSERT_EQ(schlitze, int(TAKT_NACHHOLEN_MAX));
    EXPECT_FALSE(bTaktSchlitzFolgtSofort);
    einspeisen({r.begin() + 9, r.end()});
    EXPECT_EQ(stIoBusZaehler.Antworten, 1u);
    EXPECT_EQ(stIoBusZaehler.Zeitueberschreitung, 0u);
    EXPECT_EQ(stIoBusZaehler.CrcFehler + stIoBusZaehler.Rahmenfehler, 0u);

    einspeisen({r.begin(), r.begin() + 9});
    vFkt_MBIO_SioMsInterrupt();
    EXPECT_EQ(stIoBusZaehler.Zeitueberschreitung, 0u);
    vFkt_MBIO_SioMsInterrupt();
    EXPECT_EQ(stIoBusZaehler.Zeitueberschreitung, 1u);
}

TEST_F(IoBusTest, ValveBitsAndOverrideOfTheDistributorRequests)
{
    h.start(false);
    OutputIndexWV_Ventil = 12;
    OutputIndexWV = 3;
    OutputValueWV = 444;
    put_parameter(Y_AKT_X, 4, 555, NUR_RAM, FALSE);
    h.clearFrames();
    h.step(60);
    for (const auto &f : h.frames()) {
        const uint8_t karte = f.bytes[10], befehl = f.bytes[11];
        if (f.port != 0 || (karte != 8 && karte != 9) || befehl < 0x50 || befehl > 0x57)
            continue;
        const int kreis = (karte - 8) * 8 + (befehl - 0x50) + 1;
        EXPECT_EQ(f.bytes[14], kreis > 8 ? 0x08 : 0x00) << kreis;
        if (kreis == 3) {
            EXPECT_EQ(wertFeld(f.bytes), 444);
        } else if (kreis == 5) {
            EXPECT_EQ(wertFeld(f.bytes), 555);
        }
    }
}

TEST_F(IoBusTest, RelayTestSendsOnlyTheChosenOutput)
{
    struct Fall {
        int nr;
        uint8_t b2, b3, b4, b5;
    };
    const Fall faelle[] = {{0, 0, 0, 0, 0}, {1, 0x80, 0, 0, 0}, {15, 0, 0x08, 0, 0}, {16, 0, 0, 0x01, 0},
                           {21, 0, 0, 0, 0x01}, {22, 0, 0, 0, 0x02}, {23, 0, 0, 0, 0}};
    h.start(false);
    u16_OutWord = 0x0013;
    u16_OutWord_Erw = 0x0010;
    put_parameter(RELAIS_TEST, 0, 1, NUR_RAM, FALSE);
    for (const Fall &f : faelle) {
        put_parameter(RELAIS_NR, 0, T_INTEGER16(f.nr), NUR_RAM, FALSE);
        h.clearFrames();
        vFkt_MBIO_TransmitIoCardBus(&SioMBIO, nullptr);
        const uint8_t *b = SioMBIO.sio_sndbuf;
        EXPECT_EQ(b[2], f.b2) << f.nr;
        EXPECT_EQ(b[3], f.b3) << f.nr;
        EXPECT_EQ(b[4], f.b4) << f.nr;
        EXPECT_EQ(b[5], f.b5) << f.nr;
    }
}

TEST_F(IoBusTest, SensorConfigurationCycleOneStepPerPass)
{
    h.start(false);
    put_parameter(IN_PRESS, 0, 1, NUR_RAM, FALSE);
    put_parameter(FLOW_INPUT, 0, 2, NUR_RAM, FALSE);
    put_parameter(ANALOG_IN_04_20MA_02_10V, 0, 0, NUR_RAM, FALSE);
    put_parameter(TYPE_EXT_SENSOR, 0, 5, NUR_RAM, FALSE);
    put_parameter(FUELLDRUCK_INPUT, 0, 3, NUR_RAM, FALSE);
    h.clearFrames();
    h.step(7 * 60);
    std::vector<uint16_t> basis, diagnose;
    for (const auto &f : h.frames()) {
        if (f.port == 0 && f.bytes[10] == 0 && f.bytes[11] == 0x10)
            basis.push_back(wertFeld(f.bytes));
        if (f.port == 0 && f.bytes[10] == 4 && f.bytes[11] == 0x30)
            diagnose.push_back(wertFeld(f.bytes));
    }
    ASSERT_GE(basis.size(), 7u);
    const std::vector<uint16_t> erwartet = {0x1001, 0x1101, 0x1200, 0x1300, 0x1401, 0x1501, 0x1001};
    EXPECT_EQ(std::vector<uint16_t>(basis.begin(), basis.begin() + 7), erwartet);
    // The diagnosis board sees the step the base board left behind.
    ASSERT_GE(diagnose.size(), 6u);
    const std::vector<uint16_t> dia = {0x1000, 0x1100, 0x1200, 0, 0, 0};
    EXPECT_EQ(std::vector<uint16_t>(diagnose.begin(), diagnose.begin() + 6), dia);
}

} // namespace
