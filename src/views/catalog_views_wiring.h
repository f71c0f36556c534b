#pragma once

class TfrmMain;

// Wires the catalog views into the main window: the groups panel, the explorer page, the colour
// highlighting after catalog changes and the hooks of the windows that add rows.
void WireCatalogViews(TfrmMain *window);
