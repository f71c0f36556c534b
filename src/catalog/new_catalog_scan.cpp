#include "catalog/new_catalog_scan.h"

#include "language/catalog_column_captions.h"
#include "language/lang_format.h"
#include "language/language_ini.h"
#include "platform/apptitle.h"
#include "platform/language_text.h"
#include "platform/out_of_memory.h"
#include "platform/message_parts.h"
#include "platform/string_grid.h"
#include "document/add_file_row.h"
#include "formats/catalog_columns.h"
#include "tags/ordered_tag_reader.h"
#include "tags/tag_records.h"

#include <QCoreApplication>

#include <exception>
#include <random>

bool ScanStopRequested = false;

namespace {

// A listed root that lies strictly inside another root (both end in "/").
bool liesInside(const QString &folder, const QString &root)
{
    return folder.size() > root.size() && folder.startsWith(root);
}

// Keeps the first of equal entries and drops the folders that lie inside one of walkedRoots.
QStringList withoutCovered(const QStringList &folders, const QStringList &walkedRoots)
{
    QStringList kept;
    for (const QString &f : folders) {
        if (kept.contains(f))
            continue;
        bool covered = false;
        for (const QString &r : walkedRoots) {
            if (liesInside(f, r)) {
                covered = true;
                break;
            }
        }
        if (!covered)
            kept << f;
    }
    return kept;
}

QString sectionStrings()
{
    return QStringLiteral("Strings");
}

} // namespace

QString ScanCounterText(const QString &prefix, int index, int total)
{
    return prefix + QStringLiteral(" [") + QString::number(index) + QLatin1Char('/') + QString::number(total)
           + QLatin1Char(']');
}

int ScanPercent(int index, int total)
{
    if (total <= 0)
        return 0;
    return static_cast<int>(static_cast<qint64>(index) * 101 / total);
}

QString ScanTitleText(int percent, const QString &completeText)
{
    return QString::number(percent) + completeText + QStringLiteral(" - ") + QString::fromLatin1(AppTitle);
}

QString ScanTrayHintText(int percent, const QString &completeText)
{
    return QString::fromLatin1(AppTitle) + QStringLiteral(" - ") + QString::number(percent) + completeText;
}

QString ScanFoldersText(int folderCounter, int rootCount)
{
    if (rootCount > 1)
        return LangFormat(Lang(sectionStrings(), 4, QStringLiteral("%d Folders Scanned")), {folderCounter});
    return Lang(sectionStrings(), 5, QStringLiteral("Scanned 1 Folder"));
}

QString ScanGotTagsText(int files)
{
    return LangFormat(Lang(sectionStrings(), 10, QStringLiteral("Got Tags from %d Files")), {LangCount(files)});
}

QString ScanStoppedText(int files, int found)
{
    return LangFormat(LanguageText("NewCatalog", 16, "Stopped: Got Tags from %d of %d Files"),
                      {LangCount(files), LangCount(found)});
}

QStringList ScanRootList(const ScanRequest &request, QStringList *leftOut)
{
    QStringList listed;
    for (const QString &f : request.folders)
        listed << WithTrailingSlash(f);

    if (request.scanComputer) {
        // The disk roots are walked; a disk mounted inside another one is reached by that walk.
        const QStringList volumes = MountedVolumeRoots();
        QStringList walked;
        for (const QString &v : volumes) {
            if (!withoutCovered({v}, volumes).isEmpty() && !walked.contains(v))
                walked << v;
        }
        QStringList roots = withoutCovered(listed, walked);
        for (const QString &v : walked)
            ListSubFolders(v, roots, 0, leftOut);
        return roots;
    }
    if (request.includeSubDirs) {
        QStringList roots = withoutCovered(listed, listed);
        const QStringList walked = roots;
        for (const QString &r : walked)
            ListSubFolders(r, roots, 0, leftOut);
        SortFolderList(roots);
        return roots;
    }
    return withoutCovered(listed, {});
}

NewCatalogScan::NewCatalogScan(StringGrid &sg, ScanView &view) : m_sg(sg), m_view(view) {}

void NewCatalogScan::setPump(Pump pump)
{
    m_pump = std::move(pump);
}

void NewCatalogScan::setClock(PumpClock::Source clock)
{
    m_pumpClock.setSource(std::move(clock));
}

void NewCatalogScan::setInterval(Interval interval)
{
    m_interval = std::move(interval);
}

void NewCatalogScan::setTagReader(TagReader reader)
{
    m_reader = std::move(reader);
}

void NewCatalogScan::pump()
{
    if (m_pump) {
        m_pump();
        return;
    }
    m_pumpClock.pumpWhenDue([] { QCoreApplication::processEvents(); });
}

