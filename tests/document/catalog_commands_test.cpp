#include "document/catalog_commands.h"

#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "document/recent_catalogs.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

TEST(CatalogCommands, WithoutADocumentNothingHappens)
{
    BindCatalogDocument(nullptr, nullptr);
    CatalogDocument::setCurrent(nullptr);
    testsupport::GtestDialogs dialogs;
    EXPECT_EQ(TheCatalog(), nullptr);
    EXPECT_FALSE(LoadCatalog(QStringLiteral("/nonexistent.qv")));
    EXPECT_FALSE(CatalogSave());
    EXPECT_TRUE(QuerySaveCatalog());
    UpdateItemCount();
    BackupGrid();
}

TEST(CatalogCommands, RecentItemOpensAndMovesToTheFront)
{
    catalogHooks() = CatalogHooks();
    SetRecentMenuHook({});
    QTemporaryDir dir;
    StringGrid sg, sgtmp;
    CatalogDocument::InitCatalogGrid(sg);
    BindCatalogDocument(&sg, &sgtmp);
    ASSERT_NE(TheCatalog(), nullptr);
    CatalogSaved = true;
    CatalogFileName.clear();

    // Two catalogs saved through the commands, the first one then reopened from the recent list.
    const QString a = QDir(dir.path()).filePath(QStringLiteral("a.qv"));
    const QString b = QDir(dir.path()).filePath(QStringLiteral("b.qv"));
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectFiles({a});
        CatalogSaved = false;
        EXPECT_TRUE(CatalogSave()); // unnamed: Save As
        EXPECT_TRUE(CatalogFileName == a);
        dialogs.expectFiles({b});
        EXPECT_TRUE(CatalogSaveAs());
    }
    EXPECT_EQ(RecentFiles, (QStringList {b, a}));
    {
        testsupport::GtestDialogs dialogs;
        OpenRecentCatalog(a);
    }
    EXPECT_EQ(CatalogFileName, a);
    EXPECT_EQ(RecentFiles, (QStringList {a, b}));
    EXPECT_TRUE(CatalogSaved);

    // Cancel in the question keeps everything.
    CatalogSaved = false;
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Save changes"), Dialogs::Cancel);
        OpenRecentCatalog(b);
    }
    EXPECT_EQ(CatalogFileName, a);
    EXPECT_EQ(RecentFiles, (QStringList {a, b}));

    BindCatalogDocument(nullptr, nullptr);
    EXPECT_EQ(TheCatalog(), nullptr);
    RecentFiles.clear();
    CatalogFileName.clear();
    CatalogSaved = true;
}
