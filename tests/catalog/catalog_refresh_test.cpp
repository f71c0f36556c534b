#include <gtest/gtest.h>

#include "catalog/catalog_refresh.h"
#include "platform/string_grid.h"
#include "document/add_file_row.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "formats/exact_file_date.h"
#include "platform/out_of_memory.h"
#include "support/bounded_child.h"
#include "support/test_support.h"
#include "support/thread_starts.h"
#include "tags/ordered_tag_reader.h"
#include "tags/tag_records.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <new>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A window stand-in: records what the refresh shows, answers the removal question, and asks to stop
// after a given number of progress steps of a given pass (its status text).
class FakeRefreshUi : public RefreshUi {
public:
    void setStatus(const QString &text) override { statuses << text; }
    void setBar(int percent) override { bar = percent; }
    void pump() override
    {
        ++pumps;
        if (!stopInStatus.isEmpty() && statuses.last() == stopInStatus && --stepsBeforeStop <= 0)
            stop = true;
    }
    bool stopRequested() const override { return stop; }
    bool confirmRemoval(const QString &q) override
    {
        questions << q;
        return answer;
    }

    QStringList statuses, questions;
    int bar = -1;
    int pumps = 0;
    bool stop = false;
    bool answer = false;
    QString stopInStatus;
    int stepsBeforeStop = 0;
};

// Sets a file's last-write time (seconds since the epoch).
void setTime(const QString &path, qint64 seconds)
{
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(seconds);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

RefreshCounts counts(int deleted, int updated, int added)
{
    RefreshCounts c;
    c.deleted = deleted;
    c.updated = updated;
    c.added = added;
    return c;
}

class CatalogRefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldTz = qgetenv("TZ");
        qputenv("TZ", "UTC");
        tzset();
        m_oldLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path() + QStringLiteral("/music/");
        CatalogDocument::InitCatalogGrid(sg);
        CatalogDocument::InitCatalogGrid(sgtmp);
        doc = std::make_unique<CatalogDocument>(sg, sgtmp);
        FilterActive = false;
        // The tag reader takes the title from the file's content.
        SetCatalogTagReader([](const QString &path) {
            ClearTagRecord();
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                CurrentTags.Title = QString::fromUtf8(f.readAll());
            if (CurrentTags.Title == QLatin1String("throw"))
                throw std::runtime_error("unreadable");
            if (CurrentTags.Title == QLatin1String("no memory"))
                throw std::bad_alloc();
        });
    }
    void TearDown() override
    {
        SetCatalogTagReader({});
        doc.reset();
        FilterActive = false;
        QLocale::setDefault(m_oldLocale);
        qputenv("TZ", m_oldTz);
        tzset();
    }

    // Writes a file under the music folder with content (the title the reader gives) at an even time.
    QString file(const QString &relative, const QByteArray &content = QByteArray(), qint64 time = 1700000000)
    {
        const QString path = root + relative;
        QDir().mkpath(path.left(path.lastIndexOf(u'/')));
        EXPECT_TRUE(testsupport::writeAll(path, content.isEmpty() ? relative.toUtf8() : content));
        setTime(path, time);
        return path;
    }
    // A catalog of these files written by the row writer, with the music folder and its sub-folder mark.
    void catalogOf(const QStringList &paths, bool subFolders = true)
    {
        int counter = 2, unused = 0;
        for (const QString &p : paths)
            AddFileRow(sg, p, false, counter, unused);
        sg.setCell(ColFileDate, 0, root);
        sg.setCell(ColEditedMark, 0, subFolders ? QStringLiteral("+") : QString());
        doc->backupGrid();
    }
    QStringList rows(int col = ColFileName) const
    {
        QStringList out;
        for (int r = 1; r < sg.rowCount(); ++r)
            out << (col == ColFilePath ? sg.cell(ColFilePath, r).mid(root.size()) : sg.cell(col, r));
        return out;
    }
    RefreshCounts run(const RefreshOptions &o = RefreshOptions())
    {
        CatalogRefresh refresh(*doc, ui);
        const RefreshCounts counts = refresh.run(o);
        error = refresh.error();
        outOfMemory = refresh.outOfMemory();
        return counts;
    }
    // A catalog of 300 rows in 20 folders whose files are deleted, changed or kept, and new files in
    // some of the folders: the refresh on threads threads gives what one thread gives.
    void refreshManyRows(int threads)
    {
        ASSERT_TRUE(QDir(root).removeRecursively());
        CatalogDocument::InitCatalogGrid(sg);
        QStringList paths;
        for (int i = 0; i < 300; ++i)
            paths << file(
                QStringLiteral("F%1/%2.mp3").arg(i % 20, 2, 10, QLatin1Char('0')).arg(i, 3, 10, QLatin1Char('0')));
        catalogOf(paths);
        QStringList expectedTitles;
        for (int i = 0; i < 300; ++i) {
            if (i % 7 == 0) {
                QFile::remove(paths[i]);
            } else if (i % 5 == 0) {
                file(paths[i].mid(root.size()), "changed", 1700000100);
                expectedTitles << QStringLiteral("changed");
            } else {
                expectedTitles << paths[i].mid(root.size());
            }
        }
        for (int f = 0; f < 20; f += 3)
            file(QStringLiteral("F%1/new.mp3").arg(f, 2, 10, QLatin1Char('0')), "new");

        SetTagReadThreadCount(threads);
        EXPECT_EQ(run(), counts(43, 51, 7));
        SetTagReadThreadCount(0);
        EXPECT_EQ(error, QString());
        QStringList titles;
        for (int r = 1; r < sg.rowCount(); ++r) {
            if (sg.cell(ColTitle, r) != QLatin1String("new"))
                titles << sg.cell(ColTitle, r);
            else
                EXPECT_NE(sg.cell(ColFilePath, r + 1), sg.cell(ColFilePath, r)) << "after its folder's rows: " << r;
        }
        EXPECT_EQ(titles, expectedTitles);
        expectFullCopyInStep();
    }
    void expectFullCopyInStep()
    {
        ASSERT_EQ(sgtmp.rowCount(), sg.rowCount());
        for (int r = 0; r < sg.rowCount(); ++r)
            for (int c = 0; c < CatalogColumnCount; ++c)
                EXPECT_EQ(sgtmp.cell(c, r), sg.cell(c, r)) << c << "," << r;
    }

    QTemporaryDir tmp;
    QString root;
    StringGrid sg, sgtmp;
    std::unique_ptr<CatalogDocument> doc;
    FakeRefreshUi ui;
    QString error;
    bool outOfMemory = false;
    QByteArray m_oldTz;
    QLocale m_oldLocale;
};

} // namespace

