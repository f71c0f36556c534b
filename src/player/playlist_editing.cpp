/*
 * Works out playlist statistics and rearranges rows directly on the grid, where row 0 is the
 * header and entries start at row 1. The header's Path cell holds the current row's number as
 * text. Removing and moving therefore read it first, change the rows, then write the renumbered
 * value before endUpdate. The status text sums Length cells unless the caller passes a total it
 * already has.
 */
#include "player/playlist_editing.h"

#include "language/lang_format.h"
#include "platform/string_grid.h"
#include "formats/playlist_entry.h"
#include "player/playlist_model.h"

#include <QList>

#include <algorithm>

namespace {

// The type letters of a pattern's placeholders, in order ("%%" is no placeholder).
QList<QChar> placeholderTypes(const QString &pattern)
{
    QList<QChar> types;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'%')
            continue;
        qsizetype j = i + 1;
        if (j < pattern.size() && pattern[j] == u'%') {
            i = j;
            continue;
        }
        // Alignment, width and precision are skipped, so "%-5.2D" yields d.
        if (j < pattern.size() && pattern[j] == u'-')
            ++j;
        while (j < pattern.size() && (pattern[j].isDigit() || pattern[j] == u'.'))
            ++j;
        if (j < pattern.size()) {
            types << pattern[j].toLower();
            i = j;
        } else {
            // A pattern that ends inside a placeholder adds a null type, which fitsStatusValues
            // then rejects.
            types << QChar();
        }
    }
    return types;
}

bool fitsStatusValues(const QString &format)
{
    const QList<QChar> t = placeholderTypes(format);
    auto number = [](QChar c) { return c == u'd' || c == u'u' || c == u'x'; };
    return t.size() == 4 && number(t[0]) && number(t[1]) && t[2] == u's' && t[3] == u's';
}

} // namespace

qint64 PlaylistSeconds(const StringGrid &playlist, int firstRow, int lastRow)
{
    qint64 seconds = 0;
    playlist.forEachInColumn(PlaylistColumn::Length, std::max(1, firstRow), lastRow + 1,
                             [&seconds](int, QStringView length) { seconds += PlaylistRowSeconds(length); });
    return seconds;
}

QString PlaylistStatusText(const StringGrid &playlist, int selTop, int selBottom, const QString &format,
                           qint64 totalSeconds)
{
    if (!fitsStatusValues(format))
        return QString();
    const bool empty = IsEmptyPlaylist(playlist);
    // Clamping keeps the header row out. With no selection, 0 and -1 become 1 and -1, and the
    // resulting count of -1 is raised to 0.
    const int top = std::max(1, selTop), bottom = std::min(selBottom, playlist.rowCount() - 1);
    int selected = std::max(0, bottom - top + 1);
    const qint64 selectedSeconds = PlaylistSeconds(playlist, top, bottom);
    if (totalSeconds < 0)
        totalSeconds = PlaylistSeconds(playlist, 1, playlist.rowCount() - 1);
    // An empty playlist still has a blank data row, which would otherwise count as 1.
    const int items = empty ? 0 : playlist.rowCount() - 1;
    if (empty)
        selected = 0;
    return LangFormat(format, {selected, items, FormatDuration(int(std::min<qint64>(selectedSeconds, INT_MAX))),
                               FormatDuration(int(std::min<qint64>(totalSeconds, INT_MAX)))});
}

bool RemovePlaylistRows(StringGrid &playlist, int top, int bottom)
{
    const int last = playlist.rowCount() - 1;
    top = std::max(1, top);
    bottom = std::min(bottom, last);
    if (top > bottom)
        return false;
    // Removing all entries resets the grid instead, and true tells the caller so; false also
    // covers a range without rows.
    if (top == 1 && bottom == last) {
        NewPlaylist(playlist);
        return true;
    }
    const int current = PlaylistCurrentRow(playlist);
    playlist.beginUpdate();
    playlist.removeRows(top, bottom - top + 1);
    // With rows 2 to 4 removed, a current row 7 becomes 4, while a current row 3 clears the cell.
    if (current >= top && current <= bottom)
        playlist.setCell(PlaylistColumn::Path, 0, QString());
    else if (current > bottom)
        playlist.setCell(PlaylistColumn::Path, 0, QString::number(current - (bottom - top + 1)));
    playlist.endUpdate();
    return false;
}

int MovePlaylistRows(StringGrid &playlist, int top, int bottom, int dropRow)
{
    const int last = playlist.rowCount() - 1;
    if (last < 2 || top < 1 || bottom > last || top > bottom || dropRow < 1 || dropRow > last)
        return -1;
    if (dropRow >= top && dropRow <= bottom)
        return -1;
    const int count = bottom - top + 1;
    const int current = PlaylistCurrentRow(playlist);
    // The current row's file keeps its mark: follow the row through the move.
    int newCurrent = current;
    int first;
    playlist.beginUpdate();
    if (dropRow > bottom) {
        // Moved down: the block lands just above the drop row.
        first = dropRow - count;
        // Each move shifts the rest of the block up, so the next row to take is again at top: rows
        // 2 and 3 dropped on 6 end at 4 and 5.
        for (int i = 0; i < count; ++i)
            playlist.moveRow(top, dropRow - 1);
        if (current >= top && current <= bottom)
            newCurrent = current + (first - top);
        else if (current > bottom && current < dropRow)
            newCurrent = current - count;
    } else {
        first = dropRow;
        // Moving up leaves the block's remaining rows in place, so the source advances too: rows 5
        // and 6 dropped on 2 land at 2 and 3, and a current row 4 becomes 6.
        for (int i = 0; i < count; ++i)
            playlist.moveRow(top + i, dropRow + i);
        if (current >= top && current <= bottom)
            newCurrent = current - (top - dropRow);
        else if (current >= dropRow && current < top)
            newCurrent = current + count;
    }
    if (current > 0)
        playlist.setCell(PlaylistColumn::Path, 0, QString::number(newCurrent));
    playlist.endUpdate();
    return first;
}
