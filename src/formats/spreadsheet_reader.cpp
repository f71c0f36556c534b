#include "formats/spreadsheet_reader.h"

#include "platform/string_grid.h"
#include "formats/csv_file.h"
#include "formats/import_limits.h"
#include "formats/spreadsheet_dates.h"
#include "formats/spreadsheet_file.h"
#include "formats/xls_binary_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <unzip.h>

#include <memory>
#include <optional>

namespace {

constexpr quint64 MaxEntry = 256ull * 1024 * 1024;
// What one entry may inflate to: XML parts of real workbooks pack 10 to 20 times; a part that packs
// far better than that (deflate reaches 1000 times) is refused before it costs gigabytes.
constexpr quint64 MinEntryLimit = 32ull * 1024 * 1024;
constexpr quint64 MaxInflation = 64;

quint64 entryLimit(qint64 fileSize)
{
    return std::min(MaxEntry, std::max(MinEntryLimit, quint64(std::max<qint64>(fileSize, 0)) * MaxInflation));
}

struct ZipCloser {
    void operator()(void *zip) const { unzClose(zip); }
};
using Zip = std::unique_ptr<void, ZipCloser>;

// One entry of the archive; nullopt when it is missing, too large or broken.
std::optional<QByteArray> readEntry(unzFile zip, const QString &name, quint64 limit)
{
    if (unzLocateFile(zip, name.toUtf8().constData(), 1) != UNZ_OK)
        return std::nullopt;
    unz_file_info64 info {};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
        || info.uncompressed_size > limit)
        return std::nullopt;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return std::nullopt;
    QByteArray data;
    data.resize(qsizetype(info.uncompressed_size));
    qint64 got = 0;
    while (got < data.size()) {
        const int n = unzReadCurrentFile(zip, data.data() + got,
                                         unsigned(std::min<qint64>(data.size() - got, 1 << 20)));
        if (n <= 0)
            break;
        got += n;
    }
    // Never more than declared: a longer entry is broken.
    char extra = 0;
    const bool longer = unzReadCurrentFile(zip, &extra, 1) > 0;
    const bool crcOk = unzCloseCurrentFile(zip) == UNZ_OK;
    if (got != data.size() || longer || !crcOk)
        return std::nullopt;
    return data;
}

// Appends the text of the current element, its children's included, to out.
void appendElementText(QXmlStreamReader &xml, QString &out)
{
    int depth = 1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters() || xml.isEntityReference())
            out.append(xml.text());
        else if (xml.isStartElement())
            ++depth;
        else if (xml.isEndElement() && --depth == 0)
            return;
    }
}

// Appends the text of every <t> inside the current element to out (rich runs joined; phonetic runs
// left out).
void appendTextOf(QXmlStreamReader &xml, QLatin1String end, QString &out)
{
    int skip = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++skip;
            else if (xml.name() == QLatin1String("t") && skip == 0)
                appendElementText(xml, out);
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --skip;
            else if (xml.name() == end)
                break;
        }
    }
}

QString textOf(QXmlStreamReader &xml, QLatin1String end)
{
    QString text;
    appendTextOf(xml, end, text);
    return text;
}

QStringList sharedStrings(const QByteArray &data)
{
    QStringList list;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            list << textOf(xml, QLatin1String("si"));
    }
    return list;
}

// Which cell styles show their numbers as dates: by the style's number format, built-in or declared
// in the styles part.
QVector<bool> dateStyles(const QByteArray &styles)
{
    QHash<int, QString> codes;
    QVector<bool> dates;
    QXmlStreamReader xml(styles);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("numFmt")) {
            codes.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
            const int id = a.value(QLatin1String("numFmtId")).toInt();
            dates.append(SpreadsheetFormatIsDate(id, codes.value(id)));
        }
    }
    return dates;
}

// The path of the active sheet's part, from the workbook and its relations; date1904 tells the
// workbook's date system.
QString activeSheetPart(const QByteArray &workbook, const QByteArray &rels, bool &date1904)
{
    int active = 0;
    QStringList ids;
    date1904 = false;
    QXmlStreamReader xml(workbook);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("workbookPr")) {
            const QXmlStreamAttributes a = xml.attributes();
            const QStringView v = a.value(QLatin1String("date1904"));
            date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (xml.name() == QLatin1String("workbookView"))
            active = xml.attributes().value(QLatin1String("activeTab")).toInt();
        else if (xml.name() == QLatin1String("sheet"))
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == QLatin1String("id"))
                    ids << a.value().toString();
    }
    if (ids.isEmpty())
        return QString();
    const QString id = ids.value(active >= 0 && active < ids.size() ? active : 0);
    QXmlStreamReader r(rels);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("Relationship")
            && r.attributes().value(QLatin1String("Id")) == id) {
            QString target = r.attributes().value(QLatin1String("Target")).toString();
            if (target.startsWith(QLatin1Char('/')))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    return QString();
}

