#include "formats/zip_entry_device.h"

#include "formats/xml_attribute_scan.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <zip.h>

#include <algorithm>
#include <limits>

namespace {

// The error libzip reported for an entry of which delivered of its size bytes were read, as damage.
ZipDamage damageFrom(zip_error_t *error, qint64 delivered, qint64 size)
{
    ZipDamage damage;
    damage.held = delivered;
    damage.declared = size;
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_CRC:
        // Checked once the packed bytes end: before the size declared, they were cut.
        damage.kind = delivered < size ? ZipDamage::Kind::Cut : ZipDamage::Kind::Checksum;
        break;
    case ZIP_ER_EOF:
        damage.kind = ZipDamage::Kind::Cut;
        break;
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        damage.kind = ZipDamage::Kind::Unpackable;
        break;
    case ZIP_ER_INVAL:
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
        // The local header where the table says was not found, or not one.
        if (delivered == 0) {
            damage.kind = ZipDamage::Kind::Misplaced;
            break;
        }
        [[fallthrough]];
    default:
        damage.kind = ZipDamage::Kind::Unreadable;
        damage.reason = QString::fromLocal8Bit(zip_error_strerror(error));
        break;
    }
    return damage;
}

// The name of the first entry of the table of parts of the zip archive at path that leaves a size or
// its place to a zip64 extension it does not have (libzip then refuses the archive as if the file
// were missing); empty when none is found. A table larger than a few mebibytes is not looked at.
QString entryWithoutZip64(const QString &path)
{
    constexpr qint64 EndRecordBytes = 22, LongestComment = 65535, LargestTable = qint64(16) << 20;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const qint64 size = file.size();
    const qint64 tailFrom = std::max<qint64>(0, size - EndRecordBytes - LongestComment);
    if (!file.seek(tailFrom))
        return QString();
    const QByteArray tail = file.read(size - tailFrom);
    const qsizetype end = tail.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + EndRecordBytes > tail.size())
        return QString();
    const auto u16 = [](const QByteArray &d, qsizetype at) { return qFromLittleEndian<quint16>(d.constData() + at); };
    const auto u32 = [](const QByteArray &d, qsizetype at) { return qFromLittleEndian<quint32>(d.constData() + at); };
    const qint64 tableBytes = u32(tail, end + 12), tableAt = u32(tail, end + 16);
    if (tableBytes > LargestTable || tableAt + tableBytes > size || !file.seek(tableAt))
        return QString();
    const QByteArray table = file.read(tableBytes);
    for (qsizetype at = 0; at + 46 <= table.size() && u32(table, at) == 0x02014B50;) {
        const qsizetype nameLength = u16(table, at + 28), extraLength = u16(table, at + 30),
                        next = at + 46 + nameLength + extraLength + u16(table, at + 32);
        if (next > table.size())
            break;
        const bool leftToZip64 = u32(table, at + 20) == 0xFFFFFFFF || u32(table, at + 24) == 0xFFFFFFFF
                                 || u32(table, at + 42) == 0xFFFFFFFF;
        bool hasZip64 = false;
        for (qsizetype e = at + 46 + nameLength; e + 4 <= at + 46 + nameLength + extraLength;
             e += 4 + u16(table, e + 2))
            hasZip64 = hasZip64 || u16(table, e) == 1;
        if (leftToZip64 && !hasZip64)
            return QString::fromUtf8(table.mid(at + 46, nameLength));
        at = next;
    }
    return QString();
}

qint64 declaredSize(const zip_stat_t &st)
{
    return qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(std::numeric_limits<qint64>::max())));
}

} // namespace

ZipArchive::ZipArchive(const QByteArray &path)
{
    int code = ZIP_ER_OK;
    m_zip = zip_open(path.constData(), ZIP_RDONLY, &code);
    if (m_zip) {
        m_fileSize = QFileInfo(QFile::decodeName(path)).size();
        return;
    }
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    switch (code) {
    case ZIP_ER_NOENT:
        // Told also of an existing file whose table names a zip64 extension an entry does not have.
        if (QFileInfo(QFile::decodeName(path)).isFile()) {
            m_damagedPart = entryWithoutZip64(QFile::decodeName(path));
            m_damage.kind = m_damagedPart.isEmpty() ? ZipDamage::Kind::Directory : ZipDamage::Kind::NoZip64;
        } else {
            m_damage.kind = ZipDamage::Kind::NoArchive;
        }
        break;
    case ZIP_ER_NOZIP: {
        // No table of parts at its end: a file that begins as a zip archive was cut.
        QFile file(QFile::decodeName(path));
        const bool begins = file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("PK\x03\x04", 4);
        m_damage.kind = begins ? ZipDamage::Kind::DirectoryCut : ZipDamage::Kind::NoArchive;
        break;
    }
    case ZIP_ER_INCONS:
        m_damage.kind = ZipDamage::Kind::Directory;
        break;
    default:
        m_damage.kind = ZipDamage::Kind::Unopenable;
        m_damage.reason = QString::fromLocal8Bit(zip_error_strerror(&error));
        break;
    }
    zip_error_fini(&error);
}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipArchive::names(QStringList &out) const
{
    out.clear();
    if (!m_zip)
        return false;
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!name)
            return false;
        out << QString::fromUtf8(name);
    }
    return count >= 0;
}

