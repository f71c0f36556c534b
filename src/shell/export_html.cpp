/*
 * Writes a string grid as a web page: a style block, then one table whose cells name their looks
 * by class number. HtmlPageWriter works in two passes: its constructor walks the cells to settle
 * the classes and encode the pictures, then head, rows and tail are appended to a byte buffer.
 * BuildHtmlDocument returns page and pictures in memory, while SaveToHTML puts the pictures into
 * an images folder beside the page before it writes the page. Grid and images must stay unchanged
 * between the passes, because the rows rely on numbers settled by the first.
 */
#include "shell/export_html.h"

#include "platform/cell_save_text.h"
#include "platform/row_writer.h"
#include "platform/string_grid.h"
#include "platform/textcodec.h"
#include "shell/jpeg_file.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// Two hex digits per channel, zero-filled, then upper case because arg() writes small letters: red
// 0, green 10, blue 255 gives "#000AFF". Alpha is not written.
QString hexColor(const QColor &c)
{
    return QStringLiteral("#%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Size, family and vertical alignment are written for every look; invalid colours, normal style
// and weight, and left alignment add nothing. Word wrap is left out because appendRow writes it as
// a cell attribute.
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
    // Indexed by GridCellLook::VAlign, so the order must stay that of the enum: Top 0, Middle 1,
    // Bottom 2.
    static const char *const vertical[] = {"vertical-align: top", "vertical-align: middle", "vertical-align: bottom"};
    items << QLatin1String(vertical[look.vAlign]);
    return items.join(QLatin1Char(';'));
}

// The text with "&", "<", ">" and the double quote escaped and "<br>" before each LF of a line
// break, appended as UTF-8.
void appendEscaped(QByteArray &out, QStringView text)
{
    // Plain stretches are copied in one go: from marks the first character not yet written, and
    // each special character flushes what lies before it. With "a&b" the "a" goes out at i = 1,
    // then the entity, and "b" after the loop.
    const qsizetype n = text.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char *entity;
        switch (text.at(i).unicode()) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = "&quot;";
            break;
        // The tag takes the place of the CR; an LF after it is copied with the next stretch.
        case '\r':
            entity = "<br>";
            break;
        default:
            continue;
        }
        TextCodec::appendUtf8(out, text.sliced(from, i - from));
        out.append(entity);
        from = i + 1;
    }
    TextCodec::appendUtf8(out, text.sliced(from));
}

