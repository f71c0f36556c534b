#include "catalog/catalog_add_jobs.h"
#include "catalog/job_runner.h"
#include "catalog/playlist_entries.h"
#include "catalog/progress_window.h"
#include "catalog/process_param.h"
#include "platform/string_grid.h"
#include "document/add_file_row.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "shell/catalog_grid_fixture.h"
#include "shell/import_catalog_file.h"
#include "tags/tag_io.h"
#include "tags/tag_records.h"
#include "views/playlist_import.h"
#include "formats/m3u_playlist.h"
#include "formats/pls_playlist.h"
#include "formats/wpl_playlist.h"

#include "support/bounded_child.h"
#include "support/import_item_limit.h"
#include "support/peak_memory.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct EntryText {
    const char *entry, *display, *length;
};

QList<PlaylistImportEntry> expected(std::initializer_list<EntryText> list)
{
    QList<PlaylistImportEntry> out;
    for (const EntryText &e : list)
        out.append({QString::fromUtf8(e.entry), QString::fromUtf8(e.display), QString::fromUtf8(e.length)});
    return out;
}

void expectEntries(const QList<PlaylistImportEntry> &got, const QList<PlaylistImportEntry> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].entry, want[i].entry);
        EXPECT_EQ(got[i].display, want[i].display);
        EXPECT_EQ(got[i].length, want[i].length);
    }
}

struct ReaderCase {
    const char *name;
    PlaylistKind kind;
    QByteArray data;
    QList<PlaylistImportEntry> entries;
};

} // namespace

TEST(PlaylistImport, ReadersTakeWhatEachLayoutHolds)
{
    const ReaderCase cases[] = {
        {"m3u with information lines", PlaylistKind::M3u,
         "#EXTM3U\r\n#EXTINF:245,A - B\r\na.mp3\r\n#EXTINF:59,C\r\n/m/c.mp3\r\n",
         expected({{"a.mp3", "A - B", "4:05"}, {"/m/c.mp3", "C", "0:59"}})},
        {"m3u without information lines, blank lines", PlaylistKind::M3u, "#EXTM3U\n\n/m/a.mp3\n\n\n/m/Two.ogg\n",
         expected({{"/m/a.mp3", "a", "0:00"}, {"/m/Two.ogg", "Two", "0:00"}})},
        {"m3u mixed, blank line inside a pair, comment between", PlaylistKind::M3u,
         "#EXTINF:10,One\n\n# note\n  one.mp3  \n/m/plain.mp3\n#EXTINF:3,Three\n/m/3.mp3\n",
         expected({{"one.mp3", "One", "0:10"}, {"/m/plain.mp3", "plain", "0:00"}, {"/m/3.mp3", "Three", "0:03"}})},
        {"m3u ending on an information line (odd count)", PlaylistKind::M3u,
         "#EXTM3U\n#EXTINF:1,A\n/a.mp3\n#EXTINF:2,B\n", expected({{"/a.mp3", "A", "0:01"}})},
        {"m3u two information lines in a row", PlaylistKind::M3u, "#EXTINF:1,Lost\n#EXTINF:2,Kept\n/k.mp3\n",
         expected({{"/k.mp3", "Kept", "0:02"}})},
        {"m3u odd information lines", PlaylistKind::M3u,
         "#EXTINF:-1,Stream\n/s.mp3\n#EXTINF:12.5,Float\n/f.mp3\n#EXTINF:33\n/n.mp3\n#extinf:7,lower\n/l.mp3\n",
         expected({{"/s.mp3", "Stream", "0:00"},
                   {"/f.mp3", "Float", "0:00"},
                   {"/n.mp3", "", "0:33"},
                   {"/l.mp3", "lower", "0:07"}})},
        {"m3u header only", PlaylistKind::M3u, "#EXTM3U\r\n", {}},
        {"m3u empty", PlaylistKind::M3u, "", {}},
        {"pls as written here", PlaylistKind::Pls,
         "[playlist]\r\nFile1=/m/a.mp3\r\nTitle1=A - B\r\nLength1=245\r\nFile2=b.mp3\r\nTitle2=Song\r\n"
         "Length2=-1\r\nNumberOfEntries=2\r\nVersion=2\r\n",
         expected({{"/m/a.mp3", "A - B", "4:05"}, {"b.mp3", "Song", "0:00"}})},
        {"pls other layout: count first, keys out of order and case, blank lines", PlaylistKind::Pls,
         "[Playlist]\n\nNumberOfEntries=3\n\ntitle2=Second\nFILE2=/b.mp3\nFile1=/a.mp3\nLength1=61\n\n"
         "File3=/c=d.mp3\nLength3=x\n",
         expected({{"/a.mp3", "", "1:01"}, {"/b.mp3", "Second", "0:00"}, {"/c=d.mp3", "", "0:00"}})},
        {"pls without a count or a section line", PlaylistKind::Pls, "File2=/b.mp3\nFile1=/a.mp3\n",
         expected({{"/a.mp3", "", "0:00"}, {"/b.mp3", "", "0:00"}})},
        {"pls count beyond the entries", PlaylistKind::Pls, "[playlist]\nFile1=/a.mp3\nNumberOfEntries=9\n",
         expected({{"/a.mp3", "", "0:00"}})},
        {"pls count below the entries", PlaylistKind::Pls,
         "[playlist]\nFile1=/a.mp3\nFile2=/b.mp3\nNumberOfEntries=1\n", expected({{"/a.mp3", "", "0:00"}})},
        {"wpl entities and references", PlaylistKind::Wpl,
         "<?wpl version=\"1.0\"?>\r\n<smil><body><seq>\r\n"
         "\t\t\t<media src=\"/m/A &amp; B &lt;1&gt; &apos;x&apos; &quot;y&quot;.mp3\"/>\r\n"
         "<media src=\"..\\m\\&#233;t&#xE9;.mp3\" tid=\"{1}\"/><media src='/m/q.mp3'/>\r\n"
         "<media src=\"/m/&amp;lt;.mp3\"/>\r\n<media tid=\"x\" src=\"/m/after.mp3\"/>\r\n"
         "<meta name=\"src\" content=\"/not.mp3\"/>\r\n</seq></body></smil>\r\n",
         expected({{"/m/A & B <1> 'x' \"y\".mp3", "", "0:00"},
                   {"..\\m\\été.mp3", "", "0:00"},
                   {"/m/q.mp3", "", "0:00"},
                   {"/m/&lt;.mp3", "", "0:00"},
                   {"/m/after.mp3", "", "0:00"}})},
        {"wpl without media", PlaylistKind::Wpl, "<smil></smil>", {}},
    };
    for (const ReaderCase &c : cases) {
        SCOPED_TRACE(c.name);
        expectEntries(PlaylistImportEntries(c.kind, c.data), c.entries);
    }
}

