#include "formats/xls_binary_reader.h"

#include "formats/spreadsheet_dates.h"
#include "formats/xls_biff_scan.h"

#include <QFile>
#include <QHash>

#include <freexl.h>

#include <memory>

namespace {

struct XlsCloser {
    void operator()(const void *handle) const { freexl_close(handle); }
};
using Xls = std::unique_ptr<const void, XlsCloser>;

} // namespace

bool ReadXlsBinaryCells(const QString &path, QVector<SpreadsheetCell> &cells, const QLocale &locale)
{
    // freexl tells neither the sheet the file marks as active nor boolean and error cells: our own
    // scan of the workbook's records does. It also checks every text freexl would decode against
    // its record, since freexl trusts the lengths a file gives: a file that fails it is refused.
    XlsBiffFacts facts;
    if (!ScanXlsBiff(path, facts))
        return false;
    const void *raw = nullptr;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &raw);
    Xls xls(raw);
    if (opened != FREEXL_OK || !raw)
        return false;
    unsigned int sheets = 0;
    if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        return false;
    unsigned short sheet = 0;
    for (unsigned short i = 0; i < sheets; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(raw, i, &name) == FREEXL_OK && name
            && QString::fromUtf8(name) == facts.activeSheet) {
            sheet = i;
            break;
        }
    }
    if (freexl_select_active_worksheet(raw, sheet) != FREEXL_OK)
        return false;
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(raw, &rows, &cols) != FREEXL_OK)
        return false;
    // A shared string is decoded once and the cells that use it share that one text: freexl hands
    // out the same string of its table for every such cell.
    QHash<const char *, QString> sharedTexts;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue value {};
            if (freexl_get_cell_value(raw, r, c, &value) != FREEXL_OK)
                return false;
            QString text;
            const auto special = facts.specialCells.constFind(XlsCellKey(r, c));
            if (special != facts.specialCells.constEnd()) {
                // A boolean as TRUE or FALSE; an error cell is skipped.
                if (!special->isNull())
                    cells.append({int(c), int(r), *special});
                continue;
            }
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
                text = *shared;
                break;
            }
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = IsoDateTimeText(QString::fromUtf8(value.value.text_value), locale);
                break;
            default:
                break;
            }
            if (!text.isEmpty())
                cells.append({int(c), int(r), text});
        }
    }
    return true;
}
