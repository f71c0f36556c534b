#include "platform/text_list_box.h"
#include "platform/work_aside.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <thread>

// A list of texts is shown and emptied in one reset of the model, whatever its length; the
// selection and the current row act as a list box's.
TEST(TextListBox, TextsAreShownAndEmptiedInOneStepAndSelectAsAListBox)
{
    TextListBox box;
    box.setSelectionMode(QAbstractItemView::ExtendedSelection);
    QSignalSpy resets(box.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(box.model(), &QAbstractItemModel::rowsInserted);
    QStringList many;
    for (int i = 0; i < 100000; ++i)
        many << QStringLiteral("value %1").arg(i);
    box.setTexts(many, QIcon());
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserted.count(), 0);
    ASSERT_EQ(box.count(), 100000);
    EXPECT_EQ(box.text(99999), QStringLiteral("value 99999"));
    EXPECT_EQ(box.text(100000), QString());
    EXPECT_EQ(box.currentRow(), -1);

    box.setCurrentRow(5);
    box.setCurrentRow(2, QItemSelectionModel::Select);
    box.setRowSelected(99999, true);
    EXPECT_EQ(box.currentRow(), 2);
    EXPECT_EQ(box.selectedRows(), (QVector<int> {2, 5, 99999}));
    box.setRowSelected(5, false);
    EXPECT_EQ(box.selectedRows(), (QVector<int> {2, 99999}));
    EXPECT_EQ(box.selectedTexts(), (QStringList {"value 2", "value 99999"}));
    box.selectAll();
    EXPECT_EQ(box.selectedTexts(), many);

    box.clearTexts();
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(box.count(), 0);
    EXPECT_FALSE(box.hasSelectedRows());
    EXPECT_EQ(box.currentRow(), -1);

    // A text added at the end; typing the start of a text goes to it.
    box.setTexts({QStringLiteral("Alpha"), QStringLiteral("beta")});
    box.addText(QStringLiteral("Gamma"));
    ASSERT_EQ(box.count(), 3);
    box.keyboardSearch(QStringLiteral("g"));
    EXPECT_EQ(box.currentRow(), 2);
    EXPECT_EQ(box.model()->flags(box.model()->index(0, 0)) & Qt::ItemIsEditable, Qt::NoItemFlags);
}

// The work runs on a thread of its own while the caller's thread is called between: work that
// waits for the caller ends, and its result comes back.
TEST(WorkAside, TheCallerIsCalledWhileTheWorkRuns)
{
    std::atomic<bool> called {false};
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id worker;
    const int result = WorkAside(
        [&] {
            worker = std::this_thread::get_id();
            while (!called)
                std::this_thread::yield();
            return 42;
        },
        [&] { called = true; });
    EXPECT_EQ(result, 42);
    EXPECT_NE(worker, caller);
}