TEST(PlaylistImport, ByteOrderMarksAndWindowsText)
{
    const QString name = QString::fromUtf8("Ærø - Café");
    const QByteArray utf8 = "#EXTINF:1," + name.toUtf8() + "\n/m/a.mp3\n";
    QByteArray utf16le("\xff\xfe", 2), utf16be("\xfe\xff", 2);
    const QString text = QStringLiteral("#EXTINF:1,") + name + QStringLiteral("\r\n/m/a.mp3\r\n");
    for (QChar c : text) {
        utf16le.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    }
    const QByteArray inputs[] = {utf8, "\xef\xbb\xbf" + utf8, utf16le, utf16be,
                                 "#EXTINF:1,\xc6r\xf8 - Caf\xe9\n/m/a.mp3\n"};
    for (const QByteArray &data : inputs) {
        SCOPED_TRACE(data.toHex().toStdString());
        expectEntries(PlaylistImportEntries(PlaylistKind::M3u, data), {{QStringLiteral("/m/a.mp3"), name, "0:01"}});
    }
}

TEST(PlaylistImport, DisplayNameSplits)
{
    const struct {
        const char *display, *artist, *title;
    } m3u[] = {
        {"A - B", "A", "B"},
        {"A_-_B", "A", "B"},
        {"A-B", "A", "B"},
        {"A . B", "A", "B"},
        {"A. B", "A", "B"},
        {"A.B", "A", "B"},
        {"A.B. C", "A.B", "C"},
        {"AB", "", "AB"},
        {"A - B - C", "A", "B - C"},
        {" - B", "", "B"},
        {"", "", ""},
        // A separator tried earlier wins over one that occurs earlier.
        {"A.B - C", "A.B", "C"},
        {"A-B_-_C", "A-B", "C"},
        {"A.B-C", "A.B", "C"},
        {"A.B. C.D", "A.B", "C.D"},
    };
    for (const auto &c : m3u) {
        SCOPED_TRACE(c.display);
        const auto [artist, title] = SplitM3uDisplayName(QString::fromUtf8(c.display));
        EXPECT_EQ(artist, QString::fromUtf8(c.artist));
        EXPECT_EQ(title, QString::fromUtf8(c.title));
    }
    EXPECT_EQ(SplitPlsTitle(QStringLiteral("Song")), std::make_pair(QString(), QStringLiteral("Song")));
    EXPECT_EQ(SplitPlsTitle(QStringLiteral("A-B")), std::make_pair(QString(), QStringLiteral("A-B")));
    EXPECT_EQ(SplitPlsTitle(QStringLiteral("A - B - C")), std::make_pair(QStringLiteral("A"), QStringLiteral("B - C")));
}

namespace {

// A catalog view over a bound document, the playlist job registered with a tag reader that gives
// each file its base name as title, and a folder of audio files (empty files: nothing opens them).
class PlaylistImportCatalog : public CatalogViewFixture {
protected:
    void SetUp() override
    {
        CatalogViewFixture::SetUp();
        RegisterCatalogAddJobs(JobRunner::instance());
        JobRunner::instance().setPump([] {});
        SetCatalogTagReader([](const QString &path) {
            CurrentTags = StructTags();
            CurrentTags.Title = QFileInfo(path).completeBaseName();
            CurrentHeaderInfo = StructHeaderInfo();
        });
        ProcessParam = StructProcessParam();
        root = dir.path() + QStringLiteral("/");
    }
    void TearDown() override
    {
        SetCatalogTagReader({});
        JobRunner::instance().setPump({});
        CatalogViewFixture::TearDown();
    }
    QString touch(const QString &relative)
    {
        const QString p = root + relative;
        QDir().mkpath(QFileInfo(p).path());
        testsupport::writeAll(p, QByteArray());
        return p;
    }
    QString write(const QString &relative, const QByteArray &bytes)
    {
        const QString p = root + relative;
        QDir().mkpath(QFileInfo(p).path());
        testsupport::writeAll(p, bytes);
        return p;
    }
    PlaylistImportResult import(const QString &playlist, PlaylistImportMode mode, bool existingOnly = false)
    {
        return ImportPlaylistIntoCatalog(*TheCatalog(), playlist, mode, existingOnly, {}, {});
    }
    QStringList paths() const
    {
        QStringList out;
        for (int r = 1; r < view->grid()->rowCount(); ++r)
            out << view->grid()->cell(ColFilePath, r) + view->grid()->cell(ColFileName, r);
        return out;
    }

    QTemporaryDir dir;
    QString root;
};

} // namespace

TEST_F(PlaylistImportCatalog, SkipScanningAndScanTagsGiveTheSamePaths)
{
    touch(QStringLiteral("lists/here.mp3"));
    touch(QStringLiteral("music/a.mp3"));
    touch(QStringLiteral("music/b & c.ogg"));
    const QString abs = root + QStringLiteral("music/a.mp3");
    const QByteArray m3u = "#EXTM3U\n#EXTINF:1,X - Here\nhere.mp3\n#EXTINF:2,Up\n..\\music\\b & c.ogg\n" + abs.toUtf8()
                           + "\n#EXTINF:3,Gone\ngone.mp3\n";
    const QByteArray pls = "[playlist]\nFile1=here.mp3\nFile2=../music/b & c.ogg\nFile3=" + abs.toUtf8()
                           + "\nFile4=gone.mp3\nNumberOfEntries=4\n";
    const QByteArray wpl = "<smil><body><seq>\n<media src=\"here.mp3\"/>\n<media src=\"..\\music\\b &amp; c.ogg\"/>\n"
                           "<media src=\""
                           + abs.toUtf8() + "\"/>\n<media src=\"gone.mp3\"/>\n</seq></body></smil>\n";
    const QStringList want {root + QStringLiteral("lists/here.mp3"), root + QStringLiteral("music/b & c.ogg"), abs};
    for (const auto &[name, bytes] : {std::pair {"lists/x.m3u", m3u}, {"lists/x.pls", pls}, {"lists/x.wpl", wpl}}) {
        SCOPED_TRACE(name);
        const QString playlist = write(QString::fromUtf8(name), bytes);
        for (bool existingOnly : {false, true}) {
            EXPECT_EQ(import(playlist, PlaylistImportMode::SkipScanning, existingOnly).kind,
                      PlaylistImportResult::Imported);
            const QStringList skipped = paths();
            addJobHooks().playlistFileName = [] { return QStringLiteral("window's"); };
            EXPECT_EQ(import(playlist, PlaylistImportMode::ScanTags, existingOnly).kind,
                      PlaylistImportResult::Imported);
            EXPECT_EQ(addJobHooks().playlistFileName(), QStringLiteral("window's")) << "the hook is put back";
            EXPECT_FALSE(addJobHooks().importExistingOnly);
            addJobHooks() = AddJobHooks();
            EXPECT_FALSE(sg().isUpdating());
            EXPECT_TRUE(ProcessParam.FileList.isEmpty());
            EXPECT_EQ(paths(), skipped) << existingOnly;
            EXPECT_EQ(skipped.mid(0, 3), want);
            // A missing file: a row with its name without the option, none with it.
            EXPECT_EQ(skipped.size(), existingOnly ? 3 : 4);
        }
    }
}