TEST_F(CatalogRefreshTest, OneFileDeletedAndOneNew)
{
    const QString a1 = file("A/a1.mp3"), a2 = file("A/a2.mp3"), b1 = file("B/b1.mp3");
    catalogOf({a1, a2, b1});
    ASSERT_TRUE(QFile::remove(a2));
    file("A/a3.mp3");
    CatalogSaved = true;

    EXPECT_EQ(run(), counts(1, 0, 1));
    EXPECT_EQ(rows(), (QStringList {"a1.mp3", "a3.mp3", "b1.mp3"})) << "the new file among its folder's rows";
    EXPECT_EQ(rows(ColTitle), (QStringList {"A/a1.mp3", "A/a3.mp3", "B/b1.mp3"}));
    EXPECT_FALSE(CatalogSaved);
    EXPECT_TRUE(ExplorerStale);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(sg.cell(ColFileDate, 0), root);
    EXPECT_EQ(sg.cell(ColEditedMark, 0), QStringLiteral("+"));
    EXPECT_EQ(ui.bar, 100);
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Items Deleted: 1, Items Updated: 0, Items Added: 1"));
    expectFullCopyInStep();
}

TEST_F(CatalogRefreshTest, NothingChangedGivesThreeZerosAndKeepsTheSavedState)
{
    catalogOf({file("A/a1.mp3"), file("A/a2.mp3"), file("B/sub/b1.mp3")});
    CatalogSaved = true;
    EXPECT_EQ(run(), counts(0, 0, 0));
    EXPECT_EQ(run(), counts(0, 0, 0));
    EXPECT_TRUE(CatalogSaved);
    EXPECT_EQ(ui.statuses.last(), QStringLiteral("Items Deleted: 0, Items Updated: 0, Items Added: 0"));
}

