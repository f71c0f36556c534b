#pragma once

// Why an old binary workbook (.xls) cannot be read, as reading it found it: its compound file (the
// container of the workbook stream, compound_file.h) or the global records of the workbook
// (xls_workbook.h); and the message that tells the user, in the language in force (section
// XlsDamage).

#include <QString>
#include <QtGlobal>

struct XlsDamage {
    enum class Kind {
        None,
        Unreadable,           // the file cannot be read: text says why
        FileTooLarge,         // the file holds declared bytes, more than the held an import reads
        NoWorkbookFile,       // neither a workbook package nor a compound file
        EmptyFile,            // the file holds no byte
        HeaderCut,            // the file ends within the compound file's header
        SectorSizes,          // the header gives sizes of sectors no compound file has
        TableTooLarge,        // the header declares an allocation table of declared sectors, the file holds held
        TableTwice,           // the allocation table lists its own sector at twice
        Loop,                 // a chain of sectors loops back to sector at
        BeyondEnd,            // a chain names sector at, beyond the file's held sectors
        NoWorkbookStream,     // no stream "Workbook" or "Book"
        StreamBeyondFile,     // the workbook stream declares declared bytes, the file holds held
        StreamTooLarge,       // the workbook stream holds declared bytes, more than the held an import reads
        StreamCut,            // the workbook stream's chain ends after held of its declared bytes
        MiniStreamBeyondFile, // the mini stream declares declared bytes, the file holds held
        MiniLoop,             // a chain of the mini stream loops back to its mini sector at
        MiniBeyondEnd,        // a chain of the mini stream names mini sector at, beyond its held ones
        NotBiff,              // the workbook stream does not begin as a workbook of Excel 5.0 to 2003 does
        GlobalsCut,           // a record of the workbook's globals is cut short at byte at of the stream
        SharedStrings,        // the table of shared strings, at byte at of the stream, is damaged
        NoSheet,              // the workbook names no sheet
        SheetMissing,         // the sheet named text does not begin at byte at, where the workbook places it
    };
    Kind kind = Kind::None;
    qint64 at = 0;
    qint64 held = 0;
    qint64 declared = 0;
    QString text;

    explicit operator bool() const { return kind != Kind::None; }
};

// The message that tells the damage; empty for XlsDamage::Kind::None.
QString XlsDamageMessage(const XlsDamage &damage);
