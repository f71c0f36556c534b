/*
 * Forwards free-function calls to whichever CatalogDocument is current, looked up anew on each
 * call. That is a document made elsewhere or the one BindCatalogDocument owns here. Without one,
 * loading and saving give false, but QuerySaveCatalog and RestoreFullGrid give true.
 */
#include "document/catalog_commands.h"

#include "document/catalog_document.h"

#include <memory>

namespace {

std::unique_ptr<CatalogDocument> &boundDocument()
{
    static std::unique_ptr<CatalogDocument> doc;
    return doc;
}

} // namespace

void BindCatalogDocument(StringGrid *sg, StringGrid *sgtmp)
{
    // The old document goes first: its destructor clears current() if that still points to it.
    boundDocument().reset();
    if (sg && sgtmp) {
        boundDocument() = std::make_unique<CatalogDocument>(*sg, *sgtmp);
        // The constructor makes itself current only when none is, so this displaces an existing
        // one.
        CatalogDocument::setCurrent(boundDocument().get());
    }
}

CatalogDocument *TheCatalog()
{
    return CatalogDocument::current();
}

void CatalogOpen()
{
    if (CatalogDocument *doc = TheCatalog())
        doc->open();
}

bool LoadCatalog(const QString &path)
{
    CatalogDocument *doc = TheCatalog();
    return doc && doc->load(path);
}

bool CatalogSave()
{
    CatalogDocument *doc = TheCatalog();
    return doc && doc->save();
}

bool CatalogSaveAs()
{
    CatalogDocument *doc = TheCatalog();
    return doc && doc->saveAs();
}

bool QuerySaveCatalog()
{
    CatalogDocument *doc = TheCatalog();
    // With no document there is nothing to lose, so the caller may go on.
    return !doc || doc->querySave();
}

void OpenRecentCatalog(const QString &path)
{
    if (CatalogDocument *doc = TheCatalog())
        doc->openRecent(path);
}

void BackupGrid()
{
    if (CatalogDocument *doc = TheCatalog())
        doc->backupGrid();
}

bool RestoreFullGrid()
{
    CatalogDocument *doc = TheCatalog();
    return !doc || doc->restoreFullGrid();
}

void UpdateItemCount()
{
    if (CatalogDocument *doc = TheCatalog())
        doc->updateItemCount();
}

void ShowRatingImages()
{
    if (CatalogDocument *doc = TheCatalog())
        doc->showRatingImages();
}

void EnsureDataRow()
{
    if (CatalogDocument *doc = TheCatalog())
        doc->ensureDataRow();
}
