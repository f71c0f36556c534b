#pragma once

// The catalog file (.qv): a grid text file with the 25 catalog columns. These routines read the
// first line to learn the file's layout, bring an older layout to 25 columns, and read and write
// the grid through the grid text file.

#include "formats/grid_text_file.h"

#include <QString>

#include <functional>

class StringGrid;

// What the first line of a catalog file says.
struct CatalogFileHeader {
    enum Status { Ok, Unreadable, NotACatalog, UnknownFormat };
    Status status = Unreadable;
    int columns = 0; // column count of the file (Ok only)
    int rows = 0;
    QString error; // for Unreadable: the system's reason
};

// Reads the start of the file: it must be a regular file whose first line is "number,number" in
// any of the encodings the grid text file reader takes. A column count of -1 is the marker of a
// layout this program does not know (UnknownFormat).
CatalogFileHeader ReadCatalogFileHeader(const QString &path);
// The same for a first line already at hand (tests, and the reader of the header above).
CatalogFileHeader ParseCatalogFirstLine(const QString &line);

// Brings a grid read from a file with the given column count to the 25 catalog columns: the Rating
// column is inserted at 16 with the caption given (the caller's language), then the grid is cut or
// padded to 25 columns. False, and nothing changes, when the file already had 25 columns.
bool UpgradeCatalogColumns(StringGrid &grid, int fileColumns, const QString &ratingCaption);

// Catalogs made on Windows hold folders with "\" (and drive letters): the File Path column and the
// scanned root folder in the header get "/" instead. True when anything changed.
bool NormalizeCatalogPaths(StringGrid &grid);
// The same with between() called after each piece of StringGrid::RowsPerPiece rows (a long catalog
// takes a while).
bool NormalizeCatalogPaths(StringGrid &grid, const std::function<void()> &between);

// A catalog file that ends before its writer's end: a copy broken off, a disk that filled up. A file
// whose text ends inside a line's column or row or inside a character, or whose rows stop before the
// row count of its first line (but for the blank row of an empty catalog), was cut short. A last
// line without its line break (as scripts write files) counts as whole when its column, row and text
// are there: a cut within that text cannot be told from its end. Width lines do not count: a file without some or all
// of them (written by another tool) is whole when its rows are, and its columns keep the grid's widths.
struct CatalogFileShortfall {
    bool cut = false;
    int declaredItems = 0; // the rows of the first line, less the header row
    int wholeItems = 0;    // the items read whole
};

// Reads a catalog file into the grid (which the caller has emptied). Only a file whose first line
// is that of a catalog is read. False with a reason in *error on failure; the grid is unchanged when
// the file is refused before reading, else it may hold part of the file. A file cut short leaves
// only its whole items in the grid (the last item it names may lack cells, so it goes as well) and
// says so in *shortfall; one that holds no whole item is a failure (told in *shortfall too).
bool ReadCatalogGrid(StringGrid &grid, const QString &path, QString *error = nullptr,
                     CatalogFileShortfall *shortfall = nullptr);
// The message for a catalog read from a file cut short: what is missing, and that the items read
// are opened as an unnamed catalog so that no save replaces the file; for a file that holds no whole
// item, that it cannot be opened and why.
QString CatalogShortfallMessage(const QString &path, const CatalogFileShortfall &shortfall);
// Writes the grid to a file as UTF-16 with byte-order mark, replacing it only when the new file is
// complete. A grid of 25 columns in all, or of 25 shown columns, gives a file of exactly those 25
// columns whatever its hidden-cells switch (which is left as it was). False with a reason in
// *error on failure; the file is then as it was.
// steps: as GridTextFile::SaveToFile takes them (the hidden-cells switch is the grid's own again
// before head() is called).
bool WriteCatalogGrid(StringGrid &grid, const QString &path, QString *error = nullptr,
                      const GridTextFile::SaveSteps &steps = {});
