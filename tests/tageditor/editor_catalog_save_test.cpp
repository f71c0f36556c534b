// The tag editor over the real catalog document and real files: what a save, a picture command and
// closing leave in the files (checked field by field with mutagen), in the editor's unsaved state
// and in the catalog's rows and edited marks.

#include "tageditor/tag_editor_window.h"

#include "catalog/job_runner.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "document/add_file_row.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "picture_fixtures.h"
#include "tageditor/picture_jobs.h"
#include "tageditor/tag_editor_columns.h"
#include "tags/id3v2_test_bytes.h"
#include "tags/lyrics_frame.h"
#include "tags/tag_io.h"
#include "tags/tag_library.h"
#include "tags/tag_records.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class EditorCatalogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        FilterActive = false;
        CellsChangeLocked = false;
        BindCatalogDocument(view.grid(), &sgtmp);
        CatalogDocument::InitCatalogGrid(sg());
        CatalogDocument::InitCatalogGrid(sgtmp);
        catalogHooks() = CatalogHooks();
        catalogHooks().selection = [this] { return QRect(QPoint(0, 1), QPoint(0, sg().rowCount() - 1)); };
        w = new TfrmTagEdit;
        frmTagEdit = w;
    }
    void TearDown() override
    {
        delete w;
        frmTagEdit = nullptr;
        catalogHooks() = CatalogHooks();
        BindCatalogDocument(nullptr, nullptr);
        FilterActive = false;
    }
    StringGrid &sg() { return *view.grid(); }
    QString fixture(const char *name, const QString &as = QString())
    {
        return testsupport::copyInto(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + name), dir, as);
    }
    // The catalog of the files as the add job makes it (saved, nothing marked), then the editor
    // filled from all its rows.
    void catalogAndEditor(const QStringList &paths)
    {
        int counter = sg().rowCount(), insert = 0;
        CellsChangeLocked = true;
        for (const QString &p : paths)
            AddFileRow(sg(), p, false, counter, insert);
        CellsChangeLocked = false;
        TheCatalog()->backupGrid();
        CatalogSaved = true;
        TfrmTagEdit::RunLoadJob(0);
        ASSERT_EQ(w->mainGrid().rowCount(), paths.size() + 1);
    }
    void select(int top, int bottom) { w->activeView()->selectRect(QRect(QPoint(0, top), QPoint(0, bottom))); }
    QStringList marks(const StringGrid &g)
    {
        QStringList out;
        for (int r = 1; r < g.rowCount(); ++r)
            out << g.cell(ColEditedMark, r);
        return out;
    }

    QTemporaryDir dir;
    StringGridView view;
    StringGrid sgtmp;
    TfrmTagEdit *w = nullptr;
};

} // namespace

// Saving some rows clears the unsaved state of those rows only: closing still asks about the
// others, and the rows written come back into the catalog unmarked.
TEST_F(EditorCatalogTest, ASaveOfSomeRowsKeepsTheOthersEditsAndTheCatalogUnmarked)
{
    const QStringList files {fixture("id3v2.mp3"), fixture("tagged.ogg"), fixture("tagged.flac")};
    catalogAndEditor(files);
    w->show();
    select(1, 1);
    w->edArtist2->setText(QStringLiteral("First"));
    select(3, 3);
    w->edArtist2->setText(QStringLiteral("Third"));
    select(1, 2);
    w->edAlbum2->setText(QStringLiteral("Both"));
    select(1, 2);
    w->btnRefresh->click();
    // Rows 1 and 2 written and copied back without the edited mark; row 3 not yet.
    EXPECT_EQ(sg().cell(ColArtist, 1), QStringLiteral("First"));
    EXPECT_EQ(sg().cell(ColAlbum, 2), QStringLiteral("Both"));
    EXPECT_EQ(sgtmp.cell(ColAlbum, 2), QStringLiteral("Both"));
    EXPECT_NE(sg().cell(ColArtist, 3), QStringLiteral("Third"));
    EXPECT_EQ(marks(sg()), QStringList({"", "", ""}));
    EXPECT_EQ(marks(sgtmp), QStringList({"", "", ""}));
    EXPECT_FALSE(CatalogSaved);
    EXPECT_TRUE(w->isModified(false));
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage("Some tags are not saved", Dialogs::Cancel);
        w->close();
    }
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->mainGrid().cell(EditCol::Artist, 3), QStringLiteral("Third"));
    // Yes saves the rest; the editor (refreshing the catalog) empties on close.
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage("Some tags are not saved", Dialogs::Yes);
        w->close();
    }
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(sg().cell(ColArtist, 3), QStringLiteral("Third"));
    EXPECT_EQ(marks(sg()), QStringList({"", "", ""}));
    ClearTagRecord();
    ReadTagsForEditor(files[2], QStringLiteral(".flac"), 2);
    EXPECT_EQ(CurrentTags.Artist, QStringLiteral("Third"));
}

