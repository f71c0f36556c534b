#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// An APEv2 tag at the end of a file (before an ID3v1 tag, when there is one), read and written by
// our own code for files that the tag library reads without APE support (TTA, AC3) and for APE tags
// the library would misread (see Id3v1AtEnd).
struct ApeItem {
    QString key;       // as stored; keys compare without regard to case
    QByteArray value;  // UTF-8 text, or binary when the item's type says so
    quint32 flags = 0; // bits 1-2: 0 text, 1 binary, 2 external
};

struct ApeTrailer {
    QList<ApeItem> items;

    // The values of a text item (several are separated by zero bytes); none for a binary item.
    QStringList values(const QString &key) const;
    // The values shown as one text (field_values.h).
    QString text(const QString &key) const;
    void setValues(const QString &key, const QStringList &values); // none removes the item
    void setText(const QString &key, const QString &value);        // empty removes the item
    void clear() { items.clear(); }
};

// Where an APE tag sits in the last bytes of a file.
struct ApeLocation {
    bool present = false;
    qint64 start = 0; // first byte of the tag (its header, when it has one)
    qint64 end = 0;   // first byte after the footer
};

// Finds and parses the APE tag of a file given its size and a reader of byte ranges.
// readAt(offset, length) returns the bytes (shorter when out of range).
template<typename Reader>
bool ReadApeTrailer(qint64 fileSize, Reader readAt, ApeTrailer &tag, ApeLocation &loc);

// Whether the file ends with the footer of an APE tag.
template<typename Reader>
bool ApeFooterAtEnd(qint64 fileSize, Reader readAt);

// Whether the last 128 bytes of the file are an ID3v1 tag: they start with "TAG" and the file does
// not end with an APE tag. ("APETAGEX" holds "TAG" at offset 3, so the header of a 131-byte APE
// tag, or any value of an APE tag, can put "TAG" there.)
template<typename Reader>
bool Id3v1AtEnd(qint64 fileSize, Reader readAt);

bool ParseApeTrailerAt(const QByteArray &footer, qint64 footerOffset, qint64 fileSize, ApeLocation &loc,
                       quint32 &itemCount, qint64 &itemsSize);
bool ParseApeItems(const QByteArray &items, quint32 count, ApeTrailer &tag);
// Header, items and footer of an APEv2 tag; empty for a tag without items.
QByteArray RenderApeTrailer(const ApeTrailer &tag);

template<typename Reader>
bool ReadApeTrailer(qint64 fileSize, Reader readAt, ApeTrailer &tag, ApeLocation &loc)
{
    tag.clear();
    loc = ApeLocation();
    quint32 count = 0;
    qint64 itemsSize = 0;
    const auto footerEndingAt = [&](qint64 end) {
        loc = ApeLocation();
        return end >= 32 && ParseApeTrailerAt(readAt(end - 32, 32), end - 32, fileSize, loc, count, itemsSize);
    };
    // A footer at the very end comes first: "TAG" 128 bytes before the end may be inside the APE
    // tag. Only without one are the last 128 bytes an ID3v1 tag, with the footer before them.
    if (!footerEndingAt(fileSize)
        && !(fileSize >= 128 && readAt(fileSize - 128, 3) == "TAG" && footerEndingAt(fileSize - 128)))
        return false;
    return ParseApeItems(readAt(loc.end - 32 - itemsSize, itemsSize), count, tag);
}

template<typename Reader>
bool ApeFooterAtEnd(qint64 fileSize, Reader readAt)
{
    ApeLocation loc;
    quint32 count = 0;
    qint64 itemsSize = 0;
    return fileSize >= 32
           && ParseApeTrailerAt(readAt(fileSize - 32, 32), fileSize - 32, fileSize, loc, count, itemsSize);
}

template<typename Reader>
bool Id3v1AtEnd(qint64 fileSize, Reader readAt)
{
    return fileSize >= 128 && readAt(fileSize - 128, 3) == "TAG" && !ApeFooterAtEnd(fileSize, readAt);
}
