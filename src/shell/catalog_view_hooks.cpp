#include "shell/catalog_view_hooks.h"

#include "document/catalog_hooks.h"
#include "shell/main_window.h"
#include "views/columns_window.h"

#include <QListWidget>
#include <QToolButton>

QVector<int> UntickedColumns(const QListWidget *clb)
{
    QVector<int> unticked;
    if (!clb)
        return unticked;
    for (int i = 0; i < clb->count(); ++i)
        if (clb->item(i)->checkState() != Qt::Checked)
            unticked << i;
    return unticked;
}

void EnableCountCommands(TfrmMain *w, int count)
{
    for (QToolButton *b : {w->atbSGCopy, w->atbSGRemove, w->atbSgDeleteFile, w->atbSgCopyMoveFiles, w->atbSgExplore})
        b->setEnabled(count > 0);
}

void WireCatalogViewHooks(TfrmMain *w)
{
    // The column chooser is made after the main window; until then no column counts as unticked.
    catalogHooks().untickedColumns = [] { return frmColumns ? UntickedColumns(frmColumns->clb) : QVector<int>(); };
    w->itemCountParts << [w](int count) { EnableCountCommands(w, count); };
}
