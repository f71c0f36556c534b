#pragma once

// Hand-built ID3v2 (and ID3v1) byte strings for the tests of our ID3 readers and writers, and the
// message of the error a call throws.

#include "tags/id3v2_types.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>
#include <utility>

namespace id3t {

inline QByteArray be32(quint32 v)
{
    return QByteArray() + char(v >> 24) + char(v >> 16) + char(v >> 8) + char(v);
}

inline QByteArray syncsafe(quint32 v)
{
    return QByteArray() + char((v >> 21) & 0x7F) + char((v >> 14) & 0x7F) + char((v >> 7) & 0x7F) + char(v & 0x7F);
}

inline QByteArray bytes(const char *s, int n)
{
    return QByteArray(s, n);
}

inline QByteArray frame22(const char *id, const QByteArray &data)
{
    const quint32 n = quint32(data.size());
    return QByteArray(id, 3) + char(n >> 16) + char(n >> 8) + char(n) + data;
}

inline QByteArray frame23(const char *id, const QByteArray &data, quint16 flags = 0)
{
    return QByteArray(id, 4) + be32(quint32(data.size())) + char(flags >> 8) + char(flags) + data;
}

inline QByteArray frame24(const char *id, const QByteArray &data, quint16 flags = 0)
{
    return QByteArray(id, 4) + syncsafe(quint32(data.size())) + char(flags >> 8) + char(flags) + data;
}

inline QByteArray header(int major, quint32 size, quint8 flags = 0)
{
    return QByteArray("ID3") + char(major) + char(0) + char(flags) + syncsafe(size);
}

// A whole tag: header, body, then padding zero bytes.
inline QByteArray tag(int major, const QByteArray &body, int padding = 0, quint8 flags = 0)
{
    return header(major, quint32(body.size() + padding), flags) + body + QByteArray(padding, '\0');
}

// An ID3v1.1 tag (128 bytes): the texts cut or padded with zero bytes to their fields, a comment of
// 28 bytes, then the track and the genre byte.
inline QByteArray v11Tag(const char *title, const char *artist, const char *album, const char *year,
                         const char *comment, quint8 track, quint8 genre)
{
    QByteArray t("TAG");
    for (const auto &[text, size] : {std::pair {title, 30}, {artist, 30}, {album, 30}, {year, 4}, {comment, 28}})
        t += QByteArray(text).leftJustified(size, '\0', true);
    return t + '\0' + char(track) + char(genre);
}

// The bytes unsynchronised: a zero byte after every FF that a byte of E0 or more, a zero byte or
// the end follows.
inline QByteArray unsynchronised(const QByteArray &b)
{
    QByteArray out;
    for (qsizetype i = 0; i < b.size(); ++i) {
        out += b[i];
        if (quint8(b[i]) == 0xFF && (i + 1 == b.size() || quint8(b[i + 1]) >= 0xE0 || b[i + 1] == '\0'))
            out += '\0';
    }
    return out;
}

// The unsynchronisation of the bytes undone: the zero byte after every FF dropped.
inline QByteArray resynchronised(const QByteArray &b)
{
    QByteArray out;
    for (qsizetype i = 0; i < b.size(); ++i) {
        out += b[i];
        if (quint8(b[i]) == 0xFF && i + 1 < b.size() && b[i + 1] == '\0')
            ++i;
    }
    return out;
}

// Bytes that stand for the audio after the tag (two MPEG-1 layer III frame headers and filler).
inline QByteArray audio(int size = 5000)
{
    QByteArray a(size, '\0');
    for (int i = 0; i < size; ++i)
        a[i] = char((i * 7 + 3) & 0xFF);
    a[0] = char(0xFF);
    a[1] = char(0xFB);
    a[2] = char(0x90);
    a[3] = char(0x00);
    return a;
}

inline QByteArray latin1(const char *s)
{
    return QByteArray(s);
}

// Text frame data: the ISO-8859-1 encoding byte, then the text.
inline QByteArray iso(const char *s)
{
    return QByteArray(1, '\0') + QByteArray(s);
}

inline QByteArray z()
{
    return QByteArray(1, '\0');
}

// UTF-16 with the byte-order mark FF FE.
inline QByteArray utf16(const QString &s)
{
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : s)
        out += char(c.unicode() & 0xFF), out += char(c.unicode() >> 8);
    return out;
}

// The message of the ID3v2 error (or broken-contract check) f throws; empty when it throws none.
inline QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Id3v2Error &e) {
        return e.message();
    } catch (const std::logic_error &e) {
        return QString::fromLatin1(e.what());
    }
    return QString();
}

// The reason of the error f raises: the text the program shows (and what()), without component
// names.
inline QString reasonOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Id3v2Error &e) {
        return e.reason();
    }
    return QString();
}

} // namespace id3t