// Removing a row that holds the only unsaved edit leaves nothing to ask about; an edit made again
// after a save is asked about.
TEST_F(EditorCatalogTest, UnsavedEditsGoWithTheirRows)
{
    catalogAndEditor({fixture("both.mp3"), fixture("tagged.ogg")});
    select(2, 2);
    w->edArtist2->setText(QStringLiteral("Gone"));
    EXPECT_TRUE(w->isModified(false));
    select(2, 2);
    w->mDelRowClick();
    ASSERT_EQ(w->mainGrid().rowCount(), 2);
    EXPECT_FALSE(w->isModified(false));
    select(1, 1);
    w->edName1->setText(QStringLiteral("v1 title"));
    EXPECT_TRUE(w->isModified(true));
    w->mSaveID3v1->setChecked(false);
    EXPECT_TRUE(w->FormCloseQuery()); // an ID3v1 edit that is not to be saved asks nothing
    w->mSaveID3v1->setChecked(true);
    w->btnRefresh->click();
    EXPECT_FALSE(w->isModified(true));
    EXPECT_TRUE(w->FormCloseQuery());
}

// The automatic trim works on the rows the save writes: the active grid's selection.
TEST_F(EditorCatalogTest, TrimTakesExactlyTheRowsSaved)
{
    const QStringList files {fixture("both.mp3", "a.mp3"), fixture("both.mp3", "b.mp3")};
    catalogAndEditor(files);
    w->mDelSpacesAuto->setChecked(true);
    for (int r : {1, 2}) {
        w->mainGrid().setCell(EditCol::Album, r, QStringLiteral("  Spaced   Album "));
        w->v1Grid().setCell(V1Col::Album, r, QStringLiteral(" V1  Album"));
    }
    // The main grid's selection is row 1; the save runs on the ID3v1 grid's row 2.
    w->AdvTabSet->setCurrentIndex(1);
    select(1, 1);
    w->AdvTabSet->setCurrentIndex(0);
    select(2, 2);
    w->mTagsRefreshClick();
    EXPECT_EQ(w->mainGrid().cell(EditCol::Album, 1), QStringLiteral("  Spaced   Album "));
    EXPECT_EQ(w->mainGrid().cell(EditCol::Album, 2), QStringLiteral("Spaced Album"));
    EXPECT_EQ(w->v1Grid().cell(V1Col::Album, 2), QStringLiteral("V1 Album"));
    ClearTagRecord();
    ReadTagsForEditor(files[1], QStringLiteral(".mp3"), 2);
    EXPECT_EQ(CurrentTags.Album, QStringLiteral("Spaced Album"));
    EXPECT_EQ(sg().cell(ColAlbum, 2), QStringLiteral("Spaced Album"));
    EXPECT_EQ(sg().cell(ColAlbum, 1), QStringLiteral("Alb"));
}

// Lyrics stored with LF line breaks stay so when another field of the row is saved; every other
// field but the one edited stays as it was. Lyrics the user changed go out as the cell holds them.
TEST_F(EditorCatalogTest, UntouchedLyricsKeepTheirLineBreaks)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    const QString mp3 = fixture("id3v2.mp3");
    const QString ogg = fixture("tagged.ogg");
    const QString flac = fixture("tagged.flac");
    ASSERT_TRUE(WriteId3v2Lyrics(mp3, QStringLiteral("one\ntwo\nthree")).ok);
    {
        TAudioTagLibrary lib;
        lib.AUDIOAnalyzeFileW(ogg);
        lib.OGGSetUserItemW(QStringLiteral("LYRICS"), QStringLiteral("la\nla"));
        ASSERT_TRUE(lib.OGGSaveChangesW().ok);
    }
    {
        TAudioTagLibrary lib;
        lib.AUDIOAnalyzeFileW(flac);
        lib.FLACSetW(TagField::Lyrics, QStringLiteral("fl\nac"));
        ASSERT_TRUE(lib.FLACSaveChangesW().ok);
    }
    const QStringList files {mp3, ogg, flac};
    QList<QMap<QString, QString>> before;
    for (const QString &f : files)
        before << testsupport::mutagenFields(f);
    const QString lyricsKey = QStringLiteral("USLT::XXX");
    ASSERT_TRUE(before[0].value(lyricsKey).contains(QStringLiteral("one\\ntwo")));
    catalogAndEditor(files);
    EXPECT_EQ(w->mainGrid().cell(EditCol::Lyrics, 1), QStringLiteral("one\r\ntwo\r\nthree"));
    select(1, 3);
    w->edName2->setText(QStringLiteral("New Title"));
    select(1, 3);
    w->btnRefresh->click();
    const QStringList titleKeys {QStringLiteral("TIT2"), QStringLiteral("title"), QStringLiteral("title")};
    for (int i = 0; i < files.size(); ++i) {
        const QMap<QString, QString> after = testsupport::mutagenFields(files[i]);
        EXPECT_EQ(testsupport::changedFields(before[i], after), QStringList {titleKeys[i]}) << files[i].toStdString();
        EXPECT_TRUE(after.value(titleKeys[i]).contains(QStringLiteral("New Title")));
    }
    // Changed lyrics are written with the cell's line breaks.
    w->mainGrid().setCell(EditCol::Lyrics, 1, QStringLiteral("new\r\nwords"));
    select(1, 1);
    w->btnRefresh->click();
    const QMap<QString, QString> after = testsupport::mutagenFields(mp3);
    EXPECT_EQ(testsupport::changedFields(before[0], after), QStringList({"TIT2", lyricsKey}));
    EXPECT_TRUE(after.value(lyricsKey).contains(QStringLiteral("new\\r\\nwords")));
}