TEST_F(CatalogRefreshTest, RemoveOffUpdateOnRewritesChangedRowsAndKeepsTheUserField)
{
    QStringList paths;
    for (int i = 1; i <= 5; ++i)
        paths << file(QStringLiteral("A/t%1.mp3").arg(i));
    catalogOf(paths);
    sg.setCell(ColUserField, 4, QStringLiteral("mine"));
    sg.setCell(ColEditedMark, 4, QStringLiteral("+"));
    doc->backupGrid();
    const QStringList before = sg.rowCells(2, CatalogColumnCount);
    ASSERT_TRUE(QFile::remove(paths[1]));
    for (int i = 2; i < 5; ++i)
        file(QStringLiteral("A/t%1.mp3").arg(i + 1), QByteArray("new title ") + QByteArray::number(i + 1), 1700000100);

    RefreshOptions o;
    o.remove = false;
    o.search = false;
    EXPECT_EQ(run(o), counts(0, 3, 0));
    EXPECT_EQ(sg.rowCells(2, CatalogColumnCount), before) << "the missing file's row stays as it was";
    EXPECT_EQ(rows(ColTitle), (QStringList {"A/t1.mp3", "A/t2.mp3", "new title 3", "new title 4", "new title 5"}));
    EXPECT_EQ(sg.cell(ColUserField, 4), QStringLiteral("mine"));
    EXPECT_TRUE(sg.cell(ColEditedMark, 4).isEmpty());
    EXPECT_EQ(sg.cell(ColFileDate, 3), ExactFileDateText(1700000100));
    expectFullCopyInStep();
}

TEST_F(CatalogRefreshTest, OddSecondsRightAfterAScanAreNoUpdates)
{
    // The scan stores times floored to even seconds; the refresh compares the disk time at the
    // precision of the stored text, so neither file is re-read or counted, and the texts stay.
    const QString odd = file("A/odd.mp3", QByteArray(), 1700000007);
    catalogOf({odd, file("A/even.mp3"), file("A/odd2.mp3", QByteArray(), 1700000601)});
    const QString stored = sg.cell(ColFileDate, 1);
    EXPECT_NE(stored, ExactFileDateText(1700000007)) << "the row writer floors to even seconds";
    sg.setCell(ColTitle, 1, QStringLiteral("kept"));
    doc->backupGrid();
    CatalogSaved = true;
    EXPECT_EQ(run(), counts(0, 0, 0));
    EXPECT_TRUE(CatalogSaved);
    EXPECT_EQ(sg.cell(ColFileDate, 1), stored);
    EXPECT_EQ(sg.cell(ColTitle, 1), QStringLiteral("kept")) << "not read again";

    // A real change is still found, stored exactly, and then left alone.
    file("A/odd.mp3", QByteArray("changed"), 1700000101);
    EXPECT_EQ(run(), counts(0, 1, 0));
    EXPECT_EQ(sg.cell(ColFileDate, 1), ExactFileDateText(1700000101));
    EXPECT_EQ(sg.cell(ColTitle, 1), QStringLiteral("changed"));
    EXPECT_EQ(run(), counts(0, 0, 0));
}

TEST_F(CatalogRefreshTest, NewFilesGoBeforeTheNextFolderOrAtTheEnd)
{
    catalogOf({file("Blues/b.mp3"), file("Rock/r.mp3")});
    file("Jazz/j2.mp3");
    file("Jazz/J1.mp3");
    file("Zydeco/z.mp3");
    EXPECT_EQ(run(), counts(0, 0, 3));
    EXPECT_EQ(rows(), (QStringList {"b.mp3", "J1.mp3", "j2.mp3", "r.mp3", "z.mp3"}));
    expectFullCopyInStep();
}

