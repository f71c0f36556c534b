/*
 * Reads the active sheet of a workbook into a grid, choosing the format by the file's first bytes.
 * An OLE2 file goes to the binary reader; anything else is opened as a zip archive whose XML parts
 * are read in turn: the workbook and its relations lead to the sheet, and shared strings and
 * styles give its cells their meaning. Both ways collect a list of positioned texts, which is then
 * shifted to the grid's origin. The grid is changed after all reading has succeeded, so a refused
 * file leaves it as it was.
 */
#include "shell/spreadsheet_reader.h"

#include "platform/string_grid.h"
#include "shell/spreadsheet_dates.h"
#include "shell/spreadsheet_file.h"
#include "shell/xls_binary_reader.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <unzip.h>

#include <memory>
#include <optional>

namespace {

constexpr quint64 MaxEntry = 256ull * 1024 * 1024;

// The archive handle is closed on every return path; unique_ptr does not call this for a null
// handle.
struct ZipCloser {
    void operator()(void *zip) const { unzClose(zip); }
};
using Zip = std::unique_ptr<void, ZipCloser>;

// One entry of the archive; nullopt when it is missing, too large or broken.
std::optional<QByteArray> readEntry(unzFile zip, const QString &name)
{
    // The last argument asks for a case-sensitive match of the entry name.
    if (unzLocateFile(zip, name.toUtf8().constData(), 1) != UNZ_OK)
        return std::nullopt;
    // The declared size is checked before it is used to allocate the buffer.
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
        || info.uncompressed_size > MaxEntry)
        return std::nullopt;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return std::nullopt;
    QByteArray data;
    data.resize(qsizetype(info.uncompressed_size));
    qint64 got = 0;
    // One call may deliver fewer bytes than asked for, so reading goes on in pieces of at most 1
    // MiB until the declared size is reached or a call returns nothing or an error.
    while (got < data.size()) {
        const int n = unzReadCurrentFile(zip, data.data() + got, unsigned(std::min<qint64>(data.size() - got, 1 << 20)));
        if (n <= 0)
            break;
        got += n;
    }
    // Never more than declared: a longer entry is broken.
    char extra = 0;
    const bool longer = unzReadCurrentFile(zip, &extra, 1) > 0;
    // minizip reports a checksum mismatch on closing, and just when the entry has been read to its
    // end, so this must follow the reads.
    const bool crcOk = unzCloseCurrentFile(zip) == UNZ_OK;
    if (got != data.size() || longer || !crcOk)
        return std::nullopt;
    return data;
}

// The text of every <t> inside the current element (rich runs joined; phonetic runs left out).
QString textOf(QXmlStreamReader &xml, QLatin1String end)
{
    // Starts with the reader on the opening tag of end and stops on its closing tag, so the
    // caller's loop carries on behind it. Runs "Blue " and "sky" give "Blue sky".
    QString text;
    // Depth of open phonetic elements; text is taken at depth 0.
    int skip = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++skip;
            else if (xml.name() == QLatin1String("t") && skip == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --skip;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

// Cells refer to these strings by position, so an item without text still takes its place in the
// list as an empty string.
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
    // The styles part holds xf elements in other lists too. A cell's style number counts those
    // inside cellXfs, so taking others would shift every index.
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
            // Declared formats come before cellXfs in the part, so codes is already filled here;
            // an id that was not declared passes an empty code.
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
    // Relation ids in sheet order. The attribute is matched by its local name, so its namespace
    // prefix does not matter and sheetId is not mistaken for it.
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
    // An active index outside the list falls back to the first sheet.
    const QString id = ids.value(active >= 0 && active < ids.size() ? active : 0);
    QXmlStreamReader r(rels);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("Relationship")
            && r.attributes().value(QLatin1String("Id")) == id) {
            QString target = r.attributes().value(QLatin1String("Target")).toString();
            // Entry names in the archive have no leading slash, so "/xl/worksheets/sheet1.xml"
            // loses it. Other targets are relative to the workbook's folder:
            // "worksheets/sheet1.xml" gets "xl/" in front.
            if (target.startsWith(QLatin1Char('/')))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    return QString();
}

using Cell = SpreadsheetCell;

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
    // Fifteen significant digits hide binary rounding: 0.30000000000000004 gives "0.3". The C
    // locale keeps the decimal point whatever the user's language.
    return QLocale::c().toString(value, 'g', 15);
}

FileResult PlaceSpreadsheetCells(StringGrid &grid, const QVector<SpreadsheetCell> &cells)
{
    // A sheet without any text counts as read and leaves the grid untouched.
    if (cells.isEmpty())
        return FileResult::success();
    // The bounds start inverted, so the first cell replaces all four.
    int left = SpreadsheetMaxCols, top = SpreadsheetMaxRows, right = -1, bottom = -1;
    for (const Cell &c : cells) {
        left = std::min(left, c.col);
        top = std::min(top, c.row);
        right = std::max(right, c.col);
        bottom = std::max(bottom, c.row);
    }
    // Cells B3 and D7 give left 1, top 2, right 3, bottom 6: 3 columns and 5 rows, with B3 placed
    // at (0, 0) and D7 at (2, 4).
    const int cols = right - left + 1;
    grid.setRowCount(bottom - top + 1);
    // Rows are set to the exact number, but columns are just added when too few. The shortfall is
    // measured on totalColCount and added to colCount.
    if (grid.totalColCount() < cols)
        grid.setColCount(grid.colCount() + cols - grid.totalColCount());
    for (const Cell &c : cells)
        grid.setCell(c.col - left, c.row - top, c.text);
    return FileResult::success();
}

