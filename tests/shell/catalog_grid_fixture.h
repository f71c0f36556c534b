/*
 * Gives each test a grid view with fresh document state. SetUp puts shared globals at known
 * values, binds the view's grid and sgtmp as the two grids of the document, and then builds the
 * commands on the view. TearDown takes this apart again, because the hooks and the binding are
 * global and would outlive the test. A derived fixture that overrides either method has to call
 * the base one too.
 */
#pragma once

// A catalog view (cells selected as one rectangle) over a bound catalog document, with the
// document hooks that the grid commands use; status panel texts are kept in panels.

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "shell/catalog_grid_commands.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <map>
#include <memory>

class CatalogViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the default locale, so that a default-built QLocale gives the same number texts on
        // any machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        FilterActive = false;
        CatalogSaved = true;
        CellsChangeLocked = false;
        view = std::make_unique<StringGridView>();
        view->setSelectionBehavior(QAbstractItemView::SelectItems);
        view->setSelectionMode(QAbstractItemView::ContiguousSelection);
        BindCatalogDocument(view->grid(), &sgtmp);
        CatalogDocument::InitCatalogGrid(*view->grid());
        CatalogHooks &hooks = catalogHooks();
        hooks = CatalogHooks();
        hooks.selection = [this] { return view->selectionRect(); };
        hooks.setSelection = [this](const QRect &r) { view->selectRect(r); };
        hooks.statusText = [this](int panel, const QString &text) { panels[panel] = text; };
        commands = std::make_unique<CatalogGridCommands>(view.get());
    }
    void TearDown() override
    {
        // Commands, hooks and binding all refer to the view or its grid, so they go before the
        // view does.
        commands.reset();
        catalogHooks() = CatalogHooks();
        BindCatalogDocument(nullptr, nullptr);
        view.reset();
        FilterActive = false;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    StringGrid &sg() { return *view->grid(); }
    QStringList column(const StringGrid &g, int col) const
    {
        QStringList out;
        for (int r = 1; r < g.rowCount(); ++r)
            out << g.cell(col, r);
        return out;
    }
    // Makes sg show the rows of sgtmp named in fullRows as a group (row map in column 25).
    void showGroup(const QVector<int> &fullRows)
    {
        CellsChangeLocked = true;
        sg().setRowCount(1 + fullRows.size());
        for (int i = 0; i < fullRows.size(); ++i) {
            // The row map is written after the row copy, so the copy cannot overwrite it. With
            // fullRows {1, 3, 4}, row 2 shows row 3 of sgtmp and has "3" in its map cell.
            sg().setRowCells(i + 1, sgtmp.rowCells(fullRows[i], CatalogColumnCount));
            sg().setCell(ColRowMap, i + 1, QString::number(fullRows[i]));
        }
        CellsChangeLocked = false;
        FilterActive = true;
    }

    StringGrid sgtmp;
    std::unique_ptr<StringGridView> view;
    std::unique_ptr<CatalogGridCommands> commands;
    std::map<int, QString> panels;
};
