// The playlist editor's commands with the fake engine and scripted dialogs, and drops on the
// player's panels through the main window.
#include "player/playlist_editor.h"

#include "catalog/job_runner.h"
#include "catalog/progress_window.h"
#include "fake_audio_engine.h"
#include "formats/grid_text_file.h"
#include "formats/player_playlist_file.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "player/player_core.h"
#include "player/playlist_editor_wiring.h"
#include "player/playlist_model.h"
#include "player/playlist_row_drag.h"
#include "player_test_files.h"
#include "settings/options_window.h"
#include "document/catalog_hooks.h"
#include "shell/catalog_print.h"
#include "document/catalog_state.h"
#include "shell/main_window.h"
#include "support/bounded_child.h"
#include "support/gtest_dialogs.h"
#include "support/import_item_limit.h"
#include "support/peak_memory.h"
#include "support/test_support.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>

namespace {

class PlaylistEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        view.grid()->setColCount(4);
        NewPlaylist(*view.grid());
        view.grid()->hideColumn(3);
        editor.hooks.setStatus = [this](const QString &t) { status = t; };
        editor.hooks.setTitle = [this](const QString &t) { title = t; };
        editor.hooks.rememberPlaylist = [this](const QString &p) { remembered = p; };
    }
    QString file(const QString &name)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(playertest::writeSilentWav(path, 0.1));
        return path;
    }
    StringGrid &grid() { return *view.grid(); }
    QStringList column(int col)
    {
        QStringList out;
        for (int r = 1; r < grid().rowCount(); ++r)
            out << grid().cell(col, r);
        return out;
    }
    void select(int top, int bottom) { view.selectRect(QRect(QPoint(0, top), QPoint(3, bottom))); }

    testsupport::GtestDialogs dialogs;
    QTemporaryDir dir;
    StringGridView view;
    FakeAudioEngine engine;
    PlayerCore core {view.grid(), &engine};
    PlaylistEditor editor {&core, &view};
    QString status, title, remembered;
};

TEST_F(PlaylistEditorTest, AddFilesRemoveAndStatus)
{
    const QStringList files {file("a.wav"), file("b.wav"), file("c.wav")};
    dialogs.expectFiles(files);
    editor.AddFiles();
    EXPECT_EQ(column(3), files);
    select(1, 2);
    editor.UpdateStatus();
    EXPECT_TRUE(status.startsWith(QStringLiteral("2/3 items selected"))) << status.toStdString();
    grid().setCell(3, 0, QStringLiteral("3"));
    editor.RemoveSelected();
    EXPECT_EQ(column(3), QStringList {files[2]});
    EXPECT_EQ(PlaylistCurrentRow(grid()), 1);
    select(1, 1);
    editor.RemoveSelected();
    EXPECT_TRUE(IsEmptyPlaylist(grid()));
    EXPECT_EQ(status, QStringLiteral("0/0 items selected (0:00:00/0:00:00)"));
    // Cancelled: nothing.
    dialogs.expectFiles({});
    editor.AddFiles();
    EXPECT_TRUE(IsEmptyPlaylist(grid()));
}

TEST_F(PlaylistEditorTest, TheStatusNamesTheTotalDurationAfterEveryChangeOfTheRows)
{
    // The total is counted once a change of the rows (an opened list gives it from its entries), and
    // is right after an edit, a removal and another file.
    const QString list = dir.filePath(QStringLiteral("timed.m3u"));
    ASSERT_TRUE(
        testsupport::writeAll(list, "#EXTINF:61,A\n/m/a.mp3\n#EXTINF:62,B\n/m/b.mp3\n#EXTINF:63,C\n/m/c.mp3\n"));
    ASSERT_TRUE(editor.OpenFile(list));
    select(1, 1);
    editor.UpdateStatus();
    EXPECT_EQ(status, QStringLiteral("1/3 items selected (0:01:01/0:03:06)"));
    grid().setCell(PlaylistColumn::Length, 3, QStringLiteral("10:00"));
    editor.UpdateStatus();
    EXPECT_EQ(status, QStringLiteral("1/3 items selected (0:01:01/0:12:03)"));
    editor.RemoveSelected();
    EXPECT_EQ(status, QStringLiteral("1/2 items selected (0:01:02/0:11:02)"));
    ASSERT_TRUE(testsupport::writeAll(list, "#EXTINF:5,A\n/m/a.mp3\n"));
    ASSERT_TRUE(editor.OpenFile(list));
    select(1, 1);
    editor.UpdateStatus();
    EXPECT_EQ(status, QStringLiteral("1/1 items selected (0:00:05/0:00:05)"));
}

