#include "job_fakes.h"

#include "catalog/cancelled_files.h"
#include "catalog/catalog_add_jobs.h"
#include "catalog/new_catalog_window.h"
#include "language/catalog_column_captions.h"
#include "language/language_ini.h"
#include "platform/string_grid.h"
#include "document/add_file_row.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "shell/drop_files.h"
#include "shell/import_catalog_file.h"
#include "support/bounded_child.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "views/playlist_import.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tags/tag_records.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include <sys/stat.h>

namespace {

class AddJobs : public JobRunnerTest {
protected:
    void SetUp() override
    {
        JobRunnerTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        CatalogDocument::InitCatalogGrid(sg);
        CatalogDocument::InitCatalogGrid(sgtmp);
        BindCatalogDocument(&sg, &sgtmp);
    }
    void TearDown() override
    {
        BindCatalogDocument(nullptr, nullptr);
        JobRunnerTest::TearDown();
    }

    QString touch(const QString &relative)
    {
        const QString path = tmp.path() + QLatin1Char('/') + relative;
        QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
        testsupport::writeAll(path, QByteArray("x"));
        return path;
    }
    // Catalog rows 1.. as the texts of a column ("" for an empty cell).
    QStringList column(int col) const
    {
        QStringList out;
        for (int r = 1; r < sg.rowCount(); ++r)
            out << sg.cell(col, r);
        return out;
    }
    QStringList titles() const { return column(ColTitle); }
    void fillRows(const QStringList &names)
    {
        sg.setRowCount(1 + names.size());
        for (int i = 0; i < names.size(); ++i) {
            sg.setCell(ColTitle, i + 1, names.at(i));
            sg.setCell(ColFileName, i + 1, names.at(i) + QStringLiteral(".mp3"));
            sg.setCell(ColFilePath, i + 1, QStringLiteral("/m/"));
        }
    }

    // Files a to e, and a clock and pump by which every progress step pumps and Cancel is pressed
    // at the second (after two files).
    QStringList fiveFilesCancelledAtTheSecond()
    {
        QStringList files;
        for (const char *n : {"a", "b", "c", "d", "e"})
            files << touch(QString::fromLatin1(n) + QStringLiteral(".mp3"));
        step = 2000;
        onPump = [this] {
            if (pumps == 2)
                ProgressCancelled = true;
        };
        return files;
    }

