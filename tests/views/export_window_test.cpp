#include "shell/catalog_grid_fixture.h"
#include "shell/import_catalog_file.h"
#include "views/export_run.h"
#include "views/export_window.h"
#include "views/playlist_import.h"

#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ExportWindowTest : public CatalogViewFixture {
protected:
    void SetUp() override
    {
        CatalogViewFixture::SetUp();
        CellsChangeLocked = true;
        sg().setRowCount(11);
        for (int r = 1; r <= 10; ++r) {
            sg().setCell(ColArtist, r, QStringLiteral("Artist %1").arg(r));
            sg().setCell(ColTitle, r, QStringLiteral("Title %1").arg(r));
            sg().setCell(ColDuration, r, QStringLiteral("1:0%1").arg(r % 10));
            sg().setCell(ColFileName, r, QStringLiteral("%1.mp3").arg(r));
            sg().setCell(ColFilePath, r, QStringLiteral("/music/"));
        }
        CellsChangeLocked = false;
        TheCatalog()->backupGrid();
        ExportDialog().filterIndex = 5; // PLS
    }
};

} // namespace

TEST_F(ExportWindowTest, RangeFollowsTheSelectionAndSelectedRowsAreWritten)
{
    TfrmExport w;
    view->selectRect(QRect(QPoint(0, 4), QPoint(-1, 4)));
    w.FormShow();
    EXPECT_TRUE(w.rbtnExportAll->isChecked());
    view->selectRect(QRect(QPoint(0, 5), QPoint(-1, 7)));
    w.FormShow();
    EXPECT_TRUE(w.rbtnExportSel->isChecked());

    QTemporaryDir dir;
    const QStringList before = column(sgtmp, ColFileName);
    w.edPath->setText(dir.path() + QStringLiteral("/sel"));
    EXPECT_TRUE(w.btnExportClick());
    EXPECT_EQ(w.edPath->text(), dir.path() + QStringLiteral("/sel")) << "the typed path stays";
    const QByteArray pls = testsupport::readAll(dir.path() + QStringLiteral("/sel.pls"));
    EXPECT_EQ(pls, QByteArray("[playlist]\r\n"
                              "File1=/music/5.mp3\r\nTitle1=Artist 5 - Title 5\r\nLength1=65\r\n"
                              "File2=/music/6.mp3\r\nTitle2=Artist 6 - Title 6\r\nLength2=66\r\n"
                              "File3=/music/7.mp3\r\nTitle3=Artist 7 - Title 7\r\nLength3=67\r\n"
                              "NumberOfEntries=3\r\nVersion=2\r\n"));
    EXPECT_EQ(column(sgtmp, ColFileName), before);
    EXPECT_EQ(sgtmp.rowCount(), 11);

    // All rows; the file exists now: the window asks before replacing it.
    w.rbtnExportAll->setChecked(true);
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("exists already"), Dialogs::No);
    EXPECT_FALSE(w.btnExportClick());
    EXPECT_EQ(testsupport::readAll(dir.path() + QStringLiteral("/sel.pls")), pls);
    dialogs.expectMessage(QStringLiteral("exists already"), Dialogs::Yes);
    EXPECT_TRUE(w.btnExportClick());
    EXPECT_TRUE(testsupport::readAll(dir.path() + QStringLiteral("/sel.pls")).contains("NumberOfEntries=10\r\n"));
}

TEST_F(ExportWindowTest, EmptyPathAndMissingFolderAreReported)
{
    TfrmExport w;
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Please, specify path to file"), Dialogs::Ok);
    EXPECT_FALSE(w.btnExportClick());
    QTemporaryDir dir;
    w.rbtnExportAll->setChecked(true);
    w.edPath->setText(dir.path() + QStringLiteral("/missing/list.pls"));
    dialogs.expectMessage(QStringLiteral("was not written"), Dialogs::Ok);
    EXPECT_FALSE(w.btnExportClick());
}

TEST_F(ExportWindowTest, NothingSelectedExportsAllRowsOrSaysSo)
{
    // After a load or an import nothing is selected: All is preset and writes every row.
    TfrmExport w;
    view->clearSelection();
    w.FormShow();
    EXPECT_TRUE(w.rbtnExportAll->isChecked());
    QTemporaryDir dir;
    w.edPath->setText(dir.path() + QStringLiteral("/all.pls"));
    EXPECT_TRUE(w.btnExportClick());
    EXPECT_TRUE(testsupport::readAll(dir.path() + QStringLiteral("/all.pls")).contains("NumberOfEntries=10\r\n"));

    // Selected chosen all the same: said so, nothing written, the window stays open.
    w.setResult(QDialog::Rejected);
    testsupport::GtestDialogs dialogs;
    w.rbtnExportSel->setChecked(true);
    w.edPath->setText(dir.path() + QStringLiteral("/sel.pls"));
    dialogs.expectMessage(QStringLiteral("No rows are selected"), Dialogs::Ok);
    EXPECT_FALSE(w.btnExportClick());
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/sel.pls")));
    EXPECT_NE(w.result(), QDialog::Accepted);
}

