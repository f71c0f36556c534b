#include "shell/xls_biff_scan.h"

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
                  FilePass = 0x002F;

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
