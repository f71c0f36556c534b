/*
 * Converts playlist rows to and from the bytes of M3U and PLS files; opening and saving those
 * files is left to the caller, and no state is kept between calls. Writing takes rows from the
 * grid, cleans titles, shortens M3U paths and joins the lines. Reading decodes the bytes into
 * lines and parses them; a strict read stops at the first fault, a lenient one puts a default in
 * its place. A playlist folder must end in a slash, because it is compared with a path up to its
 * last slash and put before names as it is.
 */
#include "player/playlist_files.h"

#include "platform/csv_file.h"
#include "platform/string_grid.h"
#include "platform/textcodec.h"
#include "player/playlist_model.h"

#include <QHash>
#include <QStringList>

#include <limits>
#include <optional>

namespace {

// Whole decimal number, optionally signed, blanks around allowed.
bool readWhole(QStringView text, qint64 &value)
{
    // Empty text, trailing characters and numbers beyond 64 bits all fail, and value is then 0.
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    return ok;
}

QByteArray joinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text.toUtf8();
}

// Starts from a fresh result, so rows read before the fault are dropped; this is how a strict read
// gives all rows or none.
PlaylistFileRead failure(int line, const QString &error)
{
    PlaylistFileRead r;
    r.ok = false;
    r.errorLine = line;
    r.error = error;
    return r;
}

} // namespace

QStringList PlaylistTextLines(const QByteArray &data)
{
    QString text;
    // The view must not be longer than the data, hence the minimum for files under four bytes.
    // When a mark is found, its own bytes are skipped before decoding.
    const TextCodec::Bom bom = TextCodec::detectBom(QByteArrayView(data).first(std::min<qsizetype>(data.size(), 4)));
    if (!bom.found) {
        text = TextCodec::decode8Bit(data);
    } else {
        TextCodec::StreamDecoder decoder(bom.encoding);
        decoder.decode(QByteArrayView(data).sliced(bom.length), text);
        decoder.finish(text);
    }
    // One pass over the text (replacing CR LF first moves the rest of the text again and again).
    return CsvFile::SplitLines(text);
}

int PlaylistRowSeconds(const QString &lengthCell)
{
    // Splits at the first colon: "3:05" gives 3 * 60 + 5 = 185, while "1:02:03" leaves "02:03" as
    // seconds, which is no number, and gives 0. Seconds above 59 count in full, so "1:90" is 150.
    const qsizetype colon = lengthCell.indexOf(u':');
    if (colon < 0)
        return 0;
    qint64 m = 0, s = 0;
    if (!readWhole(QStringView(lengthCell).left(colon), m) || !readWhole(QStringView(lengthCell).mid(colon + 1), s))
        return 0;
    const qint64 total = m * 60 + s;
    return total < 0 || total > std::numeric_limits<int>::max() ? 0 : int(total);
}

QString PlaylistLengthText(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    // Minutes are not folded into hours, which keeps the text readable by PlaylistRowSeconds: 3725
    // gives 62 and 5, so "62:05".
    const qint64 m = seconds / 60;
    const qint64 r = seconds - 60 * m;
    return QString::number(m) + u':' + (r < 10 ? QStringLiteral("0") : QString()) + QString::number(r);
}

// A line end inside a title would split its line in the file and shift what a reader takes next.
// Each character is replaced one for one, so "A\r\nB" gets two blanks.
QString PlaylistFileTitle(const QString &title)
{
    QString out = title;
    for (QChar &c : out)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return out;
}

QList<PlaylistFileRow> PlaylistFileRows(const StringGrid &playlist)
{
    QList<PlaylistFileRow> rows;
    // Row 0 is the grid's heading, so data starts at 1.
    for (int r = 1; r < playlist.rowCount(); ++r)
        rows.append({playlist.cell(PlaylistColumn::Title, r), playlist.cell(PlaylistColumn::Length, r),
                     playlist.cell(PlaylistColumn::Path, r)});
    return rows;
}

QString M3uPathLine(const QString &path, const QString &playlistFolder)
{
    // With the folder "/m/a/", "/m/a/x.mp3" becomes "x.mp3", but "/m/a/b/x.mp3" stays whole, as
    // only an equal folder counts, not one further up.
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash >= 0 && path.left(slash + 1) == playlistFolder)
        return path.mid(slash + 1);
    return path;
}

QString M3uLinePath(const QString &line, const QString &playlistFolder)
{
    // The size test comes first so that a line of one character is not read past its end.
    if (line.isEmpty() || line.startsWith(u'/') || line.startsWith(u'\\') || (line.size() > 1 && line[1] == u':'))
        return line;
    return playlistFolder + line;
}

QByteArray WriteM3u(const QList<PlaylistFileRow> &rows, const QString &playlistFolder)
{
    QStringList lines{QStringLiteral("#EXTM3U")};
    for (const PlaylistFileRow &row : rows) {
        // The title goes in with the last arg(), so a "%1" inside it stays as text.
        lines << QStringLiteral("#EXTINF:%1,%2").arg(PlaylistRowSeconds(row.length)).arg(PlaylistFileTitle(row.title));
        lines << M3uPathLine(row.path, playlistFolder);
    }
    return joinLines(lines);
}

