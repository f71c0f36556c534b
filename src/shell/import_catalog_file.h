#pragma once

// Importing a data file in place of the catalog: a binary grid file, a CSV file, and the
// spreadsheet and database kinds whose readers join through DataFileReaders. The Import menu, the
// Open command and drops on the main window lead here.
//
// An import reads the file into a grid of its own with the catalog's layout (the same columns
// shown and hidden, the header captions restored), and only a complete reading replaces the
// catalog: a failed import shows the reason and leaves the previous catalog as it was, its name,
// saved state and the group shown included. A complete one returns the groups panel to all files.

#include "formats/data_file_kind.h"
#include "platform/fileops.h"

#include <QString>

#include <functional>

class CatalogDocument;
class StringGrid;

// The Import and Export dialogs' state: the chosen file and the 1-based filter index
// (Import: 1 BIN, 2 CSV, 3 M3U, 4 PLS, 5 XLS, 6 SQL, 7 WPL, 8 all files;
//  Export: 1 BIN, 2 CSV, 3 HTML, 4 M3U, 5 PLS, 6 TXT, 7 XLS, 8 XML, 9 WPL, 10 all files).
struct FileDialogState {
    QString fileName;
    int filterIndex = 1;
};
FileDialogState &ImportDialog();
FileDialogState &ExportDialog();

// The Import dialog's filter, entries in the order of the filter index.
QString ImportDialogFilter();
// Runs the Import dialog with the given filter entry preselected; true when a file was chosen
// (ImportDialog() then holds it and the entry the user ended with).
bool RunImportDialog(int filterIndex);

// Readers of the kinds that live elsewhere; an empty one makes its kind unsupported. A failure
// without a text is the user's Cancel (the table choice of a database): nothing is shown.
struct DataFileReaders {
    std::function<FileResult(StringGrid &grid, const QString &path)> xls;
    std::function<FileResult(StringGrid &grid, const QString &path)> sql;
    // Whether a file named as a database is one (empty: the reader decides alone).
    std::function<bool(const QString &path)> sqlRecognised;
};
DataFileReaders &dataFileReaders();

// Whether path is a data file the import can read: a known extension with its reader at hand and,
// for a database, the database's signature; checked before anyone is asked to save the catalog.
// A known extension that cannot be read gives the message "Unsupported file format".
bool DataFileReadable(const QString &path);

// Empties a grid for an import, keeping its row and column counts: every cell of columns 0 to 24
// cleared, the header captions "Artist" to "File Size" written back, header cells 23 and 24 empty.
void ClearGridForImport(StringGrid &grid);

// The document state after rows were imported and taken into the catalog with their full copy
// (CatalogRowsTakeover): unsaved, unnamed, no group shown, status panel 2 showing the imported
// file, counts renewed, recent menus rebuilt without a new entry, a blank data row in a
// header-only grid (and its full copy).
void AfterImport(CatalogDocument &doc, const QString &importedPath);

// Imports path in place of the catalog. Other extensions are ignored silently. askSave: settle a
// modified catalog first (the Open command and drops have done so already). True when imported.
// A file read without error that gives no cell below the header row (an empty file, a header row
// alone, lines or rows of empty cells only, or a workbook whose every cell lies right of the
// catalog's columns or outside a sheet's rows) is no import: the user is told
// ImportTakesNothingText() with the file, and the open catalog stays. Every refusal names the file
// and its reason and says that the open catalog is kept (ImportRefusalText). A long reading of a
// CSV file or a workbook shows its progress window, which stays until the rows are ready to be
// taken (their full copy made a piece at a time); its Cancel imports nothing and tells nothing.
bool ImportCatalogFile(CatalogDocument &doc, const QString &path, bool askSave);
QString ImportTakesNothingText();
// The message of an import of path refused for reason: "Cannot import "path": reason", then that
// the open catalog is kept, as ImportTakesNothingText() says it.
QString ImportRefusalText(const QString &path, const QString &reason);
// The same on the program's catalog.
bool ImportCatalogFile(const QString &path, bool askSave = true);

// The Open command and drops hand data files to ImportCatalogFile.
void InstallImportHooks();
