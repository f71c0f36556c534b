/*
 * Checks how the catalog grid answers keys, clicks and sorting, at two levels. The plain tests
 * call free functions with values and need no view. The SortTest cases drive a
 * CatalogGridInteraction over the live view: fill loads the rows and copies them to sgtmp, the
 * test sorts or sends a key, and then both grids are compared. Two of them also run a timer that
 * fires from inside sortBy, to look at the grids and interfere while the sort is under way.
 */
#include "catalog_grid_fixture.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "shell/catalog_grid_commands.h"
#include "shell/catalog_grid_interaction.h"
#include "platform/input_hold.h"
#include "document/catalog_hooks.h"
#include "document/catalog_sort.h"
#include "document/catalog_state.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// Both ends are included: range(2, 5) gives 2, 3, 4, 5. A from above to gives an empty list.
QVector<int> range(int from, int to)
{
    QVector<int> v;
    for (int c = from; c <= to; ++c)
        v << c;
    return v;
}

TEST(DeleteKeyColumns, ClearsTagTextsAndUserFieldOnly)
{
    // Column 14 is cleared only when it is the whole selection: {14} clears it, while 13 to 14
    // clears nothing and 12 to 16 leaves just 12 and 15. Columns 13, 16 and 17 to 22 are kept in
    // every case, so selecting 0 to 22 clears 0 to 12 and 15.
    const struct {
        QVector<int> selected;
        QVector<int> cleared;
    } cases[] = {
        {range(2, 5), range(2, 5)},
        {range(0, 3), range(0, 3)},
        {range(12, 16), {12, 15}},
        {{14}, {14}},
        {{16}, {}},
        {{13}, {}},
        {range(13, 14), {}},
        {range(17, 22), {}},
        {range(0, 22), range(0, 12) << 15},
    };
    // The failure text reads first() and last(), so a new case needs at least one selected column.
    for (const auto &c : cases)
        EXPECT_EQ(DeleteKeyColumns(c.selected), c.cleared) << c.selected.first() << ".." << c.selected.last();
}

TEST(DragFromCatalogKey, CtrlAloneWithoutMouseButtons)
{
    EXPECT_TRUE(SetsDragFromCatalog(Qt::ControlModifier, Qt::NoButton));
    // The keypad flag tells where a key sits and is not a held modifier, so it must not spoil a
    // plain Ctrl.
    EXPECT_TRUE(SetsDragFromCatalog(Qt::ControlModifier | Qt::KeypadModifier, Qt::NoButton));
    EXPECT_FALSE(SetsDragFromCatalog(Qt::ControlModifier | Qt::ShiftModifier, Qt::NoButton));
    EXPECT_FALSE(SetsDragFromCatalog(Qt::ControlModifier | Qt::AltModifier, Qt::NoButton));
    EXPECT_FALSE(SetsDragFromCatalog(Qt::NoModifier, Qt::NoButton));
    EXPECT_FALSE(SetsDragFromCatalog(Qt::ControlModifier, Qt::LeftButton));
}

