/*
 * Checks that a language switch retitles catalog windows that already exist. It writes a small
 * language file, builds four windows, then compares their titles before the switch, after it, and
 * after going back with an empty path.
 */
#include <gtest/gtest.h>

#include "catalog/add_items_window.h"
#include "catalog/new_catalog_window.h"
#include "catalog/progress_window.h"
#include "catalog/refresh_window.h"
#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "settings/settings_loader.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

// The catalog windows are made once and kept; a language switch made while they exist reaches
// their captions, and switching back gives the built-in texts again.
TEST(CatalogWindowsLanguage, SwitchReachesWindowsMadeBefore)
{
    testsupport::ScopedXdgHome xdg;
    QTemporaryDir dir;
    const QString lng = dir.filePath("Deutsch.lng");
    QFile f(lng);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Refresh]\n1=Katalog aktualisieren\n[AddItems]\n1=Hinzufuegen\n"
            "[NewCatalog]\n1=Neuer Katalog\n[Status]\n1=Zustand\n");
    // Closing flushes the buffered text; ApplyLanguage reads the file by its path and could
    // otherwise find it empty.
    f.close();

    auto refresh = std::make_unique<TfrmRefresh>();
    auto addItems = std::make_unique<TfrmAddItems>();
    auto newCatalog = std::make_unique<TfrmNewCatalog>();
    auto progress = std::make_unique<TfrmProgress>();
    // The pointers are borrowed from the unique_ptrs above, which keep the windows alive through
    // all three rounds.
    const struct {
        QWidget *window;
        const char *english;
        const char *german;
    } cases[] = {
        {refresh.get(), "Update Catalog", "Katalog aktualisieren"},
        {addItems.get(), "Add Items", "Hinzufuegen"},
        {newCatalog.get(), "Create New Catalog", "Neuer Katalog"},
        {progress.get(), "Status", "Zustand"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.window->windowTitle(), c.english);

    ApplyLanguage(lng);
    for (const auto &c : cases)
        EXPECT_EQ(c.window->windowTitle(), c.german);

    // This also leaves the built-in texts in force for tests that run later in the same process.
    ApplyLanguage(QString());
    for (const auto &c : cases)
        EXPECT_EQ(c.window->windowTitle(), c.english);
}
