// The entry of the numeric keypads as the operator types it, and the text
// of a choice value.

#include "Application/Anzeigen/Tastenfeld.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Sprachen.h"
#include "support/Bildschirm.h"

#include <gtest/gtest.h>

namespace {

// Replays typing on the keypad's entry object without any widget: Tippe feeds a string of key
// codes to a fresh cTastenfeldEingabe and returns the text left at the end, so one table row is
// one whole entry. The other tests cover the changing minus key, the comparison with the old
// value, the conversion of the finished text to an integer, and the texts of choice parameters.
const QString AUS = QStringLiteral("AUS");

// Keys: digits and '.', 'S' separator key, '<' backspace, 'O' OFF key.
QString Tippe(eEingabeArt art, int laengste, const char *tasten, QString *minus = nullptr)
{
    cTastenfeldEingabe e(art, laengste, AUS);
    for (const char *t = tasten; *t; ++t) {
        switch (*t) {
        case 'S': e.Trennzeichen(); break;
        case '<': e.Ruecktaste(); break;
        case 'O': e.Aus(true); break;
        default: e.Zeichen(QLatin1Char(*t)); break;
        }
    }
    // Read after the last key, because the label depends on the state the whole sequence leaves
    // behind.
    if (minus)
        *minus = e.MinusText;
    return e.Text;
}

TEST(Tastenfeld, EntriesFollowTheKeysOfEachKind)
{
    // An empty entry reads "_". In a number the separator key gives the minus while the entry is
    // empty and the point later: S12S34 becomes -12.34, which fills the six characters exactly.
    const struct {
        eEingabeArt art;
        int laengste;
        const char *tasten;
        const char *text;
    } faelle[] = {
        {EINGABE_ZAHL, 6, "", "_"},
        {EINGABE_ZAHL, 6, "S12S34", "-12.34"},
        {EINGABE_ZAHL, 6, "S12S345", "-12.34"},  // a seventh character is ignored
        {EINGABE_ZAHL, 6, "1S2S3", "1.23"},      // a second point is ignored
        {EINGABE_ZAHL, 6, "<", "_"},
        {EINGABE_ZAHL, 6, "O<", "_"},
        {EINGABE_ZAHL, 6, "O5", "5"},            // a digit replaces the OFF text
        {EINGABE_ZAHL, 6, "12<<", "_"},
        {EINGABE_STUNDEN_MINUTEN, 6, "1S30S", "1:30"},
        {EINGABE_DATUM, 10, "S", "_"},           // no point into an empty date
        {EINGABE_DATUM, 10, "1S2S2024S", "1.2.2024"},
        {EINGABE_DATUM, 10, "01S02S20245", "01.02.2024"},
        {EINGABE_IP, 15, "192S168S1S10S", "192.168.1.10"},
        {EINGABE_IP, 15, "192S168S100S1001", "192.168.100.100"}, // a sixteenth character is ignored
    };
    for (const auto &f : faelle)
        EXPECT_EQ(Tippe(f.art, f.laengste, f.tasten), QLatin1String(f.text)) << f.art << " " << f.tasten;
}

TEST(Tastenfeld, MinusKeyTurnsIntoThePointAndBack)
{
    QString minus;
    Tippe(EINGABE_ZAHL, 6, "", &minus);
    EXPECT_EQ(minus, "-");
    EXPECT_EQ(Tippe(EINGABE_ZAHL, 6, "S", &minus), "-");
    EXPECT_EQ(minus, ".");
    // Deleting the only digit empties the entry, so the key offers the minus again.
    Tippe(EINGABE_ZAHL, 6, "5<", &minus);
    EXPECT_EQ(minus, "-");
    // A date has no sign: the key stays blank until a digit makes a point possible.
    Tippe(EINGABE_DATUM, 10, "", &minus);
    EXPECT_EQ(minus, "");
    Tippe(EINGABE_DATUM, 10, "1", &minus);
    EXPECT_EQ(minus, ".");
}

TEST(Tastenfeld, ChangedOnlyWhenTheEntryDiffersAndIsNotEmpty)
{
    cTastenfeldEingabe e(EINGABE_ZAHL, 6, AUS);
    EXPECT_FALSE(e.Veraendert(QStringLiteral("60")));
    e.Zeichen(QLatin1Char('6'));
    EXPECT_TRUE(e.Veraendert(QStringLiteral("60")));
    e.Zeichen(QLatin1Char('0'));
    EXPECT_FALSE(e.Veraendert(QStringLiteral("60")));
    EXPECT_TRUE(e.Veraendert(QString())) << "a secret starts empty: every entry is a change";
}

TEST(Tastenfeld, ParsesByKind)
{
    // With 2 as last argument the result counts hundredths.
    EXPECT_EQ(i64Fkt_EingabeWert(EINGABE_ZAHL, QStringLiteral("-12.35"), 2), -1235);
    EXPECT_EQ(i64Fkt_EingabeWert(EINGABE_STUNDEN_MINUTEN, QStringLiteral("1:30"), 0), 90);
    // The first octet lands in the highest byte. The unsigned literal keeps the expected value
    // positive (4294967040) in 64 bits.
    EXPECT_EQ(i64Fkt_EingabeWert(EINGABE_IP, QStringLiteral("255.255.255.0"), 0), qint64(0xFFFFFF00u));
    EXPECT_EQ(i64Fkt_EingabeWert(EINGABE_IP, QStringLiteral("1.2.3"), 0), 0);
    EXPECT_EQ(i64Fkt_EingabeWert(EINGABE_DATUM, QStringLiteral("31.02.2024"), 0), 0);
}

TEST(Tastenfeld, ChoiceTextsStayInsideTheirList)
{
    Bildschirm b;
    const T_INTEGER16 n = i16Fkt_AuswahlAnzahl(SIO_PROTOKOLL);
    EXPECT_EQ(n, 14);
    EXPECT_EQ(i16Fkt_AuswahlAnzahl(SOLLWERT1), 0);
    EXPECT_EQ(i16Fkt_AuswahlAnzahl(-1), 0);
    EXPECT_EQ(sFkt_AuswahlText(SIO_PROTOKOLL, 11, DF_GANZ),
              sFkt_DfText(dr_parameter[SIO_PROTOKOLL].p16_TextIndexSonderTxt[11], DF_GANZ));
    // Valid values run from 0 to n - 1, so 14 is the first one outside the list; it and negative
    // values come back as plain numbers.
    EXPECT_EQ(sFkt_AuswahlText(SIO_PROTOKOLL, n, DF_GANZ), "14");
    EXPECT_EQ(sFkt_AuswahlText(SIO_PROTOKOLL, -3, DF_GANZ), "-3");
    for (int i = 0; i < ANZ_PARAMETER_ZEILEN; ++i) {
        if (dr_parameter[i].p16_TextIndexSonderTxt) {
            EXPECT_GT(i16Fkt_AuswahlAnzahl(T_INTEGER16(i)), 0) << i;
        }
    }
}

} // namespace
