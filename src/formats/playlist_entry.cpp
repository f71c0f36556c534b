/*
 * Holds the steps shared by playlist readers and writers: decoding bytes, cutting lines, storing
 * entries, resolving paths and putting lines out. On reading, PlaylistText makes the text,
 * PlaylistLines hands out views into it, and PlaylistEntryList stores places instead of copies
 * where it can, so paths and titles become texts of their own only when rows are made. The pump is
 * asked along the way, and its refusal ends the work as stopped. On writing, paths with line
 * breaks are refused and titles lose their control characters, since either would break the line
 * structure.
 */
#include "formats/playlist_entry.h"

#include "platform/file_extension.h"
#include "platform/freed_aside.h"
#include "formats/catalog_columns.h"
#include "platform/string_grid.h"
#include "platform/textcodec.h"

#include <QDir>
#include <QFileInfo>
#include <QStringBuilder>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

bool allDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Only the letters A to Z in either case count. No slash is needed after the colon, so "C:a.mp3"
// is one as well.
bool isDriveLetterEntry(QStringView entry)
{
    return entry.size() >= 2 && entry.at(1) == QLatin1Char(':') && entry.at(0).isLetter()
           && entry.at(0).unicode() < 128;
}

QString joined(const QString &folder, QStringView rest)
{
    // The root folder already ends in its slash: "/" and "a.mp3" give "/a.mp3", not "//a.mp3".
    if (folder.endsWith(QLatin1Char('/')))
        return folder % rest;
    return folder % QLatin1Char('/') % rest;
}

} // namespace

PlaylistKind PlaylistKindOf(const QString &playlistPath)
{
    // The extension alone decides; the file is not opened.
    const QString ext = LowerExtension(playlistPath);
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
    // Done first, so that the tests below have one kind of slash to look for.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.isEmpty() && QDir::isRelativePath(path))
        path = QFileInfo(path).absoluteFilePath();
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // The folder comes without its last slash. For "/a.m3u" it is empty, and joined then puts the
    // slash back, so "b.mp3" becomes "/b.mp3".
    return slash < 0 ? QString() : path.left(slash);
}

QString ResolvePlaylistEntry(QStringView entry, const QString &playlistFolder)
{
    QString owned;
    const QStringView path = ResolvePlaylistEntry(entry, playlistFolder, owned);
    // A view that starts where owned starts is the whole of owned, which is returned without
    // copying its characters; otherwise the view lies in the entry and is copied.
    return path.data() == owned.constData() ? owned : path.toString();
}

// The result is a view into rawEntry or into owned, so both must outlive it. Only steps at the
// start of the entry are worked off: "../a/b.mp3" in "/m/lists" gives "/m/a/b.mp3", while
// "a/../b.mp3" keeps its step.
QStringView ResolvePlaylistEntry(QStringView rawEntry, const QString &playlistFolder, QString &owned)
{
    // "\" read as "/" (a copy only when there is one to change).
    owned = QString();
    QStringView entry = rawEntry;
    if (rawEntry.contains(QLatin1Char('\\'))) {
        owned = rawEntry.toString();
        owned.replace(QLatin1Char('\\'), QLatin1Char('/'));
        entry = owned;
    }
    if (entry.isEmpty())
        return QStringView();
    // A full path is returned without looking at the folder, and steps inside it stay.
    if (entry.startsWith(QLatin1Char('/')) || isDriveLetterEntry(entry))
        return entry;

    QString folder = playlistFolder;
    // With a slash left at the end, the first "../" would remove only that slash and no folder. A
    // lone "/" is kept as the root.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // The steps are passed over, not cut off one by one: an entry of many steps costs one pass.
    QStringView rest = entry;
    for (;;) {
        if (rest.startsWith(QLatin1String("./"))) {
            rest = rest.sliced(2);
        } else if (rest.startsWith(QLatin1String("../"))) {
            rest = rest.sliced(3);
            const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
            // A step above the top has no effect: "/m" goes to "/" and stays there, "C:/m" goes to
            // "C:", which has no slash left to cut at.
            if (slash > 0)
                folder.truncate(slash);
            else if (slash == 0)
                folder = QStringLiteral("/");
        } else {
            break;
        }
    }
    // rest may lie in owned: joined into a new text first.
    owned = joined(folder, rest);
    return owned;
}

QString TitleFromFileName(const QString &path)
{
    return TitleFromFileName(QStringView(path)).toString();
}

