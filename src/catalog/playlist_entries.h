#pragma once

// The playlist job's reading of the entries the playlist import hands over.

#include "formats/playlist_entry.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The paths of a playlist's entries, from the lines the Import Playlist window hands over, each
// resolved by ResolvePlaylistEntry against the playlist's folder (PlaylistEntryFolder):
// PLS: the "[playlist]" line removed; each "FileN=" line gives one entry, at most entryCount
//      entries (entryCount < 0: no limit).
// M3U: every line that is neither blank nor a directive (IsM3uDirectiveLine) is one entry.
// WPL: one path per line.
// Lines beyond the list are never read; an unknown kind gives no paths.
QStringList PlaylistEntryPaths(const QString &playlistPath, const QStringList &lines, int entryCount);
// The entry of a PLS "FileN=" line of such a list (the text after its first "=", without the blanks
// at its ends); empty for any other line.
QStringView PlsFileLineValue(QStringView line);
// One line of such a list, by the playlist's kind and folder: true with the entry's path when the
// line gives one (the job resolves its lines one by one, without a list of all paths).
bool PlaylistLineEntry(PlaylistKind kind, const QString &folder, QStringView line, QString &path);
// The same with the path as a view (ResolvePlaylistEntry): of the line, or of owned.
bool PlaylistLineEntry(PlaylistKind kind, const QString &folder, QStringView line, QString &owned, QStringView &path);
