// Writes that fail for want of room: every writer reports the system's reason and leaves the old
// file as it was. A real failure through the file-size limit (EFBIG, as ENOSPC leaves no trace in
// Qt's texts either), and a full disk injected into the writes of every whole-file writer, the
// workbook's included.

#include <gtest/gtest.h>

#include "platform/fileops.h"
#include "formats/grid_text_file.h"
#include "formats/spreadsheet_file.h"
#include "platform/registry.h"
#include "platform/string_grid.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>

using testsupport::FileSizeLimit;
using testsupport::readAll;
using testsupport::writeAll;

namespace {

// The byte budget is one setting shared by the whole process, so the destructor takes it off with
// -1. This holds also when a failed ASSERT leaves the test early; otherwise later tests would meet
// the full disk too.
struct InjectedFullDisk {
    explicit InjectedFullDisk(qint64 after) { fileops::faults::setWriteFailAfter(after); }
    ~InjectedFullDisk() { fileops::faults::setWriteFailAfter(-1); }
};

// Compared with the writers' errors as a whole; only the settings store, which also names its
// file, is held to the ending.
const QString NoSpace = QStringLiteral("No space left on device");

// GoogleTest makes a new fixture for each test, so a test starts with an empty directory and can
// count the files left in it.
class FullDisk : public ::testing::Test {
protected:
    QString path(const char *name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(FullDisk, AShortWriteGivesTheSystemsReason)
{
    const QString f = path("catalog.qv");
    ASSERT_TRUE(writeAll(f, "old"));
    FileResult r;
    {
        // 300 KiB go against a limit of 64 KiB, so the write fails for its size. The limit ends
        // with the block, before the file is read again.
        FileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.set());
        r = fileops::saveWholeFile(f, QByteArray(300 * 1024, 'x'));
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("File too large"));
    EXPECT_EQ(readAll(f), QByteArray("old"));
    // Hidden files count too: a temporary file left behind by the failed save would make two.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(FullDisk, EveryWholeFileWriterNamesTheCause)
{
    StringGrid grid;
    grid.setColCount(3);
    grid.setRowCount(10000);
    for (int r = 0; r < grid.rowCount(); ++r)
        grid.setCell(1, r, QStringLiteral("Some title %1").arg(r));

    // From a disk full at the first byte to one that takes 100,000 bytes, still fewer than the
    // 200,000 handed over in one go.
    for (const qint64 after : {qint64(0), qint64(1000), qint64(100000)}) {
        SCOPED_TRACE(after);
        const QString whole = path("whole.txt"), stream = path("stream.bin"), grid_ = path("grid.qv"),
                      replaced = path("replaced.bin"), workbook = path("book.xlsx");
        for (const QString &f : {whole, stream, grid_, replaced, workbook})
            ASSERT_TRUE(writeAll(f, "old"));
        InjectedFullDisk full(after);

        FileResult r = fileops::saveWholeFile(whole, QByteArray(200000, 'x'));
        EXPECT_EQ(r.error, NoSpace);
        // Set afresh before the next writer, which so gets the full budget whatever the last one
        // used up.
        fileops::faults::setWriteFailAfter(after);
        fileops::SaveStream s(stream);
        // 3,000,000 bytes in pieces pass the largest budget long before the end. The pieces keep
        // coming after the failure, and commit() must still report it.
        for (int i = 0; i < 3000; ++i) {
            s.buffer().append(QByteArray(1000, 'y'));
            s.pieceDone();
        }
        EXPECT_EQ(s.commit().error, NoSpace);
        fileops::faults::setWriteFailAfter(after);
        EXPECT_EQ(GridTextFile::SaveToFile(grid, grid_, true).error, NoSpace);
        fileops::faults::setWriteFailAfter(after);
        EXPECT_EQ(fileops::replaceFileContents(replaced, QByteArray(200000, 'z')).error, NoSpace);
        // The workbook packs its 10,000 titles into some 85 kB.
        fileops::faults::setWriteFailAfter(std::min<qint64>(after, 10000));
        EXPECT_EQ(SaveToXLS(grid, workbook).error, NoSpace);
        for (const QString &f : {whole, stream, grid_, replaced, workbook})
            EXPECT_EQ(readAll(f), QByteArray("old")) << f.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 5);
}

TEST_F(FullDisk, TheSettingsStoreNamesItsFileAndTheCause)
{
    const QString f = path("registry.reg");
    RegistryStore store(f);
    TRegistry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quavrel\\General"), true));
    reg.WriteString(QStringLiteral("Language"), QStringLiteral("English"));
    {
        // Ten bytes are too few for the store's file. The change must stay pending after the
        // failure, so that the flush after this block can write it.
        InjectedFullDisk full(10);
        EXPECT_FALSE(store.flush());
    }
    EXPECT_TRUE(store.lastError().contains(f)) << store.lastError().toStdString();
    EXPECT_TRUE(store.lastError().endsWith(NoSpace)) << store.lastError().toStdString();
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_TRUE(store.flush());
}
