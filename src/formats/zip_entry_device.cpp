#include "formats/zip_entry_device.h"

#include "formats/xml_attribute_scan.h"

#include <unzip.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace {

// A size or offset of a zip entry that its zip64 extension gives instead.
constexpr quint32 InExtension = 0xFFFFFFFF;
// An archive of this size or more may place entries where only the zip64 extension reaches.
constexpr qint64 ZipOffsetsReach = qint64(1) << 32;
// The packed bytes of an entry read from the archive itself are read in pieces of this size.
constexpr qint64 PackedPiece = qint64(64) << 10;

quint16 le16(const uchar *p)
{
    return quint16(p[0] | p[1] << 8);
}

quint32 le32(const uchar *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint64 le64(const uchar *p)
{
    return quint64(le32(p)) | quint64(le32(p + 4)) << 32;
}

bool readAt(int fd, void *into, qint64 size, qint64 at)
{
    char *out = static_cast<char *>(into);
    while (size > 0) {
        const ssize_t n = ::pread(fd, out, size_t(size), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        out += n;
        size -= n;
        at += n;
    }
    return true;
}

// The current entry of a zip archive as its central directory holds it.
struct CentralEntry {
    quint16 flags = 0, method = 0;
    quint32 crc = 0;
    quint64 packed = 0, size = 0, offset = 0;
};

// Reads the current entry of zip from the central directory of the archive open at fd, its sizes
// and place taken from the zip64 extension where it gives them. False when the entry is not where
// minizip says (an archive with bytes before it) or its extension lacks what it should hold.
bool readCentralEntry(void *zip, int fd, CentralEntry &e)
{
    const qint64 at = qint64(unzGetOffset64(zip));
    uchar head[46];
    if (!readAt(fd, head, sizeof head, at) || le32(head) != 0x02014b50)
        return false;
    e.flags = le16(head + 8);
    e.method = le16(head + 10);
    e.crc = le32(head + 16);
    const quint32 packed = le32(head + 20), size = le32(head + 24), offset = le32(head + 42);
    e.packed = packed;
    e.size = size;
    e.offset = offset;
    if (packed != InExtension && size != InExtension && offset != InExtension)
        return true;
    const quint16 nameLength = le16(head + 28), extraLength = le16(head + 30);
    QByteArray extra(extraLength, Qt::Uninitialized);
    if (!readAt(fd, extra.data(), extraLength, at + qint64(sizeof head) + nameLength))
        return false;
    const uchar *x = reinterpret_cast<const uchar *>(extra.constData());
    for (qsizetype p = 0; p + 4 <= extraLength;) {
        const qsizetype end = p + 4 + le16(x + p + 2);
        if (end > extraLength)
            return false;
        if (le16(x + p) == 0x0001) {
            // The values the fixed fields leave to it, in this order.
            qsizetype q = p + 4;
            for (auto [field, value] :
                 {std::pair(size, &e.size), std::pair(packed, &e.packed), std::pair(offset, &e.offset)}) {
                if (field != InExtension)
                    continue;
                if (q + 8 > end)
                    return false;
                *value = le64(x + q);
                q += 8;
            }
            return true;
        }
        p = end;
    }
    return false;
}

// Whether the current entry of zip, whose sizes minizip read as info holds them, may need its
// zip64 extension: a size it could not read, or an archive whose entries may lie beyond 4 GiB.
bool mayNeedExtension(const unz_file_info64 &info, const QByteArray &archive)
{
    if (info.uncompressed_size == InExtension || info.compressed_size == InExtension)
        return true;
    struct stat st;
    return ::stat(archive.constData(), &st) == 0 && st.st_size >= ZipOffsetsReach;
}

int openArchive(const QByteArray &archive)
{
    return ::open(archive.constData(), O_RDONLY | O_CLOEXEC);
}

} // namespace

// An entry read from the archive file itself: its packed bytes inflated with zlib (or, stored,
// taken as they are) and checked against its checksum.
struct ZipEntryDevice::Direct {
    ~Direct()
    {
        if (inflating)
            inflateEnd(&stream);
        if (fd >= 0)
            ::close(fd);
    }
    int fd = -1;
    CentralEntry entry;
    qint64 at = 0;    // where its packed bytes not read yet begin in the archive
    quint64 left = 0; // how many of them there are
    bool inflating = false;
    bool ended = false; // the packed data came to its end
    z_stream stream {};
    QByteArray packed;
    quint32 crc = 0;
};

qint64 ZipEntrySize(void *zip, const QByteArray &archive, const QString &name)
{
    unz_file_info64 info {};
    if (unzLocateFile(zip, name.toUtf8().constData(), 1) != UNZ_OK
        || unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return -1;
    if (mayNeedExtension(info, archive)) {
        const int fd = openArchive(archive);
        CentralEntry entry;
        const bool read = fd >= 0 && readCentralEntry(zip, fd, entry);
        if (fd >= 0)
            ::close(fd);
        if (read)
            return qint64(std::min<quint64>(entry.size, quint64(std::numeric_limits<qint64>::max())));
    }
    return qint64(info.uncompressed_size);
}

void ZipCloser::operator()(void *zip) const
{
    unzClose(zip);
}

ZipEntryDevice::ZipEntryDevice(void *zip, const QByteArray &archive) : m_zip(zip), m_archive(archive) {}

ZipEntryDevice::~ZipEntryDevice()
{
    close();
}

bool ZipEntryDevice::openEntry(const QString &name, qint64 limit)
{
    close();
    m_size = m_delivered = m_reach = 0;
    m_complete = m_broken = m_refused = m_overran = m_halted = false;
    if (unzLocateFile(m_zip, name.toUtf8().constData(), 1) != UNZ_OK)
        return false;
    unz_file_info64 info {};
    if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    quint64 size = info.uncompressed_size;
    auto direct = std::make_unique<Direct>();
    bool readDirectly = false;
    if (mayNeedExtension(info, m_archive)) {
        direct->fd = openArchive(m_archive);
        // Only an entry whose sizes or place the extension gives is read without minizip.
        readDirectly = direct->fd >= 0 && readCentralEntry(m_zip, direct->fd, direct->entry)
                       && (direct->entry.size != info.uncompressed_size || direct->entry.packed != info.compressed_size
                           || direct->entry.offset >= quint64(InExtension));
        size = readDirectly ? direct->entry.size : size;
    }
    if (size > quint64(std::max<qint64>(limit, 0)))
        return false;
    if (readDirectly) {
        // Not encrypted, stored or deflated, its local header where the directory says.
        const CentralEntry &e = direct->entry;
        uchar local[30];
        if ((e.flags & 1) != 0 || (e.method != 0 && e.method != Z_DEFLATED)
            || !readAt(direct->fd, local, sizeof local, qint64(e.offset)) || le32(local) != 0x04034b50)
            return false;
        direct->at = qint64(e.offset) + qint64(sizeof local) + le16(local + 26) + le16(local + 28);
        direct->left = e.packed;
        if (e.method == Z_DEFLATED) {
            if (inflateInit2(&direct->stream, -MAX_WBITS) != Z_OK)
                return false;
            direct->inflating = true;
        }
        m_direct = std::move(direct);
    } else if (unzOpenCurrentFile(m_zip) != UNZ_OK) {
        return false;
    }
    m_entryOpen = true;
    m_size = qint64(size);
    return QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void ZipEntryDevice::close()
{
    if (m_entryOpen && !m_direct)
        unzCloseCurrentFile(m_zip);
    m_direct.reset();
    m_entryOpen = false;
    if (isOpen())
        QIODevice::close();
}

qint64 ZipEntryDevice::readDirect(char *data, qint64 size)
{
    Direct &d = *m_direct;
    if (!d.inflating) {
        const qint64 n = qint64(std::min<quint64>(quint64(size), d.left));
        if (n > 0 && !readAt(d.fd, data, n, d.at))
            return -1;
        d.at += n;
        d.left -= quint64(n);
        return n;
    }
    d.stream.next_out = reinterpret_cast<Bytef *>(data);
    d.stream.avail_out = uInt(size);
    while (d.stream.avail_out > 0 && !d.ended) {
        if (d.stream.avail_in == 0) {
            const qint64 n = qint64(std::min<quint64>(quint64(PackedPiece), d.left));
            if (n == 0)
                break;
            d.packed.resize(n);
            if (!readAt(d.fd, d.packed.data(), n, d.at))
                return -1;
            d.at += n;
            d.left -= quint64(n);
            d.stream.next_in = reinterpret_cast<Bytef *>(d.packed.data());
            d.stream.avail_in = uInt(n);
        }
        const int r = inflate(&d.stream, Z_NO_FLUSH);
        if (r == Z_STREAM_END)
            d.ended = true;
        else if (r != Z_OK)
            return -1;
    }
    return size - qint64(d.stream.avail_out);
}

bool ZipEntryDevice::finishEntry()
{
    // Never more than declared: a longer entry is broken.
    char extra = 0;
    if (m_direct) {
        const bool ended = readDirect(&extra, 1) == 0 && (m_direct->ended || !m_direct->inflating);
        m_complete = ended && m_direct->crc == m_direct->entry.crc;
        m_direct.reset();
    } else {
        const bool longer = unzReadCurrentFile(m_zip, &extra, 1) > 0;
        const bool crcOk = unzCloseCurrentFile(m_zip) == UNZ_OK;
        m_complete = !longer && crcOk;
    }
    m_entryOpen = false;
    m_broken = !m_complete;
    return m_complete;
}

qint64 ZipEntryDevice::readData(char *data, qint64 maxSize)
{
    if (m_broken)
        return -1;
    if (!m_entryOpen || maxSize <= 0)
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
    const qint64 n = m_direct ? readDirect(data, block) : unzReadCurrentFile(m_zip, data, unsigned(block));
    if (n <= 0) {
        // Shorter than declared, or damaged.
        m_broken = true;
        return -1;
    }
    if (m_direct)
        m_direct->crc = quint32(crc32(m_direct->crc, reinterpret_cast<const Bytef *>(data), uInt(n)));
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
    while (!m_complete && !m_broken && m_entryOpen)
        if (readData(block, sizeof block) < 0)
            break;
    return m_complete;
}
