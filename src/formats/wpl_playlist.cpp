/*
 * Turns a catalog grid into WPL text and finds the media paths in such text again. The writer goes
 * over the grid twice, first for the totals that stand in the head and then for the media lines,
 * and hands each finished line to a sink. The reader builds no XML tree: it searches line by line
 * for media elements, takes their src values, decodes the entities in them and appends them to a
 * scan, which ReadWpl then turns into rows. A src value therefore has to stand in the same line as
 * its "<media".
 */
#include "formats/wpl_playlist.h"

#include "formats/catalog_columns.h"
#include "formats/row_writer.h"
#include "platform/string_grid.h"

QString XmlEscapedText(const QString &text)
{
    QString out = text;
    // The ampersand goes first: after the others it would escape their entities again, and "<"
    // would end as "&amp;lt;".
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    out.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return out;
}

QString XmlUnescapedText(QStringView text)
{
    static const struct {
        QLatin1String name;
        char16_t ch;
    } entities[] = {{QLatin1String("amp"), u'&'},
                    {QLatin1String("lt"), u'<'},
                    {QLatin1String("gt"), u'>'},
                    {QLatin1String("apos"), u'\''},
                    {QLatin1String("quot"), u'"'}};
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar ch = text[i];
        const qsizetype semicolon = ch == u'&' ? text.indexOf(u';', i + 1) : -1;
        // A semicolon more than 12 characters on is taken as unrelated text, so a name has at most
        // 11 characters; the longest one needed, "#x10FFFF", has 8.
        if (semicolon < 0 || semicolon - i > 12) {
            out += ch;
            ++i;
            continue;
        }
        const QStringView name = text.sliced(i + 1, semicolon - i - 1);
        bool decoded = false;
        if (name.startsWith(u'#') && name.size() > 1) {
            bool ok = false;
            const bool hex = name[1] == u'x' || name[1] == u'X';
            const uint code = hex ? name.sliced(2).toUInt(&ok, 16) : name.sliced(1).toUInt(&ok, 10);
            // Zero, the surrogates and numbers beyond Unicode are no characters: "&#0;" and
            // "&#xD800;" stay as written.
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t c = code;
                // A code above 0xFFFF becomes two UTF-16 units, which a single QChar could not
                // hold.
                out += QString::fromUcs4(&c, 1);
                decoded = true;
            }
        } else {
            for (const auto &e : entities) {
                if (name == e.name) {
                    out += QChar(e.ch);
                    decoded = true;
                    break;
                }
            }
        }
        if (decoded) {
            // Decoded characters are not read again, so "&amp;lt;" gives "&lt;" and not "<".
            i = semicolon + 1;
        } else {
            // Only the ampersand is copied, as an entity may begin before the semicolon found: in
            // "&x&lt;" the name "x&lt" is unknown, yet the result is "&x<".
            out += ch;
            ++i;
        }
    }
    return out;
}

void WriteWplLines(const StringGrid &grid, const QString &exportFile, const QString &versionText,
                   const PlaylistLineSink &line, QStringList *leftOut, const ProgressPart &progress)
{
    // The head tells the totals of the media lines after it: they are counted first, the rows only
    // read (a tenth of the work), and the lines made after the head.
    const ProgressPart counting = progress.part(0, 0.1), writing = progress.part(0.1, 1);
    qint64 totalSeconds = 0, ratingSum = 0, items = 0;
    int rated = 0;
    for (int r = 1; r < grid.rowCount() && counting.at(r, grid.rowCount()); ++r) {
        // The path fits as its two cells do (a character of neither breaks a line).
        if (!PlaylistPathFits(grid.cellView(ColFilePath, r)) || !PlaylistPathFits(grid.cellView(ColFileName, r)))
            continue;
        // ItemCount is written before the media lines, so the test above has to pass the same rows
        // as TakePlaylistPath in the second pass; change them together.
        ++items;
        totalSeconds += DurationSeconds(grid.cellView(ColDuration, r));
        const QStringView rating = grid.cellView(ColRating, r);
        if (!rating.isEmpty()) {
            ++rated;
            // The digit is the third character of the cell; a filled cell without one there still
            // counts as rated and adds 0.
            if (rating.size() >= 3 && rating[2] >= u'0' && rating[2] <= u'9')
                ratingSum += rating[2].unicode() - u'0';
        }
    }
    if (progress.cancelled())
        return;
    const QString name = exportFile.mid(exportFile.lastIndexOf(QLatin1Char('/')) + 1);
    // Cuts a four-character extension: "/music/mix.wpl" gives "mix". The max matters for shorter
    // names, since left() with a negative length returns the whole string.
    const QString title = PlaylistFileTitle(name.left(std::max<qsizetype>(name.size() - 4, 0)));
    line(u"<?wpl version=\"1.0\"?>");
    line(u"<smil>");
    line(u"\t<head>");
    line(QStringLiteral("\t\t<meta name=\"Generator\" content=\"Quavrel v%1\"/>").arg(XmlEscapedText(versionText)));
    // Whole-number division rounds down: ratings 5, 4 and 4 give 13 / 3 = 4. The test on rated
    // keeps an unrated grid from dividing by zero.
    line(QStringLiteral("\t\t<meta name=\"AverageRating\" content=\"%1\"/>").arg(rated ? ratingSum / rated : 0));
    line(QStringLiteral("\t\t<meta name=\"TotalDuration\" content=\"%1\"/>").arg(totalSeconds));
    line(QStringLiteral("\t\t<meta name=\"ItemCount\" content=\"%1\"/>").arg(items));
    line(QStringLiteral("\t\t<title>%1</title>").arg(XmlEscapedText(title)));
    line(u"\t</head>");
    line(u"\t<body>");
    line(u"\t\t<seq>");
    for (int r = 1; r < grid.rowCount() && writing.at(r, grid.rowCount()); ++r) {
        // A long row's line is made on a thread of its own (WriteRow).
        RowWriting::WriteRow(grid.rowChars(r), r, grid.rowCount(), writing, [&] {
            const QString path = CatalogRowPath(grid, r);
            // Only this pass is given leftOut, so the counting pass adds no row to it.
            if (TakePlaylistPath(path, leftOut))
                line(QStringLiteral("\t\t\t<media src=\"%1\"/>").arg(XmlEscapedText(path)));
        });
    }
    // The closing tags follow even when Cancel ended the loop early, so the text can look
    // complete; only progress.cancelled() tells.
    line(u"\t\t</seq>");
    line(u"\t</body>");
    line(u"</smil>");
}

