#pragma once

// The menu items that the two file-name tools, File Name to Tag and Tag to File Name, build alike:
// the same object names, shortcuts and commands, with captions under the same keys of each
// window's own language section (section). Each window builds its other items around them, in its
// own order.

#include "nametools/rename_template.h"

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class StringGridView;

// The grid a tool window's commands work on at the moment.
using ToolGridInUse = std::function<StringGridView *()>;

// The window's menu bar with its File menu: "Add Files" (Ctrl+O), "Add Folder" (Ctrl+D), a
// separator and "Close" (Alt+X); the window connects the three items.
QMenuBar *AddNameToolMenuBar(QWidget *window, const char *section, QAction *&addFiles, QAction *&addFolder,
                             QAction *&close);

// The four items of the Characters Case submenu; the caption of the last one differs between
// the windows.
struct NameCaseItems {
    QAction *&lower;
    QAction *&upper;
    QAction *&everyWord;
    QAction *&firstWord;
};

// The Characters Case submenu of menu: "lower case", "UPPER CASE", "Capitalize Every Word" and the
// first-word item with the English caption firstWordText; each item runs caseCommand with its case.
QMenu *AddNameCaseMenu(QMenu *menu, const char *section, const char *firstWordText, NameCaseItems items,
                       QWidget *window, const std::function<void(NameCase)> &caseCommand);

// The "Search Footer" check item (Ctrl+F) of the Service menu service: it shows or hides the
// search footer of the grid in use, and takes that footer's state each time service opens.
QAction *AddSearchFooterItem(QMenu *service, QWidget *window, const ToolGridInUse &grid);

// The Edit menu's "Edit": the grid in use takes the focus and opens the editor of its current cell.
void ConnectEditCellItem(QAction *editCell, QWidget *window, const ToolGridInUse &grid);

// "Character Combinations List...": shows the replace list window and does nothing else.
void ConnectReplaceListItem(QAction *repList, QWidget *window);
