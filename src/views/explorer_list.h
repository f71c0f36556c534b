#pragma once

// Filling the explorer page's list widget from the explorer's items: their captions, icons and kinds.

#include "views/explorer_model.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPair>

class QListWidget;

// The item data role that holds an item's kind (ExplorerItem::Kind).
inline constexpr int ExplorerKindRole = Qt::UserRole + 1;

// The icons of explorer items: the folder and drive icons, and a file's by its extension (looked up
// once per extension).
class ExplorerIcons {
public:
    QIcon iconFor(const ExplorerItem &item);

private:
    void remember(QStringView spelt, const QIcon &icon);

    QHash<QString, QIcon> m_icons;             // by lower-case extension
    QList<QPair<QString, QIcon>> m_bySpelling; // the first few extensions met, as spelt
};

// Replaces the list's items by the given items, in order, each with its icon and kind; the list's
// ExplorerItemDelegate, when it has one, is told they changed.
void FillExplorerList(QListWidget &list, const QVector<ExplorerItem> &items, ExplorerIcons &icons);
