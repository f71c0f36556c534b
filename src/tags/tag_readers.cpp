/*
 * Fills the record CurrentTags from one audio file, with a separate reader for each tag family. A
 * reader creates its own library object and analyses the path before anything else, because the
 * getters answer from the analysed file; it then copies the fields and sets the tag kind and the
 * HasTag flag. ReadTagsId3OrApe inspects the file first, lets go of it and passes the path to the
 * reader that fits. Exceptions end inside the readers, so after a failure part way the record
 * keeps whatever was assigned until then.
 */
#include "tags/tag_readers.h"

#include "tags/audio_format.h"
#include "tags/lyrics_frame.h"
#include "tags/tag_library.h"
#include "tags/tag_options.h"
#include "tags/tag_records.h"
#include "platform/file_extension.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Lists the ID3v2 pictures in two texts that run line by line in parallel, one for type and size,
// one for descriptions. The loop counts from 1 and ends at the first size of 0, the library's
// answer past the last picture.
void readPictures(const TAudioTagLibrary &lib)
{
    StructTags &t = CurrentTags;
    for (int i = 1;; ++i) {
        const qint64 size = lib.ID3V2GetPictureSizeW(i);
        if (size == 0)
            break;
        const QString mime = lib.ID3V2GetPictureMimeW(i);
        // Dropping six characters removes "image/": a 2048-byte "image/jpeg" becomes "jpeg, 2048
        // bytes" when the language word is "bytes".
        const QString line = mime.mid(6) + QStringLiteral(", ") + QString::number(size) + QLatin1Char(' ')
                             + TagOptions::PictureBytesWord();
        const QString description = lib.ID3V2GetPictureDescriptionW(i);
        // A picture line holds at least the comma and the size, so Pictures is empty only before
        // the first picture. PictureComments could not serve for this test: an empty first
        // description would make the second picture overwrite it and shift the lines.
        if (t.Pictures.isEmpty()) {
            t.Pictures = line;
            t.PictureComments = description;
        } else {
            t.Pictures += kCrLf + line;
            t.PictureComments += kCrLf + description;
        }
    }
}

// A rating of 0 stands for no rating and leaves the record's rating fields alone. Otherwise the
// text gets a leading line break, so three stars are stored as CR LF and "3".
void readPopularimeter(const TAudioTagLibrary &lib)
{
    const int r = lib.ID3V2GetPopularimeterRatingW(1);
    if (r == 0)
        return;
    const int stars = RatingValueToStars(r);
    CurrentTags.RatingStars = stars;
    CurrentTags.Rating = kCrLf + QString::number(stars);
}

// The array parameter takes exactly four characters and the terminator, so an id of another length
// does not compile.
QString frame(const TAudioTagLibrary &lib, const char (&id)[5])
{
    return lib.ID3V2GetTextFrameW(FourCC(id));
}

// ID3v1 cuts its fields short (a title holds 30 characters), so the longer text is taken as the
// fuller one. Equal lengths, also two empty texts, go to ID3v2.
QString longer(const QString &v2, const QString &v1)
{
    return v2.size() >= v1.size() ? v2 : v1;
}

// These frames have no counterpart in ID3v1, so they are taken without a comparison, in mode 0 as
// in mode 2 of ReadTagsMp3.
void readId3v2Extras(const TAudioTagLibrary &lib)
{
    StructTags &t = CurrentTags;
    t.Composer = frame(lib, "TCOM");
    t.OrigArtist = frame(lib, "TOPE");
    t.Copyright = frame(lib, "TCOP");
    t.URL = frame(lib, "WXXX");
    t.EncodedBy = frame(lib, "TENC");
    t.BPM = frame(lib, "TBPM");
}

// The lyrics frame through our own ID3v2 reader, on the file the library has open and reading only
// that frame; when that cannot read the tag, the library's view of the same frame. A tag in which
// the library finds no lyrics frame is not read a second time.
void readLyrics(const TAudioTagLibrary &lib)
{
    QString lyrics = frame(lib, "USLT");
    if (lyrics.isEmpty())
        return;
    QString own;
    // The own reader fills a separate string, so that a failed read cannot damage the library's
    // text, which then stays in use.
    if (ReadId3v2Lyrics(lib, own))
        lyrics = own;
    CurrentTags.Lyrics = JoinLinesCrLf(lyrics);
}

