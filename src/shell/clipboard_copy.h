#pragma once

// Copy of grid cells to the clipboard, from the catalog grid and the tool windows' grids alike.

#include "platform/grid_clipboard_text.h"

// A text of more than pieceRows rows, or of rows whose cells come to longChars characters or more,
// is made a piece at a time, the events let through at most gapMs apart; a piece whose cells come
// to longChars or more is written on a thread of its own meanwhile (tests lower all three).
struct ClipboardCopyPace {
    int pieceRows;
    int gapMs;
    qsizetype longChars;
};
extern ClipboardCopyPace clipboardCopyPace;

// The file-name tools' copy: the shown cells as they stand, rows ended by CR LF.
inline constexpr GridClipboardText::Style ToolClipboardStyle {false, u"\r\n"};

// Puts text (none of its rows made yet) on the clipboard. A long one is measured and written a
// piece at a time in the progress window, which lets the events through while the catalog counts
// as busy and no other window takes input; its Cancel leaves the clipboard as it was, and so does a
// text there is not memory enough for (the user is told). True when the clipboard got the text: a
// selection of empty cells empties it; a text of no rows (no column selected) is not put.
bool CopyToClipboard(GridClipboardText &text);
