/*
 * Checks how rename templates turn into file names, along with the helpers around them: counter
 * fields, placeholder insertion, the template list and letter case. Table cases expand the same
 * template in two ways, through counters that advance from row to row and through a template read
 * once and asked for a row by its index, and both must give the same text. The index way must also
 * tell the exact length beforehand. The helper tests need no row and call their functions
 * directly.
 */
#include "nametools/rename_template.h"

#include <QStringList>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// One row's inputs. The tag list starts with an empty string for each column, so a test can assign
// by column index without growing it first.
struct Row {
    QString oldName = QStringLiteral("a.mp3");
    QString folder = QStringLiteral("/music/Rock/");
    QStringList tags = QStringList(RenameTagCol::Count, QString());
};

// The three callbacks hold a reference to the row and copy nothing up front, so the row must
// outlive the returned source. A column outside the list reads as an empty string through value().
RenameRowSource sourceOf(const Row &row)
{
    return {[&row] { return row.oldName; }, [&row] { return row.folder; }, [&row](int c) { return row.tags.value(c); }};
}

Row sampleRow()
{
    Row r;
    // The order is that of the tag columns: the tests below rely on index 2 being the album and
    // index 4 the track. The loop runs to RenameTagCol::Count, so a new column needs a value here
    // too, or the loop reads past the end of the array.
    const char *values[] = {"Artist", "Intro", "Album", "1999", "3",    "Rock", "Note", "Comp",
                            "Orig",   "(c)",   "u.rl",  "Enc",  "4:05", "3.21", "192",  "44100"};
    for (int c = 0; c < RenameTagCol::Count; ++c)
        r.tags[c] = QString::fromLatin1(values[c]);
    return r;
}

// The counters are created anew for each call, so a counter in the template always shows its first
// value here. Tests that need later rows keep their own RenameCounters.
QString expand(const QString &tpl, const Row &row, int rows = 1)
{
    RenameCounters counters(rows);
    return ExpandRenameTemplate(tpl, sourceOf(row), counters);
}

// The template read once for a run of rows, expanded for the row at index on its own (as the parts of
// a long list expand their rows), with the size it tells beforehand.
QString expandAt(const QString &tpl, const Row &row, int rows, qint64 index, qsizetype &size)
{
    // The views own no text. They point into the row's strings, which must stay alive and
    // unchanged until appendTo has run.
    QStringView tags[RenameTagCol::Count];
    for (int c = 0; c < RenameTagCol::Count; ++c)
        tags[c] = row.tags[c];
    const RenameTemplate plan(tpl, rows);
    const RenameRowViews views {row.oldName, row.folder, tags};
    // The size is asked for before anything is appended and counts this row's text alone, without
    // what the output already holds.
    size = plan.sizeFor(views, index);
    // The seven characters put in first show that appendTo adds to the output instead of replacing
    // it. If it cleared the string, mid(7) would cut into the result: "Intro" would come back
    // empty.
    QString out = QStringLiteral("before ");
    plan.appendTo(out, views, index);
    return out.mid(7);
}

} // namespace

struct ExpansionCase {
    const char *tpl;
    const char *oldName;
    const char *expected;
};

// The cases of this fixture are registered as Keywords/RenameExpansion, so the plain tests further
// down can use the bare suite name beside it. A test filter has to cover both names to run them
// all.
class RenameExpansion : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(RenameExpansion, ExpandsOneRow)
{
    const ExpansionCase &c = GetParam();
    Row row = sampleRow();
    row.oldName = QString::fromUtf8(c.oldName);
    EXPECT_EQ(expand(QString::fromUtf8(c.tpl), row).toStdString(), std::string(c.expected)) << c.tpl;
    qsizetype size = -1;
    EXPECT_EQ(expandAt(QString::fromUtf8(c.tpl), row, 1, 0, size).toStdString(), std::string(c.expected)) << c.tpl;
    // The length is compared in QString units, not UTF-8 bytes, so the expected text is converted
    // before it is measured.
    EXPECT_EQ(size, QString::fromUtf8(c.expected).size()) << c.tpl;
}

