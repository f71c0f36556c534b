#include "tageditor/editor_catalog_ref.h"

#include "views/catalog_ref.h"

CatalogRowRef ResolveCatalogRow(const StringGrid &sg, const StringGrid &sgtmp, bool filterActive, const QString &path,
                                const QString &rowHint)
{
    bool ok = false;
    const int hint = rowHint.toInt(&ok);
    if (!ok || hint == -1)
        return {};
    CatalogRef ref(sg, sgtmp, filterActive);
    const CatalogRows rows = ref.resolve(hint, path);
    CatalogRowRef result;
    result.viewRow = rows.sgRow;
    result.fullRow = rows.sgtmpRow;
    return result;
}
