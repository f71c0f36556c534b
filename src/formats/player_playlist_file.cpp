/*
 * Moves the player's playlist grid to and from its own file, and gives its rows to the playlist
 * writers. A load is followed by dropping rows without a file name, which also renumbers the
 * current row kept in the header cell.
 */
#include "formats/player_playlist_file.h"

#include "platform/string_grid.h"

#include <QFile>
#include <QVector>

#include <algorithm>

namespace {

// Drops the data rows whose path names no file, keeping the order of the others; the current-row
// cell follows its row, and is emptied when that row was dropped. Without a row left, the empty
// playlist.
void dropRowsNamingNoFile(StringGrid &playlist)
{
    const int rows = playlist.rowCount();
    QVector<int> kept, dropped;
    playlist.forEachInColumn(PlaylistColumn::Path, 1, rows,
                             [&](int r, QStringView path) { (PlaylistEntryNamesFile(path) ? kept : dropped) << r; });
    // A grid with the header alone goes on, to get its blank row below.
    if (dropped.isEmpty() && rows >= 2)
        return;
    const int current = PlaylistCurrentRow(playlist);
    playlist.beginUpdate();
    if (!dropped.isEmpty()) {
        // The dropped rows are moved behind the kept ones, so that cutting the row count removes
        // just them.
        playlist.permuteRows(1, kept + dropped);
        playlist.setRowCount(int(kept.size()) + 1);
        if (current >= 1 && current < rows) {
            // The search needs kept in ascending order. With row 2 of 4 dropped, kept is 1, 3, 4;
            // current row 3 is found at index 1 and becomes row 2.
            const auto at = std::lower_bound(kept.cbegin(), kept.cend(), current);
            playlist.setCell(PlaylistColumn::Path, 0,
                             at != kept.cend() && *at == current ? QString::number(at - kept.cbegin() + 1) : QString());
        }
    }
    if (playlist.rowCount() < 2)
        playlist.setRowCount(2);
    playlist.endUpdate();
}

} // namespace

int PlaylistCurrentRow(const StringGrid &playlist)
{
    bool ok = false;
    // The number is not checked against the row count; callers must do that.
    const int row = playlist.cell(PlaylistColumn::Path, 0).trimmed().toInt(&ok);
    return ok ? row : -1;
}

QList<PlaylistFileRow> PlaylistFileRows(const StringGrid &playlist)
{
    QList<PlaylistFileRow> rows;
    for (int r = 1; r < playlist.rowCount(); ++r)
        rows.append({playlist.cell(PlaylistColumn::Title, r), playlist.cell(PlaylistColumn::Length, r),
                     playlist.cell(PlaylistColumn::Path, r)});
    return rows;
}

GridTextFile::Result SavePlayerPlaylist(StringGrid &playlist, const QString &path)
{
    // The hidden path column is saved only with this setting on; the grid's own setting is put
    // back whatever the result.
    const bool savedHidden = playlist.saveHiddenCells();
    playlist.setSaveHiddenCells(true);
    const GridTextFile::Result result = GridTextFile::SaveToFile(playlist, path, true);
    playlist.setSaveHiddenCells(savedHidden);
    return result;
}

GridTextFile::Result LoadPlayerPlaylist(StringGrid &playlist, const QString &path,
                                        const GridTextFile::LoadProgress &progress)
{
    const GridTextFile::Result result = GridTextFile::LoadFromFile(playlist, path, nullptr, progress);
    if (result)
        dropRowsNamingNoFile(playlist);
    return result;
}

bool SaveKeptPlayerPlaylist(StringGrid &playlist, const QString &path)
{
    // Fewer than 3 rows means the header and at most one data row; a single row with a path is
    // still saved.
    if (playlist.rowCount() < 3 && playlist.cell(PlaylistColumn::Path, 1).isEmpty()) {
        QFile::remove(path);
        return true;
    }
    return bool(SavePlayerPlaylist(playlist, path));
}
