#include "platform/freed_aside.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <malloc.h>

#include <gtest/gtest.h>

// A long list or hash a command drops is freed aside with its small blocks merged on the freeing
// thread, so that the next large allocation of the user interface finds no millions of small freed
// blocks left to merge first.
TEST(FreedAside, ALongListOrHashDroppedLeavesNoSmallBlocksToMerge)
{
    constexpr int count = 300000;
    const QString kept = QStringLiteral("kept");
    {
        const FreedAsideAtEnd<QStringList> list;
        const FreedAsideAtEnd<QHash<QString, int>> hash;
        list->reserve(count);
        for (int i = 0; i < count; ++i) {
            list->append(QString::number(i));
            hash->insert(QString::number(i), i);
        }
        list->append(kept);
    }
    WaitForFreedAside();
    // The small freed blocks the allocator holds unmerged (its "fast" bins).
    EXPECT_LT(mallinfo2().fsmblks, size_t(1) << 20);
    EXPECT_EQ(kept, QStringLiteral("kept"));

    // A list whose entries are shared with another is let go as it is: the other keeps them.
    QStringList copy;
    {
        const FreedAsideAtEnd<QStringList> list;
        for (int i = 0; i < count; ++i)
            list->append(QString::number(i));
        copy = *list;
    }
    WaitForFreedAside();
    ASSERT_EQ(copy.size(), count);
    EXPECT_EQ(copy.at(count - 1), QString::number(count - 1));
}
