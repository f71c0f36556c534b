#include "catalog/playlist_entries.h"

#include "formats/m3u_playlist.h"

bool PlaylistLineEntry(PlaylistKind kind, const QString &folder, QStringView line, QString &path)
{
    QString owned;
    QStringView view;
    if (!PlaylistLineEntry(kind, folder, line, owned, view))
        return false;
    path = view.data() == owned.constData() ? owned : view.toString();
    return true;
}

bool PlaylistLineEntry(PlaylistKind kind, const QString &folder, QStringView line, QString &owned, QStringView &path)
{
    switch (kind) {
    case PlaylistKind::Pls: {
        const QStringView trimmed = line.trimmed();
        if (!trimmed.startsWith(QLatin1String("file"), Qt::CaseInsensitive))
            return false;
        const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
        if (eq < 0)
            return false;
        const QStringView value = trimmed.sliced(eq + 1).trimmed();
        if (value.isEmpty())
            return false;
        path = ResolvePlaylistEntry(value, folder, owned);
        return true;
    }
    case PlaylistKind::M3u: {
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || IsM3uDirectiveLine(trimmed))
            return false;
        path = ResolvePlaylistEntry(trimmed, folder, owned);
        return true;
    }
    case PlaylistKind::Wpl:
        if (line.isEmpty())
            return false;
        path = ResolvePlaylistEntry(line, folder, owned);
        return true;
    case PlaylistKind::Other:
        break;
    }
    return false;
}

QStringList PlaylistEntryPaths(const QString &playlistPath, const QStringList &lines, int entryCount)
{
    const QString folder = PlaylistEntryFolder(playlistPath);
    const PlaylistKind kind = PlaylistKindOf(playlistPath);
    QStringList paths;
    QString path;
    for (const QString &line : lines) {
        if (kind == PlaylistKind::Pls && entryCount >= 0 && paths.size() >= entryCount)
            break;
        if (PlaylistLineEntry(kind, folder, line, path))
            paths << path;
    }
    return paths;
}
