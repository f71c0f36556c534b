/*
 * Exercises ExplorerModel, which presents the flat rows of a catalog grid as drives, folders and
 * files to walk through. The tests fill a StringGrid, build a model over it, move with calls such
 * as showRoot, showFolder, open, back or up, and compare the address, captions, selection and
 * enabled moves. Some hand item indexes to collect and check the file paths it gathers. The model
 * keeps reading the grid it was built on, so rows changed between calls show in the next one.
 */
#include "views/explorer_model.h"

#include "views/text_rules.h"
#include "views_fixture.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QSet>

namespace {

// Folders and drives are put in brackets, so one string list comparison checks order, caption and
// kind together.
QStringList captions(const ExplorerModel &m)
{
    QStringList out;
    for (const ExplorerItem &i : m.items())
        out << (i.isFolder() ? QStringLiteral("[") + i.caption + QStringLiteral("]") : i.caption);
    return out;
}

int indexOf(const ExplorerModel &m, const QString &caption)
{
    for (int i = 0; i < m.items().size(); ++i)
        if (m.items()[i].caption == caption)
            return i;
    return -1;
}

class Explorer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default locale belongs to the whole process and stays set after the test; fixing it
        // keeps results from varying between machines.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Tests rely on these row numbers, counted from 1: r1.mp3 is 1, top.mp3 3, l1.mp3 4,
        // r2.flac 5 and h.ogg 6. Rock and Rockabilly begin alike, so a folder match that ignored
        // the slash would mix them up.
        FillCatalog(sg, {FileRow("/music/Rock/", "r1.mp3"), FileRow("/music/Rockabilly/", "b1.mp3"),
                         FileRow("/music/", "top.mp3"), FileRow("/music/Rock/Live/", "l1.mp3"),
                         FileRow("/music/Rock/", "r2.flac"), FileRow("/home/x/", "h.ogg")});
    }
    StringGrid sg;
};

} // namespace

TEST_F(Explorer, OneDriveRootAndFolderListing)
{
    ExplorerModel m(sg);
    m.showRoot();
    // Every path begins with "/", so there is one drive and the root is that drive's own folder
    // rather than a drive list.
    EXPECT_EQ(m.address(), QStringLiteral("/"));
    EXPECT_EQ(captions(m), (QStringList {"[home]", "[music]"}));
    EXPECT_FALSE(m.upEnabled());
    m.showFolder(QStringLiteral("/music/"));
    EXPECT_EQ(captions(m), (QStringList {"[Rock]", "[Rockabilly]", "top.mp3"}));
    m.showFolder(QStringLiteral("/music/Rock/"), QStringLiteral("r2.flac"));
    EXPECT_EQ(captions(m), (QStringList {"[Live]", "r1.mp3", "r2.flac"}));
    // The second argument names the item to select: r2.flac is at index 2, after [Live] and
    // r1.mp3.
    EXPECT_EQ(m.selectedItem(), 2);
    EXPECT_TRUE(m.upEnabled());
}

TEST_F(Explorer, HistoryAsStepsOfOpenBackForwardUp)
{
    ExplorerModel m(sg);
    m.showRoot();
    // Each step starts from the state left by the one before, so the order of the table matters.
    // Going up to the root leaves back and forward disabled, whereas going back to it keeps
    // forward enabled. After back or up the folder just left is selected; forward into
    // /music/Rock/ selects Live, opened there earlier.
    struct Step {
        const char *action; // "open X", "back", "forward", "up"
        const char *address;
        const char *selected; // caption of the selected item, "" for none
        bool back, forward, up;
    } steps[] = {
        {"open music", "/music/", "", true, false, true},
        {"open Rock", "/music/Rock/", "", true, false, true},
        {"open Live", "/music/Rock/Live/", "", true, false, true},
        {"back", "/music/Rock/", "Live", true, true, true},
        {"back", "/music/", "Rock", true, true, true},
        {"forward", "/music/Rock/", "Live", true, true, true},
        {"forward", "/music/Rock/Live/", "", true, false, true},
        {"up", "/music/Rock/", "Live", true, false, true},
        {"up", "/music/", "Rock", true, false, true},
        {"up", "/", "music", false, false, false},
        {"open music", "/music/", "", true, false, true},
        {"back", "/", "music", false, true, false},
        {"forward", "/music/", "", true, false, true},
    };
    for (const Step &s : steps) {
        const QString action = QString::fromLatin1(s.action);
        if (action.startsWith(QLatin1String("open ")))
            m.open(indexOf(m, action.mid(5)));
        else if (action == QLatin1String("back"))
            m.back();
        else if (action == QLatin1String("forward"))
            m.forward();
        else
            m.up();
        SCOPED_TRACE(s.action);
        EXPECT_EQ(m.address(), QString::fromLatin1(s.address));
        const int sel = m.selectedItem();
        EXPECT_EQ(sel < 0 ? QString() : m.items()[sel].caption, QString::fromLatin1(s.selected));
        EXPECT_EQ(m.backEnabled(), s.back);
        EXPECT_EQ(m.forwardEnabled(), s.forward);
        EXPECT_EQ(m.upEnabled(), s.up);
    }
}

