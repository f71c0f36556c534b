/*
 * Holds the job record and cancel flag that windows and jobs share; StartProgressJob fills in the
 * record even when the runner has no ui to update.
 */
#include "catalog/process_param.h"

#include "catalog/job_runner.h"

StructProcessParam ProcessParam;
bool ProgressCancelled = false;

void StartProgressJob(const QString &caption, const QString &text, qint16 job, qint16 source, bool flag)
{
    ProcessParam.ProgressJob = job;
    ProcessParam.ProgressJobSource = source;
    ProcessParam.JobFlag = flag;
    if (ProgressUi *ui = JobRunner::instance().ui()) {
        ui->setBarPosition(0);
        ui->setCaption(caption);
        ui->setProgressText(text);
    }
}
