// The machine makers' ASCII protocol, stepped without threads: blocks built
// from the protocol's frame table go byte by byte through the machine
// port's byte input, the 10 ms time-out runs as the tick would, the idle
// step answers, and the reply is taken where the port would write it.
#include "Application/PC/EaStack.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MaschinenProtokoll.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Tools/SerielleSchnittstellen.h"
#include "support/ParameterUmgebung.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One entry per call of the sender, so a block answered twice shows up as two entries.
std::vector<std::string> gesendet;
// Runs once inside the next send, before the receiver is reset after it:
// what another thread may do while a reply is on its way.
void (*waehrendSenden)() = nullptr;

void Fangen(const T_UNSIGNED8 *p, T_UNSIGNED32 n)
{
    gesendet.emplace_back(reinterpret_cast<const char *>(p), n);
    if (void (*f)() = waehrendSenden) {
        // Cleared before the call: f may send itself and so come back here, and would otherwise be
        // called again without end.
        waehrendSenden = nullptr;
        f();
    }
}

// Checksum characters of the block's bytes: 0x30 + high, 0x30 + low nibble
// of the low 8 bits of their sum.
std::string Pruefsumme(const std::string &b)
{
    // Example: the bytes "1007" and 0x7F add up to 0x147, the low 8 bits are 0x47, and the
    // characters are "47". Nibbles above 9 become ':' to '?', not hex letters.
    unsigned s = 0;
    for (unsigned char c : b)
        s += c;
    s &= 0xFF;
    return {char(0x30 + (s >> 4)), char(0x30 + (s & 0x0F))};
}

// A block to address ADRESSE (1..) with DATA (bytes 4 on): address 0xB0 + A,
// three length characters, data, checksum.
std::string Block(int adresse, const std::string &daten)
{
    // The length counts the whole block: one address, three length and two checksum characters
    // besides the data. The usual 8 data bytes give 14 = 0x00E, sent as "00>".
    const int l = int(daten.size()) + 6;
    std::string b{char(0xB0 + adresse), char(0x30 + (l >> 8)), char(0x30 + ((l >> 4) & 0xF)), char(0x30 + (l & 0xF))};
    b += daten;
    return b + Pruefsumme(b);
}

// Request data: type, set point, 0x60, letter, "!" or blank, more.
std::string Daten(char typ, const std::string &sollwert, char buchstabe, char fluss = ' ', const std::string &mehr = "")
{
    // In the finished block the type is byte 4, the set point bytes 5 to 8, 0x60 byte 9, the
    // letter byte 10, the flow flag byte 11; anything more starts at byte 12.
    return std::string(1, typ) + sollwert + char(0x60) + buchstabe + fluss + mehr;
}

bool PruefsummeStimmt(const std::string &b)
{
    // Six bytes are the smallest frame, address, length and checksum without data. The size check
    // comes first because size() - 2 would wrap on a shorter string.
    return b.size() >= 6 && b.substr(b.size() - 2) == Pruefsumme(b.substr(0, b.size() - 2));
}

// A NAK is 7 bytes long, hence "007", with 0x7F where a reply has its type. The address comes back
// as the character '1' (0x31), not as the 0xB1 of the request.
std::string Nak() { return "1007\x7F" + Pruefsumme("1007\x7F"); }

