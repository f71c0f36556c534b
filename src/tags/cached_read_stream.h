#pragma once

#include <QByteArray>

#include <taglib/tbytevector.h>
#include <taglib/tiostream.h>

#include <array>

// Reads up to length bytes at offset of an open file, retrying interrupted reads; the count read
// (short at the end of the file or on an error).
qint64 ReadFileAt(int fd, qint64 offset, char *buffer, qint64 length);

// A read-only stream over an open regular file for the tag library, reading with pread into a few
// cached windows of the file. The library reads a file in many small pieces (a tag header, then the
// tag, a frame header at the start of the audio, its neighbour, the last kilobytes looked at from
// the end ...), each a seek and a read on a stdio stream; here a file costs one read per region,
// usually the head and the tail, and the stream's own position and length cost no system call.
// What is read is the same bytes in the same order: the library parses exactly what it would
// through its own file stream.
class CachedReadStream : public TagLib::IOStream {
public:
    // Takes the descriptor over (closed with the stream); size is the file's size when opened.
    CachedReadStream(int fd, qint64 size, QByteArray name);
    ~CachedReadStream() override;
    CachedReadStream(const CachedReadStream &) = delete;
    CachedReadStream &operator=(const CachedReadStream &) = delete;

    TagLib::FileName name() const override { return m_name.constData(); }
    TagLib::ByteVector readBlock(unsigned long length) override;
    // Read-only: nothing is written, as with the library's own read-only stream.
    void writeBlock(const TagLib::ByteVector &) override {}
    void insert(const TagLib::ByteVector &, unsigned long = 0, unsigned long = 0) override {}
    void removeBlock(unsigned long = 0, unsigned long = 0) override {}
    void truncate(long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return m_fd >= 0; }
    // A position before the start is refused and the position stays, as with a stdio stream; a
    // position past the end is kept, and reads there give nothing.
    void seek(long offset, Position p = Beginning) override;
    long tell() const override { return long(m_pos); }
    long length() override { return long(m_size); }

    // Up to length bytes at offset into buffer, without moving the position; the count read.
    qint64 readAt(qint64 offset, char *buffer, qint64 length);
    // The bytes at offset (fewer at the end of the file), shared with the cache where it holds them.
    TagLib::ByteVector bytesAt(qint64 offset, qint64 length);

    // Bytes read ahead around a small read, and the windows kept.
    static constexpr qint64 kWindow = 8 * 1024;
    static constexpr int kWindows = 4;

private:
    struct Window {
        qint64 start = 0;
        TagLib::ByteVector bytes;
        unsigned lastUse = 0;
    };

    const Window *find(qint64 offset, qint64 length);
    Window &load(qint64 start, qint64 length);

    int m_fd;
    const qint64 m_size;
    const QByteArray m_name;
    qint64 m_pos = 0;
    unsigned m_uses = 0;
    std::array<Window, kWindows> m_windows;
};
