#include "catalog/catalog_refresh.h"

#include "catalog/file_states_ahead.h"
#include "catalog/folder_scan.h"
#include "catalog/parallel_for.h"
#include "catalog/read_ahead.h"
#include "language/language_ini.h"
#include "platform/freed_aside.h"
#include "platform/out_of_memory.h"
#include "platform/string_grid.h"
#include "document/add_file_row.h"
#include "document/catalog_busy_scope.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "document/catalog_row_set_removal.h"
#include "document/catalog_state.h"
#include "document/cells_change_lock.h"
#include "tags/ordered_tag_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace {

QString text(int key, const char *english)
{
    return Lang(QStringLiteral("Strings"), key, QString::fromLatin1(english));
}

// The file exists (anything but a folder) and its last-write time.
bool statFile(const QString &path, qint64 &mtime)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    mtime = qint64(st.st_mtime);
    return true;
}

bool isRegularFile(const QByteArray &path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// An empty catalog: one data row without any text.
bool blankCatalog(const StringGrid &sg)
{
    return sg.rowCount() == 2 && CatalogDocument::IsBlankRow(sg, 1);
}

// Fewer search folders than this are listed on the calling thread alone.
constexpr int kFoldersPerListingThread = 16;

// The rows a pass that is no step of the progress looks at between two looks at the clock.
constexpr int kRowsPerLook = 1024;

} // namespace

CatalogRefresh::CatalogRefresh(CatalogDocument &doc, RefreshUi &ui)
    : m_doc(doc)
    , m_sg(doc.sg())
    , m_sgtmp(doc.sgtmp())
    , m_ui(ui)
{
}

int CatalogRefresh::eventGapMs = PumpGapMs;

const QStringList &CatalogRefresh::searchExtensions()
{
    // Every type a new catalog takes, in the order of the types, and .cda and .vqf after .wav.
    static const QStringList extensions = [] {
        QStringList list;
        for (int i = 0; i < FormatCount; ++i) {
            list << FormatExtensions(i);
            if (i == FormatWav)
                list << QStringLiteral(".cda") << QStringLiteral(".vqf");
        }
        return list;
    }();
    return extensions;
}

// The audio files of one folder as folderFiles() gives them, leaving out the paths in skip (the
// files are filtered before they are sorted, so only the ones kept get sort keys); with oneList,
// sorted as one list instead of by extension. Files whose names cannot be kept go to leftOut.
static QStringList folderFilesExcept(const QString &folder, const QSet<QString> &skip, bool oneList = false,
                                     QStringList *leftOut = nullptr)
{
    const QStringList &extensions = CatalogRefresh::searchExtensions();
    QList<QStringList> groups(extensions.size());
    const QByteArray encodedFolder = QFile::encodeName(folder);
    DIR *dir = ::opendir(encodedFolder.constData());
    if (!dir)
        return {};
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot < 0)
            continue;
        const int group = extensions.indexOf(name.mid(dot).toLower());
        if (group < 0)
            continue;
        // Only regular files: a folder called "Live.mp3" is no file.
        if (entry->d_type != DT_REG) {
            if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
                continue;
            if (!isRegularFile(encodedFolder + entry->d_name))
                continue;
        }
        QString path = folder + name;
        if (!NameKeptExactly(entry->d_name, name)) {
            if (leftOut)
                *leftOut << std::move(path);
            continue;
        }
        if (skip.contains(path))
            continue;
        groups[oneList ? 0 : group] << std::move(path);
    }
    ::closedir(dir);
    QStringList files;
    for (QStringList &g : groups) {
        SortFolderList(g);
        files << g;
    }
    return files;
}

QStringList CatalogRefresh::folderFiles(const QString &folder)
{
    return folderFilesExcept(folder, QSet<QString>());
}

QString CatalogRefresh::summary(const RefreshCounts &counts)
{
    QString s = text(58, "Items Deleted: %d, Items Updated: %d, Items Added: %d");
    for (int n : {counts.deleted, counts.updated, counts.added}) {
        const qsizetype at = s.indexOf(QLatin1String("%d"));
        if (at < 0)
            break;
        s.replace(at, 2, QString::number(n));
    }
    return s;
}

void CatalogRefresh::progress(int done, int total)
{
    m_percent = int(qint64(done) * 100 / std::max(total, 1));
    if (m_percent != m_lastPercent) {
        m_lastPercent = m_percent;
        m_ui.setBar(m_percent);
    }
    // Pending messages go through at most once in PumpGapMs (a call per row would cost more than
    // the row).
    m_pumpClock.pumpWhenDue([this] { m_ui.pump(); });
}