// The fields the APE reader shows.
void readApeFields(const TAudioTagLibrary &lib, StructTags &t)
{
    // The values go into the record passed in, not straight into CurrentTags, so that
    // apeHoldsFields can probe a tag with a local record.
    t.Artist = lib.APEGetW(TagField::Artist);
    t.Title = lib.APEGetW(TagField::Title);
    t.Album = lib.APEGetW(TagField::Album);
    t.Year = lib.APEGetW(TagField::Year);
    t.Track = lib.APEGetW(TagField::Track);
    t.Genre = lib.APEGetW(TagField::Genre);
    t.Comment = lib.APEGetW(TagField::Comment);
    t.Composer = lib.APEGetUserItemW(QStringLiteral("COMPOSER"));
    t.OrigArtist = lib.APEGetUserItemW(QStringLiteral("ORIGINALARTIST"));
    t.Copyright = lib.APEGetW(TagField::Copyright);
    t.URL = lib.APEGetUserItemW(QStringLiteral("URL"));
    t.EncodedBy = lib.APEGetUserItemW(QStringLiteral("ENCODEDBY"));
    t.Lyrics = JoinLinesCrLf(lib.APEGetUserItemW(QStringLiteral("LYRICS")));
}

// The list names the same fields that readApeFields fills. A field added there has to be added
// here as well, or a tag holding nothing else would count as empty.
bool holdsAnyText(const StructTags &t)
{
    for (const QString *v : {&t.Artist, &t.Title, &t.Album, &t.Year, &t.Track, &t.Genre, &t.Comment, &t.Composer,
                             &t.OrigArtist, &t.Copyright, &t.URL, &t.EncodedBy, &t.Lyrics})
        if (!v->isEmpty())
            return true;
    return false;
}

// The APE tag holds a field the APE reader shows (an encoder's own item, such as "encoder", is
// none).
bool apeHoldsFields(const TAudioTagLibrary &lib)
{
    StructTags t;
    readApeFields(lib, t);
    return holdsAnyText(t);
}

// The ID3 tags hold a field the MP3 reader shows.
bool id3HoldsFields(const TAudioTagLibrary &lib)
{
    for (TagField f : {TagField::Artist, TagField::Title, TagField::Album, TagField::Year, TagField::Track,
                       TagField::Genre, TagField::Comment})
        if (!lib.ID3V1GetW(f).isEmpty())
            return true;
    if (!lib.ID3V2ExistsW())
        return false;
    // These are the frames that modes 0 and 2 of ReadTagsMp3 show; keep both in step, since the
    // choice between APE and ID3 rests on this answer.
    static const char frames[][5] = {"TPE1", "TIT2", "TALB", "TRCK", "TYER", "TCON", "COMM", "TCOM",
                                     "TOPE", "TCOP", "WXXX", "TENC", "TBPM", "USLT", "POPM"};
    for (const auto &id : frames)
        if (!lib.ID3V2GetTextFrameW(FourCC(id)).isEmpty())
            return true;
    // Pictures are not among the frames asked above, so a tag that holds only a picture is
    // recognised here.
    return lib.ID3V2GetPictureSizeW(1) != 0;
}

} // namespace

// Copies the text piece by piece between line ends and puts CR LF after each piece, so "a", CR,
// "b", LF, "c" becomes three lines parted by CR LF. Empty lines and a break at the very end are
// kept.
QString JoinLinesCrLf(const QString &text)
{
    const QChar *p = text.constData(), *const end = p + text.size();
    const auto lineEnd = [&end](const QChar *from) {
        while (from < end && *from != QLatin1Char('\n') && *from != QLatin1Char('\r'))
            ++from;
        return from;
    };
    const QChar *stop = lineEnd(p);
    // Text without a line break is returned as it is, sharing its data instead of building a copy.
    if (stop == end)
        return text;
    // CR LF, a lone CR and a lone LF each become CR LF.
    QString s;
    // Each lone CR or LF grows the text by one character, so the reserve covers 64 of them; beyond
    // that the string just reallocates.
    s.reserve(text.size() + 64);
    while (true) {
        s.append(p, stop - p);
        if (stop == end)
            break;
        s.append(kCrLf);
        // CR LF is skipped as one break, otherwise it would turn into two. The bound is tested
        // before the next character is looked at, because a CR may be the last one.
        p = stop + ((*stop == QLatin1Char('\r') && stop + 1 < end && stop[1] == QLatin1Char('\n')) ? 2 : 1);
        stop = lineEnd(p);
    }
    return s;
}

