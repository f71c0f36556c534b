#include "formats/compound_file.h"

#include <QFile>
#include <QtEndian>

#include <limits>
#include <vector>

namespace {

constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 MaxRegularSector = 0xFFFFFFFA;
constexpr int HeaderBytes = 512;
constexpr int EntryBytes = 128;
// The sectors of the allocation table the header lists; the rest are listed in a chain of sectors
// of their own, each ending with the next one's number.
constexpr int HeaderTableSectors = 109;
// Bytes read, and sectors put together, between two calls of the pace.
constexpr qint64 BytesPerPace = qint64(4) << 20;
constexpr qint64 SectorsPerPace = 512;

quint16 u16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 u32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

// Whether the directory entry e is a stream named name (letter case ignored).
bool isStreamNamed(const char *e, const QString &name)
{
    const int nameBytes = u16(e + 0x40);
    if (quint8(e[0x42]) != 2 || nameBytes != 2 * (name.size() + 1) || nameBytes > 64)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (QChar(u16(e + 2 * i)).toCaseFolded() != name[i].toCaseFolded())
            return false;
    return true;
}

// The size a directory entry e declares: files of 512-byte sectors keep only 32 bits of it, the high
// ones may hold anything.
quint64 entrySize(const char *e, int sectorBytes)
{
    quint64 size = u32(e + 0x78);
    if (sectorBytes > 512)
        size |= quint64(u32(e + 0x7C)) << 32;
    return size;
}

} // namespace

bool CompoundFile::fail(XlsDamage::Kind kind, qint64 at, qint64 held, qint64 declared)
{
    m_damage = XlsDamage {kind, at, held, declared, {}};
    return false;
}

bool CompoundFile::open(const QString &path, qint64 maxFileBytes, const Pace &pace)
{
    using Kind = XlsDamage::Kind;
    m_damage = XlsDamage();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_damage = XlsDamage {Kind::Unreadable, 0, 0, 0, file.errorString()};
        return false;
    }
    m_size = file.size();
    if (m_size > maxFileBytes)
        return fail(Kind::FileTooLarge, 0, maxFileBytes, m_size);
    m_read = QByteArray(m_size, Qt::Uninitialized);
    // A file cut short by another program while it is read is read as far as it goes.
    for (qint64 done = 0; done < m_size;) {
        const qint64 read = file.read(m_read.data() + done, std::min(m_size - done, BytesPerPace));
        if (read <= 0) {
            m_size = done;
            m_read.truncate(done);
            break;
        }
        done += read;
        // No compound file is read any further than its signature.
        if (done >= 8 && done - read < 8
            && QByteArray::fromRawData(m_read.constData(), 8) != QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
            return fail(Kind::NoWorkbookFile);
        if (pace && !pace(done, m_size))
            return false;
    }
    m_data = m_read.constData();
    if (m_size < 8)
        return fail(Kind::NoWorkbookFile);
    if (m_size < HeaderBytes)
        return fail(Kind::HeaderCut);
    const int shift = u16(at(0x1E));
    const int miniShift = u16(at(0x20));
    if ((shift != 9 && shift != 12) || miniShift != 6)
        return fail(Kind::SectorSizes);
    m_sector = 1 << shift;
    m_miniSector = 1 << miniShift;
    m_cutoff = u32(at(0x38));
    // The header fills the first sector.
    if (m_size < m_sector)
        return fail(Kind::HeaderCut);
    const quint32 sectors = sectorCount();

    // The sectors of the allocation table: each listed once, within the file. A sector listed as
    // free stands for a sector of the table that lists only free sectors.
    const quint32 tableCount = u32(at(0x2C));
    if (tableCount > sectors)
        return fail(Kind::TableTooLarge, 0, sectors, tableCount);
    std::vector<bool> ofTable(sectors);
    QVector<quint32> tableSectors;
    tableSectors.reserve(tableCount);
    const auto list = [&](quint32 s) {
        if (s != FreeSector) {
            if (s >= sectors)
                return fail(Kind::BeyondEnd, s, sectors);
            if (ofTable[s])
                return fail(Kind::TableTwice, s);
            ofTable[s] = true;
        }
        tableSectors << s;
        return true;
    };
    for (int i = 0; i < HeaderTableSectors && quint32(tableSectors.size()) < tableCount; ++i)
        if (!list(u32(at(0x4C + 4 * i))))
            return false;
    const int perSector = m_sector / 4;
    for (quint32 next = u32(at(0x44)); next <= MaxRegularSector && quint32(tableSectors.size()) < tableCount;) {
        if (next >= sectors)
            return fail(Kind::BeyondEnd, next, sectors);
        if (ofTable[next])
            return fail(Kind::Loop, next);
        ofTable[next] = true;
        const char *listing = at(offset(next));
        for (int i = 0; i < perSector - 1 && quint32(tableSectors.size()) < tableCount; ++i)
            if (!list(u32(listing + 4 * i)))
                return false;
        next = u32(listing + 4 * (perSector - 1));
    }
    // Entries for sectors beyond the file's end would name nothing a chain may visit.
    const qint64 entries = std::min<qint64>(qint64(tableSectors.size()) * perSector, sectors);
    m_fat.clear();
    m_fat.reserve(entries);
    for (const quint32 s : std::as_const(tableSectors))
        for (int i = 0; i < perSector && m_fat.size() < entries; ++i)
            m_fat << (s == FreeSector ? FreeSector : u32(at(offset(s) + 4 * i)));

    m_directory.clear();
    return walk(u32(at(0x30)), [this](quint32 s) {
        m_directory << s;
        return true;
    });
}

