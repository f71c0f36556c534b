#include "player/playlist_editor.h"

#include "catalog/folder_scan.h"
#include "catalog/playlist_read_progress.h"
#include "language/language_ini.h"
#include "platform/dialog_filter.h"
#include "platform/dialogs.h"
#include "platform/fileops.h"
#include "platform/inputless_pump.h"
#include "platform/lang_format.h"
#include "platform/message_parts.h"
#include "platform/pump_clock.h"
#include "platform/language_text.h"
#include "platform/out_of_memory.h"
#include "formats/grid_text_file.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "player/player_core.h"
#include "player/playlist_editing.h"
#include "formats/m3u_playlist.h"
#include "formats/player_playlist_file.h"
#include "formats/pls_playlist.h"
#include "player/playlist_model.h"
#include "player/track_sequencer.h"

#include <QFileInfo>
#include <QScrollBar>

#include <algorithm>
#include <iterator>
#include <vector>

const QString PlaylistEditor::OpenFilter = QStringLiteral(
    "Quavrel PlayList [*.qvp]|*.qvp|M3U Playlist [*.m3u]|*.m3u|PLS Playlist [*.pls]|*.pls|"
    "All Known|*.qvp;*.m3u;*.pls|All Files [*.*]|*");
const QString PlaylistEditor::SaveFilter = PlaylistEditor::OpenFilter;
const QString PlaylistEditor::AddFilesFilter = QStringLiteral(
    "MP3 [*.mp3]|*.mp3|Wave [*.wav]|*.wav|Windows Media Audio [*.wma]|*.wma|"
    "Musepack (MPEG Plus) [*.mpc]|*.mpc|AC3 [*.ac3]|*.ac3|"
    "All Known|*.mp3;*.wav;*.wma;*.mpc;*.ac3|All Files|*");

namespace {

// The files the editor opens and saves.
enum class EditorFileKind { Own, M3u, Pls, Other };

EditorFileKind kindOf(const QString &path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("qvp"), Qt::CaseInsensitive) == 0)
        return EditorFileKind::Own;
    switch (PlaylistKindOf(path)) {
    case PlaylistKind::M3u:
        return EditorFileKind::M3u;
    case PlaylistKind::Pls:
        return EditorFileKind::Pls;
    default:
        return EditorFileKind::Other; // WPL too: the editor neither opens nor saves it
    }
}

QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

// Writes a row of rows for each entry, relative ones resolved in folder; each row in one piece with
// its number as the refresh writes it, so that no cell goes in front of a long entry afterwards,
// and no colour: the rows are as the refresh leaves them. seconds: their total duration. A long
// entry is copied once into its row (and once when it is resolved), a piece at a time, and the
// progress window answers every PlaylistPumpStep characters written and every PumpGapMs; false when
// cancelled. The rows are written from the last, and the text the entries were read from is given
// back behind them as they go (PlaylistEntryList::releaseFrom): the rows take the memory it leaves.
bool writeEntryRows(StringGrid &rows, PlaylistEntryList &entries, const QString &folder, PlaylistReadProgress &progress,
                    qint64 &seconds)
{
    seconds = 0;
    rows.setColCount(PlaylistColumn::Count);
    const int columns[] = {PlaylistColumn::Number, PlaylistColumn::Title, PlaylistColumn::Length, PlaylistColumn::Path};
    const qsizetype count = entries.size();
    qsizetype written = 0;
    PumpClock clock(PumpClock::First::AfterGap);
    const auto step = [&](qsizetype done) {
        written = 0;
        clock.pumped();
        return progress.step(0.5 + 0.5 * double(done) / double(count));
    };
    // The rows are made a piece at a time (a long list's take a while).
    if (!SetRowCountInPieces(rows, int(count) + 1, [&] { return step(0); }))
        return false;
    QString owned;
    for (qsizetype i = count - 1; i >= 0; --i) {
        const int r = int(i) + 1;
        const QStringView entryPath = ResolvePlaylistEntry(entries.entry(i), folder, owned);
        const PlaylistNumber number(r);
        const QString length = PlaylistLengthText(entries.seconds(i));
        seconds += PlaylistRowSeconds(length);
        const QStringView texts[] = {number.view(), entries.title(i, entryPath), length, entryPath};
        if (!LoadRowCellsInPieces(rows, r, columns, texts, qsizetype(std::size(columns)), PlaylistPumpStep,
                                  [&] { return step(count - 1 - i); }))
            return false;
        entries.releaseFrom(i);
        for (const QStringView text : texts)
            written += text.size();
        // Every PlaylistPumpStep characters written, and whenever the clock says so (fresh memory
        // may come slowly on a busy machine).
        if ((written >= PlaylistPumpStep || clock.due()) && !step(count - i))
            return false;
    }
    return step(count);
}

} // namespace

