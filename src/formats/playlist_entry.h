#pragma once

// The built-in player's playlist in the files of other players: M3U and PLS, written as UTF-8
// without byte-order mark with CR LF line ends, read with the text codec (UTF-8 when valid, else
// Windows-1252; a byte-order mark decides when there is one). A read gives all rows or none.

#include "formats/grid_text_file.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class StringGrid;

// The built-in player's playlist grid, the layout its files keep: column 0 the entry number, 1 the
// title ("Artist - Title"), 2 the length "m:ss", 3 the full path; header cell (3, 0) the current
// row's index.
namespace PlaylistColumn {
inline constexpr int Number = 0;
inline constexpr int Title = 1;
inline constexpr int Length = 2;
inline constexpr int Path = 3;
inline constexpr int Count = 4;
} // namespace PlaylistColumn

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

// The lines of a playlist file's text, decoded as described above; CR LF, CR and LF all end a line.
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

// The one rule for M3U lines, for every reader: blanks before the first character do not count; a
// line whose first other character is "#" is a directive or a comment ("#EXTINF:" an information
// line), never a path; a line of blanks is a blank line.
inline QStringView M3uLineText(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
        ++i;
    return line.sliced(i);
}
inline bool IsM3uDirectiveLine(QStringView line)
{
    return M3uLineText(line).startsWith(u'#');
}
inline bool IsM3uInformationLine(QStringView line)
{
    return M3uLineText(line).startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive);
}

// The data rows of a playlist grid.
QList<PlaylistFileRow> PlaylistFileRows(const StringGrid &playlist);

// The player's own playlist file (".qvp"): the grid text file of the whole playlist grid, header
// row (and so the current-row cell) and the hidden path column included, written as UTF-16LE with
// byte-order mark; read back whole, the row count and columns as the file gives them.
GridTextFile::Result SavePlayerPlaylist(StringGrid &playlist, const QString &path);
GridTextFile::Result LoadPlayerPlaylist(StringGrid &playlist, const QString &path);
// The playlist kept between runs: an empty one (fewer than 3 rows and no path in row 1) deletes
// the file (a missing file is no error); any other is saved as above. False when it could not be
// written.
bool SaveKeptPlayerPlaylist(StringGrid &playlist, const QString &path);

// An M3U path line: the bare name when the file's folder is the playlist's folder exactly (with
// "./" before a name that would otherwise read as a directive or lose its leading blanks), else the
// full path; an empty path, an empty line. A path line is read back by ResolvePlaylistEntry.
QString M3uPathLine(const QString &path, const QString &playlistFolder);

// The writers leave out the rows whose path does not fit a line (PlaylistPathFits) and add those
// paths to leftOut; titles go through PlaylistFileTitle.
QByteArray WriteM3u(const QList<PlaylistFileRow> &rows, const QString &playlistFolder, QStringList *leftOut = nullptr);
QByteArray WritePls(const QList<PlaylistFileRow> &rows, QStringList *leftOut = nullptr);

// M3U, lines classified by the rule above: an optional "#EXTM3U" line; each "#EXTINF:seconds,title"
// line takes the next line that is no other directive as its path (even an empty one); other
// directives and blank lines are skipped; a path line is resolved against playlistFolder; a path
// without an information line gets its file name without extension as title and 0:00. An
// information line without a comma, with seconds that are not a whole number, or without a path
// line after it, is an error.
// Lenient: an information line describes the next line that is neither blank nor a directive (an
// information line without one is passed over); no comma means no title, a length that is not a
// whole number is 0; path lines lose blanks at both ends. No error.
PlaylistFileRead ReadM3u(const QByteArray &data, const QString &playlistFolder,
                         PlaylistReading reading = PlaylistReading::Strict);
// PLS: a "[playlist]" section read by keys (FileN, TitleN, LengthN for N = 1 to NumberOfEntries,
// in any order and letter case; a missing title is empty, a missing length 0); values keep all
// after the first "=". No [playlist] line, or a count or length that is not a whole number, is an
// error. No or zero NumberOfEntries: the empty playlist.
// Lenient: without a [playlist] line the keys are read from the first line on; a count that is
// missing or not a whole number is the highest N of the FileN keys; a length that is not a whole
// number is 0. No error.
// FileN values are resolved against playlistFolder.
PlaylistFileRead ReadPls(const QByteArray &data, const QString &playlistFolder,
                         PlaylistReading reading = PlaylistReading::Strict);
