#include "formats/playlist_entry.h"

#include "formats/csv_file.h"
#include "platform/string_grid.h"
#include "platform/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <limits>
#include <optional>

namespace {

// Whole decimal number, optionally signed, blanks around allowed.
bool readWhole(QStringView text, qint64 &value)
{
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

PlaylistFileRead failure(int line, const QString &error)
{
    PlaylistFileRead r;
    r.ok = false;
    r.errorLine = line;
    r.error = error;
    return r;
}

bool isDriveLetterEntry(const QString &entry)
{
    return entry.size() >= 2 && entry.at(1) == QLatin1Char(':') && entry.at(0).isLetter()
           && entry.at(0).unicode() < 128;
}

QString joined(const QString &folder, const QString &rest)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + rest;
    return folder + QLatin1Char('/') + rest;
}

// One row read: its path resolved, the entry as written kept beside it.
void addRow(PlaylistFileRead &read, const QString &title, const QString &length, const QString &entry,
            const QString &playlistFolder)
{
    read.rows.append({title, length, ResolvePlaylistEntry(entry, playlistFolder)});
    read.entries.append(entry);
}

} // namespace

PlaylistKind PlaylistKindOf(const QString &playlistPath)
{
    const QString name = playlistPath.mid(playlistPath.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return PlaylistKind::Other;
    const QString ext = name.mid(dot).toLower();
    if (ext == QLatin1String(".pls"))
        return PlaylistKind::Pls;
    if (ext == QLatin1String(".m3u"))
        return PlaylistKind::M3u;
    if (ext == QLatin1String(".wpl"))
        return PlaylistKind::Wpl;
    return PlaylistKind::Other;
}

bool RegularFileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

QString PlaylistEntryFolder(const QString &playlistPath)
{
    QString path = playlistPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.isEmpty() && QDir::isRelativePath(path))
        path = QFileInfo(path).absoluteFilePath();
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString ResolvePlaylistEntry(const QString &rawEntry, const QString &playlistFolder)
{
    QString entry = rawEntry;
    entry.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (entry.isEmpty())
        return entry;
    if (entry.startsWith(QLatin1Char('/')) || isDriveLetterEntry(entry))
        return entry;

    QString folder = playlistFolder;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    for (;;) {
        if (entry.startsWith(QLatin1String("./"))) {
            entry.remove(0, 2);
        } else if (entry.startsWith(QLatin1String("../"))) {
            entry.remove(0, 3);
            const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
            if (slash > 0)
                folder.truncate(slash);
            else if (slash == 0)
                folder = QStringLiteral("/");
        } else {
            break;
        }
    }
    return joined(folder, entry);
}

QString TitleFromFileName(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

QStringList PlaylistTextLines(const QByteArray &data)
{
    QString text;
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
    const qint64 m = seconds / 60;
    const qint64 r = seconds - 60 * m;
    return QString::number(m) + u':' + (r < 10 ? QStringLiteral("0") : QString()) + QString::number(r);
}

QString PlaylistFileTitle(const QString &title)
{
    QString out = title;
    for (QChar &c : out)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return out;
}

bool PlaylistPathFits(QStringView path)
{
    return !path.contains(u'\r') && !path.contains(u'\n');
}

QString PlaylistLeftOutMessage(const QString &playlistFile, const QStringList &leftOut)
{
    if (leftOut.isEmpty())
        return QString();
    constexpr qsizetype MostNamed = 20; // a message box stays readable
    QStringList shown;
    for (QString path : leftOut.first(std::min(leftOut.size(), MostNamed))) {
        // The line breaks made visible.
        path.replace(QStringLiteral("\r\n"), QStringLiteral("\u21B5"));
        path.replace(u'\r', u'\u21B5');
        path.replace(u'\n', u'\u21B5');
        shown << path;
    }
    if (leftOut.size() > MostNamed)
        shown << QStringLiteral("... and %1 more").arg(leftOut.size() - MostNamed);
    const QString head = leftOut.size() == 1
                             ? QStringLiteral("One file was left out of the playlist \"%1\":").arg(playlistFile)
                             : QStringLiteral("%1 files were left out of the playlist \"%2\":")
                                   .arg(QString::number(leftOut.size()), playlistFile);
    return head + QStringLiteral(" a line break in a path cannot stand in a playlist.\n\n") + shown.join(u'\n');
}

QList<PlaylistFileRow> PlaylistFileRows(const StringGrid &playlist)
{
    QList<PlaylistFileRow> rows;
    for (int r = 1; r < playlist.rowCount(); ++r)
        rows.append({playlist.cell(PlaylistColumn::Title, r), playlist.cell(PlaylistColumn::Length, r),
                     playlist.cell(PlaylistColumn::Path, r)});
    return rows;
}

GridTextFile::Result SavePlayerPlaylist(StringGrid &playlist, const QString &path)
{
    const bool savedHidden = playlist.saveHiddenCells();
    playlist.setSaveHiddenCells(true);
    const GridTextFile::Result result = GridTextFile::SaveToFile(playlist, path, true);
    playlist.setSaveHiddenCells(savedHidden);
    return result;
}

GridTextFile::Result LoadPlayerPlaylist(StringGrid &playlist, const QString &path)
{
    return GridTextFile::LoadFromFile(playlist, path);
}

bool SaveKeptPlayerPlaylist(StringGrid &playlist, const QString &path)
{
    if (playlist.rowCount() < 3 && playlist.cell(PlaylistColumn::Path, 1).isEmpty()) {
        QFile::remove(path);
        return true;
    }
    return bool(SavePlayerPlaylist(playlist, path));
}

QString M3uPathLine(const QString &path, const QString &playlistFolder)
{
    const qsizetype slash = path.lastIndexOf(u'/');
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
        if (!PlaylistPathFits(row.path)) {
            if (leftOut)
                *leftOut << row.path;
            continue;
        }
        lines << QStringLiteral("#EXTINF:%1,%2").arg(PlaylistRowSeconds(row.length)).arg(PlaylistFileTitle(row.title));
        lines << M3uPathLine(row.path, playlistFolder);
    }
    return joinLines(lines);
}

QByteArray WritePls(const QList<PlaylistFileRow> &rows, QStringList *leftOut)
{
    QStringList lines {QStringLiteral("[playlist]")};
    int k = 0;
    for (const PlaylistFileRow &row : rows) {
        if (!PlaylistPathFits(row.path)) {
            if (leftOut)
                *leftOut << row.path;
            continue;
        }
        ++k;
        lines << QStringLiteral("File%1=%2").arg(k).arg(row.path);
        lines << QStringLiteral("Title%1=%2").arg(k).arg(PlaylistFileTitle(row.title));
        lines << QStringLiteral("Length%1=%2").arg(k).arg(PlaylistRowSeconds(row.length));
    }
    lines << QStringLiteral("NumberOfEntries=%1").arg(k);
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
        if (IsM3uInformationLine(line)) {
            const QStringView info = M3uLineText(line);
            const qsizetype comma = info.indexOf(u',');
            if (comma < 0 && !lenient)
                return failure(i + 1, QStringLiteral("an information line without a comma"));
            const QStringView secondsText = info.mid(8, comma < 0 ? -1 : comma - 8);
            qint64 seconds = 0;
            if (!readWhole(secondsText, seconds)) {
                if (!lenient)
                    return failure(i + 1, QStringLiteral("a length that is not a whole number"));
                seconds = 0;
            }
            const QString title = comma < 0 ? QString() : info.sliced(comma + 1).toString();
            if (lenient) {
                described = PlaylistFileRow {title, PlaylistLengthText(seconds), QString()};
                continue;
            }
            int pathLine = i + 1;
            while (pathLine < lines.size() && IsM3uDirectiveLine(lines[pathLine])
                   && !IsM3uInformationLine(lines[pathLine]))
                ++pathLine;
            if (pathLine >= lines.size() || IsM3uInformationLine(lines[pathLine]))
                return failure(i + 1, QStringLiteral("an information line without a path line after it"));
            i = pathLine;
            addRow(result, title, PlaylistLengthText(seconds), lines[i], playlistFolder);
        } else if (line.trimmed().isEmpty() || IsM3uDirectiveLine(line)) {
            continue;
        } else {
            const QString entry = lenient ? line.trimmed() : line;
            if (described) {
                addRow(result, described->title, described->length, entry, playlistFolder);
                described.reset();
            } else {
                addRow(result, QString(), PlaylistLengthText(0), entry, playlistFolder);
                result.rows.last().title = TitleFromFileName(result.rows.last().path);
            }
        }
    }
    return result;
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
        return failure(1, QStringLiteral("no [playlist] line"));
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
    for (qint64 k = 1; k <= count; ++k) {
        const QString n = QString::number(k);
        const auto file = values.value(QStringLiteral("file") + n);
        const auto title = values.value(QStringLiteral("title") + n);
        qint64 seconds = 0;
        if (const auto it = values.constFind(QStringLiteral("length") + n); it != values.cend()) {
            if (!readWhole(it->first, seconds)) {
                if (!lenient)
                    return failure(it->second, QStringLiteral("a length that is not a whole number"));
                seconds = 0;
            }
        }
        addRow(result, title.first, PlaylistLengthText(seconds), file.first, playlistFolder);
    }
    return result;
}