// Drives port 1 by hand: Eingang feeds bytes, Idle runs the evaluation, Takt the time-out, and
// Fangen collects what is sent. The protocol's state is global, so SetUp has to bring it to a
// known start before each test.
class MaschinenProtokoll : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        vSioZuruecksetzen();
        vArburgZuruecksetzen();
        vFeldbusseZuruecksetzen();
        vFeldbusPauseSetzen([](int) {});
        vFkt_SioSetzeSender(Fangen);
        // These flags decide the reply's letter and whether the output value is sent, so a value
        // left by an earlier test would change the expected replies.
        ses_ein_flag = false;
        change_aktiv = false;
        change_flag = false;
        off_60_flag = false;
        fo_60_flag = false;
        // The unit can be switched on: external release closed, mains fine.
        u16ExtKontakte = 0x0001;
        status_power_good = true;
        put_parameter(SIO_BAUDRATE, 0, 3, NUR_RAM, FALSE); // 9600: a 5-tick character time-out
        Starten(1);
        // Drops anything sent during the start, so that a test sees only replies to its own
        // blocks.
        gesendet.clear();
    }
    void TearDown() override
    {
        // Both hooks are global and outlive the fixture, so they are taken out again.
        vFkt_SioSetzeSender(nullptr);
        vFeldbusPauseSetzen(nullptr);
    }

    // Starts protocol P at address 1 (the window follows INTERFACE_WV_ON and
    // GER_KONF_QVM_WQX) with remote control released.
    static void Starten(int P)
    {
        // Protocol and address have to be set before vInitFeldbusse, which works out the address
        // window from the parameters. The release comes last, so the start ends with remote
        // control on whatever the initialisation did.
        put_parameter(SIO_PROTOKOLL, 0, P, NUR_RAM, FALSE);
        put_parameter(SIO_ADRESSE, 0, 1, NUR_RAM, FALSE);
        vInitFeldbusse();
        sio_remote = true;
    }
    static void Takt(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            SioProtokoll(1).Takt();
    }
    static void Eingang(const std::string &b) { SerialEingang(eSerialPort::Uart5, QByteArray(b.data(), int(b.size()))); }
    static void Idle() { SioProtokoll(1).Auswertung(nullptr); }
    // One block as the machine sends it: the idle step, then the line stays
    // quiet until the character time-out has run out. All that was sent.
    static std::vector<std::string> Anfrage(const std::string &b)
    {
        // The first idle step answers a complete block. The 25 ticks exceed the longest character
        // time-out of 20, so a broken block is dropped or refused by then, and the second idle
        // step would bring out a surplus reply.
        gesendet.clear();
        Eingang(b);
        Idle();
        Takt(25);
        Idle();
        return gesendet;
    }
    static std::string Antwort(const std::string &b)
    {
        // Any count other than one gives a text such as "<0 replies>", whose length matches no
        // valid reply, so the size checks fail with a readable message.
        const auto r = Anfrage(b);
        return r.size() == 1 ? r[0] : "<" + std::to_string(r.size()) + " replies>";
    }
};

TEST_F(MaschinenProtokoll, StandardRequestTakesSetPointSwitchesOnAndAnswers)
{
    put_parameter(ISTWERT, 0, 45, NUR_RAM, FALSE);
    const std::string a = Antwort(Block(1, Daten('A', "0500", 'r')));
    // 19 bytes: address, three length characters, type, four each for actual value and output,
    // three status bytes, letter, two checksum characters. 19 is 0x13, hence "013" in the head.
    ASSERT_EQ(a.size(), 19u) << a;
    EXPECT_EQ(a.substr(0, 5), "1013A");
    EXPECT_EQ(a.substr(5, 4), "0450") << "actual value in 0.1 degC";
    EXPECT_EQ(a.substr(9, 4), "0000") << "output while the unit is off";
    EXPECT_EQ(a.substr(13, 3), "\x60\x40\x40") << "remote, no alarm";
    EXPECT_EQ(a[16], 'r') << "switched on by the letter";
    EXPECT_TRUE(PruefsummeStimmt(a)) << a;
    EXPECT_EQ(para(SOLLWERT1), 50);
    // The new set point is in RAM at once; the EEPROM value is looked at only after the write
    // queue has been worked through.
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_EAROM_WERT), 50) << "stored";
    EXPECT_EQ(para(CONTROL_ON), 1);
    EXPECT_EQ(arburg_change_stop, 1);

    // With this flag set the reply carries the real output instead of "0000". The minus sign takes
    // one of the four characters, so -37 becomes "-037".
    ses_ein_flag = true;
    put_parameter(Y_AKT, 0, -37, NUR_RAM, FALSE);
    EXPECT_EQ(Antwort(Block(1, Daten('A', "-050", 'r'))).substr(9, 4), "-037");
    EXPECT_EQ(para(SOLLWERT1), -5) << "-5.0 degC lies within SP_MIN -30";
}