TEST_F(Explorer, SeveralDrives)
{
    // Moves row 6, h.ogg, from /home/x/ to a second drive, which makes the root a drive list
    // titled with rootText.
    sg.setCell(ColFilePath, 6, QStringLiteral("D:/old/"));
    ExplorerModel m(sg);
    m.rootText = QStringLiteral("Local Catalog");
    m.showRoot();
    EXPECT_EQ(m.address(), QStringLiteral("Local Catalog"));
    EXPECT_EQ(captions(m), (QStringList {"[/]", "[D:]"}));
    m.open(1);
    EXPECT_EQ(m.address(), QStringLiteral("D:/"));
    EXPECT_EQ(captions(m), (QStringList {"[old]"}));
    EXPECT_TRUE(m.upEnabled());
    m.up();
    EXPECT_EQ(m.address(), QStringLiteral("Local Catalog"));
    EXPECT_EQ(m.items()[m.selectedItem()].caption, QStringLiteral("D:"));
    QStringList list;
    // Index 1 is D: in the drive list, so everything beneath the drive is gathered; with the third
    // argument false, paths carry no row number.
    EXPECT_EQ(m.collect({1}, list, false, false, false), 1);
    EXPECT_EQ(list, (QStringList {"D:/old/h.ogg"}));
}

TEST_F(Explorer, CollectorFolderFirstThenFilesAndNoSiblings)
{
    ExplorerModel m(sg);
    m.showFolder(QStringLiteral("/music/"));
    QStringList list;
    // [Rock], [Rockabilly], top.mp3: select Rock and top.mp3.
    EXPECT_EQ(m.collect({0, 2}, list, true, false, false), 4);
    // The number after each bar is the grid row. Rock gives rows 1, 4 and 5, its sub-folder Live
    // included, in catalog order; top.mp3 follows although its row 3 comes earlier, and b1.mp3 of
    // Rockabilly stays out.
    EXPECT_EQ(list, (QStringList {"/music/Rock/r1.mp3|1", "/music/Rock/Live/l1.mp3|4", "/music/Rock/r2.flac|5",
                                  "/music/top.mp3|3"}));
    QStringList none;
    // With the fourth argument set, the files are counted but the list stays untouched.
    EXPECT_EQ(m.collect({0, 2}, none, true, true, false), 4);
    EXPECT_TRUE(none.isEmpty());
    // A file whose row was removed meanwhile contributes nothing.
    sg.removeRows(3, 1);
    // Row 3 was top.mp3, which the model still lists as item 2 because nothing has refreshed it.
    QStringList after;
    EXPECT_EQ(m.collect({2}, after, false, false, false), 0);
}

TEST_F(Explorer, CollectorGivesTheFullCatalogRowOfAView)
{
    StringGrid view;
    FillCatalog(view, {FileRow("/music/Rock/", "r2.flac"), FileRow("/music/Rock/", "r1.mp3")});
    // View rows 1 and 2 stand for catalog rows 5 and 1; with the last argument set, collect writes
    // these mapped numbers instead of the view's own.
    view.setCell(ColRowMap, 1, QStringLiteral("5"));
    view.setCell(ColRowMap, 2, QStringLiteral("1"));
    ExplorerModel m(view);
    m.showFolder(QStringLiteral("/music/"));
    QStringList list;
    EXPECT_EQ(m.collect({0}, list, true, false, true), 2);
    EXPECT_EQ(list, (QStringList {"/music/Rock/r2.flac|5", "/music/Rock/r1.mp3|1"}));
}

TEST_F(Explorer, TypedAddressWithoutSlashAndRefreshGoesUp)
{
    ExplorerModel m(sg);
    m.showFolder(QStringLiteral("/music/Rock"));
    // The rest of every row under /music/Rock/ starts with "/", so its piece is empty: those rows,
    // sub-folders included, are listed as files.
    EXPECT_EQ(captions(m), (QStringList {"[abilly]", "r1.mp3", "l1.mp3", "r2.flac"}));
    m.showFolder(QStringLiteral("/music/Rock/Live/"));
    // Row 4, l1.mp3, was the only one under Live, so the refresh finds the folder empty and moves
    // to its parent.
    sg.removeRows(4, 1);
    m.refresh();
    EXPECT_EQ(m.address(), QStringLiteral("/music/Rock/"));
}

