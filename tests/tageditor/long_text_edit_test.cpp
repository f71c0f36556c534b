// Texts longer than Qt's line editors take by default (32,767 characters) in the tag editor: the
// cell editors of both grids, opened and left without typing, give the cell back whole; the panel
// boxes show such a text whole and a Backspace there removes one character; a text too long to
// edit in a box is shown cut and read-only and the cells keep it whole.

#include "tageditor/tag_editor_window.h"

#include "catalog/job_runner.h"
#include "platform/line_box.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "support/long_cell_text.h"
#include "support/test_support.h"
#include "tageditor/tag_editor_columns.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

class LongTextEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = new TfrmTagEdit;
        frmTagEdit = w;
        const QString path = testsupport::copyInto(
            testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/both.mp3")), dir);
        RunFillTagEditor(JobRunner::instance(), *w, PlainEntries({path}), EditorListedPaths(w->mainGrid()));
        w->fillEnded();
        ASSERT_EQ(w->mainGrid().cell(EditCol::TagsVersion, 1), "ID3v1, ID3v2");
        w->show();
    }
    void TearDown() override
    {
        delete w;
        frmTagEdit = nullptr;
    }
    QTemporaryDir dir;
    TfrmTagEdit *w = nullptr;
};

} // namespace

// F2 or the Edit Cell command on a cell of 40,003 characters, then Enter, Tab or a click on another cell:
// the cell holds all of them, in both grids.
TEST_F(LongTextEdit, CellEditorsKeepTheWholeText)
{
    struct Cell {
        bool v1;
        int col;
    } const cells[] = {{false, EditCol::Title},
                       {false, EditCol::Lyrics},
                       {false, EditCol::Comment},
                       {true, V1Col::Title},
                       {true, V1Col::Comment}};
    struct Way {
        const char *name;
        bool byMenu; // else F2
        std::function<void(StringGridView *, QLineEdit *)> leave;
    } const ways[] = {
        {"Enter", false, [](StringGridView *, QLineEdit *e) { QTest::keyClick(e, Qt::Key_Return); }},
        {"Tab", false, [](StringGridView *, QLineEdit *e) { QTest::keyClick(e, Qt::Key_Tab); }},
        {"click elsewhere", true,
         [](StringGridView *v, QLineEdit *) {
             QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 0)).center());
         }},
    };
    const QString text = testsupport::longCellText(40'003) + QStringLiteral("\r\nsecond line");
    for (const Cell &cell : cells) {
        for (const Way &way : ways) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(cell.v1).arg(cell.col).arg(way.name).toStdString());
            StringGrid &g = cell.v1 ? w->v1Grid() : w->mainGrid();
            StringGridView *view = cell.v1 ? w->sgid3v1 : w->sg;
            w->AdvTabSet->setCurrentIndex(cell.v1 ? 0 : 1);
            g.setCell(cell.col, 1, text);
            view->setFocus();
            view->setCurrentGridCell(cell.col, 1);
            if (way.byMenu) {
                w->mEditSgClick();
            } else {
                QTest::keyClick(view, Qt::Key_F2);
            }
            const QModelIndex index = view->currentIndex();
            QLineEdit *editor = testsupport::openCellEditor(view);
            ASSERT_TRUE(editor);
            way.leave(view, editor);
            QApplication::processEvents(); // Enter closes the editor through a queued call
            EXPECT_FALSE(view->indexWidget(index)) << "the edit was not ended";
            if (QLineEdit *next = testsupport::openCellEditor(view)) // Tab opened the next cell's editor
                QTest::keyClick(next, Qt::Key_Escape);
            EXPECT_EQ(g.cell(cell.col, 1).size(), text.size());
            EXPECT_EQ(g.cell(cell.col, 1), text);
        }
    }
}

// The panel boxes take a long value whole: one Backspace removes exactly one character. A text too
// long to edit in a box shows its start, read-only; the cell keeps it whole. A genre longer than
// typing takes is shown whole too.
TEST_F(LongTextEdit, PanelBoxesKeepTheWholeText)
{
    w->AdvTabSet->setCurrentIndex(1);
    struct Case {
        const char *name;
        int col;
        QString text;
        bool editable;
    } const cases[] = {
        {"composer", EditCol::Composer, testsupport::longCellText(40'003), true},
        {"long composer", EditCol::Composer, testsupport::longCellText(4'000'000), false},
        {"title", EditCol::Title, testsupport::longCellText(LongestLineBoxText), true},
        {"genre", EditCol::Genre, QStringLiteral("Progressive Alternative Rock"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w->mainGrid().setCell(c.col, 1, c.text);
        w->sg->setCurrentGridCell(c.col, 1);
        w->RefreshEditors();
        QLineEdit *box = c.col == EditCol::Composer ? w->edComposer
                         : c.col == EditCol::Title  ? w->edName2
                                                    : w->cbGenre2->lineEdit();
        EXPECT_EQ(WholeTextOf(box), c.text);
        EXPECT_EQ(box->isReadOnly(), !c.editable);
        box->setFocus();
        box->end(false);
        QTest::keyClick(box, Qt::Key_Backspace);
        const QString expected = c.editable ? c.text.left(c.text.size() - 1) : c.text;
        EXPECT_EQ(w->mainGrid().cell(c.col, 1).size(), expected.size());
        EXPECT_EQ(w->mainGrid().cell(c.col, 1), expected);
    }
}
