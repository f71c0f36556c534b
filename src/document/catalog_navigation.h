#pragma once

// Small decisions of the catalog grid's navigation, kept apart from the view that applies them.

#include <QString>
#include <QStringView>

class StringGrid;

// Scrolling to a catalog row: the top row that shows row in the middle of the grid, or -1 when the
// top row stays (the rows do not fill the grid: fit - 2 > visible). fit: the grid's height in
// default row heights; visible: the fully visible scrollable rows.
int CatalogTopRowFor(int row, int rowCount, int fit, int visible);

// The drive of a File Path: its first component, "/" for a Linux path and "X:" for a Windows-style
// path of a catalog made on Windows (the text before the first "/" otherwise; empty for none).
QString CatalogPathDrive(QStringView path);
// The same as a view into path.
QStringView CatalogPathDriveView(QStringView path);

// True when the File Paths of the catalog lie on more than one drive (compared exactly; empty
// File Paths are passed over, an empty File Path in row 1 gives false).
bool CatalogSpansSeveralRoots(const StringGrid &sg);
