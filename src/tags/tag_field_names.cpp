#include "tags/tag_field_names.h"

namespace {

struct Named {
    const char *id;
    const char *name;
};

// The fields of the tag editor, by their ids in each family.
const Named kId3v2[] = {
    {"TPE1", "Artist"},      {"TIT2", "Title"},    {"TALB", "Album"},
    {"TYER", "Year"},        {"TDRC", "Year"},     {"TDAT", "Year (day and month)"},
    {"TIME", "Year (time)"}, {"TRCK", "Track"},    {"TCON", "Genre"},
    {"COMM", "Comment"},     {"TCOM", "Composer"}, {"TOPE", "Original Artist"},
    {"TCOP", "Copyright"},   {"WXXX", "URL"},      {"TENC", "Encoded by"},
    {"USLT", "Lyrics"},      {"APIC", "Picture"},  {"POPM", "Rating"},
    {"TBPM", "BPM"},
};

const Named kId3v1[] = {
    {"artist", "Artist"}, {"title", "Title"}, {"album", "Album"},     {"year", "Year"},
    {"track", "Track"},   {"genre", "Genre"}, {"comment", "Comment"}, {"genrebyte", "Genre"},
};

// APE items and Vorbis comments (names compared in capitals).
const Named kItems[] = {
    {"ARTIST", "Artist"},
    {"TITLE", "Title"},
    {"ALBUM", "Album"},
    {"YEAR", "Year"},
    {"DATE", "Year"},
    {"TRACK", "Track"},
    {"TRACKNUMBER", "Track"},
    {"GENRE", "Genre"},
    {"COMMENT", "Comment"},
    {"DESCRIPTION", "Comment"},
    {"COMPOSER", "Composer"},
    {"ORIGINALARTIST", "Original Artist"},
    {"PERFORMER", "Original Artist"},
    {"COPYRIGHT", "Copyright"},
    {"URL", "URL"},
    {"CONTACT", "URL"},
    {"ENCODEDBY", "Encoded by"},
    {"ENCODER", "Encoded by"},
    {"LYRICS", "Lyrics"},
    {"RATING", "Rating"},
    {"METADATA_BLOCK_PICTURE", "Picture"},
};

const Named kMp4[] = {
    {"\xA9"
     "ART",
     "Artist"},
    {"\xA9"
     "nam",
     "Title"},
    {"\xA9"
     "alb",
     "Album"},
    {"\xA9"
     "day",
     "Year"},
    {"trkn", "Track"},
    {"\xA9"
     "gen",
     "Genre"},
    {"gnre", "Genre"},
    {"\xA9"
     "cmt",
     "Comment"},
    {"\xA9"
     "wrt",
     "Composer"},
    {"\xA9"
     "ope",
     "Original Artist"},
    {"\xA9"
     "cpy",
     "Copyright"},
    {"cprt", "Copyright"},
    {"\xA9"
     "url",
     "URL"},
    {"\xA9"
     "too",
     "Encoded by"},
    {"\xA9"
     "lyr",
     "Lyrics"},
    {"covr", "Cover picture"},
    {"rate", "Rating"},
};

// WMA attributes (compared without regard to case); content-description fields start with \x01.
const Named kWma[] = {
    {"\x01"
     "Author",
     "Artist"},
    {"\x01"
     "Title",
     "Title"},
    {"\x01"
     "Description",
     "Comment"},
    {"\x01"
     "Copyright",
     "Copyright"},
    {"\x01"
     "Rating",
     "Rating"},
    {"WM/AlbumTitle", "Album"},
    {"WM/Year", "Year"},
    {"WM/TrackNumber", "Track"},
    {"WM/Genre", "Genre"},
    {"WM/Composer", "Composer"},
    {"WM/ORIGINALARTIST", "Original Artist"},
    {"WM/URL", "URL"},
    {"WM/ENCODEDBY", "Encoded by"},
    {"WM/Lyrics", "Lyrics"},
    {"WM/ProviderRating", "Rating"},
    {"WM/Picture", "Picture"},
};

const Named kRiffInfo[] = {
    {"IART", "Artist"}, {"INAM", "Title"}, {"IPRD", "Album"},   {"ICRD", "Year"},
    {"ITRK", "Track"},  {"IGNR", "Genre"}, {"ICMT", "Comment"}, {"ICOP", "Copyright"},
};

template<size_t N>
const char *lookUp(const Named (&table)[N], const QByteArray &id, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    for (const Named &n : table)
        if (QByteArrayView(id).compare(QByteArrayView(n.id), cs) == 0)
            return n.name;
    return nullptr;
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
    return name + QStringLiteral(" \"") + QString::fromUtf8(description) + QLatin1Char('"');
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
            return QStringLiteral("the ID3v2 tag");
        const char *name = lookUp(kId3v2, id);
        return withDescription(name ? QString::fromLatin1(name) : QStringLiteral("ID3v2 ") + shownId(id), description);
    }
    if (family == "id3v1:") {
        const char *name = lookUp(kId3v1, id);
        return name ? QString::fromLatin1(name) + QStringLiteral(" (ID3v1)") : QStringLiteral("the ID3v1 tag");
    }
    if (family == "ape:" || family == "xiph:") {
        if (id.isEmpty())
            return family == "ape:" ? QStringLiteral("the APE tag") : QStringLiteral("the Vorbis comment");
        const char *name = lookUp(kItems, id, Qt::CaseInsensitive);
        return name ? QString::fromLatin1(name) : shownId(id);
    }
    if (family == "mp4:") {
        if (id.isEmpty())
            return QStringLiteral("the MP4 tag");
        // A free-form atom: "----:mean:name" is named by its name.
        if (id.startsWith("----:"))
            return QString::fromUtf8(id.mid(id.lastIndexOf(':') + 1));
        const char *name = lookUp(kMp4, id);
        return name ? QString::fromLatin1(name) : QStringLiteral("MP4 ") + shownId(id);
    }
    if (family == "wma:") {
        if (id.isEmpty())
            return QStringLiteral("the WMA tag");
        const char *name = lookUp(kWma, id, Qt::CaseInsensitive);
        return name ? QString::fromLatin1(name) : QString::fromUtf8(id).remove(QChar(1));
    }
    if (family == "flac:") {
        if (id == "block6")
            return QStringLiteral("Picture");
        return id.startsWith("block") ? QStringLiteral("FLAC metadata block ") + QString::fromLatin1(id.mid(5))
                                      : QStringLiteral("the FLAC tags");
    }
    if (family == "riff:") {
        if (id.startsWith("INFO/")) {
            const QByteArray info = id.mid(5);
            const char *name = lookUp(kRiffInfo, info);
            return name ? QString::fromLatin1(name) + QStringLiteral(" (RIFF INFO)")
                        : QStringLiteral("RIFF INFO ") + shownId(info);
        }
        return id.isEmpty() ? QStringLiteral("the RIFF chunks") : QStringLiteral("RIFF chunk ") + shownId(id);
    }
    return shownId(key);
}
