/*
 * Works on the raw bytes of an ASF header: it finds a top-level object by its GUID, reads texts
 * out of it and rewrites the content description after a save. AsfHeaderSize checks the first
 * bytes, findObject relies on it before walking the objects, and the readers build on that walk.
 * The shape has to be taken from the header as it was before the save, because
 * RestoreAsfDescriptionShape measures the new header against it.
 */
#include "tags/asf_header.h"

#include "platform/lang_format.h"
#include "platform/language_text.h"
#include "tags/tag_field_names.h"

#include <QtEndian>

#include <taglib/asftag.h>

namespace {

const QByteArray &headerGuid()
{
    static const QByteArray g = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C");
    return g;
}

const QByteArray &extendedDescriptionGuid()
{
    static const QByteArray g = QByteArray::fromHex("40A4D0D207E3D21197F000A0C95EA850");
    return g;
}

const QByteArray &descriptionGuid()
{
    static const QByteArray g = QByteArray::fromHex("3326B2758E66CF11A6D900AA0062CE6C");
    return g;
}

constexpr qint64 kHeaderHead = 30; // GUID, size, object count, two reserved bytes
constexpr qint64 kObjectHead = 24; // GUID, size

// Where the top-level object with that GUID lies in the header: its offset, or -1.
qint64 findObject(const QByteArray &header, const QByteArray &guid)
{
    // The buffer must be exactly as long as its own size field says, so a header read only in part
    // is refused. An empty buffer passes the first test, as 0 equals 0, and fails the second.
    if (AsfHeaderSize(header.left(24)) != header.size() || header.size() < kHeaderHead)
        return -1;
    const quint32 count = qFromLittleEndian<quint32>(header.constData() + 24);
    qint64 at = kHeaderHead;
    for (quint32 i = 0; i < count && at + kObjectHead <= header.size(); ++i) {
        const qint64 size = qint64(qFromLittleEndian<quint64>(header.constData() + at + 16));
        // A size of 0 would keep the walk in place, and one below 24 would land it inside the
        // object's own head.
        if (size < kObjectHead || at + size > header.size())
            return -1;
        if (header.mid(at, 16) == guid)
            return at;
        at += size;
    }
    return -1;
}

// Where the content description object lies in the header: its offset, or -1.
qint64 findDescription(const QByteArray &header)
{
    const qint64 at = findObject(header, descriptionGuid());
    // The extra 10 bytes are the five 16-bit text lengths, which callers read without checking for
    // them again.
    return at >= 0 && qFromLittleEndian<quint64>(header.constData() + at + 16) >= quint64(kObjectHead + 10) ? at : -1;
}

QString utf16Text(const QByteArray &bytes)
{
    // Halving the size drops an odd last byte. The loop below then removes the terminator and any
    // further zeros at the end.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    while (text.endsWith(QChar(0)))
        text.chop(1);
    return text;
}

} // namespace

std::array<QString, 5> AsfDescriptionTexts(const TagLib::ASF::Tag &tag)
{
    const auto text = [](const TagLib::String &s) { return QString::fromUtf8(s.toCString(true)); };
    // The order must match kAsfDescriptionNames, since AsfDescriptionOverflow uses one index for
    // both: artist fills the Author place and comment the Description place.
    return {text(tag.title()), text(tag.artist()), text(tag.copyright()), text(tag.comment()), text(tag.rating())};
}

QString AsfDescriptionOverflow(const TagLib::ASF::Tag &tag)
{
    const std::array<QString, 5> texts = AsfDescriptionTexts(tag);
    // With its terminator, a text of 32,766 units takes 65,534 bytes, which 16 bits can hold; one
    // more unit makes 65,536, which they cannot.
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i].size() > kAsfDescriptionTextMaxUnits)
            return LangFormat(
                LanguageText("TagWriteCheck", 14, "%s holds more than the 32,766 characters a WMA field can take"),
                {TagFieldName(QByteArray("wma:\x01") + kAsfDescriptionNames[i])});
    return QString();
}

qint64 AsfHeaderSize(const QByteArray &first24)
{
    if (first24.size() < 24 || !first24.startsWith(headerGuid()))
        return 0;
    const quint64 size = qFromLittleEndian<quint64>(first24.constData() + 16);
    // The lower bound is the fixed head alone, a header without objects. The upper bound keeps the
    // value well inside qint64.
    return size >= quint64(kHeaderHead) && size < (quint64(1) << 40) ? qint64(size) : 0;
}

AsfDescriptionShape AsfDescriptionShapeOf(const QByteArray &header)
{
    AsfDescriptionShape shape;
    const qint64 at = findDescription(header);
    if (at < 0)
        return shape;
    shape.object = true;
    const qint64 size = qint64(qFromLittleEndian<quint64>(header.constData() + at + 16));
    qint64 pos = kObjectHead + 10;
    for (int i = 0; i < 5; ++i) {
        const quint16 length = qFromLittleEndian<quint16>(header.constData() + at + kObjectHead + 2 * i);
        // When a length overruns the object, this text and those after it stay marked as not held
        // empty.
        if (pos + length > size)
            break;
        const QByteArray text = header.mid(at + pos, length);
        // A lone terminator is two zero bytes and counts as held empty; a length of 0 does not.
        shape.heldEmpty[size_t(i)] = length > 0 && text.count('\0') == length;
        pos += length;
    }
    return shape;
}