// Adding and deleting pictures of an ID3v2.3 file that holds a 2.4 date frame, as the encoder left
// it: the library would drop the date, our own writer keeps it; the catalog row takes the picture
// cells without an edited mark.
TEST_F(EditorCatalogTest, PicturesOfAFileTheLibraryRefuses)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    const QString mp3 = dir.filePath(QStringLiteral("dated.mp3"));
    ASSERT_TRUE(testsupport::writeAll(
        mp3, id3t::tag(3,
                       id3t::frame23("TIT2", id3t::iso("t")) + id3t::frame23("TDRC", id3t::iso("2001-02-03"))
                           + id3t::frame23("TPE1", id3t::iso("a")),
                       64)
                 + testsupport::readAll(fixture("plain.mp3", QStringLiteral("audio.mp3")))));
    const QString picture = dir.filePath(QStringLiteral("cover.png"));
    ASSERT_TRUE(testsupport::writeAll(picture, picturefixtures::imageBytes("PNG", 4, 4)));
    const QMap<QString, QString> before = testsupport::mutagenFields(mp3);
    catalogAndEditor({mp3});
    select(1, 1);
    w->AddPictureFile(picture);
    QMap<QString, QString> after = testsupport::mutagenFields(mp3);
    EXPECT_EQ(testsupport::changedFields(before, after), QStringList({"APIC:dated.mp3"}));
    EXPECT_EQ(after.value(QStringLiteral("TDRC")), before.value(QStringLiteral("TDRC")));
    EXPECT_FALSE(sg().isCellEmpty(ColImage, 1));
    EXPECT_EQ(sgtmp.cell(ColImage, 1), sg().cell(ColImage, 1));
    EXPECT_EQ(marks(sg()), QStringList({""}));
    EXPECT_EQ(marks(sgtmp), QStringList({""}));
    // A second picture under the same description (the file's name) cannot be kept beside the
    // first in this tag: refused and said, nothing changed.
    const QString blue = dir.filePath(QStringLiteral("blue.png"));
    ASSERT_TRUE(testsupport::writeAll(blue, picturefixtures::imageBytes("PNG", 6, 6, Qt::blue)));
    const QString imageCell = w->mainGrid().cell(EditCol::Image, 1);
    select(1, 1);
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage("holds a picture described 'dated.mp3' already", Dialogs::Ok);
        w->AddPictureFile(blue);
    }
    EXPECT_EQ(testsupport::mutagenFields(mp3), after);
    EXPECT_EQ(w->mainGrid().cell(EditCol::Image, 1), imageCell);
    // The picture deleted by its place, then added again.
    QString error;
    ASSERT_TRUE(DeleteSelectedPictures(TagLayerPictureWriter(), w->mainGrid(), 1, {0}, &error)) << error.toStdString();
    EXPECT_TRUE(testsupport::changedFields(before, testsupport::mutagenFields(mp3)).isEmpty());
    EXPECT_TRUE(w->mainGrid().isCellEmpty(EditCol::Image, 1));
    select(1, 1);
    w->AddPictureFile(blue);
    EXPECT_EQ(testsupport::changedFields(before, testsupport::mutagenFields(mp3)), QStringList({"APIC:dated.mp3"}));
    CatalogSaved = true;
    select(1, 1);
    w->mPicDelAllClick();
    after = testsupport::mutagenFields(mp3);
    EXPECT_TRUE(testsupport::changedFields(before, after).isEmpty());
    EXPECT_TRUE(sg().isCellEmpty(ColImage, 1));
    EXPECT_EQ(marks(sg()), QStringList({""}));
    EXPECT_FALSE(CatalogSaved);
}

// The same for a file as an encoder left it (an ID3v2.3 tag with the 2.4 date frame, and an ID3v1
// tag that the job writes again from the editor): only the picture is new.
TEST_F(EditorCatalogTest, PictureAddedToBothTagsOfAnEncodedFile)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    const QString mp3 = fixture("both.mp3");
    const QString picture = dir.filePath(QStringLiteral("cover.png"));
    ASSERT_TRUE(testsupport::writeAll(picture, picturefixtures::imageBytes("PNG", 4, 4)));
    const QMap<QString, QString> before = testsupport::mutagenFields(mp3);
    catalogAndEditor({mp3});
    ASSERT_EQ(w->mainGrid().cell(EditCol::TagsVersion, 1), QStringLiteral("ID3v1, ID3v2"));
    select(1, 1);
    w->AddPictureFile(picture);
    EXPECT_EQ(testsupport::changedFields(before, testsupport::mutagenFields(mp3)), QStringList({"APIC:both.mp3"}));
    EXPECT_EQ(marks(sg()), QStringList({""}));
}
