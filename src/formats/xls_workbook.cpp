/*
 * Opens an old binary workbook far enough for its cells to be read. The workbook's stream is taken
 * out of its compound file, one pass over the global records fills the lists of sheets, names,
 * references, date styles and shared strings, and then the active sheet and the bounds of its
 * records are found. The BIFF version comes from the very first record and decides how the later
 * ones are laid out. The lookups by number at the end answer from the lists that pass filled, so
 * they mean nothing before it has run.
 */
#include "formats/xls_workbook.h"

#include "formats/compound_file.h"
#include "formats/spreadsheet_dates.h"
#include "formats/xls_records.h"

#include <QHash>

namespace {

// A text of the globals: 8-bit in the code page in old (BIFF5) files, where its count is a byte
// (byteCount) or two; a string with flags in BIFF8, its count a byte or two.
QString globalText(const XlsWorkbook &book, QByteArrayView d, qsizetype at, bool byteCount)
{
    if (at >= d.size())
        return QString();
    // The 8-bit form has no flags. A count larger than the bytes left is cut down to them: a count
    // of 10 with 6 bytes behind it gives 6 characters.
    if (!book.biff8()) {
        const qsizetype from = at + (byteCount ? 1 : 2);
        if (from > d.size())
            return QString();
        const qsizetype count = byteCount ? quint8(d[at]) : XlsU16(d, at);
        return book.text8(d.sliced(from, std::min(count, d.size() - from)));
    }
    // Must be a named variable: XlsContinued keeps a reference to the list, not a copy, so a
    // temporary would be gone before the string is read.
    const QVector<QByteArrayView> parts {d.sliced(at)};
    XlsContinued data(parts);
    QString text;
    // The answer is not looked at: a string that breaks off still gives the characters read before
    // the break.
    XlsReadString(data, byteCount, text);
    return text;
}

} // namespace

XlsWorkbook::Outcome XlsWorkbook::open(const QString &path, const ProgressPart &progress)
{
    m_damage = XlsDamage();
    CompoundFile file;
    const ProgressPart reading = progress.part(0, 0.2), assembling = progress.part(0.2, 0.3);
    // The stream is asked for only when the file has opened. Either step also fails when its
    // progress callback answers false, which is why cancelling is told apart from damage below.
    if (!file.open(path, MaxFileBytes, [&](qint64 done, qint64 total) { return reading.at(done, total); })
        || !file.stream({QStringLiteral("Workbook"), QStringLiteral("Book")}, MaxStreamBytes, m_stream,
                        [&](qint64 done, qint64 total) { return assembling.at(done, total); })) {
        m_damage = file.damage();
        return progress.cancelled() ? Outcome::Cancelled : Outcome::Incorrect;
    }
    const Outcome globals = readGlobals(progress.part(0.3, 1));
    if (globals != Outcome::Read)
        return globals;
    // On failure findActiveSheet has already set the damage through incorrect.
    return findActiveSheet() ? Outcome::Read : Outcome::Incorrect;
}

XlsWorkbook::Outcome XlsWorkbook::incorrect(XlsDamage::Kind kind, qint64 at, const QString &text)
{
    m_damage = XlsDamage {kind, at, 0, 0, text};
    return Outcome::Incorrect;
}

