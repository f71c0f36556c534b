#include "views/playlist_import.h"

#include "catalog/catalog_add_jobs.h"
#include "catalog/job_runner.h"
#include "catalog/playlist_read_progress.h"
#include "catalog/process_param.h"
#include "catalog/scan_groups_hooks.h"
#include "language/language_ini.h"
#include "platform/lang_format.h"
#include "platform/language_text.h"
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

#include <QStringBuilder>

namespace {

// The sg grid emptied down to its header row, the scan root and the sub-folder mark included.
void emptyCatalogGrid(StringGrid &sg)
{
    sg.setRowCount(1);
    sg.clearCellImages();
    sg.clearRowColors();
    ClearGridForImport(sg);
}

} // namespace

PlaylistImportRead ReadPlaylistTextForImport(PlaylistKind kind, QStringView text, const PlaylistPump &pump,
                                             qsizetype keep)
{
    // The entries as the file writes them; they are resolved when the rows are written.
    PlaylistImportRead read;
    read.kind = kind;
    PlaylistScan scan;
    switch (kind) {
    case PlaylistKind::M3u:
        scan = ScanM3u(text, PlaylistReading::Lenient, pump, keep);
        break;
    case PlaylistKind::Pls:
        scan = ScanPls(text, PlaylistReading::Lenient, pump, keep);
        break;
    case PlaylistKind::Wpl:
        scan = ScanWpl(text, pump, keep);
        break;
    case PlaylistKind::Other:
        break;
    }
    read.cancelled = scan.stopped;
    read.ok = !scan.stopped;
    read.entries = std::move(scan.entries);
    if (kind != PlaylistKind::Wpl)
        read.entries.trimEntries();
    return read;
}

QList<PlaylistImportEntry> PlaylistImportEntries(PlaylistKind kind, const QByteArray &data)
{
    const PlaylistEntryList entries = ReadPlaylistTextForImport(kind, PlaylistText(data)).entries;
    QList<PlaylistImportEntry> list;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString entry = entries.entry(i).toString();
        list.append({entry, entries.title(i, ResolvePlaylistEntry(entry, QString())).toString(),
                     PlaylistLengthText(entries.seconds(i))});
    }
    return list;
}

PlaylistImportRead ReadPlaylistForImport(const QString &path, PlaylistReadProgress *progress)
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
    // A large file is read with the progress window, its bytes given up once they are text.
    PlaylistReadProgress ownProgress(path);
    if (!progress)
        progress = &ownProgress;
    const qint64 bytes = data.size();
    progress->setFileSize(bytes);
    const QString text = PlaylistText(data, progress->pump());
    data = QByteArray();
    if (progress->cancelled()) {
        read.ok = false;
        read.cancelled = true;
        return read;
    }
    // Many short entries would make a catalog far larger than the file: refused before it changes,
    // and only the entries the catalog could take are kept meanwhile.
    read = ReadPlaylistTextForImport(read.kind, text, progress->pump(), ImportAllowance(bytes) / ImportRowBytes + 1);
    if (read.ok && !ImportRowsFit(read.entries.count(), bytes)) {
        read.ok = false;
        read.error = ImportTooManyRowsMessage(read.entries.count(), bytes);
        read.entries.clear();
    }
    return read;
}

namespace {

std::pair<QStringView, QStringView> splitViewAt(QStringView text, qsizetype at, qsizetype separatorSize)
{
    return {text.first(at), text.sliced(at + separatorSize)};
}

std::pair<QStringView, QStringView> splitM3uDisplayName(QStringView display)
{
    static const QLatin1String separators[] = {QLatin1String(" - "), QLatin1String("_-_"), QLatin1String("-"),
                                               QLatin1String(" . "), QLatin1String(". "),  QLatin1String(".")};
    for (const QLatin1String &separator : separators) {
        const qsizetype at = display.indexOf(separator);
        if (at >= 0)
            return splitViewAt(display, at, separator.size());
    }
    return {QStringView(), display};
}

std::pair<QStringView, QStringView> splitPlsTitle(QStringView title)
{
    const qsizetype at = title.indexOf(QLatin1String(" - "));
    if (at < 0)
        return {QStringView(), title};
    return splitViewAt(title, at, 3);
}

std::pair<QString, QString> strings(std::pair<QStringView, QStringView> views)
{
    return {views.first.toString(), views.second.toString()};
}

} // namespace

