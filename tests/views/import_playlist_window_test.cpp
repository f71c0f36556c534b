#include "catalog/catalog_add_jobs.h"
#include "catalog/job_runner.h"
#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "formats/csv_file.h"
#include "settings/settings_loader.h"
#include "document/add_file_row.h"
#include "shell/catalog_grid_fixture.h"
#include "shell/drop_files.h"
#include "shell/import_catalog_file.h"
#include "views/export_window.h"
#include "views/import_playlist_window.h"
#include "tags/tag_records.h"

#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ImportPlaylistWindowTest : public CatalogViewFixture {
protected:
    void SetUp() override
    {
        CatalogViewFixture::SetUp();
        CellsChangeLocked = true;
        sg().setRowCount(3);
        sg().setCell(ColTitle, 1, QStringLiteral("kept 1"));
        sg().setCell(ColTitle, 2, QStringLiteral("kept 2"));
        sg().setCell(ColFileDate, 0, QStringLiteral("/old/root/"));
        CellsChangeLocked = false;
        TheCatalog()->backupGrid();
        CatalogFileName = QStringLiteral("/somewhere/mine.qv");
        CatalogSaved = false;
        ImportDialog() = FileDialogState();
        root = dir.path() + QStringLiteral("/");
    }
    void TearDown() override
    {
        CatalogFileName.clear();
        CatalogViewFixture::TearDown();
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        testsupport::writeAll(root + name, bytes);
        return root + name;
    }

    QTemporaryDir dir;
    QString root;
};

} // namespace

TEST_F(ImportPlaylistWindowTest, ImportAsksFirstThenReplacesTheCatalog)
{
    TfrmImportPlaylist w;
    EXPECT_TRUE(w.rbtnScanTags->isChecked());
    EXPECT_FALSE(w.chbImportExisting->isChecked());
    EXPECT_EQ(w.lblCaption->text(), QStringLiteral("Import Playlist"));
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Please, specify path to file"), Dialogs::Ok);
    EXPECT_FALSE(w.btnImportClick());

    const QString list = write(QStringLiteral("list.m3u"), "#EXTM3U\n#EXTINF:61,A - B\n/m/a.mp3\n/m/gone.mp3\n");
    w.edPath->setText(list);
    w.rbtnSkip->setChecked(true);
    // Cancel keeps the catalog, its name and its unsaved state.
    dialogs.expectMessage(QStringLiteral("Save changes"), Dialogs::Cancel);
    EXPECT_FALSE(w.btnImportClick());
    EXPECT_EQ(sg().cell(ColTitle, 1), QStringLiteral("kept 1"));
    EXPECT_EQ(CatalogFileName, QStringLiteral("/somewhere/mine.qv"));
    EXPECT_FALSE(CatalogSaved);

    dialogs.expectMessage(QStringLiteral("Save changes"), Dialogs::No);
    EXPECT_TRUE(w.btnImportClick());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(column(sg(), ColTitle), (QStringList {"B", "gone"}));
    EXPECT_TRUE(CatalogFileName.isEmpty());

    // The job's hooks follow the window.
    frmImportPlaylist = &w;
    InstallPlaylistImportHooks();
    EXPECT_EQ(addJobHooks().playlistFileName(), list);
    w.chbImportExisting->setChecked(true);
    EXPECT_TRUE(addJobHooks().importExistingOnly());
    CatalogSaved = true;
    // No file exists: the catalog keeps only its header and the blank row.
    EXPECT_TRUE(w.btnImportClick());
    EXPECT_EQ(column(sg(), ColFileName), QStringList {""});
    frmImportPlaylist = nullptr;
    addJobHooks() = AddJobHooks();
}

TEST_F(ImportPlaylistWindowTest, UnreadablePlaylistIsReportedWithoutAQuestion)
{
    TfrmImportPlaylist w;
    w.edPath->setText(root + QStringLiteral("missing.pls"));
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Cannot import"), Dialogs::Ok);
    EXPECT_FALSE(w.btnImportClick());
    EXPECT_EQ(sg().cell(ColTitle, 1), QStringLiteral("kept 1"));
}

