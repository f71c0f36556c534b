// The scan and the add jobs read files on worker threads ahead of the loop that
// writes the rows: the catalog, its saved bytes, the progress texts and the
// place where Stop takes effect must be exactly those of a scan that reads one
// file at a time.
#include "catalog/catalog_add_jobs.h"
#include "catalog/new_catalog_scan.h"
#include "job_fakes.h"
#include "platform/string_grid.h"
#include "document/add_file_row.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "formats/catalog_file.h"
#include "support/bounded_child.h"
#include "support/test_support.h"
#include "support/thread_starts.h"
#include "tags/ordered_tag_reader.h"
#include "tags/tag_options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <unistd.h>

namespace {

class RecordingView : public ScanView {
public:
    void setStatus1(const QString &text) override { log << QStringLiteral("1:") + text; }
    void setStatus2(const QString &text) override { log << QStringLiteral("2:") + text; }
    void setBarPosition(int percent) override { log << QStringLiteral("bar:%1").arg(percent); }
    void setBarRunning(bool running) override { log << QStringLiteral("run:%1").arg(running); }
    void setAppTitle(const QString &text) override { log << QStringLiteral("title:") + text; }
    void setTrayHint(const QString &text) override { log << QStringLiteral("hint:") + text; }
    QStringList log;
};

struct ScanOutcome {
    QByteArray saved; // the catalog file written after the scan
    QStringList log;  // every status text, in order
    int rows = 0;
};

class ParallelScan : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root, keep, victim;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + QStringLiteral("/tree/");
        keep = dir.path() + QStringLiteral("/kept/");
        QDir().mkpath(keep);
        ScanStopRequested = false;
        const QStringList sources = {"both.mp3", "rich.mp3", "id3v1.mp3",  "tagged.flac", "tagged.ogg", "tagged.m4a",
                                     "pcm.wav",  "plain.wv", "tagged.mpc", "tagged.wma",  "plain.tta",  "tagged.spx"};
        for (int i = 0; i < 150; ++i) {
            const QString src = sources.at(i % sources.size());
            const QString folder = root + QStringLiteral("F%1/").arg(i / 50);
            QDir().mkpath(folder);
            const QString name = QStringLiteral("%1 %2").arg(i, 3, 10, QLatin1Char('0')).arg(src);
            ASSERT_FALSE(testsupport::copyInto(testsupport::sourcePath("tests/fixtures/audio/" + src), dir,
                                               QStringLiteral("tree/F%1/").arg(i / 50) + name)
                             .isEmpty());
        }
        // Damaged files: cut short, empty, noise under an audio name, and one
        // nobody may read.
        testsupport::copyInto(testsupport::sourcePath("tests/fixtures/audio/truncated.mp3"), dir,
                              "tree/F0/010 cut.mp3");
        testsupport::writeAll(root + "F1/020 empty.flac", QByteArray());
        testsupport::writeAll(root + "F1/021 noise.m4a", QByteArray(5000, '\x5A'));
        const QString locked = root + "F2/030 locked.mp3";
        testsupport::copyInto(testsupport::sourcePath("tests/fixtures/audio/both.mp3"), dir, "tree/F2/030 locked.mp3");
        QFile::setPermissions(locked, QFileDevice::Permissions());
        // Deleted during each scan, far enough down the list that no reader has
        // reached it yet; a hard link outside the tree brings it back, date and
        // all, for the next scan.
        victim = root + QStringLiteral("F2/140 tagged.mpc");
        ASSERT_EQ(::link(QFile::encodeName(victim).constData(), QFile::encodeName(keep + "victim").constData()), 0);
    }
    void TearDown() override
    {
        SetTagReadThreadCount(0);
        ScanStopRequested = false;
    }

    void restoreVictim()
    {
        if (!QFileInfo::exists(victim)) {
            ASSERT_EQ(::link(QFile::encodeName(keep + "victim").constData(), QFile::encodeName(victim).constData()), 0);
        }
    }

    // One scan of the tree with the given number of reading threads. The first
    // pump deletes the victim; stopAtPump > 0 presses Stop at that pump.
    ScanOutcome scan(int threads, int stopAtPump = 0)
    {
        restoreVictim();
        SetTagReadThreadCount(threads);
        StringGrid sg;
        CatalogDocument::InitCatalogGrid(sg);
        RecordingView view;
        NewCatalogScan s(sg, view);
        int pumps = 0;
        s.setPump([&] {
            if (++pumps == 1)
                QFile::remove(victim);
            if (pumps == stopAtPump)
                ScanStopRequested = true;
        });
        s.setInterval([] { return 7; });
        ScanRequest r;
        r.folders = {root};
        r.formats.fill(true);
        const int rows = s.ScanFolders(r);
        s.Complete(rows, r);
        ScanOutcome out;
        out.rows = sg.rowCount();
        out.log = view.log;
        const QString file = dir.path() + QStringLiteral("/scan%1.qv").arg(threads);
        EXPECT_TRUE(WriteCatalogGrid(sg, file));
        out.saved = testsupport::readAll(file);
        return out;
    }
};