TEST(ExplorerRoot, OnePassGivesTheDriveOrTheDriveList)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        QStringList paths; // File Paths of rows 1.., the file of row r being "f<r>.mp3"
        const char *address;
        QStringList captions;
        bool up;
    } cases[] = {
        // Rows without a File Path are passed over; files lying in the root come after its folders.
        {{"/a/", "", "/b/x/", "/", "/a/"}, "/", {"[a]", "[b]", "f4.mp3"}, false},
        // A drive met late, after the first drive's rows, still makes the drive list.
        {{"/m/", "/m/n/", "/q/", "E:/x/"}, "Local Catalog", {"[/]", "[E:]"}, false},
        // Drives compare exactly: spellings differing in case only are drives of their own.
        {{"C:/x/", "c:/y/", "C:/z/", "D:/w/", "/u/"}, "Local Catalog", {"[/]", "[C:]", "[c:]", "[D:]"}, false},
        // A path that is only a drive lies on that drive but not in its root folder.
        {{"C:", "C:/x/", "C:/x/y/"}, "C:/", {"[x]"}, false},
        // Row 1 without a File Path: nothing.
        {{"", "/a/"}, "", {}, false},
    };
    for (const Case &c : cases) {
        StringGrid sg;
        CatalogDocument::InitCatalogGrid(sg);
        sg.setRowCount(int(c.paths.size()) + 1);
        for (int r = 1; r <= c.paths.size(); ++r) {
            sg.setCell(ColFilePath, r, c.paths[r - 1]);
            sg.setCell(ColFileName, r, QStringLiteral("f%1.mp3").arg(r));
        }
        ExplorerModel m(sg);
        m.rootText = QStringLiteral("Local Catalog");
        m.showRoot();
        const QString what = c.paths.join(QLatin1Char(','));
        EXPECT_EQ(m.address(), QString::fromLatin1(c.address)) << qPrintable(what);
        EXPECT_EQ(captions(m), c.captions) << qPrintable(what);
        EXPECT_EQ(m.upEnabled(), c.up) << qPrintable(what);
        // The expected value is read from the first caption: both drive-list cases include "/",
        // which is listed first, and value(0) gives an empty string when nothing is listed. A
        // drive-list case without "/" would not fit this check.
        EXPECT_EQ(m.atDriveList(), c.captions.value(0) == QStringLiteral("[/]")) << qPrintable(what);
        // Read a row at a time, the caller called between the rows: the same root and folders.
        int calls = 0;
        ExplorerModel inPieces(sg);
        inPieces.rootText = m.rootText;
        inPieces.pieces = {1, [&calls] { ++calls; }};
        inPieces.showRoot();
        EXPECT_EQ(inPieces.address(), m.address()) << qPrintable(what);
        EXPECT_EQ(captions(inPieces), captions(m)) << qPrintable(what);
        EXPECT_EQ(inPieces.upEnabled(), m.upEnabled()) << qPrintable(what);
        if (!c.captions.isEmpty()) { // row 1 without a File Path is all that is read
            EXPECT_GE(calls, int(c.paths.size()) - 1) << qPrintable(what);
        }
        // Unlike showRoot, showFolder is expected to read on through the rows even when row 1 has
        // no File Path or nothing lies in the folder.
        for (const QString &folder : {QStringLiteral("/a/"), QStringLiteral("C:/x/")}) {
            calls = 0;
            m.showFolder(folder);
            inPieces.showFolder(folder);
            EXPECT_EQ(captions(inPieces), captions(m)) << qPrintable(what);
            EXPECT_GE(calls, int(c.paths.size()) - 1) << qPrintable(what);
        }
    }
}

TEST(ExplorerFolder, ALongCatalogListsAsAShortOne)
{
    // Long enough to be read in several parts at once: folders met in several parts, spellings that
    // differ in letter case only, files of the folder spread over the catalog.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList names = {"Abba", "ABBA", "abba", "Zed", "Mädchen", "MÄDCHEN", "b", "Other"};
    const int rows = 50000;
    StringGrid sg;
    CatalogDocument::InitCatalogGrid(sg);
    sg.setRowCount(rows + 1);
    QStringList folders, files;
    QSet<QString> seen;
    for (int r = 1; r <= rows; ++r) {
        sg.setCell(ColFileSize, r, QStringLiteral("1.00 MB"));
        // Every 997th row is a file directly in /music/, 50 in all, from f997.mp3 to f49850.mp3.
        if (r % 997 == 0) {
            const QString file = QStringLiteral("f%1.mp3").arg(r);
            sg.setCell(ColFilePath, r, QStringLiteral("/music/"));
            sg.setCell(ColFileName, r, file);
            files << file;
            continue;
        }
        // Row 10 gives "abba 10" and row 7 gives "ABBA"; the numbered names make many distinct
        // folders, while the plain ones recur throughout the catalog.
        const QString folder = r % 5 == 0 ? QStringLiteral("%1 %2").arg(names[r % names.size()]).arg(r % 4001)
                                          : names[(r / 7) % names.size()];
        sg.setCell(ColFilePath, r, QStringLiteral("/music/%1/sub%2/").arg(folder).arg(r % 3));
        sg.setCell(ColFileName, r, QStringLiteral("x.mp3"));
        // The set compares exactly, so Abba, ABBA and abba count as three folders.
        if (!seen.contains(folder)) {
            seen.insert(folder);
            folders << folder;
        }
    }
    ExplorerModel m(sg);
    m.showFolder(QStringLiteral("/music/"));
    TextRules::sortForDisplay(folders);
    QStringList expected;
    for (const QString &f : folders)
        expected << QStringLiteral("[") + f + QStringLiteral("]");
    // Files follow the folders in row order, unsorted.
    expected += files;
    EXPECT_EQ(captions(m), expected);
}