RefreshCounts CatalogRefresh::run(const RefreshOptions &options)
{
    const CatalogBusyScope busy(QString(), InputHold::Progress::OwnWindow);
    const CellsChangeLock locked;
    m_group = FilterActive;
    m_folder = m_sg.cell(ColFileDate, 0);
    m_mark = m_sg.cell(ColEditedMark, 0);
    m_known.clear();
    m_counts = RefreshCounts();
    m_removalAllowed = -1;
    m_error.clear();
    m_outOfMemory = false;
    m_leftOut.clear();
    m_ui.setStatus(text(6, "Making List of Files..."));

    m_sg.beginUpdate();
    try {
        // The search is found first (the disk alone), so that its new files are read while the
        // removal and update passes run; their rows go in after those passes, as always.
        const bool search = options.search && !m_group && !m_folder.isEmpty();
        QSet<QString> catalogPaths;
        std::vector<FileStatesAhead::File> files = rowFiles(search ? &catalogPaths : nullptr,
                                                            options.remove || options.update);
        NewFiles found;
        if (search) {
            found = findNewFiles(catalogPaths, options);
            m_leftOut = found.leftOut;
        }
        FreeAside(std::make_shared<QSet<QString>>(std::move(catalogPaths)));
        removalPass(options, std::move(files));
        if (options.update && !m_ui.stopRequested())
            updatePass();
        if (search && !m_ui.stopRequested())
            searchPass(options, found);
    } catch (const std::exception &e) {
        noteError(e);
    } catch (...) {
        m_error = QStringLiteral("unknown error");
    }
    m_sg.endUpdate();

    // The end steps run after every run, also after Stop or an error.
    m_doc.ensureDataRow();
    if (m_counts.deleted || m_counts.added)
        ExplorerStale = true;
    m_sg.setCell(ColFileDate, 0, m_folder);
    m_sg.setCell(ColEditedMark, 0, m_mark);
    if (m_counts.deleted || m_counts.updated || m_counts.added)
        CatalogSaved = false;
    m_ui.setBar(100);
    m_ui.setStatus(summary(m_counts));
    m_doc.updateItemCount();
    m_doc.showRatingImages();
    if (!m_group)
        m_doc.backupGridInPieces();
    return m_counts;
}

// --- Removal pass ------------------------------------------------------------------------------

// The first time a row would be removed: a catalog folder that is missing, or a catalog none of
// whose files can be found, asks first.
bool CatalogRefresh::allowRemoval(int fromRow)
{
    if (m_removalAllowed >= 0)
        return m_removalAllowed == 1;
    QString question;
    if (!m_folder.isEmpty() && !QFileInfo(m_folder).isDir()) {
        question = QStringLiteral("The catalog folder %1 cannot be found. Remove the items whose files cannot be "
                                  "found from the catalog?")
                       .arg(m_folder);
    } else if (m_known.isEmpty()) {
        bool any = false;
        qint64 unused = 0;
        for (int r = fromRow + 1; r < m_sg.rowCount() && !any; ++r) {
            if (r % kRowsPerLook == 0)
                m_pumpClock.pumpWhenDue([this] { m_ui.pump(); });
            if (m_group && CatalogDocument::FullCopyRow(m_sg, r) < 1)
                continue;
            any = statFile(m_sg.cell(ColFilePath, r) + m_sg.cell(ColFileName, r), unused);
        }
        if (!any)
            question = QStringLiteral("None of the files of the catalog can be found (is their disk connected?). "
                                      "Remove the items whose files cannot be found from the catalog?");
    }
    m_removalAllowed = (question.isEmpty() || m_ui.confirmRemoval(question)) ? 1 : 0;
    return m_removalAllowed == 1;
}