std::pair<QString, QString> SplitM3uDisplayName(const QString &display)
{
    return strings(splitM3uDisplayName(display));
}

std::pair<QString, QString> SplitPlsTitle(const QString &title)
{
    return strings(splitPlsTitle(title));
}

QStringList PlaylistJobLines(PlaylistKind kind, const PlaylistEntryList &entries)
{
    QStringList lines;
    lines.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // No M3U entry is a directive line: the reader took such lines for directives already.
        if (kind == PlaylistKind::Pls)
            lines << (u"File" % QString::number(i + 1) % u'=' % entries.entry(i));
        else
            lines << entries.entry(i).toString();
    }
    return lines;
}

int PlaylistJobStartRow(PlaylistKind kind, const PlaylistEntryList &entries)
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
                          bool existingOnly, const FileExistsFn &exists, const std::function<bool(double)> &step)
{
    // Each entry's path and its metadata come from the one reading; the playlist job resolves the
    // same entries by the same rule.
    const QString folder = PlaylistEntryFolder(playlistPath);
    const PlaylistEntryList &entries = read.entries;
    sg.setRowCount(1 + int(entries.size()));
    const QString noSize = FileSizeText(0.0f);
    const QString zero = QStringLiteral("0");
    const QString noLength = PlaylistLengthText(0);
    // The step is asked every so many entries: a pass over a few thousand rows is short.
    constexpr qsizetype StepEntries = 4096;
    int row = 1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (step && i % StepEntries == StepEntries - 1 && !step(double(i) / double(entries.size())))
            break;
        const QString path = ResolvePlaylistEntry(entries.entry(i), folder);
        if (existingOnly && !(exists && exists(path)))
            continue;
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QStringView folderText = QStringView(path).first(slash + 1), name = QStringView(path).sliced(slash + 1);
        // The row's cells in one piece (its texts are views: a long entry is copied once, into the row).
        if (read.kind == PlaylistKind::Wpl) {
            const int columns[] = {ColBitrate, ColFrequency, ColDuration, ColFileName, ColFilePath, ColFileSize};
            const QStringView texts[] = {zero, zero, noLength, name, folderText, noSize};
            sg.loadRowCells(row, columns, texts, qsizetype(std::size(columns)));
        } else {
            const QStringView display = entries.title(i, path);
            const auto [artist, title] = read.kind == PlaylistKind::Pls ? splitPlsTitle(display)
                                                                        : splitM3uDisplayName(display);
            const QString length = PlaylistLengthText(entries.seconds(i));
            const int columns[] = {ColArtist, ColTitle, ColDuration, ColFileName, ColFilePath};
            const QStringView texts[] = {artist, title, length, name, folderText};
            sg.loadRowCells(row, columns, texts, qsizetype(std::size(columns)));
        }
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
    PlaylistReadProgress progress(path);
    PlaylistImportRead read = ReadPlaylistForImport(path, &progress);
    if (read.cancelled) {
        result.kind = PlaylistImportResult::Cancelled;
        return result;
    }
    if (!read.ok) {
        result.kind = PlaylistImportResult::Failed;
        result.message = LangFormat(LanguageText("PlaylistImport", 1, "Cannot import \"%s\": %s"), {path, read.error});
        return result;
    }
    if (read.entries.isEmpty()) {
        result.kind = PlaylistImportResult::Empty;
        result.message = LangFormat(LanguageText("PlaylistImport", 2, "The playlist \"%s\" holds no entries."), {path});
        return result;
    }
    // The save question and the playlist job have windows of their own.
    progress.close();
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
            // Many rows are written with the progress window, whose Cancel keeps the rows written.
            WriteSkipScanningRows(sg, path, read, existingOnly, RegularFileExists,
                                  [&progress](double done) { return progress.step(done); });
            progress.close();
        } else {
            StartProgressJob(Lang(QStringLiteral("Strings"), 22, QStringLiteral("Scanning Tags...")), QString(),
                             ProgressJobCode::ImportPlaylistFiles, 0, false);
            ProcessParam.StartRow = PlaylistJobStartRow(read.kind, read.entries);
            ProcessParam.FileList = PlaylistJobLines(read.kind, read.entries);
            read.entries.clear(); // the job's lines hold them now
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
