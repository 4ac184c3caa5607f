// The unit's ASCII-hex protocol, stepped without threads: lines built from
// the protocol's frame table go through the machine port's receiver, the
// 10 ms tick counts the receive time-out, the idle step answers, and the
// reply is taken where the port would write it.
#include "Application/PC/EaStack.h"
#include "Application/Regler/AsciiHexProtokoll.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "support/ParameterUmgebung.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Steps the ASCII-hex protocol by hand and compares its replies character by character. Zeile
// frames the digit pairs, Empfangen passes them to the receiver byte by byte, Idle evaluates them,
// and Fangen collects in gesendet what the port would send. Anfrage joins these steps and clears
// gesendet first, so its result belongs to one request. Parameters, rz[0] and the release flag are
// global, so SetUp resets the parameters and the protocol state before each test.
std::vector<std::string> gesendet;

// Copies the bytes by their count, so a reply stays intact when the sender's buffer is used again.
void Fangen(const T_UNSIGNED8 *p, T_UNSIGNED32 n) { gesendet.emplace_back(reinterpret_cast<const char *>(p), n); }

int HexWert(const std::string &s) { return int(std::stoul(s, nullptr, 16)); }

// The checksum pair that makes the bytes of PAARE add up to 0.
std::string Pruefsumme(const std::string &paare)
{
    unsigned s = 0;
    for (size_t i = 0; i + 1 < paare.size(); i += 2)
        s += unsigned(HexWert(paare.substr(i, 2)));
    char t[3];
    // For 01011021 the sum is 0x33, and 0x100 - 0x33 gives CD. The outer mask turns 0x100 into 00
    // when the sum is already 0.
    std::snprintf(t, sizeof t, "%02X", (0x100 - (s & 0xFF)) & 0xFF);
    return t;
}

std::string Zeile(const std::string &paare) { return "\n" + paare + Pruefsumme(paare) + "\r"; }

// A reply is framed and its pairs, checksum included, sum to 0.
bool Gerahmt(const std::string &a)
{
    // The size check comes first because front and back must not be called on an empty string. An
    // even total means whole pairs between line feed and carriage return.
    if (a.size() < 5 || a.front() != '\n' || a.back() != '\r' || a.size() % 2 != 0)
        return false;
    const std::string paare = a.substr(1, a.size() - 2);
    unsigned s = 0;
    for (size_t i = 0; i < paare.size(); i += 2)
        s += unsigned(HexWert(paare.substr(i, 2)));
    return (s & 0xFF) == 0;
}

// The result code of a 12-character reply.
std::string Ergebnis(const std::string &a) { return a.size() == 12 ? a.substr(7, 2) : "<" + a + ">"; }

class AsciiHexProtokoll : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        vSioZuruecksetzen();
        vFeldbusseZuruecksetzen();
        // An empty pause function, so that the protocol code does not really wait in the test.
        vFeldbusPauseSetzen([](int) {});
        vFkt_SioSetzeSender(Fangen);
        sio_Resbit = false;
        put_parameter(SIO_PROTOKOLL, 0, 6, NUR_RAM, FALSE);
        put_parameter(SIO_ADRESSE, 0, 1, NUR_RAM, FALSE);
        put_parameter(SOLLWERT1, 0, 40, NUR_RAM, FALSE);
        // Called after protocol 6 and address 1 are set, so that the initialisation finds them.
        vInitFeldbusse();
        // Drops anything that was sent while setting up.
        gesendet.clear();
    }
    void TearDown() override
    {
        // Takes the test's functions out again, so that later tests do not send into gesendet.
        vFkt_SioSetzeSender(nullptr);
        vFeldbusPauseSetzen(nullptr);
    }

    static void Takt(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            SioProtokoll(6).Takt();
    }
    static void Empfangen(const std::string &b)
    {
        for (char c : b)
            SioProtokoll(6).Empfaenger(static_cast<T_UNSIGNED8>(c));
    }
    static void Idle() { SioProtokoll(6).Auswertung(nullptr); }
    // One line and an idle step: the replies.
    static std::vector<std::string> Anfrage(const std::string &b)
    {
        gesendet.clear();
        Empfangen(b);
        Idle();
        Takt();
        return gesendet;
    }
    static std::string Antwort(const std::string &b)
    {
        const auto r = Anfrage(b);
        // Any count other than one gives a text that matches no expected size or code, so a
        // missing and a doubled reply both fail and name their number.
        return r.size() == 1 ? r[0] : "<" + std::to_string(r.size()) + " replies>";
    }
};