    QTemporaryDir tmp;
    StringGrid sg, sgtmp;
};

TEST_F(AddJobs, Job6InsertsAtARowAndIntoAnEmptyCatalog)
{
    const QStringList files = {touch("a.mp3"), touch("b.mp3"), touch("c.mp3")};
    // Empty catalog: 2 rows inserted, the placeholder takes the last file.
    EXPECT_EQ(RunAddToCatalog(runner(), sg, files, 1), 3);
    EXPECT_EQ(titles(), (QStringList {"a", "b", "c"}));
    EXPECT_EQ(sg.cell(ColFilePath, 1), tmp.path() + QLatin1Char('/'));

    // After row 1 of a filled catalog.
    fillRows({"x", "y", "z"});
    EXPECT_EQ(RunAddToCatalog(runner(), sg, {files.at(0), files.at(1)}, 2), 2);
    EXPECT_EQ(titles(), (QStringList {"x", "a", "b", "y", "z"}));

    // An imported catalog whose first row names no file is no placeholder: its row stays.
    fillRows({"p", "q"});
    sg.setCell(ColFileName, 1, QString());
    EXPECT_EQ(RunAddToCatalog(runner(), sg, {files.at(2)}, 1), 1);
    EXPECT_EQ(titles(), (QStringList {"c", "p", "q"}));
    fillRows({"p"});
    sg.setCell(ColFileName, 1, QString());
    EXPECT_EQ(RunAddToCatalog(runner(), sg, {files.at(0)}, 1), 1);
    EXPECT_EQ(titles(), (QStringList {"a", "p"}));

    // Nothing to add changes nothing.
    CatalogDocument::InitCatalogGrid(sg);
    EXPECT_EQ(RunAddToCatalog(runner(), sg, {}, 1), 0);
    EXPECT_EQ(sg.rowCount(), 2);
    EXPECT_TRUE(sg.isCellEmpty(ColFilePath, 1));
}

TEST_F(AddJobs, Job6CancelRemovesTheUnfilledRows)
{
    const QStringList files = fiveFilesCancelledAtTheSecond();

    QStringList rows;
    for (int i = 1; i <= 12; ++i)
        rows << QStringLiteral("r%1").arg(i);
    fillRows(rows);
    EXPECT_EQ(RunAddToCatalog(runner(), sg, files, 11), 2);
    EXPECT_EQ(sg.rowCount(), 15);
    EXPECT_EQ(sg.cell(ColTitle, 10), QStringLiteral("r10"));
    EXPECT_EQ(sg.cell(ColTitle, 11), QStringLiteral("a"));
    EXPECT_EQ(sg.cell(ColTitle, 12), QStringLiteral("b"));
    EXPECT_EQ(sg.cell(ColTitle, 13), QStringLiteral("r11"));

    CatalogDocument::InitCatalogGrid(sg);
    pumps = 0;
    ProgressCancelled = false;
    EXPECT_EQ(RunAddToCatalog(runner(), sg, files, 1), 2);
    EXPECT_EQ(titles(), (QStringList {"a", "b"}));
}

TEST_F(AddJobs, ACancelledAddSaysHowManyOfItsFilesTheCatalogTook)
{
    // Jobs 6 and 1 keep the rows written before Cancel, and say so with the counts; a job that ran
    // to its end says nothing.
    const QStringList files = fiveFilesCancelledAtTheSecond();
    for (qint16 job : {ProgressJobCode::AddToCatalog, ProgressJobCode::DropFiles}) {
        SCOPED_TRACE(job);
        CatalogDocument::InitCatalogGrid(sg);
        pumps = 0;
        ProcessParam.ProgressJob = job;
        ProcessParam.FileList = files;
        ProcessParam.DropHandle = files;
        ProcessParam.StartRow = 1;
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("2 of 5 files were added"), Dialogs::Ok);
        EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Cancelled);
        EXPECT_EQ(titles(), (QStringList {"a", "b"}));
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages().first().text, CancelledFilesText(FilesWork::Added, 2, 5));
    }
    onPump = {};
    CatalogDocument::InitCatalogGrid(sg);
    ProcessParam.ProgressJob = ProgressJobCode::AddToCatalog;
    ProcessParam.FileList = files;
    testsupport::GtestDialogs dialogs;
    EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Completed);
    EXPECT_EQ(titles().size(), 5);
}

TEST_F(AddJobs, Job6ThroughTheRunnerMarksTheCatalog)
{
    CatalogSaved = true;
    ExplorerStale = false;
    ProcessParam.ProgressJob = ProgressJobCode::AddToCatalog;
    ProcessParam.FileList = {touch("a.mp3")};
    ProcessParam.StartRow = 1;
    EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Completed);
    EXPECT_EQ(titles(), QStringList {"a"});
    EXPECT_FALSE(CatalogSaved);
    EXPECT_TRUE(ExplorerStale);
}

TEST_F(AddJobs, Job6PassesOverFilesThatAreNoRegularFiles)
{
    const QString fifo = tmp.path() + QStringLiteral("/pipe.mp3");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(RunAddToCatalog(runner(), sg, {fifo, touch("a.mp3")}, 1), 1);
    EXPECT_EQ(titles(), QStringList {"a"});
}

TEST_F(AddJobs, AnErrorEndsJob6AndSkipsOneEntryOfJob3)
{
    SetCatalogTagReader([](const QString &path) {
        if (path.endsWith(QStringLiteral("bad.mp3")))
            throw std::runtime_error("unreadable");
        CurrentTags = StructTags();
        CurrentTags.Title = QFileInfo(path).completeBaseName();
    });
    const QStringList files = {touch("a.mp3"), touch("bad.mp3"), touch("c.mp3")};
    fillRows({"x", "y"});
    EXPECT_EQ(RunAddToCatalog(runner(), sg, files, 2), 1);
    EXPECT_EQ(titles(), (QStringList {"x", "a", "y"})); // no empty rows are left behind

    // The first file of an empty catalog fails: the catalog keeps its empty placeholder row.
    sg.setRowCount(1);
    sg.setRowCount(2);
    EXPECT_EQ(RunAddToCatalog(runner(), sg, {touch("bad.mp3"), files.at(2)}, 1), 0);
    EXPECT_EQ(sg.rowCount(), 2);
    EXPECT_EQ(titles(), QStringList {""});

    RunImportPlaylistFiles(runner(), sg, tmp.path() + QStringLiteral("/p.m3u"),
                           {QStringLiteral("a.mp3"), QStringLiteral("bad.mp3"), QStringLiteral("c.mp3")}, 0, false);
    EXPECT_EQ(titles(), (QStringList {"a", "c"}));
}