TEST_F(PlaylistEditorTest, OpenResolvesRelativeEntriesAgainstThePlaylistsFolder)
{
    // Entries made here and on Windows: "./", "../", "\\" and a missing file, in both formats; the
    // catalog's playlist import reads the same paths (PlaylistImportCatalog in the views tests).
    const QStringList found {file("lists/a.wav"), file("b.wav"), file("lists/sub/c.wav")};
    const QStringList want = found + QStringList {dir.filePath("gone.wav")};
    const QByteArray m3u = "#EXTM3U\r\n#EXTINF:1,A\r\n./a.wav\r\n#EXTINF:1,B\r\n../b.wav\r\n#EXTINF:1,C\r\n"
                           "sub\\c.wav\r\n#EXTINF:1,Gone\r\n..\\gone.wav\r\n";
    const QByteArray pls = "[playlist]\r\nFile1=./a.wav\r\nFile2=../b.wav\r\nFile3=sub\\c.wav\r\n"
                           "File4=..\\gone.wav\r\nNumberOfEntries=4\r\n";
    for (const auto &[name, bytes] : {std::pair {"lists/mix.m3u", m3u}, {"lists/mix.pls", pls}}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        testsupport::writeAll(path, bytes);
        NewPlaylist(grid());
        ASSERT_TRUE(editor.OpenFile(path));
        EXPECT_EQ(column(3), want);
        for (const QString &f : column(3).first(3))
            EXPECT_TRUE(QFileInfo(f).isFile()) << f.toStdString();
    }
}

TEST_F(PlaylistEditorTest, AddFolderTakesThePlayersTypesBelowIt)
{
    file("top/one.wav");
    file("top/sub/two.mp3.wav");
    QFile ogg(dir.filePath("top/sub/skip.ogg"));
    ASSERT_TRUE(ogg.open(QIODevice::WriteOnly));
    ogg.close();
    dialogs.expectFiles({dir.filePath("top")});
    editor.AddFolder();
    EXPECT_EQ(column(3), (QStringList {dir.filePath("top/one.wav"), dir.filePath("top/sub/two.mp3.wav")}));
}