TEST_F(MaschinenProtokoll, ReplyLayouts)
{
    ses_ein_flag = true;
    put_parameter(CONTROL_ON, 0, 1, NUR_RAM, FALSE);
    put_parameter(ISTWERT_DURCHFLUSS, 0, 123, NUR_RAM, FALSE);
    put_parameter(Y_AKT, 0, 12, NUR_RAM, FALSE);
    // Two independent choices give four layouts: '!' inserts the flow at byte 13 and moves the
    // status from 13 to 17, type 'q' appends the flow after the letter. Each adds four bytes; with
    // both, the length is 27 = 0x1B, written "01;".
    struct Fall {
        char typ, fluss;
        size_t laenge;
        const char *kopf;
        size_t status;            // first status byte
        const char *fluss13;      // bytes 13..16, or nullptr
        const char *flussHinten;  // trailing flow, or nullptr
    };
    const Fall faelle[] = {
        {'A', ' ', 19, "1013A", 13, nullptr, nullptr},
        {'A', '!', 23, "1017A", 17, "0123", nullptr},
        {'q', ' ', 23, "1017q", 13, nullptr, "0123"},
        {'q', '!', 27, "101;q", 17, "0123", "0123"},
    };
    for (const Fall &f : faelle) {
        const std::string a = Antwort(Block(1, Daten(f.typ, "0400", 'r', f.fluss)));
        ASSERT_EQ(a.size(), f.laenge) << f.typ << f.fluss << a;
        EXPECT_EQ(a.substr(0, 5), f.kopf);
        EXPECT_EQ(a.substr(9, 4), "0012");
        if (f.fluss13) {
            EXPECT_EQ(a.substr(13, 4), f.fluss13);
        }
        EXPECT_EQ(a.substr(f.status, 3), "\x60\x40\x40");
        EXPECT_EQ(a[f.status + 3], 'r');
        if (f.flussHinten) {
            EXPECT_EQ(a.substr(f.status + 4, 4), f.flussHinten);
        }
        EXPECT_TRUE(PruefsummeStimmt(a)) << a;
    }
    // Letter "p" blanks output and flow, but not the trailing flow.
    const std::string a = Antwort(Block(1, Daten('q', "0400", 'p', '!')));
    // Bytes 9 to 12 are the output and 13 to 16 the inserted flow. Status and letter follow at 17
    // to 20, so the trailing flow starts at 21.
    EXPECT_EQ(a.substr(9, 8), "00000000");
    EXPECT_EQ(a.substr(21, 4), "0123");
}

TEST_F(MaschinenProtokoll, ValuesKeepTheirFourCharacters)
{
    ses_ein_flag = true;
    put_parameter(ISTWERT, 0, -32768, NUR_RAM, FALSE); // no valid reading
    put_parameter(ISTWERT_DURCHFLUSS, 0, 12000, NUR_RAM, FALSE);
    const std::string a = Antwort(Block(1, Daten('A', "0400", 'r', '!')));
    ASSERT_EQ(a.size(), 23u);
    // Four characters hold -999 to 9999. Values beyond that are limited to the nearer end, since a
    // fifth character would shift all later fields and falsify the length.
    EXPECT_EQ(a.substr(5, 4), "-999");
    EXPECT_EQ(a.substr(13, 4), "9999");
    EXPECT_TRUE(PruefsummeStimmt(a));
}

TEST_F(MaschinenProtokoll, SetPointOutsideItsLimitsIsReportedUntilAValidOne)
{
    put_parameter(SOLLWERT1, 0, 40, NUR_RAM, FALSE);
    // 0x64 is the normal 0x60 plus bit 0x04 for a refused set point. 99.0 degC is above the range
    // and sets the error to 1, -99.0 degC is below it and gives -1; the old set point stays until
    // 60.0 is taken.
    EXPECT_EQ(Antwort(Block(1, Daten('A', "0990", 's')))[13], 0x64);
    EXPECT_EQ(para(SOLLWERT1), 40);
    EXPECT_EQ(i16ErrHiLoSollwertSchnittstelle, 1);
    EXPECT_EQ(Antwort(Block(1, Daten('A', "-990", 's')))[13], 0x64);
    EXPECT_EQ(i16ErrHiLoSollwertSchnittstelle, -1);
    EXPECT_EQ(Antwort(Block(1, Daten('A', "0600", 's')))[13], 0x60);
    EXPECT_EQ(para(SOLLWERT1), 60);
}

