#pragma once

// Small catalogs for the view tests: rows given by the few columns a test cares about; and the
// program's real windows for the tests that run through them.

#include "catalog/job_runner.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "settings/file_association.h"
#include "settings/settings_ini.h"
#include "shell/drop_files.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell/window_factory.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <map>

struct RowSpec {
    std::map<int, QString> cells; // column -> text
};

// A catalog grid (header and rows); every row gets a File Size so that it counts as a file.
inline void FillCatalog(StringGrid &grid, std::initializer_list<RowSpec> rows)
{
    CatalogDocument::InitCatalogGrid(grid);
    grid.setRowCount(int(rows.size()) + 1);
    int r = 1;
    for (const RowSpec &row : rows) {
        grid.setCell(ColFileSize, r, QStringLiteral("1.00 MB"));
        for (const auto &[col, text] : row.cells)
            grid.setCell(col, r, text);
        ++r;
    }
    if (rows.size() == 0)
        grid.setRowCount(2);
}

// A row for a file: folder and name.
inline RowSpec FileRow(const QString &folder, const QString &name, std::map<int, QString> more = {})
{
    RowSpec s;
    s.cells = std::move(more);
    s.cells[ColFilePath] = folder;
    s.cells[ColFileName] = name;
    return s;
}

inline QStringList Column(const StringGrid &g, int col)
{
    QStringList out;
    for (int r = 1; r < g.rowCount(); ++r)
        out << g.cell(col, r);
    return out;
}

// The program's windows made as at start-up, with a settings store of their own, for each test;
// files dropped on a window come into the catalog at once (no progress window). TearDown closes the
// main window with the catalog taken as saved and removes the windows and the store.
class ProgramWindowsTest : public ::testing::Test {
protected:
    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;

    // storedBefore: the store holds what a close has written before (no first run, so no New
    // Catalog window when the main window shows), and no update check.
    void startProgram(bool storedBefore = false)
    {
        SetAssociationToolRunner([](const QString &, const QStringList &) {});
        dropHooks().runProgressJob = [] { JobRunner::instance().runTick(); };
        TfrmSplashScr::fadeStepMs = 0;
        CreateSettingsIni();
        if (storedBefore) {
            SettingsIni->WriteBool(QStringLiteral("NewCatalog"), QStringLiteral("SubDirs"), true);
            SettingsIni->WriteBool(QStringLiteral("General"), QStringLiteral("CheckUpdates"), false);
        }
        CreateProgramWindows();
        ASSERT_NE(frmMain, nullptr);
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
        FilterActive = false;
    }
};
