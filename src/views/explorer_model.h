#pragma once

// The catalog explorer as plain logic: a folder tree made only of the File Path and File Name cells
// of the catalog grid, the address, the history of Back and Forward, Up, and the catalog rows that
// selected items stand for. The explorer page shows it; tests drive it without a window.
//
// Paths are File Path texts: folders ending in "/". The drive of a path is its first component:
// "/" for Linux paths, "X:" for Windows-style paths of catalogs made on Windows. A catalog whose
// paths lie on several drives has a root view listing the drives; otherwise the root view is the
// one drive's root folder.

#include <QString>

#include "views/catalog_row_parts.h"
#include <QStringList>
#include <QVector>

class StringGrid;

struct ExplorerItem {
    enum Kind { Folder, Drive, File };
    Kind kind = File;
    QString caption;
    bool isFolder() const { return kind != File; }
};

// The folder a drive item opens: "/" or "C:/".
QString DriveFolder(QStringView drive);

class ExplorerModel {
public:
    explicit ExplorerModel(const StringGrid &sg) : m_sg(&sg) {}

    // The address shown at the root of a several-drive catalog.
    QString rootText = QStringLiteral("Local Catalog");
    // The passes over the catalog's rows go a piece of rows at a time (the catalog counts as busy
    // meanwhile when a caller is called between the pieces).
    RowPieces pieces;

    const QString &address() const { return m_address; }
    const QVector<ExplorerItem> &items() const { return m_items; }
    // The item selected by the last show (-1: none).
    int selectedItem() const { return m_select; }
    bool backEnabled() const { return m_back; }
    bool forwardEnabled() const { return m_forward; }
    bool upEnabled() const { return m_up; }
    const QStringList &history() const { return m_history; }
    int historyPos() const { return m_pos; }
    // True while the root of a several-drive catalog is shown (its items are drives).
    bool atDriveList() const { return m_address == rootText; }

    // Builds the root: the drives, or the one drive's root folder. Nothing happens (the list is
    // emptied) when the catalog has no rows with a File Path.
    void showRoot(const QString &selectName = {});
    // Shows a folder; an empty path or the root text shows the root. The history is left alone.
    void showFolder(const QString &path, const QString &selectName = {});
    // Rebuilds the current address after catalog changes (going up while the folder is empty).
    void refresh();
    // Forgets the address and the history (a catalog was opened).
    void reset();

    // Navigation. open() returns the catalog row of a file item (to be shown in the catalog), else -1.
    int open(int item);
    void back();
    void forward();
    void up();

    // The folder an item stands for ("" for a file item).
    QString folderOf(int item) const;
    // The first catalog row of an item: a file item's own row, a folder item's first row lying
    // directly in that folder; -1 when none.
    int catalogRowOf(int item) const;
    // Every row of sg an item stands for (a folder: all rows under it, sub-folders included; a file:
    // its first row), in catalog order.
    QVector<int> rowsOf(int item) const;

    // The selection collector: for the selected items in list order, each file as its full path or
    // (withRow) as path "|" full-catalog row; the full-catalog row is column 25 of the view row
    // while a group is shown. Returns the number of files; countOnly appends nothing.
    int collect(const QVector<int> &selectedItems, QStringList &list, bool withRow, bool countOnly,
                bool filterActive) const;

private:
    // severalDrives: whether the catalog spans several drives when the caller knows (0 or 1), else -1.
    void setUpFromAddress(int severalDrives = -1);
    class FolderListing;
    void listFolder(const QString &path, const QString &selectName, int severalDrives);
    void showListing(const QString &path, FolderListing &listing, const QString &selectName, int severalDrives);

    const StringGrid *m_sg;
    QString m_address;
    QVector<ExplorerItem> m_items;
    int m_select = -1;
    bool m_back = false, m_forward = false, m_up = false;
    QStringList m_history;
    int m_pos = 0;
};