bool CompoundFile::walk(quint32 first, const std::function<bool(quint32 sector)> &take)
{
    const quint32 sectors = sectorCount();
    std::vector<bool> seen(sectors);
    for (quint32 s = first; s <= MaxRegularSector;) {
        if (s >= sectors)
            return fail(XlsDamage::Kind::BeyondEnd, s, sectors);
        if (seen[s])
            return fail(XlsDamage::Kind::Loop, s);
        seen[s] = true;
        if (!take(s))
            break;
        // A sector the table holds no entry for ends its chain.
        s = s < quint32(m_fat.size()) ? m_fat[s] : EndOfChain;
    }
    return true;
}

bool CompoundFile::regularStream(quint32 first, qint64 size, QByteArray &out, const Pace &pace)
{
    out.clear();
    out.reserve(size);
    qint64 sectors = 0;
    bool stopped = false;
    if (size > 0 && !walk(first, [&](quint32 s) {
            out.append(at(offset(s)), std::min<qint64>(m_sector, size - out.size()));
            if (pace && ++sectors % SectorsPerPace == 0 && !pace(out.size(), size)) {
                stopped = true;
                return false;
            }
            return out.size() < size;
        }))
        return false;
    return !stopped;
}

bool CompoundFile::miniStream(quint32 first, qint64 size, QByteArray &out, const Pace &pace)
{
    using Kind = XlsDamage::Kind;
    // The mini stream is the stream of the root entry, the directory's first, in regular sectors; the
    // chains of its mini sectors are in the mini table, a chain of regular sectors too. A mini stream
    // whose sectors end early is read as far as they go: what it holds is what the chains may name.
    const char *root = at(offset(m_directory.first()));
    const quint64 declared = entrySize(root, m_sector);
    if (declared > quint64(m_size))
        return fail(Kind::MiniStreamBeyondFile, 0, m_size,
                    qint64(std::min<quint64>(declared, std::numeric_limits<qint64>::max())));
    QByteArray container;
    if (!regularStream(u32(root + 0x74), qint64(declared), container, pace))
        return false;
    QVector<quint32> miniTable;
    if (!walk(u32(at(0x3C)), [&](quint32 s) {
            for (int i = 0; i < m_sector / 4; ++i)
                miniTable << u32(at(offset(s) + 4 * i));
            return true;
        }))
        return false;
    const quint32 miniSectors = quint32(container.size() / m_miniSector);
    std::vector<bool> seen(miniSectors);
    out.clear();
    out.reserve(size);
    for (quint32 s = first, taken = 1; out.size() < size; ++taken) {
        if (s > MaxRegularSector)
            return fail(Kind::StreamCut, 0, out.size(), size);
        if (s >= miniSectors)
            return fail(Kind::MiniBeyondEnd, s, miniSectors);
        if (seen[s])
            return fail(Kind::MiniLoop, s);
        seen[s] = true;
        out.append(container.constData() + qint64(s) * m_miniSector, std::min<qint64>(m_miniSector, size - out.size()));
        if (pace && taken % (SectorsPerPace * 8) == 0 && !pace(out.size(), size))
            return false;
        s = s < quint32(miniTable.size()) ? miniTable[s] : EndOfChain;
    }
    return true;
}

bool CompoundFile::stream(const QStringList &names, qint64 maxBytes, QByteArray &out, const Pace &pace)
{
    using Kind = XlsDamage::Kind;
    const qint64 perSector = m_sector / EntryBytes;
    const qint64 count = m_directory.size() * perSector;
    const char *found = nullptr;
    for (const QString &name : names) {
        for (qint64 i = 0; i < count && !found; ++i) {
            const char *e = at(offset(m_directory[i / perSector]) + (i % perSector) * EntryBytes);
            if (isStreamNamed(e, name))
                found = e;
        }
        if (found)
            break;
    }
    if (!found)
        return fail(Kind::NoWorkbookStream);
    const quint64 size = entrySize(found, m_sector);
    const qint64 shown = qint64(std::min<quint64>(size, std::numeric_limits<qint64>::max()));
    if (size > quint64(m_size))
        return fail(Kind::StreamBeyondFile, 0, m_size, shown);
    if (shown > maxBytes)
        return fail(Kind::StreamTooLarge, 0, maxBytes, shown);
    const quint32 start = u32(found + 0x74);
    if (size < m_cutoff)
        return miniStream(start, shown, out, pace);
    if (!regularStream(start, shown, out, pace))
        return false;
    return out.size() == shown || fail(Kind::StreamCut, 0, out.size(), shown);
}