TEST_F(MaschinenProtokoll, WithoutReleaseNothingIsTakenButTheReplyShowsIt)
{
    put_parameter(CONTROL_ON, 0, 1, NUR_RAM, FALSE);
    put_parameter(SOLLWERT1, 0, 40, NUR_RAM, FALSE);
    sio_remote = false;
    // Runs through all command letters. The block is still answered at full length, with bit 0x01
    // in the first status byte showing the missing release.
    for (char c : std::string("askopr")) {
        const std::string a = Antwort(Block(1, Daten('A', "0550", c)));
        ASSERT_EQ(a.size(), 19u) << c;
        EXPECT_EQ(a[13] & 0x01, 0x01) << c;
    }
    EXPECT_EQ(para(SOLLWERT1), 40);
    EXPECT_EQ(para(CONTROL_ON), 1);
    // One sum covers the three requests: none of "a", "s", "k" or "r" may have left a mark. The
    // line after it does the same for "o".
    EXPECT_EQ(arburg_change_start + arburg_change_stop + arburg_off_60_start, 0);
    EXPECT_EQ(rz[0].optphase, 0);
}

TEST_F(MaschinenProtokoll, CommandLettersWhileRemote)
{
    struct Fall {
        const char *was;
        char buchstabe;
        bool cool; // a cool-down before off runs
        int start, stopp, off60, opt, control;
    };
    // "k" leaves CONTROL_ON at 1 because it only requests the cool-down, whereas "p" switches off
    // directly. "r" leaves a stop request even when no emptying runs.
    const Fall faelle[] = {
        {"a starts the emptying", 'a', false, 1, 0, 0, 0, 1},
        {"s likewise", 's', false, 1, 0, 0, 0, 1},
        {"k cools down, then off", 'k', false, 0, 0, 1, 0, 1},
        {"o starts the self-optimisation", 'o', false, 0, 0, 0, 1, 1},
        {"o while cooling down does nothing", 'o', true, 0, 0, 0, 0, 1},
        {"p switches off", 'p', false, 0, 0, 0, 0, 0},
        {"r ends the optimisation, stops the emptying", 'r', false, 0, 1, 0, 0, 1},
    };
    for (const Fall &f : faelle) {
        put_parameter(CONTROL_ON, 0, 1, NUR_RAM, FALSE);
        // The requests are cleared by the reply only while the unit is off. It is on here, so each
        // case has to start them from zero itself.
        arburg_change_start = 0;
        arburg_change_stop = 0;
        arburg_off_60_start = 0;
        // Only the "r" case begins with a running optimisation, so its expected 0 proves that the
        // letter ended it. For the other letters a 1 can come only from the letter itself.
        rz[0].optphase = f.buchstabe == 'r' ? 3 : 0;
        put_parameter(OPTIMIERUNG, 0, f.buchstabe == 'r' ? 1 : 0, NUR_RAM, FALSE);
        off_60_flag = f.cool;
        const std::string a = Antwort(Block(1, Daten('A', "0400", f.buchstabe)));
        EXPECT_EQ(a.size(), 19u) << f.was;
        EXPECT_EQ(arburg_change_start, f.start) << f.was;
        EXPECT_EQ(arburg_change_stop, f.stopp) << f.was;
        EXPECT_EQ(arburg_off_60_start, f.off60) << f.was;
        EXPECT_EQ(rz[0].optphase, f.opt) << f.was;
        EXPECT_EQ(para(OPTIMIERUNG), f.opt) << f.was;
        EXPECT_EQ(para(CONTROL_ON), f.control) << f.was;
    }
    // "a" while the unit is off leaves nothing behind: the letter "p" of
    // the reply clears the requests.
    put_parameter(CONTROL_ON, 0, 0, NUR_RAM, FALSE);
    off_60_flag = false;
    EXPECT_EQ(Antwort(Block(1, Daten('A', "0400", 'a')))[16], 'p');
    EXPECT_EQ(arburg_change_start, 0);
}

