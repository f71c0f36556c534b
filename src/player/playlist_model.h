#pragma once

#include <functional>

// The built-in player's playlist: a string grid of four columns
//   0 entry number "1.", 1 title "Artist - Title" (or the file name), 2 length "m:ss", 3 full path;
// header cell (3, 0) holds the current row's index as decimal text. A playlist is never shorter
// than one data row: the empty playlist is one row of empty cells. Rows whose title and length
// are both empty are placeholders that RefreshPlaylist removes.

#include "formats/player_playlist_file.h"

#include <QColor>
#include <QString>
#include <QStringList>

class StringGrid;
class StringGridModel;

// True for the empty playlist: two rows and no path in row 1.
bool IsEmptyPlaylist(const StringGrid &playlist);

// Renumbers the rows, removes placeholder rows, colours the current row, right-aligns the length
// column (on the model, when given), writes the header texts when the playlist became empty and
// sets the number column's width by the row count. One repaint. between, when given, is called after
// each row (a caller on the user interface's thread lets the events through there); the rows removed
// are freed aside.
void RefreshPlaylist(StringGrid &playlist, StringGridModel *model = nullptr, const std::function<void()> &between = {});
// Its last part, which looks at no row: the alignment, the header texts of an empty playlist and
// the number column's width; for rows written whole as the refresh leaves them (a playlist opened).
void FinishPlaylistRefresh(StringGrid &playlist, StringGridModel *model = nullptr);
// The number the refresh writes into column 0 of a row: "1." for row 1.
QString PlaylistNumberText(int row);
// The same text held in the object itself, no text allocated (loops over millions of rows).
class PlaylistNumber {
public:
    explicit PlaylistNumber(int row);
    QStringView view() const { return QStringView(m_text, m_size); }

private:
    char16_t m_text[16];
    qsizetype m_size = 0;
};

// The New command's grid part: every cell of the data rows emptied, one blank row left, no
// current row. The playing track goes on. A long list's rows are freed aside.
void NewPlaylist(StringGrid &playlist);

// After a playlist file was read into the grid: columns 0 to 2 shown and 3 hidden, as the grid
// text reader shows every column the file lists.
void RestorePlaylistColumns(StringGrid &playlist);

// "h:mm:ss": 0 gives 0:00:00, 3725 gives 1:02:05.
QString FormatDuration(int seconds);

// The extension after the last "/" (its last "." part, in lower case) is one the built-in player
// takes: .mp3, .wav, .wma, .mpc, .ac3, .ape.
bool IsPlayableFile(const QString &path);
// Chooses the player's types in the folder scan's type switches.
void SetPlayerFileTypes();

// Position text of a row that starts: "00:00/" and the row's length, with a "0" put before a
// length whose minutes are below 10 (3:25 gives 00:00/03:25, 12:05 gives 00:00/12:05).
QString StartPositionText(const QString &lengthText);

// Appends one entry per file that exists (a regular file), in order, filling the empty playlist's
// row first, reading titles and lengths through the tag layer. Each missing file is reported in a
// message box of its own (caption messageCaption) and leaves a placeholder row. The caller then
// runs RefreshPlaylist. Returns the number of entries added.
int AddFilesToPlaylist(StringGrid &playlist, const QStringList &files, const QString &messageCaption);
