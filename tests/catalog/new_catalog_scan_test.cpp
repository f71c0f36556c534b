/*
 * Runs catalog scans over small folder trees in a temporary directory and checks the grid they
 * fill and the texts they report. A ScanRequest goes to ScanFolders, whose result counts the
 * header row as well as the files read. Complete takes that number with the same request, and only
 * then are the grid and the closing texts checked. Tag readers hand their result over through the
 * global records CurrentTags and CurrentHeaderInfo, and a stop is asked for through the global
 * ScanStopRequested. The fixture therefore resets the shared state around each test, and a
 * recording view stands in for a window.
 */
#include "catalog/new_catalog_scan.h"

#include "platform/string_grid.h"
#include "document/add_file_row.h"
#include "formats/catalog_columns.h"
#include "formats/cell_save_text.h"
#include "formats/spreadsheet_file.h"
#include "formats/spreadsheet_reader.h"
#include "document/catalog_document.h"
#include "support/test_support.h"
#include "support/workbook_fixtures.h"
#include "tags/tag_io.h"
#include "tags/tag_records.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Keeps each kind of message in its own list, in order of arrival. A test can check the first, the
// last or a passing text of one kind, but the order between two kinds is not recorded.
class RecordingView : public ScanView {
public:
    void setStatus1(const QString &text) override { status1 << text; }
    void setStatus2(const QString &text) override { status2 << text; }
    void setBarPosition(int percent) override { bar << percent; }
    void setBarRunning(bool running) override { barRunning << running; }
    void setAppTitle(const QString &text) override { titles << text; }
    void setTrayHint(const QString &text) override { hints << text; }

    QStringList status1, status2, titles, hints;
    QList<int> bar;
    QList<bool> barRunning;
};

// Fills the records from the file name only, so a scan of many files costs nothing.
void nameReader(const QString &path)
{
    // The records are global and still hold the previous file's values, so both are emptied before
    // the one field is set. Without this, a row could show data of the file read before it.
    ClearTagRecord();
    CurrentHeaderInfo = StructHeaderInfo();
    CurrentTags.Artist = QFileInfo(path).completeBaseName() + QStringLiteral(" artist");
}

