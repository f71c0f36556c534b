#include "catalog/playlist_entries.h"

#include "formats/m3u_playlist.h"

QStringList PlaylistEntryPaths(const QString &playlistPath, const QStringList &lines, int entryCount)
{
    const QString folder = PlaylistEntryFolder(playlistPath);
    QStringList paths;
    switch (PlaylistKindOf(playlistPath)) {
    case PlaylistKind::Pls:
        for (const QString &line : lines) {
            if (entryCount >= 0 && paths.size() >= entryCount)
                break;
            const QString trimmed = line.trimmed();
            if (!trimmed.startsWith(QLatin1String("file"), Qt::CaseInsensitive))
                continue;
            const int eq = trimmed.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            const QString value = trimmed.mid(eq + 1).trimmed();
            if (!value.isEmpty())
                paths << ResolvePlaylistEntry(value, folder);
        }
        break;
    case PlaylistKind::M3u:
        for (const QString &line : lines) {
            const QString trimmed = line.trimmed();
            if (trimmed.isEmpty() || IsM3uDirectiveLine(trimmed))
                continue;
            paths << ResolvePlaylistEntry(trimmed, folder);
        }
        break;
    case PlaylistKind::Wpl:
        for (const QString &line : lines) {
            if (!line.isEmpty())
                paths << ResolvePlaylistEntry(line, folder);
        }
        break;
    case PlaylistKind::Other:
        break;
    }
    return paths;
}
