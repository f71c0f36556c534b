#pragma once

// The grid-level commands of the tag to file name window that tests drive without the window (the
// preview is name_preview's): letter case of new names and tag cells, the replace list on new names,
// and carrying a renamed file's new name into the catalog.

#include "nametools/name_validation.h"
#include "nametools/rename_template.h"

#include <QString>

#include <utility>
#include <vector>

class StringGrid;

// Letter case of the New File Names of rows top..bottom.
void ApplyCaseToNames(StringGrid &names, int top, int bottom, NameCase mode, bool includeExtension);
// Letter case of the cells of a rectangle of the tag grid; only the text columns (Artist to
// Encoded by) change.
void ApplyCaseToTags(StringGrid &tags, int left, int top, int right, int bottom, NameCase mode);

// The replace list (find, replace pairs in order) on the New File Names of rows top..bottom.
void ReplaceInNames(StringGrid &names, int top, int bottom, const std::vector<std::pair<QString, QString>> &pairs,
                    bool caseSensitive);

// After a rename: the catalog row holding oldPath (found from the remembered row in the names grid's
// column 4, or by the path) gets the new File Name in sg and in the full copy sgtmp, its edited mark
// emptied. Returns whether a row was found; nothing is written otherwise.
bool UpdateCatalogAfterRename(StringGrid &sg, StringGrid &sgtmp, bool filterActive, const QString &rememberedRow,
                              const QString &oldPath, const QString &newName);
