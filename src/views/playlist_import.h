#pragma once

// Replacing the catalog by the entries of an M3U, PLS or WPL playlist, in one of two ways:
// Scan Tags hands the entries to the playlist job (job 3), which reads every file's tags; Skip
// Scanning writes the rows at once from what the playlist says (path, and for M3U and PLS artist,
// title and length) without opening the audio files. The playlist is read once; both ways take
// the entries of that reading and resolve them by the same rule (ResolvePlaylistEntry), so they
// give the same files, each with its own metadata.

#include "formats/playlist_entry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <utility>

class CatalogDocument;
class PlaylistReadProgress;
class StringGrid;

// One entry as the playlist writes it.
struct PlaylistImportEntry {
    QString entry;   // the path text, not yet resolved
    QString display; // M3U and PLS: the display name ("Artist - Title"); WPL: empty
    QString length;  // "m:ss"; "0:00" when the playlist gives none
};

struct PlaylistImportRead {
    PlaylistKind kind = PlaylistKind::Other;
    bool ok = true;
    bool cancelled = false;    // the user's Cancel stopped the reading
    QString error;             // why the file could not be read
    PlaylistEntryList entries; // paths as written, trimmed (M3U, PLS), none empty
};

// The entries of a playlist's decoded text as the file writes them, by kind, read by the readers
// the player uses (M3U and PLS in their lenient form; WPL by its media elements). Entries without
// a path are left out; the entries share the text. The pump is called as PlaylistLines calls it; at
// most keep entries are kept (PlaylistEntryList::setLimit).
PlaylistImportRead ReadPlaylistTextForImport(PlaylistKind kind, const QString &text, const PlaylistPump &pump = {},
                                             qsizetype keep = std::numeric_limits<qsizetype>::max());
// The same for a playlist's bytes, as a list (a display name of an M3U path without an information
// line is its file's name without the extension).
QList<PlaylistImportEntry> PlaylistImportEntries(PlaylistKind kind, const QByteArray &data);
// Reads the playlist file at path (its kind by the extension). A large file is read with the
// progress window shown and Cancel (PlaylistReadProgress; the caller's, when given), which stops
// it: cancelled, nothing read. More entries than a catalog takes (ImportItemsFit) are refused with
// the reason.
PlaylistImportRead ReadPlaylistForImport(const QString &path, PlaylistReadProgress *progress = nullptr);

// Artist and title from an M3U display name: split at the first occurrence of the first separator
// found among " - ", "_-_", "-", " . ", ". " and "."; without one the artist is empty.
std::pair<QString, QString> SplitM3uDisplayName(const QString &display);
// The same for a PLS title: split at the first " - " only.
std::pair<QString, QString> SplitPlsTitle(const QString &title);

// The lines the playlist job takes for the entries (its FileList), and the count it takes with them
// (its StartRow): PLS "FileN=" lines and their number, M3U and WPL one path per line. The lines
// are the entries' own characters (QString::fromRawData; a PLS line its key and entry as the file
// has them): valid while entries lives unchanged. step, when given, is called whenever PumpGapMs have gone by, with the
// part done (0 to 1); false stops the lines: an empty list.
QStringList PlaylistJobLines(PlaylistKind kind, const PlaylistEntryList &entries,
                             const std::function<bool(double)> &step = {});
int PlaylistJobStartRow(PlaylistKind kind, const PlaylistEntryList &entries);

// Skip Scanning into a grid that holds only its header row: one row per entry, in order, at the
// resolved path; with existingOnly an entry whose file is not a regular file gets no row. Returns
// the number of rows written (the grid then has that many data rows). step, when given, is called
// whenever PumpGapMs have gone by, with the part done (0 to 1); false stops the writing,
// and the rows written stay.
int WriteSkipScanningRows(StringGrid &sg, const QString &playlistPath, const PlaylistImportRead &read,
                          bool existingOnly, const FileExistsFn &exists = RegularFileExists,
                          const std::function<bool(double)> &step = {});

enum class PlaylistImportMode { ScanTags, SkipScanning };

struct PlaylistImportResult {
    enum Kind {
        Imported,  // the catalog holds the playlist's entries now
        Empty,     // the playlist holds no entry: the catalog is unchanged
        Failed,    // the file could not be read, or is no playlist: the catalog is unchanged
        Cancelled, // the user kept the modified catalog, or cancelled the reading or the rows: unchanged
        Refused,   // a job, load or save is running
    } kind = Imported;
    QString message; // for Empty and Failed: what to tell the user
};

// The import on a catalog document. The playlist is read first (a large one with the progress
// window and Cancel, which keeps the catalog); only then settleCatalog settles a modified catalog
// (false: keep it, nothing happens; empty: nothing to settle). The entries are then written into
// rows of their own by the chosen way (runJob shows the progress window for the playlist job;
// empty: the job runs at once; Skip Scanning of many entries shows the progress window), while the
// catalog stays as it is. Cancel there (or an error the job reports) gives them up: Cancelled, and
// the catalog keeps its rows, name, saved state and the group shown. Once every entry has its row,
// the groups panel goes back to all files, the rows replace the catalog's (its scan root too), and
// the new catalog is made unnamed and unsaved.
PlaylistImportResult ImportPlaylistIntoCatalog(CatalogDocument &doc, const QString &path, PlaylistImportMode mode,
                                               bool existingOnly, const std::function<bool()> &settleCatalog,
                                               const std::function<void()> &runJob);
