#include "shell/access_import.h"

#include "formats/access_reader_process.h"
#include "language/lang_format.h"
#include "language/language_ini.h"
#include "platform/dialogs.h"
#include "document/catalog_hooks.h"
#include "shell/import_progress.h"

#include <QFileInfo>
#include <QStringList>

namespace {

QString text(int key, const char *englishDefault)
{
    return Lang(QStringLiteral("AccessImport"), key, QString::fromUtf8(englishDefault));
}

// The reading's failure as the user is told it: the reader's own text, or what ended it.
FileResult told(const AccessReading &reading)
{
    switch (reading.stop) {
    case AccessReaderStop::None:
        break;
    case AccessReaderStop::Cancelled:
        return FileResult::failure(AccessReadingCancelledText());
    case AccessReaderStop::TimeLimit:
        return FileResult::failure(
            LangFormat(text(5, "Reading the database took longer than %d seconds and was stopped. The file may be "
                               "damaged or too large to import."),
                       {(reading.limits.milliseconds + 999) / 1000}));
    case AccessReaderStop::MemoryLimit:
        return FileResult::failure(
            LangFormat(text(6, "Reading the database needed more than %d MB of memory and was stopped. The file may "
                               "be damaged or too large to import."),
                       {reading.limits.memoryBytes >> 20}));
    }
    return reading.result;
}

} // namespace

FileResult LoadFromMDBSQL(StringGrid &grid, const QString &path)
{
    // The driver runs in a child process: a damaged file that makes it hang, crash or take
    // gigabytes costs the child, and the import reports it.
    // While the program waits for the child, the progress window names the database and offers
    // Cancel, which ends the child.
    ImportProgress progress(text(1, "Reading the database..."));
    AccessReaderWatch watch;
    watch.started = [&progress, path](const std::function<void()> &cancel) { progress.begin(path, false, cancel); };
    watch.finished = [&progress] { progress.end(); };
    progress.install(SetAccessReaderWatch, CurrentAccessReaderWatch, watch);
    QStringList tables;
    if (const AccessReading listed = ListAccessTablesIsolated(path, tables); !listed.result)
        return told(listed);
    if (tables.isEmpty())
        return FileResult::failure(text(4, "The database holds no tables"));
    QWidget *parent = catalogHooks().dialogParent ? catalogHooks().dialogParent() : nullptr;
    const int chosen = Dialogs::getItem(
        parent, QStringLiteral("Import"),
        LangFormat(text(3, "Table to import from \"%s\":"), {QFileInfo(path).fileName()}), tables);
    if (chosen < 0)
        return FileResult::failure(QString());
    return told(ReadAccessTableIsolated(path, tables[chosen], grid));
}

QString AccessReadingCancelledText()
{
    return text(2, "The reading of the database was cancelled");
}
