/*
 * Moves lyrics and comment texts between the editor's grid, its label and text files. Line breaks
 * have two forms: cells, counts and saved files use CR LF, while text read from a file comes back
 * with LF, and withLf and withCrLf convert between them. Reading tells the encoding from the
 * content, not from the file name.
 */
#include "tageditor/editor_texts.h"

#include "formats/rich_text_plain.h"
#include "platform/fileops.h"
#include "platform/language_text.h"
#include "platform/string_grid.h"
#include "platform/textcodec.h"
#include "tageditor/tag_editor_columns.h"
#include "tags/tag_records.h"

namespace {

constexpr qint64 kMaxTextFile = 16 * 1024 * 1024;

QString withLf(QString text)
{
    // The pair goes first; replacing lone CRs first would turn one CR LF into two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString withCrLf(const QString &text)
{
    // Reduced to LF first, or an existing CR LF would become CR CR LF.
    QString out = withLf(text);
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

} // namespace

bool LyricsTakenByKind(const QString &kind)
{
    return kind == TagKind::ID3v1v2 || kind == TagKind::ID3v2 || kind == TagKind::WMA || kind == TagKind::OGG
           || kind == TagKind::APE || kind == TagKind::FLAC || kind == TagKind::MP4;
}

QString LyricsNotTakenReason(const QString &ext, const QString &kind)
{
    // Extensions come before the kind, so a .wav row of kind ID3v1 gets the WAV reason.
    if (ext == QLatin1String(".aac"))
        return LanguageText("TagEditorSave", 6, "raw AAC (.aac) files take no lyrics");
    if (ext == QLatin1String(".wav"))
        return LanguageText("TagEditorSave", 7, "WAV files keep lyrics only in an ID3 chunk, and this row has none");
    if (ext == QLatin1String(".mpc") || ext == QLatin1String(".wv"))
        return LanguageText("TagEditorSave", 8,
                            "Musepack and WavPack files keep lyrics only in an APE tag, and this row has none");
    if (kind == TagKind::ID3v1)
        return LanguageText("TagEditorSave", 9, "an ID3v1 tag holds no lyrics; they are stored in the ID3v2 tag");
    return LanguageText("TagEditorSave", 4, "the row is set to carry no tag");
}

int WriteLyricsToRows(StringGrid &main, int top, int bottom, const QString &text)
{
    // Converted before the comparison, so writing the same lyrics twice changes no cell the second
    // time.
    const QString cell = withCrLf(text);
    int changed = 0;
    for (int r = qMax(top, 1); r <= bottom && r < main.rowCount(); ++r)
        if (LyricsTakenByKind(main.cell(EditCol::TagsVersion, r)) && main.cell(EditCol::Lyrics, r) != cell) {
            main.setCell(EditCol::Lyrics, r, cell);
            ++changed;
        }
    return changed;
}

QString LyricsLabelText(const QString &word, const QString &text)
{
    if (text.isEmpty())
        return word;
    // Counted after conversion: two letters with a line break between them give 4.
    return QStringLiteral("%1 [%2]").arg(word).arg(withCrLf(text).size());
}

bool ReadEditorTextFile(const QString &path, QString *text, QString *error)
{
    QByteArray bytes;
    const FileResult read = fileops::readWholeFile(path, kMaxTextFile, &bytes);
    if (!read.ok) {
        if (error)
            *error = read.error;
        return false;
    }
    QString decoded;
    const TextCodec::Bom bom = TextCodec::detectBom(bytes.left(4));
    // RTF is recognised by its opening bytes, whatever the extension, and is tested before the
    // byte-order mark result is used.
    if (bytes.startsWith("{\\rtf")) {
        decoded = RichTextToPlain(TextCodec::decodeWindows1252(bytes), u"\n");
    } else if (bom.found) {
        TextCodec::StreamDecoder decoder(bom.encoding);
        decoder.decode(QByteArrayView(bytes).sliced(bom.length), decoded);
        decoder.finish(decoded);
    } else {
        decoded = TextCodec::decode8Bit(bytes);
    }
    if (text)
        *text = withLf(decoded);
    return true;
}

bool WriteEditorTextFile(const QString &path, const QString &text, QString *error)
{
    QString body = withCrLf(text);
    // A last line break is added unless the text is empty, so "a" is saved as three bytes.
    if (!body.isEmpty() && !body.endsWith(QStringLiteral("\r\n")))
        body += QStringLiteral("\r\n");
    const FileResult saved = fileops::saveWholeFile(path, body.toUtf8());
    if (!saved.ok && error)
        *error = saved.error;
    return saved.ok;
}
