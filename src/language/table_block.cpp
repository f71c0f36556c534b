/*
 * Applies one window's table in a fixed order and joins the names each step could not find into
 * one list.
 */
#include "language/table_block.h"

#include "language/main_copy_rows.h"

#include <QStringList>

QStringList ApplyLanguageTableBlock(QObject *window, const LanguageTableBlock &block)
{
    QStringList missing = ApplyLanguageTable(window, block.rows);
    missing << ApplyMainWindowCopies(window, block.mainCopies);
    if (block.playerSubmenus)
        missing << ApplyPlayerSubmenuCopies(window, "");
    return missing;
}
