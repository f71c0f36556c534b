#pragma once

// The built-in player's playlist in the files of other players: M3U and PLS, written as UTF-8
// without byte-order mark with CR LF line ends, read with the text codec (UTF-8 when valid, else
// Windows-1252; a byte-order mark decides when there is one). A read gives all rows or none.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class StringGrid;

// One playlist row as the files hold it.
struct PlaylistFileRow {
    QString title;
    QString length; // "m:ss"
    QString path;
};

struct PlaylistFileRead {
    bool ok = true;
    QList<PlaylistFileRow> rows;
    int errorLine = 0;  // 1-based line of the fault
    QString error;      // what is wrong there
};

// How a playlist of another program is read: the player takes a file whole or not at all; the
// catalog's playlist import takes what a file holds and reads a faulty length as 0.
enum class PlaylistReading { Strict, Lenient };

// The lines of a playlist file's text, decoded as described above; CR LF, CR and LF all end a line.
QStringList PlaylistTextLines(const QByteArray &data);

// The seconds of a length cell read as minutes, colon, seconds; 0 when it does not read so.
int PlaylistRowSeconds(const QString &lengthCell);
// "m:ss" of seconds (185 gives 3:05, 3600 gives 60:00); a negative count gives 0:00.
QString PlaylistLengthText(qint64 seconds);
// A title with each control character (CR and LF too) turned into a blank.
QString PlaylistFileTitle(const QString &title);

// The data rows of a playlist grid.
QList<PlaylistFileRow> PlaylistFileRows(const StringGrid &playlist);

// M3U path lines: the bare name when the file's folder is the playlist's folder exactly, else the
// full path; an empty path, an empty line. Reading: "/..." stays, an empty line is an empty path,
// any other line is relative to the playlist's folder; lines made on Windows ("X:\...", "\...")
// stay as they are written (and name no file here).
QString M3uPathLine(const QString &path, const QString &playlistFolder);
QString M3uLinePath(const QString &line, const QString &playlistFolder);

QByteArray WriteM3u(const QList<PlaylistFileRow> &rows, const QString &playlistFolder);
QByteArray WritePls(const QList<PlaylistFileRow> &rows);

// M3U: an optional "#EXTM3U" line; each "#EXTINF:seconds,title" line takes the next line as its
// path (even an empty one); other "#" lines and blank lines are skipped; a path without an
// information line gets its file name without extension as title and 0:00. An information line
// without a comma, with seconds that are not a whole number, or without a line after it, is an
// error.
// Lenient: an information line describes the next line that is neither blank nor a "#" line (an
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
PlaylistFileRead ReadPls(const QByteArray &data, PlaylistReading reading = PlaylistReading::Strict);
