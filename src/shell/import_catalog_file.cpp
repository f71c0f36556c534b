#include "shell/import_catalog_file.h"
#include "formats/access_database.h"
#include "shell/access_import.h"
#include "shell/import_progress.h"
#include "shell/workbook_import.h"

#include "catalog/job_runner.h"
#include "catalog/scan_groups_hooks.h"
#include "formats/csv_file.h"
#include "platform/dialogs.h"
#include "formats/grid_binary_file.h"
#include "formats/read_progress.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "language/catalog_column_captions.h"
#include "document/catalog_busy_scope.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_rows_takeover.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "shell/drop_files.h"
#include "document/recent_catalogs.h"
#include "platform/file_extension.h"
#include "platform/inputless_pump.h"
#include "platform/out_of_memory.h"
#include "language/language_ini.h"
#include "platform/lang_format.h"
#include "platform/language_text.h"

#include <memory>
#include <optional>

namespace {

QWidget *dialogParent()
{
    return catalogHooks().dialogParent ? catalogHooks().dialogParent() : nullptr;
}

// A grid with the catalog's layout: its shown and hidden columns, their widths, one header row.
void copyLayout(const StringGrid &from, StringGrid &to)
{
    to.unhideAllColumns();
    to.setColCount(CatalogColumnCount);
    for (int c : from.hiddenColumns())
        if (c < CatalogColumnCount)
            to.hideColumn(c);
    for (int p = 0; p < from.colCount(); ++p)
        to.setColWidth(p, from.colWidth(p));
    to.setMultilineCells(true);
    to.setRowCount(1);
}

FileResult readDataFile(DataFileKind kind, StringGrid &grid, const QString &path)
{
    switch (kind) {
    case DataFileKind::Bin:
        return BinaryGridFile::LoadFromBinFile(grid, path);
    case DataFileKind::Csv:
        return CsvFile::LoadFromCSV(grid, path, -1);
    case DataFileKind::Xls:
        return dataFileReaders().xls(grid, path);
    case DataFileKind::Sql:
        return dataFileReaders().sql(grid, path);
    case DataFileKind::None:
        break;
    }
    return FileResult::failure(QStringLiteral("Unsupported file format"));
}

bool readerAvailable(DataFileKind kind)
{
    switch (kind) {
    case DataFileKind::Bin:
    case DataFileKind::Csv:
        return true;
    case DataFileKind::Xls:
        return bool(dataFileReaders().xls);
    case DataFileKind::Sql:
        return bool(dataFileReaders().sql);
    case DataFileKind::None:
        break;
    }
    return false;
}

// Whether a row below the header holds a cell of the catalog's columns.
bool holdsDataCell(const StringGrid &grid)
{
    for (int r = 1; r < grid.rowCount(); ++r)
        for (int c = 0; c < CatalogColumnCount; ++c)
            if (!grid.isCellEmpty(c, r))
                return true;
    return false;
}

} // namespace

FileDialogState &ImportDialog()
{
    static FileDialogState state;
    return state;
}

FileDialogState &ExportDialog()
{
    static FileDialogState state;
    return state;
}

static const char *const ImportFilterEntries[] = {
    "Binary [*.bin] (*.bin)",
    "Excel Book [*.csv] (*.csv)",
    "Playlist [*.m3u] (*.m3u)",
    "Playlist [*.pls] (*.pls)",
    "Excel Book [*.xls] (*.xls *.xlsx)",
    "SQL-File [*.sql] (*.sql *.mdb)",
    "Windows Media Player Playlist [*.wpl] (*.wpl)",
    "All Files (*)",
};

QString ImportDialogFilter()
{
    QStringList entries;
    for (const char *e : ImportFilterEntries)
        entries << QLatin1String(e);
    return entries.join(QLatin1String(";;"));
}

bool RunImportDialog(int filterIndex)
{
    FileDialogState &state = ImportDialog();
    const int count = int(std::size(ImportFilterEntries));
    state.filterIndex = std::clamp(filterIndex, 1, count);
    QString selected = QLatin1String(ImportFilterEntries[state.filterIndex - 1]);
    const QString path = Dialogs::getOpenFileName(dialogParent(), QStringLiteral("Import"), state.fileName,
                                                  ImportDialogFilter(), &selected);
    if (path.isEmpty())
        return false;
    state.fileName = path;
    for (int i = 0; i < count; ++i)
        if (selected == QLatin1String(ImportFilterEntries[i]))
            state.filterIndex = i + 1;
    return true;
}

DataFileReaders &dataFileReaders()
{
    static DataFileReaders readers {LoadWorkbookForImport, LoadFromMDBSQL, IsAccessDatabase};
    return readers;
}

bool DataFileReadable(const QString &path)
{
    const DataFileKind kind = DataFileKindOf(path);
    if (kind == DataFileKind::None)
        return false;
    const DataFileReaders &readers = dataFileReaders();
    const bool recognised = kind != DataFileKind::Sql || !readers.sqlRecognised || readers.sqlRecognised(path);
    if (!readerAvailable(kind) || !recognised) {
        Dialogs::messageBox(QStringLiteral("Unsupported file format"), Dialogs::Icon::Warning, Dialogs::Ok,
                            Dialogs::NoButton, dialogParent());
        return false;
    }
    return true;
}