PlaylistEditor::PlaylistEditor(PlayerCore *core, StringGridView *view, QObject *parent)
    : QObject(parent)
    , m_core(core)
    , m_view(view)
{
    if (StringGrid *playlist = m_core ? m_core->playlist() : nullptr) {
        const auto changed = [this] { m_totalSeconds = -1; };
        connect(playlist, &StringGrid::layoutChanged, this, changed);
        connect(playlist, &StringGrid::cellsChanged, this, changed);
    }
}

QWidget *PlaylistEditor::parentWidget() const
{
    return hooks.dialogParent ? hooks.dialogParent() : nullptr;
}

void PlaylistEditor::afterRowsChanged()
{
    if (m_view)
        m_view->horizontalScrollBar()->setValue(0);
    if (hooks.fitTitleColumn)
        hooks.fitTitleColumn();
    UpdateStatus();
}

void PlaylistEditor::New()
{
    NewPlaylist(*m_core->playlist());
    m_core->RefreshPlaylist();
    if (m_view)
        m_view->selectRect(QRect(QPoint(0, 1), QPoint(PlaylistColumn::Count - 1, 1)));
    afterRowsChanged();
}

void PlaylistEditor::UpdateStatus()
{
    if (!hooks.setStatus)
        return;
    int top = 0, bottom = -1;
    if (m_view) {
        const QVector<int> rows = m_view->selectedGridRows();
        if (!rows.isEmpty()) {
            top = *std::min_element(rows.begin(), rows.end());
            bottom = *std::max_element(rows.begin(), rows.end());
        }
    }
    const StringGrid &playlist = *m_core->playlist();
    if (m_totalSeconds < 0) {
        // A long playlist is summed a piece of rows at a time, the events but input let through.
        InputlessPump pump(PumpClock::First::AfterGap);
        qint64 total = 0;
        for (int from = 1; from < playlist.rowCount(); from += StringGrid::RowsPerPiece) {
            total += PlaylistSeconds(playlist, from,
                                     std::min(playlist.rowCount(), from + StringGrid::RowsPerPiece) - 1);
            pump();
        }
        m_totalSeconds = total;
    }
    hooks.setStatus(PlaylistStatusText(
        playlist, top, bottom, Lang(QStringLiteral("Player"), 20, QStringLiteral("%d/%d items selected (%s/%s)")),
        m_totalSeconds));
}

void PlaylistEditor::RemoveSelected()
{
    if (!m_view)
        return;
    const QVector<int> rows = m_view->selectedGridRows();
    if (rows.isEmpty())
        return;
    const int top = *std::min_element(rows.begin(), rows.end());
    const int bottom = *std::max_element(rows.begin(), rows.end());
    if (RemovePlaylistRows(*m_core->playlist(), top, bottom)) {
        New();
        return;
    }
    m_core->RefreshPlaylist();
    const int last = m_core->playlist()->rowCount() - 1;
    const int keep = std::min(top, last);
    m_view->selectRect(QRect(QPoint(0, keep), QPoint(PlaylistColumn::Count - 1, keep)));
    afterRowsChanged();
}

