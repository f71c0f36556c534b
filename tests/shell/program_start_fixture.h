#pragma once

// A test that starts the program as main() does: no desktop tools for the file association, and
// every window, global and setting the start made is released afterwards.

#include "document/catalog_state.h"
#include "settings/file_association.h"
#include "settings/settings_ini.h"
#include "shell/main_globals.h"
#include "shell/startup_catalog.h"
#include "shell/window_factory.h"

#include <gtest/gtest.h>

class ProgramStartTest : public ::testing::Test {
protected:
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