TEST_F(PlaylistImportCatalog, ThePlayerReadsTheSameFilesAsBothImports)
{
    // One playlist per format with "./", "../", "\\", absolute and missing entries: the reader the
    // player opens it with gives the paths both import ways give. "./" keeps a name beginning with
    // "#" from reading as an M3U directive, for the playlist job too.
    touch(QStringLiteral("lists/here.mp3"));
    touch(QStringLiteral("lists/#1 hit.mp3"));
    touch(QStringLiteral("lists/sub/in.mp3"));
    const QString abs = touch(QStringLiteral("music/a.mp3"));
    const QStringList entries {"./here.mp3", "./#1 hit.mp3", "sub\\in.mp3",  "../music/a.mp3", ".\\..\\music\\a.mp3",
                               abs,          "gone.mp3",     "../gone/x.mp3"};
    const QStringList want {
        root + "lists/here.mp3", root + "lists/#1 hit.mp3", root + "lists/sub/in.mp3", abs, abs, abs,
        root + "lists/gone.mp3", root + "gone/x.mp3"};
    QByteArray m3u = "#EXTM3U\r\n", pls = "[playlist]\r\n", wpl = "<smil><body><seq>\r\n";
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1), e = entries[i].toUtf8();
        m3u += "#EXTINF:" + n + ",T" + n + "\r\n" + e + "\r\n";
        pls += "File" + n + "=" + e + "\r\nTitle" + n + "=T" + n + "\r\nLength" + n + "=" + n + "\r\n";
        wpl += "<media src=\"" + e + "\"/>\r\n";
    }
    pls += "NumberOfEntries=" + QByteArray::number(entries.size()) + "\r\n";
    wpl += "</seq></body></smil>\r\n";
    for (const auto &[name, bytes] : {std::pair {"lists/x.m3u", m3u}, {"lists/x.pls", pls}, {"lists/x.wpl", wpl}}) {
        SCOPED_TRACE(name);
        const QString playlist = write(QString::fromUtf8(name), bytes);
        const QString folder = PlaylistEntryFolder(playlist);
        const PlaylistFileRead player = PlaylistKindOf(playlist) == PlaylistKind::M3u   ? ReadM3u(bytes, folder)
                                        : PlaylistKindOf(playlist) == PlaylistKind::Pls ? ReadPls(bytes, folder)
                                                                                        : ReadWpl(bytes, folder);
        ASSERT_TRUE(player.ok);
        QStringList read;
        for (const PlaylistFileRow &row : player.rows)
            read << row.path;
        EXPECT_EQ(read, want);
        EXPECT_EQ(player.entries, entries);
        for (PlaylistImportMode mode : {PlaylistImportMode::SkipScanning, PlaylistImportMode::ScanTags}) {
            ASSERT_EQ(import(playlist, mode).kind, PlaylistImportResult::Imported);
            EXPECT_EQ(paths(), want) << int(mode);
            ASSERT_EQ(import(playlist, mode, true).kind, PlaylistImportResult::Imported);
            EXPECT_EQ(paths(), want.first(6)) << int(mode);
        }
    }
}

TEST_F(PlaylistImportCatalog, SkipScanningRowsAndTheDocumentAfterwards)
{
    // A catalog with a scan root, a group shown, colours: none of it survives the import.
    sg().setRowCount(4);
    for (int r = 1; r < 4; ++r) {
        sg().setCell(ColTitle, r, QStringLiteral("old %1").arg(r));
        sg().setCell(ColFileDate, r, QStringLiteral("old date"));
    }
    sg().setCell(ColFileDate, 0, QStringLiteral("/old/root/"));
    sg().setCell(ColEditedMark, 0, QStringLiteral("+"));
    TheCatalog()->backupGrid();
    showGroup({2});
    CatalogSaved = true;
    ExplorerStale = false;

    const QString m3u = write(QStringLiteral("l.m3u"), "#EXTM3U\n#EXTINF:245,Abba - Waterloo\n/m/a.mp3\n");
    ASSERT_EQ(import(m3u, PlaylistImportMode::SkipScanning).kind, PlaylistImportResult::Imported);
    EXPECT_FALSE(FilterActive);
    EXPECT_FALSE(CatalogSaved);
    EXPECT_TRUE(ExplorerStale);
    EXPECT_EQ(ImportDialog().fileName, m3u);
    EXPECT_EQ(panels[2], m3u);
    ASSERT_EQ(sg().rowCount(), 2);
    EXPECT_EQ(sg().cell(ColArtist, 1), QStringLiteral("Abba"));
    EXPECT_EQ(sg().cell(ColTitle, 1), QStringLiteral("Waterloo"));
    EXPECT_EQ(sg().cell(ColDuration, 1), QStringLiteral("4:05"));
    EXPECT_EQ(sg().cell(ColFilePath, 1), QStringLiteral("/m/"));
    EXPECT_EQ(sg().cell(ColFileName, 1), QStringLiteral("a.mp3"));
    for (int c : {ColBitrate, ColFrequency, ColFileSize, ColFileDate, ColEditedMark})
        EXPECT_TRUE(sg().cell(c, 1).isEmpty()) << c;
    EXPECT_TRUE(sg().cell(ColFileDate, 0).isEmpty());
    EXPECT_TRUE(sg().cell(ColEditedMark, 0).isEmpty());
    EXPECT_EQ(sg().cell(ColArtist, 0), QStringLiteral("Artist"));
    EXPECT_EQ(sgtmp.rowCount(), 2);
    EXPECT_EQ(sgtmp.cell(ColTitle, 1), QStringLiteral("Waterloo"));

    // WPL rows: no tags, zero stream cells and size.
    const QString wpl = write(QStringLiteral("l.wpl"), "<media src=\"/m/b.mp3\"/>\n");
    ASSERT_EQ(import(wpl, PlaylistImportMode::SkipScanning).kind, PlaylistImportResult::Imported);
    EXPECT_EQ(sg().cell(ColBitrate, 1), QStringLiteral("0"));
    EXPECT_EQ(sg().cell(ColFrequency, 1), QStringLiteral("0"));
    EXPECT_EQ(sg().cell(ColDuration, 1), QStringLiteral("0:00"));
    EXPECT_EQ(sg().cell(ColFileSize, 1), FileSizeText(0.0f));
    EXPECT_TRUE(sg().cell(ColTitle, 1).isEmpty());
}