TEST_F(AsciiHexProtokoll, ReadsAValueWithItsExponent)
{
    // Pins the test's own framing to a line worked out by hand, as the other tests build on it.
    EXPECT_EQ(Zeile("01011021"), "\n01011021CD\r");
    std::string a = Antwort(Zeile("01011021"));
    EXPECT_EQ(a.size(), 18u);
    // After the line feed come address 01, zone 01 and command 10, then code 21, value 0028 (40)
    // and exponent 00.
    EXPECT_EQ(a.substr(0, 15), "\n01011021002800") << "set point 40, no decimals";
    EXPECT_TRUE(Gerahmt(a)) << a;

    rz[0].mb_exp = 1; // temperatures with one decimal
    put_parameter(SP_MIN, 0, -200, NUR_RAM, FALSE);
    a = Antwort(Zeile("0101102B"));
    // -20.0 is held as -200, which is 0xFF38 in 16 bits; the exponent -1 is FF.
    EXPECT_EQ(a.substr(9, 6), "FF38FF") << "SP_MIN -20.0 in two's complement, exponent -1";
    EXPECT_TRUE(Gerahmt(a)) << a;

    // The computed second status word: remote bit, set-point source 0.
    sio_remote = true;
    EXPECT_EQ(Antwort(Zeile("01011078")).substr(9, 6), "002100");
}

TEST_F(AsciiHexProtokoll, ResultCodes)
{
    struct Fall {
        const char *was;
        std::string zeile;
        const char *code;
    };
    std::string falsch = Zeile("01011021");
    // Index 9 is the first checksum digit, after the line feed and eight digits. CD becomes ED and
    // the rest stays valid.
    falsch[9] = 'E';
    // The order matters for the final check: the one accepted write stands last, and 0037 is 55.
    const Fall faelle[] = {
        {"zone 0x11", Zeile("01111021"), "05"},
        {"zone 0", Zeile("01001021"), "05"},
        {"write of a read-only code", Zeile("01012010006400"), "06"},
        {"exponent 6", Zeile("01012021000106"), "04"},
        {"value beyond the limit", Zeile("01012021270F00"), "04"},
        {"lower-case digit after the address", "\n01010a21DF\r", "02"},
        {"wrong checksum", falsch, "02"},
        {"odd count of digits", "\n0101102CD\r", "02"},
        {"write without value", Zeile("01012021"), "02"},
        {"too short for a command", Zeile("0101"), "02"},
        {"unknown command", Zeile("01013021"), "03"},
        {"code nobody has", Zeile("01011003"), "03"},
        {"the end row's code", Zeile("010110FF"), "03"},
        {"group 15", Zeile("0101150F"), "03"},
        {"control word with an exponent", Zeile("01012078002101"), "03"},
        {"write taken", Zeile("01012021003700"), "00"},
    };
    for (const Fall &f : faelle) {
        const std::string a = Antwort(f.zeile);
        EXPECT_EQ(Ergebnis(a), f.code) << f.was;
        EXPECT_TRUE(Gerahmt(a)) << f.was << ": " << a;
    }
    EXPECT_EQ(para(SOLLWERT1), 55) << "only the last write was taken";
}

TEST_F(AsciiHexProtokoll, ErrorRepliesRepeatTheHead)
{
    EXPECT_EQ(Antwort(Zeile("01111021")).substr(0, 7), "\n011110");
    // What the request did not carry as digits is sent as "0".
    EXPECT_EQ(Antwort("\n01010a21DF\r").substr(0, 7), "\n010100");
    // 01 + 01 is 2, so the checksum is FE, and the unit takes it for the command.
    EXPECT_EQ(Antwort(Zeile("0101")).substr(0, 7), "\n0101FE") << "the checksum stood there";
}

TEST_F(AsciiHexProtokoll, WritesTakeNoNoticeOfTheReleaseAndStoreOnlyWith21)
{
    sio_remote = false;
    // Empties the pending stores first, so that the value read next is the settled one.
    CheckStackCountDelay();
    const T_INTEGER32 gespeichert = get_parameter(SOLLWERT1, 0, LESE_EAROM_WERT);
    // If 50 were stored already, the check that command 20 leaves the EEPROM alone would prove
    // nothing.
    ASSERT_NE(gespeichert, 50);
    EXPECT_EQ(Ergebnis(Antwort(Zeile("01012021003200"))), "00");
    EXPECT_EQ(para(SOLLWERT1), 50);
    // Run again before reading, so that a store wrongly queued by command 20 would have reached
    // the EEPROM.
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_EAROM_WERT), gespeichert) << "command 20: RAM only";
    // 01C2 is 450, and exponent FF (-1) makes it 45.0.
    EXPECT_EQ(Ergebnis(Antwort(Zeile("0101212101C2FF"))), "00") << "45.0 with exponent -1";
    EXPECT_EQ(para(SOLLWERT1), 45);
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_EAROM_WERT), 45);
    EXPECT_EQ(storemode, 1);
}

// While the store knows it cannot write the EEPROM, a storing write is
// refused with the store error 254 and changes nothing; a RAM-only write is
// taken.
TEST_F(AsciiHexProtokoll, StoringWriteIsRefusedWhileTheStoreCannotWrite)
{
    UnbeschreibbaresEeprom gesperrt;
    EXPECT_EQ(Ergebnis(Antwort(Zeile("01012121003700"))), "FE");
    EXPECT_EQ(para(SOLLWERT1), 40);
    // The refused write must not wait in the queue either, or it would be stored later.
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0);
    EXPECT_EQ(Ergebnis(Antwort(Zeile("01012021003700"))), "00");
    EXPECT_EQ(para(SOLLWERT1), 55);
}

