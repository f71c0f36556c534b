#pragma once

// The recent catalogs: the full paths of the catalog files opened or saved, newest first, and the
// items of the two recent menus (the File menu's Open Recent and the toolbar Open button's
// drop-down). The settings read the list at start-up and write it at close; the main window
// builds its menu items from RecentMenuItem through the menu hook.

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Newest first; at most RecentLimit entries after an insertion (the list read at start-up is taken
// whole until the first insertion).
extern QStringList RecentFiles;
inline constexpr int RecentLimit = 10;
// Items per menu.
inline constexpr int RecentMenuItems = 10;

// One menu item for entry i of the list (the same for both menus).
struct RecentMenuItem {
    QString path;        // the entry, also the item's hint; a click opens it
    QString caption;     // "[name] - path", or "[Not Found] - path"
    bool enabled = true; // false when the file is missing
    bool isDefault = false;
};

// Puts path at the front of list (an entry equal to it is moved, not copied), then cuts the list
// to RecentLimit. The argument "0" changes nothing.
void InsertRecent(QStringList &list, const QString &path);

// The items of the first RecentMenuItems entries. The default item is the entry equal to path
// (exactly), or the first one when path is "0". checkExists: with false every file counts as
// present (the start-up fill, before the existence test).
QVector<RecentMenuItem> RecentItems(const QStringList &list, const QString &path, bool checkExists = true);

// The main window's menus follow the list through this hook.
using RecentMenuHook = std::function<void(const QVector<RecentMenuItem> &items)>;
void SetRecentMenuHook(RecentMenuHook hook);

// Puts path at the front of RecentFiles ("0": only rebuilds) and rebuilds both menus.
void UpdateRecent(const QString &path);

// The entries the settings store at close: only those whose file exists, each with its position
// in the list (positions keep their gaps: 0, 2, 3 when entry 1 is missing).
struct StoredRecentEntry {
    QString path;
    int position = 0;
};
QVector<StoredRecentEntry> RecentEntriesToStore(const QStringList &list);

// Start-up: takes the list read from the settings and fills the menus without the existence test,
// then, when the list is not empty, runs UpdateRecent with currentCatalog ("0" when empty).
// Returns whether the list is not empty (the menus and the drop-down arrow are shown then).
bool LoadRecentList(const QStringList &paths, const QString &currentCatalog);
