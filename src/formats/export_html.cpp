#include "formats/export_html.h"

#include "formats/cell_save_text.h"
#include "formats/row_writer.h"
#include "platform/made_folders.h"
#include "platform/string_grid.h"
#include "platform/writable_target.h"
#include "platform/textcodec.h"
#include "formats/jpeg_file.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cstring>
#include <vector>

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

// The text with "&", "<", ">" and the double quote escaped and "<br>" before each LF of a line
// break, written as UTF-8 at dst, which has room for 6 * text.size() bytes; returns the end.
char *writeEscaped(char *dst, QStringView text)
{
    const qsizetype n = text.size();
    const char16_t *units = text.utf16();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = units[i];
        if (u > '>')
            continue;
        const char *entity;
        switch (u) {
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
        case '\r':
            entity = "<br>";
            break;
        default:
            continue;
        }
        dst = TextCodec::writeUtf8(dst, text.sliced(from, i - from));
        const size_t length = std::strlen(entity);
        std::memcpy(dst, entity, length);
        dst += length;
        from = i + 1;
    }
    return TextCodec::writeUtf8(dst, text.sliced(from));
}

void appendEscaped(RowWriting::ByteCursor &cursor, QStringView text)
{
    cursor.advance(writeEscaped(cursor.room(6 * text.size()), text));
}