TEST_F(MaschinenProtokoll, LetterPriority)
{
    struct Fall {
        const char *was;
        bool an, aktiv, leeren, off60, fo60, opt;
        char anfrage, buchstabe;
    };
    // Most rows leave conditions of lower rank set as well, so the expected letter shows which one
    // wins. For instance, an active emptying beats both the cool-down before off and the
    // optimisation.
    const Fall faelle[] = {
        {"off before all", false, true, true, true, true, true, 's', 'p'},
        {"emptying asked with s", true, true, true, true, false, true, 's', 's'},
        {"emptying in its active phase", true, true, true, true, false, true, 'r', 'a'},
        {"emptying before its active phase", true, true, false, false, true, false, 'r', 'p'},
        {"cool-down before off", true, false, false, true, false, true, 'r', 'k'},
        {"cool-down of the emptying", true, false, false, false, true, true, 'r', 'k'},
        {"self-optimisation", true, false, false, false, false, true, 'r', 'o'},
        {"regulating", true, false, false, false, false, false, 'r', 'r'},
    };
    for (const Fall &f : faelle) {
        put_parameter(CONTROL_ON, 0, f.an, NUR_RAM, FALSE);
        change_aktiv = f.aktiv;
        change_flag = f.leeren;
        off_60_flag = f.off60;
        fo_60_flag = f.fo60;
        rz[0].optphase = f.opt ? 2 : 0;
        // Set as a marker, to see whether choosing the letter also clears pending requests.
        arburg_off_60_start = 1;
        EXPECT_EQ(ArburgReglerBuchstabe(f.anfrage), f.buchstabe) << f.was;
        EXPECT_EQ(arburg_st_regler, f.buchstabe) << f.was;
        // Clearing depends on CONTROL_ON and not on the letter: the row with change_aktiv but
        // without change_flag also yields 'p', yet its request stays because the unit is on.
        EXPECT_EQ(arburg_off_60_start, f.an ? 1 : 0) << f.was << ": requests cleared only while off";
    }
}

TEST_F(MaschinenProtokoll, StatusBytesFromTheKeptBits)
{
    arburg_st_allgemein = 0x02; // not the external sensor
    arburg_st_al1[0] = 0x80 | 0x10; // flow alarm, and a bit that is never sent
    arburg_st_al2 = 0xA0;           // refill request alone is no alarm
    std::string a = Antwort(Block(1, Daten('A', "0400", 'r')));
    // 0x72 is 0x60 plus the kept 0x02 plus 0x10, which accompanies an alarm. In the other two
    // bytes 0x80 is dropped and 0x40 added: 0x90 becomes 0x50 and 0xA0 becomes 0x60.
    EXPECT_EQ(a.substr(13, 3), "\x72\x50\x60");
    EXPECT_EQ(arburg_st_al1[0], 0x50) << "stored back as sent";
    arburg_st_al1[0] = 0;
    arburg_st_al2 = 0x08; // limit alarm above the band
    a = Antwort(Block(1, Daten('A', "0400", 'r')));
    // An alarm in the third byte alone also goes with 0x10 in the first: 0x08 is sent as 0x48
    // while the second byte is back at its bare 0x40.
    EXPECT_EQ(a.substr(13, 3), "\x72\x40\x48");
}

