/*
 * Checks the text tools on three levels: plain functions from text to text, functions that work on
 * a StringGrid, and the tool windows that apply them. The windows are never shown: a test sets
 * their fields, hands them a target and calls the click handler, which reads and writes the cells
 * through the TextToolTarget interface. FakeTarget stands in for a real grid page there and counts
 * the refreshes. The last test replaces the player calls with lambdas that record what they
 * receive.
 */
#include "nametools/character_tools.h"

#include "nametools/add_characters_window.h"
#include "nametools/delete_characters_window.h"
#include "nametools/replace_list_window.h"
#include "nametools/tool_row_actions.h"
#include "player/player_hand_over.h"
#include "nametools/trim_spaces_window.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "support/gtest_dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A grid of 4 columns whose column 3 the tools may not change (a file column).
struct FakeTarget : TextToolTarget {
    // Row 0 is the heading row and stays blank; rows 1 and 2 hold "abc" in every column.
    StringGrid grid;
    // Both corners of the QRect are included: columns 0 to 3, rows 1 and 2. Column 3 is selected
    // on purpose, so that only toolMayChange keeps it from being written.
    QRect selection;
    int refreshed = 0;
    FakeTarget()
    {
        grid.setColCount(4);
        grid.setRowCount(3);
        for (int r = 1; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                grid.setCell(c, r, QStringLiteral("abc"));
        selection = QRect(QPoint(0, 1), QPoint(3, 2));
    }
    StringGrid &toolGrid() override { return grid; }
    QRect toolSelection() const override { return selection; }
    bool toolMayChange(int col, int) const override { return col != 3; }
    void toolCellsChanged() override { ++refreshed; }
};

} // namespace

// Positions count from 1, and the new text goes in front of the character there: position 3 of
// "abc" gives "ab-c". Positions outside the text fall back to its nearer end when adding. A
// deletion takes what is there: 9 characters from position 3 of "abcd" leave "ab", and from
// position 5 nothing is removed.
TEST(CharacterTools, AddAndDelete)
{
    EXPECT_EQ(AddCharactersText("abc", "-", AddWhere::Start, 1), "-abc");
    EXPECT_EQ(AddCharactersText("abc", "-", AddWhere::End, 1), "abc-");
    EXPECT_EQ(AddCharactersText("abc", "-", AddWhere::Position, 3), "ab-c");
    EXPECT_EQ(AddCharactersText("abc", "-", AddWhere::Position, 9), "abc-");
    EXPECT_EQ(AddCharactersText("abc", "-", AddWhere::Position, 0), "-abc");
    EXPECT_EQ(DeleteCharactersText("abc", 2, DeleteWhere::End, 1), "a");
    EXPECT_EQ(DeleteCharactersText("abc", 5, DeleteWhere::End, 1), "");
    EXPECT_EQ(DeleteCharactersText("abc", 5, DeleteWhere::Start, 1), "");
    EXPECT_EQ(DeleteCharactersText("abcd", 2, DeleteWhere::Position, 2), "ad");
    EXPECT_EQ(DeleteCharactersText("abcd", 9, DeleteWhere::Position, 3), "ab");
    EXPECT_EQ(DeleteCharactersText("abcd", 2, DeleteWhere::Position, 5), "abcd");
    EXPECT_EQ(DeleteCharactersText("abcd", 0, DeleteWhere::Start, 1), "abcd");
}

// Each pair works on the result of the pair before it, so "a" becomes "b" and then "c" in the
// forward order but stops at "b" in the backward one. Within one pair the replaced text is not
// searched again: "aaaa" with "aa" to "a" gives "aa", not "a". The last argument asks for matching
// case, and a pair with an empty search text is skipped.
TEST(CharacterTools, ReplacePairsInOrderWithoutRescan)
{
    const ReplacePairs forward = {{"a", "b"}, {"b", "c"}};
    const ReplacePairs backward = {{"b", "c"}, {"a", "b"}};
    EXPECT_EQ(ApplyReplacePairs("a", forward, false), "c");
    EXPECT_EQ(ApplyReplacePairs("a", backward, false), "b");
    EXPECT_EQ(ApplyReplacePairs("aaaa", {{"aa", "a"}}, false), "aa");
    EXPECT_EQ(ApplyReplacePairs("feat Feat FEAT", {{"FEAT", "ft"}}, false), "ft ft ft");
    EXPECT_EQ(ApplyReplacePairs("feat Feat FEAT", {{"FEAT", "ft"}}, true), "feat Feat ft");
    EXPECT_EQ(ApplyReplacePairs("My%20Song_Name", {{"%20", " "}, {"_", " "}}, false), "My Song Name");
    EXPECT_EQ(ApplyReplacePairs("x", {{"", "y"}}, false), "x");
}