void ReadStreamProperties(const TAudioTagLibrary &lib)
{
    FillHeaderInfo(lib.AUDIOGetBitrateW(), lib.AUDIOGetSampleRateW(), lib.AUDIOGetDurationW(), lib.AUDIOGetFileSizeW());
}

// Mode 0 merges both ID3 versions, mode 1 reads ID3v1 and mode 2 reads ID3v2; with another mode
// only the stream values are filled. Unlike the other readers it takes no switch for the stream
// values and fills them in each mode.
void ReadTagsMp3(const QString &path, int mode)
{
    StructTags &t = CurrentTags;
    try {
        TAudioTagLibrary lib;
        ClearTagRecord();
        lib.AUDIOAnalyzeFileW(path);
        ReadStreamProperties(lib);
        if (mode == 0) {
            t.Artist = longer(frame(lib, "TPE1"), lib.ID3V1GetArtistW());
            t.Title = longer(frame(lib, "TIT2"), lib.ID3V1GetTitleW());
            t.Album = longer(frame(lib, "TALB"), lib.ID3V1GetAlbumW());
            t.Track = longer(frame(lib, "TRCK"), lib.ID3V1GetTrackW());
            t.Year = longer(frame(lib, "TYER"), lib.ID3V1GetYearW());
            // The lengths compared are those of the resolved names: "Rock" in ID3v2 loses to "Hard
            // Rock" in ID3v1. When the ID3v2 name is empty in the first branch, the ID3v1 genre is
            // empty too, and the plain TCON text stands in.
            const QString g2 = lib.ID3V2GetGenreW(), g1 = lib.ID3V1GetGenreW();
            if (g2.size() >= g1.size())
                t.Genre = !g2.isEmpty() ? g2 : frame(lib, "TCON");
            else
                t.Genre = g1;
            t.Comment = longer(frame(lib, "COMM"), lib.ID3V1GetCommentW());
            readId3v2Extras(lib);
            readPopularimeter(lib);
            readPictures(lib);
            // The version texts decide which tags exist, not the fields, so a tag with empty
            // fields still counts. HasTag is assigned only when there is no tag; the other
            // branches keep what ClearTagRecord left in it.
            const bool v2 = !lib.ID3V2GetVersionW().isEmpty(), v1 = !lib.ID3V1GetVersionW().isEmpty();
            if (v1 && v2)
                t.TagType = TagKind::ID3v1v2;
            else if (v2)
                t.TagType = TagKind::ID3v2;
            else if (v1)
                t.TagType = TagKind::ID3v1;
            else {
                t.TagType = TagKind::NoTags;
                t.HasTag = 0;
            }
            readLyrics(lib);
        } else if (mode == 1) {
            // An ID3v1 tag is read as it is, also without an artist: the fields of the other tags
            // stand in only for a file that has none, so that a write of the ID3v1 tag never
            // takes them over.
            if (!lib.ID3V1GetArtistW().isEmpty() || !lib.ID3V1GetVersionW().isEmpty()) {
                t.Artist = lib.ID3V1GetArtistW();
                t.Title = lib.ID3V1GetTitleW();
                t.Album = lib.ID3V1GetAlbumW();
                t.Track = lib.ID3V1GetTrackW();
                t.Year = lib.ID3V1GetYearW();
                t.Genre = lib.ID3V1GetGenreW();
                t.Comment = lib.ID3V1GetCommentW();
            } else {
                t.Artist = lib.AUDIOGetArtistW();
                t.Title = lib.AUDIOGetTitleW();
                t.Album = lib.AUDIOGetAlbumW();
                t.Track = lib.AUDIOGetTrackW();
                t.Year = lib.AUDIOGetYearW();
                t.Genre = lib.AUDIOGetGenreW();
                t.Comment = lib.AUDIOGetCommentW();
            }
            // A wave file counts as tagged by its format alone (its RIFF INFO values standing in)
            // only while it holds no ID3v2 tag: that tag is read as the ID3v2 tag it is.
            const int wav = lib.WAVGetFormatIDW();
            // Format 1 is PCM and 80 is MPEG. A float wave file (3) without an ID3v1 tag therefore
            // ends as NoTags, even though the fields above were filled.
            if (!lib.ID3V1GetVersionW().isEmpty() || ((wav == 1 || wav == 80) && !lib.ID3V2ExistsW())) {
                t.TagType = TagKind::ID3v1;
                t.HasTag = 1;
            } else {
                t.TagType = TagKind::NoTags;
                t.HasTag = 0;
            }
        } else if (mode == 2) {
            // Only ID3v2 frames are read here, so ID3v1 values stay out even where a frame is
            // empty.
            t.Artist = frame(lib, "TPE1");
            t.Title = frame(lib, "TIT2");
            t.Album = frame(lib, "TALB");
            t.Track = frame(lib, "TRCK");
            t.Year = frame(lib, "TYER");
            t.Comment = frame(lib, "COMM");
            readId3v2Extras(lib);
            const QString g2 = lib.ID3V2GetGenreW();
            t.Genre = !g2.isEmpty() ? g2 : frame(lib, "TCON");
            readPopularimeter(lib);
            readPictures(lib);
            readLyrics(lib);
            if (lib.ID3V2ExistsW()) {
                t.TagType = TagKind::ID3v2;
                t.HasTag = 1;
            } else {
                t.TagType = TagKind::NoTags;
                t.HasTag = 0;
            }
        }
    } catch (...) {
    }
}

