#include "shell/catalog_grid_fixture.h"
#include "shell/import_catalog_file.h"
#include "views/export_window.h"

#include "support/gtest_dialogs.h"
#include "support/test_support.h"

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
