#pragma once

// Old binary .xls workbooks put together record by record at test time, for what no writer at hand
// makes on demand: records cut, continued or out of the ordinary, formulas, old (BIFF5) code pages.
// A workbook stream is wrapped in an OLE2 compound file of 512-byte sectors; compound files of any
// layout, damaged ones too, are laid out sector by sector.

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QStringView>
#include <QVector>

namespace testsupport {

// One record: its type, its length, its data.
QByteArray xlsRecord(quint16 type, const QByteArray &data);
// Little-endian numbers for the data of records.
QByteArray xlsU16(quint16 value);
QByteArray xlsU32(quint32 value);
QByteArray xlsDouble(double value);
// A BIFF8 string with a 16-bit count and a flags byte: 8-bit characters when every one fits, else
// UTF-16.
QByteArray xlsString(QStringView text);

// A workbook stream: the global records (a BOF record of the version given first, then globals, one
// BOUNDSHEET, EOF) and one sheet (BOF, sheet, EOF). version 0x0600 is BIFF8, 0x0500 BIFF5.
QByteArray xlsWorkbookStream(const QByteArray &globals, const QByteArray &sheet, quint16 version = 0x0600);
// Writes a compound file whose stream "Workbook" is stream (zero bytes after it up to 4 KiB, so
// that it lies in regular sectors, as the streams of real workbooks do).
bool writeXlsStream(const QString &path, const QByteArray &stream,
                    const QString &streamName = QStringLiteral("Workbook"));

// The values of an allocation table that name no sector.
inline constexpr quint32 CompoundEnd = 0xFFFFFFFE, CompoundFree = 0xFFFFFFFF, CompoundTableSector = 0xFFFFFFFD,
                         CompoundListSector = 0xFFFFFFFC;

// A compound file as a test lays it out: the fields of its header and its sectors, written as they
// are given (each padded to the sector size with zero bytes), nothing checked.
struct CompoundLayout {
    int sectorShift = 9;          // sectors of 512 bytes; 12: of 4 KiB
    quint32 tableSectorCount = 0; // the sectors of the allocation table
    QVector<quint32> headerTable; // the first 109 of them (the rest of the header's list free)
    quint32 tableListStart = CompoundEnd, tableListCount = 0; // the sectors listing the others
    quint32 directoryStart = CompoundEnd;
    quint32 miniTableStart = CompoundEnd, miniTableCount = 0;
    quint32 miniCutoff = 4096;
    QVector<QByteArray> sectors;
};
QByteArray compoundFileBytes(const CompoundLayout &layout);
// A sector of 32-bit numbers, the rest of it free.
QByteArray compoundNumbers(const QVector<quint32> &numbers, int sectorBytes);
// A directory entry of type 5 (the root), 2 (a stream) or 1 (a storage); size in 64 bits.
QByteArray compoundEntry(const QString &name, quint8 type, quint32 start, quint64 size, quint32 child = CompoundFree,
                         quint32 right = CompoundFree);
// A sound compound file of sectorShift holding the streams (name, bytes), in this order in its
// directory: those of 4 KiB or more in regular sectors, the others in the mini stream.
QByteArray compoundFileOf(const QVector<QPair<QString, QByteArray>> &streams, int sectorShift = 9);

} // namespace testsupport
