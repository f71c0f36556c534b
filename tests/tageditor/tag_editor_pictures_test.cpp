// The tag editor window's pictures, viewer, lyrics and comment texts.

#include "tageditor/tag_editor_window.h"

#include "catalog/job_runner.h"
#include "picture_fixtures.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "support/cancel_at_pump.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "tageditor/editor_pictures.h"
#include "tageditor/picture_viewer_window.h"
#include "tageditor/tag_editor_columns.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace picturefixtures;

namespace {

// Gives each test a fresh editor window and a fresh temporary folder. The usual order is fixture()
// or threePictures() to make files, load() to fill the grids, select() for the rows and
// selectThumbnails() for the pictures within a row.
class EditorPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body but not TearDown, where deleting the still null
        // w does nothing.
        ASSERT_TRUE(dir.isValid());
        w = new TfrmTagEdit;
        frmTagEdit = w;
    }
    void TearDown() override
    {
        // The window goes while dir still exists, since the fixture's members are destroyed only
        // after TearDown. The global is cleared so that it does not point at a deleted window.
        delete w;
        frmTagEdit = nullptr;
    }
    // The name in as lets one fixture lie in dir several times, for example id3v2.mp3 as a.mp3,
    // b.mp3 and c.mp3.
    QString fixture(const char *name, const QString &as = QString())
    {
        return testsupport::copyInto(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + name), dir, as);
    }
    void load(const QStringList &paths)
    {
        RunFillTagEditor(JobRunner::instance(), *w, PlainEntries(paths), EditorListedPaths(w->mainGrid()));
        // RunFillTagEditor only runs the fill job here, so the step that follows a fill is called
        // by hand.
        w->fillEnded();
    }
    // Selects the rows top to bottom, both included, with row 1 as the first file.
    // SelectionChanged is then called directly, so the fields and thumbnails are up to date when
    // this returns; its argument tells whether the ID3v1 grid is the active one.
    void select(int top, int bottom)
    {
        w->activeView()->selectRect(QRect(QPoint(0, top), QPoint(0, bottom)));
        w->SelectionChanged(w->activeView() == w->sgid3v1);
    }
    // Selects exactly the given thumbnails, counted from 0; an empty list leaves none selected.
    void selectThumbnails(const QList<int> &places)
    {
        w->ThList->clearSelection();
        for (int k : places)
            w->ThList->item(k)->setSelected(true);
        // The current item is set with Select, which adds to the selection. A command that clears
        // first would drop the other places just selected.
        if (!places.isEmpty())
            w->ThList->setCurrentRow(places.first(), QItemSelectionModel::Select);
    }
    // An MP3 with three pictures: a JPEG described "front", a PNG "back" and an
    // animated GIF.
    QString threePictures()
    {
        const QString mp3 = fixture("id3v2.mp3", QStringLiteral("three.mp3"));
        // EXPECT is used because ASSERT returns without a value and so compiles only in void
        // functions. The GIF has an empty description on purpose: tests use it to see how a
        // picture without a comment is shown.
        EXPECT_TRUE(addPictures(mp3, {{jpeg, QStringLiteral("image/jpeg"), QStringLiteral("front")},
                                      {png, QStringLiteral("image/png"), QStringLiteral("back")},
                                      {gif, QStringLiteral("image/gif"), QString()}}));
        return mp3;
    }
    QTemporaryDir dir;
    TfrmTagEdit *w = nullptr;
    // The three pictures differ in format, size and bytes, so a test can tell from the information
    // line or the data which one it got.
    const QByteArray jpeg = imageBytes("JPEG", 30, 20);
    const QByteArray png = imageBytes("PNG", 12, 8, Qt::blue);
    const QByteArray gif = gifBytes(true);
};

} // namespace

