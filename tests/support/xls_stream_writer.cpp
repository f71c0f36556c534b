#include "support/xls_stream_writer.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace testsupport {

QByteArray xlsU16(quint16 value)
{
    QByteArray out(2, '\0');
    qToLittleEndian(value, out.data());
    return out;
}

QByteArray xlsU32(quint32 value)
{
    QByteArray out(4, '\0');
    qToLittleEndian(value, out.data());
    return out;
}

QByteArray xlsDouble(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray out(8, '\0');
    qToLittleEndian(bits, out.data());
    return out;
}

QByteArray xlsRecord(quint16 type, const QByteArray &data)
{
    return xlsU16(type) + xlsU16(quint16(data.size())) + data;
}

QByteArray xlsString(QStringView text)
{
    bool narrow = true;
    for (const QChar c : text)
        narrow = narrow && c.unicode() < 0x100;
    QByteArray out = xlsU16(quint16(text.size())) + QByteArray(1, narrow ? '\0' : '\1');
    for (const QChar c : text)
        out += narrow ? QByteArray(1, char(c.unicode())) : xlsU16(c.unicode());
    return out;
}

QByteArray xlsWorkbookStream(const QByteArray &globals, const QByteArray &sheet, quint16 version)
{
    const bool biff8 = version == 0x0600;
    const auto bof = [&](quint16 kind) {
        QByteArray d = xlsU16(version) + xlsU16(kind) + xlsU16(0x0DBB) + xlsU16(0x07CC);
        if (biff8)
            d += xlsU32(0) + xlsU32(0x0006);
        return xlsRecord(0x0809, d);
    };
    const QByteArray eof = xlsRecord(0x000A, QByteArray());
    const QByteArray name = "Sheet1";
    const QByteArray sheetName = biff8 ? QByteArray(1, char(name.size())) + '\0' + name
                                       : QByteArray(1, char(name.size())) + name;
    const QByteArray head = bof(0x0005) + globals;
    const qsizetype boundSheetSize = 4 + 6 + sheetName.size();
    const quint32 sheetAt = quint32(head.size() + boundSheetSize + eof.size());
    const QByteArray boundSheet = xlsRecord(0x0085, xlsU32(sheetAt) + QByteArray(2, '\0') + sheetName);
    return head + boundSheet + eof + bof(0x0010) + sheet + eof;
}

bool writeXlsStream(const QString &path, const QByteArray &stream, const QString &streamName)
{
    QByteArray data = stream;
    if (data.size() < 4096)
        data.append(QByteArray(4096 - data.size(), '\0'));
    const QByteArray file = compoundFileOf({{streamName, data}});
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(file) == file.size();
}

QByteArray compoundNumbers(const QVector<quint32> &numbers, int sectorBytes)
{
    QByteArray out;
    for (const quint32 n : numbers)
        out += xlsU32(n);
    while (out.size() < sectorBytes)
        out += xlsU32(CompoundFree);
    return out;
}

QByteArray compoundEntry(const QString &name, quint8 type, quint32 start, quint64 size, quint32 child, quint32 right)
{
    QByteArray e(128, '\0');
    for (qsizetype i = 0; i < name.size() && i < 31; ++i)
        qToLittleEndian(name[i].unicode(), e.data() + 2 * i);
    if (type != 0)
        qToLittleEndian(quint16(2 * (std::min<qsizetype>(name.size(), 31) + 1)), e.data() + 0x40);
    e[0x42] = char(type);
    e[0x43] = 1; // black
    qToLittleEndian(CompoundFree, e.data() + 0x44);
    qToLittleEndian(right, e.data() + 0x48);
    qToLittleEndian(child, e.data() + 0x4C);
    qToLittleEndian(start, e.data() + 0x74);
    qToLittleEndian(size, e.data() + 0x78);
    return e;
}