TEST_F(AddJobs, Job1OneFileSeveralFilesAndFolders)
{
    const QString a = touch("a.mp3");
    RunDropFiles(runner(), sg, {a});
    EXPECT_EQ(titles(), QStringList {"a"}); // into the placeholder row

    // Two files and a folder: the files first in drop order, then the folder's files folder by
    // folder in sorted order (nested folders included, case-insensitive).
    touch("dir/Zed.ogg");
    touch("dir/alpha.MP3");
    touch("dir/notes.txt");
    touch("dir/B/inner.flac");
    touch("dir/a/first.wv");
    const QString c = touch("c.wma");
    const QString b = touch("b.mp3");
    const QString text = touch("readme.txt");
    RunDropFiles(runner(), sg, {c, tmp.path() + QStringLiteral("/dir"), text, b});
    EXPECT_EQ(titles(), (QStringList {"a", "c", "b", "alpha", "Zed", "first", "inner"}));
    EXPECT_EQ(ui.caption().left(16), QStringLiteral("Scanning Tags..."));
    EXPECT_TRUE(ui.cancelEnabled);
    EXPECT_FALSE(ui.marquee);
}

TEST_F(AddJobs, Job1SingleFolderAndEmptyFolder)
{
    touch("one/sub/deeper/x.ape");
    touch("one/y.mpc");
    touch("empty/nothing.txt");
    RunDropFiles(runner(), sg, {tmp.path() + QStringLiteral("/empty")});
    EXPECT_EQ(sg.rowCount(), 2);
    EXPECT_TRUE(sg.isCellEmpty(ColFilePath, 1));
    RunDropFiles(runner(), sg, {tmp.path() + QStringLiteral("/one/")});
    EXPECT_EQ(titles(), (QStringList {"y", "x"}));
}

TEST_F(AddJobs, Job1TwoFoldersGiveEachNestedFileOneRow)
{
    touch("A/nested/x.mp3");
    touch("B/y.mp3");
    RunDropFiles(runner(), sg, {tmp.path() + QStringLiteral("/B"), tmp.path() + QStringLiteral("/A")});
    EXPECT_EQ(titles(), (QStringList {"x", "y"})); // folder by folder in sorted folder order
}

TEST_F(AddJobs, Job1UnsupportedSingleFile)
{
    const QString text = touch("list.wpl");
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Unsupported file format"), Dialogs::Ok);
        RunDropFiles(runner(), sg, {text});
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages().first().icon, Dialogs::Icon::Error);
    }
    EXPECT_EQ(sg.rowCount(), 2);
    EXPECT_TRUE(sg.isCellEmpty(ColFilePath, 1));
    // With an audio file: only that is added, silently.
    RunDropFiles(runner(), sg, {text, touch("s.mp3")});
    EXPECT_EQ(titles(), QStringList {"s"});
}

TEST_F(AddJobs, Job1SkipsSpecialFilesAndDropsLongNamesWhole)
{
    const QString fifo = tmp.path() + QStringLiteral("/pipe.mp3");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString longName = QStringLiteral("deep");
    for (int i = 0; i < 6; ++i)
        longName += QLatin1Char('/') + QString(60, QLatin1Char('n' + i));
    const QString deep = touch(longName + QStringLiteral("/long.mp3"));
    ASSERT_GT(deep.size(), 260);
    RunDropFiles(runner(), sg, {fifo, deep});
    EXPECT_EQ(titles(), QStringList {"long"});
    EXPECT_EQ(sg.cell(ColFilePath, 1) + sg.cell(ColFileName, 1), deep);
}

TEST_F(AddJobs, Job1LetsMessagesThroughWhileItListsADroppedTree)
{
    // One dropped folder of 13 folders (itself, 6 below it and one below each of those), none with
    // an audio file: the listing is all the job does, and every folder read takes a gap of time.
    for (int i = 0; i < 6; ++i)
        touch(QStringLiteral("tree/f%1/sub/notes.txt").arg(i));
    step = PumpGapMs;
    runner().setLastPumpTime(clockMs);
    RunDropFiles(runner(), sg, {tmp.path() + QStringLiteral("/tree")});
    EXPECT_GE(pumps, 13);
    EXPECT_EQ(sg.rowCount(), 2); // nothing added
}