void PlaylistEditor::PlaySelected()
{
    if (!m_view)
        return;
    const QVector<int> rows = m_view->selectedGridRows();
    const int row = rows.isEmpty() ? m_view->currentGridRow() : *std::min_element(rows.begin(), rows.end());
    if (row <= 0 || row >= m_core->playlist()->rowCount())
        return;
    ScrollPlaylistTo(*m_view, row);
    m_core->PlayRowCommand(row);
}

void PlaylistEditor::MoveRows(int top, int bottom, int dropRow)
{
    const int first = MovePlaylistRows(*m_core->playlist(), top, bottom, dropRow);
    if (first < 1)
        return;
    m_core->RefreshPlaylist();
    if (m_view)
        m_view->selectRect(QRect(QPoint(0, first), QPoint(PlaylistColumn::Count - 1, first + bottom - top)));
    afterRowsChanged();
}

void PlaylistEditor::FadeOut()
{
    m_core->StartFadeOut();
}

void PlaylistEditor::PropertiesOfSelected()
{
    if (!m_view || !hooks.showProperties)
        return;
    const QVector<int> rows = m_view->selectedGridRows();
    const int row = rows.isEmpty() ? m_view->currentGridRow() : *std::min_element(rows.begin(), rows.end());
    const QString path = row > 0 ? m_core->playlist()->cell(PlaylistColumn::Path, row) : QString();
    if (!path.isEmpty())
        hooks.showProperties(path);
}

void PlaylistEditor::Open()
{
    QString selected = QtNameFilterAt(OpenFilter, 4);
    const QString path = Dialogs::getOpenFileName(parentWidget(), openDialogTitle, m_lastName, QtNameFilter(OpenFilter),
                                                  &selected);
    if (path.isEmpty())
        return;
    // Only a playlist that was read takes the file's name.
    if (OpenFile(path))
        remember(path);
}

void PlaylistEditor::Save()
{
    QString selected = QtNameFilterAt(SaveFilter, 4);
    QString path = Dialogs::getSaveFileName(parentWidget(), saveDialogTitle, m_lastName, QtNameFilter(SaveFilter),
                                            &selected);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".qvp");
    // Only a playlist that was written takes the file's name.
    if (SaveFile(path))
        remember(path);
}

void PlaylistEditor::remember(const QString &path)
{
    m_lastName = path;
    if (hooks.rememberPlaylist)
        hooks.rememberPlaylist(path);
}

bool PlaylistEditor::OpenFile(const QString &path)
{
    // The rows are read apart from the playlist: memory that runs out on the way gives them up.
    bool opened = false;
    RunWithinMemory(MemoryTask::OpenPlaylist, path, parentWidget(), [&] { opened = readFile(path); });
    return opened;
}

