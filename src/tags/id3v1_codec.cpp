/*
 * Converts between the 128 bytes of an ID3v1 tag and Id3v1Tag, with field and put working on fixed
 * byte ranges in either direction. Parsing and rendering repeat the same offsets, so a change of
 * layout has to be made in both. The two Id3v1Stores checks let a caller ask beforehand whether a
 * genre or a track would survive a write.
 */
#include "tags/id3v1_codec.h"

#include "tags/genres.h"

namespace {

QString field(const QByteArray &b, int at, int len)
{
    QByteArray raw = b.mid(at, len);
    const qsizetype zero = raw.indexOf('\0');
    // Bytes after the first zero are dropped before the trailing blanks and control characters
    // are, so old text left behind a zero does not show.
    if (zero >= 0)
        raw.truncate(zero);
    QString s = QString::fromLatin1(raw);
    while (!s.isEmpty() && s.back().unicode() <= 32)
        s.chop(1);
    return s;
}

void put(QByteArray &out, int at, int len, const QString &text)
{
    QByteArray raw;
    raw.reserve(len);
    for (QChar c : text) {
        if (raw.size() >= len)
            break;
        const char16_t u = c.unicode();
        // Each UTF-16 unit takes one byte, so a character outside the basic plane becomes two
        // question marks.
        raw.append(u < 256 ? char(u) : '?');
    }
    for (int i = 0; i < raw.size(); ++i)
        out[at + i] = raw[i];
}

} // namespace

bool Id3v1StoresGenre(const QString &genre)
{
    const QString g = genre.trimmed();
    return g.isEmpty() || ID3GenreToID(g, true) != Genres::kNone;
}

namespace {

// The track number of a track text ("3/12" gives 3); ok is false when there is none.
int trackNumber(const QString &track, bool *ok)
{
    return track.section(QLatin1Char('/'), 0, 0).trimmed().toInt(ok);
}

} // namespace

bool Id3v1StoresTrack(const QString &track)
{
    if (track.trimmed().isEmpty())
        return true;
    bool ok = false;
    const int number = trackNumber(track, &ok);
    return ok && number >= 0 && number <= 255;
}

bool ParseId3v1(const QByteArray &b, Id3v1Tag &tag)
{
    if (b.size() < kId3v1Size || !b.startsWith("TAG"))
        return false;
    tag = Id3v1Tag();
    tag.Title = field(b, 3, 30);
    tag.Artist = field(b, 33, 30);
    tag.Album = field(b, 63, 30);
    tag.Year = field(b, 93, 4);
    // A zero at 125 followed by a nonzero byte marks version 1.1: the bytes 0 and 5 give track 5
    // and a 28-byte comment.
    if (b[125] == '\0' && b[126] != '\0') {
        tag.v11 = true;
        tag.Comment = field(b, 97, 28);
        tag.Track = QString::number(quint8(b[126]));
    } else {
        tag.Comment = field(b, 97, 30);
    }
    tag.genreByte = quint8(b[127]);
    tag.Genre = GenreIDToText(tag.genreByte, true);
    return true;
}

QByteArray RenderId3v1(const Id3v1Tag &tag)
{
    QByteArray out(kId3v1Size, '\0');
    out[0] = 'T';
    out[1] = 'A';
    out[2] = 'G';
    put(out, 3, 30, tag.Title);
    put(out, 33, 30, tag.Artist);
    put(out, 63, 30, tag.Album);
    put(out, 93, 4, tag.Year);
    // The track may be written as "3/12": its number is what comes before the slash.
    bool ok = false;
    const int track = trackNumber(tag.Track, &ok);
    if (ok && track >= 1 && track <= 255) {
        put(out, 97, 28, tag.Comment);
        out[125] = '\0';
        out[126] = char(track);
    } else {
        put(out, 97, 30, tag.Comment);
    }
    // No genre of the table: a byte read outside the table stays, as nothing shows it to change.
    const QString genre = tag.Genre.trimmed();
    // A genre name wins over the byte that was read. With an empty genre, byte 150 stays 150 while
    // byte 17 becomes 255.
    const int number = !genre.isEmpty()                  ? ID3GenreToID(genre, true)
                       : tag.genreByte >= Genres::kCount ? tag.genreByte
                                                         : Genres::kNone;
    out[127] = char(quint8(number));
    return out;
}