// The path and time text of every data row (with withTimes also the time text), none for an empty
// catalog; with catalogPaths, also every path a row with a folder holds (exact text: a path that
// differs only in letter case is another file).
std::vector<FileStatesAhead::File> CatalogRefresh::rowFiles(QSet<QString> *catalogPaths, bool withTimes)
{
    std::vector<FileStatesAhead::File> files;
    if (m_sg.rowCount() < 2 || (m_sg.isCellEmpty(ColFileName, 1) && m_sg.isCellEmpty(ColFilePath, 1)))
        return files;
    files.reserve(size_t(m_sg.rowCount() - 1));
    if (catalogPaths)
        catalogPaths->reserve(m_sg.rowCount());
    for (int r = 1; r < m_sg.rowCount(); ++r) {
        if (r % kRowsPerLook == 0)
            m_pumpClock.pumpWhenDue([this] { m_ui.pump(); });
        files.push_back(
            {m_sg.cell(ColFilePath, r) + m_sg.cell(ColFileName, r), withTimes ? m_sg.cell(ColFileDate, r) : QString()});
        if (catalogPaths && !m_sg.isCellEmpty(ColFilePath, r))
            catalogPaths->insert(files.back().path);
    }
    return files;
}

void CatalogRefresh::removalPass(const RefreshOptions &o, std::vector<FileStatesAhead::File> files)
{
    if (files.empty()) {
        m_ui.setBar(100);
        return;
    }
    const int total = m_sg.rowCount();
    m_lastPercent = -1;
    m_pumpClock.makeDue();
    if (!o.remove && !o.update) {
        // Nothing would use what the files tell: the rows are passed over as they would be examined.
        for (int done = 1; done < total; ++done) {
            progress(done, total);
            if (m_ui.stopRequested())
                break;
        }
        m_ui.setBar(100);
        return;
    }
    // Every row's file is looked at (and its time text made) on worker threads ahead of this loop,
    // which takes the results row by row in order. The rows to remove are noted as the loop goes
    // (each row i stays where it is meanwhile) and taken out together at the end, a piece at a time:
    // one at a time, the rows after each would move, and millions of rows whose files are gone
    // would take hours. A row kept learns the place it has then.
    // What the workers found goes to be freed aside at the end (millions of paths and texts).
    auto ahead = std::make_shared<FileStatesAhead>(std::move(files));
    FileStatesAhead &states = *ahead;
    QVector<int> gone;
    const auto removeNoted = [&] {
        if (!gone.isEmpty())
            RemoveCatalogRowSet(m_sg, m_sgtmp, std::exchange(gone, {}));
    };
    try {
        for (int i = 1; i < m_sg.rowCount(); ++i) {
            // A group's row must name a row of the full copy; one that does not is left alone.
            const int full = m_group ? CatalogDocument::FullCopyRow(m_sg, i) : i;
            if (!m_group || (full >= 1 && full < m_sgtmp.rowCount())) {
                // Row i is the original row i: each step examines one row, removed or not.
                const CatalogFileState &state = states.take(i - 1);
                if (state.exists) {
                    const FileStatesAhead::File &f = states.file(i - 1);
                    m_known.append({f.path, f.stored, i - int(gone.size()), state.changedText});
                } else if (o.remove && allowRemoval(i)) {
                    gone.append(i);
                    ++m_counts.deleted;
                }
            }
            progress(i, total);
            if (m_ui.stopRequested())
                break;
        }
    } catch (...) {
        removeNoted();
        FreeAside(std::move(ahead));
        throw;
    }
    FreeAside(std::move(ahead));
    removeNoted();
    m_ui.setBar(100);
    m_doc.ensureDataRow();
}

// --- Update pass -------------------------------------------------------------------------------

void CatalogRefresh::updatePass()
{
    if (m_known.isEmpty())
        return;
    m_ui.setStatus(text(26, "Refreshing Tags..."));
    m_ui.setBar(0);
    m_lastPercent = 0;
    m_pumpClock.makeDue();
    const int total = int(m_known.size());

    // The time texts were compared with the rows' in the removal pass; the changed files are read
    // ahead of the writes.
    QList<int> changed;
    QStringList changedTexts, paths;
    for (int k = 0; k < total; ++k) {
        if (m_known[k].changedText.isEmpty())
            continue;
        changed << k;
        changedTexts << m_known[k].changedText;
        paths << m_known[k].path;
    }
    if (changed.isEmpty())
        return;
    try {
        const std::unique_ptr<OrderedTagReader> reads = ReadAhead(paths);
        for (int j = 0; j < changed.size(); ++j) {
            const Known &entry = m_known[changed[j]];
            ++m_counts.updated;
            const FileTagRead read = reads->take(j);
            WriteCatalogRow(m_sg, entry.row, entry.path, read.tags, read.header);
            m_sg.setCell(ColFileDate, entry.row, changedTexts[j]);
            if (m_group) {
                const int full = CatalogDocument::FullCopyRow(m_sg, entry.row);
                if (full >= 1 && full < m_sgtmp.rowCount()) {
                    for (int c = 0; c < CatalogColumnCount; ++c)
                        m_sgtmp.setCell(c, full, m_sg.cellView(c, entry.row));
                    m_sgtmp.setCell(ColEditedMark, full, QString());
                }
            }
            progress(changed[j], total);
            if (m_ui.stopRequested())
                break;
        }
    } catch (const std::exception &e) {
        // An error ends this pass; the rows rewritten so far keep their values and the search follows.
        noteError(e);
        m_ui.setBar(100);
    }
}

