// Opening and closing the tool windows a user meets, through the program's real windows with a
// catalog of real files: one press of a command's key opens its window once, and one click on Close,
// or one close command of the window manager, closes it again and gives the player panel back to
// the main window. These tests run on the offscreen platform with the others, and again under a real
// window manager (test_views_wm: Xvfb and openbox), where every click and key goes through the X
// server as a user's does.

#include "catalog/job_runner.h"
#include "nametools/filename_to_tag_window.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/file_association.h"
#include "settings/options_window.h"
#include "settings/settings_ini.h"
#include "document/catalog_state.h"
#include "shell/drop_files.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell/window_factory.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "support/user_input.h"
#include "tageditor/tag_editor_window.h"
#include "views/duplicate_finder_window.h"
#include "views/find_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class ToolWindowClose : public ::testing::Test {
protected:
    ScopedXdgHome home;
    GtestDialogs dialogs;
    QTemporaryDir music;

    void SetUp() override
    {
        if (const QString missing = UserInputMissing(); !missing.isEmpty())
            GTEST_SKIP() << qPrintable(missing);
        SetAssociationToolRunner([](const QString &, const QStringList &) {});
        dropHooks().runProgressJob = [] { JobRunner::instance().runTick(); };
        TfrmSplashScr::fadeStepMs = 0;
        CreateSettingsIni();
        // A store that a close has written before (no first run), without an update check.
        SettingsIni->WriteBool(QStringLiteral("NewCatalog"), QStringLiteral("SubDirs"), true);
        SettingsIni->WriteBool(QStringLiteral("General"), QStringLiteral("CheckUpdates"), false);
        CreateProgramWindows();
        ASSERT_NE(frmMain, nullptr);
        for (const char *name : {"rich.mp3", "tagged.flac", "tagged.ogg"})
            copyInto(sourcePath(QStringLiteral("tests/fixtures/audio/") + QLatin1String(name)), music);
        // The files come into the catalog as a folder dropped on the window does.
        HandleDroppedFiles({music.path()});
        ASSERT_EQ(frmMain->sg->grid()->rowCount(), 4);
        frmMain->sg->selectRect(QRect(QPoint(0, 1), QPoint(0, 3)));
        CatalogSaved = true;
        home0 = frmMain->paPlayer->parentWidget();
        frmMain->show();
        frmMain->activateWindow();
        ASSERT_TRUE(WaitForScreen([] { return frmMain->isActiveWindow(); }));
    }
    void TearDown() override
    {
        if (frmMain) {
            CatalogSaved = true;
            frmMain->close();
        }
        DestroyProgramWindows();
        ReleaseSettingsIni();
        dropHooks() = DropHooks();
        SetAssociationToolRunner({});
        CatalogFileName.clear();
    }

    QWidget *home0 = nullptr; // the player panel's place in the main window
};

// The main window's command key opens the window once; one click on its Close button, or one close
// command of the window manager, closes it. While it is open it shows the player panel.
TEST_F(ToolWindowClose, OneKeyOpensOnceAndOneCloseCloses)
{
    struct Window {
        const char *name;
        QDialog *window;
        QKeySequence key;
        QPushButton *close;
    };
    const Window windows[] = {
        {"duplicate finder", frmDupFinder, QKeySequence(Qt::CTRL | Qt::Key_D), frmDupFinder->btnClose},
        {"tag editor", frmTagEdit, QKeySequence(Qt::ALT | Qt::Key_3), frmTagEdit->btnClose},
        {"File Name to Tag", frmFNameTag, QKeySequence(Qt::ALT | Qt::Key_2), frmFNameTag->btnClose},
    };
    ASSERT_TRUE(frmOptions->chPlAlwaysPlayer->isChecked());
    for (const Window &w : windows) {
        for (const bool byButton : {true, false}) {
            SCOPED_TRACE(std::string(w.name) + (byButton ? ", Close button" : ", window manager's close"));
            frmMain->activateWindow();
            ASSERT_TRUE(WaitForScreen([] { return frmMain->isActiveWindow(); }));
            bool hosted = false;
            bool closedByOne = false;
            const int shown = TimesShown(
                w.window, [&] { UserKey(frmMain, w.key); },
                [&] {
                    hosted = frmMain->paPlayer->parentWidget() == w.window;
                    if (byButton)
                        UserClick(w.close);
                    else
                        UserCloseWindow(w.window);
                    closedByOne = WaitForScreen([&] { return w.window->isHidden(); });
                });
            EXPECT_EQ(shown, 1);
            EXPECT_TRUE(closedByOne);
            EXPECT_TRUE(hosted);
            EXPECT_EQ(frmMain->paPlayer->parentWidget(), home0);
        }
    }
}

// Find opens once from its menu key and from its toolbar button, with the search text ready to be
// typed over.
TEST_F(ToolWindowClose, FindOpensOnceFromItsKeyAndItsButton)
{
    frmFind->ComboBox->setEditText(QStringLiteral("jazz"));
    for (const bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "toolbar button" : "Ctrl+F");
        frmMain->activateWindow();
        ASSERT_TRUE(WaitForScreen([] { return frmMain->isActiveWindow(); }));
        bool ready = false;
        const int shown = TimesShown(
            frmFind,
            [&] {
                if (byButton)
                    UserClick(frmMain->tbFind);
                else
                    UserKey(frmMain, QKeySequence(Qt::CTRL | Qt::Key_F));
            },
            [&] {
                ready = WaitForScreen([] {
                    return frmFind->ComboBox->hasFocus() && frmFind->ComboBox->lineEdit()->selectedText() == "jazz";
                });
                frmFind->close();
            });
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(ready);
    }
}

} // namespace