QStringList WplLines(const StringGrid &grid, const QString &exportFile, const QString &versionText,
                     QStringList *leftOut, const ProgressPart &progress)
{
    return PlaylistLinesOf(
        [&](const PlaylistLineSink &line) { WriteWplLines(grid, exportFile, versionText, line, leftOut, progress); });
}

namespace {

// ASCII only, unlike QChar::isLetterOrNumber(): an accented letter before "src" does not join it
// into a longer word.
bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
}

// The src value of a media element that starts at from in line ("<media" followed by no word
// character, then, before any ">", a src attribute standing as a word, "=" with blanks around it and
// a value in double or single quotes): the value and where the match ends; false when the element
// has none.
bool mediaSource(QStringView line, qsizetype from, QStringView &value, qsizetype &end)
{
    const qsizetype size = line.size();
    // Six is the length of "<media"; starting behind it also keeps line[at - 1] below within the
    // line.
    qsizetype at = from + 6;
    if (at < size && isWordCharacter(line[at]))
        return false;
    for (; at < size && line[at] != u'>'; ++at) {
        if (!isWordCharacter(line[at - 1]) && line.sliced(at).startsWith(QLatin1String("src"), Qt::CaseInsensitive)) {
            qsizetype k = at + 3;
            while (k < size && isBlank(line[k]))
                ++k;
            // A "src" without a usable value does not end the search: in <media src src="a.mp3">
            // the second one is taken.
            if (k >= size || line[k] != u'=')
                continue;
            ++k;
            while (k < size && isBlank(line[k]))
                ++k;
            if (k >= size || (line[k] != u'"' && line[k] != u'\''))
                continue;
            // Only the quote that opened the value closes it, so "it's.mp3" in double quotes is
            // read whole, and a ">" inside the value does not cut it.
            const qsizetype close = line.indexOf(line[k], k + 1);
            if (close < 0)
                continue;
            value = line.sliced(k + 1, close - k - 1);
            end = close + 1;
            return true;
        }
    }
    return false;
}

// Calls take(value) for the src value of every media element of the lines, in file order.
template<typename Take>
void forEachMediaSource(PlaylistLines &lines, Take &&take)
{
    for (QStringView line; lines.next(line);) {
        // A long line (a whole playlist on one) lets the pump in on the way.
        for (qsizetype at = line.indexOf(QLatin1String("<media"), 0, Qt::CaseInsensitive);
             at >= 0 && lines.pumpWithin(line, at);
             at = line.indexOf(QLatin1String("<media"), at, Qt::CaseInsensitive)) {
            QStringView value;
            qsizetype end = 0;
            if (mediaSource(line, at, value, end)) {
                take(value);
                // Going on behind the closing quote keeps a "<media" inside the value from being
                // taken as another element.
                at = end;
            } else {
                // Without this step the search would find the same "<media" again and never end.
                at += 1;
            }
        }
    }
}

} // namespace

PlaylistScan ScanWpl(const QString &text, const PlaylistPump &pump, qsizetype keep)
{
    PlaylistScan scan;
    scan.entries.setLimit(keep);
    scan.entries.referTo(text);
    PlaylistLines lines(text, &pump);
    forEachMediaSource(lines, [&scan](QStringView value) {
        // Only a value with an ampersand needs a decoded string of its own; any other would come
        // out unchanged and is passed as the view it is.
        if (value.contains(u'&'))
            scan.entries.append(XmlUnescapedText(value), {}, 0);
        else
            scan.entries.append(value, {}, 0);
    });
    // Entries gathered before a stop are dropped, so a caller does not take part of a playlist for
    // the whole.
    if (lines.stopped())
        return PlaylistScanStopped();
    scan.entries.squeeze();
    return scan;
}

PlaylistFileRead ReadWpl(const QByteArray &data, const QString &playlistFolder)
{
    return PlaylistRowsOf(ScanWpl(PlaylistText(data)), playlistFolder);
}