TEST_F(CatalogRefreshTest, AddAtEndTakesTheOrderFound)
{
    catalogOf({file("Blues/b.mp3"), file("Rock/r.mp3")});
    file("Jazz/j2.ogg");
    file("Jazz/j1.mp3");
    file("Jazz/j3.mp3");
    RefreshOptions o;
    o.addAtEnd = true;
    EXPECT_EQ(run(o), counts(0, 0, 3));
    EXPECT_EQ(rows(), (QStringList {"b.mp3", "r.mp3", "j1.mp3", "j3.mp3", "j2.ogg"})) << "by extension, then name";
}

TEST_F(CatalogRefreshTest, AnEmptyCatalogUsesItsBlankRow)
{
    file("A/one.mp3");
    file("A/B/two.flac");
    sg.setCell(ColFileDate, 0, root);
    sg.setCell(ColEditedMark, 0, QStringLiteral("+"));
    for (bool atEnd : {false, true}) {
        SCOPED_TRACE(atEnd);
        CatalogDocument::InitCatalogGrid(sg);
        sg.setCell(ColFileDate, 0, root);
        sg.setCell(ColEditedMark, 0, QStringLiteral("+"));
        RefreshOptions o;
        o.addAtEnd = atEnd;
        EXPECT_EQ(run(o), counts(0, 0, 2));
        EXPECT_EQ(sg.rowCount(), 3);
        EXPECT_EQ(rows(ColFilePath), (QStringList {"A/", "A/B/"}));
    }
}

TEST_F(CatalogRefreshTest, WithoutTheSubFolderMarkOnlyTheFolderItselfIsSearched)
{
    catalogOf({file("top.mp3")}, false);
    file("new.mp3");
    file("Deep/below.mp3");
    EXPECT_EQ(run(), counts(0, 0, 1));
    EXPECT_EQ(rows(), (QStringList {"top.mp3", "new.mp3"})) << "after the folder's rows";
}

TEST_F(CatalogRefreshTest, NamesDifferingOnlyInCaseAreDifferentFiles)
{
    catalogOf({file("A/Song.mp3")});
    file("A/song.mp3");
    EXPECT_EQ(run(), counts(0, 0, 1));
    EXPECT_EQ(rows(), (QStringList {"Song.mp3", "song.mp3"}));
    EXPECT_EQ(run(), counts(0, 0, 0));
}

