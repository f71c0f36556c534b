#include "tags/mp3_tag_writer.h"

#include "platform/fileops.h"
#include "tags/tag_library.h"

#include <QFileInfo>
#include <QStringList>

Mp3Fields Mp3Fields::Standard()
{
    return {Mp3Field::Artist,  Mp3Field::Title,    Mp3Field::Album,      Mp3Field::Year,
            Mp3Field::Track,   Mp3Field::Genre,    Mp3Field::Comment,    Mp3Field::Composer,
            Mp3Field::OrigArtist, Mp3Field::Copyright, Mp3Field::URL,    Mp3Field::EncodedBy,
            Mp3Field::Lyrics};
}

Mp3Fields Mp3Fields::All()
{
    Mp3Fields f = Standard();
    f.add(Mp3Field::BPM);
    f.add(Mp3Field::Pictures);
    return f;
}

namespace {

TagWriteResult firstFailure(std::initializer_list<TagWriteResult> results)
{
    for (const TagWriteResult &r : results)
        if (!r.ok)
            return r;
    return TagWriteResult::success();
}

TagWriteResult writeId3v1(TAudioTagLibrary &lib, const QString &path, int exclusive, const StructTags &t, Mp3Fields fields)
{
    if (exclusive == 1)
        if (TagWriteResult r = lib.ID3V2RemoveTagFromFileW(path); !r.ok)
            return r;
    const struct {
        Mp3Field field;
        TagField tagField;
        const QString &value;
    } items[] = {
        {Mp3Field::Artist, TagField::Artist, t.Artist}, {Mp3Field::Title, TagField::Title, t.Title},
        {Mp3Field::Album, TagField::Album, t.Album},    {Mp3Field::Track, TagField::Track, t.Track},
        {Mp3Field::Year, TagField::Year, t.Year},       {Mp3Field::Genre, TagField::Genre, t.Genre},
        {Mp3Field::Comment, TagField::Comment, t.Comment},
    };
    for (const auto &item : items)
        if (fields.has(item.field))
            lib.ID3V1SetW(item.tagField, item.value);
    return lib.ID3V1SaveChangesToFileW(path);
}

TagWriteResult writeId3v2(TAudioTagLibrary &lib, const QString &path, int exclusive, const StructTags &t, Mp3Fields fields)
{
    const struct {
        Mp3Field field;
        TagField tagField;
        const QString &value;
    } generic[] = {
        {Mp3Field::Artist, TagField::Artist, t.Artist},   {Mp3Field::Title, TagField::Title, t.Title},
        {Mp3Field::Album, TagField::Album, t.Album},      {Mp3Field::Track, TagField::Track, t.Track},
        {Mp3Field::Year, TagField::Year, t.Year},         {Mp3Field::Genre, TagField::Genre, t.Genre},
        {Mp3Field::Comment, TagField::Comment, t.Comment}, {Mp3Field::Composer, TagField::Composer, t.Composer},
    };
    for (const auto &item : generic)
        if (fields.has(item.field))
            lib.AUDIOSetW(item.tagField, item.value);
    const struct {
        Mp3Field field;
        TID3FrameID frame;
        QString value;
    } frames[] = {
        {Mp3Field::OrigArtist, FourCC("TOPE"), t.OrigArtist},
        {Mp3Field::Copyright, FourCC("TCOP"), t.Copyright},
        {Mp3Field::URL, FourCC("WXXX"), t.URL},
        {Mp3Field::EncodedBy, FourCC("TENC"), t.EncodedBy},
        // A cleared record holds "0": no tempo.
        {Mp3Field::BPM, FourCC("TBPM"), t.BPM == QLatin1String("0") ? QString() : t.BPM},
    };
    for (const auto &item : frames)
        if (fields.has(item.field))
            lib.ID3V2SetTextFrameW(item.frame, item.value);
    if (exclusive == 1)
        if (TagWriteResult r = lib.ID3V1RemoveTagFromFileW(path); !r.ok)
            return r;
    if (fields.has(Mp3Field::Pictures) && t.Pictures.isEmpty()) {
        lib.ID3V2DeleteAllFramesW(FourCC("APIC"));
    } else if (fields.has(Mp3Field::PictureComments)) {
        // Only descriptions that differ are written.
        TAudioTagLibrary probe;
        probe.AUDIOAnalyzeFileW(path);
        const QStringList lines = t.PictureComments.split(QStringLiteral("\r\n"));
        for (int i = 1; i <= lines.size() && probe.ID3V2GetPictureSizeW(i) != 0; ++i)
            if (probe.ID3V2GetPictureDescriptionW(i) != lines.at(i - 1))
                lib.ID3V2SetPictureDescriptionW(i, lines.at(i - 1));
    }
    // Tags and lyrics go into the file in one replacement: an interruption leaves all or nothing.
    if (fields.has(Mp3Field::Lyrics))
        lib.ID3V2SetTextFrameW(FourCC("USLT"), t.Lyrics);
    return lib.ID3V2SaveChangesToFileW(path);
}

} // namespace

TagWriteResult WriteTagsMp3(const QString &path, int mode, int exclusive, const StructTags &values, Mp3Fields fields)
{
    if (mode != -1 && mode != 1 && mode != 2)
        return TagWriteResult::success();
    if (!QFileInfo(path).isFile())
        return TagWriteResult::failure(QStringLiteral("File '%1' not found").arg(path));
    fileops::WriteProtectionLift lift(path);
    if (!lift.ok())
        return TagWriteResult::failure(QStringLiteral("Cannot write '%1': %2").arg(path, lift.result().error));
    TAudioTagLibrary lib;
    switch (mode) {
    case -1:
        return firstFailure({lib.ID3V1RemoveTagFromFileW(path), lib.ID3V2RemoveTagFromFileW(path)});
    case 1:
        return writeId3v1(lib, path, exclusive, values, fields);
    default:
        return writeId3v2(lib, path, exclusive, values, fields);
    }
}

TagWriteResult WriteTagsMp3(const QString &path, int mode, int exclusive)
{
    return WriteTagsMp3(path, mode, exclusive, CurrentTags, Mp3Fields::Standard());
}
