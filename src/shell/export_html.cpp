#include "shell/export_html.h"

#include "platform/cell_save_text.h"
#include "platform/string_grid.h"
#include "shell/jpeg_file.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

QString hexColor(const QColor &c)
{
    return QStringLiteral("#%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString styleText(const GridCellLook &look)
{
    QStringList items;
    if (look.background.isValid())
        items << QStringLiteral("background-color: ") + hexColor(look.background);
    if (look.text.isValid())
        items << QStringLiteral("color: ") + hexColor(look.text);
    items << QStringLiteral("font-size:%1pt").arg(look.fontPointSize);
    if (look.italic)
        items << QStringLiteral("font-style: italic");
    if (look.bold)
        items << QStringLiteral("font-weight: bold");
    items << QStringLiteral("font-family: ") + look.fontFamily;
    if (look.hAlign == GridCellLook::Right)
        items << QStringLiteral("text-align: right");
    else if (look.hAlign == GridCellLook::Center)
        items << QStringLiteral("text-align: center");
    static const char *const vertical[] = {"vertical-align: top", "vertical-align: middle", "vertical-align: bottom"};
    items << QLatin1String(vertical[look.vAlign]);
    return items.join(QLatin1Char(';'));
}

QString escapeHtml(QStringView text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\r':
            out += QLatin1String("<br>");
            break;
        default:
            out += ch;
        }
    }
    return out;
}

bool onlySpaces(QStringView text)
{
    for (QChar ch : text)
        if (ch != QLatin1Char(' '))
            return false;
    return true;
}

} // namespace

HtmlDocument BuildHtmlDocument(const StringGrid &grid, const GridCellLookFn &look, const QVector<QImage> &images,
                               const QString &imageFolder)
{
    HtmlDocument doc;
    QStringList styles;
    QString rows;
    const QString crlf = QStringLiteral("\r\n");
    const int shown = grid.colCount();
    const int rowCount = grid.rowCount();
    QVector<int> pictureOf(images.size(), -1); // each picture is encoded once, its files share it
    QString folder = imageFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    // Cells share a few looks: each look is turned into its style text once.
    QVector<QPair<GridCellLook, qsizetype>> knownLooks;
    auto classOf = [&](const GridCellLook &cellLook) {
        for (const auto &[known, number] : std::as_const(knownLooks))
            if (known == cellLook)
                return number;
        const QString style = styleText(cellLook);
        qsizetype number = styles.indexOf(style);
        if (number < 0) {
            number = styles.size();
            styles << style;
        }
        knownLooks.append({cellLook, number});
        return number;
    };

    for (int r = 0; r < rowCount; ++r) {
        rows += QLatin1String("<tr>\r\n");
        for (int p = 0; p < shown; ++p) {
            const int c = grid.columnAtPosition(p);
            const QString saved = CellSaveText(grid, c, r);
            QString content = escapeHtml(saved);
            if (saved.isEmpty() || (r > 0 && onlySpaces(saved)))
                content = QStringLiteral("&nbsp;");
            const GridCellLook cellLook = look(c, r);
            const qsizetype number = classOf(cellLook);
            QString close = QStringLiteral("</td>");
            const int image = grid.cellImage(c, r);
            if (image >= 0) {
                if (image < images.size() && !images.at(image).isNull()) {
                    const QString file = folder + QStringLiteral("images/img%1.jpg").arg(doc.images.size());
                    if (pictureOf.at(image) < 0) {
                        pictureOf[image] = int(doc.pictures.size());
                        doc.pictures << EncodeJpeg(images.at(image));
                    }
                    doc.images << pictureOf.at(image);
                    content = QStringLiteral("<img src= \"") + escapeHtml(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded))
                        + QStringLiteral("\">") + content;
                } else {
                    close = QStringLiteral("</TD>");
                }
            }
            rows += QLatin1String("<td class=\"c");
            rows += QString::number(number);
            rows += QLatin1Char('"');
            if (!cellLook.wordWrap)
                rows += QLatin1String(" nowrap=\"nowrap\"");
            rows += QLatin1Char('>');
            rows += content;
            rows += close;
            rows += crlf;
        }
        rows += QLatin1String("</tr>\r\n");
    }

    QString &out = doc.text;
    out.reserve(rows.size() + styles.size() * 120 + 200);
    out += QStringLiteral("<style>") + crlf;
    for (qsizetype i = 0; i < styles.size(); ++i)
        out += QStringLiteral(".c%1 {").arg(i) + styles.at(i) + QLatin1Char('}') + crlf;
    out += QStringLiteral("</style>") + crlf;
    out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\"  width=\"100%\">") + crlf;
    out += rows;
    out += QStringLiteral("</table>") + crlf + crlf;
    return doc;
}

FileResult SaveToHTML(const StringGrid &grid, const QString &path, const GridCellLookFn &look,
                      const QVector<QImage> &images)
{
    const QString folder = QFileInfo(path).absolutePath();
    const HtmlDocument doc = BuildHtmlDocument(grid, look, images, folder);
    if (!doc.images.isEmpty()) {
        const QString imagesFolder = folder + QStringLiteral("/images");
        if (!QDir().mkpath(imagesFolder) || !QFileInfo(imagesFolder).isDir())
            return FileResult::failure(QStringLiteral("Cannot create ") + folder + QStringLiteral("/images"));
        QVector<QPair<QString, int>> files;
        files.reserve(doc.images.size());
        for (qsizetype i = 0; i < doc.images.size(); ++i)
            files.append({imagesFolder + QStringLiteral("/img%1.jpg").arg(i), doc.images.at(i)});
        const FileResult r = fileops::saveWholeFilesSharing(doc.pictures, files);
        if (!r)
            return r;
    }
    return fileops::saveWholeFile(path, QByteArrayLiteral("\xEF\xBB\xBF") + doc.text.toUtf8());
}
