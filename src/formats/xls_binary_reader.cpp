#include "formats/xls_binary_reader.h"

#include "formats/import_limits.h"
#include "formats/spreadsheet_dates.h"
#include "formats/spreadsheet_file.h"
#include "formats/xls_records.h"
#include "platform/language_text.h"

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
    switch (m_book.open(path, progress)) {
    case XlsWorkbook::Outcome::Read:
        break;
    case XlsWorkbook::Outcome::Encrypted:
        return FileResult::failure(XlsEncryptedMessage());
    case XlsWorkbook::Outcome::Cancelled:
        return ProgressPart::cancelledResult();
    case XlsWorkbook::Outcome::Incorrect:
        return FileResult::failure(QString::fromLatin1(IncorrectXlsFile));
    }
    return FileResult::success();
}

bool XlsBinaryBook::forEachCell(const std::function<void(int col, int row, QStringView text)> &cell,
                                const ProgressPart &progress) const
{
    const QByteArrayView stream = m_book.stream();
    const bool biff8 = m_book.biff8();
    const qint64 start = m_book.sheetStart(), span = std::max<qint64>(m_book.sheetEnd() - start, 1);
    QString text; // reused by every cell
    const auto number = [&](double value, quint16 xf) {
        text = SpreadsheetStyledNumberText(value, m_book.styleKind(xf), m_book.date1904(), m_locale);
        if (text.isEmpty())
            text = SpreadsheetNumberText(value);
    };
    // A text of a cell: at d[at], with the CONTINUE records after the record when it goes on there.
    const auto readText = [&](QByteArrayView d, qsizetype at, qint64 next) {
        text.resize(0);
        if (!biff8) {
            if (at + 2 > d.size())
                return false;
            const qsizetype count = XlsU16(d, at);
            if (at + 2 + count > d.size())
                return false;
            text = m_book.text8(d.sliced(at + 2, count));
            return true;
        }
        if (at > d.size())
            return false;
        QVector<QByteArrayView> parts {d.sliced(at)};
        XlsRecord more;
        while (XlsNextRecord(stream, next, more) && more.type == XlsType::Continue)
            parts.append(more.data);
        XlsContinued data(parts);
        return XlsReadString(data, false, text);
    };
    // A cell beyond a sheet's columns (which a damaged record may name) is passed over.
    const auto give = [&](int col, int row, QStringView shown) {
        if (!shown.isEmpty() && col < SpreadsheetMaxCols)
            cell(col, row, shown);
    };
    const auto giveRecord = [&](QByteArrayView d) { give(XlsU16(d, 2), XlsU16(d, 0), text); };

    qint64 pos = start;
    XlsRecord record;
    if (!XlsNextRecord(stream, pos, record) || record.type != XlsType::Bof)
        return false;
    int depth = 1;
    for (int records = 0; depth > 0; ++records) {
        if (records % RecordsPerPace == 0 && !progress.at(pos - start, span))
            return false;
        const qint64 at = pos;
        if (!XlsNextRecord(stream, pos, record))
            return XlsOnlyPaddingFrom(stream, at);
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
                return false;
            number(XlsDouble(d, 6), XlsU16(d, 4));
            giveRecord(d);
            break;
        case XlsType::Rk:
            if (d.size() < 10)
                return false;
            number(rkValue(XlsU32(d, 6)), XlsU16(d, 4));
            giveRecord(d);
            break;
        case XlsType::MulRk: {
            if (d.size() < 12)
                return false;
            const int row = XlsU16(d, 0), first = XlsU16(d, 2);
            for (qsizetype i = 0, n = (d.size() - 6) / 6; i < n; ++i) {
                number(rkValue(XlsU32(d, 4 + 6 * i + 2)), XlsU16(d, 4 + 6 * i));
                give(int(first + i), row, text);
            }
            break;
        }
        case XlsType::Label:
        case XlsType::RString:
            if (d.size() < 8 || !readText(d, 6, pos))
                return false;
            giveRecord(d);
            break;
        case XlsType::LabelSst: {
            if (d.size() < 10)
                return false;
            const qint64 index = XlsU32(d, 6);
            const XlsSharedStrings &shared = m_book.sharedStrings();
            if (index >= shared.size())
                return false;
            give(XlsU16(d, 2), XlsU16(d, 0), shared.at(index));
            break;
        }
        case XlsType::BoolErr:
            // A boolean as TRUE or FALSE; an error cell is passed over.
            if (d.size() < 8)
                return false;
            if (d[7] == 0) {
                text = d[6] ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                giveRecord(d);
            }
            break;
        case XlsType::Formula:
            // A formula gives the result the file keeps when it is a boolean (its last two bytes
            // FF FF, a 1 first); its other results are not read: LibreOffice keeps 0 as the result of
            // a text formula and works it out again when it reads the file.
            if (d.size() < 14)
                return false;
            if (XlsU16(d, 12) == 0xFFFF && d[6] == 1) {
                text = d[8] ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                giveRecord(d);
            }
            break;
        default:
            break;
        }
    }
    return progress.at(span, span);
}

bool ReadXlsBinaryCells(const QString &path, QVector<SpreadsheetCell> &cells, const QLocale &locale)
{
    XlsBinaryBook book;
    return book.open(path, locale) && book.forEachCell([&cells](int col, int row, QStringView text) {
        cells.append({col, row, text.toString()});
    });
}
