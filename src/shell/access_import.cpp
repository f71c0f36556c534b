#include "shell/access_import.h"

#include "platform/dialogs.h"
#include "formats/access_reader_process.h"
#include "shell/catalog_hooks.h"

#include <QFileInfo>
#include <QStringList>

FileResult LoadFromMDBSQL(StringGrid &grid, const QString &path)
{
    // The driver runs in a child process: a damaged file that makes it hang, crash or take
    // gigabytes costs the child, and the import reports it.
    QStringList tables;
    if (const FileResult listed = ListAccessTablesIsolated(path, tables); !listed)
        return listed;
    if (tables.isEmpty())
        return FileResult::failure(QStringLiteral("The database holds no tables"));
    QWidget *parent = catalogHooks().dialogParent ? catalogHooks().dialogParent() : nullptr;
    const int chosen = Dialogs::getItem(parent, QStringLiteral("Import"),
                                        QStringLiteral("Table to import from \"%1\":").arg(QFileInfo(path).fileName()),
                                        tables);
    if (chosen < 0)
        return FileResult::failure(QString());
    return ReadAccessTableIsolated(path, tables[chosen], grid);
}