QStringView TitleFromFileName(QStringView path)
{
    const QStringView name = path.sliced(LastSlash(path) + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in first place starts no extension: ".mp3" stays whole, and "a.b.mp3" gives "a.b".
    return dot > 0 ? name.first(dot) : name;
}

FileResult ReadPlaylistFile(const QString &path, QByteArray *data, const PlaylistPump &pump)
{
    if (!pump)
        return fileops::readWholeFile(path, MaxPlaylistBytes, data);
    // The pump is given 0.0 throughout: reading does not move the progress, it only asks whether
    // to go on.
    return fileops::readWholeFile(
        path, MaxPlaylistBytes, data, [&pump](qint64, qint64) { return pump(0.0); }, PlaylistPumpStep);
}

QString PlaylistText(const QByteArray &data, const PlaylistPump &pump)
{
    // The longest byte-order mark has four bytes; the smaller of both sizes keeps first() within
    // short data.
    const TextCodec::Bom bom = TextCodec::detectBom(QByteArrayView(data).first(std::min<qsizetype>(data.size(), 4)));
    if (!bom.found && !pump)
        return TextCodec::decode8Bit(data);
    const QByteArrayView bytes = QByteArrayView(data).sliced(bom.length);
    // Without a mark, the bytes are checked for UTF-8 a piece at a time too (the first quarter).
    TextCodec::Encoding encoding = bom.encoding;
    if (!bom.found) {
        // The pump can be called here without a test: with neither mark nor pump the function has
        // already returned.
        const std::optional<TextCodec::Encoding> found = TextCodec::detect8BitInPieces(
            bytes, PlaylistPumpStep,
            [&](qsizetype checked) { return pump(0.25 * double(checked) / double(bytes.size())); });
        if (!found)
            return QString();
        encoding = *found;
    }
    const bool utf16 = encoding == TextCodec::Encoding::Utf16LE || encoding == TextCodec::Encoding::Utf16BE;
    QString text;
    // At most a character a byte (two bytes a character in UTF-16), and the decoder's few spare ones.
    text.reserve((utf16 ? bytes.size() / 2 : bytes.size()) + 8);
    TextCodec::StreamDecoder decoder(encoding);
    // Pieces of the pump's step, in characters, so the pump is called as often as the line reader calls it.
    const qsizetype piece = PlaylistPumpStep * (utf16 ? 2 : 1);
    // One decoder takes all the pieces, because a cut may fall inside a character of several
    // bytes; finish follows the last piece.
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        decoder.decode(bytes.sliced(at, std::min(piece, bytes.size() - at)), text);
        // A stop returns an empty text, just as an empty file does; a caller that must tell them
        // apart has to watch the pump.
        if (pump && !pump(0.25 + 0.25 * double(at + piece) / double(bytes.size())))
            return QString();
    }
    decoder.finish(text);
    return text;
}

FileResult ReadPlaylistFileText(const QString &path, QString *text, const PlaylistPump &pump)
{
    QByteArray data;
    if (const FileResult read = ReadPlaylistFile(path, &data, pump); !read)
        return read;
    bool stopped = false;
    // Notes the refusal that PlaylistText cannot report. The wrapper itself always counts as a set
    // function, so without a pump an empty one is passed instead; otherwise the missing pump would
    // be called.
    const PlaylistPump watched = [&](double done) { return !(stopped = !pump(done)); };
    *text = PlaylistText(data, pump ? watched : PlaylistPump());
    data = QByteArray();
    GiveBackLargeBlockFreed();
    // A stop is a failure with an empty message.
    return stopped ? FileResult::failure(QString()) : FileResult::success();
}

// Gives the next line without its line break, as a view into the text. A break at the very end
// starts no further line: "a\n" is one line. Once the pump has refused, each later call returns
// false too.
bool PlaylistLines::next(QStringView &line)
{
    const qsizetype size = m_text.size();
    if (m_at >= size || m_stopped)
        return false;
    // Many short lines share one call: the next is due a full step further on.
    if (m_pump && *m_pump && m_at >= m_pumpAt) {
        m_pumpAt = m_at + PlaylistPumpStep;
        if (!(*m_pump)(0.5 + 0.5 * double(m_at) / double(size))) {
            m_stopped = true;
            return false;
        }
    }
    qsizetype end = m_at;
    for (;;) {
        // A line longer than the pump's step calls it on the way as well.
        const qsizetype stop = m_pump && *m_pump ? std::min(size, m_pumpAt) : size;
        while (end < stop && m_text[end] != u'\r' && m_text[end] != u'\n')
            ++end;
        // Before stop, a line break was found; at size, the text has ended. Otherwise only the
        // pump's mark was reached, and the search goes on from there. Without a pump stop equals
        // size, so the call below is not reached.
        if (end < stop || end >= size)
            break;
        m_pumpAt = end + PlaylistPumpStep;
        if (!(*m_pump)(0.5 + 0.5 * double(end) / double(size))) {
            m_stopped = true;
            return false;
        }
    }
    line = m_text.sliced(m_at, end - m_at);
    // "\r\n" is one break, a lone "\r" or "\n" is one too: in "a\r\nb" the next line starts at 3.
    // "\n\r" counts as two and gives a blank line between.
    if (end < size)
        end += m_text[end] == u'\r' && end + 1 < size && m_text[end + 1] == u'\n' ? 2 : 1;
    m_at = end;
    // Blank lines count as well, so an error names the line by its place in the file.
    ++m_number;
    return true;
}

