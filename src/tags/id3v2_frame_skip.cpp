#include "tags/id3v2_frame_skip.h"

#include "tags/id3v2_frame.h"
#include "tags/id3v2_stream.h"

#include <QIODevice>

namespace {

// Reads a tag's bytes by offset through one small window, so that the frame headers of a tag cost
// a read or two; a range larger than the window is read on its own.
class TagWindow {
public:
    TagWindow(QIODevice &file, qint64 base, qint64 size) : m_file(file), m_base(base), m_size(size) {}

    QByteArray bytes(qint64 at, qint64 count)
    {
        count = qBound<qint64>(0, count, m_size - at);
        if (count > kWindow && !inWindow(at, count))
            return readAt(at, count);
        const QByteArray v = view(at, count);
        return QByteArray(v.constData(), v.size());
    }

    // The same without a copy, valid until the next call; at most a window's worth.
    QByteArray view(qint64 at, qint64 count)
    {
        count = qBound<qint64>(0, qMin(count, kWindow), m_size - at);
        if (!inWindow(at, count)) {
            m_start = at;
            m_window = readAt(at, qMin(kWindow, m_size - at));
            count = qMin<qint64>(count, m_window.size());
        }
        return QByteArray::fromRawData(m_window.constData() + (at - m_start), count);
    }

private:
    static constexpr qint64 kWindow = 4096;

    bool inWindow(qint64 at, qint64 count) const { return at >= m_start && at + count <= m_start + m_window.size(); }

    QByteArray readAt(qint64 at, qint64 count)
    {
        if (count <= 0 || !m_file.seek(m_base + at))
            return {};
        return m_file.read(count);
    }

    QIODevice &m_file;
    const qint64 m_base;
    const qint64 m_size;
    qint64 m_start = 0;
    QByteArray m_window;
};

} // namespace

QByteArray ReadTagKeepingFrames(QIODevice &file, qint64 tagBodyStart, qint64 size, Id3v2Version version,
                                const std::function<bool(Id3v2FrameID)> &keeps)
{
    const qint64 idLength = version == ive2_2 ? 3 : 4;
    // The longest frame header after the ID: 2.2 has a 3-byte size; 2.3 and 2.4 a size, two flag
    // bytes and at most six bytes more that the flags announce.
    const qint64 headerRoom = version == ive2_2 ? 3 : 12;
    const qint64 bodyOffset = version == ive2_2 ? 3 : 6; // header bytes the frame size does not count
    TagWindow in(file, tagBodyStart, size);
    QByteArray out;
    qint64 pos = 0;
    while (size - pos >= idLength + headerRoom) {
        const QByteArray head = in.view(pos, idLength + headerRoom);
        if (head.size() < idLength + headerRoom)
            break;
        const Id3v2FrameID fid = StringToFrameID(QByteArray::fromRawData(head.constData(), idLength));
        if (fid == fiErrorFrame || fid == fiPaddingFrame)
            break;
        Id3v2Stream headerBytes;
        headerBytes.SetData(QByteArray::fromRawData(head.constData() + idLength, head.size() - idLength));
        const Id3v2FrameHeaderData header = Id3v2Frame::ReadHeader(headerBytes, version);
        const qint64 dataSize = qint64(header.Size) - (header.HeaderLength - bodyOffset);
        const qint64 total = idLength + header.HeaderLength + dataSize;
        if (dataSize < 0 || pos + total > size)
            break;
        if (keeps(fid)) {
            const QByteArray frame = in.bytes(pos, total);
            if (frame.size() < total)
                break;
            out += frame;
        }
        pos += total;
    }
    const QByteArray rest = in.bytes(pos, size - pos);
    out += rest;
    return out;
}
