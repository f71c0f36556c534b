#include "shell/workbook_import.h"

#include "formats/catalog_columns.h"
#include "formats/spreadsheet_reader.h"
#include "language/language_ini.h"
#include "shell/import_progress.h"

FileResult LoadWorkbookForImport(StringGrid &grid, const QString &path)
{
    ImportProgress progress(Lang(QStringLiteral("WorkbookImport"), 1, QStringLiteral("Reading the workbook...")));
    progress.watchReadings();
    return LoadFromXLSColumns(grid, path, CatalogColumnCount);
}
