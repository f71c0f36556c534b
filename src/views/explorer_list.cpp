#include "views/explorer_list.h"

#include "views/explorer_item_delegate.h"

#include <QFileIconProvider>
#include <QListWidget>
#include <QMimeDatabase>

QIcon ExplorerIcons::iconFor(const ExplorerItem &item)
{
    static QFileIconProvider provider;
    if (item.kind == ExplorerItem::Folder)
        return provider.icon(QFileIconProvider::Folder);
    if (item.kind == ExplorerItem::Drive)
        return provider.icon(QFileIconProvider::Drive);
    const qsizetype dot = item.caption.lastIndexOf(QLatin1Char('.'));
    const QStringView spelt = dot < 0 ? QStringView() : QStringView(item.caption).mid(dot + 1);
    // The files of a folder mostly share a few extensions, spelt alike: those need no text made.
    for (const auto &[known, icon] : m_bySpelling)
        if (known == spelt)
            return icon;
    const QString ext = spelt.toString().toLower();
    auto it = m_icons.constFind(ext);
    if (it != m_icons.constEnd()) {
        remember(spelt, *it);
        return *it;
    }
    static QMimeDatabase mimes;
    const QMimeType type = mimes.mimeTypeForFile(item.caption, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull())
        icon = provider.icon(QFileIconProvider::File);
    m_icons.insert(ext, icon);
    remember(spelt, icon);
    return icon;
}

void ExplorerIcons::remember(QStringView spelt, const QIcon &icon)
{
    if (m_bySpelling.size() < 8)
        m_bySpelling.append({spelt.toString(), icon});
}

void FillExplorerList(QListWidget &list, const QVector<ExplorerItem> &items, ExplorerIcons &icons)
{
    list.clear();
    // Each item is made whole (caption, icon, kind) before it joins the list, so that setting its
    // icon and kind sends no change notice.
    for (int i = 0; i < items.size(); ++i) {
        auto *li = new QListWidgetItem(icons.iconFor(items[i]), items[i].caption);
        li->setData(ExplorerKindRole, int(items[i].kind));
        list.insertItem(i, li);
    }
    if (auto *delegate = qobject_cast<ExplorerItemDelegate *>(list.itemDelegate()))
        delegate->itemsChanged(
            items.size(), [&items](qsizetype i) { return items[i].caption; }, list.font());
}
