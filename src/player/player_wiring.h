#pragma once

class TfrmMain;

// Makes the built-in player of the main window (playerCore) and ties it to the window: the
// playlist grid, the player bar's title and time, the shuffle and repeat buttons, the playlist's
// double click, Next, Previous and Stop, and the loading of the playlist kept between runs.
void WireBuiltInPlayer(TfrmMain *window);

// Column 1 of the playlist takes the width the panel leaves (while the main window is shown).
void FitPlaylistTitleColumn(TfrmMain *window);
