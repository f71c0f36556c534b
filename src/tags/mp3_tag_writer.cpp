#include "tags/mp3_tag_writer.h"

#include "platform/fileops.h"
#include "tags/audio_format.h"
#include "tags/id3v2_field_writer.h"
#include "tags/tag_library.h"

#include <QFileInfo>
#include <QStringList>

#include <functional>
#include <optional>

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

using Id3Step = TAudioTagLibrary::Id3Step;

void recordId3v1(TAudioTagLibrary &lib, const StructTags &t, Mp3Fields fields)
{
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
}

void recordId3v2(TAudioTagLibrary &lib, const QString &path, const StructTags &t, Mp3Fields fields)
{
    // The file as it is, read when a field's write depends on it.
    std::optional<TAudioTagLibrary> stored;
    const auto file = [&]() -> const TAudioTagLibrary & {
        if (!stored) {
            stored.emplace();
            stored->AUDIOAnalyzeFileW(path);
        }
        return *stored;
    };
    if (fields.has(Mp3Field::Year) && KeepsStoredDate(file().ID3V2GetTextFrameW(FourCC("TYER")), t.Year))
        fields.remove(Mp3Field::Year);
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
    if (fields.has(Mp3Field::Pictures) && t.Pictures.isEmpty()) {
        lib.ID3V2DeleteAllFramesW(FourCC("APIC"));
    } else if (fields.has(Mp3Field::PictureComments)) {
        // Only descriptions that differ are written.
        const TAudioTagLibrary &probe = file();
        const QStringList lines = t.PictureComments.split(QStringLiteral("\r\n"));
        for (int i = 1; i <= lines.size() && probe.ID3V2GetPictureSizeW(i) != 0; ++i)
            if (probe.ID3V2GetPictureDescriptionW(i) != lines.at(i - 1))
                lib.ID3V2SetPictureDescriptionW(i, lines.at(i - 1));
    }
    if (fields.has(Mp3Field::Lyrics))
        lib.ID3V2SetTextFrameW(FourCC("USLT"), t.Lyrics);
}

// Our own ID3v2 writer takes over refused writes to MPEG files.
bool ownWriterMayTakeOver(const QString &path)
{
    return DetectAudioContent(path) == AudioContent::Mpeg && LowerExtension(path) == QLatin1String(".mp3");
}

// Opens the way to the file: it exists and can be written for the time of the write.
TagWriteResult withWritableFile(const QString &path, const std::function<TagWriteResult()> &write)
{
    if (!QFileInfo(path).isFile())
        return TagWriteResult::failure(QStringLiteral("File '%1' not found").arg(path));
    fileops::WriteProtectionLift lift(path);
    if (!lift.ok())
        return TagWriteResult::failure(QStringLiteral("Cannot write '%1': %2").arg(path, lift.result().error));
    return write();
}

} // namespace

bool KeepsStoredDate(const QString &stored, const QString &year)
{
    const QString y = year.trimmed();
    return !y.isEmpty() && stored.trimmed().startsWith(y);
}

TagWriteResult WriteTagsMp3(const QString &path, int mode, int exclusive, const StructTags &values, Mp3Fields fields)
{
    if (mode != -1 && mode != 1 && mode != 2)
        return TagWriteResult::success();
    // Every mode is one replacement of the file: the other version's removal goes with the write.
    const Id3Step other = exclusive == 1 ? Id3Step::Remove : Id3Step::Keep;
    return withWritableFile(path, [&] {
        TAudioTagLibrary lib;
        switch (mode) {
        case -1:
            return lib.ID3SaveChangesToFileW(path, Id3Step::Remove, Id3Step::Remove);
        case 1:
            recordId3v1(lib, values, fields);
            return lib.ID3SaveChangesToFileW(path, other, Id3Step::Write);
        default: {
            // Tags and lyrics together.
            recordId3v2(lib, path, values, fields);
            const TagWriteResult r = lib.ID3SaveChangesToFileW(path, Id3Step::Write, other);
            if (r.ok || !ownWriterMayTakeOver(path))
                return r;
            // Refused (the library would not carry the tag over whole): our own writer keeps every
            // frame it does not change as it was; its write passes the same check. When it refuses
            // too, the library's reason is given.
            const TagWriteResult own = WriteId3v2FieldsOwn(path, values, fields, other);
            return own.ok ? own : r;
        }
        }
    });
}

TagWriteResult WriteTagsMp3Both(const QString &path, const StructTags &v2Values, Mp3Fields v2Fields,
                                const StructTags &v1Values, Mp3Fields v1Fields)
{
    return withWritableFile(path, [&] {
        TAudioTagLibrary lib;
        recordId3v2(lib, path, v2Values, v2Fields);
        recordId3v1(lib, v1Values, v1Fields);
        const TagWriteResult r = lib.ID3SaveChangesToFileW(path, Id3Step::Write, Id3Step::Write);
        if (r.ok || !ownWriterMayTakeOver(path))
            return r;
        const TagWriteResult own = WriteId3v2FieldsOwn(path, v2Values, v2Fields, Id3Step::Write, v1Values, v1Fields);
        return own.ok ? own : r;
    });
}

TagWriteResult WriteTagsMp3(const QString &path, int mode, int exclusive)
{
    return WriteTagsMp3(path, mode, exclusive, CurrentTags, Mp3Fields::Standard());
}
