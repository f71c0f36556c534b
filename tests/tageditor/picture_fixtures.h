#pragma once

// Small pictures made in memory, and audio files given pictures, for the
// picture tests.

#include "tags/tag_library.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

namespace picturefixtures {

inline QByteArray imageBytes(const char *format, int w, int h, QColor color = Qt::red)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return out;
}

// A GIF built byte by byte: 1x1 pixel, one frame, or two frames behind a
// looping extension.
inline QByteArray gifBytes(bool animated)
{
    QByteArray g("GIF89a", 6);
    g.append("\x01\x00\x01\x00\x80\x00\x00", 7); // screen 1x1, 2-colour table
    g.append("\xFF\x00\x00\x00\x00\xFF", 6);     // red, blue
    if (animated)
        g.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    const QByteArray frame("\x21\xF9\x04\x00\x0A\x00\x00\x00" // 100 ms
                           "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                           "\x02\x02\x44\x01\x00",
                           23);
    g.append(frame);
    if (animated)
        g.append(frame);
    g.append('\x3B');
    return g;
}

struct Picture {
    QByteArray data;
    QString mime;
    QString description;
};

// The pictures added to the file's ID3v2 tag in one save; true when saved.
inline bool addPictures(const QString &path, const QList<Picture> &pictures)
{
    TAudioTagLibrary lib;
    lib.AUDIOAnalyzeFileW(path);
    for (const Picture &p : pictures)
        lib.ID3V2AddPictureW(p.data, p.mime, p.description, 3);
    return lib.ID3V2SaveChangesToFileW(path).ok;
}

// The pictures mutagen finds in a file: "mime|description|size|sha1" lines in
// tag order.
inline const char *kMutagenPictures = R"(import sys, hashlib
from mutagen.id3 import ID3
t = ID3(sys.argv[1])
for f in t.getall('APIC'):
    line = '%s|%s|%d|%s\n' % (f.mime, f.desc, len(f.data), hashlib.sha1(f.data).hexdigest())
    sys.stdout.buffer.write(line.encode('utf-8'))
)";

} // namespace picturefixtures
