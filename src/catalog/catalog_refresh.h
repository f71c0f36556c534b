#pragma once

// The catalog refresh: brings the open catalog in line with the disk in three passes, always in
// this order:
//   1. removal: every row is examined; with Remove, rows whose file is gone are removed;
//   2. update (Update): files whose time text differs from the row's column 23 are read again and
//      their rows rewritten (column 15, the User Field, is kept);
//   3. search (Search, no group shown, a catalog folder set): the catalog folder (header cell
//      (23,0)) and, with the sub-folder mark in (24,0), every folder below it are searched for audio
//      files that no row holds; each one gets a new row among its folder's rows, or at the end with
//      AddAtEnd.
// It works on a catalog document (sg and its full copy) without a window: what it shows and asks
// goes through a RefreshUi. The search's folders are listed before the removal pass, and the new
// files' tags read on worker threads while the first two passes run; the rows' files are looked at
// on worker threads ahead of the removal pass. Rows are written in order on the calling thread.
//
// Safety: before the first row would be removed, a catalog folder that does not exist, or a catalog
// none of whose files exists, makes the run ask first (a disk that is not mounted must not empty the
// catalog); No keeps every row.

#include "catalog/file_states_ahead.h"
#include "platform/pump_clock.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class CatalogDocument;
class StringGrid;
class OrderedTagReader;

struct RefreshOptions {
    bool update = true;    // "Update existing items"
    bool remove = true;    // "Remove non-existent items"
    bool search = true;    // "Search for new files"
    bool addAtEnd = false; // "Add new files to the end of the catalog"
};

struct RefreshCounts {
    int deleted = 0;
    int updated = 0;
    int added = 0;
    bool operator==(const RefreshCounts &) const = default;
};

// What the refresh shows and asks while it runs.
class RefreshUi {
public:
    virtual ~RefreshUi() = default;
    virtual void setStatus(const QString &text) = 0;
    virtual void setBar(int percent) = 0;
    // Lets pending window messages through (Stop among them).
    virtual void pump() = 0;
    virtual bool stopRequested() const = 0;
    // Rows are about to be removed although the catalog folder is missing or none of the catalog's
    // files was found: true removes them.
    virtual bool confirmRemoval(const QString &question) = 0;
};

class CatalogRefresh {
public:
    CatalogRefresh(CatalogDocument &doc, RefreshUi &ui);

    // Runs the three passes and the end steps (EnsureDataRow, header cells, saved state, item count,
    // rating images, the full copy renewed without a group). Returns the counts reached; after an
    // error that cut the run short, error() names it.
    RefreshCounts run(const RefreshOptions &options);
    QString error() const { return m_error; }
    // The error was a want of memory (error() then says so in the program's words).
    bool outOfMemory() const { return m_outOfMemory; }
    // The folders and files the search left out because their names cannot be kept
    // (LeftOutNamesText tells the user).
    const QStringList &leftOut() const { return m_leftOut; }
    // How often a run lets the events through, in milliseconds (PumpGapMs; lowered by tests).
    static int eventGapMs;
    // The summary line: "Items Deleted: %d, Items Updated: %d, Items Added: %d".
    static QString summary(const RefreshCounts &counts);

    // The extensions the search takes, lower case with the dot: every type New Catalog takes
    // (FormatExtensions of each type, .m4a, .m4b and .m4p among them), and .cda and .vqf.
    static const QStringList &searchExtensions();
    // The audio files of one folder (ending in "/") that the search takes: regular files whose
    // extension is one of searchExtensions() in any letter case, grouped by extension in that order,
    // each group sorted like folder lists.
    static QStringList folderFiles(const QString &folder);

private:
    // Keeps the exception in flight (e) as the run's error.
    void noteError(const std::exception &e);
    struct Known {
        QString path;
        QString stored;      // column 23 as it stood
        int row;             // row of sg
        QString changedText; // the file's exact time text when it differs from stored, else empty
    };

    // What the search found before the other passes ran: the folders searched, each one's new
    // files in the order they go into the catalog, and their tags being read ahead meanwhile.
    struct NewFiles {
        QStringList folders;
        std::vector<QStringList> foundIn;
        QStringList leftOut; // folders and files whose names cannot be kept
        std::unique_ptr<OrderedTagReader> reads;
    };

    std::vector<FileStatesAhead::File> rowFiles(QSet<QString> *catalogPaths, bool withTimes);
    NewFiles findNewFiles(const QSet<QString> &catalogPaths, const RefreshOptions &o) const;
    void removalPass(const RefreshOptions &o, std::vector<FileStatesAhead::File> files);
    void updatePass();
    void searchPass(const RefreshOptions &o, NewFiles &found);
    bool allowRemoval(int fromRow);
    void progress(int done, int total);
    void writeNewFiles(const QStringList &files, int firstRow, OrderedTagReader &reads, int first);
    void writeNewFile(const QString &file, int row, OrderedTagReader &reads, int entry);

    CatalogDocument &m_doc;
    StringGrid &m_sg;
    StringGrid &m_sgtmp;
    RefreshUi &m_ui;
    bool m_group = false;
    QString m_folder;
    QString m_mark;
    QList<Known> m_known;
    RefreshCounts m_counts;
    int m_percent = 0;
    int m_lastPercent = -1;
    int m_removalAllowed = -1;                                 // -1 not yet asked
    PumpClock m_pumpClock {PumpClock::First::Now, eventGapMs}; // made due: the next progress step lets
                                                               // messages through
    QString m_error;
    bool m_outOfMemory = false;
    QStringList m_leftOut;
};