XlsWorkbook::Outcome XlsWorkbook::readGlobals(const ProgressPart &progress)
{
    const QByteArrayView stream = m_stream;
    qint64 pos = 0;
    XlsRecord record;
    if (!XlsNextRecord(stream, pos, record) || record.type != XlsType::Bof || record.data.size() < 2)
        return incorrect(XlsDamage::Kind::NotBiff);
    const quint16 version = XlsU16(record.data, 0);
    if (version != 0x0600 && version != 0x0500)
        return incorrect(XlsDamage::Kind::NotBiff);
    // Set before the loop, since globalText and name choose their layout by it.
    m_biff8 = version == 0x0600;
    m_sheets.clear();
    m_names.clear();
    m_references.clear();
    m_books.clear();
    // Both lists are matched only after the loop, so a style may come before the format it names.
    QHash<int, QString> formats; // declared number formats by their number
    QVector<quint16> styleFormats;
    for (;;) {
        const qint64 at = pos;
        // A stream may end without the globals' EOF record, in padding.
        if (!XlsNextRecord(stream, pos, record)) {
            // Four zero bytes read as an empty record of type 0, which the switch ignores, so long
            // padding is mostly walked through as records. With 10 zero bytes, two such records
            // pass and the last 2 bytes are checked here.
            if (!XlsOnlyPaddingFrom(stream, at))
                return incorrect(XlsDamage::Kind::GlobalsCut, at);
            break;
        }
        const QByteArrayView d = record.data;
        if (record.type == XlsType::Eof)
            break;
        switch (record.type) {
        case XlsType::FilePass:
            return Outcome::Encrypted;
        case XlsType::CodePage:
            if (d.size() >= 2 && !m_biff8)
                m_codePage = std::make_unique<XlsCodePage>(XlsU16(d, 0));
            break;
        case XlsType::DateMode:
            m_date1904 = d.size() >= 2 && XlsU16(d, 0) != 0;
            break;
        case XlsType::Format:
            // The count is one byte in BIFF5 and two in BIFF8, hence the last argument.
            if (d.size() >= 3)
                formats.insert(XlsU16(d, 0), globalText(*this, d, 2, !m_biff8));
            break;
        case XlsType::Xf:
            if (d.size() >= 4)
                styleFormats.append(XlsU16(d, 2));
            break;
        case XlsType::BoundSheet:
            if (d.size() >= 7)
                m_sheets.append({XlsU32(d, 0), globalText(*this, d, 6, true)});
            break;
        case XlsType::Window1:
            if (d.size() >= 12)
                m_activeTab = XlsU16(d, 10);
            break;
        case XlsType::Name:
            // Appended even when the record is too short and gives an empty name, because formulas
            // call names by their place in this list.
            m_names.append(name(d));
            break;
        case XlsType::SupBook:
            // This workbook's own: its sheets' count, then 01 04.
            m_books.append(Book {d.size() == 4 && XlsU16(d, 2) == 0x0401, {}});
            break;
        case XlsType::ExternName:
            // An external name belongs to the last SUPBOOK record before it.
            if (!m_books.isEmpty() && m_biff8 && d.size() > 6)
                m_books.back().names.append(globalText(*this, d, 6, true));
            break;
        case XlsType::ExternSheet:
            // The stated count is held to the entries that fit: 14 bytes hold (14 - 2) / 6 = 2,
            // whatever the count says. Sheet numbers are read as signed, so 0xFFFE becomes -2 and
            // referencedSheet turns it down.
            if (m_biff8 && d.size() >= 2)
                for (qsizetype i = 0, n = std::min<qsizetype>(XlsU16(d, 0), (d.size() - 2) / 6); i < n; ++i)
                    m_references.append(
                        {XlsU16(d, 2 + 6 * i), qint16(XlsU16(d, 4 + 6 * i)), qint16(XlsU16(d, 6 + 6 * i))});
            break;
        case XlsType::Sst: {
            if (!m_biff8)
                break;
            QVector<QByteArrayView> parts {d};
            qint64 next = pos;
            XlsRecord more;
            // next runs one record ahead, and pos follows only over CONTINUE records, so the first
            // record of another type is left for the main loop.
            while (XlsNextRecord(stream, next, more) && more.type == XlsType::Continue) {
                parts.append(more.data);
                pos = next;
            }
            const qint64 before = at;
            if (!m_shared.read(parts, [&](qint64 done) { return progress.at(before + done, stream.size()); }))
                return m_shared.cancelled() ? Outcome::Cancelled : incorrect(XlsDamage::Kind::SharedStrings, at);
            break;
        }
        default:
            break;
        }
    }
    // A format the file declares is a date by its code, whatever its number: writers number their
    // own formats as they please (Gnumeric's "£0.00" is format 51, a built-in date's number).
    m_dateStyles.clear();
    m_dateStyles.reserve(styleFormats.size());
    for (const quint16 id : std::as_const(styleFormats)) {
        const auto declared = formats.constFind(id);
        // A declared format is passed with number 0, so that its own number cannot decide.
        m_dateStyles.append(declared == formats.cend() ? SpreadsheetNumberFormatOf(id, QStringView())
                                                       : SpreadsheetNumberFormatOf(0, *declared));
    }
    return progress.at(pos, stream.size()) ? Outcome::Read : Outcome::Cancelled;
}

