// Cell texts in a workbook's XML: the characters XML does not allow written as "_xHHHH_", a text
// that reads as such an escape kept as typed, the sheet's limit of 32,767 characters; our own
// workbook read back whole by our import and opened by python3-openpyxl; the escapes of workbooks
// other programs wrote decoded in inline, shared and formula texts.

#include "formats/spreadsheet_file.h"
#include "formats/spreadsheet_reader.h"
#include "formats/workbook_cell_text.h"
#include "platform/string_grid.h"
#include "support/workbook_fixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString units(std::initializer_list<char16_t> codes)
{
    QString text;
    for (const char16_t c : codes)
        text += QChar(c);
    return text;
}

const QString Emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, a surrogate pair

struct Case {
    const char *what;
    QString text;
    QByteArray handed; // what the library is handed
};

// Every text XML cannot hold as it is, and its neighbours that it can.
const std::vector<Case> &cases()
{
    static const std::vector<Case> all = {
        {"plain", QStringLiteral("Ben & Jerry <Live>"), "Ben & Jerry <Live>"},
        {"underscores", QStringLiteral("my_song_x01_.mp3"), "my_song_x01_.mp3"},
        {"U+FFFE", QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b"), "a_xFFFE_b"},
        {"U+FFFF", units({0xFFFF}), "_xFFFF_"},
        {"U+0000", units({0, u'x'}), "_x0000_x"},
        {"carriage return", QStringLiteral("a\rb"), "a_x000D_b"},
        {"control character", QStringLiteral("a\x01z\tb\nc"), "a\x01z\tb\nc"},
        {"lone high surrogate", units({u'a', 0xD800}), "a_xD800_"},
        {"lone low surrogate", units({0xDC00, u'a'}), "_xDC00_a"},
        {"high surrogate before a pair", units({0xD800}) + Emoji, "_xD800_\xF0\x9F\x98\x80"},
        {"pair", Emoji + QStringLiteral("_x"), "\xF0\x9F\x98\x80_x"},
        {"escape typed", QStringLiteral("_x0041_"), "_x005F_x0041_"},
        {"escape typed, lower-case digits", QStringLiteral("a_x00ff_"), "a_x005F_x00ff_"},
        {"escape of an underscore typed", QStringLiteral("_x005F_"), "_x005F_x005F_"},
        {"escape typed before an escape", QStringLiteral("_x0041") + QChar(0xFFFE), "_x005F_x0041_xFFFE_"},
        {"escape typed before a control character", QStringLiteral("_x0041\x02"), "_x005F_x0041\x02"},
        {"no escape: five digits", QStringLiteral("_x00411"), "_x00411"},
        {"no escape: upper-case X", QStringLiteral("_X0041_"), "_X0041_"},
        {"no escape: not hex", QStringLiteral("_x00G1_"), "_x00G1_"},
        {"no escape: at the end", QStringLiteral("_x0041"), "_x0041"},
    };
    return all;
}

} // namespace

TEST(WorkbookCellText, CharactersXmlCannotHoldAreEscaped)
{
    for (const Case &c : cases()) {
        QByteArray handed;
        EXPECT_FALSE(WorkbookCellUtf8(c.text, handed)) << c.what;
        EXPECT_EQ(handed, c.handed) << c.what;
    }
}

