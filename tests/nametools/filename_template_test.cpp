/*
 * Checks how a template such as "%ARTIST - %TITLE" takes a file name apart and how the pieces
 * reach the two tag grids. Parsing gives field codes and separators, splitting pairs the codes
 * with pieces of the name, and PreviewFileNameTags writes these and the general fields into the
 * grids. Two helpers flatten the results into strings, so that tables of cases can be compared.
 * The last test covers deleting an entry from the template list.
 */
#include "nametools/filename_template.h"
#include "platform/string_grid.h"

#include <gtest/gtest.h>

namespace {

// "%ARTIST - %TITLE" gives "0,1| - ". No separators and a single empty one both leave nothing
// after the bar, so this form cannot tell them apart.
QString describe(const FileNameTemplate &t)
{
    QStringList codes;
    for (int c : t.codes)
        codes << QString::number(c);
    return codes.join(u',') + u'|' + t.separators.join(u'/');
}

// Gives "code=value" pairs in the order found, such as "4=01;0=A;1=B". A field found empty shows
// as "0=", while a field not reached is absent.
QString split(const char *tpl, const char *name)
{
    QStringList parts;
    for (const auto &[code, value] :
         SplitFileName(ParseFileNameTemplate(QString::fromUtf8(tpl)), QString::fromUtf8(name)))
        parts << QString::number(code) + u'=' + value;
    return parts.join(u';');
}

// The name sits in column 1 of sg1 but column 0 of sg2, so a field with code c is at c + 2 in sg1
// and c + 1 in sg2. Title, code 1, is thus in columns 3 and 2.
struct Grids {
    StringGrid sg1, sg2;
    explicit Grids(const QStringList &names)
    {
        sg1.setColCount(9);
        sg2.setColCount(13);
        sg1.setRowCount(names.size() + 1);
        sg2.setRowCount(names.size() + 1);
        for (int i = 0; i < names.size(); ++i) {
            sg1.setCell(1, i + 1, names[i]);
            sg2.setCell(0, i + 1, names[i]);
        }
    }
};

} // namespace

TEST(FileNameTemplateParse, CodesAndSeparators)
{
    // Text before the first keyword counts as a separator too, so "(%ARTIST) %TITLE" has two: "("
    // and ") ".
    const std::pair<const char *, const char *> cases[] = {
        {"%ARTIST - %TITLE", "0,1| - "},
        {"%TRACK. %ARTIST - %TITLE", "4,0,1|. / - "},
        {"%ARTIST%TITLE", "0,1|"},
        {"(%ARTIST) %TITLE", "0,1|(/) "},
        {"%TITLES", "1|S"},
        {"%artist - %TITLE", "1|artist - "}, // capitals only; the "%" is dropped
        {"%X%Y", "|X/Y"},                    // a dropped "%" starts a new separator
        {"%COMPOSER_%ORIGINAL_%COPYRIGHT_%URL_%ENCODED_%COMMENT_%GENRE_%YEAR_%ALBUM",
         "7,8,9,10,11,6,5,3,2|_/_/_/_/_/_/_/_"},
        {"", "|"},
    };
    for (const auto &[tpl, expected] : cases)
        EXPECT_EQ(describe(ParseFileNameTemplate(QString::fromUtf8(tpl))).toStdString(), std::string(expected)) << tpl;
}

TEST(FileNameTemplateSplit, Table)
{
    // Separators close fields strictly in order. In "(A) B" the "(" closes ARTIST with nothing
    // before it, then ") " closes TITLE with "A", and "B" is left over. Without a separator the
    // first field takes the whole trimmed name and TITLE gets no entry.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"%ARTIST - %TITLE", "Band - Song.mp3", "0=Band;1=Song"},
        {"%ARTIST - %TITLE", "A - B - C.mp3", "0=A;1=B - C"}, // the first occurrence
        {"%TRACK. %ARTIST - %TITLE", "01. A - B.mp3", "4=01;0=A;1=B"},
        {"%ARTIST%TITLE", " Whole Name .mp3", "0=Whole Name"},
        {"(%ARTIST) %TITLE", "(A) B.mp3", "0=;1=A"},
        {"%ARTIST - %TITLE (live)", "A - B (live).mp3", "0=A;1=B"},
        {"%ARTIST - %TITLE", "A - B.flac", "0=A;1=B"}, // no trailing dot
        {"%ARTIST - %TITLE", "A - B", "0=A;1=B"},      // no extension: nothing lost
        {"%ARTIST - %TITLE", "a.b - c.d.ogg", "0=a.b;1=c.d"},
        {"%ARTIST - %TITLE", "NoSeparator.mp3", ""}, // a missing separator stops the row
        {"%TRACK. %ARTIST - %TITLE", "01. Only.mp3", "4=01"},
        {"%ARTIST - %TITLE", ".mp3", ""},
        {"%ARTIST", "ab.mp3", "0=ab"},
        {" - %TITLE", "x - y.mp3", "1=x"}, // positional: the first separator closes the first field
        {"", "x.mp3", ""},
    };
    for (const auto &[tpl, name, expected] : cases)
        EXPECT_EQ(split(tpl, name).toStdString(), std::string(expected)) << tpl << " on " << name;
}