TEST_F(EditorPicturesTest, ThumbnailsAndInformationLine)
{
    load({threePictures()});
    select(1, 1);
    // A fatal check, since item(0) and item(2) below would be null pointers if thumbnails were
    // missing.
    ASSERT_EQ(w->ThList->count(), 3);
    EXPECT_EQ(w->ThList->item(0)->text(), QStringLiteral("front"));
    EXPECT_EQ(w->ThList->item(2)->text(), QString());
    // The first picture becomes the selected one.
    EXPECT_EQ(w->selectedThumbnails(), QList<int> {0});
    // The line counts pictures from 1 while the thumbnail places count from 0, so place 0 reads as
    // 1/3 and place 1 as 2/3.
    EXPECT_EQ(w->lblSongImg->text(), QStringLiteral("Image [1/3] [jpeg, %1 bytes, 30x20]").arg(jpeg.size()));
    EXPECT_EQ(w->edPicComment->text(), QStringLiteral("front"));
    selectThumbnails({1});
    EXPECT_EQ(w->lblSongImg->text(), QStringLiteral("Image [2/3] [png, %1 bytes, 12x8]").arg(png.size()));
    EXPECT_EQ(w->edPicComment->text(), QStringLiteral("back"));
    EXPECT_EQ(w->thumbnailPicture(1).data, png);
    selectThumbnails({0, 2});
    // The two selected pictures have different comments, "front" and an empty one, so the field
    // shows the placeholder text instead of either.
    EXPECT_EQ(w->edPicComment->text(), w->lblPicNoChange->text());
}

TEST_F(EditorPicturesTest, InformationLineFollowsToARowWithoutPictures)
{
    load({threePictures(), fixture("id3v2.mp3", QStringLiteral("bare.mp3"))});
    select(1, 1);
    ASSERT_EQ(w->ThList->count(), 3);
    ASSERT_NE(w->lblSongImg->text(), QStringLiteral("Image"));
    select(2, 2);
    EXPECT_EQ(w->ThList->count(), 0);
    EXPECT_EQ(w->lblSongImg->text(), QStringLiteral("Image"));
    // Row 1 is selected alone first, so the thumbnails are there again. Extending the selection to
    // row 2 then has to empty the list, although one of the two rows has pictures.
    select(1, 1);
    select(1, 2);
    EXPECT_EQ(w->ThList->count(), 0);
    EXPECT_EQ(w->lblSongImg->text(), QStringLiteral("Image"));
}

TEST_F(EditorPicturesTest, CommentEditsTheSelectedPicturesOnly)
{
    load({threePictures()});
    select(1, 1);
    selectThumbnails({2});
    // Clears the mark left by loading and selecting, so that isModified below can only come from
    // the comment edit.
    w->clearModified();
    w->edPicComment->setText(QStringLiteral("inner"));
    // One cell holds the comments of all pictures, a line for each, joined by "\r\n". Editing the
    // third picture must replace the third line and leave the other two in their places.
    EXPECT_EQ(w->mainGrid().cell(EditCol::ImageComment, 1), QStringLiteral("front\r\nback\r\ninner"));
    EXPECT_EQ(w->ThList->item(2)->text(), QStringLiteral("inner"));
    EXPECT_TRUE(w->isModified(false));
    // The placeholder shown for several pictures writes nothing.
    selectThumbnails({0, 1});
    EXPECT_EQ(w->mainGrid().cell(EditCol::ImageComment, 1), QStringLiteral("front\r\nback\r\ninner"));
}

TEST_F(EditorPicturesTest, MenuItemsFollowTheThumbnailSelection)
{
    load({threePictures()});
    select(1, 1);
    // Both values of the argument are passed, so the m and the pImg items are both brought up to
    // date before they are compared.
    const auto check = [&](bool fullSize, bool working, bool animate) {
        w->UpdatePictureMenu(false);
        w->UpdatePictureMenu(true);
        EXPECT_EQ(w->mPicFullSize->isEnabled(), fullSize);
        EXPECT_EQ(w->pImgFullSize->isEnabled(), fullSize);
        // The items come in pairs that take each other's place: whether or not something is
        // selected, exactly one of mSavePic and mSavePicDiz is visible.
        EXPECT_EQ(w->mSavePic->isVisible(), working);
        EXPECT_EQ(w->mSavePicDiz->isVisible(), !working);
        EXPECT_EQ(w->pImgDelSel->isVisible(), working);
        EXPECT_EQ(w->pImgDelSelDiz->isVisible(), !working);
        EXPECT_EQ(w->mPicAnimate->isEnabled(), animate);
        EXPECT_EQ(w->pImgAnimate->isEnabled(), animate);
    };
    selectThumbnails({});
    check(false, false, false);
    EXPECT_FALSE(w->mSaveAllPic->isEnabled());
    selectThumbnails({0});
    check(true, true, false);
    selectThumbnails({2});
    check(true, true, true);
    // Two pictures keep the full size and save items working, but neither of these two is
    // animated, so the animation item stays disabled.
    selectThumbnails({0, 1});
    check(true, true, false);
}

