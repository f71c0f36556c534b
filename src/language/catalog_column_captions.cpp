/*
 * Looks up header captions by column number in the current language; both lookups and the header
 * writer share the bound ColFileDate, so that column and later ones get no caption.
 */
#include "language/catalog_column_captions.h"

#include "formats/catalog_columns.h"
#include "language/column_header_keys.h"
#include "language/language_ini.h"
#include "platform/string_grid.h"

QString CatalogColumnCaption(int col)
{
    if (col < 0 || col >= ColFileDate)
        return QString();
    const ColumnHeaderKey &k = ColumnHeaderKeys()[size_t(col)];
    return Lang(QStringLiteral("ColumnsHeaders"), k.key, QString::fromLatin1(k.englishDefault));
}

int CatalogColumnLanguageKey(int col)
{
    if (col < 0 || col >= ColFileDate)
        return 0;
    return ColumnHeaderKeys()[size_t(col)].key;
}

void WriteCatalogColumnCaptions(StringGrid &grid)
{
    for (int c = 0; c < ColFileDate; ++c) {
        const QString caption = CatalogColumnCaption(c);
        // Compares first, so a cell already showing its caption is not written again.
        if (grid.cellView(c, 0) != caption)
            grid.setCell(c, 0, caption);
    }
}