TEST_F(ImportPlaylistWindowTest, BrowseChoosesByTheExtensionWhateverTheFilter)
{
    TfrmImportPlaylist w;
    testsupport::GtestDialogs dialogs;
    // A playlist (capital extension) becomes the path; the window stays.
    const QString upper = write(QStringLiteral("LIST.M3U"), "/m/a.mp3\n");
    dialogs.expectFiles({upper}, QStringLiteral("Binary [*.bin] (*.bin)"));
    w.btnPathClick();
    EXPECT_EQ(w.edPath->text(), upper);
    EXPECT_EQ(sg().cell(ColTitle, 1), QStringLiteral("kept 1"));

    // Cancelled dialog: nothing.
    dialogs.expectFiles({});
    w.btnPathClick();
    EXPECT_EQ(w.edPath->text(), upper);

    // Another kind: said so.
    const QString text = write(QStringLiteral("notes.txt"), "x");
    dialogs.expectFiles({text});
    dialogs.expectMessage(QStringLiteral("Unsupported file format"), Dialogs::Ok);
    w.btnPathClick();

    // A corrupt binary grid file: reported, the catalog and the window stay.
    const QString bin = write(QStringLiteral("bad.bin"), "not a grid");
    dialogs.expectFiles({bin});
    dialogs.expectMessage(QStringLiteral("Save changes"), Dialogs::No);
    dialogs.expectMessage(QStringLiteral("Cannot import"), Dialogs::Ok);
    w.btnPathClick();
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(sg().cell(ColTitle, 1), QStringLiteral("kept 1"));

    // Cancel to the save question: the window closes, nothing is loaded.
    const QString csv = write(QStringLiteral("data.csv"), "Artist,Title\r\nX,Y\r\n");
    dialogs.expectFiles({csv}, QStringLiteral("Playlist [*.m3u] (*.m3u)"));
    dialogs.expectMessage(QStringLiteral("Save changes"), Dialogs::Cancel);
    w.btnPathClick();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(sg().cell(ColTitle, 1), QStringLiteral("kept 1"));
    EXPECT_EQ(CatalogFileName, QStringLiteral("/somewhere/mine.qv"));

    // A CSV chosen under the M3U filter is loaded; no stale scan root is left; a group view is left.
    showGroup({2});
    ExplorerStale = false;
    dialogs.expectFiles({csv}, QStringLiteral("Playlist [*.m3u] (*.m3u)"));
    dialogs.expectMessage(QStringLiteral("Save changes"), Dialogs::No);
    w.btnPathClick();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(FilterActive);
    EXPECT_TRUE(ExplorerStale);
    EXPECT_EQ(column(sg(), ColArtist), QStringList {"X"});
    EXPECT_TRUE(sg().cell(ColFileDate, 0).isEmpty());
    EXPECT_EQ(panels[2], csv);
    EXPECT_EQ(ImportDialog().filterIndex, 3);
}

TEST_F(ImportPlaylistWindowTest, OpenCommandAndDropsShowTheWindowWithThePath)
{
    TfrmImportPlaylist w;
    frmImportPlaylist = &w;
    InstallPlaylistImportHooks();
    const QString list = write(QStringLiteral("drop.pls"), "[playlist]\nFile1=/m/a.mp3\nNumberOfEntries=1\n");
    // The catalog was settled before the window was shown: Import does not ask again.
    w.rbtnSkip->setChecked(true);
    QTimer::singleShot(0, &w, [&] { w.btnImportClick(); });
    catalogHooks().importPlaylist(list, 4);
    EXPECT_EQ(ImportDialog().filterIndex, 4);
    EXPECT_EQ(column(sg(), ColFileName), QStringList {"a.mp3"});

    ImportDialog().filterIndex = 2;
    QTimer::singleShot(0, &w, [&] { w.reject(); });
    dropHooks().openPlaylistImport(root + QStringLiteral("x.m3u"));
    EXPECT_EQ(w.edPath->text(), root + QStringLiteral("x.m3u"));
    EXPECT_EQ(ImportDialog().filterIndex, 2);

    // A language switch renames the window.
    QTemporaryDir lngDir;
    const QString lng = lngDir.filePath(QStringLiteral("Deutsch.lng"));
    ASSERT_TRUE(testsupport::writeAll(lng, "[ImportPlaylist]\n1=Wiedergabeliste importieren\n8=Nur vorhandene\n"));
    ApplyLanguage(lng);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Wiedergabeliste importieren"));
    EXPECT_EQ(w.lblCaption->text(), QStringLiteral("Wiedergabeliste importieren"));
    EXPECT_EQ(w.chbImportExisting->text(), QStringLiteral("Nur vorhandene"));
    SetLanguageIni(nullptr);

    frmImportPlaylist = nullptr;
    addJobHooks() = AddJobHooks();
    dropHooks() = DropHooks();
}

