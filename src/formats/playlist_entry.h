#pragma once

// What the playlist files of other programs share (M3U, PLS and WPL, formats/*_playlist.h): their
// kinds, the one rule that resolves an entry against the playlist's folder, the rows a reader
// gives, the reading of their text, lengths and titles, and the entries a writer has to leave out.
// Playlists are written as UTF-8 without byte-order mark with CR LF line ends and read with the
// text codec (UTF-8 when valid, else Windows-1252; a byte-order mark decides when there is one).

#include "formats/import_limits.h"
#include "formats/progress_part.h"
#include "platform/chunked_list.h"
#include "platform/fileops.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <limits>
#include <vector>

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
QString ResolvePlaylistEntry(QStringView entry, const QString &playlistFolder);
// The same path without a copy where it can be had without one: a view of entry when the entry is
// the path as it stands (absolute or drive letter, no "\"), else of owned, which holds the path.
// The view lasts as long as entry and owned do; entry must not lie in owned.
QStringView ResolvePlaylistEntry(QStringView entry, const QString &playlistFolder, QString &owned);

// The file name of a path without its extension: the text before the last "." (a name without a
// "." after its first character stays whole).
QString TitleFromFileName(const QString &path);
QStringView TitleFromFileName(QStringView path);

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

// What a long reading calls now and then (every PlaylistPumpStep characters of text it went
// through), so that the program's windows stay alive and a Cancel is seen: false stops the reading.
// done is the part of the work done so far, from 0 to 1.
using PlaylistPump = std::function<bool(double done)>;
inline constexpr qsizetype PlaylistPumpStep = qsizetype(1) << 20;

// Playlists larger than this are no playlists: the player and the catalog's import refuse them.
inline constexpr qint64 MaxPlaylistBytes = MaxImportFileBytes;
// Reads a playlist file whole: a regular file of at most MaxPlaylistBytes (fileops::readWholeFile).
// With a pump, a piece at a time, the pump called between the pieces; its false stops the reading
// (a failure without a text).
FileResult ReadPlaylistFile(const QString &path, QByteArray *data, const PlaylistPump &pump = {});

// A playlist file's text, decoded as described above; checked and decoded in pieces when a pump is
// given, which is called between them (the first half of the work). Empty when the pump stopped it.
QString PlaylistText(const QByteArray &data, const PlaylistPump &pump = {});
// ReadPlaylistFile and PlaylistText in one: the file's text into *text, its bytes given back to the
// system once decoded (the next file's would otherwise be kept beside what the text is made into).
// A pump that stops the reading or the decoding makes a failure without a text.
FileResult ReadPlaylistFileText(const QString &path, QString *text, const PlaylistPump &pump);
// The lines of a text one after the other, each a view into the text, without a list of them (a
// file of blank lines costs no memory per line); CR LF, CR and LF all end a line, and the end of
// the text ends the last one. With a pump, every PlaylistPumpStep characters call it (the second
// half of the work); once it answered false, there is no next line and stopped() holds.
class PlaylistLines {
public:
    explicit PlaylistLines(QStringView text, const PlaylistPump *pump = nullptr) : m_text(text), m_pump(pump) {}
    // The next line; false after the last.
    bool next(QStringView &line);
    // The 1-based number of the line next() gave last.
    int number() const { return m_number; }
    bool stopped() const { return m_stopped; }
    // For a reader that goes through a long line of the text itself: calls the pump once at is
    // PlaylistPumpStep characters past the line's start or the last such call (at: a position in
    // the line next() gave last); false, and stopped() from now on, when the pump stopped the
    // reading.
    bool pumpWithin(QStringView line, qsizetype at);

private:
    QStringView m_text;
    const PlaylistPump *m_pump = nullptr;
    qsizetype m_at = 0;
    qsizetype m_pumpAt = PlaylistPumpStep;
    qsizetype m_withinLine = -1, m_withinAt = 0; // pumpWithin's line and its next pump
    int m_number = 0;
    bool m_stopped = false;
};

// Whether a playlist entry names a file: an entry that is empty or holds only blanks names none
// (the empty playlist the player writes is one such entry) and is no entry, in every reader.
bool PlaylistEntryNamesFile(QStringView entry);