TEST_F(AddJobs, Job1ThroughTheRunnerReleasesTheDrop)
{
    fillRows({"x"});
    ProcessParam.ProgressJob = ProgressJobCode::DropFiles;
    ProcessParam.DropHandle = {touch("a.mp3"), touch("b.mp3")};
    EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Completed);
    EXPECT_EQ(titles(), (QStringList {"x", "a", "b"}));
    EXPECT_TRUE(ProcessParam.DropHandle.isEmpty());
}

TEST_F(AddJobs, Job3WritesThePlaylistEntriesFromRowOne)
{
    const QString a = touch("music/a.mp3");
    touch("music/b.mp3");
    const QString playlist = tmp.path() + QStringLiteral("/lists/x.m3u");
    const QStringList lines = {QStringLiteral("#EXTINF:1,A"),       QStringLiteral("../music/a.mp3"),
                               QStringLiteral("#EXTINF:1,Missing"), QStringLiteral("../music/gone.mp3"),
                               QStringLiteral("#EXTINF:1,B"),       QStringLiteral("../music/b.mp3")};
    fillRows({"old"});
    RunImportPlaylistFiles(runner(), sg, playlist, lines, 2, false);
    // The missing file gets the row of a missing file: its name and folder, no tag read.
    EXPECT_EQ(titles(), (QStringList {"a", "", "b"}));
    EXPECT_EQ(column(ColFileName), (QStringList {"a.mp3", "gone.mp3", "b.mp3"}));
    EXPECT_EQ(sg.cell(ColFilePath, 1) + sg.cell(ColFileName, 1), a);

    RunImportPlaylistFiles(runner(), sg, playlist, lines, 2, true);
    EXPECT_EQ(titles(), (QStringList {"a", "b"}));

    // Nothing that exists: only the header is left.
    RunImportPlaylistFiles(runner(), sg, playlist, {QStringLiteral("nope.mp3")}, 0, true);
    EXPECT_EQ(sg.rowCount(), 1);
}

TEST_F(AddJobs, Job3WritesTheRowOfALongEntryAPieceAtATime)
{
    // An entry of a few mebibytes, too long for any file: the row of a missing file is written a
    // mebibyte at a time with the messages let through between the pieces; a Cancel there ends
    // the job without that row.
    constexpr qsizetype mebibytes = 5;
    const QString name = QString(mebibytes << 20, u'n') + QStringLiteral(".mp3");
    const QString playlist = tmp.path() + QStringLiteral("/x.m3u");
    step = PumpGapMs;
    fillRows({"old"});
    EXPECT_TRUE(RunImportPlaylistFiles(runner(), sg, playlist, {QStringLiteral("/m/") + name}, 0, false));
    ASSERT_EQ(sg.rowCount(), 2);
    EXPECT_TRUE(sg.cellView(ColFileName, 1) == name);
    EXPECT_EQ(sg.cell(ColFilePath, 1), QStringLiteral("/m/"));
    EXPECT_GE(pumps, mebibytes - 1);

    pumps = 0;
    onPump = [this] {
        if (pumps == 2)
            ProgressCancelled = true;
    };
    EXPECT_FALSE(RunImportPlaylistFiles(runner(), sg, playlist, {QStringLiteral("/m/") + name}, 0, false));
    EXPECT_EQ(sg.rowCount(), 1);
    onPump = {};
    ProgressCancelled = false;
}

TEST_F(AddJobs, Job3OneEntryShowsZeroPercentThenTheCommonEndSetsHundred)
{
    addJobHooks().playlistFileName = [this] { return tmp.path() + QStringLiteral("/x.wpl"); };
    ProcessParam.ProgressJob = ProgressJobCode::ImportPlaylistFiles;
    ProcessParam.FileList = {touch("one.mp3")};
    EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Completed);
    addJobHooks().playlistFileName = {};
    EXPECT_EQ(titles(), QStringList {"one"});
    EXPECT_EQ(ui.barHistory, QVector<int> {100});
}