TEST(CharacterTools, ReplaceListRows)
{
    StringGrid list;
    list.setColCount(2);
    const auto rows = [&] {
        QStringList out;
        for (int r = 1; r < list.rowCount(); ++r)
            out << list.cell(0, r) + "=" + list.cell(1, r);
        return out;
    };
    // Row 1 is a full pair, row 2 is blank and row 3 has only its second cell filled. Pruning
    // drops a row only when both cells are empty, so "=z" stays.
    list.setRowCount(4);
    list.setCell(0, 1, "x");
    list.setCell(1, 1, "y");
    list.setCell(1, 3, "z");
    ReplaceListPrune(list);
    EXPECT_EQ(rows(), (QStringList {"x=y", "=z"}));
    // The list keeps at least one row under the heading: pruning or deleting the last one leaves a
    // blank row, which is why "=" is expected from here on.
    list.setRowCount(2);
    list.clearRow(1);
    ReplaceListPrune(list);
    EXPECT_EQ(rows(), QStringList {"="});
    list.setRowCount(4);
    for (int r = 1; r < 4; ++r)
        list.setCell(0, r, QString::number(r));
    ReplaceListDeleteRows(list, 1, 3);
    EXPECT_EQ(rows(), QStringList {"="});
    list.setCell(0, 1, "only");
    ReplaceListDeleteRows(list, 1, 1);
    EXPECT_EQ(rows(), QStringList {"="});
    ReplaceListAddRow(list);
    EXPECT_EQ(list.rowCount(), 3);
}

