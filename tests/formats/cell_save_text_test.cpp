/*
 * Checks how a cell's text becomes the text that is saved. The text is classed as plain, formula,
 * rich text or HTML, and SaveTextOf keeps or strips the markup as CellSaveOptions says.
 * CellSaveText first finds the cell in the grid, going through the merge callback if there is one,
 * and SavedColumns tells which columns are written.
 */
#include <gtest/gtest.h>

#include "formats/cell_save_text.h"
#include "formats/rich_text_plain.h"
#include "platform/string_grid.h"

// The start of the text is decisive: after "=" or "|\" tags no longer make it HTML. Elsewhere "</"
// is enough by itself, yet a lone <a href=x> is not.
TEST(CellSaveText, ClassesOfText)
{
    const struct {
        const char *text;
        CellTextClass expected;
    } cases[] = {
        {"plain text", CellTextClass::Plain},
        {"a < b and 1<2", CellTextClass::Plain},
        {"=<b>not html</b>", CellTextClass::Formula},
        {"|\\<i>kept</i>", CellTextClass::Formula},
        {"{\\rtf1 hello}", CellTextClass::RichText},
        {"x <b>bold</b>", CellTextClass::Html},
        {"<P>para", CellTextClass::Html},
        {"see <img src=a>", CellTextClass::Html},
        {"<c>", CellTextClass::Html},
        {"a </ end", CellTextClass::Html},
        {"<a href=x>", CellTextClass::Plain},
        {"<", CellTextClass::Plain},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClassifyCellText(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(CellSaveText, HtmlKeptUnlessSwitchedOff)
{
    const QString html = QStringLiteral("<b>Bold</b> &amp; <i>it</i><br>next");
    EXPECT_EQ(SaveTextOf(html), html);
    CellSaveOptions off;
    off.saveWithHtml = false;
    EXPECT_EQ(SaveTextOf(html, off), QStringLiteral("Bold & it\r\nnext"));
}

TEST(CellSaveText, RichTextBecomesPlainText)
{
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
                                       "{\\*\\generator Writer;}\\f0 Caf\\'e9 \\b bold\\b0\\par second\\tab x"
                                       "\\par \\u8364?uro \\{b\\}\\par}");
    EXPECT_EQ(SaveTextOf(rtf), QStringLiteral("Café bold\r\nsecond\tx\r\n€uro {b}"));
    CellSaveOptions keep;
    keep.saveWithRtf = true;
    // Kept rich text still loses its raw line breaks, which mean nothing in RTF.
    EXPECT_EQ(SaveTextOf(QStringLiteral("{\\rtf1 a\r\n\\par b\n}"), keep), QStringLiteral("{\\rtf1 a\\par b}"));
    // A damaged document never fails.
    EXPECT_EQ(RichTextToPlain(u"{\\rtf1 {{{ open \\'zz\\u", u"\r\n"), QStringLiteral(" open zz"));
}

TEST(CellSaveText, MergedCellTakesItsBaseText)
{
    StringGrid grid;
    grid.setColCount(3);
    grid.setRowCount(2);
    grid.setCell(0, 1, QStringLiteral("base"));
    grid.setCell(1, 1, QStringLiteral("hidden under the merge"));
    CellSaveOptions merged;
    // Cells 0 and 1 of row 1 share the base (0, 1); any other cell is its own base, so (2, 1)
    // stays empty.
    merged.mergedBase = [](int col, int row) { return row == 1 && col <= 1 ? QPoint(0, 1) : QPoint(col, row); };
    EXPECT_EQ(CellSaveText(grid, 1, 1, merged), QStringLiteral("base"));
    EXPECT_EQ(CellSaveText(grid, 1, 1), QStringLiteral("hidden under the merge"));
    EXPECT_EQ(CellSaveText(grid, 2, 1, merged), QString());
}

TEST(CellSaveText, WrittenColumnsAreTheShownOnesUnlessHiddenCellsAreSaved)
{
    StringGrid grid;
    grid.setColCount(6);
    grid.hideColumn(1);
    grid.hideColumn(4);
    // The result holds the grid's own column numbers, with gaps where columns are hidden.
    EXPECT_EQ(SavedColumns(grid), (QVector<int> {0, 2, 3, 5}));
    grid.setSaveHiddenCells(true);
    EXPECT_EQ(SavedColumns(grid), (QVector<int> {0, 1, 2, 3, 4, 5}));
}
