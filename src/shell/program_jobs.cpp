#include "shell/program_jobs.h"

#include "catalog/job_runner.h"
#include "nametools/copy_move_job.h"
#include "nametools/filename_to_tag_jobs.h"
#include "nametools/tag_to_filename_jobs.h"
#include "tageditor/tag_editor_fill_job.h"

void RegisterProgramJobs()
{
    JobRunner &runner = JobRunner::instance();
    RegisterTagToFileNameJobs(runner);
    RegisterFileNameToTagJobs(runner);
    RegisterTagEditorJobs(runner);
    RegisterCopyMoveJob(runner);
}