TEST(CharacterTools, TrackNumbers)
{
    EXPECT_EQ(TrackNumbers(1, 1, 9, true), (QStringList {"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(TrackNumbers(1, 1, 10, true).first(), "01");
    EXPECT_EQ(TrackNumbers(1, 1, 10, true).last(), "10");
    // The padding does not follow from the last number alone: this series ends at 9 and gets two
    // digits, while the series 1 to 9 in steps of 1 gets one.
    EXPECT_EQ(TrackNumbers(1, 2, 5, true), (QStringList {"01", "03", "05", "07", "09"}));
    EXPECT_EQ(TrackNumbers(7, 1, 3, false), (QStringList {"7", "8", "9"}));
    EXPECT_EQ(TrackNumbers(4, 0, 3, true), (QStringList {"4", "4", "4"}));
    StringGrid g;
    g.setColCount(5);
    g.setRowCount(13);
    // The equal first and last row (5 and 5) mean a single selected row, which numbers all 12 rows
    // below the heading; with 12 numbers the first becomes "01".
    EXPECT_EQ(WriteTrackNumbers(g, 4, 5, 5, 1, 1, true),
              12); // one row selected: every row
    EXPECT_EQ(g.cell(4, 1), "01");
    EXPECT_EQ(g.cell(4, 12), "12");
    // A range of several rows is numbered alone: rows 3 to 5 get 7, 8 and 9, and row 2 keeps its
    // "02" from the call before.
    EXPECT_EQ(WriteTrackNumbers(g, 4, 3, 5, 7, 1, false), 3);
    EXPECT_EQ(g.cell(4, 2), "02");
    EXPECT_EQ(g.cell(4, 3), "7");
    EXPECT_EQ(g.cell(4, 5), "9");
    EXPECT_EQ(CounterToken("5", "10", false), "%#[5,10,0]");
    // The separator " - " stands before the counter, except when the fourth argument is true and
    // the third false, where it follows. An empty template gets the counter without a separator.
    EXPECT_EQ(TemplateWithCounter("%ARTIST", "%#[5,10,0]", false, false), "%ARTIST - %#[5,10,0]");
    EXPECT_EQ(TemplateWithCounter("", "%#[1,1,1]", false, true), "%#[1,1,1]");
    EXPECT_EQ(TemplateWithCounter("%TITLE", "%#[1,1,1]", false, true), "%TITLE%#[1,1,1] - ");
    EXPECT_EQ(TemplateWithCounter("%TITLE", "%#[1,1,1]", true, true), "%TITLE - %#[1,1,1]");
}

TEST(CharacterTools, DialogsChangeTheTargetsMaskOnly)
{
    testsupport::GtestDialogs dialogs;
    FakeTarget t;
    TfrmSymbAdd add;
    add.edSymbols->setText("-");
    add.rbAddToPos->setChecked(true);
    add.edPos->setValue(3);
    add.target = &t;
    add.btnAddClick();
    EXPECT_EQ(t.grid.cell(0, 1), "ab-c");
    EXPECT_EQ(t.grid.cell(2, 2), "ab-c");
    EXPECT_EQ(t.grid.cell(3, 1), "abc");
    EXPECT_EQ(t.refreshed, 1);
    EXPECT_EQ(add.target, nullptr); // the target lasts one showing

    // Works on what the add window left: "ab-c" without its last two characters is "ab". The
    // target has to be set again for each window and each run, as a finished run clears it.
    TfrmSymbDel del;
    del.edSymbols->setValue(2);
    del.rbDelEnd->setChecked(true);
    del.target = &t;
    del.btnDeleteClick();
    EXPECT_EQ(t.grid.cell(0, 1), "ab");
    EXPECT_EQ(t.grid.cell(3, 2), "abc");

    // An emptied number field: a message, nothing changed, the dialog stays.
    del.target = &t;
    // The inner line edit is cleared directly, because setValue can only put a number into the
    // field.
    del.edSymbols->findChild<QLineEdit *>()->setText(QString());
    // The expected message and its answer must be registered before the click that raises it.
    dialogs.expectMessage("number", Dialogs::Ok);
    del.btnDeleteClick();
    EXPECT_EQ(t.grid.cell(0, 1), "ab");
    // Unlike after a finished run, the target is kept, so the user can correct the number and
    // press the button again.
    EXPECT_EQ(del.target, &t);

    TfrmDelSpaces trim;
    // The leading spaces go completely, while the inner run of three and the trailing run of two
    // each shrink to one space.
    t.grid.setCell(1, 1, "  a   b  ");
    trim.rbDelStart->setChecked(true);
    trim.target = &t;
    trim.btnDeleteClick();
    EXPECT_EQ(t.grid.cell(1, 1), "a b ");
}

TEST(CharacterTools, ReplaceListWindow)
{
    TfrmSymbReplace w;
    StringGrid &g = *w.sg->grid();
    // The window opens with two pairs below the heading row, so a row count of 3 means two pairs.
    ASSERT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.cell(0, 1), "%20");
    EXPECT_EQ(g.cell(1, 2), " ");
    w.btnAddClick();
    EXPECT_EQ(g.rowCount(), 4);
    w.btnOKClick(); // the blank pair goes
    EXPECT_EQ(g.rowCount(), 3);
    // With both pairs selected, Ctrl+Delete still leaves one blank row, the same lower limit as in
    // ReplaceListDeleteRows.
    w.sg->selectRect(QRect(QPoint(0, 1), QPoint(1, 2)));
    QTest::keyClick(w.sg, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_TRUE(g.cell(0, 1).isEmpty());
}

TEST(CharacterTools, RowActionsOfTheToolWindows)
{
    QStringList calls;
    PlayerHandOver h;
    // Playing and queueing share this one call and differ only in its flag, so the flag is
    // recorded as a prefix.
    h.winampPlayFiles = [&](const QString &f, QWidget *, bool play) { calls << (play ? "play:" : "queue:") + f; };
    h.wmpPlayFile = [&](const QString &f, QWidget *) { calls << "wmp:" + f; };
    h.wmpEnqueueFiles = [&](const QString &f, QWidget *) { calls << "wmpq:" + f; };
    h.playInBuiltInPlayer = [&](const QString &f) { calls << "int:" + f; };
    h.enqueueInBuiltInPlayer = [&](const QString &f) { calls << "intq:" + f; };
    h.aimpPlayFiles = [&](const QString &f, QWidget *, bool) { calls << "aimp:" + f; };
    const QStringList files = {"/a.mp3", "/b.mp3"};
    EXPECT_TRUE(RunToolRowAction(0, true, files, h, nullptr));
    EXPECT_FALSE(RunToolRowAction(0, false, files, h, nullptr));
    // Only action 0 with a true second argument returns true; these eight return false even when
    // they reach a player.
    for (int action = 1; action <= 8; ++action)
        EXPECT_FALSE(RunToolRowAction(action, true, files, h, nullptr));
    // A list of files is one string in which every name, the last included, ends with a carriage
    // return and line feed. The play calls for wmp and the built-in player get the first file
    // only, the former without the line end.
    const QString both = "/a.mp3\r\n/b.mp3\r\n";
    EXPECT_EQ(calls, (QStringList {"play:" + both, "queue:" + both, "wmp:/a.mp3", "wmpq:" + both, "int:/a.mp3\r\n",
                                   "intq:" + both}));
}
