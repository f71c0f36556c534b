#pragma once

// PLS playlists: the player's rows and the catalog export's rows written, one reader for the
// player and the catalog's playlist import.

#include "formats/playlist_entry.h"
#include "formats/progress_part.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class StringGrid;

// The player's rows: "[playlist]", FileN/TitleN/LengthN per row that fits (PlaylistPathFits; the
// others are added to leftOut), NumberOfEntries, Version=2; titles go through PlaylistFileTitle.
QByteArray WritePls(const QList<PlaylistFileRow> &rows, QStringList *leftOut = nullptr);

// The catalog export (a grid in catalog layout): control characters of "Artist - Title" become
// blanks, rows whose full path holds CR or LF are left out and added to leftOut.
// PLS: "[playlist]", FileN/TitleN/LengthN per entry (N counting the entries written from 1),
// NumberOfEntries, Version=2.
// The rows are told to progress; after its Cancel the lines are not whole (the caller looks at
// progress.cancelled() and writes nothing).
// WritePlsLines gives them to line as they are made, PlsLines in a list.
void WritePlsLines(const StringGrid &grid, const PlaylistLineSink &line, QStringList *leftOut = nullptr,
                   const ProgressPart &progress = {});
QStringList PlsLines(const StringGrid &grid, QStringList *leftOut = nullptr, const ProgressPart &progress = {});
// PLS: a "[playlist]" section read by keys (FileN, TitleN, LengthN for N = 1 to NumberOfEntries,
// in any order and letter case; a missing title is empty, a missing length 0); values keep all
// after the first "="; a FileN value that names no file makes no entry (PlaylistEntryNamesFile).
// No [playlist] line, or a count or length that is not a whole number, is an error. No or zero
// NumberOfEntries, or a text of blank lines or none: the empty playlist.
// Lenient: without a [playlist] line the keys are read from the first line on; a count that is
// missing or not a whole number is the highest N of the FileN keys; a length that is not a whole
// number is 0. No error.
// FileN values are resolved against playlistFolder.
PlaylistFileRead ReadPls(const QByteArray &data, const QString &playlistFolder,
                         PlaylistReading reading = PlaylistReading::Strict);
// The same reading of a decoded text into entries as the file writes them (paths not resolved, the
// text shared: PlaylistEntryList::referTo),
// keeping at most keep of them (PlaylistEntryList::setLimit).
PlaylistScan ScanPls(const QString &text, PlaylistReading reading, const PlaylistPump &pump = {},
                     qsizetype keep = std::numeric_limits<qsizetype>::max());
