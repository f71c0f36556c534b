#include "formats/xls_biff_scan.h"

#include "platform/textcodec.h"

#include <QFile>
#include <QVector>

#include <cstring>

namespace {

constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 MaxRegularSector = 0xFFFFFFFA;
constexpr qint64 MaxStream = 256ll * 1024 * 1024;

quint16 u16(const QByteArray &b, qint64 at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

quint32 u32(const QByteArray &b, qint64 at)
{
    return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
}

// The compound file held in memory: its sectors, allocation tables and directory.
class CompoundFile {
public:
    explicit CompoundFile(QByteArray data) : m_data(std::move(data)) {}

    bool load()
    {
        if (m_data.size() < 512 || !m_data.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
            return false;
        const int shift = u16(m_data, 0x1E);
        const int miniShift = u16(m_data, 0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return false;
        m_sector = 1 << shift;
        m_miniSector = 1 << miniShift;
        m_cutoff = u32(m_data, 0x38);
        // The sectors of the allocation table: 109 in the header, the rest in the DIFAT chain.
        QVector<quint32> fatSectors;
        const quint32 fatCount = u32(m_data, 0x2C);
        for (int i = 0; i < 109 && quint32(fatSectors.size()) < fatCount; ++i)
            fatSectors << u32(m_data, 0x4C + 4 * i);
        quint32 difat = u32(m_data, 0x44);
        for (quint32 guard = 0; difat <= MaxRegularSector && quint32(fatSectors.size()) < fatCount; ++guard) {
            if (guard > sectorCount() || !sectorValid(difat))
                return false;
            const qint64 at = offset(difat);
            const int entries = m_sector / 4 - 1;
            for (int i = 0; i < entries && quint32(fatSectors.size()) < fatCount; ++i)
                fatSectors << u32(m_data, at + 4 * i);
            difat = u32(m_data, at + 4 * entries);
        }
        for (quint32 s : std::as_const(fatSectors)) {
            if (!sectorValid(s))
                return false;
            for (int i = 0; i < m_sector / 4; ++i)
                m_fat << u32(m_data, offset(s) + 4 * i);
        }
        QByteArray directory;
        if (!chain(u32(m_data, 0x30), -1, directory))
            return false;
        // Each entry's name length: freexl decodes every name into a buffer of the 64 bytes a name
        // may take, with the length the file gives.
        for (qint64 at = 0; at + 128 <= directory.size(); at += 128)
            if (u16(directory, at + 0x40) > 64)
                return false;
        m_directory = directory;
        QByteArray miniFat;
        if (u32(m_data, 0x40) > 0 && !chain(u32(m_data, 0x3C), -1, miniFat))
            return false;
        for (qint64 i = 0; i + 4 <= miniFat.size(); i += 4)
            m_miniFat << u32(miniFat, i);
        return m_directory.size() >= 128;
    }

    // The stream of the first directory entry with one of the names (letter case ignored).
    bool stream(const QStringList &names, QByteArray &out)
    {
        for (qint64 at = 0; at + 128 <= m_directory.size(); at += 128) {
            const int nameBytes = u16(m_directory, at + 0x40);
            if (quint8(m_directory[at + 0x42]) != 2 || nameBytes < 2 || nameBytes > 64)
                continue;
            const QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(m_directory.constData() + at),
                                                    nameBytes / 2 - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                continue;
            const quint64 size = quint64(u32(m_directory, at + 0x78)) | quint64(u32(m_directory, at + 0x7C)) << 32;
            if (size > quint64(MaxStream))
                return false;
            const quint32 start = u32(m_directory, at + 0x74);
            if (size < m_cutoff)
                return miniChain(start, qint64(size), out);
            return chain(start, qint64(size), out);
        }
        return false;
    }

private:
    quint32 sectorCount() const { return quint32(m_data.size() / m_sector); }
    bool sectorValid(quint32 s) const
    {
        return s <= MaxRegularSector && qint64(s + 1) * m_sector + m_sector <= m_data.size();
    }
    qint64 offset(quint32 s) const { return qint64(s + 1) * m_sector; }

    // A chain of regular sectors; size -1 reads to the chain's end.
    bool chain(quint32 s, qint64 size, QByteArray &out) const
    {
        out.clear();
        for (quint32 guard = 0; s != EndOfChain; ++guard) {
            if (guard > quint32(m_fat.size()) || !sectorValid(s) || s >= quint32(m_fat.size()))
                return false;
            out.append(m_data.constData() + offset(s), m_sector);
            if (size >= 0 && out.size() >= size)
                break;
            s = m_fat[s];
        }
        if (size >= 0) {
            if (out.size() < size)
                return false;
            out.truncate(size);
        }
        return true;
    }

    bool miniChain(quint32 s, qint64 size, QByteArray &out)
    {
        if (m_miniStream.isNull()) {
            const quint64 rootSize = u32(m_directory, 0x78);
            if (!chain(u32(m_directory, 0x74), qint64(rootSize), m_miniStream))
                return false;
        }
        out.clear();
        for (quint32 guard = 0; out.size() < size; ++guard) {
            if (guard > quint32(m_miniFat.size()) || s >= quint32(m_miniFat.size())
                || qint64(s + 1) * m_miniSector > m_miniStream.size())
                return false;
            out.append(m_miniStream.constData() + qint64(s) * m_miniSector, m_miniSector);
            s = m_miniFat[s];
        }
        out.truncate(size);
        return true;
    }

    QByteArray m_data;
    int m_sector = 512;
    int m_miniSector = 64;
    quint32 m_cutoff = 4096;
    QVector<quint32> m_fat, m_miniFat;
    QByteArray m_directory, m_miniStream;
};

struct Record {
    quint16 type = 0;
    QByteArray data;
};

// The record at pos; false past the stream's end or on a record that overruns it.
bool recordAt(const QByteArray &stream, qint64 &pos, Record &record)
{
    if (pos + 4 > stream.size())
        return false;
    record.type = u16(stream, pos);
    const quint16 length = u16(stream, pos + 2);
    if (pos + 4 + length > stream.size())
        return false;
    record.data = stream.mid(pos + 4, length);
    pos += 4 + length;
    return true;
}

constexpr quint16 Bof = 0x0809, Eof = 0x000A, BoundSheet = 0x0085, Window1 = 0x003D, BoolErr = 0x0205, Formula = 0x0006,
                  FilePass = 0x002F, Sst = 0x00FC, Continue = 0x003C, Label = 0x0204, LabelSst = 0x00FD,
                  RString = 0x00D6, String = 0x0207, Format = 0x041E;

// The bytes a BIFF8 unicode string takes from its flags byte at d[at] on (the flags byte itself not
// counted); -1 when the flags, run count or extension size are not within d.
qint64 unicodeStringBody(const QByteArray &d, qint64 at, qint64 chars)
{
    if (at >= d.size())
        return -1;
    const quint8 flags = quint8(d[at]);
    qint64 need = 1;
    qint64 runs = 0, ext = 0;
    if (flags & 0x08) {
        if (at + need + 2 > d.size())
            return -1;
        runs = u16(d, at + need);
        need += 2;
    }
    if (flags & 0x04) {
        if (at + need + 4 > d.size())
            return -1;
        ext = u32(d, at + need);
        need += 4;
    }
    return need + chars * ((flags & 1) ? 2 : 1) + runs * 4 + ext - 1;
}

// Whether a string whose character count is the u16 (or, with byteCount, u8) at lengthAt fits its
// record: BIFF8 strings have their flags byte right after the count.
bool stringFits(const QByteArray &d, qint64 lengthAt, bool byteCount, bool biff8)
{
    const qint64 after = lengthAt + (byteCount ? 1 : 2);
    if (after > d.size())
        return false;
    const qint64 chars = byteCount ? quint8(d[lengthAt]) : u16(d, lengthAt);
    if (!biff8)
        return after + chars <= d.size();
    const qint64 body = unicodeStringBody(d, after, chars);
    return body >= 0 && after + 1 + body <= d.size();
}

// The shared-string table: its strings run through the SST record and the CONTINUE records after
// it; a string's characters may break at a record's end, and go on after a new flags byte. Answers
// the number of strings, or -1 when one does not fit.
class SharedStrings {
public:
    explicit SharedStrings(const QVector<QByteArray> &parts) : m_parts(parts) {}

    qint64 count()
    {
        if (m_parts.isEmpty() || m_parts[0].size() < 8)
            return -1;
        const qint64 unique = u32(m_parts[0], 4);
        m_at = 8;
        for (qint64 i = 0; i < unique; ++i) {
            quint8 lengthBytes[2], flags = 0;
            if (!take(lengthBytes, 2) || !take(&flags, 1))
                return -1;
            qint64 chars = lengthBytes[0] | lengthBytes[1] << 8;
            qint64 runs = 0, ext = 0;
            if (flags & 0x08) {
                quint8 b[2];
                if (!take(b, 2))
                    return -1;
                runs = b[0] | b[1] << 8;
            }
            if (flags & 0x04) {
                quint8 b[4];
                if (!take(b, 4))
                    return -1;
                ext = qint64(b[0]) | qint64(b[1]) << 8 | qint64(b[2]) << 16 | qint64(b[3]) << 24;
            }
            bool wide = flags & 1;
            while (chars > 0) {
                if (m_at >= m_parts[m_part].size()) {
                    // The characters go on in the next record, after a flags byte of their own.
                    if (++m_part >= m_parts.size() || m_parts[m_part].isEmpty())
                        return -1;
                    wide = quint8(m_parts[m_part][0]) & 1;
                    m_at = 1;
                    continue;
                }
                const qint64 width = wide ? 2 : 1;
                const qint64 fit = std::min<qint64>(chars, (m_parts[m_part].size() - m_at) / width);
                if (fit == 0)
                    return -1; // a character broken by the record's end
                m_at += fit * width;
                chars -= fit;
            }
            if (!skip(runs * 4 + ext))
                return -1;
        }
        return unique;
    }

private:
    bool take(quint8 *out, int n)
    {
        for (int i = 0; i < n; ++i) {
            while (m_at >= m_parts[m_part].size()) {
                if (++m_part >= m_parts.size())
                    return false;
                m_at = 0;
            }
            out[i] = quint8(m_parts[m_part][m_at++]);
        }
        return true;
    }
    bool skip(qint64 n)
    {
        while (n > 0) {
            if (m_at >= m_parts[m_part].size()) {
                if (++m_part >= m_parts.size())
                    return false;
                m_at = 0;
                continue;
            }
            const qint64 step = std::min<qint64>(n, m_parts[m_part].size() - m_at);
            m_at += step;
            n -= step;
        }
        return true;
    }

    const QVector<QByteArray> &m_parts;
    qsizetype m_part = 0;
    qint64 m_at = 0;
};

constexpr quint16 Dimension = 0x0200, Number = 0x0203, Rk = 0x027E, MulRk = 0x00BD, Blank = 0x0201, MulBlank = 0x00BE,
                  Xf = 0x00E0, DateMode = 0x0022, CodePage = 0x0042;

// The least size the .xls library reads of a record of the type without looking at its length (0
// for types it does not read that way).
qint64 leastSize(quint16 type, bool biff8)
{
    switch (type) {
    case Bof:
        return biff8 ? 16 : 8;
    case Dimension:
        return biff8 ? 14 : 10;
    case Number:
        return 14;
    case Rk:
        return 10;
    case MulRk:
        return 12;
    case Blank:
        return 6;
    case MulBlank:
        return 8;
    case BoolErr:
        return 8;
    case Formula:
        return 20;
    case LabelSst:
        return 10;
    case Label:
    case RString:
        return biff8 ? 9 : 8;
    case Xf:
        return biff8 ? 20 : 16;
    case DateMode:
    case CodePage:
        return 2;
    case BoundSheet:
        return biff8 ? 8 : 7;
    case Sst:
        return 8;
    case String:
        return biff8 ? 3 : 2;
    case Format:
        return biff8 ? 5 : 3;
    // Cell records of the oldest formats, which the library reads in any stream.
    case 0x0001:
        return 7;
    case 0x0002:
        return 9;
    case 0x0003:
        return 15;
    case 0x0004:
        return 8;
    case 0x0005:
        return 9;
    case 0x0007:
        return 1;
    default:
        return 0;
    }
}

// Whether a cell record's row and columns lie within the sheet's declared dimensions (the library
// keeps a sheet's cells in an array of that size).
bool cellInside(const Record &record, qint64 rows, qint64 cols)
{
    const QByteArray &d = record.data;
    const qint64 row = u16(d, 0), col = u16(d, 2);
    qint64 lastCol = col;
    if (record.type == MulRk || record.type == MulBlank)
        lastCol = u16(d, d.size() - 2);
    return row < rows && col <= lastCol && lastCol < cols;
}

// Every text the .xls library decodes, checked against its record before the library sees the
// file: cell labels, shared strings with their continuations, formula text results, number formats
// and sheet names, in every sheet. The record walk must reach the stream's last record, every record
// must hold what the library reads of it, a label may only name a shared string that exists, and a
// cell must lie within its sheet's dimensions.
bool stringsFit(const QByteArray &stream, bool biff8, XlsBiffFacts &facts)
{
    qint64 pos = 0;
    qint64 shared = -1;
    qint64 rows = -1, cols = -1; // of the sheet being read; -1 before its dimensions
    Record record;
    while (pos < stream.size()) {
        if (!recordAt(stream, pos, record)) {
            // Padding after the last record is allowed; a record cut short is not.
            for (qint64 i = pos; i < stream.size(); ++i)
                if (stream[i] != 0)
                    return false;
            return true;
        }
        const QByteArray &d = record.data;
        if (d.size() < leastSize(record.type, biff8))
            return false;
        switch (record.type) {
        case Bof:
            rows = cols = -1;
            break;
        case Dimension: {
            // A sheet of these formats has at most 65,536 rows and 256 columns.
            const qint64 firstRow = biff8 ? u32(d, 0) : u16(d, 0), firstCol = u16(d, biff8 ? 8 : 4);
            rows = biff8 ? u32(d, 4) : u16(d, 2);
            cols = u16(d, biff8 ? 10 : 6);
            if (rows > 65536 || cols > 256 || firstRow > rows || firstCol > cols)
                return false;
            if (rows * cols > facts.largestSheetCells) {
                facts.largestSheetCells = rows * cols;
                facts.largestSheetRows = rows;
                facts.largestSheetColumns = cols;
            }
            break;
        }
        case Number:
        case Rk:
        case MulRk:
        case Blank:
        case MulBlank:
        case BoolErr:
        case Formula:
            if (!cellInside(record, rows, cols))
                return false;
            break;
        case Sst: {
            QVector<QByteArray> parts {d};
            qint64 next = pos;
            Record more;
            while (recordAt(stream, next, more) && more.type == Continue) {
                parts.append(more.data);
                pos = next;
            }
            if (!biff8)
                break;
            shared = SharedStrings(parts).count();
            if (shared < 0)
                return false;
            break;
        }
        case Label:
        case RString:
            if (!cellInside(record, rows, cols) || !stringFits(d, 6, false, biff8))
                return false;
            break;
        case LabelSst:
            if (!cellInside(record, rows, cols) || qint64(u32(d, 6)) >= shared)
                return false;
            break;
        case String:
            if (!stringFits(d, 0, false, biff8))
                return false;
            break;
        case Format:
            if (!stringFits(d, 2, !biff8, biff8))
                return false;
            break;
        case BoundSheet:
            if (!stringFits(d, 6, true, biff8))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

struct Sheet {
    quint32 position;
    QString name;
};

// A sheet's name in a BOUNDSHEET record: 8-bit in BIFF5, compressed or UTF-16 in BIFF8.
QString sheetName(const QByteArray &d, bool biff8)
{
    if (d.size() < 7)
        return QString();
    const int count = quint8(d[6]);
    if (!biff8)
        return TextCodec::decodeWindows1252(
            QByteArrayView(d.constData() + 7, std::min<qsizetype>(count, d.size() - 7)));
    if (d.size() < 8)
        return QString();
    if (quint8(d[7]) & 1) {
        const qsizetype chars = std::min<qsizetype>(count, (d.size() - 8) / 2);
        QString name(chars, Qt::Uninitialized);
        for (qsizetype i = 0; i < chars; ++i)
            name[i] = QChar(u16(d, 8 + 2 * i));
        return name;
    }
    return QString::fromLatin1(d.constData() + 8, std::min<qsizetype>(count, d.size() - 8));
}

void noteCell(XlsBiffFacts &facts, const QByteArray &d, bool fromFormula)
{
    const unsigned row = u16(d, 0), col = u16(d, 2);
    int value = 0;
    bool error = false;
    if (fromFormula) {
        // A formula's last result: a boolean or an error when its top bytes are FF FF.
        if (d.size() < 14 || u16(d, 12) != 0xFFFF || (d[6] != 1 && d[6] != 2))
            return;
        value = quint8(d[8]);
        error = d[6] == 2;
    } else {
        if (d.size() < 8)
            return;
        value = quint8(d[6]);
        error = d[7] != 0;
    }
    facts.specialCells.insert(XlsCellKey(row, col), error   ? QString()
                                                    : value ? QStringLiteral("TRUE")
                                                            : QStringLiteral("FALSE"));
}

} // namespace

bool ScanXlsBiff(const QString &path, XlsBiffFacts &facts)
{
    facts = XlsBiffFacts();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxStream * 2)
        return false;
    CompoundFile compound(file.readAll());
    QByteArray stream;
    if (!compound.load() || !compound.stream({QStringLiteral("Workbook"), QStringLiteral("Book")}, stream))
        return false;

    qint64 pos = 0;
    Record record;
    if (!recordAt(stream, pos, record) || record.type != Bof || record.data.size() < 2)
        return false;
    const bool biff8 = u16(record.data, 0) == 0x0600;
    if (!stringsFit(stream, biff8, facts))
        return false;
    QVector<Sheet> sheets;
    int activeTab = 0;
    while (recordAt(stream, pos, record) && record.type != Eof) {
        if (record.type == FilePass)
            return false;
        if (record.type == BoundSheet && record.data.size() >= 6)
            sheets.append({u32(record.data, 0), sheetName(record.data, biff8)});
        else if (record.type == Window1 && record.data.size() >= 12)
            activeTab = u16(record.data, 10);
    }
    if (sheets.isEmpty())
        return false;
    const Sheet &active = sheets[activeTab < sheets.size() ? activeTab : 0];
    facts.activeSheet = active.name;

    // The active sheet's records, embedded substreams (charts) passed over.
    pos = active.position;
    int depth = 0;
    while (recordAt(stream, pos, record)) {
        if (record.type == Bof) {
            ++depth;
        } else if (record.type == Eof) {
            if (--depth <= 0)
                break;
        } else if (depth == 1 && (record.type == BoolErr || record.type == Formula)) {
            noteCell(facts, record.data, record.type == Formula);
        }
    }
    return true;
}
