/*
 * Writes playlist rows as M3U text and reads such text back into entries. Both writers ask
 * TakePlaylistPath before making any line of a row, so a row gives both its lines or neither, and
 * both form the path line with M3uPathLine. Reading goes through ScanM3u, which collects views
 * into the text, and PlaylistRowsOf, which then resolves them against the playlist's folder. A
 * pump that refuses ends the scan as stopped, which is kept apart from a format error.
 */
#include "formats/m3u_playlist.h"

#include "formats/catalog_columns.h"
#include "formats/row_writer.h"
#include "platform/language_text.h"
#include "platform/string_grid.h"

namespace {

// Keeps the last slash, since M3uPathLine compares folders with it: "D:/mix/a.m3u" gives
// "D:/mix/". A path without a slash gives an empty text.
QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

QString M3uPathLine(const QString &path, const QString &playlistFolder)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // The compare is exact, slash and letter case included; a playlistFolder without its last
    // slash matches nothing, and the full path is written.
    if (slash >= 0 && path.left(slash + 1) == playlistFolder) {
        const QString name = path.mid(slash + 1);
        // A bare name must read back as this name: not as a directive, not without its blanks.
        if (IsM3uDirectiveLine(name) || M3uLineText(name).size() != name.size())
            return QStringLiteral("./") + name;
        return name;
    }
    return path;
}

QByteArray WriteM3u(const QList<PlaylistFileRow> &rows, const QString &playlistFolder, QStringList *leftOut)
{
    QStringList lines {QStringLiteral("#EXTM3U")};
    for (const PlaylistFileRow &row : rows) {
        if (!TakePlaylistPath(row.path, leftOut))
            continue;
        // The number goes in first, so a "%1" inside a title stays as it is.
        lines << QStringLiteral("#EXTINF:%1,%2").arg(PlaylistRowSeconds(row.length)).arg(PlaylistFileTitle(row.title));
        lines << M3uPathLine(row.path, playlistFolder);
    }
    return PlaylistBytes(lines);
}

void WriteM3uLines(const StringGrid &grid, const QString &exportFile, const PlaylistLineSink &line,
                   QStringList *leftOut, const ProgressPart &progress)
{
    const QString folder = folderOf(exportFile);
    line(u"#EXTM3U");
    for (int r = 1; r < grid.rowCount() && progress.at(r, grid.rowCount()); ++r) {
        // A long row's lines are made on a thread of their own (WriteRow).
        RowWriting::WriteRow(grid.rowChars(r), r, grid.rowCount(), progress, [&] {
            const QString path = CatalogRowPath(grid, r);
            // Leaves this row only; the loop goes on with the next.
            if (!TakePlaylistPath(path, leftOut))
                return;
            line(QStringLiteral("#EXTINF:%1,%2")
                     .arg(DurationSeconds(grid.cellView(ColDuration, r)))
                     .arg(CatalogRowTitle(grid, r)));
            line(M3uPathLine(path, folder));
        });
    }
}

QStringList M3uLines(const StringGrid &grid, const QString &exportFile, QStringList *leftOut,
                     const ProgressPart &progress)
{
    return PlaylistLinesOf(
        [&](const PlaylistLineSink &line) { WriteM3uLines(grid, exportFile, line, leftOut, progress); });
}

PlaylistScan ScanM3u(const QString &text, PlaylistReading reading, const PlaylistPump &pump, qsizetype keep)
{
    const bool lenient = reading == PlaylistReading::Lenient;
    PlaylistLines lines(text, &pump);
    PlaylistScan result;
    result.entries.setLimit(keep);
    // Named before the first append, so that entries can be kept as places in this text instead of
    // copies.
    result.entries.referTo(text);
    PlaylistEntryList &entries = result.entries;
    // Lenient: the information line waiting for its path.
    bool described = false;
    QStringView describedTitle;
    qint64 describedSeconds = 0;
    for (QStringView line; lines.next(line);) {
        if (IsM3uInformationLine(line)) {
            // Taken now, because the search for the path line moves the reader's number on.
            const int infoLine = lines.number();
            const QStringView info = M3uLineText(line);
            const qsizetype comma = info.indexOf(u',');
            if (comma < 0 && !lenient)
                return PlaylistScanFailure(infoLine,
                                           LanguageText("PlaylistFile", 4, "an information line without a comma"));
            // The prefix "#EXTINF:" has 8 characters and no comma: in "#EXTINF:215,Song" the comma
            // is at 11, so 3 characters from 8 on give "215". With -1 the rest of the line is
            // taken.
            const QStringView secondsText = info.mid(8, comma < 0 ? -1 : comma - 8);
            qint64 seconds = 0;
            if (!PlaylistWholeNumber(secondsText, seconds)) {
                if (!lenient)
                    return PlaylistScanFailure(infoLine,
                                               LanguageText("PlaylistFile", 3, "a length that is not a whole number"));
                seconds = 0;
            }
            const QStringView title = comma < 0 ? QStringView() : info.sliced(comma + 1);
            if (lenient) {
                // A second information line before any path replaces the first.
                described = true;
                describedTitle = title;
                describedSeconds = seconds;
                continue;
            }
            // The path line: the next line that is no other directive.
            QStringView pathLine;
            bool found = false;
            while (lines.next(pathLine)) {
                if (IsM3uInformationLine(pathLine))
                    break;
                // A blank line ends the search too. It is no directive, and append then drops it,
                // so there is neither an entry nor an error.
                if (!IsM3uDirectiveLine(pathLine)) {
                    found = true;
                    break;
                }
            }
            // A stopped reader also returns false from next; without this test a cancel would be
            // reported as a missing path line.
            if (lines.stopped())
                break;
            if (!found)
                return PlaylistScanFailure(
                    infoLine, LanguageText("PlaylistFile", 5, "an information line without a path line after it"));
            entries.append(pathLine, title, seconds);
        } else if (line.trimmed().isEmpty() || IsM3uDirectiveLine(line)) {
            continue;
        } else {
            const QStringView entry = lenient ? line.trimmed() : line;
            if (described) {
                entries.append(entry, describedTitle, describedSeconds);
                described = false;
            } else {
                entries.appendNamedByFile(entry, 0);
            }
        }
    }
    if (lines.stopped())
        return PlaylistScanStopped();
    entries.squeeze();
    return result;
}

PlaylistFileRead ReadM3u(const QByteArray &data, const QString &playlistFolder, PlaylistReading reading)
{
    // The decoded text is a temporary that lives until PlaylistRowsOf has copied the entries out
    // of it.
    return PlaylistRowsOf(ScanM3u(PlaylistText(data), reading), playlistFolder);
}