// The entries a reader found: per entry the path as the file writes it, its title and its length
// in seconds. The entries and titles that lie in the text they were read from (referTo) are kept as
// their places in it, that text shared and not copied; any other (a path with its escapes undone) is
// copied into a text of the list's own. An entry costs a few numbers beside that text, whatever the
// count of entries, so that a reading costs a few times its file and no more. An entry that names
// no file (PlaylistEntryNamesFile) is not taken: a playlist of such entries only holds no entries.
// The list takes texts of fewer than 2 Gi characters (a playlist file's); an entry it could not
// place in them is counted but not kept, as one over its limit is.
class PlaylistEntryList {
public:
    // The text the entries are read from, shared: the entries and titles appended from now on that
    // lie in it are kept as places in it.
    void referTo(const QString &text);
    // Appends an entry with the title the file gives it.
    void append(QStringView entry, QStringView title, qint64 seconds);
    // Appends an entry that the file gives no title: its title is its file's name without the
    // extension (an M3U path without an information line).
    void appendNamedByFile(QStringView entry, qint64 seconds);
    qsizetype size() const { return qsizetype(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    QStringView entry(qsizetype i) const { return view(m_items[size_t(i)].entry); }
    qint64 seconds(qsizetype i) const { return m_items[size_t(i)].seconds; }
    // Entry i with what stands before it on its line of the text referred to (a PLS value's key):
    // a view; the entry alone when it lies in no such text.
    QStringView lineOf(qsizetype i) const;
    // The title of entry i, whose path resolved to path (TitleFromFileName of it for an entry named
    // by its file): a view into this list or into path.
    QStringView title(qsizetype i, QStringView path) const;
    // Each entry without the blanks at its ends; entries left empty are removed (their titles too).
    void trimEntries();
    // Keeps at most limit entries: those after it are counted (count()) but not kept, so that a file
    // of more entries than its reading may keep costs no more than that many.
    void setLimit(qsizetype limit) { m_limit = limit; }
    // The entries appended, the ones not kept included.
    qsizetype count() const { return size() + m_over; }
    // Gives back the text that only the entries from `from` on use, for a writer that goes through
    // them from the last and asks for none of those again: the text referred to is cut behind the
    // entries before them (its memory given back as it goes), when this list alone holds it and
    // its entries lie in it in their order. Otherwise it stays whole.
    void releaseFrom(qsizetype from);
    void clear();
    void squeeze();

private:
    // Where a text lies: at >= 0 in the text referred to, else at ~at in the list's own text; a
    // size < 0 is the title of an entry named by its file. 32 bits each, so that an entry takes
    // 24 bytes: a playlist's text (MaxPlaylistBytes) has fewer characters than they count.
    struct Place {
        qint32 at = 0;
        qint32 size = 0;
    };
    struct Item {
        Place entry;
        Place title;
        qint64 seconds;
    };
    static constexpr qsizetype MostChars = std::numeric_limits<qint32>::max();
    static_assert(MaxPlaylistBytes < MostChars);
    // The place of text; false when it does not fit in a Place.
    bool place(QStringView text, Place &at);
    QStringView view(Place p) const
    {
        return QStringView(p.at >= 0 ? m_source : m_own).sliced(p.at >= 0 ? p.at : ~p.at, p.size);
    }
    bool over()
    {
        if (size() < m_limit)
            return false;
        ++m_over;
        return true;
    }
    void took(const Item &item);
    QString m_source;          // the text referred to
    QString m_own;             // the texts that lie elsewhere
    ChunkedList<Item> m_items; // in blocks: a long list grows without moving what it holds
    qsizetype m_sourceEnd = 0; // the end of the text referred to that the entries use
    bool m_inOrder = true;     // each entry's texts lie in m_source after those of the entries before
    qsizetype m_limit = std::numeric_limits<qsizetype>::max();
    qsizetype m_over = 0;
};

// What a reader of a playlist's text found: its entries, or the fault that made it give up, or
// the pump's stop.
struct PlaylistScan {
    bool ok = true;
    bool stopped = false; // the pump stopped the reading (ok is false then)
    int errorLine = 0;    // 1-based line of the fault
    QString error;        // what is wrong there
    PlaylistEntryList entries;
};
PlaylistScan PlaylistScanFailure(int line, const QString &error);
PlaylistScan PlaylistScanStopped();
// The rows of a reading: each entry's path resolved against playlistFolder, the entries as written
// beside them.
PlaylistFileRead PlaylistRowsOf(const PlaylistScan &scan, const QString &playlistFolder);
// The lines of a playlist file's text, decoded as described above, as a list.
QStringList PlaylistTextLines(const QByteArray &data);

// The seconds of a length cell read as minutes, colon, seconds; 0 when it does not read so.
int PlaylistRowSeconds(QStringView lengthCell);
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
// Takes a playlist's lines one at a time, as a writer makes them (each without its line break).
using PlaylistLineSink = std::function<void(QStringView line)>;
// The lines a writer gives the sink, in a list.
QStringList PlaylistLinesOf(const std::function<void(const PlaylistLineSink &)> &writer);
// Writes the lines writer gives (the bytes PlaylistBytes makes of them) to path through QSaveFile
// as they are made, none held: the old file stays until the new one is complete, when the write
// fails, and after a Cancel of progress (which writer looks at).
FileResult WritePlaylistAsMade(const QString &path, const ProgressPart &progress,
                               const std::function<void(const PlaylistLineSink &)> &writer);
// Writes the lines (those bytes) to path through QSaveFile, a piece at a time: the old file stays
// until the new one is complete, when the write fails, and after a Cancel of progress (told the
// lines written). between, when given, is called after each line (a caller on the user interface's
// thread lets the events through there).
FileResult WritePlaylist(const QStringList &lines, const QString &path, const ProgressPart &progress = {},
                         const std::function<void()> &between = {});
