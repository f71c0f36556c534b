#include <gtest/gtest.h>

#include "formats/catalog_columns.h"
#include "formats/catalog_file.h"
#include "formats/grid_text_file.h"
#include "formats/player_playlist_file.h"
#include "platform/string_grid.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <functional>

using namespace GridTextFile;
using testsupport::readAll;
using testsupport::writeAll;

namespace {

QByteArray utf16le(const QString &text, bool bom = true)
{
    QByteArray out = bom ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (const QChar ch : text) {
        out.append(static_cast<char>(ch.unicode() & 0xFF));
        out.append(static_cast<char>(ch.unicode() >> 8));
    }
    return out;
}

QByteArray utf16be(const QString &text)
{
    QByteArray out("\xFE\xFF", 2);
    for (const QChar ch : text) {
        out.append(static_cast<char>(ch.unicode() >> 8));
        out.append(static_cast<char>(ch.unicode() & 0xFF));
    }
    return out;
}

class GridTextFileTest : public ::testing::Test {
protected:
    QString path(const QString &name = QStringLiteral("grid.qv")) const { return dir.filePath(name); }
    // Loads bytes written to a file into grid.
    Result load(StringGrid &grid, const QByteArray &bytes)
    {
        writeAll(path(QStringLiteral("in.qv")), bytes);
        return LoadFromFile(grid, path(QStringLiteral("in.qv")));
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(GridTextFileTest, WorkedExampleByteForByte)
{
    StringGrid g;
    g.setColCount(3);
    g.setRowCount(2);
    g.setRowCells(0, {"Artist", "Title", "Rating"});
    g.setRowCells(1, {"A", "B", "\r\n3"});
    ASSERT_TRUE(SaveToFile(g, path(), true));
    const QString lines = QStringLiteral("3,2\r\ncw 0,64\r\ncw 1,64\r\ncw 2,64\r\n0,0,Artist\r\n1,0,Title\r\n"
                                         "2,0,Rating\r\n0,1,A\r\n1,1,B\r\n2,1,\t\b3\r\n");
    EXPECT_EQ(readAll(path()), utf16le(lines));

    StringGrid back;
    back.setMultilineCells(true); // else a rating cell keeps only its empty first line
    ASSERT_TRUE(LoadFromFile(back, path()));
    EXPECT_EQ(back.colCount(), 3);
    EXPECT_EQ(back.rowCount(), 2);
    EXPECT_EQ(back.rowCells(1, 3), (QStringList {"A", "B", "\r\n3"}));

    // Without the Unicode flag: the same lines in UTF-8, no mark.
    ASSERT_TRUE(SaveToFile(g, path(), false));
    EXPECT_EQ(readAll(path()), lines.toUtf8());
}

TEST_F(GridTextFileTest, HiddenColumnsWrittenByTheSwitch)
{
    StringGrid g;
    g.setColCount(4);
    g.setRowCount(1);
    g.setRowCells(0, {"a", "b", "c", "d"});
    g.setCell(7, 0, QStringLiteral("extra"));
    g.setColWidth(0, 100);
    g.hideColumn(1);
    g.hideColumn(3);
    g.setSaveHiddenCells(true);
    ASSERT_TRUE(SaveToFile(g, path(), false));
    EXPECT_EQ(readAll(path()), QByteArray("4,1\r\ncw 0,100\r\ncw 1,64\r\ncw 2,64\r\ncw 3,64\r\n"
                                          "0,0,a\r\n1,0,b\r\n2,0,c\r\n3,0,d\r\n"));
    // Off: the column indexes below colCount(), hidden or not.
    g.setSaveHiddenCells(false);
    ASSERT_TRUE(SaveToFile(g, path(), false));
    EXPECT_EQ(readAll(path()), QByteArray("2,1\r\ncw 0,100\r\ncw 1,64\r\n0,0,a\r\n1,0,b\r\n"));
}

TEST_F(GridTextFileTest, EveryTextComesBackExactly)
{
    const QStringList texts = {
        QStringLiteral("line one\r\nline two\r\n"), // lyrics: the old escape
        QStringLiteral("\r\n5"),
        QStringLiteral("lone\rCR"),
        QStringLiteral("lone\nLF"),
        QStringLiteral("mixed\r\n\n\r"),
        QString(QStringLiteral("nul")).append(QChar(0)).append(QStringLiteral("inside")),
        QStringLiteral("tab\tand\r\nbreak"),
        QStringLiteral("back\bspace"),
        QStringLiteral("one\x01and\r\nbreak"),
        QStringLiteral("100% %0D %%"),
        QStringLiteral("-1,-1,looks like a marker"),
        QStringLiteral("C:\\Music\\, with commas, ünïcödé ♫ 𝄞"),
        QStringLiteral("plain\ttab"),
    };
    StringGrid g;
    g.setColCount(2);
    g.setRowCount(static_cast<int>(texts.size()));
    g.setMultilineCells(true);
    for (int r = 0; r < texts.size(); ++r) {
        g.setCell(0, r, texts[r]);
        g.setCell(1, r, QStringLiteral("after"));
    }
    for (const bool unicode : {true, false}) {
        ASSERT_TRUE(SaveToFile(g, path(), unicode));
        const QByteArray bytes = readAll(path());
        // No raw line break inside a line: every CR is followed by LF and every LF preceded by CR.
        const QString text = unicode ? QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                                          (bytes.size() - 2) / 2)
                                     : QString::fromUtf8(bytes);
        EXPECT_FALSE(text.contains(QChar(0)));
        EXPECT_EQ(text.count(QChar(u'\r')), text.count(QStringLiteral("\r\n")));
        EXPECT_EQ(text.count(QChar(u'\n')), text.count(QStringLiteral("\r\n")));

        StringGrid back;
        back.setMultilineCells(true);
        ASSERT_TRUE(LoadFromFile(back, path()));
        for (int r = 0; r < texts.size(); ++r) {
            EXPECT_EQ(back.cell(0, r), texts[r]) << "row " << r << " unicode " << unicode;
            EXPECT_EQ(back.cell(1, r), QStringLiteral("after"));
        }
    }
    // The texts the old escape keeps are written as the old format writes them.
    EXPECT_TRUE(EscapeRoundTrips(texts[0]));
    EXPECT_TRUE(EscapeRoundTrips(texts[1]));
    EXPECT_TRUE(EscapeRoundTrips(texts[12]));
    EXPECT_FALSE(EscapeRoundTrips(texts[2]));
    EXPECT_FALSE(EscapeRoundTrips(texts[7]));
}

TEST_F(GridTextFileTest, ExactLineForALoneLineFeed)
{
    StringGrid g;
    g.setCell(0, 0, QStringLiteral("a\nb%"));
    ASSERT_TRUE(SaveToFile(g, path(), false));
    EXPECT_EQ(readAll(path()), QByteArray("1,1\r\ncw 0,64\r\n0,0,a\t\bb%\r\n-1,-1,a%0Ab%25\r\n"));
    // With multi-line cells off only the first line is kept.
    StringGrid back;
    ASSERT_TRUE(LoadFromFile(back, path()));
    EXPECT_EQ(back.cell(0, 0), QStringLiteral("a"));
}

TEST_F(GridTextFileTest, ExactLineOnlyRightAfterATakenCell)
{
    StringGrid g;
    g.setMultilineCells(true);
    ASSERT_TRUE(load(g, "2,2\r\n-1,-1,x%0Ay\r\n5,1,dropped\r\n-1,-1,p%0Aq\r\n1,1,kept\r\n"
                        "cw 0,5\r\n-1,-1,r%0As\r\n-2,-1,z\r\n"));
    EXPECT_EQ(g.cell(0, 0), QString());
    EXPECT_EQ(g.cell(1, 1), QStringLiteral("kept"));
}

TEST_F(GridTextFileTest, ReaderEdgeCases)
{
    struct Case {
        const char *name;
        QByteArray file;
        int cols, rows;
        QVector<int> widths;    // by position
        QStringList row0, row1; // expected cells of rows 0 and 1 (first 3 columns)
    };
    const Case cases[] = {
        {"blank line sets (0,0) empty",
         "3,2\r\n0,0,X\r\n\r\n1,1,Y\r\n",
         3,
         2,
         {64, 64, 64},
         {"", "", ""},
         {"", "Y", ""}},
        {"cw alone sets width 0 of column 0", "3,2\r\ncw\r\ncw 1,9\r\n", 3, 2, {0, 9, 64}, {"", "", ""}, {"", "", ""}},
        {"zero counts give 1 x 1", "0,0\r\n0,0,a\r\n1,0,b\r\n0,1,c\r\n", 1, 1, {64}, {"a", "", ""}, {"", "", ""}},
        {"widths outside ignored",
         "3,2\r\ncw 30,5\r\ncw -1,5\r\ncw 2,7\r\n",
         3,
         2,
         {64, 64, 7},
         {"", "", ""},
         {"", "", ""}},
        {"lone CR and LF end lines", "3,2\r0,0,a\n1,0,b\r\r\n2,1,c", 3, 2, {64, 64, 64}, {"", "b", ""}, {"", "", "c"}},
        {"NUL ends the text",
         QByteArray("3,2\r\n0,0,a\r\n1,0,b\0\r\n2,0,c\r\n", 27),
         3,
         2,
         {64, 64, 64},
         {"a", "b", ""},
         {"", "", ""}},
        {"first line without comma is the row count", "2\r\n0,1,a\r\n", 1, 2, {64}, {"", "", ""}, {"a", "", ""}},
        {"cell text with commas; no delimiter means (0,0)",
         "3,2\r\n2,1,x,y,z\r\nlonely\r\n",
         3,
         2,
         {64, 64, 64},
         {"lonely", "", ""},
         {"", "", "x,y,z"}},
        {"numbers: blanks, hex, junk",
         "3,2\r\n 1,$1,h\r\n0x2,0,i\r\n1x,0,j\r\n",
         3,
         2,
         {64, 64, 64},
         {"", "j", "i"},
         {"", "h", ""}},
    };
    for (const Case &c : cases) {
        StringGrid g;
        ASSERT_TRUE(load(g, c.file)) << c.name;
        EXPECT_EQ(g.colCount(), c.cols) << c.name;
        EXPECT_EQ(g.rowCount(), c.rows) << c.name;
        for (int p = 0; p < c.widths.size(); ++p)
            EXPECT_EQ(g.colWidth(p), c.widths[p]) << c.name << " position " << p;
        EXPECT_EQ(g.rowCells(0, 3), c.row0) << c.name;
        EXPECT_EQ(g.rowCells(1, 3), c.row1) << c.name;
    }
}

TEST_F(GridTextFileTest, LinesAcrossDecodingChunks)
{
    // 8-bit files are decoded a megabyte at a time: a CR LF pair or a two-byte character may straddle
    // the boundary.
    constexpr int kChunk = 1 << 20;
    for (int shift = -1; shift < 3; ++shift) { // -1: the é is split; 1: the CR LF is
        QByteArray file = "2,3\r\n0,1,";
        file.append(QByteArray(kChunk - file.size() - 2 - shift, 'x'));
        file.append("\xC3\xA9\r\n1,2,\xC3\xA9nd\r\n");
        StringGrid g;
        ASSERT_TRUE(load(g, file));
        const QString first = g.cell(0, 1);
        EXPECT_EQ(first.size(), kChunk - 10 - shift) << shift;
        EXPECT_TRUE(first.endsWith(QStringLiteral("x\u00E9"))) << shift;
        EXPECT_EQ(g.cell(1, 2), QStringLiteral("\u00E9nd")) << shift;
        EXPECT_EQ(g.cell(0, 0), QString()) << shift; // no stray blank line from a split CR LF
    }
}

TEST_F(GridTextFileTest, EmptyFirstLineKeepsCounts)
{
    StringGrid g;
    g.setColCount(4);
    g.setRowCount(5);
    ASSERT_TRUE(load(g, "\r\n3,4,x\r\n"));
    EXPECT_EQ(g.colCount(), 4);
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_EQ(g.cell(3, 4), QStringLiteral("x"));
}

TEST_F(GridTextFileTest, EncodingsReadAlike)
{
    const QString lines = QStringLiteral("2,2\r\ncw 0,80\r\n0,0,Café\r\n1,1,\t\b4\r\n");
    QByteArray latin1;
    for (const QChar ch : lines)
        latin1.append(static_cast<char>(ch.unicode()));
    const QByteArray files[] = {
        utf16le(lines), utf16be(lines), QByteArray("\xEF\xBB\xBF") + lines.toUtf8(), lines.toUtf8(),
        latin1, // not valid UTF-8: read as Windows-1252
    };
    for (const QByteArray &f : files) {
        StringGrid g;
        g.setMultilineCells(true);
        ASSERT_TRUE(load(g, f));
        EXPECT_EQ(g.colWidth(0), 80);
        EXPECT_EQ(g.cell(0, 0), QStringLiteral("Café"));
        EXPECT_EQ(g.cell(1, 1), QStringLiteral("\r\n4"));
    }
    StringGrid g;
    ASSERT_TRUE(load(g, QByteArray("1,1\r\n0,0,\x80 \x93q\x94")));
    EXPECT_EQ(g.cell(0, 0), QStringLiteral("€ “q”"));
}

TEST_F(GridTextFileTest, LoadKeepsCellsTheFileDoesNotName)
{
    StringGrid g;
    g.setColCount(2);
    g.setRowCount(4);
    for (int r = 0; r < 4; ++r)
        g.setRowCells(r, {QStringLiteral("old%1").arg(r), QStringLiteral("x")});
    QSignalSpy changed(&g, &StringGrid::cellsChanged);
    ASSERT_TRUE(load(g, "2,3\r\n0,1,new\r\n"));
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.rowCells(1, 2), (QStringList {"new", "x"}));
    EXPECT_EQ(g.cell(0, 2), QStringLiteral("old2"));
    ASSERT_EQ(changed.size(), 1);
    const QRect area = changed[0][0].toRect();
    EXPECT_EQ(area.left(), 0);
    EXPECT_EQ(area.top(), 0);
    EXPECT_EQ(area.right(), 2);
    EXPECT_EQ(area.bottom(), 3);
}

TEST_F(GridTextFileTest, MultilineOffKeepsFirstLine)
{
    StringGrid g;
    g.setMultilineCells(false);
    ASSERT_TRUE(load(g, "1,1\r\n0,0,x\t\by\r\n"));
    EXPECT_EQ(g.cell(0, 0), QStringLiteral("x"));
}

TEST_F(GridTextFileTest, BadInputNeverCrashesNorChangesTheFile)
{
    StringGrid g;
    g.setColCount(2);
    g.setRowCount(2);
    g.setCell(1, 1, QStringLiteral("keep"));

    // Missing file and a folder: the system's error, grid unchanged.
    Result r = LoadFromFile(g, path(QStringLiteral("missing.qv")));
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.isEmpty());
    r = LoadFromFile(g, dir.path());
    EXPECT_FALSE(r);
    // Absurd counts are refused before the grid is touched.
    r = load(g, "3,999999999\r\n0,0,x\r\n");
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.cell(1, 1), QStringLiteral("keep"));
    // Empty file: nothing changes.
    ASSERT_TRUE(load(g, QByteArray()));
    EXPECT_EQ(g.cell(1, 1), QStringLiteral("keep"));

    // Truncated UTF-16 (odd length, cut mid-line) and random binary: read what can be read.
    const QByteArray good = utf16le(QStringLiteral("2,2\r\n0,0,abc\r\n1,1,defg\r\n"));
    ASSERT_TRUE(load(g, good.left(good.size() - 5)));
    EXPECT_EQ(g.cell(0, 0), QStringLiteral("abc"));
    EXPECT_EQ(g.cell(1, 1), QStringLiteral("def"));
    QRandomGenerator rng(42);
    for (int i = 0; i < 20; ++i) {
        QByteArray junk(4096, Qt::Uninitialized);
        for (char &b : junk)
            b = static_cast<char>(rng.bounded(256));
        if (i % 2)
            junk.prepend("\xFF\xFE");
        StringGrid j;
        const Result jr = load(j, junk);
        EXPECT_TRUE(jr.ok || !jr.error.isEmpty());
        EXPECT_EQ(readAll(path(QStringLiteral("in.qv"))), junk);
    }
}

