#include "document/recent_catalogs.h"

#include "formats/catalog_columns.h"

#include <QFileInfo>

QStringList RecentFiles;

namespace {

RecentMenuHook &menuHook()
{
    static RecentMenuHook hook;
    return hook;
}

const QString RebuildOnly = QStringLiteral("0");

} // namespace

void InsertRecent(QStringList &list, const QString &path)
{
    if (path == RebuildOnly)
        return;
    // Paths compare exactly: two names that differ in letter case are two files.
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > RecentLimit)
        list.removeLast();
}

QVector<RecentMenuItem> RecentItems(const QStringList &list, const QString &path, bool checkExists)
{
    QVector<RecentMenuItem> items;
    const int n = std::min<int>(list.size(), RecentMenuItems);
    items.reserve(n);
    for (int i = 0; i < n; ++i) {
        RecentMenuItem item;
        item.path = list.at(i);
        item.isDefault = (item.path == path) || (path == RebuildOnly && i == 0);
        const bool exists = !checkExists || QFileInfo(item.path).isFile();
        item.enabled = exists;
        item.caption = exists
                           ? QStringLiteral("[") + SplitCatalogPath(item.path).name + QStringLiteral("] - ") + item.path
                           : QStringLiteral("[Not Found] - ") + item.path;
        items.append(item);
    }
    return items;
}

void SetRecentMenuHook(RecentMenuHook hook)
{
    menuHook() = std::move(hook);
}

void UpdateRecent(const QString &path)
{
    InsertRecent(RecentFiles, path);
    if (menuHook())
        menuHook()(RecentItems(RecentFiles, path));
}

bool LoadRecentList(const QStringList &paths, const QString &currentCatalog)
{
    RecentFiles = paths;
    if (RecentFiles.isEmpty())
        return false;
    if (menuHook())
        menuHook()(RecentItems(RecentFiles, QString(), false));
    UpdateRecent(currentCatalog.isEmpty() ? RebuildOnly : currentCatalog);
    return true;
}

QVector<StoredRecentEntry> RecentEntriesToStore(const QStringList &list)
{
    QVector<StoredRecentEntry> out;
    for (int i = 0; i < list.size(); ++i)
        if (QFileInfo(list.at(i)).isFile())
            out.append({list.at(i), i});
    return out;
}
