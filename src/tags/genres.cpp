/*
 * Translates between genre numbers and names through one table, in which a name's position is its
 * number. The inclWinampGenres flag works through highest and notFound, so it sets both how far
 * the table is searched and what an unknown text gives.
 */
#include "tags/genres.h"

#include <algorithm>

namespace {

// The order is data: inserting, removing or moving an entry changes the meaning of numbers already
// stored in files. Texts are matched against these spellings ignoring case, so a respelled name no
// longer matches the old text.
const char *const kGenreNames[Genres::kCount] = {
    "Blues",
    "Classic Rock",
    "Country",
    "Dance",
    "Disco",
    "Funk",
    "Grunge",
    "Hip-Hop",
    "Jazz",
    "Metal",
    "New Age",
    "Oldies",
    "Other",
    "Pop",
    "R&B",
    "Rap",
    "Reggae",
    "Rock",
    "Techno",
    "Industrial",
    "Alternative",
    "Ska",
    "Death Metal",
    "Pranks",
    "Soundtrack",
    "Euro-Techno",
    "Ambient",
    "Trip-Hop",
    "Vocal",
    "Jazz+Funk",
    "Fusion",
    "Trance",
    "Classical",
    "Instrumental",
    "Acid",
    "House",
    "Game",
    "Sound Clip",
    "Gospel",
    "Noise",
    "AlternRock",
    "Bass",
    "Soul",
    "Punk",
    "Space",
    "Meditative",
    "Instrumental Pop",
    "Instrumental Rock",
    "Ethnic",
    "Gothic",
    "Darkwave",
    "Techno-Industrial",
    "Electronic",
    "Pop-Folk",
    "Eurodance",
    "Dream",
    "Southern Rock",
    "Comedy",
    "Cult",
    "Gangsta",
    "Top 40",
    "Christian Rap",
    "Pop/Funk",
    "Jungle",
    "Native American",
    "Cabaret",
    "New Wave",
    "Psychedelic",
    "Rave",
    "Showtunes",
    "Trailer",
    "Lo-Fi",
    "Tribal",
    "Acid Punk",
    "Acid Jazz",
    "Polka",
    "Retro",
    "Musical",
    "Rock & Roll",
    "Hard Rock",
    // Winamp extensions
    "Folk",
    "Folk-Rock",
    "National Folk",
    "Swing",
    "Fast Fusion",
    "Bebob",
    "Latin",
    "Revival",
    "Celtic",
    "Bluegrass",
    "Avantgarde",
    "Gothic Rock",
    "Progressive Rock",
    "Psychedelic Rock",
    "Symphonic Rock",
    "Slow Rock",
    "Big Band",
    "Chorus",
    "Easy Listening",
    "Acoustic",
    "Humour",
    "Speech",
    "Chanson",
    "Opera",
    "Chamber Music",
    "Sonata",
    "Symphony",
    "Booty Bass",
    "Primus",
    "Porn Groove",
    "Satire",
    "Slow Jam",
    "Club",
    "Tango",
    "Samba",
    "Folklore",
    "Ballad",
    "Power Ballad",
    "Rhythmic Soul",
    "Freestyle",
    "Duet",
    "Punk Rock",
    "Drum Solo",
    "A capella",
    "Euro-House",
    "Dance Hall",
    "Goa",
    "Drum & Bass",
    "Club-House",
    "Hardcore",
    "Terror",
    "Indie",
    "BritPop",
    "Negerpunk",
    "Polsk Punk",
    "Beat",
    "Christian Gangsta Rap",
    "Heavy Metal",
    "Black Metal",
    "Crossover",
    "Contemporary Christian",
    "Christian Rock",
    "Merengue",
    "Salsa",
    "Trash Metal",
    "Anime",
    "JPop",
    "Synthpop",
};

// The position of "Psychedelic" in the table, given for the spelling "psychadelic" too.
constexpr int kPsychedelic = 67;

// The last valid number, not a count, so loops over the table run up to and including it.
int highest(bool incl)
{
    return incl ? Genres::kCount - 1 : Genres::kId3v1Count - 1;
}

int notFound(bool incl)
{
    return incl ? Genres::kNone : Genres::kOther;
}

} // namespace

QString GenreIDToText(int id, bool inclWinampGenres)
{
    if (id < 0 || id > highest(inclWinampGenres))
        return QString();
    return QString::fromLatin1(kGenreNames[id]);
}

// Takes a text only when it is a whole genre name; ID3LongGenreToID also accepts a name with more
// words after it.
int ID3GenreToID(const QString &genre, bool inclWinampGenres)
{
    if (genre.isEmpty())
        return notFound(inclWinampGenres);
    for (int i = 0; i <= highest(inclWinampGenres); ++i)
        if (genre.compare(QLatin1String(kGenreNames[i]), Qt::CaseInsensitive) == 0)
            return i;
    if (genre.compare(QLatin1String("psychadelic"), Qt::CaseInsensitive) == 0)
        return kPsychedelic;
    return notFound(inclWinampGenres);
}

int ID3LongGenreToID(const QString &longGenre, bool inclWinampGenres)
{
    if (longGenre.isEmpty())
        return notFound(inclWinampGenres);
    // The longest name that starts the text and ends at a space or at the text's end wins. "Rock &
    // Roll Classics" first matches "Rock" (17), then the longer "Rock & Roll" (78); "Popular" does
    // not match "Pop", as a "u" follows.
    int best = -1;
    qsizetype bestLen = 0;
    for (int i = 0; i <= highest(inclWinampGenres); ++i) {
        const QLatin1String name(kGenreNames[i]);
        // Dropping names longer than the text also keeps the at() below within it, since equal
        // lengths are settled before at() is reached.
        if (name.size() > longGenre.size() || name.size() <= bestLen)
            continue;
        if (!longGenre.startsWith(name, Qt::CaseInsensitive))
            continue;
        if (name.size() == longGenre.size() || longGenre.at(name.size()) == QLatin1Char(' ')) {
            best = i;
            bestLen = name.size();
        }
    }
    if (best >= 0)
        return best;
    // Here the text may be the shorter side: any beginning of the 11 letters of "psychadelic" is
    // enough, so "psy" gives 67. "Psychadelic Rock" is too long and counts as not found.
    if (longGenre.size() <= 11 && QStringLiteral("psychadelic").startsWith(longGenre, Qt::CaseInsensitive))
        return kPsychedelic;
    return notFound(inclWinampGenres);
}

// The names are sorted for display, so a row is not a genre number; numbers, when given, receives
// the number of each row at the same index.
QStringList ID3Genres(bool inclWinampGenres, QList<int> *numbers)
{
    QList<int> order;
    for (int i = 0; i <= highest(inclWinampGenres); ++i)
        order.append(i);
    std::stable_sort(order.begin(), order.end(), [](int a, int b) {
        return QLatin1String(kGenreNames[a]).compare(QLatin1String(kGenreNames[b]), Qt::CaseInsensitive) < 0;
    });
    QStringList names;
    if (numbers)
        numbers->clear();
    // The empty first row stands for no genre. It exists only with the extensions, and both lists
    // must get it to stay in step.
    if (inclWinampGenres) {
        names.append(QString());
        if (numbers)
            numbers->append(Genres::kNone);
    }
    for (int i : order) {
        names.append(QString::fromLatin1(kGenreNames[i]));
        if (numbers)
            numbers->append(i);
    }
    return names;
}
