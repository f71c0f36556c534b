#include "tageditor/tag_kinds.h"

#include "platform/file_extension.h"
#include "tageditor/tag_editor_columns.h"
#include "tags/tag_records.h"

#include <QStringList>

namespace {

bool in(const QString &ext, const QStringList &list)
{
    return list.contains(ext);
}

} // namespace

namespace EditorKinds {

bool HasV1(const QString &kind)
{
    return kind.contains(TagKind::ID3v1);
}

bool HasV2(const QString &kind)
{
    return kind.contains(TagKind::ID3v2);
}

bool IsOtherSecond(const QString &kind)
{
    return kind == TagKind::WMA || kind == TagKind::APE || kind == TagKind::OGG || kind == TagKind::FLAC
           || kind == TagKind::MP4;
}

bool HasSecond(const QString &kind)
{
    return HasV2(kind) || IsOtherSecond(kind);
}

bool SavesCell(bool v1Grid, int col, const QString &kind)
{
    if (v1Grid)
        return col >= V1Col::Artist && col <= V1Col::Comment && HasV1(kind);
    if (col == EditCol::ImageComment)
        return HasV2(kind);
    return col >= EditCol::Artist && col <= EditCol::Lyrics && HasSecond(kind);
}

QString ExtensionOf(const QString &fileName)
{
    return LowerExtension(fileName);
}

QString SecondKindForExt(const QString &ext)
{
    // First match wins: ".aac" takes ID3v2.
    if (in(ext, {".mp3", ".tta", ".aac", ".mpc", ".wv"}))
        return TagKind::ID3v2;
    if (ext == QLatin1String(".wma"))
        return TagKind::WMA;
    if (in(ext, {".ogg", ".spx"}))
        return TagKind::OGG;
    if (in(ext, {".ape", ".ac3"}))
        return TagKind::APE;
    if (in(ext, {".flac", ".fla"}))
        return TagKind::FLAC;
    if (in(ext, {".m4a", ".m4b", ".m4p"}))
        return TagKind::MP4;
    return QString();
}

bool ExtMayCarryV1(const QString &ext)
{
    return in(ext, {".mp3", ".wav", ".tta", ".aac", ".mpc", ".wv"});
}

QString SwitchV1(const QString &kind, const QString &ext, bool on)
{
    if (!on) {
        if (kind == TagKind::ID3v1)
            return TagKind::NoTags;
        if (kind == TagKind::ID3v1v2)
            return TagKind::ID3v2;
        return kind;
    }
    if (kind == TagKind::ID3v2)
        return TagKind::ID3v1v2;
    if (kind == TagKind::NoTags && ExtMayCarryV1(ext))
        return TagKind::ID3v1;
    return kind;
}

QString SwitchSecond(const QString &kind, const QString &ext, bool on)
{
    if (!on) {
        if (kind == TagKind::ID3v1v2)
            return TagKind::ID3v1;
        if (kind == TagKind::ID3v1)
            return kind;
        return TagKind::NoTags;
    }
    if (kind == TagKind::ID3v1)
        return ext == QLatin1String(".wav") ? kind : TagKind::ID3v1v2;
    if (kind == TagKind::NoTags) {
        const QString second = SecondKindForExt(ext);
        return second.isEmpty() ? kind : second;
    }
    return kind;
}

const char *SwatchNameFor(const QString &kind)
{
    if (kind == TagKind::ID3v1v2)
        return "shTEID3v1v2";
    if (kind == TagKind::ID3v1)
        return "shTEID3v1";
    if (kind == TagKind::ID3v2)
        return "shTEID3v2";
    if (kind == TagKind::WMA)
        return "shTEWma";
    if (kind == TagKind::APE)
        return "shTEApe";
    if (kind == TagKind::OGG)
        return "shTEOgg";
    if (kind == TagKind::FLAC)
        return "shTEFlac";
    if (kind == TagKind::MP4)
        return "shTEMP4";
    if (kind == TagKind::NoTags || kind == TagKind::NotFound)
        return "shTENoTagsNotFound";
    return nullptr;
}

} // namespace EditorKinds

QString FormatThousands(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    out.reserve(n + n / 3);
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(' ');
        out += digits.at(i);
    }
    return out;
}