using Cell = SpreadsheetCell;

// The text of the current <v> element into value, reusing its buffer; like readElementText(), a
// child element is an error.
void readValue(QXmlStreamReader &xml, QString &value)
{
    value.resize(0);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters() || xml.isEntityReference())
            value.append(xml.text());
        else if (xml.isEndElement())
            return;
        else if (xml.isStartElement())
            return xml.raiseError(QStringLiteral("Expected character data."));
    }
}

// The cells of a sheet as read: texts of their own kept one after another in one buffer, so that
// reading a sheet makes no text per cell, and a shared string kept as its index, so that a text
// used by many cells is held once.
struct SheetCells {
    struct Entry {
        int col, row;
        int shared; // index into the shared strings, or -1: the text lies in texts
        qsizetype start, length;
    };
    QVector<Entry> entries;
    QString texts;

    void append(int col, int row, QStringView text)
    {
        entries.append({col, row, -1, texts.size(), text.size()});
        texts.append(text);
    }
    void appendShared(int col, int row, int index) { entries.append({col, row, index, 0, 0}); }
    QStringView text(const Entry &e, const QStringList &shared) const
    {
        return e.shared >= 0 ? QStringView(shared[e.shared]) : QStringView(texts).sliced(e.start, e.length);
    }
    // Room for the cells the sheet's declared range holds, never more than its XML could hold (a
    // cell takes at least 16 bytes); the declared range is only a hint.
    void reserve(QStringView ref, qsizetype xmlSize)
    {
        const qsizetype colon = ref.indexOf(u':');
        int left = 0, top = 0, right = 0, bottom = 0;
        if (colon < 0 || !SpreadsheetCellRef(ref.left(colon), left, top)
            || !SpreadsheetCellRef(ref.mid(colon + 1), right, bottom) || right < left || bottom < top)
            return;
        const qint64 area = qint64(right - left + 1) * (bottom - top + 1);
        entries.reserve(qsizetype(std::min<qint64>(area, xmlSize / 16)));
    }
};

// Places the used range of cells at the top left of the grid; text(cell) gives a cell's text. The
// range's first row goes into the header row, its column j into the grid column
// CsvFile::ReadColumns(grid)[j] (the shown columns in display order, then the hidden ones), as a
// CSV file's field j does; a range wider than the grid gets shown columns added for the rest.
// Cells whose texts add up to more than an import takes are refused before the grid changes.
template<typename Cells, typename TextOf>
FileResult placeCells(StringGrid &grid, const Cells &cells, TextOf text)
{
    if (cells.isEmpty())
        return FileResult::success();
    int left = SpreadsheetMaxCols, top = SpreadsheetMaxRows, right = -1, bottom = -1;
    qint64 characters = 0;
    for (const auto &c : cells) {
        left = std::min(left, c.col);
        top = std::min(top, c.row);
        right = std::max(right, c.col);
        bottom = std::max(bottom, c.row);
        characters += text(c).size();
    }
    if (characters > MaxImportTextChars)
        return FileResult::failure(ImportTextTooLargeMessage());
    const int cols = right - left + 1;
    QVector<int> columns = CsvFile::ReadColumns(grid);
    grid.beginUpdate();
    grid.setRowCount(bottom - top + 1);
    if (columns.size() < cols) {
        const int total = grid.totalColCount();
        grid.setColCount(grid.colCount() + cols - total);
        for (int c = total; c < grid.totalColCount(); ++c)
            columns << c;
    }
    // Cells come row by row, left to right, so a cell of a shown column is appended to its row; one
    // notice at the end.
    for (const auto &c : cells)
        grid.loadCell(columns[c.col - left], c.row - top, text(c));
    grid.endUpdate();
    grid.reportCellsChanged(QRect(0, 0, grid.colCount(), grid.rowCount()));
    return FileResult::success();
}

// An old binary workbook: an OLE2 compound file.
bool isCompoundFile(const QString &path)
{
    static const QByteArray signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(8) == signature;
}

} // namespace

QString SpreadsheetNumberText(double value)
{
    return QLocale::c().toString(value, 'g', 15);
}

