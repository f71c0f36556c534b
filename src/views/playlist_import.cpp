#include "views/playlist_import.h"

#include "catalog/catalog_add_jobs.h"
#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "catalog/scan_groups_hooks.h"
#include "language/language_ini.h"
#include "platform/string_grid.h"
#include "formats/m3u_playlist.h"
#include "formats/pls_playlist.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "document/cells_change_lock.h"
#include "shell/drop_files.h"
#include "shell/import_catalog_file.h"
#include "formats/wpl_playlist.h"

namespace {

std::pair<QString, QString> splitAt(const QString &text, qsizetype at, qsizetype separatorSize)
{
    return {text.left(at), text.mid(at + separatorSize)};
}

// Folder (with its trailing "/") and name of a resolved path.
std::pair<QString, QString> folderAndName(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return {path.left(slash + 1), path.mid(slash + 1)};
}

// The sg grid emptied down to its header row, the scan root and the sub-folder mark included.
void emptyCatalogGrid(StringGrid &sg)
{
    sg.setRowCount(1);
    sg.clearCellImages();
    sg.clearRowColors();
    ClearGridForImport(sg);
}

} // namespace

QList<PlaylistImportEntry> PlaylistImportEntries(PlaylistKind kind, const QByteArray &data)
{
    // The entries as the file writes them; they are resolved when the rows are written.
    QList<PlaylistImportEntry> entries;
    const auto take = [&entries](const PlaylistFileRead &read, bool trim) {
        entries.reserve(read.rows.size());
        for (qsizetype i = 0; i < read.rows.size(); ++i) {
            const QString entry = trim ? read.entries[i].trimmed() : read.entries[i];
            if (!entry.isEmpty())
                entries.append({entry, read.rows[i].title, read.rows[i].length});
        }
    };
    switch (kind) {
    case PlaylistKind::M3u:
        take(ReadM3u(data, QString(), PlaylistReading::Lenient), true);
        break;
    case PlaylistKind::Pls:
        take(ReadPls(data, QString(), PlaylistReading::Lenient), true);
        break;
    case PlaylistKind::Wpl:
        take(ReadWpl(data, QString()), false);
        break;
    case PlaylistKind::Other:
        break;
    }
    return entries;
}

PlaylistImportRead ReadPlaylistForImport(const QString &path)
{
    PlaylistImportRead read;
    read.kind = PlaylistKindOf(path);
    if (read.kind == PlaylistKind::Other) {
        read.ok = false;
        read.error = QStringLiteral("Unsupported file format");
        return read;
    }
    QByteArray data;
    const FileResult result = ReadPlaylistFile(path, &data);
    if (!result) {
        read.ok = false;
        read.error = result.error;
        return read;
    }
    read.entries = PlaylistImportEntries(read.kind, data);
    return read;
}

std::pair<QString, QString> SplitM3uDisplayName(const QString &display)
{
    static const QLatin1String separators[] = {QLatin1String(" - "), QLatin1String("_-_"), QLatin1String("-"),
                                               QLatin1String(" . "), QLatin1String(". "),  QLatin1String(".")};
    for (const QLatin1String &separator : separators) {
        const qsizetype at = display.indexOf(separator);
        if (at >= 0)
            return splitAt(display, at, separator.size());
    }
    return {QString(), display};
}

std::pair<QString, QString> SplitPlsTitle(const QString &title)
{
    const qsizetype at = title.indexOf(QLatin1String(" - "));
    if (at < 0)
        return {QString(), title};
    return splitAt(title, at, 3);
}

QStringList PlaylistJobLines(PlaylistKind kind, const QList<PlaylistImportEntry> &entries)
{
    QStringList lines;
    lines.reserve(entries.size());
    int n = 0;
    for (const PlaylistImportEntry &e : entries) {
        ++n;
        // No M3U entry is a directive line: the reader took such lines for directives already.
        if (kind == PlaylistKind::Pls)
            lines << QStringLiteral("File%1=%2").arg(n).arg(e.entry);
        else
            lines << e.entry;
    }
    return lines;
}

int PlaylistJobStartRow(PlaylistKind kind, const QList<PlaylistImportEntry> &entries)
{
    switch (kind) {
    case PlaylistKind::Pls:
        return int(entries.size()); // the entry count
    case PlaylistKind::M3u:
        return int(entries.size()) - 1; // the last entry's index
    case PlaylistKind::Wpl:
        return int(entries.size()) + 1;
    case PlaylistKind::Other:
        break;
    }
    return 0;
}

