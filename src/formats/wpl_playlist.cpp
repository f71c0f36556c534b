#include "formats/wpl_playlist.h"

#include "formats/catalog_columns.h"
#include "platform/string_grid.h"

#include <QRegularExpression>

QString XmlEscapedText(const QString &text)
{
    QString out = text;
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
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t c = code;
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
            i = semicolon + 1;
        } else {
            out += ch;
            ++i;
        }
    }
    return out;
}

QStringList WplLines(const StringGrid &grid, const QString &exportFile, const QString &versionText,
                     QStringList *leftOut)
{
    QStringList media;
    qint64 totalSeconds = 0;
    qint64 ratingSum = 0;
    int rated = 0;
    for (int r = 1; r < grid.rowCount(); ++r) {
        const QString path = CatalogRowPath(grid, r);
        if (!TakePlaylistPath(path, leftOut))
            continue;
        media << QStringLiteral("\t\t\t<media src=\"%1\"/>").arg(XmlEscapedText(path));
        totalSeconds += DurationSeconds(grid.cellView(ColDuration, r));
        const QStringView rating = grid.cellView(ColRating, r);
        if (!rating.isEmpty()) {
            ++rated;
            if (rating.size() >= 3 && rating[2] >= u'0' && rating[2] <= u'9')
                ratingSum += rating[2].unicode() - u'0';
        }
    }
    const QString name = exportFile.mid(exportFile.lastIndexOf(QLatin1Char('/')) + 1);
    const QString title = PlaylistFileTitle(name.left(std::max<qsizetype>(name.size() - 4, 0)));
    QStringList lines;
    lines << QStringLiteral("<?wpl version=\"1.0\"?>") << QStringLiteral("<smil>") << QStringLiteral("\t<head>");
    lines << QStringLiteral("\t\t<meta name=\"Generator\" content=\"Quavrel v%1\"/>").arg(XmlEscapedText(versionText));
    lines << QStringLiteral("\t\t<meta name=\"AverageRating\" content=\"%1\"/>").arg(rated ? ratingSum / rated : 0);
    lines << QStringLiteral("\t\t<meta name=\"TotalDuration\" content=\"%1\"/>").arg(totalSeconds);
    lines << QStringLiteral("\t\t<meta name=\"ItemCount\" content=\"%1\"/>").arg(media.size());
    lines << QStringLiteral("\t\t<title>%1</title>").arg(XmlEscapedText(title));
    lines << QStringLiteral("\t</head>") << QStringLiteral("\t<body>") << QStringLiteral("\t\t<seq>");
    lines << media;
    lines << QStringLiteral("\t\t</seq>") << QStringLiteral("\t</body>") << QStringLiteral("</smil>");
    return lines;
}

QStringList WplMediaSources(QStringView text)
{
    static const QRegularExpression media(QStringLiteral(R"re(<media\b[^>]*?\bsrc\s*=\s*(?:"([^"]*)"|'([^']*)'))re"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList sources;
    PlaylistLines lines(text);
    for (QStringView line; lines.next(line);) {
        if (!line.contains(QLatin1String("<media"), Qt::CaseInsensitive))
            continue;
        for (auto it = media.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            sources << XmlUnescapedText(m.capturedLength(1) > 0 ? m.capturedView(1) : m.capturedView(2));
        }
    }
    return sources;
}

PlaylistFileRead ReadWpl(const QByteArray &data, const QString &playlistFolder)
{
    PlaylistFileRead read;
    for (const QString &source : WplMediaSources(PlaylistText(data))) {
        if (source.isEmpty())
            continue;
        read.rows.append({QString(), PlaylistLengthText(0), ResolvePlaylistEntry(source, playlistFolder)});
        read.entries.append(source);
    }
    return read;
}