void CatalogRefresh::noteError(const std::exception &e)
{
    m_outOfMemory = IsOutOfMemory(std::current_exception());
    m_error = m_outOfMemory ? OutOfMemoryText(MemoryTask::RunJob) : QString::fromLocal8Bit(e.what());
}

// --- Search pass -------------------------------------------------------------------------------

// Where each search folder's new files go: before the first row of the catalog folder that follows
// it in folder order, else after the last row (row 1 in an empty catalog). The folders that have
// rows and the search folders are sorted together once; walking that list from its end gives every
// search folder the catalog folder after it. Folders given new rows on the way are never that
// folder for a later one: the search folders are handled in the same order.
namespace {

class Placement {
public:
    Placement(const StringGrid &sg, const QStringList &searchFolders) : m_sg(sg)
    {
        // The folders that have rows, each with its first row.
        QHash<QString, int> ordinal;
        QStringList catalogFolders;
        for (int r = 1; r < sg.rowCount(); ++r) {
            const QStringView folder = sg.cellView(ColFilePath, r);
            if (folder.isEmpty() || (r > 1 && folder == sg.cellView(ColFilePath, r - 1)))
                continue;
            QString text = folder.toString();
            if (ordinal.contains(text))
                continue;
            ordinal.insert(text, int(catalogFolders.size()));
            catalogFolders << std::move(text);
            m_firstRow.push_back(r);
        }
        // A search from the top would meet the header row's cell first.
        const auto header = ordinal.constFind(sg.cell(ColFilePath, 0));
        if (header != ordinal.constEnd())
            m_firstRow[size_t(*header)] = 0;

        QStringList all = catalogFolders + searchFolders;
        SortFolderList(all);
        all.erase(std::unique(all.begin(), all.end()), all.end());
        QHash<QString, int> searchIndex;
        searchIndex.reserve(searchFolders.size());
        for (int f = 0; f < searchFolders.size(); ++f)
            searchIndex.insert(searchFolders[f], f);
        m_next.assign(size_t(searchFolders.size()), -1);
        int next = -1;
        for (qsizetype i = all.size() - 1; i >= 0; --i) {
            const auto s = searchIndex.constFind(all[i]);
            if (s != searchIndex.constEnd())
                m_next[size_t(*s)] = next;
            const auto c = ordinal.constFind(all[i]);
            if (c != ordinal.constEnd())
                next = *c;
        }
    }

    // The row before which search folder f's new files go.
    int row(int f) const
    {
        const int next = m_next[size_t(f)];
        if (next >= 0)
            return m_firstRow[size_t(next)];
        return blankCatalog(m_sg) ? 1 : m_sg.rowCount();
    }

    // count rows were inserted before row at.
    void inserted(int at, int count)
    {
        for (int &first : m_firstRow)
            if (first >= at)
                first += count;
    }

private:
    const StringGrid &m_sg;
    std::vector<int> m_firstRow; // by folder that has rows
    std::vector<int> m_next;     // by search folder: the catalog folder after it, -1: none
};

} // namespace

// Writes files into rows firstRow, firstRow + 1, ... (made already), taking their tags from reads
// from its entry first on. A file whose reading fails stays counted and keeps its row as far as it
// was written; a want of memory (in the reading, on whichever thread, or in the row) stops the pass:
// the rows written stay, the others go.
void CatalogRefresh::writeNewFiles(const QStringList &files, int firstRow, OrderedTagReader &reads, int first)
{
    for (int i = 0; i < files.size(); ++i) {
        try {
            writeNewFile(files[i], firstRow + i, reads, first + i);
        } catch (...) {
            m_sg.removeRows(firstRow + i, int(files.size()) - i);
            throw;
        }
    }
}

