#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// An APEv2 tag at the end of a file (before an ID3v1 tag, when there is one), read and written by
// our own code for files that the tag library reads without APE support (TTA, AC3).
struct ApeItem
{
    QString key;        // as stored; keys compare without regard to case
    QByteArray value;   // UTF-8 text, or binary when the item's type says so
    quint32 flags = 0;  // bits 1-2: 0 text, 1 binary, 2 external
};

struct ApeTrailer
{
    QList<ApeItem> items;

    QString text(const QString &key) const;
    void setText(const QString &key, const QString &value); // empty removes the item
    void clear() { items.clear(); }
};

// Where an APE tag sits in the last bytes of a file.
struct ApeLocation
{
    bool present = false;
    qint64 start = 0;   // first byte of the tag (its header, when it has one)
    qint64 end = 0;     // first byte after the footer
};

// Finds and parses the APE tag of a file given its size and a reader of byte ranges.
// readAt(offset, length) returns the bytes (shorter when out of range).
template <typename Reader>
bool ReadApeTrailer(qint64 fileSize, Reader readAt, ApeTrailer &tag, ApeLocation &loc);

bool ParseApeTrailerAt(const QByteArray &footer, qint64 footerOffset, qint64 fileSize, ApeLocation &loc,
                       quint32 &itemCount, qint64 &itemsSize);
bool ParseApeItems(const QByteArray &items, quint32 count, ApeTrailer &tag);
// Header, items and footer of an APEv2 tag; empty for a tag without items.
QByteArray RenderApeTrailer(const ApeTrailer &tag);

template <typename Reader>
bool ReadApeTrailer(qint64 fileSize, Reader readAt, ApeTrailer &tag, ApeLocation &loc)
{
    tag.clear();
    loc = ApeLocation();
    qint64 end = fileSize;
    if (fileSize >= 128 && readAt(fileSize - 128, 3) == "TAG")
        end = fileSize - 128;
    if (end < 32)
        return false;
    quint32 count = 0;
    qint64 itemsSize = 0;
    if (!ParseApeTrailerAt(readAt(end - 32, 32), end - 32, fileSize, loc, count, itemsSize))
        return false;
    return ParseApeItems(readAt(end - 32 - itemsSize, itemsSize), count, tag);
}
