#pragma once

// A stored width or height for a widget that is one pane of a splitter. A splitter sizes only the panes it
// shows, and only once it has a size itself, so a value given earlier (at start-up, while the window or the
// pane is hidden) waits and is given the first time both are laid out.

#include <optional>

class QWidget;

// Gives the pane its extent along the splitter now, or as soon as it can be laid out; the neighbouring pane
// gives or takes the difference. False when w is no pane of a splitter running in that direction (nothing
// is done then).
bool SetSplitterExtent(QWidget *w, bool width, int value);

// The width (or height) still waiting for a pane that has not been laid out since it was given.
std::optional<int> PendingSplitterExtent(const QWidget *w, bool width);