// The sample row supplies the values: the folder "/music/Rock/" gives "Rock", and the duration
// "4:05" becomes "4 05" because the colon is replaced by a space. Only the last extension is
// dropped from the name, so "a.b.ogg" gives "a.b". In "%%TITLE" no keyword starts at the first
// percent sign, which stays as text, and the second one begins the keyword.
INSTANTIATE_TEST_SUITE_P(
    Keywords, RenameExpansion,
    ::testing::Values(ExpansionCase {"%FILENAME", "Song.mp3", "Song"}, ExpansionCase {"%FILENAME", "Song.flac", "Song"},
                      ExpansionCase {"%FILENAME", "Song", "Song"}, ExpansionCase {"%FILENAME", "a.b.ogg", "a.b"},
                      ExpansionCase {"%FILEDIR", "a.mp3", "Rock"}, ExpansionCase {"%ARTIST", "a.mp3", "Artist"},
                      ExpansionCase {"%TITLE", "a.mp3", "Intro"}, ExpansionCase {"%ALBUM", "a.mp3", "Album"},
                      ExpansionCase {"%YEAR", "a.mp3", "1999"}, ExpansionCase {"%TRACK", "a.mp3", "3"},
                      ExpansionCase {"%GENRE", "a.mp3", "Rock"}, ExpansionCase {"%COMMENT", "a.mp3", "Note"},
                      ExpansionCase {"%COMPOSER", "a.mp3", "Comp"}, ExpansionCase {"%ORIGINAL", "a.mp3", "Orig"},
                      ExpansionCase {"%COPYRIGHT", "a.mp3", "(c)"}, ExpansionCase {"%URL", "a.mp3", "u.rl"},
                      ExpansionCase {"%ENCODED", "a.mp3", "Enc"}, ExpansionCase {"%DURATION", "a.mp3", "4 05"},
                      ExpansionCase {"%SIZE", "a.mp3", "3.21"}, ExpansionCase {"%BITRATE", "a.mp3", "192"},
                      ExpansionCase {"%FREQ", "a.mp3", "44100"},
                      // Prefix matching: what follows a keyword is ordinary text.
                      ExpansionCase {"%TITLEx", "a.mp3", "Introx"},
                      ExpansionCase {"%TRACK. %TITLE", "a.mp3", "3. Intro"},
                      // Keywords are capitals only; an unknown placeholder stays.
                      ExpansionCase {"%artist", "a.mp3", "%artist"}, ExpansionCase {"%X-%TITLE", "a.mp3", "%X-Intro"},
                      ExpansionCase {"100%", "a.mp3", "100%"}, ExpansionCase {"%%TITLE", "a.mp3", "%Intro"},
                      ExpansionCase {"", "a.mp3", ""}));

TEST(RenameExpansion, EmptyDurationGivesNothing)
{
    Row row = sampleRow();
    row.tags[RenameTagCol::Duration].clear();
    EXPECT_EQ(expand(QStringLiteral("[%DURATION]"), row), QStringLiteral("[]"));
}

TEST(RenameExpansion, TrackIsTheNumberBeforeTheTotal)
{
    // Most files hold the track as "2/13": the name takes the number only, never the "/".
    const struct {
        const char *track;
        const char *expected;
    } cases[] = {{"2", "2"}, {"2/13", "2"}, {" 02 / 13 ", "02"}, {"", ""}, {"/13", ""}, {"7/", "7"}};
    // The part before the slash is taken and trimmed: " 02 / 13 " gives "02", with its leading
    // zero kept. With "/13" nothing is left of the number, yet the text after the keyword still
    // follows, giving " - Intro".
    for (const auto &c : cases) {
        Row row = sampleRow();
        row.tags[4] = QString::fromLatin1(c.track);
        EXPECT_EQ(expand(QStringLiteral("%TRACK - %TITLE"), row),
                  QString::fromLatin1(c.expected) + QStringLiteral(" - Intro"))
            << c.track;
    }
    // The other keywords keep their slashes as they are (and validation flags them).
    Row row = sampleRow();
    row.tags[2] = QStringLiteral("A/B");
    EXPECT_EQ(expand(QStringLiteral("%ALBUM"), row), QStringLiteral("A/B"));
}