TEST_F(GridTextFileTest, FileTooLargeForMemoryIsRefused)
{
    // Where memory is promised without limit the reading itself would take hours: nothing to test.
    if (readAll(QStringLiteral("/proc/sys/vm/overcommit_memory")).trimmed() == "1")
        GTEST_SKIP() << "this machine promises memory without limit (vm.overcommit_memory is 1)";
    QFile file(path(QStringLiteral("huge.qv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1,1\r\n0,0,x\r\n");
    if (!file.resize(qint64(1) << 43)) // sparse: takes no room on disk
        GTEST_SKIP() << "the temporary folder's file system cannot hold a sparse file of 8 TiB";
    file.close();
    StringGrid g;
    g.setCell(0, 0, QStringLiteral("keep"));
    const Result r = LoadFromFile(g, file.fileName());
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(g.cell(0, 0), QStringLiteral("keep"));
    EXPECT_FALSE(isBusy());
}

TEST_F(GridTextFileTest, DamagedCopiesOfAGoodFileLoad)
{
    StringGrid g;
    g.setColCount(4);
    g.setRowCount(30);
    for (int r = 0; r < 30; ++r)
        g.setRowCells(r, {QStringLiteral("a%1").arg(r), "x\r\ny", "lone\nLF", QStringLiteral("%1%").arg(r)});
    for (const bool unicode : {true, false}) {
        ASSERT_TRUE(SaveToFile(g, path(), unicode));
        const QByteArray good = readAll(path());
        QRandomGenerator rng(7);
        for (int i = 0; i < 200; ++i) {
            QByteArray bad = good;
            const int edits = 1 + static_cast<int>(rng.bounded(8u));
            for (int e = 0; e < edits; ++e)
                bad[static_cast<int>(rng.bounded(static_cast<quint32>(bad.size())))] = static_cast<char>(
                    rng.bounded(256u));
            if (i % 3 == 0)
                bad.truncate(static_cast<int>(rng.bounded(static_cast<quint32>(bad.size()))));
            StringGrid back;
            back.setMultilineCells(i % 2);
            const Result r = load(back, bad);
            EXPECT_TRUE(r.ok || !r.error.isEmpty());
        }
    }
}

TEST_F(GridTextFileTest, FailedSaveLeavesTheOldFile)
{
    StringGrid g;
    g.setCell(0, 0, QStringLiteral("new"));
    writeAll(path(), "old");
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    Result r = SaveToFile(g, dir.filePath(QStringLiteral("nofolder/x.qv")), true);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.isEmpty());
    r = SaveToFile(g, dir.filePath(QStringLiteral("sub")), true);
    EXPECT_FALSE(r);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    r = SaveToFile(g, path(), true);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!r) { // (root may write anyway)
        EXPECT_EQ(readAll(path()), QByteArray("old"));
    }
}

