#pragma once

// Removing rows from the tag editor's two grids: every cell of a row, the hidden catalog-row
// cell included, goes with its row, and an editor left without files keeps one blank row.

class StringGrid;

// Removes rows top..bottom of both grids (the active grid's selection). Returns the number of
// data rows left with a file.
int RemoveEditorRows(StringGrid &v1, StringGrid &main, int top, int bottom);

// Both grids back to the empty editor: two rows, row 1 blank and without colour.
void ResetToEmptyEditor(StringGrid &v1, StringGrid &main);

// Unsaved edits are kept per row and per grid, in a working cell past the shown columns, so that
// they move and go with their rows: a save clears them for the rows it wrote only.
void SetRowsUnsaved(StringGrid &grid, bool v1, int top, int bottom, bool on);
bool IsRowUnsaved(const StringGrid &grid, bool v1, int row);
bool AnyRowUnsaved(const StringGrid &grid, bool v1);