// Holds the grid, the view and the pump counter that a scan refers to. They are members so that
// they outlive the scan object a test creates in its body.
class NewCatalogScanTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root;
    StringGrid sg;
    RecordingView view;
    int pumps = 0;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The trailing separator lets tests append relative names directly, and matches the form
        // in which the scan reports folders.
        root = dir.path() + QLatin1Char('/');
        CatalogDocument::InitCatalogGrid(sg);
        // The flag is global, so a stop left over from another test would otherwise reach this
        // one's scan.
        ScanStopRequested = false;
    }
    void TearDown() override
    {
        // A test may have installed a source that captures its fixture. It is replaced before the
        // fixture is destroyed, so no later call can reach a dead object.
        SetVolumeRootsSource({});
        ScanStopRequested = false;
    }
    // Creates an empty file together with its parent folders. A failed ASSERT here returns from
    // this helper only; the calling test goes on.
    void touch(const QString &rel)
    {
        QDir().mkpath(QFileInfo(root + rel).path());
        QFile f(root + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    static ScanRequest request(const QStringList &folders, bool subDirs = true)
    {
        ScanRequest r;
        r.folders = folders;
        r.includeSubDirs = subDirs;
        // Every file type is switched on, so a file is left out of a scan here because its
        // extension is not a catalog type, not because of a type option.
        r.formats.fill(true);
        return r;
    }
    // Builds a scan whose refresh interval is fixed at 10 files and whose pump only counts, so
    // results do not depend on timing or on waiting events. The pump captures the fixture and not
    // the local scan, so it stays valid when the scan is returned by value.
    NewCatalogScan makeScan()
    {
        NewCatalogScan scan(sg, view);
        scan.setPump([this] { ++pumps; });
        scan.setInterval([] { return 10; });
        scan.setTagReader(nameReader);
        return scan;
    }
    QStringList column(int col) const
    {
        QStringList out;
        // Starts at 1 because row 0 is the header, which holds data about the catalog rather than
        // about a file.
        for (int r = 1; r < sg.rowCount(); ++r)
            out << sg.cell(col, r);
        return out;
    }
};

TEST(NewCatalogScanTexts, StatusTitleAndHint)
{
    EXPECT_EQ(ScanCounterText(QStringLiteral("Tags Extraction..."), 0, 250),
              QStringLiteral("Tags Extraction... [0/250]"));
    EXPECT_EQ(ScanTitleText(37, QStringLiteral("% Scan complete")), QStringLiteral("37% Scan complete - Quavrel"));
    EXPECT_EQ(ScanTrayHintText(37, QStringLiteral("% Scan complete")), QStringLiteral("Quavrel - 37% Scan complete"));
    // The percentage is index * 101 / total in whole numbers, so the last index reaches 100: 249 *
    // 101 / 250 = 100.596, cut to 100. For index 92 it is 37.168, cut to 37.
    EXPECT_EQ(ScanPercent(249, 250), 100);
    EXPECT_EQ(ScanPercent(0, 250), 0);
    EXPECT_EQ(ScanPercent(92, 250), 37);
    // Only a count of exactly one takes the singular wording; zero uses the plural form. The
    // second argument does not show up in these texts.
    EXPECT_EQ(ScanFoldersText(1, 1), QStringLiteral("Scanned 1 Folder"));
    EXPECT_EQ(ScanFoldersText(0, 3), QStringLiteral("0 Folders Scanned"));
    EXPECT_EQ(ScanFoldersText(7, 9), QStringLiteral("7 Folders Scanned"));
    EXPECT_EQ(ScanGotTagsText(39), QStringLiteral("Got Tags from 39 Files"));
}

TEST_F(NewCatalogScanTest, OverlappingRootsGiveEachFolderOnce)
{
    touch("Music/a.mp3");
    touch("Music/Rock/b.mp3");
    touch("Music/Rock/Live/c.mp3");
    touch("Other/d.mp3");
    // Music covers Rock, which is listed before it and again at the end, yet Rock appears once and
    // in its place below Music. The entry given without a separator comes back with one.
    const QStringList withSubs = ScanRootList(
        request({root + "Music/Rock/", root + "Music", root + "Other/", root + "Music/Rock/"}));
    EXPECT_EQ(withSubs,
              (QStringList {root + "Music/", root + "Music/Rock/", root + "Music/Rock/Live/", root + "Other/"}));
    // Without sub-folders only the listed folders are read, each once.
    EXPECT_EQ(ScanRootList(request({root + "Music/Rock/", root + "Music/", root + "Music/Rock"}, false)),
              (QStringList {root + "Music/Rock/", root + "Music/"}));
}

TEST_F(NewCatalogScanTest, AllDisksWalkTheVolumeRootsButNotTheirOwnFiles)
{
    touch("disk/top.mp3");
    touch("disk/Music/a.mp3");
    touch("disk/Music/Rock/b.mp3");
    touch("disk/inner/c.mp3");
    // Names two volume roots, one inside the other, so the walk stays within the temporary
    // directory instead of going over the machine's disks.
    SetVolumeRootsSource([this] { return QStringList {root + "disk/", root + "disk/inner/"}; });
    ScanRequest r = request({root + "disk/Music/"});
    r.scanComputer = true;
    // disk/ itself is missing from the list, which is why top.mp3 gets no row. disk/inner/ is a
    // volume root too, but it is also a sub-folder of disk/ and so is still read. disk/Music/ is
    // requested as well as found by the walk, and appears once.
    EXPECT_EQ(ScanRootList(r), (QStringList {root + "disk/inner/", root + "disk/Music/", root + "disk/Music/Rock/"}));

    NewCatalogScan scan = makeScan();
    const int rows = scan.ScanFolders(r);
    scan.Complete(rows, r);
    // Rows follow the folder order above, so c.mp3 from inner/ comes before the files of Music/.
    EXPECT_EQ(column(ColFileName), (QStringList {"c.mp3", "a.mp3", "b.mp3"}));
}

TEST_F(NewCatalogScanTest, ScanOf250FilesShowsCounterPercentAndEnds)
{
    // Three padded digits make name order equal to number order, so f000 must land in row 1 and
    // f249 in row 250.
    for (int i = 0; i < 250; ++i)
        touch(QStringLiteral("One/f%1.mp3").arg(i, 3, 10, QLatin1Char('0')));
    touch("One/skip.txt");
    // In the header row this column holds the scanned root folder, not a date. The reset must
    // leave it alone, because a scan without folders keeps the earlier root.
    sg.setCell(ColFileDate, 0, QStringLiteral("/old/"));
    NewCatalogScan::ResetGrid(sg, {6, 7});
    EXPECT_EQ(sg.cell(ColFileDate, 0), QStringLiteral("/old/")); // header row kept
    EXPECT_TRUE(sg.isHiddenColumn(6));
    EXPECT_TRUE(sg.isHiddenColumn(ColFileDate));

    const ScanRequest r = request({root + "One"}, false);
    NewCatalogScan scan = makeScan();
    const int rows = scan.ScanFolders(r);
    // 250 files plus the header row; skip.txt is not counted.
    EXPECT_EQ(rows, 251);
    EXPECT_TRUE(view.status1.contains(QStringLiteral("Tags Extraction... [0/250]")));
    EXPECT_EQ(view.status1.first(), QStringLiteral("Making List of Files..."));
    EXPECT_EQ(view.status1.last(), QStringLiteral("Scanned 1 Folder"));
    EXPECT_EQ(view.status2.first(), root + "One/");
    // Reached at file index 92, the first one whose percentage is 37; index 91 still gives 36.
    EXPECT_TRUE(view.titles.contains(QStringLiteral("37% Scan complete - Quavrel")));
    EXPECT_EQ(view.titles.last(), QStringLiteral("100% Scan complete - Quavrel"));
    EXPECT_EQ(view.hints.last(), QStringLiteral("Quavrel - 100% Scan complete"));
    EXPECT_EQ(view.bar.last(), 100);
    EXPECT_EQ(view.barRunning, (QList<bool> {true, false}));
    // Pumps: the folder change, every tenth file, every new percentage.
    EXPECT_GT(pumps, 100);

    scan.Complete(rows, r);
    // Complete ends with an empty title, not with a program title of its own; the view has to turn
    // that into its normal one.
    EXPECT_EQ(view.titles.last(), QString());
    EXPECT_EQ(view.hints.last(), QStringLiteral("Quavrel"));
    EXPECT_EQ(view.status2.last(), QStringLiteral("Got Tags from 250 Files"));
    EXPECT_EQ(sg.rowCount(), 251);
    EXPECT_EQ(sg.cell(ColFileName, 1), QStringLiteral("f000.mp3"));
    EXPECT_EQ(sg.cell(ColArtist, 250), QStringLiteral("f249 artist"));
    EXPECT_EQ(sg.cell(ColFilePath, 250), root + "One/");
    EXPECT_EQ(sg.cell(ColFileDate, 0), root + "One/");
    // This request leaves sub-folders out and the mark stays empty. The tests here that check this
    // cell after a scan with sub-folders find "+" in it, including the one that finds no file.
    EXPECT_EQ(sg.cell(ColEditedMark, 0), QString());
}

TEST_F(NewCatalogScanTest, StopDuringTheFortiethFileDropsItsRow)
{
    for (int i = 0; i < 100; ++i)
        touch(QStringLiteral("A/f%1.mp3").arg(i, 3, 10, QLatin1Char('0')));
    NewCatalogScan scan = makeScan();
    int reads = 0;
    // Replaces the reader set by makeScan. It fills the records before it raises the flag, so the
    // 40th file has been read in full and is dropped only because of the stop.
    scan.setTagReader([&reads](const QString &path) {
        nameReader(path);
        if (++reads == 40)
            ScanStopRequested = true; // pressed at a pump while file index 39 is read
    });
    const ScanRequest r = request({root + "A/"});
    const int rows = scan.ScanFolders(r);
    // The third argument supplies the number of files found, from which the closing text gets its
    // "of 100".
    scan.Complete(rows, r, scan.fileCount());
    EXPECT_EQ(reads, 40);
    // Header plus 39 files: 40 were read, and the one in hand at the stop has no row.
    EXPECT_EQ(sg.rowCount(), 40);
    EXPECT_EQ(view.status2.last(), QStringLiteral("Stopped: Got Tags from 39 of 100 Files"));
    EXPECT_EQ(sg.cell(ColEditedMark, 0), QStringLiteral("+"));
}

TEST_F(NewCatalogScanTest, WithoutAPumpHandedInItLetsTheEventsThroughOnceAGapHasPassed)
{
    // A click on Stop waits among the program's events from the 50th file on. The scan's own pump
    // lets it through at the next pump point once PumpGapMs have passed (each reading of the clock
    // a gap later), and the scan ends there; while no time passes it lets nothing through after
    // its first pump, and reads every file.
    for (int i = 0; i < 200; ++i)
        touch(QStringLiteral("A/f%1.mp3").arg(i, 3, 10, QLatin1Char('0')));
    for (const bool timePasses : {true, false}) {
        SCOPED_TRACE(timePasses);
        ScanStopRequested = false;
        // Built directly and not through makeScan, which would install the counting pump and so
        // hide the scan's own one.
        NewCatalogScan scan(sg, view);
        scan.setInterval([] { return 10; });
        qint64 now = 0;
        // With timePasses each reading moves the clock on by a full gap, so every pump point finds
        // the gap over. Otherwise the clock stays at 0 and no gap ever ends.
        scan.setClock([&] { return timePasses ? now += PumpGapMs : now; });
        int reads = 0, readsAtStop = -1;
        scan.setTagReader([&](const QString &path) {
            nameReader(path);
            if (++reads == 50)
                QMetaObject::invokeMethod(
                    qApp,
                    [&] {
                        readsAtStop = reads;
                        ScanStopRequested = true;
                    },
                    Qt::QueuedConnection);
        });
        const ScanRequest r = request({root + "A/"});
        const int rows = scan.ScanFolders(r);
        const int readsAtEnd = reads;
        // The queued call refers to locals of this loop pass, so it has to be delivered before the
        // pass ends. It also raises the stop flag, which the start of the next pass clears.
        QCoreApplication::processEvents(); // the click, when the scan left it waiting
        if (timePasses) {
            EXPECT_GE(readsAtStop, 50);
            EXPECT_LE(readsAtStop, 52);
            EXPECT_EQ(readsAtEnd, readsAtStop);
            // With N files read, N - 1 have a row, and the header brings the number back to N.
            EXPECT_EQ(rows, readsAtStop); // the file in hand when Stop came has no row
        } else {
            EXPECT_EQ(readsAtEnd, 200);
            EXPECT_EQ(rows, 201);
        }
    }
}

TEST_F(NewCatalogScanTest, NothingFoundLeavesOneBlankRowAndKeepsTheOldRootWithoutFolders)
{
    sg.setCell(ColFileDate, 0, QStringLiteral("/previous/"));
    // An empty set of volumes gives an all-disks scan nothing to walk, whatever machine the test
    // runs on.
    SetVolumeRootsSource([] { return QStringList(); });
    ScanRequest r = request({});
    r.scanComputer = true;
    NewCatalogScan scan = makeScan();
    const int rows = scan.ScanFolders(r);
    scan.Complete(rows, r);
    // The grid does not shrink to its header alone: one blank data row stays, so a row count of 2
    // does not prove that a file was found.
    EXPECT_EQ(sg.rowCount(), 2);
    EXPECT_EQ(sg.cell(ColFilePath, 1), QString());
    // The request names no folder, so there is no new root to put into the header and the earlier
    // one stays.
    EXPECT_EQ(sg.cell(ColFileDate, 0), QStringLiteral("/previous/"));
    EXPECT_EQ(sg.cell(ColEditedMark, 0), QStringLiteral("+"));
    EXPECT_EQ(view.status2.last(), QStringLiteral("Got Tags from 0 Files"));
    EXPECT_EQ(view.status1.last(), QStringLiteral("Scanned 1 Folder")); // an empty root list counts as one
}

TEST_F(NewCatalogScanTest, FileDeletedBeforeItsReadingKeepsARowWithoutDateAndTheScanGoesOn)
{
    touch("D/a.mp3");
    touch("D/b.mp3");
    touch("D/c.mp3");
    NewCatalogScan scan = makeScan();
    // Deletes b.mp3 while a.mp3 is being read. The file list is complete by then, so the scan
    // still comes to b.mp3; nameReader works from the path alone and does not notice the loss.
    scan.setTagReader([this](const QString &path) {
        if (path.endsWith(QLatin1String("a.mp3")))
            QFile::remove(root + "D/b.mp3");
        nameReader(path);
    });
    const ScanRequest r = request({root + "D/"});
    const int rows = scan.ScanFolders(r);
    scan.Complete(rows, r);
    ASSERT_EQ(sg.rowCount(), 4);
    EXPECT_EQ(column(ColFileName), (QStringList {"a.mp3", "b.mp3", "c.mp3"}));
    EXPECT_EQ(sg.cell(ColFilePath, 2), root + "D/");
    // Row 2 is b.mp3: its name and folder come from the list, while the date needs the file
    // itself. Row 3 shows that the gap does not carry over to the next file.
    EXPECT_TRUE(sg.cell(ColFileDate, 2).isEmpty());
    EXPECT_FALSE(sg.cell(ColFileDate, 3).isEmpty());
}

TEST_F(NewCatalogScanTest, FolderCounterCountsFoldersThatHeldFiles)
{
    touch("M/a.mp3");
    touch("M/x/b.mp3");
    touch("M/y/empty.txt");
    touch("M/z/c.ogg");
    const ScanRequest r = request({root + "M/"});
    NewCatalogScan scan = makeScan();
    scan.ScanFolders(r);
    // M/, M/x/ and M/z/ count. M/y/ holds only a text file, so it is neither counted nor announced
    // in the second status line.
    EXPECT_EQ(scan.folderCounter(), 3);
    EXPECT_EQ(view.status1.last(), QStringLiteral("3 Folders Scanned"));
    EXPECT_EQ(view.status2.mid(0, 3), (QStringList {root + "M/", root + "M/x/", root + "M/z/"}));
}

TEST_F(NewCatalogScanTest, ScanOfTheCommittedFixturesWritesTheRowWriterRows)
{
    const QDir fixtures(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio")));
    // The scan must give its rows in this same order, by name without regard to case. Each file in
    // the fixture folder also has to be of a type the scan takes, or the row count below no longer
    // fits.
    const QStringList names = fixtures.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    ASSERT_FALSE(names.isEmpty());
    QDir().mkpath(root + "fx/sub");
    for (const QString &n : names)
        ASSERT_FALSE(testsupport::copyInto(fixtures.filePath(n), dir, QStringLiteral("fx/") + n).isEmpty());
    ASSERT_TRUE(QFile::copy(fixtures.filePath("tagged.ogg"), root + "fx/sub/Again.ogg"));

    const ScanRequest r = request({root + "fx"});
    // Keeps the scan's own tag reader, so real tags are read here; only the pump is replaced, by
    // one that does nothing.
    NewCatalogScan scan(sg, view);
    scan.setPump([] {});
    const int rows = scan.ScanFolders(r);
    scan.Complete(rows, r);

    // One row for each fixture, one for Again.ogg in the sub-folder, and the header.
    ASSERT_EQ(sg.rowCount(), names.size() + 2);
    QStringList expectedNames = names;
    expectedNames << QStringLiteral("Again.ogg");
    EXPECT_EQ(column(ColFileName), expectedNames);

    // Each row is exactly what the catalog row writer stores for that file.
    StringGrid expected;
    CatalogDocument::InitCatalogGrid(expected);
    for (int row = 1; row < sg.rowCount(); ++row) {
        const QString path = sg.cell(ColFilePath, row) + sg.cell(ColFileName, row);
        // Fills the global records that the next line passes on, so the two calls must stay in
        // this order. Row 1 of the expected grid is reused for each file.
        ReadTagsByExtension(path);
        WriteCatalogRow(expected, 1, path, CurrentTags, CurrentHeaderInfo);
        EXPECT_EQ(sg.rowCells(row, CatalogColumnCount), expected.rowCells(1, CatalogColumnCount)) << path.toStdString();
        EXPECT_FALSE(sg.cell(ColFileDate, row).isEmpty());
    }
    auto artistOf = [&](const QString &name) {
        // Names start at index 0 and data rows at 1. A name that is not in the list gives -1 + 1 =
        // 0, the header row.
        const int row = static_cast<int>(expectedNames.indexOf(name)) + 1;
        return sg.cell(ColArtist, row);
    };
    EXPECT_EQ(artistOf("id3v1.mp3"), QStringLiteral("V1 Artist"));
    EXPECT_EQ(artistOf("id3v2.mp3"), QStringLiteral("V2 Artist"));
    EXPECT_EQ(artistOf("tagged.flac"), QStringLiteral("Flac Artist"));
    EXPECT_EQ(artistOf("tagged.ogg"), QStringLiteral("Ogg Artist"));
    EXPECT_EQ(artistOf("Again.ogg"), QStringLiteral("Ogg Artist"));
    EXPECT_EQ(artistOf("tagged.wma"), QStringLiteral("Wma Artist"));
    EXPECT_EQ(artistOf("tagged.m4a"), QStringLiteral("Mp4 Artist"));
    EXPECT_EQ(sg.cell(ColFilePath, static_cast<int>(expectedNames.size())), root + "fx/sub/");
    EXPECT_EQ(sg.cell(ColFileDate, 0), root + "fx/");
}

} // namespace

// Tags may hold characters XML 1.0 has no place for: a catalog made from them is exported to a
// workbook that our import gives back whole and that openpyxl opens, every other cell as it was.
TEST_F(NewCatalogScanTest, TagsWithCharactersXmlCannotHoldGoIntoAWorkbookEveryReaderOpens)
{
    // The tags are written with mutagen and the workbook is checked with openpyxl, so without
    // either module the test is skipped rather than failed.
    if (!testsupport::mutagenAvailable() || !testsupport::openpyxlAvailable())
        GTEST_SKIP() << "python3-mutagen and python3-openpyxl are needed";
    const QDir fixtures(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio")));
    QDir().mkpath(root + "fx");
    for (const char *name : {"a.mp3", "b.mp3"})
        ASSERT_TRUE(QFile::copy(fixtures.filePath(QStringLiteral("id3v2.mp3")), root + "fx/" + name));
    // UTF-8 and UTF-16 frames.
    testsupport::runPython(QStringLiteral(R"(import sys
from mutagen.id3 import ID3, TIT2, TPE1, COMM
a = ID3(sys.argv[1] + '/a.mp3')
a.add(TIT2(encoding=3, text='Song \ufffe one'))
a.add(TPE1(encoding=1, text='Artist \uffff'))
a.save()
b = ID3(sys.argv[1] + '/b.mp3')
b.add(TIT2(encoding=1, text='\uffffPlain\ufffe'))
b.add(COMM(encoding=3, lang='eng', desc='', text='x_x0041_y'))
b.save()
)"),
                           {root + "fx"});
    const ScanRequest r = request({root + "fx"});
    NewCatalogScan scan(sg, view);
    scan.setPump([] {});
    scan.Complete(scan.ScanFolders(r), r);
    // Makes sure the characters came through tag reading into the grid. If they were lost here,
    // the export checks below would pass without testing anything.
    ASSERT_EQ(column(ColTitle), QStringList({QStringLiteral("Song \uFFFE one"), QStringLiteral("\uFFFFPlain\uFFFE")}));
    ASSERT_EQ(column(ColArtist).value(0), QStringLiteral("Artist \uFFFF"));

    const QString book = dir.filePath(QStringLiteral("catalog.xlsx"));
    const FileResult written = SaveToXLS(sg, book);
    ASSERT_TRUE(written) << written.error.toStdString();
    StringGrid back;
    CatalogDocument::InitCatalogGrid(back);
    const FileResult read = LoadFromXLS(back, book);
    ASSERT_TRUE(read) << read.error.toStdString();
    ASSERT_EQ(back.rowCount(), sg.rowCount());
    // Lists the columns that the workbook holds. The import is compared by grid column, the
    // openpyxl rows by position in this list.
    const QVector<int> shown = SavedColumns(sg);
    for (int row = 0; row < sg.rowCount(); ++row)
        for (const int col : shown)
            EXPECT_EQ(back.cell(col, row), QString(sg.cell(col, row)).remove(u'\r')) << row << " " << col;

    // A second reader checks that the workbook is well formed for others too, which our own import
    // could not show.
    const QList<QStringList> rows = testsupport::openpyxlRows(book);
    ASSERT_EQ(rows.size(), sg.rowCount());
    for (int row = 0; row < sg.rowCount(); ++row)
        for (int i = 0; i < shown.size(); ++i) {
            const QString cell = QString(sg.cell(shown[i], row)).remove(u'\r');
            // Cells with these characters, or with text that looks like a workbook escape such as
            // _x0041_, may be stored in escaped form, so their openpyxl value is not compared. The
            // import loop above has already checked them.
            if (!cell.contains(QChar(0xFFFE)) && !cell.contains(QChar(0xFFFF))
                && !cell.contains(QStringLiteral("_x"))) {
                // value(i) gives an empty string past the end of a short row, so blank cells at
                // the end of a row still compare as equal.
                EXPECT_EQ(rows[row].value(i), cell) << row << " " << i;
            }
        }
}