// n in decimal at dst (room for 20 bytes); returns the end.
char *writeNumber(char *dst, qsizetype n)
{
    char digits[24];
    int k = 0;
    do {
        digits[k++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (k)
        *dst++ = digits[--k];
    return dst;
}

void appendNumber(QByteArray &out, qsizetype n)
{
    RowWriting::ByteCursor cursor(out);
    cursor.advance(writeNumber(cursor.room(20), n));
}

template<size_t N>
char *put(char *dst, const char (&literal)[N])
{
    std::memcpy(dst, literal, N - 1);
    return dst + N - 1;
}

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
    HtmlPageWriter(const StringGrid &grid, const QVector<QImage> &images, const QString &imageFolder)
        : m_grid(grid)
        , m_images(images)
    {
        QString folder = imageFolder;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        m_folder = folder;
        // Image file URLs differ only in the number: the URL of the first is made once, its number
        // replaced after (a path Qt would write otherwise gets each URL made on its own).
        const QString first = imageUrl(0);
        if (first.endsWith(QLatin1String("/images/img0.jpg")))
            m_urlStem = first.chopped(5); // "0.jpg"

        const int shown = grid.colCount();
        m_columns.reserve(shown);
        for (int p = 0; p < shown; ++p)
            m_columns << grid.columnAtPosition(p);
        m_cells.resize(size_t(shown));
    }

    // The first pass: every cell's look, and the pictures; the rows are told to progress. False once
    // its Cancel stopped the pass.
    bool gather(const GridCellLookFn &look, const ProgressPart &progress = {})
    {
        const StringGrid &grid = m_grid;
        const QVector<QImage> &images = m_images;
        const int rows = grid.rowCount();
        m_cellClasses.reserve(size_t(rows) * size_t(m_columns.size()));
        // The grid's own looks say which rows look alike: their classes are worked out once.
        const GridLooks *looks = look.target<GridLooks>();
        std::vector<std::pair<GridLooks::RowKey, std::vector<int>>> rowClasses;
        QVector<int> pictureOf(images.size(), -1); // each picture is encoded once, its files share it
        for (int r = 0; r < rows; ++r) {
            const std::vector<int> *known = nullptr;
            if (looks) {
                const GridLooks::RowKey key = looks->rowKey(r);
                for (const auto &[k, classes] : rowClasses)
                    if (k == key) {
                        known = &classes;
                        break;
                    }
                if (!known && rowClasses.size() < 256) {
                    std::vector<int> classes;
                    for (int c : std::as_const(m_columns))
                        classes.push_back(cellClass((*looks)(c, r)));
                    known = &rowClasses.emplace_back(key, std::move(classes)).second;
                }
            }
            if (known)
                m_cellClasses.insert(m_cellClasses.end(), known->begin(), known->end());
            for (int c : std::as_const(m_columns)) {
                if (!known)
                    m_cellClasses.push_back(cellClass(look(c, r)));
                const int image = grid.cellImage(c, r);
                if (image >= 0 && image < images.size() && !images.at(image).isNull()) {
                    if (pictureOf.at(image) < 0) {
                        pictureOf[image] = int(m_pictures.size());
                        m_pictures << EncodeJpeg(images.at(image));
                    }
                    m_imageFiles << pictureOf.at(image);
                }
            }
            if (!progress.at(r + 1, rows))
                return false;
        }
        return true;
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
        RowWriting::ByteCursor cursor(out);
        cursor.append("<tr>\r\n");
        const int *cellClass = m_cellClasses.data() + size_t(r) * size_t(m_columns.size());
        m_grid.rowViews(r, m_columns, m_cells.data());
        for (qsizetype p = 0; p < m_columns.size(); ++p) {
            const int c = m_columns.at(p);
            const QStringView saved = CellSaveTextView(m_grid, c, r, m_cells[size_t(p)], m_scratch);
            char *at = cursor.room(64);
            at = put(at, "<td class=\"c");
            at = writeNumber(at, cellClass[p] / 2);
            *at++ = '"';
            if (!(cellClass[p] & 1))
                at = put(at, " nowrap=\"nowrap\"");
            *at++ = '>';
            cursor.advance(at);
            bool upperClose = false;
            const int image = m_grid.cellImage(c, r);
            if (image >= 0) {
                if (image < m_images.size() && !m_images.at(image).isNull()) {
                    cursor.append("<img src= \"");
                    if (m_urlStem.isEmpty()) {
                        appendEscaped(cursor, imageUrl(m_nextImage));
                    } else {
                        at = writeEscaped(cursor.room(6 * m_urlStem.size() + 32), m_urlStem);
                        at = writeNumber(at, m_nextImage);
                        cursor.advance(put(at, ".jpg"));
                    }
                    cursor.append("\">");
                    ++m_nextImage;
                } else {
                    upperClose = true;
                }
            }
            if (saved.isEmpty() || (r > 0 && onlySpaces(saved)))
                cursor.append("&nbsp;");
            else
                appendEscaped(cursor, saved);
            if (upperClose)
                cursor.append("</TD>\r\n");
            else
                cursor.append("</td>\r\n");
        }
        cursor.append("</tr>\r\n");
    }

    static void appendTail(QByteArray &out) { out.append("</table>\r\n\r\n"); }
    qsizetype rowChars(int r) const { return m_grid.rowChars(r); }

private:
    QString imageUrl(qsizetype n) const
    {
        return QUrl::fromLocalFile(m_folder + QStringLiteral("images/img%1.jpg").arg(n)).toString(QUrl::FullyEncoded);
    }

    // A cell's style class * 2 + its word wrap.
    int cellClass(const GridCellLook &cellLook) { return classOf(cellLook) * 2 + (cellLook.wordWrap ? 1 : 0); }

    // Cells share a few looks: each look is turned into its style text once.
    int classOf(const GridCellLook &cellLook)
    {
        for (const auto &[known, number] : std::as_const(m_knownLooks))
            if (known == cellLook)
                return number;
        const QString style = styleText(cellLook);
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
    qsizetype m_nextImage = 0;
    std::vector<QStringView> m_cells; // the stored texts of the row being written
    QString m_scratch;
};

} // namespace

HtmlDocument BuildHtmlDocument(const StringGrid &grid, const GridCellLookFn &look, const QVector<QImage> &images,
                               const QString &imageFolder)
{
    HtmlPageWriter writer(grid, images, imageFolder);
    writer.gather(look);
    const QByteArray out = RowWriting::bytes(writer, grid.rowCount());
    HtmlDocument doc;
    doc.text = QString::fromUtf8(out);
    doc.pictures = writer.pictures();
    doc.images = writer.imageFiles();
    return doc;
}

FileResult SaveToHTML(const StringGrid &grid, const QString &path, const GridCellLookFn &look,
                      const QVector<QImage> &images, const ProgressPart &progress)
{
    // A read-only page is kept before any picture is written.
    if (const FileResult writable = fileops::targetWritable(path); !writable)
        return writable;
    const QString folder = QFileInfo(path).absolutePath();
    HtmlPageWriter writer(grid, images, folder);
    if (!writer.gather(look, progress.part(0, 0.3)))
        return ProgressPart::cancelledResult();
    // The "images" folder is made for the pictures, and with it the page's own folder and those
    // above it when they are missing. Every folder made goes again unless the page and its pictures
    // were all written (the page's temporary file goes before them).
    fileops::MadeFolders made;
    const QVector<int> &imageFiles = writer.imageFiles();
    const QString imagesFolder = folder + QStringLiteral("/images");
    if (!imageFiles.isEmpty() && !made.make(imagesFolder))
        return FileResult::failure(QStringLiteral("Cannot create ") + imagesFolder);
    // The page is written first and put in place last, after its pictures: until then a Cancel or a
    // failure leaves the page and the pictures as they were. A page that cannot be made (a folder
    // where it goes) stops before any picture.
    fileops::SaveStream page(path);
    if (!page.result())
        return page.result();
    if (!RowWriting::write(page, writer, grid.rowCount(), "\xEF\xBB\xBF", progress.part(0.3, 0.85)))
        return ProgressPart::cancelledResult();
    if (imageFiles.isEmpty())
        return page.commit();
    QVector<QPair<QString, int>> files;
    files.reserve(imageFiles.size());
    for (qsizetype i = 0; i < imageFiles.size(); ++i)
        files.append({imagesFolder + QStringLiteral("/img%1.jpg").arg(i), imageFiles.at(i)});
    const ProgressPart pictures = progress.part(0.85, 1);
    fileops::BatchProgress batch;
    batch.step = [&pictures](qint64 done, qint64 total) { return pictures.at(done, total); };
    batch.putting = [&pictures](qint64 done, qint64 total) {
        pictures.endCancel();
        pictures.at(done, total);
    };
    // The pictures stand or fall with the page: one that cannot be put in place puts the pictures
    // back as they were.
    batch.finish = [&page] { return page.commit(); };
    const FileResult written = fileops::saveWholeFilesSharing(writer.pictures(), files, batch);
    if (written)
        made.keep();
    return written;
}