TEST(RenameExpansion, FileDirOfPathWithoutTrailingSlashAndPlainText)
{
    EXPECT_EQ(ExtractLastFolderName(QStringLiteral("/music/Rock/")), QStringLiteral("Rock"));
    EXPECT_EQ(ExtractLastFolderName(QStringLiteral("/music/Rock")), QStringLiteral("Rock"));
    EXPECT_EQ(ExtractLastFolderName(QStringLiteral("Rock")), QStringLiteral("Rock"));
    // The root has no folder name, so the result is empty rather than a slash.
    EXPECT_EQ(ExtractLastFolderName(QStringLiteral("/")), QString());
}

TEST(RenameExpansion, ExtensionIsFromTheLastDotOfTheName)
{
    EXPECT_EQ(NameExtension(QStringLiteral("a.b.mp3")), QStringLiteral(".mp3"));
    EXPECT_EQ(NameExtension(QStringLiteral("noext")), QString());
    // A dot in a folder part does not count: the last one in "dir.x/noext" comes before the slash,
    // so there is no extension.
    EXPECT_EQ(NameExtension(QStringLiteral("dir.x/noext")), QString());
    // A name that starts with its only dot is all extension, which leaves an empty base.
    EXPECT_EQ(NameWithoutExtension(QStringLiteral(".mp3")), QString());
}

// The run length is separate from the number of expected values. It decides the padding width,
// while only the first rows are expanded, so a case can claim two billion rows and check two.
struct CounterCase {
    const char *tpl;
    int rows;
    std::vector<const char *> expected; // row 1, 2, ...
};

class RenameCounterTable : public ::testing::TestWithParam<CounterCase> {};

TEST_P(RenameCounterTable, NumbersRows)
{
    const CounterCase &c = GetParam();
    // One counters object serves the whole loop, since each expansion moves it on by one row.
    // Created inside the loop, it would give the first value every time.
    RenameCounters counters(c.rows);
    const Row row = sampleRow();
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(ExpandRenameTemplate(QString::fromLatin1(c.tpl), sourceOf(row), counters).toStdString(),
                  std::string(c.expected[i]))
            << c.tpl << " row " << i + 1;
    // Each row expanded on its own, last first, gives the value of its place in the run.
    for (size_t i = c.expected.size(); i-- > 0;) {
        qsizetype size = -1;
        // No earlier row has been expanded for this template object, so the value must come from
        // the index alone: start 1 and step 1 give 3 at index 2.
        EXPECT_EQ(expandAt(QString::fromLatin1(c.tpl), row, c.rows, qint64(i), size).toStdString(),
                  std::string(c.expected[i]))
            << c.tpl << " row " << i + 1;
        EXPECT_EQ(size, qsizetype(std::strlen(c.expected[i]))) << c.tpl << " row " << i + 1;
    }
}

// With "%#[5,10,1]" over 10 rows the last value is 95, so the first is padded to "05". A sign
// takes up one of the places: -5 over 200 rows gives "-05", three characters in all. In "%#[1,2]"
// the 2 is the last field and so the flag, which leaves step 0 and repeats 1. Both huge fields of
// the 9223372036854775807 case are skipped, so start and step stay 0.
INSTANTIATE_TEST_SUITE_P(
    Counters, RenameCounterTable,
    ::testing::Values(
        // Padding wide enough for the run: 9 rows need one digit, 10 rows two.
        CounterCase {"%#[1,1,1]", 9, {"1", "2"}},
        CounterCase {"%#[1,1,1] - %TITLE", 12, {"01 - Intro", "02 - Intro", "03 - Intro"}},
        CounterCase {"%#[1,1,0]", 12, {"1", "2", "3"}}, CounterCase {"%#[5,10,0]", 3, {"5", "15", "25"}},
        CounterCase {"%#[5,10,1]", 10, {"05", "15"}},
        // Two counters count independently.
        CounterCase {"%#[1,1,0]-%#[100,-1,0]", 2, {"1-100", "2-99"}},
        // The last field is always the padding flag; a step left out is 0.
        CounterCase {"%#[1,2]", 3, {"1", "1"}},
        // Negative values keep their sign in front of the padding.
        CounterCase {"%#[-5,1,1]", 200, {"-05", "-04"}}, CounterCase {"%#[1,-1,0]", 3, {"1", "0", "-1"}},
        CounterCase {"%#[+3,1,0]", 2, {"3", "4"}},
        // A field that is no decimal number is skipped but still counts.
        CounterCase {"%#[x,2,0]", 2, {"0", "2"}}, CounterCase {"%#[0x10,1,0]", 2, {"0", "1"}},
        // "]" always sets the padding flag; a fourth number followed by "," ends the token there.
        CounterCase {"%#[1,1,0,7]x", 2, {"1x", "2x"}}, CounterCase {"%#[1,1,0,7,]x", 2, {"1]x", "2]x"}},
        // Without "]" the token swallows the rest of the template.
        CounterCase {"%#[1,1,0 - %TITLE", 2, {"1", "2"}}, CounterCase {"%#[", 2, {"0", "0"}},
        // Fields beyond 10^15 are no numbers; counters stop at ±10^15 instead of wrapping.
        CounterCase {"%#[9223372036854775807,9223372036854775807,1]", 3, {"0", "0"}},
        CounterCase {"%#[999999999999999,1,0]", 3, {"999999999999999", "1000000000000000", "1000000000000000"}},
        CounterCase {
            "%#[-1000000000000000,-1000000000000000,1]", 2000000000, {"-1000000000000000", "-1000000000000000"}}));