TEST_F(PlaylistImportCatalog, NothingChangesForAnUnreadableEmptyOrRefusedPlaylist)
{
    sg().setRowCount(2);
    sg().setCell(ColTitle, 1, QStringLiteral("kept"));
    TheCatalog()->backupGrid();
    CatalogSaved = false;
    const struct {
        QString path;
        PlaylistImportResult::Kind kind;
        const char *message;
    } cases[] = {
        {root + QStringLiteral("missing.m3u"), PlaylistImportResult::Failed, "Cannot import"},
        {write(QStringLiteral("dir.m3u/x"), ""), PlaylistImportResult::Failed, "Unsupported file format"},
        {root + QStringLiteral("dir.m3u"), PlaylistImportResult::Failed, "Cannot import"},
        {write(QStringLiteral("empty.pls"), ""), PlaylistImportResult::Empty, "holds no entries"},
        {write(QStringLiteral("header.m3u"), "#EXTM3U\r\n"), PlaylistImportResult::Empty, "holds no entries"},
        {write(QStringLiteral("short.pls"), "[playlist]\nNumberOfEntries=3\n"), PlaylistImportResult::Empty,
         "holds no entries"},
        // The player's empty playlist, and entries that name no file.
        {write(QStringLiteral("player.m3u"), "#EXTM3U\r\n#EXTINF:0,\r\n\r\n"), PlaylistImportResult::Empty,
         "holds no entries"},
        {write(QStringLiteral("player.pls"), "[playlist]\r\nFile1=\r\nTitle1=\r\nLength1=0\r\nNumberOfEntries=1\r\n"),
         PlaylistImportResult::Empty, "holds no entries"},
        {write(QStringLiteral("blank.wpl"), "<?wpl version=\"1.0\"?>\n<smil><body><seq>\n<media src=\"  \"/>\n"
                                            "<media src=\"\"/>\n</seq></body></smil>\n"),
         PlaylistImportResult::Empty, "holds no entries"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const PlaylistImportResult r = import(c.path, PlaylistImportMode::SkipScanning);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.message))) << r.message.toStdString();
        EXPECT_EQ(sg().cell(ColTitle, 1), QStringLiteral("kept"));
        EXPECT_FALSE(CatalogSaved);
        EXPECT_FALSE(sg().isUpdating());
    }
    // The save question answered with Cancel: the catalog stays.
    const QString m3u = write(QStringLiteral("ok.m3u"), "/m/a.mp3\n");
    const PlaylistImportResult r = ImportPlaylistIntoCatalog(*TheCatalog(), m3u, PlaylistImportMode::SkipScanning,
                                                             false, [] { return false; }, {});
    EXPECT_EQ(r.kind, PlaylistImportResult::Cancelled);
    EXPECT_EQ(sg().cell(ColTitle, 1), QStringLiteral("kept"));
}

