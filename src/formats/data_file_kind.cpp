/*
 * Picks the import kind from the path's text alone, comparing its extension with fixed lists; the
 * file's content is not looked at here.
 */
#include "formats/data_file_kind.h"

#include "platform/file_extension.h"

DataFileKind DataFileKindOf(const QString &path)
{
    // The extension comes with its dot and in lower case, so a literal added below needs both to
    // match.
    const QString ext = LowerExtension(path);
    if (ext == QLatin1String(".bin"))
        return DataFileKind::Bin;
    if (ext == QLatin1String(".csv"))
        return DataFileKind::Csv;
    if (ext == QLatin1String(".xls") || ext == QLatin1String(".xlsx"))
        return DataFileKind::Xls;
    if (ext == QLatin1String(".sql") || ext == QLatin1String(".mdb"))
        return DataFileKind::Sql;
    return DataFileKind::None;
}
