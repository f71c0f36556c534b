/*
 * Puts the fakes into the shared job runner before each test and takes them out afterwards,
 * because their callbacks capture the fixture and the runner outlives it.
 */
#include "job_fakes.h"

#include "document/add_file_row.h"
#include "tags/tag_records.h"

#include <QFileInfo>

void JobRunnerTest::SetUp()
{
    runner().setUi(&ui);
    runner().setClock([this] {
        // With the default step of 0, reading the clock does not move it.
        clockMs += step;
        return clockMs;
    });
    runner().setPump([this] {
        ++pumps;
        if (onPump)
            onPump();
    });
    // The clock starts at 1,000,000 ms, so a pump is due at once unless a test sets this again.
    runner().setLastPumpTime(0);
    ProcessParam = StructProcessParam();
    ProgressCancelled = false;
    SetCatalogTagReader([](const QString &path) {
        CurrentTags = StructTags();
        CurrentTags.Title = QFileInfo(path).completeBaseName();
        CurrentHeaderInfo = StructHeaderInfo();
    });
}

void JobRunnerTest::TearDown()
{
    runner().setUi(nullptr);
    runner().setClock({});
    runner().setPump({});
    SetCatalogTagReader({});
    ProgressCancelled = false;
}