TEST_F(EditorPicturesTest, AddingAPictureFromTheDialog)
{
    // mutagen is needed as a reader independent of the program's own tag code, so the test is
    // skipped without it.
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    load({fixture("plain.mp3")});
    select(1, 1);
    const QString picture = dir.filePath(QStringLiteral("cover")); // no extension: the content decides
    ASSERT_TRUE(testsupport::writeAll(picture, png));
    // The counterpart to the picture without an extension: a name ending in .jpg must not get
    // plain text accepted.
    const QString text = dir.filePath(QStringLiteral("notes.jpg"));
    ASSERT_TRUE(testsupport::writeAll(text, "plain words"));
    testsupport::GtestDialogs dialogs;
    // The answers are used up in order over two clicks. The first click takes the text file and
    // the message refusing it, the second takes the picture.
    dialogs.expectFiles({text});
    dialogs.expectMessage(QStringLiteral("is not a JPEG, PNG, GIF or BMP picture"), Dialogs::Ok);
    dialogs.expectFiles({picture});
    w->mOpenPicClick();
    // The refused file must leave the row as it was; only the accepted picture turns "No Tags"
    // into "ID3v2".
    EXPECT_EQ(w->mainGrid().cell(EditCol::TagsVersion, 1), QStringLiteral("No Tags"));
    w->mOpenPicClick();
    EXPECT_EQ(w->mainGrid().cell(EditCol::TagsVersion, 1), QStringLiteral("ID3v2"));
    EXPECT_EQ(w->mainGrid().cell(EditCol::Image, 1), QStringLiteral("png, %1 bytes").arg(png.size()));
    ASSERT_EQ(w->ThList->count(), 1);
    EXPECT_EQ(w->thumbnailPicture(0).data, png);
    EXPECT_TRUE(w->cbID3v2->isChecked());
    // Reads the file on disk, with no save called before. This shows that adding a picture writes
    // the file at once and does not just fill the grid cell.
    const QByteArray found = testsupport::runPython(
        QString::fromLatin1(kMutagenPictures),
        {w->mainGrid().cell(EditCol::FilePath, 1) + w->mainGrid().cell(EditCol::FileName, 1)});
    EXPECT_TRUE(found.startsWith("image/png|plain.mp3|")) << found.constData();
}

TEST_F(EditorPicturesTest, DeleteSelectedKeepsTheOthers)
{
    load({threePictures()});
    select(1, 1);
    // The places on both sides of the survivor are deleted. Removing place 0 moves the GIF from 2
    // to 1, so a deletion that went on with the old numbers would miss it and this check would
    // notice.
    selectThumbnails({0, 2});
    w->mPicDelClick();
    ASSERT_EQ(w->ThList->count(), 1);
    EXPECT_EQ(w->ThList->item(0)->text(), QStringLiteral("back"));
    EXPECT_EQ(w->mainGrid().cell(EditCol::Image, 1), QStringLiteral("png, %1 bytes").arg(png.size()));
    EXPECT_EQ(w->mainGrid().cell(EditCol::ImageComment, 1), QStringLiteral("back"));
    w->mPicDelAllClick();
    EXPECT_EQ(w->ThList->count(), 0);
    EXPECT_TRUE(w->mainGrid().cell(EditCol::Image, 1).isEmpty());
    EXPECT_EQ(w->lblSongImg->text(), QStringLiteral("Image"));
}

TEST_F(EditorPicturesTest, ACancelledPictureJobSaysHowManyOfItsFilesItChanged)
{
    // Three MP3 files with a picture each. Cancel pressed at the second file: adding a picture
    // leaves that file out, deleting the pictures finishes it; each job says how many of its three
    // files it wrote.
    QStringList files;
    for (const char *name : {"a.mp3", "b.mp3", "c.mp3"}) {
        files << fixture("id3v2.mp3", QString::fromLatin1(name));
        ASSERT_TRUE(addPictures(files.last(), {{jpeg, QStringLiteral("image/jpeg"), QStringLiteral("front")}}));
    }
    load(files);
    select(1, 3);
    const QString picture = dir.filePath(QStringLiteral("cover.png"));
    ASSERT_TRUE(testsupport::writeAll(picture, png));
    // Counts from here and cancels at the second pump, which falls on the second file of the job.
    testsupport::CancelAtPump cancel(2);
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage("Writing was cancelled: 1 of 3 files were written, the others were not.", Dialogs::Ok);
        w->AddPictureFile(picture);
    }
    // Row 1 has its own picture and the added one, two lines in the cell. Row 2 still has one
    // line, since the cancel came before the picture was added there.
    EXPECT_EQ(PictureCellLines(w->mainGrid().cell(EditCol::Image, 1)).size(), 2);
    EXPECT_EQ(PictureCellLines(w->mainGrid().cell(EditCol::Image, 2)).size(), 1);
    // The count has to start again, or the second job would not be cancelled at its own second
    // file.
    cancel.restart();
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage("Writing was cancelled: 2 of 3 files were written, the others were not.", Dialogs::Ok);
        w->mPicDelAllClick();
    }
    // Deleting finished the second file before it stopped, so row 2 is empty while row 3 keeps its
    // picture. That is why this message says 2 of 3 where the first said 1 of 3.
    EXPECT_TRUE(w->mainGrid().cell(EditCol::Image, 2).isEmpty());
    EXPECT_FALSE(w->mainGrid().cell(EditCol::Image, 3).isEmpty());
}

