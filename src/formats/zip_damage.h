#pragma once

// What is wrong with a damaged zip package (a workbook) or one of its parts, as reading it found it,
// and the message that tells the user: what is wrong (a checksum, a size, a cut, a place) and in
// which part, in the language in force (section WorkbookDamage).

#include <QString>
#include <QtGlobal>

struct ZipDamage {
    enum class Kind {
        None,
        NoArchive,    // the file is no zip archive at all (or cannot be found)
        DirectoryCut, // it begins as a zip archive, but the table of its parts at its end is missing
        Directory,    // the table of its parts contradicts itself or the file
        Unopenable,   // the file cannot be read: reason says why
        Misplaced,    // a part's local header is not where the table places it
        Checksum,     // a part's bytes fail their checksum
        Shorter,      // a part holds fewer bytes than it declares (held of declared), its checksum right
        Longer,       // a part holds more bytes than the declared it declares
        Cut,          // a part's packed bytes end before it is whole (held of declared)
        PackedBeyond, // a part declares more packed bytes (declared) than the whole file holds (held)
        Unpackable,   // a part's packed bytes cannot be unpacked
        Unreadable,   // a part cannot be read for another reason: reason says which
        NoZip64,      // a part's entry leaves its sizes or place to a zip64 extension it does not have
        Missing,      // a part the workbook needs is not in it
        Empty,        // a part the workbook needs holds no byte
        Malformed,    // a part's XML is not well-formed
        NoSheet,      // the workbook part names no sheet
        NoSheetPart,  // the workbook's relations part names no part for its sheet
        NoSharedText, // a cell of the sheet takes shared text declared, of the held the part holds
    };
    Kind kind = Kind::None;
    qint64 held = 0;
    qint64 declared = 0;
    QString reason; // the zip library's own words, for Unopenable and Unreadable

    explicit operator bool() const { return kind != Kind::None; }
};

// The message for a damaged package whose part (empty for the package as a whole) is damaged; empty
// for ZipDamage::Kind::None and NoArchive, which the caller words itself (XlsDamageMessage).
QString ZipDamageMessage(const ZipDamage &damage, const QString &part);
