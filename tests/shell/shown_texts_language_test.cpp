/*
 * Runs a table of messages through the language lookup, to show that a language file can replace
 * each of them. A row joins a section and key with a translation, a function that makes the
 * message, and the result expected with the translation in force. The one test makes each message
 * three times: in English, with a language file holding just that key, and in English again. The
 * language in force is global state, so a row has to take its translation away before the next row
 * starts.
 */
#include <gtest/gtest.h>

#include "formats/catalog_file.h"
#include "formats/import_limits.h"
#include "formats/pls_playlist.h"
#include "formats/spreadsheet_file.h"
#include "formats/xls_damage.h"
#include "formats/xls_binary_reader.h"
#include "formats/zip_damage.h"
#include "language/language_ini.h"
#include "language/shown_texts.h"
#include "platform/out_of_memory.h"
#include "platform/platform_shell.h"
#include "tageditor/editor_texts.h"
#include "tags/asf_header.h"
#include "tags/riff_id3_chunk.h"
#include "tags/tag_field_names.h"
#include "tags/tag_records.h"

#include <QUrl>

#include <taglib/asftag.h>

#include <functional>

// The refusals and notices that code below the language library words (file formats, the desktop
// shell) and the tag editor's refusals: a language file that gives another text shows it, and the
// English language file holds each English text.

