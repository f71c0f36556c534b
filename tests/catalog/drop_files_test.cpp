/*
 * Tests how a list of dropped names becomes work: the extension of the first name picks an action,
 * then the handler opens a catalog, passes the name to an import hook or appends rows. The tests
 * without a fixture check the choice of action and the reading of names from mime data. The
 * fixture tests bind two grids as the catalog document and replace the import hooks with
 * recorders, so no real import runs. Document, flags and hooks are process-wide, so each test
 * starts by setting them, and the bindings and hooks are taken off afterwards.
 */
#include "job_fakes.h"

#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "shell/drop_files.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "platform/file_extension.h"

#include <QMimeData>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace {

TEST(DropAction, ByTheFirstNamesExtension)
{
    struct Case {
        const char *name;
        DropAction action;
    };
    // Letter case is ignored and the whole extension must match, so ".qvp" is not taken for ".qv".
    // A dot in a parent folder does not count: "/c/v1.qv/folder" has no extension and falls to
    // AddFiles, as every unlisted extension does here.
    const Case cases[] = {
        {"/c/Music.QV", DropAction::OpenCatalog},  {"/c/a.qv", DropAction::OpenCatalog},
        {"/c/a.bin", DropAction::ImportDataFile},  {"/c/a.CSV", DropAction::ImportDataFile},
        {"/c/a.xls", DropAction::ImportDataFile},  {"/c/a.sql", DropAction::ImportDataFile},
        {"/c/a.m3u", DropAction::ImportPlaylist},  {"/c/a.Pls", DropAction::ImportPlaylist},
        {"/c/a.wpl", DropAction::AddFiles},        {"/c/a.qvp", DropAction::AddFiles},
        {"/c/a.mp3", DropAction::AddFiles},        {"/c/folder", DropAction::AddFiles},
        {"/c/v1.qv/folder", DropAction::AddFiles}, {"/c/x:a.qv", DropAction::OpenCatalog},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DropActionFor(QString::fromUtf8(c.name)), c.action);
    }
    EXPECT_EQ(LowerExtension(QStringLiteral("/c/a.b/noext")), QString());
}

TEST(DropAction, LocalFileNamesOfADropInOrder)
{
    QMimeData data;
    // The web address is left out and the order of the rest kept. The folder loses its trailing
    // slash, so it arrives in the same form as a file name.
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/m/b.mp3")), QUrl(QStringLiteral("https://x.org/a.mp3")),
                  QUrl::fromLocalFile(QStringLiteral("/m/dir/"))});
    EXPECT_EQ(DroppedFileNames(&data), (QStringList {"/m/b.mp3", "/m/dir"}));
    EXPECT_TRUE(DroppedFileNames(nullptr).isEmpty());
}

// What other programs put in text/uri-list: only absolute paths of this machine's files are names.
// A path of another machine would name a local file of the same path ("//nas/x" is "/x" here); a
// relative one would depend on the program's folder; one holding NUL names no file.
TEST(DropAction, UriListNamesOnlyFilesOfThisMachine)
{
    const QString machine = QSysInfo::machineHostName();
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"),
                 QByteArray("# a comment line\r\n"
                            "file:///m/a%20b.mp3\r\n"
                            "file://LocalHost/m/local.mp3\r\n"
                            "file://nas/share/remote.mp3\r\n"
                            "file:m/relative.mp3\r\n"
                            "file:///m/a%00b.mp3\r\n"
                            "file:///m/dir/\r\n"
                            "file:///m/dir2//\r\n"
                            "file:///\r\n")
                     + (machine.isEmpty() ? QByteArray() : "file://" + machine.toUtf8() + "/m/named.mp3\r\n"));
    QStringList expected {"/m/a b.mp3", "/m/local.mp3", "/m/dir", "/m/dir2", "/"};
    // A machine without a host name gets neither the last input line nor its expected path, so the
    // test holds there too.
    if (!machine.isEmpty())
        expected << "/m/named.mp3";
    EXPECT_EQ(DroppedFileNames(&data), expected);
}

class Drops : public JobRunnerTest {
protected:
    void SetUp() override
    {
        JobRunnerTest::SetUp();
        // A freshly set up grid has two rows, the header and one empty row, so the first catalog
        // row is row 1 and the row counts below include the header.
        CatalogDocument::InitCatalogGrid(sg);
        CatalogDocument::InitCatalogGrid(sgtmp);
        BindCatalogDocument(&sg, &sgtmp);
        CatalogSaved = true;
        FilterActive = false;
        dropHooks().importDataFile = [this](const QString &p) { imported << p; };
        dropHooks().openPlaylistImport = [this](const QString &p) { playlists << p; };
    }
    void TearDown() override
    {
        // The hooks capture this fixture, and the document holds pointers to its grids. Both
        // outlive the test, so they must be let go before the members are destroyed.
        dropHooks() = DropHooks();
        BindCatalogDocument(nullptr, nullptr);
        CatalogFileName.clear();
        JobRunnerTest::TearDown();
    }
    // Makes a real file of one byte and returns its full path. The content need not be audio,
    // because the fake tag reader takes the title from the file's base name.
    QString touch(const QString &name)
    {
        const QString path = tmp.path() + QLatin1Char('/') + name;
        testsupport::writeAll(path, QByteArray("x"));
        return path;
    }

