#pragma once

#include "language/column_header_keys.h"
#include "language/language_table.h"

#include <QStringList>

#include <span>

class QWidget;

// The column names of section "ColumnsHeaders": read once per language into the ordered list of
// header texts, then written into the header rows of the catalog grids, the column chooser, the
// tool windows' grids and the column check boxes of Find and the duplicate finder.

// The 28 header texts in the current language, in list order.
QStringList ColumnHeaderTexts();

// The catalog grids (frmMain's sg and sgtmp): header cells 0-22 only, so the scanned root folder
// in cell 23 and the sub-folder mark in cell 24 survive a change of language.
void ApplyCatalogColumnHeaders(QWidget *mainWindow, const QStringList &headers);

// The column chooser's own texts (section "Columns"); its title label copies the caption.
std::span<const LangRow> ColumnChooserRows();
// The texts of the column chooser's window, then its items, which keep their check marks.
void ApplyColumnChooserTexts(QWidget *chooser);
void ApplyColumnChooserItems(QWidget *chooser, const QStringList &headers);

// The header rows and check boxes of the tool windows that exist (tag editor, both file-name
// tools, the duplicate finder and Find).
void SpreadColumnHeaders(const QStringList &headers);

// The word between the two names of Find's last header ("File Path and File Name").
inline constexpr int FindHeaderJoinKey = 44; // section Strings
inline constexpr const char *FindHeaderJoinDefault = "and";

// Registers the three column blocks at their slots, owned by owner (the column chooser).
void RegisterColumnHeaderBlocks(QWidget *owner);
