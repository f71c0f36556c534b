#pragma once

// The main window's answers to the catalog document about what the user sees: which columns the column
// chooser hides, and which grid-page commands the item count enables.

#include <QVector>

class QListWidget;
class TfrmMain;

// Catalog columns whose entries are unticked in a column chooser list (entry i is column i).
QVector<int> UntickedColumns(const QListWidget *clb);

// The grid page's commands that act on catalog items: enabled while the catalog has any.
void EnableCountCommands(TfrmMain *w, int count);

// Points catalogHooks().untickedColumns at frmColumns->clb and adds the count-dependent commands to the
// main window's item-count parts.
void WireCatalogViewHooks(TfrmMain *w);