void ReadTagsOgg(const QString &path, bool withStream)
{
    StructTags &t = CurrentTags;
    try {
        TAudioTagLibrary lib;
        // The flag follows the format alone: a recognised Ogg file without a single comment still
        // counts as tagged.
        if (lib.AUDIOAnalyzeFileW(path) == OGGVORBIS) {
            t.TagType = TagKind::OGG;
            t.HasTag = 1;
        } else {
            t.TagType = TagKind::NoTags;
            t.HasTag = 0;
        }
        t.Artist = lib.OGGGetW(TagField::Artist);
        t.Title = lib.OGGGetW(TagField::Title);
        t.Album = lib.OGGGetW(TagField::Album);
        t.Year = lib.OGGGetW(TagField::Year);
        t.Track = lib.OGGGetW(TagField::Track);
        t.Genre = lib.OGGGetW(TagField::Genre);
        t.Comment = lib.OGGGetW(TagField::Comment);
        t.Composer = lib.OGGGetUserItemW(QStringLiteral("COMPOSER"));
        t.OrigArtist = lib.OGGGetUserItemW(QStringLiteral("ORIGINALARTIST"));
        t.Copyright = lib.OGGGetW(TagField::Copyright);
        t.URL = lib.OGGGetW(TagField::Contact);
        t.EncodedBy = lib.OGGGetUserItemW(QStringLiteral("ENCODEDBY"));
        t.Lyrics = JoinLinesCrLf(lib.OGGGetUserItemW(QStringLiteral("LYRICS")));
        const QString rating = lib.OGGGetUserItemW(QStringLiteral("RATING")).trimmed();
        // The stored value is converted to stars, and the text shows the stars, not the value in
        // the file. Both fields are reset when the item is missing, because this reader does not
        // clear the record first.
        if (rating.isEmpty()) {
            t.Rating.clear();
            t.RatingStars = 0;
        } else {
            t.RatingStars = RatingValueToStars(rating.toInt());
            t.Rating = kCrLf + QString::number(t.RatingStars);
        }
        t.Pictures.clear();
        t.PictureComments.clear();
        if (withStream)
            ReadStreamProperties(lib);
    } catch (...) {
    }
}

void ReadTagsWma(const QString &path, bool withStream)
{
    StructTags &t = CurrentTags;
    // Set ahead of the try block, so the kind is WMA even when the analysis throws.
    t.TagType = TagKind::WMA;
    try {
        TAudioTagLibrary lib;
        t.HasTag = lib.AUDIOAnalyzeFileW(path) == WMA ? 1 : 0;
        t.Artist = lib.WMAGetW(TagField::Artist);
        t.Title = lib.WMAGetW(TagField::Title);
        t.Album = lib.WMAGetW(TagField::Album);
        t.Year = lib.WMAGetW(TagField::Year);
        t.Track = lib.WMAGetW(TagField::Track);
        t.Genre = lib.WMAGetW(TagField::Genre);
        t.Comment = lib.WMAGetW(TagField::Comment);
        t.Composer = lib.WMAGetW(TagField::Composer);
        t.OrigArtist = lib.WMAGetUserItemW(QStringLiteral("WM/ORIGINALARTIST"));
        t.Copyright = lib.WMAGetW(TagField::Copyright);
        t.URL = lib.WMAGetUserItemW(QStringLiteral("WM/URL"));
        t.EncodedBy = lib.WMAGetUserItemW(QStringLiteral("WM/ENCODEDBY"));
        t.Lyrics = JoinLinesCrLf(lib.WMAGetW(TagField::Lyrics));
        // This value is used as the star count directly, without RatingValueToStars: "4" gives
        // four stars. Text that is not a number gives 0 stars but still appears in Rating.
        const QString rating = lib.WMAGetW(TagField::Rating);
        t.Rating = kCrLf + rating;
        bool ok = false;
        const int stars = rating.toInt(&ok);
        t.RatingStars = ok ? stars : 0;
        t.Pictures.clear();
        t.PictureComments.clear();
        if (withStream)
            ReadStreamProperties(lib);
    } catch (...) {
    }
}

