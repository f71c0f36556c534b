#pragma once

#include "language/language_table.h"

#include <span>

class QObject;

// The texts of one window as tables: its own rows, then the rows that copy captions of the main
// window (applied after the rows; the main window's blocks have run before).
struct LanguageTableBlock {
    const char *window; // the window's object name (frmFind ...)
    std::span<const LangRow> rows;
    std::span<const LangRow> mainCopies = {};
    bool playerSubmenus = false; // the grid popup's three player submenus copy the main window's
};

// Applies block to window (rows, main-window copies, player submenus). Returns the object names
// the window lacks.
QStringList ApplyLanguageTableBlock(QObject *window, const LanguageTableBlock &block);