TEST_F(ParallelScan, RowsTextsAndSavedFileEqualThoseOfAOneThreadScan)
{
    const ScanOutcome one = scan(1);
    const ScanOutcome many = scan(4);
    EXPECT_EQ(one.rows,
              155); // the header row and every file, the deleted one included
    EXPECT_EQ(many.rows, one.rows);
    EXPECT_EQ(many.log, one.log);
    EXPECT_FALSE(one.saved.isEmpty());
    EXPECT_TRUE(many.saved == one.saved);
    // The reader ahead did not see the victim either: its row has no date.
    StringGrid sg;
    ASSERT_TRUE(ReadCatalogGrid(sg, dir.path() + QStringLiteral("/scan4.qv")));
    int victimRow = -1;
    for (int r = 1; r < sg.rowCount(); ++r)
        if (sg.cell(ColFileName, r) == QLatin1String("140 tagged.mpc"))
            victimRow = r;
    ASSERT_GT(victimRow, 0);
    EXPECT_TRUE(sg.cell(ColFileDate, victimRow).isEmpty());
    EXPECT_EQ(sg.cell(ColArtist, victimRow), QString());
}

TEST_F(ParallelScan, StopTakesEffectAtTheSameFile)
{
    for (int stopAt : {2, 9, 14}) {
        SCOPED_TRACE(stopAt);
        const ScanOutcome one = scan(1, stopAt);
        const ScanOutcome many = scan(4, stopAt);
        EXPECT_LT(one.rows, 155);
        EXPECT_EQ(many.rows, one.rows);
        EXPECT_EQ(many.log, one.log);
        EXPECT_TRUE(many.saved == one.saved);
        // The last counter text names the file at which Stop was seen: the rows
        // before it stay, its own row goes (the row counter is not advanced for
        // it).
        QString counter;
        for (const QString &line : one.log)
            if (line.startsWith(QLatin1String("1:Tags Extraction... [")))
                counter = line;
        const qsizetype open = counter.indexOf(QLatin1Char('[')), slash = counter.indexOf(QLatin1Char('/'));
        ASSERT_GT(slash, open);
        EXPECT_EQ(one.rows, std::max(2, counter.mid(open + 1, slash - open - 1).toInt() + 1)); // at least two rows
    }
}

class ParallelJobs : public JobRunnerTest {
protected:
    void SetUp() override
    {
        JobRunnerTest::SetUp();
        SetCatalogTagReader({}); // the real reader, on worker threads
        ASSERT_TRUE(tmp.isValid());
        CatalogDocument::InitCatalogGrid(sg);
        const QStringList sources = {"both.mp3", "tagged.flac", "tagged.ogg", "tagged.m4a", "rich.mp3"};
        QDir().mkpath(tmp.path() + QStringLiteral("/d"));
        for (int i = 0; i < 60; ++i) {
            const QString src = sources.at(i % sources.size());
            files << testsupport::copyInto(testsupport::sourcePath("tests/fixtures/audio/" + src), tmp,
                                           QStringLiteral("d/%1 %2").arg(i, 2, 10, QLatin1Char('0')).arg(src));
        }
    }
    void TearDown() override
    {
        SetTagReadThreadCount(0);
        JobRunnerTest::TearDown();
    }
    QByteArray saved(const QString &name)
    {
        const QString file = tmp.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(WriteCatalogGrid(sg, file));
        return testsupport::readAll(file);
    }
    QTemporaryDir tmp;
    StringGrid sg;
    QStringList files;
};

