#pragma once

#include <QString>

// The built-in player's playlist kept between runs: "playlist.qvp" in the data folder, a grid text
// file of the main window's playlist grid sgPlaylist (columns: number, "Artist - Title", length,
// full path).
QString PlayerPlaylistFilePath();

// Start-up: loads the file into the playlist grid when both exist; true when it was loaded.
bool LoadPlayerPlaylistFile();
// Close: an empty playlist (fewer than 3 rows and no path in row 1) deletes the file; any other is
// written as UTF-16LE with byte-order mark. False when the file could not be written.
bool SavePlayerPlaylistFile();