TEST_F(PlaylistEditorTest, SaveAndOpenEachFormat)
{
    core.AddFilesToPlaylist({file("a.wav"), file("b.wav")});
    grid().setCell(3, 0, QStringLiteral("2"));
    for (const char *name : {"list.qvp", "list.m3u", "list.pls", "LIST.M3U"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(editor.SaveFile(path)) << name;
        EXPECT_EQ(title, QString::fromLatin1(name));
        NewPlaylist(grid());
        ASSERT_TRUE(editor.OpenFile(path)) << name;
        EXPECT_EQ(column(3), (QStringList {dir.filePath("a.wav"), dir.filePath("b.wav")})) << name;
        EXPECT_EQ(column(0), (QStringList {"1.", "2."}));
        EXPECT_EQ(PlaylistCurrentRow(grid()), -1) << name; // an opened playlist has no current row
        EXPECT_TRUE(grid().isHiddenColumn(3));
    }
    // The M3U names the files beside it by their names.
    QFile m3u(dir.filePath("list.m3u"));
    ASSERT_TRUE(m3u.open(QIODevice::ReadOnly));
    EXPECT_TRUE(m3u.readAll().contains("\r\na.wav\r\n"));
}

// A title with a line break and a path holding one: saved as M3U or PLS, the title stays on its
// line and the path is left out and named in one message; opened again, no extra row.
TEST_F(PlaylistEditorTest, LineBreaksInTitlesAndPathsAddNoRow)
{
    const QString good = file("a.wav");
    for (const char *name : {"breaks.m3u", "breaks.pls"}) {
        SCOPED_TRACE(name);
        grid().setRowCount(3);
        const QStringList rows[] = {
            {"1.", "A\r\n#EXTINF:1,x\r\nhttp://example.invalid/x.mp3", "0:01", good},
            {"2.", "Odd", "0:01", dir.filePath("odd\nFile2=/etc/passwd.wav")},
        };
        for (int r = 1; r <= 2; ++r)
            grid().setRowCells(r, rows[r - 1]);
        const QString path = dir.filePath(QString::fromLatin1(name));
        dialogs.expectMessage(QStringLiteral("One file was left out"), Dialogs::Ok);
        ASSERT_TRUE(editor.SaveFile(path));
        ASSERT_TRUE(editor.OpenFile(path));
        EXPECT_EQ(column(3), QStringList {good});
        EXPECT_EQ(column(1), QStringList {"A  #EXTINF:1,x  http://example.invalid/x.mp3"});
    }
}

TEST_F(PlaylistEditorTest, MalformedOrOtherFilesChangeNothing)
{
    core.AddFilesToPlaylist({file("a.wav")});
    grid().setCell(3, 0, QStringLiteral("1"));
    title = QStringLiteral("before");
    QFile bad(dir.filePath("bad.m3u"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("#EXTM3U\r\n#EXTINF:x,T\r\nb.wav\r\n");
    bad.close();
    dialogs.expectMessage(QStringLiteral("line 2"), Dialogs::Ok);
    EXPECT_FALSE(editor.OpenFile(bad.fileName()));
    dialogs.expectMessage(QStringLiteral(".qvp, .m3u and .pls"), Dialogs::Ok);
    EXPECT_FALSE(editor.OpenFile(dir.filePath("list.txt")));
    dialogs.expectMessage(QStringLiteral(".qvp, .m3u and .pls"), Dialogs::Ok);
    EXPECT_FALSE(editor.SaveFile(dir.filePath("list.txt")));
    EXPECT_FALSE(QFile::exists(dir.filePath("list.txt")));
    EXPECT_EQ(column(3), QStringList {dir.filePath("a.wav")});
    EXPECT_EQ(PlaylistCurrentRow(grid()), 1);
    EXPECT_EQ(title, QStringLiteral("before"));
    // A write that fails is reported and the title keeps its text.
    dialogs.expectMessage(QStringLiteral("Cannot save"), Dialogs::Ok);
    EXPECT_FALSE(editor.SaveFile(dir.filePath("missing/folder/list.m3u")));
    EXPECT_EQ(title, QStringLiteral("before"));
}

TEST_F(PlaylistEditorTest, ADamagedPlsGivesTheEntriesItHoldsAndAnOversizedFileIsRefused)
{
    // A count far beyond the file, a megabyte of blank lines and one FileN key: one row.
    const QString damaged = dir.filePath("damaged.pls");
    ASSERT_TRUE(testsupport::writeAll(damaged, "[playlist]\r\nNumberOfEntries=2147483647\r\n"
                                                   + QByteArray(1 << 20, '\n') + "File1=a.wav\r\n"));
    ASSERT_TRUE(editor.OpenFile(damaged));
    EXPECT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(column(3), QStringList {dir.filePath("a.wav")});
    // A file beyond the size limit of the catalog's playlist import is not read (a sparse file).
    core.AddFilesToPlaylist({file("b.wav")});
    const QStringList before = column(3);
    title = QStringLiteral("before");
    for (const char *name : {"huge.pls", "huge.m3u"}) {
        SCOPED_TRACE(name);
        QFile huge(dir.filePath(name));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(MaxPlaylistBytes + 1));
        huge.close();
        dialogs.expectMessage(QStringLiteral("too large"), Dialogs::Ok);
        EXPECT_FALSE(editor.OpenFile(huge.fileName()));
        EXPECT_EQ(column(3), before);
        EXPECT_EQ(title, QStringLiteral("before"));
    }
}

TEST_F(PlaylistEditorTest, OnlyAPlaylistReadOrWrittenTakesTheFilesName)
{
    // A file that could not be read or written leaves the playlist the name it had: after a restart
    // its panel would be titled with a file that was never written.
    core.AddFilesToPlaylist({file("a.wav")});
    const QString readOnly = dir.filePath("kept.m3u");
    ASSERT_TRUE(testsupport::writeAll(readOnly, "old\r\n"));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner));
    dialogs.expectFiles({readOnly});
    dialogs.expectMessage(
        QStringLiteral("Cannot save the playlist \"%1\": The existing file is not writable").arg(readOnly),
        Dialogs::Ok);
    editor.Save();
    dialogs.expectFiles({dir.filePath("nothing.pls")});
    dialogs.expectMessage(QStringLiteral("does not exist"), Dialogs::Ok);
    editor.Open();
    EXPECT_TRUE(remembered.isEmpty()) << qPrintable(remembered);
    EXPECT_TRUE(title.isEmpty()) << qPrintable(title);
    EXPECT_EQ(testsupport::readAll(readOnly), QByteArray("old\r\n"));
    // A playlist written takes its file's name, and the next dialog starts there.
    const QString saved = dir.filePath("saved.pls");
    dialogs.expectFiles({saved});
    editor.Save();
    EXPECT_EQ(remembered, saved);
    EXPECT_EQ(title, QStringLiteral("saved.pls"));
    dialogs.expectFiles({});
    editor.Open();
    EXPECT_EQ(dialogs.fileRequests().last().directory, saved);
}