QByteArray WritePls(const QList<PlaylistFileRow> &rows)
{
    QStringList lines{QStringLiteral("[playlist]")};
    // Entries are numbered from 1, the numbers ReadPls looks them up by.
    for (int k = 1; k <= rows.size(); ++k) {
        const PlaylistFileRow &row = rows[k - 1];
        lines << QStringLiteral("File%1=%2").arg(k).arg(row.path);
        lines << QStringLiteral("Title%1=%2").arg(k).arg(PlaylistFileTitle(row.title));
        lines << QStringLiteral("Length%1=%2").arg(k).arg(PlaylistRowSeconds(row.length));
    }
    lines << QStringLiteral("NumberOfEntries=%1").arg(rows.size());
    lines << QStringLiteral("Version=2");
    return joinLines(lines);
}

PlaylistFileRead ReadM3u(const QByteArray &data, const QString &playlistFolder, PlaylistReading reading)
{
    const bool lenient = reading == PlaylistReading::Lenient;
    const QStringList lines = PlaylistTextLines(data);
    PlaylistFileRead result;
    std::optional<PlaylistFileRow> described; // lenient: the information line waiting for its path
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive)) {
            const qsizetype comma = line.indexOf(u',');
            if (comma < 0 && !lenient)
                return failure(i + 1, QStringLiteral("an information line without a comma"));
            // The prefix is 8 characters long. In "#EXTINF:185,Song" the comma is at 11, so 3
            // characters from 8 on give "185"; later commas belong to the title. A length of -1 is
            // a whole number and becomes 0:00.
            const QStringView secondsText = QStringView(line).mid(8, comma < 0 ? -1 : comma - 8);
            qint64 seconds = 0;
            if (!readWhole(secondsText, seconds)) {
                if (!lenient)
                    return failure(i + 1, QStringLiteral("a length that is not a whole number"));
                seconds = 0;
            }
            const QString title = comma < 0 ? QString() : line.mid(comma + 1);
            if (lenient) {
                // A second information line before any path replaces the first.
                described = PlaylistFileRow{title, PlaylistLengthText(seconds), QString()};
                continue;
            }
            if (i + 1 >= lines.size())
                return failure(i + 1, QStringLiteral("an information line without a path line after it"));
            // Steps over the path line so that the loop does not read it again; it is taken as it
            // stands, even when it starts with "#".
            ++i;
            result.rows.append({title, PlaylistLengthText(seconds), M3uLinePath(lines[i], playlistFolder)});
        } else if (line.trimmed().isEmpty() || line.startsWith(u'#')) {
            continue;
        } else {
            const QString path = M3uLinePath(lenient ? line.trimmed() : line, playlistFolder);
            // Only a lenient read sets this, and the reset keeps one description from serving two
            // paths.
            if (described) {
                described->path = path;
                result.rows.append(*described);
                described.reset();
            } else {
                result.rows.append({TitleFromFileName(path), PlaylistLengthText(0), path});
            }
        }
    }
    return result;
}

PlaylistFileRead ReadPls(const QByteArray &data, PlaylistReading reading)
{
    const bool lenient = reading == PlaylistReading::Lenient;
    const QStringList lines = PlaylistTextLines(data);
    int header = -1;
    for (int i = 0; i < lines.size() && header < 0; ++i)
        if (lines[i].trimmed().compare(QLatin1String("[playlist]"), Qt::CaseInsensitive) == 0)
            header = i;
    if (header < 0 && !lenient)
        return failure(1, QStringLiteral("no [playlist] line"));
    // Keys are gathered first and entries built afterwards by number, which is why their order in
    // the file does not matter. The line is kept for error messages.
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
        // The first of several equal keys counts.
        if (values.contains(key))
            continue;
        values.insert(key, {line.mid(eq + 1), i + 1});
        qint64 n = 0;
        // "file12" gives 12; a key such as "filename" has no number after "file" and leaves the
        // highest as it was.
        if (key.startsWith(QLatin1String("file")) && readWhole(QStringView(key).mid(4), n))
            highestFile = std::max(highestFile, n);
    }
    PlaylistFileRead result;
    qint64 count = 0;
    if (const auto it = values.constFind(QStringLiteral("numberofentries")); it != values.cend()) {
        if (!readWhole(it->first, count) || count < 0) {
            if (!lenient)
                return failure(it->second, QStringLiteral("a number of entries that is not a whole number"));
            count = highestFile;
        }
    } else if (lenient) {
        count = highestFile;
    }
    // No entry beyond the lines the file holds.
    count = std::min<qint64>(count, lines.size());
    // The cap above bounds this loop: a count of 1000000 in a file of 8 lines gives 8 rounds. A
    // number without keys still yields a row, with empty title and path and 0:00.
    for (qint64 k = 1; k <= count; ++k) {
        const QString n = QString::number(k);
        const auto file = values.value(QStringLiteral("file") + n);
        const auto title = values.value(QStringLiteral("title") + n);
        qint64 seconds = 0;
        // Looked up by find, since a missing length is allowed, while one that is present but
        // empty or faulty fails a strict read and needs its line number.
        if (const auto it = values.constFind(QStringLiteral("length") + n); it != values.cend()) {
            if (!readWhole(it->first, seconds)) {
                if (!lenient)
                    return failure(it->second, QStringLiteral("a length that is not a whole number"));
                seconds = 0;
            }
        }
        result.rows.append({title.first, PlaylistLengthText(seconds), file.first});
    }
    return result;
}
