#include "formats/pls_playlist.h"

#include "formats/catalog_columns.h"
#include "formats/row_writer.h"
#include "platform/language_text.h"
#include "platform/sort_in_pieces.h"
#include "platform/string_grid.h"

#include <QStringBuilder>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

QString seconds(const StringGrid &grid, int row)
{
    return QString::number(DurationSeconds(grid.cellView(ColDuration, row)));
}

// One key line of an entry: FileN, TitleN or LengthN, where its value lies in the text and on which
// 1-based line.
enum Field : quint8 { FileField, TitleField, LengthField };
struct KeyLine {
    qint64 n;
    Field field;
    int line;
    qsizetype start, size; // the value, in the text
};

// The entries made between two calls of the pump.
constexpr size_t EntriesPerPump = size_t(1) << 16;

// The keys of an entry, by their names before N.
const std::pair<QLatin1String, Field> EntryKeys[] = {
    {QLatin1String("file"), FileField},
    {QLatin1String("title"), TitleField},
    {QLatin1String("length"), LengthField},
};

// The N of an entry key: a whole number from 1, written as QString::number writes it (digits, no
// sign, no leading zero).
bool entryNumber(QStringView digits, qint64 &n)
{
    if (digits.isEmpty() || digits.size() > 18 || digits.front() == u'0')
        return false;
    n = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
        n = n * 10 + (c.unicode() - u'0');
    }
    return true;
}

} // namespace

QByteArray WritePls(const QList<PlaylistFileRow> &rows, QStringList *leftOut)
{
    QStringList lines {QStringLiteral("[playlist]")};
    int k = 0;
    for (const PlaylistFileRow &row : rows) {
        if (!TakePlaylistPath(row.path, leftOut))
            continue;
        ++k;
        lines << QStringLiteral("File%1=%2").arg(k).arg(row.path);
        lines << QStringLiteral("Title%1=%2").arg(k).arg(PlaylistFileTitle(row.title));
        lines << QStringLiteral("Length%1=%2").arg(k).arg(PlaylistRowSeconds(row.length));
    }
    lines << QStringLiteral("NumberOfEntries=%1").arg(k);
    lines << QStringLiteral("Version=2");
    return PlaylistBytes(lines);
}

void WritePlsLines(const StringGrid &grid, const PlaylistLineSink &line, QStringList *leftOut,
                   const ProgressPart &progress)
{
    line(u"[playlist]");
    int k = 0;
    for (int r = 1; r < grid.rowCount() && progress.at(r, grid.rowCount()); ++r) {
        // A long row's lines are made on a thread of their own (WriteRow).
        RowWriting::WriteRow(grid.rowChars(r), r, grid.rowCount(), progress, [&] {
            const QString path = CatalogRowPath(grid, r);
            if (!TakePlaylistPath(path, leftOut))
                return;
            const QString n = QString::number(++k);
            line(QString(u"File" % n % u'=' % path));
            line(QString(u"Title" % n % u'=' % CatalogRowTitle(grid, r)));
            line(QString(u"Length" % n % u'=' % seconds(grid, r)));
        });
    }
    line(QStringLiteral("NumberOfEntries=%1").arg(k));
    line(u"Version=2");
}

QStringList PlsLines(const StringGrid &grid, QStringList *leftOut, const ProgressPart &progress)
{
    return PlaylistLinesOf([&](const PlaylistLineSink &line) { WritePlsLines(grid, line, leftOut, progress); });
}