void ReadTagsApe(const QString &path, bool withStream)
{
    StructTags &t = CurrentTags;
    try {
        TAudioTagLibrary lib;
        lib.AUDIOAnalyzeFileW(path);
        // The tag counts as found when the file carries an APE tag (an AC3 or TTA file has no
        // Monkey's Audio format id, yet its APE tag is a tag like any other).
        t.HasTag = lib.APEExistsW() ? 1 : 0;
        readApeFields(lib, t);
        t.Pictures.clear();
        t.PictureComments.clear();
        // The kind is APE even when no APE tag was found; HasTag alone tells the difference.
        t.TagType = TagKind::APE;
        if (withStream)
            ReadStreamProperties(lib);
    } catch (...) {
    }
}

void ReadTagsFlac(const QString &path, bool withStream)
{
    StructTags &t = CurrentTags;
    try {
        TAudioTagLibrary lib;
        // Either condition is enough, as the comparison and the "or" are evaluated before the
        // conditional. The second one keeps a file tagged when only the library's own reading of
        // its comment failed.
        t.HasTag = lib.AUDIOAnalyzeFileW(path) == FLAC || lib.FLACCommentReadPastLibraryW() ? 1 : 0;
        t.Artist = lib.FLACGetW(TagField::Artist);
        t.Title = lib.FLACGetW(TagField::Title);
        t.Album = lib.FLACGetW(TagField::Album);
        t.Year = lib.FLACGetW(TagField::Year);
        t.Track = lib.FLACGetW(TagField::Track);
        t.Genre = lib.FLACGetW(TagField::Genre);
        t.Comment = lib.FLACGetW(TagField::Comment);
        t.Composer = lib.FLACGetW(TagField::Composer);
        // The sources differ from the Ogg reader, which takes the original artist from
        // ORIGINALARTIST and the encoder from ENCODEDBY.
        t.OrigArtist = lib.FLACGetW(TagField::Performer);
        t.Copyright = lib.FLACGetW(TagField::Copyright);
        t.URL = lib.FLACGetUserItemW(QStringLiteral("URL"));
        t.EncodedBy = lib.FLACGetUserItemW(QStringLiteral("ENCODER"));
        t.Lyrics = JoinLinesCrLf(lib.FLACGetW(TagField::Lyrics));
        t.Pictures.clear();
        t.PictureComments.clear();
        t.TagType = TagKind::FLAC;
        if (withStream)
            ReadStreamProperties(lib);
    } catch (...) {
    }
}

void ReadTagsMp4(const QString &path, bool withStream)
{
    StructTags &t = CurrentTags;
    try {
        TAudioTagLibrary lib;
        t.HasTag = lib.AUDIOAnalyzeFileW(path) == MP4M4A ? 1 : 0;
        t.Artist = lib.AUDIOGetArtistW();
        t.Title = lib.AUDIOGetTitleW();
        t.Album = lib.AUDIOGetAlbumW();
        t.Year = lib.AUDIOGetYearW();
        t.Track = lib.AUDIOGetTrackW();
        t.Genre = lib.AUDIOGetGenreW();
        t.Comment = lib.AUDIOGetCommentW();
        t.Composer = lib.AUDIOGetComposerW();
        t.OrigArtist = lib.MP4GetTextFrameW(FourCC("\xA9ope"));
        // The literal is split because "c" is a hexadecimal digit: written in one piece, the
        // escape would run on as \xA9c. The other atom names go on with letters that are no such
        // digits.
        t.Copyright = lib.MP4GetTextFrameW(FourCC("\xA9"
                                                  "cpy"));
        t.URL = lib.MP4GetTextFrameW(FourCC("\xA9url"));
        t.EncodedBy = lib.MP4GetTextFrameW(FourCC("\xA9too"));
        t.Lyrics = JoinLinesCrLf(lib.MP4GetTextFrameW(FourCC("\xA9lyr")));
        t.Pictures.clear();
        t.PictureComments.clear();
        t.TagType = TagKind::MP4;
        if (withStream)
            ReadStreamProperties(lib);
    } catch (...) {
    }
}