TEST_F(ParallelJobs, AddAndDropWriteWhatAOneThreadReadWrites)
{
    QByteArray expected[2];
    for (int threads : {1, 4}) {
        SetTagReadThreadCount(threads);
        CatalogDocument::InitCatalogGrid(sg);
        EXPECT_EQ(RunAddToCatalog(runner(), sg, files, 1), files.size());
        RunDropFiles(runner(), sg, {tmp.path() + QStringLiteral("/d")});
        EXPECT_EQ(sg.rowCount(), 1 + 2 * files.size());
        const QByteArray bytes = saved(QStringLiteral("jobs%1.qv").arg(threads));
        if (threads == 1)
            expected[0] = bytes;
        else
            EXPECT_TRUE(bytes == expected[0]);
    }
}

// Reading threads that cannot be started (no memory for their stacks): the add and drop jobs read
// with those that started, or on the job's thread alone, and write what one thread writes. In a
// child process (a thread left unjoined would end it).
TEST_F(ParallelJobs, AddAndDropWithThreadsThatCannotStartWriteWhatOneThreadWrites)
{
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    SetTagReadThreadCount(1);
    EXPECT_EQ(RunAddToCatalog(runner(), sg, files, 1), files.size());
    RunDropFiles(runner(), sg, {tmp.path() + QStringLiteral("/d")});
    const QByteArray expected = saved(QStringLiteral("one.qv"));
    for (int failFrom : {1, 2, 3}) {
        SCOPED_TRACE(failFrom);
        const testsupport::FailedThreadStarts failing(failFrom);
        SetTagReadThreadCount(4);
        CatalogDocument::InitCatalogGrid(sg);
        EXPECT_EQ(RunAddToCatalog(runner(), sg, files, 1), files.size());
        RunDropFiles(runner(), sg, {tmp.path() + QStringLiteral("/d")});
        EXPECT_TRUE(saved(QStringLiteral("failing%1.qv").arg(failFrom)) == expected);
    }
}

TEST_F(ParallelJobs, CancelledAddKeepsExactlyTheRowsWrittenBeforeIt)
{
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        SetTagReadThreadCount(threads);
        CatalogDocument::InitCatalogGrid(sg);
        int pumpsSeen = 0;
        step = 1000; // the runner pumps every other file
        onPump = [&] {
            if (++pumpsSeen == 3)
                ProgressCancelled = true;
        };
        const int written = RunAddToCatalog(runner(), sg, files, 1);
        onPump = {};
        ProgressCancelled = false;
        EXPECT_GT(written, 0);
        EXPECT_LT(written, files.size());
        EXPECT_EQ(sg.rowCount(), 1 + written);
        for (int r = 1; r <= written; ++r)
            EXPECT_EQ(sg.cell(ColFileName, r), QFileInfo(files.at(r - 1)).fileName());
    }
}

TEST(OrderedTagReader, TheTrimOptionIsReadOnceWhenTheReaderIsMade)
{
    int asked = 0;
    TagOptions::SetTrimSpacesProvider([&asked] {
        ++asked;
        return true;
    });
    QTemporaryDir tmp;
    QStringList paths;
    for (int i = 0; i < 40; ++i)
        paths << testsupport::copyInto(testsupport::sourcePath("tests/fixtures/audio/both.mp3"), tmp,
                                       QStringLiteral("%1.mp3").arg(i));
    {
        OrderedTagReader reader(paths, 4);
        EXPECT_EQ(reader.threadCount(), 4);
        for (int i = 0; i < paths.size(); ++i)
            EXPECT_EQ(reader.take(i).tags.Artist, QStringLiteral("AB"));
    }
    TagOptions::SetTrimSpacesProvider({});
    EXPECT_EQ(asked, 1);
}

// The consumer pauses (the workers fill their window and wait for room), then takes in bursts that
// run past what was read ahead; every result comes back, in order, whatever the workers were doing.
TEST(OrderedTagReader, BurstsOfTakesAfterPausesGetEveryFileInOrder)
{
    QStringList paths;
    for (int i = 0; i < 3000; ++i)
        paths << QStringLiteral("file %1").arg(i);
    OrderedTagReader reader(paths, 3, [](const QString &path) {
        CurrentTags = StructTags();
        CurrentTags.Title = path;
    });
    ASSERT_EQ(reader.threadCount(), 3);
    int i = 0;
    for (const int burst : {1, 2, 7, 12, 13, 47, 48, 49, 200, 5, 1000}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        for (int end = std::min(i + burst, int(paths.size())); i < end; ++i)
            ASSERT_EQ(reader.take(i).tags.Title, paths[i]);
    }
    for (; i < paths.size(); ++i)
        ASSERT_EQ(reader.take(i).tags.Title, paths[i]);
}

} // namespace
