#pragma once

// The twelve grid styles: the header gradient, selection, active-row and search-footer colours of
// the grids (cbGridStyle's change).

#include <QtGlobal>

#include <array>

struct AppearanceTargets;
class TfrmOptions;

struct GridStyleColors {
    qint32 fixedFrom, fixedTo; // A and B: the header gradient (and the search footer)
    qint32 selFrom, selTo;     // S and E: the selection gradient
    qint32 activeRow;          // R
};

const std::array<GridStyleColors, 12> &GridStyleTable();

// Applies grid style index to the grids and writes S, E and R into the Options window's selection
// and active-row swatches. An index outside 0 to 11 changes nothing. The playlist's selection for
// styles 0 to 2 follows the program style in force.
void ApplyGridStyle(TfrmOptions &o, const AppearanceTargets &t, int index);
