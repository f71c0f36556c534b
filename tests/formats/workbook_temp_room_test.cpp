// The .xlsx export and its room in the temporary folder: a folder that runs out of room (a real
// file-size limit on every file of the process, the library's included, or a full folder injected
// into the writes of the library's temporary files) never lets a cut workbook replace the target,
// which stays byte-identical, and is named; whatever the packing took goes the moment it fails, is
// cancelled or ends; a missing folder is named, never the target; a catalog too large for a sheet
// is refused counting its items.

#include "formats/read_progress.h"
#include "formats/spreadsheet_file.h"
#include "formats/spreadsheet_reader.h"
#include "platform/scratch_streams.h"
#include "platform/string_grid.h"
#include "platform/temp_folder.h"
#include "support/file_size_limit.h"
#include "support/scoped_env.h"
#include "support/test_support.h"
#include "support/workbook_fixtures.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using testsupport::descriptorsInto;
using testsupport::readAll;
using testsupport::ScopedEnv;

namespace {

const QByteArray OldWorkbook = "the old workbook, to be kept byte for byte";

// Exports into a target holding OldWorkbook, with TMPDIR naming a temporary folder of the test's own.
class WorkbookTempRoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::writeAll(target, OldWorkbook));
        grid.setColCount(2);
        grid.setRowCount(20000);
        for (int r = 0; r < grid.rowCount(); ++r) {
            grid.setCell(0, r, QStringLiteral("Artist %1").arg(r % 50));
            grid.setCell(1, r, QStringLiteral("Some title of row %1").arg(r));
        }
    }
    // The target kept, and nothing of the export left or held in the temporary folder.
    void expectKeptAndNothingHeld()
    {
        EXPECT_EQ(readAll(target), OldWorkbook);
        EXPECT_EQ(descriptorsInto(temp.path()), 0);
        EXPECT_TRUE(testsupport::folderContents(temp.path()).empty());
    }

    QTemporaryDir dir, temp;
    const QString target = dir.filePath(QStringLiteral("list.xlsx"));
    ScopedEnv tmpdir {"TMPDIR", QFile::encodeName(temp.path())};
    StringGrid grid;
};

} // namespace

// Files may grow to 1 MB: the sheet's rows (2 MB of XML) do not fit, its package (some 200 kB)
// would. The library checks none of its writes to its temporary files.
TEST_F(WorkbookTempRoom, ACutSheetNeverReplacesTheTarget)
{
    FileResult r;
    {
        testsupport::FileSizeLimit limit(1 << 20);
        ASSERT_TRUE(limit.set());
        r = SaveToXLS(grid, target);
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, TempFolderFailure(temp.path(), EFBIG).error);
    expectKeptAndNothingHeld();

    // Without the limit the same export is whole.
    ASSERT_TRUE(SaveToXLS(grid, target));
    EXPECT_EQ(descriptorsInto(temp.path()), 0);
    StringGrid back;
    ASSERT_TRUE(LoadFromXLS(back, target));
    EXPECT_EQ(back.rowCount(), grid.rowCount());
    EXPECT_EQ(back.cell(1, grid.rowCount() - 1), grid.cell(1, grid.rowCount() - 1));
}

// The folder runs out of room while the rows are added, while the library assembles the sheet in
// its own temporary file, and before anything was written: the folder is named as full.
TEST_F(WorkbookTempRoom, AFullTemporaryFolderIsNamedAndTheTargetKept)
{
    const QString whole = dir.filePath(QStringLiteral("whole.xlsx"));
    ASSERT_TRUE(SaveToXLS(grid, whole));
    const qint64 sheet = testsupport::inflatedSize(whole);
    ASSERT_GT(sheet, 1000000);
    for (const qint64 after : {qint64(0), sheet / 2, sheet + sheet / 2}) {
        SCOPED_TRACE(after);
        ScratchStreams::setWriteFailAfter(after);
        const FileResult r = SaveToXLS(grid, target);
        ScratchStreams::setWriteFailAfter(-1);
        EXPECT_EQ(r.error,
                  QStringLiteral("The temporary folder \"%1\" is full (No space left on device)").arg(temp.path()));
        expectKeptAndNothingHeld();
    }
}

// An export that runs out of room, one whose packing is cancelled while it runs and one that succeeds each hold nothing
// in the temporary folder once over. (A package the library fails to write, leaving its descriptor open, is
// ScratchFile.ADescriptorALibraryLeftOpenIsLetGo.)
TEST_F(WorkbookTempRoom, APackingFailedCancelledOrDoneHoldsNothing)
{
    {
        testsupport::FileSizeLimit limit(16 << 10);
        ASSERT_TRUE(limit.set());
        EXPECT_FALSE(SaveToXLS(grid, target));
    }
    expectKeptAndNothingHeld();

    ASSERT_TRUE(SaveToXLS(grid, target));
    EXPECT_EQ(descriptorsInto(temp.path()), 0);

    ASSERT_TRUE(testsupport::writeAll(target, OldWorkbook));
    HoldWorkbookPackings(true);
    SetReadProgressTiming(0, 0);
    ReadProgressWatch watch;
    watch.step = [](int) { return WorkbookPackingsHeld() == 0; };
    SetReadProgressWatch(watch);
    FileResult r;
    {
        ReadProgress progress(target);
        r = SaveToXLS(grid, target, nullptr, ProgressPart(&progress));
    }
    SetReadProgressWatch({});
    SetReadProgressTiming(300, 50);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.isEmpty()); // cancelled
    HoldWorkbookPackings(false);
    // The packing goes on alone; once it is over, nothing of it is held.
    EXPECT_TRUE(testsupport::waitFor([this] { return descriptorsInto(temp.path()) == 0; }));
    WaitForWorkbookClosings();
    expectKeptAndNothingHeld();
}

// A temporary folder that cannot be used is named with the reason, never the target's folder.
TEST_F(WorkbookTempRoom, AMissingTemporaryFolderIsNamedNotTheTarget)
{
    const QString missing = dir.filePath(QStringLiteral("gone"));
    const QString file = dir.filePath(QStringLiteral("a file"));
    ASSERT_TRUE(testsupport::writeAll(file, "x"));
    const struct {
        QString tmpdir, error;
    } cases[] = {
        {missing, QStringLiteral("The temporary folder \"%1\" does not exist").arg(missing)},
        {file, QStringLiteral("The temporary folder \"%1\" is not a folder").arg(file)},
    };
    for (const auto &c : cases) {
        ScopedEnv env("TMPDIR", QFile::encodeName(c.tmpdir));
        const FileResult r = SaveToXLS(grid, target);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(readAll(target), OldWorkbook);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// The refusal counts the items below the header row, as the status bar does, with the locale's
// digit grouping, and says what a sheet holds below its header row.
TEST(SpreadsheetLimits, TooManyItemsAreCountedAsTheStatusBarCountsThem)
{
    StringGrid grid;
    grid.setColCount(1);
    grid.setRowCount(SpreadsheetMaxRows + 1);
    const QLocale before;
    const struct {
        QLocale locale;
        const char *text;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates),
         "The catalog holds 1,048,576 items; a spreadsheet holds at most 1,048,575 items below its header row."},
        {QLocale(QLocale::German, QLocale::Germany),
         "The catalog holds 1.048.576 items; a spreadsheet holds at most 1.048.575 items below its header row."},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(SaveToXLS(grid, dir.filePath(QStringLiteral("big.xlsx"))).error, QString::fromUtf8(c.text));
    }
    QLocale::setDefault(before);
    EXPECT_TRUE(testsupport::folderContents(dir.path()).empty());
}