TEST_F(EditorPicturesTest, SavingPicturesWritesTheEmbeddedBytes)
{
    load({threePictures()});
    select(1, 1);
    selectThumbnails({0});
    testsupport::GtestDialogs dialogs;
    // The name is given without an extension and with the "All Files" filter, so ".jpg" can only
    // come from the type of the picture.
    const QString jpegOut = dir.filePath(QStringLiteral("out"));
    dialogs.expectFiles({jpegOut}, QStringLiteral("All Files (*)"));
    w->mSavePicClick();
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    // The suggested name is made from the picture's comment, "front", and its type.
    EXPECT_TRUE(dialogs.fileRequests()[0].directory.endsWith(QStringLiteral("front.jpg")));
    EXPECT_EQ(dialogs.fileRequests()[0].selectedFilter, QStringLiteral("JPG - JPEG (*.jpg *.jpeg)"));
    EXPECT_EQ(testsupport::readAll(jpegOut + QStringLiteral(".jpg")), jpeg);
    // Save All: one dialog per picture; a BMP name converts the PNG.
    const QString a = dir.filePath(QStringLiteral("a.jpg")), b = dir.filePath(QStringLiteral("b.bmp")),
                  c = dir.filePath(QStringLiteral("c.gif"));
    // The answers must be queued in the order of the pictures, because each dialog takes the next
    // one.
    dialogs.expectFiles({a});
    dialogs.expectFiles({b});
    dialogs.expectFiles({c});
    w->mSaveAllPicClick();
    // A name whose extension fits the picture's format gets the embedded bytes unchanged, which is
    // what a comparison with the whole array proves. Only the BMP is encoded anew, so just its
    // leading "BM" is compared.
    EXPECT_EQ(testsupport::readAll(a), jpeg);
    EXPECT_TRUE(testsupport::readAll(b).startsWith("BM"));
    EXPECT_EQ(testsupport::readAll(c), gif);
    // Going through all pictures must not move the user's own selection.
    EXPECT_EQ(w->selectedThumbnails(), QList<int> {0});
}

TEST_F(EditorPicturesTest, ViewerShowsStillAndAnimatedPictures)
{
    load({threePictures()});
    select(1, 1);
    selectThumbnails({1});
    w->mPicFullSizeClick();
    // The viewer is reached through a global pointer, so the test has to stop here if it is null.
    ASSERT_TRUE(frmTagImg);
    EXPECT_TRUE(frmTagImg->isVisible());
    EXPECT_FALSE(frmTagImg->isAnimating());
    EXPECT_EQ(frmTagImg->windowTitle(), QStringLiteral("back"));
    EXPECT_FALSE(w->pImgAnimate->isEnabled());
    selectThumbnails({2});
    // Ticked explicitly, so the animation does not depend on how the option stood before.
    w->pImgAnimate->setChecked(true);
    w->mPicFullSizeClick();
    EXPECT_TRUE(w->pImgAnimate->isEnabled());
    EXPECT_TRUE(frmTagImg->isAnimating());
    QTest::keyClick(frmTagImg, Qt::Key_Escape);
    EXPECT_FALSE(frmTagImg->isVisible());
    // "Animated" off: the GIF stands still.
    w->mPicAnimateClick(false);
    EXPECT_FALSE(w->mPicAnimate->isChecked());
    w->mPicFullSizeClick();
    // The same GIF is still selected, so only the switched-off option can keep it from moving.
    EXPECT_FALSE(frmTagImg->isAnimating());
    frmTagImg->close();
}

