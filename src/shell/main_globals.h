#pragma once

#include <QString>
#include <QStringList>

// Module state of the main window that exists before any window: the settings store and the
// explorer page's history. The program folder, the language and its names, the data folder and
// the catalog document's flags live with their own modules.
extern QStringList ExplorerHistory; // folders visited on the explorer page
extern int ExplorerHistoryPos;      // current index in ExplorerHistory (0: the explorer root)

// Program start: opens the settings store. Program end: releases what the close left.
void InitMainGlobals();
void FreeMainGlobals();