bool PlaylistEditor::readFile(const QString &path)
{
    const EditorFileKind kind = kindOf(path);
    auto refuse = [&](const QString &why) {
        Dialogs::showError(LangFormat(LanguageText("PlayerPlaylist", 1, "Cannot open the playlist \"%s\": %s."),
                                      {path, ReasonInSentence(why)}),
                           parentWidget());
        return false;
    };
    if (kind == EditorFileKind::Other)
        return refuse(LanguageText("PlayerPlaylist", 2, "only .qvp, .m3u and .pls playlists can be opened"));
    if (!QFileInfo(path).isFile())
        return refuse(LanguageText("PlayerPlaylist", 3, "the file does not exist"));

    StringGrid &playlist = *m_core->playlist();
    if (kind == EditorFileKind::Own) {
        // A large file is read with the progress window and Cancel, as the other playlists are (a
        // cancelled reading leaves the playlist as it was).
        PlaylistReadProgress progress(path);
        progress.setFileSize(QFileInfo(path).size());
        StringGrid read;
        const RowsFreedAsideAtEnd giveUp(read);
        const GridTextFile::Result result = LoadPlayerPlaylist(read, path, progress.pump());
        if (progress.cancelled() || !progress.step(1.0))
            return false;
        // Cells right of the playlist's columns go, a piece of rows at a time.
        for (int r = 0; result && r < read.rowCount(); r += StringGrid::RowsPerPiece) {
            if (r > 0 && !progress.step(1.0))
                return false;
            read.dropCellsRightOf(PlaylistColumn::Count, r, r + StringGrid::RowsPerPiece);
        }
        progress.close();
        if (!result)
            return refuse(result.error);
        // Rows that name no file are no entries (the empty playlist is one such row).
        if (IsEmptyPlaylist(read))
            return refuse(LanguageText("PlayerPlaylist", 7, "it holds no entries"));
        playlist.beginUpdate();
        // The rows read are taken over whole, neither copied nor made again one by one; the rows
        // the playlist held are freed aside.
        playlist.exchangeRowsWith(read);
        if (playlist.rowCount() < 2)
            playlist.setRowCount(2);
        playlist.endUpdate();
        RestorePlaylistColumns(playlist);
    } else {
        // The same limit as the catalog's playlist import, and the same progress window and
        // Cancel for a large file (a cancelled reading leaves the playlist as it was).
        PlaylistReadProgress progress(path);
        progress.setFileSize(QFileInfo(path).size());
        QString text;
        if (const FileResult read = ReadPlaylistFileText(path, &text, progress.pump()); !read.ok) {
            if (progress.cancelled())
                return false;
            progress.close();
            return refuse(read.error);
        }
        // Every entry that names a file is a row, up to the rows a playlist takes: no more than one
        // over are kept.
        const qsizetype keep = ImportItemLimit() + 1;
        PlaylistScan scan = kind == EditorFileKind::M3u ? ScanM3u(text, PlaylistReading::Strict, progress.pump(), keep)
                                                        : ScanPls(text, PlaylistReading::Strict, progress.pump(), keep);
        text = QString(); // the entries hold the text alone
        // The last entry was taken after the last pump: once more before the rows are written.
        if (scan.stopped || !progress.step(0.5))
            return false;
        QString why;
        if (!scan.ok)
            why = LangFormat(LanguageText("PlayerPlaylist", 4, "line %d holds %s"), {scan.errorLine, scan.error});
        else if (scan.entries.count() == 0) // a file whose lines or keys name no entry
            why = LanguageText("PlayerPlaylist", 7, "it holds no entries");
        else if (!ImportItemsFit(scan.entries.count()))
            why = ImportTooManyItemsMessage(scan.entries.count());
        if (!why.isEmpty()) {
            progress.close();
            return refuse(why); // the playlist as it was
        }
        // The rows are written apart, within the progress window, and taken over once all are:
        // moved in under the playlist's header row (no text is copied), the rows the playlist held
        // freed aside, as are the rows written when the writing is cancelled.
        StringGrid rows;
        const RowsFreedAsideAtEnd giveUp(rows);
        qint64 seconds = 0;
        if (!writeEntryRows(rows, scan.entries, PlaylistEntryFolder(path), progress, seconds))
            return false;
        progress.close();
        // The playlist's header row, without a current row: an opened playlist has none.
        rows.setRowFrom(playlist, 0, 0, PlaylistColumn::Count);
        rows.setCell(PlaylistColumn::Path, 0, QString());
        playlist.beginUpdate();
        playlist.exchangeRowsWith(rows);
        playlist.endUpdate();
        // The rows are written as the refresh leaves them; their total duration is known.
        m_totalSeconds = seconds;
        m_core->PlaylistTakenWhole();
        afterRowsChanged();
        if (hooks.setTitle)
            hooks.setTitle(QFileInfo(path).fileName());
        return true;
    }
    // An opened playlist has no current row.
    playlist.setCell(PlaylistColumn::Path, 0, QString());
    m_core->RefreshPlaylist();
    afterRowsChanged();
    if (hooks.setTitle)
        hooks.setTitle(QFileInfo(path).fileName());
    return true;
}

