// The text store: the language file's checks, text and name lookup, the
// built-in texts, the language change and the CRC.
#include "Application/Menu.h"
#include "Application/PC/DataFlash.h"
#include "Application/PC/Earom.h"
#include "Application/PC/LogBuch.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Sprachen.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/SprachDatei.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <thread>
#include <gtest/gtest.h>

namespace {

// All three maps are keyed by text id and filled row by row, so they hold the same ids and iterate
// in id order.
struct Tabelle {
    QMap<int, QString> de, en;
    QMap<int, QString> name; // the enumerator, empty where the row has none
};

// A row of the table is one line, so a line break inside a text is stored there as a backslash and
// an n. The argument is taken by value, so the replacement works on a copy.
QString unescape(QString s)
{
    return s.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

// The texts the build encoded, straight from the text table.
const Tabelle &texttabelle()
{
    // Read once, on the first call, and shared by all later ones. EXPECT is used because ASSERT
    // needs a function without a result. With the file missing, the failure is recorded in the
    // test that calls first and the maps stay empty, so a test that loops over them has to check
    // their size itself.
    static const Tabelle t = [] {
        Tabelle r;
        QFile f(qEnvironmentVariable("ZRP2_SOURCE_DIR") + QStringLiteral("/data/texte.tsv"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << "ZRP2_SOURCE_DIR not set or table missing";
        while (!f.atEnd()) {
            QByteArray zeile = f.readLine();
            // Cuts off the line break alone, not other white space, so a text that ends in blanks
            // is still compared exactly. A last line without a line break is left as it is.
            zeile.chop(zeile.endsWith('\n') ? 1 : 0);
            if (zeile.isEmpty() || zeile.startsWith('#'))
                continue;
            // The columns are id, enumerator, German and English. value() gives an empty string
            // for a column that a short row lacks, where operator[] would read out of range.
            const QStringList c = QString::fromUtf8(zeile).split(QLatin1Char('\t'));
            const int id = c.value(0).toInt();
            // Only the ids below 2000 are compared with the file. Those from 2000 are the built-in
            // texts, which have to answer without a file and are checked against literals in the
            // tests below.
            if (id < 2000) {
                r.de[id] = unescape(c.value(2));
                r.en[id] = unescape(c.value(3));
                r.name[id] = c.value(1);
            }
        }
        return r;
    }();
    return t;
}

// Gives an empty array when the file cannot be opened. A caller that patches bytes at fixed
// offsets must therefore make sure first that something was read.
QByteArray gebauteDatei()
{
    QFile f(qEnvironmentVariable("ZRP2_BUILD_DIR") + QStringLiteral("/data/DataFlash.bin"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << "build/data/DataFlash.bin missing";
    return f.readAll();
}

// The text store and the parameters are global and outlive the fixture, so each test starts from a
// reset. Files are laid into the fixture's own root, then loaded with starte().
class SprachenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops the language and the error state of whatever ran before in this process.
        vFkt_ResetSprachen();
        SetzeParameterZurueck();
    }
    // The selection as the EEPROM and RAM hold it.
    static void waehle(T_INTEGER16 sprache) { put_parameter(SPRACHE_WAHL, 0, sprache, SPEICHERN_SOFORT, FALSE); }
    // Resets again at the end, so that tests outside this fixture do not meet a language loaded
    // here.
    void TearDown() override { vFkt_ResetSprachen(); }

    // Writes the file and loads nothing. Called after starte(), it changes the file underneath a
    // running store, which is how a failed language change is provoked.
    void lege(const QByteArray &datei) { root.write(QStringLiteral("/home/root/DataFlash.bin"), datei); }
    // The order matters: the file must lie in place before PC_InitDataFlash, and the language
    // set-up works on what that call found. The selection is read during the start, so waehle()
    // has to come before this. The result is 0 for an accepted file and 1 for a refused one.
    T_INTEGER32 starte(const QByteArray &datei)
    {
        lege(datei);
        PC_InitDataFlash();
        return i32Fkt_SetupLanguageSystem();
    }
    // Fetches through the shared output buffer, so each call overwrites the text of the one
    // before. The returned QString is a copy of its own, read up to the terminating zero.
    static QString text(int id, int modus = DF_GANZ)
    {
        vFkt_GetDfString16(gw_AusgabeString, id, modus);
        return QString::fromUtf16(gw_AusgabeString);
    }

    // GoogleTest builds a new fixture object for each test, so no file laid by one test is still
    // there for the next. As a member it is still alive when TearDown runs.
    HostRoot root;
};

// The nine digits are the customary check input for CRCs. Started at 0 they give 0xBB3D, started
// at 0xFFFF they give 0x4B37, so table and byte order are both proven. An input of length 0 leaves
// the start value 0.
TEST(Crc16, AddCrcGivesArcAndModbusCheckValues)
{
    const QByteArray probe("123456789");
    EXPECT_EQ(u16Fkt_Crc16Arc(probe.constData(), 9), 0xBB3D);
    T_UNSIGNED16 crc = 0xFFFF; // the same tables started at 0xFFFF: CRC-16/MODBUS
    for (char c : probe)
        AddCRC(crc, T_UNSIGNED8(c));
    EXPECT_EQ(crc, 0x4B37);
    EXPECT_EQ(u16Fkt_Crc16Arc(probe.constData(), 0), 0);
}

// Runs the unchanged build output through the start. It is the baseline for the damaged files
// further down, which are all edited copies of it.
TEST_F(SprachenTest, BuiltFilePassesTheStartUpChecks)
{
    EXPECT_EQ(starte(gebauteDatei()), 0);
    EXPECT_EQ(ErrorDataFlash.load(), 0);
    EXPECT_FALSE(g_b_Err9.load());
    EXPECT_EQ(u32Fkt_GetSpInfVersionQzm(), 100u);
    // A lower bound, so the text version can rise without a change here. Version 103 is the first
    // one refused, see the case "text version 103".
    EXPECT_GE(u32Fkt_GetSpInfVersionKunde(), 104u);
    EXPECT_EQ(i16Fkt_GetAnzahlSprachen(), 2);
    EXPECT_EQ(sFkt_DfSprachText(0), QStringLiteral("Deutsch"));
    EXPECT_EQ(sFkt_DfSprachText(1), QStringLiteral("English"));
    // With two languages, 2 is the first index past the end, and 15 is the first index past the
    // fifteen languages the store can load.
    for (int ungueltig : {-1, 2, 15})
        EXPECT_EQ(sFkt_DfSprachText(ungueltig), QStringLiteral("?")) << ungueltig;
    EXPECT_EQ(text(1499), QStringLiteral("IdxErr")); // the first id past the table
}

TEST_F(SprachenTest, SwitchingTheLanguageSwitchesEveryText)
{
    ASSERT_EQ(starte(gebauteDatei()), 0);
    const Tabelle &t = texttabelle();
    // Without this an empty table would let the loops below pass without comparing anything.
    ASSERT_GT(t.de.size(), 1000);
    // Fetches each id of the table in the language now loaded. All mismatches are counted, but
    // only the first five are printed, so a wrong language does not flood the output with a
    // thousand lines.
    auto pruefe = [&](const QMap<int, QString> &sprache, const char *name) {
        int falsch = 0;
        for (auto it = sprache.cbegin(); it != sprache.cend(); ++it) {
            if (text(it.key()) != it.value() && ++falsch <= 5)
                ADD_FAILURE() << name << " id " << it.key() << ": " << text(it.key()).toStdString();
        }
        EXPECT_EQ(falsch, 0) << name;
    };
    pruefe(t.de, "Deutsch");
    EXPECT_EQ(text(T2026_Fertigungstest), QStringLiteral("Fertigungstest"));
    // The result is the language in use after the call: 1 here because the change succeeds. When a
    // change fails, it is the old one, see FailedChangeKeepsTheLanguageInUse.
    EXPECT_EQ(i32Fkt_SpracheWechseln(1, 0), 1);
    pruefe(t.en, "English");
    // The built-in texts follow the language too.
    const struct {
        int id;
        // Text 2007 runs over two lines, so it is fetched with its line break turned into a blank
        // to compare as one string.
        int modus;
        const char *englisch;
    } eingebaut[] = {{T2026_Fertigungstest, DF_GANZ, "Production test"}, {T2027_Pruefung_Status, DF_GANZ, "Test status"},
                     {2007, DF_ZEILEN_BLANK, "Info IO boards"}, {2009, DF_GANZ, "Relay/logic test"},
                     {2010, DF_GANZ, "Output number"}, {2002, DF_GANZ, "EEPROM corrections"}};
    for (const auto &e : eingebaut)
        EXPECT_EQ(text(e.id, e.modus), QString::fromLatin1(e.englisch)) << e.id;
    // Going back shows that the change works in both directions and that nothing of English stays
    // behind, neither in the file's texts nor in the built-in ones.
    EXPECT_EQ(i32Fkt_SpracheWechseln(0, 1), 0);
    pruefe(t.de, "Deutsch again");
    EXPECT_EQ(text(T2027_Pruefung_Status), QStringLiteral("Prüfung Status"));
}

// One damaged file and what it leads to. Some damage is refused at the start, other damage passes
// the start with 0 and shows only when the affected text is fetched. That is why the start result
// and a probe text are both given.
struct Verfaelschung {
    const char *name;
    // Edits a copy of the built file. An edit that should get past the CRC check ends with
    // korrigiereCrcs; one that should trip the check leaves the CRCs as they were.
    std::function<void(QByteArray &)> aendere;
    T_INTEGER32 setup;        // result of the start-up
    // In the cases below, 1 stands for too many texts, 3 for a text version that is too old, 2 for
    // the other refused files and 0 for an accepted one.
    int errorDataFlash;
    // Has to be an id that the damage reaches, otherwise the case would read an intact text.
    int probeId;
    const char *erwartet;     // nullptr: the German text of the table
};

// Lies so far back that its text is lost when the file is cut in half, while the start still
// succeeds.
const int SPAETE_ID = 1485;
// An ordinary id of the file. The selection tests tell the languages apart by it, so its German
// and English texts have to differ.
const int PROBE_ID = 17;

// The list field at 12 holds the offset of the language's index. An entry has 8 bytes, first the
// text's length in bytes, then its offset at +4. Id 17 thus starts 136 bytes into the index. The
// offset is read from the data itself, so it must still be intact when this is called.
int indexEintrag(const QByteArray &d, int sprache, int id)
{
    return int(leseU32(d, listenFeld(sprache, 12))) + 8 * id;
}

// The patched header fields are the CRC at 0, base version at 4, text version at 8, text count at
// 28 and language count at 32. An old text version is reported but its texts stay readable, so
// that case expects the German text. The offset 0xFFFFFFF0 lies so near the 32-bit limit that
// offset plus length can wrap to a small number, which a plain sum compared with the file size
// would let through.
const Verfaelschung verfaelschungen[] = {
    {"flipped header byte", [](QByteArray &d) { d[10] = char(d[10] ^ 0x01); }, 1, 2, PROBE_ID, "DfErr"},
    {"flipped CRC high half", [](QByteArray &d) { d[2] = 1; }, 1, 2, PROBE_ID, "DfErr"},
    {"text version 103",
     [](QByteArray &d) { setzeU32(d, 8, 103); korrigiereCrcs(d); }, 1, 3, PROBE_ID, nullptr},
    {"base version 99",
     [](QByteArray &d) { setzeU32(d, 4, 99); korrigiereCrcs(d); }, 1, 2, PROBE_ID, "DfErr"},
    {"1501 texts", [](QByteArray &d) { setzeU32(d, 28, 1501); korrigiereCrcs(d); }, 1, 1, PROBE_ID, ""},
    {"huge text count", [](QByteArray &d) { setzeU32(d, 28, 0xFFFFFFFF); korrigiereCrcs(d); }, 1, 1, 1499, ""},
    {"text of 1401 bytes",
     [](QByteArray &d) { setzeU32(d, indexEintrag(d, 0, PROBE_ID), 1401); korrigiereCrcs(d); }, 0, 0, PROBE_ID,
     "LenErr"},
    {"flipped index byte",
     [](QByteArray &d) { const int i = indexEintrag(d, 0, 3); d[i] = char(d[i] ^ 0x40); }, 1, 2, PROBE_ID, "DfErr"},
    {"text placed beyond the file end",
     [](QByteArray &d) { setzeU32(d, indexEintrag(d, 0, PROBE_ID) + 4, quint32(d.size())); korrigiereCrcs(d); }, 0,
     0, PROBE_ID, "DfErr"},
    {"text placed at the top of the offset range",
     [](QByteArray &d) { setzeU32(d, indexEintrag(d, 0, PROBE_ID) + 4, 0xFFFFFFF0); korrigiereCrcs(d); }, 0, 0,
     PROBE_ID, "DfErr"},
    {"file cut in half", [](QByteArray &d) { d.truncate(d.size() / 2); }, 0, 0, SPAETE_ID, "DfErr"},
    {"index beyond the file",
     [](QByteArray &d) { setzeU32(d, listenFeld(0, 12), 0xFFFFFFF0); korrigiereCrcs(d); }, 1, 2, PROBE_ID, "DfErr"},
    {"no languages", [](QByteArray &d) { setzeU32(d, 32, 0); korrigiereCrcs(d); }, 1, 2, PROBE_ID, "DfErr"},
    {"header only", [](QByteArray &d) { d.truncate(40); }, 1, 2, PROBE_ID, "DfErr"},
    {"empty file", [](QByteArray &d) { d.clear(); }, 1, 2, PROBE_ID, "DfErr"},
};

TEST_F(SprachenTest, CorruptFilesGiveTheirErrorResult)
{
    const QByteArray gut = gebauteDatei();
    // The edits write at fixed offsets, so the built file must really have been read before they
    // run.
    ASSERT_GT(gut.size(), 1000);
    for (const Verfaelschung &v : verfaelschungen) {
        SCOPED_TRACE(v.name);
        // All cases share one fixture, so the language and error code of the previous case have to
        // go first.
        vFkt_ResetSprachen();
        // A fresh copy for each case, so that damage does not add up.
        QByteArray d = gut;
        v.aendere(d);
        EXPECT_EQ(starte(d), v.setup);
        EXPECT_EQ(ErrorDataFlash.load(), v.errorDataFlash);
        // A null pointer asks for the table's German text, while "" really expects an empty one.
        const QString erwartet = v.erwartet ? QString::fromUtf8(v.erwartet) : texttabelle().de.value(v.probeId);
        EXPECT_EQ(text(v.probeId), erwartet);
        // Nothing else the screens ask may fail either.
        for (int id : {0, PROBE_ID, SPAETE_ID, 1499, 1500, 2000})
            text(id);
        sFkt_DfSprachText(0);
        sFkt_DfSprachText(1);
    }
}

// Lays no file, hence the two start calls without starte(). The built-in text 2000 still answers,
// because it does not come from the file.
TEST_F(SprachenTest, MissingFileMakesEveryFileTextAnError)
{
    PC_InitDataFlash();
    EXPECT_EQ(i32Fkt_SetupLanguageSystem(), 1);
    EXPECT_EQ(ErrorDataFlash.load(), 2);
    EXPECT_EQ(text(PROBE_ID), QStringLiteral("DfErr"));
    EXPECT_EQ(text(2000), QStringLiteral("-"));
    EXPECT_EQ(sFkt_DfSprachText(0), QStringLiteral("?"));
}

TEST_F(SprachenTest, LookupByIdAndMode)
{
    // 700 characters are 1400 bytes in UTF-16, the longest text accepted. One byte more gives
    // "LenErr", as the damaged files show.
    const QString lang700(700, QLatin1Char('a'));
    QByteArray d = baueSprachDatei({{QStringLiteral("Eins"), {QStringLiteral("A\nB\nC"), lang700, QStringLiteral("xyz")}}});
    setzeU32(d, indexEintrag(d, 0, 2), 5); // odd length: the last byte is dropped
    // The index is covered by a CRC, so without this the start would refuse the file because of
    // the length just patched.
    korrigiereCrcs(d);
    ASSERT_EQ(starte(d), 0);

    struct Fall {
        int id;
        int modus;
        QString erwartet;
    };
    // The file holds ids 0 to 2, so 3 is the first one past its end. The built-in texts run from
    // 2000 to 2058, and 2059 is past theirs. Length 5 cuts "xyz", which has 6 bytes, down to two
    // whole characters.
    const Fall faelle[] = {
        {0, DF_GANZ, QStringLiteral("A\nB\nC")},
        {0, DF_ERSTE_ZEILE, QStringLiteral("A")},
        {0, DF_ZEILEN_BLANK, QStringLiteral("A B C")},
        {1, DF_GANZ, lang700},
        {2, DF_GANZ, QStringLiteral("xy")},
        {3, DF_GANZ, QStringLiteral("IdxErr")},
        {-1, DF_GANZ, QStringLiteral("IdxNeg")},
        {2000, DF_GANZ, QStringLiteral("-")},
        {2007, DF_ERSTE_ZEILE, QStringLiteral("Info")},
        {2007, DF_ZEILEN_BLANK, QStringLiteral("Info IO-Karten")},
        {2014, DF_GANZ, QStringLiteral("Prüfe IO-Board")},
        {2043, DF_GANZ, QStringLiteral("Lösche Alarmlog...")},
        {2049, DF_GANZ, QStringLiteral("Kein ext. EEPROM vorhanden!\n Trotzdem weiter testen?")},
        {2058, DF_GANZ, QStringLiteral("SD-Card OK")},
        {2059, DF_GANZ, QStringLiteral("IdxErr")},
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(text(f.id, f.modus), f.erwartet) << f.id << " mode " << f.modus;
        // Both ways to a text must agree: the one through the shared buffer and the one that
        // returns a QString.
        EXPECT_EQ(sFkt_DfText(f.id, f.modus), f.erwartet) << f.id << " mode " << f.modus;
    }
    // Other threads' fetches leave the GUI thread's buffer alone.
    text(0);
    // The buffer must still hold text 0 afterwards, which shows that this call does not write to
    // it, even on the same thread.
    sFkt_DfText(2058);
    EXPECT_EQ(QString::fromUtf16(gw_AusgabeString), QStringLiteral("A\nB\nC"));
}

// The file lists one language more than the store can load. The count reported is then 1, yet
// languages 1 to 14 can still be loaded by their index.
TEST_F(SprachenTest, SixteenLanguagesLoadFifteenAndReportOne)
{
    QVector<TestSprache> sprachen;
    // Name and text carry the index, so a fetched text shows which language was loaded.
    for (int l = 0; l < 16; ++l)
        sprachen.append({QStringLiteral("L%1").arg(l), {QStringLiteral("Text %1").arg(l)}});
    ASSERT_EQ(starte(baueSprachDatei(sprachen)), 0);
    EXPECT_EQ(i16Fkt_GetAnzahlSprachen(), 1);
    // 14 is the last index that is loaded. One higher falls back to language 0, and the result
    // says so.
    EXPECT_EQ(i32Fkt_InitSprachen(14), 14);
    EXPECT_EQ(text(0), QStringLiteral("Text 14"));
    EXPECT_EQ(i32Fkt_InitSprachen(15), 0); // the 16th is not read
    EXPECT_EQ(text(0), QStringLiteral("Text 0"));
}

// The file has two languages, so 5 names none. The fallback changes only the value in RAM; the
// EEPROM keeps the 5.
TEST_F(SprachenTest, InvalidSelectionLoadsLanguageZeroInRam)
{
    waehle(5);
    EXPECT_EQ(starte(gebauteDatei()), 0);
    EXPECT_EQ(get_parameter(SPRACHE_WAHL, 0, LESE_RAM), 0);
    EXPECT_EQ(get_parameter(SPRACHE_WAHL, 0, LESE_EAROM_WERT), 5) << "the stored value stays";
    EXPECT_EQ(text(PROBE_ID), texttabelle().de.value(PROBE_ID));
}

// The start comes before the parameter load: the selection is the stored
// one, whatever RAM held.
TEST_F(SprachenTest, StartLoadsTheStoredSelection)
{
    // In the first two rows the EEPROM and RAM disagree, so the text shows which of them the start
    // followed. In the last they agree.
    const struct {
        T_INTEGER16 gespeichert, ram;
        bool englisch;
    } faelle[] = {{1, 0, true}, {0, 1, false}, {1, 1, true}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.gespeichert);
        // Otherwise the language loaded in the previous round could stand in for one this start
        // failed to load.
        vFkt_ResetSprachen();
        waehle(f.gespeichert);
        // Must come after waehle(), which writes the EEPROM and RAM alike and would overwrite this
        // value.
        put_parameter(SPRACHE_WAHL, 0, f.ram, NUR_RAM, FALSE);
        EXPECT_EQ(starte(gebauteDatei()), 0);
        EXPECT_EQ(get_parameter(SPRACHE_WAHL, 0, LESE_RAM), f.gespeichert);
        EXPECT_EQ(text(PROBE_ID), (f.englisch ? texttabelle().en : texttabelle().de).value(PROBE_ID));
    }
}

TEST_F(SprachenTest, StartRepairsADamagedStoredSelectionFirst)
{
    waehle(1);
    // A parameter takes three words in the EEPROM: the value, its copy and the complement. Its
    // address is therefore counted in steps of three, and the complement lies at +2.
    const T_INTEGER16 wort = T_INTEGER16(3 * dr_parameter[SPRACHE_WAHL].earom_adr);
    earom_write(T_INTEGER16(wort + 2), 0x1234); // the complement word lost
    // Cleared so that the 1 expected below can only come from this start.
    err8 = 0;
    EXPECT_EQ(starte(gebauteDatei()), 0);
    EXPECT_EQ(text(PROBE_ID), texttabelle().en.value(PROBE_ID)) << "value and copy agree on English";
    // The complement of the stored 1, which is 0xFFFE.
    EXPECT_EQ(earom_read(T_INTEGER16(wort + 2)), T_INTEGER16(~1)) << "repaired";
    EXPECT_EQ(err8.load(), 1) << "and reported";
}

TEST_F(SprachenTest, FailedChangeKeepsTheLanguageInUse)
{
    waehle(1);
    QByteArray d = gebauteDatei();
    ASSERT_EQ(starte(d), 0);
    ASSERT_EQ(text(PROBE_ID), texttabelle().en.value(PROBE_ID));
    // German's index goes bad on disk; English stays intact.
    const int i = indexEintrag(d, 0, 5);
    // The CRCs are left alone on purpose: the mismatch in German's index is what makes the load
    // fail.
    d[i] = char(d[i] ^ 0x10);
    lege(d);
    // The change reads the file anew, so it meets the damage although the start had accepted the
    // same file. InitSprachen reports the failure as a negative number, SpracheWechseln as the
    // language that stayed.
    EXPECT_EQ(i32Fkt_InitSprachen(0), -1);
    EXPECT_EQ(i32Fkt_SpracheWechseln(0, 1), 1);
    EXPECT_EQ(text(PROBE_ID), texttabelle().en.value(PROBE_ID));
    // A refused change does not raise the error flag, since the language in use still works.
    EXPECT_FALSE(g_b_Err9.load());
    // Too many texts on a change: also refused, English kept.
    setzeU32(d, 28, 1600);
    // Also makes the CRC of the index flipped above valid again, so that the text count is the
    // only reason left and the result is -2 instead of -1.
    korrigiereCrcs(d);
    lege(d);
    EXPECT_EQ(i32Fkt_InitSprachen(0), -2);
    EXPECT_EQ(text(PROBE_ID), texttabelle().en.value(PROBE_ID));
}

TEST_F(SprachenTest, LanguageNameIsCopiedOnlyAsFarAsRead)
{
    QByteArray d = baueSprachDatei({{QStringLiteral("Deutsch"), {QString(400, QLatin1Char('z'))}},
                                   {QStringLiteral("English"), {QStringLiteral("x")}}});
    setzeU32(d, listenFeld(0, 4), 100000); // name length far beyond any buffer
    setzeU32(d, listenFeld(1, 4), 60);
    // The name claims 60 bytes but starts 20 before the end of the file.
    setzeU32(d, listenFeld(1, 8), quint32(d.size() - 20)); // only 20 bytes left
    korrigiereCrcs(d);
    ASSERT_EQ(starte(d), 0);
    T_UNSIGNED16 name[DF_PUFFER_ZEICHEN];
    // A marker in each element, so that a write past the end of the name can be seen.
    std::fill(std::begin(name), std::end(name), T_UNSIGNED16(0xFFFF));
    vFkt_GetDfSprachString16(name, 0, DF_GANZ);
    // DF_MAX_NAMENLAENGE counts bytes and a character has two, so this is the number of characters
    // read at most.
    const int gelesen = DF_MAX_NAMENLAENGE / 2;
    // The length is given because the name itself has no zero behind it. The oversized length
    // makes the read run on into whatever follows in the file.
    EXPECT_EQ(QString::fromUtf16(name, 7), QStringLiteral("Deutsch"));
    // The terminating zero stands right behind the last character read, and the element after it
    // still holds the marker.
    EXPECT_EQ(name[gelesen], 0);
    EXPECT_EQ(name[gelesen + 1], 0xFFFF);
    // A name that runs past the end of the file is refused as a whole, not shown in part.
    EXPECT_EQ(sFkt_DfSprachText(1), QStringLiteral("?"));
}

TEST_F(SprachenTest, FetchesDuringLanguageChangesSeeOneLanguageWhole)
{
    // The texts of the two languages differ in wording and in length, so a fetch that mixed one
    // language's index with the other's data would match neither.
    QVector<TestSprache> sprachen = {{QStringLiteral("A"), {}}, {QStringLiteral("B"), {}}};
    for (int id = 0; id < 50; ++id) {
        sprachen[0].texte.append(QStringLiteral("de-%1").arg(id));
        sprachen[1].texte.append(QStringLiteral("english-%1").arg(id));
    }
    ASSERT_EQ(starte(baueSprachDatei(sprachen)), 0);
    std::atomic<bool> fertig{false};
    std::atomic<int> falsch{0};
    // Reads without a pause while the main thread changes the language. Either language is right
    // at any moment, so a text counts as wrong only if it is neither.
    std::thread leser([&] {
        while (!fertig.load()) {
            for (int id = 0; id < 50; ++id) {
                const QString t = sFkt_DfText(id);
                if (t != QStringLiteral("de-%1").arg(id) && t != QStringLiteral("english-%1").arg(id))
                    falsch.fetch_add(1);
            }
        }
    });
    for (int k = 0; k < 200; ++k)
        i32Fkt_InitSprachen(k % 2);
    // The reader has to end before the count is judged and before TearDown resets the store it
    // reads from.
    fertig.store(true);
    leser.join();
    EXPECT_EQ(falsch.load(), 0);
}

// The table holds a stand-in ("Text 102") for each id it has no text for.
// None may reach a screen, a list or an export: the program names texts by
// their enumerators, which those rows do not have, so only a number in a
// table could reach one; every table of text ids is walked here. A
// parameter's help is shown in its entry dialogs: it is no help text when
// it is a dialog's message.
TEST(TextTabelle, NoTextTheUnitShowsIsAPlaceholderAndNoHelpIsADialogMessage)
{
    const Tabelle &t = texttabelle();
    static const QRegularExpression platzhalter(QStringLiteral("^Text \\d+$"));
    QSet<int> stellvertreter;
    for (auto it = t.de.cbegin(); it != t.de.cend(); ++it) {
        if (platzhalter.match(it.value()).hasMatch() || platzhalter.match(t.en.value(it.key())).hasMatch()) {
            stellvertreter.insert(it.key());
            EXPECT_TRUE(t.name.value(it.key()).isEmpty()) << "the program can name the placeholder " << it.key();
        }
    }
    // The second argument names the place that refers to the text, so a failure can be traced to
    // its table row.
    auto pruefe = [&](int id, const std::string &woher) {
        EXPECT_FALSE(stellvertreter.contains(id)) << woher << " shows the placeholder text " << id;
    };
    for (int p = 0; p < ANZ_PARAMETER_ZEILEN; ++p) {
        const parameter_satz &z = dr_parameter[p];
        const std::string name = "parameter " + std::to_string(p);
        pruefe(z.u16_TextIndexEinheit, name + " (unit)");
        pruefe(z.u16_TextIndexHilfe, name + " (help)");
        // Looks at the enumerator, not at the text. An id without a row gives an empty name and
        // passes.
        EXPECT_FALSE(t.name.value(z.u16_TextIndexHilfe).contains(QStringLiteral("DIALOG")))
            << name << " has the dialog message " << t.name.value(z.u16_TextIndexHilfe).toStdString() << " as help";
        // The list of choices is read only as far as its count, so a parameter with none does not
        // touch the pointer.
        for (int v = 0; v < i16Fkt_AuswahlAnzahl(T_INTEGER16(p)); ++v)
            pruefe(z.p16_TextIndexSonderTxt[v], name + " (choice " + std::to_string(v) + ")");
    }
    for (int m = 0; m < ANZAHL_MENUES; ++m) {
        const sMenu &menu = *AlleMenues[m];
        pruefe(menu.DataFlash_HeaderTextIndex, "menu " + std::to_string(m));
        for (int i = 0; i < menu.i32CountOfMenuItems; ++i)
            pruefe(menu.pMenuItems[i].DataFlash_ParaTextIndex, "menu " + std::to_string(m) + " item " + std::to_string(i));
    }
    for (const sAlarmListe &a : AlarmListe) {
        pruefe(a.DataFlash_ParaTextIndex, "alarm " + std::to_string(a.CodeNummer));
        pruefe(a.DataFlash_HilfeTextIndex, "alarm help " + std::to_string(a.CodeNummer));
    }
    // A list of its own with its own type, so the loop above does not cover it.
    for (const sAlarmListeWV &a : AlarmListeWasserVerteiler) {
        pruefe(a.DataFlash_ParaTextIndex, "distributor alarm " + std::to_string(a.CodeNummer));
        pruefe(a.DataFlash_HilfeTextIndex, "distributor alarm help " + std::to_string(a.CodeNummer));
    }
    for (eDFTexte m : MeldungListe)
        pruefe(m, "log-book message");
}

// Texts the operator reads as sentences end as sentences, and the choice
// of the 0.5-3.5 V inputs reads as its voltages, in both languages.
TEST(TextTabelle, NoTextBreaksOffMidSentenceAndTheHalfVoltRangeReadsAsDecimals)
{
    const Tabelle &t = texttabelle();
    // Finds a conjunction at the very end with white space before it, in German or English. A text
    // that is nothing but such a word is not matched.
    static const QRegularExpression abgebrochen(QStringLiteral("\\s(oder|und|or|and)$"));
    for (const QMap<int, QString> *sprache : {&t.de, &t.en})
        for (auto it = sprache->cbegin(); it != sprache->cend(); ++it)
            EXPECT_FALSE(abgebrochen.match(it.value()).hasMatch()) << it.key() << ": " << it.value().toStdString();
    // The decimal sign follows the language: a comma in German, a point in English.
    EXPECT_EQ(t.de.value(T583_SCAN_0x5_3x5V), QStringLiteral("0,5-3,5 V"));
    EXPECT_EQ(t.en.value(T583_SCAN_0x5_3x5V), QStringLiteral("0.5-3.5 V"));
}

} // namespace
