// The tag editor window's cell commands: copying between versions, case,
// replace list, the character tools, track numbering, clearing, the clipboard
// and undo.

#include "tageditor/tag_editor_window.h"

#include "catalog/job_runner.h"
#include "nametools/add_characters_window.h"
#include "nametools/replace_list_window.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/track_numbering_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class EditorCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = new TfrmTagEdit;
        frmTagEdit = w;
        QStringList paths;
        for (const char *n : {"both.mp3", "id3v2.mp3", "tagged.ogg"})
            paths << testsupport::copyInto(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + n), dir);
        RunFillTagEditor(JobRunner::instance(), *w, PlainEntries(paths), EditorListedPaths(w->mainGrid()));
        w->fillEnded();
    }
    void TearDown() override
    {
        delete w;
        frmTagEdit = nullptr;
    }
    void select(int left, int top, int right, int bottom)
    {
        w->activeView()->selectRect(QRect(QPoint(left, top), QPoint(right, bottom)));
    }
    // Answers the modal dialog that the next command shows.
    template <class F> void whenShown(F answer)
    {
        QTimer::singleShot(0, [answer] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                answer(d);
        });
    }
    QTemporaryDir dir;
    TfrmTagEdit *w = nullptr;
};

} // namespace

TEST_F(EditorCommandsTest, CaseReplaceAndUndo)
{
    w->AdvTabSet->setCurrentIndex(1);
    StringGrid &g = w->mainGrid();
    g.setCell(EditCol::Title, 1, "the QUICK brown - fox");
    select(0, 1, EditCol::FilePath, 1);
    const QString name = g.cell(EditCol::FileName, 1);
    w->CaseCommand(NameCase::EveryWord);
    EXPECT_EQ(g.cell(EditCol::Title, 1), "The Quick Brown - Fox");
    EXPECT_EQ(g.cell(EditCol::FileName, 1), name);
    EXPECT_TRUE(w->mUndo->isVisible());
    EXPECT_FALSE(w->mRedo->isVisible());
    w->mUndoClick();
    EXPECT_EQ(g.cell(EditCol::Title, 1), "the QUICK brown - fox");
    EXPECT_TRUE(w->mRedo->isVisible());
    w->mRedoClick();
    EXPECT_EQ(g.cell(EditCol::Title, 1), "The Quick Brown - Fox");

    TfrmSymbReplace list;
    frmSymbReplace = &list;
    g.setCell(EditCol::Artist, 1, "My%20Song_Name");
    w->mAutorepaceClick();
    EXPECT_EQ(g.cell(EditCol::Artist, 1), "My Song Name");
    frmSymbReplace = nullptr;
}

TEST_F(EditorCommandsTest, ClearDeleteKeyAndPasteKeepFileColumns)
{
    w->AdvTabSet->setCurrentIndex(0);
    StringGrid &g = w->v1Grid();
    const QString kind = g.cell(V1Col::TagsVersion, 1), name = g.cell(V1Col::FileName, 1);
    select(0, 1, V1Col::FilePath, 1);
    QTest::keyClick(w->sgid3v1, Qt::Key_Delete);
    for (int c = 0; c <= V1Col::Comment; ++c)
        EXPECT_TRUE(g.cell(c, 1).isEmpty()) << c;
    EXPECT_EQ(g.cell(V1Col::TagsVersion, 1), kind);
    EXPECT_EQ(g.cell(V1Col::FileName, 1), name);
    QApplication::clipboard()->setText("A\tT\nB\tU\nC\tV\nD\tW");
    select(0, 2, 0, 2);
    w->PasteCellsFromClipboard();
    EXPECT_EQ(g.cell(0, 2), "A");
    EXPECT_EQ(g.cell(1, 3), "U");
    EXPECT_EQ(g.rowCount(), 4); // a paste never adds rows
    w->mUndoClick();
    EXPECT_NE(g.cell(0, 2), "A");
}

TEST_F(EditorCommandsTest, CopyFromId3v2TicksTheBoxForOneRow)
{
    w->AdvTabSet->setCurrentIndex(0);
    w->mainGrid().setCell(EditCol::Title, 2, "From V2");
    w->mainGrid().setCell(EditCol::TagsVersion, 2, "ID3v2");
    w->v1Grid().setCell(V1Col::TagsVersion, 2, "ID3v2");
    select(0, 2, 0, 2);
    w->SelectionChanged(true);
    w->mCopyFromID2Click();
    EXPECT_EQ(w->v1Grid().cell(V1Col::Title, 2), "From V2");
    EXPECT_EQ(w->mainGrid().cell(EditCol::TagsVersion, 2), "ID3v1, ID3v2");
}

TEST_F(EditorCommandsTest, CharacterToolsAndTrackNumbering)
{
    testsupport::GtestDialogs dialogs;
    TfrmSymbAdd add;
    frmSymbAdd = &add;
    TfrmTagTrackNum tracks;
    frmTagTrackNum = &tracks;
    w->AdvTabSet->setCurrentIndex(1);
    StringGrid &g = w->mainGrid();
    g.setCell(EditCol::Album, 1, "abc");
    g.setCell(EditCol::Image, 1, "jpeg, 1 bytes");
    select(EditCol::Album, 1, EditCol::Image, 1);
    whenShown([](QDialog *d) {
        auto *a = static_cast<TfrmSymbAdd *>(d);
        a->edSymbols->setText("-");
        a->rbAddToEnd->setChecked(true);
        a->btnAddClick();
    });
    w->mAddSymbolsClick();
    EXPECT_EQ(g.cell(EditCol::Album, 1), "abc-");
    EXPECT_TRUE(g.cell(EditCol::Lyrics, 1).endsWith("-"));
    EXPECT_EQ(g.cell(EditCol::Image, 1), "jpeg, 1 bytes");
    w->mUndoClick();
    EXPECT_EQ(g.cell(EditCol::Album, 1), "abc");

    // One row selected: every row numbered, with leading zeros.
    select(0, 2, 0, 2);
    whenShown([](QDialog *d) { static_cast<TfrmTagTrackNum *>(d)->btnOKClick(); });
    w->mTagTrackClick();
    EXPECT_EQ(g.cell(EditCol::Track, 1), "1");
    EXPECT_EQ(g.cell(EditCol::Track, 3), "3");
    EXPECT_FALSE(tracks.cbOthRun->isChecked());
    // An emptied start field: a message, nothing written, the window stays open.
    whenShown([](QDialog *d) {
        auto *t = static_cast<TfrmTagTrackNum *>(d);
        t->edBeginNum->findChild<QLineEdit *>()->setText(QString());
        t->btnOKClick();
        EXPECT_TRUE(t->isVisible());
        t->reject();
    });
    dialogs.expectMessage("number", Dialogs::Ok);
    g.setCell(EditCol::Track, 1, "x");
    w->mTagTrackClick();
    EXPECT_EQ(g.cell(EditCol::Track, 1), "x");
    frmSymbAdd = nullptr;
    frmTagTrackNum = nullptr;
}
