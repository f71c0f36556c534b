#include "formats/zip_entry_device.h"

#include "formats/xml_attribute_scan.h"

#include <unzip.h>

#include <algorithm>

void ZipCloser::operator()(void *zip) const
{
    unzClose(zip);
}

ZipEntryDevice::ZipEntryDevice(void *zip) : m_zip(zip) {}

ZipEntryDevice::~ZipEntryDevice()
{
    close();
}

bool ZipEntryDevice::openEntry(const QString &name, qint64 limit)
{
    close();
    m_size = m_delivered = m_reach = 0;
    m_complete = m_broken = m_refused = m_overran = false;
    if (unzLocateFile(m_zip, name.toUtf8().constData(), 1) != UNZ_OK)
        return false;
    unz_file_info64 info {};
    if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
        || info.uncompressed_size > quint64(std::max<qint64>(limit, 0)))
        return false;
    if (unzOpenCurrentFile(m_zip) != UNZ_OK)
        return false;
    m_entryOpen = true;
    m_size = qint64(info.uncompressed_size);
    return QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void ZipEntryDevice::close()
{
    if (m_entryOpen)
        unzCloseCurrentFile(m_zip);
    m_entryOpen = false;
    if (isOpen())
        QIODevice::close();
}

bool ZipEntryDevice::finishEntry()
{
    // Never more than declared: a longer entry is broken.
    char extra = 0;
    const bool longer = unzReadCurrentFile(m_zip, &extra, 1) > 0;
    const bool crcOk = unzCloseCurrentFile(m_zip) == UNZ_OK;
    m_entryOpen = false;
    m_complete = !longer && crcOk;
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
    qint64 block = std::min<qint64>({maxSize, m_size - m_delivered, 1 << 20});
    if (m_reach > 0)
        block = std::min(block, m_reach - m_delivered);
    const int n = unzReadCurrentFile(m_zip, data, unsigned(block));
    if (n <= 0) {
        // Shorter than declared, or damaged.
        m_broken = true;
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
    while (!m_complete && !m_broken && m_entryOpen)
        if (readData(block, sizeof block) < 0)
            break;
    return m_complete;
}