TEST_F(MaschinenProtokoll, RefusedBlocksGetOneNakAndChangeNothing)
{
    put_parameter(SOLLWERT1, 0, 40, NUR_RAM, FALSE);
    put_parameter(CONTROL_ON, 0, 1, NUR_RAM, FALSE);
    std::string kurz = Block(1, Daten('A', "0550", 'p'));
    // Keeps address to byte 9, without letter and flow flag, then writes the matching length 0x00C
    // and a fresh checksum. The block is consistent in itself, so only its being too short can get
    // it refused.
    kurz = kurz.substr(0, 10);
    kurz[2] = '0';
    kurz[3] = '<'; // L = 12
    kurz += Pruefsumme(kurz);
    std::string falsch = Block(1, Daten('A', "0550", 'p'));
    // Flipping the lowest bit keeps the character within 0x30 to 0x3F, so the checksum is well
    // formed but wrong.
    falsch.back() ^= 1;
    struct Fall {
        const char *was;
        std::string block;
    };
    // Most blocks carry 55.0 degC and the letter "p", so acting on one would show in the set point
    // or in CONTROL_ON. Literals such as "\xB1" "0@" are split because a hex escape would swallow
    // a following hex digit.
    const Fall faelle[] = {
        {"wrong checksum", falsch},
        {"12-byte block", kurz},
        {"length character outside 0x30..0x3F", "\xB1" "0@" + Daten('A', "0550", 'p') + "00"},
        {"length below the checksum", Block(1, "").substr(0, 3) + "4"},
        {"telegram type", Block(1, Daten('B', "0550", 'p'))},
        {"set point digits", Block(1, Daten('A', "05a0", 'p'))},
        {"set point sign", Block(1, Daten('A', "+550", 'p'))},
        {"byte 9", Block(1, "A0550" "\x6B" "p ")},
        {"letter", Block(1, Daten('A', "0550", 'b'))},
        {"flow flag", Block(1, Daten('A', "0550", 'p', 'x'))},
    };
    for (const Fall &f : faelle) {
        // Anfrage also lets the time-out run out, so a second NAK from the tick after one from the
        // idle step would be counted here.
        const auto r = Anfrage(f.block);
        ASSERT_EQ(r.size(), 1u) << f.was;
        EXPECT_EQ(r[0], Nak()) << f.was;
        EXPECT_EQ(para(SOLLWERT1), 40) << f.was;
        EXPECT_EQ(para(CONTROL_ON), 1) << f.was;
    }
    // The receiver is ready again.
    EXPECT_EQ(Antwort(Block(1, Daten('A', "0550", 's'))).size(), 19u);
}

// A set point the parameter store cannot take now: NAK, and the block's
// letter does not act; the machine's repeat is taken once the queue moved.
TEST_F(MaschinenProtokoll, SetPointTheFullStoreCannotTakeGetsANak)
{
    put_parameter(SOLLWERT1, 0, 40, NUR_RAM, FALSE);
    FuelleEAStackMitFremdenWorten();
    // With room in the store "r" would switch the unit on, so CONTROL_ON staying 0 shows that the
    // refused set point also stopped the letter.
    EXPECT_EQ(Antwort(Block(1, Daten('A', "0550", 'r'))), Nak());
    EXPECT_EQ(para(SOLLWERT1), 40);
    EXPECT_EQ(para(CONTROL_ON), 0);

    // Works off the queue and so makes room; the identical block is then accepted in full.
    main_EAStack();
    EXPECT_EQ(Antwort(Block(1, Daten('A', "0550", 'r'))).size(), 19u);
    EXPECT_EQ(para(SOLLWERT1), 55);
    EXPECT_EQ(para(CONTROL_ON), 1);
}

TEST_F(MaschinenProtokoll, FaultyBlockHasOneNakWhoeverSeesItFirst)
{
    std::string falsch = Block(1, Daten('A', "0400", 'r'));
    falsch.back() ^= 1;
    // The other side runs while the first NAK is on its way, before the
    // reset that follows it.
    struct Fall {
        const char *was;
        // Plain function pointers, to fit waehrendSenden; the lambdas below convert to them
        // because they capture nothing.
        void (*erst)();
        void (*dann)();
    };
    const Fall faelle[] = {
        {"idle step first", [] { SioProtokoll(1).Auswertung(nullptr); }, [] { SioProtokoll(1).Takt(); }},
        {"time-out first", [] { SioProtokoll(1).Takt(); }, [] { SioProtokoll(1).Auswertung(nullptr); }},
    };
    for (const Fall &f : faelle) {
        gesendet.clear();
        for (char c : falsch)
            SioGetChar_ArburgProtokoll(static_cast<T_UNSIGNED8>(c));
        // The block is complete and faulty, and one tick is left, so the idle step and the
        // time-out both have cause to send a NAK.
        u8_ArburgCharTimeout = 1; // the time-out expires on the next tick
        // Fangen calls the second side from within the first one's send. If the fault were marked
        // as handled only after sending, the second side would still find it and add another NAK.
        waehrendSenden = f.dann;
        f.erst();
        EXPECT_EQ(gesendet, std::vector<std::string>{Nak()}) << f.was;
        // Without this check the case would also pass if the nested call had never happened.
        EXPECT_EQ(waehrendSenden, nullptr) << f.was << ": the other side ran";
    }
}

