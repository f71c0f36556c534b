#include "formats/xls_damage.h"

#include "platform/lang_format.h"
#include "platform/language_text.h"
#include "platform/message_parts.h"

QString XlsDamageMessage(const XlsDamage &damage)
{
    using Kind = XlsDamage::Kind;
    const QString at = LangCount(damage.at), held = LangCount(damage.held), declared = LangCount(damage.declared);
    switch (damage.kind) {
    case Kind::None:
        break;
    case Kind::Unreadable:
        return LangFormat(LanguageText("XlsDamage", 1, "The file cannot be read: %s."),
                          {ReasonInSentence(damage.text)});
    case Kind::FileTooLarge:
        return LangFormat(LanguageText("XlsDamage", 2,
                                       "The file holds %s bytes, more than the %s bytes of an old binary workbook "
                                       "(.xls) the import reads."),
                          {declared, held});
    case Kind::NoWorkbookFile:
        return LanguageText("XlsDamage", 3,
                            "The file is no Excel workbook: neither a workbook package (.xlsx) nor an old binary "
                            "workbook (.xls).");
    case Kind::EmptyFile:
        return LanguageText("XlsDamage", 22, "The file is empty: it holds no workbook.");
    case Kind::HeaderCut:
        return LanguageText("XlsDamage", 4,
                            "The file ends within the header of the workbook's compound file: it is cut short.");
    case Kind::SectorSizes:
        return LanguageText("XlsDamage", 5,
                            "The header of the workbook's compound file is damaged: it gives its sectors a size no "
                            "compound file has.");
    case Kind::TableTooLarge:
        return LangFormat(LanguageText("XlsDamage", 6,
                                       "The header of the workbook's compound file declares an allocation table of %s "
                                       "sectors, more than the %s sectors of the whole file: the file is cut short or "
                                       "damaged."),
                          {declared, held});
    case Kind::TableTwice:
        return LangFormat(LanguageText("XlsDamage", 7,
                                       "The allocation table of the workbook's compound file is damaged: it lists "
                                       "sector %s twice among its own sectors."),
                          {at});
    case Kind::Loop:
        return LangFormat(LanguageText("XlsDamage", 8,
                                       "The allocation table of the workbook's compound file is damaged: a chain of "
                                       "sectors in it loops back to sector %s."),
                          {at});
    case Kind::BeyondEnd:
        return LangFormat(LanguageText("XlsDamage", 9,
                                       "The allocation table of the workbook's compound file names sector %s, beyond "
                                       "the end of the file (it holds %s sectors): the file is cut short or damaged."),
                          {at, held});
    case Kind::NoWorkbookStream:
        return LanguageText("XlsDamage", 10,
                            "The compound file holds no workbook stream (\"Workbook\" or \"Book\"): it is no Excel "
                            "workbook, but perhaps a document of another program.");
    case Kind::StreamBeyondFile:
        return LangFormat(LanguageText("XlsDamage", 11,
                                       "The workbook stream declares %s bytes, more than the %s bytes of the whole "
                                       "file: its size is wrong."),
                          {declared, held});
    case Kind::StreamTooLarge:
        return LangFormat(LanguageText("XlsDamage", 12,
                                       "The workbook stream holds %s bytes, more than the %s bytes of an old binary "
                                       "workbook the import reads."),
                          {declared, held});
    case Kind::StreamCut:
        return LangFormat(LanguageText("XlsDamage", 13,
                                       "The workbook stream ends after %s of the %s bytes it declares: the allocation "
                                       "table of the compound file ends its chain of sectors too early."),
                          {held, declared});
    case Kind::MiniStreamBeyondFile:
        return LangFormat(LanguageText("XlsDamage", 14,
                                       "The mini stream of the workbook's compound file declares %s bytes, more than "
                                       "the %s bytes of the whole file: its size is wrong."),
                          {declared, held});
    case Kind::MiniLoop:
        return LangFormat(
            LanguageText("XlsDamage", 15,
                         "The mini stream of the workbook's compound file is damaged: a chain in it loops "
                         "back to its mini sector %s."),
            {at});
    case Kind::MiniBeyondEnd:
        return LangFormat(
            LanguageText("XlsDamage", 16,
                         "The mini stream of the workbook's compound file is damaged: a chain in it names "
                         "mini sector %s, beyond its end (it holds %s)."),
            {at, held});
    case Kind::NotBiff:
        return LanguageText("XlsDamage", 17,
                            "The workbook stream does not begin as a workbook of Excel 5.0 to Excel 2003 does: it is "
                            "damaged, or of another program.");
    case Kind::GlobalsCut:
        return LangFormat(LanguageText("XlsDamage", 18,
                                       "A record of the workbook's global part is cut short at byte %s of the workbook "
                                       "stream: the workbook is damaged."),
                          {at});
    case Kind::SharedStrings:
        return LangFormat(LanguageText("XlsDamage", 19,
                                       "The table of the workbook's shared strings, at byte %s of the workbook stream, "
                                       "is damaged: its strings do not fit its records."),
                          {at});
    case Kind::NoSheet:
        return LanguageText("XlsDamage", 20, "The workbook names no sheet: it is damaged.");
    case Kind::SheetMissing:
        return LangFormat(
            LanguageText("XlsDamage", 21,
                         "The sheet \"%s\" does not begin where the workbook places it, at byte %s of the "
                         "workbook stream: the workbook is damaged."),
            {damage.text, at});
    }
    return QString();
}
