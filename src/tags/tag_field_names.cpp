#include "tags/tag_field_names.h"

#include "platform/lang_format.h"
#include "platform/language_text.h"

namespace {

// The names of the fields and the forms of the other names, by their keys in the language file.
enum Text : int {
    Artist = 1,
    Title,
    Album,
    Year,
    YearDay,
    YearTime,
    Track,
    Genre,
    Comment,
    Composer,
    OrigArtist,
    Copyright,
    Url,
    EncodedBy,
    Lyrics,
    Picture,
    Rating,
    Bpm,
    CoverPicture,
    Disc,
    AlbumArtist,
    InId3v1,
    Id3v1Tag,
    Id3v2Tag,
    Id3v2Frame,
    Unnamed,
    Mp4Tag,
    Mp4Atom,
    FlacBlock,
    FlacTags,
    InRiffInfo,
    RiffInfoItem,
    RiffChunks,
    RiffChunk,
    Described,
    Compilation,
    GaplessPlayback,
    Podcast,
    HdVideo,
    ShowMovement,
    MediaKind,
    AccountKind,
    TvSeason,
    TvEpisode,
    CatalogId,
    StoreCountry,
    ArtistId,
    GenreId,
    ComposerId,
    AlbumId,
    MovementNumber,
    MovementCount,
    PodcastUrl,
    EpisodeId,
};

const char *const kEnglish[] = {
    "",
    "Artist",
    "Title",
    "Album",
    "Year",
    "Year (day and month)",
    "Year (time)",
    "Track",
    "Genre",
    "Comment",
    "Composer",
    "Original Artist",
    "Copyright",
    "URL",
    "Encoded by",
    "Lyrics",
    "Picture",
    "Rating",
    "BPM",
    "Cover picture",
    "Disc",
    "Album Artist",
    "%s (ID3v1)",
    "the ID3v1 tag",
    "the ID3v2 tag",
    "ID3v2 %s",
    "a field without a name",
    "the MP4 tag",
    "MP4 %s",
    "FLAC metadata block %s",
    "the FLAC tags",
    "%s (RIFF INFO)",
    "RIFF INFO %s",
    "the RIFF chunks",
    "RIFF chunk %s",
    "%s \"%s\"",
    "Compilation",
    "Gapless playback",
    "Podcast",
    "HD video",
    "Show work and movement",
    "Media kind",
    "iTunes account kind",
    "TV season",
    "TV episode",
    "iTunes catalog ID",
    "iTunes store country",
    "iTunes artist ID",
    "iTunes genre ID",
    "iTunes composer ID",
    "iTunes album ID",
    "Movement number",
    "Movement count",
    "Podcast URL",
    "Podcast episode ID",
};
static_assert(std::size(kEnglish) == EpisodeId + 1);

QString text(Text t)
{
    return LanguageText("TagFieldNames", t, kEnglish[t]);
}

QString text(Text t, const QString &arg)
{
    return LangFormat(text(t), {arg});
}

struct Named {
    const char *id;
    Text name;
};

// The fields of the tag editor and the others users know by a name, by their ids in each family.
const Named kId3v2[] = {
    {"TPE1", Artist},      {"TIT2", Title},      {"TALB", Album},     {"TYER", Year},  {"TDRC", Year},
    {"TDAT", YearDay},     {"TIME", YearTime},   {"TRCK", Track},     {"TCON", Genre}, {"COMM", Comment},
    {"TCOM", Composer},    {"TOPE", OrigArtist}, {"TCOP", Copyright}, {"WXXX", Url},   {"TENC", EncodedBy},
    {"USLT", Lyrics},      {"APIC", Picture},    {"POPM", Rating},    {"TBPM", Bpm},   {"TPOS", Disc},
    {"TPE2", AlbumArtist},
};

const Named kId3v1[] = {
    {"artist", Artist}, {"title", Title}, {"album", Album},     {"year", Year},
    {"track", Track},   {"genre", Genre}, {"comment", Comment}, {"genrebyte", Genre},
};

// APE items and Vorbis comments (names compared in capitals).
const Named kItems[] = {
    {"ARTIST", Artist},
    {"TITLE", Title},
    {"ALBUM", Album},
    {"YEAR", Year},
    {"DATE", Year},
    {"TRACK", Track},
    {"TRACKNUMBER", Track},
    {"GENRE", Genre},
    {"COMMENT", Comment},
    {"DESCRIPTION", Comment},
    {"COMPOSER", Composer},
    {"ORIGINALARTIST", OrigArtist},
    {"PERFORMER", OrigArtist},
    {"COPYRIGHT", Copyright},
    {"URL", Url},
    {"CONTACT", Url},
    {"ENCODEDBY", EncodedBy},
    {"ENCODER", EncodedBy},
    {"LYRICS", Lyrics},
    {"RATING", Rating},
    {"METADATA_BLOCK_PICTURE", Picture},
    {"BPM", Bpm},
    {"DISC", Disc},
    {"DISCNUMBER", Disc},
    {"ALBUM ARTIST", AlbumArtist},
    {"ALBUMARTIST", AlbumArtist},
};

const Named kMp4[] = {
    {"\xA9"
     "ART",
     Artist},
    {"\xA9"
     "nam",
     Title},
    {"\xA9"
     "alb",
     Album},
    {"\xA9"
     "day",
     Year},
    {"trkn", Track},
    {"\xA9"
     "gen",
     Genre},
    {"gnre", Genre},
    {"\xA9"
     "cmt",
     Comment},
    {"\xA9"
     "wrt",
     Composer},
    {"\xA9"
     "ope",
     OrigArtist},
    {"\xA9"
     "cpy",
     Copyright},
    {"cprt", Copyright},
    {"\xA9"
     "url",
     Url},
    {"\xA9"
     "too",
     EncodedBy},
    {"\xA9"
     "lyr",
     Lyrics},
    {"covr", CoverPicture},
    {"rate", Rating},
    {"tmpo", Bpm},
    {"disk", Disc},
    {"aART", AlbumArtist},
    // The flags and numbers the tag library reads and writes back in a width of its own.
    {"rtng", Rating},
    {"cpil", Compilation},
    {"pgap", GaplessPlayback},
    {"pcst", Podcast},
    {"hdvd", HdVideo},
    {"shwm", ShowMovement},
    {"stik", MediaKind},
    {"akID", AccountKind},
    {"tvsn", TvSeason},
    {"tves", TvEpisode},
    {"cnID", CatalogId},
    {"sfID", StoreCountry},
    {"atID", ArtistId},
    {"geID", GenreId},
    {"cmID", ComposerId},
    {"plID", AlbumId},
    {"\xA9"
     "mvi",
     MovementNumber},
    {"\xA9"
     "mvc",
     MovementCount},
    {"purl", PodcastUrl},
    {"egid", EpisodeId},
};

// WMA attributes (compared without regard to case); content-description fields start with \x01.
const Named kWma[] = {
    {"\x01"
     "Author",
     Artist},
    {"\x01"
     "Title",
     Title},
    {"\x01"
     "Description",
     Comment},
    {"\x01"
     "Copyright",
     Copyright},
    {"\x01"
     "Rating",
     Rating},
    {"WM/AlbumTitle", Album},
    {"WM/Year", Year},
    {"WM/TrackNumber", Track},
    {"WM/Genre", Genre},
    {"WM/Composer", Composer},
    {"WM/ORIGINALARTIST", OrigArtist},
    {"WM/URL", Url},
    {"WM/ENCODEDBY", EncodedBy},
    {"WM/Lyrics", Lyrics},
    {"WM/ProviderRating", Rating},
    {"WM/SharedUserRating", Rating},
    {"WM/Picture", Picture},
    {"WM/BeatsPerMinute", Bpm},
    {"WM/PartOfSet", Disc},
    {"WM/AlbumArtist", AlbumArtist},
};

const Named kRiffInfo[] = {
    {"IART", Artist}, {"INAM", Title}, {"IPRD", Album},   {"ICRD", Year},
    {"ITRK", Track},  {"IGNR", Genre}, {"ICMT", Comment}, {"ICOP", Copyright},
};

template<size_t N>
QString lookUp(const Named (&table)[N], const QByteArray &id, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    for (const Named &n : table)
        if (QByteArrayView(id).compare(QByteArrayView(n.id), cs) == 0)
            return text(n.name);
    return QString();
}

// An id as text: as it stands when every byte is a printable character (0xA9 shown as the sign it
// stands for in MP4 atoms), else all of it in hex.
QString shownId(const QByteArray &id)
{
    for (char c : id) {
        const uchar u = uchar(c);
        if ((u < 0x20 || u > 0x7E) && u != 0xA9)
            return QStringLiteral("0x") + QString::fromLatin1(id.toHex().toUpper());
    }
    return QString::fromLatin1(id);
}

// A name and, where the field has one, its description in quotes.
QString withDescription(const QString &name, const QByteArray &description)
{
    if (description.isEmpty())
        return name;
    return LangFormat(text(Described), {name, QString::fromUtf8(description)});
}

// A known name, else the id in the family's form.
QString knownOr(const QString &known, Text form, const QByteArray &id)
{
    return known.isEmpty() ? text(form, shownId(id)) : known;
}

} // namespace