TEST_F(AddJobs, Job1ErrorLeavesNoEmptyRow)
{
    SetCatalogTagReader([](const QString &path) {
        if (path.endsWith(QStringLiteral("bad.mp3")))
            throw std::runtime_error("unreadable");
        CurrentTags = StructTags();
        CurrentTags.Title = QFileInfo(path).completeBaseName();
    });
    // One file dropped on a filled catalog, then several: the failing file ends the job.
    fillRows({"x"});
    RunDropFiles(runner(), sg, {touch("bad.mp3")});
    EXPECT_EQ(titles(), QStringList {"x"});
    RunDropFiles(runner(), sg, {touch("a.mp3"), touch("bad.mp3"), touch("c.mp3")});
    EXPECT_EQ(titles(), (QStringList {"x", "a"}));
    for (int r = 1; r < sg.rowCount(); ++r)
        EXPECT_FALSE(sg.isCellEmpty(ColFilePath, r)) << r;
}

TEST_F(AddJobs, Job3KeepsNothingOfThePreviousFirstRow)
{
    fillRows({"old", "older"});
    sg.setCell(ColUserField, 1, QStringLiteral("note"));
    sg.setCell(ColRowMap, 1, QStringLiteral("7"));
    RunImportPlaylistFiles(runner(), sg, tmp.path() + QStringLiteral("/p.m3u"), {QStringLiteral("a.mp3")}, 0, false);
    EXPECT_EQ(column(ColFileName), QStringList {"a.mp3"});
    EXPECT_TRUE(sg.isCellEmpty(ColUserField, 1));
    EXPECT_TRUE(sg.isCellEmpty(ColRowMap, 1));
}

// A spreadsheet's own header: the columns named in another order than the catalog's.
const QByteArray SpreadsheetCsv =
    "Artist;Title;Album;Year;Genre;Comment;Composer;Original Artist;Copyright;URL;Encoder;Lyrics;Picture;"
    "Picture Text;Notes;Stars;Kbps;Location;Hz;Length;File Name;Folder;Size\r\n"
    "A;T;Al;1999;Rock;c;Co;;;;;;;;;;;/x/;;;a.mp3;/x/;1 MB\r\n";

// Every way a fresh catalog is made, after a CSV import of another header: the header row of the
// new catalog (and of its full copy) holds the catalog's captions in the current language, as
// opening a catalog and importing a playlist give it.
class FreshCatalogCaptions : public AddJobs {
protected:
    void SetUp() override
    {
        AddJobs::SetUp();
        CatalogSaved = true;
        FilterActive = false;
        folder = tmp.path() + QStringLiteral("/Music/");
        for (const char *name : {"Music/01 - One.mp3", "Music/02 - Two.ogg"})
            touch(QString::fromLatin1(name));
    }
    void TearDown() override
    {
        CatalogFileName.clear();
        SetLanguageIni(nullptr);
        AddJobs::TearDown();
    }

    // The spreadsheet imported: its header stands in the header row.
    void importSpreadsheet()
    {
        const QString csv = tmp.path() + QStringLiteral("/sheet.csv");
        testsupport::writeAll(csv, SpreadsheetCsv);
        CatalogSaved = true;
        ASSERT_TRUE(ImportCatalogFile(*TheCatalog(), csv, false));
        ASSERT_EQ(sg.cell(ColTrack, 0), QStringLiteral("Genre"));
        ASSERT_EQ(sg.cell(ColBitrate, 0), QStringLiteral("Location"));
        CatalogSaved = true; // no save question in the ways below
    }
    // The imported rows removed, the file's header left: an empty catalog.
    void emptyTheCatalog()
    {
        TheCatalog()->removeRowsQuiet(1, sg.rowCount() - 1);
        TheCatalog()->ensureDataRow();
        TheCatalog()->backupGrid();
        ASSERT_TRUE(CatalogDocument::IsEmptyCatalog(sg));
    }
    void expectCatalogCaptions(const StringGrid &grid, const char *which)
    {
        SCOPED_TRACE(which);
        for (int c = 0; c < ColFileDate; ++c)
            EXPECT_EQ(grid.cell(c, 0), CatalogColumnCaption(c)) << "column " << c;
    }

    testsupport::GtestDialogs dialogs; // no question is asked
    QString folder;
};

