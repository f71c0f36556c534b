#pragma once

class CatalogGridCommands;
class CatalogGridInteraction;
class TfrmMain;

// Ties the catalog grid's commands and interaction to the main window: menu items, popup items,
// toolbar buttons, the grid's events, the status bar statistics, the language switch and the print
// settings file. Called once from the main window's constructor.
void WireCatalogGrid(TfrmMain *window);

// The objects made by WireCatalogGrid for a window (null before).
CatalogGridCommands *CatalogGridCommandsOf(const TfrmMain *window);
CatalogGridInteraction *CatalogGridInteractionOf(const TfrmMain *window);
