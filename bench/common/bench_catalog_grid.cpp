/*
 * Fills a grid with pseudo-random music catalog rows: header in row 0, generated rows from 1 on.
 * BuildBenchCatalog passes one seeded generator to words and pick, so the cells depend on the
 * exact order of the draws; adding, removing or moving one changes what follows it. The fill runs
 * between beginUpdate and the endUpdate inside FinishBenchCatalog, so the two belong together.
 */
#include "bench_catalog_grid.h"

#include "platform/string_grid.h"

#include <QRandomGenerator>
#include <QStringList>

// The list must not be empty. A repeated entry is drawn more often, which is how a list sets its
// own weights.
static QString pick(QRandomGenerator &rng, const QStringList &list)
{
    return list[static_cast<int>(rng.bounded(static_cast<quint32>(list.size())))];
}

// Both ends of the range can be drawn: for 1 and 3, bounded(3) gives 0 to 2 and n becomes 1 to 3.
static QString words(QRandomGenerator &rng, const QStringList &list, int minWords, int maxWords)
{
    const int n = minWords + static_cast<int>(rng.bounded(static_cast<quint32>(maxWords - minWords + 1)));
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << pick(rng, list);
    QString s = out.join(u' ');
    // Needs at least one character in s, which holds while minWords is 1 or more and no list entry
    // is empty.
    s[0] = s[0].toUpper();
    return s;
}

void BuildBenchCatalog(StringGrid &g, int rows)
{
    const QStringList vocab = {"love", "night",  "river",   "golden", "heart", "street",  "dream",   "fire", "blue",
                               "city", "lights", "morning", "shadow", "rain",  "summer",  "highway", "echo", "silver",
                               "wild", "ocean",  "Mädchen", "café",   "noche", "corazón", "sky"};
    const QStringList genres = {"Rock", "Pop", "Jazz", "Blues", "Electronic", "Classical", "Hip-Hop", "Folk"};
    // Three of the seven entries are mp3, so about 43% of the rows get that extension.
    const QStringList exts = {"mp3", "mp3", "mp3", "flac", "ogg", "m4a", "wma"};
    QRandomGenerator rng(20240607);
    g.setColCount(BenchCatalogColumns);
    g.setRowCount(rows + 1);
    g.beginUpdate();
    g.setRowCells(0, BenchCatalogHeader());
    for (int r = 1; r <= rows; ++r) {
        const QString artist = words(rng, vocab, 1, 3);
        const QString album = words(rng, vocab, 1, 4);
        const QString title = words(rng, vocab, 1, 5);
        const int track = 1 + static_cast<int>(rng.bounded(14u));
        const QString ext = pick(rng, exts);
        // Starts as 25 empty cells, so a field skipped by a draw below stays empty. Columns 8, 9,
        // 14, 15 and 24 are never assigned.
        QStringList row(BenchCatalogColumns);
        row[0] = artist;
        row[1] = title;
        row[2] = album;
        row[3] = QString::number(1960 + rng.bounded(64u));
        row[4] = QString::number(track);
        row[5] = pick(rng, genres);
        if (rng.bounded(4u) == 0)
            row[6] = words(rng, vocab, 2, 8);
        if (rng.bounded(3u) == 0)
            row[7] = words(rng, vocab, 1, 3);
        if (rng.bounded(20u) == 0)
            row[10] = QStringLiteral("https://example.org/") + pick(rng, vocab);
        if (rng.bounded(3u) == 0)
            row[11] = QStringLiteral("LAME 3.100");
        if (rng.bounded(20u) == 0) { // lyrics: 10 to 40 lines
            QStringList lines;
            const int n = 10 + static_cast<int>(rng.bounded(31u));
            for (int i = 0; i < n; ++i)
                lines << words(rng, vocab, 3, 8);
            // The lines stay one cell's text, parted by CR LF, and add no grid rows.
            row[12] = lines.join(QStringLiteral("\r\n"));
        }
        if (rng.bounded(5u) == 0)
            row[13] = QStringLiteral("Front Cover (image/jpeg)");
        if (rng.bounded(10u) < 6)
            row[16] = QStringLiteral("\r\n") + QString::number(1 + rng.bounded(5u));
        // Yields 128 to 320 in steps of 32.
        row[17] = QString::number(128 + 32 * rng.bounded(7u));
        row[18] = rng.bounded(4u) ? QStringLiteral("44100") : QStringLiteral("48000");
        row[19] = QStringLiteral("%1:%2").arg(2 + rng.bounded(5u)).arg(rng.bounded(60u), 2, 10, QLatin1Char('0'));
        // Reuses the track, artist, title and extension drawn above, so the name agrees with the
        // other cells: track 7, "Night", "Blue rain" and mp3 give "07 - Night - Blue rain.mp3".
        row[20] = QStringLiteral("%1 - %2 - %3.%4").arg(track, 2, 10, QLatin1Char('0')).arg(artist, title, ext);
        row[21] = QStringLiteral("/home/user/Music/%1/%2/").arg(artist, album);
        row[22] = QStringLiteral("%1.%2 MB").arg(2 + rng.bounded(9u)).arg(rng.bounded(100u), 2, 10, QLatin1Char('0'));
        // The third value lands right after the literal 20, so 10 to 24 gives the years 2010 to
        // 2024. Days stop at 28 to be valid in every month.
        row[23] = QStringLiteral("%1/%2/20%3 %4:%5:%6 PM")
                      .arg(1 + rng.bounded(12u))
                      .arg(1 + rng.bounded(28u))
                      .arg(10 + rng.bounded(15u))
                      .arg(1 + rng.bounded(12u))
                      .arg(rng.bounded(60u), 2, 10, QLatin1Char('0'))
                      .arg(rng.bounded(60u), 2, 10, QLatin1Char('0'));
        g.setRowCells(r, row);
    }
    FinishBenchCatalog(g);
}

// The position of each text is its column number in BuildBenchCatalog, so a change of order or
// count here must be matched there and in BenchCatalogColumns.
QStringList BenchCatalogHeader()
{
    return {"Artist",    "Title",    "Album",         "Year",       "Track",     "Genre",
            "Comment",   "Composer", "Orig. Artist",  "Copyright",  "URL",       "Encoded by",
            "Lyrics",    "Image",    "Image Comment", "User Field", "Rating",    "Bitrate",
            "Frequency", "Duration", "File Name",     "File Path",  "File Size", "/home/user/Music/",
            "+"};
}

void FinishBenchCatalog(StringGrid &g)
{
    g.endUpdate();
    g.squeeze();
    g.hideColumn(23);
    g.hideColumn(24);
    g.setSaveHiddenCells(true);
    g.setMultilineCells(true);
}