TEST(RightClickHitTest, InsideTheSpanKeepsTheSelection)
{
    // The span reads left, right, top, bottom, and its edges belong to it: x 199 and y 99 are
    // inside, x 200 and y 100 are outside. A default span must not contain even the point 0, 0.
    const SelectionSpan span {100, 199, 40, 99};
    const struct {
        int x, y;
        bool inside;
    } cases[] = {{100, 40, true},  {199, 99, true},  {150, 70, true},  {99, 70, false},
                 {200, 70, false}, {150, 39, false}, {150, 100, false}};
    for (const auto &c : cases)
        EXPECT_EQ(PointInSelectionSpan(span, c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_FALSE(PointInSelectionSpan(SelectionSpan {}, 0, 0)); // nothing selected
}

TEST(CellHints, RatingNamesAndPlainText)
{
    // The line break stored before the digit is skipped. A text that is no known rating leaves the
    // bare label, an empty cell gives no hint at all, and other columns return their text letter
    // for letter, with markup characters unchanged.
    EXPECT_EQ(CatalogCellHint(ColRating, QStringLiteral("\r\n4")), QStringLiteral("Rating: [4] Very Good"));
    EXPECT_EQ(CatalogCellHint(ColRating, QStringLiteral("\r\n1")), QStringLiteral("Rating: [1] Bad"));
    EXPECT_EQ(CatalogCellHint(ColRating, QStringLiteral("x")), QStringLiteral("Rating: "));
    EXPECT_EQ(CatalogCellHint(ColRating, QString()), QString());
    EXPECT_EQ(CatalogCellHint(ColArtist, QStringLiteral("Tom & Jerry <b>")), QStringLiteral("Tom & Jerry <b>"));
}

TEST(SortValues, NumericAndDurationStyles)
{
    // The second argument is a unit to drop from the end. A comma works as the decimal sign, a
    // leading line break is skipped, and "3/12" counts as the 3 before the slash. Text without a
    // number gives no value rather than 0, so the caller can tell the two apart.
    EXPECT_EQ(NumericSortValue(u"9.50 MB", u" MB"), 9.5);
    EXPECT_EQ(NumericSortValue(u"10,00 MB", u" MB"), 10.0);
    EXPECT_EQ(NumericSortValue(u"\r\n4", u""), 4.0);
    EXPECT_EQ(NumericSortValue(u"3/12", u""), 3.0);
    EXPECT_FALSE(NumericSortValue(u"", u"").has_value());
    EXPECT_FALSE(NumericSortValue(u"abc", u"").has_value());
    // Each colon multiplies what came before by 60: 4:07 is 4 * 60 + 7 = 247, and 1:02:05 is 3600
    // + 120 + 5 = 3725. One bad part makes the whole text invalid.
    EXPECT_EQ(DurationSortValue(u"4:07"), 247.0);
    EXPECT_EQ(DurationSortValue(u"10:00"), 600.0);
    EXPECT_EQ(DurationSortValue(u"1:02:05"), 3725.0);
    EXPECT_FALSE(DurationSortValue(u"4:x").has_value());
}

// The catalog view with the interaction over it.
class SortTest : public CatalogViewFixture {
protected:
    void SetUp() override
    {
        // The base has to run first, as it creates the view and the commands passed on here.
        CatalogViewFixture::SetUp();
        interaction = std::make_unique<CatalogGridInteraction>(view.get(), commands.get());
    }
    void TearDown() override
    {
        // The interaction was built on raw pointers to the view and the commands, so it goes
        // before the base frees them.
        interaction.reset();
        CatalogViewFixture::TearDown();
    }
    // Rows titled "t1".. with values in one more column.
    void fill(int col, const QStringList &values)
    {
        // Titles number the rows in their first order, which lets a test read off where each row
        // went. For ColTitle itself only the count of values matters: {"a"} gives one row titled
        // "t1". BackupGrid comes last so that sgtmp starts out equal to the finished rows.
        CellsChangeLocked = true;
        sg().setRowCount(1 + values.size());
        for (int i = 0; i < values.size(); ++i) {
            sg().setCell(ColTitle, i + 1, QStringLiteral("t%1").arg(i + 1));
            sg().setCell(ColFilePath, i + 1, QStringLiteral("/m/"));
            if (col != ColTitle)
                sg().setCell(col, i + 1, values[i]);
        }
        CellsChangeLocked = false;
        BackupGrid();
    }
    // A map holds a key once at most, so this is 1 after panel 1 has received a text and 0 before,
    // however often it was written.
    int statisticsRuns() const { return int(panels.count(1)); }

    std::unique_ptr<CatalogGridInteraction> interaction;
};

TEST_F(SortTest, EachStyleSortsByWhatTheCellMeans)
{
    // Sizes, durations, ratings, bitrates and frequencies go by number, so 9.50 MB comes before
    // 10.00 MB, and cells without a value, such as "" or "junk", come first. Artists and file
    // names go by text without regard to case, which puts 10.mp3 before 9.mp3.
    const struct {
        int column;
        QStringList values;
        QStringList ascending;
    } cases[] = {
        {ColFileSize, {"10.00 MB", "9.50 MB", "", "100.25 MB"}, {"", "9.50 MB", "10.00 MB", "100.25 MB"}},
        {ColDuration, {"10:00", "4:07", "0:59", "junk"}, {"junk", "0:59", "4:07", "10:00"}},
        {ColRating, {"\r\n5", "", "\r\n2", "\r\n4"}, {"", "\r\n2", "\r\n4", "\r\n5"}},
        {ColBitrate, {"320", "64", "128"}, {"64", "128", "320"}},
        {ColArtist, {"beta", "Alpha", "alpha2", "Gamma"}, {"Alpha", "alpha2", "beta", "Gamma"}},
        {ColFrequency, {"48000", "8000", "44100"}, {"8000", "44100", "48000"}},
        {ColFileName, {"b.mp3", "A.mp3", "10.mp3", "9.mp3"}, {"10.mp3", "9.mp3", "A.mp3", "b.mp3"}},
    };
    for (const auto &c : cases) {
        fill(c.column, c.values);
        interaction->sortBy(c.column, Qt::AscendingOrder);
        EXPECT_EQ(column(sg(), c.column), c.ascending) << c.column;
        EXPECT_EQ(column(sgtmp, c.column), c.ascending) << c.column;
    }
}

TEST_F(SortTest, StableAndTheFullCopyFollowsWithoutTouchingTheSavedState)
{
    fill(ColGenre, {"Rock", "jazz", "rock", "Jazz", "Rock"});
    // Set after fill, so that the check further down sees only what the two sorts do to the flag.
    CatalogSaved = true;
    interaction->sortBy(ColGenre, Qt::AscendingOrder);
    EXPECT_EQ(column(sg(), ColTitle), (QStringList {"t2", "t4", "t1", "t3", "t5"}));
    EXPECT_EQ(column(sgtmp, ColTitle), column(sg(), ColTitle));
    // Descending is not the ascending list read backwards: equal genres keep their order, so the
    // result is t1, t3, t5, t2, t4 and not t5, t3, t1, t4, t2.
    interaction->sortBy(ColGenre, Qt::DescendingOrder);
    EXPECT_EQ(column(sg(), ColTitle), (QStringList {"t1", "t3", "t5", "t2", "t4"}));
    EXPECT_TRUE(CatalogSaved);
    EXPECT_GT(statisticsRuns(), 0);
}

TEST_F(SortTest, HeaderClicksTurnTheOrderAndShowTheIndicator)
{
    fill(ColBitrate, {"128", "320", "64"});
    EXPECT_EQ(interaction->sortColumn(), ColFileName);
    EXPECT_EQ(interaction->sortOrder(), Qt::DescendingOrder);
    // The first click on a column that is not the sort column sorts it ascending, and the second
    // click on the same column turns the order round.
    interaction->headerClicked(ColBitrate);
    EXPECT_EQ(column(sg(), ColBitrate), (QStringList {"64", "128", "320"}));
    interaction->headerClicked(ColBitrate);
    EXPECT_EQ(column(sg(), ColBitrate), (QStringList {"320", "128", "64"}));
    // The header counts model sections, so the catalog column has to be translated before the two
    // are compared.
    EXPECT_EQ(view->horizontalHeader()->sortIndicatorSection(), view->gridModel()->modelColumn(ColBitrate));
    EXPECT_EQ(view->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(SortTest, AGroupViewSortsItsRowsAndLeavesTheFullCopy)
{
    fill(ColBitrate, {"300", "100", "200", "400"});
    // The group holds bitrates 300, 200 and 400 from full rows 1, 3 and 4. Sorting gives 200, 300,
    // 400, and the row map must travel along as 3, 1, 4, or the shown rows would point at the
    // wrong rows of the full copy.
    showGroup({1, 3, 4});
    interaction->sortBy(ColBitrate, Qt::AscendingOrder);
    EXPECT_EQ(column(sg(), ColBitrate), (QStringList {"200", "300", "400"}));
    EXPECT_EQ(column(sg(), ColRowMap), (QStringList {"3", "1", "4"}));
    EXPECT_EQ(column(sgtmp, ColTitle), (QStringList {"t1", "t2", "t3", "t4"}));
}

TEST_F(SortTest, TheSelectionStaysWhereItWasAfterASort)
{
    fill(ColBitrate, {"3", "2", "1"});
    // The selection belongs to cell positions, not to the rows' contents: rows 2 and 3 stay
    // selected although the sort puts t2 and t1 there. In these rectangles x is the column and y
    // the row.
    view->selectRect(QRect(QPoint(ColTitle, 2), QPoint(ColAlbum, 3)));
    interaction->sortBy(ColBitrate, Qt::AscendingOrder);
    EXPECT_EQ(view->selectionRect(), QRect(QPoint(ColTitle, 2), QPoint(ColAlbum, 3)));
}

TEST_F(SortTest, ASortLetsEventsThroughBetweenPiecesAndNothingElseChangesTheRowsMeanwhile)
{
    // Pieces of one row, the events let through after each: a timer fires during the sort, the
    // catalog is busy then, a second header click and the Delete key are refused, and the full copy
    // holds the catalog's rows in the catalog's order at every moment.
    QStringList values;
    // The values repeat every 13 rows, so rows 1, 14, 27 and 40 all hold 0. These ties are what
    // the stability check at the end needs.
    for (int i = 0; i < 40; ++i)
        values << QString::number((i * 7) % 13);
    fill(ColBitrate, values);
    interaction->setSortPieces(1, 0);
    // Gives the Delete key titles to clear. If a press got through during the sort, the title
    // comparison at the end would fail.
    view->selectRect(QRect(QPoint(ColTitle, 1), QPoint(ColTitle, 40)));
    int ticks = 0;
    // Both flags are joined with their old value at every tick, so a single bad moment keeps them
    // false to the end.
    bool busy = true, inStep = true;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        busy = busy && CatalogDocument::busy();
        inStep = inStep && column(sgtmp, ColTitle) == column(sg(), ColTitle);
        interaction->headerClicked(ColTitle);
        QTest::keyClick(view.get(), Qt::Key_Delete);
    });
    // A timer of 0 ms fires whenever events are processed. sortBy returns only when the sort is
    // over, so the ticks seen here come from inside it.
    timer.start(0);
    interaction->sortBy(ColBitrate, Qt::AscendingOrder);
    timer.stop();
    // Without this check the flags below could still be true merely because the timer never fired.
    EXPECT_GT(ticks, 10);
    EXPECT_TRUE(busy);
    EXPECT_TRUE(inStep);
    EXPECT_FALSE(CatalogDocument::busy());
    // A header click accepted during the sort would have left ColTitle as the sort column.
    EXPECT_EQ(interaction->sortColumn(), ColBitrate);
    EXPECT_EQ(interaction->sortOrder(), Qt::AscendingOrder);
    QStringList ascending = values;
    std::stable_sort(ascending.begin(), ascending.end(),
                     [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(column(sg(), ColBitrate), ascending);
    EXPECT_EQ(column(sgtmp, ColTitle), column(sg(), ColTitle));
    // Stable: the titles of equal bitrates in their first order.
    for (int r = 2; r <= 40; ++r)
        if (sg().cell(ColBitrate, r) == sg().cell(ColBitrate, r - 1)) {
            // mid(1) drops the "t", so titles compare as numbers and t9 comes before t14.
            EXPECT_LT(sg().cell(ColTitle, r - 1).mid(1).toInt(), sg().cell(ColTitle, r).mid(1).toInt()) << r;
        }
}

TEST_F(SortTest, CancelLeavesTheOldOrderUntilTheRowsMoveAndNothingStopsThemOnceTheyDo)
{
    // Pieces of one row, the events let through after each. Cancel asked while the keys are read:
    // the rows and the indicator keep the old order. Cancel asked once the rows move: the sort runs
    // to its end, and the indicator shows the new order, as the rows stand.
    const QStringList values {"3", "2", "1", "5", "4"};
    struct Case {
        bool onceMoving;
        QStringList rows;
        int sortColumn;
    };
    // The order of the cases matters. The cancelled sort comes first, while the sort column is
    // still the initial ColFileName; after the second case it is ColBitrate.
    for (const Case &c : {Case {false, values, ColFileName}, Case {true, {"1", "2", "3", "4", "5"}, ColBitrate}}) {
        fill(ColBitrate, values);
        interaction->setSortPieces(1, 0);
        int asked = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // Any difference from the filled order means that rows have begun to move. The cancel
            // is asked only in the phase that the case is about.
            const bool moving = column(sg(), ColBitrate) != values;
            if (moving == c.onceMoving) {
                ++asked;
                InputHold::requestCancel();
            }
        });
        timer.start(0);
        interaction->sortBy(ColBitrate, Qt::AscendingOrder);
        timer.stop();
        // Shows that the cancel really was asked in the intended phase; otherwise the expected
        // rows would prove nothing.
        EXPECT_GT(asked, 0) << c.onceMoving;
        EXPECT_EQ(column(sg(), ColBitrate), c.rows) << c.onceMoving;
        EXPECT_EQ(column(sgtmp, ColBitrate), c.rows) << c.onceMoving;
        EXPECT_EQ(interaction->sortColumn(), c.sortColumn) << c.onceMoving;
        // The busy state has to end after a cancelled sort as well as after a finished one.
        EXPECT_FALSE(CatalogDocument::busy());
    }
}

TEST_F(SortTest, DeleteKeyClearsInOnePassMarksAndCopiesTheRows)
{
    fill(ColComment, {"c1", "c2", "c3"});
    for (int r = 1; r <= 3; ++r) {
        // These texts are there to show what Delete leaves alone. They go in under the lock, and
        // row 3, which is not selected, must end without an edited mark.
        CellsChangeLocked = true;
        sg().setCell(ColRating, r, QStringLiteral("\r\n3"));
        sg().setCell(ColImageComment, r, QStringLiteral("front"));
        CellsChangeLocked = false;
    }
    // fill made its copy before the ratings and image comments were written, so the copy is taken
    // again to bring both grids level.
    BackupGrid();
    CatalogSaved = true;
    int reports = 0;
    // Connected after all the filling, so that the count holds only the reports caused by the
    // Delete key.
    QObject::connect(&sg(), &StringGrid::cellsChanged, [&reports] { ++reports; });
    view->selectRect(QRect(QPoint(ColComment, 1), QPoint(ColRating, 2)));
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(reports, 3); // the one report, then the edited marks of its two rows
    EXPECT_EQ(column(sg(), ColComment), (QStringList {"", "", "c3"}));
    EXPECT_EQ(column(sg(), ColImageComment), (QStringList {"front", "front", "front"}));
    EXPECT_EQ(column(sg(), ColRating), (QStringList {"\r\n3", "\r\n3", "\r\n3"}));
    EXPECT_EQ(column(sg(), ColEditedMark), (QStringList {"+", "+", ""}));
    EXPECT_EQ(column(sgtmp, ColComment), (QStringList {"", "", "c3"}));
    EXPECT_FALSE(CatalogSaved);
    EXPECT_EQ(view->selectionRect(), QRect(QPoint(ColComment, 1), QPoint(ColRating, 2)));
}

TEST_F(SortTest, CtrlKeySetsTheDragMarkAndCtrlShiftDoesNot)
{
    fill(ColTitle, {"a"});
    // The mark is a global that the fixture does not reset, so the test clears it at the start and
    // again at the end.
    DragFromCatalog = false;
    // Key presses as the keyboard gives them: the state of the modifiers held before the key.
    auto press = [this](int key, Qt::KeyboardModifiers held) {
        // sendEvent delivers the event before it returns, so the event can live on the stack and
        // the mark can be checked straight after.
        QKeyEvent event(QEvent::KeyPress, key, held);
        QApplication::sendEvent(view.get(), &event);
    };
    // The held modifiers here are Ctrl alone, which SetsDragFromCatalog accepts, so the pressed
    // key has to be counted in as well. In the same way Ctrl's own press arrives with no modifier
    // held and must still set the mark.
    press(Qt::Key_Shift, Qt::ControlModifier);                 // Shift joins a held Ctrl
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); // Ctrl+Shift+C
    EXPECT_FALSE(DragFromCatalog);
    press(Qt::Key_Control, Qt::NoModifier); // Ctrl alone
    EXPECT_TRUE(DragFromCatalog);
    DragFromCatalog = false;
}

TEST_F(SortTest, EnterAndDoubleClickRunTheChosenActionLyricsOpenTheirWindow)
{
    fill(ColLyrics, {"la la\r\nla"});
    QVector<int> ran;
    QString lyrics;
    int enter = 5, click = 8;
    // The callbacks capture the variables by reference, so a new value of enter or click takes
    // effect at the next key or double click.
    interaction->enterAction = [&enter] { return enter; };
    interaction->doubleClickAction = [&click] { return click; };
    interaction->runAction = [&ran](int a) { ran << a; };
    interaction->showLyrics = [&lyrics](const QString &text) { lyrics = text; };
    view->setCurrentGridCell(ColTitle, 1);
    QTest::keyClick(view.get(), Qt::Key_Return);
    enter = 8;
    QTest::keyClick(view.get(), Qt::Key_Return);
    enter = 0;
    QTest::keyClick(view.get(), Qt::Key_Enter, Qt::KeypadModifier);
    // Only the first key ran an action. With 8 and with 0 chosen, Return and the keypad's Enter
    // ran nothing.
    EXPECT_EQ(ran, QVector<int> {5});

    interaction->doubleClickCell(ColTitle, 1); // "Do nothing"
    click = 1;
    interaction->doubleClickCell(ColTitle, 1);
    EXPECT_EQ(ran, (QVector<int> {5, 1}));
    // A double click on lyrics goes to showLyrics although action 1 is chosen, so ran does not
    // grow. The text arrives with its line break intact.
    interaction->doubleClickCell(ColLyrics, 1);
    EXPECT_EQ(lyrics, QStringLiteral("la la\r\nla"));
    EXPECT_EQ(ran, (QVector<int> {5, 1}));
}

} // namespace
