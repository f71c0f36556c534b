#include "formats/xls_binary_reader.h"

#include "formats/import_limits.h"
#include "formats/spreadsheet_dates.h"
#include "formats/spreadsheet_file.h"
#include "formats/xls_cell_kinds.h"
#include "formats/xls_formula.h"
#include "formats/xls_records.h"
#include "platform/lang_format.h"
#include "platform/language_text.h"
#include "platform/message_parts.h"

#include <QFileInfo>

#include <cstring>

namespace {

// Records read between two tellings of the progress.
constexpr int RecordsPerPace = 16;

// An RK number: a 30-bit integer or the top 30 bits of a double, either of them perhaps in
// hundredths.
double rkValue(quint32 rk)
{
    double value;
    if (rk & 2) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 1) ? value / 100 : value;
}

} // namespace

QString XlsEncryptedMessage()
{
    return LanguageText("XlsImport", 1,
                        "The workbook is protected with a password to open it: save it without the password and "
                        "import it again.");
}

FileResult XlsBinaryBook::open(const QString &path, const QLocale &locale, const ProgressPart &progress)
{
    m_locale = locale;
    m_cells.reset();
    switch (m_book.open(path, progress)) {
    case XlsWorkbook::Outcome::Read:
        break;
    case XlsWorkbook::Outcome::Encrypted:
        return FileResult::failure(XlsEncryptedMessage());
    case XlsWorkbook::Outcome::Cancelled:
        return ProgressPart::cancelledResult();
    case XlsWorkbook::Outcome::Incorrect:
        return FileResult::failure(m_book.message());
    }
    return FileResult::success();
}

QString XlsSheetDamageMessage(XlsSheetDamage damage, const QString &sheet, qint64 at, qint64 count)
{
    switch (damage) {
    case XlsSheetDamage::NoStart:
        return LangFormat(LanguageText("XlsSheetDamage", 1,
                                       "The sheet \"%s\" of the workbook is damaged: it does not begin with the "
                                       "record that begins a sheet."),
                          {sheet});
    case XlsSheetDamage::RecordCut:
        return LangFormat(LanguageText("XlsSheetDamage", 2,
                                       "The sheet \"%s\" of the workbook is damaged: a record is cut short at byte %s "
                                       "of the sheet."),
                          {sheet, LangCount(at)});
    case XlsSheetDamage::TextBeyondRecord:
        return LangFormat(LanguageText("XlsSheetDamage", 3,
                                       "The sheet \"%s\" of the workbook is damaged: the text of the cell at byte %s "
                                       "of the sheet runs past its record."),
                          {sheet, LangCount(at)});
    case XlsSheetDamage::SharedTextBeyond:
        return LangFormat(LanguageText("XlsSheetDamage", 4,
                                       "The sheet \"%s\" of the workbook is damaged: the cell at byte %s of the sheet "
                                       "takes a shared text beyond the %s the workbook holds."),
                          {sheet, LangCount(at), LangCount(count)});
    }
    return QString();
}

