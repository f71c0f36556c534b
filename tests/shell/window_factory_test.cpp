#include <gtest/gtest.h>

#include "nametools/filename_to_tag_window.h"
#include "settings/options_window.h"
#include "settings/settings_ini.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell/window_factory.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QSignalSpy>

// The order matters: the main window comes first because it owns every later window (the splash
// aside) and the splash loads the start-up catalog into its grid; the Options window's creation reads
// every stored setting into the windows made before it, applies the language and closes the splash,
// so every window with stored settings is made before it.
TEST(WindowFactory, CreatesEveryWindowOnceInOrder)
{
    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    CreateSettingsIni();
    // A stored choice of a window made before the Options window (designed checked).
    SettingsIni->WriteBool(QStringLiteral("FNameTag"), QStringLiteral("RefreshInCatalog"), false);
    TfrmSplashScr::fadeStepMs = 0;
    CreateProgramWindows();
    // The settings were loaded once the Options window existed, and the splash went.
    ASSERT_NE(frmSplashScr, nullptr);
    EXPECT_TRUE(frmSplashScr->isHidden());
    ASSERT_NE(frmFNameTag, nullptr);
    EXPECT_FALSE(frmFNameTag->mRefreshInCatalog->isChecked());

    const QStringList expected = {
        QStringLiteral("TfrmMain"),        QStringLiteral("TfrmSplashScr"),      QStringLiteral("TfrmTagEdit"),
        QStringLiteral("TfrmNewCatalog"),  QStringLiteral("TfrmColumns"),        QStringLiteral("TfrmFind"),
        QStringLiteral("TfrmAbout"),       QStringLiteral("TfrmTagImg"),         QStringLiteral("TfrmTagTrackNum"),
        QStringLiteral("TfrmProgress"),    QStringLiteral("TfrmTagFName"),       QStringLiteral("TfrmFNameTag"),
        QStringLiteral("TfrmSymbReplace"), QStringLiteral("TfrmSymbAdd"),        QStringLiteral("TfrmSymbDel"),
        QStringLiteral("TfrmDelSpaces"),   QStringLiteral("TfrmImportPlaylist"), QStringLiteral("TfrmExport"),
        QStringLiteral("TfrmDupFinder"),   QStringLiteral("TfrmAddItems"),       QStringLiteral("TfrmCopyMove"),
        QStringLiteral("TfrmRefresh"),     QStringLiteral("TfrmFilter"),         QStringLiteral("TfrmJumpToTime"),
        QStringLiteral("TfrmAutoUpdate"),  QStringLiteral("TfrmOptions"),        QStringLiteral("TfrmLyrics"),
    };
    EXPECT_EQ(CreatedWindowClasses(), expected);

    // Every window is a top-level window named like its global pointer, reachable by that name.
    ASSERT_NE(frmMain, nullptr);
    ASSERT_NE(frmOptions, nullptr);
    QStringList names;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName().startsWith(QLatin1String("frm")))
            names << w->objectName();
    for (const QString &cls : expected) {
        const QString global = QStringLiteral("frm") + cls.mid(4);
        EXPECT_EQ(names.count(global), 1) << qPrintable(global);
    }
    // The main window owns the windows made after the splash.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName().startsWith(QLatin1String("frm")) && w != frmMain && w != frmSplashScr) {
            EXPECT_EQ(w->parentWidget(), frmMain) << qPrintable(w->objectName());
        }
    }

    // A closed tool window is hidden, not destroyed.
    frmOptions->show();
    frmOptions->close();
    EXPECT_NE(frmOptions, nullptr);
    EXPECT_TRUE(frmOptions->isHidden());

    // Closing the main window with a saved catalog ends the run: the window hides, the settings are
    // written, and the windows can go.
    QSignalSpy closing(frmMain, &TfrmMain::closing);
    frmMain->show();
    EXPECT_TRUE(frmMain->close());
    EXPECT_TRUE(frmMain->isHidden());
    EXPECT_EQ(closing.count(), 1);

    DestroyProgramWindows();
    EXPECT_EQ(frmMain, nullptr);
    EXPECT_EQ(frmSplashScr, nullptr);
    EXPECT_EQ(frmOptions, nullptr);
    ReleaseSettingsIni();
}
