#pragma once

#include <QIODevice>

#include <functional>

// A read-only device over a file that is read by position (the descriptor the tag library holds,
// or its cached windows), so that our own readers parse the same bytes without opening the file a
// second time.
class ReadAtDevice : public QIODevice {
public:
    // read(offset, buffer, length) gives the count read, -1 on an error.
    using Reader = std::function<qint64(qint64 offset, char *buffer, qint64 length)>;
    ReadAtDevice(qint64 size, Reader read);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const qint64 m_size;
    const Reader m_read;
};
