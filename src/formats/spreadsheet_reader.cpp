#include "formats/spreadsheet_reader.h"

#include "platform/string_grid.h"
#include "formats/csv_file.h"
#include "formats/import_limits.h"
#include "formats/read_progress.h"
#include "formats/spreadsheet_dates.h"
#include "formats/spreadsheet_file.h"
#include "formats/xls_binary_reader.h"
#include "formats/xml_attribute_scan.h"
#include "formats/zip_entry_device.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <unzip.h>

#include <memory>
#include <vector>

namespace {

struct ZipCloser {
    void operator()(void *zip) const { unzClose(zip); }
};
using Zip = std::unique_ptr<void, ZipCloser>;

// The reading of one .xlsx workbook: its archive, what one part may inflate to, how far the reading
// is over the parts it reads, and why it stopped early.
struct WorkbookReading {
    enum class Stop { None, TooDeep, TooManyAttributes, Cancelled };

    WorkbookReading(unzFile archive, qint64 partLimit, const QString &path)
        : zip(archive)
        , limit(partLimit)
        , progress(path)
    {
    }
    unzFile zip;
    qint64 limit;
    ReadProgress progress;
    qint64 done = 0;  // bytes of the parts read so far
    qint64 total = 0; // bytes of the parts the reading reads (the sheet twice)
    Stop stop = Stop::None;

    bool stopped() const { return stop != Stop::None; }
    // A part that could not be read: why.
    FileResult failure() const
    {
        switch (stop) {
        case Stop::TooDeep:
            return FileResult::failure(ImportXmlTooDeepMessage());
        case Stop::TooManyAttributes:
            return FileResult::failure(ImportXmlTooManyAttributesMessage());
        case Stop::Cancelled:
            return FileResult::failure(QString());
        case Stop::None:
            break;
        }
        return FileResult::failure(QString::fromLatin1(IncorrectXlsFile));
    }
    // The declared size of a part (0 when missing), for the progress.
    qint64 partSize(const QString &name) const
    {
        unz_file_info64 info {};
        if (unzLocateFile(zip, name.toUtf8().constData(), 1) != UNZ_OK
            || unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return 0;
        return qint64(std::min<quint64>(info.uncompressed_size, quint64(limit)));
    }
};

// One XML part of the workbook read as a stream: its elements nested at most MaxImportXmlDepth
// deep and holding at most MaxImportXmlAttributes attributes, the progress told every few hundred
// tokens, the user's Cancel taken.
class PartXml {
public:
    PartXml(WorkbookReading &reading, const QString &name) : m_reading(reading), m_device(reading.zip)
    {
        m_opened = m_device.openEntry(name, reading.limit);
        m_device.setScan(&m_scan);
        if (m_opened)
            xml.setDevice(&m_device);
    }
    ~PartXml() { m_reading.done += m_device.delivered(); }
    PartXml(const PartXml &) = delete;
    PartXml &operator=(const PartXml &) = delete;

    // False when the part is missing or larger than a part may inflate to.
    bool opened() const { return m_opened; }
    bool atEnd() const { return xml.atEnd(); }
    // QXmlStreamReader::readNext(); an element nested too deep or the user's Cancel ends the part
    // with an error.
    void next()
    {
        xml.readNext();
        if (xml.isStartElement()) {
            if (++m_depth > MaxImportXmlDepth)
                stop(WorkbookReading::Stop::TooDeep);
        } else if (xml.isEndElement()) {
            --m_depth;
        }
        if (m_device.refused())
            stop(WorkbookReading::Stop::TooManyAttributes);
        if ((++m_tokens & 255) == 0 && !m_reading.progress.at(m_reading.done + m_device.delivered(), m_reading.total))
            stop(WorkbookReading::Stop::Cancelled);
    }
    // Whether the part holds what it declares, its checksum right (what its reader left unread is
    // read now).
    bool whole() { return m_opened && m_device.complete(); }
    // Whether the part was read to its end, well-formed and whole.
    bool ok() { return !xml.hasError() && whole(); }

    QXmlStreamReader xml;

private:
    void stop(WorkbookReading::Stop why)
    {
        if (m_reading.stop == WorkbookReading::Stop::None)
            m_reading.stop = why;
        xml.raiseError(QStringLiteral("stopped"));
    }