XlsWorkbook::Name XlsWorkbook::name(QByteArrayView d) const
{
    // Its options, a key, the counts of its text's characters and of its tokens, where it applies,
    // four counts of texts of menus and help, then its text (BIFF8: after a byte of flags) and its tokens.
    if (d.size() < 14)
        return {};
    const qsizetype characters = quint8(d[3]), tokens = XlsU16(d, 4);
    qsizetype at = 14;
    Name name;
    if (m_biff8) {
        if (at >= d.size())
            return {};
        const bool wide = d[at] & 1;
        const qsizetype bytes = std::min(characters * (wide ? 2 : 1), d.size() - at - 1);
        const QByteArrayView chars = d.sliced(at + 1, bytes);
        if (wide)
            for (qsizetype i = 0; i + 2 <= bytes; i += 2)
                name.text += QChar(XlsU16(chars, i));
        else
            name.text = QString::fromLatin1(chars);
        // Moves by the stated length, not the one cut to fit: 3 wide characters lead to 14 + 1 + 6
        // = 21. When the text itself was cut short, this lands past the end and the name is left
        // without tokens.
        at += 1 + characters * (wide ? 2 : 1);
    } else {
        name.text = text8(d.sliced(at, std::min(characters, d.size() - at)));
        at += characters;
    }
    if (at + tokens <= d.size())
        name.tokens = d.sliced(at, tokens);
    return name;
}

QString XlsWorkbook::nameText(int name) const
{
    return name >= 1 && name <= m_names.size() ? m_names[name - 1].text : QString();
}

QByteArrayView XlsWorkbook::nameTokens(int name) const
{
    return name >= 1 && name <= m_names.size() ? m_names[name - 1].tokens : QByteArrayView();
}

int XlsWorkbook::referencedSheet(int reference) const
{
    if (reference < 0 || reference >= m_references.size())
        return -1;
    const Reference &r = m_references[reference];
    const bool own = r.book >= 0 && r.book < m_books.size() && m_books[r.book].own;
    // Only a reference to a single existing sheet of this workbook gives a number; a range of
    // sheets gives -1.
    return own && r.firstSheet == r.lastSheet && r.firstSheet >= 0 && r.firstSheet < m_sheets.size() ? r.firstSheet
                                                                                                     : -1;
}

QString XlsWorkbook::externalNameText(int reference, int name) const
{
    if (reference < 0 || reference >= m_references.size())
        return QString();
    const int book = m_references[reference].book;
    if (book < 0 || book >= m_books.size() || name < 1 || name > m_books[book].names.size())
        return QString();
    return m_books[book].names[name - 1];
}

bool XlsWorkbook::findActiveSheet()
{
    if (m_sheets.isEmpty()) {
        incorrect(XlsDamage::Kind::NoSheet);
        return false;
    }
    // Each sheet's records end where the next sheet's begin, else at the stream's end.
    for (Sheet &sheet : m_sheets) {
        // Sheets need not lie in the stream in tab order, so all are compared. Positions 500, 2000
        // and 900 in a stream of 3000 bytes give the ends 900, 3000 and 2000.
        sheet.end = m_stream.size();
        for (const Sheet &other : std::as_const(m_sheets))
            if (other.position > sheet.position)
                sheet.end = std::min<qint64>(sheet.end, other.position);
    }
    // A tab number beyond the sheets falls back to the first one.
    m_activeSheet = m_activeTab < m_sheets.size() ? m_activeTab : 0;
    const Sheet &active = m_sheets[m_activeSheet];
    m_activeName = active.name;
    m_sheetStart = active.position;
    m_sheetEnd = active.end;
    qint64 pos = m_sheetStart;
    XlsRecord record;
    if (!XlsNextRecord(m_stream, pos, record) || record.type != XlsType::Bof) {
        incorrect(XlsDamage::Kind::SheetMissing, m_sheetStart, m_activeName);
        return false;
    }
    // The sheet's dimensions, before its cells; embedded substreams (charts) passed over.
    for (int depth = 1; depth > 0 && XlsNextRecord(m_stream, pos, record);) {
        // The sheet's own BOF is already read, so depth starts at 1. A chart's BOF raises it to 2,
        // and its dimensions are not taken for the sheet's.
        if (record.type == XlsType::Bof) {
            ++depth;
        } else if (record.type == XlsType::Eof) {
            --depth;
        } else if (depth == 1 && record.type == XlsType::Dimension) {
            const QByteArrayView d = record.data;
            // BIFF8 keeps rows in four bytes, BIFF5 in two, which moves the columns from offset 6
            // to 10.
            if (m_biff8 && d.size() >= 12) {
                m_declaredRows = XlsU32(d, 4);
                m_declaredColumns = XlsU16(d, 10);
            } else if (!m_biff8 && d.size() >= 8) {
                m_declaredRows = XlsU16(d, 2);
                m_declaredColumns = XlsU16(d, 6);
            }
            break;
        }
    }
    // A sheet without usable dimensions is still accepted.
    return true;
}