// Chooses the reader by what the file holds. A negative mp3Mode leaves the ID3 mode to the tags
// found; 0 or more fixes it, but the MP4 and APE decisions still come first.
void ReadTagsId3OrApe(const QString &path, bool withStream, int mp3Mode)
{
    StructTags &t = CurrentTags;
    try {
        bool ape = false, v1 = false, v2 = false, mp4 = false;
        {
            // The inner block ends the library object, and with it the open file, before the
            // chosen reader opens the same path again.
            TAudioTagLibrary lib;
            // The record is cleared here since the MP4 and APE readers do not do it, and neither
            // does the early return below.
            ClearTagRecord();
            lib.AUDIOAnalyzeFileW(path);
            const QString ext = LowerExtension(path);
            v2 = !lib.ID3V2GetVersionW().isEmpty();
            v1 = !lib.ID3V1GetVersionW().isEmpty();
            if (ext == QLatin1String(".aac")) {
                // MP4 metadata, and a raw stream without an ID3v1 tag, are read as MP4 files are.
                mp4 = lib.AnalysedContent() != AudioContent::AdtsAac || !v1;
            } else if (ext != QLatin1String(".wav")) {
                ape = ReadsApeTag(lib);
                // Without a tag and without a fixed mode no reader is called, so the stream values
                // are taken now, while the file is still open.
                if (!ape && !v1 && !v2 && mp3Mode < 0) {
                    t.TagType = TagKind::NoTags;
                    t.HasTag = 0;
                    if (withStream)
                        ReadStreamProperties(lib);
                    return;
                }
            }
        }
        // With mp3Mode at -1, ID3v2 alone gives mode 2, ID3v1 alone mode 1 and both together mode
        // 0. The last branch is reached only by a wave file, because other files without tags have
        // returned or gone to the MP4 reader.
        if (mp4)
            ReadTagsMp4(path, withStream);
        else if (ape)
            ReadTagsApe(path, withStream);
        else if (mp3Mode >= 0)
            ReadTagsMp3(path, mp3Mode);
        else if (v2 && !v1)
            ReadTagsMp3(path, 2);
        else if (v1 && !v2)
            ReadTagsMp3(path, 1);
        else if (v1)
            ReadTagsMp3(path, 0);
        else
            ReadTagsMp3(path, 1); // a wave file: its RIFF INFO values, when it has any
    } catch (...) {
    }
}

// Decides whether the APE tag is shown instead of the ID3 tags. Content other than the three kinds
// named answers false even with an APE tag; without ID3 tags beside it, the APE tag wins at once.
bool ReadsApeTag(const TAudioTagLibrary &lib)
{
    const AudioContent content = lib.AnalysedContent();
    if ((content != AudioContent::Tta && content != AudioContent::Musepack && content != AudioContent::WavPack)
        || !lib.APEExistsW())
        return false;
    const bool id3 = !lib.ID3V1GetVersionW().isEmpty() || lib.ID3V2ExistsW();
    if (!id3)
        return true;
    // Empty tags on both sides fall differently: True Audio then answers false and goes to ID3,
    // Musepack and WavPack answer true. With fields on both sides the result is the same, ID3 for
    // True Audio and APE for the other two.
    const bool apeFields = apeHoldsFields(lib), id3Fields = id3HoldsFields(lib);
    // True Audio files carry ID3 tags (other programs read only those): an APE tag beside them, such
    // as the one an encoder leaves with its own name, is read only while the ID3 tags hold nothing.
    if (content == AudioContent::Tta)
        return apeFields && !id3Fields;
    // Musepack and WavPack files carry APE tags: their ID3v1 tag is read when the APE tag holds no
    // field and it does.
    return apeFields || !id3Fields;
}

// Opens and analyses the file just for this question; an exception on the way counts as no.
bool ReadsApeTag(const QString &path)
{
    try {
        TAudioTagLibrary lib;
        lib.AUDIOAnalyzeFileW(path);
        return ReadsApeTag(lib);
    } catch (...) {
        return false;
    }
}