FileResult XlsBinaryBook::forEachCell(const std::function<void(int col, int row, QStringView text)> &cell,
                                      const ProgressPart &progress, const std::function<bool(int col)> &wanted) const
{
    const QByteArrayView stream = m_book.stream();
    const bool biff8 = m_book.biff8();
    const qint64 start = m_book.sheetStart(), span = std::max<qint64>(m_book.sheetEnd() - start, 1);
    qint64 at = start; // where the record being read begins
    const auto damaged = [&](XlsSheetDamage damage, qint64 count = 0) {
        return FileResult::failure(XlsSheetDamageMessage(damage, m_book.activeSheetName(), at - start, count));
    };
    QString text;      // reused by every cell
    QByteArray bytes8; // an old workbook's 8-bit text put together from its records
    const auto number = [&](double value, quint16 xf) {
        const SpreadsheetNumberFormat format = m_book.styleFormat(xf);
        if (format.kind != SpreadsheetFormatKind::Number) {
            text = SpreadsheetStyledNumberText(value, format, m_book.date1904(), m_locale);
            if (!text.isEmpty())
                return;
        }
        SpreadsheetNumberTextTo(value, text);
    };
    // An RK number: an integer (perhaps in hundredths) written from its digits, else as numbers are.
    const auto rkNumber = [&](quint32 rk, quint16 xf) {
        if ((rk & 2) && m_book.styleKind(xf) == SpreadsheetFormatKind::Number)
            SpreadsheetDecimalTextTo(qint32(rk) >> 2, (rk & 1) ? 2 : 0, text);
        else
            number(rkValue(rk), xf);
    };
    // Whether the cell of a record (its row and column first) is wanted.
    const auto wants = [&](int col) { return !wanted || wanted(col); };
    const auto wantsRecord = [&](QByteArrayView d) { return wants(XlsU16(d, 2)); };
    // A text of a cell (a 16-bit count, then a BIFF8 string's flags and characters, or an old
    // workbook's 8-bit characters): at d[from], going on in the CONTINUE records from next on.
    const auto readText = [&](QByteArrayView d, qsizetype from, qint64 next) {
        text.resize(0);
        XlsRecord more;
        if (!biff8) {
            if (from + 2 > d.size())
                return false;
            const qsizetype count = XlsU16(d, from);
            const QByteArrayView here = d.sliced(from + 2);
            if (count <= here.size()) {
                text = m_book.text8(here.first(count));
                return true;
            }
            bytes8 = here.toByteArray();
            while (bytes8.size() < count && XlsNextRecord(stream, next, more) && more.type == XlsType::Continue)
                bytes8.append(more.data.first(std::min(more.data.size(), count - bytes8.size())));
            if (bytes8.size() < count)
                return false;
            text = m_book.text8(bytes8);
            return true;
        }
        if (from > d.size())
            return false;
        QVector<QByteArrayView> parts {d.sliced(from)};
        while (XlsNextRecord(stream, next, more) && more.type == XlsType::Continue)
            parts.append(more.data);
        XlsContinued data(parts);
        const bool read = XlsReadString(data, false, text);
        if (parts.size() == 1 || (read && data.atEnd()))
            return read;
        // Gnumeric goes on with the characters of a formula's text result in the next record
        // without the byte of flags the format puts first: the reading that takes every byte holds.
        QString straight;
        XlsContinued same(parts);
        same.setFlagsAtRecords(false);
        if (XlsReadString(same, false, straight) && same.atEnd())
            text = straight;
        else if (!read)
            return false;
        return true;
    };
    // A cell beyond a sheet's columns (which a damaged record may name) is passed over.
    const auto give = [&](int col, int row, QStringView shown) {
        if (!shown.isEmpty() && col < SpreadsheetMaxCols)
            cell(col, row, shown);
    };
    const auto giveRecord = [&](QByteArrayView d) { give(XlsU16(d, 2), XlsU16(d, 0), text); };
    // The shared and array formulas met so far.
    XlsSharedFormulas shared;
    // A formula's tokens, or those of the shared or array formula a tExp stands for: one whose range
    // begins at the formula's own cell follows its FORMULA record (d, ending at next).
    const auto sharedTokens = [&](QByteArrayView tokens, QByteArrayView d, qint64 next) {
        if (tokens.size() != 5 || tokens[0] != 0x01)
            return tokens;
        const int row = XlsU16(tokens, 1), col = XlsU16(tokens, 3);
        if (row == XlsU16(d, 0) && col == XlsU16(d, 2)) {
            XlsRecord after;
            int firstRow = 0, firstCol = 0;
            QByteArrayView found;
            if (XlsNextRecord(stream, next, after)
                && XlsSharedFormula(after.type, after.data, firstRow, firstCol, found) && firstRow == row
                && firstCol == col)
                return found;
        }
        const QByteArrayView met = shared.at(row, col);
        return met.isEmpty() ? tokens : met;
    };

    qint64 pos = start;
    XlsRecord record;
    if (!XlsNextRecord(stream, pos, record) || record.type != XlsType::Bof)
        return damaged(XlsSheetDamage::NoStart);
    int depth = 1;
    for (int records = 0; depth > 0; ++records) {
        if (records % RecordsPerPace == 0 && !progress.at(pos - start, span))
            return ProgressPart::cancelledResult();
        at = pos;
        if (!XlsNextRecord(stream, pos, record)) {
            if (XlsOnlyPaddingFrom(stream, at))
                break;
            return damaged(XlsSheetDamage::RecordCut);
        }
        const QByteArrayView d = record.data;
        if (record.type == XlsType::Bof) {
            ++depth;
            continue;
        }
        if (record.type == XlsType::Eof) {
            --depth;
            continue;
        }
        if (depth > 1)
            continue; // an embedded chart's records
        switch (record.type) {
        case XlsType::Number:
            if (d.size() < 14)
                return damaged(XlsSheetDamage::RecordCut);
            if (wantsRecord(d)) {
                number(XlsDouble(d, 6), XlsU16(d, 4));
                giveRecord(d);
            }
            break;
        case XlsType::Rk:
            if (d.size() < 10)
                return damaged(XlsSheetDamage::RecordCut);
            if (wantsRecord(d)) {
                rkNumber(XlsU32(d, 6), XlsU16(d, 4));
                giveRecord(d);
            }
            break;
        case XlsType::MulRk: {
            if (d.size() < 12)
                return damaged(XlsSheetDamage::RecordCut);
            const int row = XlsU16(d, 0), first = XlsU16(d, 2);
            for (qsizetype i = 0, n = (d.size() - 6) / 6; i < n; ++i) {
                if (!wants(int(first + i)))
                    continue;
                rkNumber(XlsU32(d, 4 + 6 * i + 2), XlsU16(d, 4 + 6 * i));
                give(int(first + i), row, text);
            }
            break;
        }
        case XlsType::Label:
        case XlsType::RString:
            if (d.size() < 8)
                return damaged(XlsSheetDamage::RecordCut);
            if (!wantsRecord(d))
                break;
            if (!readText(d, 6, pos))
                return damaged(XlsSheetDamage::TextBeyondRecord);
            giveRecord(d);
            break;
        case XlsType::LabelSst: {
            if (d.size() < 10)
                return damaged(XlsSheetDamage::RecordCut);
            const qint64 index = XlsU32(d, 6);
            const XlsSharedStrings &shared = m_book.sharedStrings();
            if (index >= shared.size())
                return damaged(XlsSheetDamage::SharedTextBeyond, shared.size());
            give(XlsU16(d, 2), XlsU16(d, 0), shared.at(index));
            break;
        }
        case XlsType::BoolErr:
            // A boolean as TRUE or FALSE; an error cell is passed over.
            if (d.size() < 8)
                return damaged(XlsSheetDamage::RecordCut);
            if (d[7] == 0) {
                text = d[6] ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                giveRecord(d);
            }
            break;
        case XlsType::ShrFmla:
        case XlsType::Array:
            shared.note(record.type, d);
            break;
        case XlsType::Formula: {
            // The result the file keeps: a number, or (its last two bytes FF FF) a kind in its first
            // byte: a text in the STRING record after it, a boolean, an error (passed over) or the
            // empty text (as python3-xlwt keeps for every formula, which it does not work out).
            if (d.size() < 14)
                return damaged(XlsSheetDamage::RecordCut);
            if (!wantsRecord(d))
                break;
            if (XlsU16(d, 12) != 0xFFFF) {
                // A number the formula's tokens (and where they lead) show it may give; LibreOffice
                // keeps 0 for a text it has not worked out again, and 1 or 0 for a boolean.
                const double kept = XlsDouble(d, 6);
                const quint16 xf = XlsU16(d, 4);
                const bool booleanStyle = m_book.styleKind(xf) == SpreadsheetFormatKind::Boolean;
                const XlsFormulaPlace place {m_book.activeSheet(), XlsU16(d, 0), XlsU16(d, 2), biff8};
                QByteArrayView tokens = XlsFormulaTokens(d);
                XlsFormulaCells *cells = nullptr;
                if (XlsKeptNumberAsksCells(kept, booleanStyle)) {
                    if (!m_cells)
                        m_cells = std::make_unique<XlsCellKinds>(m_book);
                    cells = m_cells.get();
                    tokens = sharedTokens(tokens, d, pos);
                }
                switch (XlsKeptNumberOf(kept, XlsFormulaResultKinds(tokens, place, cells), booleanStyle)) {
                case XlsKeptNumber::Number:
                    number(kept, xf);
                    giveRecord(d);
                    break;
                case XlsKeptNumber::Boolean:
                    text = kept != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                    giveRecord(d);
                    break;
                case XlsKeptNumber::Nothing:
                    break;
                }
                break;
            }
            if (d[6] == 1) {
                text = d[8] ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                giveRecord(d);
            } else if (d[6] == 0) {
                // The STRING record follows, after the records of a shared or array formula. A
                // result that cannot be read (its record cut short or empty) costs its cell alone:
                // nothing is given, as for a result the file does not tell.
                qint64 next = pos;
                XlsRecord after;
                while (XlsNextRecord(stream, next, after)
                       && (after.type == XlsType::ShrFmla || after.type == XlsType::Array
                           || after.type == XlsType::Table)) {}
                if (after.type == XlsType::String && readText(after.data, 0, next))
                    giveRecord(d);
            }
            break;
        }
        default:
            break;
        }
    }
    return progress.at(span, span) ? FileResult::success() : ProgressPart::cancelledResult();
}

bool ReadXlsBinaryCells(const QString &path, QVector<SpreadsheetCell> &cells, const QLocale &locale)
{
    XlsBinaryBook book;
    return book.open(path, locale) && book.forEachCell([&cells](int col, int row, QStringView text) {
        cells.append({col, row, text.toString()});
    });
}