TEST_F(FreshCatalogCaptions, EveryNewCatalogTakesTheCatalogCaptionsInTheCurrentLanguage)
{
    struct Way {
        const char *name;
        bool fromEmptiedCatalog; // the imported rows removed first, the file's header kept
        std::function<void()> make;
        int rows; // catalog rows afterwards
    };
    const Way ways[] = {
        {"New Catalog scan", false,
         [this] {
             TfrmNewCatalog w;
             w.AddFolderToList(folder);
             w.btnScanClick();
             w.TimerCompleteTimer();
         },
         2},
        {"new empty catalog", false, [] { ASSERT_TRUE(TheCatalog()->newEmpty()); }, 0},
        {"files dropped on the emptied catalog", true, [this] { HandleDroppedFiles({folder}); }, 2},
        {"files added to the emptied catalog", true,
         [this] {
             EXPECT_EQ(RunAddToCatalog(runner(), sg, {folder + QStringLiteral("02 - Two.ogg")}, 1), 1);
             BackupGrid();
         },
         1},
        {"playlist imported", false,
         [this] {
             const QString m3u = tmp.path() + QStringLiteral("/list.m3u");
             testsupport::writeAll(m3u, (folder + QStringLiteral("01 - One.mp3\n")).toUtf8());
             EXPECT_EQ(ImportPlaylistIntoCatalog(*TheCatalog(), m3u, PlaylistImportMode::ScanTags, false, {}, {}).kind,
                       PlaylistImportResult::Imported);
         },
         1},
    };
    const QByteArray languages[] = {
        QByteArray(),
        "[ColumnsHeaders]\n1=Interpret\n2=Titel\n5=Titelnummer\n6=Stilrichtung\n16=Bitrate (kbit/s)\n19=Dateiname\n",
    };
    for (const QByteArray &language : languages) {
        SetLanguageIni(language.isEmpty() ? nullptr : TLanguageIni::fromBytes(language));
        if (!language.isEmpty()) {
            ASSERT_EQ(CatalogColumnCaption(ColGenre), QStringLiteral("Stilrichtung"));
        }
        for (const Way &way : ways) {
            SCOPED_TRACE(testing::Message() << way.name << (language.isEmpty() ? "" : ", German"));
            importSpreadsheet();
            if (way.fromEmptiedCatalog)
                emptyTheCatalog();
            way.make();
            EXPECT_EQ(CatalogDocument::ItemCount(sg), way.rows);
            expectCatalogCaptions(sg, "catalog");
            expectCatalogCaptions(sgtmp, "full copy");
        }
    }
}

// Files added to a catalog that has rows keep its header as it is: only a new catalog is the
// program's own.
TEST_F(FreshCatalogCaptions, AddingToAnImportedCatalogKeepsItsHeader)
{
    importSpreadsheet();
    HandleDroppedFiles({folder});
    EXPECT_EQ(CatalogDocument::ItemCount(sg), 3);
    EXPECT_EQ(sg.cell(ColTrack, 0), QStringLiteral("Genre"));
    EXPECT_EQ(RunAddToCatalog(runner(), sg, {folder + QStringLiteral("01 - One.mp3")}, 1), 1);
    EXPECT_EQ(sg.cell(ColBitrate, 0), QStringLiteral("Location"));
}

} // namespace

// Add Files of 600,000 files, whose rows take some 60 MiB at once (twice the room), in a child
// process whose address space is bounded a little above what it holds: the job stops with the
// message and the catalog as it was; a smaller add works after it.
TEST_F(AddJobs, Job6WithoutMemoryEnoughForItsRowsStopsWithTheMessageAndKeepsTheCatalog)
{
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    fillRows({QStringLiteral("old 1"), QStringLiteral("old 2"), QStringLiteral("old 3")});
    TheCatalog()->backupGrid();
    CatalogSaved = true;
    QStringList files;
    files.reserve(600000);
    for (int i = 0; i < 600000; ++i)
        files << QStringLiteral("/nowhere/%1.mp3").arg(i);
    ProcessParam.ProgressJob = ProgressJobCode::AddToCatalog;
    ProcessParam.FileList = std::exchange(files, {});
    ProcessParam.StartRow = 4;
    testsupport::boundAddressSpace(testsupport::BoundedRoom);
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("There is not enough memory to go on"), Dialogs::Ok);
        EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Failed);
    }
    EXPECT_EQ(titles(), (QStringList {"old 1", "old 2", "old 3"}));
    EXPECT_TRUE(CatalogSaved);
    EXPECT_FALSE(sg.isUpdating());
    ProcessParam.FileList = {touch(QStringLiteral("new.mp3"))};
    EXPECT_EQ(runner().runTick(), JobRunner::Outcome::Completed);
    EXPECT_EQ(titles(), (QStringList {"old 1", "old 2", "old 3", "new"}));
    EXPECT_FALSE(CatalogSaved);
}
