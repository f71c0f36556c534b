#include "shell/access_import.h"

#include "catalog/progress_window.h"
#include "formats/access_reader_process.h"
#include "platform/dialogs.h"
#include "document/catalog_hooks.h"

#include <QFileInfo>
#include <QPointer>
#include <QStringList>

namespace {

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
        m_window = frmProgress;
        if (!m_window)
            return;
        m_cancel = QObject::connect(m_window, &TfrmProgress::cancelled, m_window, cancel);
        m_window->ShowOwnWork(QStringLiteral("Reading the database..."), path);
    }
    void end()
    {
        QObject::disconnect(m_cancel);
        if (m_window && m_window->isVisible())
            m_window->CloseProgress();
        m_window = nullptr;
    }

    QPointer<TfrmProgress> m_window;
    QMetaObject::Connection m_cancel;
};

} // namespace

FileResult LoadFromMDBSQL(StringGrid &grid, const QString &path)
{
    // The driver runs in a child process: a damaged file that makes it hang, crash or take
    // gigabytes costs the child, and the import reports it.
    const ProgressWhileReading progress(path);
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