bool PlaylistEditor::SaveFile(const QString &path)
{
    const EditorFileKind kind = kindOf(path);
    if (kind == EditorFileKind::Other) {
        Dialogs::showError(LangFormat(LanguageText("PlayerPlaylist", 5,
                                                   "Cannot save the playlist \"%s\": only .qvp, .m3u and .pls "
                                                   "playlists can be written."),
                                      {path}),
                           parentWidget());
        return false;
    }
    StringGrid &playlist = *m_core->playlist();
    QString error;
    QStringList leftOut; // rows whose path cannot stand in an M3U or PLS line
    if (kind == EditorFileKind::Own) {
        // The hidden path column goes into the file too.
        const GridTextFile::Result result = SavePlayerPlaylist(playlist, path);
        if (!result)
            error = result.error;
    } else {
        const QList<PlaylistFileRow> rows = PlaylistFileRows(playlist);
        const QByteArray bytes = kind == EditorFileKind::M3u ? WriteM3u(rows, folderOf(path), &leftOut)
                                                             : WritePls(rows, &leftOut);
        const FileResult result = fileops::saveWholeFile(path, bytes);
        if (!result.ok)
            error = result.error;
    }
    if (!error.isEmpty()) {
        Dialogs::showError(
            LangFormat(LanguageText("PlayerPlaylist", 6, "Cannot save the playlist \"%s\": %s"), {path, error}),
            parentWidget());
        return false;
    }
    if (!leftOut.isEmpty())
        Dialogs::messageBox(PlaylistLeftOutMessage(path, leftOut), Dialogs::Icon::Warning, Dialogs::Ok,
                            Dialogs::NoButton, parentWidget());
    if (hooks.setTitle)
        hooks.setTitle(QFileInfo(path).fileName());
    return true;
}

void PlaylistEditor::AddFiles()
{
    QString selected = QtNameFilterAt(AddFilesFilter, 6);
    const QStringList files = Dialogs::getOpenFileNames(parentWidget(), QStringLiteral("Add Files"), QString(),
                                                        QtNameFilter(AddFilesFilter), &selected);
    if (files.isEmpty())
        return;
    m_core->AddFilesToPlaylist(files);
    afterRowsChanged();
}

QStringList PlaylistEditor::PlayableFilesBelow(const QString &folder, QStringList *leftOut)
{
    QString root = folder;
    if (!root.endsWith(u'/'))
        root += u'/';
    QStringList folders {root};
    ListSubFolders(root, folders, 0, leftOut);
    for (QString &f : folders)
        if (!f.endsWith(u'/'))
            f += u'/';
    SetPlayerFileTypes();
    QStringList files;
    CollectAudioFiles(folders, files, leftOut);
    return files;
}

void PlaylistEditor::TellLeftOut(const QStringList &leftOut, QWidget *parent)
{
    if (!leftOut.isEmpty())
        Dialogs::messageBox(LeftOutNamesText(leftOut), Dialogs::Icon::Warning, Dialogs::Ok, Dialogs::NoButton, parent);
}

void PlaylistEditor::AddFolder()
{
    const QString folder = Dialogs::getExistingDirectory(
        parentWidget(), Lang(QStringLiteral("Strings"), 40, QStringLiteral("Specify a path to the folder")), QString());
    if (folder.isEmpty())
        return;
    QStringList leftOut;
    const QStringList files = PlayableFilesBelow(folder, &leftOut);
    TellLeftOut(leftOut, parentWidget());
    if (files.isEmpty())
        return;
    m_core->AddFilesToPlaylist(files);
    afterRowsChanged();
}