TEST_F(MaschinenProtokoll, SilenceForBrokenBlocks)
{
    const std::string gut = Block(1, Daten('A', "0400", 'r'));
    struct Fall {
        const char *was;
        std::string bytes;
    };
    // These get no NAK, unlike a bad length character or a length of 4. "0:8" stands for 0x0A8 =
    // 168, and "cut short" stops after 12 of 14 bytes, so the receiver has to give up on the quiet
    // line.
    const Fall faelle[] = {
        {"control character inside", gut.substr(0, 6) + "\x03" + gut.substr(7)},
        {"byte above 0x7F inside", gut.substr(0, 6) + "\x80" + gut.substr(7)},
        {"length 0", "\xB1" "000" + gut.substr(4)},
        {"length 168", "\xB1" "0:8" + gut.substr(4)},
        {"cut short", gut.substr(0, 12)},
        {"another address", Block(2, Daten('A', "0400", 'r'))},
    };
    for (const Fall &f : faelle) {
        EXPECT_TRUE(Anfrage(f.bytes).empty()) << f.was;
        // A good block directly afterwards proves that no remains of the broken one are left in
        // the receiver.
        EXPECT_EQ(Antwort(gut).size(), 19u) << f.was << ": answered again";
    }
}

TEST_F(MaschinenProtokoll, CharacterTimeoutFollowsTheBaudRate)
{
    // Ticks per SIO_BAUDRATE setting 0 to 5. The slowest line's 20 ticks are what the 25 in
    // Anfrage has to exceed.
    const int ticks[] = {20, 10, 6, 5, 4, 3};
    for (int baud = 0; baud < 6; ++baud) {
        // Written without a new Starten, so the time-out has to follow the parameter while the
        // protocol is running.
        put_parameter(SIO_BAUDRATE, 0, baud, NUR_RAM, FALSE);
        gesendet.clear();
        Eingang("\xB1" "0@"); // a bad length character: the NAK waits for the quiet line
        int n = 0;
        // The limit of 50 ends the loop if no NAK comes, so the test fails instead of hanging.
        while (gesendet.empty() && n < 50) {
            Takt();
            ++n;
        }
        EXPECT_EQ(n, ticks[baud]) << baud;
        EXPECT_EQ(gesendet, std::vector<std::string>{Nak()});
    }
}