QString TagFieldName(const QByteArray &fullKey)
{
    QByteArray key = fullKey;
    while (key.endsWith('*'))
        key.chop(1);
    const qsizetype colon = key.indexOf(':');
    const QByteArray family = key.left(colon + 1);
    QByteArray id = key.mid(colon + 1);
    if (family == "id3v2:") {
        const qsizetype slash = id.indexOf('/');
        const QByteArray description = slash < 0 ? QByteArray() : id.mid(slash + 1);
        id = id.left(slash < 0 ? id.size() : slash);
        if (id.isEmpty())
            return text(Id3v2Tag);
        return withDescription(knownOr(lookUp(kId3v2, id), Id3v2Frame, id), description);
    }
    if (family == "id3v1:") {
        const QString name = lookUp(kId3v1, id);
        return name.isEmpty() ? text(Id3v1Tag) : text(InId3v1, name);
    }
    // Items of the families whose fields are named by the user: one without a name is no tag.
    if (family == "ape:" || family == "xiph:" || family == "wma:") {
        if (id.isEmpty())
            return text(Unnamed);
        if (family == "wma:") {
            const QString name = lookUp(kWma, id, Qt::CaseInsensitive);
            return name.isEmpty() ? QString::fromUtf8(id).remove(QChar(1)) : name;
        }
        const QString name = lookUp(kItems, id, Qt::CaseInsensitive);
        return name.isEmpty() ? shownId(id) : name;
    }
    if (family == "mp4:") {
        if (id.isEmpty())
            return text(Mp4Tag);
        // A free-form atom is named by its whole name, "----:mean:name", as taggers list it.
        if (id.startsWith("----:"))
            return QString::fromUtf8(id);
        return knownOr(lookUp(kMp4, id), Mp4Atom, id);
    }
    if (family == "flac:") {
        if (id == "block6")
            return text(Picture);
        return id.startsWith("block") ? text(FlacBlock, QString::fromLatin1(id.mid(5))) : text(FlacTags);
    }
    if (family == "riff:") {
        if (id.startsWith("INFO/")) {
            const QByteArray info = id.mid(5);
            const QString name = lookUp(kRiffInfo, info);
            return name.isEmpty() ? text(RiffInfoItem, shownId(info)) : text(InRiffInfo, name);
        }
        return id.isEmpty() ? text(RiffChunks) : text(RiffChunk, shownId(id));
    }
    return shownId(key);
}