TEST_F(EditorPicturesTest, TypedLyricsReachTheKindsThatTakeThem)
{
    load({fixture("id3v2.mp3"), fixture("id3v1.mp3"), fixture("tagged.ogg")});
    // The kind is written into the cell, so row 1 counts as ID3v2 whatever the file was read as.
    w->mainGrid().setCell(EditCol::TagsVersion, 1, QStringLiteral("ID3v2"));
    select(1, 3);
    w->memSongText->setEnabled(true);
    w->memSongText->setPlainText(QStringLiteral("one\ntwo"));
    EXPECT_EQ(w->mainGrid().cell(EditCol::Lyrics, 1), QStringLiteral("one\r\ntwo"));
    // Row 2 is the ID3v1 file. That tag format has no field for lyrics, so text typed for all
    // three rows has to pass it by.
    EXPECT_TRUE(w->mainGrid().cell(EditCol::Lyrics, 2).isEmpty());
    EXPECT_EQ(w->mainGrid().cell(EditCol::Lyrics, 3), QStringLiteral("one\r\ntwo"));
    // The count is that of the stored text, not of the typed one: "one\ntwo" has 7 characters, and
    // with "\r\n" as the line break it has 3 + 2 + 3 = 8.
    EXPECT_EQ(w->lblSongText->text(), QStringLiteral("Lyrics [8]"));
    w->memSongText->clear();
    EXPECT_EQ(w->lblSongText->text(), QStringLiteral("Lyrics"));
    EXPECT_TRUE(w->mainGrid().cell(EditCol::Lyrics, 1).isEmpty());
}

TEST_F(EditorPicturesTest, PasteInsertsPlainTextOnly)
{
    auto *mime = new QMimeData;
    mime->setHtml(QStringLiteral("<b>bold</b> <i>words</i>"));
    mime->setText(QStringLiteral("bold words"));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
    // The clipboard offers the same words as HTML and as plain text. Bold would show up in the
    // document as font-weight:700 and italic as font-style:italic, so the absence of both shows
    // that the HTML was not used.
    for (QPlainTextEdit *editor : {w->memSongText, w->memComment}) {
        editor->setEnabled(true);
        editor->clear();
        editor->paste();
        EXPECT_EQ(editor->toPlainText(), QStringLiteral("bold words"));
        EXPECT_FALSE(editor->document()->toHtml().contains(QStringLiteral("font-weight:700")));
        EXPECT_FALSE(editor->document()->toHtml().contains(QStringLiteral("font-style:italic")));
    }
}

TEST_F(EditorPicturesTest, LyricsFromAnRtfFileAndBackToText)
{
    load({fixture("plain.mp3")});
    select(1, 1);
    // Switched off first, so that the ticked box below shows that loading lyrics turns it on.
    w->cbID3v2->setChecked(false);
    const QString rtf = dir.filePath(QStringLiteral("song.rtf"));
    // The font table must not end up in the text, \b only sets bold, and \par ends a line, which
    // leaves the two lines "First" and "Second".
    ASSERT_TRUE(testsupport::writeAll(rtf, "{\\rtf1\\ansi{\\fonttbl\\f0 Arial;}{\\b First}\\par Second}"));
    testsupport::GtestDialogs dialogs;
    dialogs.expectFiles({rtf});
    w->mOpenTextClick();
    // The text field uses "\n" between lines while the grid cell below uses "\r\n", so the same
    // lyrics are compared in two forms.
    EXPECT_EQ(w->memSongText->toPlainText(), QStringLiteral("First\nSecond"));
    EXPECT_TRUE(w->cbID3v2->isChecked());
    EXPECT_EQ(w->mainGrid().cell(EditCol::TagsVersion, 1), QStringLiteral("ID3v2"));
    EXPECT_EQ(w->mainGrid().cell(EditCol::Lyrics, 1), QStringLiteral("First\r\nSecond"));
    // Given without an extension, so the save has to add ".txt" itself.
    const QString out = dir.filePath(QStringLiteral("saved"));
    dialogs.expectFiles({out});
    w->mSaveTextClick();
    // The saved file ends its last line with "\r\n" too, unlike the grid cell.
    EXPECT_EQ(testsupport::readAll(out + QStringLiteral(".txt")), QByteArray("First\r\nSecond\r\n"));
    // A comment loads without touching the kind.
    const QString txt = dir.filePath(QStringLiteral("comment.txt"));
    ASSERT_TRUE(testsupport::writeAll(txt, "A comment"));
    dialogs.expectFiles({txt});
    w->pCommentLoadFileClick();
    EXPECT_EQ(w->memComment->toPlainText(), QStringLiteral("A comment"));
}