void NewCatalogScan::ResetGrid(StringGrid &sg, const QVector<int> &hiddenColumns)
{
    sg.unhideAllColumns();
    // Row 1 is made anew, so no colour or picture of the old catalog stays behind; the old rows are
    // freed aside (a long catalog takes a while to free).
    FreeRowsAside(sg.releaseRowsFrom(1));
    sg.setRowCount(2);
    sg.setColCount(CatalogColumnCount);
    // A new catalog is the program's own: its header row takes the catalog's captions, whatever
    // header an imported file left there.
    WriteCatalogColumnCaptions(sg);
    sg.hideColumn(ColFileDate);
    sg.hideColumn(ColEditedMark);
    for (int col : hiddenColumns) {
        if (col >= 0 && col < ColFileDate)
            sg.hideColumn(col);
    }
    ClearTagRecord();
    CurrentHeaderInfo.Bitrate.clear();
    CurrentHeaderInfo.SampleRate.clear();
    CurrentHeaderInfo.Duration.clear();
}

int NewCatalogScan::ScanFolders(const ScanRequest &request)
{
    m_outOfMemory = false;
    int row = 1;
    try {
        scanFolders(request, row);
    } catch (...) {
        if (!IsOutOfMemory(std::current_exception()))
            throw;
        m_outOfMemory = true;
        m_view.setBarRunning(false);
    }
    return row;
}

void NewCatalogScan::scanFolders(const ScanRequest &request, int &row)
{
    ScanStopRequested = false;
    m_view.setBarRunning(true);

    if (request.scanComputer || request.includeSubDirs)
        m_view.setStatus1(Lang(sectionStrings(), 2, QStringLiteral("Searching Folders...")));
    m_leftOut.clear();
    const QStringList roots = ScanRootList(request, &m_leftOut);
    m_rootCount = static_cast<int>(roots.size());

    m_view.setStatus1(Lang(sectionStrings(), 6, QStringLiteral("Making List of Files...")));
    FormatFlags = request.formats;
    QStringList files;
    CollectAudioFiles(roots, files, &m_leftOut);

    const QString prefix = Lang(sectionStrings(), 7, QStringLiteral("Tags Extraction..."));
    m_view.setStatus1(prefix);
    m_view.setBarRunning(false);

    const QString completeText = Lang(QStringLiteral("NewCatalog"), 15, QStringLiteral("% Scan complete"));
    const int n = static_cast<int>(files.size());
    m_fileCount = n;
    m_folderCounter = 0;

    std::minstd_rand generator(std::random_device {}());
    std::uniform_int_distribution<int> distribution(10, 19);
    const Interval interval = m_interval ? m_interval : Interval([&] { return distribution(generator); });

    // One block of rows for all files; Complete cuts it to the rows written.
    if (n > 0 && m_sg.rowCount() < n + 1)
        m_sg.setRowCount(n + 1);

    // The files are read on worker threads ahead of this loop, which writes them in list order. A
    // reader handed in by a test runs here, in order, on this thread.
    OrderedTagReader reader(files, m_reader ? 1 : 0, m_reader);

    QString previousFolder;
    int lastPercent = 1;
    for (int i = 0; i < n; ++i) {
        const QString &path = files.at(i);
        try {
            const FileTagRead read = reader.take(i);
            WriteCatalogRow(m_sg, row, path, read.tags, read.header);

            const QStringView folder = QStringView(path).left(path.lastIndexOf(QLatin1Char('/')) + 1);
            if (folder != previousFolder) {
                previousFolder = folder.toString();
                m_view.setStatus2(previousFolder);
                m_view.setStatus1(ScanCounterText(prefix, i, n));
                ++m_folderCounter;
                pump();
            } else {
                const int m = interval();
                if (m > 0 && i % m == 0) {
                    m_view.setStatus1(ScanCounterText(prefix, i, n));
                    pump();
                }
            }

            const int p = ScanPercent(i, n);
            if (p != lastPercent) {
                lastPercent = p;
                m_view.setAppTitle(ScanTitleText(p, completeText));
                m_view.setTrayHint(ScanTrayHintText(p, completeText));
                m_view.setStatus1(ScanCounterText(prefix, i, n));
                m_view.setBarPosition(p);
                pump();
            }
        } catch (const std::exception &) {
            // The row keeps what was written; the scan goes on with the next file, but for a want
            // of memory, which stops it (that file's row left out).
            if (IsOutOfMemory(std::current_exception()))
                throw;
        }
        if (ScanStopRequested)
            break;
        ++row;
    }

    m_view.setStatus1(ScanFoldersText(m_folderCounter, m_rootCount));
}

void NewCatalogScan::Complete(int rowCounter, const ScanRequest &request, int foundFiles)
{
    m_view.setAppTitle(QString());
    m_view.setTrayHint(QString::fromLatin1(AppTitle));
    m_sg.setRowCount(rowCounter);
    m_view.setBarPosition(100);
    // Stop keeps the rows read: the catalog is what was found before it, and says so.
    m_view.setStatus2(rowCounter - 1 < foundFiles ? ScanStoppedText(rowCounter - 1, foundFiles)
                                                  : ScanGotTagsText(rowCounter - 1));
    if (!request.folders.isEmpty())
        m_sg.setCell(ColFileDate, 0, WithTrailingSlash(request.folders.first()));
    m_sg.setCell(ColEditedMark, 0, request.includeSubDirs ? QStringLiteral("+") : QString());
    if (m_sg.rowCount() < 2)
        m_sg.setRowCount(2);
}