namespace {

// The message is held as a function and not as a string because it is worded at the moment of the
// call; the same function is run under different languages.
struct Case {
    const char *section;
    int key;
    // The placeholders are filled in the order the message code passes its values, so a
    // translation has to keep their number and order.
    const char *translation;
    std::function<QString()> text;
    const char *shown; // the text with the translation in force
};

// Five items are declared and the argument says how many are whole. With 2 the message is key 3
// and shows 5/2; with 0 it is key 2, whose second placeholder takes a whole reason. That reason
// stays English in its row, since the language file there holds key 2 alone.
QString cutCatalog(int whole)
{
    CatalogFileShortfall cut;
    cut.cut = true;
    cut.declaredItems = 5;
    cut.wholeItems = whole;
    return CatalogShortfallMessage(QStringLiteral("/m/a.qv"), cut);
}

// Values that go into %s arrive already grouped, so 3000 shows as 3,000 whatever the translation
// says. The sample qint64(1) << 40 gives 1,099,511,627,776, a size that does not fit in 32 bits.
const Case cases[] = {
    {"ImportLimits", 1, "Zu viel Text (%s)", [] { return ImportTextTooLargeMessage(); },
     "Zu viel Text (1,073,741,824)"},
    {"ImportLimits", 2, "Zu tief: %d", [] { return ImportXmlTooDeepMessage(); }, "Zu tief: 256"},
    {"ImportLimits", 3, "Attribute: %s", [] { return ImportXmlTooManyAttributesMessage(); }, "Attribute: 1,000"},
    {"ImportLimits", 5, "%s Zeilen, %s Bytes", [] { return ImportTooManyBlankRowsMessage(3000, 10); },
     "3,000 Zeilen, 10 Bytes"},
    {"ImportLimits", 6, "%s Einträge, höchstens %s", [] { return ImportTooManyItemsMessage(3000); },
     "3,000 Einträge, höchstens 4,999,999"},
    {"ImportLimits", 11, "Teil %s: %s von %s, Datei %s",
     [] { return ImportPartTooLargeMessage(QStringLiteral("xl/workbook.xml"), qint64(1) << 40, 1000); },
     "Teil xl/workbook.xml: 1,099,511,627,776 von 33,554,432, Datei 1,000"},
    {"WorkbookDamage", 5, "Prüfsumme von %s falsch",
     [] {
         // This message uses the kind and the part's name; the two zeros do not appear in it.
         return ZipDamageMessage({ZipDamage::Kind::Checksum, 0, 0, {}}, QStringLiteral("xl/styles.xml"));
     },
     "Prüfsumme von xl/styles.xml falsch"},
    {"WorkbookDamage", 6, "%s: %s statt %s Bytes",
     [] {
         // The first number is the size found and the second the size expected, which gives 1,000
         // in place of 2,000.
         return ZipDamageMessage({ZipDamage::Kind::Shorter, 1000, 2000, {}}, QStringLiteral("a.xml"));
     },
     "a.xml: 1,000 statt 2,000 Bytes"},
    {"WorkbookDamage", 1, "Abgeschnitten",
     [] {
         // The text has no placeholder, so the part's name can stay empty.
         return ZipDamageMessage({ZipDamage::Kind::DirectoryCut, 0, 0, {}}, QString());
     },
     "Abgeschnitten"},
    {"WorkbookDamage", 13, "%s fehlt",
     [] {
         return ZipDamageMessage({ZipDamage::Kind::Missing, 0, 0, {}}, QStringLiteral("xl/workbook.xml"));
     },
     "xl/workbook.xml fehlt"},
    {"XlsDamage", 9, "Sektor %s hinter dem Ende (%s)",
     [] {
         return XlsDamageMessage({XlsDamage::Kind::BeyondEnd, 5000, 127, 0, {}});
     },
     "Sektor 5,000 hinter dem Ende (127)"},
    {"XlsSheetDamage", 2, "Blatt %s: Byte %s",
     [] { return XlsSheetDamageMessage(XlsSheetDamage::RecordCut, QStringLiteral("Tabelle1"), 1234); },
     "Blatt Tabelle1: Byte 1,234"},
    {"XlsSheetDamage", 4, "%s, Byte %s, %s Texte",
     [] { return XlsSheetDamageMessage(XlsSheetDamage::SharedTextBeyond, QStringLiteral("A"), 40, 2); },
     "A, Byte 40, 2 Texte"},
    {"CatalogFile", 3, "%s: %d/%d", [] { return cutCatalog(2); }, "/m/a.qv: 5/2"},
    {"CatalogFile", 2, "Nicht geöffnet %s: %s", [] { return cutCatalog(0); },
     "Nicht geöffnet /m/a.qv: the file is cut short and holds no whole item (it should hold 5)"},
    {"OpenPage", 3, "Kein Mailprogramm", [] { return UrlOpenFailureReason(QUrl(QStringLiteral("mailto:a@b.c"))); },
     "Kein Mailprogramm"},
    {"PlaylistFile", 1, "Keine [playlist]-Zeile",
     [] { return ScanPls(QStringLiteral("File1=a.mp3\n"), PlaylistReading::Strict).error; }, "Keine [playlist]-Zeile"},
    {"TagWriteCheck", 12, "WAV ohne Formatblock", [] { return WaveWithoutFormatChunkText(); }, "WAV ohne Formatblock"},
    {"TagFieldNames", 20, "CD", [] { return TagFieldName("mp4:disk"); }, "CD"},
    {"TagFieldNames", 28, "Atom %s (MP4)", [] { return TagFieldName("mp4:zzzz"); }, "Atom zzzz (MP4)"},
    {"TagFieldNames", 36, "Kompilation", [] { return TagFieldName("mp4:cpil"); }, "Kompilation"},
    {"TagWriteCheck", 14, "%s: mehr als 32.766 Zeichen",
     [] {
         // One character more than the 32,766 allowed, the shortest text that is refused. The
         // number in the translation is plain text with a German separator and is not filled in by
         // the code; the placeholder takes the field's name.
         TagLib::ASF::Tag tag;
         tag.setCopyright(TagLib::String(std::string(32767, 'x')));
         return AsfDescriptionOverflow(tag);
     },
     "Copyright: mehr als 32.766 Zeichen"},
    {"DataExport", 4, "%s: %s Zellen auf %s Zeichen gekürzt (%s)",
     [] {
         // The count of cut cells, the length limit and the list of columns are filled in one
         // after another; a column shows as its title with its own count, here Title (2).
         SpreadsheetSaveReport report;
         report.path = QStringLiteral("/m/a.xlsx");
         report.cutCells = 2;
         report.cutColumns = {{QStringLiteral("Title"), 2}};
         return SpreadsheetCutCellsMessage(report);
     },
     "/m/a.xlsx: 2 Zellen auf 32,767 Zeichen gekürzt (Title (2))"},
    {"TagEditorSave", 7, "WAV ohne ID3", [] { return LyricsNotTakenReason(QStringLiteral(".wav"), TagKind::NoTags); },
     "WAV ohne ID3"},
    {"OutOfMemory", 1, "Zu wenig Speicher zum Kopieren", [] { return OutOfMemoryText(MemoryTask::CopySelection); },
     "Zu wenig Speicher zum Kopieren"},
    {"OutOfMemory", 2, "Zu wenig Speicher, um %s zu öffnen",
     [] { return OutOfMemoryText(MemoryTask::OpenCatalog, QStringLiteral("/m/a.qv")); },
     "Zu wenig Speicher, um /m/a.qv zu öffnen"},
    {"OutOfMemory", 8, "Zu wenig Speicher: abgebrochen", [] { return OutOfMemoryText(MemoryTask::RunJob); },
     "Zu wenig Speicher: abgebrochen"},
};

TEST(ShownTextsLanguage, ALanguageFileGivesTheRefusalsOtherTexts)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + std::to_string(c.key));
        // Taken before a language file is set, as the text to compare with at the end.
        const QString english = c.text();
        // The English text is the one the English language file holds for the key.
        bool listed = false;
        // Section and key must both match, because key numbers repeat between sections:
        // ImportLimits, WorkbookDamage, PlaylistFile and OutOfMemory each have a 1.
        for (const ShownText &t : ShownTexts())
            listed = listed || (QLatin1String(t.section) == QLatin1String(c.section) && t.key == c.key);
        EXPECT_TRUE(listed);
        // Builds a language file with a single entry, for example a line [ImportLimits] followed
        // by 2=Zu tief: %d.
        SetLanguageIni(TLanguageIni::fromBytes(QByteArray("[") + c.section + "]\n" + QByteArray::number(c.key) + '='
                                               + c.translation + '\n'));
        EXPECT_EQ(c.text(), QString::fromUtf8(c.shown));
        // Without this the next row would take its English text with this translation still in
        // force.
        SetLanguageIni(nullptr);
        // The English text must come back, so nothing may keep the translated wording after the
        // language file is gone.
        EXPECT_EQ(c.text(), english);
    }
}

} // namespace
