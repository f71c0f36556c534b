#pragma once

#include "language/language_table.h"
#include "language/list_item_texts.h"

#include <span>

class QWidget;

// The texts of the Options window (section "Options"): caption, page list, the five pages, the
// items of the option lists whose entries are words of the language, the service pages' captions.
std::span<const LangRow> OptionsTextRows();
// The items of the option lists and of the page list, by index (a stored format: the settings
// keep the chosen index, so the order never changes with the language).
std::span<const LangItemRow> OptionsItemRows();

// The extra pixels a check box needs beside its text (its box and the gap).
inline constexpr int CheckBoxTextExtra = 23;

// Applies the tables to the Options window, then the rules beside them: the Enter-key list takes
// the double-click list's items, and the two colour-highlighting check boxes are sized to their
// texts as measured by the window's hidden label lblAutosized.
void ApplyOptionsTexts(QWidget *options);
