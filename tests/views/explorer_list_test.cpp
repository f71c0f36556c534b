/*
 * Checks how FillExplorerList turns a vector of ExplorerItem into rows of a QListWidget. One list
 * and one ExplorerIcons serve three fills in turn: seven mixed items, then two, then none. Signal
 * spies attached after the first fill see only what happens to the list's model from the second
 * one on.
 */
#include "views/explorer_list.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QSignalSpy>

namespace {

QVector<ExplorerItem> items(std::initializer_list<std::pair<ExplorerItem::Kind, const char *>> list)
{
    QVector<ExplorerItem> out;
    for (const auto &[kind, caption] : list)
        out.push_back({kind, QString::fromUtf8(caption)});
    return out;
}

} // namespace

TEST(ExplorerList, ItemsInOrderWithTheirKindAndIcon)
{
    QListWidget list;
    ExplorerIcons icons;
    const QVector<ExplorerItem> first = items({{ExplorerItem::Drive, "C:"},
                                               {ExplorerItem::Folder, "Rock"},
                                               {ExplorerItem::File, "a.mp3"},
                                               {ExplorerItem::File, "b.MP3"},
                                               {ExplorerItem::File, "c.flac"},
                                               {ExplorerItem::File, "noext"},
                                               {ExplorerItem::File, "d.mp3"}});
    FillExplorerList(list, first, icons);
    // Stops the test on a wrong count, since item(i) returns null past the last row and the loop
    // would dereference it.
    ASSERT_EQ(list.count(), first.size());
    for (int i = 0; i < first.size(); ++i) {
        EXPECT_EQ(list.item(i)->text(), first[i].caption);
        EXPECT_EQ(list.item(i)->data(ExplorerKindRole).toInt(), int(first[i].kind));
        EXPECT_FALSE(list.item(i)->icon().isNull()) << i;
        // Equal cache keys mean both icons share the same data, so iconFor has to hand back a
        // stored icon; one built anew for each call would carry another key.
        EXPECT_EQ(list.item(i)->icon().cacheKey(), icons.iconFor(first[i]).cacheKey()) << i;
    }
    // Files share the icon of their extension whatever its letter case.
    EXPECT_EQ(list.item(2)->icon().cacheKey(), list.item(3)->icon().cacheKey());
    EXPECT_EQ(list.item(2)->icon().cacheKey(), list.item(6)->icon().cacheKey());

    // Filling again replaces the items; the list tells its views of the new rows, and of later
    // changes to an item.
    QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(list.model(), &QAbstractItemModel::dataChanged);
    const QVector<ExplorerItem> second = items({{ExplorerItem::Folder, "Live"}, {ExplorerItem::File, "x.ogg"}});
    FillExplorerList(list, second, icons);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Live"));
    EXPECT_EQ(list.item(1)->data(ExplorerKindRole).toInt(), int(ExplorerItem::File));
    // One rowsInserted per item and no dataChanged: a listener hears of each row once, with no
    // later correction.
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(changed.count(), 0);
    list.item(1)->setText(QStringLiteral("y.ogg"));
    EXPECT_EQ(changed.count(), 1);
    FillExplorerList(list, {}, icons);
    EXPECT_EQ(list.count(), 0);
}
