#include "views/playlist_import.h"

#include "catalog/catalog_add_jobs.h"
#include "catalog/job_runner.h"
#include "catalog/playlist_entries.h"
#include "catalog/playlist_read_progress.h"
#include "catalog/process_param.h"
#include "catalog/scan_groups_hooks.h"
#include "language/language_ini.h"
#include "platform/fileops.h"
#include "platform/freed_aside.h"
#include "platform/pump_clock.h"
#include "platform/lang_format.h"
#include "platform/language_text.h"
#include "platform/out_of_memory.h"
#include "platform/string_grid.h"
#include "formats/m3u_playlist.h"
#include "formats/pls_playlist.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "document/catalog_rows_takeover.h"
#include "document/catalog_state.h"
#include "shell/drop_files.h"
#include "shell/import_catalog_file.h"
#include "formats/wpl_playlist.h"

#include <QFileInfo>
#include <QStringBuilder>

#include <iterator>
#include <memory>
#include <utility>

PlaylistImportRead ReadPlaylistTextForImport(PlaylistKind kind, const QString &text, const PlaylistPump &pump,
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
    // A large file is read with the progress window, its bytes given up once they are text.
    PlaylistReadProgress ownProgress(path);
    if (!progress)
        progress = &ownProgress;
    progress->setFileSize(QFileInfo(path).size());
    QString text;
    if (const FileResult result = ReadPlaylistFileText(path, &text, progress->pump()); !result) {
        read.ok = false;
        read.cancelled = progress->cancelled();
        read.error = result.error;
        return read;
    }
    // Every entry that names a file is a row the user asked for, up to the rows a catalog takes: more
    // are refused before it changes, and no more than one over are kept meanwhile.
    read = ReadPlaylistTextForImport(read.kind, text, progress->pump(), ImportItemLimit() + 1);
    // The last entry was taken after the last pump: once more before the work goes on.
    if (read.ok && !progress->step(1.0)) {
        read.ok = false;
        read.cancelled = true;
        read.entries.clear();
        return read;
    }
    if (read.ok && !ImportItemsFit(read.entries.count())) {
        read.ok = false;
        read.error = ImportTooManyItemsMessage(read.entries.count());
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
    // The separators " - ", "_-_", "-", " . ", ". " and "." are tried in this order; the first that
    // occurs anywhere splits at its first occurrence. Each holds a "-" or a ".": the text is gone
    // through once from one of these to the next (a long name without them is a quick search).
    const auto at = [display](qsizetype i, QLatin1String s) { return i >= 0 && display.sliced(i).startsWith(s); };
    qsizetype underscored = -1; // "_-_"
    const qsizetype firstDash = display.indexOf(u'-');
    for (qsizetype dash = firstDash; dash >= 0; dash = display.indexOf(u'-', dash + 1)) {
        if (at(dash - 1, QLatin1String(" - ")))
            return splitViewAt(display, dash - 1, 3);
        if (underscored < 0 && at(dash - 1, QLatin1String("_-_")))
            underscored = dash - 1;
    }
    if (underscored >= 0)
        return splitViewAt(display, underscored, 3);
    if (firstDash >= 0)
        return splitViewAt(display, firstDash, 1);
    qsizetype dotBlank = -1; // ". "
    const qsizetype firstDot = display.indexOf(u'.');
    for (qsizetype dot = firstDot; dot >= 0; dot = display.indexOf(u'.', dot + 1)) {
        if (at(dot - 1, QLatin1String(" . ")))
            return splitViewAt(display, dot - 1, 3);
        if (dotBlank < 0 && at(dot, QLatin1String(". ")))
            dotBlank = dot;
    }
    if (dotBlank >= 0)
        return splitViewAt(display, dotBlank, 2);
    if (firstDot >= 0)
        return splitViewAt(display, firstDot, 1);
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

QStringList PlaylistJobLines(PlaylistKind kind, const PlaylistEntryList &entries,
                             const std::function<bool(double)> &step)
{
    QStringList lines;
    lines.reserve(entries.size());
    PumpClock stepClock(PumpClock::First::AfterGap);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (step && (i & 1023) == 0 && stepClock.due()) {
            stepClock.pumped();
            if (!step(double(i) / double(entries.size())))
                return {};
        }
        // The entry's own characters, not a copy: many entries cost the list no more than its
        // slots. A PLS entry's line is its "FileN=" line as the file has it, up to the entry,
        // when the job reads that entry of it. No M3U entry is a directive line: the reader took
        // such lines for directives already.
        const QStringView entry = entries.entry(i);
        QStringView line = entry;
        if (kind == PlaylistKind::Pls) {
            line = entries.lineOf(i);
            const QStringView value = PlsFileLineValue(line);
            if (value.data() != entry.data() || value.size() != entry.size()) {
                lines << (u"File" % QString::number(i + 1) % u'=' % entry);
                continue;
            }
        }
        lines << QString::fromRawData(line.data(), line.size());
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
    // The rows are made a piece at a time (a long list's take a while), each piece a step.
    if (!SetRowCountInPieces(sg, 1 + int(entries.size()), [&] { return !step || step(0.0); })) {
        sg.setRowCount(1);
        return 0;
    }
    const QString noSize = FileSizeText(0.0f);
    const QString zero = QStringLiteral("0");
    const QString noLength = PlaylistLengthText(0);
    // The step is asked once PumpGapMs have gone by since the last one, whatever the
    // count of entries (a pass over rows is quick, one that asks a slow disk for every file is not),
    // and before an entry that brings the text written since the last step to a pump's step: a long
    // entry's row is written apart from the reading before it.
    qsizetype sinceStep = 0;
    PumpClock stepClock(PumpClock::First::AfterGap);
    int row = 1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        sinceStep += entries.entry(i).size();
        if (step && (stepClock.due() || sinceStep >= PlaylistPumpStep)) {
            sinceStep = 0;
            stepClock.pumped();
            if (!step(double(i) / double(entries.size())))
                break;
        }
        // The path as a view: an absolute entry is not copied before it goes into the row.
        QString owned;
        const QStringView path = ResolvePlaylistEntry(entries.entry(i), folder, owned);
        if (existingOnly && !(exists && !fileops::tooLongForAFile(path) && exists(path.toString())))
            continue;
        const auto [folderText, name] = SplitCatalogPathView(path);
        // A long row's pieces are steps too.
        const auto within = [&] { return !step || step(double(i) / double(entries.size())); };
        // The row's cells in one piece, a long row's a piece at a time (its texts are views: a long
        // entry is copied once, into the row).
        if (read.kind == PlaylistKind::Wpl) {
            const int columns[] = {ColBitrate, ColFrequency, ColDuration, ColFileName, ColFilePath, ColFileSize};
            const QStringView texts[] = {zero, zero, noLength, name, folderText, noSize};
            if (!LoadRowCellsInPieces(sg, row, columns, texts, qsizetype(std::size(columns)), PlaylistPumpStep, within))
                break;
        } else {
            const QStringView display = entries.title(i, path);
            const auto [artist, title] = read.kind == PlaylistKind::Pls ? splitPlsTitle(display)
                                                                        : splitM3uDisplayName(display);
            const QString length = PlaylistLengthText(entries.seconds(i));
            const int columns[] = {ColArtist, ColTitle, ColDuration, ColFileName, ColFilePath};
            const QStringView texts[] = {artist, title, length, name, folderText};
            if (!LoadRowCellsInPieces(sg, row, columns, texts, qsizetype(std::size(columns)), PlaylistPumpStep, within))
                break;
        }
        ++row;
    }
    sg.setRowCount(row);
    return row - 1;
}

namespace {

PlaylistImportResult importPlaylist(CatalogDocument &doc, const QString &path, PlaylistImportMode mode,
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

    // The rows are written apart from the catalog, which stays as it is (rows, name, saved state,
    // the group shown) until every entry has its row: a Cancel, or an error the job reports, leaves
    // it untouched. Only the playlist's rows stand beside it meanwhile.
    ImportDialog().fileName = path;
    StringGrid rows;
    CatalogDocument::InitCatalogGrid(rows);
    rows.setRowCount(1);
    // Rows not taken by the catalog are given up aside, however the import ends; so is the copy a
    // takeover not taken made of them.
    const RowsFreedAsideAtEnd giveUp(rows);
    CatalogRowsTakeover takeover(doc, rows);
    const auto step = [&progress](double done) { return progress.step(done); };
    bool finished = false;
    {
        // The job's hooks are put back whatever happens.
        AddJobHooks &hooks = addJobHooks();
        const AddJobHooks kept = hooks;
        struct Restore {
            AddJobHooks &hooks;
            const AddJobHooks &kept;
            ~Restore()
            {
                hooks.playlistFileName = kept.playlistFileName;
                hooks.importExistingOnly = kept.importExistingOnly;
                hooks.playlistGrid = kept.playlistGrid;
                hooks.playlistFinished = kept.playlistFinished;
                // A long list of lines is freed aside (here, when there is no memory to hand it over).
                try {
                    if (ProcessParam.FileList.size() >= StringGrid::RowsPerPiece)
                        FreeAside(std::make_shared<QStringList>(std::exchange(ProcessParam.FileList, {})));
                } catch (...) {
                }
                ProcessParam.FileList.clear();
            }
        };
        const Restore restore {hooks, kept};
        if (mode == PlaylistImportMode::SkipScanning) {
            // Many rows are written with the progress window and its Cancel.
            WriteSkipScanningRows(rows, path, read, existingOnly, RegularFileExists, step);
            finished = !progress.cancelled();
        } else {
            StartProgressJob(Lang(QStringLiteral("Strings"), 22, QStringLiteral("Scanning Tags...")), QString(),
                             ProgressJobCode::ImportPlaylistFiles, 0, false);
            ProcessParam.StartRow = PlaylistJobStartRow(read.kind, read.entries);
            // The lines are the entries' own text: the entries stay until the job is done, and the
            // lines go first (Restore).
            ProcessParam.FileList = PlaylistJobLines(read.kind, read.entries, step);
            if (progress.cancelled()) {
                result.kind = PlaylistImportResult::Cancelled;
                return result;
            }
            progress.close(); // the job has a window of its own
            // The job asks for the playlist, the option and its grid through its hooks: this import's.
            hooks.playlistFileName = [path] { return path; };
            hooks.importExistingOnly = [existingOnly] { return existingOnly; };
            hooks.playlistGrid = [&rows] { return &rows; };
            hooks.playlistFinished = [&finished] { finished = true; };
            if (runJob)
                runJob();
            else
                JobRunner::instance().runTick();
        }
    }
    // The entries are in the rows now: their memory is given back before the full copy takes its own.
    read.entries = PlaylistEntryList();
    // The rows are made ready to be taken (their full copy made) a piece at a time, within the
    // progress window and its Cancel.
    if (!finished || !takeover.prepare(step)) {
        result.kind = PlaylistImportResult::Cancelled;
        return result;
    }
    progress.close();

    // The catalog takes the rows: the groups panel back to all files (the group's rows are not put
    // back), the rows and their full copy moved in (no text is copied; the old rows, their colours
    // and pictures are freed aside), the header row with them (its captions, no scan root).
    LeaveGroupForNewRows();
    {
        StringGrid &sg = doc.sg();
        sg.beginUpdate();
        takeover.take();
        sg.endUpdate();
    }
    ExplorerStale = true;
    AfterImport(doc, path);
    if (dropHooks().afterAddFiles)
        dropHooks().afterAddFiles();
    return result;
}

} // namespace

PlaylistImportResult ImportPlaylistIntoCatalog(CatalogDocument &doc, const QString &path, PlaylistImportMode mode,
                                               bool existingOnly, const std::function<bool()> &settleCatalog,
                                               const std::function<void()> &runJob)
{
    // Memory that runs out before the catalog takes the rows gives them up (they are freed as the
    // import unwinds): the catalog stays as it was.
    try {
        return importPlaylist(doc, path, mode, existingOnly, settleCatalog, runJob);
    } catch (...) {
        if (!IsOutOfMemory(std::current_exception()))
            throw;
    }
    PlaylistImportResult result;
    result.kind = PlaylistImportResult::Failed;
    result.message = OutOfMemoryText(MemoryTask::ImportPlaylist, path);
    return result;
}