int WriteSkipScanningRows(StringGrid &sg, const QString &playlistPath, const PlaylistImportRead &read,
                          bool existingOnly, const FileExistsFn &exists)
{
    // Each entry's path and its metadata come from the one reading; the playlist job resolves the
    // same entries by the same rule.
    const QString folder = PlaylistEntryFolder(playlistPath);
    sg.setRowCount(1 + int(read.entries.size()));
    const QString noSize = FileSizeText(0.0f);
    int row = 1;
    for (const PlaylistImportEntry &entry : read.entries) {
        const QString path = ResolvePlaylistEntry(entry.entry, folder);
        if (existingOnly && !(exists && exists(path)))
            continue;
        const auto [folder, name] = folderAndName(path);
        sg.setCell(ColFilePath, row, folder);
        sg.setCell(ColFileName, row, name);
        if (read.kind == PlaylistKind::Wpl) {
            sg.setCell(ColBitrate, row, QStringLiteral("0"));
            sg.setCell(ColFrequency, row, QStringLiteral("0"));
            sg.setCell(ColFileSize, row, noSize);
        } else {
            const auto [artist, title] = read.kind == PlaylistKind::Pls ? SplitPlsTitle(entry.display)
                                                                        : SplitM3uDisplayName(entry.display);
            sg.setCell(ColArtist, row, artist);
            sg.setCell(ColTitle, row, title);
        }
        sg.setCell(ColDuration, row, entry.length);
        ++row;
    }
    sg.setRowCount(row);
    return row - 1;
}

PlaylistImportResult ImportPlaylistIntoCatalog(CatalogDocument &doc, const QString &path, PlaylistImportMode mode,
                                               bool existingOnly, const std::function<bool()> &settleCatalog,
                                               const std::function<void()> &runJob)
{
    PlaylistImportResult result;
    if (CatalogDocument::busy() || JobRunner::jobRunning()) {
        result.kind = PlaylistImportResult::Refused;
        return result;
    }
    const PlaylistImportRead read = ReadPlaylistForImport(path);
    if (!read.ok) {
        result.kind = PlaylistImportResult::Failed;
        result.message = QStringLiteral("Cannot import \"%1\": %2").arg(path, read.error);
        return result;
    }
    if (read.entries.isEmpty()) {
        result.kind = PlaylistImportResult::Empty;
        result.message = QStringLiteral("The playlist \"%1\" holds no entries.").arg(path);
        return result;
    }
    if (settleCatalog && !settleCatalog()) {
        result.kind = PlaylistImportResult::Cancelled;
        return result;
    }

    ImportDialog().fileName = path;
    ReturnCatalogToAllFiles();
    StringGrid &sg = doc.sg();
    {
        // The grid leaves its update block and the job's hooks are put back whatever happens.
        CellsChangeLock lock;
        AddJobHooks &hooks = addJobHooks();
        const AddJobHooks kept = hooks;
        struct Restore {
            StringGrid &sg;
            AddJobHooks &hooks;
            const AddJobHooks &kept;
            ~Restore()
            {
                hooks.playlistFileName = kept.playlistFileName;
                hooks.importExistingOnly = kept.importExistingOnly;
                ProcessParam.FileList.clear();
                sg.endUpdate();
            }
        };
        sg.beginUpdate();
        const Restore restore {sg, hooks, kept};
        emptyCatalogGrid(sg);
        doc.sgtmp().setRowCount(1);
        if (mode == PlaylistImportMode::SkipScanning) {
            WriteSkipScanningRows(sg, path, read, existingOnly);
        } else {
            StartProgressJob(Lang(QStringLiteral("Strings"), 22, QStringLiteral("Scanning Tags...")), QString(),
                             ProgressJobCode::ImportPlaylistFiles, 0, false);
            ProcessParam.StartRow = PlaylistJobStartRow(read.kind, read.entries);
            ProcessParam.FileList = PlaylistJobLines(read.kind, read.entries);
            // The job asks for the playlist and the option through its hooks: this import's.
            hooks.playlistFileName = [path] { return path; };
            hooks.importExistingOnly = [existingOnly] { return existingOnly; };
            if (runJob)
                runJob();
            else
                JobRunner::instance().runTick();
        }
    }
    ExplorerStale = true;
    AfterImport(doc, path);
    doc.showRatingImages();
    if (dropHooks().afterAddFiles)
        dropHooks().afterAddFiles();
    return result;
}