TEST_F(GridTextFileTest, SecondLoadOrSaveRefusedWhileLoading)
{
    StringGrid g;
    g.setColCount(2);
    g.setRowCount(3);
    ASSERT_TRUE(SaveToFile(g, path(), true));
    writeAll(path(QStringLiteral("in.qv")), "2,3\r\n0,0,a\r\n0,1,b\r\n0,2,c\r\n");
    setEventInterval(0);
    bool sawBusy = false;
    Result inner;
    QTimer::singleShot(0, [&] {
        sawBusy = isBusy();
        StringGrid other;
        inner = LoadFromFile(other, path());
        if (inner)
            inner = SaveToFile(other, path(), true);
    });
    const Result outer = LoadFromFile(g, path(QStringLiteral("in.qv")));
    setEventInterval(50);
    EXPECT_TRUE(outer);
    EXPECT_TRUE(sawBusy);
    EXPECT_FALSE(inner);
    EXPECT_FALSE(isBusy());
    EXPECT_EQ(g.cell(0, 2), QStringLiteral("c"));
}

TEST_F(GridTextFileTest, GridDestroyedDuringLoadStops)
{
    auto *g = new StringGrid;
    writeAll(path(QStringLiteral("in.qv")), "2,3\r\n0,0,a\r\n0,1,b\r\n0,2,c\r\n");
    setEventInterval(0);
    QTimer::singleShot(0, [&] { delete g; });
    const Result r = LoadFromFile(*g, path(QStringLiteral("in.qv")));
    setEventInterval(50);
    EXPECT_FALSE(r);
}

