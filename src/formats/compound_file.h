#pragma once

// An OLE2 compound file, the container of old binary Office documents (an .xls workbook keeps its
// records in the stream "Workbook", or "Book" in the older format), read for one of its streams.
// Nothing is written. The file is read into memory (not mapped: a file cut short by another program
// while it is read must not end the program), a stream put together from its sectors.
//
// Whatever its tables say, the reading costs no more than the file: a chain of sectors visits each
// sector once at most and none beyond the file's end, a stream holds no more than the file, and the
// allocation table lists each of its sectors once. A table that loops, names a sector beyond the
// end or twice, and a stream declared longer than the file or cut short, are refused at once, and
// damage() tells which (xls_damage.h).

#include "formats/xls_damage.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

#include <functional>

class CompoundFile {
public:
    CompoundFile() = default;
    CompoundFile(const CompoundFile &) = delete;
    CompoundFile &operator=(const CompoundFile &) = delete;

    // pace(done, total) is told how far a reading is; its false (the user's Cancel) stops it.
    using Pace = std::function<bool(qint64 done, qint64 total)>;

    // Reads the compound file at path, its allocation table and directory: false when it is none, is
    // larger than maxFileBytes or damaged (damage() says why), or when the pace stopped it (no
    // damage). pace is told the bytes read so far, every few mebibytes.
    bool open(const QString &path, qint64 maxFileBytes, const Pace &pace = {});
    // The stream of the directory entry named names[0] (letter case ignored), else of the first
    // named names[1], and so on: false when there is none, when it is larger than maxBytes or its
    // sectors do not hold what it declares (damage() says why), or when the pace stopped it. pace is
    // told the bytes put together so far, every few hundred sectors.
    bool stream(const QStringList &names, qint64 maxBytes, QByteArray &out, const Pace &pace = {});

    const XlsDamage &damage() const { return m_damage; }

private:
    bool fail(XlsDamage::Kind kind, qint64 at = 0, qint64 held = 0, qint64 declared = 0);
    quint32 sectorCount() const { return quint32(m_size / m_sector - 1); }
    qint64 offset(quint32 s) const { return qint64(s + 1) * m_sector; }
    const char *at(qint64 offset) const { return m_data + offset; }
    // Calls take(sector) for the sectors of the chain from first, in order, until its end (a value
    // that names no sector, or a sector the table holds no entry for) or until take answers false.
    // False, with the damage, when the chain loops or names a sector beyond the file's end: so it
    // visits no sector twice and none beyond the file.
    bool walk(quint32 first, const std::function<bool(quint32 sector)> &take);
    // The first size bytes of the chain from first, fewer when it ends early; false when the chain
    // is damaged or the pace stopped it.
    bool regularStream(quint32 first, qint64 size, QByteArray &out, const Pace &pace);
    // A stream of size bytes in the mini stream, its chain from mini sector first.
    bool miniStream(quint32 first, qint64 size, QByteArray &out, const Pace &pace);

    QByteArray m_read; // the file's bytes
    const char *m_data = nullptr;
    qint64 m_size = 0;
    int m_sector = 512;
    int m_miniSector = 64;
    quint32 m_cutoff = 4096;
    QVector<quint32> m_fat;
    QVector<quint32> m_directory; // the directory's sectors
    XlsDamage m_damage;
};