// For callers that go through a long line again. The line must be a view into m_text, as its start
// is found by subtracting pointers; at counts from the start of the line.
bool PlaylistLines::pumpWithin(QStringView line, qsizetype at)
{
    if (m_stopped)
        return false;
    // A second pass over the line: paced from the line's start, apart from the pumps of next().
    const qsizetype start = line.data() - m_text.data();
    if (m_withinLine != start) {
        m_withinLine = start;
        m_withinAt = start + PlaylistPumpStep;
    }
    const qsizetype position = start + at;
    if (!m_pump || !*m_pump || position < m_withinAt)
        return true;
    m_withinAt = position + PlaylistPumpStep;
    // A refusal here is shared with next(), which then gives no more lines.
    m_stopped = !(*m_pump)(0.5 + 0.5 * double(position) / double(m_text.size()));
    return !m_stopped;
}

bool PlaylistEntryNamesFile(QStringView entry)
{
    return !entry.trimmed().isEmpty();
}

void PlaylistEntryList::referTo(const QString &text)
{
    // Places are 32-bit numbers. A longer text is not referred to, and its entries are copied to
    // m_own.
    m_source = text.size() <= MostChars ? text : QString();
}

// Finds where a text is kept. One that lies wholly in m_source is stored as offset and size
// without copying; any other is appended to m_own. False means that m_own has no room for it.
bool PlaylistEntryList::place(QStringView text, Place &at)
{
    // Compared as addresses: the text lies in m_source or anywhere else.
    const auto address = [](const QChar *p) { return reinterpret_cast<quintptr>(p); };
    const quintptr from = address(m_source.constData()), to = from + quintptr(m_source.size()) * sizeof(QChar);
    const quintptr start = address(text.data());
    if (text.isEmpty()) {
        at = {};
        return true;
    }
    if (!m_source.isEmpty() && start >= from && start + quintptr(text.size()) * sizeof(QChar) <= to) {
        at = {qint32((start - from) / sizeof(QChar)), qint32(text.size())};
        return true;
    }
    const qsizetype own = m_own.size();
    // Written as a subtraction, so that adding two large sizes cannot overflow.
    if (text.size() > MostChars - own)
        return false;
    m_own.append(text);
    // The complement marks an offset in m_own by a negative number: 0 becomes -1 and 5 becomes -6.
    // A minus sign could not mark offset 0. Offsets stay right when m_own grows and its characters
    // move.
    at = {~qint32(own), qint32(text.size())};
    return true;
}

void PlaylistEntryList::took(const Item &item)
{
    // Whether the entry's texts all lie in m_source, behind those of the entries before it.
    for (const Place &p : {item.entry, item.title}) {
        if (p.size <= 0)
            continue;
        // A text in m_own has a negative place and so ends the order as well; from then on
        // releaseFrom does nothing.
        m_inOrder = m_inOrder && p.at >= m_sourceEnd;
    }
    // A loop of its own, after both texts were checked: in M3U the title lies before its path, and
    // raising the end between the two checks would make the title look out of order.
    for (const Place &p : {item.entry, item.title})
        if (p.at >= 0 && p.size > 0)
            m_sourceEnd = std::max(m_sourceEnd, qsizetype(p.at) + p.size);
    m_items.push_back(item);
}

void PlaylistEntryList::append(QStringView entry, QStringView title, qint64 seconds)
{
    if (!PlaylistEntryNamesFile(entry) || over())
        return;
    Item item {{}, {}, seconds};
    // Both texts must find room; if not, no entry is stored and it is counted in m_over.
    if (place(entry, item.entry) && place(title, item.title))
        took(item);
    else
        ++m_over;
}