TEST_F(PlaylistEditorTest, APlaylistFileOfNoEntriesIsToldAndChangesNothing)
{
    // Keys that hold zero bytes name no entry, as in the catalog's playlist import: the file is
    // refused with the reason, and the playlist keeps its rows and its name.
    core.AddFilesToPlaylist({file("a.wav")});
    const QStringList before = column(3);
    title = QStringLiteral("before");
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"zero keys.pls", QByteArray("[playlist]\r\nFi\0le1=a.wav\r\nTitle\0\x31=A\r\nNumberOfEntries=1\r\n", 56)},
        {"no entries.pls", "[playlist]\r\nNumberOfEntries=0\r\nVersion=2\r\n"},
        {"comments only.m3u", "#EXTM3U\r\n# no entries yet\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(testsupport::writeAll(path, c.bytes));
        dialogs.expectMessage(QStringLiteral("Cannot open the playlist \"%1\": it holds no entries.").arg(path),
                              Dialogs::Ok);
        EXPECT_FALSE(editor.OpenFile(path));
        EXPECT_EQ(column(3), before);
        EXPECT_EQ(title, QStringLiteral("before"));
    }
}

TEST_F(PlaylistEditorTest, AnEmptyPlaylistIsToldWhateverProgramWroteIt)
{
    // The empty playlist is saved as it always was, one entry of no path; opened again it is told
    // as the empty playlists of other programs are, and the playlist keeps its rows and its name.
    const QStringList own {dir.filePath("own.qvp"), dir.filePath("own.m3u"), dir.filePath("own.pls")};
    for (const QString &path : own)
        ASSERT_TRUE(editor.SaveFile(path)) << qPrintable(path);
    EXPECT_EQ(testsupport::readAll(own[1]), QByteArray("#EXTM3U\r\n#EXTINF:0,\r\n\r\n"));
    EXPECT_EQ(testsupport::readAll(own[2]),
              QByteArray("[playlist]\r\nFile1=\r\nTitle1=\r\nLength1=0\r\nNumberOfEntries=1\r\nVersion=2\r\n"));
    const QString blankRows = dir.filePath("blank rows.m3u");
    ASSERT_TRUE(testsupport::writeAll(blankRows, "#EXTM3U\r\n#EXTINF:0,A\r\n  \r\n#EXTINF:0,B\r\n\r\n"));
    const struct {
        const char *name;
        QByteArray bytes;
    } others[] = {
        {"no bytes.m3u", ""},
        {"no bytes.pls", ""},
        {"no bytes.qvp", ""},
        {"header only.m3u", "#EXTM3U\r\n"},
        {"none.pls", "[playlist]\r\nNumberOfEntries=0\r\n"},
    };
    QStringList paths = own;
    paths << blankRows;
    for (const auto &o : others) {
        paths << dir.filePath(QString::fromLatin1(o.name));
        ASSERT_TRUE(testsupport::writeAll(paths.last(), o.bytes));
    }

    core.AddFilesToPlaylist({file("a.wav")});
    const QStringList before = column(3);
    title = QStringLiteral("before");
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        dialogs.expectMessage(QStringLiteral("Cannot open the playlist \"%1\": it holds no entries.").arg(path),
                              Dialogs::Ok);
        EXPECT_FALSE(editor.OpenFile(path));
        EXPECT_EQ(column(3), before);
        EXPECT_EQ(title, QStringLiteral("before"));
    }
    // Rows of no path among others are left out.
    const QString mixed = dir.filePath("mixed.m3u");
    ASSERT_TRUE(testsupport::writeAll(mixed, "#EXTM3U\r\n#EXTINF:0,\r\n\r\n#EXTINF:1,A\r\n"
                                                 + QFile::encodeName(before[0]) + "\r\n"));
    EXPECT_TRUE(editor.OpenFile(mixed));
    EXPECT_EQ(column(3), before);
    EXPECT_EQ(column(0), QStringList {QStringLiteral("1.")});
}

TEST_F(PlaylistEditorTest, HandOverEntryPointsNeedAPlayer)
{
    // Without the main window's player the hand-over does nothing.
    PlayerCore *saved = playerCore;
    playerCore = nullptr;
    PlayInBuiltInPlayer(file("a.wav"));
    playerCore = saved;
    EXPECT_TRUE(IsEmptyPlaylist(grid()));
}

