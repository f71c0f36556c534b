#include "formats/player_playlist_file.h"

#include "platform/string_grid.h"

#include <QFile>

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
    const bool savedHidden = playlist.saveHiddenCells();
    playlist.setSaveHiddenCells(true);
    const GridTextFile::Result result = GridTextFile::SaveToFile(playlist, path, true);
    playlist.setSaveHiddenCells(savedHidden);
    return result;
}

GridTextFile::Result LoadPlayerPlaylist(StringGrid &playlist, const QString &path,
                                        const GridTextFile::LoadProgress &progress)
{
    return GridTextFile::LoadFromFile(playlist, path, nullptr, progress);
}

bool SaveKeptPlayerPlaylist(StringGrid &playlist, const QString &path)
{
    if (playlist.rowCount() < 3 && playlist.cell(PlaylistColumn::Path, 1).isEmpty()) {
        QFile::remove(path);
        return true;
    }
    return bool(SavePlayerPlaylist(playlist, path));
}
