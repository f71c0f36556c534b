#include <gtest/gtest.h>

#include "platform/shown_text.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "platform/text_list_box.h"
#include "settings/settings_ini.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell/window_factory.h"
#include "support/gtest_dialogs.h"
#include "support/item_text_style.h"
#include "support/test_support.h"

#include <QApplication>
#include <QListWidget>
#include <QSet>
#include <QTabWidget>

// Every grid of the program (the catalog, the playlist, the tool windows' grids) and every list of
// catalog texts (the groups' values, the explorer, the tag editor's pictures) hands the style no
// more of a text of a million characters than a line shows.
TEST(LongCellViews, EveryGridAndCatalogListLaysOutOnlyWhatItShows)
{
    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    CreateSettingsIni();
    // Not a first run: the main window shown would open the New Catalog window modally a moment
    // later, at the first events let through after it.
    SettingsIni->WriteBool(QStringLiteral("NewCatalog"), QStringLiteral("SubDirs"), true);
    TfrmSplashScr::fadeStepMs = 0;
    CreateProgramWindows();

    const QString text = QString(1'000'000, QLatin1Char('q'));
    const QStringList catalogLists = {QStringLiteral("ListBox"), QStringLiteral("lvExplorer"),
                                      QStringLiteral("ThList")};
    // The explorer's list is laid out on its page only.
    frmMain->show();
    frmMain->AdvOfficePager->setCurrentWidget(frmMain->aopExplorer);
    QStringList painted;
    QSet<QAbstractItemView *> seen;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (QAbstractItemView *view : top->findChildren<QAbstractItemView *>()) {
            if (seen.contains(view))
                continue;
            seen.insert(view);
            auto *gridView = qobject_cast<StringGridView *>(view);
            auto *list = qobject_cast<QListWidget *>(view);
            auto *texts = qobject_cast<TextListBox *>(view);
            if (!(gridView && gridView->grid()) && !((list || texts) && catalogLists.contains(view->objectName())))
                continue;
            const QString name = view->window()->objectName() + QLatin1Char('.') + view->objectName();
            if (gridView) {
                StringGrid *grid = gridView->grid();
                grid->setColCount(std::max(grid->colCount(), 1));
                grid->setRowCount(std::max(grid->rowCount(), 3));
                for (int c = 0; c < grid->colCount(); ++c)
                    grid->setCell(c, 1, text);
            } else if (list) {
                list->clear();
                list->addItem(text);
            } else {
                texts->setTexts({text});
            }
            testsupport::ItemTextStyle style;
            view->setStyle(&style);
            view->resize(600, 300);
            view->doItemsLayout();
            view->grab();
            if (gridView)
                gridView->resizeColumnToContents(0);
            view->setStyle(nullptr);
            EXPECT_LE(style.painted, LongestShownLine + 1) << qPrintable(name);
            EXPECT_LE(style.measured, LongestShownLine + 1) << qPrintable(name);
            if (style.painted > 0)
                painted << name;
        }
    }
    // The views that show catalog texts were among them.
    for (const char *name : {"frmMain.sg", "frmMain.sgPlaylist", "frmMain.ListBox", "frmMain.lvExplorer",
                             "frmTagEdit.sg", "frmTagEdit.sgid3v1", "frmFind.sg", "frmDupFinder.sg"})
        EXPECT_TRUE(painted.contains(QLatin1String(name))) << name << " in " << qPrintable(painted.join(' '));

    DestroyProgramWindows();
    ReleaseSettingsIni();
}