void PlaylistEntryList::appendNamedByFile(QStringView entry, qint64 seconds)
{
    if (!PlaylistEntryNamesFile(entry) || over())
        return;
    // Size -1 means that the title is to be taken from the file name; size 0 is a title given as
    // empty.
    Item item {{}, {0, -1}, seconds};
    if (place(entry, item.entry))
        took(item);
    else
        ++m_over;
}

// Gives the line from its start to the end of the entry, but not what follows it: for "  a.mp3  "
// stored as "a.mp3" the result is "  a.mp3". An entry kept in m_own has no line around it and is
// returned alone.
QStringView PlaylistEntryList::lineOf(qsizetype i) const
{
    const Place entry = m_items[size_t(i)].entry;
    if (entry.at < 0)
        return view(entry);
    qsizetype start = entry.at;
    while (start > 0 && m_source[start - 1] != u'\n' && m_source[start - 1] != u'\r')
        --start;
    return QStringView(m_source).sliced(start, qsizetype(entry.at) + entry.size - start);
}

// A title taken from the file name is a view into path, which must then outlive the result.
QStringView PlaylistEntryList::title(qsizetype i, QStringView path) const
{
    const Item &item = m_items[size_t(i)];
    return item.title.size < 0 ? TitleFromFileName(path) : view(item.title);
}

void PlaylistEntryList::trimEntries()
{
    // Only the places change: what is kept stays where it lies.
    size_t kept = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        Item item = m_items[i];
        const QStringView entry = view(item.entry);
        const QStringView trimmed = entry.trimmed();
        if (trimmed.isEmpty())
            continue;
        const qint32 moved = qint32(trimmed.data() - entry.data());
        // For a place in m_own the offset is decoded, moved and encoded again: -6 is offset 5, and
        // two blanks cut in front make it 7, stored as -8.
        item.entry.at = item.entry.at >= 0 ? item.entry.at + moved : ~(~item.entry.at + moved);
        item.entry.size = qint32(trimmed.size());
        // kept is never ahead of i, so no item is overwritten before it was read.
        m_items[kept++] = item;
    }
    m_items.truncate(kept);
}

// Frees the end of the text once the entries from this index on are no longer needed; they must
// not be read afterwards. The entries before it keep their places.
void PlaylistEntryList::releaseFrom(qsizetype from)
{
    // Out of order, an earlier entry might lie in the part cut off. While the text is shared with
    // another QString, cutting it would make a copy instead of freeing memory.
    if (!m_inOrder || from < 0 || !m_source.isDetached())
        return;
    qsizetype end = 0;
    if (from > 0 && from <= size()) {
        // In order, the last entry kept also reaches furthest, so the ones before it need no look.
        const Item &item = m_items[size_t(from - 1)];
        for (const Place &p : {item.entry, item.title})
            if (p.at >= 0 && p.size > 0)
                end = std::max(end, qsizetype(p.at) + p.size);
    }
    // A piece of the pump's step at a time, or all that is left: each cut is one call of the system.
    if (end >= m_source.size() || (end > 0 && m_source.size() - end < PlaylistPumpStep))
        return;
    // truncate alone keeps the allocated memory; squeeze gives it back.
    m_source.truncate(end);
    m_source.squeeze();
}

void PlaylistEntryList::clear()
{
    m_source = QString();
    m_own = QString();
    m_items.clear();
    // The order starts afresh; otherwise the entries of the next text would be measured against
    // the end of the old one.
    m_sourceEnd = 0;
    m_inOrder = true;
    m_over = 0;
}

void PlaylistEntryList::squeeze()
{
    // The items' blocks have no spare room but in the last one.
    m_own.squeeze();
}

PlaylistScan PlaylistScanFailure(int line, const QString &error)
{
    PlaylistScan scan;
    scan.ok = false;
    scan.errorLine = line;
    scan.error = error;
    return scan;
}

PlaylistScan PlaylistScanStopped()
{
    PlaylistScan scan;
    scan.ok = false;
    // ok is false for a format error too; this flag tells a cancel from it.
    scan.stopped = true;
    return scan;
}

PlaylistFileRead PlaylistRowsOf(const PlaylistScan &scan, const QString &playlistFolder)
{
    PlaylistFileRead read;
    read.ok = scan.ok;
    read.errorLine = scan.errorLine;
    read.error = scan.error;
    const PlaylistEntryList &entries = scan.entries;
    read.rows.reserve(entries.size());
    read.entries.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString entry = entries.entry(i).toString();
        const QString path = ResolvePlaylistEntry(entry, playlistFolder);
        // The resolved path is passed to title, as an entry without a title of its own is named by
        // its file. Rows and entries grow together, so one index fits both.
        read.rows.append({entries.title(i, path).toString(), PlaylistLengthText(entries.seconds(i)), path});
        read.entries.append(entry);
    }
    return read;
}

