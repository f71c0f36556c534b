#pragma once

// The import of a spreadsheet workbook (.xls, .xlsx): read into the import's grid by
// LoadFromXLSColumns, keeping the cells of the catalog's columns only. While a long reading runs
// the progress window names the file and shows how far the reading is, with Cancel, which ends the
// reading and imports nothing (a failure without a text: nothing is told). The caption comes from
// the language file (section WorkbookImport).

#include "platform/fileops.h"

#include <QString>

class StringGrid;

FileResult LoadWorkbookForImport(StringGrid &grid, const QString &path);