TEST_F(CatalogRefreshTest, FolderFilesTakesRegularFilesByExactExtension)
{
    file("X/a.MP3");
    file("X/b.fla");
    file("X/c.flac");
    file("X/d.m4a");
    file("X/e.cda");
    file("X/f.M4B");
    file("X/g.m4p");
    file("X/h.aac");
    file("X/i.mp4");
    QDir().mkpath(root + QStringLiteral("X/Live.mp3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + QStringLiteral("X/pipe.mp3")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(root + QStringLiteral("X/c.flac"), root + QStringLiteral("X/link.ogg")));
    EXPECT_EQ(CatalogRefresh::folderFiles(root + QStringLiteral("X/")),
              (QStringList {root + "X/a.MP3", root + "X/link.ogg", root + "X/b.fla", root + "X/c.flac",
                            root + "X/e.cda", root + "X/h.aac", root + "X/d.m4a", root + "X/f.M4B", root + "X/g.m4p"}));
}

// MP4 files are searched like every other type a new catalog takes: a renamed folder keeps them all,
// and a new one in a catalogued folder is added.
TEST_F(CatalogRefreshTest, MP4FilesAreFoundLikeTheOtherTypes)
{
    QStringList paths;
    for (int i = 1; i <= 6; ++i)
        paths << file(QStringLiteral("Album/%1.m4a").arg(i));
    for (int i = 1; i <= 4; ++i)
        paths << file(QStringLiteral("Album/%1.flac").arg(i));
    catalogOf(paths);
    ASSERT_TRUE(QDir(root).rename(QStringLiteral("Album"), QStringLiteral("Renamed")));

    ui.answer = true; // none of the rows' files is found: the rows go
    EXPECT_EQ(run(), counts(10, 0, 10));
    QStringList names = rows();
    names.sort();
    EXPECT_EQ(names, (QStringList {"1.flac", "1.m4a", "2.flac", "2.m4a", "3.flac", "3.m4a", "4.flac", "4.m4a", "5.m4a",
                                   "6.m4a"}));
    EXPECT_EQ(rows(ColFilePath), QStringList(10, QStringLiteral("Renamed/")));

    file("Renamed/7.m4b");
    file("Renamed/8.m4p");
    EXPECT_EQ(run(), counts(0, 0, 2));
    EXPECT_EQ(rows().mid(10), (QStringList {"7.m4b", "8.m4p"}));
    expectFullCopyInStep();
}

TEST_F(CatalogRefreshTest, AGroupViewExaminesItsRowsOnlyAndLowersTheIndexes)
{
    const QString p1 = file("A/1.mp3"), p2 = file("A/2.mp3"), p3 = file("A/3.mp3"), p4 = file("A/4.mp3");
    catalogOf({p1, p2, p3, p4});
    // The view shows rows 2, 3 and 4 of the full copy, plus a row without a valid index.
    FilterActive = true;
    sg.setRowCount(5);
    for (int v = 1; v <= 3; ++v) {
        for (int c = 0; c < CatalogColumnCount; ++c)
            sg.setCell(c, v, sgtmp.cell(c, v + 1));
        sg.setCell(ColRowMap, v, QString::number(v + 1));
    }
    for (int c = 0; c < CatalogColumnCount; ++c)
        sg.setCell(c, 4, sgtmp.cell(c, 1));
    sg.setCell(ColRowMap, 4, QStringLiteral("x"));
    ASSERT_TRUE(QFile::remove(p2));
    ASSERT_TRUE(QFile::remove(p1)); // only the unindexed view row names it
    file("A/4.mp3", "changed", 1700000200);
    file("A/new.mp3");

    EXPECT_EQ(run(), counts(1, 1, 0)) << "no search pass while a group is shown";
    EXPECT_EQ(rows(), (QStringList {"3.mp3", "4.mp3", "1.mp3"}));
    EXPECT_EQ(sg.cell(ColRowMap, 1), QStringLiteral("2"));
    EXPECT_EQ(sg.cell(ColRowMap, 2), QStringLiteral("3"));
    EXPECT_EQ(sg.cell(ColRowMap, 3), QStringLiteral("x"));
    ASSERT_EQ(sgtmp.rowCount(), 4);
    EXPECT_EQ(sgtmp.cell(ColFileName, 2), QStringLiteral("3.mp3"));
    EXPECT_EQ(sgtmp.cell(ColTitle, 3), QStringLiteral("changed")) << "the full copy follows the rewritten row";
}

TEST_F(CatalogRefreshTest, AMissingCatalogFolderAsksBeforeRemoving)
{
    const QString a = file("A/a.mp3"), b = file("A/b.mp3");
    catalogOf({a, b});
    ASSERT_TRUE(QDir(root).removeRecursively()); // the disk is gone
    ui.answer = false;
    EXPECT_EQ(run(), counts(0, 0, 0));
    ASSERT_EQ(ui.questions.size(), 1);
    EXPECT_TRUE(ui.questions[0].contains(root));
    EXPECT_EQ(sg.rowCount(), 3) << "No keeps every row";

    ui.answer = true;
    EXPECT_EQ(run(), counts(2, 0, 0));
    EXPECT_EQ(ui.questions.size(), 2);
    EXPECT_TRUE(CatalogDocument::IsEmptyCatalog(sg));
}

TEST_F(CatalogRefreshTest, NoFileFoundAsksBeforeRemovingEvenWithTheFolderThere)
{
    const QString a = file("A/a.mp3"), b = file("A/b.mp3");
    catalogOf({a, b});
    QFile::remove(a);
    QFile::remove(b);
    ui.answer = false;
    EXPECT_EQ(run(), counts(0, 0, 0));
    EXPECT_EQ(ui.questions.size(), 1);

    // With one file still there, nothing is asked.
    file("A/b.mp3");
    EXPECT_EQ(run(), counts(1, 0, 0));
    EXPECT_EQ(ui.questions.size(), 1);
}

TEST_F(CatalogRefreshTest, StopEndsEachPassAsItShould)
{
    QStringList paths;
    for (int i = 1; i <= 4; ++i)
        paths << file(QStringLiteral("A/%1.mp3").arg(i));
    catalogOf(paths);
    QFile::remove(paths[0]);
    QFile::remove(paths[3]);
    file("A/new.mp3");

    // Stop in the removal pass: the rows after it are not examined; no update, no search.
    ui.stopInStatus = QStringLiteral("Making List of Files...");
    ui.stepsBeforeStop = 1;
    const RefreshCounts c = run();
    EXPECT_EQ(c, counts(1, 0, 0));
    EXPECT_EQ(sg.rowCount(), 4);

    // Stop in the search with AddAtEnd: nothing found is added.
    ui.stop = false;
    ui.stopInStatus = QStringLiteral("Searching for new files...");
    ui.stepsBeforeStop = 1;
    RefreshOptions o;
    o.addAtEnd = true;
    EXPECT_EQ(run(o).added, 0);
}

TEST_F(CatalogRefreshTest, ACatalogWhoseFilesAreGoneLetsTheEventsThroughAndLosesEveryRow)
{
    // Thousands of rows whose files are gone, the question answered Yes, with the events let through
    // at every look: they go through while the rows' files are listed (before the removal pass
    // shows its bar), every row leaves the catalog and the full copy follows.
    QDir().mkpath(root);
    CellsChangeLocked = true;
    sg.setRowCount(3001);
    for (int r = 1; r < sg.rowCount(); ++r) {
        sg.setCell(ColFilePath, r, root + QStringLiteral("gone/"));
        sg.setCell(ColFileName, r, QStringLiteral("%1.mp3").arg(r));
    }
    CellsChangeLocked = false;
    sg.setCell(ColFileDate, 0, root);
    doc->backupGrid();
    struct ListingUi : FakeRefreshUi {
        int beforeBar = 0;
        void pump() override
        {
            FakeRefreshUi::pump();
            beforeBar += bar < 0;
        }
    } listing;
    listing.answer = true;
    CatalogRefresh::eventGapMs = 0;
    CatalogRefresh refresh(*doc, listing);
    const RefreshCounts result = refresh.run(RefreshOptions());
    CatalogRefresh::eventGapMs = PumpGapMs;
    EXPECT_EQ(result, counts(3000, 0, 0));
    EXPECT_GE(listing.beforeBar, 2);
    EXPECT_EQ(listing.questions.size(), 1);
    EXPECT_EQ(sg.rowCount(), 2);
    EXPECT_TRUE(CatalogDocument::IsBlankRow(sg, 1));
    expectFullCopyInStep();
}

TEST_F(CatalogRefreshTest, ANewFileThatCannotBeReadStaysCounted)
{
    catalogOf({file("A/a.mp3")});
    file("A/b.mp3", "throw");
    EXPECT_EQ(run(), counts(0, 0, 1));
    EXPECT_EQ(rows(), (QStringList {"a.mp3", ""}));
}

TEST_F(CatalogRefreshTest, TheRunCountsAsBusy)
{
    catalogOf({file("A/a.mp3")});
    bool busyWhileRunning = false;
    struct BusyUi : FakeRefreshUi {
        bool *seen = nullptr;
        void pump() override { *seen = *seen || CatalogDocument::busy(); }
    } busyUi;
    busyUi.seen = &busyWhileRunning;
    CatalogRefresh refresh(*doc, busyUi);
    refresh.run(RefreshOptions());
    EXPECT_TRUE(busyWhileRunning);
    EXPECT_FALSE(CatalogDocument::busy());
}

TEST_F(CatalogRefreshTest, NewFilesGoBeforeTheFirstRowOfTheNextFolderInAScatteredCatalog)
{
    // Rows sorted by something else than the folder: a folder's rows are not together. Each new
    // block goes before the first row of the next folder that has rows, counted after the blocks
    // inserted before it; a folder after every catalog folder goes to the end.
    catalogOf({file("B/b1.mp3"), file("A/a1.mp3"), file("C/c1.mp3"), file("B/b2.mp3")});
    file("A/a2.mp3");
    file("AA/x.mp3");
    file("BB/y.mp3");
    file("BB/deeper/w.mp3");
    file("D/z.mp3");
    EXPECT_EQ(run(), counts(0, 0, 5));
    EXPECT_EQ(rows(),
              (QStringList {"a2.mp3", "x.mp3", "b1.mp3", "a1.mp3", "y.mp3", "w.mp3", "c1.mp3", "b2.mp3", "z.mp3"}));
    expectFullCopyInStep();
}

TEST_F(CatalogRefreshTest, ManyRowsOnSeveralThreadsGiveWhatOneThreadGives)
{
    // Enough rows for the files to be looked at on worker threads and enough folders for the
    // search to list them on several: deleted, changed and new files everywhere.
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        refreshManyRows(threads);
    }
}

// Threads that cannot be started (no memory for their stacks): the files are looked at and the
// folders listed on those that started, or on the window's thread alone. In a child process, whose
// threads kept for parts of long work are not made yet.
TEST_F(CatalogRefreshTest, ManyRowsWithThreadsThatCannotStartGiveWhatOneThreadGives)
{
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    for (int failFrom : {1, 2}) {
        SCOPED_TRACE(failFrom);
        const testsupport::FailedThreadStarts failing(failFrom);
        refreshManyRows(4);
    }
}

// A want of memory while the new files are read (on whichever thread) stops the run and is told:
// the rows written stay, those of the files not read go; nothing is left as an empty row.
TEST_F(CatalogRefreshTest, AWantOfMemoryReadingTheNewFilesStopsTheRunKeepingTheRowsWritten)
{
    for (bool atEnd : {false, true}) {
        SCOPED_TRACE(atEnd);
        ASSERT_TRUE(QDir(root).removeRecursively());
        CatalogDocument::InitCatalogGrid(sg);
        catalogOf({file("A/a.mp3")});
        file("A/b.mp3");
        file("A/c.mp3", "no memory");
        file("A/d.mp3");
        RefreshOptions o;
        o.addAtEnd = atEnd;
        EXPECT_EQ(run(o), counts(0, 0, 1));
        EXPECT_TRUE(outOfMemory);
        EXPECT_EQ(error, OutOfMemoryText(MemoryTask::RunJob));
        EXPECT_EQ(rows(), (QStringList {"a.mp3", "b.mp3"}));
        expectFullCopyInStep();
    }
}

TEST_F(CatalogRefreshTest, SearchAloneLeavesEveryRowAsItIsAndStillStops)
{
    // With neither Remove nor Update the rows' files are not looked at: a missing file's row and a
    // changed file's row stay as they are, nothing is asked, and new files are added.
    const QString a = file("A/a.mp3"), b = file("A/b.mp3");
    catalogOf({a, b});
    const QStringList before = sg.rowCells(2, CatalogColumnCount);
    QFile::remove(a);
    file("A/b.mp3", "changed", 1700000300);
    file("A/c.mp3");
    RefreshOptions o;
    o.remove = false;
    o.update = false;
    EXPECT_EQ(run(o), counts(0, 0, 1));
    EXPECT_EQ(rows(), (QStringList {"a.mp3", "b.mp3", "c.mp3"}));
    EXPECT_EQ(sg.rowCells(2, CatalogColumnCount), before);
    EXPECT_TRUE(ui.questions.isEmpty());
    expectFullCopyInStep();

    // Stop while the rows are passed over: no search follows.
    file("A/d.mp3");
    ui.stopInStatus = QStringLiteral("Making List of Files...");
    ui.stepsBeforeStop = 1;
    EXPECT_EQ(run(o), counts(0, 0, 0));
    EXPECT_EQ(ui.bar, 100);
}
