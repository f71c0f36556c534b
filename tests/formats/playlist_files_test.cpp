#include "formats/m3u_playlist.h"
#include "formats/player_playlist_file.h"
#include "formats/pls_playlist.h"
#include "formats/wpl_playlist.h"
#include "platform/string_grid.h"
#include "support/peak_memory.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString Folder = QStringLiteral("/music/lists/");

TEST(PlaylistFiles, LengthsAndTitles)
{
    const struct {
        const char *cell;
        int seconds;
    } cells[] = {{"3:05", 185}, {"60:00", 3600}, {"", 0}, {"abc", 0}, {"3", 0}, {"3:x", 0}, {"-1:00", 0}};
    for (const auto &c : cells)
        EXPECT_EQ(PlaylistRowSeconds(QString::fromLatin1(c.cell)), c.seconds) << c.cell;
    EXPECT_EQ(PlaylistLengthText(185), QStringLiteral("3:05"));
    EXPECT_EQ(PlaylistLengthText(3600), QStringLiteral("60:00"));
    EXPECT_EQ(PlaylistLengthText(-20), QStringLiteral("0:00"));
    EXPECT_EQ(PlaylistFileTitle(QStringLiteral("a\r\nb\tc")), QStringLiteral("a  b c"));
}

TEST(PlaylistFiles, LinesEndAtCrLfCrOrLf)
{
    const struct {
        QByteArray data;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n\r\n\r", {"a", "", ""}},
        {"\r\n", {""}},
        {"\xEF\xBB\xBFx\r\ny\r\n", {"x", "y"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlaylistTextLines(c.data), c.lines) << c.data.toStdString();

    // A long list: every entry of a PLS in order, read in one pass over the text.
    QByteArray pls = "[playlist]\r\n";
    for (int k = 1; k <= 20000; ++k)
        pls += "File" + QByteArray::number(k) + "=/m/" + QByteArray::number(k) + ".mp3\r\n";
    pls += "NumberOfEntries=20000\r\n";
    const PlaylistFileRead read = ReadPls(pls, Folder);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.rows.size(), 20000);
    EXPECT_EQ(read.rows.last().path, QStringLiteral("/m/20000.mp3"));
}

TEST(PlaylistFiles, M3uPathForms)
{
    const struct {
        const char *path, *line;
    } cases[] = {{"/music/lists/a.mp3", "a.mp3"},
                 {"/music/b.mp3", "/music/b.mp3"},
                 {"/music/lists/sub/c.mp3", "/music/lists/sub/c.mp3"},
                 {"/Music/lists/d.mp3", "/Music/lists/d.mp3"}, // exact comparison
                 {"", ""}};
    for (const auto &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(M3uPathLine(path, Folder), QString::fromUtf8(c.line)) << c.path;
        EXPECT_EQ(ResolvePlaylistEntry(QString::fromUtf8(c.line), Folder), path) << c.line;
    }
    EXPECT_EQ(ResolvePlaylistEntry(QStringLiteral("sub/e.mp3"), Folder), QStringLiteral("/music/lists/sub/e.mp3"));
    // Lines made on Windows: "\" reads as "/", a drive letter stays as text (it names no file here).
    EXPECT_EQ(ResolvePlaylistEntry(QStringLiteral("D:\\Music\\b.mp3"), Folder), QStringLiteral("D:/Music/b.mp3"));
    EXPECT_EQ(ResolvePlaylistEntry(QStringLiteral("\\Music\\b.mp3"), Folder), QStringLiteral("/Music/b.mp3"));
}

TEST(PlaylistFiles, M3uWrittenByteForByteAndReadBack)
{
    const QList<PlaylistFileRow> rows {
        {QStringLiteral("Artist - Title, Live"), QStringLiteral("3:05"), QStringLiteral("/music/lists/a.mp3")},
        {QStringLiteral("Two\r\nlines"), QStringLiteral("x"), QStringLiteral("/music/b.mp3")},
        {QString::fromUtf8("Ærø"), QStringLiteral("0:09"), QStringLiteral("/music/lists/ø.mp3")}};
    const QByteArray bytes = WriteM3u(rows, Folder);
    EXPECT_EQ(bytes, QByteArray("#EXTM3U\r\n#EXTINF:185,Artist - Title, Live\r\na.mp3\r\n#EXTINF:0,Two  lines\r\n"
                                "/music/b.mp3\r\n#EXTINF:9,\xc3\x86r\xc3\xb8\r\n\xc3\xb8.mp3\r\n"));
    const PlaylistFileRead read = ReadM3u(bytes, Folder);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.rows.size(), 3);
    EXPECT_EQ(read.rows[0].title, QStringLiteral("Artist - Title, Live"));
    EXPECT_EQ(read.rows[0].length, QStringLiteral("3:05"));
    EXPECT_EQ(read.rows[0].path, QStringLiteral("/music/lists/a.mp3"));
    EXPECT_EQ(read.rows[1].length, QStringLiteral("0:00"));
    EXPECT_EQ(read.rows[2].title, QString::fromUtf8("Ærø"));
    EXPECT_EQ(read.rows[2].path, QStringLiteral("/music/lists/ø.mp3"));
}