TEST_F(PlaylistImportCatalog, ADamagedPlsImportsTheEntriesItHolds)
{
    // A count far beyond the file, megabytes of blank lines and one FileN key: one row, both ways.
    const QString a = touch(QStringLiteral("m/a.mp3"));
    const QString pls = write(QStringLiteral("damaged.pls"), "[playlist]\r\nNumberOfEntries=2147483647\r\n"
                                                                 + QByteArray(5 << 20, '\n') + "File1=m/a.mp3\r\n");
    for (PlaylistImportMode mode : {PlaylistImportMode::SkipScanning, PlaylistImportMode::ScanTags}) {
        SCOPED_TRACE(int(mode));
        const PlaylistImportResult r = import(pls, mode);
        ASSERT_EQ(r.kind, PlaylistImportResult::Imported) << r.message.toStdString();
        EXPECT_EQ(paths(), QStringList {a});
    }
    // A file beyond the size limit is refused before it is read (a sparse file).
    QFile huge(root + QStringLiteral("huge.pls"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(MaxPlaylistBytes + 1));
    huge.close();
    const PlaylistImportResult r = import(huge.fileName(), PlaylistImportMode::SkipScanning);
    EXPECT_EQ(r.kind, PlaylistImportResult::Failed);
    EXPECT_TRUE(r.message.contains(QStringLiteral("too large"))) << r.message.toStdString();
    EXPECT_EQ(paths(), QStringList {a});
}

TEST_F(PlaylistImportCatalog, ExportThenSkipScanningGivesTheSameRows)
{
    StringGrid source;
    CatalogDocument::InitCatalogGrid(source);
    const struct {
        const char *artist, *title, *duration, *name, *folder;
    } rows[] = {
        {"Abba", "Waterloo", "2:45", "a.mp3", "lists/"},             // beside the playlist: a bare name
        {"AC/DC", "T.N.T. - Live", "3:05", "b & <c>.ogg", "music/"}, // elsewhere: the full path
        {"", "Untitled", "0:09", "'q\".flac", "music/deep/"},
    };
    source.setRowCount(int(std::size(rows)) + 1);
    int r = 1;
    for (const auto &row : rows) {
        const QString folder = root + QString::fromUtf8(row.folder);
        touch(QString::fromUtf8(row.folder) + QString::fromUtf8(row.name));
        source.setCell(ColArtist, r, QString::fromUtf8(row.artist));
        source.setCell(ColTitle, r, QString::fromUtf8(row.title));
        source.setCell(ColDuration, r, QString::fromUtf8(row.duration));
        source.setCell(ColFileName, r, QString::fromUtf8(row.name));
        source.setCell(ColFilePath, r, folder);
        ++r;
    }
    const QString base = root + QStringLiteral("lists/export");
    ASSERT_TRUE(WritePlaylist(M3uLines(source, base + QStringLiteral(".m3u")), base + QStringLiteral(".m3u")));
    ASSERT_TRUE(WritePlaylist(PlsLines(source), base + QStringLiteral(".pls")));
    ASSERT_TRUE(WritePlaylist(WplLines(source, base + QStringLiteral(".wpl"), QStringLiteral("1")),
                              base + QStringLiteral(".wpl")));
    for (const char *ext : {".m3u", ".pls", ".wpl"}) {
        SCOPED_TRACE(ext);
        ASSERT_EQ(import(base + QString::fromUtf8(ext), PlaylistImportMode::SkipScanning).kind,
                  PlaylistImportResult::Imported);
        ASSERT_EQ(sg().rowCount(), source.rowCount());
        for (int row = 1; row < source.rowCount(); ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(sg().cell(ColFilePath, row), source.cell(ColFilePath, row));
            EXPECT_EQ(sg().cell(ColFileName, row), source.cell(ColFileName, row));
            if (QByteArray(ext) == ".wpl")
                continue;
            EXPECT_EQ(sg().cell(ColArtist, row), source.cell(ColArtist, row));
            EXPECT_EQ(sg().cell(ColTitle, row), source.cell(ColTitle, row));
            EXPECT_EQ(sg().cell(ColDuration, row), source.cell(ColDuration, row));
        }
    }
}

TEST_F(PlaylistImportCatalog, CancelLeavesTheCatalogAsItWas)
{
    // A saved, named catalog (a scan root, a row colour, a rating picture, a column's width), with
    // a group shown or not. Cancel while the rows are written, either way: the import is given up
    // and the catalog is exactly as it was. Scan Tags is cancelled at its job's first pump after
    // the save question; Skip Scanning, which shows the progress window for a large playlist only,
    // at its first step after it.
    touch(QStringLiteral("m/a.mp3"));
    const QString small = write(QStringLiteral("small.m3u"), "m/a.mp3\nm/b.mp3\nm/c.mp3\nm/d.mp3\n");
    const QString large = write(QStringLiteral("large.m3u"),
                                QByteArray("/m/" + QByteArray(60, 'x') + ".mp3\n").repeated(20000));
    // Its entries alone (the file less a line end each) are more text than one step of the writing.
    ASSERT_GT(QFileInfo(large).size() - 20000, PlaylistPumpStep);
    const struct {
        PlaylistImportMode mode;
        QString playlist;
    } ways[] = {{PlaylistImportMode::ScanTags, small}, {PlaylistImportMode::SkipScanning, large}};
    for (const auto &way : ways) {
        for (bool group : {false, true}) {
            SCOPED_TRACE(std::string(way.mode == PlaylistImportMode::ScanTags ? "scan" : "skip")
                         + (group ? ", a group shown" : ""));
            sg().setRowCount(4);
            for (int r = 1; r < 4; ++r) {
                sg().setCell(ColTitle, r, QStringLiteral("old %1").arg(r));
                sg().setCell(ColRating, r, QStringLiteral("3"));
            }
            sg().setCell(ColFileDate, 0, QStringLiteral("/old/root/"));
            TheCatalog()->backupGrid();
            if (group)
                showGroup({2, 3});
            sg().setRowColor(1, Qt::yellow);
            sg().setCellImage(ColRating, 1, 2);
            sg().setColWidth(0, 123);
            CatalogFileName = QStringLiteral("/m/mine.qv");
            CatalogSaved = true;
            ExplorerStale = false;
            panels.clear();
            const QList<QStringList> rowsBefore = [this] {
                QList<QStringList> rows;
                for (int r = 0; r < sg().rowCount(); ++r)
                    rows << sg().rowCells(r, ColRowMap + 1);
                return rows;
            }();
            const int fullRows = sgtmp.rowCount();

            TfrmProgress window;
            frmProgress = &window;
            bool settled = false;
            int pumps = 0;
            JobRunner::instance().setClock([clock = qint64(0)]() mutable { return clock += 3000; });
            JobRunner::instance().setPump([&] {
                if (settled && ++pumps == 1)
                    window.btnCancel->click();
            });
            const auto settle = [&settled] {
                settled = true;
                return true;
            };
            const PlaylistImportResult r = ImportPlaylistIntoCatalog(*TheCatalog(), way.playlist, way.mode, false,
                                                                     settle, [] { frmProgress->exec(); });
            frmProgress = nullptr;
            JobRunner::instance().setClock({});
            JobRunner::instance().setPump([] {});
            ProgressCancelled = false;

            EXPECT_EQ(pumps, 1);
            EXPECT_FALSE(window.isVisible());
            EXPECT_EQ(r.kind, PlaylistImportResult::Cancelled);
            ASSERT_EQ(sg().rowCount(), rowsBefore.size());
            for (int row = 0; row < sg().rowCount(); ++row)
                EXPECT_EQ(sg().rowCells(row, ColRowMap + 1), rowsBefore[row]) << row;
            EXPECT_EQ(sgtmp.rowCount(), fullRows);
            EXPECT_EQ(sgtmp.cell(ColTitle, 3), QStringLiteral("old 3"));
            EXPECT_EQ(FilterActive, group);
            EXPECT_EQ(sg().rowColor(1), QColor(Qt::yellow));
            EXPECT_EQ(sg().cellImage(ColRating, 1), 2);
            EXPECT_EQ(sg().colWidth(0), 123);
            EXPECT_EQ(CatalogFileName, QStringLiteral("/m/mine.qv"));
            EXPECT_TRUE(CatalogSaved);
            EXPECT_FALSE(ExplorerStale);
            EXPECT_TRUE(panels.empty()) << "no status text changed";
            EXPECT_FALSE(sg().isUpdating());
            EXPECT_TRUE(ProcessParam.FileList.isEmpty());
            EXPECT_FALSE(addJobHooks().playlistGrid);
            EXPECT_FALSE(addJobHooks().playlistFinished);
            EXPECT_FALSE(CatalogDocument::busy());
            FilterActive = false;
        }
    }
    CatalogFileName.clear();

    // Uncancelled, the same import replaces the catalog.
    ASSERT_EQ(import(small, PlaylistImportMode::ScanTags).kind, PlaylistImportResult::Imported);
    EXPECT_EQ(sg().rowCount(), 5);
    EXPECT_EQ(sg().cell(ColTitle, 1), QStringLiteral("a"));
    EXPECT_EQ(sgtmp.rowCount(), 5);
    EXPECT_FALSE(CatalogSaved);
}

TEST_F(PlaylistImportCatalog, ManyRowsAreMadeReadyWithTheWindowAnsweringAndCancelThereKeepsTheCatalog)
{
    // A list of a few pieces of rows (StringGrid::RowsPerPiece each), Skip Scanning: once its rows
    // are written (the bar going back to 0 after the reading, then up with the rows written) they
    // get their full copy with the events let through between its pieces (the bar going back once
    // more, then up to full), and a Cancel at any of the pumps after the reading keeps the catalog
    // and its full copy as they were.
    const int count = 3 * StringGrid::RowsPerPiece + 100;
    const QString list = write(QStringLiteral("many.m3u"), QByteArray("/m/a song.mp3\n").repeated(count));
    ASSERT_GT(QFileInfo(list).size(), PlaylistPumpStep);
    TfrmProgress window;
    frmProgress = &window;
    struct Run {
        PlaylistImportResult::Kind kind;
        QList<int> bars;     // the bar at each pump once it went back after the reading
        QList<int> readying; // the same once it went back after the writing
        bool pressed = false;
    };
    const auto run = [&](int cancelAt) {
        sg().setRowCount(2);
        sg().setCell(ColTitle, 1, QStringLiteral("kept"));
        TheCatalog()->backupGrid();
        Run seen;
        int lastBar = -1, wentBack = 0;
        JobRunner::instance().setPump([&] {
            if (!window.isVisible())
                return;
            const int bar = window.barPosition();
            wentBack += lastBar >= 0 && bar < lastBar;
            if (wentBack > 0)
                seen.bars << bar;
            if (wentBack > 1)
                seen.readying << bar;
            lastBar = bar;
            if (seen.bars.size() == cancelAt && !seen.pressed) {
                seen.pressed = true;
                window.btnCancel->click();
            }
        });
        seen.kind = import(list, PlaylistImportMode::SkipScanning).kind;
        JobRunner::instance().setPump([] {});
        ProgressCancelled = false;
        EXPECT_FALSE(window.isVisible());
        return seen;
    };
    const Run whole = run(-1);
    ASSERT_EQ(whole.kind, PlaylistImportResult::Imported);
    ASSERT_GE(whole.bars.size(), 5);
    EXPECT_EQ(whole.bars.last(), 100) << "the last pump comes once the rows are ready";
    // The window answers between the pieces of the full copy, not only once it is made.
    ASSERT_GE(whole.readying.size(), 4);
    EXPECT_LT(whole.readying.at(whole.readying.size() - 2), 100);
    EXPECT_TRUE(std::is_sorted(whole.readying.begin(), whole.readying.end()));
    ASSERT_EQ(sg().rowCount(), count + 1);
    ASSERT_EQ(sgtmp.rowCount(), count + 1);
    EXPECT_EQ(sgtmp.cell(ColFileName, count), QStringLiteral("a song.mp3"));
    // Cancel at pumps spread over the whole import, at most 16 of them: the pumps follow the clock,
    // so a slow or busy machine makes many more of them than a fast one.
    const int pumps = int(whole.bars.size());
    const int tries = std::min(pumps, 16);
    for (int t = 0; t < tries; ++t) {
        const int k = 1 + t * (pumps - 1) / std::max(tries - 1, 1);
        SCOPED_TRACE(k);
        const Run cancelled = run(k);
        // The writing's pumps follow the clock: a run may have fewer of them.
        if (!cancelled.pressed) {
            EXPECT_EQ(cancelled.kind, PlaylistImportResult::Imported);
            continue;
        }
        EXPECT_EQ(cancelled.kind, PlaylistImportResult::Cancelled);
        ASSERT_EQ(sg().rowCount(), 2);
        EXPECT_EQ(sg().cell(ColTitle, 1), QStringLiteral("kept"));
        ASSERT_EQ(sgtmp.rowCount(), 2);
        EXPECT_EQ(sgtmp.cell(ColTitle, 1), QStringLiteral("kept"));
    }
    frmProgress = nullptr;
}

namespace {

// A playlist of count entries of each kind, made at test time: WPL media lines, an M3U with
// information lines, a PLS with its numbers going down from the largest a count can name.
QByteArray manyEntries(PlaylistKind kind, int count, const QByteArray &folder = "/m/")
{
    QByteArray out;
    out.reserve(qsizetype(count) * 48);
    if (kind == PlaylistKind::Wpl)
        out += "<?wpl version=\"1.0\"?>\r\n<smil><body><seq>\r\n";
    else if (kind == PlaylistKind::Pls)
        out += "[playlist]\r\n";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        switch (kind) {
        case PlaylistKind::Wpl:
            out += "<media src=\"" + folder + n + ".mp3\"/>\r\n";
            break;
        case PlaylistKind::M3u:
            out += "#EXTINF:1,A - " + n + "\r\n" + folder + n + ".mp3\r\n";
            break;
        case PlaylistKind::Pls:
            out += "File" + QByteArray::number(2147483647 - i) + "=" + folder + n + ".mp3\r\n";
            break;
        case PlaylistKind::Other:
            break;
        }
    }
    return out;
}

// One entry whose name is bytes times letter: a path line (M3U), the value of a PLS File1 key or
// a WPL media path.
QByteArray oneLongLine(PlaylistKind kind, qsizetype bytes, char letter = 'x')
{
    const QByteArray path = "/m/" + QByteArray(bytes, letter) + ".mp3";
    switch (kind) {
    case PlaylistKind::Pls:
        return "[playlist]\r\nFile1=" + path + "\r\nNumberOfEntries=1\r\n";
    case PlaylistKind::Wpl:
        return "<?wpl version=\"1.0\"?>\r\n<smil><body><seq>\r\n<media src=\"" + path
               + "\"/>\r\n</seq></body></smil>\r\n";
    default:
        return path + "\r\n";
    }
}

// Watches the progress window while an import reads: the messages are let through (the runner's
// pump) with the window shown, and Cancel is pressed at the pump named.
struct ReadingWatch {
    explicit ReadingWatch(int cancelAt = -1)
    {
        frmProgress = &window;
        JobRunner::instance().setPump([this, cancelAt] {
            ++pumps;
            if (window.isVisible())
                ++shownPumps;
            caption = window.caption();
            if (pumps == cancelAt)
                window.btnCancel->click();
        });
    }
    ~ReadingWatch()
    {
        frmProgress = nullptr;
        JobRunner::instance().setPump([] {});
    }
    TfrmProgress window;
    int pumps = 0, shownPumps = 0;
    QString caption;
};

} // namespace

