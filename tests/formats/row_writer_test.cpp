#include "formats/csv_file.h"
#include "formats/read_progress.h"
#include "formats/row_writer.h"
#include "platform/string_grid.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Rows of the given sizes; each row's text is "row N" and a line break, made on the thread noted.
// A long row waits (a minute at the most) for the progress to be told while it is made.
struct SizedRows {
    std::vector<qsizetype> chars;
    std::vector<std::thread::id> madeOn;
    std::atomic<int> *steps = nullptr;

    qsizetype rowChars(int r) const { return chars[size_t(r)]; }
    void appendRow(QByteArray &out, int r)
    {
        madeOn[size_t(r)] = std::this_thread::get_id();
        if (chars[size_t(r)] >= RowWriting::LongRowChars) {
            const int before = steps->load();
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (steps->load() == before && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        out += "row " + QByteArray::number(r) + '\n';
    }
};

} // namespace

// A row of many characters is made and written on a thread of its own while the writing's thread
// tells the progress (which lets the events through); the other rows are made on the writing's
// thread; the file holds every row in order.
TEST(RowWriting, ALongRowIsMadeOnAThreadOfItsOwnWhileTheProgressIsTold)
{
    std::atomic<int> steps {0};
    SizedRows writer;
    writer.chars = {10, RowWriting::LongRowChars, 5, 3 * RowWriting::LongRowChars, 0};
    writer.madeOn.resize(writer.chars.size());
    writer.steps = &steps;
    SetReadProgressTiming(0, 0);
    ReadProgressWatch watch;
    watch.step = [&](int) {
        ++steps;
        return true;
    };
    SetReadProgressWatch(watch);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.txt"));
    FileResult written;
    {
        ReadProgress progress(path);
        written = RowWriting::save(writer, int(writer.chars.size()), path, {}, ProgressPart(&progress));
    }
    SetReadProgressWatch({});
    SetReadProgressTiming(300, PumpGapMs);
    ASSERT_TRUE(written) << qPrintable(written.error);
    EXPECT_EQ(testsupport::readAll(path), QByteArray("row 0\nrow 1\nrow 2\nrow 3\nrow 4\n"));
    const std::thread::id here = std::this_thread::get_id();
    for (size_t r = 0; r < writer.chars.size(); ++r)
        EXPECT_EQ(writer.madeOn[r] == here, writer.chars[r] < RowWriting::LongRowChars) << r;
}

// A CSV file of a row of a long cell is the one made in memory.
TEST(RowWriting, ALongRowMadeApartIsWrittenAsAnyOther)
{
    StringGrid grid;
    grid.setColCount(3);
    grid.setRowCount(3);
    grid.setRowCells(0, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    grid.setRowCells(1,
                     {QStringLiteral("1"), QStringLiteral("la, \"la\"\r\n").repeated(int(RowWriting::LongRowChars / 5)),
                      QStringLiteral("3")});
    grid.setRowCells(2, {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")});
    ASSERT_GE(grid.rowChars(1), RowWriting::LongRowChars);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.csv"));
    ASSERT_TRUE(CsvFile::SaveToCSV(grid, path, false));
    EXPECT_TRUE(testsupport::readAll(path) == CsvFile::GridToCsv(grid).toUtf8());
}
