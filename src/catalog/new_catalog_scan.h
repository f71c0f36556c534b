#pragma once

// The New Catalog scan: builds a new catalog in a grid from root folders (or every local disk),
// one row per audio file of the chosen types. It runs its own loop on the user-interface thread,
// shows its progress through a ScanView, pumps messages now and then so that Stop can be pressed,
// and is stopped through ScanStopRequested. Windows are not needed: the New Catalog window hands
// it its grid, a view and a pump; tests hand their own.

#include "catalog/folder_scan.h"
#include "platform/pump_clock.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class StringGrid;

// Set by Stop, cleared when a scan starts; the scan leaves its loop after the current file.
extern bool ScanStopRequested;

// What the scan shows while it runs.
class ScanView {
public:
    virtual ~ScanView() = default;
    virtual void setStatus1(const QString &text) = 0;
    virtual void setStatus2(const QString &text) = 0;
    virtual void setBarPosition(int percent) = 0;
    // Indeterminate ("running") mode with its percentage hidden, or back to normal.
    virtual void setBarRunning(bool running) = 0;
    // The program's task-bar title during the scan; an empty text puts the normal title back.
    virtual void setAppTitle(const QString &text) = 0;
    virtual void setTrayHint(const QString &text) = 0;
};

// What the window hands to a scan.
struct ScanRequest {
    QStringList folders;        // the listed root folders, each ending in "/"
    bool includeSubDirs = true; // "Include subfolders"
    bool scanComputer = false;  // "Scan all hard drives"
    FormatFlagArray formats {}; // the twelve format boxes
};

// Status texts of the scan.
QString ScanCounterText(const QString &prefix, int index, int total); // "prefix [i/n]"
int ScanPercent(int index, int total);                                // i * 101 / n
QString ScanTitleText(int percent, const QString &completeText);      // "37% Scan complete - Quavrel"
QString ScanTrayHintText(int percent, const QString &completeText);   // "Quavrel - 37% Scan complete"
QString ScanFoldersText(int folderCounter, int rootCount);            // "%d Folders Scanned" / "Scanned 1 Folder"
QString ScanGotTagsText(int files);                                   // "Got Tags from %d Files"
QString ScanStoppedText(int files, int found);                        // "Stopped: Got Tags from %d of %d Files"

// The root folders scanned for a request, in order, each ending in "/". Listed folders, then (with
// sub-folders or all disks) every folder below the walked roots, the whole list sorted. A folder
// that lies inside another root whose sub-folders are scanned anyway is left out, so that every
// file gets one row; a folder listed twice counts once. With all disks, the disk roots are walked
// but not scanned themselves. Folders whose names cannot be kept are not walked; with leftOut they
// are listed there.
QStringList ScanRootList(const ScanRequest &request, QStringList *leftOut = nullptr);

class NewCatalogScan {
public:
    using Pump = std::function<void()>;
    using Interval = std::function<int()>;                      // a whole number from 10 to 19
    using TagReader = std::function<void(const QString &path)>; // fills CurrentTags, CurrentHeaderInfo

    NewCatalogScan(StringGrid &sg, ScanView &view);

    // Null functions put the defaults back: a pseudo-random generator, ReadTagsByExtension on
    // TagReadThreadCount() threads ahead of the loop (a reader that is set runs in the loop, one
    // file at a time), and QCoreApplication::processEvents run at most once in PumpGapMs (the
    // scan's PumpClock: the window repaints its status and takes Stop at that rate; a pump point
    // reached sooner is passed over).
    void setPump(Pump pump);
    // The count of milliseconds the scan's PumpClock reads (null: the steady count; tests hand in
    // their own).
    void setClock(PumpClock::Source clock);
    void setInterval(Interval interval);
    void setTagReader(TagReader reader);

    // Empties the grid for a new catalog: all cells of the data rows gone, the header row given the
    // catalog's column captions in the current language (header cells 23 and 24 keep their texts
    // until the scan's end writes them), two rows, 25 columns, columns 23 and 24 hidden and the
    // given columns hidden too. Also clears the current-file records.
    static void ResetGrid(StringGrid &sg, const QVector<int> &hiddenColumns);

    // The scan loop: walks and collects the folders, reads every file into its row, and returns
    // the row counter (the header row plus the rows written). The grid is written in one block:
    // its row count is raised once for all files; Complete cuts it to the rows written. Memory
    // that runs out stops the scan as Stop does, the rows written kept (outOfMemory()).
    int ScanFolders(const ScanRequest &request);
    // The last ScanFolders stopped for want of memory.
    bool outOfMemory() const { return m_outOfMemory; }

    // The end of a scan: the row count cut to rowCounter (at least 2), the bar at 100, the
    // "Got Tags" text (after Stop, with fewer rows than the found files, how many of them the
    // catalog took: ScanStoppedText), the header cells (23,0) = the first listed folder (kept when
    // there is none) and (24,0) = "+" with sub-folders.
    void Complete(int rowCounter, const ScanRequest &request, int foundFiles = -1);

    int fileCount() const { return m_fileCount; }
    int folderCounter() const { return m_folderCounter; }
    int rootCount() const { return m_rootCount; }
    // The folders and files the last ScanFolders left out because their names cannot be kept
    // (LeftOutNamesText tells the user).
    const QStringList &leftOut() const { return m_leftOut; }

private:
    void pump();
    void scanFolders(const ScanRequest &request, int &row);

    StringGrid &m_sg;
    ScanView &m_view;
    Pump m_pump;
    Interval m_interval;
    TagReader m_reader;
    int m_fileCount = 0;
    int m_folderCounter = 0;
    int m_rootCount = 0;
    bool m_outOfMemory = false;
    QStringList m_leftOut;
    PumpClock m_pumpClock;
};
