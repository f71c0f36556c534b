/*
 * Copies the fields of the global CurrentTags record into one audio file's tag, or removes that
 * tag, with a separate function for each of five formats. To write fields, a writer makes its own
 * TAudioTagLibrary, has it analyse the file first, hands over the fields one by one and ends with
 * the format's save call. Nothing is read back from the setters, so the result the caller gets is
 * that of the final save or remove call. Each body runs inside guarded, which turns an exception
 * into a failed result. Only the Ogg and WMA writers pass on a rating.
 */
#include "tags/tag_writers.h"

#include "tags/tag_library.h"
#include "tags/tag_records.h"

namespace {

// The record's Rating is CR LF and the star digit; "-1" asks to leave the file's rating alone.
bool ratingToKeep(const QString &rating)
{
    // Trimming lets "\r\n-1" match as well as a bare "-1".
    return rating.trimmed() == QLatin1String("-1");
}

// The stored value for the record's Rating: 0..255 as the rating command stores it, or empty.
QString ratingItemValue(const QString &rating)
{
    const QString r = rating.trimmed();
    if (r.isEmpty())
        return QString();
    bool ok = false;
    const int stars = r.toInt(&ok);
    // "-1" would end here too and give the same empty string as a missing rating, so callers ask
    // ratingToKeep first to tell "leave it" from "no rating".
    if (!ok || stars < 0 || stars > 5)
        return QString();
    // For "\r\n4" the stars are 4 by now; "6" and "4.5" have already returned empty, while "0" is
    // a valid count and is converted.
    return QString::number(StarsToRatingValue(stars));
}

// Runs a writer's body and returns its result. An exception first unwinds the body, which destroys
// its TAudioTagLibrary, and then becomes a plain failure with fileRefused left false, so the file
// itself is not reported as refused.
template<typename F>
TagWriteResult guarded(F &&f)
{
    try {
        return f();
    } catch (...) {
        return TagWriteResult::failure(QStringLiteral("Unexpected error while writing the tag"));
    }
}

} // namespace

TagWriteResult WriteTagsOgg(const QString &path, int remove)
{
    return guarded([&] {
        const StructTags &t = CurrentTags;
        TAudioTagLibrary lib;
        lib.AUDIOAnalyzeFileW(path);
        if (remove != 0)
            return lib.OGGRemoveTagW();
        lib.OGGSetW(TagField::Artist, t.Artist);
        lib.OGGSetW(TagField::Title, t.Title);
        lib.OGGSetW(TagField::Album, t.Album);
        lib.OGGSetW(TagField::Year, t.Year);
        lib.OGGSetW(TagField::Track, t.Track);
        lib.OGGSetW(TagField::Genre, t.Genre);
        lib.OGGSetW(TagField::Comment, t.Comment);
        lib.OGGSetW(TagField::Copyright, t.Copyright);
        lib.OGGSetW(TagField::Contact, t.URL);
        lib.OGGSetUserItemW(QStringLiteral("COMPOSER"), t.Composer);
        lib.OGGSetUserItemW(QStringLiteral("ORIGINALARTIST"), t.OrigArtist);
        lib.OGGSetUserItemW(QStringLiteral("ENCODEDBY"), t.EncodedBy);
        lib.OGGSetUserItemW(QStringLiteral("LYRICS"), t.Lyrics);
        // With "-1" the item is not touched at all. Otherwise it is set even when ratingItemValue
        // gives an empty string, which is how a record without a rating reaches the library.
        if (!ratingToKeep(t.Rating))
            lib.OGGSetUserItemW(QStringLiteral("RATING"), ratingItemValue(t.Rating));
        return lib.OGGSaveChangesW();
    });
}

TagWriteResult WriteTagsWma(const QString &path, int remove)
{
    return guarded([&] {
        const StructTags &t = CurrentTags;
        TAudioTagLibrary lib;
        lib.AUDIOAnalyzeFileW(path);
        if (remove != 0)
            return lib.WMARemoveTagW();
        lib.WMASetW(TagField::Artist, t.Artist);
        lib.WMASetW(TagField::Title, t.Title);
        lib.WMASetW(TagField::Album, t.Album);
        lib.WMASetW(TagField::Year, t.Year);
        lib.WMASetW(TagField::Track, t.Track);
        lib.WMASetW(TagField::Genre, t.Genre);
        lib.WMASetW(TagField::Comment, t.Comment);
        lib.WMASetW(TagField::Composer, t.Composer);
        lib.WMASetW(TagField::Copyright, t.Copyright);
        lib.WMASetW(TagField::Lyrics, t.Lyrics);
        lib.WMASetUserItemW(QStringLiteral("WM/ORIGINALARTIST"), t.OrigArtist);
        lib.WMASetUserItemW(QStringLiteral("WM/URL"), t.URL);
        lib.WMASetUserItemW(QStringLiteral("WM/ENCODEDBY"), t.EncodedBy);
        // Unlike the Ogg writer, this hands over the star digit itself: "\r\n3" arrives as "3",
        // without the conversion to the 0..255 scale.
        if (!ratingToKeep(t.Rating))
            lib.WMASetW(TagField::Rating, t.Rating.trimmed());
        return lib.WMASaveChangesW();
    });
}