TEST_F(PlaylistImportCatalog, ALargePlaylistIsReadInTheProgressWindowAndItsCancelKeepsTheCatalog)
{
    // Megabytes of entries of each kind: the reading lets the program's messages through with the
    // progress window shown, every mebibyte of text; Cancel there stops it, and the catalog stays
    // as it was, saved. Uncancelled, both ways import every entry.
    sg().setRowCount(2);
    sg().setCell(ColTitle, 1, QStringLiteral("kept"));
    TheCatalog()->backupGrid();
    for (const auto &[name, kind] :
         {std::pair {"l.wpl", PlaylistKind::Wpl}, {"l.m3u", PlaylistKind::M3u}, {"l.pls", PlaylistKind::Pls}}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = manyEntries(kind, 120000);
        ASSERT_GT(bytes.size(), 2 * PlaylistPumpStep);
        const QString playlist = write(QString::fromLatin1(name), bytes);
        {
            CatalogSaved = true;
            ReadingWatch watch(2);
            EXPECT_EQ(import(playlist, PlaylistImportMode::SkipScanning).kind, PlaylistImportResult::Cancelled);
            EXPECT_EQ(watch.pumps, 2);
            EXPECT_EQ(watch.shownPumps, 2);
            EXPECT_EQ(watch.caption, QStringLiteral("Reading the playlist..."));
            EXPECT_FALSE(watch.window.isVisible());
            EXPECT_EQ(sg().rowCount(), 2);
            EXPECT_EQ(sg().cell(ColTitle, 1), QStringLiteral("kept"));
            EXPECT_TRUE(CatalogSaved);
            EXPECT_FALSE(CatalogDocument::busy());
        }
        for (PlaylistImportMode mode : {PlaylistImportMode::SkipScanning, PlaylistImportMode::ScanTags}) {
            ReadingWatch watch;
            ASSERT_EQ(import(playlist, mode).kind, PlaylistImportResult::Imported) << int(mode);
            EXPECT_GE(watch.shownPumps, 3) << int(mode);
            EXPECT_FALSE(watch.window.isVisible());
            EXPECT_EQ(sg().rowCount(), 120001) << int(mode);
            EXPECT_EQ(sg().cell(ColFileName, 120000),
                      kind == PlaylistKind::Pls ? QStringLiteral("0.mp3") : QStringLiteral("119999.mp3"));
            sg().setRowCount(2);
            sg().setCell(ColTitle, 1, QStringLiteral("kept"));
            TheCatalog()->backupGrid();
        }
    }
    // A small playlist is read at once, with nothing shown.
    ReadingWatch watch;
    ASSERT_EQ(
        import(write(QStringLiteral("small.m3u"), manyEntries(PlaylistKind::M3u, 10)), PlaylistImportMode::SkipScanning)
            .kind,
        PlaylistImportResult::Imported);
    EXPECT_EQ(watch.shownPumps, 0);
}

