#include "tags/mp3_tag_writer.h"

#include "platform/fileops.h"
#include "tags/field_values.h"
#include "tags/id3v2_controller.h"
#include "tags/id3v2_field_writer.h"
#include "tags/id3v2_terms.h"
#include "tags/tag_library.h"

#include <QFileInfo>
#include <QStringList>

#include <functional>
#include <optional>

Mp3Fields Mp3Fields::Standard()
{
    return {Mp3Field::Artist, Mp3Field::Title,     Mp3Field::Album,    Mp3Field::Year,       Mp3Field::Track,
            Mp3Field::Genre,  Mp3Field::Comment,   Mp3Field::Composer, Mp3Field::OrigArtist, Mp3Field::Copyright,
            Mp3Field::URL,    Mp3Field::EncodedBy, Mp3Field::Lyrics};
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
        {Mp3Field::Artist, TagField::Artist, t.Artist},    {Mp3Field::Title, TagField::Title, t.Title},
        {Mp3Field::Album, TagField::Album, t.Album},       {Mp3Field::Track, TagField::Track, t.Track},
        {Mp3Field::Year, TagField::Year, t.Year},          {Mp3Field::Genre, TagField::Genre, t.Genre},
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
        {Mp3Field::Artist, TagField::Artist, t.Artist},    {Mp3Field::Title, TagField::Title, t.Title},
        {Mp3Field::Album, TagField::Album, t.Album},       {Mp3Field::Track, TagField::Track, t.Track},
        {Mp3Field::Year, TagField::Year, t.Year},          {Mp3Field::Genre, TagField::Genre, t.Genre},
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

// The ID3v2 frames of a field, as the tag library's reader names them.
struct FieldFrames {
    Mp3Field field;
    char frame[5];
    char other[5]; // a second frame of the same field, or empty
};

constexpr FieldFrames kFieldFrames[] = {
    {Mp3Field::Artist, "TPE1", ""},    {Mp3Field::Title, "TIT2", ""},    {Mp3Field::Album, "TALB", ""},
    {Mp3Field::Track, "TRCK", ""},     {Mp3Field::Year, "TYER", "TDRC"}, {Mp3Field::Genre, "TCON", ""},
    {Mp3Field::Comment, "COMM", ""},   {Mp3Field::Composer, "TCOM", ""}, {Mp3Field::OrigArtist, "TOPE", ""},
    {Mp3Field::Copyright, "TCOP", ""}, {Mp3Field::URL, "WXXX", ""},      {Mp3Field::EncodedBy, "TENC", ""},
    {Mp3Field::BPM, "TBPM", ""},       {Mp3Field::Lyrics, "USLT", ""},   {Mp3Field::Pictures, "APIC", ""},
};

// The fields (of those given) whose ID3v2 frames our own reader finds in the file's tag while the
// tag library sees none of them: frames after one the library cannot parse (a frame of no size, a
// damaged rating). A record read through the library holds them empty, though the file holds a
// value. Empty when our reader cannot read the tag completely.
Mp3Fields id3v2FieldsUnseenByLibrary(const QString &path, Mp3Fields fields)
{
    Mp3Fields unseen;
    try {
        Id3v2Controller c(QStringLiteral("Id3v2"));
        c.SetFileName(path);
        c.Open();
        if (!c.ReadComplete() || c.Frames().Count() == 0)
            return unseen;
        std::optional<TAudioTagLibrary> lib;
        for (const FieldFrames &f : kFieldFrames) {
            if (!fields.has(f.field))
                continue;
            bool inTag = false;
            for (const char *name : {f.frame, f.other}) {
                if (!*name)
                    continue;
                const Id3v2FrameID id = ID3LongTextToFrameID(name);
                for (int i = 0; i < c.Frames().Count() && !inTag; ++i)
                    inTag = c.Frames()[i]->FrameID() == id && !c.Frames()[i]->IsEmpty();
            }
            if (!inTag)
                continue;
            if (!lib) {
                lib.emplace();
                lib->AUDIOAnalyzeFileW(path);
            }
            const bool seen = f.field == Mp3Field::Pictures ? lib->ID3V2GetPictureSizeW(1) != 0
                                                            : !lib->ID3V2GetTextFrameW(FourCC(f.frame)).isEmpty();
            if (!seen)
                unseen.add(f.field);
        }
    } catch (const Id3v2Error &) {
        return Mp3Fields();
    }
    return unseen;
}

const QString &fieldValue(const StructTags &t, Mp3Field f)
{
    switch (f) {
    case Mp3Field::Artist:
        return t.Artist;
    case Mp3Field::Title:
        return t.Title;
    case Mp3Field::Album:
        return t.Album;
    case Mp3Field::Year:
        return t.Year;
    case Mp3Field::Track:
        return t.Track;
    case Mp3Field::Genre:
        return t.Genre;
    case Mp3Field::Comment:
        return t.Comment;
    case Mp3Field::Composer:
        return t.Composer;
    case Mp3Field::OrigArtist:
        return t.OrigArtist;
    case Mp3Field::Copyright:
        return t.Copyright;
    case Mp3Field::URL:
        return t.URL;
    case Mp3Field::EncodedBy:
        return t.EncodedBy;
    case Mp3Field::BPM:
        return t.BPM;
    case Mp3Field::Lyrics:
        return t.Lyrics;
    case Mp3Field::Pictures:
        return t.Pictures;
    case Mp3Field::PictureComments:
        return t.PictureComments;
    }
    return t.Title;
}

QString &fieldValue(StructTags &t, Mp3Field f)
{
    return const_cast<QString &>(fieldValue(std::as_const(t), f));
}

// A record read through the tag library holds a field empty when the library could not see its
// frame (frames after one it cannot parse): such an empty value is not the user's, and the write
// leaves the frame as it is. The library then refuses to carry the tag over, and our own writer,
// which keeps every other frame byte for byte, writes it.
Mp3Fields withoutUnseenEmptyFields(const QString &path, const StructTags &t, Mp3Fields fields)
{
    const Mp3Fields unseen = id3v2FieldsUnseenByLibrary(path, fields);
    if (unseen.isEmpty())
        return fields;
    for (int i = 0; i <= int(Mp3Field::PictureComments); ++i) {
        const Mp3Field f = Mp3Field(i);
        const bool empty = f == Mp3Field::BPM ? t.BPM.isEmpty() || t.BPM == QLatin1String("0")
                                              : fieldValue(t, f).isEmpty();
        if (unseen.has(f) && empty)
            fields.remove(f);
    }
    return fields;
}

// What an ID3v2 write does with the tag as it stands.
struct Id3v2Plan {
    Mp3Fields fields;     // the fields to write
    StructTags ownValues; // the values for our own writer (below)
};

// A field whose text is what the tag shows for it was left as it was read: its frame stays exactly
// as stored (several values, a genre number, a date with its day ...), whichever writer writes
// the tag. A changed field that the tag holds as several values is split into values again
// (field_values.h): the tag library splits it itself, our own writer takes the values separated by
// zero characters, as the frame stores them.
Id3v2Plan planId3v2Write(const QString &path, const StructTags &t, Mp3Fields fields)
{
    Id3v2Plan plan {withoutUnseenEmptyFields(path, t, fields), t};
    std::optional<TAudioTagLibrary> file;
    for (const FieldFrames &f : kFieldFrames) {
        if (!plan.fields.has(f.field) || f.field == Mp3Field::Pictures)
            continue;
        if (!file) {
            file.emplace();
            file->AUDIOAnalyzeFileW(path);
        }
        QStringList stored;
        if (f.field == Mp3Field::Genre)
            stored = SplitFieldValues(file->ID3V2GetGenreW());
        if (stored.isEmpty())
            stored = file->ID3V2GetTextFrameValuesW(FourCC(f.frame));
        const QString value = f.field == Mp3Field::BPM && t.BPM == QLatin1String("0") ? QString()
                                                                                      : fieldValue(t, f.field);
        const std::optional<QStringList> values = FieldValuesToWrite(stored, value);
        if (!values)
            plan.fields.remove(f.field);
        else if (values->size() > 1)
            fieldValue(plan.ownValues, f.field) = values->join(QChar(0));
    }
    return plan;
}

// Opens the way to the file: it exists and can be written for the time of the write.
TagWriteResult withWritableFile(const QString &path, const std::function<TagWriteResult()> &write)
{
    if (!QFileInfo(path).isFile())
        return TagWriteResult::failure(QStringLiteral("File not found"));
    fileops::WriteProtectionLift lift(path);
    if (!lift.ok())
        return TagWriteResult::failure(QStringLiteral("Cannot write the file: %1").arg(lift.result().error));
    return write();
}

} // namespace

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
            const Id3v2Plan plan = planId3v2Write(path, values, fields);
            recordId3v2(lib, path, values, plan.fields);
            const TagWriteResult r = lib.ID3SaveChangesToFileW(path, Id3Step::Write, other);
            if (r.ok || r.fileRefused || !OwnId3v2WriterTakes(path))
                return r;
            // Refused (the library would not carry the tag over whole): our own writer keeps every
            // frame it does not change as it was; its write passes the same check. When it refuses
            // too, the library's reason is given.
            const TagWriteResult own = WriteId3v2FieldsOwn(path, plan.ownValues, plan.fields, other);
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
        const Id3v2Plan plan = planId3v2Write(path, v2Values, v2Fields);
        recordId3v2(lib, path, v2Values, plan.fields);
        recordId3v1(lib, v1Values, v1Fields);
        const TagWriteResult r = lib.ID3SaveChangesToFileW(path, Id3Step::Write, Id3Step::Write);
        if (r.ok || r.fileRefused || !OwnId3v2WriterTakes(path))
            return r;
        const TagWriteResult own = WriteId3v2FieldsOwn(path, plan.ownValues, plan.fields, Id3Step::Write, v1Values,
                                                       v1Fields);
        return own.ok ? own : r;
    });
}

TagWriteResult WriteTagsMp3(const QString &path, int mode, int exclusive)
{
    return WriteTagsMp3(path, mode, exclusive, CurrentTags, Mp3Fields::Standard());
}