TEST(RenameCounterTable, APreviewRunStartsItsCountersAfresh)
{
    const Row row = sampleRow();
    for (int run = 0; run < 2; ++run) {
        // A new object for each pass is what restarts the numbering. Kept across both passes, it
        // would give 8 the second time.
        RenameCounters counters(3);
        EXPECT_EQ(ExpandRenameTemplate(QStringLiteral("%#[7,1,0]"), sourceOf(row), counters), QStringLiteral("7"));
    }
}

TEST(RenameCounterFields, DecimalWithOptionalSignOnly)
{
    qint64 v = 0;
    EXPECT_TRUE(ParseCounterField(QStringLiteral("-2"), v));
    EXPECT_EQ(v, -2);
    EXPECT_TRUE(ParseCounterField(QStringLiteral("+12"), v));
    EXPECT_EQ(v, 12);
    EXPECT_TRUE(ParseCounterField(QStringLiteral("-1000000000000000"), v));
    EXPECT_EQ(v, -1000000000000000);
    // The limit of 10^15 itself is accepted, one more is not. Spaces, exponents, hex prefixes and
    // digits of other scripts are refused as well.
    for (const char *bad : {"", "-", "1.5", " 1", "0x1", "1e3", "٣", "1000000000000001", "-9223372036854775808"})
        EXPECT_FALSE(ParseCounterField(QString::fromUtf8(bad), v)) << bad;
}

TEST(PlaceholderInsertion, FollowsTheSeparatorRules)
{
    const QString t = QStringLiteral("%TITLE");
    EXPECT_EQ(PlaceholderInsertText(QString(), 0, t), t);
    EXPECT_EQ(PlaceholderInsertText(QStringLiteral("%ARTIST"), 0, t), QStringLiteral("%TITLE - "));
    EXPECT_EQ(PlaceholderInsertText(QStringLiteral("%ARTIST"), 7, t), QStringLiteral(" - %TITLE"));
    EXPECT_EQ(PlaceholderInsertText(QStringLiteral("%ARTIST - "), 10, t), t);
    EXPECT_EQ(PlaceholderInsertText(QStringLiteral("%ARTIST -"), 9, t), t);
    // What follows the cursor decides the side of the separator. Here it is another placeholder,
    // so the separator goes behind the new one; in the next check it is plain text, and the
    // separator goes in front.
    EXPECT_EQ(PlaceholderInsertText(QStringLiteral("%ARTIST %ALBUM"), 8, t), QStringLiteral("%TITLE - "));
    EXPECT_EQ(PlaceholderInsertText(QStringLiteral("%ARTIST xx"), 8, t), QStringLiteral(" - %TITLE"));
    // Built only by clicks.
    QString tpl;
    // Each click inserts at the end of the text built so far. The first finds it empty and adds no
    // separator, the later ones bring " - " with them.
    for (const char *c : {"%ARTIST", "%TITLE", "%ALBUM"})
        tpl += PlaceholderInsertText(tpl, tpl.size(), QString::fromLatin1(c));
    EXPECT_EQ(tpl, QStringLiteral("%ARTIST - %TITLE - %ALBUM"));
}