TEST_F(PlaylistEditorTest, RowsDraggedInsideThePlaylist)
{
    QStringList files;
    for (int i = 1; i <= 6; ++i)
        files << file(QStringLiteral("%1.wav").arg(i));
    core.AddFilesToPlaylist(files);
    grid().setCell(3, 0, QStringLiteral("5"));
    view.resize(300, 300);
    view.show();
    auto *drag = new PlaylistRowDrag(&view, &editor);
    (void)drag;
    auto center = [this](int gridRow) { return view.visualRect(view.model()->index(gridRow - 1, 1)).center(); };
    // Rows 2 to 3 dropped on row 6: they end as rows 4 and 5, selected; the current file keeps its mark.
    select(2, 3);
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, center(2));
    QTest::mouseMove(view.viewport(), center(4));
    QTest::mouseMove(view.viewport(), center(6));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, center(6));
    EXPECT_EQ(column(3), (QStringList {files[0], files[3], files[4], files[1], files[2], files[5]}));
    EXPECT_EQ(grid().cell(3, PlaylistCurrentRow(grid())), files[4]);
    QVector<int> rows = view.selectedGridRows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (QVector<int> {4, 5}));
    EXPECT_EQ(column(0), (QStringList {"1.", "2.", "3.", "4.", "5.", "6."}));
    // Esc cancels a drag; a press and release without a move selects the row.
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, center(4));
    QTest::mouseMove(view.viewport(), center(1));
    QTest::keyClick(&view, Qt::Key_Escape);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, center(1));
    EXPECT_EQ(column(3), (QStringList {files[0], files[3], files[4], files[1], files[2], files[5]}));
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, center(5));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, center(5));
    EXPECT_EQ(view.selectedGridRows(), QVector<int> {5});
}

// Drops on the player bar and the playlist editor of the main window.
class PlayerDropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        frmOptions = new TfrmOptions;
        window = std::make_unique<TfrmMain>();
        frmMain = window.get();
        window->show();
        DragFromCatalog = false;
    }
    void TearDown() override
    {
        window.reset();
        frmMain = nullptr;
        delete frmOptions;
        frmOptions = nullptr;
        DragFromCatalog = false;
    }
    QString file(const QString &name)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(playertest::writeSilentWav(path, 0.1));
        return path;
    }
    void drop(QWidget *target, const QList<QUrl> &urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropEvent);
        ASSERT_TRUE(testsupport::waitForPostedWork());
    }
    QStringList paths()
    {
        StringGrid *g = window->sgPlaylist->grid();
        QStringList out;
        for (int r = 1; r < g->rowCount(); ++r)
            out << g->cell(3, r);
        return out;
    }

    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(PlayerDropTest, FilesAndFolderTreesOnEitherPanel)
{
    const QString a = file("a.wav");
    file("tree/b.wav");
    file("tree/deeper/c.mp3");
    QFile ogg(dir.filePath("skip.ogg"));
    ASSERT_TRUE(ogg.open(QIODevice::WriteOnly));
    ogg.close();
    drop(window->paPlayer,
         {QUrl::fromLocalFile(a), QUrl::fromLocalFile(dir.filePath("skip.ogg")),
          QUrl(QStringLiteral("https://example.com/x.mp3")), QUrl::fromLocalFile(dir.filePath("tree"))});
    // c.mp3 is no MP3 inside (a WAV file under that name) yet is listed by its name.
    EXPECT_EQ(paths().size(), 3);
    EXPECT_EQ(paths().first(), a);
    EXPECT_EQ(paths()[1], dir.filePath("tree/b.wav"));
    // The catalog was not touched by the drop.
    EXPECT_EQ(window->sg->grid()->cell(20, 1), QString());
    drop(window->paFitPlayer, {QUrl::fromLocalFile(a)});
    EXPECT_EQ(paths().size(), 4);
}

TEST_F(PlayerDropTest, CatalogDropAddsTheSelectedRows)
{
    StringGrid *sg = window->sg->grid();
    sg->setRowCount(3);
    const QString a = file("a.wav");
    sg->setCell(20, 1, QStringLiteral("a.wav"));
    sg->setCell(21, 1, dir.path() + u'/');
    sg->setCell(19, 1, QStringLiteral("0:01"));
    sg->setCell(20, 2, QStringLiteral("x.ogg"));
    sg->setCell(21, 2, dir.path() + u'/');
    window->sg->selectRect(QRect(QPoint(0, 1), QPoint(5, 2)));
    DragFromCatalog = true;
    drop(window->paPlayer, {QUrl::fromLocalFile(dir.filePath("ignored.wav"))});
    EXPECT_EQ(paths(), QStringList {a}); // the .ogg row is not playable
    EXPECT_FALSE(DragFromCatalog);
}

TEST_F(PlayerDropTest, FileOpenOfAQvpShowsTheEditor)
{
    StringGrid *g = window->sgPlaylist->grid();
    g->setRowCount(2);
    g->setCell(1, 1, QStringLiteral("T"));
    g->setCell(2, 1, QStringLiteral("0:01"));
    g->setCell(3, 1, dir.filePath("a.wav"));
    const QString path = dir.filePath("x.qvp");
    auto *editor = window->findChild<PlaylistEditor *>(QStringLiteral("playlistEditor"));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->SaveFile(path));
    NewPlaylist(*g);
    EXPECT_FALSE(window->paFitPlayer->isVisible());
    catalogHooks().openPlaylist(path);
    EXPECT_EQ(g->cell(3, 1), dir.filePath("a.wav"));
    EXPECT_TRUE(window->paFitPlayer->isVisible());
    EXPECT_EQ(window->lblPlaylistTitle->text(), QStringLiteral("x.qvp"));
}

} // namespace

