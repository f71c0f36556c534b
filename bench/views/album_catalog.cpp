#include "album_catalog.h"

#include "common/bench_catalog_grid.h"

#include "platform/string_grid.h"

#include <QRandomGenerator>
#include <QSet>
#include <QStringList>

namespace {

quint32 below(QRandomGenerator &rng, int n)
{
    return rng.bounded(quint32(n));
}

QString pick(QRandomGenerator &rng, const QStringList &list)
{
    return list[qsizetype(below(rng, int(list.size())))];
}

QString capitalised(QString s)
{
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

QString words(QRandomGenerator &rng, const QStringList &list, int minWords, int maxWords)
{
    const int n = minWords + int(below(rng, maxWords - minWords + 1));
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << pick(rng, list);
    return capitalised(out.join(u' '));
}

const QStringList &vocabulary()
{
    static const QStringList v = {"love",   "night",   "river",  "golden", "heart",   "street", "dream",
                                  "fire",   "blue",    "city",   "lights", "morning", "shadow", "rain",
                                  "summer", "highway", "echo",   "silver", "wild",    "ocean",  "sky",
                                  "stone",  "winter",  "garden", "glass",  "empire",  "island", "velvet"};
    return v;
}

// An artist's name: a band, a person, or (about 15%) a name in another script or with accents.
QString artistName(QRandomGenerator &rng)
{
    static const QStringList first = {"John",  "Mary",  "Peter", "Anna",  "David",  "Laura", "Mike",
                                      "Sarah", "Tom",   "Julia", "Chris", "Emma",   "Paul",  "Kate",
                                      "Steve", "Linda", "Frank", "Nina",  "George", "Alice", "Sam"};
    static const QStringList last = {"Smith", "Miller", "Jones",  "Brown", "Taylor", "Walker", "Young",
                                     "King",  "Wright", "Green",  "Baker", "Hill",   "Carter", "Moore",
                                     "Clark", "Lewis",  "Turner", "Ward",  "Reed",   "Price",  "Cole"};
    static const QStringList cyrillic = {"Алла",   "Борис",   "Виктор",  "Галина", "Дмитрий", "Елена",
                                         "Иванов", "Петрова", "Сидоров", "Кино",   "Земфира", "Ночные"};
    static const QStringList greek = {"Νίκος", "Μαρία", "Γιώργος", "Ελένη", "Παπαδόπουλος", "Δήμος", "Άλκηστις"};
    static const QStringList cjk = {"山田",   "佐藤", "鈴木", "高橋",   "美空",
                                    "ひばり", "坂本", "王菲", "周杰倫", "陳奕迅"};
    static const QStringList accented = {"Édith", "Björk",  "Zoë",    "Måns",   "Żaneta", "Çelik",  "Ñandú",
                                         "Søren", "Ólafur", "Dvořák", "Müller", "Hélène", "Jürgen", "Łukasz"};
    switch (below(rng, 40)) {
    case 0:
    case 1:
        return pick(rng, cyrillic) + u' ' + pick(rng, cyrillic);
    case 2:
        return pick(rng, greek) + u' ' + pick(rng, greek);
    case 3:
        return pick(rng, cjk) + pick(rng, cjk);
    case 4:
    case 5:
        return pick(rng, accented) + u' ' + pick(rng, accented);
    default:
        break;
    }
    if (below(rng, 2) == 0)
        return pick(rng, first) + u' ' + pick(rng, last);
    return (below(rng, 2) ? QStringLiteral("The ") : QString()) + words(rng, vocabulary(), 1, 2) + u's';
}

// Names that are all different, so that artists of one name are one artist.
QStringList distinctArtists(QRandomGenerator &rng, int count)
{
    QStringList out;
    QSet<QString> seen;
    while (out.size() < count) {
        QString name = artistName(rng);
        if (seen.contains(name))
            name += QStringLiteral(" %1").arg(out.size());
        seen.insert(name);
        out << name;
    }
    return out;
}

} // namespace

void BuildAlbumCatalog(StringGrid &g, int rows)
{
    const QStringList genres = {"Rock", "Pop", "Jazz", "Blues", "Electronic", "Classical", "Hip-Hop", "Folk"};
    const QStringList exts = {"mp3", "mp3", "mp3", "flac", "ogg", "m4a", "wma"};
    const QStringList &vocab = vocabulary();
    QRandomGenerator rng(20261214);
    // About 42 tracks an artist (3.5 albums of 12 tracks): enough names for the whole catalog.
    const QStringList artists = distinctArtists(rng, rows / 30 + 1);
    const QString various = QStringLiteral("Various Artists");

    g.setColCount(BenchCatalogColumns);
    g.setRowCount(rows + 1);
    g.beginUpdate();
    g.setRowCells(0, BenchCatalogHeader());
    int r = 1;
    for (int a = 0; r <= rows; ++a) {
        const QString &albumArtist = artists[a % artists.size()];
        const int albums = 1 + int(below(rng, 6));
        for (int al = 0; al < albums && r <= rows; ++al) {
            const bool compilation = below(rng, 20) == 0;
            const QString album = words(rng, vocab, 1, 4);
            const QString folderArtist = compilation ? various : albumArtist;
            const QString folder = QStringLiteral("/home/user/Music/%1/%2/").arg(folderArtist, album);
            const QString year = QString::number(1960 + below(rng, 64));
            const QString genre = pick(rng, genres);
            const QString ext = pick(rng, exts);
            const QString bitrate = QString::number(128 + 32 * below(rng, 7));
            const QString date = QStringLiteral("%1/%2/20%3 %4:%5:%6 PM")
                                     .arg(1 + below(rng, 12))
                                     .arg(1 + below(rng, 28))
                                     .arg(10 + below(rng, 15))
                                     .arg(1 + below(rng, 12))
                                     .arg(below(rng, 60), 2, 10, QLatin1Char('0'))
                                     .arg(below(rng, 60), 2, 10, QLatin1Char('0'));
            const int tracks = 8 + int(below(rng, 9));
            for (int track = 1; track <= tracks && r <= rows; ++track, ++r) {
                const QString artist = compilation ? pick(rng, artists) : albumArtist;
                const QString title = words(rng, vocab, 1, 5);
                QStringList row(BenchCatalogColumns);
                row[0] = artist;
                row[1] = title;
                row[2] = album;
                row[3] = year;
                row[4] = QString::number(track);
                row[5] = genre;
                if (below(rng, 4) == 0)
                    row[6] = words(rng, vocab, 2, 8);
                if (below(rng, 3) == 0)
                    row[7] = words(rng, vocab, 1, 3);
                if (below(rng, 3) == 0)
                    row[11] = QStringLiteral("LAME 3.100");
                if (below(rng, 20) == 0) { // lyrics: 10 to 40 lines
                    QStringList lines;
                    const int n = 10 + int(below(rng, 31));
                    for (int i = 0; i < n; ++i)
                        lines << words(rng, vocab, 3, 8);
                    row[12] = lines.join(QStringLiteral("\r\n"));
                }
                if (below(rng, 5) == 0)
                    row[13] = QStringLiteral("Front Cover (image/jpeg)");
                if (below(rng, 10) < 6)
                    row[16] = QStringLiteral("\r\n") + QString::number(1 + below(rng, 5));
                row[17] = bitrate;
                row[18] = QStringLiteral("44100");
                row[19] = QStringLiteral("%1:%2").arg(2 + below(rng, 5)).arg(below(rng, 60), 2, 10, QLatin1Char('0'));
                row[20] = QStringLiteral("%1 - %2.%3").arg(track, 2, 10, QLatin1Char('0')).arg(title, ext);
                row[21] = folder;
                row[22] =
                    QStringLiteral("%1.%2 MB").arg(2 + below(rng, 9)).arg(below(rng, 100), 2, 10, QLatin1Char('0'));
                row[23] = date;
                g.setRowCells(r, row);
            }
        }
    }
    FinishBenchCatalog(g);
}