// Writes file into row, with its tags from entry of reads, and counts it; a reading that failed
// leaves the row as far as it was written (a want of memory is thrown, the file not counted).
void CatalogRefresh::writeNewFile(const QString &file, int row, OrderedTagReader &reads, int entry)
{
    try {
        const FileTagRead read = reads.take(entry);
        WriteCatalogRow(m_sg, row, file, read.tags, read.header);
    } catch (const std::exception &) {
        if (IsOutOfMemory(std::current_exception()))
            throw;
    }
    ++m_counts.added;
}

// Lists the search folders (the catalog folder, with the sub-folder mark every folder below it)
// and their audio files that no row holds, and starts reading those files' tags.
CatalogRefresh::NewFiles CatalogRefresh::findNewFiles(const QSet<QString> &catalogPaths, const RefreshOptions &o) const
{
    NewFiles found;
    // ListSubFolders leaves the whole list sorted.
    found.folders = QStringList {WithTrailingSlash(m_folder)};
    if (!m_mark.isEmpty())
        ListSubFolders(found.folders.first(), found.folders, 0, &found.leftOut);
    // The folders are listed on a few threads; the set of paths is only read meanwhile. (A path
    // found in one folder cannot turn up in another: readdir names hold no "/".)
    const int total = int(found.folders.size());
    found.foundIn.resize(size_t(total));
    std::vector<QStringList> leftOutIn(static_cast<size_t>(total));
    ParallelFor(total, total < kFoldersPerListingThread ? 1 : 0, [&](int f) {
        found.foundIn[size_t(f)] = folderFilesExcept(found.folders.at(f), catalogPaths, !o.addAtEnd,
                                                     &leftOutIn[size_t(f)]);
    });
    for (const QStringList &names : leftOutIn)
        found.leftOut << names;
    // One reader for the new files of all folders, in the order their rows are written.
    QStringList all;
    for (const QStringList &files : std::as_const(found.foundIn))
        all << files;
    if (!all.isEmpty())
        found.reads = ReadAhead(all);
    return found;
}

void CatalogRefresh::searchPass(const RefreshOptions &o, NewFiles &found)
{
    m_ui.setStatus(text(27, "Searching for new files..."));
    const QStringList &searchFolders = found.folders;
    const std::vector<QStringList> &foundIn = found.foundIn;
    // Where the new files go is worked out only when there are any (a walk over every row).
    std::optional<Placement> placement;

    m_ui.setBar(0);
    m_lastPercent = 0;
    m_pumpClock.makeDue();
    const int total = int(searchFolders.size());
    QStringList atEnd;
    if (o.addAtEnd) {
        for (int f = 0; f < total; ++f) {
            atEnd << foundIn[size_t(f)];
            progress(f, total);
            if (m_ui.stopRequested())
                return;
        }
    } else {
        // The reading runs ahead across the folders while each folder's block goes into the
        // catalog in turn.
        int taken = 0;
        for (int f = 0; f < total; ++f) {
            const QStringList &files = foundIn[size_t(f)];
            if (!files.isEmpty()) {
                // Into the catalog at once, as one block at the folder's place.
                if (!placement)
                    placement.emplace(m_sg, searchFolders);
                int row = placement->row(f);
                m_ui.setStatus(text(28, "Adding New Files..."));
                m_ui.pump();
                const bool blank = blankCatalog(m_sg);
                if (blank)
                    row = 1;
                m_sg.insertRows(row, int(files.size()) - (blank ? 1 : 0));
                placement->inserted(row, int(files.size()) - (blank ? 1 : 0));
                writeNewFiles(files, row, *found.reads, taken);
                taken += int(files.size());
                m_ui.setStatus(text(27, "Searching for new files..."));
                m_ui.pump();
            }
            progress(f, total);
            if (m_ui.stopRequested())
                return;
        }
    }

    if (!o.addAtEnd || atEnd.isEmpty())
        return;
    m_ui.setStatus(text(28, "Adding New Files..."));
    m_ui.setBar(0);
    m_lastPercent = 0;
    m_pumpClock.makeDue();
    int next = blankCatalog(m_sg) ? 1 : m_sg.rowCount();
    m_sg.setRowCount(next + int(atEnd.size()));
    try {
        for (int j = 0; j < atEnd.size(); ++j) {
            writeNewFile(atEnd[j], next, *found.reads, j);
            ++next;
            progress(j, int(atEnd.size()));
            if (m_ui.stopRequested())
                break;
        }
    } catch (...) {
        m_sg.setRowCount(next);
        throw;
    }
    m_sg.setRowCount(next);
}