QByteArray RestoreAsfDescriptionShape(const QByteArray &header, const AsfDescriptionShape &before)
{
    const qint64 at = findDescription(header);
    if (at < 0)
        return header;
    const qint64 size = qint64(qFromLittleEndian<quint64>(header.constData() + at + 16));
    const char *body = header.constData() + at + kObjectHead;
    QByteArray texts[5];
    // Unlike in AsfDescriptionShapeOf, pos counts from the end of the object's head, so
    // kObjectHead is added when it is compared with size.
    qint64 pos = 10;
    for (int i = 0; i < 5; ++i) {
        const quint16 length = qFromLittleEndian<quint16>(body + 2 * i);
        if (kObjectHead + pos + length > size)
            return header;
        texts[i] = QByteArray(body + pos, length);
        pos += length;
    }
    bool changed = false, anyText = false;
    for (int i = 0; i < 5; ++i) {
        const bool empty = texts[i].count('\0') == texts[i].size();
        if (empty && !texts[i].isEmpty() && !before.heldEmpty[size_t(i)]) {
            texts[i].clear();
            changed = true;
        }
        // An empty text that the file held before was not cleared above, so it counts here and
        // keeps the object in place.
        anyText = anyText || !texts[i].isEmpty();
    }
    QByteArray out = header;
    if (!anyText && !before.object) {
        out.remove(at, size);
        // The object count has to drop with the object, or a reader would look for one more than
        // there is.
        qToLittleEndian<quint32>(qFromLittleEndian<quint32>(out.constData() + 24) - 1, out.data() + 24);
    } else if (changed) {
        // The copied head still carries the old size, which is corrected once the object is
        // complete. A 4-byte title and four lone terminators take 46 bytes with the head and
        // lengths; clearing the four leaves 38.
        QByteArray object = header.mid(at, kObjectHead);
        for (const QByteArray &t : texts) {
            char length[2];
            qToLittleEndian<quint16>(quint16(t.size()), length);
            object.append(length, 2);
        }
        for (const QByteArray &t : texts)
            object.append(t);
        // Whatever followed the five texts inside the object stays.
        object.append(header.mid(at + kObjectHead + pos, size - kObjectHead - pos));
        qToLittleEndian<quint64>(quint64(object.size()), object.data() + 16);
        out.replace(at, size, object);
    } else {
        return header;
    }
    // Both changes alter the length of the header, and findObject refuses one whose size field
    // disagrees with it.
    qToLittleEndian<quint64>(quint64(out.size()), out.data() + 16);
    return out;
}

QHash<QString, QString> AsfExtendedDescriptionTexts(const QByteArray &header)
{
    QHash<QString, QString> texts;
    const qint64 at = findObject(header, extendedDescriptionGuid());
    if (at < 0)
        return texts;
    const qint64 end = at + qint64(qFromLittleEndian<quint64>(header.constData() + at + 16));
    qint64 pos = at + kObjectHead;
    if (pos + 2 > end)
        return texts;
    const quint16 count = qFromLittleEndian<quint16>(header.constData() + pos);
    pos += 2;
    for (quint16 i = 0; i < count; ++i) {
        if (pos + 2 > end)
            break;
        const quint16 nameLength = qFromLittleEndian<quint16>(header.constData() + pos);
        // The 4 bytes after the name are the value's type and length. A record that does not fit
        // ends the loop, and the texts gathered so far are still returned.
        if (pos + 2 + nameLength + 4 > end)
            break;
        const QString name = utf16Text(header.mid(pos + 2, nameLength));
        pos += 2 + nameLength;
        const quint16 type = qFromLittleEndian<quint16>(header.constData() + pos);
        const quint16 valueLength = qFromLittleEndian<quint16>(header.constData() + pos + 2);
        pos += 4;
        if (pos + valueLength > end)
            break;
        // Type 0 is text. Values of other types are left out but still stepped over, and of a
        // repeated name the first text wins.
        if (type == 0 && !texts.contains(name))
            texts.insert(name, utf16Text(header.mid(pos, valueLength)));
        pos += valueLength;
    }
    return texts;
}

void PutExtendedValueFirst(QStringList &values, const QHash<QString, QString> &extended, const QString &name)
{
    if (values.size() < 2)
        return;
    const auto it = extended.constFind(name);
    if (it == extended.constEnd())
        return;
    // Both -1 (not among the values) and 0 (already first) leave the list alone. Otherwise the
    // rest keep their order: B, C, A with A held becomes A, B, C.
    const qsizetype i = values.indexOf(*it);
    if (i > 0)
        values.move(i, 0);
}