PlaylistScan ScanPls(const QString &source, PlaylistReading reading, const PlaylistPump &pump, qsizetype keep)
{
    const QStringView text = source;
    const bool lenient = reading == PlaylistReading::Lenient;
    int header = 0;    // the [playlist] line; 0: none
    bool blank = true; // no line holds more than blanks: an empty playlist, not a damaged one
    {
        PlaylistLines lines(text);
        for (QStringView line; header == 0 && lines.next(line);) {
            const QStringView trimmed = line.trimmed();
            blank = blank && trimmed.isEmpty();
            if (trimmed.compare(QLatin1String("[playlist]"), Qt::CaseInsensitive) == 0)
                header = lines.number();
        }
    }
    if (header == 0 && !lenient && !blank)
        return PlaylistScanFailure(1, LanguageText("PlaylistFile", 1, "no [playlist] line"));

    // Only the lines of keys that make entries are kept, each a few numbers: the work and the
    // memory follow the lines the file holds, whatever number of entries it claims.
    ChunkedList<KeyLine> keys;
    int countLine = 0; // the first NumberOfEntries line
    QStringView countText;
    PlaylistLines lines(text, &pump);
    for (QStringView line; lines.next(line);) {
        if (lines.number() <= header)
            continue;
        if (line.trimmed().startsWith(u'['))
            break; // the next section
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QStringView key = line.first(eq).trimmed();
        const QStringView value = line.sliced(eq + 1);
        if (key.compare(QLatin1String("numberofentries"), Qt::CaseInsensitive) == 0) {
            if (countLine == 0) {
                countLine = lines.number();
                countText = value;
            }
            continue;
        }
        for (const auto &[name, field] : EntryKeys) {
            qint64 n = 0;
            if (key.startsWith(name, Qt::CaseInsensitive) && entryNumber(key.sliced(name.size()), n)) {
                keys.push_back({n, field, lines.number(), value.data() - text.data(), value.size()});
                break;
            }
        }
    }
    if (lines.stopped())
        return PlaylistScanStopped();

    qint64 highest = std::numeric_limits<qint64>::max(); // no count: every entry
    if (countLine != 0 && (!PlaylistWholeNumber(countText, highest) || highest < 0)) {
        if (!lenient)
            return PlaylistScanFailure(
                countLine, LanguageText("PlaylistFile", 2, "a number of entries that is not a whole number"));
        highest = std::numeric_limits<qint64>::max();
    } else if (countLine == 0 && !lenient) {
        highest = 0;
    }
    // By entry and key, the first line of each key first; a long list a piece at a time, the pump
    // called between the pieces.
    const auto between = [&pump] { return !pump || pump(1.0); };
    if (!StableSortInPieces(
            keys, [](const KeyLine &a, const KeyLine &b) { return a.n != b.n ? a.n < b.n : a.field < b.field; },
            between))
        return PlaylistScanStopped();

    PlaylistScan result;
    result.entries.setLimit(keep);
    result.entries.referTo(source);
    for (size_t k = 0, nextPump = EntriesPerPump; k < keys.size();) {
        if (k >= nextPump) {
            nextPump = k + EntriesPerPump;
            if (!between())
                return PlaylistScanStopped();
        }
        const qint64 n = keys[k].n;
        const KeyLine *found[3] = {};
        for (; k < keys.size() && keys[k].n == n; ++k)
            if (!found[keys[k].field])
                found[keys[k].field] = &keys[k];
        // A number without a FileN key makes no entry.
        if (n > highest || !found[FileField])
            continue;
        const auto valueOf = [text](const KeyLine *key) {
            return key ? text.sliced(key->start, key->size) : QStringView();
        };
        qint64 seconds = 0;
        if (found[LengthField] && !PlaylistWholeNumber(valueOf(found[LengthField]), seconds)) {
            if (!lenient)
                return PlaylistScanFailure(found[LengthField]->line,
                                           LanguageText("PlaylistFile", 3, "a length that is not a whole number"));
            seconds = 0;
        }
        result.entries.append(valueOf(found[FileField]), valueOf(found[TitleField]), seconds);
    }
    result.entries.squeeze();
    return result;
}

PlaylistFileRead ReadPls(const QByteArray &data, const QString &playlistFolder, PlaylistReading reading)
{
    return PlaylistRowsOf(ScanPls(PlaylistText(data), reading), playlistFolder);
}