FileResult PlaceSpreadsheetCells(StringGrid &grid, const QVector<SpreadsheetCell> &cells)
{
    return placeCells(grid, cells, [](const Cell &c) { return QStringView(c.text); });
}

bool SpreadsheetCellRef(QStringView ref, int &col, int &row)
{
    qsizetype i = 0;
    qint64 c = 0;
    while (i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z' && c <= SpreadsheetMaxCols) {
        c = c * 26 + (ref[i].unicode() - u'A' + 1);
        ++i;
    }
    if (i == 0 || i == ref.size() || c > SpreadsheetMaxCols)
        return false;
    bool ok = false;
    const qint64 r = ref.mid(i).toLongLong(&ok);
    if (!ok || r < 1 || r > SpreadsheetMaxRows)
        return false;
    col = int(c - 1);
    row = int(r - 1);
    return true;
}

FileResult LoadFromXLS(StringGrid &grid, const QString &path)
{
    const FileResult incorrect = FileResult::failure(QString::fromLatin1(IncorrectXlsFile));
    if (isCompoundFile(path)) {
        QVector<Cell> cells;
        return ReadXlsBinaryCells(path, cells) ? PlaceSpreadsheetCells(grid, cells) : incorrect;
    }
    Zip zip(unzOpen64(QFile::encodeName(path).constData()));
    if (!zip)
        return incorrect;
    const quint64 limit = entryLimit(QFileInfo(path).size());
    const auto workbook = readEntry(zip.get(), QStringLiteral("xl/workbook.xml"), limit);
    const auto rels = readEntry(zip.get(), QStringLiteral("xl/_rels/workbook.xml.rels"), limit);
    if (!workbook || !rels)
        return incorrect;
    bool date1904 = false;
    const QString part = activeSheetPart(*workbook, *rels, date1904);
    const auto sheet = part.isEmpty() ? std::nullopt : readEntry(zip.get(), part, limit);
    if (!sheet)
        return incorrect;
    QStringList shared;
    if (const auto strings = readEntry(zip.get(), QStringLiteral("xl/sharedStrings.xml"), limit))
        shared = sharedStrings(*strings);
    QVector<bool> dates;
    if (const auto styles = readEntry(zip.get(), QStringLiteral("xl/styles.xml"), limit))
        dates = dateStyles(*styles);

    SheetCells cells;
    QString value; // reused by every cell, so that reading a value allocates nothing
    QXmlStreamReader xml(*sheet);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("dimension")) {
            cells.reserve(xml.attributes().value(QLatin1String("ref")), sheet->size());
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;
        int col = 0, row = 0;
        const QXmlStreamAttributes attributes = xml.attributes();
        const bool placed = SpreadsheetCellRef(attributes.value(QLatin1String("r")), col, row);
        const QStringView type = attributes.value(QLatin1String("t"));
        const int style = attributes.value(QLatin1String("s")).toInt();
        value.resize(0);
        bool inlineText = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
                readValue(xml, value);
            } else if (xml.isStartElement() && xml.name() == QLatin1String("is")) {
                value.resize(0);
                appendTextOf(xml, QLatin1String("is"), value);
                inlineText = true;
            } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
                break;
            }
        }
        // Cells beyond the sheet's limits and error cells are passed over.
        if (!placed || type == QLatin1String("e"))
            continue;
        QStringView text;
        QString made; // a text made from the value, when it is not the value itself
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (!ok || index < 0 || index >= shared.size())
                return incorrect;
            if (!shared[index].isEmpty())
                cells.appendShared(col, row, index);
            continue;
        } else if (type == QLatin1String("b")) {
            text = value == QLatin1String("1") ? u"TRUE" : u"FALSE";
        } else if (inlineText || type == QLatin1String("str") || type == QLatin1String("inlineStr")) {
            text = value;
        } else if (type == QLatin1String("d")) {
            made = IsoDateTimeText(value);
            text = made;
        } else {
            bool number = false;
            const double serial = value.toDouble(&number);
            if (number) {
                made = SpreadsheetNumberText(serial);
                if (style >= 0 && style < dates.size() && dates[style]) {
                    const QString date = SpreadsheetDateText(serial, date1904);
                    if (!date.isEmpty())
                        made = date;
                }
                text = made;
            } else {
                text = value;
            }
        }
        if (text.isEmpty())
            continue;
        cells.append(col, row, text);
    }
    if (xml.hasError())
        return incorrect;
    return placeCells(grid, cells.entries,
                      [&cells, &shared](const SheetCells::Entry &c) { return cells.text(c, shared); });
}
