#include "formats/pls_playlist.h"

#include "formats/catalog_columns.h"
#include "platform/string_grid.h"

#include <QHash>
#include <QStringBuilder>

namespace {

QString seconds(const StringGrid &grid, int row)
{
    return QString::number(DurationSeconds(grid.cellView(ColDuration, row)));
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
    const QStringList lines = PlaylistTextLines(data);
    int header = -1;
    for (int i = 0; i < lines.size() && header < 0; ++i)
        if (lines[i].trimmed().compare(QLatin1String("[playlist]"), Qt::CaseInsensitive) == 0)
            header = i;
    if (header < 0 && !lenient)
        return PlaylistReadFailure(1, QStringLiteral("no [playlist] line"));
    QHash<QString, QPair<QString, int>> values; // lower-case key: value, line
    qint64 highestFile = 0;
    for (int i = header + 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.trimmed().startsWith(u'['))
            break; // the next section
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        if (values.contains(key))
            continue;
        values.insert(key, {line.mid(eq + 1), i + 1});
        qint64 n = 0;
        if (key.startsWith(QLatin1String("file")) && PlaylistWholeNumber(QStringView(key).mid(4), n))
            highestFile = std::max(highestFile, n);
    }
    PlaylistFileRead result;
    qint64 count = 0;
    if (const auto it = values.constFind(QStringLiteral("numberofentries")); it != values.cend()) {
        if (!PlaylistWholeNumber(it->first, count) || count < 0) {
            if (!lenient)
                return PlaylistReadFailure(it->second,
                                           QStringLiteral("a number of entries that is not a whole number"));
            count = highestFile;
        }
    } else if (lenient) {
        count = highestFile;
    }
    // No entry beyond the lines the file holds.
    count = std::min<qint64>(count, lines.size());
    for (qint64 k = 1; k <= count; ++k) {
        const QString n = QString::number(k);
        const auto file = values.value(QStringLiteral("file") + n);
        const auto title = values.value(QStringLiteral("title") + n);
        qint64 seconds = 0;
        if (const auto it = values.constFind(QStringLiteral("length") + n); it != values.cend()) {
            if (!PlaylistWholeNumber(it->first, seconds)) {
                if (!lenient)
                    return PlaylistReadFailure(it->second, QStringLiteral("a length that is not a whole number"));
                seconds = 0;
            }
        }
        AddPlaylistRow(result, title.first, PlaylistLengthText(seconds), file.first, playlistFolder);
    }
    return result;
}
