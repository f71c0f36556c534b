/*
 * Fills a grid with a small fixed table of records, cell by cell, through the catalog's column
 * constants.
 */
#include "support/sample_catalog.h"

#include "formats/catalog_columns.h"
#include "platform/string_grid.h"

#include <iterator>

namespace testsupport {

void fillSampleCatalog(StringGrid &g)
{
    // The order within a row is artist, title, album, year, matching the indexes 0 to 3 below.
    const char *rows[][4] = {{"Miles Davis", "So What", "Kind of Blue", "1959"},
                             {"Nina Simone", "Feeling Good", "I Put a Spell on You", "1965"},
                             {"John Coltrane", "Naima", "Giant Steps", "1960"},
                             {"Bill Evans", "Waltz for Debby", "Waltz for Debby", "1962"},
                             {"Chet Baker", "My Funny Valentine", "Chet Baker Sings", "1954"},
                             {"Dave Brubeck", "Take Five", "Time Out", "1959"}};
    // One row more for the header: six records make seven rows, and record i goes to row i + 1.
    // Cells of columns not set here are left alone.
    g.setRowCount(int(std::size(rows)) + 1);
    for (int i = 0; i < int(std::size(rows)); ++i) {
        g.setCell(ColArtist, i + 1, QString::fromLatin1(rows[i][0]));
        g.setCell(ColTitle, i + 1, QString::fromLatin1(rows[i][1]));
        g.setCell(ColAlbum, i + 1, QString::fromLatin1(rows[i][2]));
        g.setCell(ColYear, i + 1, QString::fromLatin1(rows[i][3]));
        g.setCell(ColFileName, i + 1, QStringLiteral("%1.mp3").arg(i + 1));
    }
}

} // namespace testsupport