// The print button prints the playlist through the program's print dialog with the path column
// hidden meanwhile; the column is as before afterwards, also after a cancel.
TEST_F(PlayerDropTest, PrintButtonPrintsWithoutThePaths)
{
    StringGrid *g = window->sgPlaylist->grid();
    g->setRowCount(41);
    for (int r = 1; r < g->rowCount(); ++r) {
        g->setCell(PlaylistColumn::Title, r, QStringLiteral("Artist - Title %1").arg(r));
        g->setCell(PlaylistColumn::Length, r, QStringLiteral("3:%1").arg(r % 60, 2, 10, QLatin1Char('0')));
        g->setCell(PlaylistColumn::Path, r, QStringLiteral("/music/%1.mp3").arg(r));
    }
    const QString pdf = dir.filePath(QStringLiteral("playlist.pdf"));
    QList<bool> pathHidden;
    bool accept = true;
    SetPrintDialogRunner([&](QPrinter &printer, QWidget *parent) {
        EXPECT_EQ(parent, window.get());
        pathHidden << g->isHiddenColumn(PlaylistColumn::Path);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return accept;
    });
    for (bool shownBefore : {false, true}) {
        if (shownBefore)
            g->unhideColumn(PlaylistColumn::Path);
        else
            g->hideColumn(PlaylistColumn::Path);
        QFile::remove(pdf);
        accept = true;
        window->btnPlaylistPrint->click();
        EXPECT_TRUE(QFileInfo(pdf).size() > 0) << shownBefore;
        EXPECT_EQ(g->isHiddenColumn(PlaylistColumn::Path), !shownBefore);
        QFile::remove(pdf);
        accept = false;
        window->btnPlaylistPrint->click();
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_EQ(g->isHiddenColumn(PlaylistColumn::Path), !shownBefore);
    }
    EXPECT_EQ(pathHidden, QList<bool>({true, true, true, true}));
    EXPECT_EQ(g->cell(PlaylistColumn::Path, 1), QStringLiteral("/music/1.mp3"));
    SetPrintDialogRunner({});
}

TEST_F(PlaylistEditorTest, ManyShortEntriesAreOpenedUpToTheRowsAPlaylistTakesAndAReadOnlyFileIsKept)
{
    // An M3U and a PLS of 200,000 short entries, whose rows take more than ten times the file: each
    // entry names a file and gets its row. More entries than a playlist takes are refused with the
    // reason, and the playlist stays as it was. A read-only playlist file is kept by Save.
    constexpr int entries = 200000;
    QByteArray pls = "[playlist]\nNumberOfEntries=" + QByteArray::number(entries) + "\n";
    for (int i = 1; i <= entries; ++i)
        pls += "File" + QByteArray::number(i) + "=a\n";
    const struct {
        QString path;
        QByteArray bytes;
        QString last; // the path of the last row
    } lists[] = {{dir.filePath(QStringLiteral("many.m3u")), QByteArray(entries * 4, 'a').replace("aaaa", "a.a\n"),
                  dir.filePath(QStringLiteral("a.a"))},
                 {dir.filePath(QStringLiteral("many.pls")), pls, dir.filePath(QStringLiteral("a"))}};
    for (const auto &[many, bytes, last] : lists) {
        SCOPED_TRACE(many.toStdString());
        ASSERT_TRUE(testsupport::writeAll(many, bytes));
        NewPlaylist(grid());
        core.AddFilesToPlaylist({file("a.wav")});
        const QStringList before = column(3);
        {
            const testsupport::ScopedImportItemLimit limit(entries - 1);
            dialogs.expectMessage(ImportTooManyItemsMessage(entries), Dialogs::Ok);
            EXPECT_FALSE(editor.OpenFile(many));
            EXPECT_EQ(column(3), before);
        }
        ASSERT_TRUE(editor.OpenFile(many));
        ASSERT_EQ(grid().rowCount(), entries + 1);
        EXPECT_EQ(grid().cell(PlaylistColumn::Path, entries), last);
    }

    for (const char *name : {"kept.m3u", "kept.pls", "kept.qvp"}) {
        SCOPED_TRACE(name);
        const QString kept = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(testsupport::writeAll(kept, "old\r\n"));
        ASSERT_TRUE(QFile::setPermissions(kept, QFile::ReadOwner));
        dialogs.expectMessage(QStringLiteral("\"%1\": The existing file is not writable").arg(kept), Dialogs::Ok);
        EXPECT_FALSE(editor.SaveFile(kept));
        EXPECT_EQ(testsupport::readAll(kept), QByteArray("old\r\n"));
    }
}

