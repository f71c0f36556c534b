#pragma once

#include "language/language_table.h"

#include <span>

class TfrmMain;

// The main window's share of applying a language: its update bracket (the three toolbars, the two
// grids and the main menu) and its text blocks (main menu and explorer page; popup, tray and rating
// menus; toolbars, edit popup, catalog dialogs and player), registered once when the window is made.
void RegisterMainWindowLanguage(TfrmMain *w);

// The tables of those blocks (tests check every row against the real window).
std::span<const LangRow> MainMenuLanguageRows();
std::span<const LangRow> MainPopupLanguageRows();
std::span<const LangRow> MainPlayerLanguageRows();
// The toolbar's hints (always applied) or its captions (applied for a file other than the last).
std::span<const LangRow> MainToolbarLanguageRows(bool captions);
// The toolbar's caption-mode popup and the shared edit popup.
std::span<const LangRow> MainToolbarPopupLanguageRows();
