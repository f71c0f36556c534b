#pragma once

class TfrmOptions;

// Ties the Options window's appearance controls to the grids and windows: the grid option
// handlers, the swatches and font samples, the two style lists, and the settings loader's style and
// ApplyGridSettings steps.
void WireGridAppearance(TfrmOptions *o);

class QString;

// Runs the grid handler of one of the Options window's controls (chGridBands, chGridPicBackground,
// chCurWalk ...), as the settings loader does right after loading some of them.
void RunAppearanceHandler(const QString &control);
