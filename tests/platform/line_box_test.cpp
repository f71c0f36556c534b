// One-line boxes and the grids' in-place editor hold a text whole, however long: an editor opened
// and left without typing gives the cell back as it was, typing changes exactly what was typed,
// a typing limit never cuts a longer text put in by the program, and a text too long to edit in
// place is shown cut and read-only (a box) or not edited at all (a cell), and the user is told.

#include "platform/cell_text_delegate.h"
#include "platform/line_box.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "support/gtest_dialogs.h"
#include "support/long_cell_text.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct GridFixture {
    explicit GridFixture(const QString &text)
    {
        auto *g = new StringGrid(&view);
        g->setColCount(3);
        g->setRowCount(3);
        g->setRowCells(0, {QStringLiteral("Artist"), QStringLiteral("Title"), QStringLiteral("Album")});
        g->setRowCells(1, {QStringLiteral("a"), text, QStringLiteral("c")});
        g->setRowCells(2, {QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")});
        for (int c = 0; c < 3; ++c)
            g->setColWidth(c, 120);
        view.setGrid(g);
        view.gridModel()->setEditable(true);
        view.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        view.resize(500, 200);
        view.show();
        view.activateWindow();
        view.setFocus();
        view.setCurrentGridCell(1, 1);
    }
    QString cell() const { return view.grid()->cell(1, 1); }
    StringGridView view;
};

} // namespace

// F2 or a double click on a long cell, then Enter, Tab or a click on another cell with nothing
// typed: the cell keeps every character (Qt's line editor would keep 32,767 of them).
TEST(LineBox, AnEditorLeftWithoutTypingKeepsTheWholeCell)
{
    struct Way {
        const char *name;
        std::function<void(StringGridView &)> open;
        std::function<void(StringGridView &, QLineEdit *)> leave;
    };
    const auto f2 = [](StringGridView &v) { QTest::keyClick(&v, Qt::Key_F2); };
    const auto doubleClick = [](StringGridView &v) {
        const QPoint at = v.visualRect(v.currentIndex()).center();
        QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(v.viewport(), Qt::LeftButton, {}, at);
    };
    const Way ways[] = {
        {"F2, Enter", f2, [](StringGridView &, QLineEdit *e) { QTest::keyClick(e, Qt::Key_Return); }},
        {"F2, Tab", f2, [](StringGridView &, QLineEdit *e) { QTest::keyClick(e, Qt::Key_Tab); }},
        {"double click, click elsewhere", doubleClick,
         [](StringGridView &v, QLineEdit *) {
             QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, v.visualRect(v.model()->index(1, 0)).center());
         }},
    };
    for (const qsizetype length : {qsizetype(40'003), LongestLineBoxText}) {
        const QString text = testsupport::longCellText(length);
        for (const Way &way : ways) {
            SCOPED_TRACE(std::string(way.name) + " " + std::to_string(length));
            GridFixture f(text);
            way.open(f.view);
            const QModelIndex cell = f.view.currentIndex();
            QLineEdit *editor = testsupport::openCellEditor(&f.view);
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->text().size(), length);
            way.leave(f.view, editor);
            QApplication::processEvents(); // Enter closes the editor through a queued call
            EXPECT_FALSE(f.view.indexWidget(cell)) << "the edit was not ended";
            EXPECT_EQ(f.cell().size(), length);
            EXPECT_EQ(f.cell(), text);
        }
    }
}

// Typing at the end of a long cell adds exactly what was typed.
TEST(LineBox, TypingInALongCellChangesOnlyWhatIsTyped)
{
    const QString text = testsupport::longCellText(40'003);
    GridFixture f(text);
    QTest::keyClick(&f.view, Qt::Key_F2);
    QLineEdit *editor = testsupport::openCellEditor(&f.view);
    ASSERT_TRUE(editor);
    editor->end(false);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, QStringLiteral("xy"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f.cell(), text.left(text.size() - 1) + QStringLiteral("xy"));
}

// A cell longer than an editor takes is not edited in place; the user is told why, and the cell
// stays as it is.
TEST(LineBox, ACellTooLongToEditIsDeclinedAndTold)
{
    const QString text = testsupport::longCellText(LongestLineBoxText + 1);
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("too many to edit here"), Dialogs::Ok);
    GridFixture f(text);
    QTest::keyClick(&f.view, Qt::Key_F2);
    EXPECT_FALSE(testsupport::openCellEditor(&f.view));
    QApplication::processEvents();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().text.contains(QLocale().toString(qlonglong(text.size()))));
    EXPECT_EQ(f.cell(), text);
}

// A box with a typing limit shows a longer text of a file whole; typing never makes the text longer
// than the limit or than that text, and a Backspace removes one character.
TEST(LineBox, ATypingLimitNeverCutsAGivenText)
{
    QLineEdit box;
    TakeWholeTexts(&box, 20);
    box.show();
    const QString genre = QStringLiteral("Progressive Alternative Rock");
    ShowInLineBox(&box, genre);
    EXPECT_EQ(box.text(), genre);
    EXPECT_FALSE(box.isReadOnly());
    box.end(false);
    QTest::keyClicks(&box, QStringLiteral("s"));
    EXPECT_EQ(box.text(), genre);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), genre.left(genre.size() - 1));
    ShowInLineBox(&box, QString());
    QTest::keyClicks(&box, QStringLiteral("Twenty-one characters"));
    EXPECT_EQ(box.text(), QStringLiteral("Twenty-one character"));

    QLineEdit digits;
    TakeWholeTexts(&digits, 6, true);
    digits.show();
    QTest::keyClicks(&digits, QStringLiteral("19a9x8123"));
    EXPECT_EQ(digits.text(), QStringLiteral("199812"));
}

// Boxes without limit: a long text whole, one Backspace removes one character; beyond what a box
// takes to edit, the start cut and read-only, the whole text kept (and copied whole), a tool tip
// that says so; a short text makes the box editable again.
TEST(LineBox, LongTextsInABox)
{
    struct Case {
        qsizetype length;
        bool whole;
    } const cases[] = {{40'003, true}, {LongestLineBoxText, true}, {LongestLineBoxText + 1, false}, {4'000'000, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        QLineEdit box;
        TakeWholeTexts(&box);
        box.show();
        const QString text = testsupport::longCellText(c.length);
        ShowInLineBox(&box, text);
        EXPECT_EQ(WholeTextOf(&box), text);
        EXPECT_EQ(ShowsCutText(&box), !c.whole);
        EXPECT_EQ(box.isReadOnly(), !c.whole);
        box.setFocus();
        box.end(false);
        QTest::keyClick(&box, Qt::Key_Backspace);
        if (c.whole) {
            EXPECT_EQ(box.text(), text.left(c.length - 1));
            EXPECT_TRUE(box.toolTip().isEmpty());
            continue;
        }
        EXPECT_EQ(WholeTextOf(&box), text);
        EXPECT_LT(box.text().size(), LongestLineBoxText);
        EXPECT_TRUE(box.toolTip().contains(QLocale().toString(qlonglong(c.length)))) << box.toolTip().toStdString();
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        // The application takes the modifiers of the last key event as held: let go of Ctrl.
        QTest::keyRelease(&box, Qt::Key_Control);
        EXPECT_EQ(QApplication::clipboard()->text(), text);
        ShowInLineBox(&box, QStringLiteral("short"));
        EXPECT_FALSE(box.isReadOnly());
        EXPECT_FALSE(ShowsCutText(&box));
        EXPECT_TRUE(box.toolTip().isEmpty());
        EXPECT_EQ(WholeTextOf(&box), QStringLiteral("short"));
    }
}