    testsupport::ScopedXdgHome xdg;
    QTemporaryDir tmp;
    StringGrid sg, sgtmp;
    QStringList imported, playlists;
};

TEST_F(Drops, ACatalogIsOpenedAndTheOtherNamesIgnored)
{
    // A catalog of one row written by the document itself.
    sg.setCell(ColTitle, 1, QStringLiteral("saved row"));
    sg.setCell(ColFilePath, 1, QStringLiteral("/m/"));
    const QString qv = tmp.path() + QStringLiteral("/Cat.QV");
    ASSERT_TRUE(TheCatalog()->writeTo(qv));
    // The grid is emptied again so that "saved row" can only come back from the file.
    CatalogDocument::InitCatalogGrid(sg);
    // With unsaved changes the drop would ask to save first, and no answer is prepared here.
    CatalogSaved = true;

    HandleDroppedFiles({qv, touch("a.mp3")});
    EXPECT_EQ(CatalogFileName, qv);
    // Header plus the saved row: had "a.mp3" been appended too, there would be three.
    ASSERT_EQ(sg.rowCount(), 2);
    EXPECT_EQ(sg.cell(ColTitle, 1), QStringLiteral("saved row"));
    EXPECT_TRUE(imported.isEmpty());
}

TEST_F(Drops, DataFilesAndPlaylistsGoToTheirImports)
{
    // Only the first name counts, so "a.mp3" is dropped without a row. The paths need not exist,
    // since the recorders just keep the name they get.
    HandleDroppedFiles({QStringLiteral("/x/data.csv"), QStringLiteral("/x/a.mp3")});
    HandleDroppedFiles({QStringLiteral("/x/list.M3U")});
    EXPECT_EQ(imported, QStringList {"/x/data.csv"});
    EXPECT_EQ(playlists, QStringList {"/x/list.M3U"});
    EXPECT_EQ(sg.rowCount(), 2);
}

TEST_F(Drops, CancelAtTheSaveQuestionLeavesEverything)
{
    CatalogSaved = false;
    sg.setCell(ColTitle, 1, QStringLiteral("unsaved"));
    testsupport::GtestDialogs dialogs;
    // The scripted answer stands in for the user. Cancel must stop the drop before the import hook
    // is reached.
    dialogs.expectMessage(QStringLiteral("Save changes"), Dialogs::Cancel);
    HandleDroppedFiles({QStringLiteral("/x/data.bin")});
    EXPECT_TRUE(imported.isEmpty());
    EXPECT_EQ(sg.cell(ColTitle, 1), QStringLiteral("unsaved"));
}

TEST_F(Drops, AudioFilesAreAppendedWithoutAskingAndTheCatalogIsMarked)
{
    sg.setCell(ColTitle, 1, QStringLiteral("x"));
    sg.setCell(ColFilePath, 1, QStringLiteral("/m/"));
    CatalogSaved = false; // no question: the files are added to this catalog
    ExplorerStale = false;
    int after = 0;
    dropHooks().afterAddFiles = [&] { ++after; };
    HandleDroppedFiles({touch("b.mp3"), touch("c.ogg")});
    // Two rows at the start plus one for each file, in drop order: "b" in row 2 and "c" in row 3.
    ASSERT_EQ(sg.rowCount(), 4);
    EXPECT_EQ(sg.cell(ColTitle, 2), QStringLiteral("b"));
    EXPECT_EQ(sg.cell(ColTitle, 3), QStringLiteral("c"));
    // The second grid grows in step with the first, from its own two starting rows to four.
    EXPECT_EQ(sgtmp.rowCount(), 4);
    EXPECT_EQ(sgtmp.cell(ColTitle, 3), QStringLiteral("c"));
    EXPECT_FALSE(CatalogSaved);
    EXPECT_TRUE(ExplorerStale);
    // The hook runs once for the whole drop, not once for each file.
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(ProcessParam.DropHandle.isEmpty());

    // Even a drop that adds nothing marks the catalog unsaved.
    CatalogSaved = true;
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Unsupported file format"), Dialogs::Ok);
    // By the table of actions ".qvp" goes to AddFiles, and it is turned down only there, with a
    // message and no new row.
    HandleDroppedFiles({touch("notes.qvp")});
    EXPECT_EQ(sg.rowCount(), 4);
    EXPECT_FALSE(CatalogSaved);
}

TEST_F(Drops, AGroupViewReturnsToAllFilesBeforeTheRowsAreAppended)
{
    // Audio files are appended to all files. A playlist or a data file goes to its import, which
    // returns to all files only once its rows replace the catalog's: a cancelled one leaves the
    // group shown.
    int shown = 0;
    dropHooks().showAllFiles = [&] { ++shown; };
    HandleDroppedFiles({touch("a.mp3")});
    EXPECT_EQ(shown, 1);
    // The audio drop left the catalog marked unsaved. It is set back so that the next two drops
    // meet no save question.
    CatalogSaved = true;
    HandleDroppedFiles({QStringLiteral("/x/list.pls")});
    HandleDroppedFiles({QStringLiteral("/x/data.csv")});
    EXPECT_EQ(playlists, QStringList {"/x/list.pls"});
    EXPECT_EQ(imported, QStringList {"/x/data.csv"});
    EXPECT_EQ(shown, 1);
}

} // namespace
