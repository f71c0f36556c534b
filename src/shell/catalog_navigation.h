#pragma once

// Small decisions of the catalog grid's navigation, kept apart from the view that applies them.

class StringGrid;

// Scrolling to a catalog row: the top row that shows row in the middle of the grid, or -1 when the
// top row stays (the rows do not fill the grid: fit - 2 > visible). fit: the grid's height in
// default row heights; visible: the fully visible scrollable rows.
int CatalogTopRowFor(int row, int rowCount, int fit, int visible);

// True when the File Paths of the catalog lie under more than one root: the first path element
// ("/home", "/media", or a drive "C:" of a catalog made on Windows) differs between two rows.
// Compared exactly; an empty File Path in row 1 gives false.
bool CatalogSpansSeveralRoots(const StringGrid &sg);
