#pragma once

// What the playlist files of other programs share (M3U, PLS and WPL, formats/*_playlist.h): their
// kinds, the one rule that resolves an entry against the playlist's folder, the rows a reader
// gives, the reading of their text, lengths and titles, and the entries a writer has to leave out.
// Playlists are written as UTF-8 without byte-order mark with CR LF line ends and read with the
// text codec (UTF-8 when valid, else Windows-1252; a byte-order mark decides when there is one).

#include "formats/import_limits.h"
#include "platform/fileops.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

class StringGrid;

// The playlists of other programs, by the playlist file's extension, ignoring case.
enum class PlaylistKind { Other, Pls, M3u, Wpl };
PlaylistKind PlaylistKindOf(const QString &playlistPath);

// Whether a regular file exists at a path (replaceable for tests).
using FileExistsFn = std::function<bool(const QString &path)>;
bool RegularFileExists(const QString &path);

// The folder against which a playlist's relative entries are resolved: the playlist file's own
// folder ("\" read as "/"), made absolute from the working folder when the path is relative.
QString PlaylistEntryFolder(const QString &playlistPath);

// The one rule that turns an entry of a playlist made here or on Windows into a path, for every
// reader: "\" becomes "/"; an absolute entry is kept; a drive-letter entry ("X:\...", "X:...") is
// kept as text (it names nothing here); "./" steps stay in the folder and "../" steps go up from it
// (never above "/"); any other relative entry lies in the playlist's folder, whether or not its
// file is there (playlists copied without their files, a disk not mounted); an empty entry is an
// empty path. playlistFolder is the folder of the playlist (with or without a trailing "/").
QString ResolvePlaylistEntry(const QString &entry, const QString &playlistFolder);

// The file name of a path without its extension: the text before the last "." (a name without a
// "." after its first character stays whole).
QString TitleFromFileName(const QString &path);

// One playlist row as the files hold it.
struct PlaylistFileRow {
    QString title;
    QString length; // "m:ss"
    QString path;
};

struct PlaylistFileRead {
    bool ok = true;
    QList<PlaylistFileRow> rows; // paths resolved (ResolvePlaylistEntry)
    QStringList entries;         // each row's path text as the file writes it
    int errorLine = 0;           // 1-based line of the fault
    QString error;               // what is wrong there
};

// How a playlist of another program is read: the player takes a file whole or not at all; the
// catalog's playlist import takes what a file holds and reads a faulty length as 0. Both resolve
// the entries by ResolvePlaylistEntry against the playlist's folder, so both find the same files.
enum class PlaylistReading { Strict, Lenient };

// Playlists larger than this are no playlists: the player and the catalog's import refuse them.
inline constexpr qint64 MaxPlaylistBytes = MaxImportFileBytes;
// Reads a playlist file whole: a regular file of at most MaxPlaylistBytes (fileops::readWholeFile).
FileResult ReadPlaylistFile(const QString &path, QByteArray *data);

// A playlist file's text, decoded as described above.
QString PlaylistText(const QByteArray &data);
// The lines of a text one after the other, each a view into the text, without a list of them (a
// file of blank lines costs no memory per line); CR LF, CR and LF all end a line, and the end of
// the text ends the last one.
class PlaylistLines {
public:
    explicit PlaylistLines(QStringView text) : m_text(text) {}
    // The next line; false after the last.
    bool next(QStringView &line);
    // The 1-based number of the line next() gave last.
    int number() const { return m_number; }

private:
    QStringView m_text;
    qsizetype m_at = 0;
    int m_number = 0;
};
// The lines of a playlist file's text, decoded as described above, as a list.
QStringList PlaylistTextLines(const QByteArray &data);

// The seconds of a length cell read as minutes, colon, seconds; 0 when it does not read so.
int PlaylistRowSeconds(const QString &lengthCell);
// "m:ss" of seconds (185 gives 3:05, 3600 gives 60:00); a negative count gives 0:00.
QString PlaylistLengthText(qint64 seconds);
// A title with each control character (CR and LF too) turned into a blank.
QString PlaylistFileTitle(const QString &title);
// Whether a path can stand in a playlist line: one holding CR or LF would split its line (and a
// part of the name could read as an entry of its own), so every playlist writer leaves such an
// entry out and names it in one message.
bool PlaylistPathFits(QStringView path);
// The one message naming the entries a writer left out of the playlist file (empty: none).
QString PlaylistLeftOutMessage(const QString &playlistFile, const QStringList &leftOut);

// Whole decimal number, optionally signed, blanks around allowed.
bool PlaylistWholeNumber(QStringView text, qint64 &value);
// A read that failed at a 1-based line.
PlaylistFileRead PlaylistReadFailure(int line, const QString &error);
// Appends one row read: its path resolved against playlistFolder, the entry as written beside it.
void AddPlaylistRow(PlaylistFileRead &read, const QString &title, const QString &length, const QString &entry,
                    const QString &playlistFolder);
// Whether a path can stand in a playlist (PlaylistPathFits); one that cannot is added to leftOut.
bool TakePlaylistPath(const QString &path, QStringList *leftOut);

// The seconds of a Duration cell "m:ss" (two whole numbers around one colon); anything else is 0.
int DurationSeconds(QStringView duration);
// A data row of a grid in catalog layout as the export's playlists name it: the full path (File
// Path and File Name) and "Artist - Title" with its control characters as blanks.
QString CatalogRowPath(const StringGrid &grid, int row);
QString CatalogRowTitle(const StringGrid &grid, int row);

// The bytes of a playlist: the lines as UTF-8, each followed by CR LF.
QByteArray PlaylistBytes(const QStringList &lines);
// Writes the lines to path in one step (the old file stays when the write fails).
FileResult WritePlaylist(const QStringList &lines, const QString &path);
