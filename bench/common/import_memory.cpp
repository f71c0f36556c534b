/*
 * Imports one file into a fresh catalog and prints how far peak and resident memory rose above a
 * baseline.
 */
#include "import_memory.h"

#include "common/bench_fixtures.h"
#include "document/catalog_document.h"
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"
#include "platform/string_grid.h"
#include "shell/import_catalog_file.h"

#include <cstdio>

int PrintImportMemory(const QString &path)
{
    StringGrid sg, sgtmp;
    CatalogDocument::InitCatalogGrid(sg);
    CatalogDocument doc(sg, sgtmp);
    ScriptedDialogs dialogs;
    dialogs.expectMessage(QString(), Dialogs::Ok);
    // Comes after the setup, so the earlier peak of building the grids does not hide that of the
    // import.
    ResetPeakMemory();
    const long before = ProcStatusKb("VmRSS:");
    ImportCatalogFile(doc, path, false);
    std::printf("%ld %ld\n", ProcStatusKb("VmHWM:") - before, ProcStatusKb("VmRSS:") - before);
    return 0;
}