TEST(FileNameTemplateFields, NormalModeGeneralFieldsWin)
{
    // The second name lacks " - ", so its row yields no value.
    Grids g({QStringLiteral("Band - Song.mp3"), QStringLiteral("Nothing.mp3")});
    GeneralFields general;
    general.artist = QStringLiteral("X");
    general.year = QStringLiteral("2001");
    PreviewFileNameTags(g.sg1, g.sg2, QStringLiteral("%ARTIST - %TITLE"), false, general);
    // The general artist replaces the parsed "Band", while the title, with no general value, stays
    // as parsed.
    EXPECT_EQ(g.sg1.cell(2, 1), QStringLiteral("X"));
    EXPECT_EQ(g.sg2.cell(1, 1), QStringLiteral("X"));
    EXPECT_EQ(g.sg1.cell(3, 1), QStringLiteral("Song"));
    EXPECT_EQ(g.sg2.cell(2, 1), QStringLiteral("Song"));
    // The template has no %YEAR, so this value comes from the general fields alone.
    EXPECT_EQ(g.sg1.cell(5, 1), QStringLiteral("2001"));
    EXPECT_EQ(g.sg2.cell(4, 1), QStringLiteral("2001"));
    // A row that received no value gets no general field either.
    EXPECT_TRUE(g.sg1.isCellEmpty(2, 2));
    EXPECT_TRUE(g.sg2.isCellEmpty(4, 2));
}

TEST(FileNameTemplateFields, ComposerReachesTheId3v2GridOnly)
{
    Grids g({QStringLiteral("Bach - Air.mp3")});
    PreviewFileNameTags(g.sg1, g.sg2, QStringLiteral("%COMPOSER - %TITLE"), false, {});
    EXPECT_EQ(g.sg2.cell(8, 1), QStringLiteral("Bach"));
    EXPECT_EQ(g.sg1.cell(3, 1), QStringLiteral("Air"));
    // Composer has code 7, which would fall on column 9, past the last column of sg1. The value
    // must not land in another field's column instead.
    for (int c : {2, 4, 5, 6, 7, 8})
        EXPECT_TRUE(g.sg1.isCellEmpty(c, 1)) << c;
}

TEST(FileNameTemplateFields, FillEmptyModeChangesNoFilledCell)
{
    Grids g({QStringLiteral("Band - Song.mp3")});
    // Artist is filled only in sg1 and title only in sg2, which shows that each grid is judged by
    // its own cells.
    g.sg1.setCell(2, 1, QStringLiteral("Kept"));
    g.sg2.setCell(2, 1, QStringLiteral("Kept title"));
    GeneralFields general;
    general.artist = QStringLiteral("X");
    general.album = QStringLiteral("Alb");
    PreviewFileNameTags(g.sg1, g.sg2, QStringLiteral("%ARTIST - %TITLE"), true, general);
    EXPECT_EQ(g.sg1.cell(2, 1), QStringLiteral("Kept"));
    EXPECT_EQ(g.sg2.cell(1, 1), QStringLiteral("Band")); // empty before: the parsed value comes first
    EXPECT_EQ(g.sg2.cell(2, 1), QStringLiteral("Kept title"));
    EXPECT_EQ(g.sg1.cell(3, 1), QStringLiteral("Song"));
    // Album is not in the template and was empty in both grids, so the general value fills it. The
    // general artist finds no empty cell left.
    EXPECT_EQ(g.sg1.cell(4, 1), QStringLiteral("Alb"));
    EXPECT_EQ(g.sg2.cell(3, 1), QStringLiteral("Alb"));
}

TEST(FileNameTemplateList, DeleteEmptiesTheListWhenTheTextIsNoItem)
{
    QStringList items {QStringLiteral("%ARTIST"), QStringLiteral("%TITLE"), QStringLiteral("%YEAR")};
    // The match ignores case, and the result is the item that moves up into the deleted one's
    // place.
    EXPECT_EQ(DeleteFileNameTemplateItem(items, QStringLiteral("%title")), QStringLiteral("%YEAR"));
    EXPECT_EQ(items, (QStringList {QStringLiteral("%ARTIST"), QStringLiteral("%YEAR")}));
    EXPECT_EQ(DeleteFileNameTemplateItem(items, QStringLiteral("other")), QString());
    EXPECT_TRUE(items.isEmpty());
}
