#pragma once

// The tag to file name window's Preview over its two grids, the names grid and the tag grid beside
// it (RenameCol, RenameTagCol): the template expanded into every row's New File Name with the old
// extension kept, the tag cells trimmed before and the new names after when asked, then the names
// checked and the rows coloured as ValidateNewNames does. A long list goes as its NamePassSteps say,
// a piece of rows at a time: the names are made and checked aside, each piece's rows on a few
// threads at once, keeping a few bytes a row and no name (a name is made again where it is needed),
// and only then written into the grids, what the rows held kept until the end. A stop leaves both
// grids as they were: before the writing nothing changed, during it the rows written are put back.

#include "nametools/name_validation.h"
#include "nametools/trim_text.h"

#include <QString>

class StringGrid;

struct PreviewOptions {
    bool trim = false;       // trim tag cells and new names
    TrimOptions trimOptions; // the trim rule (the trim window's)
};

struct PreviewOutcome {
    bool done = false;      // false: stopped, both grids as they were
    bool renamable = false; // some row may be renamed (its status is OK)
};

PreviewOutcome PreviewNewNames(StringGrid &names, StringGrid &tags, const QString &tpl, const PreviewOptions &options,
                               const RenameFileSystem &fs, const RenameColors &colors, const NamePassSteps &steps = {});
