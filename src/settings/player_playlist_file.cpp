#include "settings/player_playlist_file.h"

#include "formats/grid_text_file.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/setting_binding.h"
#include "settings/settings_loader.h"

#include <QFile>
#include <QFileInfo>

namespace {

StringGrid *playlistGrid()
{
    QObject *o = FindControl(QStringLiteral("frmMain"), QStringLiteral("sgPlaylist"));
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
    return bool(GridTextFile::LoadFromFile(*grid, path));
}

bool SavePlayerPlaylistFile()
{
    StringGrid *grid = playlistGrid();
    if (!grid)
        return true;
    const QString path = PlayerPlaylistFilePath();
    if (grid->rowCount() < 3 && grid->cell(3, 1).isEmpty()) {
        QFile::remove(path);
        return true;
    }
    return bool(GridTextFile::SaveToFile(*grid, path, true));
}
