#include "shell/workbook_import.h"

#include "formats/catalog_columns.h"
#include "formats/read_progress.h"
#include "formats/spreadsheet_reader.h"
#include "language/language_ini.h"
#include "shell/import_progress.h"

FileResult LoadWorkbookForImport(StringGrid &grid, const QString &path)
{
    ImportProgress progress(Lang(QStringLiteral("WorkbookImport"), 1, QStringLiteral("Reading the workbook...")));
    ReadProgressWatch watch;
    watch.started = [&progress](const QString &file) { progress.begin(file, true); };
    watch.step = [&progress](int percent) { return progress.step(percent); };
    watch.finished = [&progress] { progress.end(); };
    progress.install(SetReadProgressWatch, watch);
    return LoadFromXLSColumns(grid, path, CatalogColumnCount);
}