TEST(PlaylistFiles, EmptyPlaylistInBothFormats)
{
    const QList<PlaylistFileRow> empty {{}};
    EXPECT_EQ(WriteM3u(empty, Folder), QByteArray("#EXTM3U\r\n#EXTINF:0,\r\n\r\n"));
    EXPECT_EQ(WritePls(empty),
              QByteArray("[playlist]\r\nFile1=\r\nTitle1=\r\nLength1=0\r\nNumberOfEntries=1\r\nVersion=2\r\n"));
    EXPECT_TRUE(ReadM3u("#EXTM3U\r\n", Folder).rows.isEmpty());
    EXPECT_TRUE(ReadM3u("#EXTM3U\r\n", Folder).ok);
}

TEST(PlaylistFiles, AnEntryThatNamesNoFileIsNoEntry)
{
    // The empty playlist as the player writes it, and entries of no path or blanks only among
    // others: every reader, either way, takes only the entries that name a file.
    const QList<PlaylistFileRow> empty {{}};
    const QByteArray blankM3u = "#EXTM3U\r\n#EXTINF:1,A\r\n \t \r\n#EXTINF:2,B\r\n/m/b.mp3\r\n#EXTINF:3,C\r\n";
    const QByteArray blankPls = "[playlist]\r\nFile1=\r\nTitle1=A\r\nFile2=/m/b.mp3\r\nFile3=  \r\n"
                                "NumberOfEntries=3\r\n";
    const QByteArray blankWpl = "<?wpl version=\"1.0\"?>\n<smil><body><seq>\n<media src=\"\"/>\n"
                                "<media src=\"/m/b.mp3\"/>\n<media src=\"  \"/>\n</seq></body></smil>\n";
    const struct {
        const char *name;
        QByteArray data;
        std::function<PlaylistFileRead(const QByteArray &, PlaylistReading)> read;
        QStringList paths;
    } cases[] = {
        {"empty m3u",
         WriteM3u(empty, Folder),
         [](const QByteArray &d, PlaylistReading r) { return ReadM3u(d, Folder, r); },
         {}},
        {"empty pls",
         WritePls(empty),
         [](const QByteArray &d, PlaylistReading r) { return ReadPls(d, Folder, r); },
         {}},
        {"blank m3u",
         blankM3u.left(blankM3u.lastIndexOf("#EXTINF")),
         [](const QByteArray &d, PlaylistReading r) { return ReadM3u(d, Folder, r); },
         {"/m/b.mp3"}},
        {"blank pls",
         blankPls,
         [](const QByteArray &d, PlaylistReading r) { return ReadPls(d, Folder, r); },
         {"/m/b.mp3"}},
        {"blank wpl", blankWpl, [](const QByteArray &d, PlaylistReading) { return ReadWpl(d, Folder); }, {"/m/b.mp3"}},
    };
    for (const auto &c : cases) {
        for (PlaylistReading reading : {PlaylistReading::Strict, PlaylistReading::Lenient}) {
            SCOPED_TRACE(std::string(c.name) + (reading == PlaylistReading::Strict ? " strict" : " lenient"));
            const PlaylistFileRead read = c.read(c.data, reading);
            ASSERT_TRUE(read.ok) << read.error.toStdString();
            QStringList paths;
            for (const PlaylistFileRow &row : read.rows)
                paths << row.path;
            EXPECT_EQ(paths, c.paths);
            EXPECT_EQ(read.entries, c.paths);
        }
    }
    // An information line at the end still wants its path line.
    EXPECT_FALSE(ReadM3u(blankM3u, Folder).ok);
}

