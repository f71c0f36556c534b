/*
 * Checks how TLanguageIni turns the bytes of a language file into texts and how the program-wide
 * LanguageIni serves them. A table of cases and several single tests parse bytes in memory with
 * fromBytes and look entries up through read, whose fallback word shows when nothing was found;
 * others write a file into a temporary folder and load it by path. The LanguageGlobal tests share
 * one LanguageIni, so both release it near their end and leave no language in force for the next
 * test. The last test loads large generated files and bounds the memory that takes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "language/language_ini.h"
#include "platform/shown_text.h"
#include "platform/textcodec.h"
#include "support/peak_memory.h"
#include "support/test_support.h"

#include <functional>

namespace {

// The fallback word DEFAULT is a text in none of the parsed files, so a missing entry can be told
// from one whose text is empty, which comes back as "".
QString read(const TLanguageIni &ini, const char *section, const char *key, const char *def = "DEFAULT")
{
    return ini.ReadString(QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(def));
}

// One row of the parser table: the bytes of a file, one lookup in it and the text it must give.
// The file is a QByteArray rather than a C string so that it can hold NUL bytes, as the UTF-16 row
// does.
struct ParseCase {
    const char *what;
    QByteArray file;
    const char *section;
    const char *key;
    const char *expected; // "DEFAULT" when the lookup must fall back
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase. Without it a failing row would be reported as a dump of the struct's bytes instead of
// by its name.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.what;
}

class LanguageFileParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LanguageFileParse, GivesTheExpectedText)
{
    const ParseCase &c = GetParam();
    const auto ini = TLanguageIni::fromBytes(c.file);
    EXPECT_EQ(read(*ini, c.section, c.key), QString::fromUtf8(c.expected)) << c.what;
}

// Takes the length from the array's size, less the closing NUL, so NUL bytes inside the literal
// are kept. It works on string literals alone: for a pointer, sizeof would give the size of the
// pointer.
#define B(s) QByteArray(s, sizeof(s) - 1)

// Two rules decide most of the less obvious rows. A section that is opened again replaces its
// earlier block: after [S] with 1 and 2, a later [s] holding 2=c leaves key 1 unanswered and key 2
// as "c". A line that is neither a complete section header nor a key with = is dropped and the
// open section goes on, so 1=b after "[B" lands in A and overrides 1=a. Malformed UTF-8 anywhere
// empties the whole file, even entries before it. One literal is split after \xBF because the hex
// escape would swallow the digit that follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageFileParse,
    ::testing::Values(
        ParseCase {"plain entry", B("[Strings]\n13=Gefunden:\n"), "Strings", "13", "Gefunden:"},
        ParseCase {"section case", B("[STRINGS]\n13=x\n"), "strings", "13", "x"},
        ParseCase {"key case", B("[S]\nAbc=x\n"), "S", "aBC", "x"},
        ParseCase {"BOM skipped", B("\xEF\xBB\xBF[S]\r\n1=x\r\n"), "S", "1", "x"},
        ParseCase {"second BOM is text", B("\xEF\xBB\xBF\xEF\xBB\xBF[S]\n1=x\n"), "S", "1", "DEFAULT"},
        ParseCase {"CR only lines", B("[S]\r1=a\r2=b\r"), "S", "2", "b"},
        ParseCase {"mixed line ends", B("[S]\r\n1=a\n\r2=b"), "S", "2", "b"},
        ParseCase {"blanks and tabs trimmed", B("  [S]\t\n \t 1 \t=\t  a b  \x01\n"), "S", "1", "a b"},
        ParseCase {"section name trimmed", B("[  Strings \t]\n1=x\n"), "Strings", "1", "x"},
        ParseCase {"comment line", B("[S]\n;1=x\n"), "S", "1", "DEFAULT"},
        ParseCase {"indented comment", B("[S]\n   ;1=x\n"), "S", "1", "DEFAULT"},
        ParseCase {"semicolon inside is text", B("[S]\n1=a;b\n"), "S", "1", "a;b"},
        ParseCase {"leading zero is another key", B("[S]\n07=x\n"), "S", "7", "DEFAULT"},
        ParseCase {"leading zero found as written", B("[S]\n07=x\n"), "S", "07", "x"},
        ParseCase {"later key wins", B("[S]\n1=a\n1=b\n"), "S", "1", "b"},
        ParseCase {"later block hides earlier", B("[S]\n1=a\n2=b\n[T]\n[s]\n2=c\n"), "S", "1", "DEFAULT"},
        ParseCase {"later block's own key", B("[S]\n1=a\n2=b\n[T]\n[s]\n2=c\n"), "S", "2", "c"},
        ParseCase {"empty repeated block hides", B("[S]\n1=a\n[S]\n"), "S", "1", "DEFAULT"},
        ParseCase {"empty text is not the default", B("[S]\n1=\n"), "S", "1", ""},
        ParseCase {"blank text is empty", B("[S]\n1=   \n"), "S", "1", ""},
        ParseCase {"first = splits", B("[S]\n1=a=b\n"), "S", "1", "a=b"},
        ParseCase {"line without = ignored", B("[S]\n1\n1 x\n"), "S", "1", "DEFAULT"},
        ParseCase {"lines before first section dropped", B("1=x\n[S]\n"), "S", "1", "DEFAULT"},
        ParseCase {"missing ] is no section", B("[A]\n1=a\n[B\n1=b\n"), "A", "1", "b"},
        ParseCase {"missing ] opens nothing", B("[A]\n1=a\n[B\n1=b\n"), "B", "1", "DEFAULT"},
        ParseCase {"text after ] is no section", B("[A]\n[B] x\n1=a\n"), "A", "1", "a"},
        ParseCase {"empty section name", B("[]\n1=x\n"), "", "1", "x"},
        ParseCase {"nothing unescaped", B("[S]\n1=\"a\\nb\" 100% \\\\\n"), "S", "1", "\"a\\nb\" 100% \\\\"},
        ParseCase {"utf-8 letters",
                   B("[S]\n1=\xD0\x9D\xD0\xB0\xD0\xB9\xD0\xB4\xD0\xB5\xD0\xBD\xD0\xBE \xF0\x9F\x8E\xB5\n"), "S", "1",
                   "\xD0\x9D\xD0\xB0\xD0\xB9\xD0\xB4\xD0\xB5\xD0\xBD\xD0\xBE \xF0\x9F\x8E\xB5"},
        ParseCase {"mark before a key is part of it",
                   B("[S]\n\xEF\xBB\xBF"
                     "1=x\n"),
                   "S", "1", "DEFAULT"},
        ParseCase {"letters folded in a section name", B("[\xC3\x84RGER]\n1=x\n"), "\xC3\xA4rger", "1", "x"},
        ParseCase {"one 8-bit letter empties all", B("[S]\n1=ok\n2=caf\xE9\n"), "S", "1", "DEFAULT"},
        ParseCase {"UTF-16 file reads empty", B("\xFF\xFE[\0S\0]\0\n\0001\0=\0x\0\n\0"), "S", "1", "DEFAULT"},
        ParseCase {"truncated sequence at end", B("[S]\n1=ok\n\xD0"), "S", "1", "DEFAULT"},
        ParseCase {"overlong encoding", B("[S]\n1=ok\n2=\xC0\xAF\n"), "S", "1", "DEFAULT"},
        ParseCase {"encoded surrogate", B("[S]\n1=ok\n2=\xED\xA0\x80\n"), "S", "1", "DEFAULT"},
        ParseCase {"empty file", B(""), "S", "1", "DEFAULT"},
        ParseCase {"only a BOM", B("\xEF\xBB\xBF"), "S", "1", "DEFAULT"}));

TEST(LanguageFile, NulInsideATextStaysInIt)
{
    // The length is given because a QByteArray made from a plain C string stops at the first NUL.
    // The ten bytes are four for "[S]" and its line end, then 1, =, a, NUL, b and the line end.
    const auto ini = TLanguageIni::fromBytes(QByteArray("[S]\n1=a\0b\n", 10));
    EXPECT_EQ(read(*ini, "S", "1"), QString::fromUtf16(u"a\0b", 3));
}

TEST(LanguageFile, MarkInsideTheFileIsAText)
{
    // Neither mark here is at the start of the file, so both stay: one as the first character of a
    // text, the other as part of a key, which is then found only with the mark in front. The
    // literal is broken before the 2 so that the digit does not join the hex escape.
    const auto ini = TLanguageIni::fromBytes("[S]\n1=\xEF\xBB\xBF"
                                             "x\n\xEF\xBB\xBF"
                                             "2=y\n");
    const QString mark(QChar(0xFEFF));
    EXPECT_EQ(ini->ReadString(QStringLiteral("S"), QStringLiteral("1"), QString()), mark + u'x');
    EXPECT_EQ(ini->ReadString(QStringLiteral("S"), mark + u'2', QString()), QStringLiteral("y"));
}

TEST(LanguageFile, WithAndWithoutBomGiveTheSameTexts)
{
    const QByteArray body("[Strings]\n13=Gefunden:\n[Options]\n200=Sprachdatei fehlt:\n");
    const auto plain = TLanguageIni::fromBytes(body);
    const auto bom = TLanguageIni::fromBytes("\xEF\xBB\xBF" + body);
    // Each key is looked up in both sections although it stands in one of them, so the misses are
    // compared as well: key 13 in Options must fall back in both files.
    for (const char *key : {"13", "200"}) {
        EXPECT_EQ(read(*plain, "Strings", key), read(*bom, "Strings", key));
        EXPECT_EQ(read(*plain, "Options", key), read(*bom, "Options", key));
    }
    // The comparisons above would also hold if both files had been read as empty; this one proves
    // that the texts were really there.
    EXPECT_EQ(read(*bom, "Options", "200"), QStringLiteral("Sprachdatei fehlt:"));
}

// A text longer than any line shows comes back cut there with the mark, at a boundary of a
// character as the reader sees it; a text up to that length comes back whole.
TEST(LanguageFile, TextLongerThanALineShowsIsCut)
{
    const QString mark(QChar(0x2026));
    // Four bytes in UTF-8 but two units in a QString, so a cut that counts units can fall in the
    // middle of it.
    const QByteArray note("\xF0\x9F\x8E\xB5"); // U+1F3B5, a surrogate pair
    const QByteArray eAcute("e\xCC\x81");      // e and a combining acute accent
    // The two rows "across the cut" put a two-unit character right at the limit: after
    // LongestShownLine - 1 plain letters one unit is left, which would hold half a pair or an e
    // without its accent. The text must then end one unit early, before the mark. The row of
    // three-byte letters shows that the limit counts characters of the decoded text and not bytes
    // of the file.
    const struct {
        const char *name;
        QByteArray text;
        QString expected; // null: the text's first LongestShownLine characters and the mark
    } cases[] = {
        {"exactly a line", QByteArray(LongestShownLine, 'a'), QString(LongestShownLine, u'a')},
        {"one more", QByteArray(LongestShownLine + 1, 'a'), QString(LongestShownLine, u'a') + mark},
        {"ten million letters", QByteArray(10'000'000, 'b'), QString(LongestShownLine, u'b') + mark},
        {"pairs across the cut", QByteArray(LongestShownLine - 1, 'c') + note.repeated(1000),
         QString(LongestShownLine - 1, u'c') + mark},
        {"marks across the cut", QByteArray(LongestShownLine - 1, 'd') + eAcute.repeated(1000),
         QString(LongestShownLine - 1, u'd') + mark},
        {"three-byte letters", QByteArray("\xE2\x82\xAC").repeated(3'000'000),
         QString(LongestShownLine, QChar(0x20AC)) + mark},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The entry after the long one shows that cutting a text does not disturb the reading of
        // the lines behind it.
        const auto ini = TLanguageIni::fromBytes("[S]\n1=" + c.text + "\n2=after\n");
        const QString got = read(*ini, "S", "1");
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, and a text left
        // uncut can have ten million letters. The size and the last unit are enough to see where
        // the cut went wrong.
        EXPECT_TRUE(got == c.expected) << got.size() << " characters, ending in U+" << std::hex
                                       << (got.isEmpty() ? 0 : got.back().unicode());
        EXPECT_EQ(read(*ini, "S", "2"), QStringLiteral("after"));
    }
}

// Trimming belongs to the parsing of the file, so " - Interpret" loses its leading blank, while a
// default is handed back exactly as the caller gave it.
TEST(LanguageFile, DefaultKeepsItsBlanksButFileTextLosesThem)
{
    const auto ini = TLanguageIni::fromBytes("[S]\n1= - Interpret\n");
    EXPECT_EQ(read(*ini, "S", "2", " - Artist"), QStringLiteral(" - Artist"));
    EXPECT_EQ(read(*ini, "S", "1", " - Artist"), QStringLiteral("- Interpret"));
}

TEST(LanguageFile, FromFileReadsOnlyRegularFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("German.lng"));
    ASSERT_TRUE(testsupport::writeAll(path, "[Strings]\n13=Gefunden:\n"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Folder.lng")));

    const auto ini = TLanguageIni::fromFile(path);
    EXPECT_EQ(read(*ini, "Strings", "13"), QStringLiteral("Gefunden:"));
    EXPECT_EQ(ini->fileName(), path);

    // An empty path, a missing file and a folder named like a language file all give an object
    // without entries rather than a null pointer, so callers can look texts up without testing the
    // result.
    for (const QString &bad :
         {QString(), dir.filePath(QStringLiteral("Missing.lng")), dir.filePath(QStringLiteral("Folder.lng"))}) {
        const auto empty = TLanguageIni::fromFile(bad);
        EXPECT_TRUE(empty->isEmpty()) << qPrintable(bad);
        EXPECT_EQ(read(*empty, "Strings", "13"), QStringLiteral("DEFAULT"));
    }
}

TEST(LanguageGlobal, NeverNullAndReplacedByLoading)
{
    // Nothing has been loaded at this point, so the check relies on earlier tests leaving no
    // language in force.
    ASSERT_NE(LanguageIni, nullptr);
    EXPECT_EQ(LangText(QStringLiteral("Strings"), 13, QStringLiteral("Found:")), QStringLiteral("Found:"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("German.lng"));
    ASSERT_TRUE(testsupport::writeAll(path, "[Strings]\n13=Gefunden:\n"));
    LoadLanguageFile(path);
    // LangText takes the key as a number and Lang takes it as a string; both must reach the same
    // entry. The section is asked for in lower case here although the file writes it with a
    // capital.
    EXPECT_EQ(LangText(QStringLiteral("strings"), 13, QStringLiteral("Found:")), QStringLiteral("Gefunden:"));
    EXPECT_EQ(Lang(QStringLiteral("Strings"), QStringLiteral("13"), QStringLiteral("Found:")),
              QStringLiteral("Gefunden:"));
    EXPECT_EQ(LanguageIni->fileName(), path);

    // The name "0" and a missing file bring back the English defaults.
    for (const QString &name : {QStringLiteral("0"), dir.filePath(QStringLiteral("Gone.lng"))}) {
        // A real language is loaded before each of the two names. Without this the default would
        // come back anyway from the already empty LanguageIni, and the test would not show that
        // the old texts are dropped.
        LoadLanguageFile(path);
        LoadLanguageFile(name);
        ASSERT_NE(LanguageIni, nullptr);
        EXPECT_EQ(LangText(QStringLiteral("Strings"), 13, QStringLiteral("Found:")), QStringLiteral("Found:"));
    }

    LoadLanguageFile(path);
    // Releasing leaves an empty object in place of the language, not a null pointer, so texts can
    // still be looked up afterwards.
    ReleaseLanguageIni();
    ASSERT_NE(LanguageIni, nullptr);
    EXPECT_TRUE(LanguageIni->isEmpty());
    EXPECT_EQ(LangText(QStringLiteral("Strings"), 13, QStringLiteral("Found:")), QStringLiteral("Found:"));
}

// LangProvided tells an entry the file gives from one it lacks. The exact text "not found" counts
// as lacking, just like a key that is not there, whereas "Not Found" in other letter case is an
// ordinary text and an empty entry counts as given.
TEST(LanguageGlobal, NotFoundMarker)
{
    SetLanguageIni(TLanguageIni::fromBytes("[Catalog]\n100=not found\n[TagsEditor]\n131=Not Found\n132=\n"));
    EXPECT_FALSE(LangProvided(QStringLiteral("Catalog"), 100).has_value());
    EXPECT_FALSE(LangProvided(QStringLiteral("Catalog"), 101).has_value());
    EXPECT_EQ(LangProvided(QStringLiteral("TagsEditor"), 131), QStringLiteral("Not Found"));
    // Stops the test if there is no value, because the next line dereferences the optional.
    ASSERT_TRUE(LangProvided(QStringLiteral("TagsEditor"), 132).has_value());
    EXPECT_TRUE(LangProvided(QStringLiteral("TagsEditor"), 132)->isEmpty());
    ReleaseLanguageIni();
    EXPECT_FALSE(LangProvided(QStringLiteral("TagsEditor"), 131).has_value());
}

// The accepted rows sit at the edges of what each sequence length may encode and on both sides of
// the surrogate range; the rejected ones step just over such an edge or break a sequence. For
// example C2 80 is the lowest two-byte form, and C1 BF, just below it, would spell a character
// that fits in one byte.
TEST(Utf8Check, AcceptsWellFormedAndRejectsTheRest)
{
    const struct {
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {B(""), true},
        {B("ascii \x7F"), true},
        {B("\xC2\x80\xDF\xBF"), true},
        {B("\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"), true},
        {B("\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"), true},
        {B("\x80"), false},         // stray continuation
        {B("\xC1\xBF"), false},     // overlong two bytes
        {B("\xE0\x9F\xBF"), false}, // overlong three bytes
        {B("\xED\xA0\x80"), false}, // surrogate
        {B("\xF0\x8F\xBF\xBF"), false},
        {B("\xF4\x90\x80\x80"), false}, // above U+10FFFF
        {B("\xF5\x80\x80\x80"), false},
        {B("\xFF"), false},
        {B("\xE2\x82"), false},     // truncated
        {B("\xE2\x28\xA1"), false}, // bad continuation
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextCodec::isValidUtf8(c.bytes), c.valid) << c.bytes.toHex().constData();
}

} // namespace

namespace {

// A generated file and the lookups that prove it was read. The bytes come from a function so that
// each large file is built when its turn comes, and the arrays for all cases are not held at once.
struct LargeLanguageFile {
    const char *what;
    std::function<QByteArray()> make;
    std::function<void(const TLanguageIni &)> check;
};

// Joins the results of piece for 0 up to count - 1; count itself is not passed, which is why the
// checks below expect the entry of that number to be missing.
QByteArray repeated(int count, const std::function<QByteArray(int)> &piece)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += piece(i);
    return out;
}

} // namespace

// Files of many small entries, made here: reading one and holding what it read take at most ten
// times the file, whatever the entries are like.
TEST(LanguageFile, ManyEntriesCostAFewTimesTheFile)
{
    const LargeLanguageFile cases[] = {
        {"100,000 sections",
         [] {
             return repeated(
                 100000, [](int i) { return "[S" + QByteArray::number(i) + "]\n1=T" + QByteArray::number(i) + "\n"; });
         },
         [](const TLanguageIni &ini) {
             EXPECT_EQ(read(ini, "s0", "1"), QStringLiteral("T0"));
             EXPECT_EQ(read(ini, "S99999", "1"), QStringLiteral("T99999"));
             EXPECT_EQ(read(ini, "S100000", "1"), QStringLiteral("DEFAULT"));
             EXPECT_TRUE(ini.SectionExists(QStringLiteral("s54321")));
         }},
        {"300,000 tiny keys in one section",
         [] { return "[S]\r\n" + repeated(300000, [](int i) { return QByteArray::number(i, 36) + "=\r\n"; }); },
         [](const TLanguageIni &ini) {
             // The keys are numbers in base 36: the last one, 299999, is written 6fhb, and 6fhc
             // would be 300000, one past the end. The empty text equals a null QString in this
             // comparison.
             EXPECT_EQ(read(ini, "S", "6FHB"), QString());
             EXPECT_EQ(read(ini, "S", "6fhc"), QStringLiteral("DEFAULT"));
         }},
        {"one section in 200,000 blocks",
         [] { return repeated(200000, [](int i) { return "[a]\n" + QByteArray::number(i % 2) + "=\n"; }); },
         [](const TLanguageIni &ini) {
             // The key alternates between 0 and 1 from block to block. The last block, number
             // 199999, holds key 1 alone, and it hides key 0 of the block before.
             EXPECT_EQ(read(ini, "A", "1"), QString());
             EXPECT_EQ(read(ini, "A", "0"), QStringLiteral("DEFAULT"));
         }},
        {"500,000 empty keys", [] { return "[]\n" + QByteArray(1000000, '=').replace("==", "=\n"); },
         [](const TLanguageIni &ini) { EXPECT_EQ(read(ini, "", ""), QString()); }},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const LargeLanguageFile &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("Large.lng"));
        const QByteArray bytes = c.make();
        ASSERT_TRUE(testsupport::writeAll(path, bytes));
        std::unique_ptr<TLanguageIni> ini;
        // Just the loading is measured: the bytes of the file were built and written before. The
        // result is stored outside the lambda so that it outlives the measurement and can be
        // checked.
        const qint64 grown = testsupport::peakMemoryGrowth([&] { ini = TLanguageIni::fromFile(path); });
        c.check(*ini);
        // A negative growth is not held against the limit, but the lookups above have been checked
        // in any case.
        if (grown >= 0) {
            EXPECT_LE(grown, 10 * bytes.size()) << bytes.size() << " bytes";
        }
    }
}
