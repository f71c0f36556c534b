/*
 * Reads, edits and writes an APE tag held as a list of items. ParseApeTrailerAt checks a 32-byte
 * footer and works out where the tag lies and how many items and bytes it holds; ParseApeItems
 * needs those results to fill the list. The value methods search and change that list, and
 * RenderApeTrailer turns it back into bytes.
 */
#include "tags/ape_trailer.h"

#include "tags/field_values.h"

#include <QtEndian>

namespace {
constexpr quint32 kHasHeader = 0x80000000u;
constexpr quint32 kIsHeader = 0x20000000u;
constexpr qint64 kMaxTag = 16 * 1024 * 1024;
} // namespace

QStringList ApeTrailer::values(const QString &key) const
{
    for (const ApeItem &it : items)
        if (it.key.compare(key, Qt::CaseInsensitive) == 0) {
            // Bit 0 is shifted out first, so flags of 1 still mean text, while 2 and 4 give no
            // values.
            if (((it.flags >> 1) & 3) != 0)
                return {};
            QStringList out = QString::fromUtf8(it.value).split(QChar(0));
            // An empty value splits into one empty string, which is dropped here, so it ends as an
            // empty list. Empty strings between others stay.
            while (!out.isEmpty() && out.last().isEmpty())
                out.removeLast();
            return out;
        }
    return {};
}

QString ApeTrailer::text(const QString &key) const
{
    return JoinFieldValues(values(key));
}

void ApeTrailer::setValues(const QString &key, const QStringList &values)
{
    const QByteArray value = values.join(QChar(0)).toUtf8();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].key.compare(key, Qt::CaseInsensitive) == 0) {
            if (value.isEmpty()) {
                items.removeAt(i);
            } else {
                items[i].value = value;
                // The new value is text, so a binary or external type left from the old one would
                // make values() return nothing for it.
                items[i].flags = 0;
            }
            return;
        }
    }
    if (!value.isEmpty())
        items.append({key, value, 0});
}

void ApeTrailer::setText(const QString &key, const QString &value)
{
    setValues(key, value.isEmpty() ? QStringList() : QStringList {value});
}

bool ParseApeTrailerAt(const QByteArray &f, qint64 footerOffset, qint64 fileSize, ApeLocation &loc, quint32 &itemCount,
                       qint64 &itemsSize)
{
    if (f.size() < 32 || !f.startsWith("APETAGEX"))
        return false;
    const quint32 version = qFromLittleEndian<quint32>(f.constData() + 8);
    const quint32 size = qFromLittleEndian<quint32>(f.constData() + 12); // items + footer
    const quint32 count = qFromLittleEndian<quint32>(f.constData() + 16);
    const quint32 flags = qFromLittleEndian<quint32>(f.constData() + 20);
    // A header carries the same signature as a footer, so the flag tells them apart. A size below
    // 32 would make itemsSize negative.
    if ((version != 1000 && version != 2000) || (flags & kIsHeader) || size < 32 || size > kMaxTag)
        return false;
    // With a footer at 968 and a size of 132 the items start at 868, and a header moves the start
    // of the tag to 836.
    const qint64 itemsStart = footerOffset + 32 - qint64(size);
    const qint64 start = itemsStart - ((flags & kHasHeader) ? 32 : 0);
    if (start < 0 || footerOffset + 32 > fileSize)
        return false;
    loc.present = true;
    loc.start = start;
    loc.end = footerOffset + 32;
    itemCount = count;
    itemsSize = qint64(size) - 32;
    return true;
}

bool ParseApeItems(const QByteArray &b, quint32 count, ApeTrailer &tag)
{
    qsizetype at = 0;
    for (quint32 n = 0; n < count; ++n) {
        // The smallest item takes 9 bytes: length, flags and the zero that ends its key.
        if (at + 9 > b.size())
            return false;
        const quint32 len = qFromLittleEndian<quint32>(b.constData() + at);
        const quint32 flags = qFromLittleEndian<quint32>(b.constData() + at + 4);
        const qsizetype keyStart = at + 8;
        const qsizetype zero = b.indexOf('\0', keyStart);
        // A value running past the end fails the parse, but the items appended before it stay in
        // tag.
        if (zero < 0 || qint64(zero) + 1 + qint64(len) > b.size())
            return false;
        ApeItem item;
        item.key = QString::fromLatin1(b.mid(keyStart, zero - keyStart));
        item.value = b.mid(zero + 1, len);
        item.flags = flags;
        tag.items.append(item);
        at = zero + 1 + len;
    }
    return true;
}

QByteArray RenderApeTrailer(const ApeTrailer &tag)
{
    if (tag.items.isEmpty())
        return QByteArray();
    QByteArray body;
    for (const ApeItem &it : tag.items) {
        char num[8];
        qToLittleEndian<quint32>(quint32(it.value.size()), num);
        qToLittleEndian<quint32>(it.flags, num + 4);
        body.append(num, 8);
        body.append(it.key.toLatin1());
        body.append('\0');
        body.append(it.value);
    }
    auto block = [&](bool header) {
        QByteArray h("APETAGEX");
        char num[24] = {};
        qToLittleEndian<quint32>(2000, num);
        // The size counts items and footer but not the header: 100 bytes of items give 132 in both
        // blocks.
        qToLittleEndian<quint32>(quint32(body.size() + 32), num + 4);
        qToLittleEndian<quint32>(quint32(tag.items.size()), num + 8);
        qToLittleEndian<quint32>(kHasHeader | (header ? kIsHeader : 0), num + 12);
        h.append(num, 24);
        return h;
    };
    return block(true) + body + block(false);
}
