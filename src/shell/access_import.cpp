#include "shell/access_import.h"

#include "catalog/progress_window.h"
#include "formats/access_reader_process.h"
#include "language/lang_format.h"
#include "language/language_ini.h"
#include "platform/dialogs.h"
#include "document/catalog_hooks.h"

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

// While a reader works, the progress window names the database and offers Cancel, which ends the
// reader; the program's other windows are blocked meanwhile, but repaint.
class ProgressWhileReading {
public:
    explicit ProgressWhileReading(const QString &path)
    {
        AccessReaderWatch watch;
        watch.started = [this, path](const std::function<void()> &cancel) { begin(path, cancel); };
        watch.finished = [this] { end(); };
        SetAccessReaderWatch(watch);
    }
    ~ProgressWhileReading() { SetAccessReaderWatch({}); }
    ProgressWhileReading(const ProgressWhileReading &) = delete;
    ProgressWhileReading &operator=(const ProgressWhileReading &) = delete;

private:
    void begin(const QString &path, const std::function<void()> &cancel)
    {
        m_progress.begin(text(1, "Reading the database..."), path, cancel);
    }
    void end() { m_progress.end(); }

    OwnWorkProgress m_progress;
};

} // namespace

FileResult LoadFromMDBSQL(StringGrid &grid, const QString &path)
{
    // The driver runs in a child process: a damaged file that makes it hang, crash or take
    // gigabytes costs the child, and the import reports it.
    const ProgressWhileReading progress(path);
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