void appendNumber(QByteArray &out, qsizetype n)
{
    // Digits are found lowest first and read back in reverse: 120 is stored as 0, 2, 1. The do
    // loop gives 0 its one digit. n must not be negative.
    char digits[24];
    int k = 0;
    do {
        digits[k++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (k)
        out.append(digits[--k]);
}

// An empty text counts as only spaces too; a tab or a no-break space does not.
bool onlySpaces(QStringView text)
{
    for (QChar ch : text)
        if (ch != QLatin1Char(' '))
            return false;
    return true;
}

} // namespace

namespace {

// Writes the page of a grid. The style block comes first but depends on every cell, so the looks are
// gathered in a first pass (with the pictures the page needs); the rows are then written one by one.
class HtmlPageWriter {
public:
    // Grid and images are held by reference and must outlive the writer; the look function is used
    // up here and not kept.
    HtmlPageWriter(const StringGrid &grid, const GridCellLookFn &look, const QVector<QImage> &images,
                   const QString &imageFolder)
        : m_grid(grid)
        , m_images(images)
    {
        QString folder = imageFolder;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        // Must be set before the imageUrl call below, which appends to m_folder directly and so
        // also needs the closing slash.
        m_folder = folder;
        // Image file URLs differ only in the number: the URL of the first is made once, its number
        // replaced after (a path Qt would write otherwise gets each URL made on its own).
        const QString first = imageUrl(0);
        if (first.endsWith(QLatin1String("/images/img0.jpg")))
            m_urlStem = first.chopped(5); // "0.jpg"

        const int shown = grid.colCount();
        const int rows = grid.rowCount();
        m_columns.reserve(shown);
        // Positions are turned into stored column indices once, in display order, because cells
        // and looks are addressed by the stored index.
        for (int p = 0; p < shown; ++p)
            m_columns << grid.columnAtPosition(p);
        m_cellClasses.reserve(size_t(rows) * size_t(shown));
        QVector<int> pictureOf(images.size(), -1); // each picture is encoded once, its files share it
        for (int r = 0; r < rows; ++r) {
            for (int c : std::as_const(m_columns)) {
                const GridCellLook cellLook = look(c, r);
                // Class and wrap flag share one int: class 3 gives 7 with word wrap and 6 without;
                // appendRow takes them apart again with / 2 and & 1.
                m_cellClasses.push_back(classOf(cellLook) * 2 + (cellLook.wordWrap ? 1 : 0));
                const int image = grid.cellImage(c, r);
                // appendRow counts its image files under this same test; if the two differed,
                // cells would point at the wrong files.
                if (image >= 0 && image < images.size() && !images.at(image).isNull()) {
                    if (pictureOf.at(image) < 0) {
                        pictureOf[image] = int(m_pictures.size());
                        m_pictures << EncodeJpeg(images.at(image));
                    }
                    // One entry per image file, naming its picture: cells showing images 4, 7 and
                    // 4 give the entries 0, 1, 0 and just two encoded pictures.
                    m_imageFiles << pictureOf.at(image);
                }
            }
        }
    }

    const QVector<QByteArray> &pictures() const { return m_pictures; }
    const QVector<int> &imageFiles() const { return m_imageFiles; }

    void appendHead(QByteArray &out) const
    {
        out.append("<style>\r\n");
        for (qsizetype i = 0; i < m_styles.size(); ++i) {
            out.append(".c");
            appendNumber(out, i);
            out.append(" {");
            TextCodec::appendUtf8(out, m_styles.at(i));
            out.append("}\r\n");
        }
        out.append("</style>\r\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\"  width=\"100%\">\r\n");
    }

    // Row r; rows are written in order (the image files are numbered as they come).
    void appendRow(QByteArray &out, int r)
    {
        out.append("<tr>\r\n");
        // Entries lie row after row: with 5 columns, row 2 starts at entry 10.
        const int *cellClass = m_cellClasses.data() + size_t(r) * size_t(m_columns.size());
        for (qsizetype p = 0; p < m_columns.size(); ++p) {
            const int c = m_columns.at(p);
            const QStringView saved = CellSaveTextView(m_grid, c, r, m_scratch);
            out.append("<td class=\"c");
            appendNumber(out, cellClass[p] / 2);
            out.append('"');
            if (!(cellClass[p] & 1))
                out.append(" nowrap=\"nowrap\"");
            out.append('>');
            const char *close = "</td>\r\n";
            const int image = m_grid.cellImage(c, r);
            if (image >= 0) {
                if (image < m_images.size() && !m_images.at(image).isNull()) {
                    out.append("<img src= \"");
                    if (m_urlStem.isEmpty()) {
                        appendEscaped(out, imageUrl(m_nextImage));
                    } else {
                        appendEscaped(out, m_urlStem);
                        appendNumber(out, m_nextImage);
                        out.append(".jpg");
                    }
                    out.append("\">");
                    // Counts files, not pictures: a picture shown again gets a new number,
                    // matching the entries of imageFiles().
                    ++m_nextImage;
                } else {
                    close = "</TD>\r\n";
                }
            }
            // The test looks at the text alone, so a cell with a picture and no text gets the
            // no-break space as well. Spaces in the header row are kept as they are.
            if (saved.isEmpty() || (r > 0 && onlySpaces(saved)))
                out.append("&nbsp;");
            else
                appendEscaped(out, saved);
            out.append(close);
        }
        out.append("</tr>\r\n");
    }

    static void appendTail(QByteArray &out) { out.append("</table>\r\n\r\n"); }

private:
    QString imageUrl(qsizetype n) const
    {
        // Full encoding turns a folder "my pics" into "my%20pics" and leaves only ASCII in the
        // URL.
        return QUrl::fromLocalFile(m_folder + QStringLiteral("images/img%1.jpg").arg(n)).toString(QUrl::FullyEncoded);
    }

    // Cells share a few looks: each look is turned into its style text once.
    int classOf(const GridCellLook &cellLook)
    {
        for (const auto &[known, number] : std::as_const(m_knownLooks))
            if (known == cellLook)
                return number;
        const QString style = styleText(cellLook);
        // Looks that differ only in word wrap have the same style text, so this second search
        // gives them one class.
        int number = int(m_styles.indexOf(style));
        if (number < 0) {
            number = int(m_styles.size());
            m_styles << style;
        }
        m_knownLooks.append({cellLook, number});
        return number;
    }

    const StringGrid &m_grid;
    const QVector<QImage> &m_images;
    QString m_folder;
    QString m_urlStem;
    QVector<int> m_columns;
    std::vector<int> m_cellClasses; // per cell, rows outer: style class * 2 + word wrap
    QStringList m_styles;
    QVector<QPair<GridCellLook, int>> m_knownLooks;
    QVector<QByteArray> m_pictures;
    QVector<int> m_imageFiles;
    // Never set back, so one writer serves a single pass over the rows.
    qsizetype m_nextImage = 0;
    QString m_scratch;
};

} // namespace

// Each entry of doc.images stands for one image file of the page, in numbering order, and is an
// index into doc.pictures.
HtmlDocument BuildHtmlDocument(const StringGrid &grid, const GridCellLookFn &look, const QVector<QImage> &images,
                               const QString &imageFolder)
{
    HtmlPageWriter writer(grid, look, images, imageFolder);
    const QByteArray out = RowWriting::bytes(writer, grid.rowCount());
    HtmlDocument doc;
    doc.text = QString::fromUtf8(out);
    doc.pictures = writer.pictures();
    doc.images = writer.imageFiles();
    return doc;
}

FileResult SaveToHTML(const StringGrid &grid, const QString &path, const GridCellLookFn &look,
                      const QVector<QImage> &images)
{
    // Made absolute because the page's image addresses are file URLs built from this folder.
    const QString folder = QFileInfo(path).absolutePath();
    HtmlPageWriter writer(grid, look, images, folder);
    const QVector<int> &imageFiles = writer.imageFiles();
    if (!imageFiles.isEmpty()) {
        const QString imagesFolder = folder + QStringLiteral("/images");
        // mkpath also succeeds when the folder is already there.
        if (!QDir().mkpath(imagesFolder) || !QFileInfo(imagesFolder).isDir())
            return FileResult::failure(QStringLiteral("Cannot create ") + folder + QStringLiteral("/images"));
        QVector<QPair<QString, int>> files;
        files.reserve(imageFiles.size());
        // The position i is the number appendRow puts into the matching image address. A failure
        // while saving returns before the page is written.
        for (qsizetype i = 0; i < imageFiles.size(); ++i)
            files.append({imagesFolder + QStringLiteral("/img%1.jpg").arg(i), imageFiles.at(i)});
        const FileResult r = fileops::saveWholeFilesSharing(writer.pictures(), files);
        if (!r)
            return r;
    }
    // The page itself names no character set, so the UTF-8 byte order mark is handed over with it.
    return RowWriting::save(writer, grid.rowCount(), path, "\xEF\xBB\xBF");
}