// A relative entry lies in the playlist's folder whether or not its file is there, with either way
// of importing.
TEST_F(ImportPlaylistWindowTest, RelativeEntriesLieInThePlaylistsFolder)
{
    RegisterCatalogAddJobs(JobRunner::instance());
    JobRunner::instance().setPump([] {});
    SetCatalogTagReader([](const QString &) {
        CurrentTags = StructTags();
        CurrentHeaderInfo = StructHeaderInfo();
    });
    QDir().mkpath(root + QStringLiteral("Lists/sub"));
    write(QStringLiteral("Lists/present.mp3"), QByteArray());
    write(QStringLiteral("Lists/sub/in.mp3"), QByteArray());
    write(QStringLiteral("up.mp3"), QByteArray());
    const struct {
        const char *entry, *path;
    } table[] = {
        {"present.mp3", "Lists/present.mp3"}, {"absent.mp3", "Lists/absent.mp3"}, {"../up.mp3", "up.mp3"},
        {"../gone.mp3", "gone.mp3"},          {"sub/in.mp3", "Lists/sub/in.mp3"}, {"sub\\out.mp3", "Lists/sub/out.mp3"},
    };
    QByteArray m3u = "#EXTM3U\n", pls = "[playlist]\n", wpl = "<smil><body><seq>\n";
    QStringList want;
    int n = 0;
    for (const auto &e : table) {
        ++n;
        m3u += "#EXTINF:1,A - T\n" + QByteArray(e.entry) + "\n";
        pls += "File" + QByteArray::number(n) + "=" + e.entry + "\n";
        wpl += "<media src=\"" + QByteArray(e.entry) + "\"/>\n";
        want << root + QString::fromUtf8(e.path);
    }
    pls += "NumberOfEntries=" + QByteArray::number(n) + "\n";
    wpl += "</seq></body></smil>\n";
    testsupport::GtestDialogs dialogs;
    TfrmImportPlaylist w;
    for (const auto &[name, bytes] :
         {std::pair {"Lists/party.m3u", m3u}, {"Lists/party.pls", pls}, {"Lists/party.wpl", wpl}}) {
        const QString list = write(QString::fromUtf8(name), bytes);
        w.edPath->setText(list);
        for (QRadioButton *way : {w.rbtnSkip, w.rbtnScanTags}) {
            SCOPED_TRACE(std::string(name) + (way == w.rbtnSkip ? " skip" : " scan"));
            way->setChecked(true);
            CatalogSaved = true;
            ASSERT_TRUE(w.btnImportClick());
            QStringList got;
            for (int r = 1; r < sg().rowCount(); ++r)
                got << sg().cell(ColFilePath, r) + sg().cell(ColFileName, r);
            EXPECT_EQ(got, want);
        }
    }
    SetCatalogTagReader({});
    JobRunner::instance().setPump({});
}

// Comment lines with blanks before their "#" are comment lines: every entry keeps its own artist,
// title and length, the last one too.
TEST_F(ImportPlaylistWindowTest, IndentedCommentLinesShiftNothing)
{
    const QString list = write(QStringLiteral("indented.m3u"),
                               "#EXTM3U\r\n  #EXTINF:61,Abba - One\r\n/m/1.mp3\r\n   # made elsewhere\r\n"
                               "\t#EXTINF:62,Beatles - Two\r\n\t#EXTVLCOPT:x\r\n/m/2.mp3\r\n"
                               " #EXTINF:63,Cream - Three\r\n/m/3.mp3\r\n");
    testsupport::GtestDialogs dialogs;
    TfrmImportPlaylist w;
    w.edPath->setText(list);
    w.rbtnSkip->setChecked(true);
    CatalogSaved = true;
    ASSERT_TRUE(w.btnImportClick());
    EXPECT_EQ(column(sg(), ColArtist), (QStringList {"Abba", "Beatles", "Cream"}));
    EXPECT_EQ(column(sg(), ColTitle), (QStringList {"One", "Two", "Three"}));
    EXPECT_EQ(column(sg(), ColDuration), (QStringList {"1:01", "1:02", "1:03"}));
    EXPECT_EQ(column(sg(), ColFileName), (QStringList {"1.mp3", "2.mp3", "3.mp3"}));
}

TEST_F(ImportPlaylistWindowTest, AnSqlTextIsRefusedBeforeTheSaveQuestion)
{
    // The catalog is modified: a save question would come first if the format were not checked.
    TfrmImportPlaylist w;
    const QString sql = write(QStringLiteral("dump.sql"), "CREATE TABLE t (a TEXT);\n");
    testsupport::GtestDialogs dialogs;
    dialogs.expectFiles({sql});
    dialogs.expectMessage(QStringLiteral("Unsupported file format"), Dialogs::Ok);
    w.btnPathClick();
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(sg().cell(ColTitle, 1), QStringLiteral("kept 1"));
    EXPECT_FALSE(CatalogSaved);
}