TagWriteResult WriteTagsApe(const QString &path, int remove)
{
    return guarded([&] {
        const StructTags &t = CurrentTags;
        TAudioTagLibrary lib;
        // Removal works from the path alone, so it comes before the analysis that the setters
        // below rely on.
        if (remove != 0)
            return lib.APERemoveTagFromFileW(path);
        lib.AUDIOAnalyzeFileW(path);
        lib.APESetW(TagField::Artist, t.Artist);
        lib.APESetW(TagField::Title, t.Title);
        lib.APESetW(TagField::Album, t.Album);
        lib.APESetW(TagField::Year, t.Year);
        lib.APESetW(TagField::Track, t.Track);
        lib.APESetW(TagField::Genre, t.Genre);
        lib.APESetW(TagField::Comment, t.Comment);
        lib.APESetW(TagField::Copyright, t.Copyright);
        lib.APESetUserItemW(QStringLiteral("COMPOSER"), t.Composer);
        lib.APESetUserItemW(QStringLiteral("ORIGINALARTIST"), t.OrigArtist);
        lib.APESetUserItemW(QStringLiteral("URL"), t.URL);
        lib.APESetUserItemW(QStringLiteral("ENCODEDBY"), t.EncodedBy);
        lib.APESetUserItemW(QStringLiteral("LYRICS"), t.Lyrics);
        return lib.APESaveChangesW();
    });
}

TagWriteResult WriteTagsFlac(const QString &path, int remove)
{
    // One string that is split at the commas when removing. The adjacent literals are joined
    // without a separator, so a line followed by another must end in a comma, or its last name
    // would merge with the next one. "EAN/UPN" stays a single name.
    static const char *const kRemoved =
        "ALBUM,ARTIST,PUBLISHER,COPYRIGHT,DISCNUMBER,ISRC,EAN/UPN,LABEL,LABELNO,LICENSE,OPUS,SOURCEMEDIA,TITLE,"
        "TRACKNUMBER,VERSION,ENCODED-BY,ENCODING,LYRICS,WEBSITE,COMPOSER,ARRANGER,LYRICIST,AUTHOR,CONDUCTOR,"
        "PERFORMER,ENSEMBLE,PART,PARTNUMBER,GENRE,DATE,LOCATION,COMMENT";
    return guarded([&] {
        const StructTags &t = CurrentTags;
        TAudioTagLibrary lib;
        lib.AUDIOAnalyzeFileW(path);
        // Removal here is an ordinary save after each listed name has been set to a null string,
        // not a separate remove call.
        if (remove != 0) {
            for (const QString &name : QString::fromLatin1(kRemoved).split(QLatin1Char(',')))
                lib.FLACSetUserItemW(name, QString());
            return lib.FLACSaveChangesW();
        }
        lib.FLACSetW(TagField::Artist, t.Artist);
        lib.FLACSetW(TagField::Title, t.Title);
        lib.FLACSetW(TagField::Album, t.Album);
        lib.FLACSetW(TagField::Year, t.Year);
        lib.FLACSetW(TagField::Track, t.Track);
        lib.FLACSetW(TagField::Genre, t.Genre);
        lib.FLACSetW(TagField::Comment, t.Comment);
        lib.FLACSetW(TagField::Composer, t.Composer);
        // The original artist goes into the Performer field here, where the Ogg and APE writers
        // use an ORIGINALARTIST item.
        lib.FLACSetW(TagField::Performer, t.OrigArtist);
        lib.FLACSetW(TagField::Copyright, t.Copyright);
        lib.FLACSetUserItemW(QStringLiteral("URL"), t.URL);
        lib.FLACSetUserItemW(QStringLiteral("ENCODER"), t.EncodedBy);
        lib.FLACSetW(TagField::Lyrics, t.Lyrics);
        return lib.FLACSaveChangesW();
    });
}

TagWriteResult WriteTagsMp4(const QString &path, int remove)
{
    return guarded([&] {
        const StructTags &t = CurrentTags;
        TAudioTagLibrary lib;
        lib.AUDIOAnalyzeFileW(path);
        // Deleting the entries is followed by the same save call that ends a normal write, and
        // that call supplies the result.
        if (remove != 0) {
            lib.MP4DeleteEntriesW();
            return lib.MP4SaveChangesW();
        }
        // The literal is cut after \xA9 because a hex escape takes in every hex digit that
        // follows: in "\xA9ART" the A would become part of the escape. The same holds for names
        // going on with a, c or d, such as "alb", "cmt" and "day"; "nam" or "wrt" can follow
        // directly, as n and w are not hex digits.
        lib.MP4SetTextFrameW(FourCC("\xA9"
                                    "ART"),
                             t.Artist);
        lib.MP4SetTextFrameW(FourCC("\xA9nam"), t.Title);
        lib.MP4SetTextFrameW(FourCC("\xA9"
                                    "alb"),
                             t.Album);
        lib.MP4SetTextFrameW(FourCC("\xA9"
                                    "day"),
                             t.Year);
        lib.MP4SetTextFrameW(FourCC("trkn"), t.Track);
        lib.MP4SetTextFrameW(FourCC("\xA9"
                                    "cmt"),
                             t.Comment);
        lib.MP4SetGenreW(t.Genre);
        lib.MP4SetTextFrameW(FourCC("\xA9wrt"), t.Composer);
        lib.MP4SetTextFrameW(FourCC("\xA9ope"), t.OrigArtist);
        lib.MP4SetTextFrameW(FourCC("\xA9"
                                    "cpy"),
                             t.Copyright);
        lib.MP4SetTextFrameW(FourCC("\xA9url"), t.URL);
        lib.MP4SetTextFrameW(FourCC("\xA9too"), t.EncodedBy);
        lib.MP4SetTextFrameW(FourCC("\xA9lyr"), t.Lyrics);
        return lib.MP4SaveChangesW();
    });
}
