/*
 * Turns the lines of a playlist into entry paths. PlaylistEntryPaths takes the folder and the kind
 * once from the playlist's own path, then sends the lines one by one through the PlaylistLineEntry
 * that gives a string. That one wraps the view overload, where the kind decides whether a line
 * counts before ResolvePlaylistEntry makes the path.
 */
#include "catalog/playlist_entries.h"

#include "formats/m3u_playlist.h"

bool PlaylistLineEntry(PlaylistKind kind, const QString &folder, QStringView line, QString &path)
{
    QString owned;
    QStringView view;
    if (!PlaylistLineEntry(kind, folder, line, owned, view))
        return false;
    // The view may point into owned, which ends with this call, so the path must leave as a
    // string. A view that starts where owned starts is taken to cover all of it.
    path = view.data() == owned.constData() ? owned : view.toString();
    return true;
}

QStringView PlsFileLineValue(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1String("file"), Qt::CaseInsensitive))
        return {};
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    // Only the first "=" splits: "File1= a=b.mp3" gives "a=b.mp3", while "File1" alone gives an
    // empty view, which PlaylistLineEntry skips.
    return eq < 0 ? QStringView() : trimmed.sliced(eq + 1).trimmed();
}

bool PlaylistLineEntry(PlaylistKind kind, const QString &folder, QStringView line, QString &owned, QStringView &path)
{
    switch (kind) {
    case PlaylistKind::Pls: {
        const QStringView value = PlsFileLineValue(line);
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
        // Entries found are counted, not lines read: with entryCount 2, a title line between two
        // file lines uses up nothing.
        if (kind == PlaylistKind::Pls && entryCount >= 0 && paths.size() >= entryCount)
            break;
        if (PlaylistLineEntry(kind, folder, line, path))
            paths << path;
    }
    return paths;
}
