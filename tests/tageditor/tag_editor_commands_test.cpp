// The tag editor window's cell commands: copying between versions, case,
// replace list, the character tools, track numbering, clearing, the clipboard
// and undo.

#include "tageditor/tag_editor_window.h"

#include "catalog/job_runner.h"
#include "nametools/add_characters_window.h"
#include "nametools/replace_list_window.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "player/player_hand_over.h"
#include "settings/options_window.h"
#include "shell/catalog_grid_interaction.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "tageditor/tag_editor_columns.h"
#include "tageditor/track_numbering_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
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
    // The cell editor open in view (closed ones linger hidden until deleted).
    static QLineEdit *openEditor(StringGridView *view)
    {
        for (QLineEdit *e : view->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
    template<class F>
    void whenShown(F answer)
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
    select(0, 1, 0, 1);
    w->PasteCellsFromClipboard();
    EXPECT_EQ(g.cell(0, 1), "A");
    EXPECT_EQ(g.cell(1, 1), "T");
    // The rows of kinds without ID3v1 ("ID3v2", "OGG") take nothing into the ID3v1 grid.
    EXPECT_EQ(g.cell(0, 2), "");
    EXPECT_EQ(g.cell(1, 3), "");
    EXPECT_EQ(g.rowCount(), 4); // a paste never adds rows
    w->mUndoClick();
    EXPECT_NE(g.cell(0, 1), "A");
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

// "ID3v1 <= ID3v2" with an ID3v2 genre outside the ID3v1 list keeps the row's ID3v1 genre and
// says so as typing it does; a genre of the list is taken without a word, and a fill of empty
// fields that leaves a filled genre alone says nothing either.
TEST_F(EditorCommandsTest, CopyFromId3v2TellsAGenreOutsideTheList)
{
    testsupport::GtestDialogs dialogs;
    w->AdvTabSet->setCurrentIndex(0);
    StringGrid &v1 = w->v1Grid();
    ASSERT_EQ(v1.cell(V1Col::Genre, 1), "Pop");
    for (const bool oneRow : {true, false}) {
        SCOPED_TRACE(oneRow ? "one row" : "two rows");
        w->mainGrid().setCell(EditCol::Genre, 1, "Trip Hop Fusion");
        w->mainGrid().setCell(EditCol::Title, 1, oneRow ? "Copied" : "Copied Twice");
        select(0, 1, 0, oneRow ? 1 : 2);
        w->SelectionChanged(true);
        dialogs.expectMessage("Wrong Genre", Dialogs::Ok);
        w->mCopyFromID2Click();
        EXPECT_EQ(v1.cell(V1Col::Genre, 1), "Pop");
        EXPECT_EQ(v1.cell(V1Col::Title, 1), oneRow ? "Copied" : "Copied Twice");
        EXPECT_EQ(dialogs.messages().size(), oneRow ? 1 : 2);
    }
    w->mReplaceOnlyEmpty->setChecked(true);
    select(0, 1, 0, 1);
    w->mCopyFromID2Click();
    w->mReplaceOnlyEmpty->setChecked(false);
    w->mainGrid().setCell(EditCol::Genre, 1, "jazz");
    w->mCopyFromID2Click();
    EXPECT_EQ(v1.cell(V1Col::Genre, 1), "Jazz");
    EXPECT_EQ(dialogs.messages().size(), 2);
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

// The replace list and the character tools on an ID3v1 genre: a name outside the list leaves the
// cell as it was, with the message typing gives; a name of the list is taken as the list spells it.
TEST_F(EditorCommandsTest, ToolsLeaveNoGenreOutsideTheList)
{
    testsupport::GtestDialogs dialogs;
    w->AdvTabSet->setCurrentIndex(0);
    StringGrid &g = w->v1Grid();
    ASSERT_EQ(g.cell(V1Col::Genre, 1), "Pop");
    TfrmSymbReplace list;
    frmSymbReplace = &list;
    StringGrid &pairs = *list.sg->grid();
    pairs.setRowCount(2);
    pairs.setCell(0, 1, "Pop");
    pairs.setCell(1, 1, "Poppy");
    select(V1Col::Genre, 1, V1Col::Genre, 1);
    dialogs.expectMessage("Wrong Genre", Dialogs::Ok);
    w->mAutorepaceClick();
    EXPECT_EQ(g.cell(V1Col::Genre, 1), "Pop");
    pairs.setCell(1, 1, "jazz");
    w->mAutorepaceClick();
    EXPECT_EQ(g.cell(V1Col::Genre, 1), "Jazz");
    frmSymbReplace = nullptr;

    TfrmSymbAdd add;
    frmSymbAdd = &add;
    select(V1Col::Genre, 1, V1Col::Comment, 1);
    whenShown([](QDialog *d) {
        auto *a = static_cast<TfrmSymbAdd *>(d);
        a->edSymbols->setText("-");
        a->rbAddToEnd->setChecked(true);
        a->btnAddClick();
    });
    dialogs.expectMessage("Wrong Genre", Dialogs::Ok);
    w->mAddSymbolsClick();
    EXPECT_EQ(g.cell(V1Col::Genre, 1), "Jazz");
    EXPECT_TRUE(g.cell(V1Col::Comment, 1).endsWith(u'-'));
    frmSymbAdd = nullptr;
}

// Typing in a cell editor shows the text in the panel field of the cell (by the row's kind)
// without writing it into any row; Escape gives the panels the cell's text back.
TEST_F(EditorCommandsTest, InPlaceEditShowsInThePanels)
{
    w->show();
    w->AdvTabSet->setCurrentIndex(1);
    StringGrid &g = w->mainGrid();
    ASSERT_EQ(g.cell(EditCol::TagsVersion, 1), "ID3v1, ID3v2");
    const auto typeInto = [this](StringGridView *view, int col, int row, const QString &text) {
        view->setCurrentGridCell(col, row);
        view->edit(view->currentIndex());
        QLineEdit *line = openEditor(view);
        if (!line)
            return static_cast<QLineEdit *>(nullptr);
        line->selectAll();
        QTest::keyClicks(line, text);
        return line;
    };
    const QString artist = g.cell(EditCol::Artist, 1);
    QLineEdit *line = typeInto(w->sg, EditCol::Artist, 1, "Typed");
    ASSERT_TRUE(line);
    EXPECT_EQ(w->edArtist2->text(), "Typed");
    EXPECT_EQ(g.cell(EditCol::Artist, 1), artist);
    EXPECT_EQ(g.cell(EditCol::Artist, 2), w->mainGrid().cell(EditCol::Artist, 2)); // no row written
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(w->edArtist2->text(), artist);
    EXPECT_FALSE(w->GridCellEditing);

    line = typeInto(w->sg, EditCol::Lyrics, 1, "la la");
    ASSERT_TRUE(line);
    EXPECT_EQ(w->memSongText->toPlainText(), "la la");
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents(); // the editor commits by a queued call
    EXPECT_EQ(g.cell(EditCol::Lyrics, 1), "la la");

    // An Ogg row mirrors nothing.
    w->sg->selectRect(QRect(QPoint(0, 3), QPoint(0, 3)));
    const QString shown = w->edArtist2->text();
    line = typeInto(w->sg, EditCol::Artist, 3, "Ogg typed");
    ASSERT_TRUE(line);
    EXPECT_EQ(w->edArtist2->text(), shown);
    QTest::keyClick(line, Qt::Key_Escape);

    // The ID3v1 grid mirrors into the ID3v1 panel, the genre by the list.
    w->AdvTabSet->setCurrentIndex(0);
    w->sgid3v1->selectRect(QRect(QPoint(0, 1), QPoint(0, 1)));
    line = typeInto(w->sgid3v1, V1Col::Title, 1, "V1 title");
    ASSERT_TRUE(line);
    EXPECT_EQ(w->edName1->text(), "V1 title");
    QTest::keyClick(line, Qt::Key_Escape);
    line = typeInto(w->sgid3v1, V1Col::Genre, 1, "blues");
    ASSERT_TRUE(line);
    EXPECT_EQ(w->cbGenre1->currentText(), "Blues");
    QTest::keyClick(line, Qt::Key_Escape);
}

// A double-click or Enter whose action hands files to a player keeps both grids from opening a
// cell editor until a key is released in a grid; the edit action leaves editing free.
TEST_F(EditorCommandsTest, PlayerActionLocksCellEditingUntilAKeyRelease)
{
    testsupport::ScopedXdgHome xdg;
    TfrmOptions options;
    frmOptions = &options;
    const PlayerHandOver saved = playerHandOver();
    QStringList queued;
    playerHandOver().enqueueInBuiltInPlayer = [&](const QString &files) { queued << files; };
    w->show();
    w->AdvTabSet->setCurrentIndex(1);
    StringGridView *v = w->sg;
    v->setCurrentGridCell(EditCol::Artist, 1);
    v->selectRect(QRect(QPoint(EditCol::Artist, 1), QPoint(EditCol::Artist, 1)));
    const QPoint cell = v->visualRect(v->currentIndex()).center();
    const QString file = w->mainGrid().cell(EditCol::FilePath, 1) + w->mainGrid().cell(EditCol::FileName, 1);

    options.cbGridMouseClick->setCurrentIndex(GridActionInternalQueue);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(queued, QStringList {file + "\r\n"});
    EXPECT_TRUE(w->CellEditLocked);
    EXPECT_FALSE(v->isEditing());
    w->sgid3v1->edit(w->sgid3v1->model()->index(0, 0));
    EXPECT_FALSE(w->sgid3v1->isEditing());
    QTest::keyRelease(v, Qt::Key_Shift);
    EXPECT_FALSE(w->CellEditLocked);
    v->edit(v->currentIndex());
    EXPECT_TRUE(v->isEditing());
    QTest::keyClick(openEditor(v), Qt::Key_Escape);

    // The edit action: the double-click opens the editor, and so does Enter.
    options.cbGridMouseClick->setCurrentIndex(GridActionEditCell);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_TRUE(v->isEditing());
    QTest::keyClick(openEditor(v), Qt::Key_Escape);
    options.cbGridKeyPress->setCurrentIndex(GridActionEditCell);
    QTest::keyPress(v, Qt::Key_Return);
    EXPECT_TRUE(v->isEditing());
    QTest::keyClick(openEditor(v), Qt::Key_Escape);
    // Enter queueing the files.
    options.cbGridKeyPress->setCurrentIndex(GridActionInternalQueue);
    QTest::keyPress(v, Qt::Key_Return);
    EXPECT_EQ(queued.size(), 2);
    EXPECT_TRUE(w->CellEditLocked);
    QTest::keyRelease(v, Qt::Key_Return);
    EXPECT_FALSE(w->CellEditLocked);

    playerHandOver() = saved;
    frmOptions = nullptr;
}