    WorkbookReading &m_reading;
    XmlAttributeScan m_scan {MaxImportXmlAttributes};
    ZipEntryDevice m_device;
    bool m_opened = false;
    int m_depth = 0;
    quint32 m_tokens = 0;
};

// Appends the text of the current element, its children's included, to out.
void appendElementText(PartXml &x, QString &out)
{
    int depth = 1;
    while (!x.atEnd()) {
        x.next();
        if (x.xml.isCharacters() || x.xml.isEntityReference())
            out.append(x.xml.text());
        else if (x.xml.isStartElement())
            ++depth;
        else if (x.xml.isEndElement() && --depth == 0)
            return;
    }
}

// Appends the text of every <t> inside the current element to out (rich runs joined; phonetic runs
// left out).
void appendTextOf(PartXml &x, QLatin1String end, QString &out)
{
    int skip = 0;
    while (!x.atEnd()) {
        x.next();
        if (x.xml.isStartElement()) {
            if (x.xml.name() == QLatin1String("rPh"))
                ++skip;
            else if (x.xml.name() == QLatin1String("t") && skip == 0)
                appendElementText(x, out);
        } else if (x.xml.isEndElement()) {
            if (x.xml.name() == QLatin1String("rPh"))
                --skip;
            else if (x.xml.name() == end)
                break;
        }
    }
}

// The shared strings, kept one after another in one text: no text of its own per string.
class SharedStrings {
public:
    qsizetype size() const { return m_ends.size(); }
    QStringView at(qsizetype i) const
    {
        const qsizetype start = i == 0 ? 0 : m_ends[i - 1];
        return QStringView(m_texts).sliced(start, m_ends[i] - start);
    }
    // Reads the shared-strings part (as far as it is well-formed).
    void read(PartXml &x)
    {
        while (!x.atEnd()) {
            x.next();
            if (x.xml.isStartElement() && x.xml.name() == QLatin1String("si")) {
                appendTextOf(x, QLatin1String("si"), m_texts);
                m_ends.append(m_texts.size());
            }
        }
        m_texts.squeeze();
        m_ends.squeeze();
    }

private:
    QString m_texts;
    QVector<qsizetype> m_ends;
};

// Which cell styles show their numbers as dates: by the style's number format, built-in or declared
// in the styles part.
QVector<bool> dateStyles(PartXml &x)
{
    QHash<int, QString> codes;
    QVector<bool> dates;
    bool inCellXfs = false;
    while (!x.atEnd()) {
        x.next();
        QXmlStreamReader &xml = x.xml;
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

// The id of the active sheet's relation, from the workbook part; date1904 tells the workbook's date
// system.
QString activeSheetId(PartXml &x, bool &date1904)
{
    int active = 0;
    QStringList ids;
    date1904 = false;
    while (!x.atEnd()) {
        x.next();
        QXmlStreamReader &xml = x.xml;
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
    return ids.value(active >= 0 && active < ids.size() ? active : 0);
}

// The path of the part the relation id names, from the workbook's relations part.
QString relationTarget(PartXml &x, const QString &id)
{
    while (!x.atEnd()) {
        x.next();
        QXmlStreamReader &r = x.xml;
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

// The text of the current <v> element into value, reusing its buffer; like readElementText(), a
// child element is an error.
void readValue(PartXml &x, QString &value)
{
    value.resize(0);
    while (!x.atEnd()) {
        x.next();
        QXmlStreamReader &xml = x.xml;
        if (xml.isCharacters() || xml.isEntityReference())
            value.append(xml.text());
        else if (xml.isEndElement())
            return;
        else if (xml.isStartElement())
            return xml.raiseError(QStringLiteral("Expected character data."));
    }
}

// What a sheet's cells are read with besides the sheet itself.
struct SheetContext {
    SharedStrings shared;
    QVector<bool> dates; // by cell style: whether its numbers show as dates
    bool date1904 = false;
};

// Reads the cells of a sheet part, calling cell(col, row, text) for each non-empty one, rows in
// order; the text is valid during the call. False when the part is broken or stopped.
template<typename Cell>
bool readSheetCells(PartXml &x, const SheetContext &context, Cell &&cell)
{
    QString value; // reused by every cell, so that reading a value allocates nothing
    QString made;  // a text made from the value, when it is not the value itself
    while (!x.atEnd()) {
        x.next();
        if (!x.xml.isStartElement() || x.xml.name() != QLatin1String("c"))
            continue;
        int col = 0, row = 0;
        const QXmlStreamAttributes attributes = x.xml.attributes();
        const bool placed = SpreadsheetCellRef(attributes.value(QLatin1String("r")), col, row);
        const QStringView type = attributes.value(QLatin1String("t"));
        const int style = attributes.value(QLatin1String("s")).toInt();
        value.resize(0);
        bool inlineText = false;
        while (!x.atEnd()) {
            x.next();
            if (x.xml.isStartElement() && x.xml.name() == QLatin1String("v")) {
                readValue(x, value);
            } else if (x.xml.isStartElement() && x.xml.name() == QLatin1String("is")) {
                value.resize(0);
                appendTextOf(x, QLatin1String("is"), value);
                inlineText = true;
            } else if (x.xml.isEndElement() && x.xml.name() == QLatin1String("c")) {
                break;
            }
        }
        // Cells beyond the sheet's limits and error cells are passed over.
        if (!placed || type == QLatin1String("e"))
            continue;
        QStringView text;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (!ok || index < 0 || index >= context.shared.size())
                return false;
            text = context.shared.at(index);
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
                if (style >= 0 && style < context.dates.size() && context.dates[style]) {
                    const QString date = SpreadsheetDateText(serial, context.date1904);
                    if (!date.isEmpty())
                        made = date;
                }
                text = made;
            } else {
                text = value;
            }
        }
        if (!text.isEmpty())
            cell(col, row, text);
    }
    return x.ok();
}

// The used range of a sheet's cells (the smallest rectangle holding every non-empty one), found by a
// first pass over them, with the last row and the characters of each column and the first column of
// each row, so that what the caller keeps, and how many rows hold it, is known before anything is
// placed.
class UsedRange {
public:
    int left = SpreadsheetMaxCols, top = SpreadsheetMaxRows, right = -1, bottom = -1;

    void add(int col, int row, qsizetype length)
    {
        left = std::min(left, col);
        top = std::min(top, row);
        right = std::max(right, col);
        bottom = std::max(bottom, row);
        Column &column = m_columns[size_t(col)];
        column.bottom = std::max(column.bottom, row);
        column.characters += length;
        if (size_t(row) >= m_rowFirst.size())
            m_rowFirst.resize(size_t(row) + 1);
        quint16 &first = m_rowFirst[size_t(row)];
        if (first == 0 || col < first - 1)
            first = quint16(col + 1);
    }
    bool isEmpty() const { return right < 0; }
    bool contains(int col, int row) const { return col >= left && col <= right && row >= top && row <= bottom; }
    // Narrows the range to the cells kept(col) answers true for: its bottom becomes the last row
    // holding one of them (-1 when none is kept), and the rows below the first holding one are
    // counted (keptRows()); their characters.
    template<typename Kept>
    qint64 keepOnly(Kept &&kept)
    {
        qint64 characters = 0;
        int last = -1, lastColumn = -1;
        for (int col = std::max(left, 0); col <= right; ++col) {
            const Column &column = m_columns[size_t(col)];
            if (column.bottom < 0 || !kept(col))
                continue;
            last = std::max(last, column.bottom);
            lastColumn = col;
            characters += column.characters;
        }
        bottom = last;
        // A row holds a kept cell when its first cell lies at or left of the last kept column: exact
        // when the kept columns are the range's first ones, as the import's are; else a row whose
        // first cell falls in a column left out between kept ones counts as holding one.
        m_keptRows = 0;
        for (int row = top + 1; row <= bottom; ++row)
            m_keptRows += m_rowFirst[size_t(row)] != 0 && m_rowFirst[size_t(row)] - 1 <= lastColumn;
        return characters;
    }
    qint64 keptRows() const { return m_keptRows; }

private:
    struct Column {
        int bottom = -1;
        qint64 characters = 0;
    };
    std::vector<Column> m_columns = std::vector<Column>(SpreadsheetMaxCols);
    std::vector<quint16> m_rowFirst; // by row: its first column holding a cell + 1, 0 when none does
    qint64 m_keptRows = 0;
};

// Where the cells of a used range go: the range's column j into the grid column
// CsvFile::ReadColumns(grid)[j] (the shown columns in display order, then the hidden ones), as a
// CSV file's field j does, and the rest into shown columns added after them. A column at or right
// of keptColumns (negative: none) is no place: its cells are passed over.
class RangeColumns {
public:
    RangeColumns(const StringGrid &grid, int keptColumns)
        : m_columns(CsvFile::ReadColumns(grid))
        , m_total(grid.totalColCount())
        , m_kept(keptColumns < 0 ? SpreadsheetMaxCols + m_total : keptColumns)
    {
    }
    // The grid column of the range's column j, or -1 when its cells are not kept.
    int target(int j) const
    {
        const int col = j < m_columns.size() ? m_columns[j] : m_total + j - int(m_columns.size());
        return col < m_kept ? col : -1;
    }
    // The shown columns to add to the grid for a range of width columns: as many as hold cells
    // that are kept.
    int added(int width) const
    {
        const int beyond = width - int(m_columns.size());
        return std::clamp(std::min(beyond, m_kept - m_total), 0, std::max(beyond, 0));
    }

private:
    QVector<int> m_columns;
    int m_total;
    int m_kept;
};

// Places the cells of a used range at the top left of the grid, in a second pass over them: the
// range's first row into the header row, its columns as RangeColumns says, rows down to the range's
// bottom only. A row's cells are gathered and stored in one piece; one notice at the end.
class CellPlacer {
public:
    CellPlacer(StringGrid &grid, const UsedRange &range, const RangeColumns &columns)
        : m_grid(grid)
        , m_range(range)
        , m_columns(columns)
    {
        grid.beginUpdate();
        grid.setRowCount(range.bottom - range.top + 1);
        if (const int added = columns.added(range.right - range.left + 1); added > 0)
            grid.setColCount(grid.colCount() + added);
    }
    ~CellPlacer()
    {
        flushRow();
        m_grid.endUpdate();
        m_grid.reportCellsChanged(QRect(0, 0, m_grid.colCount(), m_grid.rowCount()));
    }
    CellPlacer(const CellPlacer &) = delete;
    CellPlacer &operator=(const CellPlacer &) = delete;

    void place(int col, int row, QStringView text)
    {
        if (!m_range.contains(col, row))
            return;
        const int target = m_columns.target(col - m_range.left);
        if (target < 0)
            return;
        if (row - m_range.top != m_row) {
            flushRow();
            m_row = row - m_range.top;
        }
        m_text.append(text);
        m_cols.append(target);
        m_ends.append(m_text.size());
    }

private:
    void flushRow()
    {
        if (m_cols.isEmpty())
            return;
        m_views.resize(m_cols.size());
        for (qsizetype i = 0, start = 0; i < m_cols.size(); start = m_ends[i++])
            m_views[i] = QStringView(m_text).sliced(start, m_ends[i] - start);
        m_grid.loadRowCells(m_row, m_cols.constData(), m_views.constData(), m_cols.size());
        m_text.resize(0);
        m_cols.resize(0);
        m_ends.resize(0);
    }

    StringGrid &m_grid;
    const UsedRange &m_range;
    const RangeColumns &m_columns;
    int m_row = -1; // the grid row being gathered
    QString m_text;
    QVector<int> m_cols;
    QVector<qsizetype> m_ends;
    QVector<QStringView> m_views;
};

// Reads a sheet in two passes over its cells: the first finds the used range and, of the cells
// kept, their last row and their characters; the second places the cells. pass(cell) runs one
// pass, calling cell(col, row, text) for every non-empty cell, and answers its failure. No row is
// made below the last one holding a kept cell, and a sheet holding none leaves the grid as it is.
// Kept cells that would hold more than MaxImportTextChars characters, rows holding a kept cell
// beyond ImportItemsFit, or rows holding none between them beyond what an import of bytesRead bytes
// takes (ImportBlankRowsFit), are refused before the grid changes; a pass stopped while the cells
// are placed leaves those placed so far.
template<typename Pass>
FileResult readInTwoPasses(StringGrid &grid, int keptColumns, qint64 bytesRead, Pass &&pass)
{
    UsedRange range;
    if (const FileResult r = pass([&range](int col, int row, QStringView text) { range.add(col, row, text.size()); });
        !r)
        return r;
    if (range.isEmpty())
        return FileResult::success();
    const RangeColumns columns(grid, keptColumns);
    const qint64 characters = range.keepOnly([&](int col) { return columns.target(col - range.left) >= 0; });
    if (range.bottom < range.top)
        return FileResult::success();
    if (characters > MaxImportTextChars)
        return FileResult::failure(ImportTextTooLargeMessage());
    if (!ImportItemsFit(range.keptRows()))
        return FileResult::failure(ImportTooManyItemsMessage(range.keptRows()));
    if (const qint64 below = range.bottom - range.top; !ImportBlankRowsFit(below - range.keptRows(), bytesRead))
        return FileResult::failure(ImportTooManyBlankRowsMessage(below + 1, bytesRead));
    CellPlacer placer(grid, range, columns);
    return pass([&placer](int col, int row, QStringView text) { placer.place(col, row, text); });
}

// An old binary workbook: an OLE2 compound file.
bool isCompoundFile(const QString &path)
{
    static const QByteArray signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(8) == signature;
}

FileResult loadXls(StringGrid &grid, const QString &path, int keptColumns)
{
    XlsBinaryBook book;
    if (const FileResult opened = book.open(path); !opened)
        return opened;
    ReadProgress progress(path);
    int passes = 0;
    return readInTwoPasses(grid, keptColumns, QFileInfo(path).size(), [&](const auto &cell) {
        const qint64 base = qint64(passes++) * book.rowCount();
        const bool read = book.forEachCell(
            cell, [&](int row) { return progress.at(base + row, 2 * qint64(book.rowCount())); });
        if (progress.cancelled())
            return FileResult::failure(QString());
        return read ? FileResult::success() : FileResult::failure(QString::fromLatin1(IncorrectXlsFile));
    });
}

FileResult loadXlsx(StringGrid &grid, const QString &path, int keptColumns)
{
    const FileResult incorrect = FileResult::failure(QString::fromLatin1(IncorrectXlsFile));
    Zip zip(unzOpen64(QFile::encodeName(path).constData()));
    if (!zip)
        return incorrect;
    WorkbookReading reading(zip.get(), MaxImportUnpackedBytes(QFileInfo(path).size()), path);
    const QString workbookName = QStringLiteral("xl/workbook.xml"),
                  relsName = QStringLiteral("xl/_rels/workbook.xml.rels"),
                  sharedName = QStringLiteral("xl/sharedStrings.xml"), stylesName = QStringLiteral("xl/styles.xml");
    reading.total = reading.partSize(workbookName) + reading.partSize(relsName);
    SheetContext context;
    QString id;
    {
        PartXml workbook(reading, workbookName);
        id = workbook.opened() ? activeSheetId(workbook, context.date1904) : QString();
        if (reading.stopped() || !workbook.whole())
            return reading.failure();
    }
    QString part;
    {
        PartXml rels(reading, relsName);
        part = rels.opened() ? relationTarget(rels, id) : QString();
        if (reading.stopped() || !rels.whole())
            return reading.failure();
    }
    if (id.isEmpty() || part.isEmpty())
        return incorrect;
    const qint64 sheetSize = reading.partSize(part);
    reading.total += reading.partSize(sharedName) + reading.partSize(stylesName) + 2 * sheetSize;
    // The shared strings and the styles are optional; a broken part of them counts as missing.
    {
        PartXml strings(reading, sharedName);
        if (strings.opened())
            context.shared.read(strings);
        if (reading.stopped())
            return reading.failure();
        if (!strings.whole())
            context.shared = SharedStrings();
    }
    {
        PartXml styles(reading, stylesName);
        if (styles.opened())
            context.dates = dateStyles(styles);
        if (reading.stopped())
            return reading.failure();
        if (!styles.whole())
            context.dates.clear();
    }
    // What the sheet inflates to is what the reading reads.
    const qint64 bytesRead = std::max(QFileInfo(path).size(), sheetSize);
    return readInTwoPasses(grid, keptColumns, bytesRead, [&](const auto &cell) {
        PartXml sheet(reading, part);
        if (!sheet.opened())
            return incorrect;
        return readSheetCells(sheet, context, cell) ? FileResult::success() : reading.failure();
    });
}

} // namespace

QString SpreadsheetNumberText(double value)
{
    return QLocale::c().toString(value, 'g', 15);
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
    return LoadFromXLSColumns(grid, path, -1);
}

FileResult LoadFromXLSColumns(StringGrid &grid, const QString &path, int keptColumns)
{
    return isCompoundFile(path) ? loadXls(grid, path, keptColumns) : loadXlsx(grid, path, keptColumns);
}
