#include "formats/pls_playlist.h"

#include "formats/catalog_columns.h"
#include "platform/string_grid.h"

#include <QHash>
#include <QStringBuilder>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

QString seconds(const StringGrid &grid, int row)
{
    return QString::number(DurationSeconds(grid.cellView(ColDuration, row)));
}

// A value of the file: its text after the first "=", and its 1-based line (0: not in the file).
struct Value {
    QStringView text;
    int line = 0;
};

// What the file says of entry N: the values of FileN, TitleN and LengthN.
struct Entry {
    Value file, title, length;
};

// The keys of an entry, by their names before N.
const std::pair<QLatin1String, Value Entry::*> EntryKeys[] = {
    {QLatin1String("file"), &Entry::file},
    {QLatin1String("title"), &Entry::title},
    {QLatin1String("length"), &Entry::length},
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

QStringList PlsLines(const StringGrid &grid, QStringList *leftOut)
{
    QStringList lines {QStringLiteral("[playlist]")};
    int k = 0;
    for (int r = 1; r < grid.rowCount(); ++r) {
        const QString path = CatalogRowPath(grid, r);
        if (!TakePlaylistPath(path, leftOut))
            continue;
        const QString n = QString::number(++k);
        lines << (u"File" % n % u'=' % path);
        lines << (u"Title" % n % u'=' % CatalogRowTitle(grid, r));
        lines << (u"Length" % n % u'=' % seconds(grid, r));
    }
    lines << QStringLiteral("NumberOfEntries=%1").arg(k);
    lines << QStringLiteral("Version=2");
    return lines;
}

PlaylistFileRead ReadPls(const QByteArray &data, const QString &playlistFolder, PlaylistReading reading)
{
    const bool lenient = reading == PlaylistReading::Lenient;
    const QString text = PlaylistText(data);
    int header = 0; // the [playlist] line; 0: none
    {
        PlaylistLines lines(text);
        for (QStringView line; header == 0 && lines.next(line);)
            if (line.trimmed().compare(QLatin1String("[playlist]"), Qt::CaseInsensitive) == 0)
                header = lines.number();
    }
    if (header == 0 && !lenient)
        return PlaylistReadFailure(1, QStringLiteral("no [playlist] line"));

    // Only the keys that make entries are kept, each value a view into the text: the work and the
    // memory follow the entries the file holds, whatever number of entries it claims.
    QHash<qint64, Entry> entries; // by N
    Value count;
    PlaylistLines lines(text);
    for (QStringView line; lines.next(line);) {
        if (lines.number() <= header)
            continue;
        if (line.trimmed().startsWith(u'['))
            break; // the next section
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QStringView key = line.first(eq).trimmed();
        const Value value {line.sliced(eq + 1), lines.number()};
        if (key.compare(QLatin1String("numberofentries"), Qt::CaseInsensitive) == 0) {
            if (count.line == 0)
                count = value;
            continue;
        }
        for (const auto &[name, field] : EntryKeys) {
            qint64 n = 0;
            if (key.startsWith(name, Qt::CaseInsensitive) && entryNumber(key.sliced(name.size()), n)) {
                Value &slot = entries[n].*field;
                if (slot.line == 0)
                    slot = value;
                break;
            }
        }
    }

    qint64 highest = std::numeric_limits<qint64>::max(); // no count: every entry
    if (count.line != 0 && (!PlaylistWholeNumber(count.text, highest) || highest < 0)) {
        if (!lenient)
            return PlaylistReadFailure(count.line, QStringLiteral("a number of entries that is not a whole number"));
        highest = std::numeric_limits<qint64>::max();
    } else if (count.line == 0 && !lenient) {
        highest = 0;
    }
    // A number without a FileN key makes no entry.
    QList<qint64> numbers;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        if (it.key() <= highest && it->file.line != 0)
            numbers << it.key();
    std::sort(numbers.begin(), numbers.end());

    PlaylistFileRead result;
    result.rows.reserve(numbers.size());
    result.entries.reserve(numbers.size());
    for (const qint64 n : numbers) {
        const Entry &entry = entries[n];
        qint64 seconds = 0;
        if (entry.length.line != 0 && !PlaylistWholeNumber(entry.length.text, seconds)) {
            if (!lenient)
                return PlaylistReadFailure(entry.length.line, QStringLiteral("a length that is not a whole number"));
            seconds = 0;
        }
        AddPlaylistRow(result, entry.title.text.toString(), PlaylistLengthText(seconds), entry.file.text.toString(),
                       playlistFolder);
    }
    return result;
}
