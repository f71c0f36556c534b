#pragma once

// Turning the lines of an imported playlist into the paths of its files.

#include <QString>
#include <QStringList>

#include <functional>

enum class PlaylistKind { Other, Pls, M3u, Wpl };

// By the playlist file's extension, ignoring case.
PlaylistKind PlaylistKindOf(const QString &playlistPath);

// Whether a regular file exists at a path (replaceable for tests).
using FileExistsFn = std::function<bool(const QString &path)>;
bool RegularFileExists(const QString &path);

// The folder against which a playlist's relative entries are resolved: the playlist file's own
// folder ("\" read as "/"), made absolute from the working folder when the path is relative.
QString PlaylistEntryFolder(const QString &playlistPath);

// One entry of a playlist made here or on Windows, resolved against the playlist's folder:
// "\" becomes "/"; an absolute entry is kept; a drive-letter entry ("X:\...", "X:...") is kept as
// text (it names nothing here); "./" steps stay in the folder and "../" steps go up from it (never
// above "/"); any other relative entry lies in the playlist's folder, whether or not its file is
// there (playlists copied without their files, a disk not mounted). playlistFolder is the folder
// of the playlist (with or without a trailing "/").
QString ResolvePlaylistEntry(const QString &entry, const QString &playlistFolder);

// The paths of a playlist's entries, from the lines the Import Playlist window hands over:
// PLS: the "[playlist]" line removed; each "FileN=" line gives one entry, at most entryCount
//      entries (entryCount < 0: no limit).
// M3U: every line that is neither blank nor a directive (IsM3uDirectiveLine) is one entry.
// WPL: one path per line.
// Lines beyond the list are never read; an unknown kind gives no paths.
QStringList PlaylistEntryPaths(const QString &playlistPath, const QStringList &lines, int entryCount);
