#include "tags/read_at_device.h"

ReadAtDevice::ReadAtDevice(qint64 size, Reader read) : m_size(size), m_read(std::move(read))
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 ReadAtDevice::readData(char *data, qint64 maxSize)
{
    return m_read(pos(), data, maxSize);
}