TEST(WorkbookCellText, EscapesAreDecoded)
{
    const struct {
        QString xml, text;
    } decoded[] = {
        {QStringLiteral("_x0041_"), QStringLiteral("A")},
        {QStringLiteral("a_xfffe_b"), QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b")},
        {QStringLiteral("_x005F_x0041_"), QStringLiteral("_x0041_")},
        {QStringLiteral("__x0041__x0042_"), QStringLiteral("_A") + QStringLiteral("B")},
        {QStringLiteral("_x000D_\n"), QStringLiteral("\r\n")},
        {QStringLiteral("_x0000__xD800_"), units({0, 0xD800})},
        {QStringLiteral("_x004_ _x00411 _X0041_"), QStringLiteral("_x004_ _x00411 _X0041_")},
    };
    for (const auto &d : decoded) {
        QString text = QStringLiteral("kept_x0041_") + d.xml;
        DecodeWorkbookEscapes(text, 11);
        EXPECT_EQ(text, QStringLiteral("kept_x0041_") + d.text) << d.xml.toStdString();
    }
}

TEST(WorkbookCellText, TheSheetsLimitCutsAtACharacter)
{
    const QString pairAtLimit = QString(SpreadsheetMaxCellText - 1, u'a') + Emoji;
    const struct {
        const char *what;
        QString text;
        bool cut;
        QByteArray handed;
    } limits[] = {
        {"at the limit", QString(SpreadsheetMaxCellText, u'a'), false, QByteArray(SpreadsheetMaxCellText, 'a')},
        {"one beyond", QString(SpreadsheetMaxCellText + 1, u'a'), true, QByteArray(SpreadsheetMaxCellText, 'a')},
        {"a pair across the limit", pairAtLimit, true, QByteArray(SpreadsheetMaxCellText - 1, 'a')},
        // The library counts an escape as seven characters.
        {"an escape at the end", QString(SpreadsheetMaxCellText - 1, u'a') + QChar(0xFFFF), true,
         QByteArray(SpreadsheetMaxCellText - 1, 'a')},
        {"an escape at the start", QChar(0xFFFF) + QString(SpreadsheetMaxCellText - 1, u'a'), true,
         "_xFFFF_" + QByteArray(SpreadsheetMaxCellText - 7, 'a')},
        {"escapes within the count", QChar(0xFFFF) + QString(SpreadsheetMaxCellText - 7, u'a'), false,
         "_xFFFF_" + QByteArray(SpreadsheetMaxCellText - 7, 'a')},
    };
    for (const auto &l : limits) {
        QByteArray handed;
        EXPECT_EQ(WorkbookCellUtf8(l.text, handed), l.cut) << l.what;
        EXPECT_EQ(handed, l.handed) << l.what;
    }
}

// Each text in a row of its own, and a cell beside it that needs nothing: our import gives every
// text back as it was, openpyxl opens the workbook and reads the other cells as they were.
TEST(WorkbookCellText, OurWorkbookComesBackWhole)
{
    QTemporaryDir dir;
    StringGrid grid;
    grid.setColCount(2);
    grid.setRowCount(int(cases().size()) + 1);
    grid.setCell(0, 0, QStringLiteral("Title"));
    grid.setCell(1, 0, QStringLiteral("Artist"));
    for (int r = 1; r <= int(cases().size()); ++r) {
        grid.setCell(0, r, cases()[r - 1].text);
        grid.setCell(1, r, QStringLiteral("Artist %1").arg(r));
    }
    SpreadsheetSaveReport report;
    const FileResult saved = SaveToXLS(grid, dir.filePath(QStringLiteral("book.xlsx")), &report);
    ASSERT_TRUE(saved) << saved.error.toStdString();

    StringGrid back;
    back.setColCount(2);
    const FileResult read = LoadFromXLS(back, report.path);
    ASSERT_TRUE(read) << read.error.toStdString();
    ASSERT_EQ(back.rowCount(), grid.rowCount());
    for (int r = 1; r < grid.rowCount(); ++r) {
        // A carriage return is left out of every cell the export writes.
        EXPECT_EQ(back.cell(0, r), QString(grid.cell(0, r)).remove(u'\r')) << cases()[r - 1].what;
        EXPECT_EQ(back.cell(1, r), grid.cell(1, r));
    }

    if (!testsupport::openpyxlAvailable())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    const QList<QStringList> rows = testsupport::openpyxlRows(report.path);
    ASSERT_EQ(rows.size(), grid.rowCount());
    for (int r = 1; r < grid.rowCount(); ++r) {
        EXPECT_EQ(rows[r].value(1), grid.cell(1, r));
        // openpyxl shows the escapes as they stand; the texts without one are as they were.
        const Case &c = cases()[r - 1];
        if (c.text.toUtf8() == c.handed && !c.handed.contains('\x01') && !c.handed.contains('\x02')) {
            EXPECT_EQ(rows[r].value(0), c.text) << c.what;
        }
    }
}

// Other programs escape more than XML needs (Excel writes every carriage return as "_x000D_"), in
// shared strings as in inline ones and in the cached texts of formulas.
TEST(WorkbookCellText, EscapesOfOtherProgramsAreDecoded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.xlsx"));
    ASSERT_TRUE(testsupport::writeSheetXlsx(
        path,
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>in_x000D_
line</t></is></c><c r="C1" t="str"><f>A1</f><v>x_x0009_y</v></c><c r="D1" t="s"><v>1</v></c></row>)",
        R"(<si><t>a_xFFFE__x005F_x0041_</t></si><si><r><t>rich_x00</t></r><r><t>41_</t></r></si>)"));
    StringGrid grid;
    grid.setColCount(4);
    const FileResult r = LoadFromXLS(grid, path);
    ASSERT_TRUE(r) << r.error.toStdString();
    EXPECT_EQ(grid.cell(0, 0), QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("_x0041_"));
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("in\r\nline"));
    EXPECT_EQ(grid.cell(2, 0), QStringLiteral("x\ty"));
    // Each run of a rich text is a text of its own: an escape does not span two.
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("rich_x0041_"));
}
