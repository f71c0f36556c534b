#pragma once

// Start-up touches to the tool windows' layout: the field captions of the two file-name windows
// are made bold, the volume bar may grow to its background's width less 3 pixels, and the column
// chooser's list shows one row per catalog column. The windows' layouts keep everything else in
// place at every pixel density.
void ApplyLayoutCorrections();
