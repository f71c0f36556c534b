#include "catalog/playlist_entries.h"

#include "player/playlist_files.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isDriveLetterEntry(const QString &entry)
{
    return entry.size() >= 2 && entry.at(1) == QLatin1Char(':') && entry.at(0).isLetter()
        && entry.at(0).unicode() < 128;
}

QString folderOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString joined(const QString &folder, const QString &rest)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + rest;
    return folder + QLatin1Char('/') + rest;
}

} // namespace

PlaylistKind PlaylistKindOf(const QString &playlistPath)
{
    const QString name = playlistPath.mid(playlistPath.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return PlaylistKind::Other;
    const QString ext = name.mid(dot).toLower();
    if (ext == QLatin1String(".pls"))
        return PlaylistKind::Pls;
    if (ext == QLatin1String(".m3u"))
        return PlaylistKind::M3u;
    if (ext == QLatin1String(".wpl"))
        return PlaylistKind::Wpl;
    return PlaylistKind::Other;
}

bool RegularFileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

QString PlaylistEntryFolder(const QString &playlistPath)
{
    QString path = playlistPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.isEmpty() && QDir::isRelativePath(path))
        path = QFileInfo(path).absoluteFilePath();
    return folderOf(path);
}

QString ResolvePlaylistEntry(const QString &rawEntry, const QString &playlistFolder)
{
    QString entry = rawEntry;
    entry.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (entry.isEmpty())
        return entry;
    if (entry.startsWith(QLatin1Char('/')) || isDriveLetterEntry(entry))
        return entry;

    QString folder = playlistFolder;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    for (;;) {
        if (entry.startsWith(QLatin1String("./"))) {
            entry.remove(0, 2);
        } else if (entry.startsWith(QLatin1String("../"))) {
            entry.remove(0, 3);
            const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
            if (slash > 0)
                folder.truncate(slash);
            else if (slash == 0)
                folder = QStringLiteral("/");
        } else {
            break;
        }
    }
    return joined(folder, entry);
}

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