TEST_F(MaschinenProtokoll, DistributorWindowAnswersEachCircuit)
{
    put_parameter(INTERFACE_WV_ON, 0, 1, NUR_RAM, FALSE);
    put_parameter(GER_KONF_QVM_WQX, 0, 1, NUR_RAM, FALSE);
    // The distributor has to be known before Starten, which sets up the window.
    rz[0].status_betriebsart |= KONF_VERTEILER_1;
    Starten(1);
    EXPECT_EQ(int_geraete_adr[0], 0xB1);
    // The upper end is exclusive: 0xB1 to 0xB9 are answered, and address 10 (0xBA) is already
    // outside, as the last two requests show.
    EXPECT_EQ(int_geraete_adr[1], 0xBA);
    put_parameter(IST_TEMP_CIR_X, 1, 30, NUR_RAM, FALSE);
    put_parameter(Y_AKT_X, 1, 455, NUR_RAM, FALSE);
    put_parameter(IST_FLOW_X, 1, 77, NUR_RAM, FALSE);
    put_parameter(SOLLWERT1, 0, 40, NUR_RAM, FALSE);
    put_parameter(CONTROL_ON, 0, 1, NUR_RAM, FALSE);
    ses_ein_flag = true;
    // Address 3 has index 2 in the status bytes but index 1 in the circuit parameters set above;
    // the indices must not be mixed up.
    arburg_st_al1[2] = 0x20; // the circuit's temperature alarm

    const std::string a = Antwort(Block(3, Daten('A', "0550", 'r', '!')));
    ASSERT_EQ(a.size(), 23u) << a;
    EXPECT_EQ(a.substr(0, 5), "3017A");
    // Actual value 30 is sent in tenths as "0300", output 455 is in tenths and rounds from 45.5 to
    // "0046", and flow 77 goes out unscaled as "0077".
    EXPECT_EQ(a.substr(5, 12), "030000460077");
    EXPECT_EQ(a.substr(17, 3), "\x70\x60\x40");
    EXPECT_EQ(para(SOLLWERT1), 40) << "a circuit takes no set point";

    EXPECT_EQ(Anfrage(Block(3, Daten('A', "0550", 'a'))), std::vector<std::string>{Nak()}) << "only p and r";
    put_parameter(CONTROL_ON, 0, 1, NUR_RAM, FALSE);
    EXPECT_EQ(Antwort(Block(3, Daten('A', "0550", 'p'))).size(), 19u);
    EXPECT_EQ(para(CONTROL_ON), 1) << "p of a circuit does nothing";
    EXPECT_EQ(Antwort(Block(9, Daten('A', "0550", 'r'))).substr(0, 1), "9");
    EXPECT_TRUE(Anfrage(Block(10, Daten('A', "0550", 'r'))).empty()) << "beyond the window";
}

TEST_F(MaschinenProtokoll, FlowSetPointOfTheEngelVariant)
{
    put_parameter(MODUS_PUMPE, 0, 0, NUR_RAM, FALSE);
    put_parameter(ALARM_FLOW, 0, 0, NUR_RAM, FALSE);
    Starten(4);
    // The four digits after '!' are the flow set point. It is taken unscaled, 123 from "0123", and
    // also switches the pump from mode 0 to flow mode 1.
    const std::string a = Antwort(Block(1, Daten('A', "0400", 'r', '!', "0123")));
    ASSERT_EQ(a.size(), 23u) << a;
    EXPECT_EQ(para(MODUS_PUMPE), 1);
    EXPECT_EQ(para(PUMPE_DURCHFLUSS_WERT), 123);
    // Without the four flow digits the block is refused before it acts.
    put_parameter(SOLLWERT1, 0, 40, NUR_RAM, FALSE);
    // The set point 55.0 is valid in itself. That it is not taken shows that the whole block is
    // checked before any part of it acts.
    EXPECT_EQ(Anfrage(Block(1, Daten('A', "0550", 'r', '!'))), std::vector<std::string>{Nak()});
    EXPECT_EQ(para(SOLLWERT1), 40);
    // Other variants only lengthen the reply.
    Starten(3);
    // Differs from the 123 in the block, so a digit field taken by mistake would be seen.
    put_parameter(PUMPE_DURCHFLUSS_WERT, 0, 50, NUR_RAM, FALSE);
    EXPECT_EQ(Antwort(Block(1, Daten('A', "0400", 'r', '!', "0123"))).size(), 23u);
    EXPECT_EQ(para(PUMPE_DURCHFLUSS_WERT), 50);
}

TEST(Atoi51, StaysWithinItsField)
{
    struct Fall {
        const char *text;
        T_UNSIGNED8 laenge;
        T_INTEGER16 wert;
    };
    // Leading blanks and one sign are skipped and the first non-digit ends the number, so " +12x"
    // gives 12. The length is a hard limit: "    7" with 4 sees only blanks and gives 0. Too large
    // a number stops at 32767 instead of wrapping.
    const Fall faelle[] = {
        {"0500", 4, 500}, {"-050", 4, -50}, {" +12x", 5, 12}, {"12345", 4, 1234},
        {"    7", 4, 0},    {"-", 1, 0},      {"99999999", 8, 32767},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(atoi51(reinterpret_cast<const T_UNSIGNED8 *>(f.text), f.laenge), f.wert) << f.text;
}

} // namespace
