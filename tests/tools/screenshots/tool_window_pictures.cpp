// The file-name tools after a preview, the Copy / Move window and its progress during a copy, the
// playlist import and export windows, a catalog imported from a playlist, and its web page and grid
// picture as exported.

#include "picture_folder.h"

#include "catalog/job_runner.h"
#include "catalog/progress_window.h"
#include "formats/catalog_columns.h"
#include "formats/export_html.h"
#include "nametools/copy_move_job.h"
#include "nametools/copy_move_window.h"
#include "nametools/filename_to_tag_jobs.h"
#include "nametools/filename_to_tag_window.h"
#include "nametools/name_validation.h"
#include "nametools/quiet_progress_ui.h"
#include "nametools/rename_template.h"
#include "nametools/tag_to_filename_window.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "document/catalog_state.h"
#include "shell/grid_picture_export.h"
#include "shell/main_window.h"
#include "platform/rating_images.h"
#include "support/test_support.h"
#include "views/duplicate_finder_window.h"
#include "views/export_window.h"
#include "views/import_playlist_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBrowser>

namespace {

// The name tools' jobs report to a progress window without widgets, as in their own tests.
class QuietJobs {
public:
    // The previous progress window is remembered before the body replaces it. The destructor puts
    // it back while m_ui still exists, so the runner is not left with a pointer to a destroyed
    // object.
    QuietJobs() : m_previous(JobRunner::instance().ui()) { JobRunner::instance().setUi(&m_ui); }
    ~QuietJobs() { JobRunner::instance().setUi(m_previous); }

private:
    QuietUi m_ui;
    ProgressUi *m_previous;
};

// Fills the window's two grids by hand, previews the new names against a made-up file system and
// takes the window without and with its tag columns. The window is emptied and gets its own file
// system back at the end.
void takeTagToFileName(PictureFolder &folder)
{
    QuietJobs quiet;
    TfrmTagFName &w = *frmTagFName;
    // Files that exist only for the window: nothing is renamed on disk.
    QSet<QString> files;
    RenameFileSystem fs;
    // Existence is decided by the set alone, which is captured by reference: files added later
    // count too, but the function must not stay in the window after this scene returns.
    fs.exists = [&files](const QString &p) { return files.contains(p); };
    fs.sameFile = [](const QString &a, const QString &b) { return a == b; };
    fs.rename = [](const QString &, const QString &) { return FileResult::success(); };
    const RenameFileSystem real = w.fileSystem;
    w.fileSystem = fs;
    // Each row holds the folder, the file name, the artist and the title. The repeated titles, the
    // colon in "Blue: Take 2", the missing file and the name already taken give the preview
    // different cases to show.
    const QStringList rows[] = {
        {"/music/Rock/", "01 intro.mp3", "The Band", "Intro"}, {"/music/Rock/", "02 song.mp3", "The Band", "Song"},
        {"/music/Rock/", "03 song.flac", "The Band", "Song"},  {"/music/Rock/", "04 song.mp3", "The Band", "Song"},
        {"/music/Rock/", "05 gone.mp3", "The Band", "Gone"},   {"/music/Jazz/", "a.ogg", "Quartet", "Blue: Take 2"},
        {"/music/Jazz/", "b.ogg", "Quartet", "Taken"}};
    StringGrid &n = w.names();
    StringGrid &t = w.tags();
    // Row 0 is the header, so seven files need eight rows, and grid row r belongs to rows[r - 1].
    n.setRowCount(int(std::size(rows)) + 1);
    t.setRowCount(int(std::size(rows)) + 1);
    for (int r = 1; r <= int(std::size(rows)); ++r) {
        const QStringList &row = rows[r - 1];
        n.setCell(RenameCol::Path, r, row[0]);
        n.setCell(RenameCol::OldName, r, row[1]);
        t.setCell(0, r, row[2]);
        t.setCell(1, r, row[3]);
        t.setCell(2, r, r <= 5 ? QStringLiteral("Live") : QStringLiteral("Night"));
        t.setCell(4, r, QString::number(r));
        // The row number completes the seconds: row 1 gets 3:21 and row 7 gets 3:27.
        t.setCell(12, r, QStringLiteral("3:2%1").arg(r));
        if (r != 5) // gone since the list was made
            files.insert(row[0] + row[1]);
    }
    files.insert(QStringLiteral("/music/Jazz/07 - Quartet - Taken.ogg")); // a name already taken
    w.Edit->addItems({QStringLiteral("%ARTIST - %TITLE"), QStringLiteral("%#[1,1,1] - %ARTIST - %TITLE")});
    w.Edit->setEditText(QStringLiteral("%#[1,1,1] - %ARTIST - %TITLE"));
    w.resize(1000, 640);
    w.show();
    w.mPreViewClick();
    n.setColWidth(0, 110);
    n.setColWidth(1, 230);
    n.setColWidth(2, 130);
    folder.take(&w, QStringLiteral("tag-to-file-name"));
    w.mShowTags->setChecked(true);
    // Wider than before, to make room for the tag columns that have just been switched on.
    w.resize(1300, 640);
    folder.take(&w, QStringLiteral("tag-to-file-name-tags"));
    w.mShowTags->setChecked(false);
    w.hide();
    // The made-up rows go before the real file system returns, so that the window never holds them
    // together with access to the disk.
    w.clearGrids();
    w.fileSystem = real;
}

// The paths are only text for the grids and no such files are created. Both grids get the same
// rows, then the preview splits the names by the template and each tab is taken.
void takeFileNameToTag(PictureFolder &folder)
{
    QuietJobs quiet;
    TfrmFNameTag &w = *frmFNameTag;
    const QStringList paths = {
        "/music/Rock/01. The Band - Intro.mp3",          "/music/Rock/02. The Band - Song of the Year.mp3",
        "/music/Rock/03. The Band - Long Way Home.flac", "/music/Rock/04. The Band - Outro.ogg",
        "/music/Jazz/Quartet - Blue Take 2.mp3",         "/music/Jazz/untitled.mp3"};
    w.v1().setRowCount(int(paths.size()) + 1);
    w.v2().setRowCount(int(paths.size()) + 1);
    for (int r = 1; r <= paths.size(); ++r) {
        const QString &p = paths.at(r - 1);
        // Cuts after the last slash, so the folder keeps its slash: "/music/Jazz/untitled.mp3"
        // becomes "/music/Jazz/" and "untitled.mp3".
        const qsizetype slash = p.lastIndexOf(u'/');
        w.v1().setCell(FNameCol::Path, r, p.left(slash + 1));
        w.v1().setCell(FNameCol::Name, r, p.mid(slash + 1));
        w.v2().setCell(FNameCol::V2Name, r, p.mid(slash + 1));
    }
    w.ComboBox->addItems({QStringLiteral("%ARTIST - %TITLE"), QStringLiteral("%TRACK. %ARTIST - %TITLE")});
    // The four Rock names fit this template; the two Jazz names have no track number, so the
    // picture also covers names that do not fit.
    w.ComboBox->setEditText(QStringLiteral("%TRACK. %ARTIST - %TITLE"));
    w.edAlbum->setText(QStringLiteral("Live at Home"));
    w.edYear->setText(QStringLiteral("2024"));
    w.resize(1000, 640);
    w.show();
    w.mPreViewClick();
    w.sg1->selectRect(QRect(QPoint(2, 2), QPoint(3, 2)));
    folder.take(&w, QStringLiteral("file-name-to-tag-id3v1"));
    w.AdvTabSet->setCurrentIndex(1);
    folder.take(&w, QStringLiteral("file-name-to-tag-id3v2"));
    w.AdvTabSet->setCurrentIndex(0);
    w.hide();
}

// The window, then its progress window during a copy of six files ticked in the duplicate finder.
void takeCopyMove(PictureFolder &folder, const QTemporaryDir &dir)
{
    // This scene copies for real, so the files must exist. The number is padded to two digits,
    // from "01 Track.mp3" to "06 Track.mp3". QuietJobs is not used here because the picture needs
    // the progress window with its widgets.
    QStringList files;
    for (int i = 1; i <= 6; ++i) {
        files << dir.filePath(QStringLiteral("Music/ABBA/Arrival/%1 Track.mp3").arg(i, 2, 10, QChar(u'0')));
        QDir().mkpath(QFileInfo(files.last()).path());
        testsupport::writeAll(files.last(), QByteArray(4096, 'a'));
    }
    const QString backup = dir.filePath(QStringLiteral("Backup"));
    QDir().mkpath(backup);
    TfrmCopyMove &w = *frmCopyMove;
    w.edSource->setText(QStringLiteral("<Multiple files>"));
    w.edDest->setText(backup + u'/');
    folder.take(&w, QStringLiteral("copy-move"));

    frmDupFinder->show();
    // A copy of the current source, put back after the run. The replacement holds its own copy of
    // the file list and reports all six files as chosen in the duplicate finder, with -1 as the
    // row of each.
    const auto saved = copyMoveSelectionSource();
    copyMoveSelectionSource() = [files] {
        CopyMoveSelection s;
        s.from = CopyMoveSelection::From::DuplicateFinder;
        s.paths = files;
        s.rows = QVector<int>(files.size(), -1);
        return s;
    };
    bool taken = false;
    int pumps = 0;
    // The pump runs while the job is working, which is the only time the progress window can be
    // caught. The first two calls just process events and the third takes the picture. It is
    // grabbed directly, since take() would wait for events in the middle of the copy.
    JobRunner::instance().setPump([&] {
        QApplication::processEvents();
        if (!taken && ++pumps == 3) {
            folder.keep(frmProgress->grab().toImage(), QStringLiteral("copy-move-progress"));
            taken = true;
        }
    });
    w.startCopyMove(true);
    // The pump refers to local variables, so it has to be removed before they go out of scope.
    JobRunner::instance().setPump({});
    copyMoveSelectionSource() = saved;
    frmDupFinder->hide();
    w.hide();
    // A copy that ended in fewer than three pump calls left no picture, and this lists it as a
    // failure.
    if (!taken)
        folder.keep(QImage(), QStringLiteral("copy-move-progress"));
}

// The import and export windows, a catalog imported from a playlist with Skip Scanning, and that
// catalog as a web page (rendered by Qt's rich-text browser) and as a grid picture.
void takePlaylistsAndExports(PictureFolder &folder, const QTemporaryDir &dir)
{
    const QString list = dir.filePath(QStringLiteral("Favourites.m3u"));
    // The entries differ on purpose in shape: two ordinary ones, one with length -1 and no artist,
    // and one with "_-_" between artist and title. The files need not exist, as scanning is
    // skipped.
    testsupport::writeAll(list, "#EXTM3U\r\n#EXTINF:245,ABBA - Waterloo\r\n/music/ABBA/Waterloo.mp3\r\n"
                                "#EXTINF:197,Kraftwerk - Das Model\r\n/music/Kraftwerk/Das Model.flac\r\n"
                                "#EXTINF:-1,Radio stream\r\n/streams/radio.ogg\r\n"
                                "#EXTINF:372,Miles Davis_-_So What\r\n/music/Jazz/So What.m4a\r\n");
    TfrmImportPlaylist &import = *frmImportPlaylist;
    import.edPath->setText(list);
    import.rbtnSkip->setChecked(true);
    folder.take(&import, QStringLiteral("import-playlist"));
    frmExport->edPath->setText(list);
    folder.take(frmExport, QStringLiteral("export"));
    frmExport->hide();

    // Set before the import so that the catalog it replaces does not count as having unsaved
    // changes.
    CatalogSaved = true;
    if (!import.btnImportClick())
        folder.keep(QImage(), QStringLiteral("imported-catalog (the import failed)"));
    import.hide();
    StringGridView *view = frmMain->sg;
    StringGrid &grid = *view->grid();
    // The columns the import writes, wide enough to read, and a coloured row.
    QList<int> hidden;
    // Only columns visible until now are hidden and remembered, so the loop at the end does not
    // reveal any that were hidden before this scene.
    for (int c = ColAlbum; c <= ColFrequency; ++c)
        if (!grid.isHiddenColumn(c)) {
            grid.hideColumn(c);
            hidden << c;
        }
    for (int c : {ColArtist, ColTitle, ColFileName, ColFilePath})
        grid.setColWidth(c, 150);
    grid.setRowColor(2, QColor(0xFF, 0xE0, 0xE0));
    frmMain->setWindowState(Qt::WindowNoState);
    frmMain->resize(1000, 500);
    folder.take(view, QStringLiteral("imported-catalog"));
    // The same view drawn by the program's own picture export, to compare with the widget as it
    // appears on screen.
    folder.keep(GridPicture(view), QStringLiteral("imported-catalog-grid-picture"));

    const QString page = dir.filePath(QStringLiteral("catalog.html"));
    if (SaveToHTML(grid, page, ViewCellLook(*view), RatingStarImages())) {
        QTextBrowser browser;
        browser.setSearchPaths({dir.path()});
        browser.setHtml(
            QString::fromUtf8(testsupport::readAll(page).mid(3)).replace(QStringLiteral("file://"), QString()));
        browser.resize(900, 260);
        folder.take(&browser, QStringLiteral("imported-catalog-page"));
    } else {
        folder.keep(QImage(), QStringLiteral("imported-catalog-page"));
    }
    // Done after both exports, because they work on the same grid and its column settings.
    for (int c : hidden)
        grid.unhideColumn(c);
}

} // namespace

// The first two scenes use made-up paths and need no folder. The playlist scene comes last and
// leaves its imported catalog in the main window.
void TakeToolWindowPictures(PictureFolder &folder)
{
    QTemporaryDir dir;
    takeTagToFileName(folder);
    takeFileNameToTag(folder);
    takeCopyMove(folder, dir);
    takePlaylistsAndExports(folder, dir);
}
