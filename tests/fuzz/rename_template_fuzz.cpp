// libFuzzer target: rename templates (placeholders and counter tokens) expanded over a few rows.

#include "nametools/rename_template.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString tpl = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    RenameRowSource row;
    row.oldName = [] { return QStringLiteral("Song.mp3"); };
    row.folder = [] { return QStringLiteral("/music/Rock/"); };
    row.tag = [](int column) { return column == 12 ? QStringLiteral("3:45") : QStringLiteral("Tag %1").arg(column); };
    RenameCounters counters(1000000);
    for (int r = 0; r < 3; ++r)
        (void)ExpandRenameTemplate(tpl, row, counters);
    return 0;
}
