#include "document/recent_catalogs.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

class RecentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecentFiles.clear();
        SetRecentMenuHook([this](const QVector<RecentMenuItem> &items) {
            menu = items;
            ++rebuilds;
        });
    }
    void TearDown() override
    {
        SetRecentMenuHook({});
        RecentFiles.clear();
    }
    QString file(const QString &name, bool create = true)
    {
        const QString path = QDir(dir.path()).filePath(name);
        if (create)
            testsupport::writeAll(path, "2,1\r\n");
        return path;
    }

    QTemporaryDir dir;
    QVector<RecentMenuItem> menu;
    int rebuilds = 0;
};

} // namespace

TEST_F(RecentTest, NewestFirstWithoutDuplicates)
{
    QStringList paths;
    for (int i = 0; i < 6; ++i)
        paths << file(QStringLiteral("c%1.qv").arg(i));
    for (const QString &p : paths)
        UpdateRecent(p);
    UpdateRecent(paths[1]); // the fifth entry moves to the front, the others keep their order
    EXPECT_EQ(RecentFiles, (QStringList {paths[1], paths[5], paths[4], paths[3], paths[2], paths[0]}));
    ASSERT_EQ(menu.size(), 6);
    EXPECT_TRUE(menu[0].isDefault);
    EXPECT_FALSE(menu[1].isDefault);
    EXPECT_EQ(menu[0].caption, QStringLiteral("[c1.qv] - ") + paths[1]);
    EXPECT_EQ(menu[0].path, paths[1]);
}

TEST_F(RecentTest, AnEleventhCatalogDropsTheOldest)
{
    for (int i = 0; i < 11; ++i)
        UpdateRecent(file(QStringLiteral("c%1.qv").arg(i)));
    EXPECT_EQ(RecentFiles.size(), 10);
    EXPECT_EQ(RecentFiles.first(), file(QStringLiteral("c10.qv"), false));
    EXPECT_FALSE(RecentFiles.contains(file(QStringLiteral("c0.qv"), false)));
    EXPECT_EQ(menu.size(), 10);
}

TEST_F(RecentTest, PathsCompareExactly)
{
    UpdateRecent(QStringLiteral("/m/x.qv"));
    UpdateRecent(QStringLiteral("/m/X.qv"));
    EXPECT_EQ(RecentFiles, (QStringList {"/m/X.qv", "/m/x.qv"}));
}

TEST_F(RecentTest, MissingEntriesAreShownDisabled)
{
    const QString gone = file(QStringLiteral("gone.qv"), false);
    UpdateRecent(gone);
    UpdateRecent(file(QStringLiteral("here.qv")));
    ASSERT_EQ(menu.size(), 2);
    EXPECT_TRUE(menu[0].enabled);
    EXPECT_FALSE(menu[1].enabled);
    EXPECT_EQ(menu[1].caption, QStringLiteral("[Not Found] - ") + gone);
    EXPECT_EQ(menu[1].path, gone);
}

TEST_F(RecentTest, RebuildOnlyKeepsTheListAndMarksTheFirst)
{
    UpdateRecent(file(QStringLiteral("a.qv")));
    UpdateRecent(file(QStringLiteral("b.qv")));
    const QStringList before = RecentFiles;
    UpdateRecent(QStringLiteral("0"));
    EXPECT_EQ(RecentFiles, before);
    ASSERT_EQ(menu.size(), 2);
    EXPECT_TRUE(menu[0].isDefault);
}

TEST_F(RecentTest, StartUpTakesTheWholeListUntilTheFirstInsertion)
{
    QStringList stored;
    for (int i = 0; i < 12; ++i)
        stored << file(QStringLiteral("s%1.qv").arg(i));
    EXPECT_TRUE(LoadRecentList(stored, QString()));
    EXPECT_EQ(RecentFiles.size(), 12);
    EXPECT_EQ(menu.size(), 10);
    EXPECT_EQ(rebuilds, 2); // the fill without the existence test, then the rebuild with it
    UpdateRecent(file(QStringLiteral("new.qv")));
    EXPECT_EQ(RecentFiles.size(), 10);
    EXPECT_FALSE(LoadRecentList({}, QString()));
}

TEST_F(RecentTest, OnlyExistingEntriesAreStoredWithTheirPositions)
{
    const QStringList list {file(QStringLiteral("a.qv")), file(QStringLiteral("b.qv"), false),
                            file(QStringLiteral("c.qv"))};
    const QVector<StoredRecentEntry> stored = RecentEntriesToStore(list);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].position, 0);
    EXPECT_EQ(stored[1].position, 2);
    EXPECT_EQ(stored[1].path, list[2]);
}
