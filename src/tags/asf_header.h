#pragma once

// What the program reads and mends in the header object of an ASF (WMA) file itself, beside the
// tag library.
//
// The content description object of an ASF (WMA) header holds five texts: title, author,
// copyright, description and rating, each stored with its length in bytes, a length of 0 meaning
// that the file holds no such text. The tag library writes the object with all five texts, an
// empty one as a lone terminator, which other programs show as an empty field. A save brings the
// object back to what the file held: an empty text is stored with length 0 unless the file held it
// empty that way, and an object the file did not have at all is left out again when all its texts
// are empty.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

namespace TagLib::ASF {
class Tag;
}

// The texts of the content description in the order the object holds them, by the names the tag
// write check keys them under ("wma:\x01Title").
inline constexpr std::array<const char *, 5> kAsfDescriptionNames = {"Title", "Author", "Copyright", "Description",
                                                                     "Rating"};

// The texts of a tag's content description, in that order.
std::array<QString, 5> AsfDescriptionTexts(const TagLib::ASF::Tag &tag);

// Each text is stored with its length in bytes, its terminator included, as a 16-bit number: it
// holds at most 32,766 UTF-16 units (a character outside the basic plane takes two). The tag
// library writes a longer one with its length cut to 16 bits, and the texts after it shift.
inline constexpr qsizetype kAsfDescriptionTextMaxUnits = 32766;

// The refusal of a save whose tag holds a longer text in its content description, naming the
// first such field as users know it and the limit; the empty string when every text fits. (The
// attributes hold any length: the library stores a long value in the metadata library object,
// whose lengths are 32-bit.)
QString AsfDescriptionOverflow(const TagLib::ASF::Tag &tag);

struct AsfDescriptionShape {
    bool object = false;              // the header holds the object
    std::array<bool, 5> heldEmpty {}; // which texts it holds empty (a terminator alone)
};

// The shape of the object in an ASF header object (the bytes from the start of the file to the end
// of the header); nothing held when the header cannot be read.
AsfDescriptionShape AsfDescriptionShapeOf(const QByteArray &header);

// The header with its content description object brought back to before (see above); the header
// as it is when it cannot be read or nothing is to change.
QByteArray RestoreAsfDescriptionShape(const QByteArray &header, const AsfDescriptionShape &before);

// The size of the header object from its first 24 bytes; 0 when they are not an ASF header.
qint64 AsfHeaderSize(const QByteArray &first24);

// An attribute stored more than once keeps its first value in the extended content description
// object and the others in the metadata objects of the header extension; the tag library reads
// the objects in the order the header holds them, so its list may begin with a later value. The
// text values of the extended content description object, by attribute name:
QHash<QString, QString> AsfExtendedDescriptionTexts(const QByteArray &header);
// Puts the value the extended content description holds (when one of values is it) first: the
// values in the order the file gives them, and the order the library writes them back in.
void PutExtendedValueFirst(QStringList &values, const QHash<QString, QString> &extended, const QString &name);
