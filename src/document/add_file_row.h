#pragma once

// The catalog row writer: reads one file's tags and stream values and writes one catalog row.

#include <QString>
#include <QStringView>
#include <functional>

class StringGrid;
struct StructTags;
struct StructHeaderInfo;

// Writes the row for path into sg.
// Insert mode: the row is insertRow, and insertRow is advanced by 1 (the caller has inserted the
// blank rows). Append mode: when sg is an empty catalog of two rows (blank File Path in row 1) row 1
// is reused and rowCounter stays; otherwise rowCounter is advanced by 1 and the row is the new
// rowCounter - 1. A row at or beyond the grid's end makes the grid grow to hold it.
// Columns 0-14 and 16-24 are written; column 15 (User Field) keeps its text. A path that names
// nothing on disk gets an empty date; a path too long for any file is not read (WriteMissingFileRow).
// Neither sgtmp nor any document flag is touched.
void AddFileRow(StringGrid &sg, const QString &fileName, bool insertMode, int &rowCounter, int &insertRow);

// Writes the columns that come from a tag record, the path and the file date into row.
void WriteCatalogRow(StringGrid &sg, int row, const QString &fileName, const StructTags &tags,
                     const StructHeaderInfo &header);

// Writes the row of a file that is not there, as the row writer writes it for a missing file of
// its extension (ReadMissingFileTags, no date), without asking for the file: for a path no file can
// have (fileops::tooLongForAFile). CurrentTags and CurrentHeaderInfo hold what was read. With
// between, an empty row of a long path is written a piece at a time (LoadRowCellsInPieces), between()
// called between the pieces; its false stops the writing there (the row holds the pieces written)
// and gives false.
bool WriteMissingFileRow(StringGrid &sg, int row, QStringView fileName, const std::function<bool()> &between = {});

// The tag reader used by AddFileRow (ReadTagsByExtension unless a test replaces it); it fills
// CurrentTags and CurrentHeaderInfo. An empty function puts the default back.
void SetCatalogTagReader(std::function<void(const QString &path)> reader);
// The reader a test installed; empty for ReadTagsByExtension.
const std::function<void(const QString &path)> &CatalogTagReader();