qint64 ZipArchive::entrySize(const QString &name) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (!m_zip || zip_stat(m_zip, name.toUtf8().constData(), ZIP_FL_ENC_GUESS, &st) != 0
        || (st.valid & ZIP_STAT_SIZE) == 0)
        return -1;
    return declaredSize(st);
}

ZipEntryDevice::ZipEntryDevice(const ZipArchive &zip) : m_zip(zip) {}

ZipEntryDevice::~ZipEntryDevice()
{
    close();
}

bool ZipEntryDevice::openEntry(const QString &name, qint64 limit)
{
    close();
    m_size = m_delivered = m_reach = 0;
    m_complete = m_broken = m_refused = m_overran = m_halted = m_beyondLimit = false;
    m_damage = ZipDamage();
    zip_t *zip = m_zip.handle();
    zip_stat_t st;
    zip_stat_init(&st);
    if (!zip || zip_stat(zip, name.toUtf8().constData(), ZIP_FL_ENC_GUESS, &st) != 0
        || (st.valid & (ZIP_STAT_SIZE | ZIP_STAT_INDEX)) != (ZIP_STAT_SIZE | ZIP_STAT_INDEX))
        return false;
    m_size = declaredSize(st);
    if (m_size > std::max<qint64>(limit, 0)) {
        m_beyondLimit = true;
        return false;
    }
    // Packed bytes past the end of the file (libzip reads them as far as they go).
    if ((st.valid & ZIP_STAT_COMP_SIZE) != 0 && st.comp_size > zip_uint64_t(m_zip.fileSize())) {
        m_damage.kind = ZipDamage::Kind::PackedBeyond;
        m_damage.held = m_zip.fileSize();
        m_damage.declared = qint64(
            std::min<zip_uint64_t>(st.comp_size, zip_uint64_t(std::numeric_limits<qint64>::max())));
        m_broken = true;
        return false;
    }
    m_file = zip_fopen_index(zip, st.index, 0);
    if (!m_file) {
        m_damage = damageFrom(zip_get_error(zip), 0, m_size);
        zip_error_clear(zip);
        m_broken = true;
        return false;
    }
    return QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void ZipEntryDevice::closeFile()
{
    if (m_file)
        zip_fclose(m_file);
    m_file = nullptr;
}

void ZipEntryDevice::close()
{
    closeFile();
    if (isOpen())
        QIODevice::close();
}

void ZipEntryDevice::brokenByLibrary()
{
    m_damage = damageFrom(zip_file_get_error(m_file), m_delivered, m_size);
    m_broken = true;
    closeFile();
}

bool ZipEntryDevice::finishEntry()
{
    // Never more than declared: a longer entry is broken. Reading its end checks its checksum.
    char extra = 0;
    const zip_int64_t n = zip_fread(m_file, &extra, 1);
    if (n < 0) {
        brokenByLibrary();
        return false;
    }
    if (n > 0) {
        m_damage.kind = ZipDamage::Kind::Longer;
        m_damage.declared = m_size;
    }
    m_complete = n == 0;
    m_broken = !m_complete;
    closeFile();
    return m_complete;
}

qint64 ZipEntryDevice::readData(char *data, qint64 maxSize)
{
    if (m_broken)
        return -1;
    if (!m_file || maxSize <= 0)
        return 0;
    if (m_delivered == m_size)
        return finishEntry() ? 0 : -1;
    if (m_reach > 0 && m_delivered >= m_reach) {
        m_overran = m_broken = true;
        return -1;
    }
    if (m_going && !m_going()) {
        m_halted = m_broken = true;
        return -1;
    }
    qint64 block = std::min<qint64>({maxSize, m_size - m_delivered, 1 << 20});
    if (m_reach > 0)
        block = std::min(block, m_reach - m_delivered);
    const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(block));
    if (n < 0) {
        brokenByLibrary();
        return -1;
    }
    if (n == 0) {
        // Its bytes ended, their checksum right, before the size it declares.
        m_damage.kind = ZipDamage::Kind::Shorter;
        m_damage.held = m_delivered;
        m_damage.declared = m_size;
        m_broken = true;
        closeFile();
        return -1;
    }
    if (m_scan && !m_scan->feed(data, n)) {
        m_refused = m_broken = true;
        return -1;
    }
    m_delivered += n;
    return n;
}

qint64 ZipEntryDevice::writeData(const char *, qint64)
{
    return -1;
}

bool ZipEntryDevice::complete()
{
    char block[16384];
    while (!m_complete && !m_broken && m_file)
        if (readData(block, sizeof block) < 0)
            break;
    return m_complete;
}
