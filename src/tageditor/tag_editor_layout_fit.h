#pragma once

#include <optional>

// The start-up fit of the tag editor's width to the screen: away from 96 pixels per inch the
// window should be as wide as the left edge of its lyrics and picture panel, the lyrics editor's
// width, the tag-to-file-name window's gap between its two panels and 8 pixels. The new width,
// or nothing when the present one is kept (at 96 pixels per inch, or within 20 pixels below
// the wanted width).
std::optional<int> TagEditorFitWidth(int logicalDpi, int currentWidth, int textPicLeft, int lyricsWidth, int gap);

// Applies the fit to the program's tag editor with the screen's logical pixels per inch.
void FitTagEditorLayout(int logicalDpi);