void ClearGridForImport(StringGrid &grid)
{
    const int rows = grid.rowCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < CatalogColumnCount; ++c)
            grid.setCell(c, r, QString());
    WriteCatalogColumnCaptions(grid);
    grid.setCell(ColFileDate, 0, QString());
    grid.setCell(ColEditedMark, 0, QString());
}

void AfterImport(CatalogDocument &doc, const QString &importedPath)
{
    CatalogSaved = false;
    FilterActive = false;
    CatalogFileName.clear();
    if (catalogHooks().statusText)
        catalogHooks().statusText(StatusPanelName, importedPath);
    // The rows came with their full copy (CatalogRowsTakeover): a catalog left with its header row
    // alone gets its blank row in both.
    if (doc.sg().rowCount() < 2) {
        doc.ensureDataRow();
        doc.backupGrid();
    }
    doc.updateItemCount();
    UpdateRecent(QStringLiteral("0"));
}

bool ImportCatalogFile(CatalogDocument &doc, const QString &path, bool askSave)
{
    if (CatalogDocument::busy() || JobRunner::jobRunning())
        return false;
    const DataFileKind kind = DataFileKindOf(path);
    if (!DataFileReadable(path))
        return false;
    if (askSave && !doc.querySave())
        return false;
    ImportDialog().fileName = path;

    auto imported = std::make_unique<StringGrid>();
    copyLayout(doc.sg(), *imported);
    ClearGridForImport(*imported);
    // A takeover not taken gives its copy up.
    std::optional<CatalogRowsTakeover> takeover(std::in_place, doc, *imported);
    FileResult result;
    bool outOfMemory = false;
    // Memory that runs out while the rows are read or made ready gives them up; the catalog stays.
    try {
        // A reader may let events through while it waits (the database's child process, the
        // progress window of a long reading): open, save, drops and jobs wait until it is done.
        const CatalogBusyScope busy(QString(), InputHold::Progress::OwnWindow);
        // One window from the first byte read until the rows are ready to be taken.
        ImportProgress progress(Lang(QStringLiteral("DataImport"), 2, QStringLiteral("Reading the file...")));
        progress.watchReadings(true);
        result = readDataFile(kind, *imported, path);
        // A file that gave no cell below its header row (a header alone, every cell of the file left
        // out, or none at all) would leave an empty catalog: the open catalog is kept instead.
        if (result && !holdsDataCell(*imported))
            result = FileResult::failure(ImportTakesNothingText());
        if (result) {
            ReadProgress preparing(path);
            if (!takeover->prepare([&preparing](double done) { return preparing.at(qint64(done * 1000), 1000); }))
                result = FileResult::failure(QString());
            // The fonts of the rows' first screen are found in the same window (the paint after it
            // would hold the window for seconds with texts of many scripts); Cancel still keeps the
            // catalog.
            else if (InputlessPump pump; catalogHooks().findFontsForRows
                                         && !catalogHooks().findFontsForRows(*imported, [&pump, &preparing] {
                                                pump();
                                                return preparing.at(1000, 1000);
                                            }))
                result = FileResult::failure(QString());
        }
    } catch (...) {
        if (!IsOutOfMemory(std::current_exception()))
            throw;
        outOfMemory = true;
        result = FileResult::failure(QString());
    }
    if (!result) {
        // The rows read, and their copy, are given up aside.
        takeover.reset();
        FreeRowsAside(imported->releaseRows());
        if (outOfMemory)
            TellOutOfMemory(MemoryTask::ImportFile, path, dialogParent());
        // A reader that the user cancelled (the table choice of a database) has nothing to report.
        if (result.error.isEmpty())
            return false;
        Dialogs::messageBox(ImportRefusalText(path, result.error), Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton,
                            dialogParent());
        return false;
    }
    // Only now, with the rows read, the groups panel goes back to all files: a reading that fails or
    // is cancelled leaves the group shown. The rows are put in place with their rating images and
    // full copy (no text is copied), and the column widths the reader gave are taken.
    LeaveGroupForNewRows();
    {
        StringGrid &sg = doc.sg();
        sg.beginUpdate();
        takeover->take();
        for (int p = 0; p < imported->colCount() && p < sg.colCount(); ++p)
            sg.setColWidth(p, imported->colWidth(p));
        sg.endUpdate();
    }
    ExplorerStale = true;
    AfterImport(doc, path);
    return true;
}

QString ImportTakesNothingText()
{
    return Lang(QStringLiteral("DataImport"), 1,
                QStringLiteral("It holds no cell the catalog can take: none at all, none below its header row, or none "
                               "within a sheet's rows and columns. The open catalog is kept."));
}

QString ImportRefusalText(const QString &path, const QString &reason)
{
    // The same words as a playlist import's refusal, and the last words of the refusal of a file
    // that gives no cell, which says so itself.
    QString text = LangFormat(LanguageText("PlaylistImport", 1, "Cannot import \"%s\": %s"), {path, reason});
    if (reason == ImportTakesNothingText())
        return text;
    if (!text.isEmpty() && !QStringView(u".!?").contains(text.back()))
        text += QLatin1Char('.');
    return text + QLatin1Char(' ') + Lang(QStringLiteral("DataImport"), 3, QStringLiteral("The open catalog is kept."));
}

bool ImportCatalogFile(const QString &path, bool askSave)
{
    CatalogDocument *doc = TheCatalog();
    return doc && ImportCatalogFile(*doc, path, askSave);
}

void InstallImportHooks()
{
    catalogHooks().importDataFile = [](const QString &path) { ImportCatalogFile(path, false); };
}
