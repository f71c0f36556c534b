/*
 * Turns a damage record into one sentence for the user. A single switch on the record's kind picks
 * a text of the section WorkbookDamage through LanguageText, and LangFormat fills its %s places,
 * in order, from the part's name, the byte counts or the reason. Nothing is read from the archive
 * here, so a message is only as right as the fields set where the damage was found, as in
 * ZipEntryDevice.
 */
#include "formats/zip_damage.h"

#include "platform/lang_format.h"
#include "platform/language_text.h"
#include "platform/message_parts.h"

// The kinds DirectoryCut, Directory and Unopenable concern the package as a whole and leave part
// unused; the other kinds with a message put it in the text, so an empty part would show there as
// "".
QString ZipDamageMessage(const ZipDamage &damage, const QString &part)
{
    // There is no default: a kind added without a case here would end at the empty string below.
    switch (damage.kind) {
    case ZipDamage::Kind::None:
    case ZipDamage::Kind::NoArchive:
        break;
    case ZipDamage::Kind::DirectoryCut:
        // The number belongs to the text, not to the order of the cases: PackedBeyond has 11 and
        // stands between 8 and 9.
        return LanguageText("WorkbookDamage", 1,
                            "The file ends before the table of the workbook's parts: the file is cut short.");
    case ZipDamage::Kind::Directory:
        return LanguageText("WorkbookDamage", 2,
                            "The table of the workbook's parts is damaged: the sizes or the place of a part in it "
                            "contradict the table or the file.");
    case ZipDamage::Kind::Unopenable:
        return LangFormat(LanguageText("WorkbookDamage", 3, "The workbook cannot be read: %s."), {damage.reason});
    case ZipDamage::Kind::Misplaced:
        return LangFormat(LanguageText("WorkbookDamage", 4,
                                       "The part \"%s\" of the workbook is not where the table of its parts places "
                                       "it: its place in the table is wrong."),
                          {part});
    case ZipDamage::Kind::Checksum:
        return LangFormat(LanguageText("WorkbookDamage", 5,
                                       "The part \"%s\" of the workbook fails its checksum: its bytes are damaged."),
                          {part});
    case ZipDamage::Kind::Shorter:
        // The arguments follow the places in the text: held 90 and declared 100 read as 90 bytes,
        // fewer than the 100 declared.
        return LangFormat(LanguageText("WorkbookDamage", 6,
                                       "The part \"%s\" of the workbook holds %s bytes, fewer than the %s its entry "
                                       "declares: its size is wrong."),
                          {part, LangCount(damage.held), LangCount(damage.declared)});
    case ZipDamage::Kind::Longer:
        // Only the declared size is told: finishEntry stops at the first byte beyond it and leaves
        // held at 0.
        return LangFormat(LanguageText("WorkbookDamage", 7,
                                       "The part \"%s\" of the workbook holds more than the %s bytes its entry "
                                       "declares: its size is wrong."),
                          {part, LangCount(damage.declared)});
    case ZipDamage::Kind::Cut:
        // Both counts are of unpacked bytes, though it is the packed ones that are cut: held is
        // what readData had delivered.
        return LangFormat(LanguageText("WorkbookDamage", 8,
                                       "The part \"%s\" of the workbook breaks off after %s of the %s bytes its "
                                       "entry declares: its packed bytes are cut."),
                          {part, LangCount(damage.held), LangCount(damage.declared)});
    case ZipDamage::Kind::PackedBeyond:
        // Here declared comes before held, the reverse of Shorter and Cut, and held is the size of
        // the whole file.
        return LangFormat(LanguageText("WorkbookDamage", 11,
                                       "The part \"%s\" of the workbook declares %s packed bytes, more than the %s "
                                       "bytes of the whole file: its packed size is wrong."),
                          {part, LangCount(damage.declared), LangCount(damage.held)});
    case ZipDamage::Kind::Unpackable:
        return LangFormat(LanguageText("WorkbookDamage", 9,
                                       "The packed bytes of the part \"%s\" of the workbook are damaged: they cannot "
                                       "be unpacked."),
                          {part});
    case ZipDamage::Kind::Unreadable:
        return LangFormat(LanguageText("WorkbookDamage", 10, "The part \"%s\" of the workbook cannot be read: %s."),
                          {part, damage.reason});
    case ZipDamage::Kind::NoZip64:
        // ZipArchive sets this kind only when it found the entry's name; without one it reports
        // Directory.
        return LangFormat(LanguageText("WorkbookDamage", 12,
                                       "The table of the workbook's parts is damaged: its entry of the part \"%s\" "
                                       "leaves the sizes to a zip64 extension it does not have."),
                          {part});
    case ZipDamage::Kind::Missing:
        return LangFormat(LanguageText("WorkbookDamage", 13, "The part \"%s\" of the workbook is missing."), {part});
    case ZipDamage::Kind::Empty:
        return LangFormat(
            LanguageText("WorkbookDamage", 14, "The part \"%s\" of the workbook is empty: it holds no byte."), {part});
    case ZipDamage::Kind::Malformed:
        return LangFormat(LanguageText("WorkbookDamage", 15,
                                       "The part \"%s\" of the workbook is damaged: its XML is not well-formed."),
                          {part});
    case ZipDamage::Kind::NoSheet:
        return LangFormat(LanguageText("WorkbookDamage", 16, "The part \"%s\" of the workbook names no sheet."),
                          {part});
    case ZipDamage::Kind::NoSheetPart:
        return LangFormat(LanguageText("WorkbookDamage", 17,
                                       "The part \"%s\" of the workbook names no part for the sheet it shows first."),
                          {part});
    case ZipDamage::Kind::NoSharedText:
        // The part stands between the two numbers, as in the text: first the shared text asked
        // for, last how many the part holds.
        return LangFormat(LanguageText("WorkbookDamage", 18,
                                       "A cell of the sheet takes the shared text %s, but the part \"%s\" of the "
                                       "workbook holds %s shared texts: it is damaged."),
                          {LangCount(damage.declared), part, LangCount(damage.held)});
    }
    // An empty message does not mean an undamaged file: NoArchive ends here too, while the
    // record's bool conversion is true for it.
    return QString();
}