TEST(PlaylistFiles, ThePlayersOwnFileDropsRowsThatNameNoFile)
{
    // Rows of no path or blanks only are no entries: dropped on reading, the current row following
    // its file; a file of such rows only, the player's empty playlist included, reads as the empty
    // playlist.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("list.qvp"));
    const auto save = [&](const QList<QStringList> &rows, const QString &current) {
        StringGrid g;
        g.setColCount(PlaylistColumn::Count);
        g.setRowCount(int(rows.size()) + 1);
        g.setRowCells(0, {QStringLiteral("#"), QStringLiteral("Artist - Title"), QStringLiteral("Length"), current});
        for (int r = 1; r <= rows.size(); ++r)
            g.setRowCells(r, rows[r - 1]);
        return bool(SavePlayerPlaylist(g, file));
    };
    const struct {
        const char *name;
        QList<QStringList> rows;
        QString current, currentRead;
        QStringList paths; // of the rows read
    } cases[] = {
        {"empty playlist", {{"1.", "", "", ""}}, "", "", {""}},
        {"blank rows only", {{"1.", "A", "0:00", ""}, {"2.", "B", "1:00", "  "}}, "2", "", {""}},
        {"among others",
         {{"1.", "A", "1:00", "/m/a.mp3"},
          {"2.", "", "0:00", ""},
          {"3.", "C", "3:00", "/m/c.mp3"},
          {"4.", "D", "", " "}},
         "3",
         "2",
         {"/m/a.mp3", "/m/c.mp3"}},
        {"current dropped", {{"1.", "A", "1:00", "/m/a.mp3"}, {"2.", "B", "", ""}}, "2", "", {"/m/a.mp3"}},
        {"none dropped",
         {{"1.", "A", "1:00", "/m/a.mp3"}, {"2.", "B", "2:00", "/m/b.mp3"}},
         "2",
         "2",
         {"/m/a.mp3", "/m/b.mp3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(save(c.rows, c.current));
        StringGrid read;
        ASSERT_TRUE(bool(LoadPlayerPlaylist(read, file)));
        QStringList paths;
        for (int r = 1; r < read.rowCount(); ++r)
            paths << read.cell(PlaylistColumn::Path, r);
        EXPECT_EQ(paths, c.paths);
        EXPECT_EQ(read.cell(PlaylistColumn::Path, 0), c.currentRead);
        if (c.paths == QStringList {QString()}) {
            EXPECT_TRUE(read.cell(PlaylistColumn::Title, 1).isEmpty());
        } else {
            EXPECT_EQ(read.cell(PlaylistColumn::Title, 1), c.rows[0][1]);
        }
    }
}

TEST(PlaylistFiles, M3uTolerantAndMalformed)
{
    // No header, no information lines, blank and comment lines, a Windows-1252 name.
    const PlaylistFileRead loose = ReadM3u("one.mp3\n\n# comment\n/x/Two.Take.ogg\n\xe9t\xe9.mp3\n", Folder);
    ASSERT_TRUE(loose.ok);
    ASSERT_EQ(loose.rows.size(), 3);
    EXPECT_EQ(loose.rows[0].title, QStringLiteral("one"));
    EXPECT_EQ(loose.rows[0].path, QStringLiteral("/music/lists/one.mp3"));
    EXPECT_EQ(loose.rows[1].title, QStringLiteral("Two.Take"));
    EXPECT_EQ(loose.rows[1].length, QStringLiteral("0:00"));
    EXPECT_EQ(loose.rows[2].path, QString::fromUtf8("/music/lists/été.mp3"));
    // A negative length reads as 0:00.
    const PlaylistFileRead neg = ReadM3u("#EXTINF:-5,T\r\n/m/t.mp3\r\n", Folder);
    ASSERT_TRUE(neg.ok);
    ASSERT_EQ(neg.rows.size(), 1);
    EXPECT_EQ(neg.rows[0].length, QStringLiteral("0:00"));
    const struct {
        const char *text;
        int line;
    } bad[] = {{"#EXTM3U\n#EXTINF:12 no comma\na.mp3\n", 2},
               {"#EXTM3U\n#EXTINF:1x,T\na.mp3\n", 2},
               {"#EXTM3U\na.mp3\n#EXTINF:3,T\n", 3}};
    for (const auto &b : bad) {
        const PlaylistFileRead r = ReadM3u(QByteArray(b.text), Folder);
        EXPECT_FALSE(r.ok) << b.text;
        EXPECT_EQ(r.errorLine, b.line) << b.text;
        EXPECT_TRUE(r.rows.isEmpty());
    }
}

TEST(PlaylistFiles, PlsWrittenAndReadByKeys)
{
    const QList<PlaylistFileRow> rows {{QStringLiteral("A - B"), QStringLiteral("3:05"), QStringLiteral("/m/a=b.mp3")}};
    EXPECT_EQ(WritePls(rows), QByteArray("[playlist]\r\nFile1=/m/a=b.mp3\r\nTitle1=A - B\r\nLength1=185\r\n"
                                         "NumberOfEntries=1\r\nVersion=2\r\n"));
    const PlaylistFileRead back = ReadPls(WritePls(rows), Folder);
    ASSERT_TRUE(back.ok);
    ASSERT_EQ(back.rows.size(), 1);
    EXPECT_EQ(back.rows[0].path, QStringLiteral("/m/a=b.mp3"));
    EXPECT_EQ(back.rows[0].length, QStringLiteral("3:05"));
    // Keys in any order and case; a missing title is empty, a missing length 0.
    const PlaylistFileRead loose = ReadPls(
        "[Playlist]\nnumberofentries=2\ntitle2=Second\nFILE2=/b.mp3\nFile1=/a.mp3\nLength1=61\n", Folder);
    ASSERT_TRUE(loose.ok);
    ASSERT_EQ(loose.rows.size(), 2);
    EXPECT_EQ(loose.rows[0].title, QString());
    EXPECT_EQ(loose.rows[0].length, QStringLiteral("1:01"));
    EXPECT_EQ(loose.rows[1].title, QStringLiteral("Second"));
    EXPECT_EQ(loose.rows[1].length, QStringLiteral("0:00"));
    EXPECT_TRUE(ReadPls("[playlist]\nFile1=/a.mp3\n", Folder).rows.isEmpty());
    EXPECT_TRUE(ReadPls("[playlist]\nNumberOfEntries=0\n", Folder).ok);
    const struct {
        const char *text;
        int line;
    } bad[] = {{"File1=/a.mp3\n", 1},
               {"[playlist]\nNumberOfEntries=two\n", 2},
               {"[playlist]\nFile1=/a\nLength1=1:00\nNumberOfEntries=1\n", 3}};
    for (const auto &b : bad) {
        const PlaylistFileRead r = ReadPls(QByteArray(b.text), Folder);
        EXPECT_FALSE(r.ok) << b.text;
        EXPECT_EQ(r.errorLine, b.line) << b.text;
    }
}

TEST(PlaylistFiles, PlsEntriesAreTheFileKeysTheFileHolds)
{
    // A damaged file: a count far beyond its lines, megabytes of blank lines and one FileN key. Each
    // number without a FileN key makes no entry, so both readings give the one entry there is
    // (reading every number up to the count, or up to the number of lines, froze the window).
    const QByteArray damaged = "[playlist]\r\nNumberOfEntries=2147483647\r\n" + QByteArray(5 << 20, '\n')
                               + "File1=/m/a.mp3\r\n" + QByteArray(1 << 20, '\r') + "Title7=no file\r\n";
    for (PlaylistReading reading : {PlaylistReading::Strict, PlaylistReading::Lenient}) {
        SCOPED_TRACE(int(reading));
        const PlaylistFileRead read = ReadPls(damaged, Folder, reading);
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        ASSERT_EQ(read.rows.size(), 1);
        EXPECT_EQ(read.rows[0].path, QStringLiteral("/m/a.mp3"));
        EXPECT_EQ(read.entries, QStringList {QStringLiteral("/m/a.mp3")});
    }
    // Entries in the order of their numbers, gaps closed; numbers as a count writes them; an empty
    // FileN value names no file and is no entry; numbers beyond the count are not entries.
    const PlaylistFileRead gaps = ReadPls("[playlist]\nFile9=/m/9.mp3\nTitle2=only a title\nFile3=/m/3.mp3\n"
                                          "File03=/m/zero.mp3\nFile+4=/m/plus.mp3\nFile1=\nFile12=/m/12.mp3\n"
                                          "Length9=x\nNumberOfEntries=10\n",
                                          Folder, PlaylistReading::Lenient);
    ASSERT_TRUE(gaps.ok);
    EXPECT_EQ(gaps.entries, (QStringList {QStringLiteral("/m/3.mp3"), QStringLiteral("/m/9.mp3")}));
    EXPECT_EQ(gaps.rows[1].length, QStringLiteral("0:00"));
    // Strict: a faulty length of an entry that exists is an error, one of a number without a file not.
    EXPECT_TRUE(ReadPls("[playlist]\nFile1=/a\nLength2=x\nNumberOfEntries=2\n", Folder).ok);
    const PlaylistFileRead bad = ReadPls("[playlist]\nFile2=/a\nLength2=x\nNumberOfEntries=2\n", Folder);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.errorLine, 3);
}

TEST(PlaylistFiles, BlankLinesCostNoMemoryEach)
{
    // Megabytes of blank lines around one entry: each reader goes through the lines without a list
    // of them (a list of empty lines took 24 bytes a line, gigabytes for a file the import takes).
    const QByteArray blank(8 << 20, '\n');
    const struct {
        const char *name;
        QByteArray data;
        std::function<PlaylistFileRead(const QByteArray &)> read;
    } cases[] = {
        {"wpl", "<?wpl version=\"1.0\"?>\n<smil><body><seq>\n" + blank + "<media src=\"/m/a.mp3\"/>\n" + blank,
         [](const QByteArray &d) { return ReadWpl(d, Folder); }},
        {"m3u", "#EXTM3U\n" + blank + "/m/a.mp3\n" + blank,
         [](const QByteArray &d) { return ReadM3u(d, Folder, PlaylistReading::Lenient); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlaylistFileRead read;
        const qint64 grown = testsupport::peakMemoryGrowth([&] { read = c.read(c.data); });
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        EXPECT_EQ(read.entries, QStringList {QStringLiteral("/m/a.mp3")});
        // The decoded text (two bytes a character) and little more.
        if (grown >= 0) {
            EXPECT_LT(grown, 3 * c.data.size() + (16 << 20));
        }
    }
}

TEST(PlaylistFiles, LinesOneAfterTheOther)
{
    const QString text = QStringLiteral("a\r\nb\rc\n\r\n\rd");
    PlaylistLines lines(text);
    QStringList read;
    QList<int> numbers;
    for (QStringView line; lines.next(line);) {
        read << line.toString();
        numbers << lines.number();
    }
    EXPECT_EQ(read, (QStringList {"a", "b", "c", "", "", "d"}));
    EXPECT_EQ(numbers, (QList<int> {1, 2, 3, 4, 5, 6}));
    // Many steps up and down resolve in one pass.
    QString steps;
    for (int i = 0; i < 100000; ++i)
        steps += QStringLiteral("./../");
    EXPECT_EQ(ResolvePlaylistEntry(steps + QStringLiteral("a.mp3"), Folder), QStringLiteral("/a.mp3"));
}

TEST(PlaylistFiles, ALongLineLetsTheMessagesThroughOnTheWay)
{
    // One line of three and a half pump steps: the reader calls the pump inside it, every step of
    // text, and a stop there ends the reading.
    const qsizetype size = PlaylistPumpStep * 7 / 2;
    const QString text = QString(size, u'x') + QStringLiteral("\nend");
    int calls = 0;
    const PlaylistPump pump = [&calls](double) {
        ++calls;
        return true;
    };
    PlaylistLines lines(text, &pump);
    QStringView line;
    ASSERT_TRUE(lines.next(line));
    EXPECT_EQ(line.size(), size);
    EXPECT_EQ(calls, 3);
    ASSERT_TRUE(lines.next(line));
    EXPECT_EQ(line, QStringLiteral("end"));
    EXPECT_FALSE(lines.next(line));
    EXPECT_EQ(calls, 3);
    const PlaylistPump stop = [](double) { return false; };
    PlaylistLines stopped(text, &stop);
    EXPECT_FALSE(stopped.next(line));
    EXPECT_TRUE(stopped.stopped());
}

TEST(PlaylistFiles, ALargeFileLetsTheMessagesThroughInEveryPassOfItsReading)
{
    // A file of a few mebibytes of 8-bit text, one long line, with and without a byte-order mark:
    // reading it, checking it for UTF-8 (without a mark) and decoding it each call the pump once a
    // mebibyte or so, and the text is the file's. A stop there ends the reading.
    constexpr qsizetype mebibytes = 6;
    const QByteArray line = QByteArray("/m/") + QByteArray(mebibytes << 20, 'x') + "\xc3\xa9.mp3\r\n";
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray bytes;
        int passes; // of the pump's step each
    } files[] = {{"plain.m3u", line, 3}, {"marked.m3u", "\xef\xbb\xbf" + line, 2}};
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        const QString path = dir.filePath(QString::fromLatin1(f.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(f.bytes) == f.bytes.size());
        file.close();
        int calls = 0;
        QString text;
        ASSERT_TRUE(ReadPlaylistFileText(path, &text, [&calls](double) { return ++calls > 0; }));
        EXPECT_EQ(text, QStringLiteral("/m/") + QString(mebibytes << 20, u'x') + QStringLiteral("\u00e9.mp3\r\n"));
        EXPECT_GE(calls, f.passes * (mebibytes - 1)) << calls;
        for (int stopAt : {1, calls}) {
            int stops = 0;
            EXPECT_FALSE(ReadPlaylistFileText(path, &text, [&](double) { return ++stops < stopAt; }));
            EXPECT_EQ(stops, stopAt);
        }
    }
}

TEST(PlaylistFiles, TheEntriesShareTheTextTheyAreReadFrom)
{
    // The entries and titles of a text read are places in it, whatever the reader; an entry made
    // of other characters (a WPL path with its escapes undone) is copied. Trimmed, the entries keep
    // their titles. Given back from the end, the text the entries before still use stays.
    const QString m3u = QStringLiteral("#EXTM3U\n#EXTINF:1,One\n  /m/1.mp3  \n/m/2.mp3\n#EXTINF:3,Three\n/m/3.mp3\n");
    const QString pls = QStringLiteral(
        "[playlist]\nFile1=/m/1.mp3\nTitle1=One\nFile2=/m/2.mp3\nFile3=/m/3.mp3\nNumberOfEntries=3\n");
    const QString wpl = QStringLiteral("<media src=\"/m/1.mp3\"/><media src=\"/m/2&amp;.mp3\"/>\n");
    const auto lies = [](QStringView part, const QString &text) {
        return !part.isEmpty() && part.data() >= text.constData()
               && part.data() + part.size() <= text.constData() + text.size();
    };
    {
        PlaylistScan scan = ScanM3u(m3u, PlaylistReading::Lenient);
        ASSERT_EQ(scan.entries.size(), 3);
        for (qsizetype i = 0; i < 3; ++i)
            EXPECT_TRUE(lies(scan.entries.entry(i), m3u)) << i;
        EXPECT_TRUE(lies(scan.entries.title(0, QString()), m3u));
        EXPECT_EQ(scan.entries.title(1, QStringLiteral("/m/2.mp3")), QStringLiteral("2"));
        EXPECT_EQ(scan.entries.lineOf(1), QStringLiteral("/m/2.mp3"));
        // Strict keeps the blanks of a path line; the import's trimming drops them.
        EXPECT_EQ(ScanM3u(m3u, PlaylistReading::Strict).entries.entry(0), QStringLiteral("  /m/1.mp3  "));
        scan.entries.trimEntries();
        EXPECT_EQ(scan.entries.entry(0), QStringLiteral("/m/1.mp3"));
        EXPECT_EQ(scan.entries.title(0, QString()), QStringLiteral("One"));
        EXPECT_EQ(scan.entries.title(2, QString()), QStringLiteral("Three"));
    }
    {
        const PlaylistScan scan = ScanPls(pls, PlaylistReading::Strict);
        ASSERT_EQ(scan.entries.size(), 3);
        EXPECT_TRUE(lies(scan.entries.entry(2), pls));
        EXPECT_TRUE(lies(scan.entries.title(0, QString()), pls));
        EXPECT_EQ(scan.entries.lineOf(1), QStringLiteral("File2=/m/2.mp3"));
    }
    {
        const PlaylistScan scan = ScanWpl(wpl);
        ASSERT_EQ(scan.entries.size(), 2);
        EXPECT_TRUE(lies(scan.entries.entry(0), wpl));
        EXPECT_FALSE(lies(scan.entries.entry(1), wpl));
        EXPECT_EQ(scan.entries.entry(1), QStringLiteral("/m/2&.mp3"));
        EXPECT_EQ(scan.entries.lineOf(1), QStringLiteral("/m/2&.mp3"));
    }
    {
        // Entries of other texts, trimmed in the list's own.
        PlaylistEntryList own;
        own.append(QStringLiteral("  /m/a.mp3 "), QStringLiteral("A"), 1);
        own.appendNamedByFile(QStringLiteral("\t/m/b.mp3"), 2);
        own.trimEntries();
        ASSERT_EQ(own.size(), 2);
        EXPECT_EQ(own.entry(0), QStringLiteral("/m/a.mp3"));
        EXPECT_EQ(own.title(0, QString()), QStringLiteral("A"));
        EXPECT_EQ(own.entry(1), QStringLiteral("/m/b.mp3"));
        EXPECT_EQ(own.seconds(1), 2);
    }
    // A long list given back from its end, its text held by the list alone.
    QString text;
    for (int i = 0; i < 300000; ++i)
        text += QStringLiteral("#EXTINF:%1,T%1\n/m/%1.mp3\n").arg(i);
    PlaylistScan scan = ScanM3u(text, PlaylistReading::Strict);
    text = QString();
    ASSERT_EQ(scan.entries.size(), 300000);
    for (qsizetype i = scan.entries.size() - 1; i > 0; --i) {
        scan.entries.releaseFrom(i);
        if (i % 1000 == 1) {
            ASSERT_EQ(scan.entries.entry(i - 1), QStringLiteral("/m/%1.mp3").arg(i - 1));
            ASSERT_EQ(scan.entries.title(i - 1, QString()), QStringLiteral("T%1").arg(i - 1));
        }
    }
    ASSERT_EQ(scan.entries.entry(0), QStringLiteral("/m/0.mp3"));
}

TEST(PlaylistFiles, ALongListLetsTheMessagesThroughUntilItsEntriesAreMade)
{
    // A PLS whose keys come in no order (every TitleN before its FileN, the numbers shuffled): its
    // keys are put in order and its entries made with the pump called on the way, the first line
    // of a key counting, and a stop there ends the reading. A WPL whose many media stand on one line
    // calls the pump while their sources are taken.
    constexpr int count = 150000;
    QByteArray pls = "[playlist]\n";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number((i * 7919) % count + 1);
        pls += "Title" + n + "=t" + n + "\nFile" + n + "=/m/" + n + ".mp3\nFile" + n + "=/m/later.mp3\n";
    }
    pls += "NumberOfEntries=" + QByteArray::number(count) + "\n";
    const QString plsText = PlaylistText(pls);
    QByteArray wpl = "<smil><body><seq>";
    for (int i = 0; i < count; ++i)
        wpl += "<media src=\"/m/" + QByteArray::number(i) + ".mp3\"/>";
    wpl += "</seq></body></smil>\n";
    const QString wplText = PlaylistText(wpl);
    ASSERT_GT(wplText.size(), 3 * PlaylistPumpStep);

    int lastLine = 0, after = 0; // the pumps once every line was read (the keys put in order)
    PlaylistPump pump = [&](double done) {
        if (done >= 1.0)
            ++after;
        else
            ++lastLine;
        return true;
    };
    const PlaylistScan scan = ScanPls(plsText, PlaylistReading::Strict, pump);
    ASSERT_TRUE(scan.ok) << scan.error.toStdString();
    ASSERT_EQ(scan.entries.size(), count);
    for (int i : {0, 1, count / 2, count - 1}) {
        EXPECT_EQ(scan.entries.entry(i), QStringLiteral("/m/%1.mp3").arg(i + 1));
        EXPECT_EQ(scan.entries.title(i, QString()), QStringLiteral("t%1").arg(i + 1));
    }
    EXPECT_GE(after, 3);
    int calls = 0;
    pump = [&calls](double done) { return done < 1.0 || ++calls < 2; };
    EXPECT_TRUE(ScanPls(plsText, PlaylistReading::Strict, pump).stopped);

    // The pumps of the lines alone, then one more: while the sources are taken.
    int lineCalls = 0;
    pump = [&lineCalls](double) { return ++lineCalls > 0; };
    PlaylistLines lines(wplText, &pump);
    for (QStringView line; lines.next(line);) {}
    calls = 0;
    pump = [&](double) { return ++calls <= lineCalls; };
    EXPECT_TRUE(ScanWpl(wplText, pump).stopped);
    pump = [](double) { return true; };
    EXPECT_EQ(ScanWpl(wplText, pump).entries.size(), count);
}

TEST(PlaylistFiles, IndentedDirectivesAreDirectivesForBothReadings)
{
    // Blanks before "#" do not make a path: each entry keeps its own title and length, the last
    // one too.
    const QByteArray text = "#EXTM3U\n  #EXTINF:61,A - One\n/m/1.mp3\n  # a note\n\t#EXTINF:62,B - Two\n"
                            "\t# another\n/m/2.mp3\n #EXTINF:63,C - Three\n/m/3.mp3\n";
    for (PlaylistReading reading : {PlaylistReading::Strict, PlaylistReading::Lenient}) {
        SCOPED_TRACE(int(reading));
        const PlaylistFileRead read = ReadM3u(text, Folder, reading);
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        ASSERT_EQ(read.rows.size(), 3);
        const char *titles[] = {"A - One", "B - Two", "C - Three"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(read.rows[i].title, QString::fromLatin1(titles[i])) << i;
            EXPECT_EQ(read.rows[i].length, QStringLiteral("1:0%1").arg(i + 1)) << i;
            EXPECT_EQ(read.rows[i].path, QStringLiteral("/m/%1.mp3").arg(i + 1)) << i;
        }
    }
    // Strict: an information line followed by another one has no path line.
    const PlaylistFileRead strict = ReadM3u("#EXTINF:1,A\n  # note\n #EXTINF:2,B\n/b.mp3\n", Folder);
    EXPECT_FALSE(strict.ok);
    EXPECT_EQ(strict.errorLine, 1);
    EXPECT_TRUE(IsM3uDirectiveLine(u"\t #x"));
    EXPECT_FALSE(IsM3uDirectiveLine(u"a#x"));
    EXPECT_TRUE(IsM3uInformationLine(u" #extinf:1,x"));
}

TEST(PlaylistFiles, WritersKeepEveryEntryOnItsOwnLines)
{
    // A title with a line break followed by a line of its own, a path holding a line feed, and
    // names beside the playlist that would read as a directive or lose their blanks.
    const QList<PlaylistFileRow> rows {
        {QStringLiteral("A - B\r\n#EXTINF:1,x\r\nhttp://example.invalid/x.mp3"), QStringLiteral("0:05"),
         QStringLiteral("/music/lists/a.mp3")},
        {QStringLiteral("Bad"), QStringLiteral("0:01"), QStringLiteral("/music/odd\nname.mp3")},
        {QStringLiteral("Bad too"), QStringLiteral("0:01"), QStringLiteral("/music/odd\rname.mp3")},
        {QStringLiteral("Hash"), QStringLiteral("0:02"), QStringLiteral("/music/lists/#1 hit.mp3")},
        {QStringLiteral("Blank"), QStringLiteral("0:03"), QStringLiteral("/music/lists/ lead.mp3")},
    };
    QStringList leftOut;
    const QByteArray m3u = WriteM3u(rows, Folder, &leftOut);
    EXPECT_EQ(leftOut, (QStringList {rows[1].path, rows[2].path}));
    EXPECT_EQ(m3u, QByteArray("#EXTM3U\r\n#EXTINF:5,A - B  #EXTINF:1,x  http://example.invalid/x.mp3\r\na.mp3\r\n"
                              "#EXTINF:2,Hash\r\n./#1 hit.mp3\r\n#EXTINF:3,Blank\r\n./ lead.mp3\r\n"));
    for (PlaylistReading reading : {PlaylistReading::Strict, PlaylistReading::Lenient}) {
        const PlaylistFileRead back = ReadM3u(m3u, Folder, reading);
        ASSERT_EQ(back.rows.size(), 3);
        EXPECT_EQ(back.rows[0].path, rows[0].path);
        EXPECT_EQ(back.rows[1].path, rows[3].path);
        EXPECT_EQ(back.rows[2].path, rows[4].path);
    }
    leftOut.clear();
    const QByteArray pls = WritePls(rows, &leftOut);
    EXPECT_EQ(leftOut.size(), 2);
    const PlaylistFileRead back = ReadPls(pls, Folder);
    ASSERT_TRUE(back.ok);
    ASSERT_EQ(back.rows.size(), 3);
    EXPECT_EQ(back.rows[0].title, QStringLiteral("A - B  #EXTINF:1,x  http://example.invalid/x.mp3"));
    EXPECT_EQ(back.rows[1].path, rows[3].path);
    EXPECT_TRUE(pls.contains("NumberOfEntries=3\r\n"));
    // One message names them all, the line breaks shown.
    const QString message = PlaylistLeftOutMessage(QStringLiteral("/l/x.pls"), leftOut);
    EXPECT_TRUE(message.contains(QStringLiteral("2 files"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8("/music/odd\u21B5name.mp3"))) << message.toStdString();
    EXPECT_TRUE(PlaylistLeftOutMessage(QStringLiteral("/l/x.pls"), {}).isEmpty());
}

} // namespace
