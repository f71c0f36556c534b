#include "formats/xls_binary_reader.h"

#include "formats/import_limits.h"
#include "formats/spreadsheet_dates.h"
#include "formats/xls_biff_scan.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <freexl.h>

namespace {

struct XlsCloser {
    void operator()(const void *handle) const { freexl_close(handle); }
};
using Xls = std::unique_ptr<const void, XlsCloser>;

// What freexl keeps of each cell of a sheet's table: its type and an 8-byte value.
constexpr qint64 CellTableEntryBytes = 16;

} // namespace

struct XlsBinaryBook::Data {
    XlsBiffFacts facts;
    Xls xls;
    QLocale locale;
    unsigned int rows = 0;
    unsigned short cols = 0;
};

XlsBinaryBook::XlsBinaryBook() : d(std::make_unique<Data>()) {}

XlsBinaryBook::~XlsBinaryBook() = default;

FileResult XlsBinaryBook::open(const QString &path, const QLocale &locale)
{
    const FileResult incorrect = FileResult::failure(QString::fromLatin1(IncorrectXlsFile));
    d = std::make_unique<Data>();
    d->locale = locale;
    // freexl tells neither the sheet the file marks as active nor boolean and error cells: our own
    // scan of the workbook's records does. It also checks every text freexl would decode against
    // its record, since freexl trusts the lengths a file gives: a file that fails it is refused.
    XlsBiffFacts &facts = d->facts;
    if (!ScanXlsBiff(path, facts))
        return incorrect;
    if (facts.largestSheetCells * CellTableEntryBytes > MaxImportUnpackedBytes(QFileInfo(path).size()))
        return FileResult::failure(ImportSheetTooLargeMessage(facts.largestSheetRows, facts.largestSheetColumns));
    const void *raw = nullptr;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &raw);
    d->xls.reset(raw);
    if (opened != FREEXL_OK || !raw)
        return incorrect;
    unsigned int sheets = 0;
    if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        return incorrect;
    unsigned short sheet = 0;
    for (unsigned short i = 0; i < sheets; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(raw, i, &name) == FREEXL_OK && name
            && QString::fromUtf8(name) == facts.activeSheet) {
            sheet = i;
            break;
        }
    }
    if (freexl_select_active_worksheet(raw, sheet) != FREEXL_OK
        || freexl_worksheet_dimensions(raw, &d->rows, &d->cols) != FREEXL_OK)
        return incorrect;
    return FileResult::success();
}

int XlsBinaryBook::rowCount() const
{
    return int(d->rows);
}

bool XlsBinaryBook::forEachCell(const std::function<void(int col, int row, QStringView text)> &cell,
                                const std::function<bool(int row)> &rowStarted)
{
    const void *raw = d->xls.get();
    if (!raw)
        return false;
    // A shared string is decoded once: freexl hands out the same string of its table for every
    // cell that shows it.
    QHash<const char *, QString> sharedTexts;
    QString text;
    for (unsigned int r = 0; r < d->rows; ++r) {
        if (rowStarted && !rowStarted(int(r)))
            return false;
        for (unsigned short c = 0; c < d->cols; ++c) {
            FreeXL_CellValue value {};
            if (freexl_get_cell_value(raw, r, c, &value) != FREEXL_OK)
                return false;
            const auto special = d->facts.specialCells.constFind(XlsCellKey(r, c));
            if (special != d->facts.specialCells.constEnd()) {
                // A boolean as TRUE or FALSE; an error cell is skipped.
                if (!special->isNull())
                    cell(int(c), int(r), *special);
                continue;
            }
            text.resize(0);
            switch (value.type) {
            case FREEXL_CELL_INT:
                text = QString::number(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = SpreadsheetNumberText(value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
                text = QString::fromUtf8(value.value.text_value);
                break;
            case FREEXL_CELL_SST_TEXT: {
                auto shared = sharedTexts.find(value.value.text_value);
                if (shared == sharedTexts.end())
                    shared = sharedTexts.insert(value.value.text_value, QString::fromUtf8(value.value.text_value));
                if (!shared->isEmpty())
                    cell(int(c), int(r), *shared);
                continue;
            }
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = IsoDateTimeText(QString::fromUtf8(value.value.text_value), d->locale);
                break;
            default:
                break;
            }
            if (!text.isEmpty())
                cell(int(c), int(r), text);
        }
    }
    return true;
}

bool ReadXlsBinaryCells(const QString &path, QVector<SpreadsheetCell> &cells, const QLocale &locale)
{
    XlsBinaryBook book;
    return book.open(path, locale) && book.forEachCell([&cells](int col, int row, QStringView text) {
        cells.append({col, row, text.toString()});
    });
}
