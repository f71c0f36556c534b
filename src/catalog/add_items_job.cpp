#include "catalog/add_items_job.h"

#include "catalog/process_param.h"
#include "catalog/progress_window.h"
#include "language/language_ini.h"

void RunAddItemsJobInProgressWindow(const AddItemsJob &job, int startRow, const QStringList &files)
{
    StartProgressJob(Lang(QStringLiteral("Strings"), 22, QStringLiteral("Scanning Tags...")), QString(), job.job,
                     job.source, job.flag);
    if (job.catalog)
        ProcessParam.StartRow = startRow;
    ProcessParam.FileList = files;
    if (frmProgress)
        frmProgress->exec();
    ProcessParam.FileList.clear();
}
