#include "shell/workbook_import.h"

#include "catalog/progress_window.h"
#include "formats/catalog_columns.h"
#include "formats/read_progress.h"
#include "formats/spreadsheet_reader.h"
#include "language/language_ini.h"

#include <QCoreApplication>

namespace {

// While a reading runs long, the progress window shows it and offers Cancel; the program's other
// windows are blocked meanwhile, but repaint.
class ProgressWhileReading {
public:
    ProgressWhileReading()
    {
        ReadProgressWatch watch;
        watch.started = [this](const QString &path) { begin(path); };
        watch.step = [this](int percent) { return step(percent); };
        watch.finished = [this] { end(); };
        SetReadProgressWatch(watch);
    }
    ~ProgressWhileReading() { SetReadProgressWatch({}); }
    ProgressWhileReading(const ProgressWhileReading &) = delete;
    ProgressWhileReading &operator=(const ProgressWhileReading &) = delete;

private:
    void begin(const QString &path)
    {
        TfrmProgress *window = m_progress.begin(
            Lang(QStringLiteral("WorkbookImport"), 1, QStringLiteral("Reading the workbook...")), path,
            [this] { m_cancelled = true; });
        if (window) {
            window->setMarquee(false);
            window->setBarPosition(0);
        }
    }
    bool step(int percent)
    {
        // Without the window nothing blocks the other windows: events wait for the reading's end.
        if (TfrmProgress *window = m_progress.window()) {
            window->setBarPosition(percent);
            QCoreApplication::processEvents();
        }
        return !m_cancelled;
    }
    void end() { m_progress.end(); }

    OwnWorkProgress m_progress;
    bool m_cancelled = false;
};

} // namespace

FileResult LoadWorkbookForImport(StringGrid &grid, const QString &path)
{
    const ProgressWhileReading progress;
    return LoadFromXLSColumns(grid, path, CatalogColumnCount);
}
