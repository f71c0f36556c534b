#pragma once

// The selection statistics of the catalog grid shown in status panel 1: the number of selected
// rows, their size in MB, their total playing time and their average bitrate.

#include <QString>

class StringGrid;

// Status panel of the selection statistics.
inline constexpr int StatusPanelSelection = 1;

// Sums over rows top..bottom of a catalog grid.
struct SelectionTotals {
    int rows = 0;
    float sizeMB = 0;      // File Size cells without their " MB"
    qint64 bitrateSum = 0; // Bitrate cells as integers
    qint64 seconds = 0;    // Duration cells "m:ss"
};

// Reads the rows top..bottom (clipped to the data rows). A part that does not read (an empty or
// foreign cell of imported data) counts 0; the row still counts.
SelectionTotals SumSelection(const StringGrid &grid, int top, int bottom);
// Adds the rows top..bottom (clipped likewise) to t, in their order: the rows of a long selection
// added piece after piece give the totals one SumSelection of them gives.
void AddToSelectionTotals(SelectionTotals &t, const StringGrid &grid, int top, int bottom);

// "h:mm:ss" of a number of seconds: 3725 gives "1:02:05", 59 gives "0:00:59".
QString TotalLengthText(qint64 seconds);

// The text of status panel 1 for the selected rows top..bottom (both -1: nothing selected), in the
// current language.
QString SelectionStatusText(const StringGrid &grid, int top, int bottom);
// The same text for rows top..bottom whose sums (SumSelection) are totals.
QString SelectionStatusText(const StringGrid &grid, int top, int bottom, const SelectionTotals &totals);
// The text shown while the sums of a long selection of count rows are being made: the count alone.
QString SelectionCountText(int count);