bool SpreadsheetCellRef(QStringView ref, int &col, int &row)
{
    qsizetype i = 0;
    qint64 c = 0;
    // Letters are digits of base 26 running from A = 1 to Z = 26, so "AB12" gives 1 * 26 + 2 = 28,
    // column 27 from zero, and row 11. Stopping once c passes the limit keeps a long run of
    // letters from overflowing.
    while (i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z' && c <= SpreadsheetMaxCols) {
        c = c * 26 + (ref[i].unicode() - u'A' + 1);
        ++i;
    }
    // Refuses a reference without letters, without anything after them, or with a column beyond
    // the limit.
    if (i == 0 || i == ref.size() || c > SpreadsheetMaxCols)
        return false;
    bool ok = false;
    const qint64 r = ref.mid(i).toLongLong(&ok);
    if (!ok || r < 1 || r > SpreadsheetMaxRows)
        return false;
    // The outputs are written on success alone; a refused reference leaves them as they were.
    col = int(c - 1);
    row = int(r - 1);
    return true;
}

FileResult LoadFromXLS(StringGrid &grid, const QString &path)
{
    const FileResult incorrect = FileResult::failure(QString::fromLatin1(IncorrectXlsFile));
    // The content decides, not the file name's extension.
    if (isCompoundFile(path)) {
        QVector<Cell> cells;
        return ReadXlsBinaryCells(path, cells) ? PlaceSpreadsheetCells(grid, cells) : incorrect;
    }
    Zip zip(unzOpen64(QFile::encodeName(path).constData()));
    if (!zip)
        return incorrect;
    // These two parts are required, since without them the sheet cannot be found.
    const auto workbook = readEntry(zip.get(), QStringLiteral("xl/workbook.xml"));
    const auto rels = readEntry(zip.get(), QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!workbook || !rels)
        return incorrect;
    bool date1904 = false;
    const QString part = activeSheetPart(*workbook, *rels, date1904);
    const auto sheet = part.isEmpty() ? std::nullopt : readEntry(zip.get(), part);
    if (!sheet)
        return incorrect;
    // Shared strings are optional, as a sheet may hold numbers alone; a cell that refers to a
    // string when there are none fails the index check below.
    QStringList shared;
    if (const auto strings = readEntry(zip.get(), QStringLiteral("xl/sharedStrings.xml")))
        shared = sharedStrings(*strings);
    // Without a styles part the list stays empty and no number is shown as a date.
    QVector<bool> dates;
    if (const auto styles = readEntry(zip.get(), QStringLiteral("xl/styles.xml")))
        dates = dateStyles(*styles);

    QVector<Cell> cells;
    QXmlStreamReader xml(*sheet);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("c"))
            continue;
        int col = 0, row = 0;
        const QXmlStreamAttributes attributes = xml.attributes();
        const bool placed = SpreadsheetCellRef(attributes.value(QLatin1String("r")), col, row);
        const QStringView type = attributes.value(QLatin1String("t"));
        // A missing style attribute converts to 0, the first cell format.
        const int style = attributes.value(QLatin1String("s")).toInt();
        QString value;
        bool inlineText = false;
        // Reads on to the cell's closing tag even for a cell that will be skipped, so the outer
        // loop resumes between cells. Formula elements are passed over; their stored result is in
        // v.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
                value = xml.readElementText();
            } else if (xml.isStartElement() && xml.name() == QLatin1String("is")) {
                value = textOf(xml, QLatin1String("is"));
                inlineText = true;
            } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
                break;
            }
        }
        // Cells beyond the sheet's limits and error cells are passed over.
        if (!placed || type == QLatin1String("e"))
            continue;
        QString text;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.toInt(&ok);
            // An index without a string means the workbook is inconsistent, so the whole file is
            // refused rather than one cell dropped.
            if (!ok || index < 0 || index >= shared.size())
                return incorrect;
            text = shared[index];
        } else if (type == QLatin1String("b")) {
            text = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (inlineText || type == QLatin1String("str") || type == QLatin1String("inlineStr")) {
            text = value;
        } else if (type == QLatin1String("d")) {
            text = IsoDateTimeText(value);
        } else {
            // Cells of any other type, or none, are numbers; a value that does not convert is kept
            // as its raw text.
            bool number = false;
            const double serial = value.toDouble(&number);
            text = number ? SpreadsheetNumberText(serial) : value;
            if (number && style >= 0 && style < dates.size() && dates[style]) {
                const QString date = SpreadsheetDateText(serial, date1904);
                // A serial without a date text keeps its number text.
                if (!date.isEmpty())
                    text = date;
            }
        }
        // Empty texts are left out so that they do not widen the used range.
        if (text.isEmpty())
            continue;
        cells.append({col, row, text});
    }
    // A parse error also ends the loop, so without this check a damaged sheet would pass as a
    // shorter one.
    if (xml.hasError())
        return incorrect;
    return PlaceSpreadsheetCells(grid, cells);
}
