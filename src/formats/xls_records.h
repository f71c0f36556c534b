#pragma once

// The records of an old binary workbook's stream (BIFF5 and BIFF8 .xls): each a 16-bit type, a
// 16-bit length and that many bytes of data, little-endian throughout.

#include <QByteArrayView>
#include <QtEndian>

#include <algorithm>

#include <cstring>

inline quint16 XlsU16(QByteArrayView d, qsizetype at)
{
    return qFromLittleEndian<quint16>(d.data() + at);
}

inline quint32 XlsU32(QByteArrayView d, qsizetype at)
{
    return qFromLittleEndian<quint32>(d.data() + at);
}

inline double XlsDouble(QByteArrayView d, qsizetype at)
{
    const quint64 bits = qFromLittleEndian<quint64>(d.data() + at);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct XlsRecord {
    quint16 type = 0;
    QByteArrayView data;
};

// The record at pos, pos moved past it; false at the stream's end or when the record runs past it
// (pos then stays where it was).
inline bool XlsNextRecord(QByteArrayView stream, qint64 &pos, XlsRecord &record)
{
    if (pos < 0 || pos + 4 > stream.size())
        return false;
    const quint16 length = XlsU16(stream, pos + 2);
    if (pos + 4 + length > stream.size())
        return false;
    record.type = XlsU16(stream, pos);
    record.data = stream.sliced(pos + 4, length);
    pos += 4 + length;
    return true;
}

// Whether nothing but zero bytes (padding) lies from pos to the stream's end.
inline bool XlsOnlyPaddingFrom(QByteArrayView stream, qint64 pos)
{
    for (qint64 i = std::max<qint64>(pos, 0); i < stream.size(); ++i)
        if (stream[i] != 0)
            return false;
    return true;
}

// The record types read.
namespace XlsType {
inline constexpr quint16 Formula = 0x0006, Eof = 0x000A, ExternSheet = 0x0017, Name = 0x0018, DateMode = 0x0022,
                         ExternName = 0x0023, FilePass = 0x002F, Continue = 0x003C, Window1 = 0x003D, CodePage = 0x0042,
                         BoundSheet = 0x0085, MulRk = 0x00BD, RString = 0x00D6, Xf = 0x00E0, Sst = 0x00FC,
                         LabelSst = 0x00FD, Dimension = 0x0200, Number = 0x0203, Label = 0x0204, BoolErr = 0x0205,
                         String = 0x0207, Array = 0x0221, Table = 0x0236, Rk = 0x027E, SupBook = 0x01AE,
                         Format = 0x041E, ShrFmla = 0x04BC, Bof = 0x0809;
} // namespace XlsType