TEST_F(PlaylistImportCatalog, AnImportCostsItsRowsAndAtMostTenTimesItsFile)
{
    // One long line, and many entries with the paths of a music folder: either way of importing
    // takes at most ten times the file's bytes, the catalog it makes included. Many short entries,
    // whose rows alone take more than ten times the file, are imported all the same, each row
    // costing no more than ImportRowBytes; more entries than a catalog takes are refused with the
    // reason, and the catalog stays. One long entry is copied no more than its row needs (an M3U's
    // twice: title and file name).
    constexpr int entries = 200000;
    const struct {
        const char *name;
        QByteArray bytes;
        int most = 10; // times the file
        int rows = 0;  // short entries: the rows that cost ImportRowBytes each beside the file
    } cases[] = {
        {"line.m3u", oneLongLine(PlaylistKind::M3u, 16 << 20), 7},
        {"line.pls", oneLongLine(PlaylistKind::Pls, 16 << 20), 5},
        {"line.wpl", oneLongLine(PlaylistKind::Wpl, 16 << 20), 5},
        {"music.wpl", manyEntries(PlaylistKind::Wpl, 100000, "/music/Some Artist/Some Album/Some Title Of A Song ")},
        {"music.pls", manyEntries(PlaylistKind::Pls, 100000, "/music/Some Artist/Some Album/Some Title Of A Song ")},
        {"short.m3u", QByteArray(entries * 4, 'a').replace("aaaa", "a.a\n"), 10, entries},
    };
    for (const auto &c : cases) {
        const QString playlist = write(QString::fromLatin1(c.name), c.bytes);
        for (PlaylistImportMode mode : {PlaylistImportMode::SkipScanning, PlaylistImportMode::ScanTags}) {
            SCOPED_TRACE(std::string(c.name) + (mode == PlaylistImportMode::ScanTags ? " scan" : " skip"));
            sg().setRowCount(2);
            sg().setCell(ColTitle, 1, QStringLiteral("kept"));
            TheCatalog()->backupGrid();
            if (c.rows > 0) {
                const testsupport::ScopedImportItemLimit limit(c.rows - 1);
                const PlaylistImportResult result = import(playlist, mode);
                EXPECT_EQ(result.kind, PlaylistImportResult::Failed);
                EXPECT_TRUE(result.message.contains(ImportTooManyItemsMessage(c.rows))) << result.message.toStdString();
                EXPECT_EQ(sg().rowCount(), 2);
                EXPECT_EQ(sg().cell(ColTitle, 1), QStringLiteral("kept"));
            }
            PlaylistImportResult result;
            const qint64 grown = testsupport::peakMemoryGrowth([&] { result = import(playlist, mode); });
            ASSERT_EQ(result.kind, PlaylistImportResult::Imported) << result.message.toStdString();
            if (c.rows > 0) {
                EXPECT_EQ(sg().rowCount(), c.rows + 1);
            }
            if (grown >= 0) {
                EXPECT_LT(grown, c.most * c.bytes.size() + c.rows * ImportRowBytes)
                    << grown / double(c.bytes.size()) << " x file";
            }
        }
    }
}

TEST(PlaylistImport, ALongEntrysRowIsWrittenAPieceAtATimeWithTheStepsBetween)
{
    // One entry of a few mebibytes of each kind, by Skip Scanning: its row (title and file name,
    // each as long as the entry) is written a mebibyte at a time with a step between the pieces,
    // so that the window answers while it is written; a stop there leaves no row.
    constexpr qsizetype mebibytes = 5;
    const QString name(mebibytes << 20, u'n');
    for (const auto &[kind, text] :
         {std::pair {PlaylistKind::M3u, QStringLiteral("/m/%1.mp3\n")},
          {PlaylistKind::Pls, QStringLiteral("[playlist]\nFile1=/m/%1.mp3\nTitle1=A - %1\n")},
          {PlaylistKind::Wpl, QStringLiteral("<smil><body><seq><media src=\"/m/%1.mp3\"/></seq></body></smil>\n")}}) {
        SCOPED_TRACE(int(kind));
        const PlaylistImportRead read = ReadPlaylistTextForImport(kind, text.arg(name));
        ASSERT_EQ(read.entries.size(), 1);
        StringGrid sg;
        CatalogDocument::InitCatalogGrid(sg);
        int steps = 0;
        EXPECT_EQ(WriteSkipScanningRows(sg, QStringLiteral("/l/x.m3u"), read, false, {},
                                        [&steps](double) { return ++steps > 0; }),
                  1);
        ASSERT_EQ(sg.rowCount(), 2);
        EXPECT_TRUE(sg.cellView(ColFileName, 1) == QString(name + QStringLiteral(".mp3")));
        EXPECT_EQ(sg.cell(ColFilePath, 1), QStringLiteral("/m/"));
        if (kind != PlaylistKind::Wpl) {
            EXPECT_TRUE(sg.cellView(ColTitle, 1) == name);
        }
        EXPECT_GE(steps, (kind == PlaylistKind::Wpl ? 1 : 2) * (mebibytes - 1)) << steps;
        // Stopped at its second step: no row.
        int stopped = 0;
        EXPECT_EQ(WriteSkipScanningRows(sg, QStringLiteral("/l/x.m3u"), read, false, {},
                                        [&stopped](double) { return ++stopped < 2; }),
                  0);
        EXPECT_EQ(sg.rowCount(), 1);
    }
}

