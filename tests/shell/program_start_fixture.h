#pragma once

// A test that starts the program as main() does: no desktop tools for the file association, and
// every window, global and setting the start made is released afterwards.

#include "document/catalog_state.h"
#include "settings/file_association.h"
#include "settings/settings_ini.h"
#include "shell/main_globals.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell/startup_catalog.h"
#include "shell/window_factory.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

class ProgramStartTest : public ::testing::Test {
protected:
    // Makes every window as main() does after a first run (no New Catalog window), the splash window
    // gone, and shows the main window until the work after its show has run.
    static void showProgramWindows()
    {
        TfrmSplashScr::fadeStepMs = 0;
        InitMainGlobals();
        SettingsIni->WriteString(QStringLiteral("NewCatalog"), QStringLiteral("Scanned"), QStringLiteral("1"));
        CreateProgramWindows();
        if (frmSplashScr && frmSplashScr->isVisible())
            frmSplashScr->close();
        frmMain->show();
        testsupport::waitUntil([] { return frmMain->afterShowRuns() == 1; });
    }

    void SetUp() override
    {
        SetAssociationToolRunner([](const QString &, const QStringList &) {});
    }
    void TearDown() override
    {
        SetAssociationToolRunner({});
        SetStartupArgumentsForTest(nullptr);
        if (frmMain)
            DestroyProgramWindows();
        FreeMainGlobals();
        ReleaseSettingsIni();
        CatalogFileName.clear();
        CatalogSaved = true;
    }
};
