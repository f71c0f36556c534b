#include "language/catalog_column_captions.h"

#include "formats/catalog_columns.h"
#include "language/column_header_keys.h"
#include "language/language_ini.h"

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