TEST(PlaylistImport, ThePlsJobLinesAreTheFilesOwnKeyLines)
{
    // The playlist job takes a PLS's entries as "FileN=" lines: the lines as the file has them, up
    // to their entries (keys of any case, blanks around), the job reading the same entries from
    // them, none of them copied.
    const QString text = QStringLiteral(
        "[playlist]\n  FILE2 =  /m/b.mp3  \nfile1=/m/a=1.mp3\nTitle1=A\nNumberOfEntries=2\n");
    const PlaylistImportRead read = ReadPlaylistTextForImport(PlaylistKind::Pls, text);
    const QStringList lines = PlaylistJobLines(PlaylistKind::Pls, read.entries, {});
    EXPECT_EQ(lines, (QStringList {QStringLiteral("file1=/m/a=1.mp3"), QStringLiteral("  FILE2 =  /m/b.mp3")}));
    EXPECT_EQ(PlaylistEntryPaths(QStringLiteral("/l/x.pls"), lines, 2),
              (QStringList {QStringLiteral("/m/a=1.mp3"), QStringLiteral("/m/b.mp3")}));
    for (const QString &line : lines)
        EXPECT_TRUE(line.constData() >= text.constData()
                    && line.constData() + line.size() <= text.constData() + text.size())
            << line.toStdString();
}

TEST_F(PlaylistImportCatalog, AnEntryTooLongForAFileGetsTheRowOfAMissingFileWithoutAskingForIt)
{
    // An entry longer than any path the system takes names no file: both ways write the row a
    // missing file gets (its name and folder kept whole, nothing read), and "Import existing files
    // only" passes it over, as it does a missing file; the tag reader is never handed the path.
    int longPaths = 0;
    SetCatalogTagReader([&longPaths](const QString &path) {
        if (path.size() >= 4096)
            ++longPaths;
        ReadTagsByExtension(path);
    });
    const QString letters(1 << 16, u'q');
    for (const auto &[name, kind] :
         {std::pair {"l.m3u", PlaylistKind::M3u}, {"l.pls", PlaylistKind::Pls}, {"l.wpl", PlaylistKind::Wpl}}) {
        const QString shortList = write(QStringLiteral("short-") + QString::fromLatin1(name),
                                        oneLongLine(kind, 1, 'q'));
        const QString longList = write(QString::fromLatin1(name), oneLongLine(kind, letters.size(), 'q'));
        for (PlaylistImportMode mode : {PlaylistImportMode::SkipScanning, PlaylistImportMode::ScanTags}) {
            for (bool existingOnly : {false, true}) {
                SCOPED_TRACE(std::string(name) + (mode == PlaylistImportMode::ScanTags ? " scan" : " skip")
                             + (existingOnly ? " existing only" : ""));
                ASSERT_EQ(import(shortList, mode, existingOnly).kind, PlaylistImportResult::Imported);
                QList<QStringList> missingRows;
                for (int r = 1; r < sg().rowCount(); ++r)
                    missingRows << sg().rowCells(r, CatalogColumnCount);
                ASSERT_EQ(import(longList, mode, existingOnly).kind, PlaylistImportResult::Imported);
                ASSERT_EQ(sg().rowCount(), missingRows.size() + 1);
                for (int r = 1; r < sg().rowCount(); ++r) {
                    for (int c = 0; c < CatalogColumnCount; ++c) {
                        QString expected = missingRows[r - 1][c];
                        expected.replace(u'q', letters);
                        EXPECT_TRUE(sg().cellView(c, r) == expected)
                            << "column " << c << " " << expected.left(40).toStdString() << " got "
                            << sg().cellView(c, r).left(40).toString().toStdString();
                    }
                }
                EXPECT_EQ(longPaths, 0);
            }
        }
    }
}

// Import Playlist (Skip Scanning) of a playlist there is not memory enough for (12,000 entries of
// about 4,000 characters, some 92 MiB as text, three times the room), in a child process whose
// address space is bounded a little above what it holds: the message, the catalog as it was; a
// smaller playlist imports after it.
TEST_F(PlaylistImportCatalog, AnImportWithoutMemoryEnoughIsToldAndKeepsTheCatalog)
{
    if (!testsupport::inBoundedChild()) {
        ASSERT_TRUE(testsupport::writeLongEntryPlaylist(root + QStringLiteral("large.m3u"), 12000, 4000));
        ASSERT_TRUE(testsupport::writeLongEntryPlaylist(root + QStringLiteral("small.m3u"), 2, 10));
        return testsupport::runTestInBoundedChild(dir.path());
    }
    const QDir folder(testsupport::boundedChildFolder());
    CellsChangeLocked = true;
    sg().setCell(ColTitle, 1, QStringLiteral("kept"));
    CellsChangeLocked = false;
    BackupGrid();
    CatalogFileName = QStringLiteral("/m/old.qv");
    CatalogSaved = true;
    testsupport::boundAddressSpace(testsupport::BoundedRoom);
    const PlaylistImportResult refused = import(folder.filePath(QStringLiteral("large.m3u")),
                                                PlaylistImportMode::SkipScanning);
    EXPECT_EQ(refused.kind, PlaylistImportResult::Failed);
    EXPECT_TRUE(refused.message.startsWith(QStringLiteral("There is not enough memory to import the playlist")))
        << qPrintable(refused.message);
    EXPECT_EQ(sg().rowCount(), 2);
    EXPECT_EQ(sg().cell(ColTitle, 1), QStringLiteral("kept"));
    EXPECT_EQ(sgtmp.cell(ColTitle, 1), QStringLiteral("kept"));
    EXPECT_EQ(CatalogFileName, QStringLiteral("/m/old.qv"));
    EXPECT_TRUE(CatalogSaved);
    EXPECT_FALSE(sg().isUpdating());
    const PlaylistImportResult imported = import(folder.filePath(QStringLiteral("small.m3u")),
                                                 PlaylistImportMode::SkipScanning);
    EXPECT_EQ(imported.kind, PlaylistImportResult::Imported);
    EXPECT_EQ(paths().size(), 2);
    CatalogFileName.clear();
}
