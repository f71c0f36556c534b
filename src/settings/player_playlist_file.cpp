/*
 * Ties the player's playlist grid to its file: each call finds the grid by name and hands it, with
 * the path, to the loader or saver. Without a grid, loading reports false but saving reports true,
 * because nothing failed to be written.
 */
#include "settings/player_playlist_file.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "formats/player_playlist_file.h"
#include "settings/setting_binding.h"
#include "settings/settings_loader.h"

#include <QFileInfo>

namespace {

StringGrid *playlistGrid()
{
    QObject *o = FindControl(QStringLiteral("frmMain"), QStringLiteral("sgPlaylist"));
    // The registered control may be a view around the grid or the grid itself; anything else gives
    // null.
    if (auto *v = qobject_cast<StringGridView *>(o))
        return v->grid();
    return qobject_cast<StringGrid *>(o);
}

} // namespace

QString PlayerPlaylistFilePath()
{
    return SettingsDataFolder() + QStringLiteral("playlist.qvp");
}

bool LoadPlayerPlaylistFile()
{
    StringGrid *grid = playlistGrid();
    const QString path = PlayerPlaylistFilePath();
    if (!grid || !QFileInfo(path).isFile())
        return false;
    return bool(LoadPlayerPlaylist(*grid, path));
}

bool SavePlayerPlaylistFile()
{
    StringGrid *grid = playlistGrid();
    if (!grid)
        return true;
    return SaveKeptPlayerPlaylist(*grid, PlayerPlaylistFilePath());
}
