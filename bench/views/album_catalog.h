#pragma once

class StringGrid;

// Fills g with a generated catalog of rows rows plus the header row, shaped as a real music library
// is: albums of 8 to 16 tracks sharing artist, album, year, genre and folder
// (/home/user/Music/<Artist>/<Album>/), artists with 1 to 6 albums, one album in twenty a
// compilation of "Various Artists" with an artist per track, and about 15% of the artists named in
// Cyrillic, Greek, Japanese, Chinese or accented Latin. The same seed gives the same catalog. The
// columns are those of BuildBenchCatalog (file dates in the hidden column 23, the scan root in its
// header cell).
void BuildAlbumCatalog(StringGrid &g, int rows);