TEST_F(PlaylistEditorTest, OneLongEntryIsCopiedOnlyIntoItsRow)
{
    // An M3U path line and a PLS File1 value of 16 MB: the row holds the whole entry, numbered, and
    // opening costs no more than the reading and the row's texts (an M3U's title is the name too).
    const QByteArray name(16 << 20, 'x');
    const QString path = QStringLiteral("/m/") + QString::fromLatin1(name) + QStringLiteral(".mp3");
    const struct {
        const char *file;
        QByteArray bytes;
        QString title;
        int most; // times the file
    } cases[] = {
        {"line.m3u", "/m/" + name + ".mp3\r\n", QString::fromLatin1(name), 7},
        {"line.pls", "[playlist]\r\nFile1=/m/" + name + ".mp3\r\nTitle1=T\r\nNumberOfEntries=1\r\n",
         QStringLiteral("T"), 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString list = dir.filePath(QString::fromLatin1(c.file));
        ASSERT_TRUE(testsupport::writeAll(list, c.bytes));
        bool opened = false;
        const qint64 grown = testsupport::peakMemoryGrowth([&] { opened = editor.OpenFile(list); });
        ASSERT_TRUE(opened);
        ASSERT_EQ(grid().rowCount(), 2);
        EXPECT_EQ(grid().cell(PlaylistColumn::Number, 1), QStringLiteral("1."));
        EXPECT_TRUE(grid().cellView(PlaylistColumn::Title, 1) == c.title);
        EXPECT_EQ(grid().cell(PlaylistColumn::Length, 1), QStringLiteral("0:00"));
        EXPECT_TRUE(grid().cellView(PlaylistColumn::Path, 1) == path);
        if (grown >= 0) {
            EXPECT_LT(grown, c.most * c.bytes.size()) << grown / double(c.bytes.size());
        }
    }
}

TEST_F(PlaylistEditorTest, ManyLongEntriesCostLittleMoreThanTheirRows)
{
    // An M3U of 400 path lines of 40,000 characters: each row holds its title (the name) and
    // its path, four times the file; the text read is given back as the rows are written, so that
    // opening costs little more than the rows (the text beside them and a copy of the entries took
    // six times the file).
    constexpr int entries = 400;
    QByteArray bytes;
    bytes.reserve(entries * 40020);
    for (int i = 0; i < entries; ++i)
        bytes += "/m/" + QByteArray::number(100 + i) + QByteArray(40000, 'x') + ".mp3\r\n";
    const QString list = dir.filePath(QStringLiteral("long.m3u"));
    ASSERT_TRUE(testsupport::writeAll(list, bytes));
    bool opened = false;
    const qint64 grown = testsupport::memoryUse([&] { opened = editor.OpenFile(list); }).peakGrowth;
    ASSERT_TRUE(opened);
    ASSERT_EQ(grid().rowCount(), entries + 1);
    for (int r : {1, entries / 2, entries}) {
        const QString name = QString::number(99 + r) + QString(40000, u'x');
        EXPECT_EQ(grid().cell(PlaylistColumn::Number, r), QString::number(r) + u'.');
        EXPECT_TRUE(grid().cellView(PlaylistColumn::Title, r) == name) << r;
        EXPECT_TRUE(grid().cellView(PlaylistColumn::Path, r)
                    == QString(QStringLiteral("/m/") + name + QStringLiteral(".mp3")))
            << r;
    }
    if (grown >= 0) {
        EXPECT_LT(grown, 5 * bytes.size()) << grown / double(bytes.size());
    }
}

TEST_F(PlaylistEditorTest, AQvpOfOneLongTitleIsReadInTheProgressWindow)
{
    // The player's own file whose one row holds a title of 3 Mi characters (6 MiB): it is read with
    // the progress window shown, which answers while that one row is read (its bar moves with the
    // reading); Cancel there keeps the playlist as it was.
    core.AddFilesToPlaylist({file("a.wav")});
    const QStringList before = column(PlaylistColumn::Path);
    const QString list = dir.filePath("title.qvp");
    const QString longTitle(3 << 20, u't');
    {
        StringGrid own;
        own.setColCount(PlaylistColumn::Count);
        NewPlaylist(own);
        own.setCell(PlaylistColumn::Title, 1, longTitle);
        own.setCell(PlaylistColumn::Path, 1, QStringLiteral("/m/b.mp3"));
        ASSERT_TRUE(SavePlayerPlaylist(own, list));
    }
    GridTextFile::setEventInterval(0);
    TfrmProgress window;
    frmProgress = &window;
    int pumps = 0, cancelAt = 2;
    QList<int> shownPositions; // the bar at each pump while the window is shown
    JobRunner::instance().setPump([&] {
        ++pumps;
        if (window.isVisible())
            shownPositions.append(window.barPosition());
        if (pumps == cancelAt)
            window.btnCancel->click();
    });

    EXPECT_FALSE(editor.OpenFile(list));
    EXPECT_EQ(pumps, 2);
    EXPECT_EQ(column(PlaylistColumn::Path), before);
    EXPECT_EQ(title, QString());

    pumps = 0;
    cancelAt = -1;
    shownPositions.clear();
    EXPECT_TRUE(editor.OpenFile(list));
    EXPECT_GE(QSet<int>(shownPositions.begin(), shownPositions.end()).size(), 5)
        << ::testing::PrintToString(shownPositions);
    // The title's line ends in the file's last block, so the pumps at 100 include those of its copy,
    // after its first and its second mebibyte (a copy in one piece makes two fewer); besides them the
    // search of its first two mebibytes for escapes, the end of its line, the path's line, the block
    // and the closing step.
    EXPECT_EQ(shownPositions.count(100), 8) << ::testing::PrintToString(shownPositions);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(grid().rowCount(), 2);
    EXPECT_TRUE(grid().cellView(PlaylistColumn::Title, 1) == longTitle);
    EXPECT_EQ(grid().cell(PlaylistColumn::Path, 1), QStringLiteral("/m/b.mp3"));

    frmProgress = nullptr;
    JobRunner::instance().setPump([] {});
    GridTextFile::setEventInterval(50);
}

TEST_F(PlaylistEditorTest, ARefusalEndsItsSentenceWithOneFullStop)
{
    // The reason a playlist is not opened stands in one sentence ending in one full stop, whether
    // the reason is a sentence of its own (the entries over the limit) or a part of one.
    const testsupport::ScopedImportItemLimit limit(2);
    const QString over = dir.filePath(QStringLiteral("over.m3u"));
    ASSERT_TRUE(testsupport::writeAll(over, "a.mp3\nb.mp3\nc.mp3\n"));
    const QString gone = dir.filePath(QStringLiteral("gone.pls"));
    const struct {
        QString path;
        QString text;
    } cases[] = {
        {over, "Cannot open the playlist \"" + over
                   + "\": The file holds 3 entries, more than the 2 a catalog or playlist takes."},
        {gone, "Cannot open the playlist \"" + gone + "\": the file does not exist."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        dialogs.expectMessage(c.text, Dialogs::Ok);
        EXPECT_FALSE(editor.OpenFile(c.path));
        ASSERT_FALSE(dialogs.messages().isEmpty());
        EXPECT_EQ(dialogs.messages().last().text, c.text);
    }
}

// Open of a playlist there is not memory enough for (12,000 entries of about 4,000 characters, some
// 92 MiB as text, three times the room), in a child process whose address space is bounded a little
// above what it holds: the message, the playlist as it was; a smaller playlist opens after it.
TEST_F(PlaylistEditorTest, OpenWithoutMemoryEnoughIsToldAndKeepsThePlaylist)
{
    if (!testsupport::inBoundedChild()) {
        ASSERT_TRUE(testsupport::writeLongEntryPlaylist(dir.filePath(QStringLiteral("large.m3u")), 12000, 4000));
        ASSERT_TRUE(testsupport::writeLongEntryPlaylist(dir.filePath(QStringLiteral("small.m3u")), 2, 10));
        return testsupport::runTestInBoundedChild(dir.path());
    }
    const QDir folder(testsupport::boundedChildFolder());
    grid().setRowCount(3);
    grid().setCell(PlaylistColumn::Path, 1, QStringLiteral("/kept/a.mp3"));
    grid().setCell(PlaylistColumn::Path, 2, QStringLiteral("/kept/b.mp3"));
    const QStringList before = column(PlaylistColumn::Path);
    testsupport::boundAddressSpace(testsupport::BoundedRoom);
    dialogs.expectMessage(QStringLiteral("There is not enough memory to open the playlist"), Dialogs::Ok);
    EXPECT_FALSE(editor.OpenFile(folder.filePath(QStringLiteral("large.m3u"))));
    EXPECT_EQ(column(PlaylistColumn::Path), before);
    EXPECT_TRUE(editor.OpenFile(folder.filePath(QStringLiteral("small.m3u"))));
    ASSERT_EQ(grid().rowCount(), 3);
    EXPECT_TRUE(grid().cell(PlaylistColumn::Path, 2).endsWith(QStringLiteral("/1.mp3")));
}