TEST(GridTextFileHelpers, ReadNumber)
{
    const struct {
        const char16_t *field;
        int value;
    } cases[] = {
        {u"12", 12},
        {u"  7", 7},
        {u"-5", -5},
        {u"+3", 3},
        {u"$1F", 31},
        {u"0x10", 16},
        {u"-0x10", -16},
        {u"12abc", 12},
        {u"-5x", 5},
        {u"abc", 0},
        {u"", 0},
        {u"x12", 0},
        {u"99999999999", INT_MAX},
        {u"7 ", 7},
        {u"$", 0},
        {u"$FFFFFFFF", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadNumber(QStringView(c.field)), c.value) << QString::fromUtf16(c.field).toStdString();
}

TEST(GridTextFileHelpers, TokensAndEscape)
{
    QString line = QStringLiteral("12,3,text, more");
    EXPECT_EQ(GetNextToken(line, u','), QStringLiteral("12"));
    EXPECT_EQ(GetNextToken(line, u','), QStringLiteral("3"));
    EXPECT_EQ(line, QStringLiteral("text, more"));
    QString none = QStringLiteral("abc");
    EXPECT_EQ(GetNextToken(none, u','), QString());
    EXPECT_EQ(none, QStringLiteral("abc"));

    const QString nul(QChar(0));
    EXPECT_EQ(EncodeCellLineBreaks(QString(QStringLiteral("a\r\nb") + nul)), QString(QStringLiteral("a\t\bb\x01")));
    EXPECT_EQ(EncodeCellLineBreaks(u"a\nb"), QStringLiteral("a\nb")); // no CR: unchanged
    EXPECT_EQ(DecodeCellLineBreaks(u"a\t\bb\x01", true), QString(QStringLiteral("a\r\nb") + nul));
    EXPECT_EQ(DecodeCellLineBreaks(u"a\tb", true), QStringLiteral("a\tb")); // no BS: unchanged
    EXPECT_EQ(DecodeCellLineBreaks(u"x\t\by", false), QStringLiteral("x"));
}

TEST(GridTextFileSave, AReadOnlyFileIsKeptByCatalogAndPlaylistSaves)
{
    // Save As of a catalog, the player's own playlist file and any grid text file meet a read-only
    // file alike: refused with the text of a save of it, the file as it was and still read-only.
    QTemporaryDir dir;
    StringGrid grid;
    grid.setColCount(CatalogColumnCount);
    grid.setRowCount(2);
    grid.setCell(0, 1, QStringLiteral("x"));
    const QByteArray before("kept as it is\r\n");
    const struct {
        const char *name;
        std::function<QString(const QString &)> save; // the refusal's text, empty when saved
    } saves[] = {
        {"grid text file", [&](const QString &p) { return SaveToFile(grid, p, true).error; }},
        {"catalog",
         [&](const QString &p) {
             QString error;
             return WriteCatalogGrid(grid, p, &error) ? QString() : error;
         }},
        {"player's playlist", [&](const QString &p) { return SavePlayerPlaylist(grid, p).error; }},
    };
    for (const auto &s : saves) {
        SCOPED_TRACE(s.name);
        const QString file = QDir(dir.path()).filePath(QString::fromLatin1(s.name));
        ASSERT_TRUE(writeAll(file, before));
        ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup));
        EXPECT_EQ(s.save(file), QStringLiteral("The existing file is not writable"));
        EXPECT_EQ(readAll(file), before);
        // The owner's, group's and others' bits (not this user's, which the superuser has all of).
        EXPECT_EQ(QFile::permissions(file) & QFile::Permissions(0x7077), QFile::ReadOwner | QFile::ReadGroup);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// A caller that asks for a report learns what the file held and whether it was cut short: it ends
// inside its last line's column or row, or inside a character, or a NUL ends that line; the cut line
// is then not read. A last line without its line break is read when its column, row and text are
// there. Without a report the last line reads as ever.
TEST_F(GridTextFileTest, AReportTellsWhatTheFileHeldAndWhetherItWasCutShort)
{
    const QString text = QStringLiteral("2,4\r\ncw 0,50\r\ncw 1,60\r\n0,0,A\r\n1,0,B\r\n0,1,C\r\n5,1,x\r\n1,2,Dé\r\n");
    const qsizetype lastLine = text.indexOf(QStringLiteral("1,2,"));
    struct Case {
        const char *what;
        QByteArray bytes;
        bool cut;
        int lastCellRow;
        QString cell12; // cell (1, 2) after the load
    } cases[] = {
        {"whole, UTF-16", utf16le(text), false, 2, QStringLiteral("Dé")},
        {"whole, UTF-8", text.toUtf8(), false, 2, QStringLiteral("Dé")},
        {"whole, 8-bit", text.toLatin1(), false, 2, QStringLiteral("Dé")},
        {"no line break after the last line, UTF-16", utf16le(text.chopped(2)), false, 2, QStringLiteral("Dé")},
        {"no line break after the last line, UTF-8", text.chopped(2).toUtf8(), false, 2, QStringLiteral("Dé")},
        {"no line feed after the last line, 8-bit", text.chopped(1).toLatin1(), false, 2, QStringLiteral("Dé")},
        {"ends inside the last line's text", utf16le(text.chopped(3)), false, 2, QStringLiteral("D")},
        {"cut before the row number", utf16le(text.left(lastLine + 2)), true, 1, QString()},
        {"cut inside the row number", utf16le(text.left(lastLine + 3)), true, 1, QString()},
        {"cut after the row's comma", utf16le(text.left(lastLine + 4)), true, 1, QString()},
        {"a NUL ends the last line", utf16le(text.chopped(2) + QChar(0) + QStringLiteral("\r\n")), true, 1, QString()},
        {"cut between the two halves of a character", utf16le(text.chopped(2) + QChar(0xD834)), true, 1, QString()},
        {"cut within a character, UTF-16", utf16le(text).left(utf16le(text).size() - 5), true, 1, QString()},
        {"cut within a character, UTF-8", text.toUtf8().left(text.toUtf8().size() - 3), true, 1, QString()},
        {"cut after a line break and one byte", utf16le(text) + 'x', true, 2, QStringLiteral("Dé")},
        {"cut in the width lines", utf16le(text.left(text.indexOf(QStringLiteral("cw 1")))), false, -1, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StringGrid g;
        writeAll(path(QStringLiteral("in.qv")), c.bytes);
        LoadReport report;
        ASSERT_TRUE(LoadFromFile(g, path(QStringLiteral("in.qv")), &report));
        EXPECT_EQ(report.columns, 2);
        EXPECT_EQ(report.rows, 4);
        EXPECT_EQ(report.cut, c.cut);
        EXPECT_EQ(report.lastCellRow, c.lastCellRow);
        EXPECT_EQ(g.cell(1, 2), c.cell12);
        EXPECT_EQ(g.cell(0, 0), c.lastCellRow >= 0 ? QStringLiteral("A") : QString());
    }
    // Without a report the cut last line is read as the format reads any line: "1," names column 1
    // and, without a second comma, row 0.
    StringGrid g;
    ASSERT_TRUE(load(g, utf16le(text.left(lastLine + 2))));
    EXPECT_EQ(g.cell(1, 0), QString());
    ASSERT_TRUE(load(g, utf16le(text.left(lastLine + 3))));
    EXPECT_EQ(g.cell(1, 0), QStringLiteral("2"));
}

// A row of two long cells with short ones among them (a playlist entry whose title is as long as
// its path), in UTF-16 and in UTF-8: every cell reads back, and the first long cell stays where it
// was loaded while the row's further cells come (the progress function looks at it meanwhile).
TEST_F(GridTextFileTest, ALongCellStaysInPlaceWhileItsRowIsRead)
{
    const QString first(3 << 20, u'a'), second(5 << 20, u'b');
    StringGrid saved;
    saved.setColCount(4);
    saved.setRowCount(2);
    saved.setCell(0, 1, QStringLiteral("1"));
    saved.setCell(1, 1, first);
    saved.setCell(2, 1, QStringLiteral("0:00"));
    saved.setCell(3, 1, second);
    setEventInterval(0);
    for (const bool unicode : {true, false}) {
        SCOPED_TRACE(unicode);
        ASSERT_TRUE(SaveToFile(saved, path(), unicode));
        StringGrid g;
        QList<const QChar *> firstAt; // where the whole first cell was at each call
        const Result r = LoadFromFile(g, path(), nullptr, [&](double) {
            if (g.cellView(1, 1).size() == first.size())
                firstAt.append(g.cellView(1, 1).data());
            return true;
        });
        ASSERT_TRUE(r);
        EXPECT_EQ(g.rowCells(1, 4), QStringList({"1", first, "0:00", second}));
        EXPECT_FALSE(firstAt.isEmpty());
        EXPECT_EQ(firstAt.count(g.cellView(1, 1).data()), firstAt.size());
    }
    setEventInterval(50);
}

// A load given a progress function calls it inside a line of megabytes too, with the part of the
// file read growing, and between the pieces it copies a long cell in (the calls during a copy all
// tell the same part read: they are counted by the cell found partly copied); it decodes such a
// line as it decodes a short one; false from the function stops the load with a failure.
TEST_F(GridTextFileTest, AProgressIsCalledInsideALongLineAndCanStopTheLoad)
{
    QString lyrics;
    for (int i = 0; i < 500000; ++i)
        lyrics += QStringLiteral("line\r\n");
    const QString plain(3 << 20, u'x');
    StringGrid saved;
    saved.setColCount(2);
    saved.setRowCount(2);
    saved.setCell(0, 0, QStringLiteral("A"));
    saved.setCell(0, 1, lyrics);
    saved.setCell(1, 1, plain);
    ASSERT_TRUE(SaveToFile(saved, path(), true));

    setEventInterval(0);
    for (const bool multiline : {true, false}) {
        SCOPED_TRACE(multiline);
        StringGrid g;
        g.setMultilineCells(multiline);
        const QStringView lyricsRead = multiline ? QStringView(lyrics) : QStringView(u"line");
        QList<double> parts;
        int duringCopy = 0;
        ASSERT_TRUE(LoadFromFile(g, path(), nullptr, [&](double done) {
            parts.append(done);
            const qsizetype lyricsIn = g.cellView(0, 1).size(), plainIn = g.cellView(1, 1).size();
            duringCopy += (lyricsIn > 0 && lyricsIn < lyricsRead.size()) || (plainIn > 0 && plainIn < plain.size());
            return true;
        }));
        EXPECT_EQ(g.cell(0, 0), QStringLiteral("A"));
        EXPECT_TRUE(g.cellView(0, 1) == lyricsRead);
        EXPECT_TRUE(g.cellView(1, 1) == plain);
        // Twelve mebibytes in two lines: called as each mebibyte is read.
        EXPECT_GE(QSet<double>(parts.begin(), parts.end()).size(), 10);
        EXPECT_TRUE(std::is_sorted(parts.begin(), parts.end()));
        // Each long cell of 3 Mi characters: called after its first and its second mebibyte.
        EXPECT_EQ(duringCopy, multiline ? 4 : 2);
    }
    StringGrid g;
    int calls = 0;
    const Result stopped = LoadFromFile(g, path(), nullptr, [&](double) { return ++calls < 3; });
    EXPECT_FALSE(stopped);
    EXPECT_FALSE(stopped.error.isEmpty());
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(isBusy());
    setEventInterval(50);
}

// A long cell is written a piece at a time, between() called after each mebibyte of it (counted by
// the file being written, found shorter than at the end), and the file is byte for byte the one
// written in one piece (without between()): texts the old escape brings back, and texts that take
// an exact-text line, with a character of two halves and a CR LF where a piece would end, in
// UTF-16 and in UTF-8.
TEST_F(GridTextFileTest, ALongCellIsWrittenAPieceAtATimeWithTheEventsLetThroughBetween)
{
    constexpr qsizetype piece = qsizetype(1) << 20;
    QString lyrics = QStringLiteral("la la la\r\n").repeated(int(3 * piece / 10));
    lyrics[piece - 1] = u'\r'; // a CR LF across the first piece's end
    lyrics[piece] = u'\n';
    QString exact = QStringLiteral("a lone\nline feed, 100% ").repeated(int(3 * piece / 22));
    exact[2 * piece - 1] = QChar::highSurrogate(0x1F3B5); // a character across the second piece's end
    exact[2 * piece] = QChar::lowSurrogate(0x1F3B5);
    StringGrid saved;
    saved.setColCount(3);
    saved.setRowCount(3);
    saved.setCell(0, 0, QStringLiteral("head"));
    saved.setCell(1, 1, lyrics);
    saved.setCell(2, 1, QStringLiteral("short"));
    saved.setCell(0, 2, exact);
    for (const bool unicode : {true, false}) {
        SCOPED_TRACE(unicode);
        ASSERT_TRUE(SaveToFile(saved, path(QStringLiteral("whole.qv")), unicode));
        const QByteArray whole = readAll(path(QStringLiteral("whole.qv")));
        QTemporaryDir pieces;
        const QString piecesPath = pieces.filePath(QStringLiteral("pieces.qv"));
        // Calls that found the file being written (open in this process, maybe without a name yet)
        // shorter than it ends.
        int within = 0;
        SaveSteps steps;
        steps.between = [&] {
            for (const QFileInfo &fd :
                 QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System | QDir::Hidden)) {
                if (!fd.symLinkTarget().startsWith(pieces.path()))
                    continue;
                const qint64 size = QFileInfo(fd.filePath()).size();
                within += size < whole.size() ? 1 : 0;
            }
        };
        ASSERT_TRUE(SaveToFile(saved, piecesPath, unicode, steps));
        EXPECT_EQ(readAll(piecesPath), whole);
        // Three pieces of the lyrics, three of the exact text's approximate line and three of its
        // exact-text line (its "%" written as "%25" make it longer): two calls each at least.
        EXPECT_GE(within, 6);
        StringGrid read;
        read.setMultilineCells(true);
        ASSERT_TRUE(LoadFromFile(read, piecesPath));
        EXPECT_TRUE(read.cellView(1, 1) == lyrics);
        EXPECT_TRUE(read.cellView(0, 2) == exact);
        EXPECT_EQ(read.cell(2, 1), QStringLiteral("short"));
    }
}
