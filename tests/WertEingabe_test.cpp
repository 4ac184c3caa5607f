// Entry parsers: keypad text back to a parameter value.

#include "Application/Regler/WertEingabe.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

namespace {

// Runs tables of typed text through four parsers and compares the integer each returns with the
// expected one. The number parser also takes a count of decimals, so it has its own case type and
// loop, while time, date and address share a template. Text that cannot be read is expected to
// give 0 rather than an error.
constexpr int MAX32 = std::numeric_limits<int>::max();
constexpr int MIN32 = std::numeric_limits<int>::min();

struct ZahlFall {
    const char *text;
    // Decimals kept in the result: with 2, "12.344" becomes 1234.
    int exp;
    int wert;
};

void pruefeZahlen(std::initializer_list<ZahlFall> faelle)
{
    for (const auto &f : faelle)
        EXPECT_EQ(iErstelleWertAusAnzeige(QString::fromLatin1(f.text), f.exp), f.wert) << f.text << " exp " << f.exp;
}

template <typename W>
struct TextFall {
    const char *text;
    W wert;
};

// W has to be named at the call because it cannot be deduced from nested braces; Parser is
// deduced.
template <typename W, typename Parser>
void pruefeTexte(Parser parser, std::initializer_list<TextFall<W>> faelle)
{
    for (const auto &f : faelle)
        EXPECT_EQ(parser(QString::fromLatin1(f.text)), f.wert) << f.text;
}

TEST(WertEingabe, NumbersRoundHalfAwayFromZeroToTheDecimals)
{
    // Rounding applies for exp 1 to 3 only. With 0, 4 or -1 the fraction is dropped, so "12.7"
    // gives 12.
    pruefeZahlen({
        {"12.345", 2, 1235}, {"-12.345", 2, -1235}, {"12.344", 2, 1234}, {"0.04", 1, 0},      {"0.05", 1, 1},
        {"-0.05", 1, -1},    {"12.3", 1, 123},      {"-0.5", 3, -500},   {"7", 3, 7000},      {"12.7", 0, 12},
        {"-12.7", 0, -12},   {"12.7", 4, 12},       {"12.7", -1, 12},    {"", 2, 0},          {"abc", 1, 0},
        {"-", 1, 0},         {".5", 1, 5},          {"1,5", 1, 0},       {"32767", 0, 32767}, {"-32768", 0, -32768},
        {"999.9", 1, 9999},  {"nan", 2, 0},
    });
}

// Scaling can cause the overflow: 2147484 with three decimals is 2147484000, just above
// 2147483647.
TEST(WertEingabe, NumbersBeyond32BitsSaturateSoThatLimitsRefuseThem)
{
    // Reachable from callers other than the six-character keypad.
    pruefeZahlen({
        {"9999999", 3, MAX32}, {"-9999999", 3, MIN32}, {"1e30", 0, MAX32},   {"-1e30", 2, MIN32},
        {"1e39", 1, MAX32},    {"-1e39", 0, MIN32},    {"inf", 3, MAX32},    {"-inf", 0, MIN32},
        {"2147484", 3, MAX32}, {"32.767", 3, 32767},   {"214748", 2, 21474800},
    });
}

TEST(WertEingabe, HoursAndMinutesGiveMinutes)
{
    // Without a colon the number is minutes. After it two digits count, so "1:305" is 60 + 30, and
    // the sign covers the hours alone: -60 + 30 = -30.
    const auto parser = iErstelleWertAusAnzeigeDoppelPunkt;
    pruefeTexte<int>(parser, {
        {"1:30", 90},  {"90", 90},     {"1:305", 90},   {":45", 45},   {"10:05", 605},
        {"2:", 120},   {"1:5", 65},    {"1:30:15", 90}, {"", 0},       {"x:30", 30},
        {"1:x", 60},   {"23:59", 1439}, {"-1:30", -30},
        {"99999999999:00", MAX32},     {"-99999999999", MIN32},
    });
}

TEST(WertEingabe, DatesGiveDayCodesAndInvalidDatesZero)
{
    // The code is (year - 2018) * 372 + (month - 1) * 31 + (day - 1); 29.02.2024 gives 2232 + 31 +
    // 28 = 2291. Zero is also the valid code of 01.01.2018.
    const auto parser = iErstelleWertAusAnzeigeDate;
    pruefeTexte<int>(parser, {
        {"29.02.2024", 2291}, {"29.02.24", 2291},  {"01.01.18", 0},    {"01.01.2018", 0},
        {"31.12.2099", 81 * 372 + 11 * 31 + 30},   {"02.01.2018", 1},  {"01.02.2018", 31},
        {"29.02.2023", 0},    {"31.04.2024", 0},   {"01.01.17", 0},    {"31.12.2017", 0},
        {"01.01.2100", 0},    {"00.01.2024", 0},   {"01.13.2024", 0},  {"32.01.2024", 0},
        {"1.1", 0},           {"1.1.2024.1", 0},   {"", 0},            {"a.b.c", 0},
        {"-1.01.2024", 0},    {"01.01.-1", 0},     {"01.01.99999999999999999999", 0},
    });
}

TEST(WertEingabe, AddressesGiveThe32BitValueAndMalformedOnesZero)
{
    // An unreadable part counts as 0, but one outside 0 to 255 or a wrong number of parts zeroes
    // the whole address. 4294967297 is 2^32 + 1 and must not wrap to 1.
    const auto parser = iErstelleWertAusAnzeigeIPAdresse;
    pruefeTexte<T_UNSIGNED32>(parser, {
        {"192.168.1.10", 0xC0A8010Au}, {"255.255.255.0", 0xFFFFFF00u}, {"255.255.255.255", 0xFFFFFFFFu},
        {"0.0.0.1", 1u},               {"10.0.0.0", 0x0A000000u},      {"192.168.x.1", 0xC0A80001u},
        {"192.168.1", 0u},             {"256.1.1.1", 0u},              {"1.1.1.-1", 0u},
        {"1.2.3.4.5", 0u},             {"", 0u},                       {"1.2.3.4294967297", 0u},
        {"1.2.3.99999999999999999999", 0u},
    });
}

} // namespace