TEST_F(AsciiHexProtokoll, Groups)
{
    // Group 7: the two status words.
    std::string a = Antwort(Zeile("01011507"));
    // One line feed, six digits of head, two entries of eight, two checksum digits and one
    // carriage return: 1 + 6 + 16 + 2 + 1 = 26.
    ASSERT_EQ(a.size(), 26u) << a;
    EXPECT_EQ(a.substr(7, 2), "70");
    EXPECT_EQ(a.substr(15, 2), "78");
    EXPECT_TRUE(Gerahmt(a));

    // Group 11 without a distributor: only the second status word.
    a = Antwort(Zeile("0101150B"));
    ASSERT_EQ(a.size(), 18u) << a;
    EXPECT_EQ(a.substr(7, 2), "78");

    // Group 2 in list order.
    a = Antwort(Zeile("01011502"));
    ASSERT_EQ(a.size(), 7u + 7 * 8 + 3) << a;
    std::string codes;
    // Each entry is code, value and exponent, 2 + 4 + 2 digits. The loop bound leaves out the
    // three closing characters.
    for (size_t i = 7; i + 3 < a.size(); i += 8)
        codes += a.substr(i, 2) + " ";
    EXPECT_EQ(codes, "21 22 2C 2B 2F 2E 20 ");

    // Group 10 with distributor 1: unit values, eight circuits, status word.
    rz[0].status_betriebsart |= KONF_VERTEILER_1;
    for (int k = 0; k < 8; ++k)
        put_parameter(IST_TEMP_CIR_X, T_INTEGER16(k), 20 + k, NUR_RAM, FALSE);
    a = Antwort(Zeile("0101150A"));
    ASSERT_EQ(a.size(), 7u + 12 * 8 + 3) << a;
    // Entries 0 to 2 are the unit's. Circuit 0 follows as entry 3 with 0x14 = 20, and circuit 7 as
    // entry 10 with 0x1B = 27.
    EXPECT_EQ(a.substr(7 + 3 * 8, 8), "12001400");
    EXPECT_EQ(a.substr(7 + 10 * 8, 8), "12001B00");
    EXPECT_EQ(a.substr(7 + 11 * 8, 2), "70");
    EXPECT_TRUE(Gerahmt(a));

    // A group with no parameter in this configuration.
    rz[0].status_betriebsart &= ~KONF_VERTEILER_1;
    EXPECT_EQ(Ergebnis(Antwort(Zeile("0101150C"))), "03");
}

TEST_F(AsciiHexProtokoll, ForeignAndBrokenLinesGetNoReply)
{
    const std::string gut = Zeile("01011021");
    struct Fall {
        const char *was;
        std::string bytes;
        int stille; // ticks of silence afterwards
    };
    const Fall faelle[] = {
        {"another address", Zeile("02011021"), 0},
        {"lower-case digit in the address", "\n0a011021CD\r", 0},
        {"CR before the address", "\n0\r", 0},
        {"261 characters without CR", "\n01" + std::string(258, '0') + "00", 10},
        {"partial line, 100 ms of silence", gut.substr(0, 6), 10},
    };
    for (const Fall &f : faelle) {
        EXPECT_TRUE(Anfrage(f.bytes).empty()) << f.was;
        // Only the unfinished lines need the ten ticks that drop them; after the others the
        // receiver must be ready at once.
        Takt(f.stille);
        EXPECT_EQ(Antwort(gut).size(), 18u) << f.was << ": the next line is answered";
    }
}

TEST_F(AsciiHexProtokoll, ABlockSurvivesNineTicksOfSilence)
{
    const std::string gut = Zeile("01011021");
    gesendet.clear();
    Empfangen(gut.substr(0, 6));
    // Marks the limit from both sides: after 9 ticks the rest still completes the line, after 10
    // (100 ms) the beginning is dropped. Anfrage is not used because it adds a tick of its own.
    Takt(9);
    Empfangen(gut.substr(6));
    Idle();
    EXPECT_EQ(gesendet.size(), 1u);
    gesendet.clear();
    Empfangen(gut.substr(0, 6));
    Takt(10);
    Empfangen(gut.substr(6));
    Idle();
    EXPECT_TRUE(gesendet.empty());
}

TEST_F(AsciiHexProtokoll, HexHelpers)
{
    const auto t = [](const char *s) { return reinterpret_cast<const T_UNSIGNED8 *>(s); };
    EXPECT_EQ(Conv2BufToDez(t("A5")), 0xA5);
    // Four digits are read as a signed 16-bit number, so FFFF is -1 and 8000 the lowest value. Two
    // digits stay unsigned, as A5 shows.
    EXPECT_EQ(Conv4BufToDez(t("FFFF")), -1);
    EXPECT_EQ(Conv4BufToDez(t("8000")), -32768);
    T_UNSIGNED8 b[4];
    Conv4DezToBuf(b, 0xBEEF);
    // The buffer has room for just the four digits, so the string is built from its bounds and not
    // from a terminator.
    EXPECT_EQ(std::string(b, b + 4), "BEEF");
    Conv2DezToBuf(b, 0x0C);
    EXPECT_EQ(std::string(b, b + 2), "0C");
}

} // namespace