QStringList PlaylistTextLines(const QByteArray &data)
{
    const QString text = PlaylistText(data);
    QStringList lines;
    PlaylistLines reader(text);
    for (QStringView line; reader.next(line);)
        lines << line.toString();
    return lines;
}

int PlaylistRowSeconds(QStringView lengthCell)
{
    const qsizetype colon = lengthCell.indexOf(u':');
    if (colon < 0)
        return 0;
    qint64 m = 0, s = 0;
    // "3:35" gives 3 * 60 + 35 = 215. The split is at the first colon, so "1:02:03" leaves
    // "02:03", which is no whole number, and gives 0.
    if (!PlaylistWholeNumber(lengthCell.left(colon), m) || !PlaylistWholeNumber(lengthCell.mid(colon + 1), s))
        return 0;
    const qint64 total = m * 60 + s;
    return total < 0 || total > std::numeric_limits<int>::max() ? 0 : int(total);
}

// Minutes are not turned into hours: 65 gives "1:05" and 3600 gives "60:00". Negative lengths,
// which an information line may hold, show as "0:00".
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
    // With 23 paths, 20 are named and the last line says "... and 3 more".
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

bool PlaylistWholeNumber(QStringView text, qint64 &value)
{
    bool ok = false;
    // Blanks around the number and a sign are accepted. Without a number, or with one beyond 64
    // bits, value becomes 0.
    value = text.trimmed().toLongLong(&ok);
    return ok;
}

// The writers call this before making a row's lines; a null leftOut drops the path without a
// record.
bool TakePlaylistPath(const QString &path, QStringList *leftOut)
{
    if (PlaylistPathFits(path))
        return true;
    if (leftOut)
        *leftOut << path;
    return false;
}

int DurationSeconds(QStringView duration)
{
    const qsizetype colon = duration.indexOf(u':');
    if (colon < 0)
        return 0;
    const QStringView minutes = duration.first(colon);
    const QStringView seconds = duration.sliced(colon + 1);
    // Stricter than PlaylistRowSeconds: no signs or blanks. Six digits a part keep the sum within
    // int, at most 999999 * 60 + 999999 = 60999939. Seconds may pass 59: "3:75" gives 255.
    if (!allDigits(minutes) || !allDigits(seconds) || minutes.size() > 6 || seconds.size() > 6)
        return 0;
    return minutes.toInt() * 60 + seconds.toInt();
}

QString CatalogRowPath(const StringGrid &grid, int row)
{
    // Nothing is put between the two, so the folder cell has to end in its slash.
    return grid.cellView(ColFilePath, row) % grid.cellView(ColFileName, row);
}

QString CatalogRowTitle(const StringGrid &grid, int row)
{
    return PlaylistFileTitle(grid.cellView(ColArtist, row) % u" - " % grid.cellView(ColTitle, row));
}

QByteArray PlaylistBytes(const QStringList &lines)
{
    qsizetype size = 0;
    // The 2 is for the line break added to each line, the last one included.
    for (const QString &line : lines)
        size += line.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text.toUtf8();
}

QStringList PlaylistLinesOf(const std::function<void(const PlaylistLineSink &)> &writer)
{
    QStringList lines;
    // Each line is copied, since the view may point to a text that ends with the call.
    writer([&lines](QStringView line) { lines << line.toString(); });
    return lines;
}

FileResult WritePlaylistAsMade(const QString &path, const ProgressPart &progress,
                               const std::function<void(const PlaylistLineSink &)> &writer)
{
    fileops::SaveStream file(path);
    writer([&file](QStringView line) {
        TextCodec::appendUtf8(file.buffer(), line);
        file.buffer().append("\r\n", 2);
        file.pieceDone();
    });
    // After a cancel the writer has made only some of the lines, so commit is not reached.
    if (progress.cancelled())
        return ProgressPart::cancelledResult();
    return file.commit();
}

FileResult WritePlaylist(const QStringList &lines, const QString &path, const ProgressPart &progress,
                         const std::function<void()> &between)
{
    fileops::SaveStream file(path);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        TextCodec::appendUtf8(file.buffer(), lines.at(i));
        file.buffer().append("\r\n", 2);
        file.pieceDone();
        // Told after the line is in the buffer, so the last call reports the full count; a cancel
        // leaves without commit.
        if (!progress.at(i + 1, lines.size()))
            return ProgressPart::cancelledResult();
        if (between)
            between();
    }
    return file.commit();
}