TEST_F(ExportWindowTest, TheReplaceQuestionComesOnceAfterBrowsing)
{
    TfrmExport w;
    QTemporaryDir dir;
    const QString existing = dir.path() + QStringLiteral("/list.pls");
    testsupport::writeAll(existing, "old");
    testsupport::GtestDialogs dialogs;
    // The file dialog asked already: the window does not ask again.
    dialogs.expectFiles({existing}, ExportDialogFilters().at(4));
    w.btnPathClick();
    EXPECT_EQ(w.edPath->text(), existing);
    w.rbtnExportAll->setChecked(true);
    EXPECT_TRUE(w.btnExportClick());
    EXPECT_TRUE(testsupport::readAll(existing).startsWith("[playlist]"));
    // A typed path, or the same one at the next export, is asked about.
    dialogs.expectMessage(QStringLiteral("exists already"), Dialogs::No);
    EXPECT_FALSE(w.btnExportClick());
    // Browsing to a name that gets its extension appended: that file was not asked about.
    testsupport::writeAll(dir.path() + QStringLiteral("/bare.pls"), "old");
    dialogs.expectFiles({dir.path() + QStringLiteral("/bare")}, ExportDialogFilters().at(4));
    w.btnPathClick();
    dialogs.expectMessage(QStringLiteral("exists already"), Dialogs::No);
    EXPECT_FALSE(w.btnExportClick());
    EXPECT_EQ(testsupport::readAll(dir.path() + QStringLiteral("/bare.pls")), QByteArray("old"));
}

TEST_F(ExportWindowTest, LineBreaksInTitlesAndPathsAddNoEntry)
{
    // A title that would add a line of its own and an entry pointing off the disk, and a file name
    // holding a line feed.
    CellsChangeLocked = true;
    sg().setRowCount(4);
    sg().setCell(ColTitle, 1, QStringLiteral("Title 1\r\n#EXTINF:1,x\r\nhttp://example.invalid/x.mp3"));
    sg().setCell(ColFileName, 2, QStringLiteral("two\nFile3=/etc/passwd.mp3"));
    sg().setCell(ColFileName, 3, QStringLiteral("three\r.mp3"));
    CellsChangeLocked = false;
    TheCatalog()->backupGrid();
    QTemporaryDir dir;
    testsupport::GtestDialogs dialogs;
    TfrmExport w;
    for (const int format : {4, 5, 9}) {
        SCOPED_TRACE(format);
        ExportDialog().filterIndex = format;
        const QString file = ExportFileName(dir.path() + QStringLiteral("/list"), format);
        w.edPath->setText(file);
        w.rbtnExportAll->setChecked(true);
        const qsizetype shown = dialogs.messages().size();
        dialogs.expectMessage(QStringLiteral("2 files were left out"), Dialogs::Ok);
        EXPECT_TRUE(w.btnExportClick());
        ASSERT_EQ(dialogs.messages().size(), shown + 1) << "one message";
        EXPECT_TRUE(dialogs.messages().last().text.contains(QString::fromUtf8("two\u21B5File3=/etc/passwd.mp3")));
        // Read back: the one entry written, with its title on one line.
        const PlaylistImportRead read = ReadPlaylistForImport(file);
        ASSERT_TRUE(read.ok);
        ASSERT_EQ(read.entries.size(), 1);
        EXPECT_TRUE(read.entries.entry(0).endsWith(QStringLiteral("1.mp3")));
        if (format != 9) {
            EXPECT_EQ(read.entries.title(0, QString()).toString(),
                      QStringLiteral("Artist 1 - Title 1  #EXTINF:1,x  http://example.invalid/x.mp3"));
        }
    }
}

// A target the export cannot write (a read-only file, a folder that does not exist) is named once
// in the message, with the reason, in every format.
TEST_F(ExportWindowTest, ARefusedTargetIsNamedOnce)
{
    QTemporaryDir dir;
    testsupport::GtestDialogs dialogs;
    TfrmExport w;
    w.rbtnExportAll->setChecked(true);
    for (int format = 1; format <= 9; ++format) {
        ExportDialog().filterIndex = format;
        const QString kept = ExportFileName(dir.path() + QStringLiteral("/kept"), format);
        ASSERT_TRUE(testsupport::writeAll(kept, "old"));
        ASSERT_TRUE(QFile::setPermissions(kept, QFile::ReadOwner));
        const QString missing = ExportFileName(dir.path() + QStringLiteral("/missing/list"), format);
        for (const QString &file : {kept, missing}) {
            SCOPED_TRACE(file.toStdString());
            w.edPath->setText(file);
            if (file == kept)
                dialogs.expectMessage(QStringLiteral("exists already"), Dialogs::Yes);
            dialogs.expectMessage(QStringLiteral("was not written"), Dialogs::Ok);
            EXPECT_FALSE(w.btnExportClick());
            const QString text = dialogs.messages().last().text;
            EXPECT_EQ(text.count(file), 1) << text.toStdString();
            EXPECT_EQ(text.count(QFileInfo(file).fileName()), 1) << text.toStdString();
        }
        EXPECT_EQ(testsupport::readAll(kept), QByteArray("old"));
    }
}
