#pragma once
// A digest of what Tag to File Name's Preview wrote (the new names, statuses and row colours of the
// names grid, and the tag grid's cells, which its trim changes), to compare builds.

#include "nametools/rename_template.h"
#include "platform/string_grid.h"

#include <QColor>
#include <QStringView>

inline quint64 PreviewDigest(const StringGrid &names, const StringGrid &tags)
{
    quint64 h = 14695981039346656037ull;
    const auto add = [&h](QStringView text) {
        for (const QChar c : text)
            h = (h ^ c.unicode()) * 1099511628211ull;
        h = (h ^ 0xFFFF) * 1099511628211ull;
    };
    for (int r = 1; r < names.rowCount(); ++r) {
        add(names.cellView(RenameCol::NewName, r));
        add(names.cellView(RenameCol::Status, r));
        h = (h ^ names.rowColor(r).rgba()) * 1099511628211ull;
    }
    for (int r = 1; r < tags.rowCount(); ++r)
        for (int c = 0; c < RenameTagCol::Count; ++c)
            add(tags.cellView(c, r));
    return h;
}
