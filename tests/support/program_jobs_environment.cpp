// Test programs that run the features' progress jobs without making the program's windows: the jobs
// are registered before the first test, as the program's start-up registers them.

#include "shell/program_jobs.h"

#include <gtest/gtest.h>

namespace {

class ProgramJobsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { RegisterProgramJobs(); }
};

const ::testing::Environment *const s_environment = ::testing::AddGlobalTestEnvironment(new ProgramJobsEnvironment);

} // namespace