QByteArray compoundFileBytes(const CompoundLayout &layout)
{
    const int sectorBytes = 1 << layout.sectorShift;
    QByteArray header(512, '\0');
    std::memcpy(header.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    qToLittleEndian(quint16(0x003E), header.data() + 0x18);
    qToLittleEndian(quint16(layout.sectorShift == 9 ? 3 : 4), header.data() + 0x1A);
    qToLittleEndian(quint16(0xFFFE), header.data() + 0x1C);
    qToLittleEndian(quint16(layout.sectorShift), header.data() + 0x1E);
    qToLittleEndian(quint16(6), header.data() + 0x20);
    qToLittleEndian(layout.tableSectorCount, header.data() + 0x2C);
    qToLittleEndian(layout.directoryStart, header.data() + 0x30);
    qToLittleEndian(layout.miniCutoff, header.data() + 0x38);
    qToLittleEndian(layout.miniTableStart, header.data() + 0x3C);
    qToLittleEndian(layout.miniTableCount, header.data() + 0x40);
    qToLittleEndian(layout.tableListStart, header.data() + 0x44);
    qToLittleEndian(layout.tableListCount, header.data() + 0x48);
    for (int i = 0; i < 109; ++i)
        qToLittleEndian(i < layout.headerTable.size() ? layout.headerTable[i] : CompoundFree,
                        header.data() + 0x4C + 4 * i);
    QByteArray file = header + QByteArray(sectorBytes - 512, '\0');
    for (const QByteArray &sector : layout.sectors)
        file += sector.left(sectorBytes) + QByteArray(std::max<qsizetype>(sectorBytes - sector.size(), 0), '\0');
    return file;
}

QByteArray compoundFileOf(const QVector<QPair<QString, QByteArray>> &streams, int sectorShift)
{
    const int sectorBytes = 1 << sectorShift, perSector = sectorBytes / 4;
    CompoundLayout layout;
    layout.sectorShift = sectorShift;
    QVector<quint32> table;
    // Lays out bytes in sectors of their own, chained one to the next: its first sector.
    const auto place = [&](const QByteArray &bytes) {
        const quint32 first = quint32(layout.sectors.size());
        const qsizetype count = (bytes.size() + sectorBytes - 1) / sectorBytes;
        for (qsizetype i = 0; i < count; ++i) {
            layout.sectors << bytes.mid(i * sectorBytes, sectorBytes);
            table << (i + 1 < count ? first + quint32(i) + 1 : CompoundEnd);
        }
        return count > 0 ? first : CompoundEnd;
    };
    // Streams under 4 KiB go into the mini stream, in mini sectors of 64 bytes chained in the mini
    // table; the others into regular sectors.
    QByteArray mini;
    QVector<quint32> miniTable;
    QByteArray entries;
    for (qsizetype i = 0; i < streams.size(); ++i) {
        const QByteArray &bytes = streams[i].second;
        quint32 start = CompoundEnd;
        if (bytes.size() >= 4096) {
            start = place(bytes);
        } else if (!bytes.isEmpty()) {
            start = quint32(mini.size() / 64);
            const qsizetype count = (bytes.size() + 63) / 64;
            for (qsizetype k = 0; k < count; ++k)
                miniTable << (k + 1 < count ? start + quint32(k) + 1 : CompoundEnd);
            mini += bytes + QByteArray(count * 64 - bytes.size(), '\0');
        }
        entries += compoundEntry(streams[i].first, 2, start, quint64(bytes.size()), CompoundFree,
                                 i + 1 < streams.size() ? quint32(i + 2) : CompoundFree);
    }
    const quint32 miniStart = place(mini);
    QByteArray miniTableBytes;
    for (qsizetype k = 0; k < miniTable.size(); k += perSector)
        miniTableBytes += compoundNumbers(miniTable.mid(k, perSector), sectorBytes);
    layout.miniTableStart = place(miniTableBytes);
    layout.miniTableCount = quint32(miniTableBytes.size() / sectorBytes);
    QByteArray directory = compoundEntry(QStringLiteral("Root Entry"), 5, miniStart, quint64(mini.size()),
                                         streams.isEmpty() ? CompoundFree : 1)
                           + entries;
    while (directory.size() % sectorBytes != 0)
        directory += compoundEntry(QString(), 0, 0, 0);
    layout.directoryStart = place(directory);
    // The allocation table's sectors, and those listing them beyond the 109 the header lists.
    quint32 tableSectors = 1, listSectors = 0;
    for (;; ++tableSectors) {
        listSectors = tableSectors > 109 ? (tableSectors - 109 + perSector - 2) / (perSector - 1) : 0;
        if (quint32(layout.sectors.size()) + tableSectors + listSectors <= tableSectors * quint32(perSector))
            break;
    }
    const quint32 tableFirst = quint32(layout.sectors.size()), listFirst = tableFirst + tableSectors;
    for (quint32 i = 0; i < tableSectors; ++i)
        table << CompoundTableSector;
    for (quint32 i = 0; i < listSectors; ++i)
        table << CompoundListSector;
    for (quint32 i = 0; i < tableSectors; ++i)
        layout.sectors << compoundNumbers(table.mid(qsizetype(i) * perSector, perSector), sectorBytes);
    for (quint32 d = 0; d < listSectors; ++d) {
        QVector<quint32> listed;
        for (quint32 i = 0; i < quint32(perSector) - 1; ++i) {
            const quint32 n = 109 + d * (perSector - 1) + i;
            listed << (n < tableSectors ? tableFirst + n : CompoundFree);
        }
        listed << (d + 1 < listSectors ? listFirst + d + 1 : CompoundEnd);
        layout.sectors << compoundNumbers(listed, sectorBytes);
    }
    layout.tableSectorCount = tableSectors;
    for (quint32 i = 0; i < tableSectors && i < 109; ++i)
        layout.headerTable << tableFirst + i;
    layout.tableListStart = listSectors > 0 ? listFirst : CompoundEnd;
    layout.tableListCount = listSectors;
    return compoundFileBytes(layout);
}

} // namespace testsupport