TEST(TemplateList, AddIgnoresLetterCaseAndDeleteKeepsTheOthers)
{
    QStringList items {QStringLiteral("%ARTIST"), QStringLiteral("%TITLE")};
    EXPECT_FALSE(AddTemplateItem(items, QStringLiteral("%artist")));
    // An empty text counts as an item of its own and is added, which makes three.
    EXPECT_TRUE(AddTemplateItem(items, QString()));
    EXPECT_EQ(items.size(), 3);
    items.removeLast();
    // The next item moves into the text.
    EXPECT_EQ(DeleteTemplateItem(items, QStringLiteral("%artist")), QStringLiteral("%TITLE"));
    EXPECT_EQ(items, QStringList {QStringLiteral("%TITLE")});
    // The last item: the text is emptied, the others stay.
    items.prepend(QStringLiteral("%YEAR"));
    // "%YEAR" is still in the list, but it stands before the deleted item. Only a following item
    // is moved into the text, so the result is empty.
    EXPECT_EQ(DeleteTemplateItem(items, QStringLiteral("%TITLE")), QString());
    EXPECT_EQ(items, QStringList {QStringLiteral("%YEAR")});
    // A text that is no item: only the text goes, the list stays.
    EXPECT_EQ(DeleteTemplateItem(items, QStringLiteral("other")), QString());
    EXPECT_EQ(items, QStringList {QStringLiteral("%YEAR")});
}

// With ext false the extension keeps its letters as they are; with true the mode is applied to it
// as well.
struct CaseCase {
    NameCase mode;
    bool ext;
    const char *in;
    const char *out;
};

class NameCaseTable : public ::testing::TestWithParam<CaseCase> {};

TEST_P(NameCaseTable, ChangesBaseAndExtension)
{
    const CaseCase &c = GetParam();
    EXPECT_EQ(ApplyNameCase(QString::fromUtf8(c.in), c.mode, c.ext).toStdString(), std::string(c.out));
}

// The extension is treated as a text of its own: "hELLO.MP3" in first-word mode gives "Hello.Mp3",
// and ".x y" in every-word mode gives ".X Y". Upper case leaves "ß" as it is instead of widening
// it to "SS".
INSTANTIATE_TEST_SUITE_P(Cases, NameCaseTable,
                         ::testing::Values(CaseCase {NameCase::Lower, false, "ABC Def.MP3", "abc def.MP3"},
                                           CaseCase {NameCase::Lower, true, "ABC Def.MP3", "abc def.mp3"},
                                           CaseCase {NameCase::Upper, false, "abc.mp3", "ABC.mp3"},
                                           CaseCase {NameCase::Upper, true, "straße.mp3", "STRAßE.MP3"},
                                           CaseCase {NameCase::EveryWord, false, "the BEST of (live)-mix.mp3",
                                                     "The Best Of (Live)-Mix.mp3"},
                                           CaseCase {NameCase::EveryWord, true, "a b.MP3", "A B.Mp3"},
                                           CaseCase {NameCase::EveryWord, true, "a.m", "A.M"},
                                           CaseCase {NameCase::EveryWord, true, "a.x y", "A.X Y"},
                                           CaseCase {NameCase::FirstWord, false, "hELLO wORLD.MP3", "Hello world.MP3"},
                                           CaseCase {NameCase::FirstWord, true, "hELLO.MP3", "Hello.Mp3"},
                                           CaseCase {NameCase::FirstWord, true, ".MP3", ".Mp3"},
                                           CaseCase {NameCase::FirstWord, true, "noext", "Noext"},
                                           CaseCase {NameCase::Lower, true, "É.FLAC", "é.flac"}));

// A letter is raised at the start and after a space, bracket, hyphen, comma or dot, and the
// remaining letters are lowered, so "BEST" becomes "Best". Repeated spaces are kept.
TEST(NameCaseTable, CapitalizeEveryWordSeparators)
{
    EXPECT_EQ(CapitalizeEveryWord(QStringLiteral("the BEST of (live)-mix")), QStringLiteral("The Best Of (Live)-Mix"));
    EXPECT_EQ(CapitalizeEveryWord(QStringLiteral("a,b.c[d]e")), QStringLiteral("A,B.C[D]E"));
    EXPECT_EQ(CapitalizeEveryWord(QStringLiteral("x  y")), QStringLiteral("X  Y"));
    EXPECT_EQ(CapitalizeEveryWord(QString()), QString());
}
